/*
 * Adds the game's folders, house pictures and card-set powers to the general library start-up.
 * StartGameLibrary hands SetUpGameFolders to StartLibrary as a callback and does its own steps
 * only after that has succeeded; StopGameLibrary undoes the pictures and then the library.
 */
#include "orbhold/sui/common/game_library.h"

#include "mirovane/mvdata/game_constants.h"
#include "mirovane/mvdata/library_startup.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "orbhold/sui/common/house_table.h"
#include "platform/core/files.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/data_dirs.h"

namespace {

// Kinds 9 to 12: (parent kind, relative path, access flag, create).
const RDataDirSeed kGameFolderKinds[] = {
    {6, "sidebars\\castles", 1, 0},
    {6, "groups\\sprites", 1, 0},
    {5, "maps", 1, 0},
    {1, "Decks", 2, 1},
};

} // namespace

namespace Orbhold {

bool SHomeDecks::IsValid(const std::string& path) const {
    return MV::SHomeBinCache::IsValid(path) &&
           plat::DirectoryExists(plat::ResolvePath(JoinDataPath(path, "Decks")));
}

} // namespace Orbhold

bool SetUpGameFolders(const PT::RDirValid* test) {
    // The four seeds take the numbers from 9 on, so their order in the table fixes each kind's
    // number: "Decks", the last, is 12.
    RegisterFolderKinds(9, kGameFolderKinds, std::size(kGameFolderKinds));
    if (test)
        return InitGameDirectories(test);
    Orbhold::SHomeDecks decks;
    return InitGameDirectories(&decks);
}

bool ShowTestMessage(const std::string& id) {
    const std::string& text = GetMessageText(id);
    if (text.empty())
        return false;
    plat::ThePresenter().PlainBox(text, id, plat::MB_ICONWARNING);
    return true;
}

bool StartGameLibrary(const std::string& key) {
    if (!StartLibrary(key, &SetUpGameFolders, &MinimumScreenSize))
        return false;
    ShowTestMessage("__test");
    LoadHouseImages();
    AnnounceLocalPowers();
    return true;
}

void StopGameLibrary() {
    // Pictures go first, the reverse of the start, where they are loaded once the library is up.
    ReleaseHouseImages();
    StopLibrary();
}
