// Mana by agglomeration: the copies of a card in play count against the towns of the players they are
// counted for, by the size of the town's garrison.
#include "kestrane/spells/_support/mana_agglom_layers.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/locus_layers.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/spell_types.h"

namespace {

constexpr int kAgglomTestId = 4941;

// The opponent's and the neutral player's copies count against a town's garrison.
class CAgglomUnrest final
    : public TAgglomOnMana<unsigned int, 6,
                           TCancelStructureManaIf<kStructureAnyTown, TCheckOccupiedN<std::less<int>>,
                                                  ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>> {
public:
    // Many copies stand side by side on the world.
    explicit CAgglomUnrest(CPlayer* owner) : TAgglomOnMana(owner) { SetMirageProof(true); }
    int GetId() const override { return kAgglomTestId; }
    unsigned int& Counter(int playerIndex) override {
        return Game()->CardPlayerCounters(kAgglomTestId)[static_cast<size_t>(playerIndex)];
    }
};

struct SAgglomWorld {
    CTestWorld world;
    std::vector<TCountedRef<CSpell>> copies;

    CSpell* CastCopy(int player) {
        copies.emplace_back(new CAgglomUnrest(world.Player(player)));
        return CastSpell(copies.back().Get(), nullptr, 0);
    }
    void CombatOver() {
        for (int i = 0; i < 3; ++i)
            world.Player(i)->RaiseEvent(ON_ALL_COMBAT_OVER);
    }
    std::array<uint32_t, 3> Counters() { return world.Game().CardPlayerCounters(kAgglomTestId); }
};

// A town of the owner with a garrison of the given size, and copies in play for each player: whether the
// town makes its mana, and the quantity the copies take.
TEST(ManaAgglomeration, ATownMakesManaOnlyWithAGarrisonAsLargeAsTheOpposingCopies) {
    struct SCase {
        const char* what;
        int townOwner;
        int kind;
        int garrison;
        std::array<int, 3> copies; // red, blue, neutral
        int quantity;
        bool makesMana;
    } cases[] = {
        {"no opposing copy", 0, kStructureTown, 0, {1, 0, 0}, 0, true},
        {"own copies never count", 0, kStructureTown, 0, {2, 0, 0}, 0, true},
        {"two opposing, one minion", 0, kStructureTown, 1, {0, 2, 0}, 2, false},
        {"two opposing, two minions", 0, kStructureTown, 2, {0, 2, 0}, 2, true},
        {"two opposing, empty town", 0, kStructureTown, 0, {0, 2, 0}, 2, false},
        {"a colony counts as a town", 0, kStructureColony, 1, {0, 2, 0}, 2, false},
        {"the neutral copy counts too", 0, kStructureTown, 1, {0, 1, 1}, 2, false},
        {"blue's town, red's copies", 1, kStructureTown, 2, {3, 0, 0}, 3, false},
        {"a keep always makes mana", 0, kStructureKeep, 0, {0, 2, 0}, 2, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SAgglomWorld w;
        CManaStructure* town = w.world.BuildStructure(c.townOwner, {3, 3}, c.kind, 1);
        if (c.garrison > 0)
            w.world.PlaceRecruits(c.townOwner, {3, 3}, c.garrison);
        for (int player = 0; player < 3; ++player)
            for (int n = 0; n < c.copies[static_cast<size_t>(player)]; ++n)
                ASSERT_NE(w.CastCopy(player), nullptr);
        EXPECT_EQ(town->GetManaProduction(kManaOrder), c.makesMana ? 1 : 0);
        for (const TCountedRef<CSpell>& copy : w.copies)
            EXPECT_EQ(copy->GetQuantity(), c.quantity);
    }
}

// The counts hold for the turn: a copy gone still counts until combat is over; the first mana making after
// that counts afresh.
TEST(ManaAgglomeration, CountsHoldUntilCombatIsOverAndAreTakenAgainAtTheNextMana) {
    SAgglomWorld w;
    CManaStructure* town = w.world.BuildStructure(0, {3, 3}, kStructureTown, 1);
    w.world.PlaceRecruits(0, {3, 3}, 1);
    CSpell* first = w.CastCopy(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(w.CastCopy(1), nullptr);
    EXPECT_EQ(town->GetManaProduction(kManaOrder), 0);
    EXPECT_EQ(w.Counters(), (std::array<uint32_t, 3>{0, 2, 0}));

    first->Dispel();
    EXPECT_EQ(town->GetManaProduction(kManaOrder), 0);
    EXPECT_EQ(w.Counters(), (std::array<uint32_t, 3>{0, 2, 0}));

    w.CombatOver();
    EXPECT_EQ(w.Counters(), (std::array<uint32_t, 3>{0, 0, 0}));
    EXPECT_EQ(town->GetManaProduction(kManaOrder), 1);
    EXPECT_EQ(w.Counters(), (std::array<uint32_t, 3>{0, 1, 0}));
}

// The counts belong to one game: a new game starts without the last game's, and a second game beside the
// first keeps its own.
TEST(ManaAgglomeration, EachGameKeepsItsOwnCountsAndANewGameStartsWithNone) {
    SAgglomWorld first;
    SAgglomWorld second;
    CManaStructure* town = first.world.BuildStructure(0, {3, 3}, kStructureTown, 1);
    ASSERT_NE(first.CastCopy(1), nullptr);
    EXPECT_EQ(town->GetManaProduction(kManaOrder), 0);
    EXPECT_EQ(first.Counters(), (std::array<uint32_t, 3>{0, 1, 0}));
    EXPECT_EQ(second.Counters(), (std::array<uint32_t, 3>{0, 0, 0}));
    first.world.Game().ResetForNewGame();
    EXPECT_EQ(first.Counters(), (std::array<uint32_t, 3>{0, 0, 0}));
}

TEST(ManaAgglomeration, NoSquareIsOccupiedByNobody) {
    CTestWorld world;
    TCountedRef<CSpell> spell(new CAgglomUnrest(world.Red()));
    spell->SetQuantity(0);
    EXPECT_TRUE(TCheckOccupiedN<std::less<int>>()(spell.Get(), nullptr));
    EXPECT_FALSE(TCheckOccupiedN<std::less<int>>()(spell.Get(), world.Square(3, 3)));
    spell->SetQuantity(1);
    EXPECT_TRUE(TCheckOccupiedN<std::less<int>>()(spell.Get(), world.Square(3, 3)));
}

} // namespace
