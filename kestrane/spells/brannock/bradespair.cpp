// The despair cards of the set Brannock.
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/aura_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/damage_sweep_pave_layers.h"
#include "kestrane/spells/_support/damage_zero_layers.h"
#include "kestrane/spells/_support/discard_sprite_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/dying_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/hel_hope_layers.h"
#include "kestrane/spells/_support/hel_justice_layers.h"
#include "kestrane/spells/_support/hel_mind_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/note_insert_layers.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/owner_test_layers.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/recruit_groups.h"
#include "kestrane/spells/_support/spell_cost_by_house.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/unmaking_layers.h"
#include "kestrane/spells/_support/victim_choice.h"
#include "kestrane/spells/_support/war_layers.h"
#include "kestrane/spells/brannock/brannock.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kDespondCard = 528;
constexpr int kDisorientCard = 55;
// The living minions of every group the walk finds.
using SGatherEveryMinion = TGatherMinions<SGroupAlways, SIsTrue>;

// The hero strikes at random among friend and foe.
using HOdar = THelper<
    4349, 0,
    TIsHero<TChooseVictim<SRandomBothVictim, ESpell<YDCreatureSpell, kSpellTypeHero, kTargetRecruit>>>>;

// Once the hero stands alone in its group, the group becomes the hero's controller's and no longer moves by
// itself.
using HOdarAlone = THelper<
    4350, 0,
    TAddOneSpell<
        TMakeGroupSpell<HChangeOwner::kId, kOwnTargetType>,
        TAddOneSpell<TMakeGroupSpell<HSuspendBot::kId, kOwnTargetType>,
                     TTestedAddSpellsToGroup<TAddsSpellsToGroup_<TTestOwner<
                         TGrSize_eq<1>, ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>>>>>>>;

// A recruit of another player's group of three or more gives its place to the hero, who kills one of the
// others at once.
class XOdar final
    : public TCheckReq<
          TCheckIsFriendly<0>,
          TCheckReq<TCheckAtLeastN<3, 1>,
                    TReplacesRecruit<
                        TAddHero<kHouseDespairBit, kClassSwordsman, HOdar::kId,
                                 ESpell<YDCreatureSpell, kSpellTypeHero, kTargetRecruit>, SCreaturePromote>>,
                    kWalkNeutral, kWalkRefuse>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(1028, "Odar")

    void OnRecruitAdded(YDCreature* hero) override {
        TCountedRef<CSpell> keep(this);
        // The hero helper and the training; the placeholder of a lone target goes.
        TCheckReq::OnRecruitAdded(hero);
        if (!hero)
            return;
        CastSpellOnMinion(CreateHelperById(HOdarAlone::kId, GetController()), hero, this, 0);
        CGroup* group = hero->GetGroup();
        if (YDCreature* other =
                group ? RandomMinionOfGroup(group, kAllHousesMask, kClassAnyMinion, hero) : nullptr)
            other->Kick(hero, nullptr, kKillInCombat);
    }
};

// For four turns one minion of another player's recruit group turns Despair at each turn start, and
// Despair recruits deal each other no damage.
class SComradesInDolor final
    : public TOnePerPlayer<
          1024,
          TFinite2<4, TApplyCommenceSquares<
                          kChooseController, kGatherBoard, kSqGroup | kSqNotOwn | kSqNoMonsterGroup,
                          SGatherEveryMinion,
                          TAlterTheirDamageZeroIf<0, kHouseDespairBit, kClassAnyRecruit,
                                                  TMinionHouse<kHouseDespairBit, kClassAnyRecruit>,
                                                  ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>>> {
public:
    using TOnePerPlayer::TOnePerPlayer;
    KS_CARD_IDENTITY(1024, "Comrades in Dolor")

    // One draw; a minion of Despair already wastes the turn.
    void OnApplied(SGatherEveryMinion& gathered) override {
        CGameContext* game = Game();
        YDCreature* minion = game ? gathered.GetCandidates().PickRandom(*game) : nullptr;
        if (!minion || minion->GetHouse() == kHouseDespairBit)
            return;
        ShowSpellCard(this, minion->GetGroup() ? minion->GetGroup()->GetSquare() : nullptr);
        SetMinionHouse(minion, kHouseDespairBit);
    }
};

// Every recruit on the board fights one level lower.
class SLethargy final
    : public TAlterTheirsIf<16, -1, TMinionHouse<kAllHousesMask, kClassAnyRecruit>,
                            TAlterRoot<ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>> {
public:
    using TAlterTheirsIf::TAlterTheirsIf;
    KS_CARD_IDENTITY(1025, "Lethargy")
};

// The Nightmare's nature: at each combat start the enemy's first minion, a recruit, despairs.
using HNightmare = THelper<4351, 0,
                           TCastOnBeginCombat<TMinionHouse<kAllHousesMask, kClassAnyRecruit>, SCastAlways,
                                              TVisible<TMakeGroupSpell<kDespondCard, kOwnTargetType>, 1>,
                                              ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>;

class SNightmare final
    : public TAddOneSpell<TMakeSpell<HNightmare::kId, kOwnTargetType>,
                          TCreateMonsterGroup<kChooseTargetController, 1,
                                              THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(1026, "Nightmare")
    static constexpr MonsterDefn kMonster = {
        kHouseDespair,
        kMonsterGroupRoams,
        {.m_melee = 3, .m_maxHitPoints = 10, .m_armor = 1, .m_attacks = 1, .m_level = 2},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 4,
         .m_huntRange = 8,
         .m_huntStyle = 3}};
};

// One minion of another player's groups, picked at random, dies.
class SNihilsTouch final
    : public TApplyToSquares<
          kChooseController, kGatherBoard, kSqGroup | kSqNotOwn, SGatherEveryMinion,
          TDiesMinion<kKillPreventable, ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>>> {
public:
    using TApplyToSquares::TApplyToSquares;
    KS_CARD_IDENTITY(1027, "Nihil's Touch")

    void OnApplied(SGatherEveryMinion& gathered) override {
        CGameContext* game = Game();
        YDCreature* minion = game ? gathered.GetCandidates().PickRandom(*game) : nullptr;
        if (!minion)
            return;
        ShowSpellCard(this, minion->GetGroup() ? minion->GetGroup()->GetSquare() : nullptr);
        DieMinion(minion);
    }
};

// Every recruit group standing on a structure other than a keep is disoriented, the caster's too, again
// where it is already.
class SPanic final
    : public TApplyToSquares<
          kChooseNobody, kGatherBoard, kSqGroup | kSqStructure | kSqNoMonsterGroup,
          TCastEachGroup<SGroupAlways, SCastGroupAlways, TMakeGroupSpell<kDisorientCard, kOwnTargetType>>,
          ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TApplyToSquares::TApplyToSquares;
    KS_CARD_IDENTITY(1029, "Panic")
};

// The recruit serves Despair for good; while the card lasts the opponent's spells that ask for the first
// mana of the opponent's house cost one more of it.
class SPantogarsFailure final
    : public TChangeNation<kHouseDespairBit, 0,
                           TAlterSpellCostIf<kChooseControllerOpponent, 1, 0, SOwnerHouse, SSpHasPrimary,
                                             ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>> {
public:
    using TChangeNation::TChangeNation;
    KS_CARD_IDENTITY(1030, "Pantogar's Failure")
};

class SPassingInTheNight;

// The night between: no combat, no enchantment, no discard.
using HPassingInTheNight = THelper<
    4352, 0,
    TTellsMother<SPassingInTheNight,
                 TSquander<TCmpBool<1>,
                           TAllowDiscard<0, TCantFight<ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>,
                           kWalkNeutral, kWalkRefuse>>>;

// The night falls at the next turn start and lifts at the one after.
class SPassingInTheNight final
    : public TCommenceOneChild<HPassingInTheNight, TSpDur_eq<1>,
                               TFinite2<2, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TCommenceOneChild::TCommenceOneChild;
    KS_CARD_IDENTITY(1031, "Passing in the Night")
};

} // namespace

void RegisterBraDespairSpells() {
    RegisterSpellCreator(XOdar::kId, CreateSpellOf<XOdar>);
    RegisterHelperCreator(HOdar::kId, CreateSpellOf<HOdar>);
    RegisterHelperCreator(HOdarAlone::kId, CreateSpellOf<HOdarAlone>);
    RegisterSpellCreator(SComradesInDolor::kId, CreateSpellOf<SComradesInDolor>);
    RegisterSpellCreator(SLethargy::kId, CreateSpellOf<SLethargy>);
    RegisterSummoningCard<SNightmare>();
    RegisterSpellCreator(SNihilsTouch::kId, CreateSpellOf<SNihilsTouch>);
    RegisterSpellCreator(SPanic::kId, CreateSpellOf<SPanic>);
    RegisterSpellCreator(SPantogarsFailure::kId, CreateSpellOf<SPantogarsFailure>);
    RegisterSpellCreator(SPassingInTheNight::kId, CreateSpellOf<SPassingInTheNight>);
    RegisterHelperCreator(HNightmare::kId, CreateSpellOf<HNightmare>);
    RegisterHelperCreator(HPassingInTheNight::kId, CreateSpellOf<HPassingInTheNight>);
}
