// The card manager's line readers: spell-cost lines, the cached cost table, and CardText import lines.
// Byte 0 chooses the reader; the rest is the text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_common.h"
#include "orbhold/scard/card_manager.h"

namespace {

// A few cards with helpers, so that helper text kinds reach their records.
constexpr const char* kCards = "   1\t   1\t4096\t   0\tc\tn\tart1\tFirst\r\n"
                               "   2\t   2\t   0\t   0\tc\tn\tart2\tSecond\r\n"
                               "4096\t4096\t   0\t   0\tc\tn\thelp\tHelper\r\n";

template <class Fn> void ForEachLine(std::string_view text, Fn fn) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            fn(text.substr(start));
            return;
        }
        fn(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    if (size < 1)
        return 0;
    const std::string_view text = fuzz::AsText(data + 1, size - 1);
    CCardManager manager;
    switch (data[0] % 3) {
    case 0:
        ForEachLine(text, [&](std::string_view line) {
            int id = 0;
            CSpellCost cost;
            const bool parsed = CCardManager::ParseSpellCostLine(line, id, cost);
            if (manager.ReadSpellCostLine(line) != parsed)
                fuzz::Fail();
            if (parsed && !manager.GetSpellCost(id).Equals(cost))
                fuzz::Fail();
        });
        break;
    case 1: {
        const std::string path = fuzz::WriteTempFile("costs.nsc", text);
        manager.SetCostsRequestFactory([path] { return std::make_unique<CCachedCostsRequest>(path); });
        if (manager.LoadSpellCosts("player", "", 2))
            (void)manager.GetSpellCostChecksum();
        break;
    }
    case 2: {
        std::istringstream cards(kCards);
        if (!manager.ReadCardData(cards))
            fuzz::Fail();
        ForEachLine(text, [&](std::string_view line) { (void)manager.ImportCardTextLine(line); });
        for (int id : {0, 1, 2, 4096})
            for (int kind = 0; kind <= 5; ++kind)
                if (kind != kCardTextNone)
                    (void)manager.GetCardField(id, kind);
        break;
    }
    }
    return 0;
}
