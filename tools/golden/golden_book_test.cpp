/*
 * Checks the picture hash, the book's parser and the compare and record modes of CGoldenCheck,
 * using small computed pictures and books in temporary folders. The update flag is passed
 * explicitly, so ORB_UPDATE_GOLDEN in the environment does not change the results. The record test
 * depends on its order: each block writes the book that the next check loads.
 */
#include "tools/golden/golden_book.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/file_testing.h"

namespace {

// Red follows x and green follows y, so at the sizes used here no two pixels share a colour; (3,
// 2) gets 120, 60, 35.
QImage Picture(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage picture(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 40, y * 30, (x + y) * 7));
    return picture;
}

TEST(GoldenBookTest, TheHashSeesEveryUnmaskedPixelAndTheSize) {
    const QImage base = Picture(4, 3);
    const uint64_t baseHash = shots::PictureHash(base);
    struct Case {
        const char* name;
        QImage picture;
        std::vector<QRect> masked;
        bool same;
    };
    // QImage copies on write, so setting a pixel here leaves base as it was.
    QImage oneOff = base;
    oneOff.setPixel(3, 2, qRgb(1, 2, 3));
    QImage alpha = Picture(4, 3, QImage::Format_ARGB32);
    alpha.setPixel(1, 1, qRgba(40, 30, 14, 0)); // the same colour, transparent
    const Case cases[] = {
        {"the same pixels", Picture(4, 3), {}, true},
        {"another alpha", alpha, {}, true},
        {"one pixel changed", oneOff, {}, false},
        {"the changed pixel masked", oneOff, {QRect(3, 2, 1, 1)}, false}, // a mask changes what is hashed
        {"the same rows, wrapped otherwise", Picture(3, 4), {}, false},
    };
    // Each case is compared with the unmasked hash of base, so a case with a mask differs by the
    // bytes it skips, whatever those pixels hold.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shots::PictureHash(c.picture, c.masked) == baseHash, c.same);
    }
    // Under the same mask, a change inside it is not seen and one outside it is.
    const std::vector<QRect> corner{QRect(2, 1, 2, 2)};
    // The corner covers x 2 to 3 and y 1 to 2: it hides the pixel changed in oneOff at (3, 2) but
    // not this one at (0, 0).
    QImage outside = base;
    outside.setPixel(0, 0, qRgb(9, 9, 9));
    EXPECT_EQ(shots::PictureHash(oneOff, corner), shots::PictureHash(base, corner));
    EXPECT_NE(shots::PictureHash(outside, corner), shots::PictureHash(base, corner));
}

TEST(GoldenBookTest, MalformedLinesAreRefusedWithTheirLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* error; // empty: loads
        size_t entries;
    };
    const Case cases[] = {
        {"entries and comments", "# head\n\nlobby-view-scale1 00ff\nsplash-scale2 0123456789abcdef\n", "", 2},
        {"one field", "lobby-view-scale1\n", ":1: expected", 0},
        {"not hex", "# x\nlobby-view-scale1 12g4\n", ":2: expected", 0},
        {"a third field", "a 12 13\n", ":1: expected", 0},
        {"too long a hash", "a 0123456789abcdef0\n", ":1: expected", 0},
    };
    orbtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orbtest::WriteFile(dir / "book.txt", c.text);
        shots::CGoldenBook book;
        std::string error;
        EXPECT_EQ(book.Load(dir / "book.txt", &error), std::string(c.error).empty());
        if (*c.error) {
            // The '/' binds before the '+', so this looks for the book's full path followed
            // directly by the line number.
            EXPECT_NE(error.find(dir / "book.txt" + c.error), std::string::npos) << error;
        }
        // The refused texts must leave no entries behind.
        EXPECT_EQ(book.Size(), c.entries);
    }
    // A missing file is no error, so the null error pointer is never written through.
    shots::CGoldenBook missing;
    EXPECT_TRUE(missing.Load(dir / "none.txt", nullptr));
    EXPECT_EQ(missing.Size(), 0u);
}

TEST(GoldenBookTest, ChecksNameThePictureAndUpdatesRecordIt) {
    orbtest::TempDir dir;
    const std::string bookPath = dir / "golden.txt";
    const QImage picture = Picture(5, 5);
    QImage changed = picture;
    changed.setPixel(0, 0, qRgb(255, 255, 255));
    {
        // No book exists yet, so the picture has no entry. Finish still succeeds, because outside
        // update mode it writes nothing and an absent book is not a load error.
        shots::CGoldenCheck check(bookPath, false);
        const std::string missing = check.Check("login-scale2", picture, "/out/login-scale2.png");
        EXPECT_NE(missing.find("login-scale2: no golden hash"), std::string::npos) << missing;
        EXPECT_NE(missing.find("ORB_UPDATE_GOLDEN=1"), std::string::npos) << missing;
        EXPECT_EQ(check.Finish(), "");
    }
    {
        // Check accepts both pictures unseen in update mode; the file appears only with Finish.
        shots::CGoldenCheck record(bookPath, true);
        EXPECT_EQ(record.Check("login-scale2", picture, "/out/login-scale2.png"), "");
        EXPECT_EQ(record.Check("splash-scale1", changed, "/out/splash-scale1.png"), "");
        EXPECT_EQ(record.Finish(), "");
    }
    shots::CGoldenCheck check(bookPath, false);
    EXPECT_TRUE(check.Matches("login-scale2", picture));
    EXPECT_FALSE(check.Matches("login-scale2", changed));
    // The pixels are those recorded for login-scale2, but the lookup goes by name, and
    // login-scale1 has no entry.
    EXPECT_FALSE(check.Matches("login-scale1", picture));
    EXPECT_EQ(check.Check("login-scale2", picture, "/out/login-scale2.png"), "");
    EXPECT_EQ(check.Check("splash-scale1", changed, "/out/splash-scale1.png"), "");
    const std::string differs = check.Check("login-scale2", changed, "/out/login-scale2.png");
    char golden[32];
    // The message must quote the recorded hash, in the same 16-digit form that the book uses.
    std::snprintf(golden, sizeof golden, "golden %016llx",
                  static_cast<unsigned long long>(shots::PictureHash(picture)));
    for (const std::string& part : {std::string("login-scale2: differs"),
                                    std::string("/out/login-scale2.png"), bookPath, std::string(golden)})
        EXPECT_NE(differs.find(part), std::string::npos) << part << " in " << differs;
    // A null picture is refused before any hash is taken.
    EXPECT_NE(check.Check("login-scale2", QImage(), "/out/login-scale2.png"), "");
    // A second recording keeps the entries it did not take again.
    {
        // The constructor loads the existing book even in update mode, which is how the
        // splash-scale1 entry survives the rewrite.
        shots::CGoldenCheck record(bookPath, true);
        EXPECT_EQ(record.Check("login-scale2", changed, "/out/login-scale2.png"), "");
        EXPECT_EQ(record.Finish(), "");
    }
    shots::CGoldenCheck after(bookPath, false);
    EXPECT_EQ(after.Check("login-scale2", changed, "/out/login-scale2.png"), "");
    EXPECT_EQ(after.Check("splash-scale1", changed, "/out/splash-scale1.png"), "");
}

TEST(GoldenBookTest, ABrokenBookFailsEveryCheckAndIsNotOverwritten) {
    orbtest::TempDir dir;
    orbtest::WriteFile(dir / "golden.txt", "broken\n");
    // Update mode is the one that writes, so it is the mode that could destroy the broken file.
    shots::CGoldenCheck record(dir / "golden.txt", true);
    EXPECT_NE(record.Check("splash-scale1", Picture(2, 2), "/out/splash-scale1.png").find(":1: expected"),
              std::string::npos);
    // Finish hands back the load error instead of saving, and the file keeps its text.
    EXPECT_NE(record.Finish(), "");
    EXPECT_EQ(orbtest::ReadFile(dir / "golden.txt"), "broken\n");
}

} // namespace
