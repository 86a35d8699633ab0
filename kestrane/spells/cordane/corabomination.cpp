// The sphere Abomination of the card set Cordane.
#include <new>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/abomination_layers.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/expiry_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/life_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/relations.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/touch_layers.h"
#include "kestrane/spells/cordane/cordane.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/sounds.h"

namespace {

constexpr int kLightningBoltId = 75;

// On the Volgaris monster: at every combat start a Lightning Bolt, its card shown, on a random minion of the
// enemy group.
using HVolgarisBolt =
    THelper<4195, 0,
            TCastOnBeginCombat<SIsTrue, SCastRandom, TMakeSpell<kLightningBoltId, kOwnTargetType>,
                               ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>;

// An unhurt friendly monster group dies whole, and one Volgaris stands in its place.
class SVolgaris final
    : public TCheckReq<
          TCheckIsFriendly<1>,
          TCheckReq<TCheckIsDamaged<0>,
                    TDieGroup<4, TAddOneSpell<TMakeSpell<HVolgarisBolt::kId, kOwnTargetType>,
                                              TCreateMonsterGroup<1, 1,
                                                                  THasSeed<ESpell<CInfectiousCreatureSpell,
                                                                                  kSpellTypeSummoning,
                                                                                  kTargetMonsterGroup>>>>>,
                    kWalkNeutral, kWalkRefuse>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(501, "Volgaris")
    KS_CARD_CLONE(SVolgaris)
    static constexpr MonsterDefn kMonster = {
        kHouseAbomination,
        kMonsterGroupRoams,
        {.m_melee = 4, .m_maxHitPoints = 20, .m_armor = 1, .m_attacks = 2, .m_level = 2},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 12,
         .m_huntStyle = 3}};
};

// Summons one Husk, of the art id it takes from the Husks card, on its square; the Husk carries the marker
// that lets monster groups join (registered with the framework's helpers).
using HHuskSpawner = THelper<
    4243, 0,
    TAddOneSpell<TMakeSpell<kMergeMarkerHelper, kOwnTargetType>,
                 TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>>;

// The square turns barren; a Husk rises there every second turn while no recruits come, and no nature spell
// lands on the square.
class SHusks final
    : public TPeriodic<
          2, TPave<kPaveOnActivate, kTerrainBarren,
                   TSquander<TCmpAnd<TCmpHouse<kHouseNatureBit>, TCmpTT<kTargetSquare>>,
                             TCheckState<kSpellInPlay, TCheckTerrain<kTerrainBarren, 1>,
                                         THasSeed<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>,
                                         kWalkNeutral, kWalkRefuse>,
                             kWalkNeutral, kWalkRefuse>>> {
public:
    using TPeriodic::TPeriodic;
    KS_CARD_IDENTITY(502, "Husks")
    static constexpr MonsterDefn kMonster = {kHouseAbomination,
                                             kMonsterGroupRoams,
                                             {.m_melee = 3, .m_maxHitPoints = 7, .m_attacks = 1},
                                             {.m_spare = -1,
                                              .m_moveRange = 1,
                                              .m_preyKinds = 3,
                                              .m_hostility = 1,
                                              .m_largestPrey = 8,
                                              .m_priorityRule = 3,
                                              .m_huntRange = 5,
                                              .m_huntStyle = 3}};

    void OnPeriod() override { CreateSpellOnSpellSquare(this, kId, HHuskSpawner::kId, GetSeed(), 0); }

    void OnEnter(CGroup* group, CSquare* square) override {
        TPeriodic::OnEnter(group, square);
        YDCreature* first = group ? group->GetFirstMinion() : nullptr;
        if (!MinionIsKind(first, kAllHousesMask, kClassAnyRecruit))
            return;
        TCountedRef<CSpell> keep(this);
        DispelSpell(this, nullptr);
    }
};

// On the Sawbones recruit: after each combat it saws up its most wounded mate and the whole group is healed.
class HSawbones final
    : public TCloneAs<
          HSawbones,
          THelper<
              4232, 0,
              TCardArt<TWeaponArt<TDines<SOtherMustBeDamaged,
                                         ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>>> {
public:
    using TCloneAs::TCloneAs;

    int DinesSound() override { return kSoundAbominationSaws; }
    std::string GetArtName() override {
        static const std::string name = "saw";
        return name;
    }

    void OnEndCombat() override {
        TCloneAs::OnEndCombat();
        TCountedRef<CSpell> keep(this);
        YDCreature* own = GetCreature();
        if (!Dine(2) || !own)
            return;
        CGroup* group = own->GetGroup();
        for (YDCreature* m = group ? group->GetFirstMinion() : nullptr; m; m = m->GetNext())
            HealMinion(m, -1);
    }
};

// One Abomination swordsman joins the group, with the saw.
class SSawbones final
    : public TAddRecruit<kHouseAbominationBit, kClassSwordsman,
                         ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetRecruitGroup>> {
public:
    using TAddRecruit::TAddRecruit;
    KS_CARD_IDENTITY(503, "Sawbones")
    KS_CARD_CLONE(SSawbones)

    void OnRecruitAdded(YDCreature* recruit) override {
        auto* saw = new (std::nothrow) HSawbones(GetController());
        if (saw)
            CastSpellOnMinion(saw, recruit, this, 0);
    }
};

// Every monster on the board dies.
class SPutrefaction final
    : public TApplyToSquares<
          kChooseNobody, kGatherBoard, kSqGroup | kSqNoRecruitGroup,
          TApplyEachMinion<TMinionHouse<kAllHousesMask, kClassMonster>, TKicksTheBucket<1>>,
          ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TApplyToSquares::TApplyToSquares;
    KS_CARD_IDENTITY(504, "Putrefaction")
};

// Novices trained anywhere are Abomination novices.
class SDjibarisLegacy final
    : public TAlterNoviceNation<kHouseAbominationBit, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>> {
public:
    using TAlterNoviceNation::TAlterNoviceNation;
    KS_CARD_IDENTITY(505, "Djibari's Legacy")
};

// The caster's town, or anybody's colony, is destroyed and its square left barren.
class SGogarsWrath final
    : public TCheckReq<TCheckOr<TCheckStructureWhose<kMatchSame>, TCheckStructure<0, 1>>,
                       TPave<kPaveOnActivate, kTerrainBarren,
                             TModifyStructure<kStructureDispelColony | kStructureDestroy, kStructureAffect,
                                              kStructureNoAction,
                                              ESpell<CSpell, kSpellTypeManifestation, kTargetStructure>>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(506, "Gogar's Wrath")
};

// A point more melee and missile damage, and another of each against a Nature recruit.
class SBiliousRage final
    : public TAlterFixed<
          1, 1,
          TAlterFixed<
              2, 1,
              TAlterIf<
                  1, 1, TVictimMinionHouse<kHouseNatureBit, kClassAnyRecruit>,
                  TAlterIf<2, 1, TVictimMinionHouse<kHouseNatureBit, kClassAnyRecruit>,
                           TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(507, "Bilious Rage")
};

} // namespace

void RegisterCorAbominationSpells() {
    RegisterSpellCreator(SBiliousRage::kId, CreateSpellOf<SBiliousRage>);
    RegisterSpellCreator(SDjibarisLegacy::kId, CreateSpellOf<SDjibarisLegacy>);
    RegisterSpellCreator(SGogarsWrath::kId, CreateSpellOf<SGogarsWrath>);
    RegisterSummoningCard<SHusks>();
    RegisterSpellCreator(SPutrefaction::kId, CreateSpellOf<SPutrefaction>);
    RegisterSpellCreator(SSawbones::kId, CreateSpellOf<SSawbones>);
    RegisterSummoningCard<SVolgaris>();
    RegisterHelperCreator(HHuskSpawner::kId, CreateSpellOf<HHuskSpawner>);
    // Made by id without its card, the spawner still raises Husks.
    RegisterMonsterDefn(HHuskSpawner::kId, SHusks::kMonster);
    RegisterHelperCreator(HVolgarisBolt::kId, CreateSpellOf<HVolgarisBolt>);
}
