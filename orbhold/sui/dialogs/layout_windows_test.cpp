/*
 * Checks layout moves and their error reports against a one-entry registry, with a scripted
 * presenter collecting the message boxes. The box counts add up through the test, so the order of
 * the steps matters.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "mirovane/mvcontrols/bitmap_buttons.h"
#include "orbhold/sui/const/layout_rects.h"
#include "orbhold/sui/dialogs/layout_windows.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/window.h"

TEST(LayoutWindowsTest, MovesByKeyAndReportsAMissingRectangle) {
    orbtest::EnsureTestApp();
    plat::ScriptedPresenter boxes;
    plat::PresenterScope scope(boxes);
    ResetLayoutRegistryForTest();
    // The entry 1123 is the one found for id 123 with variant 1; variant 0 of the same id has none
    // and serves as the failing case.
    const SLayoutRect table[] = {{1123, CRect(10, 20, 110, 45)}};
    ASSERT_TRUE(RegisterLayoutRects(std::begin(table), std::end(table)));
    plat::Window top, child;
    ASSERT_TRUE(top.Create(nullptr, CRect(0, 0, 300, 200), 0, plat::WS_POPUP));
    ASSERT_TRUE(child.Create(&top, CRect(0, 0, 5, 5), 123));
    EXPECT_TRUE(MoveToLayoutRect(&child, 123, 1));
    // The window rectangle is in screen coordinates and must be converted to the parent's before
    // it can equal the registered one.
    CRect placed = child.GetWindowRect();
    top.ScreenToClient(placed);
    EXPECT_EQ(placed, CRect(10, 20, 110, 45));
    EXPECT_TRUE(boxes.Boxes().empty());

    EXPECT_FALSE(MoveToLayoutRect(&child, 123, 0));
    ASSERT_EQ(boxes.Boxes().size(), 2u); // the missing key, then the refused move
    EXPECT_NE(boxes.Boxes()[0].text.find("123."), std::string::npos);
    EXPECT_NE(boxes.Boxes()[1].text.find("123 0 ("), std::string::npos);

    // No control of that id: the button has no caption to load its pictures by.
    CBitmapButton button;
    EXPECT_FALSE(LoadBitmapButton(button, 999, &top));
    // Just one more box: the failed load returns before any move is tried, which would have added
    // its own.
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_NE(boxes.Boxes()[2].text.find(" 999 ("), std::string::npos);
    ResetLayoutRegistryForTest();
}
