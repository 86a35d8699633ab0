// The sphere Abomination of the card set Heliad.
#include <new>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/facades/group_relations.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/board_hop.h"
#include "kestrane/spells/_support/cast_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/despair_layers.h"
#include "kestrane/spells/_support/dying_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/hel_abomination_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/revolve_cost.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/heliad/heliad.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/sounds.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kForcedMarchId = 5;
constexpr int kFlightId = 371;
// Spell damage, as the cards deal it.
constexpr int kSpellDamage = 12;
// A kill that no spell can stop or hears of.
constexpr int kTakenFromGame = kKillRemove;
// The Fiend's square: on the board, with no group, no structure and no part of one.
constexpr int kFreeSquare = static_cast<int>(kSqNoGroup | kSqNoStructure | kSqNoFootprint);
// Where the monkeys drop their prey: a square beside it with no group and no structure.
constexpr uint32_t kDropSquare = kSqNoGroup | kSqNoStructure;
constexpr int kRevolveLow = 1;
constexpr int kRevolveHigh = 10;

// As its side begins a combat, 3 damage to every other minion of its group and to every minion of the
// enemy group; then the carbuncle's bearer dies.
class SCarbuncle final
    : public TCheckReq<
          TCheckIsFriendly<1>,
          TDamagesGroupsSkip<
              3, 3, SGrHost,
              TDiesMinion<kKillPreventable, ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(801, "Carbuncle")

    WalkAnswerName OnBeginCombat() override {
        TCheckReq::OnBeginCombat();
        TCountedRef<CSpell> keep(this);
        DamageHostGroups();
        DieOwnMinion();
        return kWalkNeutral;
    }
};

// Armour + 1, and the maxima of the eaten mates as maximum hit points.
using HDevouring = THelper<
    4290, 0,
    TAlterFixed<8, 1,
                TAlterVary<32, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>>;

// The recruit eats every other minion of its group: it gains their maxima and heals their hit points.
class SDevouring final
    : public TCheckReq<TCheckIsFriendly<1>,
                       TRecastSetN<HDevouring, TOthersIter<SDevour>,
                                   ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(802, "Devouring")
};

// Every other minion of the target's group takes as much damage as the target deals in combat.
class SDissention final
    : public TDamagesGroupsSkip<-1, 0, SGrHost,
                                ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetMinion>> {
public:
    using TDamagesGroupsSkip::TDamagesGroupsSkip;
    KS_CARD_IDENTITY(803, "Dissention")

    void Activate() override {
        TDamagesGroupsSkip::Activate();
        TCountedRef<CSpell> keep(this);
        YDCreature* minion = GetCreature();
        if (!KS_CHECK(minion != nullptr))
            return;
        SetQuantity(minion->GetCombatDamage());
        DamageHostGroups();
    }
};

// The recruit eats its most wounded mate, and the group marches on.
class SEatAndRun final
    : public TCheckReq<TCheckIsFriendly<1>,
                       TCheckReq<TCheckAtLeastN<2, 1>,
                                 TDines<SOtherMostDamaged,
                                        ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit>>,
                                 kWalkNeutral, kWalkRefuse>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(804, "Eat And Run")

    int DinesSound() override { return kSoundAbominationEats; }

    void Activate() override {
        TCheckReq::Activate();
        TCountedRef<CSpell> keep(this);
        if (!Dine(0))
            return;
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        if (!KS_CHECK(group != nullptr))
            return;
        if (CSpell* march = CreateSpellById(kForcedMarchId, GetController()))
            CastSpellOnGroup(march, group, this, 0);
    }
};

// On a random free square a Fiend appears, as strong as the card's cost is high; it flies.
using HFiend = THelper<
    4292, 0,
    TMonsterDefn<SFiendDefn_,
                 TAddOneSpell<TMakeSpell<kFlightId, kTargetGroup>,
                              TCreateMonsterGroup<
                                  1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>>>;

class SFiend final
    : public TRevolveCost<
          kRevolveLow, kRevolveHigh,
          TRecastSquareSummoning<HFiend::kId, kFreeSquare, kGatherBoard,
                                 THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetWorld>>>> {
public:
    using TRevolveCost::TRevolveCost;
    KS_CARD_IDENTITY(805, "Fiend")
    static constexpr MonsterDefn kMonster = {
        kHouseAbomination,
        kMonsterGroupRoams,
        {.m_melee = 1, .m_maxHitPoints = 2, .m_armor = 1, .m_attacks = 1, .m_level = 2},
        {.m_spare = -1,
         .m_moveRange = 2,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 15,
         .m_huntStyle = 3}};
};

// When combat begins, the group implodes: all its minions die, and every minion in the three by three block
// around it takes twice as much damage as the group had minions.
class SImplosion final
    : public TCheckReq<TCheckIsFriendly<1>,
                       ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetGroup>, kWalkNeutral,
                       kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(806, "Implosion")
    KS_CARD_CLONE(SImplosion)

    WalkAnswerName OnPreCombatPhase() override {
        // Every minion of the group holds a copy; one acts for all, and the others go with it.
        if (IsDispelled() || !TryBecomeActiveCopy())
            return kWalkNeutral;
        TCountedRef<CSpell> keep(this);
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        CSquare* square = group ? group->GetSquare() : nullptr;
        CGameContext* game = Game();
        if (!KS_CHECK(square != nullptr) || !KS_CHECK(game != nullptr))
            return kWalkNeutral;
        const int damage = 2 * group->GetSize();
        PlayGameSound(this, kSoundAbominationImplodes);
        DispelSpell(this, square);
        // The group is gone after this; only its square is used.
        group->KickAll(nullptr, this, kTakenFromGame, nullptr);
        std::vector<CSquare*> block = GatheredSquares_(*game, square);
        for (CSquare* around : block)
            if (CGroup* hit = around->GetGroup())
                DamageGroupMinions(hit, damage, 0, this, nullptr, kSpellDamage);
        return kWalkNeutral;
    }

private:
    static std::vector<CSquare*> GatheredSquares_(CGameContext& game, CSquare* centre) {
        YDNode<CSquare>* list = GatherSquares(game, kGatherBlock, centre, 0, nullptr, nullptr);
        return SquareListToVector(list);
    }
};

// Each wounded minion of the group loses as much maximum hit points as it has wounds.
class SSaltedWounds final
    : public TCastOnMinion<SIsDamaged, TMakeSpell<HMaxHpByQuantity::kId, kOwnTargetType>,
                           ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup>> {
public:
    using TCastOnMinion::TCastOnMinion;
    KS_CARD_IDENTITY(807, "Salted Wounds")
    KS_CARD_CLONE(SSaltedWounds)

    void OnCastDone(YDCreature* minion, CSpell* helper) override {
        if (minion && helper)
            helper->SetQuantity(-minion->GetWounds());
    }
};

// Melee and missile damage - 1 on the whole group; when its last bearer dies in a combat, the scars pass
// to the group it fought.
class SScarsOfKolekh final
    : public TCheckIf<
          1, TCheckIsFriendly<1>,
          TAlterFixed<
              1, -1,
              TAlterFixed<2, -1,
                          TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckIf::TCheckIf;
    KS_CARD_IDENTITY(808, "Scars of Kolekh")
    KS_CARD_CLONE(SScarsOfKolekh)

    // The event names the killer; the dying one is the bearer.
    void OnOwnDies(YDCreature* killer) override {
        TCheckIf::OnOwnDies(killer);
        YDCreature* bearer = GetCreature();
        if (!bearer)
            return;
        TCountedRef<CSpell> keep(this);
        CGroup* group = bearer->GetGroup();
        if (!KS_CHECK(group != nullptr) || GroupHasLivingMinion(group))
            return;
        CGroup* enemy = group->GetEnemy();
        if (!enemy || !GroupHasLivingMinion(enemy))
            return;
        CSquare* square = enemy->GetSquare();
        if (!KS_CHECK(square != nullptr))
            return;
        ShowSpellCard(this, square);
        auto* scars = new (std::nothrow) SScarsOfKolekh(enemy->GetController());
        if (!scars)
            return;
        // The group that fought the bearers takes them whoever holds it.
        scars->SetCheckActive(false);
        CastSpellOnGroup(scars, enemy, this, 0);
    }
};

// A swordsman with + 1 melee damage that feeds on the damage it deals and wastes away every turn.
class SSoulEater final
    : public TAlterVary<
          32,
          TAlterFixed<
              1, 1,
              TAlterRoot<TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
                                   TWeaponArt<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>,
                                   kWalkNeutral, kWalkRefuse>>>> {
public:
    using TAlterVary::TAlterVary;
    KS_CARD_IDENTITY(809, "Soul Eater")

    std::string GetArtName() override {
        static const std::string name = "souleater";
        return name;
    }

    void OnCommencePhase() override {
        TAlterVary::OnCommencePhase();
        TCountedRef<CSpell> keep(this);
        if (YDCreature* minion = GetCreature())
            minion->Ding(nullptr, this, 1, kSpellDamage);
        Vary(-1);
    }

    void OnDealDamage(YDCreature* victim, int damage) override {
        TAlterVary::OnDealDamage(victim, damage);
        Vary(damage);
        if (YDCreature* minion = GetCreature())
            HealMinion(minion, damage);
    }
};

// After a combat the monkeys carry the enemy group off to a free square beside it, and perish doing so.
class HWingedMonkeys final
    : public TCloneAs<
          HWingedMonkeys,
          THelper<
              4291, 0,
              TGetEnemy<29, ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetMonsterGroup>>>> {
public:
    using TCloneAs::TCloneAs;

    WalkAnswerName OnEnemyFound(CGroup* own, CGroup* enemy, CSquare* enemySquare) override {
        CGameContext* game = Game();
        if (!game)
            return kWalkNeutral;
        TCountedRef<CSpell> keep(this);
        CSquare* to = PickRandomSquareByType(*game, kGatherAdjacent, enemySquare, kDropSquare, nullptr);
        if (!to)
            return kWalkNeutral;
        HopSpellGroupAcross(enemy, to, this, kSoundNone);
        own->KickAll(nullptr, this, kTakenFromGame, nullptr);
        return kWalkNeutral;
    }
};

// Three winged monkeys that fly and leave a combat in its third round.
class SWingedMonkeys final
    : public TAddOneSpell<
          TMakeSpell<HWingedMonkeys::kId, kOwnTargetType>,
          TAddOneSpell<
              TMakeSpell<kFlightId, kTargetGroup>,
              TAddOneSpell<
                  TMakeSpell<HWithdrawRound3::kId, kOwnTargetType>,
                  TCreateMonsterGroup<1, 3, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(810, "Winged Monkeys")
    static constexpr MonsterDefn kMonster = {
        kHouseAbomination,
        kMonsterGroupRoams,
        {.m_melee = 3, .m_maxHitPoints = 2, .m_armor = 1, .m_attacks = 1, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 5,
         .m_huntRange = 5,
         .m_huntStyle = 1}};
};

} // namespace

void RegisterHelAbominationSpells() {
    RegisterSpellCreator(SCarbuncle::kId, CreateSpellOf<SCarbuncle>);
    RegisterSpellCreator(SDevouring::kId, CreateSpellOf<SDevouring>);
    RegisterSpellCreator(SDissention::kId, CreateSpellOf<SDissention>);
    RegisterSpellCreator(SEatAndRun::kId, CreateSpellOf<SEatAndRun>);
    RegisterSummoningCard<SFiend>();
    RegisterSpellCreator(SImplosion::kId, CreateSpellOf<SImplosion>);
    RegisterSpellCreator(SSaltedWounds::kId, CreateSpellOf<SSaltedWounds>);
    RegisterSpellCreator(SScarsOfKolekh::kId, CreateSpellOf<SScarsOfKolekh>);
    RegisterSpellCreator(SSoulEater::kId, CreateSpellOf<SSoulEater>);
    RegisterSummoningCard<SWingedMonkeys>();
    RegisterHelperCreator(HFiend::kId, CreateSpellOf<HFiend>);
    // Made by id without its card, the helper still raises a Fiend, as strong as its own cost.
    RegisterMonsterDefn(HFiend::kId, SFiend::kMonster);
    RegisterHelperCreator(HWingedMonkeys::kId, CreateSpellOf<HWingedMonkeys>);
}
