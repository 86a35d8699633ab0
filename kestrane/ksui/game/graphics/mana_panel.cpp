/*
 * Turns six mana amounts into a list of picture copies and carries that list out on the screen
 * picture. The amounts are read from the cost pool, a common scale is derived from them, and the
 * plan lays out the background, then two bar parts and the number for each row. Planning touches
 * no picture, so the layout can be checked without a screen. List order matters, since later
 * copies are drawn over earlier ones.
 */
#include "kestrane/ksui/game/graphics/mana_panel.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/sui/common/art_paths.h"

namespace {

constexpr int kBarPictures[6] = {43, 44, 45, 46, 47, 48};
// The step is 26 pixels except for 27 between 89 and 116, so a fixed step would misplace the last
// two rows.
constexpr int kRowY[6] = {11, 37, 63, 89, 116, 142};
constexpr int kEmptyBar = 49;
constexpr int kBackground = 50;
constexpr int kMinus = 22;
constexpr int kDigits = 23;
constexpr int kNegativeDigits = 33;
constexpr CPoint kBackgroundAt{187, 6};
constexpr int kBarOriginX = 41;
constexpr int kBarLength = 154;
constexpr int kBarHeight = 11;
constexpr int kNumberDy = -5;
constexpr int kNumberRight = 227;
constexpr int kCharAdvance = 10;
constexpr int kMinusWidth = 6;

} // namespace

ManaAmounts ManaAmountsOf(const CSpellCost& pool) {
    ManaAmounts amounts{};
    for (int i = 0; i < 6; ++i)
        amounts[static_cast<size_t>(i)] = pool.GetRawCost(static_cast<ManaType>(1 << i));
    return amounts;
}

// With 7 and -12 the magnitude is 12, and (12 + 9) / 10 * 10 gives 20; exactly 10 stays 10. All
// zeros would give 0, which is replaced by 10.
int ManaScale(const ManaAmounts& amounts) {
    int low = 0;
    int high = 0;
    for (int a : amounts) {
        low = std::min(low, a);
        high = std::max(high, a);
    }
    const int magnitude = std::max(std::abs(low), std::abs(high));
    const int scale = (magnitude + 9) / 10 * 10;
    return scale == 0 ? 10 : scale;
}

// The sign is dropped here; the plan decides which side the fill starts from. Multiplying before
// dividing keeps the fraction: 7 at scale 20 is 154 * 7 / 20 = 53, while 7 / 20 alone would be 0.
int ManaBarFill(int amount, int scale) {
    const int magnitude = std::abs(amount);
    if (magnitude == 0 || scale <= 0)
        return 0;
    if (magnitude >= scale)
        return kBarLength;
    return kBarLength * magnitude / scale;
}

std::vector<SManaBlit> ManaPanelPlan(const ManaAmounts& amounts) {
    std::vector<SManaBlit> plan;
    plan.push_back({kBackground, kBackgroundAt, CSize(0, 0), false});
    const int scale = ManaScale(amounts);
    for (size_t i = 0; i < 6; ++i) {
        const int amount = amounts[i];
        const CPoint row(0, kRowY[i]);
        const CPoint origin(row.x + kBarOriginX, row.y);
        const int fill = ManaBarFill(amount, scale);
        // Both parts together span 154 pixels. A positive bar grows from the left, a negative one
        // from the right: -7 at scale 10 fills 107, so the empty part takes 47 and the fill starts
        // at 41 + 47 = 88.
        if (amount >= 0) {
            plan.push_back({kBarPictures[i], origin, CSize(fill, kBarHeight), false});
            plan.push_back(
                {kEmptyBar, CPoint(origin.x + fill, origin.y), CSize(kBarLength - fill, kBarHeight), false});
        } else {
            plan.push_back({kEmptyBar, origin, CSize(kBarLength - fill, kBarHeight), false});
            plan.push_back({kBarPictures[i], CPoint(origin.x + kBarLength - fill, origin.y),
                            CSize(fill, kBarHeight), false});
        }
        const std::string text = std::to_string(amount);
        // Right-aligned in cells of 10 pixels, the minus sign counted as a cell: "-12" starts at
        // 227 - 30 = 197.
        CPoint cell(row.x + kNumberRight - kCharAdvance * static_cast<int>(text.size()), row.y + kNumberDy);
        for (char c : text) {
            // The sign is 6 wide and sits at the right of its cell, 4 pixels in, so that it
            // touches the first digit.
            if (c == '-')
                plan.push_back(
                    {kMinus, CPoint(cell.x + kCharAdvance - kMinusWidth, cell.y), CSize(0, 0), true});
            else
                plan.push_back(
                    {(amount < 0 ? kNegativeDigits : kDigits) + (c - '0'), cell, CSize(0, 0), true});
            cell.x += kCharAdvance;
        }
    }
    return plan;
}

int DrawManaPanel(CDIB* screen, const ManaAmounts& amounts) {
    if (!screen)
        return 0;
    int drawn = 0;
    for (const SManaBlit& blit : ManaPanelPlan(amounts)) {
        const CDIB* picture = GetUIImage(blit.picture);
        if (!picture)
            continue;
        // Counted before the empty part is skipped, so a zero-width bar part still counts as
        // found.
        ++drawn;
        // An empty part (a full or an empty bar) copies nothing; (0, 0) would mean the whole picture.
        if (!blit.keyed && blit.picture != kBackground && (blit.size.cx == 0 || blit.size.cy == 0))
            continue;
        if (blit.keyed)
            BlitDIBTransparent(picture, screen, blit.at, CPoint(0, 0), blit.size);
        else
            BlitDIBOpaque(picture, screen, blit.at, CPoint(0, 0), blit.size);
    }
    return drawn;
}

// Spans x 41 to 231 and y 6 to 156, which takes in the bars from x 41, the first number at y 11 -
// 5 = 6 and the last bar's end at 142 + 11 = 153.
CRect ManaPanelInvalidRect() {
    return CRect(CPoint(41, 6), CSize(190, 150));
}
