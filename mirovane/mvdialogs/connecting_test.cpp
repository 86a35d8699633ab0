/*
 * Tests both network windows against pictures written for the test, with a manually driven event
 * loop. Moving its clock by hand makes the timer tick at exact times, and draining its posted
 * messages shows when a self-deleting dialog really goes. The frame on screen is told from the red
 * value of a rendered pixel. The last test feeds a reconnection dialog's text to its window and
 * follows both through showing and hiding.
 */
#include "mirovane/mvdialogs/connecting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mirovane/mvdialogs/dialog_testing.h"
#include "pombrel/ptlog/socket_error.h"

namespace {

class ConnectingTest : public orbtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(parent.Create(nullptr, CRect(0, 0, 800, 600), 0, plat::WS_POPUP | plat::WS_VISIBLE));
    }
    // Frame i is drawn with red i * 40 + 8, that is 48, 88, 128, 168 and 208, so a pixel tells the
    // frames apart. Of the target pictures this writes the lobby's; a test for another target adds
    // its own.
    void WriteConnectionArt() {
        const std::string dir = "intrface\\connections\\";
        ASSERT_TRUE(orbtest::WriteArt(home, dir + "Connex.bm_", CSize(300, 176), RGB(0, 0, 0)));
        ASSERT_TRUE(orbtest::WriteArt(home, dir + "2Kestrane.bmp", CSize(64, 48), RGB(0, 255, 0)));
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(orbtest::WriteArt(home, dir + std::to_string(i) + ".bmp", CSize(24, 24),
                                          RGB(static_cast<uint8_t>(i * 40 + 8), 0, 0)));
    }
    plat::Window parent;
};

TEST_F(ConnectingTest, MissingPicturesRefuseToOpen) {
    CConnectingDlg d(kConnectLobby, false, true);
    EXPECT_FALSE(d.Open(0, false, &parent));
    EXPECT_FALSE(d.IsCreated());
    // One box and not two: Open gives up after the first failed lookup and does not look for the
    // background.
    EXPECT_EQ(presenter.Boxes().size(), 1u); // the lookup's box
}

TEST_F(ConnectingTest, FramesBounceEveryTwoHundredMilliseconds) {
    WriteConnectionArt();
    CConnectingDlg d(kConnectLobby, false, true);
    ASSERT_TRUE(d.Open(0, false, &parent));
    EXPECT_EQ(d.GetPictureSize(), CSize(300, 176));
    plat::ImageDC shot(CSize(300, 176));
    d.RenderInto(shot);
    EXPECT_EQ(shot.GetPixel(6 + 30, 121 + 20), RGB(0, 255, 0)); // the target picture
    loop.AdvanceTime(199);
    EXPECT_EQ(d.GetFrame(), 0);
    std::vector<int> frames;
    std::vector<int> reds;
    for (int i = 0; i < 9; ++i) {
        // The clock already stands at 199 ms, so the first turn adds 1 and reaches the tick at
        // 200; later turns add a full 200.
        loop.AdvanceTime(CConnectingDlg::kFrameMs - (i == 0 ? 199 : 0));
        frames.push_back(d.GetFrame());
        // The frame is copied into the background picture at (97, 0).
        plat::ImageDC now(CSize(300, 176));
        d.RenderInto(now);
        reds.push_back(GetRValue(now.GetPixel(97 + 12, 12)));
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 3, 2, 1, 0, 1}));
    // Frame 3 is expected at 4 * 40 + 8 = 168. Neighbouring frames differ by 40, so the tolerance
    // of 8 cannot mix them up.
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_NEAR(reds[i], (frames[i] + 1) * 40 + 8, 8) << i;
    EXPECT_TRUE(presenter.Boxes().empty());
}

struct Counted : CConnectingDlg {
    explicit Counted(int* gone) : CConnectingDlg(kConnectServer, true, false), gone(gone) {}
    ~Counted() override { ++*gone; }
    int* gone;
};

TEST_F(ConnectingTest, AnObjectThatGoesWithItsWindowIsDeletedAfterwards) {
    WriteConnectionArt();
    ASSERT_TRUE(orbtest::WriteArt(home, "intrface\\connections\\2Server.bmp", CSize(64, 48), RGB(0, 0, 255)));
    int gone = 0;
    // Made with new and not deleted here: the deleteOnDestroy flag hands it to the event loop.
    auto* d = new Counted(&gone);
    ASSERT_TRUE(d->Open(0, true, &parent));
    d->DestroyWindow();
    EXPECT_EQ(gone, 0); // not from inside its own destruction
    loop.DrainPosted();
    EXPECT_EQ(gone, 1);
}

TEST_F(ConnectingTest, ReconnectionWindowShowsTheDialogsTextCentredOnItsOwner) {
    ASSERT_TRUE(orbtest::WriteArt(home, "intrface\\JmdDroval.jpg", CSize(512, 280), RGB(64, 64, 64)));
    MV::CIrcReconnView view(&parent);
    MV::CIrcReconnDlg dialog(&view);
    EXPECT_EQ(dialog.GetText(), "Lost network connection!\r\n\r\n\r\nReconnecting ...\r\n");
    // Every error of one cycle stays, each on its own line.
    dialog.OnSocketError(nullptr, "OnReceive()", 10054);
    dialog.OnSocketError(nullptr, "OnConnect()", 10061);
    dialog.Tick();
    dialog.Tick();
    EXPECT_EQ(dialog.GetLine(2), "\r\nSocket error in OnReceive()" + PT::DescribeSocketError(10054) +
                                     "\r\nSocket error in OnConnect()" + PT::DescribeSocketError(10061));
    EXPECT_EQ(dialog.GetLine(3), "\r\nReconnecting ... 2");
    EXPECT_FALSE(view.IsCreated()); // the text waits for the window
    EXPECT_EQ(view.GetPages()[0], dialog.GetText());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The first round creates the window; the second shows the same one again after Hide.
        view.Show();
        ASSERT_TRUE(view.IsCreated());
        EXPECT_TRUE(view.IsWindowVisible());
        EXPECT_EQ(view.GetPictureSize(), CSize(512, 280));
        EXPECT_EQ(view.GetButtonSet(), kJmdButtonsNone);
        EXPECT_EQ(view.GetWindowRect().CenterPoint(), parent.GetWindowRect().CenterPoint());
        dialog.Tick();
        EXPECT_EQ(view.GetPages()[0], dialog.GetText()); // the shown window follows the text
        view.Hide();
        EXPECT_FALSE(view.IsWindowVisible());
    }
    EXPECT_TRUE(presenter.Boxes().empty());
}

} // namespace
