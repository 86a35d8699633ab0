// What the game screen's tests share: the build's generated art written into a test home, the image table
// started afresh over it (art_testing.h), and any box raised (missing art, mostly) turned into a test
// failure.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/loop/presenter.h"
#include "tools/assetgen/testing/art_testing.h"

namespace orbtest {

// One failure for each box raised.
inline void FailOnBoxes(const plat::ScriptedPresenter& boxes) {
    for (const plat::ScriptedPresenter::Box& box : boxes.Boxes())
        ADD_FAILURE() << "a box was raised: " << box.text;
}

// The art of the whole game screen: the board, its bars and panes, the hand's cards and the keep's novices.
inline ::testing::AssertionResult LoadGameScreenArt(const std::string& home) {
    return LoadGeneratedArt(home,
                            {"bin/bitmaps/squares/", "bin/bitmaps/intrface/game/", "bin/bitmaps/mana/",
                             "bin/bitmaps/groups/", "bin/bitmaps/sidebars/", "bin/bitmaps/nations/",
                             "bin/bitmaps/monsters/", "bin/bitmaps/cards/", "bin/bitmaps/novices/"},
                            {{2, 2}, {22, 51}, {56, 82}, {88, 145}, {146, 166}, {208, 211}, {223, 236}});
}

} // namespace orbtest
