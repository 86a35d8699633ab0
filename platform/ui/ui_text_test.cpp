// Text layout, lines at every scale, the default font and small control details.
#include "platform/core/machine.h"
#include "platform/loop/presenter.h"
#include "platform/ui/controls.h"
#include "platform/ui/dc.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/widget_internal.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include <string>
#include <vector>

namespace plat {
namespace {

// Checks text measuring, line drawing and control details by comparing pixel sizes and colours
// read back from in-memory ImageDCs. The base fixture sets up the application, the event loop and
// the presenter before each test body, so tests create fonts and windows straight away. Most
// expected widths come from measuring with the same font, not from fixed numbers, so they hold
// whatever font files are installed.
class UiTextTest : public orbtest::QtUiTest {
protected:
    static Font MakeFont(int height, const std::string& face = "Arial") {
        Font f;
        LogFont lf;
        // The sign matters: the tests here pass negative heights for a character height, while
        // PositiveHeightIsTheCellHeight passes positive ones for the whole cell.
        lf.lfHeight = height;
        lf.lfFaceName = face;
        // Without antialiasing a glyph pixel is either ink or background, which keeps the colour
        // comparisons exact.
        lf.lfQuality = NONANTIALIASED_QUALITY;
        f.CreateFontIndirect(lf);
        return f;
    }
};

// The width DT_CALCRECT measures for one line.
int Measured(const Font& f, const std::string& text, uint32_t format, int width = 0) {
    ImageDC dc(CSize(10, 10));
    dc.SelectFont(f);
    CRect r(0, 0, width, 0);
    // DT_CALCRECT draws nothing and resizes r instead, so the small DC does not limit the result.
    // The incoming width is only a limit for the ellipsis formats; without one of them the result
    // can exceed it.
    dc.DrawText(text, r, DT_CALCRECT | DT_SINGLELINE | format);
    return r.Width();
}

// Flattens the image row by row in logical pixels. The size is not part of the result, so compare
// only images of equal size.
std::vector<COLORREF> Pixels(const ImageDC& dc) {
    std::vector<COLORREF> out;
    for (int y = 0; y < dc.Size().cy; ++y)
        for (int x = 0; x < dc.Size().cx; ++x)
            out.push_back(dc.GetPixel(x, y));
    return out;
}

TEST_F(UiTextTest, LongTextsEndInAnEllipsis) {
    const Font f = MakeFont(-14);
    const std::string text = "A rather long line of text that cannot fit";
    const int full = Measured(f, text, 0, 80);
    // The text must overflow 80 pixels, or the ellipsis checks below would prove nothing.
    ASSERT_GT(full, 80);
    const int dots = Measured(f, "\u2026", 0);
    for (uint32_t flag : {DT_END_ELLIPSIS, DT_WORD_ELLIPSIS}) {
        SCOPED_TRACE(flag);
        const int w = Measured(f, text, flag, 80);
        EXPECT_LE(w, 80);
        // If "W" were 13 pixels wide and the ellipsis 14, the result would have to exceed 53;
        // anything less means another character would have fitted.
        EXPECT_GT(w, 80 - Measured(f, "W", 0) - dots); // as much of the text as fits is kept
        // Drawn, the ink ends inside the rectangle and the ellipsis is there.
        ImageDC dc(CSize(120, 20));
        dc.SelectFont(f);
        dc.SetBkMode(TRANSPARENT);
        CRect r(0, 0, 80, 20);
        // DT_NOCLIP lets overlong text run past the rectangle, so ink ending before 80 shows that
        // the text was shortened and not merely cut off by clipping.
        dc.DrawText(text, r, DT_SINGLELINE | DT_NOCLIP | flag);
        // Columns are scanned left to right, so the last hit is the rightmost ink. If nothing is
        // drawn, -1 remains and the lower bound fails.
        int lastInk = -1;
        for (int x = 0; x < 120; ++x)
            for (int y = 0; y < 20; ++y)
                if (dc.GetPixel(x, y) != RGB(255, 255, 255))
                    lastInk = x;
        EXPECT_LT(lastInk, 80);
        EXPECT_GT(lastInk, 60);
    }
    // A text that fits is left alone.
    EXPECT_EQ(Measured(f, "Short", DT_END_ELLIPSIS, 80), Measured(f, "Short", 0));
    // A path keeps its last part behind the ellipsis.
    const std::string path = "C:\\Games\\Orbhold\\bitmaps\\groups\\sprites\\knight.bmp";
    const int tail = Measured(f, "\u2026\\knight.bmp", 0);
    const int pw = Measured(f, path, DT_PATH_ELLIPSIS, 150);
    EXPECT_LE(pw, 150);
    EXPECT_GE(pw, tail);
    // The shortest form already fits, so it must come back unchanged, without a second ellipsis.
    EXPECT_EQ(Measured(f, "\u2026\\knight.bmp", DT_PATH_ELLIPSIS, 150), tail);
}

TEST_F(UiTextTest, MnemonicIsUnderlinedUnlessHidden) {
    const Font f = MakeFont(-16);
    auto draw = [&](const std::string& text, uint32_t format) {
        auto dc = std::make_unique<ImageDC>(CSize(80, 24));
        dc->SelectFont(f);
        dc->SetBkMode(TRANSPARENT);
        CRect r(0, 0, 80, 24);
        dc->DrawText(text, r, DT_SINGLELINE | format);
        return dc;
    };
    // DT_NOPREFIX gives a reference image with no underline; the other two images are compared
    // with it pixel by pixel.
    const auto plain = draw("File", DT_NOPREFIX);
    const auto marked = draw("&File", 0);
    const auto hidden = draw("&File", DT_HIDEPREFIX);
    EXPECT_EQ(Pixels(*hidden), Pixels(*plain));
    ImageDC probe(CSize(1, 1));
    probe.SelectFont(f);
    // The text starts at the top left corner, so the underline of "F" must lie left of this width
    // and at or below the baseline, which is at row ascent.
    const int fWidth = probe.GetTextExtent("F").cx;
    const int ascent = probe.GetTextMetrics().ascent;
    int differing = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x)
            if (marked->GetPixel(x, y) != plain->GetPixel(x, y)) {
                ++differing;
                EXPECT_LT(x, fWidth);
                EXPECT_GE(y, ascent);
            }
    // Without this the loop would also pass if no underline were drawn at all.
    EXPECT_GT(differing, 0);
    // "&&" is one ampersand and underlines nothing.
    EXPECT_EQ(Pixels(*draw("A&&B", 0)), Pixels(*draw("A&B", DT_NOPREFIX)));
}

TEST_F(UiTextTest, TabsReachTheNextStop) {
    const Font f = MakeFont(-14);
    ImageDC dc(CSize(1, 1));
    dc.SelectFont(f);
    // Tab stops are eight average character widths apart, counted from the start of the text: with
    // an average of 6 they fall at 48, 96 and so on.
    const int stop = 8 * dc.GetTextMetrics().aveCharWidth;
    const int x = dc.GetTextExtent("X").cx;
    EXPECT_EQ(Measured(f, "\tX", DT_EXPANDTABS), stop + x);
    // "ab" ends before the first stop, so the tab leads to the same place as it does with nothing
    // before it.
    EXPECT_EQ(Measured(f, "ab\tX", DT_EXPANDTABS), stop + x);
    std::string wide = "a";
    // Grows the text just past the first stop; the two assertions after it make sure the next tab
    // has to land on the second.
    while (dc.GetTextExtent(wide).cx <= stop)
        wide += 'a';
    ASSERT_GT(dc.GetTextExtent(wide).cx, stop);
    ASSERT_LT(dc.GetTextExtent(wide).cx, 2 * stop);
    EXPECT_EQ(Measured(f, wide + "\tX", DT_EXPANDTABS), 2 * stop + x);
    EXPECT_EQ(Measured(f, "\t\tX", DT_EXPANDTABS), 2 * stop + x);
}

// A one-unit pen must cover exactly scale device pixels, and LineTo leaves out its end point. At
// scale 2 the horizontal line from 2 to 30 inks device columns 4 to 59 in rows 10 and 11, so
// column 60 stays white.
TEST_F(UiTextTest, LinesStayOnThePixelGridAtEveryScale) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        ImageDC dc(CSize(60, 20), RGB(255, 255, 255), scale);
        dc.SetPen(PenStyle::Solid, 1, RGB(0, 0, 0));
        dc.MoveTo(2, 5);
        dc.LineTo(30, 5);
        dc.MoveTo(40, 2);
        dc.LineTo(40, 12);
        for (int dy = 0; dy < scale; ++dy) {
            EXPECT_EQ(dc.GetDevicePixel(2 * scale, 5 * scale + dy), RGB(0, 0, 0));
            EXPECT_EQ(dc.GetDevicePixel(30 * scale - 1, 5 * scale + dy), RGB(0, 0, 0));
            EXPECT_EQ(dc.GetDevicePixel(40 * scale + dy, 2 * scale), RGB(0, 0, 0));
        }
        // Nothing above, below or past the end.
        EXPECT_EQ(dc.GetDevicePixel(10 * scale, 5 * scale - 1), RGB(255, 255, 255));
        EXPECT_EQ(dc.GetDevicePixel(10 * scale, 6 * scale), RGB(255, 255, 255));
        EXPECT_EQ(dc.GetDevicePixel(30 * scale, 5 * scale), RGB(255, 255, 255));
        EXPECT_EQ(dc.GetDevicePixel(40 * scale - 1, 6 * scale), RGB(255, 255, 255));
        EXPECT_EQ(dc.GetDevicePixel(40 * scale, 12 * scale), RGB(255, 255, 255));
    }
}

TEST_F(UiTextTest, DashesAndDots) {
    struct Case {
        PenStyle style;
        std::string pattern; // along x from 0, '#' inked
    };
    // A dash is 18 pixels with a gap of 6, a dot 3 with a gap of 3. Both patterns end in a partial
    // mark, which shows that the line's end cuts the pattern short.
    const Case cases[] = {
        {PenStyle::Dash, std::string(18, '#') + std::string(6, '.') + std::string(18, '#') + "......##"},
        {PenStyle::Dot, "###...###...###...###...###...###...###...###...###...###...##"},
    };
    for (const Case& c : cases) {
        ImageDC dc(CSize(64, 4));
        dc.SetPen(c.style, 1, RGB(0, 0, 0));
        dc.MoveTo(0, 1);
        // The end point is not drawn, so the line covers exactly one pixel for each pattern
        // character.
        dc.LineTo(static_cast<int>(c.pattern.size()), 1);
        std::string seen;
        for (int x = 0; x < static_cast<int>(c.pattern.size()); ++x)
            seen += dc.GetPixel(x, 1) == RGB(0, 0, 0) ? '#' : '.';
        EXPECT_EQ(seen, c.pattern);
    }
}

TEST_F(UiTextTest, OneDefaultFontForDcsAndControls) {
    Font explicitDefault;
    ASSERT_TRUE(explicitDefault.CreateFontIndirect(DefaultLogFont()));
    ImageDC a(CSize(1, 1)), b(CSize(1, 1));
    b.SelectFont(explicitDefault);
    // No font is ever selected into a, so it measures with whatever a new DC starts with.
    EXPECT_EQ(a.GetTextExtent("Default font").cx, b.GetTextExtent("Default font").cx);
    EXPECT_EQ(a.GetTextMetrics().height, b.GetTextMetrics().height);
    Window top;
    ASSERT_TRUE(top.Create(nullptr, CRect(0, 0, 200, 100), 0, WS_POPUP));
    Edit edit;
    ASSERT_TRUE(edit.Create(&top, CRect(0, 0, 100, 20), 5));
    EXPECT_EQ(edit.Widget()->font().family(), DefaultQFont().family());
    // The default height is negative, a character height, so negating it gives the pixel size Qt
    // uses.
    EXPECT_EQ(edit.Widget()->font().pixelSize(), -DefaultLogFont().lfHeight);
    // A Font that was never created also falls back to the default family.
    EXPECT_EQ(QFontOf(Font()).family(), DefaultQFont().family());
}

TEST_F(UiTextTest, DialogFacesUseMetricCompatibleStandIns) {
    EXPECT_EQ(SubstituteFace("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(SubstituteFace("Tahoma"), "Liberation Sans");
    EXPECT_EQ(SubstituteFace("Verdana"), "DejaVu Sans");
    EXPECT_EQ(SubstituteFace("Some Unknown Face"), "Liberation Sans");
    const std::string text = "Choose the deck you want to play with";
    // Equal widths keep dialog text laid out the same whichever of the two names is asked for.
    EXPECT_EQ(Measured(MakeFont(-11, "MS Sans Serif"), text, 0), Measured(MakeFont(-11, "Arial"), text, 0));
}

TEST_F(UiTextTest, PositiveHeightIsTheCellHeight) {
    for (int h : {9, 11, 16, 20, 27, 40}) {
        SCOPED_TRACE(h);
        const Font f = MakeFont(h);
        const QFont q = f.impl()->font;
        // Together the two checks demand the largest pixel size whose line height still fits in h:
        // one pixel more must overflow it.
        EXPECT_LE(QFontMetrics(q).height(), h);
        QFont bigger = q;
        bigger.setPixelSize(q.pixelSize() + 1);
        EXPECT_GT(QFontMetrics(bigger).height(), h);
    }
}

using orbtest::CommandLog;

TEST_F(UiTextTest, CreatingAnEditIsNoChange) {
    CommandLog parent;
    ASSERT_TRUE(parent.Create(nullptr, CRect(0, 0, 200, 100), 0, WS_POPUP));
    for (uint32_t style : {0u, static_cast<uint32_t>(ES_MULTILINE)}) {
        SCOPED_TRACE(style);
        // The parent outlives both passes, so the EN_CHANGE left by the first must be dropped.
        parent.commands.clear();
        Edit edit;
        // The initial text is handed to Create, and the parent must not hear of it as an edit.
        ASSERT_TRUE(edit.Create(&parent, CRect(0, 0, 100, 40), 9, WS_CHILD | WS_VISIBLE | style, "Hello"));
        EXPECT_EQ(edit.GetWindowText(), "Hello");
        EXPECT_TRUE(parent.commands.empty());
        edit.SetWindowText("Bye");
        // Comparing the whole list also rules out a duplicate notification. No event loop runs in
        // between, so the command must arrive before SetWindowText returns.
        EXPECT_EQ(parent.commands, (std::vector<std::pair<int, int>>{{9, EN_CHANGE}}));
    }
}

TEST_F(UiTextTest, ScreenSizeIsKnownOnceTheUiRuns) {
    const CSize size = GetScreenSize();
    EXPECT_GT(size.cx, 0);
    EXPECT_GT(size.cy, 0);
    EXPECT_EQ(size, MonitorRectOf(nullptr).Size());
}

TEST_F(UiTextTest, ProgressBarHasAFrame) {
    Window top;
    ASSERT_TRUE(top.Create(nullptr, CRect(0, 0, 200, 100), 0, WS_POPUP | WS_VISIBLE));
    ProgressBar bar;
    // A width of 102 leaves 100 pixels between the one-pixel side frames, so position 50 fills x
    // from 1 to 50 and the background starts at 51.
    ASSERT_TRUE(bar.Create(&top, CRect(0, 0, 102, 20), 7));
    bar.SetColors(RGB(200, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0));
    bar.SetPos(50);
    ImageDC shot(CSize(102, 20));
    bar.RenderInto(shot);
    const COLORREF frame = GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(shot.GetPixel(0, 0), frame);
    EXPECT_EQ(shot.GetPixel(101, 19), frame);
    // This point lies above the filled part, so the frame must stay visible there too.
    EXPECT_EQ(shot.GetPixel(50, 0), frame);
    EXPECT_EQ(shot.GetPixel(1, 10), RGB(200, 0, 0));
    EXPECT_EQ(shot.GetPixel(50, 10), RGB(200, 0, 0));
    EXPECT_EQ(shot.GetPixel(51, 10), RGB(255, 255, 255));
    EXPECT_EQ(shot.GetPixel(100, 10), RGB(255, 255, 255));
}

} // namespace
} // namespace plat
