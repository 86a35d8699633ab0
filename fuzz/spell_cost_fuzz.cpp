// CSpellCost's cost fields (the part of a cost line after the card id) and its text form. What is read
// must write and read back.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_common.h"
#include "orbhold/scost/spell_cost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    if (size < 2)
        return 0;
    const int cardId = data[0] * 5; // also reaches the ids with a rarity correction
    const bool textForm = data[1] & 1;
    const std::string text(fuzz::AsText(data + 2, size - 2));

    CSpellCost cost;
    if (textForm) {
        std::string input = text;
        if (!cost.TextForm(input, false, 0))
            return 0;
        // The writer shows amounts below 0 as 0; its text reads back to a cost that writes the same text.
        std::string written;
        cost.TextForm(written, true, 0);
        CSpellCost back;
        std::string again;
        if (!back.TextForm(written, false, 0) || !back.TextForm(again, true, 0) || again != written)
            fuzz::Fail();
        (void)cost.ToText();
        return 0;
    }
    std::istringstream in(text);
    if (!cost.ReadCostFields(in, cardId))
        return 0;
    std::ostringstream out;
    cost.WriteCostFields(out);
    std::istringstream again(out.str());
    CSpellCost back;
    if (!back.ReadCostFields(again, cardId) || !back.Equals(cost) || back.GetHouse() != cost.GetHouse())
        fuzz::Fail();
    (void)cost.GetCostCode();
    (void)cost.ToText();
    return 0;
}
