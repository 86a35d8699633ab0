/*
 * Casts a spell on a minion cardless; a null spell still reaches CastSpellOnMinion.
 */
#include "kestrane/spells/_support/recruit_layers.h"

#include "kestrane/extensions/minion_predicates.h"

CSpell* CastOnMinionWithoutCard(CSpell* spell, YDCreature* minion, CSpell* source) {
    if (spell)
        ClearHasCard(spell);
    return CastSpellOnMinion(spell, minion, source, 0);
}
