// The body cards of the set Brannock.
#include <string>

#include "kestrane/entities/critter_stats.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/services/minion_moves.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/damage_sweep_pave_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/empty_random_functors.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/group_walk_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/hero_placement_layers.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/hp_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/nature_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/recurse_cost.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/brannock/brannock.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"
#include "pombrel/ptlog/logstream.h"

namespace {

constexpr int kRiteOfGrowthId = 6;
constexpr int kFleetnessId = 687;
constexpr int kVladAndOroId = 1096;
// A group move that moved on changes the group's sprite with this flag.
constexpr int kSpriteMoving = 2;
constexpr int kDispelWeight = 1;

// --- Oro and Vlad ---

class HOro final
    : public TCloneAs<HOro,
                      THelper<4343, 0, TIsHero<ESpell<YDCreatureSpell, kSpellTypeHero, kTargetRecruit>>>> {
public:
    using TCloneAs::TCloneAs;
    const char* GetHeroName() const override { return "Oro"; }
};

// Once a game a Body swordsman, the hero Oro, joins on a friendly or unowned structure; only a cast by
// another spell may bring him onto an occupied square. Played from the hand he brings Vlad along.
class XOro final
    : public TCheckReq<TCheckIsFriendly<1>,
                       TCheckReq<TCheckOr<TCheckHasOption<1>, TCheckIsEmpty<1>>,
                                 TAddHero<kHouseBodyBit, kClassSwordsman, HOro::kId,
                                          ESpell<CSpell, kSpellTypeHero, kTargetStructure>, SDoNothing>,
                                 kWalkNeutral, kWalkRefuse>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(1012, "Oro and Vlad")

    void OnRecruitAdded(YDCreature* recruit) override {
        TCheckReq::OnRecruitAdded(recruit);
        CastSpellOnMinion(CreateSpellById(kRiteOfGrowthId, GetController()), recruit, nullptr, 0);
        if (IsForced())
            return;
        // Vlad's card may not be in this program: then Oro comes alone.
        CSpell* vlad = CreateSpellById(kVladAndOroId, GetController());
        if (!vlad) {
            Log(kLogInfo) << "Oro and Vlad: card " << kVladAndOroId << " cannot be made; Oro comes alone"
                          << std::endl;
            return;
        }
        CastSpellOnSquare(vlad, GetSquare(), nullptr, 0);
    }
};

// --- Animus of World ---

// +3 maximum hit points and 3 back; each cast from the hand leaves a dearer copy in the hand.
class SAnimusOfWorld final
    : public TAlterMaxCurHp<
          3, TAlterRoot<TExpanseCost<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>> {
public:
    using TAlterMaxCurHp::TAlterMaxCurHp;
    KS_CARD_IDENTITY(1015, "Animus of World")
};

// --- Carnivorous Plant ---

// The plant bites with its own hit points, less 5 while its side has the edge, and gives up from round 4.
using HCarnivorousPlant =
    THelper<4344, 0,
            TAlterCalc<1, SAddCurrHp,
                       TAlterIf<1, -5, TOwnerHasInit<1>,
                                TAlterRoot<TWithdrawInRound<
                                    4, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>>>>;

class SCarnivorousPlant final
    : public TAddOneSpell<
          TMakeSpell<HCarnivorousPlant::kId, kOwnTargetType>,
          TAddOneSpell<TMakeSpell<HCantMove::kId, kOwnTargetType>,
                       TCreateMonsterGroup<kChooseTargetController, 1,
                                           THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(1008, "Carnivorous Plant")
    static constexpr MonsterDefn kMonster = {
        kHouseBody,
        0,
        {.m_melee = 0, .m_maxHitPoints = 15, .m_armor = 1, .m_attacks = 1, .m_level = 1},
        {.m_spare = 0,
         .m_moveRange = 0,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 0,
         .m_priorityRule = 9,
         .m_huntRange = 0,
         .m_huntStyle = 0}};
};

// --- Jungle ---

// On a monster summoned into the jungle: +3 maximum hit points and 3 back.
using HJungle = THelper<
    4345, 1009,
    TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassMonster>,
              TAlterMaxCurHp<3, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>,
              kWalkNeutral, kWalkRefuse>>;

// The square becomes forest and must stay one; every monster summoned there is strengthened once.
class SJungle final
    : public THasHelper<
          HJungle::kId,
          TCheckState<kSpellInPlay, TCheckTerrain<kTerrainForest, 1>,
                      TPave<kPaveOnActivate, kTerrainForest,
                            TZoomPostSummoning<TCastIterOnSummoning<
                                kClassMonster, SIsTrue, SCastOnce, TMakeSpell<HJungle::kId, kOwnTargetType>,
                                ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>>,
                      kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(1009, "Jungle")
};

// --- Korgian Loincloth ---

class SKorgianLoincloth final
    : public TAlterFixed<
          8, 1,
          TAlterFixed<16, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(1010, "Korgian Loincloth")
};

// --- Mountaindancer ---

class SMountaindancer;

// On every minion of the dancer's group: it can climb.
using HMountaindancer =
    THelper<4346, 0,
            TTellsMother<SMountaindancer,
                         TTerrainWalk<kWalkClimbing, ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration,
                                                            kTargetRecruitGroup>>>>;

// A swordsman strikes one harder, and his whole group climbs.
class SMountaindancer final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
          TAlterFixed<1, 1,
                      TAlterRoot<TGroupMother<
                          HMountaindancer, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(1011, "Mountaindancer")
};

// --- Outcast ---

// The group left behind stays where it is for the turn.
class HOutcast final
    : public TCloneAs<
          HOutcast,
          THelper<4347, 0,
                  TFinite2<1, TCancelMove<TCantMove<
                                  ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetGroup>>>>>> {
public:
    using TCloneAs::TCloneAs;
};

// When the recruit's group sets out, the recruit goes alone to its destination with Fleetness, and the rest
// stays behind.
class SOutcast final
    : public TCheckReq<
          TCheckIsFriendly<1>,
          TCheckReq<TCheckAtLeastN<2, 1>, ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>,
                    kWalkNeutral, kWalkRefuse>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(1013, "Outcast")

    void OnPreMovePhase() override {
        TCheckReq::OnPreMovePhase();
        TCountedRef<CSpell> keep(this); // the Outcast dispels itself on its way
        YDCreature* recruit = GetCreature();
        CGroup* group = recruit ? recruit->GetGroup() : nullptr;
        CSquare* square = group ? group->GetSquare() : nullptr;
        if (!KS_CHECK(recruit != nullptr && group != nullptr && square != nullptr))
            return;
        CSquare* destination = group->GetGroupMove()->GetToSquare();
        if (destination == square)
            return;
        // A recruit alone in its group already goes alone: splitting it off would empty and end the group
        // that the helper and the re-placing below still need.
        if (group->GetSize() < 2)
            return;
        CGroup* alone = SplitMinionFromGroup(recruit, nullptr);
        if (!alone || recruit->IsDead())
            return;
        alone->UpdateSprite(kSpriteMoving);
        DispelSpellsOn(recruit, nullptr, kDispelWeight, kTargetGroup);
        Dispel();
        MoveGroupTo(alone, destination);
        CastSpellOnGroup(CreateSpellById(kFleetnessId, GetController()), alone, this, 0);
        CastSpellOnGroup(CreateHelperById(HOutcast::kId, GetController()), group, this, 0);
        square->RemoveGroup(group);
        square->AddGroup(group);
    }
};

// --- Seedbearers ---

// Every square the group moves into becomes forest.
class SSeedbearers final
    : public THasHelper<HForest::kId,
                        TPaveOnMove<kTerrainNone, kTerrainForest,
                                    ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(1014, "Seedbearers")
    KS_CARD_CLONE(SSeedbearers)
};

} // namespace

void RegisterBraBodySpells() {
    RegisterSpellCreator(XOro::kId, CreateSpellOf<XOro>);
    RegisterHelperCreator(HOro::kId, CreateSpellOf<HOro>);
    RegisterSpellCreator(SAnimusOfWorld::kId, CreateSpellOf<SAnimusOfWorld>);
    RegisterSummoningCard<SCarnivorousPlant>();
    RegisterSpellCreator(SJungle::kId, CreateSpellOf<SJungle>);
    RegisterSpellCreator(SKorgianLoincloth::kId, CreateSpellOf<SKorgianLoincloth>);
    RegisterSpellCreator(SMountaindancer::kId, CreateSpellOf<SMountaindancer>);
    RegisterSpellCreator(SOutcast::kId, CreateSpellOf<SOutcast>);
    RegisterSpellCreator(SSeedbearers::kId, CreateSpellOf<SSeedbearers>);
    RegisterHelperCreator(HCarnivorousPlant::kId, CreateSpellOf<HCarnivorousPlant>);
    RegisterHelperCreator(HJungle::kId, CreateSpellOf<HJungle>);
    RegisterHelperCreator(HOutcast::kId, CreateSpellOf<HOutcast>);
}
