// The terrain table of a square spell (TMapTerrain) and one turn of dearer spells for one player
// (TBurstCostN), on small chains.
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_support/hel_despair_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"

namespace {

// Placed beneath TMapTerrain in the chain, it counts only the activations that layer passes down.
// A terrain missing from the table returns before that call and leaves the count at 0.
template <class Chain> class TCountsActivations : public Chain {
public:
    using Chain::Chain;
    void Activate() override {
        Chain::Activate();
        ++m_activations;
    }
    int m_activations = 0;
};

// Forest to Plains, Plains to Desert.
class CMapsTwo final
    : public TMapTerrain<TCountsActivations<ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>> {
public:
    using TMapTerrain::TMapTerrain;
    int GetId() const override { return 4960; }
    // The map is static because the caller receives a bare pointer to it.
    const TerrainMap* GetTerrainMap() override {
        // Plains is both a result and a key, which shows that one activation makes a single
        // lookup: forest stops at plains and does not run on to desert.
        static const TerrainMap map = {{kTerrainForest, kTerrainPlains}, {kTerrainPlains, kTerrainDesert}};
        return &map;
    }
};

template <PlayerChoiceName kWhose, int kAmount>
using CBurst =
    THelper<4961, 0, TBurstCostN<kWhose, kAmount, ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>>>;

CPlayer* TerrainOwnerOf(CSquare* square) {
    for (CSpellNode* node = square->GetFirstSpellNode(true); node; node = node->GetNext(true, true))
        if (node->GetSpell()->GetTerrain() != kTerrainNone)
            return node->GetSpell()->GetController();
    return nullptr;
}

// The event alone does not stand for a new turn; tests that need one set the turn number
// themselves before raising it.
void RaiseOnPlayers(CTestWorld& world, int event) {
    for (int i = 0; i < 3; ++i)
        world.Player(i)->RaiseEvent(event);
}

TEST(HelDespairLayers, TerrainMapChangesOnlyTheTerrainsItNames) {
    struct SCase {
        const char* name;
        int start; // none: no terrain spell on the square
        int expected;
        // Kept apart from the terrain because an unchanged square alone would not show whether the
        // rest of the chain was activated.
        bool takesEffect;
    } cases[] = {
        {"forest", kTerrainForest, kTerrainPlains, true},
        {"no terrain reads as plains", kTerrainNone, kTerrainDesert, true},
        {"water is not in the table", kTerrainWater, kTerrainWater, false},
        {"desert is a result, not a key", kTerrainDesert, kTerrainDesert, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SGameSpellsScope spells;
        CTestWorld world;
        CSquare* square = world.Square(4, 4);
        if (c.start != kTerrainNone) {
            ASSERT_TRUE(SetSquareTerrain(square, c.start, world.Neutral(), 0, true));
        }
        auto* mapper = new CMapsTwo(world.Blue());
        // Taken before the cast, since a manifestation leaves play once it has taken effect and
        // the counter is read after that.
        TCountedRef<CSpell> keep(mapper);
        CastSpellOnSquare(mapper, square, nullptr, 0);
        EXPECT_EQ(square->GetTerrainOverride(), c.expected);
        EXPECT_EQ(mapper->m_activations, c.takesEffect ? 1 : 0);
        // Where the table names no terrain, the square keeps what it had, so there is no terrain
        // of Blue's to look for.
        if (c.takesEffect) {
            EXPECT_EQ(TerrainOwnerOf(square), world.Blue());
        }
    }
}

// A card of the blue player that costs 2 in its house's first kind and nothing in the second.
struct SBlueCard {
    TCountedRef<CSpell> card;
    explicit SBlueCard(CTestWorld& world) : card(new CTestSquareSpell(world.Blue(), 413, nullptr)) {
        // The burst reads the chosen player's house when it activates, so this card has to be set
        // up before the burst is cast.
        world.Blue()->SetHouse(kHouseDespair);
        CSpellCost cost;
        cost.SetForHouse(kHouseDespair, 2, 0, 0);
        card->SetCost(cost);
        card->SetState(kSpellInHand);
    }
    // Asks for the current cost anew on each call, so the same card shows the burst switching on
    // and off.
    std::vector<int> HouseCosts() {
        const CSpellCost cost = card->GetCurrentCost();
        return {cost.GetCost(kHouseFirstMana), cost.GetCost(kHouseSecondMana)};
    }
};

// Cast by red in turn 5 against its opponent: the blue client pays 1 more in both kinds during turn 6
// only; the red client never changes a cost or redraws its hand. The spell itself lives alike on both.
TEST(HelDespairLayers, BurstRaisesTheChosenPlayersCostsForTheNextTurnOnItsClientOnly) {
    struct SCase {
        const char* name;
        bool localIsRed;
        // The plain cost is 2 and 0; one more in each kind gives 3 and 1, so a kind that was free
        // has to be paid as well. On the caster's client the figures stay plain.
        std::vector<int> duringNextTurn;
    } cases[] = {{"the chosen player's client", false, {3, 1}}, {"the caster's client", true, {2, 0}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SGameSpellsScope spells;
        CTestWorld world(c.localIsRed);
        SBlueCard blue(world);
        world.Kernel().Turn().SetNumber(5);
        TCountedRef<CSpell> burst(CastSpell(new CBurst<kChooseTargetOpponent, 1>(world.Red()), nullptr, 0));
        ASSERT_TRUE(burst);
        EXPECT_EQ(blue.HouseCosts(), (std::vector<int>{2, 0})) << "not in the casting turn";

        // This movement still belongs to turn 5, the casting turn, so it must not end the burst.
        RaiseOnPlayers(world, ON_PRE_MOVE_PHASE);
        EXPECT_FALSE(burst->IsDispelled());
        // Cast as a manifestation with a card, the burst must by now have become a conjuration
        // without one, on both clients alike.
        EXPECT_EQ(burst->GetSpellType(), kSpellTypeConjuration);
        EXPECT_FALSE(burst->HasCard());

        world.Kernel().Turn().SetNumber(6);
        // The redraws are counted from here, so that the commencement alone accounts for the one
        // expected.
        world.Presenter().ClearCalls();
        RaiseOnPlayers(world, ON_COMMENCE_PHASE);
        EXPECT_EQ(blue.HouseCosts(), c.duringNextTurn);
        EXPECT_EQ(world.Presenter().Count("RefreshWholeHand"), c.localIsRed ? 0 : 1);

        world.Presenter().ClearCalls();
        // Every commencement sets the burst active again; only the change from off to on may
        // redraw the hand.
        RaiseOnPlayers(world, ON_COMMENCE_PHASE);
        EXPECT_EQ(world.Presenter().Count("RefreshWholeHand"), 0) << "already on: no second redraw";

        // The movement of turn 6 ends the burst. The calls were cleared before the repeated
        // commencement, so the single redraw counted below belongs to the costs going back.
        RaiseOnPlayers(world, ON_PRE_MOVE_PHASE);
        EXPECT_TRUE(burst->IsDispelled());
        EXPECT_EQ(blue.HouseCosts(), (std::vector<int>{2, 0}));
        EXPECT_EQ(world.Presenter().Count("RefreshWholeHand"), c.localIsRed ? 0 : 1)
            << "the plain costs again";
    }
}

// A negative amount lowers the target controller's own costs, never below nothing.
TEST(HelDespairLayers, BurstWithANegativeAmountLowersTheControllersCosts) {
    SGameSpellsScope spells;
    // The local client is Blue's, the player who pays; on the other client the costs would stay at
    // 2 and 0.
    CTestWorld world(false);
    SBlueCard blue(world);
    world.Kernel().Turn().SetNumber(2);
    TCountedRef<CSpell> burst(CastSpell(new CBurst<kChooseTargetController, -1>(world.Blue()), nullptr, 0));
    ASSERT_TRUE(burst);
    world.Kernel().Turn().SetNumber(3);
    RaiseOnPlayers(world, ON_COMMENCE_PHASE);
    // The first kind falls from 2 to 1, while the second is already 0 and stays there instead of
    // reaching -1.
    EXPECT_EQ(blue.HouseCosts(), (std::vector<int>{1, 0}));
}

} // namespace
