/*
 * Exercises the attribute holders, the text progress control, the tooltip window and the two
 * buffering device contexts. The holder tests need no window, while the GuruTest cases run inside
 * an event loop scope. The controls are driven by their methods and by sent messages, and their
 * results are read back as text, as return values or as pixels painted into an off-screen image.
 * The pixel tests choose ranges and sizes so that the edge of the bar falls on a known row or
 * column.
 */
#include "mirovane/mvguru/guru_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/debug.h"
#include "platform/loop/presenter.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/ui_testing.h"

namespace {

// Members are built in declaration order, so the loop exists before the scope that refers to it
// and is destroyed after it.
class GuruTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    plat::QtEventLoop loop;
    plat::EventLoopScope scope{loop};
};

TEST(Attributes, LocalAndExternHolders) {
    int kept = 5;
    TExternAttr<int> ext(&kept);
    TLocalAttr<int> local(9);
    auto clone = ext.Clone();
    // Changed after cloning: a clone that had copied the value would still read 5.
    kept = 6;
    EXPECT_EQ(*clone->Get(), 6); // the clone refers to the same value
    EXPECT_FALSE(clone->IsLocal());
    auto localClone = local.Clone();
    *local.Get() = 10;
    EXPECT_EQ(*localClone->Get(), 9); // a local clone owns a copy
    ext.Assign(local);                // extern now points at the local's value
    EXPECT_EQ(ext.Get(), local.Get());
    TLocalAttr<int> other(1);
    // kept is 6 by now, so the local holder must read 6 at an address of its own.
    other.Assign(TExternAttr<int>(&kept)); // a local copies
    EXPECT_EQ(*other.Get(), 6);
    EXPECT_NE(other.Get(), &kept);
}

TEST(Attributes, ExternHolderWithoutValueReadsTheSharedDefault) {
    std::vector<std::string> lines;
    auto previous = plat::SetLogSink([&](int, const std::string& line) { lines.push_back(line); });
    TExternAttr<SFormatData> format;
    TExternAttr<unsigned> count;
    TExternAttr<std::pair<const SColorsData*, const SColorsData*>> colours;
    ASSERT_NE(format.Get(), nullptr);
    EXPECT_EQ(format.Get()->kind, 2);
    EXPECT_EQ(format.Get()->text, "");
    EXPECT_EQ(*count.Get(), 0u);
    EXPECT_EQ(colours.Get()->first, nullptr);
    EXPECT_EQ(colours.Get()->second, nullptr);
    // One default per type, shared by every empty holder.
    EXPECT_EQ(TExternAttr<unsigned>().Get(), count.Get());
    plat::SetLogSink(previous);
    // Three reads of format, one of count, two of colours and two in the comparison of addresses
    // make eight. The Assign below runs after the old sink is back, so its line is not counted.
    ASSERT_EQ(lines.size(), 8u); // one assertion line per read
    for (const std::string& line : lines)
        EXPECT_NE(line.find("extern holder without a value"), std::string::npos);
    // A local holder assigned from an empty extern one takes the default.
    TLocalAttr<SFormatData> local(SFormatData{0, "x"});
    local.Assign(format);
    EXPECT_EQ(local.Get()->kind, 2);
}

TEST_F(GuruTest, TextProgressTexts) {
    CTextProgressCtrl p;
    // An empty range must give a fraction of zero and "0%", not a division by zero.
    p.SetRange(0, 0);
    EXPECT_EQ(p.DisplayText(), "0%");
    EXPECT_EQ(p.GetFraction(), 0.0);
    p.SetRange(0, 3);
    // One of three is 33.3 percent, shown without the fraction.
    p.SetPos(1);
    EXPECT_EQ(p.DisplayText(), "33%");
    // Kind 3 puts the position into the text, kind 4 the percentage, and kind 0 shows nothing.
    // With position 1 in the range 0 to 3, "%d" therefore becomes 1 here and 33 below.
    p.SendMessage(WM_TEXTPROGRESS_SETFORMAT, 3);
    const std::string fmt = "Step %d of 3";
    p.SetFormatText(&fmt);
    EXPECT_EQ(p.DisplayText(), "Step 1 of 3");
    p.SendMessage(WM_TEXTPROGRESS_SETFORMAT, 4);
    p.SendMessage(0x000C, 0, reinterpret_cast<plat::LPARAM>("done %d%%!"));
    EXPECT_EQ(p.DisplayText(), "done 33%!");
    p.SendMessage(WM_TEXTPROGRESS_SETFORMAT, 0);
    EXPECT_EQ(p.DisplayText(), "");
    const std::string ten = "0123456789";
    p.SetFormatText(&ten);
    char buffer[5];
    // The size counts the terminating zero: five bytes hold four characters, and four is the
    // answer.
    EXPECT_EQ(p.SendMessage(0x000D, 5, reinterpret_cast<plat::LPARAM>(buffer)), 4);
    EXPECT_STREQ(buffer, "0123");
    // Extern attributes belong to their owner: messages do not change them.
    SFormatData format{1, "fixed"};
    SColorsData colours;
    // The holders just point at format and colours, so both have to outlive the control.
    CTextProgressCtrl ext{TExternAttr<SFormatData>(&format), TExternAttr<SColorsData>(&colours)};
    ext.SendMessage(0x000C, 0, reinterpret_cast<plat::LPARAM>("other"));
    EXPECT_EQ(ext.DisplayText(), "fixed");
    ext.SendMessage(WM_TEXTPROGRESS_SETCOLOR, 0, RGB(1, 2, 3));
    EXPECT_EQ(colours.text, plat::CLR_DEFAULT);
    // The owner's change shows at once, with no message to the control.
    format.text = "changed";
    EXPECT_EQ(ext.DisplayText(), "changed");
    // Local colours are tracked and the previous one answered.
    EXPECT_EQ(p.SendMessage(PBM_SETBARCOLOR, 0, RGB(200, 0, 0)),
              static_cast<plat::LRESULT>(plat::CLR_DEFAULT));
    EXPECT_EQ(p.Colors().bar, RGB(200, 0, 0));
}

TEST_F(GuruTest, TextIsDrawnInInverseColoursSplitAtTheBarsEnd) {
    CTextProgressCtrl p;
    p.SetRange(0, 100);
    // Half of the range over 100 pixels puts the split at x = 50: columns 0 to 49 are bar, 50 to
    // 99 are empty part.
    p.SetPos(50);
    p.SendMessage(PBM_SETBARCOLOR, 0, RGB(0, 0, 200));
    p.SendMessage(PBM_SETBKCOLOR, 0, RGB(255, 255, 255));
    plat::LogFont lf;
    lf.lfHeight = -16;
    lf.lfWeight = plat::FW_BOLD;
    // Without smoothing, each pixel is exactly one of the two colours. Blended edge pixels would
    // be counted as wrong.
    lf.lfQuality = plat::NONANTIALIASED_QUALITY;
    plat::Font font;
    font.CreateFontIndirect(lf);
    p.SetFont(font);
    plat::ImageDC dc(CSize(100, 30));
    p.PaintInto(dc, CRect(0, 0, 100, 30));
    int barInk = 0, backInk = 0, wrong = 0;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 30; ++y) {
            const COLORREF c = dc.GetPixel(x, y);
            if (x < 50) {
                if (c == RGB(255, 255, 255))
                    ++barInk; // text over the bar: the background colour
                else if (c != RGB(0, 0, 200))
                    ++wrong;
            } else {
                if (c == RGB(0, 0, 200))
                    ++backInk; // text over the empty part: the bar colour
                else if (c != RGB(255, 255, 255))
                    ++wrong;
            }
        }
    // Both halves must contain text pixels, otherwise the swap of colours at the split would not
    // have been tested.
    EXPECT_GT(barInk, 5);
    EXPECT_GT(backInk, 5);
    EXPECT_EQ(wrong, 0);
}

TEST_F(GuruTest, VerticalBarFillsFromTheBottom) {
    plat::Window parent;
    ASSERT_TRUE(parent.Create(nullptr, CRect(0, 0, 100, 100), 0, plat::WS_POPUP));
    CTextProgressCtrl p;
    ASSERT_TRUE(p.Create(&parent, CRect(0, 0, 20, 100), 5, plat::WS_CHILD | PBS_VERTICAL));
    p.SetRange(0, 4);
    // One of four steps on 100 rows fills 25 of them, rows 75 to 99, so row 74 is the first empty
    // one.
    p.SetPos(1);
    // Kind 0 draws no text, so no letter can cover the sampled pixels.
    p.SendMessage(WM_TEXTPROGRESS_SETFORMAT, 0);
    p.SendMessage(PBM_SETBARCOLOR, 0, RGB(0, 0, 200));
    p.SendMessage(PBM_SETBKCOLOR, 0, RGB(255, 255, 255));
    plat::ImageDC dc(CSize(20, 100));
    p.PaintInto(dc, CRect(0, 0, 20, 100));
    EXPECT_EQ(dc.GetPixel(10, 99), RGB(0, 0, 200));
    EXPECT_EQ(dc.GetPixel(10, 75), RGB(0, 0, 200));
    EXPECT_EQ(dc.GetPixel(10, 74), RGB(255, 255, 255));
}

TEST_F(GuruTest, TooltipShowsWhenAskedAndOnlyThen) {
    plat::Window owner;
    ASSERT_TRUE(owner.Create(nullptr, CRect(0, 0, 300, 200), 0, plat::WS_POPUP | plat::WS_VISIBLE));
    CToolTipWnd tip;
    ASSERT_TRUE(tip.Create(&owner, nullptr));
    EXPECT_FALSE(tip.Show(CPoint(10, 10))); // no text
    EXPECT_TRUE(tip.Update("Knight", CPoint(10, 10)));
    EXPECT_TRUE(tip.IsWindowVisible());
    const int draws = tip.DrawCount();
    // False means that neither text nor position differs from what is shown, and the draw count
    // must then stand still.
    EXPECT_FALSE(tip.Update("Knight", CPoint(10, 10))); // nothing changed
    EXPECT_EQ(tip.DrawCount(), draws);
    EXPECT_TRUE(tip.Update("Knight", CPoint(40, 10))); // moved
    EXPECT_EQ(tip.DrawCount(), draws + 1);
    // The window starts one pixel to the right of the point asked for: 40 gives 41.
    EXPECT_EQ(tip.GetWindowRect().TopLeft().x - owner.GetWindowRect().TopLeft().x, 41);
    tip.Hide();
    EXPECT_FALSE(tip.IsWindowVisible());
}

TEST_F(GuruTest, DoubleBufferAndMemDc) {
    CDoubleBuffer none;
    plat::ImageDC screen(CSize(20, 20));
    EXPECT_FALSE(none.BlitTo(&screen));
    // A null buffer selects the screen. A buffer object selects its own DC, even one that was
    // never created.
    EXPECT_EQ(PickBufferDC(nullptr, &screen), &screen);
    EXPECT_EQ(PickBufferDC(&none, &screen), none.GetDC());
    plat::Window w;
    ASSERT_TRUE(w.Create(nullptr, CRect(0, 0, 20, 20), 0, plat::WS_POPUP));
    CDoubleBuffer buffer;
    ASSERT_TRUE(buffer.Create(&w, CSize(20, 20)));
    buffer.GetDC()->FillSolidRect(CRect(0, 0, 20, 20), RGB(9, 8, 7));
    ASSERT_TRUE(buffer.BlitTo(&screen));
    EXPECT_EQ(screen.GetPixel(19, 19), RGB(9, 8, 7));
    // A memory DC over a clipped part draws in the destination's coordinates.
    screen.IntersectClipRect(CRect(5, 5, 15, 15));
    {
        // The inner scope destroys mem before the screen is read.
        CMemDC mem(screen);
        mem.Dc().FillSolidRect(CRect(5, 5, 15, 15), RGB(1, 1, 1));
    }
    EXPECT_EQ(screen.GetPixel(5, 5), RGB(1, 1, 1));
    // Right and bottom edges are exclusive, so (14, 14) is the last pixel inside the clip, while
    // (4, 4) lies outside and keeps the earlier fill.
    EXPECT_EQ(screen.GetPixel(14, 14), RGB(1, 1, 1));
    EXPECT_EQ(screen.GetPixel(4, 4), RGB(9, 8, 7));
}

} // namespace
