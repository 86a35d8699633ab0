/*
 * Checks the font table, both the shared one and a separate manager, and the file dialog's
 * post-init hook. The dialog test runs a real event loop, and the dialog closes itself from the
 * hook, so no user is needed.
 */
#include <gtest/gtest.h>

#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "pombrel/pbui/font_manager.h"
#include "pombrel/pbui/post_file_dialog.h"

namespace {

class PbuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
};

TEST_F(PbuiTest, FontTable) {
    PBUI::RegisterInterfaceFonts();
    EXPECT_EQ(PBUI::GetFontAt(0), nullptr);
    const plat::Font* four = PBUI::GetFontAt(4);
    ASSERT_NE(four, nullptr);
    // The same pointer shows that the font was kept and not made again.
    EXPECT_EQ(four, PBUI::GetFontAt(4));
    EXPECT_EQ(four->GetLogFont().lfHeight, -14);
    EXPECT_EQ(four->GetLogFont().lfWeight, 700);
    // Size() is the first index past the table.
    EXPECT_EQ(PBUI::GetFontAt(PBUI::GetFontManager().Size()), nullptr);
    // An empty slot gives the one default font.
    EXPECT_EQ(&PBUI::GetFontOrDefault(4), four);
    // An empty slot and an index past the table lead to the same object.
    EXPECT_EQ(&PBUI::GetFontOrDefault(0), &PBUI::GetFontOrDefault(9999));
    EXPECT_EQ(PBUI::GetFontOrDefault(0).GetLogFont().lfFaceName, plat::DefaultLogFont().lfFaceName);
    // Registering at a start grows the table with empty slots before it.
    PBUI::CFontManager m;
    // Members not given take their defaults: upright, quality 0, interface face.
    const PBUI::SFontDef defs[] = {{1, -15, 400}, {2, -18, 400}, {3, -24, 400}, {4, -14, 700}};
    // Start 1 plus four definitions makes five slots, with slot 0 left empty.
    EXPECT_EQ(m.Register(1, std::begin(defs), std::end(defs)), 5u);
    EXPECT_EQ(m.GetFont(0), nullptr);
    EXPECT_NE(m.GetFont(2), nullptr);
    const PBUI::SFontDef italic[] = {{26, -14, 600, true, 0, "Verdana"}};
    m.Register(26, std::begin(italic), std::end(italic));
    EXPECT_EQ(m.Size(), 27u);
    // Slots 5 to 25 were created only to reach 26, so they are empty.
    EXPECT_EQ(m.GetFont(10), nullptr);
    ASSERT_NE(m.GetFont(26), nullptr);
    EXPECT_EQ(m.GetFont(26)->GetLogFont().lfItalic, 1);
    EXPECT_EQ(m.GetFont(26)->GetLogFont().lfFaceName, "Verdana");
    EXPECT_EQ(m.GetFont(30), nullptr);
}

class CountingDialog : public CPostFileDialog {
public:
    using CPostFileDialog::CPostFileDialog;
    int hooks = 0;
    bool open = false;

protected:
    void OnPostInitDialog() override {
        ++hooks;
        open = Dialog().IsOpen();
        SetFileNameText("picked.dck");
        // Ends the modal run; without it DoModal would wait for a user.
        Dialog().Close(plat::IDCANCEL);
    }
};

TEST_F(PbuiTest, PostInitHookRunsOnceTheDialogIsUp) {
    // The loop must be in place before DoModal, since the hook arrives as a message posted to it.
    plat::QtEventLoop loop;
    plat::EventLoopScope scope(loop);
    CountingDialog dlg(true, "dck", "", "Decks|*.dck", "Open a deck", "/tmp");
    EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
    EXPECT_EQ(dlg.hooks, 1);
    EXPECT_TRUE(dlg.open);
    // Each showing posts its own message, so the count goes up again.
    EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
    EXPECT_EQ(dlg.hooks, 2);
}

} // namespace
