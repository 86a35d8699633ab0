// The layout registry: the pixel rectangles where dialogs and views place their controls, keyed by control
// id + 1000 x variant (variant 0 the plain layout, 1 to 3 alternatives). The card library's own table (the
// card dialog's text fields 711 to 714 and the remove-cards dialog's list 721 and buttons 722 to 725) is in
// the registry from its first use; the board screens merge theirs at start-up.
#pragma once

#include "platform/core/geometry.h"

struct SLayoutRect {
    int key; // 0: skipped
    CRect rect;
};

constexpr int LayoutKey(int id, int variant) {
    return id + 1000 * variant;
}

// Merges the records; a key already present is an assertion and counts as a failure (the first rectangle
// stays). True when every record was taken.
bool RegisterLayoutRects(const SLayoutRect* first, const SLayoutRect* last);
// The rectangle of the key, or null after the squawk "CantFindResId <key>.".
const CRect* GetLayoutRect(int id, int variant);
// The same without a report.
const CRect* FindLayoutRect(int id, int variant);

// The labels at the foot of the pre-game screens: the build label and the product name with its version.
CRect GetBuildLabelRect();
CRect GetVersionLabelRect();
// Where the mana dialog draws.
CPoint GetManaDlgOrigin();
