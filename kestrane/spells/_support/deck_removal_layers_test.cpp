// Taking cards off the local deck: only on the client whose player is named, the draw-next pile first.
#include "kestrane/spells/_support/deck_removal_layers.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"

namespace {

// Keeps each card it is told of, so a test reads the removals back from removed in the order they
// were made. The (0, 0) answers of an exhausted deck are kept too.
template <int kWhom, int kCount>
class CCardRemover final
    : public TRemovesCards<kWhom, kCount, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>> {
public:
    using TRemovesCards<kWhom, kCount, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>::TRemovesCards;
    int GetId() const override { return 9121; }
    void OnCardRemoved(int cardId, int house) override { removed.emplace_back(cardId, house); }
    std::vector<std::pair<int, int>> removed;
};

using CardList = std::vector<std::pair<int, int>>;

class DeckRemoval : public ::testing::Test {
protected:
    DeckRemoval() {
        // Top card first: 11 is drawn before 12 and 13.
        m_world.Kernel().Cards().SetupDeck(kHouseLife,
                                           {{11, kHouseLife}, {12, kHouseMaking}, {13, kHouseLife}}, 0);
    }
    template <int kWhom, int kCount> TCountedRef<CCardRemover<kWhom, kCount>> Remover() {
        TCountedRef<CCardRemover<kWhom, kCount>> spell(new CCardRemover<kWhom, kCount>(m_world.Red()));
        // No cast takes place in these tests, so the spell is given its game by hand.
        spell->SetGame(&m_world.Game());
        return spell;
    }
    std::vector<int> Deck() {
        std::vector<int> ids;
        // Ten exceeds the largest deck used here, three cards set up plus one pushed, so the whole
        // deck is listed.
        m_world.Kernel().Cards().PeekDeck(ids, 10);
        return ids;
    }

    CTestWorld m_world; // red is the local player
};

TEST_F(DeckRemoval, OnlyTheLocalPlayersDeckLosesItsTopCards) {
    auto remover = Remover<1, 1>();
    // Blue stands in relation 2 and neutral in 4, neither of which is in kWhom 1, so RemoveCards
    // returns before it draws.
    remover->RemoveCards(m_world.Blue());
    remover->RemoveCards(m_world.Neutral());
    EXPECT_TRUE(remover->removed.empty());
    EXPECT_EQ(Deck(), (std::vector<int>{11, 12, 13}));
    remover->RemoveCards(m_world.Red());
    EXPECT_EQ(remover->removed, (CardList{{11, kHouseLife}}));
    EXPECT_EQ(Deck(), (std::vector<int>{12, 13}));
    EXPECT_TRUE(m_world.Kernel().Cards().IsHandEmpty()) << "a removed card goes nowhere";

    // Only the player named through the relation counts: the local player is nobody's opponent here.
    auto opponents = Remover<2, 1>();
    opponents->RemoveCards(m_world.Red());
    EXPECT_TRUE(opponents->removed.empty());
    EXPECT_EQ(Deck(), (std::vector<int>{12, 13}));
}

TEST_F(DeckRemoval, TheDrawNextPileGoesFirstAndAnEmptyDeckAnswersNothing) {
    // The pushed card comes before the three set up, which makes the draw order 21, 11, 12, 13.
    m_world.Kernel().Cards().PushCardOnDeck(21, kHouseMaking);
    auto two = Remover<1, 2>();
    two->RemoveCards(m_world.Red());
    EXPECT_EQ(two->removed, (CardList{{21, kHouseMaking}, {11, kHouseLife}}));
    two->removed.clear();
    two->RemoveCards(m_world.Red());
    // The call before takes 12 and 13. This one still loops twice and reports (0, 0) each time, as
    // the count is not cut down to the cards left.
    two->RemoveCards(m_world.Red());
    EXPECT_EQ(two->removed, (CardList{{12, kHouseMaking}, {13, kHouseLife}, {0, 0}, {0, 0}}));
    EXPECT_TRUE(Deck().empty());
}

TEST_F(DeckRemoval, CountZeroTakesTheSpellsQuantity) {
    auto byQuantity = Remover<1, 0>();
    // With kCount 0 the quantity is read at each call: 0 runs the loop no times, and 2 then takes
    // 11 and 12 through the same spell.
    byQuantity->SetQuantity(0);
    byQuantity->RemoveCards(m_world.Red());
    EXPECT_TRUE(byQuantity->removed.empty());
    byQuantity->SetQuantity(2);
    byQuantity->RemoveCards(m_world.Red());
    EXPECT_EQ(byQuantity->removed, (CardList{{11, kHouseLife}, {12, kHouseMaking}}));
    EXPECT_EQ(Deck(), (std::vector<int>{13}));
}

} // namespace
