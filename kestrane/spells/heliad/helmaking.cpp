// The sphere Making of the card set Heliad.
#include <algorithm>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/group_relations.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/activatic_layers.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/aura_layers.h"
#include "kestrane/spells/_support/cast_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/damage_sweep_pave_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/hel_life_layers.h"
#include "kestrane/spells/_support/hel_making_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/life_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/occupant_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/relation_layers.h"
#include "kestrane/spells/_support/relations.h"
#include "kestrane/spells/_support/revolve_cost.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/heliad/heliad.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"

namespace {

// The game sound of a mine going off.
constexpr int kMineBlastSound = 39;
// Damage that no weapon deals.
constexpr int kBlastDamageFlags = 12;
// What a mine deals each minion: the base and the most a draw adds.
constexpr int kMineBaseDamage = 2;
constexpr int kMineExtraDamage = 4;
// The small monsters a toy factory makes.
constexpr int kCombustioneersId = 551;
// An arrow of the master fletcher's.
constexpr int kFletchedArrow = 8;

class SRangefinder;

// On each archer of the rangefinder's group: one more missile damage in the first round of a combat.
using HRangefinder =
    THelper<4321, 0,
            TTellsMother<SRangefinder,
                         TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassArcher>,
                                   TAlterRound<2, 1, 1,
                                               TAlterRoot<ESpell<CInfectiousCreatureSpell,
                                                                 kSpellTypeAlteration, kTargetRecruitGroup>>>,
                                   kWalkNeutral, kWalkRefuse>>>;

// An archer shoots one harder always, and its group's archers in the first round.
class SRangefinder final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassArcher>,
          TGroupMother<
              HRangefinder,
              TAlterFixed<2, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(874, "Rangefinder")
};

// No further structure spell may be cast on the structure.
class SDomedCity final
    : public TSquander<TCmpTT<kTargetStructure>, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TSquander::TSquander;
    KS_CARD_IDENTITY(875, "Domed City")
};

// The juggernaut climbs, clears and crushes to barren every square it enters, and shrugs off Unmaking spells.
using HJuggernaut = THelper<
    4320, 0,
    TSquander<TCmpAnd<TCmpHouse<kHouseUnmakingBit>, TCmpTT<kTargetMinion | kTargetGroup>>,
              TTerrainWalk<
                  kWalkClimbing,
                  TDispelOnMove<TPaveOnMove<kTerrainNone, kTerrainBarren,
                                            ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>>,
              kWalkNeutral, kWalkRefuse>>;

// Only on a mountain, which it crushes at once.
class SJuggernaut final
    : public TCheckReq<TCheckTerrain<kTerrainMountain, 1>,
                       TPave<kPaveOnActivate, kTerrainBarren,
                             TAddOneSpell<TMakeSpell<HJuggernaut::kId, kOwnTargetType>,
                                          TCreateMonsterGroup<
                                              kChooseNeutral, 1,
                                              THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(876, "Juggernaut")
    static constexpr MonsterDefn kMonster = {
        kHouseMaking,
        kMonsterGroupRoams,
        {.m_melee = 10, .m_maxHitPoints = 40, .m_armor = 1, .m_attacks = 1, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 8,
         .m_huntStyle = 3}};
};

// In its next combat every minion of the group loses its attacks every second round: archers from the
// first, the others from the second.
class SLooseBearings final
    : public TWhileFighting<TAlterEveryKthRound<
          4, -1000, -1, 2,
          TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetGroup>>>> {
public:
    using TWhileFighting::TWhileFighting;
    KS_CARD_IDENTITY(877, "Loose Bearings")
    KS_CARD_CLONE(SLooseBearings)
};

// No damage and no attacks until the end of the next combat.
using PCaught =
    TAlterFixed<1, -1000,
                TAlterFixed<2, -1000,
                            TAlterFixed<4, -1000,
                                        TAlterRoot<TWhileFighting<ESpell<
                                            YDCreatureSpell, kSpellTypeConjuration, kTargetMinion>>>>>>;

class SManCatcher;

// The enemy the man-catcher caught.
using HManCatcher = THelper<4323, 0, TTellsMother<SManCatcher, PCaught>>;

// A friendly minion holds still through its next combat, and so does the most damaging enemy it meets.
class SManCatcher final
    : public TCheckState<kSpellInHand | kSpellPlayed, TCheckIsFriendly<1>,
                         TGetEnemy<27, TOneChild<HManCatcher, PCaught>>, kWalkNeutral, kWalkRefuse> {
public:
    using TCheckState::TCheckState;
    KS_CARD_IDENTITY(878, "Man-Catcher")

    // The catch waits for the enemy.
    bool WantsChild() override { return false; }
    WalkAnswerName OnEnemyFound(CGroup*, CGroup* enemy, CSquare*) override {
        TCountedRef<CSpell> keep(this);
        YDCreature* caught = GroupMinionWithMost(
            enemy, [](YDCreature* m) { return m->GetCombatDamage(); }, nullptr);
        if (caught)
            if (CSpell* child = MakeChild())
                CastSpellOnMinion(child, caught, this, 0);
        return kWalkNeutral;
    }
};

// An archer's arrows fly better.
using HMasterFletcher =
    THelper<4322, 879,
            TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassArcher>,
                      TAlterMask<64, kWeaponMissile, kFletchedArrow,
                                 TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>,
                      kWalkNeutral, kWalkRefuse>>;

// Every recruit trained at the structure gets the fletcher's arrows.
class SMasterFletcher final
    : public TEquipTrainee<HMasterFletcher::kId, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>> {
public:
    using TEquipTrainee::TEquipTrainee;
    KS_CARD_IDENTITY(879, "Master Fletcher")
};

// Armed two turns after it is laid, it blasts the first group on or into its square, and is gone.
class SMinefield final
    : public TActivatic<2, TGetsOccupant<ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>> {
public:
    using TActivatic::TActivatic;
    KS_CARD_IDENTITY(880, "Minefield")

    std::string GetQuantityLabel(int& value) const override {
        value = std::max(GetCountdown(), 0);
        return TurnsUntilActivatedLabel();
    }
    void OnActivatic() override { m_occupantOn = true; }
    // The mine is gone before its damage is dealt.
    void OnOccupant(CGroup* group) override {
        TCountedRef<CSpell> keep(this);
        PlayGameSound(this, kMineBlastSound);
        DispelSpell(this, nullptr);
        DamageGroupMinions(group, kMineBaseDamage, kMineExtraDamage, this, nullptr, kBlastDamageFlags);
    }
};

// Swordsmen and archers standing on the mountain, whoever's, have one more level.
class SStronghold final
    : public TCheckReq<TCheckTerrain<kTerrainMountain, 1>,
                       TAlterTheirsIf<16, 1, TMinionHouse<kAllHousesMask, kClassAnyRecruit>,
                                      TAlterRoot<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(881, "Stronghold")
};

// Next to a town of the caster's: one Combustioneer a turn for as many turns as its cost adds up to.
class SToyFactory final
    : public TCheckReq<
          TCheckAdjIter<TCheckStructureWhose<kMatchSame>, kGatherAdjacent, 0, 1, 1>,
          TFiniteRevolveCost<1, 10, THasSeed<ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(882, "Toy Factory")

    void OnFiniteTick() override { CreateSpellOnSpellSquare(this, kCombustioneersId, 0, GetSeed(), 1); }
};

// On a group next to a town of the caster's: one random minion of it dies. The spell spreads to one
// minion only, so one cast kills once.
class STrebuchet final
    : public TCheckReq<TCheckAdjIter<TCheckStructureWhose<kMatchSame>, kGatherAdjacent, 0, 1, 1>,
                       ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup>, kWalkNeutral,
                       kWalkRefuse> {
public:
    explicit STrebuchet(CPlayer* owner) : TCheckReq(owner) { SetInfectiousFlag(true); }
    KS_CARD_IDENTITY(883, "Trebuchet")
    KS_CARD_CLONE(STrebuchet)

    void Activate() override {
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        if (!KS_CHECK(group != nullptr))
            return;
        TCountedRef<CSpell> keep(this);
        if (YDCreature* victim = RandomMinionOfGroup(group, kAllHousesMask, kClassAnyMinion, nullptr))
            victim->Kick(nullptr, this, kKillInCombat);
    }
};

// A swordsman's melee damage doubles as it stands at casting, but it strikes only every second round.
class SWarhammer final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
          TAlterVary<
              1, TAlterEveryKthRound<
                     4, -1000, 1, 2,
                     TAlterRoot<TWeaponArt<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(884, "Warhammer")

    std::string GetArtName() override {
        static const std::string name = "warhammer";
        return name;
    }
    void Activate() override {
        TCheckReq::Activate();
        YDCreature* minion = GetCreature();
        if (!KS_CHECK(minion != nullptr))
            return;
        Vary(std::max(0, minion->GetMeleeDamage()) - GetVaryAmount());
    }
};

} // namespace

void RegisterHelMakingSpells() {
    RegisterSpellCreator(SDomedCity::kId, CreateSpellOf<SDomedCity>);
    RegisterSummoningCard<SJuggernaut>();
    RegisterSpellCreator(SLooseBearings::kId, CreateSpellOf<SLooseBearings>);
    RegisterSpellCreator(SManCatcher::kId, CreateSpellOf<SManCatcher>);
    RegisterSpellCreator(SMasterFletcher::kId, CreateSpellOf<SMasterFletcher>);
    RegisterSpellCreator(SMinefield::kId, CreateSpellOf<SMinefield>);
    RegisterSpellCreator(SRangefinder::kId, CreateSpellOf<SRangefinder>);
    RegisterSpellCreator(SStronghold::kId, CreateSpellOf<SStronghold>);
    RegisterSpellCreator(SToyFactory::kId, CreateSpellOf<SToyFactory>);
    RegisterSpellCreator(STrebuchet::kId, CreateSpellOf<STrebuchet>);
    RegisterSpellCreator(SWarhammer::kId, CreateSpellOf<SWarhammer>);
    RegisterHelperCreator(HMasterFletcher::kId, CreateSpellOf<HMasterFletcher>);
    RegisterHelperCreator(HJuggernaut::kId, CreateSpellOf<HJuggernaut>);
}
