// The kernel's face on the local deck and hand: its operations go to the local cards, which ask the kernel
// through their host.
#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/magedlg_hosts.h"

// Tests what GetLocalPlayer checks, but without raising a check, so the cards can ask this before
// they ask for the player.
bool CMageDlg::CCardsHost_::KnowsLocalPlayer() {
    return !m_kernel.m_players.empty() && (m_kernel.m_localIndex == 0 || m_kernel.m_localIndex == 1);
}

CPlayer* CMageDlg::CCardsHost_::LocalPlayer() {
    return m_kernel.GetLocalPlayer();
}

bool CMageDlg::CCardsHost_::IsLocalPlayer(const CPlayer* player) {
    return m_kernel.IsLocalPlayer(player);
}

bool CMageDlg::CCardsHost_::CanLocalAct() {
    return m_kernel.CanLocalAct();
}

// Reads the pointer anew at each call, so a presenter changed through SetUI is picked up.
IKSUI* CMageDlg::CCardsHost_::CardsUI() {
    return m_kernel.m_ui;
}

void CMageDlg::CCardsHost_::PlayersInTurnOrder(std::vector<CPlayer*>& players) {
    m_kernel.GetPlayersInTurnOrder(players);
}

// ---------------------------------------------------------------------------------------------------

CWhirlpool* CMageDlg::GetWhirlpool() {
    return m_cards->Whirlpool();
}

// Fills the hand from the top of the deck while the hand mode is on; a deck that runs short leaves
// the last slots empty.
void CMageDlg::RefillHand() {
    m_cards->Refill();
}

CDeck& CMageDlg::GetDeck() {
    return m_cards->Deck();
}

CHand& CMageDlg::GetHand() {
    return m_cards->Hand();
}

bool CMageDlg::GetHandMode() const {
    return m_cards->GetHandMode();
}

void CMageDlg::SetHandMode(bool refill) {
    m_cards->SetHandMode(refill);
}

bool CMageDlg::SetDiscardCard(CSpell* card) {
    return m_cards->SetDiscardCard(card);
}

// For the card lying in the whirlpool this pays no mana and adds no order.
bool CMageDlg::CastPotent(CSpell* spell) {
    return m_cards->CastPotent(spell);
}

bool CMageDlg::UncastPotent(CSpell* spell) {
    return m_cards->UncastPotent(spell);
}

bool CMageDlg::UncastLastPotentOfMana(int manaKind) {
    return m_cards->UncastLastPotentOfMana(manaKind);
}

void CMageDlg::PeekDeck(std::vector<int>& cardIds, int n) {
    m_cards->PeekDeck(cardIds, n);
}

// Option 0 keeps the given order, option 1 shuffles.
void CMageDlg::SetupDeck(int house, const std::vector<SCardRef>& cards, int option) {
    m_cards->SetupDeck(house, cards, option);
}

int CMageDlg::RandomDeckPosition() {
    return m_cards->RandomDeckPosition();
}

// Pushed cards are drawn in the order they were pushed: 13 then 12 come out as 13, 12, ahead of
// the older cards.
void CMageDlg::PushCardOnDeck(int cardId, int house) {
    m_cards->PushCardOnDeck(cardId, house);
}

// The card goes to the bottom; kDeckOwnHouse is replaced by the deck's house.
void CMageDlg::AppendCardToDeck(SCardRef card) {
    m_cards->AppendCardToDeck(card);
}

// Position 0 is the top of the deck.
void CMageDlg::InsertCardInDeck(int cardId, int house, int position) {
    m_cards->InsertCardInDeck(cardId, house, position);
}

// Option 1 moves the cards that cost one mana kind to the front; option 0 moves nothing.
void CMageDlg::PartitionDeck(int option) {
    m_cards->PartitionDeck(option);
}

void CMageDlg::PartitionDeck(const ICardPred& pred) {
    m_cards->PartitionDeck(pred);
}

SCardRef CMageDlg::DrawFromDeck() {
    return m_cards->DrawFromDeck();
}

CSpell* CMageDlg::GetHandActiveSpell() {
    return m_cards->GetHandActiveSpell();
}

std::pair<SCardRef, const CSpellCost*> CMageDlg::GetHandPending() {
    return m_cards->GetHandPending();
}

bool CMageDlg::IsHandEmpty() {
    return m_cards->IsHandEmpty();
}

int CMageDlg::HandIndexOf(const CSpell* spell) {
    return m_cards->HandIndexOf(spell);
}

void CMageDlg::GetHandCards(std::vector<int>& cardIds, int n) {
    m_cards->GetHandCards(cardIds, n);
}

// Null stands for the local player; for the remote player nothing is cleared and the result is
// false.
bool CMageDlg::ClearHand(CPlayer* player) {
    return m_cards->ClearHand(player);
}

// Null stands for the local player here too. The result is null for the remote player and for card
// id 0.
CSpell* CMageDlg::AddCardToHand(CPlayer* player, int cardId, int house) {
    return m_cards->AddCardToHand(player, cardId, house);
}

int CMageDlg::SweepHandCards(int filter) {
    const int count = GetHand().RemoveFromBar(filter);
    // The bar is redrawn only when cards went, and the count is returned even without a presenter.
    if (count > 0)
        if (IKSUI* ui = GetUI())
            ui->RefreshWholeHand();
    return count;
}
