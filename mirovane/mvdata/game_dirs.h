// The game's folder kinds, the check that an installation folder is complete, the reporting file lookup
// through which the game asks for files by message id, and the minimum screen size.
#pragma once

#include <string>

#include "platform/core/geometry.h"
#include "pombrel/ptdata/data_dirs.h"

namespace MV {

// A folder kind; -1 means the name is a path of its own.
enum EnumGDirectory : int {
    kGDirNone = -1,
    kGDirSystem = 0,   // the program's folder
    kGDirHome = 1,     // the installation folder
    kGDirHelp = 2,     // "Help"
    kGDirLogs = 3,     // "Logs"
    kGDirCache = 4,    // "Cache": dictionary, card data and cost caches, downloads
    kGDirBin = 5,      // "bin"
    kGDirBitmaps = 6,  // "bin\bitmaps"
    kGDirImages = 7,   // "bin\images"
    kGDirSounds = 8,   // "bin\sounds"
    kGDirCastles = 9,  // "bin\bitmaps\sidebars\castles"
    kGDirSprites = 10, // "bin\bitmaps\groups\sprites"
    kGDirMaps = 11,    // "bin\maps"
    kGDirDecks = 12,   // "Decks"
};

// The installation-folder test: setting "Home", found by FindDefaultHome when the setting names none, and
// the prompt of the folder question. Valid when the folder exists and holds "bin" and "Cache".
class SHomeBinCache : public PT::RDirValid {
public:
    SHomeBinCache();
    bool IsValid(const std::string& path) const override;
    // The name the game library's callers use.
    bool Validate(const std::string& path) const { return IsValid(path); }
};

// The installation folder a player who set none means: the current folder when it is one, else the home
// whose bin holds the program, else the first "home" folder in the program's folder or above it (the
// build's home for a program in the build tree); empty when there is none.
std::string FindDefaultHome(const std::string& currentDir, const std::string& programDir);

} // namespace MV

// Registers kinds 6 to 8 ("bitmaps", "images", "sounds" below "bin"), then sets the folders up with the
// test (a fresh SHomeBinCache when none is given). False when no valid installation folder was named.
bool InitGameDirectories(const PT::RDirValid* test);

// The full path of the file, or empty. Modes: 1 silent; 2 a missing file is logged as a warning
// (WarnMsgText(id) ' ' name '!'); 3 a missing file is squawked (MsgText(id) ' ' name '!'); any other mode
// makes no lookup.
std::string FindGameFile(int kind, const std::string& relativeName, const std::string& messageId,
                         int reportMode);
inline std::string FindGameFile(int kind, const std::string& relativeName, const std::string& messageId) {
    return FindGameFile(kind, relativeName, messageId, 3);
}
// The lookup without a report.
inline std::string LocateGameFile(int kind, const std::string& relativeName) {
    return FindDataFile(kind, relativeName);
}

// 800 by 600: the smallest screen the game accepts and the size of its top-level views.
CSize MinimumScreenSize();
// (0, 0) to (800, 600).
CRect MinimumScreenRect();
