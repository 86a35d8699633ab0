#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "kestrane/ksui/lobby/challenge_dialogs.h"
#include "kestrane/ksui/lobby/client_screens.h"
#include "mirovane/mvdialogs/dialog_testing.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "orbhold/scard/card_manager.h"
#include "platform/ui/dc.h"
#include "pombrel/pbperson/person.h"
#include "tools/assetgen/testing/art_testing.h"

namespace {

class GameTermsDialogTest : public orbtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(orbtest::WriteGeneratedArt(
            home, {"bin/bitmaps/intrface/Lobby/", "bin/bitmaps/buttons/", "bin/bitmaps/cards/"}));
        ASSERT_TRUE(parent.Create(nullptr, CRect(0, 0, 800, 600), 0, plat::WS_POPUP | plat::WS_VISIBLE));
    }
    void TearDown() override { parent.DestroyWindow(); }
    plat::Window parent;
};

// Paints the ponder dialog's foreground where a test can read it.
class SPonderPainter : public CChallengePonderDlg {
public:
    using CChallengePonderDlg::CChallengePonderDlg;
    void Paint(plat::DC& dc) { DrawForeground(dc); }
};

} // namespace

// The map's card in the ponder dialog is the card manager's small card image of the map card (Veldt: card
// 86), frame and all, at its place left of the text, cut where the text begins.
TEST_F(GameTermsDialogTest, ThePonderDialogShowsTheMapsCardAsTheCardManagerPicturesIt) {
    MV::SChallengeData terms("bob", "Vale", "#gc1", 2, 0);
    terms.m_state = MV::kChallengeChal;
    terms.m_mapKind = 0;
    SPonderPainter dialog(terms, {}, &parent);
    const CDIB* card = GetCardManager().GetCardImage(86);
    ASSERT_NE(card, nullptr);
    // The card stands left of the text, which begins at x 132: a wider card is cut there.
    const CPoint at(32, 119);
    const CSize size(std::min(at.x + card->Width(), 132), at.y + card->Height());
    plat::ImageDC painted(size, RGB(1, 1, 1));
    dialog.Paint(painted);
    plat::ImageDC expected(size, RGB(1, 1, 1));
    DrawDIB(card, expected, at);
    int differing = 0;
    for (int y = at.y; y < size.cy; ++y)
        for (int x = at.x; x < size.cx; ++x)
            differing += painted.GetPixel(x, y) != expected.GetPixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

// The game menu's terms run the lobby's ponder dialog over the game window: the screen can end it from
// outside while it runs, and each of its buttons only closes it with its code.
TEST_F(GameTermsDialogTest, ThePonderDialogShowsTheTermsAndEndsByItsButtonsOrFromOutside) {
    struct Case {
        const char* what;
        int button; // 0: ended from outside with OK
        int result;
    };
    const Case cases[] = {
        {"ended by the screen", 0, 1},
        {"accept", CChallengePonderDlg::kAccept, 1},
        {"decline", CChallengePonderDlg::kDecline, 2},
        {"counter", CChallengePonderDlg::kCounter, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MV::SChallengeData terms("bob", "Vale", "#gc1", 2, 0);
        terms.m_state = MV::kChallengeChal;
        PT::SPlayerStats theirs;
        theirs.rating = 1620;
        SPonderRun run;
        bool endSet = false;
        actions.Post(
            [&] {
                endSet = static_cast<bool>(run.end);
                if (c.button == 0) {
                    if (run.end)
                        run.end(1);
                    return;
                }
                CChallengePonderDlg* dialog = nullptr;
                for (plat::Window* child : parent.Children())
                    if (auto* ponder = dynamic_cast<CChallengePonderDlg*>(child))
                        dialog = ponder;
                ASSERT_NE(dialog, nullptr);
                EXPECT_NE(dialog->Title().find("bob"), std::string::npos) << dialog->Title();
                dialog->SendMessage(plat::WM_COMMAND,
                                    plat::MAKEWPARAM(static_cast<uint16_t>(c.button), plat::BN_CLICKED), 0);
            },
            loop);
        EXPECT_EQ(RunGameTermsDialog(terms, nullptr, &theirs, &parent, run), c.result);
        EXPECT_TRUE(endSet);
        EXPECT_FALSE(static_cast<bool>(run.end));
    }
}

// The compose dialog's rows as a player reads them: each row's caption (the picture's words right of the
// row's radio mark) ends inside the row, clear of the next row's mark, so "Unranked game" does not run into
// the mark of the Veldt row beside it.
TEST_F(GameTermsDialogTest, TheComposeDialogsCaptionsEndInsideTheirRows) {
    MV::SChallengeData terms("bob", "Vale", "#gc1", 3, 0);
    terms.m_gameKind = 1;
    terms.m_mapKind = 0;
    CChallengeComposeDlg dialog(terms, {}, &parent);
    ASSERT_TRUE(dialog.CreateModeless(&parent));
    CDIB shot;
    ASSERT_TRUE(CaptureWindow(&dialog, shot, true));
    // The picture's paper, where nothing is drawn.
    const COLORREF paper = shot.GetPixel(CPoint(8, 8));
    const int paperSum = GetRValue(paper) + GetGValue(paper) + GetBValue(paper);
    for (int row = 1; row <= CChallengeComposeDlg::kRowCount; ++row) {
        SCOPED_TRACE(row);
        const CRect r = CChallengeComposeDlg::RowRect(row);
        int ink = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.right - 4; x < r.right; ++x) {
                const COLORREF p = shot.GetPixel(CPoint(x, y));
                ink += paperSum - (GetRValue(p) + GetGValue(p) + GetBValue(p)) > 200 ? 1 : 0;
            }
        EXPECT_EQ(ink, 0) << "the caption reaches the end of its row";
    }
    dialog.DestroyWindow();
}
