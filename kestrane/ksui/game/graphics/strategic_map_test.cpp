/*
 * Runs a real map against a host that only records, then checks the host's log, the invalidated
 * rectangles and raw pixels of the board picture. The fixture puts a computed pattern in place of
 * the loaded art, so expected pixels follow from arithmetic instead of from art files. The current
 * map, the current pane and the UI state are globals, so the fixture resets them before and after
 * each test and makes its map the current one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/graphics/board_art.h"
#include "kestrane/ksui/game/graphics/draw_queues.h"
#include "kestrane/ksui/game/graphics/strategic_map.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/pane.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/loop/presenter.h"

namespace {

// Starts no real timer, so a tick happens only when a test calls SquareAnimationTimerProc itself.
// Calls become short text lines; invalidated rectangles are kept apart so their coordinates can be
// compared.
class RecordingHost : public IMapHost {
public:
    void StartMapTimer(uintptr_t id, int, MapTimerProc) override {
        m_log.push_back("start " + std::to_string(id));
    }
    bool StopMapTimer(uintptr_t id) override {
        m_log.push_back("stop " + std::to_string(id));
        return true;
    }
    void ShowInGroupBar(CSquare* square, int flags) override {
        m_log.push_back("bar " + std::string(square ? "square" : "none") + " " + std::to_string(flags));
    }
    void GroupBarSelect(int place) override { m_log.push_back("place " + std::to_string(place)); }
    void InvalidateRect(const CRect& rect) override { m_invalid.push_back(rect); }
    void ShowMoveTarget(CSquare*, bool show) override { m_log.push_back(show ? "target on" : "target off"); }
    void ShowMoveArrow(CSquare*, CSquare*) override { m_log.push_back("arrow"); }
    void OnSquareAnimationTick(CSquare*, uintptr_t id) override {
        m_log.push_back("tick " + std::to_string(id));
    }
    std::vector<std::string> m_log;
    std::vector<CRect> m_invalid;
};

// Spans window x 566 to 794, so the board has to slide by 228 pixels, the width that
// GetVisibleSize answers.
class CoveringPane : public IPane {
public:
    const CRect* GetPaneRect() override { return &m_rect; }
    CSize GetVisibleSize() override { return m_rect.Size(); }
    bool IsBoardPane() override { return true; }
    bool CoversBoard() override { return true; }
    CRect m_rect{566, 162, 794, 600};
};

// Matches a complete line anywhere in the log. Order and repeats go unnoticed, and a check for
// absence covers everything since the log was last cleared.
bool Has(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

class StrategicMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBoardUiState();
        ResetDrawQueues();
        ResetStrategicMapState();
        ResetBoardArt();
        m_map = std::make_unique<CStrategicMap>(&m_host);
        SetCurrentStrategicMap(m_map.get());
        // A screen picture with a different value in every pixel of a row.
        CDIB* screen = m_map->GetBoardDIB();
        screen->Create(CSize(800, 600), 16);
        // Neighbours in a row differ by 7 and the largest value is 799 * 7 + 599 * 13 = 13380, so
        // the mask cuts nothing off and a sideways slip of even one pixel shows. Values do repeat
        // between rows: (13, 0) and (0, 7) both hold 91.
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                orbtest::SetRaw(*screen, x, y, static_cast<uint32_t>((x * 7 + y * 13) & 0x7FFF));
        // Drops whatever was logged during set-up, so a test sees only the calls it causes.
        m_host.m_log.clear();
    }
    void TearDown() override {
        // A test's pane is a local that is already gone here, so the global pointer to it must not
        // outlive the test.
        SetCurrentPane(nullptr);
        m_map.reset();
        ResetStrategicMapState();
        ResetDrawQueues();
        ResetBoardUiState();
    }
    std::unique_ptr<CDIB> Snapshot() { return CopyDIBRect(m_map->GetBoardDIB(), CRect(0, 0, 800, 600)); }
    static bool Same(const CDIB& a, const CDIB& b) {
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (orbtest::RawAt(a, x, y) != orbtest::RawAt(b, x, y))
                    return false;
        return true;
    }

    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_scope{m_boxes};
    // Declared before the map, which keeps a pointer to it, so it is destroyed after the map.
    RecordingHost m_host;
    std::unique_ptr<CStrategicMap> m_map;
    CTestWorld m_world;
};

} // namespace

TEST_F(StrategicMapTest, CoveringPaneSlidesTheBoardAndGivesEveryPixelBack) {
    const auto before = Snapshot();
    CoveringPane pane;
    auto saved = m_map->TakeBoardUnderPane(pane.m_rect, true);
    ASSERT_TRUE(saved);
    // With the 228 pixel slide, window x 232 now shows what stood at x 460.
    EXPECT_FALSE(GetBoardAnimLive());
    // The board slid left by the pane's width.
    EXPECT_EQ(orbtest::RawAt(*m_map->GetBoardDIB(), 232, 300), orbtest::RawAt(*before, 232 + 228, 300));
    SetCurrentPane(&pane);
    m_map->SelectSquare(m_world.Square(5, 5), 0); // remembered while the pane is open
    EXPECT_EQ(GetPendingSelection(), m_world.Square(5, 5));
    // The pane is closed before the picture goes back, so the remembered selection can be carried
    // out instead of being put off again.
    SetCurrentPane(nullptr);
    m_map->GiveBoardUnderPane(pane.m_rect, true, std::move(saved));
    EXPECT_TRUE(GetBoardAnimLive());
    EXPECT_TRUE(Same(*m_map->GetBoardDIB(), *before));
    EXPECT_EQ(GetPendingSelection(), nullptr);
    EXPECT_TRUE(Has(m_host.m_log, "bar square 1")); // re-selected with the force bit
}

TEST_F(StrategicMapTest, SidePaneRestoresItsRectangleAndANullPictureStillRestartsAnimations) {
    const auto before = Snapshot();
    const CRect side(6, 162, 224, 595);
    auto saved = m_map->TakeBoardUnderPane(side, false);
    // Blackens the rectangle as a pane drawn there would, so the later comparison passes only if
    // the pixels come from the saved copy.
    CDIB* screen = m_map->GetBoardDIB();
    for (int y = side.top; y < side.bottom; ++y)
        for (int x = side.left; x < side.right; ++x)
            orbtest::SetRaw(*screen, x, y, 0);
    m_map->GiveBoardUnderPane(side, false, std::move(saved));
    EXPECT_TRUE(Same(*screen, *before));

    // The returned copy is dropped at once and null is handed back. Only the animation switch is
    // checked, not the picture.
    m_map->TakeBoardUnderPane(side, false);
    m_map->GiveBoardUnderPane(side, false, nullptr);
    EXPECT_TRUE(GetBoardAnimLive());
}

TEST_F(StrategicMapTest, DrawOnBoardCoverage) {
    CDIB image;
    image.Create(CSize(80, 90), 16);
    const CRect clip = GetVisibleBoardRect();
    EXPECT_EQ(m_map->DrawOnBoard(&image, CPoint(1000, 1000), clip, plat::CLR_NONE), 0);
    EXPECT_TRUE(m_host.m_invalid.empty());
    // Board x -40 to 40 is window x 192 to 272. The clip cuts the left half off at 232, and only
    // the part drawn is invalidated.
    EXPECT_EQ(m_map->DrawOnBoard(&image, CPoint(-40, 100), clip, plat::CLR_NONE), 1);
    EXPECT_EQ(m_host.m_invalid.back(), CRect(232, 262, 272, 352));
    EXPECT_EQ(m_map->DrawOnBoard(&image, CPoint(100, 100), clip, plat::CLR_NONE), 2);
}

TEST_F(StrategicMapTest, ClicksSelectAndSpecialPlaces) {
    CSquare* square = m_world.Square(5, 5);
    // Window (0, 0) is board (-232, -162), outside both special places, so without a square the
    // click finds nothing.
    EXPECT_EQ(m_map->OnClick(CPoint(0, 0), nullptr), -1);
    EXPECT_EQ(m_map->GetSelectedSquare(), nullptr);
    EXPECT_EQ(m_map->OnClick(CPoint(0, 0), square), 0);
    EXPECT_EQ(m_map->GetSelectedSquare(), square);
    EXPECT_EQ(square->GetHighlightBits(), 1u);
    // Flag 2 marks a choice by the player but does not force, so selecting the same square again
    // answers 0; flag 1 does force it.
    EXPECT_EQ(m_map->SelectSquare(square, 2), 0); // already selected
    EXPECT_EQ(m_map->SelectSquare(square, 1), 1);
    // Board (555, 355) lies in the whirlpool corner. Choosing a special place also drops the
    // selected square and its highlight.
    EXPECT_EQ(m_map->OnClick(CPoint(232 + 555, 162 + 355), nullptr), 8);
    EXPECT_EQ(m_map->GetSelectedSquare(), nullptr);
    EXPECT_EQ(square->GetHighlightBits(), 0u);
    EXPECT_TRUE(Has(m_host.m_log, "place 8"));
    EXPECT_EQ(m_map->OnClick(CPoint(232 + 500, 162 + 10), nullptr), 9);
}

// The opponent's group is tried first because the log is never cleared in between; after the
// second half "target on" is there.
TEST_F(StrategicMapTest, OnlyTheLocalPlayersOwnGroupsGetAMoveMarker) {
    m_world.PlaceRecruits(1, {6, 6}, 2); // the opponent's
    m_map->SelectSquare(m_world.Square(6, 6), 0);
    EXPECT_FALSE(Has(m_host.m_log, "target on"));
    m_world.PlaceRecruits(0, {4, 4}, 2);
    m_map->SetMoveMark(m_world.Square(4, 4), m_world.Square(5, 4));
    EXPECT_TRUE(Has(m_host.m_log, "arrow"));
    EXPECT_TRUE(Has(m_host.m_log, "target on"));
}

TEST_F(StrategicMapTest, SquareAnimationTimers) {
    const uintptr_t first = NextAnimationTimerId();
    // The exact numbers hold only while nothing else has drawn an id since the counter started.
    EXPECT_EQ(first, 106u);
    EXPECT_EQ(NextAnimationTimerId(), 107u);
    CSquare* square = m_world.Square(3, 3);
    m_map->StartSquareAnimation(square, first, 200);
    EXPECT_EQ(m_map->FindAnimatingSquare(first), square);
    // The cast gives the largest uintptr_t, which matches no running timer, so the square stays
    // registered.
    m_map->StopSquareAnimation(square, static_cast<uintptr_t>(-1)); // changes nothing
    EXPECT_EQ(m_map->FindAnimatingSquare(first), square);
    // The callback gets nothing but the id and finds the map through SetCurrentStrategicMap, which
    // SetUp has called.
    SquareAnimationTimerProc(first);
    EXPECT_TRUE(Has(m_host.m_log, "tick 106"));
    // With board animations switched off a tick is swallowed before it reaches the host.
    SetBoardAnimLive(false);
    m_host.m_log.clear();
    SquareAnimationTimerProc(first);
    EXPECT_TRUE(m_host.m_log.empty());
    m_map->StopSquareAnimation(square, first);
    EXPECT_EQ(m_map->FindAnimatingSquare(first), nullptr);
}

TEST_F(StrategicMapTest, PhaseLampsStandFourPixelsApartAndLightOne) {
    ResetUIImagesForTest();
    // Each lamp picture is filled with its own image number, so a pixel read back tells which
    // picture was drawn. The numbers go in pairs, dark then lit: lamp 4 has 231 and 232, lamp 5
    // has 233 and 234.
    for (int n = 223; n <= 236; ++n) {
        auto lamp = std::make_unique<CDIB>();
        lamp->Create(CSize(20, 10), 16);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                orbtest::SetRaw(*lamp, x, y, static_cast<uint32_t>(n));
        MV::ArtCache().Adopt(GetUIImageRecordPath(n), std::move(lamp));
    }
    ASSERT_EQ(PreloadUIImages(223, 236), 0);
    m_map->ShowPhase(-1);
    const CDIB& screen = *m_map->GetBoardDIB();
    // Lamp 1 starts at board (240 + 24, 2), window (496, 164).
    EXPECT_EQ(orbtest::RawAt(screen, 496, 164), 225u);
    // Lamp 0 covers x 472 to 491 and lamp 1 starts at 496, so x 494 is in the gap and must still
    // hold the background pattern.
    EXPECT_EQ(orbtest::RawAt(screen, 494, 164) & 0x7FFF,
              static_cast<uint32_t>((494 * 7 + 164 * 13) & 0x7FFF));
    m_map->ShowPhase(4);
    EXPECT_EQ(m_map->GetPhase(), 4);
    EXPECT_EQ(orbtest::RawAt(screen, 472 + 4 * 24, 164), 232u); // lit
    m_map->ShowPhase(5);
    EXPECT_EQ(orbtest::RawAt(screen, 472 + 4 * 24, 164), 231u); // dark again
    EXPECT_EQ(orbtest::RawAt(screen, 472 + 5 * 24, 164), 234u);
    // The lamp pictures sit in shared caches, so they are dropped here to keep them from later
    // tests.
    ResetUIImagesForTest();
    FlushImages();
}
