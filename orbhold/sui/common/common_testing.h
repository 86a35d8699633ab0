// Test support of the card library's art and decks: a game home (with "Decks") for the collection tests'
// card table; pictures are written where the art lookups search with WriteArt (dib_testing.h).
#pragma once

#include <filesystem>
#include <string>

#include "mirovane/mvblit/blit.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/scoll/coll_testing.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/common/game_library.h"
#include "orbhold/sui/common/house_table.h"
#include "pombrel/ptdata/data_testing.h"

namespace orbtest {

// The collection tests' card table in a game home whose folders are set up (with "Decks").
class DeckHomeTest : public CollTest {
protected:
    void SetUp() override {
        CollTest::SetUp();
        home = env.MakeTree("home", {"bin", "Cache", "Decks"});
        SRegistry(std::string(), std::string(), SRegistry::kCreate).SetString("Home", home);
        SetProgramFolderForTest(home + "/bin");
        ASSERT_TRUE(SetUpGameFolders(nullptr));
        FlushImages();
        ResetUIImagesForTest();
        ReleaseHouseImages();
        ResetHouseSelectionForTest();
    }
    void TearDown() override {
        FlushImages();
        ResetUIImagesForTest();
        ReleaseHouseImages();
        ResetHouseSelectionForTest();
        CollTest::TearDown();
    }
    DataEnv env;
    std::string home;
};

} // namespace orbtest
