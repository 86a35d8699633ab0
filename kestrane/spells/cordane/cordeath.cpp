// The sphere Death of the card set Cordane.
#include <new>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/abomination_layers.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/life_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/monster_offset_layers.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/tile_suffix_layers.h"
#include "kestrane/spells/_support/touch_layers.h"
#include "kestrane/spells/cordane/cordane.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kFlightId = 371;
constexpr int kSlainCause = 3;
constexpr int kEndedCause = 4;

// One more attack each turn; at every combat start each hero of the enemy group dies, the card shown once.
class SAssassin final
    : public TAlterFixed<
          4, 1, TAlterRoot<TGetEnemy<27, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(519, "Assassin")

    WalkAnswerName OnEnemyFound(CGroup*, CGroup* enemy, CSquare*) override {
        TCountedRef<CSpell> keep(this);
        bool shown = false;
        for (CMinionIter it(enemy); !it.AtEnd(); ++it) {
            if (!MinionHasSpellOfKind5(*it))
                continue;
            if (!shown)
                ShowSpellCard(this, GetSquare());
            shown = true;
            (*it)->Kick(nullptr, this, kSlainCause);
        }
        return kWalkNeutral;
    }
};

class SCurseOfKhobai;

// On every minion of the cursed minion's group: each kill of the group reaches the curse.
class HCurseOfKhobai final
    : public TCloneAs<HCurseOfKhobai,
                      THelper<4284, 0,
                              TTellsMother<SCurseOfKhobai, ESpell<CInfectiousCreatureSpell,
                                                                  kSpellTypeConjuration, kTargetGroup>>>> {
public:
    using TCloneAs::TCloneAs;
    void OnKill(YDCreature* victim, YDCreature* killer) override;
};

// The minion's maximum falls to 1; every kill of its group gives a point of maximum back and heals one.
class SCurseOfKhobai final
    : public TAlterVary<32, TAlterRoot<TTouchCurHpFixed<
                                0, TGroupMother<HCurseOfKhobai, ESpell<YDCreatureSpell, kSpellTypeAlteration,
                                                                       kTargetMinion>>>>> {
public:
    using TAlterVary::TAlterVary;
    KS_CARD_IDENTITY(517, "Curse of Khobai")

    void Activate() override {
        if (YDCreature* minion = GetCreature())
            Vary(1 - minion->GetMaxHitPoints() - GetVaryAmount());
        TAlterVary::Activate();
    }
    void OnKill(YDCreature* victim, YDCreature* killer) override {
        TAlterVary::OnKill(victim, killer);
        Vary(1);
        if (YDCreature* minion = GetCreature())
            HealMinion(minion, 1);
    }
};

// The mother hears its own minion's kills itself.
void HCurseOfKhobai::OnKill(YDCreature* victim, YDCreature* killer) {
    TCloneAs::OnKill(victim, killer);
    TCountedRef<CSpell> mother(GetTypedMother());
    if (!mother || mother->IsDispelled() || mother->GetCreature() == GetCreature())
        return;
    mother->OnKill(victim, killer);
}

// The first minion it damages dies and the portent goes; unless that was a Life recruit, its own minion dies
// too.
class SDirePortent final : public ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetMinion> {
public:
    using ESpell::ESpell;
    KS_CARD_IDENTITY(521, "Dire Portent")

    void OnDealDamage(YDCreature* victim, int amount) override {
        ESpell::OnDealDamage(victim, amount);
        if (!victim)
            return;
        TCountedRef<CSpell> keep(this);
        YDCreature* own = GetCreature();
        const bool lifeRecruit = MinionIsKind(victim, kHouseLifeBit, kClassAnyRecruit);
        const SAttachMode mode(1, kSlainCause);
        KillMinionBySpell(this, victim, own, &mode, GetSquare());
        if (!lifeRecruit && own && own->IsAlive())
            own->Kick(nullptr, this, kSlainCause);
    }
};

// On each Fury: at its first combat's start it kills one random enemy minion and itself; it never outlives a
// combat.
class HFuries final
    : public TCloneAs<
          HFuries,
          THelper<4233, 0, ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetMonsterGroup>>> {
public:
    using TCloneAs::TCloneAs;

    WalkAnswerName OnBeginCombat() override {
        TCloneAs::OnBeginCombat();
        TCountedRef<CSpell> keep(this);
        YDCreature* fury = GetCreature();
        if (!fury)
            return kWalkNeutral;
        if (YDCreature* victim = RandomMinionOfEnemyGroup(fury, kAllHousesMask, kClassAnyMinion))
            victim->Kick(fury, nullptr, kSlainCause);
        if (fury->IsAlive())
            fury->Kick(nullptr, this, kEndedCause);
        return kWalkNeutral;
    }
    void OnEndCombat() override {
        TCloneAs::OnEndCombat();
        TCountedRef<CSpell> keep(this);
        YDCreature* fury = GetCreature();
        if (fury && fury->IsAlive())
            fury->Kick(nullptr, this, kEndedCause);
    }
};

// Three flying Furies; only next to a keep or town of the caster.
class SFuries final
    : public TCheckReq<
          TCheckAdjIter<TCheckKeepOrTownWhose<kMatchSame>, kGatherSurrounding, 0, 1, 1>,
          TAddOneSpell<TMakeSpell<HFuries::kId, kOwnTargetType>,
                       TAddOneSpell<TMakeSpell<kFlightId, kTargetGroup>,
                                    TCreateMonsterGroup<
                                        1, 3, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(516, "Furies")
    static constexpr MonsterDefn kMonster = {
        kHouseDeath,
        kMonsterGroupRoams,
        {.m_melee = 2, .m_maxHitPoints = 12, .m_attacks = 1, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 1,
         .m_huntRange = 12,
         .m_huntStyle = 1}};
};

// The mark of a Novice Vampire: its tile picture is the vampire's with a 'b'.
using HMinorVampireMark =
    THelper<4242, 0, TTileArtSuffix<'b', ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>;

// Made by the vampire at the end of a combat: one Novice Vampire, with the Master Vampire's pictures and
// the statistics 100 above, joins the vampire's group.
class HCreateMinorVampire final
    : public TCloneAs<
          HCreateMinorVampire,
          THelper<
              4245, 0,
              TAddOneSpell<TMakeSpell<HMinorVampireMark::kId, kOwnTargetType>,
                           TCreateMonsterOffset<
                               1, 1, 100, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>>> {
public:
    using TCloneAs::TCloneAs;
    const char* GetGroupName() override { return "Novice Vampire"; }
};

class HMasterVampire;

// On every minion of the vampire's group: each kill is told to the vampire.
class HMasterVampireChild final
    : public TCloneAs<
          HMasterVampireChild,
          THelper<4285, 0,
                  TTellsMother<HMasterVampire, ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration,
                                                      kTargetMonsterGroup>>>> {
public:
    using TCloneAs::TCloneAs;
    void OnKill(YDCreature* victim, YDCreature* killer) override;
};

// On the Master Vampire: a point more melee against Life; when its group killed recruits in a combat, one
// Novice Vampire joins the group at the combat's end, if there is room.
class HMasterVampire final
    : public TCloneAs<HMasterVampire,
                      THelper<4203, 0,
                              TAlterIf<1, 1, TVictimMinionHouse<kHouseLifeBit, kClassAnyMinion>,
                                       TAlterRoot<TGroupMother<HMasterVampireChild,
                                                               ESpell<YDCreatureSpell, kSpellTypeAlteration,
                                                                      kTargetMonster>>>>>> {
public:
    using TCloneAs::TCloneAs;

    void CountKill(YDCreature* victim) {
        if (MinionIsKind(victim, kAllHousesMask, kClassAnyRecruit))
            ++m_recruitKills;
    }
    int GetRecruitKills() const { return m_recruitKills; }

    void OnEndCombat() override {
        TCloneAs::OnEndCombat();
        if (m_recruitKills == 0)
            return;
        m_recruitKills = 0;
        TCountedRef<CSpell> keep(this);
        YDCreature* vampire = GetCreature();
        CGroup* group = vampire ? vampire->GetGroup() : nullptr;
        if (!group || !CanRecruitJoinGroup(group))
            return;
        TCountedRef<CSpell> minor(new (std::nothrow) HCreateMinorVampire(group->GetController()));
        if (minor)
            CastSpellOnSquare(minor.Get(), group->GetSquare(), this, 0);
    }

private:
    int m_recruitKills = 0;
};

void HMasterVampireChild::OnKill(YDCreature* victim, YDCreature* killer) {
    TCloneAs::OnKill(victim, killer);
    if (HMasterVampire* mother = GetTypedMother())
        mother->CountKill(victim);
}

class SMasterVampire final
    : public TAddOneSpell<
          TMakeSpell<HMasterVampire::kId, kOwnTargetType>,
          TFixMonsterMother<
              HMasterVampire, HMasterVampire::kId,
              TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(515, "Master Vampire")
    static constexpr MonsterDefn kMonster = {
        kHouseDeath,
        kMonsterGroupGuards,
        {.m_melee = 3, .m_maxHitPoints = 12, .m_armor = 1, .m_attacks = 2, .m_level = 2},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 5,
         .m_huntRange = 8,
         .m_huntStyle = 0}};
    // The Novice Vampire its kills make.
    static constexpr SMonsterRow kMoreMonsters[] = {
        {kId + 100,
         {kHouseDeath,
          kMonsterGroupGuards,
          {.m_melee = 3, .m_maxHitPoints = 5, .m_attacks = 1, .m_level = 1},
          {.m_spare = 2,
           .m_moveRange = 1,
           .m_preyKinds = 1,
           .m_hostility = 1,
           .m_largestPrey = 8,
           .m_priorityRule = 5,
           .m_huntRange = 8,
           .m_huntStyle = 0}}},
    };
};

// No enemy of the caster casts a group spell on the shrouded recruits.
class SRavenShroud final
    : public TCheckReq<TCheckIsFriendly<1>,
                       TSquander<TCmpAnd<TCmpOwner<kMatchOther>, TCmpTT<kTargetGroup>>,
                                 ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>,
                                 kWalkNeutral, kWalkRefuse>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(520, "Raven Shroud")
    KS_CARD_CLONE(SRavenShroud)
};

// On a desert square: at every combat phase each minion there that neither walks the desert nor flies dies
// at even odds.
class SShiftingSands final
    : public TCheckReq<TCheckTerrain<kTerrainDesert, 1>, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(518, "Shifting Sands")

    WalkAnswerName OnPreCombatPhase() override {
        TCheckReq::OnPreCombatPhase();
        TCountedRef<CSpell> keep(this);
        CSquare* square = GetSquare();
        CGroup* group = square ? square->GetGroup() : nullptr;
        CGameContext* game = Game();
        if (!group || !game)
            return kWalkNeutral;
        for (CMinionIter it(group); !it.AtEnd(); ++it) {
            YDCreature* minion = *it;
            if (minion->QueryFlag(kWalkDesert) || minion->QueryFlag(kWalkFlying))
                continue;
            if (RandomIndex(*game, 2) == 0)
                minion->Kick(nullptr, this, kEndedCause);
        }
        return kWalkNeutral;
    }
};

} // namespace

void RegisterCorDeathSpells() {
    RegisterSpellCreator(SAssassin::kId, CreateSpellOf<SAssassin>);
    RegisterSpellCreator(SCurseOfKhobai::kId, CreateSpellOf<SCurseOfKhobai>);
    RegisterSpellCreator(SDirePortent::kId, CreateSpellOf<SDirePortent>);
    RegisterSummoningCard<SFuries>();
    RegisterSummoningCard<SMasterVampire>();
    RegisterSpellCreator(SRavenShroud::kId, CreateSpellOf<SRavenShroud>);
    RegisterSpellCreator(SShiftingSands::kId, CreateSpellOf<SShiftingSands>);
    RegisterHelperCreator(HCurseOfKhobai::kId, CreateSpellOf<HCurseOfKhobai>);
    RegisterHelperCreator(HFuries::kId, CreateSpellOf<HFuries>);
    RegisterHelperCreator(HMasterVampire::kId, CreateSpellOf<HMasterVampire>);
    RegisterHelperCreator(HMinorVampireMark::kId, CreateSpellOf<HMinorVampireMark>);
}
