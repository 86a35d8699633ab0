/*
 * Writes small clock files into a temporary folder that stands as the game's data folder, then
 * checks the lists, the answered count and the boxes shown to the user.
 */
#include "kestrane/ksdata/clocks_file.h"

#include <gtest/gtest.h>

#include <string>

#include "mirovane/mvdata/message_dictionary.h"
#include "platform/core/file_testing.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

class ClocksFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file name begins with the product name, which WriteClocks and LoadClocksFile both
        // ask for.
        LoadVersionInfo();
        ResetDataDirsForTest();
        // Kind 4 is the folder LoadClocksFile searches.
        SetDataDirName(4, m_dir.Path());
        MessageDictionary().Set("XmlLoadFailed") = "Cannot read";
        MessageDictionary().Set("CantFindData") = "Cannot find";
    }
    void TearDown() override { ResetDataDirsForTest(); }
    void WriteClocks(const std::string& xml) const {
        orbtest::WriteFile(m_dir / (GetProductName() + " Clocks.xml"), xml);
    }
    // The texts "old" and "x" tell an untouched list from one that was emptied or refilled.
    static xmlx::TextListTable Request() {
        return {{"//Grace/Duration", {"old"}},
                {"//Chess/Duration", {}},
                {"//Chess/Bonus", {}},
                {"//Limit/X", {"x"}}};
    }

    orbtest::TempDir m_dir;
    orbtest::LogCapture m_log;
    plat::ScriptedPresenter m_presenter;
    plat::PresenterScope m_scope{m_presenter};
};

TEST_F(ClocksFileTest, ChoicesBecomeDurationsInDocumentOrder) {
    WriteClocks("<Clocks><Grace><Duration>5m</Duration><Duration>1:30</Duration><Duration>90s</Duration>"
                "</Grace><Chess><Duration>45s</Duration><Duration>1m</Duration><Duration>10m</Duration>"
                "<Bonus>soon</Bonus></Chess></Clocks>");
    for (int pass = 0; pass < 2; ++pass) { // a second load gives the same lists
        xmlx::TextListTable request = Request();
        // Three grace durations, three chess durations and one bonus make 7; "//Limit/X" selects
        // nothing and adds nothing.
        EXPECT_EQ(LoadClocksFile(request), 7);
        // "1:30" and "90s" are the same 90 seconds and look alike. The leading space fills the
        // second place of a one-digit number, as "10 minutes" shows by having none.
        EXPECT_EQ(request["//Grace/Duration"],
                  (xmlx::TextList{" 5 minutes", " 1:30 minutes", " 1:30 minutes"}));
        EXPECT_EQ(request["//Chess/Duration"], (xmlx::TextList{"45 seconds", " 1 minute", "10 minutes"}));
        // "soon" is no duration, so it is shown as zero but still counts as a text read.
        EXPECT_EQ(request["//Chess/Bonus"], (xmlx::TextList{" 0 minutes"}));
        EXPECT_TRUE(request["//Limit/X"].empty()); // selects nothing
    }
    EXPECT_TRUE(m_presenter.Boxes().empty());
}

TEST_F(ClocksFileTest, AMissingFileLeavesTheListsAndABrokenOneEmptiesThem) {
    xmlx::TextListTable request = Request();
    EXPECT_EQ(LoadClocksFile(request), 0);
    EXPECT_EQ(request, Request());
    ASSERT_EQ(m_presenter.Boxes().size(), 1u);
    EXPECT_NE(m_presenter.Boxes()[0].text.find("Cannot find"), std::string::npos);

    // The elements are never closed, so the reader fails. The request still holds "old" and "x"
    // from the first half, which proves that the lists are really emptied.
    WriteClocks("<Clocks><Grace>");
    EXPECT_EQ(LoadClocksFile(request), 0);
    for (const auto& [xpath, texts] : request)
        EXPECT_TRUE(texts.empty()) << xpath;
    ASSERT_EQ(m_presenter.Boxes().size(), 2u);
    EXPECT_EQ(m_presenter.Boxes()[1].text, "Cannot read " + GetProductName() + " Clocks.xml");
}

} // namespace
