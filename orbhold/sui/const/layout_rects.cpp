#include "orbhold/sui/const/layout_rects.h"

#include <cassert>
#include <iterator>
#include <map>

#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"

namespace {

std::map<int32_t, CRect>& Registry_() {
    static std::map<int32_t, CRect> registry;
    return registry;
}

bool g_cardTableRegistered = false;

constexpr CRect At_(int32_t x, int32_t y, int32_t w, int32_t h) {
    return CRect(x, y, x + w, y + h);
}

// Card dialog text fields (711 name, 712 kind line, 713 text, 714 duration; variants 1-3 for the other
// arrangements) and the remove-cards dialog (721 its child window, 722-725 its buttons).
constexpr SLayoutRect kCardLayout[] = {
    {0, At_(0, 0, 0, 0)},          {711, At_(26, 282, 178, 18)},   {712, At_(26, 297, 178, 28)},
    {713, At_(26, 311, 178, 170)}, {2713, At_(26, 325, 178, 156)}, {723, At_(53, 317, 117, 45)},
    {724, At_(179, 317, 117, 45)}, {725, At_(179, 317, 117, 45)},  {722, At_(305, 317, 117, 45)},
    {721, At_(54, 24, 367, 252)},  {2711, At_(32, 26, 103, 17)},   {3711, At_(32, 15, 103, 17)},
    {1711, At_(26, 267, 178, 18)}, {1712, At_(26, 282, 178, 28)},  {1713, At_(26, 296, 178, 170)},
    {714, At_(26, 465, 178, 18)},  {1714, At_(26, 450, 178, 18)},
};

} // namespace

bool RegisterLayoutRects(const SLayoutRect* first, const SLayoutRect* last) {
    auto& registry = Registry_();
    int failures = 0;
    for (const SLayoutRect* it = first; it != last; ++it) {
        if (it->key == 0)
            continue;
        if (!registry.emplace(it->key, it->rect).second) {
            Log(1) << "RegisterLayoutRects(): key " << it->key << " is registered twice." << std::endl;
            ++failures;
        }
    }
    return failures == 0;
}

const CRect* FindLayoutRect(int32_t id, int32_t variant) {
    const auto& registry = Registry_();
    auto it = registry.find(LayoutKey(id, variant));
    return it != registry.end() ? &it->second : nullptr;
}

const CRect* GetLayoutRect(int32_t id, int32_t variant) {
    if (const CRect* rect = FindLayoutRect(id, variant))
        return rect;
    MakeSquawkSentry(1, plat::MB_OK) << MsgText("CantFindResId") << ' ' << LayoutKey(id, variant) << '.';
    return nullptr;
}

bool RegisterCardLayoutRects() {
    if (!g_cardTableRegistered)
        g_cardTableRegistered = RegisterLayoutRects(std::begin(kCardLayout), std::end(kCardLayout));
    return g_cardTableRegistered;
}

void ResetLayoutRegistryForTest() {
    Registry_().clear();
    g_cardTableRegistered = false;
}

const CRect& GetBuildLabelRect() {
    static constexpr CRect rect = At_(56, 571, 160, 16);
    return rect;
}

const CRect& GetVersionLabelRect() {
    static constexpr CRect rect = At_(400, 571, 160, 16);
    return rect;
}

const CPoint& GetManaDlgOrigin() {
    static constexpr CPoint origin(19, 15);
    return origin;
}
