// Test support: an installation folder ("Home" with bin and Cache) in a test's DataEnv, set up as the game's
// data folders.
#pragma once

#include <string>

#include "mirovane/mvdata/game_dirs.h"
#include "pombrel/ptdata/data_testing.h"

namespace orbtest {

// Makes an existing installation folder the game's home (the settings store must be set); false when its
// folders could not be set up.
inline bool UseGameHome(const std::string& home) {
    SRegistry(std::string(), std::string(), SRegistry::kCreate).SetString("Home", home);
    SetProgramFolderForTest(home + "/bin");
    return InitGameDirectories(nullptr);
}

// The home folder's path, or empty when the folders could not be set up.
inline std::string SetUpGameHome(DataEnv& env) {
    const std::string home = env.MakeTree("home", {"bin", "Cache"});
    return UseGameHome(home) ? home : std::string();
}

} // namespace orbtest
