// The sphere Life of the card set Cordane.
#include <iterator>
#include <new>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/board_corner_art.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/child_sequence_mana.h"
#include "kestrane/spells/_support/combat_hopping.h"
#include "kestrane/spells/_support/combat_start_cast.h"
#include "kestrane/spells/_support/create_relation.h"
#include "kestrane/spells/_support/death_layers.h"
#include "kestrane/spells/_support/despair_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hop_square_pickers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/life_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/relation_checks.h"
#include "kestrane/spells/_support/relations.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/cordane/cordane.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_ids.h"

namespace {

// While it lies on the world, no other world spell may be cast; its picture holds the upper right corner.
class SAdrielsGlamour final
    : public TFinite2<
          5, TBoardArt<2, kArtSidesAll,
                       TSquander<TCmpTT<kTargetWorld>, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>,
                                 kWalkNeutral, kWalkRefuse>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(548, "Adriel's Glamour")
    const std::string& GetBoardArt() override {
        static const std::string art = "board_UR_void";
        return art;
    }
    // The world's entry of the group bar shows another picture while the spell lies there: an entry showing
    // it is selected again when the spell comes and when it goes.
    void Activate() override {
        TFinite2::Activate();
        RefreshGlobeEntry();
    }
    void OnFiniteExpired() override { RefreshGlobeEntry(); }

private:
    static constexpr int kWorldEntry = 9;
    void RefreshGlobeEntry() {
        IKSUI* ui = UI();
        if (ui && ui->GetGroupBarEntry() == kWorldEntry)
            ui->GroupBarSelect(kWorldEntry);
    }
};

// +4 melee damage against Death: a recruit of the house or a monster of its kind.
using HArboriad =
    THelper<4212, 0,
            TAlterIf<1, 4, TVictimMinionHouse<kHouseDeathBit, kClassAnyMinion>,
                     TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>>;

// Free forest squares: the tree folk's only ground.
constexpr uint32_t kForestSquares = 0x800;

// Two tree folk that live off the board and step onto a free forest for each combat.
class SArboriads final
    : public TCombatHopper<
          TPickByPriority<THopTerrain<kForestSquares>, kSqNoMonsterGroup>,
          TAddOneSpell<TMakeSpell<HArboriad::kId, kOwnTargetType>,
                       TCreateMonsterGroup<kChooseTargetController, 2,
                                           THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetWorld>>>>> {
public:
    using TCombatHopper::TCombatHopper;
    KS_CARD_IDENTITY(543, "Arboriads")
    static constexpr MonsterDefn kMonster = {
        kHouseLife,
        3, // stays put, as kMonsterGroupRoams
        {.m_melee = 3, .m_maxHitPoints = 7, .m_armor = 1, .m_attacks = 1, .m_level = 1},
        {.m_spare = 0,
         .m_moveRange = 0,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 5,
         .m_huntRange = 0,
         .m_huntStyle = 0}};
};

// Armour + 1, and one less damage from plain recruits: those that carry no card enchantment.
class SFiligreedArmor final
    : public TAlterFixed<8, 1,
                         TAlterRoot<TAlterDamageIf<
                             -1, TIsAnd<TMinionHouse<kAllHousesMask, kClassAnyRecruit>, TIsEnchanted<0>>,
                             ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(547, "Filigreed Armor")
};

// --- Golden Grove: three stages, then a mana for whoever holds the square ---

class SGoldenGrove;
using HGroveStage = TTellsMother<SGoldenGrove, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>;

// The first stage: the square keeps the terrain of no spell.
using HGoldenGrove1 =
    THelper<4286, 0, TCheckReq<TCheckTerrain<kTerrainPlains, 1>, HGroveStage, kWalkNeutral, kWalkRefuse>>;

// The second stage: the young grove shows.
class HGoldenGrove2 final
    : public TCloneAs<
          HGoldenGrove2,
          THelper<4287, 0,
                  TCheckReq<TCheckTerrain<kTerrainPlains, 1>, HGroveStage, kWalkNeutral, kWalkRefuse>>> {
public:
    using TCloneAs::TCloneAs;
    bool GetSquareArt(std::string& file) const override {
        file = "squares\\golden grove\\gg1.bmp";
        return true;
    }
};

// The grown grove: its square becomes a forest, and it stands only while the square is one.
class HGoldenGrove3 final
    : public TCloneAs<HGoldenGrove3, THelper<4288, 0,
                                             TPave<kPaveOnActivate, kTerrainForest,
                                                   TCheckState<kSpellInPlay, TCheckTerrain<kTerrainForest, 1>,
                                                               HGroveStage, kWalkNeutral, kWalkRefuse>>>> {
public:
    using TCloneAs::TCloneAs;
    bool GetSquareArt(std::string& file) const override {
        file = "squares\\golden grove\\gg2.bmp";
        return true;
    }
};

constexpr EnumHelperId kGroveStages[] = {EnumHelperId(HGoldenGrove1::kId), EnumHelperId(HGoldenGrove1::kId),
                                         EnumHelperId(HGoldenGrove2::kId), EnumHelperId(HGoldenGrove3::kId)};

// Monsters may not enter, nothing may be summoned there; once grown, the grove gives one mana a turn to the
// player who holds its square (its caster while nobody has stood there).
class SGoldenGrove final
    : public THasHelper<
          HForest::kId,
          TCheckState<
              kSpellInHand | kSpellPlayed, TCheckTerrain<kTerrainPlains, 1>,
              TSquander<TCmpST<kSpellTypeSummoning>,
                        TCantEnter<TTestGroup<kMatchAny, kClassMonster>,
                                   TCapturableMana<TSeqOneChild<
                                       HGoldenGrove1, const EnumHelperId*,
                                       TTallArt<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>>>,
                        kWalkNeutral, kWalkRefuse>,
              kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(546, "Golden Grove")

    const EnumHelperId* GetChildSequence() override { return std::begin(kGroveStages); }
    const EnumHelperId* GetChildSequenceEnd() override { return std::end(kGroveStages); }
    // Each stage stands on the grove's square.
    CSpell* CreateChild() override {
        CSpell* child = THasHelper::CreateChild();
        if (child)
            child->SetSquare(GetSquare());
        return child;
    }
    bool GetSquareArt(std::string& file) const override {
        if (CSpell* child = GetChild())
            return child->GetSquareArt(file);
        return THasHelper::GetSquareArt(file);
    }
    // The stage in play answers for the grove.
    WalkAnswerName CheckRequirementOn(CSpellTarget* candidate) override {
        if (CSpell* child = GetChild())
            return child->CheckRequirementOn(candidate);
        return THasHelper::CheckRequirementOn(candidate);
    }
    void OnCommencePhase() override {
        TCountedRef<CSpell> keep(this); // a stage's leaving may let go of its mother
        AdvanceChildSequence();
        CSpell* child = GetChild();
        if (child && child->GetId() == HGoldenGrove3::kId)
            CaptureBySquareHolder(GetController());
    }
};

// --- Questing Beast: a quest target for a group, and a level for each quester who meets it ---

constexpr int kQuestTargetPactId = 4213;
// Where the quest target appears: a free square that is no water, mountain, volcano, void or swamp.
constexpr int kQuestSquares =
    static_cast<int>(kSqNoGroup | kSqNoStructure | kSqExcludeTerrain | kSqNoFootprint | 0x40000 /* water */ |
                     0x4000 /* mountain */ | 0x20000 /* volcano */ | 0x80000 /* void */ | 0x2000 /* swamp */);
// Beside the target (distance kind 4).
constexpr int kHuntBeside = 4;
constexpr int kPactDispels = 1;
constexpr int kKickedByItsSpell = 4;

// The questers' side: they hunt the target on their own until it is gone.
using HQuester = THelper<
    4214, 544,
    TRealshift<TInstallBot<
        2, TAlterHunterTargeting<4214, kHuntBeside,
                                 TSuicidePactRelation<kQuestTargetPactId, kPactDispels,
                                                      ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration,
                                                             kTargetRecruitGroup>>>>>>;

// The quest target: one monster on a square of its own.
using HQuestTarget = THelper<
    4247, 0,
    TCreateMonsterGroup<kChooseNeutral, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>;

// A minion of the questers' group (the partner of the target's relation).
struct SIsQuester_ {
    bool operator()(const CSpell* source, YDCreature* minion) const {
        const auto* pact = dynamic_cast<const IPactRelation*>(source);
        return pact && minion && pact->GetPartner() && minion->GetGroup() == pact->GetPartner();
    }
};

// The target's side: in its first combat every quester it meets gains a level, and the target is gone.
class HQuestingBeast final
    : public TCloneAs<
          HQuestingBeast,
          THelper<kQuestTargetPactId, 0,
                  TSuicidePactRelation<
                      HQuester::kId, kPactDispels,
                      TCastIterBeginCombat<SIsQuester_, SCastAlways,
                                           TSetNData<TMakeSpell<HLevelByQuantity::kId, kOwnTargetType>, 1>,
                                           TDiesGroup<kKickedByItsSpell,
                                                      ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration,
                                                             kTargetMonsterGroup>>>>>> {
public:
    using TCloneAs::TCloneAs;
    WalkAnswerName OnEnemyFound(CGroup* own, CGroup* enemy, CSquare* square) override {
        TCountedRef<CSpell> keep(this); // its group's end ends it
        ShowSpellCard(this, nullptr);
        TCloneAs::OnEnemyFound(own, enemy, square);
        KillGroup();
        return kWalkRefuse;
    }
};

// Sends a recruit group of its player after a quest target made on a random square.
class SQuestingBeast final
    : public THasHelper<
          HQuester::kId,
          TCheckReq<TCheckGroupHasSpell<HQuester::kId, 0>,
                    TCreateRelation<HQuestTarget::kId, kQuestSquares, kGatherBoard, HQuestingBeast, HQuester,
                                    THasSeed<ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration,
                                                    kTargetRecruitGroup>>>,
                    kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(544, "Questing Beast")
    KS_CARD_CLONE(SQuestingBeast)
    // The quest target.
    static constexpr MonsterDefn kMonster = {
        kHouseLife,
        kMonsterGroupRoams,
        {.m_melee = 3, .m_maxHitPoints = 6, .m_armor = 1, .m_attacks = 1, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 0,
         .m_priorityRule = 5,
         .m_huntRange = 8,
         .m_huntStyle = 3}};
    // The same monster under the helper that makes it, should it be cast without the card's art.
    static constexpr SMonsterRow kMoreMonsters[] = {{HQuestTarget::kId, kMonster}};
};

// An archer's missiles strike one harder for every card enchantment laid on it after this one.
class SSeelieChampion final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassArcher>,
          TCountVisible<kSpellTypeAlteration, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(545, "Seelie Champion")
    void AlterOwnMissileWeaponDamage(int* value) override {
        TCheckReq::AlterOwnMissileWeaponDamage(value);
        if (value)
            *value += GetCount();
    }
};

// The yeoman's first missile strike on a Death recruit kills it, once.
class HYeoman final
    : public TCloneAs<HYeoman,
                      THelper<4289, 549,
                              TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassArcher>,
                                        ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>,
                                        kWalkNeutral, kWalkRefuse>>> {
public:
    using TCloneAs::TCloneAs;
    void OnStrikeEnemy(YDCreature* enemy) override {
        YDCreature* own = GetCreature();
        if (!own || !enemy || (own->GetWeaponFlavor(0) & kWeaponMissile) == 0)
            return;
        if (!MinionIsKind(enemy, kHouseDeathBit, kClassAnyRecruit))
            return;
        TCountedRef<CSpell> keep(this);
        KillMinionBySpell(this, enemy, own, nullptr, nullptr);
        if (!enemy->IsAlive())
            Dispel();
    }
};

// An archer: missile damage + 1 that pierces armour, and the yeoman's strike on Death.
class SYeoman final
    : public THasHelper<
          HYeoman::kId,
          TCheckReq<
              TCheckMinionHouse<kAllHousesMask, kClassArcher>,
              TAlterFixed<
                  2, 1,
                  TAlterMask<64, kWeaponMissile, 12,
                             TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>,
              kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(549, "Yeoman")
    void Activate() override {
        if (CSpell* helper = CreateHelperById(HYeoman::kId, GetController()))
            CastSpellOnMinion(helper, GetCreature(), this, 0);
    }
};

} // namespace

void RegisterCorLifeSpells() {
    RegisterSpellCreator(SAdrielsGlamour::kId, CreateSpellOf<SAdrielsGlamour>);
    RegisterSummoningCard<SArboriads>();
    RegisterSpellCreator(SFiligreedArmor::kId, CreateSpellOf<SFiligreedArmor>);
    RegisterSpellCreator(SGoldenGrove::kId, CreateSpellOf<SGoldenGrove>);
    RegisterSummoningCard<SQuestingBeast>();
    RegisterSpellCreator(SSeelieChampion::kId, CreateSpellOf<SSeelieChampion>);
    RegisterSpellCreator(SYeoman::kId, CreateSpellOf<SYeoman>);
    RegisterHelperCreator(HArboriad::kId, CreateSpellOf<HArboriad>);
    RegisterHelperCreator(HGoldenGrove1::kId, CreateSpellOf<HGoldenGrove1>);
    RegisterHelperCreator(HGoldenGrove2::kId, CreateSpellOf<HGoldenGrove2>);
    RegisterHelperCreator(HGoldenGrove3::kId, CreateSpellOf<HGoldenGrove3>);
    RegisterHelperCreator(HQuestTarget::kId, CreateSpellOf<HQuestTarget>);
    RegisterHelperCreator(HQuester::kId, CreateSpellOf<HQuester>);
    RegisterHelperCreator(HYeoman::kId, CreateSpellOf<HYeoman>);
}
