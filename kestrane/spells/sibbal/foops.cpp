// The re-issued cards: each plays as the older card it repeats and shows that card's picture.
#include <new>
#include <string>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/cast_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/spells/_support/structure_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/sibbal/sibbal.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

// The ids of the older cards serve only as picture ids below; the rules of each re-issue are
// spelled out in its own base layers.
constexpr int kSwordOfZanaId = 22;
constexpr int kApocalypseId = 333;
constexpr int kBleakIsleId = 210;
// Bleak Isle's helpers: the group's swimming and the trainees' swimming with one level less.
constexpr int kBleakIsleGroupId = 4272;
constexpr int kBleakIsleTraineeId = 4273;
// Every group whose first minion is not a monster.
constexpr int kGroupsLedByRecruits = 4194320;

// The structure check applies while the card is in hand or being played, and no longer once it is
// in play: a group in its own town cannot receive the sword, but one that already carries it may
// enter. Each minion holds a copy, which is why the class needs the clone macro. When battle
// begins the copies are used up together, so a group of two goes from two carriers to none.
class SSwordOfZanaII final
    : public PSwordOfZana<TCheckState<
          3, TCheckInStructure<0, 2>,
          TGetEnemy<27, ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetRecruitGroup>>,
          kWalkNeutral, kWalkRefuse>> {
public:
    explicit SSwordOfZanaII(CPlayer* owner) : PSwordOfZana(owner) { SetArtId(kSwordOfZanaId); }
    KS_CARD_IDENTITY(615, "Sword of Zana II")
    KS_CARD_CLONE(SSwordOfZanaII)
};

// Two filters work in turn: the group must be led by a recruit, then each minion must itself be a
// recruit. A recruit leading a monster leaves a group of one, the monster; a monster leading a
// recruit keeps both.
class SApocalypseII final
    : public TApplyToSquares<
          kChooseNobody, kGatherBoard, kGroupsLedByRecruits,
          TApplyEachMinion<TMinionHouse<kAllHousesMask, kClassAnyRecruit>, TKicksTheBucket<1>>,
          ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>> {
public:
    explicit SApocalypseII(CPlayer* owner) : TApplyToSquares(owner) { SetArtId(kApocalypseId); }
    KS_CARD_IDENTITY(616, "Apocalypse II")
};

// The layers read from the outside in: the target must be a keep or town of the caster's side,
// then water is laid on the adjacent squares, then the group there gets its spell once. THasHelper
// and TMakeGroupSpell must name the same helper id, 4272 here.
class SBleakIsleII final
    : public THasHelper<
          kBleakIsleGroupId,
          TCheckReq<
              TCheckKeepOrTownWhose<kMatchSide>,
              TPaveArea<kGatherAdjacent, kTerrainWater,
                        TCastOnGroup<SGroupAlways, SCastGroupOnce,
                                     TMakeGroupSpell<kBleakIsleGroupId, kOwnTargetType>,
                                     TEquipTrainee<kBleakIsleTraineeId,
                                                   ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>>>,
              kWalkNeutral, kWalkRefuse>> {
public:
    explicit SBleakIsleII(CPlayer* owner) : THasHelper(owner) { SetArtId(kBleakIsleId); }
    KS_CARD_IDENTITY(617, "Bleak Isle II")
};

} // namespace

// The classes sit in an unnamed namespace, so other files can reach them only by id through these
// entries.
void RegisterFoopsSpells() {
    RegisterSpellCreator(SApocalypseII::kId, CreateSpellOf<SApocalypseII>);
    RegisterSpellCreator(SBleakIsleII::kId, CreateSpellOf<SBleakIsleII>);
    RegisterSpellCreator(SSwordOfZanaII::kId, CreateSpellOf<SSwordOfZanaII>);
}
