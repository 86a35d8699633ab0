// CDeck: the local player's deck during a game, the pile the hand draws from. Cards that spells put on top
// during a turn wait in a top section above the dealt main pile; only the main pile is shuffled. The deck
// is private to its client: its shuffle draws from the process's own generator, but a random position in it
// draws from the game's shared one, on both clients alike.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/spells/_interface/game_fwd.h"
#include "orbhold/scard/card_quantity.h"

class CCardCollection;

// Tests fix the deals: the process's generator starts again from the seed. For a whole program, the
// environment's ORBHOLD_DEAL_SEED (a decimal number) seeds it at its first shuffle.
void SeedDealsForTest(uint32_t seed);

// The house that stands for the deck's own house.
inline constexpr int kDeckOwnHouse = 14;

class CDeck {
public:
    // The game whose generator RandomPosition draws from.
    explicit CDeck(CGameContext* game = nullptr) : m_game(game) {}

    // The main pile becomes one card (house 0) per id, or count cards per (id, count), in order.
    void SetCards(const std::vector<int>& ids);
    void SetCardCounts(const std::vector<std::pair<int, int>>& counts);
    // The collection's house and cards, then Finish.
    void SetupFromCollection(const CCardCollection& collection, int shuffle);
    // The house and the piles of the text form, then Finish.
    void SetupFromText(int house, const std::string& text, int shuffle);
    // Shuffles when asked (shuffle 1), then writes the deck to the journal.
    void Finish(int shuffle);
    // The main pile in random order (the process's generator), unless it is empty or "NoShuffle" holds.
    void Shuffle();

    int GetSize() const { return static_cast<int>(m_top.size() + m_main.size()); }
    bool IsEmpty() const { return m_top.empty() && m_main.empty(); }
    int GetHouse() const { return m_house; }
    // The card at the position (0 on top); (0, 0) past the end.
    SCardRef Peek(int position) const;
    // Appends card ids from the top until out holds n or the deck ends; answers out's size.
    int PeekTop(std::vector<int>& out, int n) const;
    // 0 to the size (the size: below the last card); exactly one draw from the game's generator, also for
    // an empty deck, so that both clients stay in step.
    int RandomPosition();
    // Below the cards put on top this turn, above the main pile. House 14 is the deck's house.
    void PushOnTop(int id, int house);
    // At the bottom. House 14 is the deck's house.
    void Append(int id, int house);
    // Before the card at the position (clamped to the deck's end); the house as given.
    void Insert(int position, int id, int house);
    // The top card, removed; (0, 0) for an empty deck.
    SCardRef Draw();
    // The top section goes in front of the main pile in its order; answers how many cards it held.
    int MergeTopSection();
    // The cards the predicate accepts come first, each group in its order (the top section merged first).
    void Partition(const std::function<bool(const SCardRef&)>& pred);

    // "CDeck {<house name> <n>:{ <card> ... } <n>:{ <card> ... }}".
    std::string ToText() const;
    // Reads the piles of the text form (its house word is skipped); reading stops where the text ends.
    void ReadText(std::istream& in);

private:
    CGameContext* m_game;
    int m_house = 0;
    std::deque<SCardRef> m_top;
    std::deque<SCardRef> m_main;
};

// The deck-choosing dialogs the program shows (scripted in tests).
class IDeckFileChooser {
public:
    virtual ~IDeckFileChooser() = default;
    // Loads the chosen deck file into deck, checked against the player's collection; the result's bit 1 is
    // success, bit 16 no deck loaded.
    virtual int ChooseOrOpenDeckFile(const std::string& name, const CCardCollection& playerCollection,
                                     CCardCollection& deck, int level, const std::string& title) = 0;
    // The deck-open dialog alone, in the player's deck folder: the chosen file is loaded into deck as it
    // stands, checked against no collection (the deck the computer plays). 0 when a deck loaded, 16 when the
    // player cancelled.
    virtual int ChooseDeck(const std::string& name, CCardCollection& deck, const std::string& title) = 0;
};

// Bit 16 of a deck dialog's result: no deck was loaded.
inline bool IsNoDeckResult(int result) {
    return (result & 16) != 0;
}

// Three chances to choose a deck, then one built from the collection; the deck is dealt and shuffled and
// text takes the collection's text form. 1 or 9 (built) on success; 16 when no deck could be had, the
// deck then left as it was.
int ChooseOrBuildDeck(IDeckFileChooser& chooser, const std::string& name,
                      const CCardCollection& playerCollection, CDeck& deck, std::string& text,
                      const std::string& title);
