// The sphere Nature of the card set Heliad.
#include <new>
#include <string>

#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/cast_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/expiry_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/hel_hope_layers.h"
#include "kestrane/spells/_support/hel_nature_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/life_layers.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/reveal_layers.h"
#include "kestrane/spells/_support/revolve_cost.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/heliad/heliad.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kSpellDamageKind = 12;
constexpr int kIceHelper = 4103;

// Every card enchantment that lies on the world, this card's own aside, is gone.
class SBackToNature final
    : public TDispel<kTargetWorld, ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TDispel::TDispel;
    KS_CARD_IDENTITY(896, "Back to Nature")
};

// Twice the card's cost in damage to one minion, which it shows to all; the cost climbs while the card
// waits in the hand.
class SBitingWind final
    : public TRevolveCost<1, 10,
                          TReveal<1, ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetMinion>>> {
public:
    using TRevolveCost::TRevolveCost;
    KS_CARD_IDENTITY(897, "Biting Wind")

    // The cost the card was cast with, not the data's.
    void Activate() override {
        if (YDCreature* minion = GetCreature()) {
            TCountedRef<CSpell> keep(this);
            minion->Ding(nullptr, this, 2 * GetCost().GetTotal(), kSpellDamageKind);
        }
    }
};

// An archer of the woods: one more missile damage, one more World mana while it stands on Forest, and
// Abomination and Mind spells on minions do not reach it.
class SDruid final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassArcher>,
          TAlterFixed<
              2, 1,
              TAlterRoot<TAddMana<
                  TOneManaIf<1, kManaWorld, TCheckTerrain<kTerrainForest, 1>>,
                  TSquander<TCmpAnd<TCmpHouse<kHouseAbominationBit | kHouseMindBit>, TCmpTT<kTargetMinion>>,
                            ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>, kWalkNeutral,
                            kWalkRefuse>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(898, "Druid")
};

// The squares beside the target shake, hurting whoever stands there and toppling colonies; the target
// square is left barren.
class SEarthquake final
    : public TPave<kPaveOnActivate, kTerrainBarren,
                   TApplyToSquares<kChooseNobody, kGatherAdjacent, 0, SApplyEarthquake,
                                   ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>> {
public:
    using TPave::TPave;
    KS_CARD_IDENTITY(899, "Earthquake")
};

// Archers of the group strike once more in the first round of every combat.
class SFusillade final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassArcher>,
          TAlterRound<4, 1, 1,
                      TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(900, "Fusillade")
    KS_CARD_CLONE(SFusillade)
};

// On each minion of a group: after the group's move this turn it moves again by the same step; gone when the
// combat phase begins.
using HGaleForce =
    THelper<4329, 0,
            TFinite2<2, TMoveTwice<TThisTurnOnly<
                            ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup>>>>>;

// Every group on the board, of any player, may move twice this turn.
class SGaleForce final
    : public TApplyToSquares<
          kChooseNobody, kGatherBoard, kSqGroup,
          TCastEachGroup<SGroupAlways, SCastGroupOnce, TMakeGroupSpell<HGaleForce::kId, kOwnTargetType>>,
          ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TApplyToSquares::TApplyToSquares;
    KS_CARD_IDENTITY(901, "Gale Force")
};

// On each monster of the group: when the last of them falls, their square freezes.
using HIcecaps = THelper<4330, 0,
                         TPave<kPaveOnLastDeath, kTerrainIce,
                               ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetMonsterGroup>>>;

// Three small ice creatures that leave ice behind when the last one falls.
class SIcecaps final
    : public THasHelper<
          kIceHelper,
          TAddOneSpell<TMakeSpell<HIcecaps::kId, kOwnTargetType>,
                       TCreateMonsterGroup<kChooseController, 3,
                                           THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(902, "Icecaps")
    static constexpr MonsterDefn kMonster = {
        kHouseNature,
        kMonsterGroupRoams,
        {.m_melee = 1, .m_maxHitPoints = 1, .m_armor = 1, .m_attacks = 1, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 3,
         .m_largestPrey = 8,
         .m_priorityRule = 5,
         .m_huntRange = 5,
         .m_huntStyle = 1}};
};

// The square and the eight around it lose the card enchantments that lie on them, where no structure stands.
class SNaturalOrder final : public TApplyToSquares<kChooseNobody, kGatherBlock, 0, SApplyNaturalOrder,
                                                   ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>> {
public:
    using TApplyToSquares::TApplyToSquares;
    KS_CARD_IDENTITY(903, "Natural Order")
};

// Archers strike four harder in the first round of every combat.
class SStraightArrow final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassArcher>,
          TAlterRound<2, 4, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(904, "Straight Arrow")
};

// On each tree man: when the last of them falls, their square grows back into forest.
using HUproot = THelper<4331, 0,
                        TPave<kPaveOnLastDeath, kTerrainForest,
                              ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetMonsterGroup>>>;

// The trees of a forest rise as three tree men; the ground they leave is barren until the last falls.
class SUproot final
    : public TCheckReq<TCheckTerrain<kTerrainForest, 1>,
                       TPave<kPaveOnSummoning, kTerrainBarren,
                             TAddOneSpell<TMakeSpell<HUproot::kId, kOwnTargetType>,
                                          TCreateMonsterGroup<
                                              kChooseController, 3,
                                              THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(905, "Uproot")
    static constexpr MonsterDefn kMonster = {
        kHouseNature,
        kMonsterGroupRoams,
        {.m_melee = 3, .m_maxHitPoints = 12, .m_armor = 1, .m_attacks = 1, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 10,
         .m_huntStyle = 3}};
    const char* GetGroupName() override { return "Uprooted Tree Man"; }
};

// A ring of trees on a forest: for two turns no spell on a minion, a group, a square or its terrain is cast
// within it.
class SWoodhenge final
    : public TCheckReq<
          TCheckTerrain<kTerrainForest, 1>,
          TFinite2<
              2, TSquander<TCmpTT<kTargetMinion | kTargetGroup | kTargetSquare | kTargetTerrain>,
                           ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>, kWalkNeutral, kWalkRefuse>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(906, "Woodhenge")
};

} // namespace

void RegisterHelNatureSpells() {
    RegisterSpellCreator(SBackToNature::kId, CreateSpellOf<SBackToNature>);
    RegisterSpellCreator(SBitingWind::kId, CreateSpellOf<SBitingWind>);
    RegisterSpellCreator(SDruid::kId, CreateSpellOf<SDruid>);
    RegisterSpellCreator(SEarthquake::kId, CreateSpellOf<SEarthquake>);
    RegisterSpellCreator(SFusillade::kId, CreateSpellOf<SFusillade>);
    RegisterSpellCreator(SGaleForce::kId, CreateSpellOf<SGaleForce>);
    RegisterSummoningCard<SIcecaps>();
    RegisterSpellCreator(SNaturalOrder::kId, CreateSpellOf<SNaturalOrder>);
    RegisterSpellCreator(SStraightArrow::kId, CreateSpellOf<SStraightArrow>);
    RegisterSummoningCard<SUproot>();
    RegisterSpellCreator(SWoodhenge::kId, CreateSpellOf<SWoodhenge>);
    RegisterHelperCreator(HGaleForce::kId, CreateSpellOf<HGaleForce>);
    RegisterHelperCreator(HIcecaps::kId, CreateSpellOf<HIcecaps>);
    RegisterHelperCreator(HUproot::kId, CreateSpellOf<HUproot>);
}
