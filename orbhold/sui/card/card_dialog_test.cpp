#include "orbhold/sui/card/card_dialog.h"

#include <gtest/gtest.h>

#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/card/ui_fonts.h"
#include "orbhold/sui/common/common_testing.h"
#include "orbhold/sui/const/layout_rects.h"
#include "platform/core/debug.h"
#include "platform/ui/ui_testing.h"
#include "pombrel/ptdata/registry.h"

namespace {

class CardDialogTest : public orbtest::DeckHomeTest {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        DeckHomeTest::SetUp();
        ASSERT_TRUE(orbtest::WriteArt(home, "cards\\big_cards\\Aldren.jpg", CSize(230, 510), RGB(255, 0, 0)));
        ASSERT_TRUE(orbtest::WriteArt(home, "cards\\big_cards\\12.bm_", CSize(188, 250), RGB(0, 255, 0)));
        for (int m = 3; m <= 8; ++m)
            ASSERT_TRUE(orbtest::WriteArt(home, GetUIImageRecordPath(m), CSize(10, 10), RGB(0, 0, 255)));
        ASSERT_EQ(PreloadUIImages(3, 8), 0);
        AddCards({{12, kHouseLife, 2, 1}, {43, kHouseHope, 1, 0}, {83, kHouseHope, 1, 0, 43}});
        CCardData& card = GetCardManager().GetOrAddCardData(12);
        card.defn.name = "Big Rock";
        card.texts = {"Rules of the rock.", "", "More about it."};
        GetCardManager().GetOrAddCardData(43).defn.name = "First Print";
        ASSERT_TRUE(parent.Create(nullptr, CRect(0, 0, 800, 600), 0, plat::WS_POPUP | plat::WS_VISIBLE));
    }
    plat::ManualEventLoop loop;
    plat::EventLoopScope loopScope{loop};
    plat::Window parent;
};

TEST_F(CardDialogTest, ThePictureIsComposedAndTheTextsPlaced) {
    CCardDlg d(12, &parent);
    ASSERT_TRUE(d.CreateModeless(&parent));
    EXPECT_EQ(d.GetFullSize(), CSize(230, 510));
    CDIB* picture = d.GetPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetPixel(CPoint(100, 100)), RGB(0, 255, 0)); // the art at (22, 20)
    EXPECT_EQ(picture->GetPixel(CPoint(5, 5)), RGB(255, 0, 0));     // the frame
    EXPECT_EQ(picture->GetPixel(CPoint(12, 292)), RGB(0, 0, 255));  // the first cost symbol at (7, 286)
    EXPECT_EQ(d.NameText().GetWindowText(), "Big Rock");
    EXPECT_EQ(d.CardText().GetWindowText(), "Rules of the rock.");
    EXPECT_NE(d.KindText().GetWindowText().find(GetHouseName(kHouseLife)), std::string::npos);
    // ShowCard of what is shown changes nothing and does not repaint.
    const int redraws = d.RedrawCount();
    d.ShowCard(0, 0);
    EXPECT_EQ(d.RedrawCount(), redraws);
    d.SelectTextField(2);
    EXPECT_EQ(d.CardText().GetWindowText(), "More about it.");
    // The fourth choice is the second face; without an equivalent card it is the empty row.
    d.SelectTextField(3);
    EXPECT_EQ(d.GetShownFace(), 1);
    EXPECT_EQ(d.NameText().GetWindowText(), "");
    EXPECT_TRUE(m_presenter.Boxes().empty());
}

TEST_F(CardDialogTest, AReissueShowsItsFirstPrintAsTheSecondFace) {
    CCardDlg d(83, &parent);
    ASSERT_TRUE(d.CreateModeless(&parent));
    d.SelectTextField(3);
    EXPECT_EQ(d.NameText().GetWindowText(), "First Print");
}

TEST_F(CardDialogTest, ALongKindLineMovesTheCardText) {
    GetCardManager().GetOrAddCardData(12).defn.targetType = 1;
    for (bool narrow : {false, true}) {
        SCOPED_TRACE(narrow ? "two lines" : "one line");
        CCardDlg d(12, &parent);
        ASSERT_TRUE(d.CreateModeless(&parent));
        if (narrow) {
            // A kind line box too narrow for its text needs two lines.
            d.KindText().MoveWindow(CRect(26, 297, 40, 325), false);
            d.SelectTextField(3);
            d.SelectTextField(0); // the face changes back: the kind line is measured again
        }
        CRect r = d.CardText().GetWindowRect();
        d.ScreenToClient(r);
        EXPECT_EQ(r, *FindLayoutRect(713, narrow ? 2 : 0));
    }
}

// The face buttons: hidden until shown; then "F", "M" and "H" as the card has a text field 1, a text field 2
// and a helper, "T" with any of them. Each one clicked shows its text (or the second face) and is the only
// one checked.
TEST_F(CardDialogTest, TheFaceButtonsShowTheTextsTheCardHas) {
    CCardData& reprint = GetCardManager().GetOrAddCardData(83);
    reprint.defn.name = "Reprint";
    reprint.texts = {"Main text.", "Flavour text.", "More text."};
    reprint.helperId = 4105;
    GetCardManager().GetOrAddCardData(43).texts = {"Only this.", "", ""};
    struct Case {
        int card;
        bool shown[kCardFaceButtons];
        const char* texts[kCardFaceButtons]; // the card text after clicking T, F, M; the name after H
    };
    const Case cases[] = {
        {12, {true, false, true, false}, {"Rules of the rock.", "", "More about it.", ""}},
        {83, {true, true, true, true}, {"Main text.", "Flavour text.", "More text.", "First Print"}},
        {43, {false, false, false, false}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        CCardDlg d(c.card, &parent);
        ASSERT_TRUE(d.CreateModeless(&parent));
        d.ShowWindow(plat::SW_SHOW);
        for (int i = 0; i < kCardFaceButtons; ++i) {
            EXPECT_FALSE(d.FaceButton(i).IsWindowVisible()) << i;
            EXPECT_EQ(d.FaceButton(i).GetWindowText(), std::string(1, "TFMH"[i]));
            EXPECT_EQ(d.FaceButton(i).IsChecked(), i == 0) << i;
            CRect r = d.FaceButton(i).GetWindowRect();
            d.ScreenToClient(r);
            EXPECT_EQ(r, CardFaceButtonRect(i)) << i;
        }
        d.ShowFaceButtons(true);
        for (int i = 0; i < kCardFaceButtons; ++i) {
            EXPECT_EQ(d.FaceButton(i).IsWindowVisible(), c.shown[i]) << i;
            EXPECT_EQ(d.FaceButton(i).IsWindowEnabled(), c.shown[i]) << i;
        }
        // From the last to the first, so that each click changes what is shown.
        for (int i = kCardFaceButtons - 1; i >= 0; --i) {
            if (!c.shown[i])
                continue;
            d.SendMessage(plat::WM_COMMAND,
                          plat::MAKEWPARAM(static_cast<uint16_t>(kCardFaceButton + i), plat::BN_CLICKED), 0);
            EXPECT_EQ(d.GetShownFace(), i == 3 ? 1 : 0) << i;
            EXPECT_EQ(i == 3 ? d.NameText().GetWindowText() : d.CardText().GetWindowText(), c.texts[i]) << i;
            for (int j = 0; j < kCardFaceButtons; ++j)
                EXPECT_EQ(d.FaceButton(j).IsChecked(), j == i) << i << " " << j;
        }
        d.ShowFaceButtons(false);
        for (int i = 0; i < kCardFaceButtons; ++i)
            EXPECT_FALSE(d.FaceButton(i).IsWindowVisible()) << i;
    }
    EXPECT_TRUE(m_presenter.Boxes().empty());
}

TEST_F(CardDialogTest, FittedTextTakesTheLargestFontThatFits) {
    plat::ImageDC dc(CSize(200, 40));
    std::vector<std::string> lines;
    auto previous = plat::SetLogSink([&](int, const std::string& line) { lines.push_back(line); });
    SetOptionFlag("Debug", "_LogFitText", true);
    DrawFittedText(dc, "Fire", CRect(0, 0, 200, 20), 1, plat::DT_CENTER);
    EXPECT_EQ(dc.GetCurrentFont().GetLogFont().lfHeight, GetUIFont(20)->GetLogFont().lfHeight);
    DrawFittedText(dc, "0 ", CRect(0, 0, 200, 20), 1, plat::DT_CENTER);
    const std::string wide(200, 'W');
    DrawFittedText(dc, wide, CRect(0, 0, 20, 20), 1, plat::DT_CENTER);
    EXPECT_EQ(dc.GetCurrentFont().GetLogFont().lfHeight, GetUIFont(7)->GetLogFont().lfHeight);
    plat::SetLogSink(previous);
    int assertions = 0;
    for (const auto& l : lines)
        assertions += l.find("Assertion failed") != std::string::npos ? 1 : 0;
    EXPECT_EQ(assertions, 1);
    // "Fire" only: never "0 ", and not the text that fits no font.
    const std::string log = LogText();
    EXPECT_NE(log.find("\"Fire\""), std::string::npos);
    EXPECT_EQ(log.find("\"0 \""), std::string::npos);
    EXPECT_EQ(log.find("WWWW"), std::string::npos);
}

} // namespace
