// Shared set-up of the card library's tests: a private settings folder, a fresh temporary folder per
// test, a recording presenter and a log file that the test can read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mirovane/mvdata/message_dictionary.h"
#include "platform/core/file_testing.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptlog/logstream.h"

namespace orbtest {

inline const std::filesystem::path& SuiteRoot() {
    // Made on the first call and kept for the whole run, so the tests share one root.
    static const std::filesystem::path root = SuiteDirWithPrivateSettings().Path();
    return root;
}

class CardTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        // The counter runs on across tests: the first works in t1, the next in t2, so their files
        // do not mix.
        m_dir = SuiteRoot() / ("t" + std::to_string(++serial));
        std::filesystem::create_directories(m_dir);
        LoadVersionInfo();
        PT::TheLogStream().SetThreshold(kLogTrace);
        PT::TheLogStream().SetFileName("vblog", m_dir.string());
        // Gives each message id a known text, for instance "Error: BadCardData.", that a test can
        // look for.
        for (const char* id : {"CantReadCardData", "CantWriteCardData", "BadCardData", "OutOfSync"})
            MessageDictionary().Set(id) = std::string("Error: ") + id + ".";
    }
    void TearDown() override { PT::TheLogStream().close(); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        // The qualifier matters: a bare WriteFile would name this member and call itself without
        // end.
        orbtest::WriteFile(Path(name), bytes);
    }
    static std::string ReadFile(const std::string& path) { return orbtest::ReadFile(path); }
    std::string LogText() const {
        // Lines still in the buffer would be missing from the file without this flush.
        PT::TheLogStream().flush();
        return ReadFile(PT::TheLogStream().FileName());
    }

    std::filesystem::path m_dir;
    plat::ScriptedPresenter m_presenter;
    // Declared after m_presenter, so it is built later and destroyed earlier than the presenter it
    // takes.
    plat::PresenterScope m_scope{m_presenter};
};

} // namespace orbtest
