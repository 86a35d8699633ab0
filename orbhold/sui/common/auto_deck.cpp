/*
 * Builds a deck for one house out of the owned cards and stores it as a deck file. The house is
 * guessed from the cards, offered to the chooser and checked before the build.
 */
#include "orbhold/sui/common/auto_deck.h"

#include "mirovane/mvdata/log_sentries.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/scoll/deck_file.h"
#include "orbhold/scoll/house_guess.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/common/house_table.h"
#include "pombrel/ptlog/logstream.h"

std::string BuiltDeckFileName(const std::string& typedName, int house) {
    const std::string stem = typedName.empty() ? "Auto-" + GetHouseName(house) : typedName;
    return stem + ".dck";
}

// False means only that the file could not be stored. Giving up, a wrong house and a failed build
// all answer true with path unchanged, so callers must look at path to know whether a deck was
// made.
bool BuildMeADeck(const CCardCollection& owned, IHouseChooser& chooser, std::string& path) {
    int house = GuessDeckHouse(owned);
    std::string name;
    if (!chooser.ChooseHouse(house, house, name))
        return true;
    if (house <= 0 || house >= kHouseCount) {
        MakeSquawkSentry(kLogMilestone, 0) << "You must choose a house.";
        return true;
    }
    CCardCollection deck;
    if (!CCardCollection::BuildDeckForHouse(owned, deck, house)) {
        MakeSquawkSentry(kLogMilestone, 0)
            << "Build Deck failed for house " << GetHouseName(house) << "!  Try again.";
        // Keeps the house from being offered again.
        GetHouseEntry(house).selectable = false;
        return true;
    }
    const std::string file = BuiltDeckFileName(name, house);
    // Built decks are stored without a schema: the body alone.
    if (!WriteCollectionFile(file, deck, -1)) {
        Log(kLogFailure) << "SBMEAD_::Bu(): couldn't store " << file << std::endl;
        return false;
    }
    path = file;
    return true;
}
