// CHand: the local player's hand, five fixed slots of cards drawn from the deck through the game window
// (IHand). A card keeps its slot while it is in the hand; a drawn card takes the lowest empty slot. The
// hand also carries the card the player dropped on the whirlpool this turn, discarded when the turn's
// orders are carried out.
#pragma once

#include <array>
#include <vector>

#include "kestrane/spells/_interface/game_fwd.h"
#include "orbhold/scard/card_quantity.h"

class IHand;

// The card's cost from the card data, moved into the mana of the house the card stands for in the deck.
void ApplyCardCost(CSpell* spell, int house);

class CHand {
public:
    static constexpr int kSize = 5;

    explicit CHand(IHand* host) : m_host(host) {}
    ~CHand();
    CHand(const CHand&) = delete;
    CHand& operator=(const CHand&) = delete;

    // The card (id 0: the deck's next) into the first empty slot; null when the hand is full, the deck is
    // empty or the id makes no spell.
    CSpell* Draw(CPlayer* owner, int cardId, int house);
    // Draws until the hand is full or the deck gives nothing; how many were drawn.
    int Fill(CPlayer* owner);
    bool IsDrawingEnabled() const { return m_drawing; }
    void SetDrawingEnabled(bool on) { m_drawing = on; }

    bool IsEmpty() const { return CountCards() == 0; }
    int CountCards() const;
    // The card's slot, kSize when it is not in the hand.
    int IndexOf(const CSpell* spell) const;
    CSpell* GetAt(int position) const;
    // Appends the ids of the filled slots while the list holds fewer than n; answers its size.
    int GetCardIds(std::vector<int>& ids, int n) const;

    void SetDiscardChoice(CSpell* spell) { m_discardChoice = spell; }
    CSpell* GetDiscardChoice() const { return m_discardChoice; }
    bool ForgetDiscardChoice(CSpell* spell);
    // The chosen card leaves the hand; without a choice the last discard is forgotten.
    void DiscardChoice();
    // The card at the position becomes the choice and is discarded at once; false for an empty slot.
    bool DiscardAt(int position);
    SCardRef GetDiscarded() const { return m_discarded; }

    bool Remove(CSpell* spell);
    int RemoveAll(const std::vector<CSpell*>& spells);
    int Clear();
    // Kind -1: every card's button leaves the hand bar; kind 32: those whose revolving cost moved on
    // (asking moves it). The cards stay in their slots. Answers how many.
    int RemoveFromBar(int kind);

private:
    void ReleaseSlot_(int position);

    IHand* m_host;
    std::array<CSpell*, kSize> m_slots{};
    bool m_drawing = true;
    CSpell* m_discardChoice = nullptr;
    SCardRef m_discarded;
};
