#include "kestrane/ksui/game/controls/game_screen.h"
#include "orb_test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/ksui/game/graphics/animated_sprite.h"
#include "kestrane/ksui/game/graphics/animation_timer.h"
#include "kestrane/ksui/game/graphics/group_sprites.h"
#include "kestrane/ksui/game/graphics/minion_tile.h"
#include "kestrane/ksui/game/graphics/sprite.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/services/battle.h"
#include "kestrane/services/turn_rules.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/board_neighbor.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvgraphics/dib.h"
#include "orbhold/selements/internal_error_counter.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "tools/assetgen/testing/screen_art_testing.h"
#include "yd/ydnode/ydnode.h"

namespace {

// One step of a group's animation as the group-animation timer made it.
struct STick {
    CGroup* group;
    int64_t at;
    CPoint position;
    int frame;
    bool attackStrip;
};

// A created screen over the build's generated art, on the manual loop; a box raised by missing art fails
// the test.
class ScreenAnimationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        const std::string home = orbtest::SetUpGameHome(m_env);
        ASSERT_FALSE(home.empty());
        ASSERT_TRUE(orbtest::LoadGeneratedArt(
            home,
            {"bin/bitmaps/squares/", "bin/bitmaps/intrface/game/", "bin/bitmaps/mana/", "bin/bitmaps/groups/",
             "bin/bitmaps/sidebars/", "bin/bitmaps/nations/", "bin/bitmaps/monsters/", "bin/bitmaps/cards/"},
            {{2, 2}, {22, 51}, {56, 82}, {88, 145}, {208, 211}, {223, 236}}));
    }
    void TearDown() override {
        if (m_screen)
            m_screen->Detach();
        m_screen.reset();
        orbtest::FailOnBoxes(m_boxes);
        orbtest::ReleaseArt();
    }
    void OpenScreen(bool animation) {
        m_screen = std::make_unique<CGameScreen>(m_world.Kernel());
        m_screen->SetAnimation(animation);
        m_screen->Attach();
        ASSERT_TRUE(m_screen->CreateScreen());
        m_screen->RedrawAll();
        // The screen's own advancer and battle stepper, with a note of what each step showed.
        SetGroupAdvancer([this](CPlayer* player, CGroup* group) {
            player->AdvanceGroupAnimations(group);
            Note(group);
        });
        SetBattleStepper([this](uintptr_t id) {
            auto* battle = reinterpret_cast<CBattle*>(id);
            m_battleTimers.push_back(GetAnimationTimer());
            const std::vector<CGroup*> animating = m_world.Game().AnimatingGroups();
            const bool stepped = battle->AdvanceAnimations();
            for (int side = 0; side < 2; ++side)
                if (std::find(animating.begin(), animating.end(), battle->GetSide(side)) != animating.end())
                    Note(battle->GetSide(side));
            return stepped;
        });
    }
    void Note(CGroup* group) {
        if (CAnimatedSprite* sprite = m_screen->Sprites().Find(group))
            m_ticks.push_back({group, m_loop.NowMs(), sprite->GetPosition(), sprite->GetCurrentFrame(),
                               sprite->GetStrip() == GetGroupPicture(group, true)});
    }
    std::vector<STick> TicksOf(const CGroup* group) const {
        std::vector<STick> ticks;
        for (const STick& tick : m_ticks)
            if (tick.group == group)
                ticks.push_back(tick);
        return ticks;
    }

    plat::ManualEventLoop m_loop;
    plat::EventLoopScope m_loopScope{m_loop};
    orbtest::DataEnv m_env;
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    CTestWorld m_world;
    std::unique_ptr<CGameScreen> m_screen;
    std::vector<STick> m_ticks;
    // The timer's record at each battle step.
    std::vector<SAnimationTimer> m_battleTimers;
};

} // namespace

// A completed move walks the sprite from the from square's sprite point to the to square's, one point
// per tick of the group-animation timer: over the walk strip every 50 ms with "Animation" on, in six
// slides every 100 ms without. The turn goes on once the sprite stands on its new square.
TEST_F(ScreenAnimationTest, AMoveWalksTheSpriteToItsNewSquareOnTheGroupTimer) {
    for (bool animation : {true, false}) {
        SCOPED_TRACE(animation ? "animation on" : "animation off");
        m_ticks.clear();
        OpenScreen(animation);
        CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 2);
        m_screen->RedrawAll();
        CSquare* from = m_world.Square(5, 5);
        CSquare* to = m_world.Square(5, 4);
        group->GetGroupMove()->SetToSquare(to);
        group->UpdateMoveDelta();
        CAnimatedSprite* sprite = m_screen->Sprites().Find(group);
        ASSERT_NE(sprite, nullptr);
        // Left drawn on the square it leaves until the move completes.
        EXPECT_EQ(sprite->GetPosition(), GroupSpritePoint(from));
        const int64_t start = m_loop.NowMs();
        EXPECT_TRUE(group->CompleteMove());
        const int period = animation ? 50 : 100;
        const int steps = animation ? static_cast<int>(sprite->GetFrameCount()) : 6;
        ASSERT_GT(steps, 1);
        const CPoint a = GroupSpritePoint(from);
        const CPoint b = GroupSpritePoint(to);
        ASSERT_NE(a, b);
        const std::vector<STick> ticks = TicksOf(group);
        ASSERT_EQ(ticks.size(), static_cast<size_t>(steps + 1));
        for (int i = 0; i <= steps; ++i) {
            const STick& tick = ticks[static_cast<size_t>(i)];
            EXPECT_EQ(tick.at - start, int64_t{period} * (i + 1)) << "tick " << i;
            EXPECT_EQ(tick.position, CPoint(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps))
                << "tick " << i;
            if (animation) {
                EXPECT_EQ(tick.frame, i < steps ? i : 0) << "tick " << i;
            }
        }
        EXPECT_EQ(sprite->GetPosition(), b);
        EXPECT_TRUE(sprite->GetStep().IsIdle());
        EXPECT_TRUE(m_world.Game().AnimatingGroups().empty());
        EXPECT_EQ(group->PeekGroupMove(), nullptr);
        EXPECT_FALSE(m_loop.HasTimer(m_screen.get(), reinterpret_cast<plat::TimerId>(m_world.Red())));
        m_screen->Detach();
        m_screen.reset();
    }
}

// A battle opens with both groups turned to each other playing the attack strip, each frame once; at its
// close every survivor plays it backwards and shows its walking picture again, its fight over. The battle
// steps both strips on its own timer.
TEST_F(ScreenAnimationTest, ABattlesGroupsPlayTheAttackStripAndEndRefreshed) {
    CGroup* red = m_world.PlaceRecruits(0, {5, 5}, 4);
    CGroup* blue = m_world.PlaceRecruits(1, {5, 6}, 1);
    OpenScreen(false);
    // The attack strips' lengths, taken while both groups have their minions.
    int frameCounts[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        CDIB* attack = GetGroupPicture(side == 0 ? red : blue, true);
        ASSERT_NE(attack, nullptr);
        frameCounts[side] = attack->Width() / 90;
        ASSERT_GT(frameCounts[side], 1);
    }
    const CInternalErrorCounter errors;
    CBoardTurnRules rules(350);
    rules.FightBattle(red, blue);
    EXPECT_EQ(errors.Count(), 0);
    // The strips were stepped by the battle step timer, identified by the battle, every 50 ms; both
    // openings and the closing, and no step after the last group stopped.
    ASSERT_FALSE(m_battleTimers.empty());
    const uintptr_t battleId = m_battleTimers.front().id;
    EXPECT_NE(battleId, 0u);
    for (const SAnimationTimer& timer : m_battleTimers) {
        EXPECT_EQ(timer.id, battleId);
        EXPECT_EQ(timer.period, 50);
        EXPECT_EQ(timer.proc, &BattleStepTimerProc);
    }
    EXPECT_TRUE(GetAnimationTimer().IsEmpty());
    EXPECT_EQ(red->GetFacing(), FacingTowards(red->GetSquare(), blue->GetSquare()));
    EXPECT_EQ(blue->GetFacing(), FacingTowards(blue->GetSquare(), red->GetSquare()));
    EXPECT_TRUE(m_world.Game().AnimatingGroups().empty());
    int survivors = 0;
    for (CGroup* group : {red, blue}) {
        SCOPED_TRACE(group == red ? "red" : "blue");
        const int frames = frameCounts[group == red ? 0 : 1];
        const bool survived = GroupHasLivingMinion(group);
        survivors += survived;
        const std::vector<STick> ticks = TicksOf(group);
        ASSERT_EQ(ticks.size(), static_cast<size_t>(survived ? 2 * frames : frames));
        for (int i = 0; i < frames; ++i) {
            EXPECT_TRUE(ticks[static_cast<size_t>(i)].attackStrip) << "opening " << i;
            EXPECT_EQ(ticks[static_cast<size_t>(i)].frame, i) << "opening " << i;
            if (i > 0) {
                EXPECT_EQ(ticks[static_cast<size_t>(i)].at - ticks[static_cast<size_t>(i - 1)].at, 50);
            }
        }
        if (!survived)
            continue;
        for (int i = 0; i < frames; ++i) {
            const STick& tick = ticks[static_cast<size_t>(frames + i)];
            // The last step ends the fight's picture: the walking strip, refreshed.
            EXPECT_EQ(tick.attackStrip, i + 1 < frames) << "closing " << i;
            EXPECT_EQ(tick.frame, i + 1 < frames ? frames - 1 - i : 0) << "closing " << i;
        }
        CAnimatedSprite* sprite = m_screen->Sprites().Find(group);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(group->GetEnemy(), nullptr);
        EXPECT_EQ(sprite->GetStrip(), GetGroupPicture(group, false));
        EXPECT_TRUE(sprite->IsShown());
    }
    EXPECT_GT(survivors, 0);
}

// Played through the screen, every turn's moves and battles are shown and none is left running when the
// next turn begins (the kernel checks that), with "Animation" on and off.
TEST_F(ScreenAnimationTest, NoGroupAnimatesWhenANewTurnBegins) {
    for (bool animation : {true, false}) {
        SCOPED_TRACE(animation ? "animation on" : "animation off");
        CLockstepGame game(20);
        CGameScreen screen(game.RedKernel());
        screen.SetAnimation(animation);
        screen.Attach();
        screen.RedrawAll();
        int ticks = 0;
        SetGroupAdvancer([&ticks](CPlayer* player, CGroup* group) {
            ++ticks;
            player->AdvanceGroupAnimations(group);
        });
        const CInternalErrorCounter errors;
        int moves = 0;
        for (int turn = 0; turn < 3; ++turn) {
            const SLockstepTurn& played = game.PlayTurn();
            ASSERT_TRUE(played.InStep()) << "turn " << turn;
            moves += played.moves;
            EXPECT_TRUE(game.RedKernel().Game().AnimatingGroups().empty()) << "turn " << turn;
        }
        EXPECT_EQ(errors.Count(), 0);
        ASSERT_GT(moves, 0);
        EXPECT_GT(ticks, 0);
        screen.Detach();
    }
}

namespace {

// The pixels of the board view that differ between two screen pictures, the phase lamps left out (a whole
// redraw lights none of them), and where they lie.
std::string BoardPixelsDiffering(const CDIB& a, const CDIB& b, const CRect& lamps) {
    int differ = 0;
    CRect where;
    const CRect view = BoardViewRect();
    for (int y = view.top; y < view.bottom; ++y)
        for (int x = view.left; x < view.right; ++x)
            if (!lamps.PtInRect(CPoint(x, y)) && a.GetPixel(CPoint(x, y)) != b.GetPixel(CPoint(x, y))) {
                where = differ++
                            ? CRect(std::min<int>(where.left, x), std::min<int>(where.top, y),
                                    std::max<int>(where.right, x + 1), std::max<int>(where.bottom, y + 1))
                            : CRect(x, y, x + 1, y + 1);
            }
    if (differ == 0)
        return "none";
    return std::to_string(differ) + " in (" + std::to_string(where.left) + ", " + std::to_string(where.top) +
           ")-(" + std::to_string(where.right) + ", " + std::to_string(where.bottom) + ")";
}

} // namespace

// After every turn of a game with moves, casts and battles, the board shows each group once, where it is:
// each living group has one sprite, on its square, the dead ones none, and the picture the turn's drawing
// left is the one a whole redraw of the same game makes (no figure left on a square a group moved from or
// died on, none covered by a square drawn after it), with "Animation" on and off.
TEST_F(ScreenAnimationTest, AfterEveryTurnTheBoardShowsEachGroupOnceWhereItIs) {
    for (bool animation : {false, true}) {
        SCOPED_TRACE(animation ? "animation on" : "animation off");
        CLockstepGame game(7);
        game.SetAttacking(true);
        CGameScreen screen(game.RedKernel());
        screen.SetAnimation(animation);
        screen.Attach();
        screen.RedrawAll();
        int moves = 0, casts = 0, battles = 0;
        for (int turn = 0; turn < 14 && !game.Over(); ++turn) {
            SCOPED_TRACE("turn " + std::to_string(turn));
            const SLockstepTurn& played = game.PlayTurn();
            ASSERT_TRUE(played.InStep());
            moves += played.moves;
            casts += played.casts;
            battles += played.battles;
            size_t living = 0;
            std::vector<CPlayer*> players;
            game.RedKernel().GetPlayersInTurnOrder(players);
            for (CPlayer* player : players)
                for (YDNode<CGroup>* n = player->GetGroups(); n; n = n->GetNext()) {
                    CGroup* group = n->GetValue();
                    CAnimatedSprite* sprite = screen.Sprites().Find(group);
                    if (!GroupHasLivingMinion(group)) {
                        EXPECT_TRUE(!sprite || !sprite->IsShown());
                        continue;
                    }
                    ++living;
                    ASSERT_NE(sprite, nullptr);
                    EXPECT_TRUE(sprite->IsShown());
                    EXPECT_EQ(sprite->GetPosition(), GroupSpritePoint(group->GetSquare()));
                }
            EXPECT_EQ(screen.Sprites().Count(), living);
            const CDIB* picture = screen.Map().GetBoardDIB();
            CDIB shown;
            shown.CopyFrom(picture, picture->GetSize(), 16);
            const CRect lamps = screen.Map().GetPhaseLamps().GetRect();
            screen.RedrawAll();
            EXPECT_EQ(BoardPixelsDiffering(shown, *picture, lamps), "none");
        }
        EXPECT_GT(moves, 0);
        EXPECT_GT(casts, 0);
        EXPECT_GT(battles, 0);
        screen.Detach();
    }
}

// The end of a battle tells the player who won and what each side lost, in the chat display, from his side
// of the board: here red's four against blue's one, seen by red.
TEST_F(ScreenAnimationTest, ABattlesEndTellsWhoWonAndWhatEachSideLost) {
    CGroup* red = m_world.PlaceRecruits(0, {5, 5}, 4);
    CGroup* blue = m_world.PlaceRecruits(1, {5, 6}, 1);
    OpenScreen(false);
    std::vector<std::string> names[2];
    for (int side = 0; side < 2; ++side)
        for (YDCreature* minion : GroupMinionVector(side == 0 ? red : blue))
            names[side].push_back(MinionLabelText(minion));
    ASSERT_EQ(names[0].size(), 4u);
    ASSERT_FALSE(names[1].front().empty());
    CBoardTurnRules rules(350);
    rules.FightBattle(red, blue);
    size_t lost[2];
    for (int side = 0; side < 2; ++side) {
        CGroup* group = side == 0 ? red : blue;
        lost[side] = names[side].size() - (GroupHasLivingMinion(group) ? GroupMinionVector(group).size() : 0);
    }
    const auto count = [](size_t n) { return n == 0 ? std::string("none") : std::to_string(n); };
    ASSERT_EQ(m_screen->BattleResults().size(), 1u);
    const std::string& told = m_screen->BattleResults().front();
    EXPECT_EQ(told.substr(0, told.find(':')),
              GroupHasLivingMinion(blue) ? "The battle is undecided" : "You won the battle");
    EXPECT_NE(told.find("you lost " + count(lost[0]) + " of 4 minions"), std::string::npos) << told;
    EXPECT_NE(told.find("the opponent lost " + count(lost[1]) + " of 1 minion"), std::string::npos) << told;
    if (lost[1] == 1) {
        EXPECT_NE(told.find("minion (" + names[1][0] + ")."), std::string::npos) << told;
    }
    ASSERT_FALSE(m_screen->ChatShown().empty());
    EXPECT_EQ(m_screen->ChatShown().back().speaker, kBattleSpeaker);
    EXPECT_EQ(m_screen->ChatShown().back().text, told);
    // Told once, when the battle bar closed.
    EXPECT_FALSE(m_screen->Battle().IsShown());
}
