#include "kestrane/ksdeck/deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kestrane/ksdata/game_options.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scoll/card_collection.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

std::vector<SCardRef> DrawAll(CDeck& deck) {
    std::vector<SCardRef> cards;
    for (SCardRef card = deck.Draw(); card.cardId != 0; card = deck.Draw())
        cards.push_back(card);
    return cards;
}

std::vector<int> Ids(const std::vector<SCardRef>& cards) {
    std::vector<int> ids;
    for (const SCardRef& card : cards)
        ids.push_back(card.cardId);
    return ids;
}

class DeckTest : public ::testing::Test {
protected:
    CDeck Deck(std::vector<int> ids) {
        CDeck deck(&m_world.Game());
        deck.SetCards(ids);
        return deck;
    }
    int Rolls() { return m_world.Game().Random().GetRollCount(); }

    CTestWorld m_world;
};

TEST_F(DeckTest, CardsPutOnTopAreDrawnFirstInTheOrderTheyWerePut) {
    CDeck deck = Deck({1, 2, 3});
    deck.PushOnTop(10, 0);
    deck.PushOnTop(11, 0);
    EXPECT_EQ(deck.GetSize(), 5);
    EXPECT_EQ(deck.Peek(1).cardId, 11);
    EXPECT_EQ(deck.Peek(2).cardId, 1);
    EXPECT_EQ(deck.Peek(5), SCardRef{});
    std::vector<int> top = {99};
    EXPECT_EQ(deck.PeekTop(top, 3), 3); // an id already there counts
    EXPECT_EQ(top, (std::vector<int>{99, 10, 11}));
    EXPECT_EQ(Ids(DrawAll(deck)), (std::vector<int>{10, 11, 1, 2, 3}));
    EXPECT_EQ(deck.Draw(), SCardRef{});
    EXPECT_TRUE(deck.IsEmpty());
}

TEST_F(DeckTest, ARandomPositionIsOneSharedDrawEvenForAnEmptyDeck) {
    CDeck empty = Deck({});
    const int before = Rolls();
    EXPECT_EQ(empty.RandomPosition(), 0);
    EXPECT_EQ(Rolls(), before + 1);
    CDeck three = Deck({1, 2, 3});
    for (int i = 0; i < 40; ++i) {
        const int position = three.RandomPosition();
        EXPECT_GE(position, 0);
        EXPECT_LE(position, 3);
    }
    EXPECT_EQ(Rolls(), before + 41);
}

TEST_F(DeckTest, InsertPlacesTheCardBeforeThePositionAcrossBothPiles) {
    struct Case {
        const char* what;
        bool withTop;
        int position;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"on top, no top section", false, 0, {9, 1, 2}},
        {"at the size: the bottom", false, 2, {1, 2, 9}},
        {"beyond the end: clamped to the bottom", false, 7, {1, 2, 9}},
        {"inside the top section", true, 1, {10, 9, 11, 1, 2}},
        {"just below the top section", true, 2, {10, 11, 9, 1, 2}},
    };
    for (const Case& c : cases) {
        CDeck deck = Deck({1, 2});
        if (c.withTop) {
            deck.PushOnTop(10, 0);
            deck.PushOnTop(11, 0);
        }
        deck.Insert(c.position, 9, kDeckOwnHouse);
        EXPECT_EQ(deck.Peek(std::min(c.position, deck.GetSize() - 1)).house, kDeckOwnHouse) << c.what;
        EXPECT_EQ(Ids(DrawAll(deck)), c.order) << c.what;
    }
}

TEST_F(DeckTest, HouseFourteenStandsForTheDecksHouseWhenPushedOrAppended) {
    CDeck deck(&m_world.Game());
    deck.SetupFromText(5, "CDeck {Justice 0:{ } 1:{ 3 }}", 0);
    deck.PushOnTop(7, kDeckOwnHouse);
    deck.Append(8, kDeckOwnHouse);
    deck.Append(9, 2);
    EXPECT_EQ(DrawAll(deck), (std::vector<SCardRef>{{7, 5}, {3, 0}, {8, 5}, {9, 2}}));
}

TEST_F(DeckTest, MergingAndPartitionKeepTheOrderWithinEachGroup) {
    CDeck deck = Deck({1, 2, 3, 4, 5});
    deck.PushOnTop(6, 0);
    CDeck same = Deck({1, 2, 3, 4, 5});
    same.PushOnTop(6, 0);
    EXPECT_EQ(same.MergeTopSection(), 1);
    EXPECT_EQ(same.MergeTopSection(), 0);
    EXPECT_EQ(same.Draw(), deck.Draw());

    deck.PushOnTop(7, 0);
    deck.Partition([](const SCardRef&) { return false; });
    EXPECT_EQ(deck.ToText(), "CDeck { 0:{ } 6:{ 7 1 2 3 4 5 }}");
    deck.Partition([](const SCardRef& card) { return card.cardId % 2 == 0; });
    EXPECT_EQ(Ids(DrawAll(deck)), (std::vector<int>{2, 4, 7, 1, 3, 5}));
}

TEST_F(DeckTest, TheTextFormReadsBackForEveryHouse) {
    for (int house = 0; house <= 12; ++house) {
        CDeck deck(&m_world.Game());
        deck.SetCards({12, 40, 12});
        deck.Append(300, house);
        deck.PushOnTop(7, kDeckOwnHouse);
        deck.SetupFromText(house, deck.ToText(), 0);
        const std::string text = deck.ToText();
        CDeck copy(&m_world.Game());
        copy.SetupFromText(house, text, 0);
        EXPECT_EQ(copy.ToText(), text) << house;
        EXPECT_EQ(copy.GetSize(), 5) << text;
        EXPECT_EQ(copy.Peek(4), (SCardRef{300, house})) << text;
    }
    CDeck deck(&m_world.Game());
    deck.SetupFromText(1, "CDeck {Making 0:{ } 3:{ 5 6", 0); // ends early: what was read stays
    EXPECT_EQ(deck.GetSize(), 2);
}

TEST_F(DeckTest, ShufflingDealsEveryCardAndNoShuffleKeepsTheCollectionsOrder) {
    orbtest::DataEnv env;
    orbtest::LogCapture log;
    for (int id = 1; id <= 30; ++id)
        GetCardManager().GetOrAddCardData(id).defn.id = id;
    CCardCollection collection;
    collection.SetHouse(3);
    for (int id = 1; id <= 30; ++id)
        collection.SetQuantity(id, 1);
    ASSERT_EQ(collection.GetCardIds().size(), 30u);
    CDeck deck(&m_world.Game());
    deck.SetupFromCollection(collection, 1);
    EXPECT_EQ(deck.GetHouse(), 3);
    std::vector<int> drawn = Ids(DrawAll(deck));
    EXPECT_NE(drawn, collection.GetCardIds()); // one order in 30! stays put
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, collection.GetCardIds());

    SRegistry(std::string(), "Config", SRegistry::kCreate).SetDword("NoShuffle", 1);
    SetLastRealmFlagsSource([] { return std::optional<uint32_t>(2); });
    deck.SetupFromCollection(collection, 1);
    SetLastRealmFlagsSource({});
    EXPECT_NE(log.Text().find(":kernel DECK :CDeck {Hope 0:{ } 30:{ 1 2 3 4 5 6 7 8 9 10 "),
              std::string::npos)
        << log.Text();
    EXPECT_EQ(Ids(DrawAll(deck)), collection.GetCardIds());
    GetCardManager().Reset();
}

} // namespace
