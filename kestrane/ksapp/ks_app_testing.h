// Test support: the client application in a game home with the program's messages, ended after each test.
#pragma once

#include "orb_test_paths.h"

#include <filesystem>

#include "kestrane/ksapp/ks_app.h"
#include "mirovane/mvdialogs/dialog_testing.h"

namespace orbtest {

class KestraneAppTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        std::filesystem::copy_file(ORB_SOURCE_DIR "/data/Orbhold Messages.xml",
                                   home + "/Cache/Orbhold Messages.xml");
        std::filesystem::create_directories(home + "/Decks");
    }
    void TearDown() override { app.ExitInstance(); }
    CKestraneApp app;
};

} // namespace orbtest
