// What the game screen's tests share: the build's generated art written into a test home, the image table
// started afresh over it (art_testing.h), and any box raised (missing art, mostly) turned into a test
// failure.
#pragma once

#include <gtest/gtest.h>

#include "platform/loop/presenter.h"
#include "tools/assetgen/testing/art_testing.h"

namespace orbtest {

// One failure for each box raised.
inline void FailOnBoxes(const plat::ScriptedPresenter& boxes) {
    for (const plat::ScriptedPresenter::Box& box : boxes.Boxes())
        ADD_FAILURE() << "a box was raised: " << box.text;
}

} // namespace orbtest
