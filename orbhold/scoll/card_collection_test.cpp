/*
 * Exercises a card collection through its public calls and compares the card ids of its order
 * list, its counts and its text forms with worked results. Counts and order list are checked side
 * by side because the list format decides how far they agree: an element can outlive its copies.
 * Each test builds its own collections, but the card table and the enabled sets are global, so
 * they are set up again before each test. Houses, equivalents and costs come from that table.
 */
#include "orbhold/scoll/card_collection.h"

#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <utility>

#include "orbhold/scoll/card_predicates.h"
#include "orbhold/scoll/coll_testing.h"
#include "orbhold/scoll/collection_text.h"
#include "orbhold/scoll/deck_text.h"

namespace {

using orbtest::OrderIds;

class CollectionTest : public orbtest::CollTest {
protected:
    void SetUp() override {
        // The base set-up resets the card manager, so the cards must be added after it.
        CollTest::SetUp();
        AddCards({{12, 3}, {15, 3}, {40, 7}, {7, 3}});
    }
};

TEST_F(CollectionTest, PerCardFormatListsEachCardOnce) {
    CCardCollection c;
    c.AddCopies(12, 2);
    c.AddCopies(12, 1);
    EXPECT_EQ(OrderIds(c), std::vector<int>{12});
    EXPECT_EQ(c.RemoveCopies(12, 3), 3u);
    EXPECT_EQ(OrderIds(c), std::vector<int>{12}); // the element stays
    c.AddCopies(12, 1);
    EXPECT_EQ(OrderIds(c), std::vector<int>{12});
    EXPECT_EQ(c.GetEntry(12).GetCheckedOut(), 1); // 'O' checks every copy out
    EXPECT_EQ(c.RemoveCopies(12, 5), 1u);         // only one was there
    // The index equals the length, one past the last element, and is answered with 0.
    EXPECT_EQ(c.GetCardIdAt(c.OrderLength()), 0);
}

TEST_F(CollectionTest, FormatsOnRemovingTheLastCopy) {
    // Format 10: one element per add; the last one goes when the card is gone.
    CCardCollection per;
    per.SetListFormat(10);
    for (int k = 0; k < 3; ++k)
        per.AddCopies(12, 1);
    per.AddCopies(40, 1);
    EXPECT_EQ(OrderIds(per), (std::vector<int>{12, 12, 12, 40}));
    per.RemoveCopies(12, 3);
    // Removing three copies in one call erases just one of the three elements, so two elements of
    // a card with 0 copies stay listed.
    EXPECT_EQ(OrderIds(per), (std::vector<int>{12, 12, 40}));
    CCardCollection none;
    // Removing an empty collection changes no count; the rebuild that follows drops the two
    // leftover elements of card 12.
    per.RemoveCollection(none); // rebuilt afterwards
    EXPECT_EQ(OrderIds(per), std::vector<int>{40});

    // Format 20: the first element of the card goes.
    CCardCollection first;
    first.SetListFormat(20);
    first.AddCopies(12, 1);
    first.AddCopies(40, 1);
    first.RemoveCopies(12, 1);
    EXPECT_EQ(OrderIds(first), std::vector<int>{40});

    // Format 0: cards added with no copies are listed too.
    CCardCollection every;
    every.SetListFormat(0);
    every.AddCopies(15, 0);
    every.AddCopies(12, 2);
    every.AddCopies(15, 0);
    // The second add of 15 finds it listed already, so it appears once, still with 0 copies.
    EXPECT_EQ(OrderIds(every), (std::vector<int>{15, 12}));
}

TEST_F(CollectionTest, SetListFormatRebuildsInCardOrder) {
    CCardCollection c;
    c.AddCopies(40, 2);
    c.AddCopies(12, 1);
    // 30 is the format a new collection starts with, so nothing changes and nothing is rebuilt.
    EXPECT_FALSE(c.SetListFormat(30));
    EXPECT_TRUE(c.SetListFormat(10));
    // Arrival order was 40, 12; a rebuild goes by ascending card id and, in format 10, lists one
    // element per copy.
    EXPECT_EQ(OrderIds(c), (std::vector<int>{12, 40, 40}));
    EXPECT_EQ(c.GetCardIds(), (std::vector<int>{12, 40, 40}));
    // Each element contributes its entry's whole quantity: 1 + 2 + 2 = 5, against 1 + 2 = 3 real
    // copies.
    EXPECT_EQ(c.SumOrderQuantities(), 5); // card 40 counted twice
    EXPECT_EQ(c.TotalQuantity(), 3);
}

TEST_F(CollectionTest, CopyKeepsOrderButNotName) {
    CCardCollection c('P');
    c.SetName("Deck");
    c.AddCopies(40, 1);
    c.AddCopies(12, 2);
    c.GetPiles().push_back(CCardPile("A", 3));
    CCardCollection copy(c);
    // Arrival order survives the copy; a rebuild would have given 12, 40.
    EXPECT_EQ(OrderIds(copy), (std::vector<int>{40, 12}));
    EXPECT_EQ(copy.GetName(), "");
    EXPECT_EQ(copy.GetActivity().GetKind(), 'P');
    EXPECT_EQ(copy.GetPiles(), c.GetPiles());
    copy.RemoveCopies(12, 2);
    EXPECT_EQ(c.GetEntry(12).GetQuantity(), 2); // separate entries
}

TEST_F(CollectionTest, CheckOutAndClear) {
    CCardCollection owned('B');
    owned.SetQuantity(12, 3);
    owned.SetQuantity(40, 1);
    CCardCollection deck;
    deck.AddCopies(12, 2);
    deck.AddCopies(40, 2);
    CCardCollection::TakeDeckFrom(owned, deck);
    EXPECT_EQ(owned.GetFreeCount(12), 1);
    EXPECT_EQ(owned.GetFreeCount(40), 0); // what is not free is ignored
    // Five are offered, but only the 2 copies the deck took are checked out, so 2 come back.
    EXPECT_EQ(owned.GiveBackCopies(12, 5), 2);
    owned.ResetCheckOuts();
    EXPECT_EQ(owned.GetFreeCount(40), 1);
    owned.SetName("kept");
    owned.Clear();
    EXPECT_EQ(owned.EntryCount(), 0u);
    EXPECT_EQ(owned.GetName(), "kept");
}

TEST_F(CollectionTest, DominantHouseAndDeckBuilding) {
    CCardCollection empty;
    EXPECT_EQ(CCardCollection::DominantHouse(empty), 1);

    AddCards({{100, 3}, {101, 3}, {102, 3}, {103, 3}, {104, 3}, {105, 3}, {106, 3}, {107, 3}, {200, 7}});
    CCardCollection tie;
    tie.SetQuantity(100, 5);
    tie.SetQuantity(200, 5);
    EXPECT_EQ(CCardCollection::DominantHouse(tie), 3);

    CCardCollection source('B');
    for (int id = 100; id < 107; ++id)
        source.SetQuantity(id, 4);
    CCardCollection target;
    // Seven cards at 4 copies each give 28, short of 30; the answer is false, yet the target keeps
    // what was added.
    EXPECT_FALSE(CCardCollection::BuildDeckForHouse(source, target, 3));
    EXPECT_EQ(target.TotalQuantity(), 28);
    source.SetQuantity(107, 4);
    source.SetQuantity(200, 9);
    EXPECT_TRUE(CCardCollection::BuildDeckForDominantHouse(source, target));
    EXPECT_EQ(target.GetHouse(), 3);
    // Eight cards at 4 copies give 32: the 30 is a threshold that ends the filling, not a cap.
    EXPECT_EQ(target.TotalQuantity(), 32);
    EXPECT_EQ(target.GetEntry(200).GetQuantity(), 0); // stopped after house 3
}

TEST_F(CollectionTest, AllowanceCountsEquivalentCards) {
    AddCards({{300, 3, 1, 0, 301}, {301, 3, 1, 0, 300}});
    CCardCollection deck;
    deck.AddCopies(300, 3);
    deck.AddCopies(301, 1);
    // The two cards name each other as equivalents, so 3 + 1 copies use up the allowance of 4
    // whichever one is asked for.
    EXPECT_EQ(deck.AddAllowedCopies(300, 1, 301), 0u);
    EXPECT_EQ(deck.AddAllowedCopies(301, 1, 300), 0u);
    CCardCollection other;
    other.AddCopies(300, 1);
    // Nine are requested, but one copy of the equivalent card leaves 4 - 1 = 3.
    EXPECT_EQ(other.AddAllowedCopies(301, 9, 300), 3u);
}

TEST_F(CollectionTest, ZeroEntriesFollowEnabledSets) {
    AddCards({{850, 2}, {1200, 2}});
    GetLocalNinjaManager().SetOptions(1); // the first set only
    CCardCollection c;
    c.AddCopies(12, 1);
    const int added = c.AddOrPruneZeroEntries(true);
    EXPECT_EQ(added, 3); // 7, 15, 40: not 850 (disabled), not 1200 (above 1096)
    EXPECT_EQ(c.EntryCount(), 4u);
    EXPECT_EQ(c.AddOrPruneZeroEntries(false), 3);
    EXPECT_EQ(c.EntryCount(), 1u);
    EXPECT_EQ(OrderIds(c), std::vector<int>{12});
}

TEST_F(CollectionTest, AssignOrderSkipsCardsWithoutCopies) {
    CCardCollection c;
    c.AddCopies(12, 1);
    c.AddCopies(40, 1);
    c.AssignOrder({40, 15, 12, 40}, {CCardPile("P", 1)});
    // Card 15 has no copies and is dropped; 40 is listed twice although it has one copy and the
    // format is per card.
    EXPECT_EQ(OrderIds(c), (std::vector<int>{40, 12, 40}));
    ASSERT_EQ(c.GetPiles().size(), 1u);
}

TEST_F(CollectionTest, TextForms) {
    CCardCollection empty;
    EXPECT_EQ(CollectionText(empty), "CCC 0() 0 { }");

    CCardCollection c('B');
    c.SetHouse(3);
    c.SetQuantity(12, 4);
    c.TakeCopies(12, 4);
    c.SetQuantity(40, 1);
    c.SetQuantity(15, 0);
    // Card 12 has all 4 copies taken and prints the plain count; card 40 has 0 of 1 taken and
    // prints both numbers; card 15 has none and is left out.
    EXPECT_EQ(CollectionText(c), "CCC 3(Hope) 5 { 12x4 40x0/1 }");

    std::deque<std::pair<int, int>> deck{{12, 0}, {15, 3}, {40, 0}};
    std::ostringstream os;
    WriteDeckText(os, deck);
    EXPECT_EQ(os.str(), "3:{ 12 15:h 40 }");
    std::istringstream in(os.str());
    // The old content must vanish, which shows that reading replaces the list instead of
    // appending.
    std::deque<std::pair<int, int>> back{{1, 1}};
    ReadDeckText(in, back);
    EXPECT_EQ(back, deck);

    std::istringstream odd("2:{ 5:z 6 }");
    ReadDeckText(odd, back);
    // An unknown letter after the colon reads as 0, and the card itself is kept.
    EXPECT_EQ(back, (std::deque<std::pair<int, int>>{{5, 0}, {6, 0}}));
    std::istringstream none("0:{ }");
    ReadDeckText(none, back);
    EXPECT_TRUE(back.empty());
}

TEST_F(CollectionTest, MonoCostPredicate) {
    AddCards({{500, 1, 2, 0}, {501, 1, 2, 1}});
    SCardMonoCost mono;
    EXPECT_TRUE(mono.Matches(500));
    EXPECT_FALSE(mono.Matches(501));
    EXPECT_FALSE(mono.Matches(9999)); // no cost at all
}

} // namespace
