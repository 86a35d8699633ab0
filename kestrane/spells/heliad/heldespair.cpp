// The sphere Despair of the card set Heliad.
#include <map>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/deal_damage_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/expiry_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/hel_despair_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/revhelper.h"
#include "kestrane/spells/_support/structure_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/unmaking_layers.h"
#include "kestrane/spells/heliad/heliad.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"

namespace {

// Spell damage of these cards: kind 12, past the armour.
constexpr int kDespairDamageFlags = 12;

// At every turn the wounds of the minion become lost maximum hit points.
class SAtrophy final
    : public TPeriodic<
          1,
          TAlterVary<32, TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>>> {
public:
    using TPeriodic::TPeriodic;
    KS_CARD_IDENTITY(831, "Atrophy")
    KS_CARD_CLONE(SAtrophy)

    void OnPeriod() override {
        if (YDCreature* minion = GetCreature())
            Vary(-minion->GetWounds());
    }
};

// One damage, and one more for every alteration card the recruit carries.
class SBacklash final : public ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit> {
public:
    using ESpell::ESpell;
    KS_CARD_IDENTITY(832, "Backlash")

    void Activate() override {
        YDCreature* minion = GetCreature();
        if (!minion)
            return;
        int alterations = 0;
        for (CSpellNode* node = minion->GetFirstSpellNode(true); node; node = node->GetNext(true, true)) {
            const CSpell* spell = node->GetSpell();
            alterations += spell && spell->HasCard() && spell->GetSpellType() == kSpellTypeAlteration ? 1 : 0;
        }
        minion->Ding(nullptr, this, alterations + 1, kDespairDamageFlags);
    }
};

// Forest withers to plains, plains to barren land, barren land to desert, desert to lava, mountains
// become volcanoes.
class SBlight final : public TMapTerrain<ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>> {
public:
    using TMapTerrain::TMapTerrain;
    KS_CARD_IDENTITY(833, "Blight")

    const TerrainMap* GetTerrainMap() override {
        static const TerrainMap blight = {{kTerrainForest, kTerrainPlains},
                                          {kTerrainPlains, kTerrainBarren},
                                          {kTerrainBarren, kTerrainDesert},
                                          {kTerrainDesert, kTerrainLava},
                                          {kTerrainMountain, kTerrainVolcano}};
        return &blight;
    }
};

// For four turns no town makes mana; keeps still do.
class SCorrosion final
    : public TFinite2<
          4, TCancelStructureMana<kStructureAnyTown, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(834, "Corrosion")
};

// In the opponent's next turn, each of the two mana kinds of the opponent's house costs one more.
class SDissolution final
    : public TBurstCostN<kChooseTargetOpponent, 1, ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TBurstCostN::TBurstCostN;
    KS_CARD_IDENTITY(835, "Dissolution")
};

// The Frost Dragon's nature: it flies, freezes the group it fights and takes a blow from each minion it
// strikes.
using HFrostDragon = THelper<
    4303, 0,
    TTerrainWalk<
        kWalkFlying,
        TCastOnBeginCombat<SIsTrue, SCastAlways, TVisible<TMakeGroupSpell<837, kOwnTargetType>, 1>,
                           TAddOnDealDamage<HCancelAttacks,
                                            ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>>>;

class SFrostDragon final
    : public TAddOneSpell<TMakeSpell<HFrostDragon::kId, kOwnTargetType>,
                          TCreateMonsterGroup<kChooseTargetController, 1,
                                              THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(836, "Frost Dragon")
    static constexpr MonsterDefn kMonster = {
        kHouseDespair,
        kMonsterGroupGuards,
        {.m_melee = 3, .m_maxHitPoints = 13, .m_armor = 1, .m_attacks = 1, .m_level = 2},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 5,
         .m_huntStyle = 0}};
};

// Three less maximum hit points, thawing by one at each turn until it is gone.
class SFrostbite final
    : public TFinite2<
          3,
          TAlterVary<32, TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetGroup>>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(837, "Frostbite")
    KS_CARD_CLONE(SFrostbite)

    void Activate() override {
        TFinite2::Activate();
        SetLoss(3);
        // A blow of nothing makes the lowered maximum hold at once.
        if (YDCreature* minion = GetCreature())
            minion->Ding(nullptr, this, 0, kDespairDamageFlags);
    }
    void OnFiniteTick() override {
        SetLoss(GetRemainingTurns());
        YDCreature* minion = GetCreature();
        if (IKSUI* ui = minion ? minion->UI() : nullptr)
            ui->RefreshMinionTile(minion, 1, 1);
    }

private:
    void SetLoss(int loss) { Vary(-loss - GetVaryAmount()); }
};

// For two turns every minion walks every terrain.
class SImmateriality final
    : public TFinite2<2, TTerrainWalk<kWalkFlying, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(838, "Immateriality")
};

// For three turns no recruit joins a group.
class SParanoia final : public TFinite2<3, TCantJoin<ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(839, "Paranoia")
};

// The group's card enchantments and the recruit's own go, and the recruit serves Despair for good.
class SShadowFriend final
    : public TDispel<kTargetMinion,
                     TChangeNation<kHouseDespairBit, 0,
                                   ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit>>> {
public:
    using TDispel::TDispel;
    KS_CARD_IDENTITY(840, "Shadow Friend")

    void Activate() override {
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        if (!KS_CHECK(minion != nullptr && group != nullptr))
            return;
        TCountedRef<CSpell> keep(this);
        std::vector<YDCreature*> members;
        for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
            members.push_back(m);
        for (YDCreature* m : members)
            DispelSpellsOn(m, nullptr, 1, kTargetGroup);
        TDispel::Activate();
    }
};

} // namespace

void RegisterHelDespairSpells() {
    RegisterSpellCreator(SAtrophy::kId, CreateSpellOf<SAtrophy>);
    RegisterSpellCreator(SBacklash::kId, CreateSpellOf<SBacklash>);
    RegisterSpellCreator(SBlight::kId, CreateSpellOf<SBlight>);
    RegisterSpellCreator(SCorrosion::kId, CreateSpellOf<SCorrosion>);
    RegisterSpellCreator(SDissolution::kId, CreateSpellOf<SDissolution>);
    RegisterSpellCreator(SFrostbite::kId, CreateSpellOf<SFrostbite>);
    RegisterSummoningCard<SFrostDragon>();
    RegisterSpellCreator(SImmateriality::kId, CreateSpellOf<SImmateriality>);
    RegisterSpellCreator(SParanoia::kId, CreateSpellOf<SParanoia>);
    RegisterSpellCreator(SShadowFriend::kId, CreateSpellOf<SShadowFriend>);
    RegisterHelperCreator(HFrostDragon::kId, CreateSpellOf<HFrostDragon>);
}
