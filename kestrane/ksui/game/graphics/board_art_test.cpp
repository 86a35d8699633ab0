/*
 * Drives the corner stacks through pushes, pops, clears and resets, and checks what is left on
 * them, how often they redrew and which pixels were drawn. A host with an 800 by 600 screen in
 * memory records the window rectangles it is asked to repaint. The pictures are solid blocks put
 * into the art cache, so a pixel's value shows whether and where one was drawn. The stacks are
 * global, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kestrane/ksui/game/graphics/board_art.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/sui/common/art_paths.h"

namespace {

// A picture of one 16-bit value with a key-coloured (0) top-left pixel.
std::unique_ptr<CDIB> Solid(CSize size, uint32_t value) {
    auto dib = std::make_unique<CDIB>();
    dib->Create(size, 16);
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            orbtest::SetRaw(*dib, x, y, value);
    orbtest::SetRaw(*dib, 0, 0, 0);
    return dib;
}

class RecordingHost : public IBoardArtHost {
public:
    RecordingHost() { m_screen.Create(CSize(800, 600), 16); }
    CDIB* GetScreenPicture() override { return &m_screen; }
    void RepaintWindowRect(const CRect& rect) override { m_rects.push_back(rect); }
    CDIB m_screen;
    std::vector<CRect> m_rects;
};

class BoardArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBoardUiState();
        ResetBoardArt();
        for (const char* name : {"board_UR_globe", "board_LR_whirlpool", "A", "B", "board_LL_FoesRed",
                                 "board_LL_FoesBlue", "board_LL_YourBlue", "board_LL_YourRed"})
            MV::ArtCache().Adopt(BoardArtPath(name), Solid(CSize(40, 30), 0x1234));
        SetBoardArtHost(&m_host);
    }
    // The host is a member of the fixture and must be unset before it is destroyed. The stacks
    // hold pointers into the image cache, so they are reset before the flush.
    void TearDown() override {
        SetBoardArtHost(nullptr);
        ResetBoardArt();
        FlushImages();
    }
    RecordingHost m_host;
};

int OwnedEntries(int corner, const void* owner) {
    int n = 0;
    for (const SArtKey_& key : BoardArtStack(corner))
        n += key == owner;
    return n;
}

} // namespace

TEST_F(BoardArtTest, PushPopUncoversAndRedrawsOnlyWhenTheShownPictureChanges) {
    // Only the addresses matter, as two distinct owners.
    int a = 0, b = 0;
    PushBoardArt(kCornerGlobe, &a, "A");
    PushBoardArt(kCornerGlobe, &b, "B");
    // Taken after both pushes, when the stack from the front is B, A, base.
    const int redraws = BoardArtRedrawCount();
    PopBoardArt(kCornerGlobe, &a); // covered: removed unseen
    EXPECT_EQ(BoardArtRedrawCount(), redraws);
    EXPECT_EQ(BoardArtStack(kCornerGlobe).front().name, "B");
    PopBoardArt(kCornerGlobe, &b);
    EXPECT_EQ(BoardArtRedrawCount(), redraws + 1);
    ASSERT_EQ(BoardArtStack(kCornerGlobe).size(), 1u);
    EXPECT_EQ(BoardArtStack(kCornerGlobe).front().name, "board_UR_globe");
    PopBoardArt(kCornerGlobe, &a); // no entry: nothing
    EXPECT_EQ(BoardArtStack(kCornerGlobe).size(), 1u);

    ASSERT_FALSE(m_host.m_rects.empty());
    // With no pane open the globe sits at its plain window place.
    EXPECT_EQ(m_host.m_rects.back(), CRect(CPoint(721, 162), CSize(40, 30)));
    EXPECT_EQ(orbtest::RawAt(m_host.m_screen, 725, 170), 0x1234u);
    EXPECT_EQ(orbtest::RawAt(m_host.m_screen, 721, 162), 0u); // the key pixel stays
}

TEST_F(BoardArtTest, EdgePictureKeepsOneEntryAndGameResetEmptiesStaleArt) {
    EXPECT_FALSE(RedrawBoardArt(kCornerEdge)); // empty before the first edge picture
    ShowEdgeArt(true, true);
    // The second call adds an entry with the same owner and then removes one, so one remains.
    ShowEdgeArt(true, true);
    ASSERT_EQ(BoardArtStack(kCornerEdge).size(), 1u);
    EXPECT_EQ(BoardArtStack(kCornerEdge).front().name, "board_LL_YourRed");
    ShowEdgeArt(false, false);
    ASSERT_EQ(BoardArtStack(kCornerEdge).size(), 1u);
    EXPECT_EQ(BoardArtStack(kCornerEdge).front().name, "board_LL_FoesRed");

    int spell = 0;
    PushBoardArt(kCornerWhirlpool, &spell, "A"); // a spell that never pops
    // Clearing keeps base pictures: the whirlpool corner has one, the edge corner none.
    ClearAllBoardArt();
    EXPECT_EQ(OwnedEntries(kCornerWhirlpool, &spell), 0);
    EXPECT_EQ(BoardArtStack(kCornerWhirlpool).size(), 1u);
    EXPECT_TRUE(BoardArtStack(kCornerEdge).empty());
    ShowEdgeArt(true, false);
    ResetBoardArt();
    EXPECT_TRUE(BoardArtStack(kCornerEdge).empty());
    ShowEdgeArt(false, true); // no owner of the last game is popped
    EXPECT_EQ(BoardArtStack(kCornerEdge).size(), 1u);
}

TEST_F(BoardArtTest, CornerPartInsideASquareImage) {
    // The globe lies at window (721, 162), board (489, 0).
    CDIB square;
    square.Create(CSize(80, 90), 16);
    // No overlap: the picture covers board x 489 to 529 and y 0 to 30.
    EXPECT_FALSE(DrawBoardArtPart(kCornerGlobe, &square, CRect(CPoint(100, 100), CSize(80, 90))));
    // The square starts at (480, -60), so the globe lands in its image at (489 - 480, 0 + 60) =
    // (9, 60). Pixel (14, 65) is inside it and (5, 65) is left of it.
    EXPECT_TRUE(DrawBoardArtPart(kCornerGlobe, &square, CRect(CPoint(480, -60), CSize(80, 90))));
    EXPECT_EQ(orbtest::RawAt(square, 9 + 5, 60 + 5), 0x1234u);
    EXPECT_EQ(orbtest::RawAt(square, 5, 65), 0u);
}

TEST_F(BoardArtTest, ArrowPicksTheKindOfMove) {
    ResetUIImagesForTest();
    MV::ArtCache().Adopt(GetUIImageRecordPath(122), Solid(CSize(10, 10), 0x0111));
    MV::ArtCache().Adopt(GetUIImageRecordPath(123), Solid(CSize(10, 10), 0x0222));
    ASSERT_EQ(PreloadUIImages(122, 123), 0);
    CDIB square;
    square.Create(CSize(80, 90), 16);
    OUI::BlitArrow(&square, 122, true, 0, -2);
    // The offset counts from the bottom edge: an arrow 10 high in an image 90 high with dy -2
    // starts at row 78, and row 83 is tested.
    EXPECT_EQ(orbtest::RawAt(square, 5, 90 - 10 - 2 + 5), 0x0222u);
    OUI::BlitArrow(&square, 122, false, 20, -4);
    EXPECT_EQ(orbtest::RawAt(square, 25, 90 - 10 - 4 + 5), 0x0111u);
    // The fixture's TearDown does not reset the UI images, so the test does it itself.
    ResetUIImagesForTest();
}
