// The sphere Death of the card set Vessary.
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/facades/name_texts.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/damage_sweep_pave_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/vessary/vessary.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

constexpr int kDesertHelperId = 4118;

class HKhobaiRule;

// The hero keeps one rule on the world that tells it of every death; each death heals it by one while it
// is wounded, and unwounded it grows one maximum hit point for good and stands at its new maximum.
using HKhobaiHp =
    TAlterVary<32,
               TAlterRoot<TOneChild<HKhobaiRule, ESpell<YDCreatureSpell, kSpellTypeHero, kTargetRecruit>>>>;

class HKhobai final : public TCloneAs<HKhobai, THelper<4164, 0, TIsHero<HKhobaiHp>>> {
public:
    using TCloneAs::TCloneAs;

    void OnMinionDied() {
        YDCreature* hero = GetCreature();
        if (!hero || !hero->IsAlive())
            return;
        if (hero->GetWounds() > 0) {
            HealMinion(hero, 1);
            return;
        }
        Vary(1);
        HealMinion(hero, -1);
    }
};

// Made and cast only by the hero's helper: it hears the deaths of swordsmen, archers and monsters of every
// house and player.
class HKhobaiRule final
    : public TCloneAs<
          HKhobaiRule,
          THelper<4165, 0,
                  TTellsMother<HKhobai, TFuneral<kDeadOfAnyPlayer, kAllHousesMask, kClassAnyMinion, SIsTrue,
                                                 ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>>> {
public:
    using TCloneAs::TCloneAs;

    void OnFuneral(YDCreature*, YDCreature*) override {
        if (HKhobai* mother = GetTypedMother())
            mother->OnMinionDied();
    }
};

// The hero starts at one hit point.
class XKhobai final : public TAddHero<kHouseDeathBit, kClassSwordsman, HKhobai::kId,
                                      ESpell<CInfectiousCreatureSpell, kSpellTypeHero, kTargetRecruitGroup>,
                                      SCreaturePromote> {
public:
    using TAddHero::TAddHero;
    KS_CARD_IDENTITY(416, "Khobai")
    KS_CARD_CLONE(XKhobai)

    void OnRecruitAdded(YDCreature* recruit) override {
        TAddHero::OnRecruitAdded(recruit);
        SetMinionBaseHp(recruit, 1);
    }
};

class SDarkMinion final
    : public TAddRecruit<kHouseDeathBit, kClassSwordsman,
                         ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetRecruitGroup>> {
public:
    using TAddRecruit::TAddRecruit;
    KS_CARD_IDENTITY(406, "Dark Minion")
    KS_CARD_CLONE(SDarkMinion)
};

// On the sphinx: it walks the desert and leaves desert wherever it goes.
using HSandSphinx = THelper<
    4181, 0,
    TTerrainWalk<kWalkDesert, TPaveOnMove<kTerrainNone, kTerrainDesert,
                                          ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>>;

class SSandSphinx final
    : public THasHelper<
          kDesertHelperId,
          TPave<kPaveOnActivate, kTerrainDesert,
                TAddOneSpell<TMakeSpell<HSandSphinx::kId, kOwnTargetType>,
                             TCreateMonsterGroup<
                                 1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(444, "Sand Sphinx")
    static constexpr MonsterDefn kMonster = {
        kHouseDeath,
        kMonsterGroupRoams,
        {.m_melee = 2, .m_maxHitPoints = 12, .m_armor = 1, .m_attacks = 1, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 0,
         .m_priorityRule = 3,
         .m_huntRange = 5,
         .m_huntStyle = 1}};
};

// For three turns every minion it damages dies; then it dies itself.
class STouchOfDeath final
    : public TCheckReq<
          TCheckIsFriendly<1>,
          TCheckReq<
              TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
              TFinite2<3, TCallOnDealDamage<SIsTrue, SModalKill,
                                            ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>>>,
              kWalkNeutral, kWalkRefuse>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(445, "Touch of Death")

    // The minion is taken before the spell's end unbinds it, and the spell kept until the kill is done.
    void OnCommencePhase() override {
        TCountedRef<CSpell> keep(this);
        YDCreature* host = GetCreature();
        TCheckReq::OnCommencePhase();
        if (GetRemainingTurns() <= 0 && host && host->IsAlive())
            host->Kick(nullptr, this, 3);
    }
};

// Every turn start each living monster on the board takes a point of damage.
class SWildPlague final
    : public TApplyCommenceSquares<kChooseNobody, kGatherBoard, kSqGroup | kSqNoRecruitGroup,
                                   TApplyEachMinion<SIsTrue, TCreatureTouchCurHp<-1>>,
                                   ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>> {
public:
    using TApplyCommenceSquares::TApplyCommenceSquares;
    KS_CARD_IDENTITY(404, "Wild Plague")
};

} // namespace

void RegisterVesDeathSpells() {
    RegisterSpellCreator(XKhobai::kId, CreateSpellOf<XKhobai>);
    RegisterHelperCreator(HKhobai::kId, CreateSpellOf<HKhobai>);
    RegisterSpellCreator(SDarkMinion::kId, CreateSpellOf<SDarkMinion>);
    RegisterSummoningCard<SSandSphinx>();
    RegisterSpellCreator(STouchOfDeath::kId, CreateSpellOf<STouchOfDeath>);
    RegisterSpellCreator(SWildPlague::kId, CreateSpellOf<SWildPlague>);
    RegisterHelperCreator(HSandSphinx::kId, CreateSpellOf<HSandSphinx>);
}
