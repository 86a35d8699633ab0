/*
 * Builds the text and colours of a spell list and gathers the spells it is filled from.
 * SpellsShownFor collects the spells of one target, SpellLineText turns a spell into its line,
 * with an empty string meaning no line, and PlayerTextColour gives the colour for a player. The
 * helper mask is passed to SpellLineText by the caller, who can read it with ReadHelperMask.
 */
#include "kestrane/ksui/game/graphics/spell_list_text.h"

#include <cstdio>

#include "kestrane/entities/player.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_node.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "pombrel/ptdata/registry.h"

COLORREF PlayerTextColour(const CPlayer* player) {
    // Built on the first call and kept, so the colour table is searched once. The order of the
    // names is the player index: index 1 gives blue.
    static const std::vector<COLORREF> colours = [] {
        std::vector<COLORREF> list;
        for (const char* name : {"deeppink", "blue", "silver"})
            for (const SNamedColor& entry : GetX11ColorTable())
                if (std::string(entry.name) == name)
                    list.push_back(entry.value);
        return list;
    }();
    if (!player)
        return DefaultSpellLineColour();
    const int index = player->GetIndex();
    return index >= 0 && index < static_cast<int>(colours.size()) ? colours[static_cast<size_t>(index)]
                                                                  : DefaultSpellLineColour();
}

COLORREF DefaultSpellLineColour() {
    return GetX11Color(136); // ivory
}

std::string SpellLineText(const CSpell* spell, uint32_t helperMask) {
    if (!spell)
        return {};
    std::string label = spell->GetName();
    if (const std::string suffix = spell->GetNameSuffix(); !suffix.empty())
        label += " " + suffix;
    // Tested before the card, so a spell out of play gets its parentheses whatever its card or the
    // mask.
    if (!spell->IsInPlay())
        return "(" + label + ")";
    if (spell->HasCard())
        return label;
    // The target type is matched as bits: type 16 is 0x10, so mask 0xFF lists the spell and 0x0F
    // does not.
    if ((static_cast<uint32_t>(spell->GetTargetType()) & helperMask) == 0)
        return {};
    char head[48];
    std::snprintf(head, sizeof head, "%02x [%d: ", static_cast<unsigned>(spell->GetTargetType()),
                  spell->GetId());
    return head + label + "]";
}

std::vector<CSpell*> SpellsShownFor(const CSpellTarget* target) {
    std::vector<CSpell*> spells;
    if (!target)
        return spells;
    // Both walks skip nodes without a spell. Nothing removes duplicates, so a spell found by both
    // walks is listed twice.
    for (const CSpellNode* node = target->GetFirstPotentNode(); node; node = node->GetNextRaw())
        if (node->GetSpell())
            spells.push_back(node->GetSpell());
    for (const CSpellNode* node = target->GetFirstSpellNode(false); node; node = node->GetNextRaw())
        if (node->GetSpell())
            spells.push_back(node->GetSpell());
    return spells;
}

uint32_t ReadHelperMask() {
    return static_cast<uint32_t>(QueryRegistryValue("Debug", "ShowHelperIds"));
}
