/*
 * Checks the main frame's style, rectangle, title and menu flag for screens larger than, equal to
 * and smaller than the client area.
 */
#include "mirovane/mvutilities/frame_create.h"

#include <gtest/gtest.h>

namespace {

TEST(MainFrame, CreationParametersBySize) {
    const CSize client(800, 600), chrome(6, 28);
    struct Case {
        CSize screen;
        bool fits;
    };
    // A screen equal to the client in one dimension does not fit: 1280 x 600 fails on height
    // alone, 640 x 1024 on width alone.
    for (const Case& c : {Case{{1024, 768}, true}, Case{{800, 600}, false}, Case{{1280, 600}, false},
                          Case{{640, 1024}, false}, Case{{1920, 1080}, true}}) {
        const auto p =
            MVUI::SetupMainFrameCreate(0xCA0000, 2, true, client, c.screen, chrome, "Orbhold game");
        SCOPED_TRACE(c.screen.cx);
        if (c.fits) {
            EXPECT_EQ(p.style, 0xCA0000u);
            // Centring uses the client size without the chrome: 1024 x 768 gives (112, 84). The
            // size then adds the chrome, 800 + 6 by 600 + 28.
            EXPECT_EQ(p.rect.TopLeft(), CPoint((c.screen.cx - 800) / 2, (c.screen.cy - 600) / 2));
            EXPECT_EQ(p.rect.Size(), CSize(806, 628));
            EXPECT_EQ(p.windowName, "Orbhold game");
            EXPECT_FALSE(p.hasMenu);
        } else {
            EXPECT_EQ(p.style, MVUI::kFrameWsPopup);
            EXPECT_EQ(p.rect, CRect(0, 0, 800, 600));
        }
        EXPECT_EQ(p.iconId, 2);
        EXPECT_EQ(p.classStyles, 0x000Bu);
    }
    // Without the pop-up flag the style stays and the window is placed at the corner.
    const auto p = MVUI::SetupMainFrameCreate(0xCA0000, 2, false, client, CSize(800, 600), chrome, "X");
    EXPECT_EQ(p.style, 0xCA0000u);
    EXPECT_EQ(p.rect, CRect(0, 0, 800, 600));
}

} // namespace
