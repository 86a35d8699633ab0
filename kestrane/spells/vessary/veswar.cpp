// The sphere War of the card set Vessary.
#include <new>
#include <string>

#include "kestrane/entities/minion_classes.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/damage_sweep_pave_layers.h"
#include "kestrane/spells/_support/flood_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/vessary/vessary.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

// The land beside Ngozi burns barren at every movement phase and every move of her group.
class HNgozi final
    : public TCloneAs<HNgozi,
                      THelper<4166, 0,
                              TIsHero<TPavesArea<kGatherAdjacent, kTerrainBarren,
                                                 ESpell<YDCreatureSpell, kSpellTypeHero, kTargetRecruit>>>>> {
public:
    using TCloneAs::TCloneAs;
    // Runs the base handler first, then burns again even if she has not moved, so a neighbour that
    // has regained other terrain turns barren at the next phase. Casting the hero burns nothing by
    // itself: the test still finds forest at (4,5) until this event arrives.
    void OnPreMovePhase() override {
        TCloneAs::OnPreMovePhase();
        PaveArea();
    }
    // PaveArea takes no square, so it works from where she stands when the event comes; the group
    // must already be on its new square. After a move from (5,5) to (5,7), the squares (4,7),
    // (6,7) and (5,8) burn, while (5,7) itself does not.
    void OnMove(CGroup* group, CSquare* square) override {
        TCloneAs::OnMove(group, square);
        PaveArea();
    }
};

// A War swordsman.
class XNgozi final : public TAddHero<kHouseWarBit, kClassSwordsman, HNgozi::kId,
                                     ESpell<CInfectiousCreatureSpell, kSpellTypeHero, kTargetRecruitGroup>,
                                     SCreaturePromote> {
public:
    using TAddHero::TAddHero;
    // The card's number, 421, is separate from its helper's, 4166. The test expects the hero's
    // tile under a folder named 421, so number and artwork must agree.
    KS_CARD_IDENTITY(421, "Ngozi")
    KS_CARD_CLONE(XNgozi)
};

// An archer whose every blow kills a monster outright.
class SDragonSlayer final
    : public TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassArcher>,
                       TCallOnDealDamage<TMinionHouse<kAllHousesMask, kClassMonster>, SModalKill,
                                         ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    // Two filters with different subjects: the outer one demands an archer as the carrier, the
    // inner one a monster as the victim, both of any house. A blow of 1 thus kills a monster with
    // 30 hit points, while a damaged swordsman lives on.
    KS_CARD_IDENTITY(432, "Dragon Slayer")
};

// A small group turns neutral, wanders on its own and never enters a keep or town.
class SRenegades final
    : public TCheckState<
          kSpellInHand | kSpellPlayed, TCheckAtMostN<3, 2>,
          TCheckReq<TCheckInStructure<0, 1>,
                    TChangeOwner<2, TInstallBot<2, TCantEnterStructure<
                                                       ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration,
                                                              kTargetRecruitGroup>>>>,
                    kWalkNeutral, kWalkRefuse>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckState::TCheckState;
    // Both checks enclose the change of owner, so a refused group keeps its controller: three
    // minions are taken, four are not, nor are two inside a town. Dispelling the copies on the
    // minions gives the group back and ends its bot play.
    KS_CARD_IDENTITY(433, "Renegades")
    KS_CARD_CLONE(SRenegades)
};

// A fire monster that walks on flame, summoned onto the lava it leaves under itself.
class SSalamander final
    : public THasHelper<
          HLava::kId,
          TPave<kPaveOnActivate, kTerrainLava,
                TAddOneSpell<TMakeSpell<607, kOwnTargetType>,
                             TCreateMonsterGroup<
                                 1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>>> {
public:
    using THasHelper::THasHelper;
    // The lava comes with the summoning whatever lay there before: plains, forest and desert all
    // end as lava under a group of one. The designated initialisers below must follow the order in
    // which their structs declare the fields, or the code does not compile.
    KS_CARD_IDENTITY(431, "Salamander")
    static constexpr MonsterDefn kMonster = {
        kHouseWar,
        kMonsterGroupGuards,
        {.m_melee = 4, .m_maxHitPoints = 12, .m_attacks = 1, .m_level = 1},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 5,
         .m_huntStyle = 0}};
};

// The whole forest connected to the square burns to barren land.
class SScorchedEarth final
    : public THasHelper<HBarren::kId,
                        TCheckReq<TCheckTerrain<kTerrainForest, 1>,
                                  TFlood<kSqSelectTerrain | 0x800 /* forest */, kGatherRegion, SSpreads,
                                         TPave<kPaveOnActivate, kTerrainBarren,
                                               ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>>,
                                  kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    // Forest is named twice above, as kTerrainForest for the cast check and as the 0x800 bit for
    // the flood; change both together. Cast on (5,6), the fire takes the six connected squares but
    // not (8,7), which touches (7,6) only diagonally. Copies carry bit 4 and burn one square each,
    // so they do not start the flood again.
    KS_CARD_IDENTITY(420, "Scorched Earth")
};

} // namespace

// The card classes sit in an unnamed namespace, so other files reach them only through what is
// registered here; a new card in this file needs its own line.
void RegisterVesWarSpells() {
    RegisterSpellCreator(XNgozi::kId, CreateSpellOf<XNgozi>);
    RegisterHelperCreator(HNgozi::kId, CreateSpellOf<HNgozi>);
    RegisterSpellCreator(SDragonSlayer::kId, CreateSpellOf<SDragonSlayer>);
    RegisterSpellCreator(SRenegades::kId, CreateSpellOf<SRenegades>);
    RegisterSummoningCard<SSalamander>();
    RegisterSpellCreator(SScorchedEarth::kId, CreateSpellOf<SScorchedEarth>);
}
