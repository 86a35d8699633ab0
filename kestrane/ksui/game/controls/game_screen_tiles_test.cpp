#include "orb_test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/graphics/animated_sprite.h"
#include "kestrane/ksui/game/graphics/animation_timer.h"
#include "kestrane/ksui/game/graphics/board_art.h"
#include "kestrane/ksui/game/graphics/minion_tile.h"
#include "kestrane/ksui/game/graphics/spell_button.h"
#include "kestrane/ksui/game/graphics/spell_list_text.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "mirovane/mvgraphics/outline.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/sui/card/ui_fonts.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/common/ui_sounds.h"
#include "orbhold/sui/const/card_layout.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "platform/ui/dc.h"
#include "platform/ui/ui_testing.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/log_testing.h"
#include "tools/assetgen/testing/screen_art_testing.h"

namespace {

// A 16-bit pixel widened back to 24 bits: each channel within one 5-bit step of the colour.
bool Near(COLORREF shown, COLORREF colour) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((shown >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF)) >
            8)
            return false;
    return true;
}

// Pixels drawn over the art in the colour.
int CountNear(const CDIB& picture, const CDIB& art, const CRect& rect, COLORREF colour) {
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            const COLORREF shown = picture.GetPixel(CPoint(x, y));
            count += shown != art.GetPixel(CPoint(x, y)) && Near(shown, colour) ? 1 : 0;
        }
    return count;
}

// The screen over the build's generated art, on a loop whose clock the test moves; a box fails the test.
class ScreenTilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        const std::string home = orbtest::SetUpGameHome(m_env);
        ASSERT_FALSE(home.empty());
        ASSERT_TRUE(orbtest::LoadGeneratedArt(
            home,
            {"bin/bitmaps/squares/", "bin/bitmaps/intrface/game/", "bin/bitmaps/mana/", "bin/bitmaps/groups/",
             "bin/bitmaps/sidebars/", "bin/bitmaps/nations/", "bin/bitmaps/monsters/", "bin/bitmaps/cards/",
             "bin/bitmaps/targeting/"},
            {{1, 2}, {22, 51}, {56, 82}, {88, 145}, {208, 211}, {213, 217}, {223, 236}}));
        m_group = m_world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
        m_world.Kernel().SetOrdersMode(EOrdersMode::Live);
        m_world.Kernel().SetOrdering(true);
        m_screen = std::make_unique<CGameScreen>(m_world.Kernel());
        m_screen->Attach();
        ASSERT_TRUE(m_screen->CreateScreen());
        m_screen->RedrawAll();
    }
    void TearDown() override {
        if (m_screen)
            m_screen->Detach();
        m_screen.reset();
        orbtest::FailOnBoxes(m_boxes);
        orbtest::ReleaseArt();
    }
    CMinionSubscriber* TileOf(YDCreature* minion) {
        return dynamic_cast<CMinionSubscriber*>(minion->PeekSubscriber());
    }
    CGroupBar& Bar() { return *m_screen->GetGroupBar(); }
    // Five wards in play on the square, red and blue in turn.
    std::vector<TCountedRef<CSpell>> Wards(CSquare* square) {
        std::vector<TCountedRef<CSpell>> spells;
        for (int i = 0; i < 5; ++i) {
            m_world.DefineCard(700 + i, "Ward " + std::to_string(i));
            spells.emplace_back(
                new CTestSquareSpell(i % 2 ? m_world.Blue() : m_world.Red(), 700 + i, nullptr));
            spells.back()->SetState(8);
            square->AppendEnchantment(spells.back().Get());
        }
        return spells;
    }

    plat::ManualEventLoop m_loop;
    plat::EventLoopScope m_loopScope{m_loop};
    orbtest::DataEnv m_env;
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    CTestWorld m_world;
    CGroup* m_group = nullptr;
    std::unique_ptr<CGameScreen> m_screen;
};

TEST_F(ScreenTilesTest, ATileShowsItsArtAndLabelAndFlashesAfterABlow) {
    m_screen->ShowInGroupBar(m_group->GetSquare(), 0);
    YDCreature* first = m_group->GetMinionAt(0);
    CMinionSubscriber* tile = TileOf(first);
    ASSERT_NE(tile, nullptr);
    // The art of a healthy recruit, laid keyed: its bottom 63 rows from (13, 3), every pixel of the figure
    // as the art has it.
    const CDIB* art = GetArtImage(MinionTileArtPath(first, 0), MV::kReportSilent);
    ASSERT_NE(art, nullptr);
    const COLORREF key = art->GetPixel(CPoint(0, 0));
    int figure = 0, differ = 0;
    for (int y = 0; y < 63; ++y)
        for (int x = 0; x < art->Width(); ++x) {
            const COLORREF pixel = art->GetPixel(CPoint(x, y + 7));
            if (pixel == key)
                continue;
            ++figure;
            if (tile->GetTile()->GetPixel(CPoint(13 + x, 3 + y)) != pixel && differ++ == 0)
                ADD_FAILURE() << "the tile differs from its art at " << x << "," << y;
        }
    EXPECT_GT(figure, 300);
    EXPECT_EQ(differ, 0);

    // The label adds pixels of its colour over the tile's picture, inside its rectangle only.
    const CDIB* bar = Bar().GetImage();
    const CPoint inBar = TilePosition(0, false);
    int added = 0;
    for (int y = 0; y < 81; ++y)
        for (int x = 0; x < 98; ++x) {
            const COLORREF shown = bar->GetPixel(inBar + CPoint(x, y));
            if (shown == tile->GetTile()->GetPixel(CPoint(x, y)))
                continue;
            EXPECT_TRUE(MinionLabelRect().PtInRect(CPoint(x, y))) << x << "," << y;
            EXPECT_TRUE(Near(shown, GetX11Color(0))) << x << "," << y;
            ++added;
        }
    EXPECT_GT(added, 10);

    // A wound flashes the tile with the wound overlay for 200 ms, then it shows its plain look again.
    const CDIB* wound = GetUIImage(81);
    ASSERT_NE(wound, nullptr);
    const CPoint inWound(wound->Width() / 2, wound->Height() / 2);
    ASSERT_NE(wound->GetPixel(inWound), wound->GetPixel(CPoint(0, 0)));
    const auto timer = reinterpret_cast<plat::TimerId>(tile);
    m_screen->FlashMinionTile(first, kFlashWounded);
    EXPECT_EQ(tile->GetVariant(), kFlashWounded | 0x21);
    EXPECT_TRUE(m_loop.HasTimer(m_screen.get(), timer));
    EXPECT_EQ(tile->GetTile()->GetPixel(CPoint(13, 3) + inWound), wound->GetPixel(inWound));
    m_loop.AdvanceTime(150);
    EXPECT_EQ(tile->GetVariant(), kFlashWounded | 0x21);
    m_loop.AdvanceTime(100);
    EXPECT_EQ(tile->GetVariant(), 33);
    EXPECT_FALSE(m_loop.HasTimer(m_screen.get(), timer));
    EXPECT_NE(tile->GetTile()->GetPixel(CPoint(13, 3) + inWound), wound->GetPixel(inWound));
    // A kill stops the flash at once; a minion whose group is not shown does not flash.
    m_screen->FlashMinionTile(first, kFlashMissed);
    m_screen->RefreshMinionTile(first, 0, -1);
    EXPECT_FALSE(m_loop.HasTimer(m_screen.get(), timer));
    CGroup* other = m_world.PlaceGroup(1, {3, 5}, {Swordsman()});
    const size_t timers = m_loop.TimerCount();
    m_screen->FlashMinionTile(other->GetMinionAt(0), kFlashWounded);
    EXPECT_EQ(m_loop.TimerCount(), timers);
    // A tile that goes while it flashes takes its timer with it.
    m_screen->FlashMinionTile(first, kFlashNoDamage);
    m_screen->ShowInGroupBar(other->GetSquare(), 0);
    EXPECT_FALSE(m_loop.HasTimer(m_screen.get(), timer));
    m_loop.AdvanceTime(300);
}

// A label is drawn whole in its narrow box: a short name in the tile's font, a longer one in the largest
// smaller font that holds it, and only a name no font holds is cut (keeping its start).
TEST_F(ScreenTilesTest, TileLabelsAreDrawnWholeInTheLargestFontThatHoldsThem) {
    const CSize box = MinionLabelRect().Size();
    plat::ImageDC dc(CSize(1, 1));
    auto width = [&](const plat::Font* font, const std::string& text) {
        dc.SelectFont(*font);
        return dc.GetTextExtent(text).cx;
    };
    const plat::Font* own = GetUIFont(21);
    ASSERT_NE(own, nullptr);
    struct Case {
        std::string text;
        bool ownFont; // fits in the tile's own font
        bool fits;    // fits in some font
    };
    const Case cases[] = {
        {"Imp", true, true},
        {MinionLabelText(m_group->GetMinionAt(0)), false, true},
        {"Swordsman", false, true},
        {"Swordsman of the far northern marches", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(width(own, c.text) <= box.cx, c.ownFont);
        const plat::Font* font = TileLabelFont(c.text, box);
        EXPECT_EQ(font == own, c.ownFont);
        EXPECT_EQ(font != nullptr, c.fits);
        if (font) {
            EXPECT_LE(width(font, c.text), box.cx);
        }
    }

    // In the bar, the long name leaves the left edge of its box clear: its start is not cut.
    m_screen->ShowInGroupBar(m_group->GetSquare(), 0);
    CMinionSubscriber* tile = TileOf(m_group->GetMinionAt(0));
    ASSERT_NE(tile, nullptr);
    const CDIB* bar = Bar().GetImage();
    const CPoint inBar = TilePosition(0, false);
    const CRect label = MinionLabelRect();
    int leftEdge = 0, drawn = 0;
    for (int y = label.top; y < label.bottom; ++y)
        for (int x = label.left; x < label.right; ++x)
            if (bar->GetPixel(inBar + CPoint(x, y)) != tile->GetTile()->GetPixel(CPoint(x, y))) {
                ++drawn;
                leftEdge += x == label.left ? 1 : 0;
            }
    EXPECT_GT(drawn, 10);
    EXPECT_EQ(leftEdge, 0);
}

// The middle button on a tile steps the look of hidden minions for every tile and repaints that tile;
// elsewhere it changes nothing.
TEST_F(ScreenTilesTest, TheMiddleButtonOnATileStepsTheHiddenMinionLook) {
    m_screen->ShowInGroupBar(m_group->GetSquare(), 0);
    CMinionSubscriber* tile = TileOf(m_group->GetMinionAt(1));
    ASSERT_NE(tile, nullptr);
    const int style = GetOutlineEffect();
    struct Case {
        const char* what;
        CPoint at;
        int steps; // of the style, and repaints of the tile
    };
    const Case cases[] = {
        {"on the tile", tile->GetTileRect().CenterPoint(), 1},
        {"on the tile again", tile->GetTileRect().CenterPoint(), 1},
        {"on the board", SquareToWindow({5, 5}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = GetOutlineEffect();
        const int renders = tile->GetRenderCount();
        m_screen->OnMButtonDown(plat::MK_MBUTTON, c.at);
        EXPECT_EQ(GetOutlineEffect(), (before + c.steps) % 3);
        EXPECT_EQ(tile->GetRenderCount(), renders + c.steps);
    }
    SetOutlineEffect(style);
}

// The board's tooltip ("Blocked by: ..." beside a refused card) keeps the whole text for the board and shows
// at most 79 characters of it, never half a character, in the game's font 24; an empty text hides it.
TEST_F(ScreenTilesTest, TheTooltipShowsAtMost79CharactersInItsFont) {
    const std::string blocked = "Blocked by: " + std::string(90, 'x');
    const std::string accented = std::string(78, 'a') + "\xC3\xA9z"; // the 79th character is two bytes
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {"Blocked by: Ward", "Blocked by: Ward"},
        {std::string(79, 'b'), std::string(79, 'b')},
        {blocked, blocked.substr(0, 79)},
        {accented, std::string(78, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(TooltipShown(c.text), c.shown);
        m_screen->ShowTooltip(c.text, CPoint(300, 200));
        EXPECT_EQ(m_screen->GetTooltip(), c.text);
        EXPECT_EQ(m_screen->GetTooltipWindow().Text(), c.shown);
        EXPECT_TRUE(m_screen->GetTooltipWindow().IsShown());
    }
    ASSERT_NE(GetUIFont(kTooltipFont), nullptr);
    EXPECT_EQ(m_screen->GetTooltipWindow().GetFont().GetLogFont().lfHeight,
              GetUIFont(kTooltipFont)->GetLogFont().lfHeight);
    m_screen->ShowTooltip("", CPoint(300, 200));
    EXPECT_FALSE(m_screen->GetTooltipWindow().IsShown());
}

// The lamps of the sky bar name their step of the turn in the tip where the pointer rests; off them the tip
// goes.
TEST_F(ScreenTilesTest, ThePointerOverALampNamesItsStepOfTheTurn) {
    m_screen->RedrawAll();
    const CDIB* image = GetUIImage(223);
    ASSERT_NE(image, nullptr);
    for (int lamp = 0; lamp < 7; ++lamp) {
        SCOPED_TRACE(lamp);
        const CPoint at = BoardToWindow(kPhaseLampsOrigin + CPoint(lamp * (image->Width() + 4), 0)) +
                          CPoint(image->Width() / 2, image->Height() / 2);
        m_screen->OnMouseMove(0, at);
        EXPECT_EQ(m_screen->GetTooltip(), PhaseLampName(lamp));
        EXPECT_FALSE(m_screen->GetTooltip().empty());
    }
    EXPECT_EQ(std::string(PhaseLampName(3)), "Spells");
    m_screen->OnMouseMove(0, CPoint(400, 400));
    EXPECT_EQ(m_screen->GetTooltip(), "");
    EXPECT_FALSE(m_screen->GetTooltipWindow().IsShown());
}

// The right button on a tile sounds the minion's step, chosen by the keys held: the hit with none, the
// bounce with Ctrl, the miss with Shift; on the board it plays nothing. With the sound option on, each goes
// through the sound table.
TEST_F(ScreenTilesTest, TheRightButtonOnATilePlaysTheMinionsStepSound) {
    orbtest::LogCapture log;
    ASSERT_TRUE(SetOptionsOptionFlag("Sound", true));
    m_screen->ShowInGroupBar(m_group->GetSquare(), 0);
    YDCreature* swordsman = m_group->GetMinionAt(0);
    ASSERT_NE(TileOf(swordsman), nullptr);
    const CPoint tile = TileOf(swordsman)->GetTileRect().CenterPoint();
    struct Case {
        const char* what;
        CPoint at;
        uint32_t keys;
        std::vector<int> sounds;
    };
    const Case cases[] = {
        {"plain", tile, 0, {17}},
        {"with Ctrl", tile, plat::MK_CONTROL, {16}},
        {"with Shift", tile, plat::MK_SHIFT, {15}},
        {"with both", tile, plat::MK_CONTROL | plat::MK_SHIFT, {16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = m_screen->SoundsPlayed().size();
        m_screen->OnRButtonDown(c.keys, c.at);
        const std::vector<int> played(m_screen->SoundsPlayed().begin() + static_cast<long>(before),
                                      m_screen->SoundsPlayed().end());
        EXPECT_EQ(played, c.sounds);
        EXPECT_NE(
            log.Text().find("Sound " + std::to_string(c.sounds[0]) + " " + GetSoundFileName(c.sounds[0])),
            std::string::npos);
    }
    // Not on a tile: the board's own right-button handling, no sound.
    const size_t before = m_screen->SoundsPlayed().size();
    m_screen->OnRButtonDown(0, SquareToWindow({9, 2}));
    EXPECT_EQ(m_screen->SoundsPlayed().size(), before);
    ASSERT_TRUE(SetOptionsOptionFlag("Sound", false));
}

// The middle button starts the timer of the pending group animations again, so that a lost tick does not
// leave a group standing half-way; with nothing pending it starts no timer.
TEST_F(ScreenTilesTest, TheMiddleButtonReArmsTheTimerOfPendingAnimations) {
    m_screen->SetAnimation(true);
    CAnimatedSprite* sprite = m_screen->Sprites().Find(m_group);
    ASSERT_NE(sprite, nullptr);
    const CPoint board = SquareToWindow({3, 8});
    m_screen->ShowInGroupBar(m_group->GetSquare(), 0);
    ASSERT_NE(TileOf(m_group->GetMinionAt(0)), nullptr);
    const CPoint tile = TileOf(m_group->GetMinionAt(0))->GetTileRect().CenterPoint();
    const int style = GetOutlineEffect();
    m_screen->OnMButtonDown(plat::MK_MBUTTON, board);
    EXPECT_FALSE(m_loop.HasTimer(m_screen.get(), kSpriteAnimationTimer)) << "nothing runs";
    for (const CPoint at : {board, tile}) {
        SCOPED_TRACE(at == board ? "on the board" : "on a tile");
        const CPoint start = SquarePixel({5, 5});
        sprite->MoveSliding(CRect(start, CSize(60, 30)), 6);
        m_screen->StartSpriteAnimation(sprite);
        ASSERT_TRUE(m_loop.HasTimer(m_screen.get(), kSpriteAnimationTimer));
        sprite->Step().Tick();
        // The tick is lost: the group stands.
        m_screen->KillTimer(kSpriteAnimationTimer);
        m_loop.AdvanceTime(1000);
        EXPECT_EQ(m_screen->RunningAnimations(), 1u);
        m_screen->OnMButtonDown(plat::MK_MBUTTON, at);
        EXPECT_TRUE(m_loop.HasTimer(m_screen.get(), kSpriteAnimationTimer));
        m_loop.AdvanceTime(6 * GroupAnimationPeriod(true));
        EXPECT_EQ(m_screen->RunningAnimations(), 0u);
        EXPECT_TRUE(sprite->GetStep().IsIdle());
        EXPECT_FALSE(m_loop.HasTimer(m_screen.get(), kSpriteAnimationTimer));
    }
    SetOutlineEffect(style);
}

TEST_F(ScreenTilesTest, TheSpellListIsDrawnUnderTheTilesScrolledToItsSelection) {
    CSquare* square = m_group->GetSquare();
    const std::vector<TCountedRef<CSpell>> spells = Wards(square);
    m_screen->ShowInGroupBar(square, 0);
    ASSERT_EQ(Bar().GetSpellList().GetCount(), 5);
    ASSERT_NE(Bar().LoadArt(), nullptr);
    const CDIB& art = *Bar().LoadArt();
    const CDIB& bar = *Bar().GetImage();
    const CRect list = SpellListRect();
    auto row = [&](int n) { return CRect(CPoint(list.left, list.top + 16 * n), CSize(list.Width(), 16)); };
    const COLORREF red = PlayerTextColour(m_world.Red());
    const COLORREF blue = PlayerTextColour(m_world.Blue());
    const COLORREF ivory = DefaultSpellLineColour();
    // Lines 0 to 2 show in their controllers' colours; nothing is drawn below the third whole line.
    EXPECT_GT(CountNear(bar, art, row(0), red), 5);
    EXPECT_EQ(CountNear(bar, art, row(0), blue), 0);
    EXPECT_GT(CountNear(bar, art, row(1), blue), 5);
    EXPECT_EQ(CountNear(bar, art, row(2), ivory), 0);
    EXPECT_EQ(CountNear(bar, art, CRect(list.left, list.top + 48, list.right, list.bottom), red), 0);

    // Selecting the last line scrolls it to the bottom row, which shows it on the ivory band.
    Bar().SelectLine(4);
    EXPECT_EQ(Bar().GetSpellList().GetTopIndex(), 2);
    EXPECT_GT(CountNear(bar, art, row(2), ivory), row(2).Width() * 8);
    EXPECT_GT(CountNear(bar, art, row(2), red), 5);
    EXPECT_EQ(CountNear(bar, art, row(0), blue), 0); // line 2 (red) on top now
    EXPECT_GT(CountNear(bar, art, row(0), red), 5);
    EXPECT_EQ(CountNear(bar, art, row(1), ivory), 0);

    // A click on the list's top row selects the line shown there; a click under the lines selects none.
    const CPoint topRow = GroupPaneRect().TopLeft() + row(0).CenterPoint();
    m_screen->OnLButtonDown(plat::MK_LBUTTON, topRow);
    m_screen->OnLButtonUp(0, topRow);
    EXPECT_EQ(Bar().GetSelectedLine(), 2);
    EXPECT_GT(CountNear(bar, art, row(0), ivory), row(0).Width() * 8);
    EXPECT_EQ(CountNear(bar, art, row(2), ivory), 0);
    // The list follows the shown object: a minion without spells empties it, and the art comes back.
    Bar().SelectIndex(0);
    EXPECT_EQ(Bar().GetSpellList().GetCount(), 0);
    EXPECT_EQ(CountNear(bar, art, list, red) + CountNear(bar, art, list, blue) +
                  CountNear(bar, art, list, ivory),
              0);
    for (const TCountedRef<CSpell>& spell : spells)
        square->DetachSpell(spell.Get());
}

// A spell cast on an empty square is pending until the turn runs; the board shows its badge on the square at
// once, whether or not the square was selected, as a fresh drawing of the board would.
TEST_F(ScreenTilesTest, ASpellCastOnASquareShowsOnTheBoardAtOnce) {
    ASSERT_EQ(PreloadUIImages(218, 222), 0);
    CStrategicMap& map = *m_screen->GetStrategicMap();
    CSquare* square = m_world.Square(7, 7);
    ASSERT_NE(square, nullptr);
    ASSERT_EQ(square->GetGroup(), nullptr);
    m_world.DefineCard(720, "Ward");
    for (const bool selectedBefore : {false, true}) {
        SCOPED_TRACE(selectedBefore ? "selected before the cast" : "another square selected");
        map.SelectSquare(selectedBefore ? square : m_group->GetSquare(), 1);
        m_screen->RedrawAll();
        const CDIB& board = *map.GetBoardDIB();
        CDIB before;
        ASSERT_TRUE(before.CopyFrom(&board, board.GetSize(), 16));
        TCountedRef<CSpell> spell(new CTestSquareSpell(m_world.Red(), 720, nullptr));
        ASSERT_TRUE(square->AddSpell(spell.Get())); // what a cast does to its target
        EXPECT_EQ(map.GetSelectedSquare(), square);
        CDIB shown;
        ASSERT_TRUE(shown.CopyFrom(&board, board.GetSize(), 16));
        EXPECT_FALSE(orbtest::SamePicture(shown, before));
        m_screen->RedrawAll();
        EXPECT_TRUE(orbtest::SamePicture(shown, board));
        square->RemoveSpell(spell.Get());
    }
}

// The wheel over the list scrolls the lines drawn; the arrow and page keys reach the list only after a click
// in it, and a click on the board gives them back to the window.
TEST_F(ScreenTilesTest, TheSpellListScrollsUnderTheWheelAndKeysOnceClicked) {
    CSquare* square = m_group->GetSquare();
    const std::vector<TCountedRef<CSpell>> spells = Wards(square);
    m_screen->ShowInGroupBar(square, 0);
    ASSERT_NE(Bar().LoadArt(), nullptr);
    const CDIB& art = *Bar().LoadArt();
    const CDIB& bar = *Bar().GetImage();
    const CRect list = SpellListRect();
    const CRect topRow(list.TopLeft(), CSize(list.Width(), 16));
    const COLORREF red = PlayerTextColour(m_world.Red());
    const COLORREF blue = PlayerTextColour(m_world.Blue());
    const CPoint inList = GroupPaneRect().TopLeft() + topRow.CenterPoint();

    // Over the tiles the wheel does nothing; over the list a notch down shows line 2 (red) on top, up line 0.
    m_screen->OnMouseWheel(0, -120, GroupPaneRect().TopLeft() + CPoint(20, 20));
    EXPECT_EQ(Bar().GetSpellList().GetTopIndex(), 0);
    m_screen->OnMouseWheel(0, -120, inList);
    EXPECT_EQ(Bar().GetSpellList().GetTopIndex(), 2);
    EXPECT_GT(CountNear(bar, art, topRow, red), 5);
    m_screen->OnMouseWheel(0, 60, inList);
    m_screen->OnMouseWheel(0, 60, inList);
    EXPECT_EQ(Bar().GetSpellList().GetTopIndex(), 0);
    m_screen->OnMouseWheel(0, -120, inList);
    m_screen->OnMouseWheel(0, -120, inList); // stops at the last page
    EXPECT_EQ(Bar().GetSpellList().GetTopIndex(), 2);

    // Keys before any click in the list leave it alone.
    m_screen->OnKeyDown(plat::VK_HOME, 1, 0);
    EXPECT_EQ(Bar().GetSelectedLine(), -1);
    m_screen->OnLButtonDown(plat::MK_LBUTTON, inList);
    m_screen->OnLButtonUp(0, inList);
    ASSERT_EQ(Bar().GetSelectedLine(), 2);
    struct Case {
        uint32_t vk;
        int selected;
        int top;
    };
    const Case cases[] = {{plat::VK_DOWN, 3, 2}, {plat::VK_HOME, 0, 0}, {plat::VK_NEXT, 2, 0},
                          {plat::VK_END, 4, 2},  {plat::VK_UP, 3, 2},   {plat::VK_PRIOR, 1, 1},
                          {plat::VK_LEFT, 1, 1}};
    for (const Case& c : cases) {
        m_screen->OnKeyDown(c.vk, 1, 0);
        EXPECT_EQ(Bar().GetSelectedLine(), c.selected) << c.vk;
        EXPECT_EQ(Bar().GetSpellList().GetTopIndex(), c.top) << c.vk;
    }
    // Line 1 (blue) is on top now.
    EXPECT_GT(CountNear(bar, art, topRow, blue), 5);
    // A click on the board takes the keys back.
    const CPoint board = BoardViewRect().CenterPoint();
    m_screen->OnLButtonDown(plat::MK_LBUTTON, board);
    m_screen->OnLButtonUp(0, board);
    EXPECT_FALSE(Bar().HasListFocus());
    const int selected = Bar().GetSelectedLine(); // the click may show another square
    m_screen->OnKeyDown(plat::VK_END, 1, 0);
    EXPECT_EQ(Bar().GetSelectedLine(), selected);
    for (const TCountedRef<CSpell>& spell : spells)
        square->DetachSpell(spell.Get());
}

// Faults seen in the screen shots: nameless cards, lamps drawn on top of each other, a black rim under the
// lamps, and a label on the mana panel's background where the digits go.
TEST_F(ScreenTilesTest, CardNamesLampsRimAndManaPanelShowAsDrawn) {
    RegisterLockstepCards();
    for (int card : LockstepCardIds())
        m_world.Kernel().GetHand().Draw(m_world.Red(), card, m_world.Red()->GetHouse());
    m_screen->RedrawAll();
    const CDIB& screen = *m_screen->Map().GetBoardDIB();
    const CDIB* face = GetUIImage(2);
    ASSERT_NE(face, nullptr);
    int cards = 0;
    for (int slot = 0; slot < CHand::kSize; ++slot) {
        CSpell* card = m_world.Kernel().GetHand().GetAt(slot);
        CSpellButton* button = card ? m_screen->CardButtonOf(card) : nullptr;
        if (!button)
            continue;
        ++cards;
        EXPECT_FALSE(card->GetName().empty());
        // The name in white over the card face.
        int written = 0;
        for (int y = kCardNameRect.top; y < kCardNameRect.bottom; ++y)
            for (int x = kCardNameRect.left; x < kCardNameRect.right; ++x) {
                const COLORREF shown = screen.GetPixel(button->GetPosition() + CPoint(x, y));
                written += shown != face->GetPixel(CPoint(x, y)) && Near(shown, GetX11Color(137)) ? 1 : 0;
            }
        EXPECT_GT(written, 10) << card->GetName();
    }
    EXPECT_EQ(cards, 4);

    // Seven lamps side by side, with and without a pane over the board; no black under them.
    m_world.BuildStructure(0, {8, 8}, kStructureKeep, 1);
    for (bool pane : {false, true}) {
        if (pane) {
            m_screen->OpenRightBar(m_world.Square(8, 8));
            ASSERT_NE(m_screen->GetRightBar(), nullptr);
        }
        for (int lamp = 0; lamp < 7; ++lamp) {
            const CDIB* image = GetUIImage(223 + 2 * lamp);
            const CPoint centre(image->Width() / 2, image->Height() / 2);
            const CPoint at = BoardToWindow(kPhaseLampsOrigin + CPoint(lamp * (image->Width() + 4), 0));
            EXPECT_EQ(screen.GetPixel(at + centre), image->GetPixel(centre)) << pane << " " << lamp;
        }
        const CRect lamps(BoardToWindow(kPhaseLampsOrigin), CSize(7 * 44, 30));
        int black = 0;
        for (int y = lamps.bottom; y < lamps.bottom + 40; ++y)
            for (int x = lamps.left; x < lamps.right; ++x)
                black += screen.GetPixel(CPoint(x, y)) == 0 ? 1 : 0;
        EXPECT_EQ(black, 0) << pane;
    }
    m_screen->CloseRightBar();

    // The mana panel's background carries no label where the digits are written.
    const CDIB* panel = GetUIImage(50);
    ASSERT_NE(panel, nullptr);
    int label = 0;
    for (int y = 0; y < panel->Height(); ++y)
        for (int x = 0; x < panel->Width(); ++x)
            label += Near(panel->GetPixel(CPoint(x, y)), RGB(250, 250, 240)) ? 1 : 0;
    EXPECT_EQ(label, 0);
}

} // namespace

// The globe and whirlpool corners show their whole pictures on the screen, not only the parts inside some
// squares' images: drawn under the squares with the board, over them when a spell's picture comes or goes,
// and moved with the board while a keep's pane covers its right end. Every pixel of a corner's label that
// no square's diamond stands on must show.
TEST_F(ScreenTilesTest, TheCornerPicturesShowWhole) {
    auto label = std::make_unique<CDIB>();
    // Black, the key, in its corner; the mark in the lower right, beside the board's diamonds.
    label->Create(CSize(72, 60), 16);
    for (int y = 40; y < 58; ++y)
        for (int x = 30; x < 70; ++x)
            orbtest::SetRaw(*label, x, y, 0x7C1F);
    MV::ArtCache().Adopt(BoardArtPath("board_LR_test"), std::move(label));
    m_world.BuildStructure(0, {8, 8}, kStructureKeep, 1);
    const CDIB& screen = *m_screen->Map().GetBoardDIB();
    const CSquareArray& board = *m_world.Kernel().GetBoard();
    auto onDiamond = [&](CPoint w) {
        for (CPoint d : {CPoint(0, 0), CPoint(-2, 0), CPoint(2, 0), CPoint(0, -2), CPoint(0, 2)})
            if (CSquare* s = m_screen->SquareAtPixel(w + d); s && board.PlayableSquareAt(s->GetPos()) == s)
                return true;
        return false;
    };
    int spell = 0;
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* whirlpool; // the picture the whirlpool corner shows
    };
    const Step steps[] = {
        {"the whole board drawn", [&] { m_screen->RedrawAll(); }, "board_LR_whirlpool"},
        {"a spell's picture pushed", [&] { PushBoardArt(kCornerWhirlpool, &spell, "board_LR_test"); },
         "board_LR_test"},
        {"a keep's pane over the board", [&] { m_screen->OpenRightBar(m_world.Square(8, 8)); },
         "board_LR_test"},
        {"the spell's picture popped under the pane", [&] { PopBoardArt(kCornerWhirlpool, &spell); },
         "board_LR_whirlpool"},
        {"the pane closed", [&] { m_screen->CloseRightBar(); }, "board_LR_whirlpool"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        ASSERT_EQ(BoardArtStack(kCornerWhirlpool).front().name, s.whirlpool);
        for (int corner : {kCornerGlobe, kCornerWhirlpool}) {
            SCOPED_TRACE(corner);
            const CDIB* picture = GetShownBoardArt(corner);
            ASSERT_NE(picture, nullptr);
            const CPoint origin = ShiftForPane(corner == kCornerGlobe ? kGlobeArtPos : kWhirlpoolArtPos);
            const COLORREF key = picture->GetPixel(CPoint(0, 0));
            int checked = 0, missing = 0;
            for (int y = 0; y < picture->Height(); ++y)
                for (int x = 0; x < picture->Width(); ++x) {
                    const COLORREF ink = picture->GetPixel(CPoint(x, y));
                    const CPoint w = origin + CPoint(x, y);
                    if (ink == key || onDiamond(w))
                        continue;
                    ++checked;
                    missing += screen.GetPixel(w) != ink ? 1 : 0;
                }
            EXPECT_GT(checked, 80) << "too little of the label lies beside the squares to tell";
            EXPECT_EQ(missing, 0) << "of " << checked << " label pixels";
        }
    }
}

namespace {

// A card whose cost moves on each time it is asked, as the later sets' revolving costs do.
class CRevolvingCard : public CTestMinionSpell {
public:
    CRevolvingCard(CPlayer* owner, int id) : CTestMinionSpell(owner, id, nullptr) {}
    bool UpdateCostInHand() override {
        ++asked;
        return true;
    }
    int asked = 0;
};

constexpr int kRevolvingCard = 720;
constexpr int kPlainCard = 721;

} // namespace

// A hand card's button shows the card manager's card image of the card's art (the art shrunk into the small
// card frame), the picture every other user of the card gets too.
TEST_F(ScreenTilesTest, AHandCardShowsTheCardManagersCardImage) {
    SSpellRegistryScope registry;
    m_world.DefineCard(12, "Pictured");
    RegisterSpellCreator(12,
                         [](CPlayer* owner) -> CSpell* { return new CTestMinionSpell(owner, 12, nullptr); });
    CHand& hand = m_world.Kernel().GetHand();
    CSpell* card = hand.Draw(m_world.Red(), 12, m_world.Red()->GetHouse());
    ASSERT_NE(card, nullptr);
    m_screen->RefreshWholeHand();
    auto* subscriber = dynamic_cast<CSpellSubscriber*>(card->PeekSubscriber());
    ASSERT_NE(subscriber, nullptr);
    const CDIB* image = GetCardManager().GetCardImage(card->GetArtId());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(subscriber->GetCardPicture(), image);
    EXPECT_EQ(image->GetSize(), GetUIImage(1)->GetSize()) << "the small card frame, not the bare art";
    hand.Clear();
}

// The local hand's cards leave the bar by the filter (every card, or those whose cost moved on) and are laid
// out again in their slots; another player's hand is not on this screen. The turn's beginning asks for the
// revolving ones.
TEST_F(ScreenTilesTest, DiscardedHandCardsLeaveTheBarAndComeBackInTheirSlots) {
    SSpellRegistryScope registry;
    m_world.DefineCard(kRevolvingCard, "Turning Price");
    m_world.DefineCard(kPlainCard, "Fixed Price");
    RegisterSpellCreator(kRevolvingCard,
                         [](CPlayer* owner) -> CSpell* { return new CRevolvingCard(owner, kRevolvingCard); });
    RegisterSpellCreator(kPlainCard, [](CPlayer* owner) -> CSpell* {
        return new CTestMinionSpell(owner, kPlainCard, nullptr);
    });
    CHand& hand = m_world.Kernel().GetHand();
    std::vector<CSpell*> cards;
    for (int id : {kRevolvingCard, kPlainCard, kRevolvingCard})
        cards.push_back(hand.Draw(m_world.Red(), id, m_world.Red()->GetHouse()));
    for (CSpell* card : cards)
        ASSERT_NE(card, nullptr);
    m_screen->RefreshWholeHand();
    const auto asked = [&cards] {
        std::vector<int> counts;
        for (CSpell* card : cards)
            if (auto* revolving = dynamic_cast<CRevolvingCard*>(card))
                counts.push_back(revolving->asked);
        return counts;
    };

    m_world.Red()->BeginTurn();
    EXPECT_EQ(asked(), (std::vector<int>{1, 1}));

    struct Case {
        const char* what;
        CPlayer* player;
        int filter;
        int count;
        std::vector<int> asked;
    };
    const Case cases[] = {
        {"the opponent's", m_world.Blue(), -1, 0, {1, 1}},
        {"the opponent's revolving", m_world.Blue(), 32, 0, {1, 1}},
        {"the revolving", m_world.Red(), 32, 2, {2, 2}},
        {"no player: the local hand", nullptr, 32, 2, {3, 3}},
        {"an unknown filter", m_world.Red(), 4, 0, {3, 3}},
        {"every card", m_world.Red(), -1, 3, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m_screen->DiscardHandCards(c.player, c.filter), c.count);
        EXPECT_EQ(asked(), c.asked);
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(hand.GetAt(slot), cards[static_cast<size_t>(slot)]) << slot;
            ASSERT_NE(m_screen->CardButtonOf(cards[static_cast<size_t>(slot)]), nullptr) << slot;
            EXPECT_EQ(m_screen->CardButtonOf(cards[static_cast<size_t>(slot)])->GetPosition(),
                      GetHandCardPos(slot))
                << slot;
        }
    }
    EXPECT_EQ(DiscardWholeHand(m_world.Red()), 3);
    hand.Clear();
}
