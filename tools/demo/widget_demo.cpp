/*
 * Paints a test picture in memory pixel by pixel and by blits, then builds one window that shows
 * it beside a set of controls with fixed contents. A small sprite feeds the blits of the canvas,
 * and the canvas in turn supplies the strip that text is written on and the face of the picture
 * button. The canvas is made when the demo object is constructed; creating the window and its
 * controls is a separate step that can fail. Painting draws only the pictures, sample texts and
 * lines, while the controls are child windows placed clear of the canvas, whose screen pixels are
 * compared with a golden picture.
 */
#include "tools/demo/widget_demo.h"

#include <cstring>

#include "mirovane/mvblit/blit.h"
#include "mirovane/mvcontrols/bitmap_buttons.h"
#include "mirovane/mvcontrols/chat_controls.h"
#include "mirovane/mvcontrols/timer_texts.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/outline.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "mirovane/mvguru/guru_controls.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

namespace demo {

namespace {

// Rows are stored bottom-up, so y = 0 is the last row in memory: in a 32 x 32 picture pixel (0, 0)
// starts at 31 * 64 = byte 1984. The low byte goes first. Nothing is clipped, so x and y must lie
// inside a 16-bit picture.
void SetPixel16(CDIB& d, int x, int y, uint16_t v) {
    uint8_t* p = d.GetBits() + static_cast<size_t>(d.Height() - 1 - y) * DibRowSize(d.Width(), 16) + 2 * x;
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// A 32 x 32 sprite on magenta: a shield with a cross.
std::unique_ptr<CDIB> Sprite() {
    auto s = std::make_unique<CDIB>();
    s->Create(CSize(32, 32), 16);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Magenta is the default: a pixel that none of the tests below claims keeps it, and
            // the keyed blits leave it out.
            uint16_t v = ColorTo555(RGB(255, 0, 255));
            const int dx = x - 16, dy = y - 12;
            // The upper part spans x = 4 to 27. From y = 14 it narrows by one pixel a side per
            // row: x = 3 to 29 at y = 14, x = 16 alone at y = 27, nothing from y = 28.
            const bool shield = (y < 14 && x > 3 && x < 28) || (y >= 14 && std::abs(dx) < 28 - y);
            if (shield)
                v = ColorTo555(RGB(40, 90, 200));
            // The later tests win: the cross covers the blue, and the red mark then covers the
            // cross's left arm in rows 10 and 11.
            if (shield && (std::abs(dx) < 3 || std::abs(dy) < 3))
                v = ColorTo555(RGB(250, 220, 40));
            if (x < 12 && y < 12 && shield)
                v = ColorTo555(RGB(200, 40, 40)); // an asymmetric mark: shows the mirror
            SetPixel16(*s, x, y, v);
        }
    return s;
}

} // namespace

std::unique_ptr<CDIB> MakeCanvas() {
    auto canvas = std::make_unique<CDIB>();
    canvas->Create(kCanvasSize, 16);
    // Red grows with x and green with y, each from 0 to 30 (299 * 31 / 300 = 30), so no channel
    // spills into its neighbour's five bits.
    for (int y = 0; y < kCanvasSize.cy; ++y)
        for (int x = 0; x < kCanvasSize.cx; ++x)
            SetPixel16(*canvas, x, y,
                       static_cast<uint16_t>(((x * 31 / kCanvasSize.cx) << 10) |
                                             ((y * 31 / kCanvasSize.cy) << 5) | 12));
    const auto sprite = Sprite();
    // Plain, keyed, mirrored and keyed-mirrored copies along a row.
    BlitDIBOpaque(sprite.get(), canvas.get(), CPoint(10, 10), CPoint(0, 0), CSize(0, 0));
    BlitDIBTransparent(sprite.get(), canvas.get(), CPoint(50, 10), CPoint(0, 0), CSize(0, 0));
    // This differs from the keyed copy before it only in place and in the negative width; the
    // sprite's red corner tells the two apart.
    BlitDIBTransparent(sprite.get(), canvas.get(), CPoint(90, 10), CPoint(0, 0), CSize(-32, 32));
    BlitDIBRowTransparent(sprite.get(), canvas.get(), CPoint(10, 60), CSize(8, 0), 6);
    // A 24-bit copy shrunk by two, and an outlined tile.
    CDIB wide;
    wide.Create(CSize(64, 64), 24);
    BlitDIBOpaque(sprite.get(), &wide, CPoint(0, 0), CPoint(0, 0), CSize(0, 0));
    BlitDIBOpaque(sprite.get(), &wide, CPoint(32, 32), CPoint(0, 0), CSize(0, 0));
    CDIB half;
    half.Create(CSize(32, 32), 16);
    // The target's size has to fit the factor: 64 / 2 = 32.
    wide.Shrink(&half, 2);
    BlitDIBOpaque(&half, canvas.get(), CPoint(140, 10), CPoint(0, 0), CSize(0, 0));
    for (int effect : {0, 1, 2}) {
        CDIB tile;
        tile.Create(CSize(40, 40), 16);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                SetPixel16(tile, x, y, ColorTo555(RGB(255, 0, 255)));
        // The sprite sits 4 pixels in from each edge (4 + 32 + 4 = 40), which leaves a magenta
        // margin for an outline to grow into.
        BlitDIBOpaque(sprite.get(), &tile, CPoint(4, 4), CPoint(0, 0), CSize(0, 0));
        // The effect is a setting outside the tile, so it must be chosen before it is applied. The
        // tiles land at x = 10, 60 and 110.
        SetOutlineEffect(effect);
        ApplyOutlineEffect(&tile);
        BlitDIBTransparent(&tile, canvas.get(), CPoint(10 + 50 * effect, 110), CPoint(0, 0), CSize(0, 0));
    }
    SetOutlineEffect(2);
    // Destination keying: only the canvas's magenta-free pixels take the stripe.
    CDIB stripe;
    stripe.Create(CSize(100, 8), 16);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 100; ++x)
            SetPixel16(stripe, x, y, ColorTo555(RGB(255, 255, 255)));
    BlitDIBDestKeyed(&stripe, canvas.get(), CPoint(180, 180), CPoint(0, 0), CSize(0, 0), RGB(0, 0, 0));
    return canvas;
}

// The canvas exists from construction on, but the other two pictures stay null until Demo::Create
// makes them. Members are destroyed in reverse order, so the button, which is handed a raw pointer
// to its face, goes before the face does.
struct Demo::Impl : plat::Window {
    std::unique_ptr<CDIB> canvas = MakeCanvas();
    std::unique_ptr<CDIB> labelled;
    std::unique_ptr<CDIB> buttonFace;
    CChatDisplay chat{2};
    CChatEdit input{nullptr};
    CColorListBox list{2};
    CTextProgressCtrl progress;
    CTextProgressCtrl vertical;
    CTimerText timer;
    CClockText clock{nullptr, 0};
    CDIBButton button;
    plat::StaticText caption;
    plat::ProgressBar plain;

    void OnPaint(plat::DC& dc) override {
        // The background is filled first, since it would cover whatever was drawn before it.
        dc.FillSolidRect(GetClientRect(), RGB(236, 233, 216));
        DrawDIB(canvas.get(), dc, kCanvasAt);
        DrawDIB(labelled.get(), dc, CPoint(10, 220));
        dc.SetBkMode(plat::TRANSPARENT);
        CRect r(330, 10, 630, 30);
        dc.DrawText("&File  &Options\tTab stop\ttwo", r, plat::DT_SINGLELINE | plat::DT_EXPANDTABS);
        CRect e(330, 32, 480, 50);
        dc.DrawText("A long caption that does not fit in its box", e,
                    plat::DT_SINGLELINE | plat::DT_END_ELLIPSIS);
        dc.SetPen(plat::PenStyle::Dash, 1, RGB(0, 0, 0));
        dc.MoveTo(330, 56);
        dc.LineTo(630, 56);
        dc.SetPen(plat::PenStyle::Dot, 1, RGB(0, 0, 0));
        dc.MoveTo(330, 60);
        dc.LineTo(630, 60);
    }
};

Demo::Demo() : m_impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete: the header only declares it, and unique_ptr cannot delete
// an incomplete type.
Demo::~Demo() = default;

// The reference is good only as long as the Demo lives.
plat::Window& Demo::Top() {
    return *m_impl;
}

bool Demo::Create() {
    Impl& w = *m_impl;
    // The window comes first because the controls are created as its children; on failure none of
    // them is made.
    if (!w.Create(nullptr, CRect(0, 0, 640, 480), 0, plat::WS_POPUP | plat::WS_CAPTION | plat::WS_VISIBLE,
                  "Widgets"))
        return false;
    // Text written onto a picture: only the text's pixels reach it.
    w.labelled = std::make_unique<CDIB>();
    w.labelled->Create(CSize(300, 40), 16);
    // Rows 150 to 189 are copied, just below the outlined tiles, which end at row 149. Writing on
    // a copy keeps the canvas free of text, whose pixels could vary between machines and break the
    // golden comparison.
    BlitDIBOpaque(w.canvas.get(), w.labelled.get(), CPoint(0, 0), CPoint(0, 150), CSize(300, 40));
    plat::LogFont lf;
    lf.lfHeight = -18;
    lf.lfWeight = plat::FW_BOLD;
    lf.lfFaceName = "Arial";
    plat::Font bold;
    bold.CreateFontIndirect(lf);
    DrawTextOnDIB(w.labelled.get(), CPoint(8, 10), "Text keyed onto a picture", bold, RGB(255, 255, 255));

    w.chat.Create(&w, 66666);
    w.chat.MoveWindow(CRect(330, 70, 630, 190));
    w.chat.SetupFormat(-13, 0, RGB(0, 0, 0), plat::CLR_NONE);
    w.chat.AppendLine("Ann", "Good game! See www.example.org", RGB(255, 200, 80));
    w.chat.AppendLine("Bob", "Rematch?", RGB(120, 200, 255));
    w.chat.AppendLine("--- Turn 3 ---", "", RGB(160, 255, 160));
    w.input.Create(&w, CRect(330, 194, 630, 216), 7);
    w.input.SetWindowText("Type here and press Enter");

    w.list.Create(&w, CRect(330, 224, 480, 330), 12);
    w.list.AddItem("Red player", RGB(200, 0, 0), plat::CLR_NONE, RGB(200, 0, 0));
    w.list.AddItem("Blue player", RGB(0, 0, 200), plat::CLR_NONE, RGB(0, 0, 200));
    // The last two colours swap roles here: this row has the third argument set and CLR_NONE in
    // the fourth, the rows above the reverse.
    w.list.AddItem("Neutral", RGB(60, 60, 60), RGB(230, 230, 200), plat::CLR_NONE);

    w.progress.Create(&w, CRect(10, 270, 310, 292), 20);
    w.progress.SetRange(0, 100);
    w.progress.SetPos(40);
    w.progress.SendMessage(PBM_SETBARCOLOR, 0, RGB(40, 90, 200));
    w.progress.SendMessage(PBM_SETBKCOLOR, 0, RGB(255, 255, 255));
    w.vertical.Create(&w, CRect(600, 224, 624, 330), 21, plat::WS_CHILD | plat::WS_VISIBLE | PBS_VERTICAL);
    w.vertical.SetRange(0, 3);
    w.vertical.SetPos(2);
    w.plain.Create(&w, CRect(10, 300, 310, 316), 22);
    // No range is set for this bar, so 75 counts against the control's own default.
    w.plain.SetPos(75);

    w.timer.Create(&w, CRect(10, 330, 160, 350), 30);
    w.timer.SetPrefix("Waiting: ");
    // Only a value is set and nothing here starts the timer, so its text stands still for the hash
    // of the whole window.
    w.timer.SetValue(75);
    w.clock.Create(&w, CRect(170, 330, 310, 350), 31);
    w.clock.Setup([](plat::MessageTarget*, plat::TimerId) {}, RGB(255, 255, 255), RGB(30, 30, 30), "Ann");
    auto chess = MV::CreateClock(MV::kClockChess);
    chess->StoreTime(1800);
    w.clock.SetClock(*chess);

    w.buttonFace = std::make_unique<CDIB>();
    w.buttonFace->Create(CSize(60, 30), 16);
    // The face is the canvas's top left corner, so it shows the upper 20 rows of the sprite
    // blitted at (10, 10).
    BlitDIBOpaque(w.canvas.get(), w.buttonFace.get(), CPoint(0, 0), CPoint(0, 0), CSize(60, 30));
    w.button.CreateButton(&w, 40, w.buttonFace.get(), 0x5000000B, CPoint(500, 230), CSize(1, 1),
                          kDIBButton3D | kDIBButtonBorder | kDIBButtonGrow, nullptr);
    w.caption.Create(&w, CRect(10, 360, 310, 380), 50);
    w.caption.SetWindowText("Peer text stays plain: <b>not bold</b> & no mnemonic");
    return true;
}

} // namespace demo
