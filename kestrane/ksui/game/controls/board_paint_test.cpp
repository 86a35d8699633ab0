/*
 * Paints a strategic map through a popup window and compares captured pixels with the map's own
 * picture. The window borrows both the map and the overlay, so the test keeps them alive until the
 * capture is done.
 */
#include <gtest/gtest.h>

#include "kestrane/ksui/game/controls/board_paint.h"
#include "kestrane/ksui/game/graphics/strategic_map.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/window.h"

namespace {

class BoardWindow : public plat::Window {
public:
    explicit BoardWindow(CStrategicMap& map) : m_map(map) {}
    void OnPaint(plat::DC& dc) override { PaintStrategicMap(dc, m_map, m_overlay); }
    const CDIB* m_overlay = nullptr;

private:
    CStrategicMap& m_map;
};

// Drops the top byte, so only the 24 colour bits are compared.
uint32_t Rgb24(const CDIB& d, int x, int y) {
    return orbtest::RawAt(d, x, y) & 0xFFFFFF;
}

} // namespace

TEST(BoardPaintTest, TheWindowShowsTheScreenPictureAndTheOverlayOnePixelIn) {
    orbtest::EnsureTestApp();
    plat::ScriptedPresenter boxes;
    plat::PresenterScope scope(boxes);
    ResetBoardUiState();
    CStrategicMap map(nullptr);
    CDIB* screen = map.GetBoardDIB();
    screen->Create(CSize(800, 600), 24);
    // The mask clears each channel's low three bits and whatever x pushes past bit 23; (2, 1)
    // gives 0x102038, unlike the overlay's 0xF80000.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            orbtest::SetRaw(*screen, x, y, static_cast<uint32_t>((x << 16) ^ (y << 3) ^ 0x102030) & 0xF8F8F8);
    CDIB overlay;
    overlay.Create(CSize(4, 4), 24);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            orbtest::SetRaw(overlay, x, y, x + y == 0 ? 0 : 0xF80000);

    BoardWindow window(map);
    window.m_overlay = &overlay;
    ASSERT_TRUE(window.Create(nullptr, CRect(0, 0, 800, 600), 0, plat::WS_POPUP | plat::WS_VISIBLE));
    CDIB shot;
    ASSERT_TRUE(CaptureWindow(&window, shot, true));
    ASSERT_EQ(shot.GetSize(), CSize(800, 600));
    // The expected values are read after the paint, so this compares the copy with the picture as
    // it then stands.
    for (CPoint p : {CPoint(0, 0), CPoint(232, 162), CPoint(799, 599), CPoint(400, 300)})
        EXPECT_EQ(Rgb24(shot, p.x, p.y), orbtest::RawAt(*screen, p.x, p.y) & 0xFFFFFF) << p.x << "," << p.y;
    EXPECT_EQ(Rgb24(shot, 2, 1), 0xF80000u); // the overlay, one pixel right of the corner
    // Overlay pixel (0, 1) is 0xF80000 too, so an overlay laid in without the shift would show
    // here.
    EXPECT_NE(Rgb24(shot, 0, 1), 0xF80000u);
}
