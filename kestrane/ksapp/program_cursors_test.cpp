/*
 * Registers the generated cursor pictures with one file removed, then checks which ids exist and
 * what a real window shows for them. Ids without a picture must fall back to the arrow, and the
 * others must be drawn with a see-through background.
 */
#include "kestrane/ksapp/program_cursors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "mirovane/mvdata/game_home_testing.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/window.h"
#include "tools/assetgen/testing/art_testing.h"

namespace {

// The cursors come from the generated art; one picture is taken away, so it stays the arrow.
TEST(ProgramCursorsTest, TheGeneratedCursorsAreRegisteredAndShownWithTheirCornerColourTransparent) {
    orbtest::EnsureTestApp();
    orbtest::DataEnv env;
    const std::string home = orbtest::SetUpGameHome(env);
    ASSERT_FALSE(home.empty());
    ASSERT_TRUE(orbtest::WriteGeneratedArt(home, {"bin/bitmaps/intrface/cursors/"}));
    const std::filesystem::path folder = std::filesystem::path(home) / "bin/bitmaps/intrface/cursors";
    // Removed before registering; remove answers false if the file was not there, so this also
    // proves that the art was written.
    ASSERT_TRUE(std::filesystem::remove(folder / "cursor437.bmp"));

    // 439 - 400 is 39, one less than the 40 ids of the range, which matches the one removed
    // picture.
    EXPECT_EQ(RegisterProgramCursors(), kLastProgramCursor - kFirstProgramCursor); // all but one
    for (int id : {400, 410, 423, 424, 436, 439})
        EXPECT_TRUE(plat::HasCursor(id)) << id;
    EXPECT_FALSE(plat::HasCursor(437));
    // Just below the range, so it must not have been registered.
    EXPECT_FALSE(plat::HasCursor(399));

    plat::Window window;
    ASSERT_TRUE(window.Create(nullptr, CRect(0, 0, 100, 100), 0, plat::WS_POPUP));
    struct Case {
        int id;
        bool drawn; // false: the arrow
    };
    // Drawn and arrow cases alternate on the same window, so a picture left over from the case
    // before would be noticed. Id 0 asks for no program cursor at all.
    const Case cases[] = {{436, true}, {0, false}, {424, true}, {437, false}, {423, true}};
    for (const Case& c : cases) {
        window.SetCursorId(c.id);
        const QCursor cursor = window.Widget()->cursor();
        if (!c.drawn) {
            EXPECT_EQ(cursor.shape(), Qt::ArrowCursor) << c.id;
            continue;
        }
        ASSERT_EQ(cursor.shape(), Qt::BitmapCursor) << c.id;
        EXPECT_EQ(cursor.hotSpot(), QPoint(0, 0)) << c.id;
        const QPixmap picture = cursor.pixmap();
        ASSERT_EQ(picture.size(), QSize(32, 32)) << c.id;
        // Drawn over red: the corner lets the red through, the label drawn on it does not.
        QImage canvas(32, 32, QImage::Format_ARGB32);
        canvas.fill(Qt::red);
        {
            // The painter's own block ends the painting before the pixels are read.
            QPainter painter(&canvas);
            painter.drawPixmap(0, 0, picture);
        }
        // Counts the pixels that are no longer pure red. More than 10 means that something was
        // drawn; fewer than 512, half of 32 x 32, means that the background was not.
        int covered = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                covered += canvas.pixel(x, y) != QColor(Qt::red).rgba() ? 1 : 0;
        EXPECT_EQ(canvas.pixel(0, 0), QColor(Qt::red).rgba()) << c.id;
        EXPECT_GT(covered, 10) << c.id;
        EXPECT_LT(covered, 32 * 32 / 2) << c.id;
    }
    window.DestroyWindow();
}

} // namespace
