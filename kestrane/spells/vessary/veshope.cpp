// The sphere Hope of the card set Vessary.
#include <map>
#include <new>
#include <string>
#include <vector>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/name_texts.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/aura_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/combat_hopping.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/novice_summoning_layers.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/recruit_groups.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/structure_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/unmaking_layers.h"
#include "kestrane/spells/vessary/vessary.h"
#include "orbhold/selements/houses.h"

namespace {

bool IsMonsterGroup(const CGroup* group) {
    return group && MinionIsKind(group->GetFirstMinion(), kAllHousesMask, kClassMonster);
}

// While Zana lives every monster on the board answers her player, and its group is kept in that player's
// list; once she is gone, the next phase gives the monsters back and ends the rule.
class HZanaRule final : public TChangeOwner<3, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>> {
public:
    static constexpr int kId = 4179;

    explicit HZanaRule(CPlayer* owner) : TChangeOwner(owner) {
        SetHasCard(false);
        SetRemainingTurns(1); // 1 while the hero lives, 0 once she is gone
    }
    int GetId() const override { return kId; }

    void SetMother(CSpell*) override { m_owner = PlayerIndexOf(GetController()); }
    int GetImposedOwner() override { return m_owner; }
    void Activate() override { ReassignMonsterGroups_(); }
    void OnCommencePhase() override { EndWhenHeroGone_(); }
    void OnPreMovePhase() override { EndWhenHeroGone_(); }
    WalkAnswerName OnPreCombatPhase() override {
        EndWhenHeroGone_();
        return kWalkNeutral;
    }
    void OnSummoning(CSquare* square) override {
        if (GetRemainingTurns() == 0 || !square)
            return;
        CGroup* group = square->GetGroup();
        if (!IsMonsterGroup(group))
            return;
        if (TransferMinionOwnership(nullptr, group, group->GetController()))
            ShowSpellCard(this, square);
    }
    void AlterOwner(YDCreature* minion, int* player) override {
        if (m_owner == -1 || !MinionIsKind(minion, kAllHousesMask, kClassMonster))
            return;
        *player = m_owner;
    }

private:
    void EndWhenHeroGone_() {
        if (GetRemainingTurns() != 0)
            return;
        TCountedRef<CSpell> keep(this);
        m_owner = -1;
        ReassignMonsterGroups_();
        Dispel();
    }
    // Every monster group goes to the list of the player that now controls it: red's and blue's lists are
    // read first, the neutral player's last, each in its stored order.
    void ReassignMonsterGroups_() {
        IKSKernel* kernel = Kernel();
        if (!kernel)
            return;
        std::map<int, std::vector<CGroup*>> moves;
        for (int index : {0, 1, 2}) {
            CPlayer* player = PlayerByIndex(*kernel, index);
            for (YDNode<CGroup>* node = player ? player->GetGroups() : nullptr; node;
                 node = node->GetNext()) {
                CGroup* group = node->GetValue();
                CPlayer* controller = group ? group->GetController() : nullptr;
                if (IsMonsterGroup(group) && controller && controller != player)
                    moves[PlayerIndexOf(controller)].push_back(group);
            }
        }
        for (const auto& [index, groups] : moves)
            for (CGroup* group : groups)
                TransferMinionOwnership(nullptr, group, PlayerByIndex(*kernel, index));
    }

    int m_owner = -1;
};

// On the hero: keeps Zana's rule in play while she lives.
class HZana final
    : public TCloneAs<
          HZana,
          THelper<4162, 0,
                  TIsHero<TOneChild<HZanaRule, ESpell<YDCreatureSpell, kSpellTypeHero, kTargetRecruit>>>>> {
public:
    using TCloneAs::TCloneAs;

    void Activate() override {
        TCloneAs::Activate();
        m_rule = GetChild();
    }
    // The rule is not dispelled with the hero: it ends itself at the next phase.
    void Deactivate() override {
        if (CSpell* rule = m_rule.Get(); rule && !rule->IsDispelled())
            rule->SetRemainingTurns(0);
        m_rule = nullptr;
    }

private:
    // The rule may be dispelled by another card first: the hero's helper keeps it alive to tell it.
    TCountedRef<CSpell> m_rule;
};

// A Hope swordsman who commands every monster on the board.
class XZana final : public TAddHero<kHouseHopeBit, kClassSwordsman, HZana::kId,
                                    ESpell<CInfectiousCreatureSpell, kSpellTypeHero, kTargetRecruitGroup>,
                                    SCreaturePromote> {
public:
    using TAddHero::TAddHero;
    KS_CARD_IDENTITY(414, "Zana")
    KS_CARD_CLONE(XZana)
};

// Four turns in which every structure trains a novice each turn.
class SChaliceOfHope final
    : public TFinite2<4, TAlterNovicePeriod<TSetN<1>, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(408, "Chalice of Hope")
};

// Four Hope swordsmen of the structure's owner wait off the board and defend the structure's square when an
// enemy stands beside it; no enemy recruits may enter.
class SCitizensMilitia final
    : public TCheckReq<
          TCheckKeepOrTownWhose<kMatchSide>,
          TCantEnter<TTestGroup<kMatchOther, kClassAnyRecruit>,
                     TWhileOwned<TOwnerSentry<
                         kChooseTargetController,
                         TCombatHopper<
                             TAnyInVicinity<0, kGatherAdjacent>,
                             TCreateRecruitGroup<kChooseTargetController,
                                                 TCreateFixedRecruits<4, kHouseHopeBit, kClassSwordsman>,
                                                 ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(456, "Citizens' Militia")

    void OnGroupCreated(CGroup* group) override {
        for (YDCreature* m = group ? group->GetFirstMinion() : nullptr; m; m = m->GetNext())
            if (m->IsAlive())
                m->SetLevel(0);
    }
    void OnHoppedOff() override {
        TCheckReq::OnHoppedOff();
        FinishGroupTraining_();
    }

private:
    void FinishGroupTraining_() {
        CGroup* group = GetAwayGroup();
        for (YDCreature* m = group ? group->GetFirstMinion() : nullptr; m; m = m->GetNext())
            if (m->IsAlive())
                m->CheckTraining();
    }
};

// On a recruit that killed a unicorn.
using HUnicornsCurse = THelper<
    4185, 441,
    TAlterFixed<16, -1000, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>;

// On every unicorn: its recruit killer is cursed, once.
using HUnicornsBane =
    THelper<4184, 0,
            TCastOnKiller<TMinionHouse<kAllHousesMask, kClassAnyRecruit>, SCastOnce,
                          TMakeSpell<HUnicornsCurse::kId, kOwnTargetType>,
                          ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetMonsterGroup>>>;

class SUnicornHerd final
    : public THasHelper<
          HUnicornsCurse::kId,
          TAddOneSpell<
              TMakeSpell<HUnicornsBane::kId, kOwnTargetType>,
              TCreateMonsterGroup<1, 3, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(441, "Unicorn Herd")
    static constexpr MonsterDefn kMonster = {
        kHouseHope,
        kMonsterGroupGuards,
        {.m_melee = 2, .m_maxHitPoints = 7, .m_attacks = 1, .m_level = 1},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 5,
         .m_huntStyle = 3}};
    const char* GetGroupName() override { return "Unicorn"; }
};

// On each archer of Zana's Blessing: gone when all combat is over.
using HBlessedArcher = THelper<4282, 0,
                               TDieMinion<ON_ALL_COMBAT_OVER, kKillRemove,
                                          ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>;

// Two Hope archers join the group for its first combat.
class SZanasBlessing final
    : public TAddsRecruit<kHouseHopeBit, kClassArcher,
                          ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetRecruitGroup>> {
public:
    using TAddsRecruit::TAddsRecruit;
    KS_CARD_IDENTITY(453, "Zana's Blessing")
    KS_CARD_CLONE(SZanasBlessing)
    static constexpr int kArchers = 2;

    // The spell is gone before the archers come, so their square is taken first.
    WalkAnswerName OnBeginCombat() override {
        if (!TryBecomeActiveCopy())
            return kWalkNeutral;
        TCountedRef<CSpell> keep(this);
        m_square = GetSpellTargetSquare(this);
        DispelSpell(this, nullptr);
        for (int i = 0; i < kArchers; ++i)
            if (!AddRecruit())
                break;
        return kWalkNeutral;
    }
    CSquare* RecruitSquare(CPlayer*) override { return m_square; }
    void OnRecruitAdded(YDCreature* recruit) override {
        CastSpellOnMinion(CreateHelperById(HBlessedArcher::kId, GetController()), recruit, this, 0);
    }

private:
    CSquare* m_square = nullptr;
};

} // namespace

void RegisterVesHopeSpells() {
    RegisterSpellCreator(XZana::kId, CreateSpellOf<XZana>);
    RegisterHelperCreator(HZana::kId, CreateSpellOf<HZana>);
    RegisterSpellCreator(SChaliceOfHope::kId, CreateSpellOf<SChaliceOfHope>);
    RegisterSpellCreator(SCitizensMilitia::kId, CreateSpellOf<SCitizensMilitia>);
    RegisterSummoningCard<SUnicornHerd>();
    RegisterSpellCreator(SZanasBlessing::kId, CreateSpellOf<SZanasBlessing>);
    RegisterHelperCreator(HUnicornsBane::kId, CreateSpellOf<HUnicornsBane>);
    RegisterHelperCreator(HUnicornsCurse::kId, CreateSpellOf<HUnicornsCurse>);
    RegisterHelperCreator(HBlessedArcher::kId, CreateSpellOf<HBlessedArcher>);
}
