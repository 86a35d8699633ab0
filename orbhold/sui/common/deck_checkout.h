// Choosing the deck to play or edit: the player picks a deck file, the deck is checked against the deck
// rules and the owned collection, unusable cards are removed with the player's consent, the deck's copies
// are checked out of the owned collection, and the choice repeats until a playable deck is had or the
// player cancels. The dialogs are reached through IDeckChoiceUi (the program's dialogs, or a script).
#pragma once

#include <string>

class CCardCollection;
class CCollEdict;

// Result flags.
inline constexpr int kDeckPlayable = 1;
inline constexpr int kDeckCardsRemoved = 2;
inline constexpr int kDeckBuiltAutomatically = 8; // set by the game start
inline constexpr int kDeckCancelled = 16;

// Modes: 1 the deck is about to be edited, 2 played (asks about a short deck), 3 played (refuses it).
inline constexpr int kDeckForEditing = 1;
inline constexpr int kDeckAskIfShort = 2;
inline constexpr int kDeckRefuseShort = 3;

class IDeckChoiceUi {
public:
    virtual ~IDeckChoiceUi() = default;
    // The deck-open dialog, starting in the folder, for the owned collection (null: no build button);
    // answers 1 with the chosen path, anything else when cancelled.
    virtual int ChooseDeckFile(const std::string& title, const std::string& folder, CCardCollection* owned,
                               std::string& path) = 0;
    // The remove-cards dialog: 1 remove them and go on, 2 choose another deck.
    virtual int RemoveCards(const CCollEdict& edict, int mode) = 0;
};

// Mode 1, a developer installation or 30 cards or more: true; else the short-deck message decides (mode 2
// Yes/No, mode 3 refused with OK).
bool IsPlayableSize(const CCardCollection& deck, int mode);
// Runs the open dialog in the player's deck folder; the path is empty unless the answer is 1.
int ChooseDeckFile(IDeckChoiceUi& ui, const std::string& playerName, std::string& path,
                   const std::string& title, CCardCollection* owned);
// Repeats the open dialog until a chosen file loads (0) or the player cancels (16). A file that cannot be
// read (missing, truncated, corrupt) is reported and the dialog comes back.
int OpenDeckFile(IDeckChoiceUi& ui, const std::string& playerName, CCardCollection& deck,
                 const std::string& title, CCardCollection* owned);
// 0 when the deck keeps the rules, 2 after removing the offending cards, 16 when the player went back.
int CheckOutCards(IDeckChoiceUi& ui, CCardCollection& owned, CCardCollection& deck, int mode);
int CheckOutPlayable(IDeckChoiceUi& ui, CCardCollection& owned, CCardCollection& deck, int mode);
// Until the deck is playable (flag 1) or the player cancels (16).
int CheckOutDeckFile(IDeckChoiceUi& ui, const std::string& playerName, CCardCollection& owned,
                     CCardCollection& deck, int mode, const std::string& title);
