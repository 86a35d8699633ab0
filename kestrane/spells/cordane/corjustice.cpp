// The sphere Justice of the card set Cordane.
#include <new>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/group_relations.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/create_relation.h"
#include "kestrane/spells/_support/death_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/relation_checks.h"
#include "kestrane/spells/_support/relation_layers.h"
#include "kestrane/spells/_support/relations.h"
#include "kestrane/spells/_support/reveal_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/cordane/cordane.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kCleansingLight = 148;
constexpr int kFlight = 371;
// A free, open square beside the ward, off mountains, swamps, volcanoes, water and the void.
constexpr int kGuardianSquares = static_cast<int>(kSqNoGroup | kSqNoStructure | kSqExcludeTerrain |
                                                  kSqNoFootprint | 0xE6000 /* those five terrains */);
// A free, open square of the outer ring.
constexpr int kHoundSquares = static_cast<int>(kSqRing0 | kSqNoGroup | kSqNoStructure | kSqNoFootprint);

// --- Alabaster Guardian ---

// The ward's side: it ends when the guardian goes.
using HGuarded =
    THelper<4208, 537,
            TRealshift<TSuicidePactRelation<
                4207, 1, ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetRecruitGroup>>>>;

// The guardian's side: it keeps within two squares of its ward, and rests beside it. When the ward goes its
// movement is suspended.
class HAlabasterGuardian final
    : public TCloneAs<HAlabasterGuardian,
                      THelper<4207, 0,
                              TAlterHunterTargeting<
                                  4207, 8,
                                  TSuicidePactRelation<HGuarded::kId, 3,
                                                       ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration,
                                                              kTargetMonsterGroup>>>>> {
public:
    using TCloneAs::TCloneAs;

    void AlterBot(YDCreature* minion, bool* bot) override {
        TCloneAs::AlterBot(minion, bot);
        if (bot && IsNearPartner())
            *bot = false;
    }

    // On the ward's square or beside it, diagonals included; also without a ward.
    bool IsNearPartner() {
        const CPoint offset = GetPartnerOffset();
        return offset.x * offset.x + offset.y * offset.y < 3;
    }
    CPoint GetPartnerOffset() {
        CGroup* partner = GetPartner();
        YDCreature* minion = GetCreature();
        CGroup* own = minion ? minion->GetGroup() : nullptr;
        CSquare* to = partner ? partner->GetSquare() : nullptr;
        CSquare* from = own ? own->GetSquare() : nullptr;
        if (!to || !from)
            return CPoint(0, 0);
        return to->GetPos() - from->GetPos();
    }
};

// Makes the guardian on the chosen square.
using HSummonGuardian =
    THelper<4250, 0, TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>;

// A guardian for a friendly group outside structures that has none yet, beside it.
class SAlabasterGuardian final
    : public TCheckReq<
          TCheckIsFriendly<1>,
          TCheckReq<TCheckInStructure<0, 1>,
                    TCheckReq<TCheckGroupHasSpell<HGuarded::kId, 0>,
                              TCheckReq<TCheckExistsSquare<kGuardianSquares, kGatherAdjacent, 1>,
                                        TCreateRelation<
                                            HSummonGuardian::kId, kGuardianSquares, kGatherAdjacent,
                                            HAlabasterGuardian, HGuarded,
                                            THasSeed<ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration,
                                                            kTargetRecruitGroup>>>,
                                        kWalkNeutral, kWalkRefuse>,
                              kWalkNeutral, kWalkRefuse>,
                    kWalkNeutral, kWalkRefuse>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(537, "Alabaster Guardian")
    static constexpr MonsterDefn kMonster = {
        kHouseJustice,
        kMonsterGroupRoams,
        {.m_melee = 4, .m_maxHitPoints = 16, .m_armor = 2, .m_attacks = 1, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 2,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 4,
         .m_huntRange = 12,
         .m_huntStyle = 0}};
    // The copy makes its guardian with the same seed.
    CSpell* Clone() override {
        auto* copy = new (std::nothrow) SAlabasterGuardian(GetController());
        if (!copy)
            return nullptr;
        copy->SetSeed(GetSeed());
        return ReturnClone(copy);
    }
};

// --- Tindelhunden ---

class HTindelhundenMother;

// A War recruit fighting the hounds strikes and shoots 1 weaker.
using HHoundsFoe =
    THelper<4211, 0,
            TTellsMother<HTindelhundenMother,
                         TAlterIf<1, -1, THostMinionHouse<kHouseWarBit, kClassAnyRecruit>,
                                  TAlterIf<2, -1, THostMinionHouse<kHouseWarBit, kClassAnyRecruit>,
                                           TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration,
                                                             kTargetRecruitGroup>>>>>>;

// One combat's weakening of the group a hound fights.
class HTindelhundenMother final
    : public TCloneAs<
          HTindelhundenMother,
          THelper<4201, 0,
                  TEnemyMother<HHoundsFoe, TWhileFighting<ESpell<YDCreatureSpell, kSpellTypeConjuration,
                                                                 kTargetMonster>>>>> {
public:
    using TCloneAs::TCloneAs;
};

// The quarry's side: it ends when the hounds go.
using HHunted =
    THelper<4210, 536,
            TRealshift<TSuicidePactRelation<
                4209, 1, ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetRecruitGroup>>>>;

// The hounds' side: they run beside their quarry for whoever opposes its controller, and die with it.
class HTindelhunden final
    : public TCloneAs<
          HTindelhunden,
          THelper<
              4209, 0,
              TChangeOwner<3, TAlterHunterTargeting<
                                  4209, 4,
                                  TSuicidePactRelation<HHunted::kId, 0,
                                                       ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration,
                                                              kTargetMonsterGroup>>>>>> {
public:
    using TCloneAs::TCloneAs;

    // The quarry may have changed hands since the last move.
    void OnPreMovePhase() override {
        TCloneAs::OnPreMovePhase();
        YDCreature* minion = GetCreature();
        if (!KS_CHECK(minion != nullptr && minion->GetGroup() != nullptr))
            return;
        CGroup* quarry = GetPartner();
        ChangeOwnerTo(quarry ? OtherPlayerIndex(PlayerIndexOf(quarry->GetController()))
                             : PlayerIndexOf(GetController()));
    }
    WalkAnswerName OnBeginCombat() override {
        TCloneAs::OnBeginCombat();
        if (YDCreature* hound = GetCreature())
            CastSpellOnMinion(new (std::nothrow) HTindelhundenMother(GetController()), hound, nullptr, 0);
        return kWalkNeutral;
    }
};

// Makes the two hounds, who fly.
class HCreateTindelhunden final
    : public TCloneAs<
          HCreateTindelhunden,
          THelper<4248, 0,
                  TAddOneSpell<TMakeSpell<kFlight, kTargetGroup>,
                               TCreateMonsterGroup<
                                   1, 2, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>>> {
public:
    using TCloneAs::TCloneAs;
    const char* GetGroupName() override { return "Tindelhund"; }
};

// Two hounds on the outer ring hunt the target group.
class STindelhunden final
    : public TCheckReq<
          TCheckGroupHasSpell<HHunted::kId, 0>,
          TCreateRelation<
              HCreateTindelhunden::kId, kHoundSquares, kGatherBoard, HTindelhunden, HHunted,
              THasSeed<ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetRecruitGroup>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(536, "Tindelhunden")
    static constexpr MonsterDefn kMonster = {
        kHouseJustice,
        kMonsterGroupRoams,
        {.m_melee = 4, .m_maxHitPoints = 10, .m_armor = 1, .m_attacks = 1, .m_level = 2},
        {.m_spare = -1,
         .m_moveRange = 2,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 12,
         .m_huntStyle = 3}};
    // The copy makes its hounds with the same seed.
    CSpell* Clone() override {
        auto* copy = new (std::nothrow) STindelhunden(GetController());
        if (!copy)
            return nullptr;
        copy->SetSeed(GetSeed());
        return ReturnClone(copy);
    }
};

// --- the other cards ---

// The first blow or shot that wounds the minion ends the spell and takes its group out of the battle; an
// attacker with a War recruit in its group is cleansed of its group's minion spells.
class SChamberlain final
    : public TCastOnTakeDamage<TItsGroupHasAny<TMinionHouse<kHouseWarBit, kClassAnyRecruit>>, SCastAlways,
                               TMakeGroupSpell<kCleansingLight, kOwnTargetType>,
                               ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>> {
public:
    using TCastOnTakeDamage::TCastOnTakeDamage;
    KS_CARD_IDENTITY(542, "Chamberlain")

    // The spell goes within its own hook: it holds itself, and its minion's group is taken first.
    WalkAnswerName OnTakeDamage(YDCreature* attacker, int damage) override {
        if (!attacker)
            return kWalkNeutral;
        TCountedRef<CSpell> keep(this);
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        TCastOnTakeDamage::OnTakeDamage(attacker, damage);
        DispelSpell(this, nullptr);
        if (group)
            CastOnGroup(CreateHelperById(HWithdrawBattle::kId, GetController()), group, this);
        return kWalkNeutral;
    }
};

// Whenever the group moves, the spells on the square it enters are dispelled.
class SJusticars final
    : public TDispelOnMove<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>> {
public:
    using TDispelOnMove::TDispelOnMove;
    KS_CARD_IDENTITY(538, "Justicars")
    KS_CARD_CLONE(SJusticars)
};

// While the Nemesis is in play no hero card can be cast.
using HNemesisRule =
    THelper<4206, 0,
            TSquander<TCmpST<kSpellTypeHero>, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>,
                      kWalkNeutral, kWalkRefuse>>;

// Armour + 1.
class SNemesis final
    : public TOneChild<
          HNemesisRule,
          TAlterFixed<8, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>> {
public:
    using TOneChild::TOneChild;
    KS_CARD_IDENTITY(541, "Nemesis")
};

class SObeisance;

// Every other minion of the group sinks to nothing beside the one it bows to; one Obeisance per group.
using HObeisance = THelper<
    4205, 0,
    TTellsMother<
        SObeisance,
        TOneInGroup<TVPushOne<540>, TAlterIf<16, -1000, SIsntMother,
                                             TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration,
                                                               kTargetRecruitGroup>>>>>>;

// The minion rises by one level for every other minion of its group.
class SObeisance final
    : public TGroupMother<HObeisance, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TGroupMother::TGroupMother;
    KS_CARD_IDENTITY(540, "Obeisance")
    void AlterOwnLevel(int* value) override {
        TGroupMother::AlterOwnLevel(value);
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        if (value && group)
            *value += group->GetSize() - 1;
    }
};

// Every alteration card that reaches the minion heals it by 2 and adds 2 to its hit points for good.
class STalismanOfSouls final
    : public TCountVisible<kSpellTypeAlteration,
                           ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TCountVisible::TCountVisible;
    KS_CARD_IDENTITY(539, "Talisman of Souls")
    void OnCountChanged(int) override {
        if (YDCreature* minion = GetCreature())
            HealOrDamageMinion(minion, this, 2);
    }
    void AlterOwnMaxHp(int* value) override {
        TCountVisible::AlterOwnMaxHp(value);
        if (value)
            *value += 2 * GetCount();
    }
};

} // namespace

void RegisterCorJusticeSpells() {
    RegisterSummoningCard<SAlabasterGuardian>();
    RegisterSpellCreator(SChamberlain::kId, CreateSpellOf<SChamberlain>);
    RegisterSpellCreator(SJusticars::kId, CreateSpellOf<SJusticars>);
    RegisterSpellCreator(SNemesis::kId, CreateSpellOf<SNemesis>);
    RegisterSpellCreator(SObeisance::kId, CreateSpellOf<SObeisance>);
    RegisterSpellCreator(STalismanOfSouls::kId, CreateSpellOf<STalismanOfSouls>);
    RegisterSummoningCard<STindelhunden>();
    RegisterHelperCreator(HSummonGuardian::kId, CreateSpellOf<HSummonGuardian>);
    RegisterHelperCreator(HCreateTindelhunden::kId, CreateSpellOf<HCreateTindelhunden>);
    // The summoning helpers make their card's monsters; cast without the card they make them under their own
    // ids.
    RegisterMonsterDefn(HSummonGuardian::kId, SAlabasterGuardian::kMonster);
    RegisterMonsterDefn(HCreateTindelhunden::kId, STindelhunden::kMonster);
}
