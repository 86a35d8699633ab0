// Operations that change or classify one minion beyond what the minion itself offers: its house, its
// recruit class (with the class's stat changes and its bow), healing, and the small tests of combat and
// cards.
#pragma once

#include "kestrane/entities/entity_queries.h"
#include "kestrane/spells/_interface/game_fwd.h"

// The missile-shield spells: cards 124, 36, 867 and helper 4157.
inline constexpr int kShieldSpellIds[] = {124, 36, 867, 4157};

// Sets the house (a house bit) and redraws the tile; a neutral recruit is re-skinned. False for no minion.
bool SetMinionHouse(YDCreature* minion, int house);
// Heals by n, fully when n is negative or larger than the wounds; the points healed.
int HealMinion(YDCreature* minion, int n);
// HealMinion on the spell's own minion; 0 without one.
int HealSpellMinion(const CSpell* spell, int n);
// Gives (or takes) the bow helper; the cast's or the dispel's result.
bool SetMinionBow(YDCreature* minion, bool wanted);
// The bow follows the archer bit of the minion's class.
bool SyncMinionBow(YDCreature* minion);
// Adds the class's stat changes unless the minion has the class already.
bool GrantMinionClass(YDCreature* minion, int classCode);
// Takes the class's stat changes away when the minion has the class.
bool RevokeMinionClass(YDCreature* minion, int classCode);
// A swordsman becomes an archer and an archer a swordsman, with the stats, type and bow of the new class.
bool ExchangeMinionClass(YDCreature* minion);
bool MinionHasMissileAttack(const YDCreature* minion);
bool MinionHasNoMissileAttack(const YDCreature* minion);
bool MinionHasBothAttackKinds(YDCreature* minion);
bool IsMinionReadyToAttack(const YDCreature* minion);
// Against a missile weapon (flavour bit 2, unless bit 4 ignores shields): the minion carries a shield.
bool IsMinionShielded(const YDCreature* minion, int flavor);
bool MinionIsLastInGroup(const YDCreature* minion);
// Last in its group with a flag word of 0. A minion keeps no flag word (nor does its stored form), so the
// word reads 0 for every minion, as in ReskinNeutralRecruit (docs/decisions.md).
bool MinionIsLastAndUnflagged(const YDCreature* minion);
bool MinionHasSpellOfKind5(const YDCreature* minion);
// The minion's spells that stand for a card and are alterations or conjurations.
int CountMinionCardSpells(const YDCreature* minion);
