// Choosing the log file: a ring of twenty numbered files per base name, shared safely between the game
// client and the deck builder (both take the lock "PTLog_SetFileName" around the choice).
#pragma once

#include <string>

namespace PT {

// Name of the cross-process lock taken around every switch of the log file.
inline constexpr const char* kLogFileLockName = "PTLog_SetFileName";
// Number of files per base name.
inline constexpr int kLogFileRing = 20;

// folder + "/" + base + NN + suffix + ".txt" for the lowest NN (01..count) that does not exist; when all
// exist, the least recently modified one (ties: the lower number) is deleted and its path returned.
// An empty folder means the system fallback folder. Empty when the first file's status cannot be read.
std::string ChooseLogFileName(int count, const std::string& base, const std::string& folder,
                              const std::string& suffix = {});

// The writable folder that stands in for the operating system's own folder: $XDG_STATE_HOME/Orbhold
// (else ~/.local/state/Orbhold, else the temporary folder), created when missing; asked once and kept.
const std::string& SystemFallbackFolder();

} // namespace PT
