/*
 * Tests the kernel's deck, hand and whirlpool operations against a real test world, without a
 * window. The fixture registers creators for the card ids 11, 12 and 13, so the deck can turn
 * those ids into spells. Each test then drives the kernel and reads the outcome back from the
 * hand, the deck, the captured journal or the presenter's recorded calls. What a player may do
 * depends on the orders mode and the ordering switch, so the tests of discarding set both before
 * they ask.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/town.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// The id is a template argument because a creator is a plain function that receives only the
// owner; each id therefore needs a function of its own.
template <int kId> CSpell* MakeCard(CPlayer* owner) {
    return new CTestMinionSpell(owner, kId, nullptr);
}

// An empty slot gives 0, so the list always has kSize entries and a comparison checks positions as
// well as cards.
std::vector<int> HandIds(CMageDlg& kernel) {
    std::vector<int> ids;
    for (int slot = 0; slot < CHand::kSize; ++slot)
        ids.push_back(kernel.GetHand().GetAt(slot) ? kernel.GetHand().GetAt(slot)->GetId() : 0);
    return ids;
}

// House 0 is stored with each card, which leaves it without a house of its own.
std::vector<SCardRef> Cards(const std::vector<int>& ids) {
    std::vector<SCardRef> cards;
    for (int id : ids)
        cards.push_back({id, 0});
    return cards;
}

class KernelCardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto [id, make] : {std::pair{11, &MakeCard<11>}, {12, &MakeCard<12>}, {13, &MakeCard<13>}})
            RegisterSpellCreator(id, make);
    }
    // The card manager is shared by the whole process, so costs set by one test would otherwise
    // reach the next.
    void TearDown() override { GetCardManager().Reset(); }
    CMageDlg& Kernel() { return m_world.Kernel(); }
    // Counts journal lines, not occurrences: a line that contains the part twice counts once.
    int Journal(const std::string& part) const {
        int count = 0;
        for (const std::string& line : m_log.Bodies())
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    // Declaration order matters: the registry scope and the log capture are made before the world
    // and destroyed after it, so they cover everything the world does from its making to its end.
    SSpellRegistryScope m_registry;
    orbtest::LogCapture m_log;
    CTestWorld m_world;
};

TEST_F(KernelCardsTest, RefillingDrawsTheCardsPutOnTopFirstAndOnlyWhileTheModeIsOn) {
    // The pushed cards go on top of the deck one by one before the refill; left is the deck's size
    // after it.
    struct SCase {
        const char* name;
        std::vector<int> deck;
        std::vector<int> pushed;
        bool refill;
        std::vector<int> hand;
        int left;
    };
    // The hand holds five. Seven cards leave 7 - 5 = 2, four plus two pushed leave 6 - 5 = 1, and
    // with the mode off all 3 + 1 = 4 stay in the deck.
    const SCase cases[] = {
        {"a full hand from a long deck", {11, 12, 13, 11, 12, 13, 11}, {}, true, {11, 12, 13, 11, 12}, 2},
        {"pushed cards first, in their order", {11, 11, 11, 11}, {13, 12}, true, {13, 12, 11, 11, 11}, 1},
        {"a short deck leaves slots empty", {12, 13}, {}, true, {12, 13, 0, 0, 0}, 0},
        {"nothing while the mode is off", {11, 12, 13}, {12}, false, {0, 0, 0, 0, 0}, 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one kernel, so cards left from the case before must go first.
        Kernel().ClearHand(nullptr);
        Kernel().SetupDeck(kHouseLife, Cards(c.deck), 0);
        for (int id : c.pushed)
            Kernel().PushCardOnDeck(id, kDeckOwnHouse);
        Kernel().SetHandMode(c.refill);
        Kernel().RefillHand();
        EXPECT_EQ(HandIds(Kernel()), c.hand);
        EXPECT_EQ(Kernel().GetDeck().GetSize(), c.left);
        // Slots fill from the first one on, so an empty slot 0 means an empty hand.
        EXPECT_EQ(Kernel().IsHandEmpty(), c.hand[0] == 0);
    }
    // A card the deck was told to keep in the deck's house costs in that house's mana.
    Kernel().ClearHand(nullptr);
    // With an empty deck the pushed card is the only one to draw and must land in slot 0.
    Kernel().SetupDeck(kHouseLife, {}, 0);
    Kernel().PushCardOnDeck(11, kDeckOwnHouse);
    Kernel().SetHandMode(true);
    Kernel().RefillHand();
    ASSERT_NE(Kernel().GetHand().GetAt(0), nullptr);
    EXPECT_EQ(Kernel().GetHand().GetAt(0)->GetCost().GetHouse(), kHouseLife);
}

TEST_F(KernelCardsTest, SettingUpTheDeckKeepsTheGivenOrderAndHousesAndJournalsIt) {
    Kernel().SetupDeck(kHouseMaking, {{11, 0}, {12, kHouseLife}, {13, 0}}, 0);
    EXPECT_EQ(Kernel().GetDeck().GetHouse(), kHouseMaking);
    std::vector<int> top;
    Kernel().PeekDeck(top, 2);
    EXPECT_EQ(top, (std::vector<int>{11, 12}));
    EXPECT_EQ(Kernel().GetDeck().Peek(1), (SCardRef{12, kHouseLife}));
    EXPECT_EQ(Journal(":kernel DECK"), 1);
    // Peeking took nothing away, so 11 is still on top. It keeps house 0 as given and does not
    // take on the deck's house.
    EXPECT_EQ(Kernel().DrawFromDeck(), (SCardRef{11, 0}));
    Kernel().AppendCardToDeck({13, kDeckOwnHouse});
    Kernel().InsertCardInDeck(11, kHouseLife, 0);
    EXPECT_EQ(Kernel().GetDeck().Peek(0), (SCardRef{11, kHouseLife}));
    // After the draw the deck is 12, 13; appending and inserting make it 11, 12, 13, 13. Position
    // 3 is thus the appended card, whose kDeckOwnHouse has become the deck's house.
    EXPECT_EQ(Kernel().GetDeck().Peek(3), (SCardRef{13, kHouseMaking}));
    // Dealt shuffled, the same cards are there in some order.
    std::vector<SCardRef> many;
    for (int i = 0; i < 30; ++i)
        many.push_back({11 + i % 3, 0});
    Kernel().SetupDeck(kHouseMaking, many, 1);
    // The order is random, so only the size can be compared.
    EXPECT_EQ(Kernel().GetDeck().GetSize(), 30);
}

TEST_F(KernelCardsTest, OnlyTheLocalPlayerHasAHand) {
    CPlayer* local = Kernel().GetLocalPlayer();
    CPlayer* remote = Kernel().GetRemotePlayer();
    // Two refusals: a player who is not local, then a card id of 0.
    EXPECT_EQ(Kernel().AddCardToHand(remote, 11, 0), nullptr);
    EXPECT_EQ(Kernel().AddCardToHand(local, 0, 0), nullptr);
    CSpell* card = Kernel().AddCardToHand(local, 12, kHouseLife);
    ASSERT_NE(card, nullptr);
    // Null means the local player, and the card takes the next free slot.
    CSpell* second = Kernel().AddCardToHand(nullptr, 13, 0);
    EXPECT_EQ(second, Kernel().GetHand().GetAt(1));
    EXPECT_EQ(Journal(":kernel HAND :12:"), 1);
    EXPECT_EQ(Kernel().HandIndexOf(card), 0);
    std::vector<int> ids;
    // Five cards are asked for but only the two present are returned, without padding.
    Kernel().GetHandCards(ids, 5);
    EXPECT_EQ(ids, (std::vector<int>{12, 13}));
    EXPECT_FALSE(Kernel().ClearHand(remote));
    // The refused clearing must leave both cards in place.
    EXPECT_EQ(Kernel().GetHand().CountCards(), 2);
    EXPECT_TRUE(Kernel().ClearHand(local));
    EXPECT_TRUE(Kernel().IsHandEmpty());
}

TEST_F(KernelCardsTest, ADiscardIsChosenOnlyForAHandCardWhileThePlayerMayAct) {
    CSpell* card = Kernel().AddCardToHand(nullptr, 11, 0);
    ASSERT_NE(card, nullptr);
    // Acting needs live orders and an ordering turn; with Live fixed here, the ordering switch
    // alone decides the answers below.
    Kernel().SetOrdersMode(EOrdersMode::Live);
    Kernel().SetOrdering(false);
    EXPECT_FALSE(Kernel().SetDiscardCard(card)) << "the orders are in";
    Kernel().SetOrdering(true);
    EXPECT_FALSE(Kernel().SetDiscardCard(nullptr));
    // A proper spell of the right player that was never put in the hand. The test keeps ownership
    // and deletes it itself.
    CSpell* stranger = CreateSpellById(12, Kernel().GetLocalPlayer());
    EXPECT_FALSE(Kernel().SetDiscardCard(stranger)) << "not a hand card";
    EXPECT_EQ(Kernel().HandIndexOf(stranger), -1);
    delete stranger;
    EXPECT_TRUE(Kernel().SetDiscardCard(card));
    EXPECT_EQ(Kernel().GetHand().GetDiscardChoice(), card);
    // Choosing only marks the card; the pending entry stays empty until a discard is carried out.
    EXPECT_EQ(Kernel().GetHandPending().second, nullptr) << "nothing was discarded yet";
}

// The whirlpool takes one hand card a turn while the player may act and no spell keeps the card: the card
// becomes the discard choice and the hand's active spell, so casting it there pays nothing and gives no
// order; taken back, it is neither active nor discarded.
TEST_F(KernelCardsTest, TheWhirlpoolTakesOneHandCardUnpaidWhileThePlayerMayDiscard) {
    CWhirlpool* whirlpool = Kernel().GetWhirlpool();
    ASSERT_NE(whirlpool, nullptr);
    CSpell* card = Kernel().AddCardToHand(nullptr, 11, 0);
    CSpell* other = Kernel().AddCardToHand(nullptr, 12, 0);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(other, nullptr);
    // Asks without casting, each time into a fresh verdict. In this test code 1 means the
    // whirlpool would take the card and 2 that it refuses.
    const auto verdict = [whirlpool](CSpell* spell) {
        SCastVerdict v;
        whirlpool->TryCast(spell, &v);
        return v;
    };
    Kernel().SetOrdersMode(EOrdersMode::Live);
    Kernel().SetOrdering(false);
    EXPECT_EQ(verdict(card).code, 2) << "the orders are in";
    Kernel().SetOrdering(true);
    EXPECT_EQ(verdict(card).code, 1);

    // A spell of a player that keeps the card refuses, with its reason.
    STestSpellScript keeps;
    keeps.answers[ON_ALLOW_DISCARD] = 4;
    // The keeping spell has to lie on a minion to be asked, hence the group.
    CGroup* group = m_world.PlaceGroup(Kernel().GetLocalPlayerIndex(), {4, 4}, {Swordsman()});
    auto* keeper = new CTestMinionSpell(Kernel().GetLocalPlayer(), 40, &keeps);
    keeper->SetHasCard(false);
    ASSERT_NE(CastSpellOnMinion(keeper, group->GetFirstMinion(), nullptr, 0), nullptr);
    EXPECT_EQ(verdict(card).code, 2);
    EXPECT_EQ(verdict(card).text, "kept by 40");
    // The keeper holds a pointer to this script, so emptying the answers lifts the refusal at
    // once.
    keeps.answers.clear();
    EXPECT_EQ(verdict(card).code, 1);

    // Forgets the earlier calls, so the check below sees only what taking the card causes.
    m_world.Presenter().ClearCalls();
    ASSERT_TRUE(whirlpool->AddSpell(card));
    EXPECT_EQ(Kernel().GetHand().GetDiscardChoice(), card);
    EXPECT_EQ(Kernel().GetHandActiveSpell(), card);
    EXPECT_EQ(m_world.Presenter().ValuesOf("GroupBarSelect"), std::vector<std::vector<int>>{{8}});
    // The mana is noted before the cast, to show that the cast pays nothing.
    const CSpellCost before = Kernel().GetLocalPlayer()->GetAvailableMana();
    ASSERT_TRUE(Kernel().CastPotent(card));
    EXPECT_TRUE(card->IsPublished());
    EXPECT_EQ(Kernel().GetLocalPlayer()->GetOrders().CountPotents(), 0);
    EXPECT_TRUE(Kernel().GetLocalPlayer()->GetAvailableMana().Equals(before));
    EXPECT_EQ(verdict(other).code, 2) << "one card at a time";

    // Taking the card back clears both the active spell and the discard choice, which frees the
    // whirlpool for the other card.
    ASSERT_TRUE(Kernel().UncastPotent(card));
    EXPECT_EQ(Kernel().GetHandActiveSpell(), nullptr);
    EXPECT_EQ(Kernel().GetHand().GetDiscardChoice(), nullptr) << "taken back: not discarded";
    EXPECT_EQ(verdict(other).code, 1);

    // A card that is not in the hand is not taken.
    CSpell* stranger = CreateSpellById(13, Kernel().GetLocalPlayer());
    // The outcome is judged by the hand's state: neither an active spell nor a discard choice may
    // appear.
    whirlpool->AddSpell(stranger);
    EXPECT_EQ(Kernel().GetHandActiveSpell(), nullptr);
    EXPECT_EQ(Kernel().GetHand().GetDiscardChoice(), nullptr);
    delete stranger;
}

TEST_F(KernelCardsTest, PartitioningPutsTheCardsOfOneManaKindFirst) {
    // 11 costs one kind, 12 two kinds, 13 nothing.
    GetCardManager().GetOrAddCardData(11).cost.SetForHouse(kHouseLife, 2, 0, 0);
    GetCardManager().GetOrAddCardData(12).cost.SetForHouse(kHouseLife, 2, 1, 0);
    // The two kinds of card are mixed on purpose, so that a move, or the lack of one, shows in the
    // order.
    Kernel().SetupDeck(0, Cards({12, 13, 11, 12, 11}), 0);
    Kernel().PartitionDeck(0);
    std::vector<int> order;
    Kernel().PeekDeck(order, 5);
    EXPECT_EQ(order, (std::vector<int>{12, 13, 11, 12, 11})) << "no other option moves a card";
    Kernel().PartitionDeck(1);
    order.clear();
    Kernel().PeekDeck(order, 5);
    // Both 11s move to the front while the rest keep their order, 12, 13, 12. The free card 13
    // does not count as costing one kind.
    EXPECT_EQ(order, (std::vector<int>{11, 11, 12, 13, 12}));
}

} // namespace
