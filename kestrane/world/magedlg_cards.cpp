// The kernel's local deck and hand. Both exist on their own client only: nothing here may change what both
// clients share, except RandomDeckPosition, which draws from the game's generator once on both.
#include <memory>
#include <sstream>

#include "kestrane/entities/town.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_base/spell_trace.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/orders.h"
#include "kestrane/world/player.h"
#include "kestrane/world/potent_takeback.h"
#include "orbhold/scard/card_quantity.h"
#include "orbhold/scoll/card_predicates.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/walk.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// The hand's window on the kernel: it draws from the local deck and shows its cards on the hand bar.
class CKernelHandHost : public IHand {
public:
    explicit CKernelHandHost(CMageDlg& kernel) : m_kernel(kernel) {}
    SCardRef DrawCard() override { return m_kernel.DrawFromDeck(); }
    void AddToHandBar(CSpell* card, int) override {
        if (CPlayer* local = m_kernel.GetLocalPlayer())
            local->RaiseSpellEvent(ON_DRAW_CARD, card);
        // The hand bar shows every card of the hand where it stands, the new one too (the draw event may
        // have taken it out again).
        if (IKSUI* ui = m_kernel.GetUI())
            ui->RefreshWholeHand();
    }
    void RemoveFromHandBar(CSpell* card) override {
        if (IKSUI* ui = m_kernel.GetUI())
            ui->RemoveFromHandBar(card);
    }

private:
    CMageDlg& m_kernel;
};

// The whirlpool's window on the kernel.
class CKernelWhirlpoolHost : public IWhirlpool {
public:
    explicit CKernelWhirlpoolHost(CMageDlg& kernel) : m_kernel(kernel) {}
    bool CanDiscard(CSpell* card, std::string* reason) override { return m_kernel.CanDiscard(card, reason); }
    void SetDiscardCard(CSpell* card) override { m_kernel.PutInWhirlpool(card); }

private:
    CMageDlg& m_kernel;
};

constexpr int kPartitionMonoCost = 1;
constexpr int kPlaceWhirlpool = 8;

} // namespace

void CMageDlg::MakeLocalCards_() {
    m_deck = std::make_unique<CDeck>(&m_game);
    m_handHost = std::make_unique<CKernelHandHost>(*this);
    m_hand = std::make_unique<CHand>(m_handHost.get());
    m_pendingCost = std::make_unique<CSpellCost>();
    m_whirlpoolHost = std::make_unique<CKernelWhirlpoolHost>(*this);
    m_whirlpool = std::make_unique<CWhirlpool>(m_whirlpoolHost.get());
}

CWhirlpool* CMageDlg::GetWhirlpool() {
    return m_whirlpool.get();
}

bool CMageDlg::CastPotent(CSpell* spell) {
    if (!KS_CHECK(spell != nullptr))
        return false;
    if (spell != m_handActive) {
        CPlayer* local = GetLocalPlayer();
        COrders* orders = local ? &local->GetOrders() : nullptr;
        if (!orders || orders->HasPotent(spell) || !orders->AddPotent(spell) || !orders->HasPotent(spell))
            return false;
        if (CPlayer* controller = spell->GetController())
            controller->PaySpell(spell);
    }
    spell->SetPublished(true);
    return true;
}

bool CMageDlg::UncastPotent(CSpell* spell) {
    if (!KS_CHECK(spell != nullptr))
        return false;
    if (spell == m_handActive) {
        // The hand lets go of it: its card shows in the hand bar again and the whirlpool no longer holds it,
        // so it is not discarded either.
        m_handActive = nullptr;
        m_hand->ForgetDiscardChoice(spell);
        if (m_ui) {
            m_ui->RefreshWholeHand();
            m_ui->RefreshPaneOf(m_whirlpool.get());
        }
    } else {
        CPlayer* local = GetLocalPlayer();
        TCountedRef<CSpell> keep(spell); // leaving the orders may drop the last reference
        if (!local || !local->GetOrders().CancelPotent(spell))
            return false;
        if (CPlayer* controller = spell->GetController())
            controller->RefundSpell(spell);
    }
    spell->SetPublished(false);
    return true;
}

bool CMageDlg::UncastLastPotentOfMana(int manaKind) {
    CPlayer* local = GetLocalPlayer();
    if (!local)
        return false;
    CSpell* last = nullptr;
    for (CSpellNode* node = local->GetOrders().GetPotents(); node; node = node->GetNextRaw()) {
        CSpell* spell = node->IsRemoved() ? nullptr : node->GetSpell();
        if (spell && spell->GetCurrentCost().GetCost(manaKind) > 0)
            last = spell;
    }
    if (!last)
        return false;
    if (m_ui)
        m_ui->PlayGameSound(2);
    TakeBackPotent(last);
    return true;
}

void CMageDlg::RefillHand() {
    // A kernel without its world, or before it knows its side, has no player to draw for.
    if (m_players.empty() || (m_localIndex != 0 && m_localIndex != 1))
        return;
    m_deck->MergeTopSection();
    if (m_handRefill)
        m_hand->Fill(GetLocalPlayer());
}

bool CMageDlg::SetDiscardCard(CSpell* card) {
    if (!card || m_hand->IndexOf(card) >= CHand::kSize || !CanLocalAct())
        return false;
    m_hand->SetDiscardChoice(card);
    return true;
}

bool CMageDlg::CanDiscard(CSpell* card, std::string* reason) {
    if (!card || !CanLocalAct() || m_handActive)
        return false;
    int verdict = 5;
    CStringList reasons;
    std::vector<CPlayer*> players;
    GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        CombineWalkInto(verdict, p->RaiseSpellListEvent(ON_ALLOW_DISCARD, card, &reasons));
    if (verdict > 4)
        return true;
    if (reason && !reasons.empty())
        *reason = reasons.front();
    return false;
}

void CMageDlg::PutInWhirlpool(CSpell* card) {
    if (!card || m_hand->IndexOf(card) >= CHand::kSize)
        return;
    m_hand->SetDiscardChoice(card);
    m_handActive = card;
    if (m_ui)
        m_ui->GroupBarSelect(kPlaceWhirlpool);
}

void CMageDlg::DiscardChosenCard_() {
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

void CMageDlg::TakePotentsFromHand_() {
    CPlayer* local = GetLocalPlayer();
    if (!local)
        return;
    for (CSpellNode* node = local->GetOrders().GetPotents(); node; node = node->GetNextRaw())
        if (CSpell* spell = node->GetSpell(); spell && m_hand->IndexOf(spell) < CHand::kSize) {
            if (spell == m_handActive)
                m_handActive = nullptr;
            m_hand->Remove(spell);
        }
}

void CMageDlg::PeekDeck(std::vector<int>& cardIds, int n) {
    m_deck->PeekTop(cardIds, n);
}

void CMageDlg::SetupDeck(int house, const std::vector<SCardRef>& cards, int option) {
    // The cards become the main pile of the deck's text form, the one way in that keeps each card's house.
    std::ostringstream text;
    text << "CDeck { 0:{ } " << cards.size() << ":{ ";
    for (const SCardRef& card : cards)
        WriteCardRef(text, card) << ' ';
    text << "}}";
    m_deck->SetupFromText(house, text.str(), option == 1 ? 1 : 0);
}

int CMageDlg::RandomDeckPosition() {
    return m_deck->RandomPosition();
}

void CMageDlg::PushCardOnDeck(int cardId, int house) {
    m_deck->PushOnTop(cardId, house);
}

void CMageDlg::AppendCardToDeck(SCardRef card) {
    m_deck->Append(card.cardId, card.house);
}

void CMageDlg::InsertCardInDeck(int cardId, int house, int position) {
    m_deck->Insert(position, cardId, house);
}

void CMageDlg::PartitionDeck(int option) {
    const SCardMonoCost mono;
    m_deck->Partition([&mono, option](const SCardRef& card) {
        return option == kPartitionMonoCost && mono.Matches(card.cardId);
    });
}

SCardRef CMageDlg::DrawFromDeck() {
    return m_deck->Draw();
}

std::pair<SCardRef, const CSpellCost*> CMageDlg::GetHandPending() {
    const SCardRef discarded = m_hand->GetDiscarded();
    return {discarded, discarded.cardId != 0 ? m_pendingCost.get() : nullptr};
}

bool CMageDlg::IsHandEmpty() {
    return m_hand->IsEmpty();
}

int CMageDlg::HandIndexOf(const CSpell* spell) {
    // -1 for a card not in the hand: the journal writes it as such.
    const int position = m_hand->IndexOf(spell);
    return position < CHand::kSize ? position : -1;
}

void CMageDlg::GetHandCards(std::vector<int>& cardIds, int n) {
    m_hand->GetCardIds(cardIds, n);
}

bool CMageDlg::ClearHand(CPlayer* player) {
    if (player && (m_players.empty() || !IsLocalPlayer(player)))
        return false;
    m_handActive = nullptr;
    m_hand->Clear();
    return true;
}

CSpell* CMageDlg::AddCardToHand(CPlayer* player, int cardId, int house) {
    if (cardId == 0 || m_players.empty() || (m_localIndex != 0 && m_localIndex != 1))
        return nullptr;
    CPlayer* local = GetLocalPlayer();
    if (player && player != local)
        return nullptr;
    return m_hand->Draw(local, cardId, house);
}
