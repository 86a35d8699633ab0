// A seeded player: each turn it trains recruits from the free novices of its structures, casts cards from
// its kernel's hand on legal targets of the board, paying what they cost, drops a card it could not cast
// into the whirlpool, orders some of its groups to legal squares in their range, now and then chooses the
// mana kind of a square it is to choose for, and hands the orders in.
// It draws from its own generator, never the game's, so it changes nothing both clients share except
// through its orders. It plays a driven client's side (the headless client, the lockstep games); it is no
// opponent for a person.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "orbhold/scard/card_quantity.h"

class CMageDlg;
class CSpell;
class YDRandomizer;

class COrdersDriver {
public:
    // repertoire: the card ids its decks are made of (empty: the lockstep cards and every registered card).
    COrdersDriver(uint32_t seed, std::vector<int> repertoire = {});
    ~COrdersDriver();
    COrdersDriver(const COrdersDriver&) = delete;
    COrdersDriver& operator=(const COrdersDriver&) = delete;

    // Gives the local player's orders of the turn (up to maxCards casts) and submits them; how many casts.
    int PlayTurn(CMageDlg& kernel, int maxCards = 3);
    int CastsSoFar() const { return m_casts; }
    int MovesSoFar() const { return m_moves; }
    int TrainingsSoFar() const { return m_trainings; }
    int DiscardsSoFar() const { return m_discards; }
    // The mana kinds it chose for squares it was to choose for.
    int ManaChoicesSoFar() const { return m_manaChoices; }
    // How many times each card id was ordered cast.
    const std::map<int, int>& CastsByCard() const { return m_castsByCard; }
    const std::vector<int>& Repertoire() const { return m_repertoire; }
    // A deck of the repertoire's cards, each as often as the others (give or take one), in an order of the
    // driver's own generator: cards cards in all (the repertoire's size at least).
    std::vector<SCardRef> BuildDeck(int cards);
    // The cards in an order of the driver's own generator.
    void Shuffle(std::vector<SCardRef>& cards);
    // Moving groups go to the legal square nearest the other player's keep rather than any; otherwise no
    // group is sent onto that keep.
    void SetAttacking(bool on) { m_attacking = on; }

private:
    bool CastOne_(CMageDlg& kernel);
    int Train_(CMageDlg& kernel);
    int Move_(CMageDlg& kernel);
    int ChooseMana_(CMageDlg& kernel);

    std::unique_ptr<YDRandomizer> m_random;
    std::unique_ptr<YDRandomizer> m_manaRandom;
    std::vector<int> m_repertoire;
    int m_casts = 0;
    int m_moves = 0;
    int m_trainings = 0;
    int m_discards = 0;
    int m_manaChoices = 0;
    std::map<int, int> m_castsByCard;
    bool m_attacking = false;
    CSpell* m_stuck = nullptr;
};
