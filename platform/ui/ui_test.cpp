/*
 * Tests the UI layer on real Qt widgets: event loop and timers, modal dialogs, windows, drawing
 * into memory images, controls, the HTML view and the message box. The tests share the UiTest
 * fixture, whose loop() delivers messages and timers. A modal call returns only when something
 * inside its own loop ends it, so the tests post a message or arm a timer that does. Input is made
 * by sending Qt events, clicking widgets or emitting signals, and the effect is read from logged
 * messages and commands, from pixels or from window state.
 */
#include "platform/ui/controls.h"
#include "platform/ui/dc.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QWheelEvent>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace plat {
namespace {

using UiTest = orbtest::QtUiTest;

// Logs each message as "msg:wParam", so WM_TIMER entries also show the timer id. The entry is
// written before the callback runs, so messages pumped inside the callback come after it in the
// log.
struct Recorder : MessageTarget {
    std::vector<std::string> log;
    std::function<void(MsgId)> onMessage;
    LRESULT HandleMessage(MsgId msg, WPARAM w, LPARAM) override {
        log.push_back(std::to_string(msg) + ":" + std::to_string(w));
        if (onMessage)
            onMessage(msg);
        return 0;
    }
};

// --- event loop ------------------------------------------------------------------------------------

TEST_F(UiTest, NestedPumpingDeliversPostedMessagesInOrder) {
    Recorder r;
    // Message 1 is logged, posts 10 and 11 behind the waiting 2, and pumps. So 2, 10 and 11 are
    // all delivered while the handler of 1 is still running, and "back" is logged last.
    r.onMessage = [&](MsgId msg) {
        if (msg == 1) {
            loop().Post(&r, 10);
            loop().Post(&r, 11);
            EXPECT_TRUE(loop().PumpMessages());
            r.log.push_back("back");
        }
    };
    loop().Post(&r, 1);
    loop().Post(&r, 2);
    auto gone = std::make_unique<Recorder>();
    loop().Post(gone.get(), 99);
    gone.reset(); // its message is dropped, never delivered to freed memory
    // The 5000 ms limit turns a lost message into a failed test instead of a hang.
    ASSERT_TRUE(loop().RunUntil([&] { return r.log.size() >= 5; }, 5000));
    // One more pump gives a wrongly kept message the chance to show up in the log before it is
    // compared.
    loop().PumpMessages();
    EXPECT_EQ(r.log, (std::vector<std::string>{"1:0", "2:0", "10:0", "11:0", "back"}));
}

TEST_F(UiTest, TimerIdsAsLargeAsAPointer) {
    Recorder r;
    // Sets the highest bit on top of a pointer's bits, so an id that is narrowed or sign-changed
    // on its way would not compare equal. The object is aligned, so the pointer's lowest bit is 0
    // and big - 1 is a second, different id with the top bit still set.
    const TimerId big = reinterpret_cast<TimerId>(&r) | (TimerId{1} << (sizeof(TimerId) * 8 - 1));
    ASSERT_EQ(loop().SetTimer(&r, big, 10), big);
    TimerId seen = 0;
    // This timer has a callback, so it puts nothing in the recorder's log; the first entry there
    // must come from the other timer.
    ASSERT_EQ(loop().SetTimer(&r, big - 1, 10,
                              [&](MessageTarget* t, TimerId id) {
                                  EXPECT_EQ(t, &r);
                                  seen = id;
                                  loop().KillTimer(t, id); // killed inside its own callback
                              }),
              big - 1);
    ASSERT_TRUE(loop().RunUntil([&] { return seen != 0 && !r.log.empty(); }, 5000));
    EXPECT_EQ(seen, big - 1);
    EXPECT_EQ(r.log.front(), std::to_string(WM_TIMER) + ":" + std::to_string(big));
    // The timer without a callback repeats and is still there, so killing it succeeds. The other
    // one was removed by its own callback, so a second kill reports false.
    EXPECT_TRUE(loop().KillTimer(&r, big));
    EXPECT_FALSE(loop().KillTimer(&r, big - 1));
}

// --- dialogs ---------------------------------------------------------------------------------------

class TestDialog : public Dialog {
public:
    // Says what ends the dialog. For Message the dialog arms nothing itself; the test posts the
    // message.
    enum class EndBy { Timer, Message, OkButton };
    explicit TestDialog(EndBy how) : Dialog(nullptr, CSize(200, 100)), m_how(how) {}
    PushButton ok;
    int initCount = 0;

    LRESULT HandleMessage(MsgId msg, WPARAM w, LPARAM l) override {
        // The result travels in wParam, so a test picks the value DoModal should return.
        if (msg == WM_APP + 1) {
            EndDialog(static_cast<intptr_t>(w));
            return 0;
        }
        return Dialog::HandleMessage(msg, w, l);
    }

protected:
    void CreateControls() override {
        ok.Create(this, CRect(10, 60, 90, 90), IDOK, WS_CHILD | WS_VISIBLE, "OK");
    }
    bool OnInitDialog() override {
        ++initCount;
        // Holds only if the controls are created before OnInitDialog and the dialog finds them by
        // id.
        EXPECT_TRUE(GetDlgItem(IDOK) == &ok);
        if (m_how == EndBy::Timer) {
            // Uses the object's address as the timer id, which needs ids as wide as a pointer. The
            // timer repeats, so it is killed before the dialog ends.
            SetTimer(reinterpret_cast<TimerId>(this), 20, [this](MessageTarget*, TimerId id) {
                KillTimer(id);
                EndDialog(IDYES);
            });
        } else if (m_how == EndBy::OkButton) {
            SetTimer(1, 20, [this](MessageTarget*, TimerId id) {
                KillTimer(id);
                // Clicks the Qt button and does not call EndDialog, so IDOK has to reach the
                // dialog by way of the button's command.
                static_cast<QPushButton*>(ok.Widget())->click();
            });
        }
        return true;
    }

private:
    EndBy m_how;
};

TEST_F(UiTest, ModalDialogEndedByTimerMessageOrButtonReturnsItsResult) {
    {
        // The three ways to end give three different results, IDYES, IDNO and IDOK, so a wrong
        // path can't pass by chance. Each block uses a new dialog.
        TestDialog dlg(TestDialog::EndBy::Timer);
        EXPECT_EQ(dlg.DoModal(), IDYES);
        EXPECT_EQ(dlg.initCount, 1);
        EXPECT_FALSE(dlg.IsCreated()); // the window goes with the modal run
    }
    {
        TestDialog dlg(TestDialog::EndBy::Message);
        // Posted before the loop runs; handled inside it.
        dlg.PostMessage(WM_APP + 1, IDNO);
        EXPECT_EQ(dlg.DoModal(), IDNO);
    }
    {
        TestDialog dlg(TestDialog::EndBy::OkButton);
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
}

TEST_F(UiTest, WindowIsAnObjectBeforeItsWidget) {
    Window w;
    // Position and text are kept by the object while there is no widget: 10 to 110 by 20 to 70
    // gives a client area of 100 by 50 that starts at 0,0.
    w.MoveWindow(CRect(10, 20, 110, 70));
    w.SetWindowText("Lobby");
    EXPECT_FALSE(w.IsCreated());
    EXPECT_EQ(w.GetClientRect(), CRect(0, 0, 100, 50));
    EXPECT_EQ(w.GetWindowText(), "Lobby");
    w.Invalidate(); // nothing to paint, nothing happens

    Window parent;
    ASSERT_TRUE(parent.Create(nullptr, CRect(0, 0, 300, 200), 0, WS_POPUP));
    Window child;
    ASSERT_TRUE(child.Create(&parent, CRect(5, 6, 55, 46), 0xE900));
    EXPECT_EQ(parent.GetDlgItem(0xE900), &child);
    EXPECT_TRUE(parent.IsChild(&child));
    EXPECT_EQ(child.GetClientRect(), CRect(0, 0, 50, 40));
    // The child stands at (5,6) in its parent, so its point (1,1) goes through the screen and
    // comes back as (6,7) in the parent.
    CPoint p(1, 1);
    child.ClientToScreen(p);
    parent.ScreenToClient(p);
    EXPECT_EQ(p, CPoint(6, 7));
    EXPECT_FALSE(MonitorRectOf(&parent).IsRectEmpty());
    // Destroying the parent takes the child's window with it. Both objects live on as locals and
    // only report that they are no longer created.
    parent.DestroyWindow();
    EXPECT_FALSE(child.IsCreated());
    EXPECT_FALSE(parent.IsCreated());
}

// --- drawing ---------------------------------------------------------------------------------------

// Bounding box of non-white pixels (empty when none).
CRect InkBox(const ImageDC& dc) {
    // Right and bottom are exclusive: a single inked pixel at (3,4) gives the box (3,4,4,5), one
    // wide and one high.
    CRect box;
    bool any = false;
    for (int y = 0; y < dc.Size().cy; ++y) {
        for (int x = 0; x < dc.Size().cx; ++x) {
            if (dc.GetPixel(x, y) == RGB(255, 255, 255))
                continue;
            // The first inked pixel sets the whole box. Growing from the empty box would keep left
            // and top at 0.
            if (!any) {
                box = CRect(x, y, x + 1, y + 1);
                any = true;
            }
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

TEST_F(UiTest, FacesAreSubstitutedWithInstalledOnes) {
    // The results depend on the machine's fonts: the Liberation and DejaVu families must be
    // installed. A name that is itself installed, as in the fourth line, comes back unchanged.
    EXPECT_EQ(SubstituteFace("Arial"), "Liberation Sans");
    EXPECT_EQ(SubstituteFace("Exocet"), "Liberation Serif");
    EXPECT_EQ(SubstituteFace("Tahoma"), "Liberation Sans");
    EXPECT_EQ(SubstituteFace("DejaVu Serif"), "DejaVu Serif");
    Font f;
    LogFont lf;
    // A negative height asks for the size of the characters without the extra leading, so the line
    // height reported below may be larger than 14 but not smaller.
    lf.lfHeight = -14;
    lf.lfWeight = FW_BOLD;
    lf.lfFaceName = "Arial";
    ASSERT_TRUE(f.CreateFontIndirect(lf));
    EXPECT_EQ(f.ActualFamily(), "Liberation Sans");
    ImageDC dc(CSize(10, 10));
    dc.SelectFont(f);
    EXPECT_GE(dc.GetTextMetrics().height, 14);
}

TEST_F(UiTest, DrawTextCalcRectMeasuresAsItDraws) {
    Font f;
    LogFont lf;
    lf.lfHeight = -14;
    lf.lfFaceName = "Arial";
    // Without antialiasing the glyphs have no faint edge pixels, which InkBox would count as ink
    // because it takes anything but pure white.
    lf.lfQuality = NONANTIALIASED_QUALITY;
    ASSERT_TRUE(f.CreateFontIndirect(lf));
    const std::string text = "The quick brown fox jumps over the lazy dog, twice over.";
    for (uint32_t align : {DT_LEFT, DT_CENTER, DT_RIGHT}) {
        SCOPED_TRACE(align);
        ImageDC dc(CSize(300, 300));
        dc.SelectFont(f);
        dc.SetBkMode(TRANSPARENT);
        // 120 pixels wide and of no height: measuring has to fill in the bottom. The text is long
        // enough to need at least three lines at this width.
        CRect calc(10, 10, 130, 10);
        const int h = dc.DrawText(text, calc, DT_CALCRECT | DT_WORDBREAK | align);
        const int lineHeight = dc.GetTextMetrics().height;
        EXPECT_EQ(h, calc.Height());
        EXPECT_GE(h, 3 * lineHeight);
        // The height must be a whole number of lines, with no gap or rounding between them.
        EXPECT_EQ(h % lineHeight, 0);
        EXPECT_LE(calc.right, 130);
        EXPECT_EQ(InkBox(dc), CRect()); // measuring draws nothing

        // Drawn in the measured rectangle, unclipped, the ink stays inside it and reaches its last line.
        CRect box = calc;
        // Clipping is off so that text drawn outside the measured rectangle shows up as ink there
        // and is not silently cut away.
        dc.DrawText(text, box, DT_WORDBREAK | DT_NOCLIP | align);
        const CRect ink = InkBox(dc);
        ASSERT_FALSE(ink.IsRectEmpty());
        EXPECT_GE(ink.left, calc.left);
        // One pixel of overhang is allowed on the right, where a glyph may reach past its advance
        // width.
        EXPECT_LE(ink.right, calc.right + 1);
        EXPECT_GE(ink.top, calc.top);
        EXPECT_LE(ink.bottom, calc.bottom);
        // Proves that the last line was drawn. With three lines of 16 the rectangle runs from 10
        // to 58, and the ink must end below 42, which only the third line can reach.
        EXPECT_GT(ink.bottom, calc.bottom - lineHeight);
    }

    // One line: the measured width is the text extent.
    ImageDC dc(CSize(10, 10));
    dc.SelectFont(f);
    // Starts only 5 wide, so the measured width must come from the text and not from the
    // rectangle.
    CRect one(0, 0, 5, 0);
    dc.DrawText("Play", one, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(one.Size(), dc.GetTextExtent("Play"));
    // A word wider than the rectangle widens it instead of being split.
    CRect narrow(0, 0, 5, 0);
    dc.DrawText("Unbreakable", narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(narrow.Width(), dc.GetTextExtent("Unbreakable").cx);
    EXPECT_EQ(narrow.Height(), dc.GetTextMetrics().height);
}

TEST_F(UiTest, VerticalCentringNeedsSingleLine) {
    for (bool single : {false, true}) {
        ImageDC dc(CSize(100, 200));
        dc.SetBkMode(TRANSPARENT);
        CRect r(0, 0, 100, 200);
        // In a rectangle 200 high, a centred letter lies around 100, so its ink starts below 80.
        // Without DT_SINGLELINE the centring flag has no effect and the letter stays at the top,
        // ending above 30.
        dc.DrawText("X", r, DT_VCENTER | (single ? DT_SINGLELINE : 0));
        const CRect ink = InkBox(dc);
        if (single)
            EXPECT_GT(ink.top, 80);
        else
            EXPECT_LT(ink.bottom, 30);
    }
}

// A 2x2 24-bit picture; memory row 0 holds A B, row 1 holds C D.
struct TinyDib {
    // The view points into this vector, so the object must stay alive as long as its view is drawn
    // from.
    std::vector<uint8_t> bits;
    DibView view;
    static constexpr COLORREF A = RGB(255, 0, 0), B = RGB(0, 255, 0), C = RGB(0, 0, 255), D = RGB(0, 0, 0);
    explicit TinyDib(bool bottomUp) {
        // Rows are padded to four bytes: two 24-bit pixels take 6 bytes and the stride is 8.
        // Offsets must use the stride, not the pixel width.
        const int32_t stride = DibView::StrideFor(2, 24);
        bits.assign(static_cast<size_t>(stride) * 2, 0);
        auto put = [&](int row, int col, COLORREF c) {
            uint8_t* p = bits.data() + row * stride + col * 3;
            // Pixels of a 24-bit DIB are stored blue first, the reverse of the order in which
            // RGB() takes its arguments.
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        };
        put(0, 0, A);
        put(0, 1, B);
        put(1, 0, C);
        put(1, 1, D);
        view = DibView{2, 2, 24, bottomUp, bits.data(), stride, nullptr, 0};
    }
};

TEST_F(UiTest, StretchDIBitsOriginAndMirroring) {
    // One drawing call, with destination and source rectangles, and the colours expected in two
    // opposite corners. Two corners are enough to tell each mirroring from the others, since the
    // four pixels all differ.
    struct Case {
        const char* name;
        bool bottomUp;
        int xd, yd, wd, hd, xs, ys, ws, hs;
        COLORREF topLeft, bottomRight;
    };
    using T = TinyDib;
    // Bottom-up, memory row 0 is the lowest, so the upright picture shows C D over A B. Mirrored
    // across it is D C over B A, upside down A B over C D. A negative extent runs back from its
    // origin, so x 2 with width -2 still covers columns 0 and 1. Negative on both sides cancels
    // out.
    const Case cases[] = {
        {"bottom-up upright", true, 0, 0, 2, 2, 0, 0, 2, 2, T::C, T::B},
        {"top-down upright", false, 0, 0, 2, 2, 0, 0, 2, 2, T::A, T::D},
        {"mirrored across", true, 2, 0, -2, 2, 0, 0, 2, 2, T::D, T::A},
        {"mirrored upside down", true, 0, 2, 2, -2, 0, 0, 2, 2, T::A, T::D},
        {"both negative: no mirror", true, 2, 0, -2, 2, 2, 0, -2, 2, T::C, T::B},
        {"stretched", true, 0, 0, 4, 4, 0, 0, 2, 2, T::C, T::B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TinyDib dib(c.bottomUp);
        ImageDC dc(CSize(4, 4), RGB(255, 255, 255));
        // The result counts source rows, not drawn ones: the stretched case fills 4 rows and still
        // returns 2.
        EXPECT_EQ(dc.StretchDIBits(c.xd, c.yd, c.wd, c.hd, c.xs, c.ys, c.ws, c.hs, dib.view), 2);
        // The last covered pixel: 1 for an extent of 2 or -2, and 3 for 4.
        const int right = std::abs(c.wd) - 1, bottom = std::abs(c.hd) - 1;
        EXPECT_EQ(dc.GetPixel(0, 0), c.topLeft);
        EXPECT_EQ(dc.GetPixel(right, bottom), c.bottomRight);
    }
    // The source origin of a bottom-up picture counts from its lower-left: row 0 is the bottom row.
    TinyDib dib(true);
    ImageDC dc(CSize(2, 1));
    dc.StretchDIBits(0, 0, 2, 1, 0, 0, 2, 1, dib.view);
    EXPECT_EQ(dc.GetPixel(0, 0), T::A);
    EXPECT_EQ(dc.GetPixel(1, 0), T::B);

    // Invalid pictures draw nothing.
    DibView bad = dib.view;
    // Only the depth is spoiled; everything else is a view that has just been drawn, so the 0 can
    // come from nothing else.
    bad.bitCount = 12;
    EXPECT_EQ(dc.StretchDIBits(0, 0, 2, 1, 0, 0, 2, 1, bad), 0);
}

TEST_F(UiTest, PalettedAndFiveFiveFivePictures) {
    const uint32_t palette[2] = {0x00FF0000u, 0x0000FF00u}; // red, green as 0x00RRGGBB
    // The single pixel has index 1, the second palette entry, which is green. The other three
    // bytes only pad the row to four.
    const uint8_t eight[4] = {1, 0, 0, 0};
    DibView v8{1, 1, 8, true, eight, 4, palette, 2};
    ImageDC dc(CSize(1, 1));
    dc.StretchDIBits(0, 0, 1, 1, 0, 0, 1, 1, v8);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 255, 0));
    // In 5-5-5 format blue is the lowest five bits, so 0x001F is blue at its maximum of 31, which
    // must widen to 255 and not to 248. The bytes are stored low one first.
    const uint16_t blue555 = 0x001F;
    uint8_t sixteen[4] = {static_cast<uint8_t>(blue555 & 0xFF), static_cast<uint8_t>(blue555 >> 8), 0, 0};
    DibView v16{1, 1, 16, true, sixteen, 4, nullptr, 0};
    dc.StretchDIBits(0, 0, 1, 1, 0, 0, 1, 1, v16);
    EXPECT_EQ(GetBValue(dc.GetPixel(0, 0)), 255);
    EXPECT_EQ(GetRValue(dc.GetPixel(0, 0)), 0);

    // Pixels read back for a 32-bit picture carry 0 in the fourth byte.
    int32_t stride = 0;
    const std::vector<uint8_t> bits = dc.CopyBits(32, true, &stride);
    ASSERT_EQ(stride, 4);
    // The pixel is still the blue one drawn above, and blue is the first byte of a 32-bit pixel.
    EXPECT_EQ(bits[0], 255);
    EXPECT_EQ(bits[3], 0);
}

TEST_F(UiTest, SavedStatesComeBack) {
    ImageDC dc(CSize(10, 10));
    dc.SetTextColor(RGB(1, 2, 3));
    const int saved = dc.SaveDC();
    dc.SetTextColor(RGB(9, 9, 9));
    // Changes the clip as well as the colour, to show that restoring brings back the whole state
    // and not just the text colour.
    dc.IntersectClipRect(CRect(0, 0, 5, 5));
    EXPECT_EQ(dc.GetClipBox(), CRect(0, 0, 5, 5));
    EXPECT_TRUE(dc.RestoreDC(saved));
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetClipBox(), CRect(0, 0, 10, 10));
    // Restoring used up the only saved state, so asking for the latest one finds nothing.
    EXPECT_FALSE(dc.RestoreDC(-1));
}

TEST_F(UiTest, AChildMadeHiddenStaysHiddenWhenItsParentIsShown) {
    Window parent;
    ASSERT_TRUE(parent.Create(nullptr, CRect(0, 0, 100, 100), 0, WS_POPUP));
    Window hidden, shown;
    // Created without WS_VISIBLE. Qt shows children along with their parent unless they were
    // hidden explicitly, so the missing style has to be carried over as an explicit hide.
    ASSERT_TRUE(hidden.Create(&parent, CRect(0, 0, 10, 10), 1, WS_CHILD));
    ASSERT_TRUE(shown.Create(&parent, CRect(10, 0, 20, 10), 2, WS_CHILD | WS_VISIBLE));
    parent.ShowWindow(SW_SHOW);
    EXPECT_FALSE(hidden.IsWindowVisible());
    EXPECT_TRUE(shown.IsWindowVisible());
    // The child was only hidden, not locked: showing it itself works once the parent is visible.
    hidden.ShowWindow(SW_SHOW);
    EXPECT_TRUE(hidden.IsWindowVisible());
}

// --- controls --------------------------------------------------------------------------------------

using orbtest::CommandLog;

TEST_F(UiTest, OwnerDrawnButtonPaintsIntoAnImage) {
    CommandLog parent;
    ASSERT_TRUE(parent.Create(nullptr, CRect(0, 0, 100, 100), 0, WS_POPUP | WS_VISIBLE));
    // Fills the given vector with a 20 by 10 picture of one colour and returns a view of it. The
    // view points into the vector, so the caller keeps the vectors, declared ahead of the button,
    // which is therefore destroyed first.
    auto solid = [](COLORREF c, std::vector<uint8_t>& store) {
        const int32_t stride = DibView::StrideFor(20, 24);
        store.assign(static_cast<size_t>(stride) * 10, 0);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                uint8_t* p = store.data() + y * stride + x * 3;
                p[0] = GetBValue(c);
                p[1] = GetGValue(c);
                p[2] = GetRValue(c);
            }
        return DibView{20, 10, 24, true, store.data(), stride, nullptr, 0};
    };
    std::vector<uint8_t> upBits, downBits;
    OwnerDrawButton button;
    button.SetPicture(OwnerDrawButton::Up, solid(RGB(200, 0, 0), upBits));
    button.SetPicture(OwnerDrawButton::Down, solid(RGB(0, 0, 200), downBits));
    ASSERT_TRUE(button.Create(&parent, CRect(0, 0, 20, 10), 631, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW));

    // The button is drawn into an image and not read from the screen; a pixel in the middle tells
    // which picture was used.
    ImageDC shot(CSize(20, 10));
    button.RenderInto(shot);
    EXPECT_EQ(shot.GetPixel(10, 5), RGB(200, 0, 0));
    ImageDC pressed(CSize(20, 10));
    // Asks for the pressed look directly, without having to hold the mouse down on the button.
    button.PaintState(pressed, ODS_SELECTED);
    EXPECT_EQ(pressed.GetPixel(10, 5), RGB(0, 0, 200));

    // The owner's own painting replaces the pictures.
    std::vector<uint32_t> states;
    button.SetDrawHandler([&](DC& dc, const DrawItemInfo& info) {
        states.push_back(info.state);
        EXPECT_EQ(info.ctlId, 631);
        dc.FillSolidRect(info.rect, RGB(0, 150, 0));
    });
    ImageDC owned(CSize(20, 10));
    button.RenderInto(owned);
    // The last pixel of the image, so the rectangle handed to the handler must cover the entire
    // button.
    EXPECT_EQ(owned.GetPixel(19, 9), RGB(0, 150, 0));
    EXPECT_FALSE(states.empty());

    // A click on the Qt widget must reach the parent as exactly one command carrying the control's
    // id, even though the button now has its own painting.
    static_cast<QAbstractButton*>(button.Widget())->click();
    EXPECT_EQ(parent.commands, (std::vector<std::pair<int, int>>{{631, BN_CLICKED}}));
}

TEST_F(UiTest, EditMaskAndLimitRefuseWithABeep) {
    CommandLog parent;
    ASSERT_TRUE(parent.Create(nullptr, CRect(0, 0, 200, 100), 0, WS_POPUP | WS_VISIBLE));
    Edit edit;
    // The mask and the limit are set before the widget exists, so they have to survive Create and
    // act on the typing below.
    edit.SetAllowedChars(U"0123456789");
    edit.LimitText(3);
    ASSERT_TRUE(edit.Create(&parent, CRect(0, 0, 100, 20), 731));
    EXPECT_EQ(edit.GetClassName(), "Edit");
    // Sends one key press per character. The key code is 0, so only the event's text says what was
    // typed.
    auto type = [&](const char* s) {
        for (const char* p = s; *p; ++p) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(*p)));
            QCoreApplication::sendEvent(edit.Widget(), &e);
        }
    };
    // 1, 2 and 3 are taken, a and b fail the mask, and 4 comes when the limit of three is reached:
    // the text is "123" with three beeps.
    type("1a2b34");
    EXPECT_EQ(edit.GetWindowText(), "123");
    EXPECT_EQ(m_presenter.Beeps().size(), 3u); // a, b and the fourth digit
    ASSERT_FALSE(parent.commands.empty());
    EXPECT_EQ(parent.commands.back(), std::make_pair(731, static_cast<int>(EN_CHANGE)));
    // A character sent as a message goes through the same checks.
    edit.SetWindowText("");
    // The text was emptied first, so the 7 fits the limit and only the mask can refuse the x.
    edit.SendMessage(WM_CHAR, '7');
    edit.SendMessage(WM_CHAR, 'x');
    EXPECT_EQ(edit.GetWindowText(), "7");
}

TEST_F(UiTest, EnterAndEscapeReachTheApplicationHookFirst) {
    Window top;
    ASSERT_TRUE(top.Create(nullptr, CRect(0, 0, 200, 100), 0, WS_POPUP | WS_VISIBLE));
    Edit multi;
    ASSERT_TRUE(multi.Create(&top, CRect(0, 0, 100, 60), 651, WS_CHILD | WS_VISIBLE | ES_MULTILINE));
    std::vector<std::pair<Window*, WPARAM>> seen;
    // Returning true swallows the key before the control sees it. This hook takes Enter and Escape
    // and lets the rest through; the exception for Ctrl does not apply here, as none of the events
    // below holds it.
    SetPreTranslateHook([&](const PreMsg& m) {
        seen.emplace_back(m.window, m.wParam);
        if (m.wParam != VK_RETURN && m.wParam != VK_ESCAPE)
            return false;
        // Enter in a multi-line edit with Ctrl held stays with the edit.
        return !(m.wParam == VK_RETURN && m.window && (m.window->GetStyle() & ES_MULTILINE) &&
                 GetKeyState(VK_CONTROL) < 0);
    });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(multi.Widget(), &enter);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(multi.Widget(), &escape);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    QApplication::sendEvent(multi.Widget(), &letter);
    // The hook refers to a local vector, so it is removed before the first assertion that could
    // leave the test; left in place, it would be called later with the vector gone.
    SetPreTranslateHook(nullptr);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(static_cast<Window*>(&multi), WPARAM{VK_RETURN}));
    EXPECT_EQ(seen[1].second, WPARAM{VK_ESCAPE});
    // The hook gets the virtual key, which is the capital letter, although the text typed is a
    // small q.
    EXPECT_EQ(seen[2].second, WPARAM{'Q'});
    // Enter and Escape were swallowed; the letter reached the edit.
    EXPECT_EQ(multi.GetWindowText(), "q");
}

// The wheel reaches the window under it with its delta, the keys held and the point in the window.
TEST_F(UiTest, TheWheelReachesTheWindowWithItsDeltaAndPoint) {
    // Records what the handler is given, so the loop below can compare flags, delta and point
    // separately.
    struct WheelWindow : Window {
        std::vector<std::tuple<uint32_t, int, CPoint>> seen;
        void OnMouseWheel(uint32_t flags, int delta, CPoint pt) override {
            seen.emplace_back(flags, delta, pt);
        }
    };
    WheelWindow w;
    ASSERT_TRUE(w.Create(nullptr, CRect(0, 0, 200, 100), 0, WS_POPUP | WS_VISIBLE));
    struct Case {
        int delta;
        Qt::KeyboardModifiers modifiers;
        QPointF at;
    };
    // A wheel notch is 120: the cases are one notch back, two forward and a third of one. The 40
    // must arrive as it is, neither rounded to a notch nor dropped. The points differ so that a
    // fixed or swapped coordinate would show.
    const Case cases[] = {{-120, Qt::NoModifier, {10, 20}},
                          {240, Qt::ShiftModifier, {150, 5}},
                          {40, Qt::ControlModifier, {0, 99}}};
    for (const Case& c : cases) {
        // The event carries a local and a global position. The window should report the local one,
        // which stays the same wherever the window stands on the screen.
        QWheelEvent wheel(c.at, w.Widget()->mapToGlobal(c.at), QPoint(), QPoint(0, c.delta), Qt::NoButton,
                          c.modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.Widget(), &wheel);
    }
    ASSERT_EQ(w.seen.size(), 3u);
    EXPECT_EQ(w.seen[0], std::make_tuple(uint32_t{0}, -120, CPoint(10, 20)));
    EXPECT_EQ(w.seen[1], std::make_tuple(uint32_t{MK_SHIFT}, 240, CPoint(150, 5)));
    EXPECT_EQ(w.seen[2], std::make_tuple(uint32_t{MK_CONTROL}, 40, CPoint(0, 99)));
    w.DestroyWindow();
}

// A static text lets the pointer through to the window under it (a card's text is part of the card that a
// click closes); a button does not.
TEST_F(UiTest, AClickOnAStaticTextIsAClickOnTheWindowUnderIt) {
    // Records where presses arrive, in the window's own coordinates.
    struct ClickWindow : Window {
        std::vector<CPoint> downs;
        void OnLButtonDown(uint32_t, CPoint pt) override { downs.push_back(pt); }
    };
    ClickWindow w;
    ASSERT_TRUE(w.Create(nullptr, CRect(0, 0, 200, 100), 0, WS_POPUP | WS_VISIBLE));
    StaticText text;
    ASSERT_TRUE(text.Create(&w, CRect(20, 30, 120, 60), 713, WS_CHILD | WS_VISIBLE, "What the card does."));
    PushButton button;
    ASSERT_TRUE(button.Create(&w, CRect(140, 30, 190, 60), 1, WS_CHILD | WS_VISIBLE, "OK"));
    // (50,40) lies inside the text's rectangle, 20 to 120 by 30 to 60, yet no child is found
    // there. The button at (150,40) is found, so the lookup itself works.
    EXPECT_EQ(w.Widget()->childAt(QPoint(50, 40)), nullptr) << "the text is not hit";
    EXPECT_EQ(w.Widget()->childAt(QPoint(150, 40)), button.Widget());
    // The press where the text is reaches the window, at the window's point.
    QWidget* under = w.Widget()->childAt(QPoint(50, 40));
    // childAt returns null when no child is hit, and the window itself is then the target.
    // Choosing it this way sends the press where Qt would send a real one; a text that did catch
    // the pointer would receive it, and the test would fail.
    QWidget* target = under ? under : w.Widget();
    const QPointF at = target->mapFrom(w.Widget(), QPointF(50, 40));
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    EXPECT_EQ(w.downs, std::vector<CPoint>{CPoint(50, 40)});
    w.DestroyWindow();
}

TEST_F(UiTest, ListAndComboKeepDataAndFindTextsIgnoringCase) {
    // The list is filled before it has a widget, so texts and data are held by the object and must
    // still be there when Create runs below.
    ListBox list;
    EXPECT_EQ(list.AddString("alpha"), 0);
    EXPECT_EQ(list.AddString("Beta"), 1);
    int payload = 5;
    list.SetItemData(1, reinterpret_cast<uintptr_t>(&payload));
    EXPECT_EQ(list.GetItemDataPtr(1), &payload);
    // There is no row 7; the error value is -1 seen as an unsigned integer.
    EXPECT_EQ(list.GetItemData(7), static_cast<uintptr_t>(LB_ERR));
    EXPECT_EQ(list.FindStringExact(-1, "BETA"), 1);
    // The search starts after row 1, finds nothing further down, goes on from row 0 and ends at
    // row 1 itself.
    EXPECT_EQ(list.FindStringExact(1, "beta"), 1); // wraps round
    // Exact means the whole text: "bet" is only the beginning of "Beta". Case is the only
    // difference that is ignored.
    EXPECT_EQ(list.FindStringExact(-1, "bet"), -1);

    Window top;
    ASSERT_TRUE(top.Create(nullptr, CRect(0, 0, 200, 200), 0, WS_POPUP));
    ASSERT_TRUE(list.Create(&top, CRect(0, 0, 100, 100), 5));
    EXPECT_EQ(list.SetCurSel(1), 1);
    EXPECT_EQ(list.GetCurSel(), 1);

    ComboBox combo;
    ASSERT_TRUE(combo.Create(&top, CRect(0, 120, 100, 140), 6, WS_CHILD | WS_VISIBLE | CBS_DROPDOWN));
    combo.AddString("Red");
    combo.AddString("Blue");
    combo.SetItemDataPtr(1, &payload);
    EXPECT_EQ(combo.SetCurSel(1), 1);
    // The text of the combo follows the selection, without anything being typed.
    EXPECT_EQ(combo.GetWindowText(), "Blue");
    EXPECT_EQ(combo.GetItemDataPtr(1), &payload);
    EXPECT_EQ(combo.FindStringExact(-1, "red"), 0);
    // Two items have the indexes 0 and 1, so 2 is refused.
    EXPECT_EQ(combo.SetCurSel(2), CB_ERR);
}

TEST_F(UiTest, RichTextIsPlainAndKeepsTheReadersPlace) {
    Window top;
    ASSERT_TRUE(top.Create(nullptr, CRect(0, 0, 200, 80), 0, WS_POPUP | WS_VISIBLE));
    RichTextView view;
    ASSERT_TRUE(view.Create(&top, CRect(0, 0, 200, 80), 721));
    CharFormat fmt;
    fmt.bold = true;
    // Boldness comes from the format alone; tags in the text must come back as the characters they
    // are.
    view.AppendText("<b>not bold markup</b>\n", fmt);
    EXPECT_EQ(view.GetPlainText(), "<b>not bold markup</b>\n");
    // Forty lines don't fit into a height of 80, so the view has a real scroll range to work with.
    for (int i = 0; i < 40; ++i)
        view.AppendText("line " + std::to_string(i) + "\n", CharFormat{});
    int pos = 0, limit = 0;
    ASSERT_TRUE(view.GetVScroll(pos, limit));
    EXPECT_EQ(pos, limit); // followed the end
    view.LineScroll(-5);
    view.GetVScroll(pos, limit);
    const int readingAt = pos;
    // The last argument asks the view not to follow the end. The reader has scrolled up five lines
    // and must stay at the same position while the limit grows below.
    view.AppendText("more\n", CharFormat{}, false);
    view.GetVScroll(pos, limit);
    EXPECT_EQ(pos, readingAt);
    EXPECT_LT(pos, limit);

    std::string clicked;
    view.SetLinkHandler([&](const std::string& url) { clicked = url; });
    view.EnableLinkDetection(true);
    view.AppendText("see https://example.org/x now\n", CharFormat{});
    // Emits the signal itself, so the test doesn't depend on where the link was laid out on the
    // screen.
    emit static_cast<QTextBrowser*>(view.Widget())->anchorClicked(QUrl("https://example.org/x"));
    EXPECT_EQ(clicked, "https://example.org/x");
    // Turning an address into a link must not change the text around it or the address itself.
    EXPECT_NE(view.GetPlainText().find("see https://example.org/x now"), std::string::npos);
}

class ContentsView : public HtmlView {
public:
    // Collects each command as it arrives, which is the text after the "app:" prefix.
    std::vector<std::string> commands;

protected:
    bool OnAppCommand(const std::string& command) override {
        commands.push_back(command);
        return false;
    }
};

TEST_F(UiTest, AppLinksBecomeCommandsAndNeverNavigate) {
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // files.
    const auto dir = std::filesystem::temp_directory_path() / ("orb_html_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "index.htm") << "<html><body><a href=\"app:ShowLobby\">lobby</a> "
                                        "<a href=\"page2.htm\">next</a></body></html>";
    std::ofstream(dir / "page2.htm") << "<html><body>Second</body></html>";

    Window top;
    ASSERT_TRUE(top.Create(nullptr, CRect(0, 0, 300, 200), 0, WS_POPUP | WS_VISIBLE));
    ContentsView view;
    ASSERT_TRUE(view.Create(&top, CRect(0, 0, 300, 200), 1));
    std::vector<std::string> external;
    view.SetExternalHandler([&](const std::string& url) { external.push_back(url); });
    ASSERT_TRUE(view.Navigate((dir / "index.htm").string()));
    // Taken before the click, so that the checks after it can prove that the page stayed where it
    // was.
    const std::string page = view.CurrentLocation();
    auto* browser = static_cast<QTextBrowser*>(view.Widget());
    const QUrl source = browser->source();

    emit browser->anchorClicked(QUrl("app:ShowLobby"));
    EXPECT_EQ(view.commands, (std::vector<std::string>{"ShowLobby"}));
    EXPECT_EQ(view.CurrentLocation(), page);
    EXPECT_EQ(browser->source(), source);
    // Still the one navigation from the start: running a command does not count as loading a page.
    EXPECT_EQ(view.NavigationCount(), 1);

    // The prefix is exact: other spellings are no commands.
    view.OnBeforeNavigate("APP:ShowLobby");
    // The one command is the earlier click; the call with the capital prefix added none.
    EXPECT_EQ(view.commands.size(), 1u);
    // Web links go out, local ones navigate, other schemes are refused.
    EXPECT_TRUE(view.OnBeforeNavigate("https://example.org/"));
    EXPECT_EQ(external, (std::vector<std::string>{"https://example.org/"}));
    // True means that the view itself doesn't go there. For a web link it has been handed to the
    // external handler, for this scheme it has just been stopped.
    EXPECT_TRUE(view.OnBeforeNavigate("javascript:alert(1)"));
    // A relative link is resolved against the page that is loaded, so it finds the second file in
    // the same directory and raises the count to 2.
    emit browser->anchorClicked(QUrl("page2.htm"));
    EXPECT_EQ(view.NavigationCount(), 2);
    EXPECT_NE(view.CurrentLocation().find("page2.htm"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST_F(UiTest, AppLinksActOnlyOnALoadedLocalPage) {
    Window top;
    ASSERT_TRUE(top.Create(nullptr, CRect(0, 0, 300, 200), 0, WS_POPUP | WS_VISIBLE));
    ContentsView view;
    ASSERT_TRUE(view.Create(&top, CRect(0, 0, 300, 200), 1));
    std::vector<std::string> external;
    view.SetExternalHandler([&](const std::string& url) { external.push_back(url); });
    // Nothing loaded (the page was missing, or a load failed): the link is swallowed, not run.
    EXPECT_FALSE(view.Navigate("/nonexistent/orb/Contents.html"));
    // The last link has the prefix and no command name. Each is tried by a direct call and by the
    // browser's signal, since both ways have to be closed.
    for (const char* link : {"app:btnPlay", "app:btnBuildDeck", "app:"}) {
        EXPECT_TRUE(view.OnBeforeNavigate(link)) << link;
        emit static_cast<QTextBrowser*>(view.Widget())->anchorClicked(QUrl(link));
    }
    EXPECT_TRUE(view.commands.empty());
    // A refused command link must not turn into an external one either.
    EXPECT_TRUE(external.empty());
    EXPECT_EQ(view.NavigationCount(), 0);
}

// A dialog that notes where it stands once placed, then ends itself.
class PlacedDialog : public Dialog {
public:
    PlacedDialog() : Dialog(nullptr, CSize(200, 100)) {}
    CRect placed;

protected:
    bool OnInitDialog() override {
        // Read in OnInitDialog, so the dialog must already have its final place when this runs.
        // The timer then ends the modal run, which would otherwise wait for a user.
        placed = GetWindowRect();
        SetTimer(1, 10, [this](MessageTarget*, TimerId id) {
            KillTimer(id);
            EndDialog(IDOK);
        });
        return true;
    }
};

// A dialog or a box without an owner stands over the program's main window while it is shown, inside the
// screen even when the window is partly off it; without a shown main window, in the screen's middle.
TEST_F(UiTest, AnOwnerlessDialogOrBoxStandsOverTheMainWindow) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect q = screen->availableGeometry();
    // Built from left plus width, because QRect::right() is the last column inside and CRect's
    // right is one past it.
    const CRect free(q.left(), q.top(), q.left() + q.width(), q.top() + q.height());
    // The second window starts 120 left of and 60 above the screen's lower right corner, so most
    // of its 320 by 240 lies outside. The third has the first one's place but is not shown, so
    // only visibility can explain a different result.
    const struct {
        const char* name;
        CRect main;
        bool shown;
    } cases[] = {
        {"in the top-left corner", CRect(CPoint(free.left + 10, free.top + 10), CSize(320, 240)), true},
        {"partly off the screen's bottom right",
         CRect(CPoint(free.right - 120, free.bottom - 60), CSize(320, 240)), true},
        {"hidden", CRect(CPoint(free.left + 10, free.top + 10), CSize(320, 240)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window main;
        ASSERT_TRUE(main.Create(nullptr, c.main, 0, WS_POPUP | (c.shown ? WS_VISIBLE : 0)));
        // Placement without an owner goes by this window. It is a local of the loop body, so the
        // target is set back to null before it is destroyed.
        loop().SetMainTarget(&main);
        const CRect mainRect = main.GetWindowRect();
        auto check = [&](const CRect& box, const char* what) {
            SCOPED_TRACE(what);
            EXPECT_FALSE(box.IsRectEmpty());
            // Must hold in all cases: even over a window that is partly off the screen the box has
            // to be fully visible.
            EXPECT_TRUE(box.left >= free.left && box.top >= free.top && box.right <= free.right &&
                        box.bottom <= free.bottom)
                << box.left << "," << box.top << " " << box.Width() << "x" << box.Height();
            if (c.shown) {
                CRect inside;
                EXPECT_TRUE(inside.IntersectRect(box, mainRect));
                // Either the middle of the box lies on the window or the box lies wholly within
                // it. Exact centring can't be asked for here, as a box may have been pushed back
                // onto the screen.
                EXPECT_TRUE(mainRect.PtInRect(box.CenterPoint()) || inside == box);
            } else {
                // Without a shown main window the middle of the free screen counts. One pixel is
                // allowed for halving odd sizes.
                EXPECT_LE(std::abs(box.CenterPoint().x - free.CenterPoint().x), 1);
                EXPECT_LE(std::abs(box.CenterPoint().y - free.CenterPoint().y), 1);
            }
            // Exact centring is checked only when the window lies within the screen from left to
            // right. In the first case a 320 by 240 window at (10,10) has its centre at (170,130),
            // so a 200 by 100 box should run from 70 to 270 and from 80 to 180.
            if (c.shown && mainRect.left >= free.left && mainRect.right <= free.right) {
                EXPECT_LE(std::abs(box.CenterPoint().x - mainRect.CenterPoint().x), 1);
                EXPECT_LE(std::abs(box.CenterPoint().y - mainRect.CenterPoint().y), 1);
            }
        };
        PlacedDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        check(dialog.placed, "dialog");

        QtPresenter qt;
        CRect boxRect;
        // Called once the box has been moved to its place, so the frame read here is the final
        // one, title bar included.
        qt.SetOnOpen([&](void* p) {
            auto* box = static_cast<QMessageBox*>(p);
            const QRect g = box->frameGeometry();
            boxRect = CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
            // With no target and id 0 the loop picks a free id and hands it to the callback, which
            // needs it to stop the repeating timer. The timer fires while PlainBox is waiting, and
            // the click ends that wait.
            loop().SetTimer(nullptr, 0, 10, [box, this](MessageTarget*, TimerId id) {
                loop().KillTimer(nullptr, id);
                box->button(QMessageBox::Ok)->click();
            });
        });
        EXPECT_EQ(qt.PlainBox("Incorrect password.", "Orbhold", MB_OK), IDOK);
        check(boxRect, "plain box");
        loop().SetMainTarget(nullptr);
    }
}

TEST_F(UiTest, QtPresenterShowsPlainTextAndReturnsTheButtonPressed) {
    QtPresenter qt;
    std::string shownText;
    Qt::TextFormat format = Qt::AutoText;
    qt.SetOnOpen([&](void* p) {
        auto* box = static_cast<QMessageBox*>(p);
        // Copied here because the box is a local of PlainBox and is gone when the checks run.
        shownText = box->text().toStdString();
        format = box->textFormat();
        loop().SetTimer(nullptr, 0, 10, [box, this](MessageTarget*, TimerId id) {
            loop().KillTimer(nullptr, id);
            // Yes is the default button of this box, so IDNO can only come from the button that
            // was pressed.
            box->button(QMessageBox::No)->click();
        });
    });
    EXPECT_EQ(qt.PlainBox("<i>peer</i> says hi", "Chat", MB_YESNO | MB_ICONEXCLAMATION), IDNO);
    EXPECT_EQ(shownText, "<i>peer</i> says hi");
    EXPECT_EQ(format, Qt::PlainText);

    // The application box goes to the program's own dialog when it takes the style.
    qt.SetAppBoxHandler([](const std::string&, uint32_t style) -> std::optional<int> {
        // Answers the two styles it knows and declines the others with nullopt, which would send
        // them to the Qt box.
        if (style == MB_OK || style == MB_YESNO)
            return style == MB_OK ? IDOK : IDYES;
        return std::nullopt;
    });
    // The callback that presses No is still installed, so a Qt box would have answered IDNO. IDYES
    // shows that the handler answered and no box was opened.
    EXPECT_EQ(qt.AppBox("Continue?", MB_YESNO), IDYES);
}

} // namespace
} // namespace plat
