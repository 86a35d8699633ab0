// Test support of the card library's art and decks: a game home (with "Decks") for the collection tests'
// card table, and pictures written where the art lookups search.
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

// A picture of one colour, with a one-pixel frame of another (the frame's colour is a keyed blit's
// transparent colour), saved as a BMP at home/bin/bitmaps/<relative> ("\" allowed; any extension).
inline bool WriteArtFile(const std::string& home, const std::string& relative, CSize size, COLORREF colour,
                         COLORREF frame = RGB(255, 0, 255)) {
    CDIB d;
    if (!d.Create(size, 16))
        return false;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            const bool edge = x == 0 || y == 0 || x == size.cx - 1 || y == size.cy - 1;
            SetRaw(d, x, y, ColorTo555(edge ? frame : colour));
        }
    std::string path = home + "/bin/bitmaps/" + relative;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return SaveDIBFile(path, d);
}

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
