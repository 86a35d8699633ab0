/*
 * Keeps one process-wide map from layout key to rectangle, seeded with the card library's table
 * and extended by callers. Registration and lookup both go through the same accessor, so the
 * seeding is done before either touches the map.
 */
#include "orbhold/sui/const/layout_rects.h"

#include <iterator>
#include <map>

#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "platform/core/debug.h"

namespace {

// Turns position and size into edges: At(26, 325, 178, 156) becomes (26, 325, 204, 481).
constexpr CRect At(int x, int y, int w, int h) {
    return CRect(x, y, x + w, y + h);
}

// The card library's table: the card dialog's name, kind line, text and duration fields with their
// variants, the remove-cards dialog's card list and its four buttons.
const SLayoutRect kCardLibraryRects[] = {
    {0, At(0, 0, 0, 0)},          {711, At(26, 282, 178, 18)},   {712, At(26, 297, 178, 28)},
    {713, At(26, 311, 178, 170)}, {2713, At(26, 325, 178, 156)}, {723, At(53, 317, 117, 45)},
    {724, At(179, 317, 117, 45)}, {725, At(179, 317, 117, 45)},  {722, At(305, 317, 117, 45)},
    {721, At(54, 24, 367, 252)},  {2711, At(32, 26, 103, 17)},   {3711, At(32, 15, 103, 17)},
    {1711, At(26, 267, 178, 18)}, {1712, At(26, 282, 178, 28)},  {1713, At(26, 296, 178, 170)},
    {714, At(26, 465, 178, 18)},  {1714, At(26, 450, 178, 18)},
};

// Returns the number of duplicates. A duplicate is logged and the loop goes on, so records after
// it are still merged.
int Insert(std::map<int, CRect>& registry, const SLayoutRect* first, const SLayoutRect* last) {
    int failures = 0;
    for (const SLayoutRect* r = first; r != last; ++r) {
        if (r->key == 0)
            continue;
        if (!registry.emplace(r->key, r->rect).second) {
            plat::LogLine(kLogFailure,
                          "Assertion failed in layout: duplicate layout key " + std::to_string(r->key));
            ++failures;
        }
    }
    return failures;
}

// Built on the first call, which puts the built-in records in ahead of any caller's; a caller
// reusing one of their keys loses.
std::map<int, CRect>& Registry() {
    static std::map<int, CRect> registry = [] {
        std::map<int, CRect> r;
        Insert(r, std::begin(kCardLibraryRects), std::end(kCardLibraryRects));
        return r;
    }();
    return registry;
}

} // namespace

bool RegisterLayoutRects(const SLayoutRect* first, const SLayoutRect* last) {
    return Insert(Registry(), first, last) == 0;
}

// The pointer leads into the map itself. It stays valid through later merges, because std::map
// doesn't move its elements on insertion.
const CRect* FindLayoutRect(int id, int variant) {
    const auto it = Registry().find(LayoutKey(id, variant));
    return it != Registry().end() ? &it->second : nullptr;
}

// A missing key is reported and still returns null, so callers must check the result before using
// it.
const CRect* GetLayoutRect(int id, int variant) {
    const CRect* r = FindLayoutRect(id, variant);
    if (!r)
        MakeSquawkSentry(kLogSystem, 0) << MsgText("CantFindResId") << ' ' << LayoutKey(id, variant) << '.';
    return r;
}

CRect GetBuildLabelRect() {
    return At(56, 571, 160, 16);
}

CRect GetVersionLabelRect() {
    return At(400, 571, 160, 16);
}

CPoint GetManaDlgOrigin() {
    return CPoint(19, 15);
}
