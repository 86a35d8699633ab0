#include "orbhold/sui/card/card_face.h"

#include <gtest/gtest.h>

#include "mirovane/mvcontrols/bitmap_buttons.h"
#include "mirovane/mvgraphics/dib.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/art_credits.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/card/layout_windows.h"
#include "orbhold/sui/card/ui_fonts.h"
#include "orbhold/sui/common/common_testing.h"
#include "orbhold/sui/const/card_layout.h"
#include "platform/ui/ui_testing.h"
#include "pombrel/ptdata/registry.h"

namespace {

constexpr COLORREF kBack = RGB(0, 0, 0);
constexpr COLORREF kSymbol = RGB(0, 0, 255);

class CardFaceTest : public orbtest::DeckHomeTest {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        DeckHomeTest::SetUp();
        for (int m = 3; m <= 8; ++m)
            ASSERT_TRUE(orbtest::WriteArt(home, GetUIImageRecordPath(m), CSize(10, 10), kSymbol));
        ASSERT_EQ(PreloadUIImages(3, 8), 0);
    }
    // Symbols down the column at x: how many 10-pixel cells hold the symbol colour.
    static int SymbolsDown(const CDIB& d, int x, int y0) {
        int n = 0;
        for (int y = y0; y + 5 < d.Height(); y += 11)
            n += d.GetPixel(CPoint(x, y + 5)) == kSymbol ? 1 : 0;
        return n;
    }
    static std::unique_ptr<CDIB> Canvas() {
        auto d = std::make_unique<CDIB>();
        d->Create(CSize(60, 240), 16);
        return d;
    }
};

TEST_F(CardFaceTest, CostsUpToTheThresholdAreDrawnAsSymbols) {
    CSpellCost nine, ten;
    nine.SetForHouse(kHouseMaking, 5, 4, 0); // Order and Will
    ten.SetForHouse(kHouseMaking, 6, 4, 0);
    auto a = Canvas();
    const CPoint end = DrawCardCost(nine, a.get(), CPoint(0, 0), CSize(0, 1));
    EXPECT_EQ(end, CPoint(0, 9 * 11));
    EXPECT_EQ(SymbolsDown(*a, 5, 0), 9);
    auto b = Canvas();
    DrawCardCost(ten, b.get(), CPoint(0, 0), CSize(0, 1));
    EXPECT_LT(SymbolsDown(*b, 5, 0), 10); // the numbered form: a number over one symbol per kind
    EXPECT_GT(SymbolsDown(*b, 5, 0), 0);
    // The threshold is a setting.
    SRegistry(std::string(), "Debug", SRegistry::kCreate).SetDword("MaxSymCostCard", 10);
    auto c = Canvas();
    DrawCardCost(ten, c.get(), CPoint(0, 0), CSize(0, 1));
    EXPECT_EQ(SymbolsDown(*c, 5, 0), 10);
}

TEST_F(CardFaceTest, TownCostsWidenByTotalAndKinds) {
    struct Case {
        int house, first, second;
        int extra; // a third kind's amount
        bool wide;
    };
    const Case cases[] = {
        {kHouseMaking, 3, 2, 0, true},  // 5 in two kinds: above 4
        {kHouseMaking, 2, 2, 0, false}, // 4
        {kHouseMaking, 5, 4, 0, false}, // 9 in two kinds, above the threshold 8
        {kHouseMaking, 4, 4, 1, true},  // 9 in three kinds
    };
    for (const Case& c : cases) {
        CSpellCost cost;
        cost.SetForHouse(c.house, c.first, c.second, 0);
        if (c.extra)
            cost.AddCost(kManaWorld, c.extra);
        EXPECT_EQ(TownCostIsWide(cost), c.wide) << cost.ToText();
    }
    CSpellCost cost;
    cost.SetForHouse(kHouseMaking, 1, 1, 0);
    auto d = Canvas();
    EXPECT_EQ(DrawTownCost(cost, d.get()), kTownCostPos); // no board picture: nothing drawn
}

TEST_F(CardFaceTest, CreditAndRarityLines) {
    AddCards({{12, kHouseLife, 1, 1}});
    CCardData& card = GetCardRecord(12);
    card.cost.SetRarity(2);
    CDIB picture;
    picture.Create(CSize(230, 510), 16);
    DrawCreditRule(12, &picture); // no credit: nothing
    RegisterCardArtCredits({{"ann@example.org", "Ann Artist", "ANN ARTIST"}}, {{12, 0}});
    for (int x = 30; x < 203; ++x)
        orbtest::SetRaw(picture, x, 495, 0x7FFF);
    DrawCreditRule(12, &picture);
    EXPECT_EQ(orbtest::RawAt(picture, 100, 487), 0x7FFFu);
    plat::ImageDC dc(CSize(230, 510), RGB(0, 0, 0));
    DrawCreditLine(&card, dc);
    DrawRarityLine(&card, dc);
    bool credit = false, rarity = false;
    for (int x = 30; x < 203; ++x)
        for (int y = 485; y < 496; ++y)
            credit = credit || dc.GetPixel(x, y) != RGB(0, 0, 0);
    for (int x = 9; x < 69; ++x)
        for (int y = 5; y < 16; ++y)
            rarity = rarity || GetRValue(dc.GetPixel(x, y)) > 128;
    EXPECT_TRUE(credit);
    EXPECT_TRUE(rarity);
    RegisterCardArtCredits({}, {});
    EXPECT_EQ(&GetEquivalentCardRecord(12), &GetCardRecord(0)); // no equivalent: the empty row
}

TEST_F(CardFaceTest, FontsAndLayoutRectangles) {
    const plat::Font* f = GetUIFont(26);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetLogFont().lfHeight, -14);
    EXPECT_EQ(f->GetLogFont().lfWeight, 600);
    EXPECT_EQ(f->GetLogFont().lfItalic, 1);
    EXPECT_EQ(GetUIFont(5)->GetLogFont().lfFaceName, "Exocet");
    plat::Window top;
    ASSERT_TRUE(top.Create(nullptr, CRect(0, 0, 300, 300), 0, plat::WS_POPUP));
    plat::Window w;
    ASSERT_TRUE(w.Create(&top, CRect(0, 0, 5, 5), 1, plat::WS_CHILD));
    EXPECT_TRUE(MoveToLayoutRect(&w, 713, 2));
    CRect r = w.GetWindowRect();
    top.ScreenToClient(r);
    EXPECT_EQ(r, CRect(26, 325, 204, 481));
    EXPECT_TRUE(m_presenter.Boxes().empty());
    EXPECT_FALSE(MoveToLayoutRect(&w, 799, 0));
    EXPECT_EQ(m_presenter.Boxes().size(), 2u); // "CantFindResId", then "CantMoveRect"

    // A picture button takes its pictures by caption and its place by id; a button without a layout
    // rectangle keeps its pictures and its place, with the two messages.
    for (const char* stem : {"RC_HELP", "NO_PLACE"})
        for (char state : std::string("UDFX"))
            ASSERT_TRUE(orbtest::WriteArt(home, std::string("buttons\\") + stem + state + ".bmp",
                                          CSize(117, 45), RGB(90, 60, 30)));
    CBitmapButton help, loose, unnamed;
    ASSERT_TRUE(help.Create(&top, CRect(0, 0, 10, 10), 723, plat::WS_CHILD, "RC_HELP"));
    ASSERT_TRUE(loose.Create(&top, CRect(1, 2, 11, 12), 798, plat::WS_CHILD, "NO_PLACE"));
    ASSERT_TRUE(unnamed.Create(&top, CRect(0, 0, 10, 10), 797, plat::WS_CHILD, ""));
    m_presenter.Clear();
    EXPECT_TRUE(LoadBitmapButton(help, 723, &top));
    r = help.GetWindowRect();
    top.ScreenToClient(r);
    EXPECT_EQ(r, CRect(53, 317, 170, 362));
    EXPECT_TRUE(m_presenter.Boxes().empty());
    EXPECT_FALSE(LoadBitmapButton(loose, 798, &top));
    EXPECT_EQ(loose.CountBitmaps(), 4);
    EXPECT_EQ(m_presenter.Boxes().size(), 2u);
    EXPECT_FALSE(LoadBitmapButton(unnamed, 797, &top));
    EXPECT_NE(m_presenter.Boxes().back().text.find("797 (Window '')."), std::string::npos);
}

} // namespace
