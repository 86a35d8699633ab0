/*
 * Keeps the screens' control rectangles in one constant table and offers it in two ways.
 * RegisterScreenLayout passes the whole table to the shared layout registry, where rectangles are
 * looked up by id and variant; ScreenLayoutRect scans the table directly and so does not depend on
 * registration. The other functions return fixed positions, some in the window and some inside
 * source pictures, and those returned by reference stay valid for the whole run.
 */
#include "kestrane/ksui/game/tiles/screen_layout.h"

#include <iterator>

namespace {

// Being constexpr, it serves both the table rows and GridCellRect. Column 1, row 2 gives (197,
// 148) to (361, 184); the steps leave gaps of 11 pixels across and 5 down.
constexpr CRect GridCell_(int column, int row) {
    return CRect(CPoint(22 + 175 * column, 66 + 41 * row), CSize(164, 36));
}

// The card dialog's duration field, the minion help's too.
constexpr CRect kDurationRect(26, 465, 204, 483);

// Rows 1193 and 1196 split the line that 193 and 196 each fill: x 26 to 115 and 115 to 204, 89
// pixels apiece. Rows need no sorting for ScreenLayoutRect, which returns the first match.
constexpr SLayoutRect kScreenLayout[] = {
    {0, CRect(0, 0, 0, 0)},
    // splash view: the panel's buttons are one column of one width (create account too, whose longer caption
    // is drawn smaller), clear of the window's edge
    {120, CRect(612, 37, 772, 116)},
    {121, CRect(612, 184, 772, 263)},
    {122, CRect(612, 336, 772, 415)},
    {123, CRect(612, 482, 772, 561)},
    // login view (its help button as wide as the others)
    {124, CRect(615, 54, 771, 79)},
    {125, CRect(615, 133, 771, 158)},
    {126, CRect(615, 212, 771, 314)},
    {127, CRect(613, 349, 773, 396)},
    {129, CRect(613, 431, 773, 478)},
    {128, CRect(613, 515, 773, 562)},
    // lobby view
    {140, CRect(215, 7, 457, 127)},
    {141, CRect(9, 52, 453, 365)},
    {66666, CRect(480, 12, 789, 430)},
    {146, CRect(480, 445, 789, 498)},
    {147, CRect(733, 503, 791, 531)},
    {142, CRect(7, 503, 256, 531)},
    {143, CRect(268, 503, 337, 531)},
    {144, CRect(343, 503, 397, 531)},
    {145, CRect(403, 503, 457, 531)},
    {149, CRect(462, 503, 482, 519)},
    {148, CRect(484, 503, 500, 519)},
    {151, CRect(462, 520, 482, 536)},
    {150, CRect(484, 520, 500, 536)},
    {152, CRect(484, 503, 500, 519)},
    {153, CRect(484, 520, 500, 536)},
    // minion help
    {197, CRect(26, 281, 136, 296)},
    {198, CRect(136, 283, 204, 296)},
    {193, CRect(26, 296, 204, 309)},
    {1193, CRect(26, 296, 115, 309)},
    {196, CRect(26, 296, 204, 309)},
    {1196, CRect(115, 296, 204, 309)},
    {191, CRect(26, 309, 84, 322)},
    {194, CRect(84, 309, 164, 339)},
    {195, CRect(164, 309, 204, 322)},
    {199, CRect(26, 326, 204, 478)},
    {1199, CRect(26, 326, 204, 430)},
    {192, kDurationRect},
    // challenge compose
    {270, CRect(28, 375, 127, 405)},
    {271, CRect(238, 375, 413, 405)},
    {273, CRect(280, 6, 370, 186)},
    {272, CRect(280, 27, 370, 207)},
    // challenge ponder
    {274, CRect(30, 293, 128, 321)},
    {276, CRect(205, 293, 303, 321)},
    {275, CRect(382, 293, 480, 321)},
    // game menu
    {181, CRect(8, 6, 120, 27)},
    {185, CRect(8, 33, 120, 55)},
    {184, CRect(8, 61, 120, 83)},
    {186, CRect(8, 99, 120, 122)},
    {179, CRect(8, 137, 120, 160)},
    {187, CRect(8, 175, 120, 198)},
    {182, CRect(8, 213, 120, 236)},
    {183, CRect(8, 240, 120, 262)},
    {178, CRect(8, 267, 120, 286)},
    {180, CRect(8, 294, 120, 316)},
    // mana dialog
    {171, GridCell_(0, 0)},
    {172, GridCell_(1, 0)},
    {173, GridCell_(0, 1)},
    {174, GridCell_(1, 1)},
    {175, GridCell_(0, 2)},
    {176, GridCell_(1, 2)},
    {263, CRect(23, 213, 171, 244)},
    {177, CRect(215, 213, 363, 244)},
    // game window
    {161, CRect(682, 526, 799, 574)},
    {160, CRect(769, 163, 791, 184)},
    {163, CRect(682, 574, 799, 598)},
    {162, CRect(682, 574, 799, 598)},
    {164, CRect(233, 530, 673, 571)},
    {165, CRect(233, 579, 673, 595)},
    {168, CRect(235, 164, 435, 182)},
    {167, CRect(235, 181, 435, 199)},
    {169, CRect(235, 198, 325, 216)},
};
// Adding or dropping a row stops the build here; the layout test expects the same count.
static_assert(std::size(kScreenLayout) == 72);

// Indexed by keep owner. Owners 0 and 10 share row 0; rows 1 to 11 are used once each.
constexpr int kBannerRows[13] = {0, 7, 6, 4, 9, 5, 1, 10, 2, 3, 0, 11, 8};

// Becomes true only when registration succeeds, so a failed attempt is repeated on the next call.
bool g_registered = false;

} // namespace

CRect ScreenLayoutRect(int id) {
    for (const SLayoutRect& r : kScreenLayout)
        if (r.key == LayoutKey(id, 0))
            return r.rect;
    return CRect();
}

const std::array<CRect, 2>& RecruitTargetRects() {
    static constexpr std::array<CRect, 2> rects{CRect(CPoint(570, 534), kRecruitTargetSize),
                                                CRect(CPoint(685, 534), kRecruitTargetSize)};
    return rects;
}

const std::array<CRect, 6>& ManaTargetRects() {
    // Cells are 30 wide at steps of 39, so 9 pixels part them and the last ends at 796, inside the
    // 800 pixel window.
    static constexpr std::array<CRect, 6> rects{
        CRect(CPoint(571, 570), kManaTargetSize), CRect(CPoint(610, 570), kManaTargetSize),
        CRect(CPoint(649, 570), kManaTargetSize), CRect(CPoint(688, 570), kManaTargetSize),
        CRect(CPoint(727, 570), kManaTargetSize), CRect(CPoint(766, 570), kManaTargetSize)};
    return rects;
}

const std::array<CPoint, 6>& ManaCounterPositions() {
    // The same step of 39 as ManaTargetRects, with every x less by 565, so an index means the same
    // column in both.
    static constexpr std::array<CPoint, 6> points{CPoint(6, 410),   CPoint(45, 410),  CPoint(84, 410),
                                                  CPoint(123, 410), CPoint(162, 410), CPoint(201, 410)};
    return points;
}

int KeepBannerRow(int ownerIndex) {
    // An index outside 0..12 gets row 0, which owners 0 and 10 also use, instead of reading past
    // the table.
    return ownerIndex >= 0 && ownerIndex < 13 ? kBannerRows[ownerIndex] : 0;
}

CRect KeepBannerRect(int ownerIndex) {
    // Owner 4 has row 9, so its strip runs from (5, 180) to (178, 200).
    return CRect(CPoint(5, 20 * KeepBannerRow(ownerIndex)), kKeepBannerSize);
}

const std::array<STownPaneLayout, 2>& TownPaneLabelLayouts() {
    // Each x offset is minus half the source width, 54 / 2 = 27 and 43 / 2 = 21, which centres the
    // piece on the point the offset is added to.
    static constexpr std::array<STownPaneLayout, 2> layouts{
        STownPaneLayout{CPoint(-27, 2), CRect(5, 260, 59, 280)},
        STownPaneLayout{CPoint(-21, 2), CRect(5, 240, 48, 258)}};
    return layouts;
}

CRect GridCellRect(int column, int row) {
    return GridCell_(column, row);
}

const SLayoutRect* ScreenLayoutBegin() {
    return std::begin(kScreenLayout);
}

const SLayoutRect* ScreenLayoutEnd() {
    return std::end(kScreenLayout);
}

bool RegisterScreenLayout() {
    if (!g_registered)
        g_registered = RegisterLayoutRects(ScreenLayoutBegin(), ScreenLayoutEnd());
    return g_registered;
}
