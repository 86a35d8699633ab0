// The cards of the set Sibbal.
#include <new>
#include <string>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/sibbal/sibbal.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

// Every minion of the group walks through fire. Salamander and Firewyrm give it to the monsters they summon.
class SFireWalking final
    : public TTerrainWalk<kWalkFlame, ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>> {
public:
    using TTerrainWalk::TTerrainWalk;
    KS_CARD_IDENTITY(607, "Firewalking")
    KS_CARD_CLONE(SFireWalking)
};

} // namespace

// The set's order: 606, 611, 613, 604, 612, 614, 601, 603, 609, 607, 610, 602, 605, 608, then the helpers
// 4236 and 4237. Only Firewalking is written so far; the others take their places around it.
void RegisterSibbalSpells() {
    RegisterSpellCreator(SFireWalking::kId, CreateSpellOf<SFireWalking>);
}
