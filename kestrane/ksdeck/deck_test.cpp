/*
 * Checks the deck's two piles and the choosing of a deck through public calls: a test sets up
 * known card ids, changes the deck, then draws it empty and compares the order. The game in the
 * fixture's world supplies the shared generator, and its roll count shows how many shared draws
 * were made. Shuffled orders are compared after sorting or after reseeding. A scripted chooser and
 * a scripted presenter take the place of the dialogs and message boxes. The card manager, options
 * and realm flags are reached through global functions, so tests that change them reset them
 * before ending.
 */
#include "kestrane/ksdeck/deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kestrane/ksdata/game_options.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvdata/game_constants.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/scoll/collection_text.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// Stops at the first card with id 0, which is what an empty deck answers, so the cards of a test
// need ids other than 0. The deck is empty afterwards; checks on its size or positions have to
// come first.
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
    // The deck is returned by value but still points at the fixture's game, so it must not outlive
    // the fixture.
    CDeck Deck(std::vector<int> ids) {
        CDeck deck(&m_world.Game());
        deck.SetCards(ids);
        return deck;
    }
    // Counts draws from the game's shared generator only; shuffles use the process's generator and
    // do not show here.
    int Rolls() { return m_world.Game().Random().GetRollCount(); }

    CTestWorld m_world;
};

TEST_F(DeckTest, CardsPutOnTopAreDrawnFirstInTheOrderTheyWerePut) {
    CDeck deck = Deck({1, 2, 3});
    deck.PushOnTop(10, 0);
    deck.PushOnTop(11, 0);
    EXPECT_EQ(deck.GetSize(), 5);
    // The order is 10, 11, 1, 2, 3, so position 1 is the last card of the top section and position
    // 2 the first of the main pile. Position 5 equals the size and is already past the end.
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
    // The count is compared with its value at this point, so rolls made while the world was set up
    // do not matter.
    const int before = Rolls();
    EXPECT_EQ(empty.RandomPosition(), 0);
    EXPECT_EQ(Rolls(), before + 1);
    // Three cards leave four positions, 0 to 3, where 3 means below the last card. The 40 draws
    // here and the one for the empty deck make the 41 rolls expected below.
    CDeck three = Deck({1, 2, 3});
    for (int i = 0; i < 40; ++i) {
        const int position = three.RandomPosition();
        EXPECT_GE(position, 0);
        EXPECT_LE(position, 3);
    }
    EXPECT_EQ(Rolls(), before + 41);
}

TEST_F(DeckTest, InsertPlacesTheCardBeforeThePositionAcrossBothPiles) {
    // One insertion of card 9 into the main pile 1, 2; withTop first puts 10 and 11 above it, so
    // that a position can fall in either pile.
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
        // Insert keeps house 14 as given, unlike PushOnTop and Append, which turn it into the
        // deck's house. For position 7 the deck has three cards after the insertion, so the card
        // is looked for at min(7, 2) = 2. This has to be read before DrawAll empties the deck.
        EXPECT_EQ(deck.Peek(std::min(c.position, deck.GetSize() - 1)).house, kDeckOwnHouse) << c.what;
        EXPECT_EQ(Ids(DrawAll(deck)), c.order) << c.what;
    }
}

TEST_F(DeckTest, HouseFourteenStandsForTheDecksHouseWhenPushedOrAppended) {
    CDeck deck(&m_world.Game());
    // House 5 comes from the argument; the word Justice in the text is skipped. Card 3 has no
    // house in the text and reads as house 0, so only the cards added with house 14 take on 5.
    deck.SetupFromText(5, "CDeck {Justice 0:{ } 1:{ 3 }}", 0);
    deck.PushOnTop(7, kDeckOwnHouse);
    deck.Append(8, kDeckOwnHouse);
    deck.Append(9, 2);
    EXPECT_EQ(DrawAll(deck), (std::vector<SCardRef>{{7, 5}, {3, 0}, {8, 5}, {9, 2}}));
}

TEST_F(DeckTest, MergingAndPartitionKeepTheOrderWithinEachGroup) {
    CDeck deck = Deck({1, 2, 3, 4, 5});
    deck.PushOnTop(6, 0);
    // A twin with the same cards: one deck is merged and the other is not, and both must still
    // give card 6 first. The second merge answers 0 because the top section is already empty.
    CDeck same = Deck({1, 2, 3, 4, 5});
    same.PushOnTop(6, 0);
    EXPECT_EQ(same.MergeTopSection(), 1);
    EXPECT_EQ(same.MergeTopSection(), 0);
    EXPECT_EQ(same.Draw(), deck.Draw());

    deck.PushOnTop(7, 0);
    // A predicate that accepts nothing leaves the order alone but still merges the top section: 7
    // moves from the first pile of the text to the front of the second.
    deck.Partition([](const SCardRef&) { return false; });
    EXPECT_EQ(deck.ToText(), "CDeck { 0:{ } 6:{ 7 1 2 3 4 5 }}");
    // From 7 1 2 3 4 5 the even ids 2 and 4 move to the front, and 7, 1, 3, 5 follow in their old
    // order.
    deck.Partition([](const SCardRef& card) { return card.cardId % 2 == 0; });
    EXPECT_EQ(Ids(DrawAll(deck)), (std::vector<int>{2, 4, 7, 1, 3, 5}));
}

TEST_F(DeckTest, TheTextFormReadsBackForEveryHouse) {
    for (int house = 0; house <= 12; ++house) {
        CDeck deck(&m_world.Game());
        deck.SetCards({12, 40, 12});
        deck.Append(300, house);
        deck.PushOnTop(7, kDeckOwnHouse);
        // The first reading gives the deck its house, which SetCards and Append do not set. ToText
        // returns its own string before the deck is refilled, so a deck can be set up from its own
        // text. The second deck then shows that writing and reading change nothing more.
        deck.SetupFromText(house, deck.ToText(), 0);
        const std::string text = deck.ToText();
        CDeck copy(&m_world.Game());
        copy.SetupFromText(house, text, 0);
        EXPECT_EQ(copy.ToText(), text) << house;
        EXPECT_EQ(copy.GetSize(), 5) << text;
        // Card 7 on top and 12, 40, 12 below it fill positions 0 to 3, so the appended card 300 is
        // at 4, and its house must survive the text form.
        EXPECT_EQ(copy.Peek(4), (SCardRef{300, house})) << text;
    }
    CDeck deck(&m_world.Game());
    deck.SetupFromText(1, "CDeck {Making 0:{ } 3:{ 5 6", 0); // ends early: what was read stays
    EXPECT_EQ(deck.GetSize(), 2);
}

TEST_F(DeckTest, ShufflingDealsEveryCardAndNoShuffleKeepsTheCollectionsOrder) {
    orbtest::DataEnv env;
    orbtest::LogCapture log;
    // The thirty ids are entered in the card manager before the collection uses them.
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
    // Sorting removes the random order, so the comparison fails if the shuffle loses, repeats or
    // changes a card. It relies on GetCardIds answering in ascending order.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, collection.GetCardIds());

    SRegistry(std::string(), "Config", SRegistry::kCreate).SetDword("NoShuffle", 1);
    // The source is global, so it is replaced for this one setup and cleared right after it,
    // before a failing check could leave it in place.
    SetLastRealmFlagsSource([] { return std::optional<uint32_t>(2); });
    // Shuffling is still asked for with 1; the unchanged order therefore comes from the switch and
    // not from the argument. The journal line is written all the same, since Finish writes it with
    // or without a shuffle.
    deck.SetupFromCollection(collection, 1);
    SetLastRealmFlagsSource({});
    EXPECT_NE(log.Text().find(":kernel DECK :CDeck {Hope 0:{ } 30:{ 1 2 3 4 5 6 7 8 9 10 "),
              std::string::npos)
        << log.Text();
    EXPECT_EQ(Ids(DrawAll(deck)), collection.GetCardIds());
    GetCardManager().Reset();
}

// A test fixes the deal with a seed: the same seed deals the same order again, another seed another one.
TEST_F(DeckTest, ASeedFixesTheDeal) {
    orbtest::DataEnv env;
    std::vector<int> ids;
    for (int id = 1; id <= 30; ++id)
        ids.push_back(id);
    // Seeds directly before the shuffle, because every shuffle moves the process's generator on.
    // Without the new seed the second deal with 17 would continue where the first one stopped.
    const auto deal = [&](uint32_t seed) {
        SeedDealsForTest(seed);
        CDeck deck(&m_world.Game());
        deck.SetCards(ids);
        deck.Shuffle();
        return Ids(DrawAll(deck));
    };
    const std::vector<int> first = deal(17);
    EXPECT_NE(first, ids);
    EXPECT_EQ(deal(17), first);
    EXPECT_NE(deal(18), first);
}

// The deck dialog as a script: each answer in turn; a success loads the given cards.
class CScriptedDeckChooser final : public IDeckFileChooser {
public:
    CScriptedDeckChooser(std::vector<int> answers, std::vector<int> cards)
        : m_answers(std::move(answers)), m_cards(std::move(cards)) {}
    // Takes the next answer from the front of the script; once the script is used up it answers
    // 16, no deck. The level and title of the latest call are kept for the tests to check.
    int ChooseOrOpenDeckFile(const std::string&, const CCardCollection&, CCardCollection& deck, int level,
                             const std::string& title) override {
        ++m_calls;
        m_level = level;
        m_title = title;
        const int answer = m_answers.empty() ? 16 : m_answers.front();
        if (!m_answers.empty())
            m_answers.erase(m_answers.begin());
        // Adds one copy per entry, so 101, 101, 102 loads two of 101 and one of 102. An answer
        // with bit 16 leaves the deck untouched.
        if (!IsNoDeckResult(answer))
            for (int id : m_cards)
                deck.SetQuantity(id, deck.GetEntry(id).GetQuantity() + 1);
        return answer;
    }
    int ChooseDeck(const std::string&, CCardCollection&, const std::string& title) override {
        ADD_FAILURE() << "the player's deck is checked against the collection, not only opened: " << title;
        return 16;
    }
    int m_calls = 0;
    int m_level = 0;
    std::string m_title;

private:
    std::vector<int> m_answers;
    std::vector<int> m_cards;
};

// Cards 100 to 107, all of house 3, in the card manager.
void DefineHouseCards() {
    for (int id = 100; id < 108; ++id) {
        CCardData& data = GetCardManager().GetOrAddCardData(id);
        data.defn.id = id;
        data.cost.SetForHouse(3, 1, 0, 0);
    }
}

TEST_F(DeckTest, ChoosingADeckTriesThreeTimesThenBuildsOneFromTheCollection) {
    orbtest::DataEnv env;
    orbtest::LogCapture log;
    // The options are shared by the whole process; the old bits are kept here and put back in the
    // last line.
    const uint32_t bits = GetLocalNinjaManager().GetBits();
    GetLocalNinjaManager().SetOptions(kAllCardSetsMask);
    DefineHouseCards();
    CCardCollection owned;
    for (int id = 100; id < 108; ++id)
        owned.SetQuantity(id, 4);
    // Four copies of a single card, too few for a deck to be built, which leads to the failure
    // case.
    CCardCollection tooFew;
    tooFew.SetQuantity(100, 4);
    struct SCase {
        const char* what;
        std::vector<int> answers;
        const CCardCollection* collection;
        int result;
        int calls;
        int boxes;    // the warnings before the second and third try, and a failed build's box
        int deckSize; // -1: a built deck, whatever its size
    };
    // A warning box comes before the second and the third try, so three refusals give two boxes,
    // and a failed build adds a third. The size 5 in the last row is the old deck, kept because no
    // new one could be had.
    const SCase cases[] = {
        {"chosen at once", {1}, &owned, 1, 1, 0, 3},
        {"chosen at the third try", {16, 16, 1}, &owned, 1, 3, 2, 3},
        {"none chosen: built", {16, 16, 16}, &owned, 9, 3, 2, -1},
        {"none chosen, too few cards", {16, 16, 16}, &tooFew, 16, 3, 3, 5},
    };
    for (const SCase& c : cases) {
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CScriptedDeckChooser chooser(c.answers, {101, 102, 103});
        // Card 7 is in neither the script nor the collections, so finding it on top would mean
        // that the old deck was not replaced.
        CDeck deck = Deck({7, 7, 7, 7, 7});
        std::string text = "old";
        EXPECT_EQ(ChooseOrBuildDeck(chooser, "ann", *c.collection, deck, text, "Choose Your Deck!"), c.result)
            << c.what;
        EXPECT_EQ(chooser.m_calls, c.calls) << c.what;
        EXPECT_EQ(chooser.m_level, 3) << c.what;
        EXPECT_EQ(chooser.m_title, "Choose Your Deck!") << c.what;
        EXPECT_EQ(static_cast<int>(presenter.Boxes().size()), c.boxes) << c.what;
        if (c.deckSize >= 0) {
            EXPECT_EQ(deck.GetSize(), c.deckSize) << c.what;
        } else {
            EXPECT_GT(deck.GetSize(), 0) << c.what;
            EXPECT_NE(deck.Peek(0).cardId, 7) << c.what << ": the old deck is gone";
        }
        if (c.result == 16) {
            EXPECT_EQ(text, "old") << c.what;
            EXPECT_NE(presenter.Boxes().back().text.find("Not enough cards in collection"),
                      std::string::npos);
        } else {
            // Card 101 is among the scripted cards and also in the collection a deck is built
            // from, so this check fits both ways to succeed.
            EXPECT_NE(text.find("101"), std::string::npos) << c.what << ": " << text;
        }
        // The second box belongs to the third try, hence index 1.
        if (c.boxes >= 2) {
            EXPECT_NE(presenter.Boxes()[1].text.find("[3 of 3]"), std::string::npos) << c.what;
        }
    }
    EXPECT_NE(log.Text().find("  COD: Building deck ..."), std::string::npos);
    GetCardManager().Reset();
    GetLocalNinjaManager().SetOptions(bits);
}

// Every copy of the chosen deck is dealt, not one card per kind; the text keeps the deck file's form.
TEST_F(DeckTest, AChosenDeckIsDealtCopyByCopy) {
    orbtest::DataEnv env;
    const uint32_t bits = GetLocalNinjaManager().GetBits();
    GetLocalNinjaManager().SetOptions(kAllCardSetsMask);
    DefineHouseCards();
    struct SCase {
        std::vector<int> copies; // one entry per copy the dialog loads
        std::vector<int> dealt;  // sorted
    };
    // The second row mixes the copies: 103 comes four times and 104 three times, so seven cards
    // must be dealt, not two.
    const SCase cases[] = {
        {{101, 101, 102}, {101, 101, 102}},
        {{103, 104, 103, 104, 103, 104, 103}, {103, 103, 103, 103, 104, 104, 104}},
        {{105}, {105}},
    };
    for (const SCase& c : cases) {
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CScriptedDeckChooser chooser({1}, c.copies);
        CDeck deck;
        std::string text;
        // The player's collection stays empty: the scripted dialog makes no check against it, and
        // a deck chosen at once needs no building.
        CCardCollection owned;
        ASSERT_EQ(ChooseOrBuildDeck(chooser, "ann", owned, deck, text, "Choose Your Deck!"), 1);
        std::vector<int> dealt = Ids(DrawAll(deck));
        std::sort(dealt.begin(), dealt.end());
        EXPECT_EQ(dealt, c.dealt);
        // The expected text comes from a collection filled with the same copies in the same way,
        // so the check does not depend on the shuffled order of the deck.
        CCardCollection chosen('O');
        for (int id : c.copies)
            chosen.SetQuantity(id, chosen.GetEntry(id).GetQuantity() + 1);
        EXPECT_EQ(text, CollectionText(chosen));
    }
    GetCardManager().Reset();
    GetLocalNinjaManager().SetOptions(bits);
}

} // namespace
