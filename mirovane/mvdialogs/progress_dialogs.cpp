/*
 * Runs a dialog of progress groups in which at most one group is current, driven by direct calls
 * or by WM_PROGRESS_ messages that HandleMessage turns into the same calls. SetGroups fills
 * m_groups and m_values in parallel, and a flag's lowest set bit picks a position in them. Begin,
 * Next and End move m_current, starting the group they enter and finishing the one they leave. The
 * timed dialog adds a start time, an elapsed time and a timer that calls Step.
 */
#include "mirovane/mvdialogs/progress_dialogs.h"

#include "mirovane/mvgeometry2d/planetiling.h"

int GroupIndexOfFlag(uint32_t flag) {
    // Without this test the loop below would never end, as zero has no set bit to stop at. For 12
    // (binary 1100) two shifts bring a set bit down, giving 2; higher bits are ignored.
    if (flag == 0)
        return -1;
    int index = 0;
    while ((flag & 1u) == 0) {
        flag >>= 1;
        ++index;
    }
    return index;
}

CMultiProgressDlg::CMultiProgressDlg(CSize templateSize, plat::Window* parent)
    : plat::Dialog(parent, templateSize), m_bitmaps(std::make_unique<TLocalAttr<PictureRange>>()),
      m_colours(std::make_unique<TLocalAttr<ColorRange>>()),
      m_format(std::make_unique<TLocalAttr<SFormatData>>()), m_clock([] { return std::time(nullptr); }) {}

CMultiProgressDlg::CMultiProgressDlg(CSize templateSize, const SFormatData& format,
                                     const PictureRange& bitmaps, const ColorRange& colours,
                                     unsigned sharedCount, std::pair<int, int> groupRange,
                                     plat::Window* parent)
    : CMultiProgressDlg(templateSize, parent) {
    // These are set before SetGroups, which hands each group what Get returns at that moment.
    // ControlIdsOf resolves to this class's version while this constructor runs, not to a derived
    // override.
    m_format->Set(&format);
    m_bitmaps->Set(&bitmaps);
    m_colours->Set(&colours);
    m_sharedCount = sharedCount;
    SetGroups(groupRange);
}

CMultiProgressDlg::~CMultiProgressDlg() {
    DestroyWindow();
}

// Appends to the groups already there: (0, 3) followed by (3, 5) leaves five. An empty range adds
// none but still clears m_current. Groups receive the address of m_sharedCount, which is declared
// before m_groups and so is destroyed after them.
void CMultiProgressDlg::SetGroups(std::pair<int, int> range) {
    for (int value = range.first; value < range.second; ++value) {
        auto group = std::make_unique<CTimedProgressGrp>(
            ControlIdsOf(value), TExternAttr<SFormatData>(m_format->Get()),
            TExternAttr<PictureRange>(m_bitmaps->Get()), TExternAttr<ColorRange>(m_colours->Get()),
            TExternAttr<unsigned>(&m_sharedCount));
        group->SetClock(m_clock);
        // Groups added before the window exists are bound by CreateControls; later ones must be
        // bound here. The size read before push_back is the new group's row.
        if (IsCreated()) {
            CRect label, text, bar;
            GroupRects(static_cast<int>(m_groups.size()), label, text, bar);
            group->DoDataExchange(this, label, text, bar);
        }
        m_groups.push_back(std::move(group));
        m_values.push_back(value);
    }
    m_current = -1;
}

void CMultiProgressDlg::SetFormat(const SFormatData& format) {
    m_format->Set(&format);
}

void CMultiProgressDlg::SetColours(const ColorRange& colours) {
    m_colours->Set(&colours);
}

void CMultiProgressDlg::SetClock(std::function<std::time_t()> clock) {
    m_clock = std::move(clock);
    for (auto& g : m_groups)
        g->SetClock(m_clock);
}

SDdxData CMultiProgressDlg::ControlIdsOf(int value) const {
    // Ids stay distinct only for values from 0 to 999: value 1000 would give 2000, already the
    // second id of value 0.
    return SDdxData{1000 + value, 2000 + value, 3000 + value};
}

void CMultiProgressDlg::GroupRects(int position, CRect& label, CRect& text, CRect& bar) const {
    // Rows are 28 apart and pictures 24 high, leaving a gap of 4. Position 2 gives top 64, so its
    // picture spans 64 to 88 and its bar 66 to 86.
    const int top = 8 + 28 * position;
    label = CRect(8, top, 32, top + 24);
    text = CRect(40, top + 4, 160, top + 22);
    bar = CRect(168, top + 2, 400, top + 22);
}

void CMultiProgressDlg::CreateControls() {
    for (size_t i = 0; i < m_groups.size(); ++i) {
        CRect label, text, bar;
        GroupRects(static_cast<int>(i), label, text, bar);
        m_groups[i]->DoDataExchange(this, label, text, bar);
    }
}

CTimedProgressGrp* CMultiProgressDlg::GetGroup(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_groups.size()
               ? m_groups[static_cast<size_t>(index)].get()
               : nullptr;
}

void CMultiProgressDlg::SetGroupLabel(int index, const std::string& text) {
    if (!GetGroup(index))
        return;
    // The index is a position, while control ids come from the value stored there; the two differ
    // when a range does not start at 0.
    if (plat::Window* label = GetDlgItem(ControlIdsOf(m_values[static_cast<size_t>(index)]).text))
        label->SetWindowText(text);
}

bool CMultiProgressDlg::Select_(uint32_t flag) {
    const int index = GroupIndexOfFlag(flag);
    if (!GetGroup(index))
        return false;
    // Set only after the group is known to exist, so a non-negative m_current can be used with
    // GetGroup without a null check.
    m_current = index;
    GetGroup(index)->Start();
    return true;
}

bool CMultiProgressDlg::Begin(uint32_t flag) {
    if (m_current >= 0)
        return false;
    return Select_(flag);
}

bool CMultiProgressDlg::Step() {
    if (m_current < 0)
        return false;
    GetGroup(m_current)->Step();
    return true;
}

bool CMultiProgressDlg::Next(uint32_t flag) {
    if (m_current < 0)
        return false;
    // The old group finishes before the new flag is checked, so a flag without a group still
    // leaves none current. Select_ is used rather than the virtual Begin, so the timed dialog
    // keeps its first start time across groups.
    GetGroup(m_current)->Finish();
    m_current = -1;
    if (Select_(flag))
        return true;
    End();
    return false;
}

bool CMultiProgressDlg::End() {
    if (m_current < 0)
        return false;
    GetGroup(m_current)->Finish();
    m_current = -1;
    return true;
}

plat::LRESULT CMultiProgressDlg::HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    switch (msg) {
    case WM_PROGRESS_SHOW: {
        const bool was = IsWindowVisible();
        ShowWindow(static_cast<int>(lParam));
        return was ? 1 : 0;
    }
    case WM_PROGRESS_RAISE:
        return SetWindowPos(nullptr, 0, 0, 0, 0, plat::SWP_NOMOVE | plat::SWP_NOSIZE | plat::SWP_NOACTIVATE)
                   ? 1
                   : 0;
    case WM_PROGRESS_CENTRE: {
        // Takes ownership at once, so the rectangle is freed on leaving this case; a sender must
        // not pass a stack address or use it afterwards.
        std::unique_ptr<CRect> around(reinterpret_cast<CRect*>(lParam));
        if (around) {
            CRect r = GetWindowRect();
            MV2d::CenterRectOn(r, *around);
            SetWindowPos(nullptr, r.left, r.top, 0, 0,
                         plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
        }
        return 0;
    }
    case WM_PROGRESS_RESET:
        // The virtual End runs first, so the timed dialog records its time and stops its timer
        // before the groups are reset.
        if (m_current >= 0)
            End();
        for (auto& g : m_groups)
            g->Reset();
        return 0;
    case WM_PROGRESS_BEGIN:
        return Begin(static_cast<uint32_t>(lParam)) ? 1 : 0;
    case WM_PROGRESS_STEP:
        return Step() ? 1 : 0;
    case WM_PROGRESS_NEXT:
        return Next(static_cast<uint32_t>(lParam)) ? 1 : 0;
    case WM_PROGRESS_END:
        return End() ? 1 : 0;
    default:
        return plat::Dialog::HandleMessage(msg, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------------------------------

CTimedProgressDlg::~CTimedProgressDlg() {
    // Also called here, because after this body virtual calls no longer reach this class's
    // overrides.
    DestroyWindow();
}

bool CTimedProgressDlg::Begin(uint32_t flag) {
    if (!CMultiProgressDlg::Begin(flag))
        return false;
    // The base Begin has already started the group and made it current, so its start time can be
    // read.
    m_start = GetGroup(GetCurrentIndex())->GetStartTime();
    SetTimer(StepTimer_(), 1000);
    return true;
}

bool CTimedProgressDlg::End() {
    if (!CMultiProgressDlg::End())
        return false;
    // Fixed here, so later queries get the same figure: begun at second 0 and ended at 3, it still
    // reads 3 at second 8.
    m_elapsed = static_cast<int64_t>(Now() - m_start);
    KillTimer(StepTimer_());
    return true;
}

void CTimedProgressDlg::OnTimer(plat::TimerId id) {
    if (id == StepTimer_())
        Step();
    else
        CMultiProgressDlg::OnTimer(id);
}

plat::LRESULT CTimedProgressDlg::HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg != WM_PROGRESS_ELAPSED)
        return CMultiProgressDlg::HandleMessage(msg, wParam, lParam);
    // While a group is current the figure is refreshed on request; otherwise the stored one is
    // returned.
    if (GetCurrentIndex() >= 0)
        m_elapsed = static_cast<int64_t>(Now() - m_start);
    if (auto* out = reinterpret_cast<int64_t*>(lParam))
        *out = m_elapsed;
    return 0;
}
