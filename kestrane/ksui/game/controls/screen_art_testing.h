// What the screen tests share: the build's generated art written into a test home, the image table started
// afresh over it, and any box raised (missing art, mostly) turned into a test failure.
#pragma once

#include "orb_test_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "mirovane/mvui/resource_caches.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/loop/presenter.h"
#include "tools/assetgen/assetgen.h"

namespace orbtest {

// Writes the generated art of the folders into home, empties the image table and preloads the ranges of
// pictures; fails with the generator's error or the first range that misses a picture.
inline ::testing::AssertionResult LoadGeneratedArt(const std::string& home,
                                                   const std::vector<std::string>& folders,
                                                   const std::vector<std::pair<int, int>>& ranges) {
    std::string error;
    if (!assetgen::GenerateFolders(std::string(ORB_SOURCE_DIR) + "/data/assets.tsv", folders, home, &error))
        return ::testing::AssertionFailure() << error;
    FlushImages();
    ResetUIImagesForTest();
    GetCardManager().ReleaseCardPictures();
    for (const auto& [first, last] : ranges)
        if (const int missing = PreloadUIImages(first, last); missing != 0)
            return ::testing::AssertionFailure()
                   << missing << " pictures missing in " << first << ".." << last;
    return ::testing::AssertionSuccess();
}

// One failure for each box raised.
inline void FailOnBoxes(const plat::ScriptedPresenter& boxes) {
    for (const plat::ScriptedPresenter::Box& box : boxes.Boxes())
        ADD_FAILURE() << "a box was raised: " << box.text;
}

// Leaves no picture of the test's home in the image table for the next test.
inline void ReleaseArt() {
    ResetUIImagesForTest();
    FlushImages();
    GetCardManager().ReleaseCardPictures();
}

} // namespace orbtest
