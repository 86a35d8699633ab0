#include "tools/assetgen/app_icon.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

#include "platform/core/file_testing.h"

namespace {

// Every size of the theme is there, square, with the shield drawn and its corners left transparent.
TEST(AppIcon, EverySizeOfTheThemeShowsTheShieldOnTransparency) {
    orbtest::TempDir dir;
    std::string error;
    ASSERT_TRUE(assetgen::WriteAppIcons(dir.Path(), &error)) << error;
    for (int size : assetgen::AppIconSizes()) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const QImage icon(QString::fromStdString(dir / (name + "/apps/orbhold.png")));
        ASSERT_FALSE(icon.isNull()) << name;
        EXPECT_EQ(icon.size(), QSize(size, size)) << name;
        EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0) << name;
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << name;
    }
}

} // namespace
