// The local player's cards: the deck, the hand that draws from it, and the whirlpool that takes the turn's
// discard. They exist on their own client only: nothing here may change what both clients share, except
// RandomDeckPosition, which draws from the game's generator once on both.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/spells/_interface/kernel_faces.h"

class CDeck;
class CHand;
class CGameContext;
class CSpellCost;

// The cards ask the game around them through the kernel's face: the local player, whether it may act, the
// players in turn order; they show themselves through the game's presenter.
class CLocalCards : public ILocalCards {
public:
    CLocalCards(CGameContext& game, IKSKernel& kernel);
    ~CLocalCards() override;
    CLocalCards(const CLocalCards&) = delete;
    CLocalCards& operator=(const CLocalCards&) = delete;

    CDeck& Deck() override { return *m_deck; }
    CHand& Hand() override { return *m_hand; }
    CWhirlpool* Whirlpool() override { return m_whirlpool.get(); }

    void Refill() override;
    bool GetHandMode() const override { return m_handRefill; }
    void SetHandMode(bool refill) override { m_handRefill = refill; }
    bool SetDiscardCard(CSpell* card) override;
    // The whirlpool's question: false while the local player cannot act or a card already lies in the
    // whirlpool, or when a player's spell refuses (its first reason given back).
    bool CanDiscard(CSpell* card, std::string* reason);
    // The card the whirlpool took: the turn's discard choice and the hand's active spell (so that the drop
    // publishes it without paying for it or making it an order); the group bar shows the whirlpool. A card
    // not in the hand is left alone.
    void PutInWhirlpool(CSpell* card);
    // The spell phase begins: the chosen card leaves the hand, and it and its cost become the hand's
    // pending pair (none chosen: no pair).
    void DiscardChosenCard();
    // The orders are carried out: the local player's cards cast this turn leave the hand.
    void TakePotentsFromHand();

    void PeekDeck(std::vector<int>& cardIds, int n) override;
    void SetupDeck(int house, const std::vector<SCardRef>& cards, int option) override;
    int RandomDeckPosition() override;
    void PushCardOnDeck(int cardId, int house) override;
    void AppendCardToDeck(SCardRef card) override;
    void InsertCardInDeck(int cardId, int house, int position) override;
    void PartitionDeck(int option) override;
    void PartitionDeck(const ICardPred& pred) override;
    SCardRef DrawFromDeck() override;

    CSpell* GetHandActiveSpell() const override { return m_handActive; }
    void SetHandActiveSpell(CSpell* spell) { m_handActive = spell; }
    std::pair<SCardRef, const CSpellCost*> GetHandPending() override;
    bool IsHandEmpty() override;
    int HandIndexOf(const CSpell* spell) override;
    void GetHandCards(std::vector<int>& cardIds, int n) override;
    bool ClearHand(CPlayer* player) override;
    CSpell* AddCardToHand(CPlayer* player, int cardId, int house) override;
    int SweepHandCards(int filter) override;

    bool CastPotent(CSpell* spell) override;
    bool UncastPotent(CSpell* spell) override;
    bool UncastLastPotentOfMana(int manaKind) override;

private:
    class CHandHost;
    class CWhirlpoolHost;

    // The world has its players and the kernel knows which of them is local.
    bool KnowsLocalPlayer_() const;

    CGameContext& m_game;
    IKSKernel& m_kernel;
    // The discard target; it asks these cards through its own face. It goes after the hand.
    std::unique_ptr<CWhirlpoolHost> m_whirlpoolHost;
    std::unique_ptr<CWhirlpool> m_whirlpool;
    std::unique_ptr<CDeck> m_deck;
    // The hand draws through its host: from the deck, onto the hand bar.
    std::unique_ptr<CHandHost> m_handHost;
    std::unique_ptr<CHand> m_hand;
    bool m_handRefill = true;
    CSpell* m_handActive = nullptr;
    std::unique_ptr<CSpellCost> m_pendingCost;
};
