// The deck partition layers on the test world's local deck.
#include "kestrane/spells/_support/deck_partition.h"

#include <vector>

#include <gtest/gtest.h>

#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scard/card_quantity.h"
#include "orbhold/scoll/card_predicates.h"

namespace {

// Even card ids pass.
class SEvenCardPred final : public ICardPred {
public:
    bool Matches(int cardId) const override { return cardId % 2 == 0; }
};

template <int kWhom>
class CDeckPartitioner final
    : public TPartitionDeck<kWhom, SEvenCardPred, ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TPartitionDeck<kWhom, SEvenCardPred,
                         ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>>::TPartitionDeck;
    int GetId() const override { return 9101; }
};

std::vector<SCardRef> PartitionDeckCards(const std::vector<int>& ids) {
    std::vector<SCardRef> cards;
    for (int id : ids)
        cards.push_back({id, 0});
    return cards;
}

// The local deck: the main pile as given, then the cards put on top, the first of them drawn first.
void SetUpPartitionDeck(CTestWorld& world, const std::vector<int>& main, const std::vector<int>& onTop) {
    world.Kernel().Cards().SetupDeck(0, PartitionDeckCards(main), 0);
    for (int id : onTop)
        world.Kernel().Cards().PushCardOnDeck(id, 0);
}

template <int kWhom> void ActivatePartitioner(CTestWorld& world, CPlayer* controller) {
    TCountedRef<CDeckPartitioner<kWhom>> spell(new CDeckPartitioner<kWhom>(controller));
    spell->SetGame(&world.Game());
    spell->Activate();
}

// Whom 3 reorders the local deck whichever of the two players casts, on either client: so both decks end
// up partitioned. The neutral player's spell, and whom 1 or 2 on the other client, leave it alone.
TEST(DeckPartition, TheClientsWhosePlayerIsConcernedReorderTheirOwnDeck) {
    const std::vector<int> untouched = {8, 7, 1, 2, 3, 4, 5, 6};
    const std::vector<int> partitioned = {8, 2, 4, 6, 7, 1, 3, 5};
    const struct {
        const char* what;
        int whom;
        int controller;
        bool reordered;
    } cases[] = {
        {"whom 3, the local player's spell", 3, 0, true},    {"whom 3, the opponent's spell", 3, 1, true},
        {"whom 3, the neutral player's spell", 3, 2, false}, {"whom 1, the local player's spell", 1, 0, true},
        {"whom 1, the opponent's spell", 1, 1, false},       {"whom 2, the opponent's spell", 2, 1, true},
        {"whom 2, the local player's spell", 2, 0, false},
    };
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            CTestWorld world(localIsRed);
            SetUpPartitionDeck(world, {1, 2, 3, 4, 5, 6}, {8, 7});
            ASSERT_EQ(PeekDeckCards(world.Kernel(), 10), untouched);
            // Player 0 is red: the local player is the one of the local colour.
            const int index = c.controller == 2 ? 2 : (c.controller == 0) == localIsRed ? 0 : 1;
            CPlayer* controller = world.Player(index);
            if (c.whom == 3)
                ActivatePartitioner<3>(world, controller);
            else if (c.whom == 1)
                ActivatePartitioner<1>(world, controller);
            else
                ActivatePartitioner<2>(world, controller);
            EXPECT_EQ(PeekDeckCards(world.Kernel(), 10), c.reordered ? partitioned : untouched);
        }
    }
}

// The cards put on top join the front of the main pile in draw order and then take part like the others;
// when every card or none passes, nothing moves but that merge; an empty deck stays empty.
TEST(DeckPartition, TheTopCardsMergeFirstAndEachGroupKeepsItsOrder) {
    const struct {
        const char* what;
        std::vector<int> main;
        std::vector<int> onTop;
        std::vector<int> after;
    } cases[] = {
        {"mixed", {5, 4, 3, 2}, {1, 6}, {6, 4, 2, 1, 5, 3}},
        {"every card passes", {4, 2, 8}, {6}, {6, 4, 2, 8}},
        {"no card passes", {5, 3, 1}, {7, 9}, {7, 9, 5, 3, 1}},
        {"only the top cards", {}, {3, 2}, {2, 3}},
        {"empty", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTestWorld world;
        SetUpPartitionDeck(world, c.main, c.onTop);
        ActivatePartitioner<3>(world, world.Red());
        EXPECT_EQ(PeekDeckCards(world.Kernel(), 20), c.after);
        // The pile drawn next is empty now: a card put on top afterwards is drawn before all of them.
        world.Kernel().Cards().PushCardOnDeck(99, 0);
        EXPECT_EQ(PeekDeckCards(world.Kernel(), 1), std::vector<int>{99});
    }
}

} // namespace
