// The sphere Making of the card set Vessary.
#include <new>
#include <string>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/group_relations.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/board_hop.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/crew_hop.h"
#include "kestrane/spells/_support/death_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/initiative_layers.h"
#include "kestrane/spells/_support/no_cost_layers.h"
#include "kestrane/spells/_support/pave_random_layers.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/vessary/vessary.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

// Five cards and two helper spells are built here by stacking template layers, with a few
// overrides where a card needs its own step. Two cards work in pairs with a helper named by its
// kId: the hero card puts HOgi on its recruit, and SKarkara puts HKarkaraCrew on the vessel and
// then hands it the crew. The crew's pointer passes from the card to the helper, which brings the
// group back on board when it ends. RegisterVesMakingSpells ties each id to its creator, and the
// hero's items are made by id as well.
constexpr int kOgisArmorId = 93;
constexpr int kOgisGauntletId = 164;
constexpr int kOgisArrowsId = 350;

// While the hero lives, his three items cost his player nothing.
class HOgi final
    : public TCloneAs<HOgi, THelper<4161, 0,
                                    TIsHero<TNoCost<kChooseController, ESpell<YDCreatureSpell, kSpellTypeHero,
                                                                              kTargetRecruit>>>>> {
public:
    using TCloneAs::TCloneAs;
    // A nonzero answer waives the cost and names the house it is shown in; 0 leaves the cost
    // alone. Spell 164 gives 4, the Making house, while a card outside the three ids falls through
    // to 0 and keeps its price.
    int GetFreeHouse(CSpell* spell) override {
        for (int id : {kOgisArmorId, kOgisGauntletId, kOgisArrowsId})
            if (spell->GetId() == id)
                return 4;
        return 0;
    }
};

// A Making archer on a friendly structure's square, equipped with his armour, gauntlet and arrows.
class XOgi final
    : public TCheckReq<TCheckIsFriendly<1>,
                       TAddHero<kHouseMakingBit, kClassArcher, HOgi::kId,
                                ESpell<CSpell, kSpellTypeHero, kTargetStructure>, SCreaturePromote>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(413, "Ogi")
    void OnRecruitAdded(YDCreature* recruit) override {
        TCheckReq::OnRecruitAdded(recruit);
        // These two items are cast on the minion himself. If one cannot be created it is skipped,
        // and the remaining items are still cast.
        for (int id : {kOgisArmorId, kOgisGauntletId})
            if (CSpell* item = CreateSpellById(id, GetController()))
                CastSpellOnMinion(item, recruit, nullptr, 0);
        // The arrows take a group as their target, so when the hero joins minions already on the
        // square, the cast is aimed at all of them together.
        if (CSpell* arrows = CreateSpellById(kOgisArrowsId, GetController()))
            CastSpellOnGroup(arrows, recruit->GetGroup(), nullptr, 0);
    }
};

// The edge goes to the player who does not hold it.
class SAdrielsTimepiece final
    : public TSwitchInitiative<kChooseNoEdge, ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TSwitchInitiative::TSwitchInitiative;
    // Only the holder matters, not the caster: if player 0 holds the edge it goes to player 1,
    // even when player 1 cast the card.
    KS_CARD_IDENTITY(424, "Adriel's Timepiece")
};

// The crew inside the Karkara: it swims, its recorded square follows the vessel, and it comes out on the
// vessel's square (the vessel dying) when the helper ends while the vessel lives.
class HKarkaraCrew final
    : public TCloneAs<
          HKarkaraCrew,
          THelper<
              4283, 417,
              TRealshift<TTerrainWalk<
                  kWalkSwimming, TCrewHop<SGroupAlways, ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration,
                                                               kTargetMonsterGroup>>>>>> {
public:
    using TCloneAs::TCloneAs;

    void Deactivate() override {
        // A dead vessel takes its crew with it; the crew goes when the vessel's group is gone.
        YDCreature* karkara = GetCreature();
        if (!karkara || !karkara->IsAlive())
            return;
        // The counted reference keeps this helper alive until the method returns, across the base
        // deactivation and the kick.
        TCountedRef<CSpell> keep(this);
        // The square and the destination are read while the vessel still stands on the board. A
        // vessel on (5, 5) bound for (5, 7) puts its crew out on (5, 5) with (5, 7) as their goal.
        CSquare* square = GetSpellTargetSquare(this);
        CGroup* carrier = GetSpellTargetGroup(this);
        CSquare* destination = carrier ? carrier->GetGroupMove()->GetToSquare() : nullptr;
        CGroup* crew = GetAwayGroup();
        // Detaching the crew first means the base deactivation finds no away group to act on; from
        // here the local pointer alone carries it.
        SetAwayGroup(nullptr);
        TCloneAs::Deactivate();
        // The vessel dies before the crew hops on, so the crew gets the square as its own group
        // instead of meeting the vessel there.
        karkara->Kick(nullptr, nullptr, 4);
        // The move order is given only after a successful hop, and only if the vessel was going
        // somewhere.
        if (crew && HopGroupOnBoard(crew, square, nullptr, kHopForget) && destination)
            MoveGroupTo(crew, destination);
    }
};

// A vessel that takes a group of three or more on board and carries on its move.
class SKarkara final
    : public THasHelper<
          HKarkaraCrew::kId,
          TCheckReq<
              TCheckIsFriendly<1>,
              TCheckReq<TCheckAtLeastN<3, 1>,
                        TCheckReq<TCheckInStructure<0, 1>,
                                  TAddOneSpell<TMakeSpell<HKarkaraCrew::kId, kOwnTargetType>,
                                               TCreateMonsterGroup<1, 1,
                                                                   THasSeed<ESpell<CInfectiousCreatureSpell,
                                                                                   kSpellTypeSummoning,
                                                                                   kTargetRecruitGroup>>>>,
                                  kWalkNeutral, kWalkRefuse>,
                        kWalkNeutral, kWalkRefuse>,
              kWalkNeutral, kWalkRefuse>> {
public:
    explicit SKarkara(CPlayer* owner) : THasHelper(owner) { SetInfectiousFlag(true); }
    KS_CARD_IDENTITY(417, "Karkara")
    static constexpr MonsterDefn kMonster = {
        kHouseMaking,
        kMonsterGroupOrdinary,
        {.m_melee = 4, .m_maxHitPoints = 25, .m_armor = 2, .m_attacks = 2, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 0,
         .m_hostility = 0,
         .m_largestPrey = 0,
         .m_priorityRule = 9,
         .m_huntRange = 0,
         .m_huntStyle = 0}};
    KS_CARD_CLONE(SKarkara)

    void Activate() override {
        TCountedRef<CSpell> keep(this);
        YDCreature* minion = GetCreature();
        // The crew is the whole group of the minion carrying this spell. Without one, the method
        // stops before anything has changed.
        CGroup* crew = minion ? minion->GetGroup() : nullptr;
        if (!KS_CHECK(crew != nullptr))
            return;
        // Both fields must be set before the base Activate, because SetCreatedGroup reads them
        // when the vessel is made.
        m_crew = crew;
        m_destination = crew->GetGroupMove()->GetToSquare();
        // The crew leaves the board first so that the vessel can stand alone on its square.
        HopGroupOffBoard(crew, kHopForget);
        THasHelper::Activate();
    }
    void SetCreatedGroup(CGroup* group) override {
        if (!group)
            return;
        // The vessel inherits the crew's goal: a crew walking from (5, 5) to (7, 5) leaves a
        // vessel on (5, 5) heading for (7, 5). With no goal recorded, no order is given.
        if (m_destination)
            MoveGroupTo(group, m_destination);
        YDCreature* karkara = group->GetFirstMinion();
        // The helper must already be on the vessel at this point. A missing minion, a missing
        // helper and a spell of another type all end as null, so one check covers them.
        auto* hold = dynamic_cast<HKarkaraCrew*>(karkara ? karkara->FindSpell(HKarkaraCrew::kId) : nullptr);
        if (!KS_CHECK(hold != nullptr))
            return;
        // From here the helper answers for the crew, and its Deactivate is what returns them to
        // the board.
        hold->SetAwayGroup(m_crew);
    }

private:
    // These plain pointers only bridge the gap between Activate and SetCreatedGroup; they hold no
    // reference.
    CGroup* m_crew = nullptr;
    CSquare* m_destination = nullptr;
};

// Five squares within two steps of a friendly structure turn to lava; never a structure's square, never
// one that is lava already.
class SLodeStar final
    : public THasHelper<
          HLava::kId,
          TCheckReq<TCheckIsFriendly<1>,
                    TPaveRandom<5, kSqNoStructure | kSqExcludeTerrain | kSqNoFootprint | 0x10000 /* lava */,
                                kGatherBlock5, kTerrainLava,
                                ESpell<CSpell, kSpellTypeManifestation, kTargetStructure>>,
                    kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    // A town on (5, 5) gives the block from (3, 3) to (7, 7), which is 24 candidates without its
    // own square. If only four are left, four are paved. The draw depends on the game's seed, so
    // both clients must draw in the same order to agree.
    KS_CARD_IDENTITY(426, "Lode Star")
};

// Used up by the first combat against a group on a keep or town, which takes 4 damage on every minion.
class SSiegeEngine final
    : public TGetEnemy<
          27, TExpires<ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetRecruitGroup>>> {
public:
    using TGetEnemy::TGetEnemy;
    KS_CARD_IDENTITY(425, "Siege Engine")
    KS_CARD_CLONE(SSiegeEngine)

    WalkAnswerName OnEnemyFound(CGroup*, CGroup* enemy, CSquare* enemySquare) override {
        // In the open the spell is left untouched and waits for a later combat.
        if (enemySquare && enemySquare->HasStructure()) {
            TCountedRef<CSpell> keep(this); // the expiry dispels this spell
            // The engine is spent before the damage is dealt, yet it is still passed on as the
            // source, which the reference above makes possible.
            Expire();
            DamageGroupMinions(enemy, 4, 0, this, nullptr, 12);
        }
        return kWalkNeutral;
    }
};

} // namespace

// Helpers need entries of their own, since their cards refer to them only by id.
void RegisterVesMakingSpells() {
    RegisterSpellCreator(XOgi::kId, CreateSpellOf<XOgi>);
    RegisterHelperCreator(HOgi::kId, CreateSpellOf<HOgi>);
    RegisterSpellCreator(SAdrielsTimepiece::kId, CreateSpellOf<SAdrielsTimepiece>);
    RegisterSummoningCard<SKarkara>();
    RegisterSpellCreator(SLodeStar::kId, CreateSpellOf<SLodeStar>);
    RegisterSpellCreator(SSiegeEngine::kId, CreateSpellOf<SSiegeEngine>);
    RegisterHelperCreator(HKarkaraCrew::kId, CreateSpellOf<HKarkaraCrew>);
}
