// The game layer of the start-up that the client and the deck builder share: the game's own folders on
// top of the library's, a developer test message, the house pictures and the card-set powers.
#pragma once

#include <string>

#include "mirovane/mvdata/game_dirs.h"

namespace Orbhold {

// An installation folder: the standard test, and a "Decks" sub-folder.
class SHomeDecks : public MV::SHomeBinCache {
public:
    bool IsValid(const std::string& path) const override;
};

} // namespace Orbhold

// Registers the folder kinds 9 to 12 (castles, sprites, maps, Decks) and sets the folders up with the test
// (SHomeDecks when none is given).
bool SetUpGameFolders(const PT::RDirValid* test);
// Shows the dictionary text of the id in a plain warning box captioned with the id; false (nothing shown)
// when the dictionary has no text for it.
bool ShowTestMessage(const std::string& id);
// The library start-up (key "Lobby" for the client, "Forlane" for the deck builder) with these folders and
// the 800 x 600 minimum screen, then "__test", the house pictures and the card-set powers. False when the
// library start-up failed: the program must end.
bool StartGameLibrary(const std::string& key);
void StopGameLibrary();
