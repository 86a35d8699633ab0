// The home folder of a player of an installed client. An installation keeps the home's shared parts (art,
// sounds, maps, help, card data and texts, the sample decks) read-only in <prefix>/share/orbhold; each
// player gets a home of their own under the XDG folders, whose shared parts are links to the installation:
//   $XDG_DATA_HOME/Orbhold          the home: bin, Help, ... linked; Decks (the sample decks copied once)
//   $XDG_DATA_HOME/Orbhold/Logs  -> $XDG_STATE_HOME/Orbhold/Logs
//   $XDG_DATA_HOME/Orbhold/Cache -> $XDG_CACHE_HOME/Orbhold, the installation's cache files linked in
// and the start-up log in $XDG_STATE_HOME/Orbhold. A client run from a build tree has no installation
// beside it and runs on the build's home as before.
#pragma once

#include <optional>
#include <string>

namespace MV {

struct SInstalledHome {
    std::string home;  // the player's home folder
    std::string state; // the folder of the start-up log
};

// The installation's shared home for a program in programFolder: programFolder followed by the relative
// path the build was configured with (bin to share/orbhold), when that folder holds "bin" and "Cache";
// empty otherwise.
std::string InstalledSharedHome(const std::string& programFolder);

// Makes the player's home of an installed client, or brings it up to date with the installation (new
// shared parts linked, links to a moved installation made again, a removed cache filled again). The
// player's own files are never replaced. Nothing when the program is not installed.
std::optional<SInstalledHome> SetUpInstalledHome(const std::string& programFolder);

// The same for a given shared home (tests).
std::optional<SInstalledHome> SetUpPlayerHome(const std::string& sharedHome);

} // namespace MV
