// The local cards on their own, beside a test world's kernel: they draw only for a local player the host
// knows, discard only while it may act, and give up the turn's discard and cast cards when the turn is
// carried out.
#include "kestrane/world/local_cards.h"

#include <gtest/gtest.h>

#include <vector>

#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"

namespace {

// A creator receives nothing but the owner, so the card id has to be part of the function itself;
// each id gets its own instance.
template <int kId> CSpell* MakeCard(CPlayer* owner) {
    return new CTestMinionSpell(owner, kId, nullptr);
}

// Stands in for the game with two switches: until local is set nobody is known, and until canAct
// is set nothing may be discarded. The null presenter makes the cards skip their screen updates.
class CFakeCardsHost : public ILocalCardsHost {
public:
    bool KnowsLocalPlayer() override { return local != nullptr; }
    CPlayer* LocalPlayer() override { return local; }
    bool IsLocalPlayer(const CPlayer* player) override { return player && player == local; }
    bool CanLocalAct() override { return canAct; }
    IKSUI* CardsUI() override { return nullptr; }
    // One player is enough to ask for a discard; the tests call this only after local is set.
    void PlayersInTurnOrder(std::vector<CPlayer*>& players) override { players.assign(1, local); }

    CPlayer* local = nullptr;
    bool canAct = false;
};

class LocalCardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The creators have to be known before a refill turns card ids into spells.
        for (auto [id, make] : {std::pair{11, &MakeCard<11>}, {12, &MakeCard<12>}, {13, &MakeCard<13>}})
            RegisterSpellCreator(id, make);
        // Six cards in the order 11, 12, 13, twice over. The tests count on the hand filling in
        // this order, so slot 0 holds 11 and slot 1 holds 12.
        m_cards.SetupDeck(kHouseLife, {{11, 0}, {12, 0}, {13, 0}, {11, 0}, {12, 0}, {13, 0}}, 0);
    }
    void TearDown() override {
        // A null player clears the hand even in a test that set no local player.
        m_cards.ClearHand(nullptr);
        GetCardManager().Reset();
    }

    // Members are destroyed in reverse order, so the cards go first, while the host and the world
    // they refer to still exist.
    SSpellRegistryScope m_registry;
    CTestWorld m_world;
    CFakeCardsHost m_host;
    CLocalCards m_cards{m_world.Kernel().Game(), m_host};
};

TEST_F(LocalCardsTest, NothingIsDrawnBeforeTheHostKnowsTheLocalPlayer) {
    m_cards.Refill();
    EXPECT_EQ(m_cards.AddCardToHand(nullptr, 11, 0), nullptr);
    EXPECT_TRUE(m_cards.IsHandEmpty());
    // Neither the refill nor the added card took anything from the deck.
    EXPECT_EQ(m_cards.Deck().GetSize(), 6);

    m_host.local = m_world.Red();
    EXPECT_FALSE(m_cards.ClearHand(m_world.Blue())) << "only the local player has a hand";
    m_cards.Refill();
    EXPECT_EQ(m_cards.Hand().CountCards(), CHand::kSize);
    // One card left the deck for each slot of the hand, which was empty before.
    EXPECT_EQ(m_cards.Deck().GetSize(), 6 - CHand::kSize);
    EXPECT_EQ(m_cards.Hand().GetAt(0)->GetController(), m_world.Red());
}

TEST_F(LocalCardsTest, TheChosenDiscardLeavesTheHandWithItsCostOnlyIfChosenWhileThePlayerMayAct) {
    m_host.local = m_world.Red();
    m_cards.Refill();
    CSpell* card = m_cards.Hand().GetAt(1);
    ASSERT_NE(card, nullptr);
    // The card is in the hand and the local player is known, so canAct alone causes both refusals.
    EXPECT_FALSE(m_cards.SetDiscardCard(card)) << "the player may not act";
    EXPECT_FALSE(m_cards.CanDiscard(card, nullptr));
    m_host.canAct = true;
    EXPECT_TRUE(m_cards.CanDiscard(card, nullptr));
    ASSERT_TRUE(m_cards.SetDiscardCard(card));
    // Choosing fills no pending pair; that waits for DiscardChosenCard.
    EXPECT_EQ(m_cards.GetHandPending().second, nullptr) << "nothing was discarded yet";

    m_cards.DiscardChosenCard();
    EXPECT_EQ(m_cards.HandIndexOf(card), -1);
    const auto [discarded, cost] = m_cards.GetHandPending();
    // Slot 1 held the deck's second card.
    EXPECT_EQ(discarded.cardId, 12);
    EXPECT_NE(cost, nullptr);
}

// A card in the whirlpool is the hand's active spell: no second card goes there, and its cast is no order and
// costs nothing. It leaves the hand when the spell phase begins.
TEST_F(LocalCardsTest, TheWhirlpoolsCardIsNoOrderAndLeavesTheHandWhenTheSpellPhaseBegins) {
    m_host.local = m_world.Red();
    m_host.canAct = true;
    m_cards.Refill();
    CSpell* pooled = m_cards.Hand().GetAt(0);
    CSpell* other = m_cards.Hand().GetAt(2);
    m_cards.PutInWhirlpool(pooled);
    EXPECT_EQ(m_cards.GetHandActiveSpell(), pooled);
    // The second card is in the hand and the player may act; the active spell is what refuses it.
    EXPECT_FALSE(m_cards.CanDiscard(other, nullptr)) << "one card at a time";
    ASSERT_TRUE(m_cards.CastPotent(pooled));
    EXPECT_TRUE(pooled->IsPublished());
    // Published without becoming an order, because CastPotent found it to be the active spell.
    EXPECT_EQ(m_world.Red()->GetOrders().CountPotents(), 0);

    m_cards.TakePotentsFromHand();
    // TakePotentsFromHand looks through the orders, where this card does not appear, so it keeps
    // its slot.
    EXPECT_EQ(m_cards.HandIndexOf(pooled), 0) << "the whirlpool's card waits for the spell phase";
    m_cards.DiscardChosenCard();
    EXPECT_EQ(m_cards.HandIndexOf(pooled), -1);
    EXPECT_EQ(m_cards.GetHandActiveSpell(), nullptr);
    EXPECT_EQ(m_cards.GetHandPending().first.cardId, 11);
    // Possible again because DiscardChosenCard cleared the active spell along with the card.
    EXPECT_TRUE(m_cards.CanDiscard(other, nullptr)) << "the whirlpool is free again";
}

} // namespace
