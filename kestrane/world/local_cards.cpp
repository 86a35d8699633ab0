/*
 * Keeps the local player's deck, hand and whirlpool together and routes cards between them. A
 * refill draws from the deck through the hand's host; a card then leaves the hand as a cast order
 * or as the turn's discard. The whirlpool's card is both the hand's discard choice and
 * m_handActive, and that pointer is what makes casting and uncasting skip the orders and the mana.
 * DiscardChosenCard and TakePotentsFromHand later take the cards out of the hand, and both clear
 * m_handActive when its card goes. Screen updates are skipped when the host has no presenter.
 */
#include "kestrane/world/local_cards.h"

#include <sstream>

#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/town.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/world/potent_takeback.h"
#include "orbhold/scard/card_quantity.h"
#include "orbhold/scoll/card_predicates.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/walk.h"

namespace {

// The one option of PartitionDeck(int) that selects cards; with another value the test matches
// none.
constexpr int kPartitionMonoCost = 1;
constexpr int kPlaceWhirlpool = 8;

} // namespace

// The hand's window on the game: it draws from the local deck and shows its cards on the hand bar.
class CLocalCards::CHandHost final : public IHand {
public:
    CHandHost(CLocalCards& cards, ILocalCardsHost& host) : m_cards(cards), m_host(host) {}
    // Goes through DrawFromDeck, so the hand needs no knowledge of the deck.
    SCardRef DrawCard() override { return m_cards.DrawFromDeck(); }
    void AddToHandBar(CSpell* card, int) override {
        if (CPlayer* local = m_host.LocalPlayer())
            local->RaiseSpellEvent(ON_DRAW_CARD, card);
        // The hand bar shows every card of the hand where it stands, the new one too (the draw event may
        // have taken it out again).
        if (IKSUI* ui = m_host.CardsUI())
            ui->RefreshWholeHand();
    }
    void RemoveFromHandBar(CSpell* card) override {
        if (IKSUI* ui = m_host.CardsUI())
            ui->RemoveFromHandBar(card);
    }

private:
    CLocalCards& m_cards;
    ILocalCardsHost& m_host;
};

// The whirlpool's window on the cards.
class CLocalCards::CWhirlpoolHost final : public IWhirlpool {
public:
    explicit CWhirlpoolHost(CLocalCards& cards) : m_cards(cards) {}
    bool CanDiscard(CSpell* card, std::string* reason) override { return m_cards.CanDiscard(card, reason); }
    // Leads to PutInWhirlpool and not to the SetDiscardCard of the cards, which would set the
    // choice without making the card the active spell.
    void SetDiscardCard(CSpell* card) override { m_cards.PutInWhirlpool(card); }

private:
    CLocalCards& m_cards;
};

// The hosts are declared before the whirlpool and the hand that get their raw pointers, so they
// are built earlier and destroyed later.
CLocalCards::CLocalCards(CGameContext& game, ILocalCardsHost& host)
    : m_host(host), m_whirlpoolHost(std::make_unique<CWhirlpoolHost>(*this)),
      m_whirlpool(std::make_unique<CWhirlpool>(m_whirlpoolHost.get())),
      m_deck(std::make_unique<CDeck>(&game)), m_handHost(std::make_unique<CHandHost>(*this, host)),
      m_hand(std::make_unique<CHand>(m_handHost.get())), m_pendingCost(std::make_unique<CSpellCost>()) {}

// Defined here because the header only declares the deck, the hand and the cost, and unique_ptr
// needs the complete types to delete them.
CLocalCards::~CLocalCards() = default;

// The whirlpool's card is merely published. Another spell must become an order first and is paid
// for after that, so a false result means that nothing was paid.
bool CLocalCards::CastPotent(CSpell* spell) {
    if (!KS_CHECK(spell != nullptr))
        return false;
    if (spell != m_handActive) {
        CPlayer* local = m_host.LocalPlayer();
        COrders* orders = local ? &local->GetOrders() : nullptr;
        // A spell that is already an order is refused, or it would be paid for twice. The second
        // HasPotent makes sure that the order is really there before mana is spent.
        if (!orders || orders->HasPotent(spell) || !orders->AddPotent(spell) || !orders->HasPotent(spell))
            return false;
        if (CPlayer* controller = spell->GetController())
            controller->PaySpell(spell);
    }
    spell->SetPublished(true);
    return true;
}

// Mirror of CastPotent: the whirlpool's card gets no refund because it cost nothing. If the order
// cannot be cancelled, the spell stays published and nothing is refunded.
bool CLocalCards::UncastPotent(CSpell* spell) {
    if (!KS_CHECK(spell != nullptr))
        return false;
    if (spell == m_handActive) {
        // The hand lets go of it: its card shows in the hand bar again and the whirlpool no longer holds it,
        // so it is not discarded either.
        m_handActive = nullptr;
        m_hand->ForgetDiscardChoice(spell);
        if (IKSUI* ui = m_host.CardsUI()) {
            ui->RefreshWholeHand();
            ui->RefreshPaneOf(m_whirlpool.get());
        }
    } else {
        CPlayer* local = m_host.LocalPlayer();
        TCountedRef<CSpell> keep(spell); // leaving the orders may drop the last reference
        if (!local || !local->GetOrders().CancelPotent(spell))
            return false;
        if (CPlayer* controller = spell->GetController())
            controller->RefundSpell(spell);
    }
    spell->SetPublished(false);
    return true;
}

// Takes back the latest order whose current cost includes this mana. With costs of 2, 1 and 0 in
// that mana, in the order cast, the second spell goes. The search ends before TakeBackPotent is
// called, so the list is not changed while it is walked.
bool CLocalCards::UncastLastPotentOfMana(int manaKind) {
    CPlayer* local = m_host.LocalPlayer();
    if (!local)
        return false;
    CSpell* last = nullptr;
    for (CSpellNode* node = local->GetOrders().GetPotents(); node; node = node->GetNextRaw()) {
        // Nodes marked as removed can still be in the list, so they are passed over.
        CSpell* spell = node->IsRemoved() ? nullptr : node->GetSpell();
        if (spell && spell->GetCurrentCost().GetCost(manaKind) > 0)
            last = spell;
    }
    if (!last)
        return false;
    if (IKSUI* ui = m_host.CardsUI())
        ui->PlayGameSound(2);
    TakeBackPotent(last);
    return true;
}

void CLocalCards::Refill() {
    // Without its world, or before the kernel knows its side, there is no player to draw for.
    if (!m_host.KnowsLocalPlayer())
        return;
    // Happens even when refilling is switched off; m_handRefill governs the drawing alone.
    m_deck->MergeTopSection();
    if (m_handRefill)
        m_hand->Fill(m_host.LocalPlayer());
}

// Only notes the choice: the card stays in the hand until DiscardChosenCard. IndexOf gives kSize
// or more for a card that is not in the hand.
bool CLocalCards::SetDiscardCard(CSpell* card) {
    if (!card || m_hand->IndexOf(card) >= CHand::kSize || !m_host.CanLocalAct())
        return false;
    m_hand->SetDiscardChoice(card);
    return true;
}

bool CLocalCards::CanDiscard(CSpell* card, std::string* reason) {
    if (!card || !m_host.CanLocalAct() || m_handActive)
        return false;
    // Starts at 5, which allows the discard if no spell objects; a combined verdict of 4 or less
    // refuses it. All players in the list are asked, even after a refusal.
    int verdict = 5;
    CStringList reasons;
    std::vector<CPlayer*> players;
    m_host.PlayersInTurnOrder(players);
    for (CPlayer* p : players)
        CombineWalkInto(verdict, p->RaiseSpellListEvent(ON_ALLOW_DISCARD, card, &reasons));
    if (verdict > 4)
        return true;
    // The caller's text is left untouched when the refusing spells gave no reason.
    if (reason && !reasons.empty())
        *reason = reasons.front();
    return false;
}

// Does not ask whether the player may act or whether the whirlpool is free; CanDiscard answers
// that and has to be asked first.
void CLocalCards::PutInWhirlpool(CSpell* card) {
    if (!card || m_hand->IndexOf(card) >= CHand::kSize)
        return;
    m_hand->SetDiscardChoice(card);
    m_handActive = card;
    if (IKSUI* ui = m_host.CardsUI())
        ui->GroupBarSelect(kPlaceWhirlpool);
}

// The cost is copied while the card is still in the hand, because DiscardChoice may release it.
// For the same reason m_handActive is cleared first, so that it cannot point to a card that is
// gone.
void CLocalCards::DiscardChosenCard() {
    CSpell* chosen = m_hand->GetDiscardChoice();
    if (chosen)
        *m_pendingCost = chosen->GetCost();
    else
        m_pendingCost->Clear();
    // The card leaves the hand (and the whirlpool) now.
    if (chosen && chosen == m_handActive)
        m_handActive = nullptr;
    m_hand->DiscardChoice();
}

// Walks the orders and not the hand, so a card in the whirlpool, which is no order, stays until
// DiscardChosenCard. Spells that are not in the hand are passed over.
void CLocalCards::TakePotentsFromHand() {
    CPlayer* local = m_host.LocalPlayer();
    if (!local)
        return;
    for (CSpellNode* node = local->GetOrders().GetPotents(); node; node = node->GetNextRaw())
        if (CSpell* spell = node->GetSpell(); spell && m_hand->IndexOf(spell) < CHand::kSize) {
            if (spell == m_handActive)
                m_handActive = nullptr;
            m_hand->Remove(spell);
        }
}

void CLocalCards::PeekDeck(std::vector<int>& cardIds, int n) {
    m_deck->PeekTop(cardIds, n);
}

// Two cards give "CDeck { 0:{ } 2:{ a b }}", where a and b stand for what WriteCardRef writes: an
// empty first section, then the count and the cards in the order given.
void CLocalCards::SetupDeck(int house, const std::vector<SCardRef>& cards, int option) {
    // The cards become the main pile of the deck's text form, the one way in that keeps each card's house.
    std::ostringstream text;
    text << "CDeck { 0:{ } " << cards.size() << ":{ ";
    for (const SCardRef& card : cards)
        WriteCardRef(text, card) << ' ';
    text << "}}";
    // An option other than 1 is passed on as 0.
    m_deck->SetupFromText(house, text.str(), option == 1 ? 1 : 0);
}

int CLocalCards::RandomDeckPosition() {
    return m_deck->RandomPosition();
}

void CLocalCards::PushCardOnDeck(int cardId, int house) {
    m_deck->PushOnTop(cardId, house);
}

void CLocalCards::AppendCardToDeck(SCardRef card) {
    m_deck->Append(card.cardId, card.house);
}

// The deck takes the position first, unlike this method; all three are plain ints, so a mix-up
// would compile.
void CLocalCards::InsertCardInDeck(int cardId, int house, int position) {
    m_deck->Insert(position, cardId, house);
}

void CLocalCards::PartitionDeck(int option) {
    const SCardMonoCost mono;
    m_deck->Partition([&mono, option](const SCardRef& card) {
        return option == kPartitionMonoCost && mono.Matches(card.cardId);
    });
}

// The predicate sees the card's id alone, so two cards that differ only in house get the same
// answer.
void CLocalCards::PartitionDeck(const ICardPred& pred) {
    m_deck->Partition([&pred](const SCardRef& card) { return pred.Matches(card.cardId); });
}

SCardRef CLocalCards::DrawFromDeck() {
    return m_deck->Draw();
}

// A card id of 0 means that nothing was discarded, and the cost is then null. Otherwise the
// pointer leads to m_pendingCost, which stays owned here and is overwritten by the next
// DiscardChosenCard.
std::pair<SCardRef, const CSpellCost*> CLocalCards::GetHandPending() {
    const SCardRef discarded = m_hand->GetDiscarded();
    return {discarded, discarded.cardId != 0 ? m_pendingCost.get() : nullptr};
}

bool CLocalCards::IsHandEmpty() {
    return m_hand->IsEmpty();
}

int CLocalCards::HandIndexOf(const CSpell* spell) {
    // The journal writes a card not in the hand as -1.
    const int position = m_hand->IndexOf(spell);
    return position < CHand::kSize ? position : -1;
}

void CLocalCards::GetHandCards(std::vector<int>& cardIds, int n) {
    m_hand->GetCardIds(cardIds, n);
}

// A null player clears the hand without asking who is local, which also works before the kernel
// knows. A named player must be the local one, or the hand is left alone. The active spell is
// forgotten first because its card goes with the hand.
bool CLocalCards::ClearHand(CPlayer* player) {
    if (player && (!m_host.KnowsLocalPlayer() || !m_host.IsLocalPlayer(player)))
        return false;
    m_handActive = nullptr;
    m_hand->Clear();
    return true;
}

// A null player stands for the local one. Another player, a card id of 0 or an unknown local
// player gives null and leaves the hand unchanged.
CSpell* CLocalCards::AddCardToHand(CPlayer* player, int cardId, int house) {
    if (cardId == 0 || !m_host.KnowsLocalPlayer())
        return nullptr;
    CPlayer* local = m_host.LocalPlayer();
    if (player && player != local)
        return nullptr;
    return m_hand->Draw(local, cardId, house);
}
