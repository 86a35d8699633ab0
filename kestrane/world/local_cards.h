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

// What the cards need of the game around them.
class ILocalCardsHost {
public:
    virtual ~ILocalCardsHost() = default;
    // The world has its players and the kernel knows which of them is local.
    virtual bool KnowsLocalPlayer() = 0;
    virtual CPlayer* LocalPlayer() = 0;
    virtual bool IsLocalPlayer(const CPlayer* player) = 0;
    // The local player may act now (it gives live orders and has not ended them).
    virtual bool CanLocalAct() = 0;
    virtual IKSUI* CardsUI() = 0;
    virtual void PlayersInTurnOrder(std::vector<CPlayer*>& players) = 0;
};

class CLocalCards {
public:
    CLocalCards(CGameContext& game, ILocalCardsHost& host);
    ~CLocalCards();
    CLocalCards(const CLocalCards&) = delete;
    CLocalCards& operator=(const CLocalCards&) = delete;

    CDeck& Deck() { return *m_deck; }
    CHand& Hand() { return *m_hand; }
    CWhirlpool* Whirlpool() { return m_whirlpool.get(); }

    // At the start of every turn the deck moves its draw-next pile onto its main pile and the hand, while its
    // refill mode is on, draws until it is full or the deck is empty.
    void Refill();
    bool GetHandMode() const { return m_handRefill; }
    void SetHandMode(bool refill) { m_handRefill = refill; }

    // The card dropped on the whirlpool: discarded when the turn's spells are carried out (one a turn; a
    // later choice replaces it). False when the card is not in the hand or the local player cannot act.
    bool SetDiscardCard(CSpell* card);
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

    void PeekDeck(std::vector<int>& cardIds, int n);
    // Option 1 deals the cards shuffled.
    void SetupDeck(int house, const std::vector<SCardRef>& cards, int option);
    int RandomDeckPosition();
    void PushCardOnDeck(int cardId, int house);
    void AppendCardToDeck(SCardRef card);
    void InsertCardInDeck(int cardId, int house, int position);
    // Option 1: the cards whose cost is of one mana kind come first; any other option keeps the order.
    void PartitionDeck(int option);
    void PartitionDeck(const ICardPred& pred);
    SCardRef DrawFromDeck();

    CSpell* GetHandActiveSpell() const { return m_handActive; }
    void SetHandActiveSpell(CSpell* spell) { m_handActive = spell; }
    std::pair<SCardRef, const CSpellCost*> GetHandPending();
    bool IsHandEmpty();
    // -1 for a card not in the hand.
    int HandIndexOf(const CSpell* spell);
    void GetHandCards(std::vector<int>& cardIds, int n);
    // False for a player who is not the local one (none: the local one).
    bool ClearHand(CPlayer* player);
    CSpell* AddCardToHand(CPlayer* player, int cardId, int house);

    // A potent cast from the hand (its target bound already) joins the local player's potent orders and its
    // controller pays its current cost; taking it back leaves the orders with a refund. The hand's active
    // spell is neither paid nor refunded: taking it back gives it back to the hand. Both mark the card's
    // published state. False when the orders refuse (already there, or not there).
    bool CastPotent(CSpell* spell);
    bool UncastPotent(CSpell* spell);
    // A mana kind runs short while orders may change: the local player's last potent that costs any of that
    // kind is taken back (sound 2). False when no potent costs it.
    bool UncastLastPotentOfMana(int manaKind);

private:
    class CHandHost;
    class CWhirlpoolHost;

    ILocalCardsHost& m_host;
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
