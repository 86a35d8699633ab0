/*
 * Builds the launch progress window and drives it by messages through a host that owns it. Start
 * creates the host if the registry switch allows; after that Begin resets, shows and starts the
 * window, Post and its waiting forms move it from row to row, and End stops the clock and turns
 * the measured seconds into text. Without a running host these calls return at once, so callers
 * need not ask first. The dialog keeps one table of state pictures which its rows share.
 */
#include "kestrane/ksapp/launch_progress.h"

#include <sstream>
#include <utility>

#include "kestrane/ksapp/ks_app.h"
#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/wording.h"

namespace {

// The static lives inside the function, so it is constructed on first use whatever the start-up
// order. An empty function means no override.
LaunchProgressFactory& FactoryOverride() {
    static LaunchProgressFactory factory;
    return factory;
}

// The position is the row number, and a step bit 1 << n selects row n: bit 16 is row 4, "IRC
// Login". Reordering the labels would name the wrong steps.
const char* const kRowLabels[CMageProgressDlg::kRows] = {"Close Lobby",     "Create Kernel", "Get Collection",
                                                         "Get Spell Costs", "IRC Login",     "Choose Deck",
                                                         "Join Channel",    "Make Terrain"};

// The rows' pictures in state order: waiting, running, done.
const char* const kStatePictureFiles[CMageProgressDlg::kStates] = {
    "buttons\\VY_TOGGLEU.bmp", "buttons\\MAGE_CLOSETOWND.bmp", "buttons\\VY_TOGGLED.bmp"};

const SColorsData* RowColours() {
    // Waiting, running, done.
    static const SColorsData colours[3] = {{GetX11Color(72), plat::CLR_DEFAULT, GetX11Color(134)},
                                           {plat::CLR_DEFAULT, plat::CLR_DEFAULT, plat::CLR_DEFAULT},
                                           {plat::CLR_DEFAULT, plat::CLR_DEFAULT, GetX11Color(72)}};
    return colours;
}

} // namespace

// Only the addresses of m_statePictures go to the base here, because the member is initialised
// after the base. The entries are filled in OnInitDialog, so nothing may read through the range
// before then.
CMageProgressDlg::CMageProgressDlg(plat::Window* parent)
    : CTimedProgressDlg(CSize(410, 236), SFormatData{3, "%d"},
                        PictureRange{m_statePictures, m_statePictures + kStates},
                        ColorRange{RowColours(), RowColours() + kStates}, 10, {0, kRows}, parent) {}

CMageProgressDlg::~CMageProgressDlg() {
    // The rows' picture controls show the pictures until the window goes.
    DestroyWindow();
}

// Any row outside 0 to 7 gives an empty text, never a read past the table.
const char* CMageProgressDlg::RowLabel(int row) {
    return row >= 0 && row < kRows ? kRowLabels[row] : "";
}

CDIB* CMageProgressDlg::GetStatePicture(int state) const {
    return state >= 0 && state < kStates ? m_statePictures[state] : nullptr;
}

bool CMageProgressDlg::OnInitDialog() {
    CTimedProgressDlg::OnInitDialog();
    for (int state = 0; state < kStates; ++state) {
        m_statePictures[state] = nullptr;
        // A missing picture leaves the row without one: the window still shows the launch.
        const std::string path = FindGameFile(MV::kGDirBitmaps, kStatePictureFiles[state], "", 1);
        auto picture = std::make_unique<CDIB>();
        if (path.empty() || !picture->Load(path)) {
            Log(kLogWarning) << "CMPD::OID(): no picture " << kStatePictureFiles[state] << std::endl;
            continue;
        }
        // m_loaded owns the picture and the table holds the bare pointer to it. Moving the
        // unique_ptr leaves the CDIB where it is, so the pointer stays good as long as m_loaded
        // keeps it.
        m_loaded[static_cast<size_t>(state)] = std::move(picture);
        m_statePictures[state] = m_loaded[static_cast<size_t>(state)].get();
    }
    SetWindowText("Launching Game");
    for (int row = 0; row < kRows; ++row)
        SetGroupLabel(row, kRowLabels[row]);
    // Sent, not posted, so the rows are reset before the dialog is first used.
    SendMessage(WM_PROGRESS_RESET);
    return true;
}

std::unique_ptr<plat::Window> CreateLaunchProgressWindow(plat::Window* parent) {
    auto dialog = std::make_unique<CMageProgressDlg>(parent);
    if (!dialog->CreateModeless(parent))
        return nullptr;
    // Hidden between launches; creating a modeless dialog shows it.
    dialog->ShowWindow(plat::SW_HIDE);
    return dialog;
}

void SetLaunchProgressFactoryForTest(LaunchProgressFactory factory) {
    FactoryOverride() = std::move(factory);
}

// Splits the seconds into hours, minutes and seconds. 3603 gives 1 hour, 0 minutes, 3 seconds; 61
// gives 1 minute, 1 second with no hours part. A negative time, as from a clock set back, counts
// as 0.
std::string LaunchTimeText(const std::string& prefix, int64_t seconds) {
    if (seconds < 0)
        seconds = 0;
    std::ostringstream out;
    out << prefix << " took ";
    // An hour-long launch still reads right: the hours are not dropped.
    if (const int64_t hours = seconds / 3600; hours > 0) {
        WriteCountedNoun(out, static_cast<int>(hours), "hour");
        out << ", ";
    }
    // The second % 60 removes the whole hours already written: 7322 / 60 is 122, which leaves 2
    // minutes.
    WriteCountedNoun(out, static_cast<int>(seconds / 60 % 60), "minute");
    out << ", ";
    WriteCountedNoun(out, static_cast<int>(seconds % 60), "second");
    out << ".";
    return out.str();
}

// ---------------------------------------------------------------------------------------------------

CLaunchProgress::CLaunchProgress(plat::Window* frame) : m_frame(frame) {}

CLaunchProgress::~CLaunchProgress() {
    if (m_host)
        m_host->Stop();
}

bool CLaunchProgress::Start() {
    SRegistry debug(std::string(), "Debug", SRegistry::kCreate);
    // Only the exact value "on" starts the window; a missing value reads as the empty default and
    // leaves it off.
    if (debug.QueryString("ShowProgressUI", std::string()) != "on")
        return false;
    // The factory is copied into the host's function, so changing the test override later does not
    // affect a host already made.
    LaunchProgressFactory factory = FactoryOverride() ? FactoryOverride() : CreateLaunchProgressWindow;
    m_host = std::make_unique<CHasWndThread>([factory](void*) { return factory(nullptr); }, nullptr);
    if (!m_host->Start()) {
        // Dropping the host makes IsRunning and GetWindow answer as if Start had never been
        // called.
        m_host.reset();
        return false;
    }
    return true;
}

void CLaunchProgress::RedrawCurrent_() {
    // No thread paints the progress window while the start keeps this one busy: it is painted here, now.
    if (plat::Window* progress = GetWindow(); progress && progress->IsWindowVisible())
        progress->UpdateWindow();
    if (plat::Window* w = GetCurrentView(); w && w->IsCreated()) {
        // The view is invalidated first so that it repaints whole, including what the progress
        // window may have covered; UpdateWindow alone paints only what is already marked.
        w->Invalidate(true);
        w->UpdateWindow();
    }
}

void CLaunchProgress::Post(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (IsRunning())
        m_host->Post(message, wParam, lParam);
}

void CLaunchProgress::PostWaitTaken(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (!IsRunning())
        return;
    m_host->SendWaitBefore(message, wParam, lParam);
    RedrawCurrent_();
}

void CLaunchProgress::PostWaitDone(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (!IsRunning())
        return;
    m_host->SendWaitAfter(message, wParam, lParam);
    RedrawCurrent_();
}

// The order matters: the rows are cleared before the window appears, it is raised and centred
// next, and the step starts last. stepBit is a bit and not a row number: 1 starts row 0.
void CLaunchProgress::Begin(uint32_t stepBit) {
    if (!IsRunning())
        return;
    m_open = true;
    PostWaitTaken(WM_PROGRESS_RESET, 0, 0);
    PostWaitTaken(WM_PROGRESS_SHOW, 0, plat::SW_SHOW);
    PostWaitTaken(WM_PROGRESS_RAISE, 0, 0);
    if (m_frame && m_frame->IsCreated()) {
        // The window frees the rectangle.
        auto* rect = new CRect(m_frame->GetWindowRect());
        PostWaitTaken(WM_PROGRESS_CENTRE, 0, reinterpret_cast<plat::LPARAM>(rect));
    }
    PostWaitDone(WM_PROGRESS_BEGIN, 0, static_cast<plat::LPARAM>(stepBit));
}

// The clock is stopped before the time is read, so hiding the window does not count towards the
// launch.
std::string CLaunchProgress::End(int showCommand, const std::string& prefix) {
    if (!IsRunning())
        return std::string();
    m_open = false;
    PostWaitTaken(WM_PROGRESS_END, 0, 0);
    PostWaitTaken(WM_PROGRESS_SHOW, 0, showCommand);
    int64_t elapsed = 0;
    // The window writes through a pointer to this local variable, so the message must be one that
    // is waited for; a plain Post could be handled after the function has returned.
    PostWaitDone(WM_PROGRESS_ELAPSED, 0, reinterpret_cast<plat::LPARAM>(&elapsed));
    return LaunchTimeText(prefix, elapsed);
}
