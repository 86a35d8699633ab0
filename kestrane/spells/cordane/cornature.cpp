// The sphere Nature of the card set Cordane.
#include <new>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/minion_kinds.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/create_facade.h"
#include "kestrane/facades/name_texts.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/_support/tile_chance_stats.h"
#include "kestrane/spells/cordane/cordane.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

// Damage that the cover sends back, or any spell's damage: never sent back again.
constexpr int kSpellDamageBit = 4;
constexpr int kWeaponBits = kWeaponHand | kWeaponMissile;
constexpr int kReflectedDamage = 12;

class HBellwetherWard;

// The bell on the bellwether: it makes no attacks, looks like a cow, and wards its whole group.
class HBellwether final
    : public TCloneAs<
          HBellwether,
          THelper<4230, 0,
                  TGroupMother<
                      HBellwetherWard,
                      TCardArt<TTileArt<TWeaponArt<TAlterFixed<
                          1, -1000,
                          TAlterFixed<2, -1000,
                                      TAlterFixed<4, -1000,
                                                  TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration,
                                                                    kTargetRecruit>>>>>>>>>>> {
public:
    using TCloneAs::TCloneAs;
    std::string GetTileFolder() override { return "cow"; }
};

// On every minion of the bellwether's group: a group spell of the other side is turned away.
class HBellwetherWard final
    : public TCloneAs<
          HBellwetherWard,
          THelper<4231, 0,
                  TTellsMother<HBellwether, TSquander<TCmpAnd<TCmpOwner<kMatchOther>, TCmpTT<kTargetGroup>>,
                                                      ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration,
                                                             kTargetRecruitGroup>,
                                                      kWalkNeutral, kWalkRefuse>>>> {
public:
    using TCloneAs::TCloneAs;
};

// A harmless Nature swordsman joins the group and carries the bell.
class SBellwether final
    : public TAddRecruit<kHouseNatureBit, kClassSwordsman,
                         ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetRecruitGroup>> {
public:
    using TAddRecruit::TAddRecruit;
    KS_CARD_IDENTITY(512, "Bellwether")
    KS_CARD_CLONE(SBellwether)
    void OnRecruitAdded(YDCreature* recruit) override {
        RemoveNationAbility(recruit);
        recruit->BaseStats().m_melee = 0;
        recruit->SetLevel(0);
        recruit->SetArmor(0);
        SetMinionBaseHp(recruit, kBellwetherHitPoints);
        CastSpellOnMinion(new (std::nothrow) HBellwether(GetController()), recruit, this, 0);
    }

private:
    static constexpr int kBellwetherHitPoints = 10;
};

// Three small neutral guards on the square.
class SGoldcaps final
    : public TCreateMonsterGroup<kChooseNeutral, 3,
                                 THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>> {
public:
    using TCreateMonsterGroup::TCreateMonsterGroup;
    KS_CARD_IDENTITY(566, "Goldcaps")
    static constexpr MonsterDefn kMonster = {kHouseNature,
                                             kMonsterGroupGuards,
                                             {.m_melee = 1, .m_maxHitPoints = 3},
                                             {.m_spare = 2,
                                              .m_moveRange = 1,
                                              .m_preyKinds = 1,
                                              .m_hostility = 3,
                                              .m_largestPrey = 8,
                                              .m_priorityRule = 5,
                                              .m_huntRange = 5,
                                              .m_huntStyle = 3}};
};

// The dragon swims, never moves, takes one Abomination recruit of each enemy it meets and is gone at the
// next turn.
class HJadeDragon final
    : public TCloneAs<
          HJadeDragon,
          THelper<
              4228, 0,
              TNameIdArt<TTerrainWalk<kWalkSwimming, TCantMove<ESpell<YDCreatureSpell, kSpellTypeAlteration,
                                                                      kTargetMonster>>>>>> {
public:
    using TCloneAs::TCloneAs;
    WalkAnswerName OnBeginCombat() override {
        TCountedRef<CSpell> keep(this);
        YDCreature* dragon = GetCreature();
        if (YDCreature* prey =
                dragon ? RandomMinionOfEnemyGroup(dragon, kHouseAbominationBit, kClassAnyRecruit) : nullptr)
            KillMinionBySpell(this, prey, dragon, nullptr, nullptr);
        return kWalkNeutral;
    }
    void OnCommencePhase() override {
        TCountedRef<CSpell> keep(this); // the dragon's death ends this helper
        if (YDCreature* dragon = GetCreature()) {
            const SAttachMode removed(0, kKillRemove);
            KillMinionBySpell(this, dragon, nullptr, &removed, nullptr);
        }
    }
};

// The dragon's square turns to water after it is summoned.
class SJadeDragon final
    : public THasHelper<
          HWater::kId,
          TPave<kPaveOnActivate, kTerrainWater,
                TAddOneSpell<
                    TMakeSpell<HJadeDragon::kId, kOwnTargetType>,
                    TCreateMonsterGroup<kChooseTargetController, 1,
                                        THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(565, "Jade Dragon")
    static constexpr MonsterDefn kMonster = {
        kHouseNature,
        0, // a computer group, as kMonsterGroupRoams
        {.m_melee = 4, .m_maxHitPoints = 15, .m_armor = 1, .m_attacks = 2, .m_level = 2},
        {.m_spare = 0,
         .m_moveRange = 0,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 0,
         .m_priorityRule = 9,
         .m_huntRange = 0,
         .m_huntStyle = 0}};
};

// The recruit strikes no blow and takes none for one combat; an Abomination striker gets its own blow back.
class SProtectiveCover final
    : public TAlterFixed<
          1, -1000,
          TAlterFixed<2, -1000,
                      TAlterFixed<4, -1000,
                                  TAlterRoot<TWhileFighting<
                                      ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>>>>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(571, "Protective Cover")
    void AlterOwnDamageTaken(YDCreature* source, int* damage, int flags) override {
        TAlterFixed::AlterOwnDamageTaken(source, damage, flags);
        if (!source || !damage || (flags & kSpellDamageBit) != 0 || (flags & kWeaponBits) == 0)
            return;
        if (source->GetHouse() == kHouseAbominationBit) {
            TCountedRef<CSpell> keep(this); // the blow sent back may end the fight, and this spell with it
            source->Ding(GetCreature(), this, *damage, kReflectedDamage);
        }
        *damage = 0;
    }
};

// Each minion of the group loses its nation's ability while it carries the revellers' copy.
class SRevelers final : public ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup> {
public:
    using ESpell::ESpell;
    KS_CARD_IDENTITY(567, "Revelers")
    KS_CARD_CLONE(SRevelers)
    void Activate() override {
        ESpell::Activate();
        RemoveNationAbility(GetCreature());
    }
    void Deactivate() override {
        YDCreature* minion = GetCreature();
        // The game's teardown takes its spells down too; nothing is handed back then.
        const bool running = Game() && !Game()->IsGameClosing();
        if (running && minion && minion->IsAlive() && !minion->FindSpell(kNationAbilityHelper))
            CastSpellOnMinion(CreateHelperById(kNationAbilityHelper, GetController()), minion, nullptr, 0);
        ESpell::Deactivate();
    }
};

class SSeedOnTheWind final
    : public TPaveArea<kGatherBlock, kTerrainForest, ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>> {
public:
    using TPaveArea::TPaveArea;
    KS_CARD_IDENTITY(569, "Seed on the Wind")
};

// The terrain that spells gave the square is blown onto a random neighbour; the square is left barren.
class STornado final
    : public TPave<kPaveOnActivate, kTerrainBarren, ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>> {
public:
    using TPave::TPave;
    KS_CARD_IDENTITY(570, "Tornado")
    void Activate() override {
        TCountedRef<CSpell> keep(this);
        CSquare* own = GetSquare();
        if (CGameContext* game = Game(); own && game) {
            const int kind = own->GetTerrainOverride();
            CSquare* blown =
                PickRandomSquareByType(*game, kGatherAdjacent, own, kSqNoStructure | kSqNoFootprint, nullptr);
            if (blown && blown->GetTerrainOverride() != kind)
                SetSquareTerrain(blown, kind, GetController(), 1, false);
        }
        TPave::Activate();
    }
};

} // namespace

void RegisterCorNatureSpells() {
    RegisterSpellCreator(SBellwether::kId, CreateSpellOf<SBellwether>);
    RegisterSummoningCard<SGoldcaps>();
    RegisterSummoningCard<SJadeDragon>();
    RegisterSpellCreator(SProtectiveCover::kId, CreateSpellOf<SProtectiveCover>);
    RegisterSpellCreator(SRevelers::kId, CreateSpellOf<SRevelers>);
    RegisterSpellCreator(SSeedOnTheWind::kId, CreateSpellOf<SSeedOnTheWind>);
    RegisterSpellCreator(STornado::kId, CreateSpellOf<STornado>);
    RegisterHelperCreator(HJadeDragon::kId, CreateSpellOf<HJadeDragon>);
}
