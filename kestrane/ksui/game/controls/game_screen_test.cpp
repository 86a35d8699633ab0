#include "kestrane/ksui/game/controls/game_screen.h"
#include "orb_test_paths.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/keep.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/structure_art.h"
#include "kestrane/entities/town.h"
#include "kestrane/entities/train_orders.h"
#include "kestrane/facades/spellcursor_ui.h"
#include "kestrane/headless/orders_driver.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/ksui/game/graphics/board_art.h"
#include "kestrane/ksui/game/graphics/creature_bar.h"
#include "kestrane/ksui/game/graphics/mana_panel.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/squarearray.h"
#include "kestrane/world/state_digest.h"
#include "kestrane/world/turn_clocks.h"
#include "kestrane/world/two_clock.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "mirovane/mvlobby/challenge_clock.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/const/card_layout.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/log_testing.h"
#include "tools/assetgen/testing/screen_art_testing.h"

namespace {

using orbtest::SamePicture;

// The screen over the build's generated art; a box raised by missing art fails the test.
class GameScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        const std::string home = orbtest::SetUpGameHome(m_env);
        ASSERT_FALSE(home.empty());
        ASSERT_TRUE(orbtest::LoadGameScreenArt(home));
    }
    void TearDown() override {
        orbtest::FailOnBoxes(m_boxes);
        orbtest::ReleaseArt();
    }

    orbtest::DataEnv m_env;
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
};

// Plays the same seeded game three times, one after the other (each game installs its own event loop):
// headless, through a screen with animation and through one without, redrawing the whole screen every turn
// and drawing every pane, tile and a card's popup over it. Every turn's digest of the local side must agree,
// and the drawing must not change it.
constexpr uint32_t kSameSeed = 20;
constexpr int kSameTurns = 6;

std::vector<SLockstepTurn> PlayHeadless() {
    CLockstepGame game(kSameSeed);
    game.Play(kSameTurns);
    return game.Turns();
}

// What the battle display did over a game: battles shown and closed, and the attacks that waited for a tick.
struct SBattleShow {
    int shown = 0;
    int steps = 0;
    int leftOpen = 0;
};

// What the screen drew of the game between two turns.
struct SPanesDrawn {
    int keepPanes = 0;
    int groupsShown = 0;
    int tilesDrawn = 0;
    int cardPopups = 0;
};

// Opens and draws everything the screen can show of the game: the local keep's pane with its novices, each
// side's groups in the group bar with their tiles and spell lists, the hand's cards and the popup of a card,
// all painted into the window, then takes it all down again. The window lives only for this: with a window,
// each card played in a turn would zoom over the board and wait for the player.
void DrawEveryPane(CGameScreen& screen, CMageDlg& kernel, SPanesDrawn& drawn) {
    ASSERT_TRUE(screen.CreateScreen());
    screen.Board().RedrawAll();
    CPlayer* local = kernel.GetLocalPlayer();
    ASSERT_NE(local, nullptr);
    if (CRecruitFactory* keep = local->GetKeep(); keep && keep->GetSquare()) {
        screen.Pointer().OpenRightBar(keep->GetSquare());
        drawn.keepPanes +=
            screen.Pointer().GetRightBar() && screen.Pointer().GetRightBar()->GetImage() ? 1 : 0;
    }
    std::vector<CPlayer*> players;
    kernel.GetPlayersInTurnOrder(players);
    for (CPlayer* player : players)
        for (YDNode<CGroup>* n = player->GetGroups(); n; n = n->GetNext()) {
            CGroup* group = n->GetValue();
            if (!group->GetSquare())
                continue;
            screen.Pointer().ShowInGroupBar(group->GetSquare(), 1);
            CGroupBar* bar = screen.Presenter().GetGroupBar();
            drawn.groupsShown += bar->GetShownGroup() == group ? 1 : 0;
            for (YDCreature* minion : bar->GetTiles())
                drawn.tilesDrawn += dynamic_cast<CMinionSubscriber*>(minion->PeekSubscriber()) ? 1 : 0;
        }
    for (int slot = 0; slot < CHand::kSize && !screen.Dialogs().GetSpellHelp(); ++slot)
        if (CSpell* card = kernel.Cards().Hand().GetAt(slot))
            screen.Dialogs().ShowSpellHelp(card);
    drawn.cardPopups += screen.Dialogs().GetSpellHelp() ? 1 : 0;
    CDIB shot;
    EXPECT_TRUE(CaptureWindow(&screen, shot, true));
    screen.Dialogs().CloseSpellHelp();
    screen.Pointer().CloseRightBar();
    screen.DestroyWindow();
}

std::vector<SLockstepTurn> PlayThroughScreen(bool animation, int* paintChanges,
                                             SBattleShow* battles = nullptr, SPanesDrawn* panes = nullptr) {
    CLockstepGame game(kSameSeed);
    CGameScreen screen(game.RedKernel());
    screen.Board().SetAnimation(animation);
    screen.Attach();
    screen.Board().RedrawAll();
    for (int turn = 0; turn < kSameTurns; ++turn) {
        if (!game.PlayTurn().InStep())
            break;
        const std::string before = StateDigestText(game.RedKernel());
        screen.Board().RedrawAll();
        screen.Presenter().UpdateManaDisplay();
        while (screen.Board().RunningAnimations() > 0)
            screen.Board().StepAnimations();
        if (panes)
            DrawEveryPane(screen, game.RedKernel(), *panes);
        *paintChanges += StateDigestText(game.RedKernel()) != before;
        if (battles)
            battles->leftOpen += screen.Board().Battle().IsShown();
    }
    if (battles) {
        battles->shown = screen.Board().Battle().BattlesShown();
        battles->steps = screen.Board().BattleSteps();
    }
    screen.Detach();
    return game.Turns();
}

TEST_F(GameScreenTest, PlayingThroughTheScreenGivesTheHeadlessResult) {
    const std::vector<SLockstepTurn> plain = PlayHeadless();
    ASSERT_EQ(plain.size(), static_cast<size_t>(kSameTurns));
    int casts = 0;
    for (const SLockstepTurn& turn : plain)
        casts += turn.casts;
    EXPECT_GT(casts, 0); // the game does something
    int battlesFought = 0;
    for (const SLockstepTurn& turn : plain)
        battlesFought += turn.battles;
    std::vector<int> battleSteps;
    for (bool animation : {true, false}) {
        int paintChanges = 0;
        SBattleShow battles;
        SPanesDrawn panes;
        const std::vector<SLockstepTurn> shown =
            PlayThroughScreen(animation, &paintChanges, &battles, &panes);
        // Every turn drew the keep's pane, some tiles and a card's popup.
        EXPECT_EQ(panes.keepPanes, kSameTurns) << "animation " << animation;
        EXPECT_GE(panes.groupsShown, 2 * kSameTurns) << "animation " << animation;
        EXPECT_GE(panes.tilesDrawn, panes.groupsShown) << "animation " << animation;
        EXPECT_EQ(panes.cardPopups, kSameTurns) << "animation " << animation;
        // Every battle is shown and closed again; its attacks wait for the battle step whatever the option.
        EXPECT_EQ(battles.shown, battlesFought) << "animation " << animation;
        EXPECT_EQ(battles.leftOpen, 0) << "animation " << animation;
        battleSteps.push_back(battles.steps);
        ASSERT_EQ(shown.size(), plain.size()) << "animation " << animation;
        for (size_t i = 0; i < plain.size(); ++i) {
            EXPECT_TRUE(shown[i].InStep()) << "turn " << i;
            EXPECT_EQ(shown[i].redDigest, plain[i].redDigest) << "turn " << i << ", animation " << animation;
            EXPECT_EQ(shown[i].redSum, plain[i].redSum) << "turn " << i << ", animation " << animation;
        }
        EXPECT_EQ(paintChanges, 0) << "painting changed the game, animation " << animation;
    }
    EXPECT_EQ(battleSteps[0], battleSteps[1]);
    EXPECT_EQ(battleSteps[0] > 0, battlesFought > 0);
    EXPECT_GT(battlesFought, 0) << "the seeded game fights no battle";
}

// The names of the edge corner's pictures, the shown one first.
std::vector<std::string> EdgeCornerNames() {
    std::vector<std::string> names;
    for (const SArtKey_& key : BoardArtStack(kCornerEdge))
        names.push_back(key.name);
    return names;
}

// How many pixels of the edge corner's shown label (its key colour left out) the screen picture shows at
// their places.
int EdgeLabelPixelsShown(CGameScreen& screen) {
    const CDIB* picture = GetShownBoardArt(kCornerEdge);
    if (!picture)
        return 0;
    const CDIB& shown = *screen.Board().Map().GetBoardDIB();
    const COLORREF key = picture->GetPixel(CPoint(0, 0));
    int same = 0;
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 0; x < picture->Width(); ++x) {
            const COLORREF ink = picture->GetPixel(CPoint(x, y));
            same += ink != key && shown.GetPixel(kCornerArtPos + CPoint(x, y)) == ink ? 1 : 0;
        }
    return same;
}

// The lower-left corner tells who holds the edge, as the local player sees it: at the start red holds it, so
// the red client shows its own and the blue client its foe's. When a turn's commence step gives the edge to
// blue, the picture changes and the corner keeps only the new one. The picture is for the eye only: the
// game goes on as it does without a screen, and a screen that goes takes the picture with it.
TEST_F(GameScreenTest, TheEdgeCornerShowsWhoHoldsTheEdge) {
    struct Case {
        const char* name;
        bool red;
        const char* atStart;
        const char* blueHolds;
    };
    const Case cases[] = {
        {"red client", true, "board_LL_YourRed", "board_LL_FoesBlue"},
        {"blue client", false, "board_LL_FoesRed", "board_LL_YourBlue"},
    };
    // Blue's claim outweighs whatever a turn's captures give either side.
    const auto blueClaims = [](CLockstepGame& game) {
        for (CMageDlg* kernel : {&game.RedKernel(), &game.BlueKernel()})
            kernel->GetPlayer(1)->AddEdgeClaim(10);
    };
    std::string headless;
    {
        CLockstepGame plain(kSameSeed);
        blueClaims(plain);
        ASSERT_TRUE(plain.PlayTurn().InStep());
        ASSERT_FALSE(plain.RedKernel().LocalHasEdge());
        headless = StateDigestText(plain.RedKernel());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLockstepGame game(kSameSeed);
        CMageDlg& kernel = c.red ? game.RedKernel() : game.BlueKernel();
        CGameScreen screen(kernel);
        // The game started before the screen came: the edge it decided shows at once.
        screen.Attach();
        EXPECT_EQ(EdgeCornerNames(), std::vector<std::string>{c.atStart});
        // Named again as a game's start names it (no player: red), the corner keeps one picture.
        kernel.SetEdgePlayer(nullptr);
        screen.Board().RedrawAll();
        EXPECT_EQ(EdgeCornerNames(), std::vector<std::string>{c.atStart});
        const int atStart = EdgeLabelPixelsShown(screen);
        EXPECT_GT(atStart, 80) << "the corner's picture is not on the board";

        blueClaims(game);
        ASSERT_TRUE(game.PlayTurn().InStep());
        EXPECT_EQ(kernel.LocalHasEdge(), !c.red);
        EXPECT_EQ(EdgeCornerNames(), std::vector<std::string>{c.blueHolds});
        EXPECT_GT(EdgeLabelPixelsShown(screen), 80) << "the new picture is not on the board";
        EXPECT_EQ(StateDigestText(game.RedKernel()), headless);
        screen.Detach();
        EXPECT_TRUE(EdgeCornerNames().empty());
    }
}

TEST_F(GameScreenTest, TheWindowShowsTheScreenPicture) {
    CTestWorld world;
    world.PlaceGroup(0, {5, 5}, {Swordsman()});
    CGameScreen screen(world.Kernel());
    screen.Attach();
    ASSERT_TRUE(screen.CreateScreen());
    screen.Board().RedrawAll();
    CDIB shot;
    ASSERT_TRUE(CaptureWindow(&screen, shot, true));
    ASSERT_EQ(shot.GetSize(), CSize(800, 600));
    const CDIB* picture = screen.Board().Map().GetBoardDIB();
    // The 16-bit picture widens to 24 bits in the window: channels agree within one 5-bit step.
    for (CPoint p : {CPoint(1, 1), CPoint(400, 300), SquareToWindow(CPoint(5, 5)), CPoint(120, 80)}) {
        const COLORREF shown = shot.GetPixel(p);
        const COLORREF drawn = picture->GetPixel(p);
        for (int shift : {0, 8, 16})
            EXPECT_LE(std::abs(static_cast<int>((shown >> shift) & 0xFF) -
                               static_cast<int>((drawn >> shift) & 0xFF)),
                      8)
                << p.x << "," << p.y;
    }
    screen.Detach();
}

// The phase lamps of the generated art stand left of the globe: a click on a lamp is never taken for the
// globe, and the globe's picture covers no lamp.
TEST_F(GameScreenTest, ThePhaseLampsEndLeftOfTheGlobe) {
    CTestWorld world;
    CGameScreen screen(world.Kernel());
    screen.Attach();
    ASSERT_TRUE(screen.CreateScreen());
    screen.Board().RedrawAll();
    const CRect lamps = screen.Board().Map().GetPhaseLamps().GetRect();
    ASSERT_GT(lamps.Width(), 7 * 8);
    int globeHits = 0;
    for (int y = lamps.top; y < lamps.bottom; ++y)
        for (int x = lamps.left; x < lamps.right; ++x)
            globeHits += IsGlobeAtWindowPoint(CPoint(x, y));
    EXPECT_EQ(globeHits, 0);
    const CDIB* globe = GetShownBoardArt(kCornerGlobe);
    ASSERT_NE(globe, nullptr);
    CRect overlap;
    EXPECT_FALSE(overlap.IntersectRect(lamps, CRect(kGlobeArtPos, globe->GetSize())));
    screen.Detach();
}

TEST_F(GameScreenTest, ManaPanelShowsTheLocalPool) {
    CTestWorld world;
    CGameScreen screen(world.Kernel());
    screen.Attach();
    CDIB* picture = screen.Board().Map().GetBoardDIB();
    ASSERT_FALSE(picture->IsEmpty());
    world.Red()->GetManaPool().SetCost(1, 7);
    world.Red()->GetManaPool().SetCost(2, -12);
    screen.Presenter().UpdateManaDisplay();
    // The first bar is 53 pixels of picture 43, then picture 49; the second ends in 92 pixels of 44.
    const CDIB* full = GetUIImage(43);
    const CDIB* empty = GetUIImage(49);
    const CDIB* second = GetUIImage(44);
    EXPECT_EQ(picture->GetPixel(CPoint(41 + 10, 11 + 5)), full->GetPixel(CPoint(10, 5)));
    EXPECT_EQ(picture->GetPixel(CPoint(41 + 60, 11 + 5)), empty->GetPixel(CPoint(60 - 53, 5)));
    EXPECT_EQ(picture->GetPixel(CPoint(41 + 100, 37 + 5)), second->GetPixel(CPoint(38, 5)));
    EXPECT_EQ(picture->GetPixel(CPoint(41 + 20, 37 + 5)), empty->GetPixel(CPoint(20, 5)));
    screen.Detach();
}

// While Adriel's Glamour lies on the world, the group bar's world entry shows a terrain's picture; the other
// entries, and the world's once the card is gone, show their own.
TEST_F(GameScreenTest, TheGlamourShowsTheWorldEntryAsATerrain) {
    SGameSpellsScope spells;
    CTestWorld world;
    CGameScreen screen(world.Kernel());
    EXPECT_EQ(screen.Pointer().MapMoveCode(kPlaceWorld), kPlaceWorld);
    TCountedRef<CSpell> glamour(CastSpell(CreateSpellById(548, world.Red()), nullptr, 0));
    ASSERT_NE(glamour.Get(), nullptr);
    EXPECT_EQ(screen.Pointer().MapMoveCode(kPlaceWorld), 6);
    EXPECT_EQ(screen.Pointer().MapMoveCode(kPlaceWhirlpool), kPlaceWhirlpool);
    glamour->Dispel();
    EXPECT_EQ(screen.Pointer().MapMoveCode(kPlaceWorld), kPlaceWorld);
}

// The mouse over a small world: red's keep and group, blue's group.
class ScreenMouseTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        m_world.BuildStructure(0, {8, 8}, kStructureKeep, 1);
        m_group = m_world.PlaceGroup(0, {5, 5}, {Swordsman()});
        m_world.PlaceGroup(1, {3, 5}, {Swordsman()});
        m_world.Kernel().SetOrdersMode(EOrdersMode::Live);
        m_world.Kernel().Turn().SetOrdering(true);
        // Made once the art exists: the screen loads its picture at once.
        m_screen = std::make_unique<CGameScreen>(m_world.Kernel());
        m_screen->Attach();
        m_screen->Board().RedrawAll();
    }
    void TearDown() override {
        if (m_screen)
            m_screen->Detach();
        m_screen.reset();
        GameScreenTest::TearDown();
    }
    CPoint At(CPoint cell) { return SquareToWindow(cell); }
    void Drag(CPoint from, CPoint to) {
        m_screen->OnLButtonDown(plat::MK_LBUTTON, from);
        m_screen->OnMouseMove(plat::MK_LBUTTON, CPoint(from.x + 4, from.y + 1));
        m_screen->OnMouseMove(plat::MK_LBUTTON, to);
        m_screen->OnLButtonUp(0, to);
    }
    COrders& RedOrders() { return m_world.Red()->GetOrders(); }

    CTestWorld m_world;
    std::unique_ptr<CGameScreen> m_screen;
    CGroup* m_group = nullptr;
};

TEST_F(ScreenMouseTest, PlainClickOnAKeepOpensItsPaneButADragEndingThereDoesNot) {
    const CDIB* picture = m_screen->Board().Map().GetBoardDIB();
    const auto before = CopyDIBRect(picture, CRect(0, 0, 800, 600));
    const CPoint keep = At({8, 8});
    m_screen->OnLButtonDown(plat::MK_LBUTTON, keep);
    m_screen->OnMouseMove(plat::MK_LBUTTON, CPoint(keep.x + 2, keep.y + 2));
    m_screen->OnLButtonUp(0, CPoint(keep.x + 2, keep.y + 2));
    EXPECT_EQ(m_screen->Pointer().LastStructureClicked(), m_world.Square(8, 8));
    EXPECT_EQ(m_screen->Pointer().StructurePanesOpened(), 1);
    ASSERT_NE(m_screen->Pointer().GetRightBar(), nullptr);
    EXPECT_TRUE(m_screen->Pointer().GetRightBar()->IsOpen());
    EXPECT_TRUE(m_screen->Pointer().GetRightBar()->IsKeep());
    EXPECT_EQ(GetCurrentPane(), m_screen->Pointer().GetRightBar());
    EXPECT_FALSE(SamePicture(*picture, *before)); // the keep is selected

    // A click beside the pane closes it and starts no press.
    m_screen->OnLButtonDown(plat::MK_LBUTTON, CPoint(300, 100));
    EXPECT_EQ(m_screen->Pointer().GetRightBar(), nullptr);
    EXPECT_EQ(GetCurrentPane(), nullptr);
    EXPECT_FALSE(m_screen->Pointer().Drag().IsArmed());

    // With the keep selected already, opening and closing its pane gives the picture back pixel for pixel.
    const auto selected = CopyDIBRect(picture, CRect(0, 0, 800, 600));
    m_screen->OnLButtonDown(plat::MK_LBUTTON, keep);
    m_screen->OnLButtonUp(0, keep);
    ASSERT_NE(m_screen->Pointer().GetRightBar(), nullptr);
    // The board picture changes only where the board slides under the pane.
    EXPECT_EQ(SamePicture(*picture, *selected), !m_screen->Pointer().GetRightBar()->CoversBoard());
    m_screen->OnLButtonDown(plat::MK_LBUTTON, CPoint(300, 100));
    EXPECT_TRUE(SamePicture(*picture, *selected));

    // A click on a square without a structure, and a drag ending on the keep, open nothing.
    m_screen->OnLButtonDown(0, At({5, 5}));
    m_screen->OnLButtonUp(0, At({5, 5}));
    Drag(At({5, 5}), keep);
    EXPECT_EQ(m_screen->Pointer().StructurePanesOpened(), 2);
    EXPECT_EQ(m_screen->Pointer().GetRightBar(), nullptr);
}

TEST_F(ScreenMouseTest, DraggingTheOwnGroupOrdersItsMove) {
    Drag(At({5, 5}), At({5, 4}));
    EXPECT_TRUE(RedOrders().HasMove(m_group));
    ASSERT_NE(m_group->PeekGroupMove(), nullptr);
    EXPECT_EQ(m_group->PeekGroupMove()->GetToSquare(), m_world.Square(5, 4));
    EXPECT_EQ(m_screen->Board().Map().GetMoveMark(), m_world.Square(5, 5));
    // A double click on the square takes the order back.
    m_screen->OnLButtonDblClk(0, At({5, 5}));
    EXPECT_FALSE(RedOrders().HasMove(m_group));
    EXPECT_EQ(m_group->PeekGroupMove(), nullptr);
}

// A move dragged on the board and one given through the movement services write the same journal records,
// the order and its taking back alike: the replay of a game gives the player's moves again from them.
TEST_F(ScreenMouseTest, ADraggedMoveIsJournalledAsTheServicesJournalIt) {
    auto journal = [](const orbtest::LogCapture& log) {
        std::vector<std::string> moves;
        for (const std::string& line : log.Bodies())
            if (line.rfind(":kernel MOVE", 0) == 0)
                moves.push_back(line);
        return moves;
    };
    std::vector<std::string> given;
    {
        orbtest::LogCapture log(kLogInfo);
        MoveGroupTo(m_group, m_world.Square(5, 4));
        ReturnGroupMove(m_group);
        given = journal(log);
    }
    ASSERT_EQ(given.size(), 2u);
    orbtest::LogCapture log(kLogInfo);
    Drag(At({5, 5}), At({5, 4}));
    ASSERT_TRUE(RedOrders().HasMove(m_group));
    m_screen->OnLButtonDblClk(0, At({5, 5}));
    EXPECT_FALSE(RedOrders().HasMove(m_group));
    EXPECT_EQ(journal(log), given);
}

TEST_F(ScreenMouseTest, TheOpponentsGroupNeverDrags) {
    Drag(At({3, 5}), At({3, 4}));
    EXPECT_EQ(RedOrders().CountMoves(), 0);
    EXPECT_FALSE(m_screen->Pointer().HasMouseCapture());
}

TEST_F(ScreenMouseTest, WhileOrdersCannotChangeLeftClicksDoNothing) {
    m_world.Kernel().Turn().SetOrdering(false);
    m_world.Kernel().SetStateFlags(kKernelExecuting);
    Drag(At({5, 5}), At({5, 4}));
    EXPECT_EQ(RedOrders().CountMoves(), 0);
    EXPECT_EQ(m_screen->Board().Map().GetSelectedSquare(), nullptr);
    EXPECT_FALSE(m_screen->Pointer().HasMouseCapture());
}

TEST_F(ScreenMouseTest, RightClicksDragInThreeSteps) {
    // Ctrl on the source, plain on the destination, Shift on the destination.
    m_screen->OnRButtonDown(plat::MK_CONTROL, At({5, 5}));
    EXPECT_FALSE(m_screen->Pointer().HasMouseCapture());
    m_screen->OnRButtonDown(0, At({5, 4}));
    EXPECT_TRUE(m_screen->Pointer().Drag().IsDragging());
    m_screen->OnRButtonDown(plat::MK_SHIFT, At({5, 4}));
    EXPECT_TRUE(RedOrders().HasMove(m_group));
    EXPECT_FALSE(m_screen->Pointer().Drag().IsArmed());

    // Ctrl then directly Shift: no drag image appeared, nothing drops.
    m_group->CancelMove();
    RedOrders().RemoveMove(m_group);
    m_screen->OnRButtonDown(plat::MK_CONTROL, At({5, 5}));
    m_screen->OnRButtonDown(plat::MK_SHIFT, At({5, 4}));
    EXPECT_FALSE(RedOrders().HasMove(m_group));
}

// The keep's pane shows a button per novice; what the structure does to its novices while the pane is open
// reaches the buttons, and a structure that goes takes its pane with it.
TEST_F(ScreenMouseTest, TheKeepPaneFollowsItsNovices) {
    CRecruitFactory* keep = m_world.Square(8, 8)->GetStructure();
    ASSERT_NE(keep, nullptr);
    keep->AddNovices(3, m_world.Red()->GetHouseMask(), false);
    m_screen->OnLButtonDown(plat::MK_LBUTTON, At({8, 8}));
    m_screen->OnLButtonUp(0, At({8, 8}));
    ASSERT_NE(m_screen->Pointer().GetRightBar(), nullptr);
    const CNoviceButtons& novices = m_screen->Pointer().Novices();
    ASSERT_EQ(novices.Size(), 3u);
    const CDIB* pane = m_screen->Pointer().GetRightBar()->GetImage();
    ASSERT_NE(pane, nullptr);
    const CPoint origin = m_screen->Pointer().GetRightBar()->GetRectTopLeft();
    const CPoint inButton(10, 5);
    EXPECT_EQ(pane->GetPixel(novices.At(0)->GetPosition() - origin + inButton),
              novices.At(0)->GetPicture()->GetPixel(inButton));

    // Dragged onto the archer target through the screen: trained, and the pane shows the button's new look.
    const CPoint archer = RecruitTargetOf(2)->GetRect()->CenterPoint();
    m_screen->OnLButtonDown(plat::MK_LBUTTON, novices.At(0)->GetRect().CenterPoint());
    m_screen->OnMouseMove(plat::MK_LBUTTON, archer);
    m_screen->OnLButtonUp(0, archer);
    ASSERT_NE(novices.At(0)->GetRecruitOrder(), nullptr);
    EXPECT_EQ(novices.At(0)->GetRecruitOrder()->GetMinionType(), 2);
    EXPECT_EQ(m_world.Red()->GetTrainingOrders().CountPending(), 1);
    EXPECT_EQ(pane->GetPixel(novices.At(0)->GetPosition() - origin + inButton),
              novices.At(0)->GetPicture()->GetPixel(inButton));
    EXPECT_NE(m_screen->Pointer().GetRightBar(), nullptr) << "a press in the pane keeps it open";

    // The trained novice leaves when the turn is carried out: its button goes, the others stay.
    CNovice* second = keep->GetNoviceAt(1);
    keep->CommitTrainees();
    ASSERT_EQ(novices.Size(), 2u);
    EXPECT_EQ(novices.At(0)->GetNovice(), second);
    EXPECT_FALSE(novices.At(0)->IsAssigned());

    // While the orders cannot change a press only shows the refusal.
    m_world.Kernel().Turn().SetOrdering(false);
    m_screen->OnLButtonDown(plat::MK_LBUTTON, novices.At(0)->GetRect().CenterPoint());
    m_screen->OnLButtonUp(0, archer);
    EXPECT_FALSE(novices.At(0)->IsAssigned());
    EXPECT_EQ(keep->CountFreeNovices(), 2);
    m_world.Kernel().Turn().SetOrdering(true);

    // A town that goes while its pane is open takes the pane and the buttons with it.
    m_screen->OnLButtonDown(plat::MK_LBUTTON, CPoint(300, 300));
    CTestStructure* town = m_world.BuildStructure(0, {6, 3}, kStructureTown);
    town->AddNovices(2, m_world.Red()->GetHouseMask(), false);
    ASSERT_TRUE(BoardViewRect().PtInRect(At({6, 3})));
    m_screen->OnLButtonDown(plat::MK_LBUTTON, At({6, 3}));
    m_screen->OnLButtonUp(0, At({6, 3}));
    ASSERT_NE(m_screen->Pointer().GetRightBar(), nullptr);
    EXPECT_FALSE(m_screen->Pointer().GetRightBar()->IsKeep());
    ASSERT_EQ(novices.Size(), 2u);
    EXPECT_EQ(novices.GetFactory(), town);
    m_world.Square(6, 3)->RemoveStructure(true);
    EXPECT_EQ(m_screen->Pointer().GetRightBar(), nullptr);
    EXPECT_EQ(novices.Size(), 0u);
    EXPECT_EQ(novices.GetFactory(), nullptr);
}

// A structure's pane over the right of the board leaves the structure in sight: a keep or a town clear of
// the pane's place keeps its place (the board does not slide it half off its left edge), one standing under
// the pane's place slides out from under it, whole. Every place of the board where the structure stands
// whole in the board view.
TEST_F(ScreenMouseTest, AStructuresPaneLeavesTheStructureInSight) {
    int slid = 0;
    int stayed = 0;
    for (const bool keep : {true, false})
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int half = keep ? kTileSize.cx : kTileSize.cx / 2;
                CSquare* square = m_world.Square(x, y);
                if (!square || square->HasStructure() || square->GetGroup())
                    continue;
                const CPoint at = SquareToWindow(square->GetLocalViewPos());
                const int before = at.x;
                const CRect pane = RecruitPaneRect();
                const bool clear = before + half <= pane.left;
                if (!kBoardViewRect.PtInRect(at) || before - half < kBoardViewRect.left ||
                    before + half > kBoardViewRect.right || (!clear && before < pane.left))
                    continue;
                SCOPED_TRACE(testing::Message() << (keep ? "keep" : "town") << " at " << x << "," << y);
                ASSERT_NE(m_world.BuildStructure(1, {x, y}, keep ? kStructureKeep : kStructureTown), nullptr);
                m_screen->Pointer().OpenRightBar(square);
                ASSERT_NE(m_screen->Pointer().GetRightBar(), nullptr);
                const int after = SquareToWindow(square->GetLocalViewPos()).x;
                if (clear) {
                    EXPECT_EQ(after, before) << "clear of the pane, it stays";
                    ++stayed;
                } else {
                    EXPECT_GE(after - half, kBoardViewRect.left) << "whole";
                    EXPECT_LE(after + half, pane.left) << "out from under the pane";
                    ++slid;
                }
                m_screen->Pointer().CloseRightBar();
                square->RemoveStructure(true);
            }
    EXPECT_GT(slid, 0);
    EXPECT_GT(stayed, 0);
}

// Each structure's pane shows the structure's own picture and its title; one that is not the player's shows
// its owner's banner at its foot (the opponent's with its label); the player's keep shows its house's two
// mana buttons and the player's town the mana it makes, which it keeps only while the pane is open.
TEST_F(ScreenMouseTest, EachStructurePaneShowsItsPictureTitleAndOwner) {
    ASSERT_EQ(PreloadUIImages(kBillboardsImage, 195), 0);
    m_world.Red()->SetHouse(kHouseWar);
    m_world.Blue()->SetHouse(kHouseMind);
    CKeep* redKeep = m_world.Square(4, 8)->CreateKeep(0);
    CKeep* blueKeep = m_world.Square(3, 2)->CreateKeep(1);
    CTown* redTown = m_world.Square(6, 3)->CreateTown(0);
    CTown* blueTown = m_world.Square(10, 6)->CreateTown(1);
    CTown* neutralTown = m_world.Square(9, 4)->CreateTown(2);
    ASSERT_TRUE(redKeep && blueKeep && redTown && blueTown && neutralTown);
    redTown->ChooseManaKind(kManaWill);
    redTown->AddBasicMana(kManaOrder, 1);
    const CDIB* billboards = GetUIImage(kBillboardsImage);
    ASSERT_NE(billboards, nullptr);
    struct Case {
        const char* name;
        CRecruitFactory* structure;
        int relation; // 1 the player's, 2 the opponent's, 4 neutral
    };
    const Case cases[] = {{"red keep", redKeep, 1},
                          {"blue keep", blueKeep, 2},
                          {"red town", redTown, 1},
                          {"blue town", blueTown, 2},
                          {"neutral town", neutralTown, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_screen->Pointer().OpenRightBar(c.structure->GetSquare());
        ASSERT_NE(m_screen->Pointer().GetRightBar(), nullptr);
        const CDIB* pane = m_screen->Pointer().GetRightBar()->GetImage();
        const CDIB* background = m_screen->Pointer().GetRightBar()->LoadArt();
        ASSERT_TRUE(pane && background);
        auto shows = [&](CPoint at, const CDIB* from, CPoint source) {
            return pane->GetPixel(at) == from->GetPixel(source);
        };
        const CDIB* picture = GetUIImage(c.structure->GetPaneArtIndex());
        ASSERT_NE(picture, nullptr);
        const CPoint inPicture(100, 90);
        EXPECT_TRUE(
            shows(TrainingPaneTextPos() + inPicture, picture, c.structure->GetPaneOrigin() + inPicture));
        const SPaneStrip title = c.structure->GetPaneArt(pane->Width());
        ASSERT_FALSE(title.IsEmpty());
        for (CPoint in : {CPoint(2, 2), CPoint(title.size.cx / 2, title.size.cy / 2)})
            EXPECT_TRUE(shows(title.at + in, billboards, title.from + in)) << "title " << in.x << "," << in.y;
        const CPoint banner(3, pane->Height() - 80);
        const CPoint inBanner(114, 47);
        EXPECT_TRUE(shows(banner + inBanner, c.relation == 1 ? background : billboards,
                          c.relation == 1 ? banner + inBanner : c.structure->GetBannerSource() + inBanner));
        const SPaneStrip label = c.structure->GetPaneRect();
        const CPoint inLabel(label.size.cx / 2, label.size.cy / 2);
        EXPECT_EQ(shows(banner + label.at + inLabel, billboards, label.from + inLabel), c.relation == 2);
        if (c.structure == redKeep) {
            for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1) {
                const CPoint at = GetKeepManaButtonPlace(kind) + CPoint(15, 14);
                const int image = redKeep->GetManaButtonImage(kind);
                const bool houses =
                    kind == redKeep->GetFirstManaKind() || kind == redKeep->GetSecondManaKind();
                EXPECT_EQ(image != 0, houses) << kind;
                EXPECT_TRUE(image ? shows(at, GetUIImage(image), CPoint(15, 14)) : shows(at, background, at))
                    << "mana button " << kind;
            }
        }
        auto* town = dynamic_cast<CTown*>(c.structure);
        if (town && c.relation == 1) {
            ASSERT_NE(town->GetManaDisplay(), nullptr);
            EXPECT_EQ(town->GetManaDisplay()->GetCost(kManaOrder), 1);
            EXPECT_EQ(town->GetManaDisplay()->GetCost(kManaWill), 1);
            // Order comes first, from the display's corner.
            const CPoint inPip(9, 9);
            EXPECT_TRUE(
                shows(kTownCostPos + inPip, billboards, CPoint(kManaPipColumn, ManaPipRow(1)) + inPip));
        } else if (town) {
            EXPECT_EQ(town->GetManaDisplay(), nullptr);
        }
        m_screen->Dialogs().OnCloseTown();
        EXPECT_EQ(m_screen->Pointer().GetRightBar(), nullptr);
        EXPECT_FALSE(c.structure->IsShown());
        if (town) {
            EXPECT_EQ(town->GetManaDisplay(), nullptr);
        }
    }
}

// A novice press shows its cursor while the button is held (the refusal too, while the orders cannot
// change); a move after the release brings the arrow back.
TEST_F(ScreenMouseTest, ANovicePressShowsItsCursorUntilTheButtonIsReleased) {
    CRecruitFactory* keep = m_world.Square(8, 8)->GetStructure();
    ASSERT_NE(keep, nullptr);
    keep->AddNovices(2, m_world.Red()->GetHouseMask(), false);
    m_screen->OnLButtonDown(plat::MK_LBUTTON, At({8, 8}));
    m_screen->OnLButtonUp(0, At({8, 8}));
    ASSERT_NE(m_screen->Pointer().GetRightBar(), nullptr);
    const CNoviceButtons& novices = m_screen->Pointer().Novices();
    ASSERT_EQ(novices.Size(), 2u);
    const CPoint button = novices.At(0)->GetRect().CenterPoint();
    const CPoint away = button + CPoint(0, -120);
    struct Case {
        bool ordering;
        int pressed; // the cursor while held
    };
    for (const Case c : {Case{true, 424}, Case{false, 436}}) {
        m_world.Kernel().Turn().SetOrdering(c.ordering);
        EXPECT_EQ(m_screen->Pointer().GetDragCursor(), 0);
        m_screen->OnLButtonDown(plat::MK_LBUTTON, button);
        EXPECT_EQ(m_screen->Pointer().GetDragCursor(), c.pressed);
        m_screen->OnMouseMove(plat::MK_LBUTTON, away);
        EXPECT_EQ(m_screen->Pointer().GetDragCursor(), c.pressed);
        m_screen->OnLButtonUp(0, away);
        EXPECT_EQ(m_screen->Pointer().GetDragCursor(), c.pressed);
        m_screen->OnMouseMove(0, away);
        EXPECT_EQ(m_screen->Pointer().GetDragCursor(), 0);
    }
    m_world.Kernel().Turn().SetOrdering(true);
}

TEST_F(ScreenMouseTest, ChatLinesReachTheDisplayAndTheOpponent) {
    m_screen->Chat().Router().SendTypedLine("Red", "hi");
    ASSERT_EQ(m_screen->Chat().ChatSent().size(), 1u);
    EXPECT_EQ(m_screen->Chat().ChatSent()[0], "Red: hi");
    ASSERT_FALSE(m_screen->Chat().ChatShown().empty());
    EXPECT_EQ(m_screen->Chat().ChatShown().back().text, "hi");
    EXPECT_TRUE(m_screen->Presenter().SoundsPlayed().empty());
    m_screen->Presenter().ShowMessage("Quenz", "boo", 4, 0);
    EXPECT_EQ(m_screen->Presenter().SoundsPlayed(), std::vector<int>{4});
    // Each side's lines read on the display's black: blue's too.
    for (int side : {0, 1}) {
        m_screen->Chat().Router().DisplayChat("Speaker", "line", side + 1);
        EXPECT_GE(ContrastRatio(m_screen->Chat().ChatShown().back().colour, kGameChatBackground), 4.5)
            << side;
    }
}

// The game's sounds (the opponent's chat, the kernel's fanfare, a blow in combat) reach the sound table,
// which logs each one it is asked for while the sound option is on; with it off the table stays silent.
TEST_F(ScreenMouseTest, GameSoundsPlayThroughTheSoundTable) {
    orbtest::LogCapture log;
    IKSUI& ui = m_screen->Presenter();
    struct Case {
        bool soundOn;
        std::function<void()> act;
        int sound;
        const char* line; // nullptr: the table logs nothing
    };
    const Case cases[] = {
        {true, [&] { m_screen->Presenter().ShowMessage("Blue", "hello", 4, 0); }, 3, "Sound 3 chat_tata.wav"},
        {true, [&] { m_screen->Presenter().ShowMessage("Quenz", "boo", 4, 0); }, 4,
         "Sound 4 chat_monkey_chitter.wav"},
        {true, [&] { ui.PlayGameSound(8); }, 8, "Sound 8 fanfare.wav"},
        {true, [&] { m_group->GetMinionAt(0)->PlayAttackSound(1); }, 17, "Sound 17 hand_hit.wav"},
        {false, [&] { ui.PlayGameSound(2); }, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        ASSERT_TRUE(SetOptionsOptionFlag("Sound", c.soundOn));
        const size_t logged = log.Text().size();
        c.act();
        ASSERT_FALSE(m_screen->Presenter().SoundsPlayed().empty());
        EXPECT_EQ(m_screen->Presenter().SoundsPlayed().back(), c.sound);
        const std::string added = log.Text().substr(logged);
        if (c.line)
            EXPECT_NE(added.find(c.line), std::string::npos) << added;
        else
            EXPECT_EQ(added.find("Sound "), std::string::npos) << added;
    }
    ASSERT_TRUE(SetOptionsOptionFlag("Sound", false));
}

} // namespace

namespace {

// The first of the local player's groups with a free playable square beside it, and that square.
std::pair<CGroup*, CSquare*> MovableGroup(CMageDlg& kernel) {
    CPlayer* local = kernel.GetLocalPlayer();
    for (YDNode<CGroup>* n = local->GetGroups(); n; n = n->GetNext()) {
        CGroup* group = n->GetValue();
        const CPoint cell = group->GetSquare()->GetLocalViewPos();
        for (CPoint step : {CPoint(0, -1), CPoint(-1, 0), CPoint(1, 0), CPoint(0, 1)}) {
            CSquare* next = kernel.GetSquareAtLocal(cell + step);
            if (next && !next->GetGroup() && !next->HasStructure() &&
                BoardViewRect().PtInRect(SquareToWindow(cell + step)))
                return {group, next};
        }
    }
    return {nullptr, nullptr};
}

// Opens the local keep's pane with a plain click, drags its first idle novice onto the swordsman target and
// closes the pane again. The recruit trained, or null when the keep has no idle novice in sight.
YDCreature* TrainAtKeep(CGameScreen& screen, CMageDlg& kernel) {
    CRecruitFactory* keep = kernel.GetLocalPlayer()->GetKeep();
    CSquare* square = keep ? keep->GetSquare() : nullptr;
    if (!square || keep->CountFreeNovices() == 0)
        return nullptr;
    if (CGroup* there = square->GetGroup(); there && there->GetController() != kernel.GetLocalPlayer())
        return nullptr;
    const CPoint at = SquareToWindow(square->GetLocalViewPos());
    if (!BoardViewRect().PtInRect(at))
        return nullptr;
    screen.OnLButtonDown(plat::MK_LBUTTON, at);
    screen.OnLButtonUp(0, at);
    EXPECT_NE(screen.Pointer().GetRightBar(), nullptr);
    CNoviceButton* button = screen.Pointer().Novices().FindFreeNoviceButton(0);
    EXPECT_NE(button, nullptr);
    if (!button)
        return nullptr;
    const int trainees = kernel.GetLocalPlayer()->GetTrainingOrders().CountPending();
    const CPoint from = button->GetRect().CenterPoint();
    const CPoint to = RecruitTargetOf(1)->GetRect()->CenterPoint();
    screen.OnLButtonDown(plat::MK_LBUTTON, from);
    EXPECT_TRUE(button->IsMarked());
    screen.OnMouseMove(plat::MK_LBUTTON, to);
    screen.OnLButtonUp(0, to);
    YDCreature* recruit = button->GetRecruitOrder();
    EXPECT_NE(recruit, nullptr);
    EXPECT_EQ(kernel.GetLocalPlayer()->GetTrainingOrders().CountPending(), trainees + (recruit ? 1 : 0));
    // A click on the board beside the pane closes it.
    screen.OnLButtonDown(plat::MK_LBUTTON, CPoint(300, 300));
    screen.OnLButtonUp(0, CPoint(300, 300));
    EXPECT_EQ(screen.Pointer().GetRightBar(), nullptr);
    return recruit;
}

} // namespace

// The clock's hurry: level 1 while ordering sends a notice, level 2 ends the orders as the button does.
TEST_F(GameScreenTest, RaisingTheWaitStateWhileOrderingNoticesOrSubmits) {
    CLockstepGame game(11);
    CGameScreen screen(game.RedKernel());
    screen.Attach();
    CMageDlg& red = game.RedKernel();
    ASSERT_TRUE(red.Turn().IsOrdering());
    const int turn = red.Turn().Number();
    screen.Dialogs().RaiseWaitState(1);
    EXPECT_EQ(screen.Dialogs().GameMessagesSent(), std::vector<std::string>{"25 1 Set(EXC)"});
    EXPECT_TRUE(red.Turn().IsOrdering());
    EXPECT_EQ(red.Turn().Clocks().GetWaitState(), 0);
    screen.Dialogs().RaiseWaitState(2);
    EXPECT_FALSE(red.Turn().IsOrdering());
    EXPECT_EQ(red.Turn().Clocks().GetWaitState(), 0);
    // The orders went: once blue's are in too, the turn is carried out.
    COrdersDriver(5).PlayTurn(game.BlueKernel());
    game.Settle();
    EXPECT_EQ(red.Turn().Number(), turn + 1);
    EXPECT_EQ(StateDigest(red), StateDigest(game.BlueKernel()));
    screen.Detach();
}

// A card of red's hand that the mouse can drop where its verdict allows it: the card's button and the window
// point of the drop. Null when no card of the hand can be cast anywhere on the visible board now.
struct SCardDrop {
    CSpell* spell = nullptr;
    CSpellButton* button = nullptr;
    CPoint at;
};

SCardDrop CastableCard(CGameScreen& screen, CMageDlg& kernel) {
    CHand& hand = kernel.Cards().Hand();
    for (int slot = 0; slot < CHand::kSize; ++slot) {
        CSpell* spell = hand.GetAt(slot);
        CSpellButton* button = spell ? screen.Pointer().CardButtonOf(spell) : nullptr;
        if (!button || spell->IsPublished())
            continue;
        for (SBoardCursor cursor(kernel.GetBoard(), kernel.IsLocalRed()); cursor.Next();) {
            const CPoint at = SquareToWindow((*cursor)->GetLocalViewPos());
            if (!BoardViewRect().PtInRect(at))
                continue;
            CSpellTarget* target = screen.Pointer().SpellTargetAt(at, spell);
            // A minion card over a group would ask which minion: the mouse takes lone minions only.
            const bool asks = spell->GetTargetType() <= 3 && dynamic_cast<CGroup*>(target);
            if (target && !asks && JudgeCast(spell, target).Allowed())
                return {spell, button, at};
        }
    }
    return {};
}

// Red plays with the mouse through the screen, blue with the orders driver: each turn red drops a card of its
// hand onto the board where it may, drags a group one square and ends the turn; the turn goes on and both
// sides stay in step.
TEST_F(GameScreenTest, AScriptedMouseSessionPlaysSeveralTurns) {
    CLockstepGame game(7);
    CGameScreen screen(game.RedKernel());
    screen.Attach();
    screen.Board().RedrawAll();
    COrdersDriver blue(99);
    int cardsCast = 0;
    int trained = 0;
    for (int turn = 0; turn < 6; ++turn) {
        CMageDlg& red = game.RedKernel();
        ASSERT_TRUE(red.CanLocalAct()) << "turn " << turn;
        const int before = red.Turn().Number();
        // The hand's cards stand in the hand bar.
        for (int slot = 0; slot < CHand::kSize; ++slot)
            if (CSpell* card = red.Cards().Hand().GetAt(slot)) {
                ASSERT_NE(screen.Pointer().CardButtonOf(card), nullptr)
                    << "turn " << turn << ", slot " << slot;
                EXPECT_EQ(screen.Pointer().CardButtonOf(card)->GetPosition(), GetHandCardPos(slot));
            }
        if (SCardDrop drop = CastableCard(screen, red); drop.spell) {
            const CPoint from = drop.button->GetRect().CenterPoint();
            screen.OnLButtonDown(plat::MK_LBUTTON, from);
            screen.OnMouseMove(plat::MK_LBUTTON, CPoint(from.x, from.y + 30));
            screen.OnMouseMove(plat::MK_LBUTTON, drop.at);
            screen.OnLButtonUp(0, drop.at);
            EXPECT_TRUE(red.GetLocalPlayer()->GetOrders().HasPotent(drop.spell)) << "turn " << turn;
            EXPECT_TRUE(drop.spell->IsPublished());
            EXPECT_EQ(CSpellButton::GetDragged(), nullptr);
            cardsCast += red.GetLocalPlayer()->GetOrders().HasPotent(drop.spell) ? 1 : 0;
        }
        auto [group, target] = MovableGroup(red);
        ASSERT_NE(group, nullptr);
        const CPoint from = SquareToWindow(group->GetSquare()->GetLocalViewPos());
        const CPoint to = SquareToWindow(target->GetLocalViewPos());
        screen.OnLButtonDown(plat::MK_LBUTTON, from);
        screen.OnMouseMove(plat::MK_LBUTTON, CPoint(from.x + 5, from.y));
        screen.OnMouseMove(plat::MK_LBUTTON, to);
        screen.OnLButtonUp(0, to);
        EXPECT_TRUE(red.GetLocalPlayer()->GetOrders().HasMove(group)) << "turn " << turn;
        trained += TrainAtKeep(screen, red) ? 1 : 0;
        screen.Dialogs().OnEndTurn();
        EXPECT_FALSE(red.Turn().IsOrdering());
        blue.PlayTurn(game.BlueKernel());
        game.Settle();
        EXPECT_EQ(red.Turn().Number(), before + 1);
        EXPECT_EQ(StateDigest(red), StateDigest(game.BlueKernel())) << game.DigestDifference();
        screen.Board().RedrawAll();
    }
    EXPECT_GT(cardsCast, 0);
    // Recruits trained through the novice buttons travelled with the orders (the digests above agree).
    EXPECT_GT(trained, 0);
    screen.Detach();
}

// A card dragged while the orders close is released without being cast (the drag ends all the same).
TEST_F(GameScreenTest, ACardReleasedAfterTheOrdersCloseIsNotCast) {
    CLockstepGame game(7);
    CGameScreen screen(game.RedKernel());
    screen.Attach();
    screen.Board().RedrawAll();
    CMageDlg& red = game.RedKernel();
    SCardDrop drop = CastableCard(screen, red);
    ASSERT_NE(drop.spell, nullptr);
    const CPoint from = drop.button->GetRect().CenterPoint();
    screen.OnLButtonDown(plat::MK_LBUTTON, from);
    screen.OnMouseMove(plat::MK_LBUTTON, drop.at);
    EXPECT_EQ(CSpellButton::GetDragged(), drop.button);
    red.Turn().SetOrdering(false);
    red.SetStateFlags(kKernelExecuting);
    ASSERT_FALSE(red.CanLocalAct());
    screen.OnLButtonUp(0, drop.at);
    EXPECT_EQ(CSpellButton::GetDragged(), nullptr);
    EXPECT_FALSE(drop.spell->IsPublished());
    EXPECT_FALSE(red.GetLocalPlayer()->GetOrders().HasPotent(drop.spell));
    EXPECT_FALSE(screen.Pointer().HasMouseCapture());
    red.SetStateFlags(0);
    screen.Detach();
}

// A card refused for want of mana, then a group dragged: neither leaves the mouse held by the screen, and the
// end-turn button ends the turn at once.
TEST_F(GameScreenTest, ARefusedCardDropThenAGroupDragLeaveTheEndTurnButtonWorking) {
    CLockstepGame game(7);
    CMageDlg& red = game.RedKernel();
    CGameScreen screen(red);
    screen.Attach();
    ASSERT_TRUE(screen.CreateScreen());
    screen.Board().RedrawAll();
    // A card the mouse could cast, now dearer than the pool: its drop is refused for want of mana.
    SCardDrop drop = CastableCard(screen, red);
    ASSERT_NE(drop.spell, nullptr);
    CPlayer* local = red.GetLocalPlayer();
    drop.spell->GetMutableCost().SetForHouse(local->GetHouse(), 99, 99, -1);
    ASSERT_FALSE(local->CanAffordSpell(drop.spell));
    EXPECT_EQ(JudgeCast(drop.spell, screen.Pointer().SpellTargetAt(drop.at, drop.spell)).code,
              ECastVerdict::CannotPay);

    const CPoint from = drop.button->GetRect().CenterPoint();
    screen.OnLButtonDown(plat::MK_LBUTTON, from);
    EXPECT_TRUE(screen.Pointer().HasMouseCapture());
    EXPECT_EQ(plat::Window::GetCapture(), &screen);
    screen.OnMouseMove(plat::MK_LBUTTON, CPoint(from.x, from.y + 30));
    screen.OnMouseMove(plat::MK_LBUTTON, drop.at);
    screen.OnLButtonUp(0, drop.at);
    EXPECT_FALSE(local->GetOrders().HasPotent(drop.spell));
    EXPECT_FALSE(drop.spell->IsPublished());
    EXPECT_EQ(CSpellButton::GetDragged(), nullptr);
    EXPECT_FALSE(screen.Pointer().HasMouseCapture());
    EXPECT_EQ(plat::Window::GetCapture(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    auto [group, target] = MovableGroup(red);
    ASSERT_NE(group, nullptr);
    const CPoint start = SquareToWindow(group->GetSquare()->GetLocalViewPos());
    const CPoint end = SquareToWindow(target->GetLocalViewPos());
    screen.OnLButtonDown(plat::MK_LBUTTON, start);
    EXPECT_EQ(plat::Window::GetCapture(), &screen);
    screen.OnMouseMove(plat::MK_LBUTTON, CPoint(start.x + 5, start.y));
    screen.OnMouseMove(plat::MK_LBUTTON, end);
    screen.OnLButtonUp(0, end);
    screen.OnMouseMove(0, end);
    EXPECT_TRUE(local->GetOrders().HasMove(group));
    EXPECT_NE(group->GetSquare()->GetMoveArrowBits(), 0u) << "the planned move shows its arrow";
    EXPECT_FALSE(screen.Pointer().HasMouseCapture());
    EXPECT_EQ(plat::Window::GetCapture(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(screen.Pointer().Drag().IsArmed());
    EXPECT_EQ(screen.Dialogs().Popups().CurrentPopup(), nullptr);

    CBitmapButton* endTurn = screen.Dialogs().GetEndTurnButton();
    ASSERT_NE(endTurn, nullptr);
    EXPECT_TRUE(endTurn->IsWindowEnabled());
    EXPECT_TRUE(endTurn->IsWindowVisible());
    ASSERT_TRUE(red.Turn().IsOrdering());
    screen.SendMessage(plat::WM_COMMAND,
                       plat::MAKEWPARAM(static_cast<uint16_t>(kEndTurnButton), plat::BN_CLICKED), 0);
    EXPECT_FALSE(red.Turn().IsOrdering());
    EXPECT_FALSE(endTurn->IsWindowEnabled());
    // The player is told what the game waits for, once.
    const auto waiting = [&screen] {
        return std::count_if(
            screen.Chat().ChatShown().begin(), screen.Chat().ChatShown().end(),
            [](const CScreenChat::SChatShown& line) { return line.speaker == kWaitingForOpponent; });
    };
    EXPECT_EQ(waiting(), 1);
    screen.Dialogs().OnEndTurn();
    EXPECT_EQ(waiting(), 1);
    screen.Detach();
}

// The chat's "waiting for the opponent" line speaks of the turn whose orders are in: once the next turn's
// orders open, that turn's line stands below it.
TEST_F(GameScreenTest, TheWaitingLineIsFollowedByTheNextTurnsLine) {
    CLockstepGame game(7);
    CMageDlg& red = game.RedKernel();
    CGameScreen screen(red);
    screen.Attach();
    ASSERT_TRUE(screen.CreateScreen());
    COrdersDriver blue(99);
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(red.CanLocalAct());
        const int before = red.Turn().Number();
        screen.Dialogs().OnEndTurn();
        ASSERT_FALSE(screen.Chat().ChatShown().empty());
        EXPECT_EQ(screen.Chat().ChatShown().back().speaker, kWaitingForOpponent);
        blue.PlayTurn(game.BlueKernel());
        game.Settle();
        ASSERT_EQ(red.Turn().Number(), before + 1);
        ASSERT_TRUE(red.Turn().IsOrdering());
        EXPECT_EQ(screen.Chat().ChatShown().back().text, TurnDelimiterText(before + 1));
    }
    screen.Detach();
}

// The screen's clock texts stand in for the kernel's clocks while it is attached: the kernel's set-up shows
// them, the opponent's orders start ours, a grace running out ends our orders, and the turn counter follows.
TEST_F(GameScreenTest, TheClockTextsAreTheGamesClocksWhileTheScreenIsAttached) {
    CLockstepGame game(13, 4);
    CMageDlg& red = game.RedKernel();
    CGameScreen screen(red);
    screen.Attach();
    ASSERT_TRUE(screen.CreateScreen());
    EXPECT_EQ(&red.Turn().Clocks().GetTwoClock(), static_cast<ITwoClock*>(&screen.Dialogs().Clocks()));
    std::unique_ptr<MV::BChallengeClock> grace = MV::CreateClock(MV::kClockGrace);
    grace->StoreTime(3);
    for (CMageDlg* kernel : {&red, &game.BlueKernel()}) {
        kernel->Turn().SetupClocks(grace.get());
        kernel->Turn().Clocks().StartLocalClock();
    }
    CClockText* local = screen.Dialogs().Clocks().GetClock(kLocalSide);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->GetWindowText(), "00:03 " + red.GetLocalPlayer()->GetName());
    EXPECT_TRUE(local->IsWindowVisible());
    EXPECT_FALSE(screen.Dialogs().Clocks().IsRunning(kLocalSide));

    game.BlueKernel().Turn().EndTurn();
    game.Settle();
    EXPECT_TRUE(screen.Dialogs().Clocks().IsRunning(kLocalSide)) << "blue waits for red";
    EXPECT_EQ(screen.Dialogs().GameMessagesSent(), std::vector<std::string>{"25 1 Set(EXC)"});
    const int turn = red.Turn().Number();
    for (int second = 0; second < 3; ++second)
        screen.Presenter().ClockTextOp(0);
    EXPECT_FALSE(red.Turn().IsOrdering()) << "the grace ran out";
    game.Settle();
    EXPECT_EQ(red.Turn().Number(), turn + 1);
    EXPECT_EQ(screen.Dialogs().TurnCounter().GetWindowText(), FormatTurnText(turn + 1));
    EXPECT_EQ(screen.Dialogs().Clocks().GetShownSeconds(kLocalSide), 3) << "a new turn's grace";
    EXPECT_EQ(screen.Dialogs().Clocks().GetShownSeconds(kRemoteSide), 3) << "blue's reading";

    screen.Detach();
    EXPECT_NE(&red.Turn().Clocks().GetTwoClock(), static_cast<ITwoClock*>(&screen.Dialogs().Clocks()));
    EXPECT_EQ(red.Turn().Clocks().GetTwoClock().GetShownSeconds(kLocalSide), 0)
        << "the kernel's own clocks again";
}

// The chess clock's end concedes through the screen's popups; the kernel sends the concession.
TEST_F(GameScreenTest, AChessClockRunningOutConcedesTheGame) {
    CLockstepGame game(17, 4);
    CMageDlg& red = game.RedKernel();
    CGameScreen screen(red);
    screen.Attach();
    ASSERT_TRUE(screen.CreateScreen());
    std::unique_ptr<MV::BChallengeClock> chess = MV::CreateClock(MV::kClockChess);
    chess->StoreTime(2);
    chess->StoreBonus(5);
    red.Turn().SetupClocks(chess.get());
    red.Turn().Clocks().StartLocalClock();
    game.BlueKernel().Turn().EndTurn();
    game.Settle();
    screen.Presenter().ClockTextOp(0);
    screen.Presenter().ClockTextOp(0);
    game.Settle();
    EXPECT_EQ(red.Turn().GetGameResult(), 42);
    EXPECT_EQ(game.BlueKernel().Turn().GetOpponentResult(), 42);
    EXPECT_TRUE(game.BlueKernel().Turn().IsGameOver());
    screen.Detach();
}

// The game's start loads the whole interface table: the generated art must hold every entry, or the player
// meets a missing-picture box at every game.
TEST(GameArtTest, TheGeneratedArtHoldsTheWholeInterfaceTable) {
    orbtest::EnsureTestApp();
    orbtest::DataEnv env;
    plat::ScriptedPresenter boxes;
    plat::PresenterScope scope{boxes};
    const std::string home = orbtest::SetUpGameHome(env);
    ASSERT_FALSE(home.empty());
    ASSERT_TRUE(orbtest::LoadGeneratedArt(home, {"bin/"}, {}));
    EXPECT_EQ(PreloadGameUIImages(), 0);
    orbtest::FailOnBoxes(boxes);
    for (int number = 1; number < kUIImageCount; ++number)
        EXPECT_NE(GetUIImage(number), nullptr) << number << " " << GetUIImageRecordPath(number);
    // The keep pane's mana buttons stand whole in the window (the pane's foot is its bottom edge).
    const CRect window(CPoint(0, 0), ScreenSize());
    for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1)
        for (bool trained : {false, true}) {
            const CDIB* button = GetUIImage(GetKeepManaButtonImage(kind, trained));
            ASSERT_NE(button, nullptr) << kind;
            const CRect at(RecruitPaneRect().TopLeft() + GetKeepManaButtonPlace(kind), button->GetSize());
            CRect inside;
            inside.IntersectRect(at, window);
            EXPECT_EQ(inside, at) << "mana " << kind << (trained ? " trained" : "") << ": " << at.left << ","
                                  << at.top << " " << at.Width() << "x" << at.Height();
        }
    // The whirlpool's picture stands below the board's rim, where the player clicks it: no square covers it.
    ResetBoardArt();
    const CDIB* whirlpool = GetShownBoardArt(kCornerWhirlpool);
    ASSERT_NE(whirlpool, nullptr);
    const CPoint at = WindowToBoard(WhirlpoolArtPos());
    const uint32_t key = orbtest::RawAt(*whirlpool, 0, 0);
    int drawn = 0, covered = 0;
    for (int y = 0; y < whirlpool->Height(); ++y)
        for (int x = 0; x < whirlpool->Width(); ++x)
            if (orbtest::RawAt(*whirlpool, x, y) != key) {
                ++drawn;
                covered += !IsInWhirlpoolArea(at.x + x, at.y + y);
            }
    EXPECT_GT(drawn, 200);
    EXPECT_EQ(covered, 0) << "of " << drawn << " pixels of the whirlpool";
    ResetBoardArt();
    orbtest::ReleaseArt();
}

namespace {

// The group bar's ground is the terrain of the square it shows, and no square's once it shows none: the
// player selects his group and moves it on, turn after turn (the group leaves the square, a battle ends),
// and the bar never keeps the ground of a square it no longer shows.
TEST_F(GameScreenTest, TheGroupBarShowsTheGroundOfItsSquareOrNone) {
    CLockstepGame game(7);
    CMageDlg& red = game.RedKernel();
    CGameScreen screen(red);
    screen.Attach();
    ASSERT_TRUE(screen.CreateScreen());
    screen.Board().RedrawAll();
    COrdersDriver blue(99);
    CGroupBar* bar = screen.Pointer().GetGroupBar();
    ASSERT_NE(bar, nullptr);
    const auto groundOf = [](const CSquare* square) {
        return std::string("sidebars\\terrain\\") +
               GetTerrainName(static_cast<EnumTerrain>(square ? square->GetTerrainOverride() : -1)) + ".jpg";
    };
    int emptied = 0;
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        auto [group, target] = MovableGroup(red);
        ASSERT_NE(group, nullptr);
        const CPoint start = SquareToWindow(group->GetSquare()->GetLocalViewPos());
        const CPoint end = SquareToWindow(target->GetLocalViewPos());
        screen.OnLButtonDown(plat::MK_LBUTTON, start);
        screen.OnLButtonUp(0, start);
        ASSERT_EQ(bar->GetSquare(), group->GetSquare());
        EXPECT_EQ(bar->GetArtPath(), groundOf(bar->GetSquare()));
        screen.OnLButtonDown(plat::MK_LBUTTON, start);
        screen.OnMouseMove(plat::MK_LBUTTON, CPoint(start.x + 5, start.y));
        screen.OnMouseMove(plat::MK_LBUTTON, end);
        screen.OnLButtonUp(0, end);
        screen.Dialogs().OnEndTurn();
        blue.PlayTurn(game.BlueKernel());
        game.Settle();
        emptied += bar->GetSquare() == nullptr ? 1 : 0;
        EXPECT_EQ(bar->GetArtPath(), groundOf(bar->GetSquare()));
    }
    EXPECT_GT(emptied, 0) << "the bar came to show no square";
    screen.Detach();
}

} // namespace
