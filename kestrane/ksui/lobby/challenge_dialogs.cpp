/*
 * Shows and edits the terms of a challenge: a click or a chosen duration goes straight into the
 * caller's record, and painting reads the record back, so a change needs only a redraw. In the
 * compose dialog one table of rows serves the hit test, the selection marks and the pictures over
 * unavailable terms. The record's clock kind decides which duration choosers are filled and shown,
 * from lists read once from the clocks file. Both dialogs fix the wager text at construction and
 * answer through the EndDialog code and the record, which must outlive them.
 */
#include "kestrane/ksui/lobby/challenge_dialogs.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>

#include "kestrane/ksdata/clocks_file.h"
#include "kestrane/ksdata/game_options.h"
#include "kestrane/ksui/lobby/lobby_rules.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/sui/card/layout_windows.h"
#include "orbhold/sui/card/ui_fonts.h"
#include "orbhold/sui/common/art_paths.h"
#include "pombrel/pbperson/person.h"
#include "pombrel/pttext/wording.h"

namespace {

struct SClickRow {
    int group; // 0 none, 1 game kind, 2 layout, 3 map, 4 clock
    // What Click stores in the record, or hands to SetClockKind for a clock. It is not the row
    // number: row 6 carries map 3.
    int value;
    CPoint topLeft;
};

constexpr int kGroupKind = 1;
constexpr int kGroupLayout = 2;
constexpr int kGroupMap = 3;
constexpr int kGroupClock = 4;

// The index is the public row number, so the order matters: row 0 is a filler that the hit test
// skips, and painting picks rows 1, 2 and 5 by index. The size check further down notices a
// missing row but not two swapped ones.
const SClickRow kRows[] = {
    {0, 0, {0, 0}},
    {kGroupKind, 1, {28, 79}},
    {kGroupKind, 2, {28, 100}},
    {kGroupLayout, 0, {28, 145}},
    {kGroupLayout, 1, {28, 166}},
    {kGroupMap, 0, {149, 79}},
    {kGroupMap, 3, {149, 100}},
    {kGroupMap, 2, {149, 121}},
    {kGroupMap, 5, {149, 142}},
    {kGroupMap, 6, {149, 163}},
    {kGroupClock, 1, {300, 79}},
    {kGroupClock, 2, {300, 100}},
    {kGroupClock, 3, {300, 121}},
    {kGroupClock, 4, {300, 142}},
};

// The widths keep the columns apart: rows at x 28 end at 148, just before the maps at 149, and the
// wider map rows end at 284, before the clocks at 300.
CRect RowRectOf(const SClickRow& row) {
    const int width = row.group == kGroupMap ? 135 : 120;
    return CRect(row.topLeft.x, row.topLeft.y, row.topLeft.x + width, row.topLeft.y + 20);
}

const CSize kComposeTemplate(434, 216);
const CSize kPonderTemplate(410, 236);
const CRect kOpponentRect(130, 17, 130 + 233, 17 + 31);
const CRect kComposeTextRect(38, 192, 38 + 360, 192 + 162);
const CRect kPonderTitleRect(15, 15, 15 + 465, 15 + 35);
const CRect kPonderTextRect(132, 118, 132 + 360, 118 + 162);
const CPoint kMapCardAt(32, 119);
const CPoint kPonderStatsAt(33, 77);

// A map keeps its elements in place when others are added, so ClockChoices can hand out references
// to the lists.
std::map<std::string, std::vector<std::string>>& ChoiceTable() {
    static std::map<std::string, std::vector<std::string>> table;
    return table;
}
bool g_choicesRead = false;

std::string PictureOf(const std::string& name) {
    return FindUIImagePath("Lobby\\" + name, "jpg");
}

void SelectChallengeFont(plat::DC& dc, int number) {
    // Without the font the text is drawn in whatever font the DC already has.
    if (const plat::Font* font = GetUIFont(number))
        dc.SelectFont(*font);
}

// A record without a clock counts as kind 1, the kind that shows neither chooser.
int ClockKindOf(const MV::SChallengeData& data) {
    return data.m_clock ? static_cast<int>(data.m_clock->GetKind()) : 1;
}

// The chooser shows exactly these items, keeping the text it showed when it is among them.
void FillChooser(plat::ComboBox& box, const std::vector<std::string>& items) {
    // An identical list is left alone, which keeps the selection without a rebuild.
    bool same = box.GetCount() == static_cast<int>(items.size());
    for (int i = 0; same && i < box.GetCount(); ++i)
        same = box.GetLBText(i) == items[static_cast<size_t>(i)];
    if (same)
        return;
    const int sel = box.GetCurSel();
    // The text has to be taken before ResetContent, which drops the items together with the
    // selection. It is looked up again by text because its index may differ in the new list; a
    // text that is no longer there leaves nothing selected.
    const std::string shown = sel >= 0 ? box.GetLBText(sel) : std::string();
    box.ResetContent();
    for (const std::string& item : items)
        box.AddString(item);
    if (!shown.empty())
        box.SetCurSel(box.FindStringExact(-1, shown));
}

void SelectDuration(plat::ComboBox& box, int seconds) {
    const std::string text = FormatDuration(seconds, 2);
    int index = box.FindStringExact(-1, text);
    // A duration that the clocks file does not offer is added, so the chooser can still show what
    // the record holds.
    if (index < 0)
        index = box.AddString(text);
    box.SetCurSel(index);
}

} // namespace

const std::vector<std::string>& ClockChoices(const std::string& path) {
    if (!g_choicesRead) {
        // Set before the load, so a file that yields nothing is not tried again at each call; the
        // lists then stay empty until the reset for tests.
        g_choicesRead = true;
        xmlx::TextListTable request{
            {"//Grace/Duration", {}}, {"//Chess/Duration", {}}, {"//Chess/Bonus", {}}};
        LoadClocksFile(request);
        for (auto& [key, list] : request)
            ChoiceTable()[key] = std::vector<std::string>(list.begin(), list.end());
    }
    // A path that was not requested gets an empty list, entered into the table by this lookup. The
    // reference stays good until ResetClockChoicesForTest clears the table.
    return ChoiceTable()[path];
}

void ResetClockChoicesForTest() {
    g_choicesRead = false;
    ChoiceTable().clear();
}

void MoveChooserToLayoutRect(plat::ComboBox& box, int id, plat::Window* parent) {
    MoveToLayoutRect(&box, id, 0);
    if (!box.IsCreated() || !parent || !parent->IsCreated())
        return;
    // The window rectangle is in screen coordinates while a child is moved in its parent's client
    // coordinates. With the parent's client area at (100, 50) on the screen, a chooser at (400,
    // 129) goes to (300, 79). Only the height changes, to 24.
    CRect at = box.GetWindowRect();
    parent->ScreenToClient(at);
    box.MoveWindow(CRect(at.left, at.top, at.right, at.top + 24));
}

void DrawPersonStats(plat::DC& dc, CPoint origin, const PT::SPlayerStats& stats) {
    const int saved = dc.SaveDC();
    dc.SetTextColor(GetUIColor(4));
    dc.SetBkMode(plat::TRANSPARENT);
    SelectChallengeFont(dc, 27);
    const auto columns = PersonStatsColumns(stats);
    const auto& rects = PersonStatsRects();
    // Column i is drawn in rectangle i, so PersonStatsRects needs an entry for each column. The
    // rectangles are relative to the origin: with the origin at x 33, a column with left 10 and
    // width 40 spans 43 to 83.
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].empty())
            continue;
        CRect r(origin.x + rects[i].left, origin.y + rects[i].top, origin.x + rects[i].left + rects[i].width,
                origin.y + rects[i].top + rects[i].height);
        dc.DrawText(columns[i], r,
                    plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
    }
    dc.RestoreDC(saved);
}

// ---------------------------------------------------------------------------------------------------

static_assert(std::size(kRows) == CChallengeComposeDlg::kRowCount + 1, "row 0 and the click rows");

CRect CChallengeComposeDlg::RowRect(int row) {
    // Row 0 is refused too: it is in the table but is no click row.
    return row >= 1 && row <= kRowCount ? RowRectOf(kRows[row]) : CRect();
}

CChallengeComposeDlg::CChallengeComposeDlg(MV::SChallengeData& data, SStatsPair stats, plat::Window* parent)
    : CBmpBackgroundDlg(PictureOf("ChallengeComposeDlg"), kComposeTemplate, parent, true), m_data(data),
      m_wager(WagerText(stats.mine, stats.theirs, WagerPrecision())) {
    // The record's own terms decide what can be chosen; the pictures only show it.
    if (!m_data.AllowsRanked())
        LoadInterfaceImageInto(MakeLobbyBmpPath("rankedfd"), m_rankedOff);
    // The picture pointer doubles as a refusal in Click, next to the record's own answer.
    if (!m_data.AllowsUnranked())
        LoadInterfaceImageInto(MakeLobbyBmpPath("unrankedfd"), m_unrankedOff);
    if (m_data.m_realm == "Volgaria") {
        // The map is fixed for this realm. No map row has the value 1, so none is marked as
        // chosen, and Click refuses the whole group.
        m_data.m_mapKind = 1;
        LoadInterfaceImageInto(MakeLobbyBmpPath("NoChoice"), m_noChoice);
    } else if (m_data.m_mapKind == -1) {
        // An unset map becomes 0, so that the first map row is marked from the start. This is
        // written to the record at once, even if the dialog is later cancelled.
        m_data.m_mapKind = 0;
    }
    LoadInterfaceImageInto(MakeLobbyBmpPath("RadioButton"), m_radio);
    // The lists must be filled before the durations are selected: SelectDuration may add an entry,
    // and a refill after it would drop that entry.
    FillChoosers_(ClockKindOf(m_data));
    if (m_data.m_clock) {
        SelectDuration(m_time, m_data.m_clock->GetTime());
        SelectDuration(m_bonus, m_data.m_clock->GetBonus());
    }
}

CChallengeComposeDlg::~CChallengeComposeDlg() {
    // Done here because the buttons, the choosers and this class's overrides still exist; by the
    // time the base destructor runs they are gone.
    DestroyWindow();
}

void CChallengeComposeDlg::CreateControls() {
    // The empty rectangles are placeholders until OnInitDialog places the controls. The choosers
    // are created without WS_VISIBLE, since the clock kind decides whether they appear.
    m_cancel.Create(this, CRect(0, 0, 0, 0), kCancel, plat::WS_CHILD | plat::WS_VISIBLE, "CHALLENGE_CANCEL");
    m_send.Create(this, CRect(0, 0, 0, 0), kSend, plat::WS_CHILD | plat::WS_VISIBLE, "CHALLENGE_SEND");
    // The choosers hold their items already; their windows take them over.
    m_time.Create(this, CRect(0, 0, 0, 0), kTime, plat::WS_CHILD | plat::CBS_DROPDOWNLIST);
    m_bonus.Create(this, CRect(0, 0, 0, 0), kBonus, plat::WS_CHILD | plat::CBS_DROPDOWNLIST);
}

bool CChallengeComposeDlg::OnInitDialog() {
    CBmpBackgroundDlg::OnInitDialog();
    LoadBitmapButton(m_cancel, kCancel, this);
    LoadBitmapButton(m_send, kSend, this);
    MoveChooserToLayoutRect(m_time, kTime, this);
    MoveChooserToLayoutRect(m_bonus, kBonus, this);
    // Comes after both choosers have their final place, so neither appears at its empty starting
    // rectangle.
    ShowChoosers_();
    return true;
}

void CChallengeComposeDlg::FreeBackground() {
    // The pictures belong to the interface cache, so the pointers are dropped, not deleted.
    // Painting skips null pictures, and Click goes on refusing by the record alone; IsMapFixed,
    // however, answers false from here on.
    m_radio = m_rankedOff = m_unrankedOff = m_noChoice = nullptr;
    CBmpBackgroundDlg::FreeBackground();
}

// A chooser that the kind does not use keeps its old list, as it is hidden. Kinds 3 and 4 share
// one time list, so a listed time stays selected when switching between them.
void CChallengeComposeDlg::FillChoosers_(int clockKind) {
    switch (clockKind) {
    case 2:
        FillChooser(m_time, ClockChoices("//Grace/Duration"));
        break;
    case 3:
        FillChooser(m_time, ClockChoices("//Chess/Duration"));
        FillChooser(m_bonus, ClockChoices("//Chess/Bonus"));
        break;
    case 4:
        FillChooser(m_time, ClockChoices("//Chess/Duration"));
        break;
    default:
        break;
    }
}

bool CChallengeComposeDlg::IsTimeShown() const {
    return ClockKindOf(m_data) != 1;
}

bool CChallengeComposeDlg::IsBonusShown() const {
    return ClockKindOf(m_data) == 3;
}

void CChallengeComposeDlg::ShowChoosers_() {
    m_time.ShowWindow(IsTimeShown() ? plat::SW_SHOW : plat::SW_HIDE);
    m_bonus.ShowWindow(IsBonusShown() ? plat::SW_SHOW : plat::SW_HIDE);
}

// Also works without a window: the record changes and only the redraw is left out. The first row
// containing the point wins. Rows are 20 high but 21 or more apart, so in the first column y 98
// hits row 1, y 99 hits nothing and y 100 hits row 2.
bool CChallengeComposeDlg::Click(CPoint point) {
    const SClickRow* hit = nullptr;
    for (const SClickRow& row : kRows)
        if (row.group != 0 && RowRectOf(row).PtInRect(point)) {
            hit = &row;
            break;
        }
    if (!hit)
        return false;
    switch (hit->group) {
    case kGroupKind:
        if ((hit->value == 1 && m_unrankedOff) || (hit->value == 2 && m_rankedOff))
            return false;
        // A kind the record does not allow stays unavailable even without its picture.
        if ((hit->value == 1 && !m_data.AllowsUnranked()) || (hit->value == 2 && !m_data.AllowsRanked()))
            return false;
        m_data.m_gameKind = hit->value;
        break;
    case kGroupLayout:
        m_data.m_layout = hit->value;
        break;
    case kGroupMap:
        // The realm is tested as well as the picture, because the picture may have failed to load
        // or been freed.
        if (m_noChoice || m_data.m_realm == "Volgaria")
            return false;
        m_data.m_mapKind = hit->value;
        break;
    case kGroupClock:
        // Clicking the kind the clock already has leaves the clock untouched, with its time and
        // bonus. A missing clock is tested first, since its kind cannot be read.
        if (!m_data.m_clock || static_cast<int>(m_data.m_clock->GetKind()) != hit->value)
            MV::SetClockKind(m_data.m_clock, hit->value);
        // Follows the change of the record, because ShowChoosers_ reads the kind from there;
        // filling first means a chooser never appears with the previous kind's list.
        FillChoosers_(hit->value);
        ShowChoosers_();
        break;
    default:
        return false;
    }
    if (IsCreated())
        Redraw();
    return true;
}

void CChallengeComposeDlg::ChooseDuration(int chooser, const std::string& text) {
    const int seconds = ParseDuration(text);
    // Without a clock there is nowhere to keep a duration, so the choice is ignored.
    if (!m_data.m_clock)
        return;
    if (chooser == kTime)
        m_data.m_clock->StoreTime(seconds);
    else if (chooser == kBonus)
        m_data.m_clock->StoreBonus(seconds);
    if (IsCreated())
        Redraw();
}

std::string CChallengeComposeDlg::Description() const {
    return ChallengeDescription(m_data, m_wager, true);
}

void CChallengeComposeDlg::Send() {
    // The option bits are read at the moment of sending, so a change made while the dialog was
    // open counts. They are stored before the dialog ends, so the caller finds the record complete
    // when it gets 1.
    m_data.SetOptions(GetOptionBits());
    EndDialog(1);
}

bool CChallengeComposeDlg::OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) {
    const int id = plat::LOWORD(wParam);
    const int code = plat::HIWORD(wParam);
    if (id == kSend) {
        Send();
        return true;
    }
    if (id == kCancel) {
        // Terms already clicked stay in the record; ending with 2 does not put the earlier ones
        // back.
        EndDialog(2);
        return true;
    }
    // Other notifications of the choosers go to the base class. The id test also matters for
    // Chooser, which answers the bonus chooser for any id but kTime.
    if ((id == kTime || id == kBonus) && code == plat::CBN_SELCHANGE) {
        plat::ComboBox& box = Chooser(id);
        const int sel = box.GetCurSel();
        ChooseDuration(id, sel >= 0 ? box.GetLBText(sel) : std::string());
        return true;
    }
    return CBmpBackgroundDlg::OnCommand(wParam, lParam);
}

void CChallengeComposeDlg::OnLButtonDown(uint32_t flags, CPoint pt) {
    // A click on a refused row is passed on just like one beside the rows.
    if (!Click(pt))
        CBmpBackgroundDlg::OnLButtonDown(flags, pt);
}

void CChallengeComposeDlg::DrawForeground(plat::DC& dc) {
    auto drawAt = [&](CDIB* picture, const SClickRow& row, int dx) {
        if (picture)
            DrawDIB(picture, dc, CPoint(row.topLeft.x + dx, row.topLeft.y));
    };
    for (const SClickRow& row : kRows) {
        // Each group is compared with its own field of the record, so normally one row per group
        // is marked; without a clock that is row 10. Row 0 matches no group.
        const bool chosen = (row.group == kGroupKind && row.value == m_data.m_gameKind) ||
                            (row.group == kGroupLayout && row.value == m_data.m_layout) ||
                            (row.group == kGroupClock && row.value == ClockKindOf(m_data)) ||
                            (row.group == kGroupMap && !m_noChoice && row.value == m_data.m_mapKind);
        if (chosen)
            drawAt(m_radio, row, 0);
    }
    // The pictures go over the first row of what they disable, one pixel to the left: x 27 for the
    // game kinds and 148 for the maps. Drawn after the marks, they cover them.
    drawAt(m_unrankedOff, kRows[1], -1);
    drawAt(m_rankedOff, kRows[2], -1);
    drawAt(m_noChoice, kRows[5], -1);

    const int saved = dc.SaveDC();
    dc.SetTextColor(GetUIColor(4));
    dc.SetBkMode(plat::TRANSPARENT);
    SelectChallengeFont(dc, 27);
    auto label = [&](plat::ComboBox& box, const char* text) {
        // The label starts 4 to the right of the chooser and is 50 wide: a right edge at 200 gives
        // 204 to 254. This needs the chooser's window, hence the IsCreated tests at the calls.
        CRect r = box.GetWindowRect();
        ScreenToClient(r);
        CRect at(r.right + 4, r.top, r.right + 54, r.top + 20);
        dc.DrawText(text, at, plat::DT_VCENTER | plat::DT_NOPREFIX);
    };
    if (IsTimeShown() && m_time.IsCreated())
        label(m_time, "Time");
    if (IsBonusShown() && m_bonus.IsCreated())
        label(m_bonus, "Bonus");
    SelectChallengeFont(dc, 29);
    CRect name = kOpponentRect;
    dc.DrawText(m_data.m_sl, name, plat::DT_NOPREFIX);
    SelectChallengeFont(dc, 27);
    CRect text = kComposeTextRect;
    dc.DrawText(Description(), text, plat::DT_WORDBREAK | plat::DT_NOPREFIX);
    dc.RestoreDC(saved);
}

// ---------------------------------------------------------------------------------------------------

CChallengePonderDlg::CChallengePonderDlg(MV::SChallengeData& data, SStatsPair stats, plat::Window* parent)
    : CBmpBackgroundDlg(PictureOf("ChallengePonderDlg"), kPonderTemplate, parent, true), m_data(data),
      m_theirs(stats.theirs), m_wager(WagerText(stats.mine, stats.theirs, WagerPrecision())) {
    // The card manager draws the map's card into the small card frame, an interface picture that only a game
    // loads otherwise: the lobby may ponder before the first game.
    PreloadUIImages(1, 1);
}

CChallengePonderDlg::~CChallengePonderDlg() {
    // As in the compose dialog, the window has to go before the button members do.
    DestroyWindow();
}

void CChallengePonderDlg::CreateControls() {
    m_accept.Create(this, CRect(0, 0, 0, 0), kAccept, plat::WS_CHILD | plat::WS_VISIBLE, "CHALLENGE_ACCEPT");
    m_decline.Create(this, CRect(0, 0, 0, 0), kDecline, plat::WS_CHILD | plat::WS_VISIBLE,
                     "CHALLENGE_DECLINE");
    m_counter.Create(this, CRect(0, 0, 0, 0), kCounter, plat::WS_CHILD | plat::WS_VISIBLE,
                     "CHALLENGE_COUNTER");
}

bool CChallengePonderDlg::OnInitDialog() {
    CBmpBackgroundDlg::OnInitDialog();
    LoadBitmapButton(m_accept, kAccept, this);
    LoadBitmapButton(m_decline, kDecline, this);
    LoadBitmapButton(m_counter, kCounter, this);
    return true;
}

std::string CChallengePonderDlg::Title() const {
    return PonderTitle(m_data.m_sl, m_data.m_state);
}

std::string CChallengePonderDlg::Description() const {
    return ChallengeDescription(m_data, m_wager, false);
}

void CChallengePonderDlg::Accept() {
    // Only accepting writes to the record; declining and countering leave it as it came and differ
    // just in the code, 2 or 4.
    m_data.SetOptions(GetOptionBits());
    EndDialog(1);
}

bool CChallengePonderDlg::OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) {
    switch (plat::LOWORD(wParam)) {
    case kAccept:
        Accept();
        return true;
    case kDecline:
        EndDialog(2);
        return true;
    case kCounter:
        EndDialog(4);
        return true;
    default:
        return CBmpBackgroundDlg::OnCommand(wParam, lParam);
    }
}

void CChallengePonderDlg::DrawForeground(plat::DC& dc) {
    const int saved = dc.SaveDC();
    dc.SetTextColor(GetUIColor(4));
    dc.SetBkMode(plat::TRANSPARENT);
    SelectChallengeFont(dc, 29);
    CRect title = kPonderTitleRect;
    dc.DrawText(Title(), title, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
    SelectChallengeFont(dc, 27);
    CRect text = kPonderTextRect;
    dc.DrawText(Description(), text, plat::DT_WORDBREAK | plat::DT_NOPREFIX);
    dc.RestoreDC(saved);
    static const int kMapCards[] = {100, 86, 420, 454, 92, 9, 89, 419};
    // The table starts at map kind -1, hence the + 1: kind -1 gives card 100, kind 0 gives 86 and
    // kind 6 gives 419. A kind outside -1 to 6 gives 0 and no picture. A new kind needs both a
    // table entry and a wider range here.
    const int card = m_data.m_mapKind >= -1 && m_data.m_mapKind <= 6 ? kMapCards[m_data.m_mapKind + 1] : 0;
    // The map's card as the card manager pictures a small card, in the column left of the text: a card wider
    // than the column is cut at the text.
    if (CDIB* picture = card != 0 ? GetCardManager().GetCardImage(card) : nullptr) {
        // The column runs from x 32 to the text at 132, so 100 is the widest picture drawn
        // directly. If the narrower copy cannot be made, no card is drawn.
        const int room = kPonderTextRect.left - kMapCardAt.x;
        CDIB column;
        if (picture->Width() <= room)
            DrawDIB(picture, dc, kMapCardAt);
        else if (column.CopyFrom(picture, CSize(room, picture->Height()), picture->GetBitCount()))
            DrawDIB(&column, dc, kMapCardAt);
    }
    // The opponent's statistics are read again at each paint, so they must live as long as the
    // dialog; the player's own serve only the constructor's wager text.
    if (m_theirs)
        DrawPersonStats(dc, kPonderStatsAt, *m_theirs);
}
