// Building a deck automatically ("Build Me a Deck!"): the player picks a house and names the deck; the deck
// is filled from the player's collection, the chosen house's cards first, and stored as a deck file whose
// name then goes into the open dialog. The choice itself is asked through IHouseChooser, so that the build
// runs with the house dialog in the program and with a scripted chooser in tests.
#pragma once

#include <string>

class CCardCollection;

class IHouseChooser {
public:
    virtual ~IHouseChooser() = default;
    // Asks for a house (0 none) and a deck name, starting from the preselected house; false when the player
    // cancelled.
    virtual bool ChooseHouse(int preselected, int& house, std::string& deckName) = 0;
};

// The file name of a built deck: the typed name, or "Auto-<house name>" for an empty one, with ".dck"
// appended in every case ("My Deck.dck" gives "My Deck.dck.dck").
std::string BuiltDeckFileName(const std::string& typedName, int house);

// The whole build. Cancelled: true, path untouched. No house: "You must choose a house." in a box; true.
// Too few cards: "Build Deck failed for house <name>!  Try again." in a box, the house is greyed out for the
// rest of the run; true. Otherwise the deck is stored (relative to the current folder) and path takes its
// name; true. A deck that could not be written answers false (reported by the file layer) and leaves path.
bool BuildMeADeck(const CCardCollection& owned, IHouseChooser& chooser, std::string& path);
