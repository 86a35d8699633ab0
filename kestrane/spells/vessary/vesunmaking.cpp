// The sphere Unmaking of the card set Vessary.
#include <new>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/services/terrain_spell.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/activatic_layers.h"
#include "kestrane/spells/_support/board_hop.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/death_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/occupant_layers.h"
#include "kestrane/spells/_support/random_terrain_layers.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/square_mothers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/_support/tile_chance_stats.h"
#include "kestrane/spells/_support/unmaking_layers.h"
#include "kestrane/spells/vessary/vessary.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/sounds.h"

namespace {

// The helper that sends a group wandering to a random square nearby.
constexpr int kDisorientId = 4271;

// Every group beside Fingle, friend or foe, is scattered at the start of each movement phase.
class HFingle final
    : public TCloneAs<HFingle,
                      THelper<4167, 0, TIsHero<ESpell<YDCreatureSpell, kSpellTypeHero, kTargetRecruit>>>> {
public:
    using TCloneAs::TCloneAs;
    void OnPreMovePhase() override {
        TCloneAs::OnPreMovePhase();
        TCountedRef<CSpell> keep(this);
        YDCreature* hero = GetCreature();
        CGroup* group = hero ? hero->GetGroup() : nullptr;
        CSquare* square = group ? group->GetSquare() : nullptr;
        CGameContext* game = Game();
        if (!KS_CHECK(square != nullptr && game != nullptr))
            return;
        // The eight neighbours in board-view order, the same on both clients.
        YDNode<CSquare>* list = GatherSquares(*game, kGatherSurrounding, square, kSqGroup, nullptr, nullptr);
        for (CSquare* next : SquareListToVector(list)) {
            CGroup* there = next->GetGroup();
            if (there && next != square)
                CastSpellOnGroup(CreateHelperById(kDisorientId, GetController()), there, this, 0);
        }
    }
};

// An Unmaking swordsman.
class XFingle final : public TAddHero<kHouseUnmakingBit, kClassSwordsman, HFingle::kId,
                                      ESpell<CInfectiousCreatureSpell, kSpellTypeHero, kTargetRecruitGroup>,
                                      SCreaturePromote> {
public:
    using TAddHero::TAddHero;
    KS_CARD_IDENTITY(427, "Fingle")
    KS_CARD_CLONE(XFingle)
};

// The terrains Changing Lands draws from; Void stands last, so that a shortened draw leaves it out.
struct SChangingTerr {
    static int Count() { return 11; }
    static const int* Values() {
        static constexpr int kValues[] = {kTerrainPlains,  kTerrainForest, kTerrainBarren,   kTerrainIce,
                                          kTerrainDesert,  kTerrainLava,   kTerrainMountain, kTerrainSwamp,
                                          kTerrainVolcano, kTerrainWater,  kTerrainVoid};
        return kValues;
    }
};

// The square takes a new random terrain at every turn start; Void only from the second turn start on.
class SChangingLands final
    : public TRandTerrain<SChangingTerr, TActivatic<2, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>> {
public:
    using TRandTerrain::TRandTerrain;
    KS_CARD_IDENTITY(419, "Changing Lands")
    int AdjustChoiceCount(int n) override { return GetCountdown() >= 1 ? n - 1 : n; }
};

// The monster's killer, else the first minion of the group it fought, takes a Fireball.
constexpr int kFireballId = 76;
using HFinglesFireball = THelper<
    4189, 0,
    TZoomCastHelper_<TDiesCastOnEnemy<SIsTrue, SCastAlways, TMakeSpell<kFireballId, kOwnTargetType>,
                                      ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>>;

// A neutral monster that nobody commands.
class SFinglesFolly final
    : public TAddOneSpell<TMakeSpell<HFinglesFireball::kId, kOwnTargetType>,
                          TCreateMonsterGroup<kChooseNeutral, 1,
                                              THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(428, "Fingle's Folly")
    static constexpr MonsterDefn kMonster = {
        kHouseUnmaking,
        kMonsterGroupRoams,
        {.m_melee = 2, .m_maxHitPoints = 16, .m_armor = 2, .m_attacks = 4},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 5,
         .m_huntStyle = 3}};
};

// A mountain that leaps: at a turn start it may arm, and at the next pre-combat phase it jumps to a square
// nearby, crushing whatever stands there and carrying its own group along, leaving plains behind.
class SJumpingLand final
    : public TCheckReq<TCheckTerrain<kTerrainMountain, 1>,
                       TStochastic<60, 100, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(430, "Jumping Land")

    // No structure, no footprint, no mountain.
    static constexpr uint32_t kDestinationFilter =
        kSqNoStructure | kSqNoFootprint | kSqExcludeTerrain | 0x4000 /* mountain */;

    void OnChance() override { m_armed = true; }
    WalkAnswerName OnPreCombatPhase() override {
        TCountedRef<CSpell> keep(this);
        CSquare* own = GetSquare();
        if (CheckRequirementOn(own) > kWalkRefuse) {
            CGameContext* game = Game();
            if (m_armed && game)
                Jump(PickRandomSquareByType(*game, kGatherAdjacent, own, kDestinationFilter, nullptr));
            m_armed = false;
        } else {
            Dispel();
        }
        return kWalkNeutral;
    }

    void Jump(CSquare* to) {
        if (!to)
            return;
        TCountedRef<CSpell> keep(this);
        CSquare* own = GetSquare();
        CPlayer* controller = GetController();
        if (CGroup* crushed = to->GetGroup())
            crushed->KickAll(nullptr, this, 4, nullptr);
        const bool intoVoid = to->GetTerrainOverride() == kTerrainVoid;
        if (!intoVoid) {
            SetSquareTerrain(to, kTerrainMountain, controller, 0, true);
            CastSpellOnSquare(new (std::nothrow) SJumpingLand(controller), to, this, 0);
        }
        if (own) {
            SetSquareTerrain(own, kTerrainPlains, controller, 1, true);
            if (CGroup* carried = own->GetGroup())
                HopGroupAcross(carried, to, kId, kSoundNone);
        }
        if (intoVoid)
            DropIntoVoid(to);
        Dispel();
    }
    void DropIntoVoid(CSquare* square) {
        CGroup* group = square->GetGroup();
        const int before = CountGroupMinions(group);
        if (group && ApplyTerrainSpellTo(square, HVoid::kId, group) && CountGroupMinions(group) < before) {
            PlayGameSound(square, kSoundSelectMountain);
            ShowSpellCard(this, square);
        }
    }

private:
    bool m_armed = false;
};

class SLeechwood;
// One per square of the wood: strips the card enchantments of whoever stands there.
using HLeechwood = THelper<
    4180, 429,
    TTellsMother<SLeechwood, TCheckReq<TCheckTerrain<kTerrainForest, 1>,
                                       TDispelOccupant<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>,
                                       kWalkNeutral, kWalkRefuse>>>;

// The whole forest around the square turns to leechwood; the card itself keeps no card of its own.
class SLeechwood final
    : public TCheckState<kSpellInHand | kSpellPlayed, TCheckTerrain<kTerrainForest, 1>,
                         THiddenSquareMother<HLeechwood, kGatherRegion | kGatherSkipSpell,
                                             kSqSelectTerrain | 0x800 /* forest */,
                                             ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>,
                         kWalkNeutral, kWalkRefuse> {
public:
    explicit SLeechwood(CPlayer* owner) : TCheckState(owner) { SetMirageProof(true); }
    KS_CARD_IDENTITY(429, "Leechwood")
};

} // namespace

void RegisterVesUnmakingSpells() {
    RegisterSpellCreator(XFingle::kId, CreateSpellOf<XFingle>);
    RegisterHelperCreator(HFingle::kId, CreateSpellOf<HFingle>);
    RegisterSpellCreator(SChangingLands::kId, CreateSpellOf<SChangingLands>);
    RegisterSummoningCard<SFinglesFolly>();
    RegisterSpellCreator(SJumpingLand::kId, CreateSpellOf<SJumpingLand>);
    RegisterSpellCreator(SLeechwood::kId, CreateSpellOf<SLeechwood>);
    RegisterHelperCreator(HFinglesFireball::kId, CreateSpellOf<HFinglesFireball>);
    RegisterHelperCreator(HLeechwood::kId, CreateSpellOf<HLeechwood>);
}
