/*
 * Runs the picture message box: a size picks a row of the layout table, and that row fixes the
 * picture, text rectangle, font and button anchors. ShowPage is the centre of control; it runs
 * when the dialog opens and on Back or Next, places the buttons, measures the current page and
 * chooses between painted text and the scrolling field. DrawForeground then follows that choice,
 * and OnCommand turns button clicks into page moves or a dialog result. CJustConcatDlg reuses the
 * page list as text slots, and the free functions at the end wrap the dialog for message boxes and
 * the test command.
 */
#include "mirovane/mvdialogs/message_dialog.h"

#include <algorithm>
#include <fstream>
#include <istream>
#include <sstream>

#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "platform/core/debug.h"
#include "platform/loop/presenter.h"
#include "pombrel/pbui/font_manager.h"
#include "pombrel/ptlog/modal_trace.h"
#include "sdkx/strings.h"

namespace {

// The dialog's template size before (or without) its picture.
constexpr CSize kMessageTemplateSize(279, 140);

// The stems, kButtonIds, the results of ButtonIndex and m_pictureButtons share one order, and
// LayoutButtons uses the bare indexes (4 is Next, 5 is Play). A new button has to be added to all
// of them at the same place.
constexpr int kButtonCount = 7;
const char* const kButtonStems[kButtonCount] = {"JM_OK",   "JM_YES",  "JM_NO",  "JM_BACK",
                                                "JM_NEXT", "JM_PLAY", "JM_EXIT"};
// Index in the picture-button array of a control id.
int ButtonIndex(int id) {
    switch (id) {
    case kJmdOK:
        return 0;
    case kJmdYes:
        return 1;
    case kJmdNo:
        return 2;
    case kJmdBack:
        return 3;
    case kJmdNext:
        return 4;
    case kJmdPlay:
        return 5;
    case kJmdExit:
        return 6;
    default:
        // Labelled buttons and foreign ids end up here; callers must test for a negative index
        // before using it.
        return -1;
    }
}
constexpr int kButtonIds[kButtonCount] = {kJmdOK, kJmdYes, kJmdNo, kJmdBack, kJmdNext, kJmdPlay, kJmdExit};

// An out-of-range size is logged and replaced by the large one, so the result can index the size
// table directly: 3 or -1 gives 2.
int CheckedSize(int size) {
    if (size < kJmdSmall || size > kJmdLarge) {
        plat::LogLine(kLogFailure, "Assertion failed in CJMD: size " + std::to_string(size));
        return kJmdLarge;
    }
    return size;
}

std::string PicturePath(int size) {
    return FindGameFile(MV::kGDirBitmaps, std::string("intrface\\") + GetJmdSize(size).picture,
                        "CantFindJmdImage", 2);
}

const plat::Font& InterfaceFont(int number) {
    return PBUI::GetFontOrDefault(static_cast<size_t>(number));
}

} // namespace

const SJmdSize& GetJmdSize(int size) {
    // The rows stand in the order of kJmdSmall, kJmdMedium and kJmdLarge, since the size is the
    // index. The table is static, so references to a row stay valid after the call.
    static const SJmdSize sizes[] = {
        {"JmdSmall.jpg", CRect(14, 14, 368, 71), plat::DT_CENTER, 3, 83, 224, 291, 86},
        {"JmdMedium.jpg", CRect(14, 14, 368, 201), plat::DT_CENTER, 2, 83, 224, 282, 203},
        {"JmdDroval.jpg", CRect(106, 27, 421, 204), plat::DT_LEFT, 1, 83, 224, 430, 217},
    };
    return sizes[CheckedSize(size)];
}

// ShowPage measures and DrawForeground paints with this same format. If the two differed, a page
// could be judged to fit and then be painted at another height.
uint32_t JmdTextFormat(int size) {
    return GetJmdSize(size).align | plat::DT_WORDBREAK | plat::DT_VCENTER | plat::DT_NOCLIP |
           plat::DT_EXTERNALLEADING;
}

// The base class is constructed before m_size exists, so the picture path is worked out from the
// argument. Empty text adds no page at all, and CJustConcatDlg relies on that to start from an
// empty list.
CJustMessageDlg::CJustMessageDlg(const std::string& text, int size, int buttons, plat::Window* parent,
                                 int defaultResult)
    : CBmpBackgroundDlg(PicturePath(CheckedSize(size)), kMessageTemplateSize, parent, false),
      m_size(CheckedSize(size)), m_buttons(buttons), m_defaultResult(defaultResult) {
    if (!text.empty())
        m_pages.push_back(text);
    Init_();
}

CJustMessageDlg::CJustMessageDlg(std::vector<std::string> pages, int size, int buttons, plat::Window* parent,
                                 int defaultResult)
    : CBmpBackgroundDlg(PicturePath(CheckedSize(size)), kMessageTemplateSize, parent, false),
      m_size(CheckedSize(size)), m_buttons(buttons), m_defaultResult(defaultResult),
      m_pages(std::move(pages)) {
    Init_();
}

// Unlike the plain text constructor, this one adds a page even for empty text. More than four
// labels may be stored, but only the first four can become buttons.
CJustMessageDlg::CJustMessageDlg(const std::string& text, std::vector<std::string> labels, int size,
                                 plat::Window* parent, int defaultResult)
    : CBmpBackgroundDlg(PicturePath(CheckedSize(size)), kMessageTemplateSize, parent, false),
      m_size(CheckedSize(size)), m_buttons(kJmdButtonsLabelled), m_defaultResult(defaultResult),
      m_labels(std::move(labels)) {
    m_pages.push_back(text);
    Init_();
}

CJustMessageDlg::~CJustMessageDlg() {
    // The window goes while this class's controls still exist and its OnDestroy can still be
    // reached; in the base destructor a virtual call would no longer come here.
    DestroyWindow();
}

void CJustMessageDlg::Init_() {
    // With a single OK button there is just one possible answer, so the caller's default is
    // overridden: ShowJustMessage passes IDNO, yet an OK box that is destroyed answers IDOK.
    if (m_buttons == kJmdButtonsOK)
        m_defaultResult = plat::IDOK;
}

const plat::Font& CJustMessageDlg::Font_() const {
    return InterfaceFont(GetJmdSize(m_size).font);
}

void CJustMessageDlg::CreateControls() {
    // All seven buttons are created, empty and without WS_VISIBLE, whatever the set. PlaceButton_
    // loads pictures only for those that the set uses.
    for (int i = 0; i < kButtonCount; ++i) {
        m_pictureButtons[static_cast<size_t>(i)].Create(this, CRect(0, 0, 0, 0), kButtonIds[i],
                                                        plat::WS_CHILD, kButtonStems[i]);
        // A newly created button has no pictures yet, so the flag left by an earlier window must
        // not stop PlaceButton_ from loading them.
        m_attached[static_cast<size_t>(i)] = false;
    }
    m_textField.Create(this, CRect(0, 0, 0, 0), kJmdTextField,
                       plat::WS_CHILD | plat::WS_VSCROLL | plat::ES_MULTILINE | plat::ES_READONLY);
}

bool CJustMessageDlg::OnInitDialog() {
    CBmpBackgroundDlg::OnInitDialog();
    // Cleared for each run, or a dialog opened again after a button press would skip the default
    // result in OnDestroy.
    m_endedByButton = false;
    const SJmdSize& row = GetJmdSize(m_size);
    m_textField.MoveWindow(row.textRect, false);
    m_textField.SetFont(Font_());
    m_textField.SetTextColor(GetX11Color(kX11Black));
    m_textField.SetTransparent(true);
    m_textField.RefreshBackground(true);
    // Comes last because it may move and show the text field, which has to have its font by then.
    ShowPage();
    return true;
}

bool CJustMessageDlg::IsTextFieldShown() const {
    // Reads the field's own style bit, which records the choice made by ShowPage.
    return (m_textField.GetStyle() & plat::WS_VISIBLE) != 0;
}

plat::OwnerDrawButton* CJustMessageDlg::GetButton(int id) {
    const int index = ButtonIndex(id);
    // A picture button is returned even when it is hidden or not part of the set, so a non-null
    // result does not mean that the user can see it.
    if (index >= 0)
        return &m_pictureButtons[static_cast<size_t>(index)];
    // The slot is null when its label is empty or its button has not been made yet.
    if (id >= kJmdLabelled0 && id < kJmdLabelled0 + 4)
        return m_labelled[static_cast<size_t>(id - kJmdLabelled0)].get();
    return nullptr;
}

void CJustMessageDlg::ShowPage() {
    LayoutButtons();
    // One branch is a temporary string, so the whole conditional yields a temporary, and the
    // reference keeps it alive to the end of the method. With no pages the text is simply empty.
    const std::string& text =
        m_pages.empty()
            ? std::string()
            : m_pages[static_cast<size_t>(std::clamp<int>(m_page, 0, static_cast<int>(m_pages.size()) - 1))];
    const SJmdSize& row = GetJmdSize(m_size);
    // A one-pixel image is enough, since DT_CALCRECT only computes the needed rectangle and draws
    // nothing.
    plat::ImageDC measure(CSize(1, 1));
    measure.SelectFont(Font_());
    CRect needed = row.textRect;
    measure.DrawText(text, needed, JmdTextFormat(m_size) | plat::DT_CALCRECT);
    // Width counts as well as height, because a word too long to break widens the measured
    // rectangle. In the small size the limit is 354 by 57 (368 - 14 and 71 - 14), so a page
    // measured at 354 by 60 goes to the scrolling field.
    const bool fits = needed.Width() <= row.textRect.Width() && needed.Height() <= row.textRect.Height();
    if (fits) {
        m_textField.ShowWindow(plat::SW_HIDE);
    } else {
        m_textField.SetWindowText(text);
        // Above the buttons only whole lines show: a line cut in half looks hidden behind them.
        m_textField.MoveToWholeLines(row.textRect);
        m_textField.ShowWindow(plat::SW_SHOW);
    }
    // The hook runs before the repaint, so what a derived class changes in it appears together
    // with the new page.
    OnPageShown();
    Invalidate(false);
    UpdateWindow();
}

void CJustMessageDlg::DrawForeground(plat::DC& dc) {
    // The field is transparent, so painting the page here as well would show the text twice.
    if (IsTextFieldShown() || m_pages.empty())
        return;
    const std::string& text =
        m_pages[static_cast<size_t>(std::clamp<int>(m_page, 0, static_cast<int>(m_pages.size()) - 1))];
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(GetX11Color(kX11Black));
    dc.SelectFont(Font_());
    CRect r = GetJmdSize(m_size).textRect;
    dc.DrawText(text, r, JmdTextFormat(m_size));
}

// Returns the button's corner so that the next button can be placed relative to it. With an anchor
// at x 282, n = -1 and a button 80 wide, the corner is at 202.
CPoint CJustMessageDlg::PlaceButton_(CBitmapButton& button, const char* stem, CPoint anchor, int n,
                                     bool show) {
    const int index = ButtonIndex(button.GetDlgCtrlID());
    if (index >= 0 && !m_attached[static_cast<size_t>(index)]) {
        // Must come before the size is read below: the button was created with an empty rectangle
        // and gets its size from the pictures.
        button.LoadBitmaps(stem, true);
        m_attached[static_cast<size_t>(index)] = true;
    }
    const CSize size = button.GetClientRect().Size();
    const CPoint corner(anchor.x + n * size.cx, anchor.y);
    button.MoveWindow(CRect(corner, size), false);
    button.ShowWindow(show ? plat::SW_SHOW : plat::SW_HIDE);
    return corner;
}

void CJustMessageDlg::LayoutButtons() {
    const SJmdSize& row = GetJmdSize(m_size);
    const CPoint right(row.rightX, row.rowY);
    auto& b = m_pictureButtons;
    // kJmdButtonsNone is -1, which has every bit set, so it must be ruled out before the mask test
    // or it would count as a labelled set.
    if (m_buttons != kJmdButtonsNone && (m_buttons & kJmdButtonsLabelled) != 0) {
        MakeLabelledButtons_();
        return;
    }
    switch (m_buttons) {
    case kJmdButtonsOK:
        PlaceButton_(b[0], kButtonStems[0], right, -1, true);
        break;
    case kJmdButtonsYesNo:
        PlaceButton_(b[1], kButtonStems[1], CPoint(row.yesX, row.rowY), 0, true);
        PlaceButton_(b[2], kButtonStems[2], CPoint(row.noX, row.rowY), 0, true);
        break;
    case kJmdButtonsPages: {
        // The size is cast to int before 1 is subtracted, so an empty page list gives -1 and
        // counts as the last page. With three pages, only page 2 shows Play.
        const bool last = m_page >= static_cast<int>(m_pages.size()) - 1;
        CBitmapButton& shown = last ? b[5] : b[4];
        CBitmapButton& hidden = last ? b[4] : b[5];
        const CPoint at = PlaceButton_(shown, last ? kButtonStems[5] : kButtonStems[4], right, -1, true);
        // Next and Play share one place, so the one not wanted has to be hidden explicitly after a
        // page turn.
        PlaceButton_(hidden, last ? kButtonStems[4] : kButtonStems[5], right, -1, false);
        // Back is placed even on page 0, where it is hidden, so that Exit keeps its position on
        // every page. In the medium size with buttons 80 wide, Next is at 202, Back at 122 and
        // Exit at 42.
        const CPoint back = PlaceButton_(b[3], kButtonStems[3], at, -1, m_page > 0);
        PlaceButton_(b[6], kButtonStems[6], back, -1, true);
        break;
    }
    case kJmdButtonsNone:
        break;
    default:
        plat::LogLine(kLogFailure, "Assertion failed in CJMD: button set " + std::to_string(m_buttons));
        break;
    }
}

void CJustMessageDlg::MakeLabelledButtons_() {
    // Labels set before the window exists are only stored; ShowPage comes here through
    // LayoutButtons once the dialog opens.
    if (!IsCreated())
        return;
    const SJmdSize& row = GetJmdSize(m_size);
    for (size_t i = 0; i < m_labels.size() && i < 4; ++i) {
        // This method runs again on each ShowPage, so buttons already made are left alone and keep
        // their caption. An empty label leaves a gap in the row.
        if (m_labels[i].empty() || m_labelled[i])
            continue;
        auto button = std::make_unique<CBmpTextButton>();
        if (!button->Create(this, CRect(0, 0, 0, 0), kJmdLabelled0 + static_cast<int>(i),
                            plat::WS_CHILD | plat::WS_VISIBLE | plat::BS_OWNERDRAW)) {
            plat::LogLine(kLogFailure, "Assertion failed in CJMD: labelled button not created");
            // The unique_ptr frees the failed button and its slot stays empty, so a later call
            // tries again.
            continue;
        }
        // The pictures come first, since the caption is drawn onto them and the button's size is
        // read afterwards.
        button->LoadBitmaps("JM_BLANK", true);
        button->DrawTextOnBitmaps(m_labels[i], GetX11Color(kX11Black), PBUI::GetFontAt(4));
        const CSize size = button->GetClientRect().Size();
        // Slots count from the left, ending one width short of rightX. In the small size with
        // buttons 80 wide, slot 0 is at 291 - 240 = 51 and slot 3 at 211.
        const int n = static_cast<int>(i) - 3;
        button->MoveWindow(CRect(CPoint(row.rightX + n * size.cx, row.rowY), size), false);
        button->ShowWindow(plat::SW_SHOW);
        m_labelled[i] = std::move(button);
    }
}

void CJustMessageDlg::SetLabels(const std::string& a, const std::string& b, const std::string& c,
                                const std::string& d) {
    m_labels = {a, b, c, d};
    MakeLabelledButtons_();
}

void CJustMessageDlg::EndWith_(int result) {
    // Set before EndDialog, so that a destruction following from it does not put the default
    // result in place of this one.
    m_endedByButton = true;
    EndDialog(result);
}

bool CJustMessageDlg::OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) {
    // The high word is the notification and the low word the control id; anything but a click is
    // left to the base class.
    if (plat::HIWORD(wParam) != plat::BN_CLICKED)
        return CBmpBackgroundDlg::OnCommand(wParam, lParam);
    const int id = plat::LOWORD(wParam);
    // Never below 0, because std::clamp needs its lower bound not to exceed the upper one, even
    // with no pages.
    const int lastPage = std::max(0, static_cast<int>(m_pages.size()) - 1);
    switch (id) {
    case kJmdOK:
    case kJmdPlay:
        m_endedByButton = true;
        OnOK();
        return true;
    case kJmdYes:
        EndWith_(plat::IDYES);
        return true;
    case kJmdNo:
        EndWith_(plat::IDNO);
        return true;
    case kJmdExit:
        EndWith_(plat::IDEXIT);
        return true;
    case kJmdBack:
    case kJmdNext:
        // A stray command cannot move the page outside the pages.
        m_page = std::clamp(m_page + (id == kJmdNext ? 1 : -1), 0, lastPage);
        ShowPage();
        return true;
    default:
        break;
    }
    if (id >= kJmdLabelled0 && id < kJmdLabelled0 + 4) {
        // A derived class can veto the end here. The command counts as handled either way. The
        // answer is the slot number, so id 621 gives 1.
        if (CanEndWithButton(id - kJmdLabelled0))
            EndWith_(id - kJmdLabelled0);
        return true;
    }
    return CBmpBackgroundDlg::OnCommand(wParam, lParam);
}

void CJustMessageDlg::OnDestroy() {
    // A window destroyed while the dialog still waits ends it with its default result.
    if (!m_endedByButton && IsModalRunning() && !EndRequested())
        EndDialog(m_defaultResult);
    CBmpBackgroundDlg::OnDestroy();
}

// ---------------------------------------------------------------------------------------------------

namespace MV {

CJustConcatDlg::CJustConcatDlg(int slotCount, std::string separator, plat::Window* parent, int size,
                               int buttons, int defaultResult)
    : CJustMessageDlg(std::string(), size, buttons, parent, defaultResult),
      m_separator(std::move(separator)) {
    // The slots are the page list itself: the base starts with none because its text is empty, and
    // a negative count is taken as 0.
    Pages().resize(static_cast<size_t>(std::max(0, slotCount)));
}

// Negative slots are ignored, while a slot past the end is logged and the list grown to hold it.
// Text written to the slot named by page is lost, as Rebuild overwrites it. Only the stored text
// changes; nothing is redrawn here.
void CJustConcatDlg::SetSlot(int slot, const std::string& text, int page) {
    if (slot < 0)
        return;
    auto& pages = Pages();
    if (static_cast<size_t>(slot) >= pages.size()) {
        plat::LogLine(kLogFailure, "Assertion failed in CJCD: slot " + std::to_string(slot));
        pages.resize(static_cast<size_t>(slot) + 1);
        pages[static_cast<size_t>(slot)] = text;
    } else {
        pages[static_cast<size_t>(slot)] += text;
    }
    Rebuild(page);
}

void CJustConcatDlg::Rebuild(int page) {
    auto& pages = Pages();
    if (page < 0 || static_cast<size_t>(page) >= pages.size())
        return;
    std::string text;
    // Starting after the page keeps its old text out of the result, so repeated rebuilds do not
    // pile up. Empty slots before the first text add no separator: "", "a", "", "b" joined by "-"
    // gives "a--b".
    for (size_t i = static_cast<size_t>(page) + 1; i < pages.size(); ++i) {
        if (!text.empty())
            text += m_separator;
        text += pages[i];
    }
    pages[static_cast<size_t>(page)] = text;
}

void CJustConcatDlg::ReplaceSlot(int slot, const std::string& text, int page) {
    // Unlike SetSlot, this neither grows the list nor logs; an unknown slot changes nothing.
    if (slot < 0 || static_cast<size_t>(slot) >= Pages().size())
        return;
    Pages()[static_cast<size_t>(slot)] = text;
    Rebuild(page);
}

void CJustConcatDlg::ClearSlots(int slotCount) {
    Pages().assign(static_cast<size_t>(std::max(0, slotCount)), std::string());
}

const std::string& CJustConcatDlg::GetSlot(int slot) const {
    // An unknown slot needs a string that outlives the call. A reference to a real slot lasts only
    // until the list is resized, as by SetSlot past the end.
    static const std::string empty;
    const auto& pages = GetPages();
    return slot >= 0 && static_cast<size_t>(slot) < pages.size() ? pages[static_cast<size_t>(slot)] : empty;
}

} // namespace MV

// ---------------------------------------------------------------------------------------------------

int ShowJustMessage(const std::vector<std::string>& pages, int size, int buttons,
                    const std::string& traceName, plat::Window* parent, const CPoint* origin) {
    CJustMessageDlg dialog(pages, size, buttons, parent, plat::IDNO);
    if (origin)
        dialog.SetOrigin(*origin);
    return static_cast<int>(PT::LoggedDoModal(dialog, traceName.empty() ? "CJMD::PLM()" : traceName));
}

int PickJustMessageSize(const std::string& text) {
    const SJmdSize& small = GetJmdSize(kJmdSmall);
    // Never answers large. Text too long for the medium box is still readable, since ShowPage then
    // uses the scrolling field.
    return TextFitsBox(text, small.textRect, InterfaceFont(small.font)) ? kJmdSmall : kJmdMedium;
}

bool ShowJustMessageBox(const std::string& text, uint32_t type, int* result, const std::string& traceName) {
    // Exact comparison, so MB_OK combined with an icon flag is refused. The two accepted values
    // equal kJmdButtonsOK and kJmdButtonsYesNo, which is why the type can be passed on as the
    // button set.
    if (type != plat::MB_OK && type != plat::MB_YESNO)
        return false;
    const int answer = ShowJustMessage({text}, PickJustMessageSize(text), static_cast<int>(type),
                                       traceName.empty() ? "CJMD::AMB()" : traceName, nullptr);
    if (result)
        *result = answer;
    return true;
}

std::optional<int> JustMessageBoxHandler(const std::string& text, uint32_t style) {
    int answer = 0;
    if (!ShowJustMessageBox(text, style, &answer))
        return std::nullopt;
    return answer;
}

int ShowJustMessageFromFile(IJmdCommandReporter& reporter, std::istream& arguments) {
    auto refuse = [&](const std::string& message, bool usage) {
        if (usage)
            reporter.Usage(kJmdUsage);
        reporter.Message(message);
        return -1;
    };
    std::string word;
    arguments >> word;
    int size = -1;
    // Only the first letter of a word counts, and case matters: "Large" works like "L", while "l"
    // is refused.
    if (!word.empty())
        size = word[0] == 'S' ? kJmdSmall : word[0] == 'M' ? kJmdMedium : word[0] == 'L' ? kJmdLarge : -1;
    if (size < 0)
        return refuse("Expected $size in [SML].", true);
    word.clear();
    // A successful read gives at least one character, so word[0] is checked only once it exists.
    if (!(arguments >> word) || (word[0] != 'O' && word[0] != 'Y' && word[0] != 'T'))
        return refuse("Expected $buttons in [OYT]*.", true);
    const int buttons = word[0] == 'O' ? kJmdButtonsOK : word[0] == 'Y' ? kJmdButtonsYesNo : kJmdButtonsPages;
    std::string name;
    // The rest of the line is the name, so it may contain spaces; trailing blanks and line ends
    // are trimmed below.
    std::getline(arguments >> std::ws, name);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r' || name.back() == '\n'))
        name.pop_back();
    if (name.empty())
        return refuse("Expected $filename.", true);
    const std::string path = LocateGameFile(MV::kGDirHome, name);
    if (path.empty())
        return refuse(name + ": File not found.", false);
    std::ifstream in(path);
    if (!in)
        return refuse(path + ": Couldn't open file.", false);
    std::vector<std::string> paragraphs;
    // A file with nothing but blank lines yields no paragraphs and is refused, so no dialog opens
    // without a page.
    if (ReadParagraphs(in, paragraphs) <= 0 || paragraphs.empty())
        return refuse(path + ": File had 0 paragraphs.", false);
    return ShowJustMessage(paragraphs, size, buttons, "CJMD::FLM", nullptr);
}
