#include "kestrane/world/group_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/recording_presenter.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/board_neighbor.h"
#include "orbhold/selements/internal_error_counter.h"

namespace {

// A presenter whose group animations last a scripted number of steps (0: none starts). Its waits step the
// animating groups through their players until none is left, as the screen's timer does.
class CScriptedAnimations : public CRecordingPresenter {
public:
    int moveSteps = 0;
    int combatSteps = 0;
    // Per wait: the groups listed as animating when it began, and the steps it took.
    std::vector<size_t> waitedFor;
    std::vector<int> waitSteps;
    int battlesBegun = 0;

    bool StartMoveAnimation(CGroup* group, CSquare*, CSquare*) override {
        return Start_(group, moveSteps, 0);
    }
    bool StartCombatAnimation(CGroup* group, int direction) override {
        return Start_(group, combatSteps, direction);
    }
    int AdvanceGroupAnimation(CGroup* group) override {
        auto it = m_runs.find(group);
        if (it == m_runs.end())
            return 0;
        if (--it->second.left > 0)
            return 1;
        const int direction = it->second.direction;
        m_runs.erase(it);
        return direction < 0 ? -1 : 0;
    }
    using CRecordingPresenter::StartSpriteAnimation;
    void StartSpriteAnimation(CPlayer* player) override { Run_(player); }
    void BeginBattle(CGroup* first, CGroup*, CBattle*) override {
        ++battlesBegun;
        Run_(first->GetController());
    }
    void WaitForAnimations(CBattle*) override { Run_(m_game->Kernel()->GetLocalPlayer()); }

    void SetGame(CGameContext* game) { m_game = game; }

private:
    struct SRun {
        int left;
        int direction;
    };
    bool Start_(CGroup* group, int steps, int direction) {
        if (steps <= 0)
            return false;
        m_runs[group] = SRun{steps, direction};
        return true;
    }
    void Run_(CPlayer* player) {
        std::vector<CGroup*>& animating = m_game->AnimatingGroups();
        waitedFor.push_back(animating.size());
        int steps = 0;
        for (; !animating.empty() && steps < 100; ++steps) {
            const std::vector<CGroup*> groups = animating;
            for (CGroup* group : groups)
                player->AdvanceGroupAnimations(group);
        }
        waitSteps.push_back(steps);
    }

    CGameContext* m_game = nullptr;
    std::map<const CGroup*, SRun> m_runs;
};

class GroupAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_shows.SetGame(&m_world.Game());
        m_world.Kernel().SetUI(&m_shows);
    }
    void TearDown() override { m_world.Kernel().SetUI(&m_world.Presenter()); }
    bool Listed(const CGroup* group) {
        const std::vector<CGroup*>& animating = m_world.Game().AnimatingGroups();
        return std::find(animating.begin(), animating.end(), group) != animating.end();
    }
    int Refreshes() {
        int count = 0;
        for (const std::vector<int>& values : m_shows.ValuesOf("UpdateGroupSprite"))
            count += values.size() == 2 && values[1] == 14;
        return count;
    }

    CTestWorld m_world;
    CScriptedAnimations m_shows;
};

} // namespace

// A group is listed while its animation runs and leaves the list on the step that ends it; only the end
// of a backward strip (the closing of a fight) refreshes the whole sprite.
TEST_F(GroupAnimationTest, AGroupIsListedWhileItsAnimationRuns) {
    struct Case {
        const char* what;
        int steps;
        int direction; // 2: a move
        std::vector<int> answers;
        int refreshes;
    };
    const Case cases[] = {
        {"a move of three steps", 3, 2, {1, 1, 0}, 0},
        {"an opening strip", 2, 1, {1, 0}, 0},
        {"a closing strip", 2, -1, {1, -1}, 1},
        {"nothing shown", 0, 2, {0}, 0},
    };
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 2);
    CGroup* enemy = m_world.PlaceRecruits(1, {5, 6}, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_shows.ClearCalls();
        m_shows.moveSteps = m_shows.combatSteps = c.steps;
        bool started = false;
        if (c.direction == 2) {
            group->GetGroupMove()->SetToSquare(m_world.Square(5, 4));
            started = group->StartMoveAnimation();
            group->CancelMove();
        } else {
            started = group->StartCombatAnimation(enemy, c.direction);
        }
        EXPECT_EQ(started, c.steps > 0);
        for (size_t i = 0; i < c.answers.size(); ++i) {
            EXPECT_EQ(Listed(group), c.steps > 0) << "step " << i;
            EXPECT_EQ(group->AdvanceAnimation(), c.answers[i]) << "step " << i;
        }
        EXPECT_FALSE(Listed(group));
        EXPECT_EQ(Refreshes(), c.refreshes);
    }
}

// A completed move is shown and waited for through the group's controller; without an animation nothing
// waits. The group has left the list when the move is over.
TEST_F(GroupAnimationTest, ACompletedMoveWaitsForItsWalk) {
    for (int steps : {0, 4}) {
        SCOPED_TRACE(steps);
        m_shows.moveSteps = steps;
        m_shows.waitedFor.clear();
        m_shows.waitSteps.clear();
        CGroup* group = m_world.PlaceRecruits(0, {3 + steps, 3}, 1);
        group->GetGroupMove()->SetToSquare(m_world.Square(3 + steps, 4));
        group->UpdateMoveDelta();
        ASSERT_EQ(group->GetSquare(), m_world.Square(3 + steps, 4));
        EXPECT_TRUE(group->CompleteMove());
        if (steps == 0) {
            EXPECT_TRUE(m_shows.waitedFor.empty());
        } else {
            EXPECT_EQ(m_shows.waitedFor, (std::vector<size_t>{1}));
            EXPECT_EQ(m_shows.waitSteps, (std::vector<int>{steps}));
        }
        EXPECT_TRUE(m_world.Game().AnimatingGroups().empty());
        EXPECT_EQ(group->PeekGroupMove(), nullptr);
    }
}

// The groups of a battle turn to face each other with or without a screen (the facing is part of the
// game); the opening strips of the living groups are played before the battle is shown.
TEST_F(GroupAnimationTest, ABattleOpensWithTheGroupsFacingEachOther) {
    struct Case {
        CPoint first, second;
        int combatSteps;
    };
    const Case cases[] = {{{5, 5}, {5, 6}, 0}, {{8, 5}, {9, 5}, 3}, {{4, 8}, {4, 7}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combatSteps);
        m_shows.combatSteps = c.combatSteps;
        m_shows.waitedFor.clear();
        CGroup* first = m_world.PlaceRecruits(0, c.first, 2);
        CGroup* second = m_world.PlaceRecruits(1, c.second, 2);
        const int firstFacing = FacingTowards(first->GetSquare(), second->GetSquare());
        const int secondFacing = FacingTowards(second->GetSquare(), first->GetSquare());
        ASSERT_NE(firstFacing, -1);
        ASSERT_NE(secondFacing, -1);
        first->SetFacing((firstFacing + 1) % 4);
        second->SetFacing((secondFacing + 2) % 4);
        const int begun = m_shows.battlesBegun;
        StartBattle(first, second, 1);
        EXPECT_EQ(first->GetFacing(), firstFacing);
        EXPECT_EQ(second->GetFacing(), secondFacing);
        EXPECT_EQ(m_shows.battlesBegun, begun + 1);
        EXPECT_EQ(m_shows.waitedFor, (std::vector<size_t>{c.combatSteps > 0 ? 2u : 0u}));
        EXPECT_TRUE(m_world.Game().AnimatingGroups().empty());
    }
}

// Only the living side lowers its weapons at the close, and a missing side is no error.
TEST_F(GroupAnimationTest, TheCloseAnimatesOnlyTheLivingSides) {
    m_shows.combatSteps = 2;
    CGroup* living = m_world.PlaceRecruits(0, {5, 5}, 1);
    CGroup* empty = m_world.PlaceGroup(1, {5, 6}, {});
    const CInternalErrorCounter errors;
    StartBattle(empty, living, -1);
    EXPECT_EQ(m_shows.waitedFor, (std::vector<size_t>{1}));
    EXPECT_EQ(Refreshes(), 1);
    StartBattle(living, nullptr, -1);
    EXPECT_EQ(m_shows.waitedFor, (std::vector<size_t>{1, 1}));
    EXPECT_EQ(errors.Count(), 0);
}

// A group that goes while it animates is not stepped any more.
TEST_F(GroupAnimationTest, AGroupGoneMidAnimationLeavesTheList) {
    m_shows.combatSteps = 5;
    CGroup* group = m_world.PlaceRecruits(0, {6, 6}, 1);
    ASSERT_TRUE(group->StartCombatAnimation(nullptr, -1));
    ASSERT_TRUE(Listed(group));
    m_world.Red()->ForgetGroup(group);
    group->GetSquare()->RemoveGroup(group);
    delete group;
    EXPECT_TRUE(m_world.Game().AnimatingGroups().empty());
}

// Finishing a group's animation plays it to its end at once: the group leaves the list, and a closing strip
// refreshes the sprite as its last step would. Without a group, the walks of the groups with a move order
// end and any other animation runs on.
TEST_F(GroupAnimationTest, FinishingPlaysAnAnimationToItsEnd) {
    m_shows.combatSteps = 4;
    CGroup* closing = m_world.PlaceRecruits(0, {5, 5}, 1);
    CGroup* walking = m_world.PlaceRecruits(0, {7, 5}, 1);
    CGroup* opening = m_world.PlaceRecruits(0, {3, 5}, 1);
    ASSERT_TRUE(closing->StartCombatAnimation(nullptr, -1));
    ASSERT_TRUE(walking->StartCombatAnimation(nullptr, 1));
    ASSERT_TRUE(opening->StartCombatAnimation(nullptr, 1));
    m_world.Red()->FinishGroupAnimation(closing);
    EXPECT_FALSE(Listed(closing));
    EXPECT_EQ(Refreshes(), 1);
    EXPECT_TRUE(Listed(walking));

    walking->GetGroupMove()->SetToSquare(m_world.Square(7, 4));
    ASSERT_TRUE(m_world.Red()->AddMoveOrder(walking));
    m_world.Red()->FinishGroupAnimation(nullptr);
    EXPECT_FALSE(Listed(walking));
    EXPECT_TRUE(Listed(opening)) << "no move order: it runs on";
    EXPECT_EQ(opening->AdvanceAnimation(), 1) << "untouched: three steps are left";
    m_world.Red()->FinishGroupAnimation(opening);
    EXPECT_TRUE(m_world.Game().AnimatingGroups().empty());
    EXPECT_EQ(Refreshes(), 1);
}

// A battle marks the controllers of the groups that raise their weapons; a walk marks its controller back.
TEST_F(GroupAnimationTest, TheAnimationMarkTellsABattleFromAWalk) {
    m_shows.combatSteps = 2;
    m_shows.moveSteps = 2;
    CGroup* red = m_world.PlaceRecruits(0, {5, 5}, 1);
    CGroup* blue = m_world.PlaceGroup(1, {5, 6}, {});
    StartBattle(red, blue, 1);
    EXPECT_EQ(m_world.Red()->GetAnimationMark(), 1);
    EXPECT_EQ(m_world.Blue()->GetAnimationMark(), 0) << "no living minion: no strip, no mark";
    red->GetGroupMove()->SetToSquare(m_world.Square(5, 4));
    red->UpdateMoveDelta();
    EXPECT_TRUE(red->CompleteMove());
    EXPECT_EQ(m_world.Red()->GetAnimationMark(), 0);
}
