/*
 * Runs the hand against a small host that draws from a real deck and writes each change of the
 * hand bar down as text. Spell creators for ids 10, 20 and 30 are registered before each test, so
 * a deck of these ids yields test spells. The tests fill the hand, take cards out and then compare
 * slots, journal lines and bar entries; the order of the calls matters, since each step starts
 * from the slots the last one left.
 */
#include "kestrane/ksdeck/hand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/ksdeck/deck.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// A card whose revolving cost moves on every second time it is asked.
class CRevolvingCard : public CTestMinionSpell {
public:
    using CTestMinionSpell::CTestMinionSpell;
    // True on the first, third and fifth time, false in between.
    bool UpdateCostInHand() override { return ++m_asked % 2 == 1; }

private:
    int m_asked = 0;
};

// The id is a template argument, so each instance is a plain function that can be registered as
// the creator for its id. Only 30 makes the revolving card.
template <int kId> CSpell* MakeCard(CPlayer* owner) {
    if constexpr (kId == 30)
        return new CRevolvingCard(owner, kId, nullptr);
    return new CTestMinionSpell(owner, kId, nullptr);
}

// The game window's side of the hand: the local deck and the hand bar.
class CHandHost : public IHand {
public:
    SCardRef DrawCard() override { return deck.Draw(); }
    // Entries read "+10@0" for card 10 put at slot 0, and "-10" for its removal.
    void AddToHandBar(CSpell* card, int position) override {
        bar.push_back("+" + std::to_string(card->GetId()) + "@" + std::to_string(position));
    }
    void RemoveFromHandBar(CSpell* card) override { bar.push_back("-" + std::to_string(card->GetId())); }

    CDeck deck;
    std::vector<std::string> bar;
};

class HandTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSpellCreator(10, &MakeCard<10>);
        RegisterSpellCreator(20, &MakeCard<20>);
        RegisterSpellCreator(30, &MakeCard<30>);
    }
    void TearDown() override { GetCardManager().Reset(); }
    // Counts the captured lines that contain the text, so a test can also show that something was
    // not logged again.
    int Journal(const std::string& part) const {
        int count = 0;
        for (const std::string& line : m_log.Bodies())
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    SSpellRegistryScope m_registry;
    orbtest::LogCapture m_log;
    CTestWorld m_world;
    CHandHost m_host;
    // Declared last and so destroyed first: the hand releases its spells while the host and the
    // world still exist.
    CHand m_hand{&m_host};
};

TEST_F(HandTest, FillingDrawsFiveCardsIntoTheLowestEmptySlots) {
    EXPECT_TRUE(m_hand.IsEmpty());
    EXPECT_EQ(m_hand.CountCards(), 0);
    std::vector<int> ids(20, 10);
    // The third card differs from the rest, which shows that deck order decides the slot: card 20
    // must land at slot 2.
    ids[2] = 20;
    m_host.deck.SetCards(ids);
    EXPECT_EQ(m_hand.Fill(m_world.Red()), 5);
    EXPECT_EQ(m_hand.CountCards(), 5);
    EXPECT_EQ(m_host.deck.GetSize(), 15);
    for (int position = 0; position < 5; ++position)
        EXPECT_EQ(Journal(":kernel HAND :" + std::to_string(position == 2 ? 20 : 10) + "@" +
                          std::to_string(position)),
                  1)
            << position;
    EXPECT_EQ(m_hand.GetAt(0)->GetState(), kSpellInHand);
    EXPECT_EQ(m_hand.Fill(m_world.Red()), 0); // full

    CSpell* second = m_hand.GetAt(2);
    // Holds a reference of its own, because Remove gives up the hand's and the pointer is still
    // used afterwards.
    TCountedRef<CSpell> keep(second);
    EXPECT_TRUE(m_hand.Remove(second));
    EXPECT_EQ(m_hand.IndexOf(second), CHand::kSize);
    EXPECT_FALSE(m_hand.Remove(second)); // not there any more
    // With an id given the deck is not asked. Slot 2 is the only empty one, and the house passed
    // in decides the house of the cost.
    CSpell* drawn = m_hand.Draw(m_world.Red(), 20, kHouseLife);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(m_hand.IndexOf(drawn), 2);
    EXPECT_EQ(drawn->GetCost().GetHouse(), kHouseLife);
}

TEST_F(HandTest, FillingStopsAtAnEmptyDeckAndDoesNothingWhileDisabled) {
    m_host.deck.SetCards({10, 20});
    m_hand.SetDrawingEnabled(false);
    EXPECT_EQ(m_hand.Fill(m_world.Red()), 0);
    m_hand.SetDrawingEnabled(true);
    EXPECT_EQ(m_hand.Fill(m_world.Red()), 2);
    EXPECT_EQ(m_host.bar, (std::vector<std::string>{"+10@0", "+20@1"}));
    // No creator is registered for 999, so no spell is made and neither the slots nor the bar
    // change.
    EXPECT_EQ(m_hand.Draw(m_world.Red(), 999, 0), nullptr); // no such card: the slot stays empty
    EXPECT_EQ(m_hand.CountCards(), 2);
}

TEST_F(HandTest, DiscardingTakesTheChosenCardOutAndRemembersIt) {
    m_host.deck.SetCards({10, 20, 10});
    m_hand.Fill(m_world.Red());
    EXPECT_FALSE(m_hand.DiscardAt(4)); // empty slot
    EXPECT_EQ(m_hand.GetDiscarded(), SCardRef{});
    // Slots 0 to 2 are filled from the deck, so this card takes slot 3. Its house shows in the
    // journal as the "m" in 20:m@3.
    m_hand.Draw(m_world.Red(), 20, kHouseMaking);
    m_hand.SetDiscardChoice(m_hand.GetAt(3));
    EXPECT_FALSE(m_hand.ForgetDiscardChoice(m_hand.GetAt(0)));
    m_hand.DiscardChoice();
    EXPECT_EQ(m_hand.GetDiscarded(), (SCardRef{20, kHouseMaking}));
    EXPECT_EQ(Journal("WMSG: Discarding 20:m@3"), 1);
    EXPECT_EQ(m_hand.GetAt(3), nullptr);
    EXPECT_EQ(m_hand.GetDiscardChoice(), nullptr);

    m_hand.DiscardChoice(); // no choice: the last discard is forgotten, nothing logged
    EXPECT_EQ(m_hand.GetDiscarded(), SCardRef{});
    EXPECT_EQ(Journal("WMSG: Discarding"), 1);
    // Slot 1 holds the 20 that came from the deck with house 0. Slots 0 and 2 remain, hence the
    // count of 2.
    EXPECT_TRUE(m_hand.DiscardAt(1));
    EXPECT_EQ(m_hand.GetDiscarded(), (SCardRef{20, 0}));
    EXPECT_EQ(m_hand.CountCards(), 2);
}

TEST_F(HandTest, IdsAndTheHandBarFollowTheSlots) {
    m_host.deck.SetCards({10, 20, 30, 10, 20});
    m_hand.Fill(m_world.Red());
    std::vector<int> ids;
    EXPECT_EQ(m_hand.GetCardIds(ids, 3), 3);
    EXPECT_EQ(ids, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(m_hand.GetCardIds(ids, 3), 3); // already full
    m_hand.Remove(m_hand.GetAt(4));
    m_host.bar.clear();
    // Kind -1 does not ask the revolving card about its cost. The next call is therefore its first
    // question, which answers true, and the one after it the second, which answers false.
    EXPECT_EQ(m_hand.RemoveFromBar(-1), 4);
    EXPECT_EQ(m_hand.CountCards(), 4);
    EXPECT_EQ(m_hand.RemoveFromBar(32), 1); // the revolving card, whose cost moved on
    EXPECT_EQ(m_hand.RemoveFromBar(32), 0);
    EXPECT_EQ(m_hand.RemoveFromBar(7), 0);
    EXPECT_EQ(m_host.bar, (std::vector<std::string>{"-10", "-20", "-30", "-10", "-30"}));
    // The four cards are in slots 0 to 3; two go here and Clear takes the other two.
    EXPECT_EQ(m_hand.RemoveAll({m_hand.GetAt(0), m_hand.GetAt(1)}), 2);
    EXPECT_EQ(m_hand.Clear(), 2);
    EXPECT_TRUE(m_hand.IsEmpty());
}

} // namespace
