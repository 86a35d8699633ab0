/*
 * Calls the timer procedures by hand and checks, through a window that logs its calls, that each
 * tick kills the timer first and starts it again only if the tick left it recorded. No real timer
 * runs, so the order of log entries is exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kestrane/ksui/game/graphics/animation_timer.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/test_world.h"

namespace {

// Logs the period but not the id, which is enough to tell a restart from a kill.
class RecordingWindow : public IAnimationTimerWindow {
public:
    void SetTimer(uintptr_t, int period, AnimationTimerProc) override {
        m_log.push_back("set " + std::to_string(period));
    }
    void KillTimer(uintptr_t) override { m_log.push_back("kill"); }
    std::vector<std::string> m_log;
};

class AnimationTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The timer, window and callbacks are globals, so they are reset on both sides of a test;
        // otherwise they would keep pointing at a destroyed fixture.
        ResetAnimationTimer();
        SetAnimationTimerWindow(&m_window);
    }
    void TearDown() override { ResetAnimationTimer(); }
    RecordingWindow m_window;
    CTestWorld m_world;
};

} // namespace

TEST_F(AnimationTimerTest, GroupTickWalksACopyAndRearms) {
    CGroup* a = m_world.PlaceRecruits(0, {3, 3}, 1);
    CGroup* b = m_world.PlaceRecruits(0, {4, 4}, 1);
    auto& animating = m_world.Game().AnimatingGroups();
    animating = {a, b};
    std::vector<CGroup*> advanced;
    SetGroupAdvancer([&](CPlayer*, CGroup* group) {
        advanced.push_back(group);
        // Shrinks the live list during the walk; b is still reached because the procedure walks
        // its own copy.
        animating.erase(std::find(animating.begin(), animating.end(), group)); // done: off the list
    });
    const auto id = reinterpret_cast<uintptr_t>(m_world.Red());
    ASSERT_TRUE(StartAnimationTimer(id, GroupAnimationPeriod(false), &GroupAnimationTimerProc, &m_window));
    // Drops the entry made by the start itself, leaving only what the tick does.
    m_window.m_log.clear();
    GroupAnimationTimerProc(id);
    EXPECT_EQ(advanced, (std::vector<CGroup*>{a, b}));
    EXPECT_EQ(m_window.m_log, (std::vector<std::string>{"kill", "set 100"}));
    EXPECT_EQ(GroupAnimationPeriod(true), 50);
}

TEST_F(AnimationTimerTest, BattleThatEndsIsNotRearmedAndANullIdOnlyRearms) {
    int steps = 0;
    // True on the first step and false on the second, so the battle ends on its second tick.
    SetBattleStepper([&](uintptr_t) { return ++steps < 2; });
    StartAnimationTimer(7, 50, &BattleStepTimerProc, &m_window);
    m_window.m_log.clear();
    BattleStepTimerProc(7);
    EXPECT_EQ(m_window.m_log, (std::vector<std::string>{"kill", "set 50"}));
    BattleStepTimerProc(7);
    EXPECT_TRUE(GetAnimationTimer().IsEmpty());
    EXPECT_EQ(m_window.m_log.back(), "kill"); // emptied: not started again
    // The ended battle already emptied the record, so there is nothing left to stop.
    EXPECT_FALSE(StopAnimationTimer(&m_window));

    StartAnimationTimer(7, 50, &BattleStepTimerProc, &m_window);
    m_window.m_log.clear();
    BattleStepTimerProc(0);
    // Still 2: a tick with id 0 never reaches the stepper.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(m_window.m_log, (std::vector<std::string>{"kill", "set 50"}));
    EXPECT_TRUE(StopAnimationTimer(&m_window));
}
