/*
 * Works out the help card's replacement picture from the mode bits, and its quantity line from the
 * mode and the spell's state.
 */
#include "kestrane/ksui/game/graphics/spell_help_text.h"

#include "kestrane/spells/_base/spell.h"

int SpellHelpPictureImage(int mode) {
    if (SpellHelpWithoutDetails(mode))
        return SpellHelpWithoutBasics(mode) ? 55 : 53;
    if (!SpellHelpWithoutBasics(mode))
        return 0;
    // Picture choice counts only without basics and with details: 16 alone gives 0, 4 + 16 gives
    // 52.
    return SpellHelpPictureChoice(mode) ? 52 : 54;
}

std::string SpellQuantityLine(const CSpell* spell, int mode) {
    if (!spell)
        return {};
    int n = 0;
    const std::string label = spell->GetQuantityLabel(n);
    if (label.empty())
        return {};
    if (spell->GetSpellType() == 4) {
        if (!(spell->CountsAsInPlay() || SpellHelpIsZoom(mode)) || n < 0)
            return {};
        if (SpellHelpIsZoom(mode))
            --n;
    } else if (!spell->CountsAsInPlay()) {
        return {};
    }
    return label + ": " + std::to_string(n);
}
