#include "kestrane/entities/mana_choice.h"

#include <gtest/gtest.h>

#include "kestrane/testing/test_world.h"
#include "kestrane/world/player.h"
#include "orbhold/selements/mana.h"

namespace {

// Red is the local player of the test world.
TEST(ManaChoice, OnlyTheLocalPlayerIsAskedWhileTheGameIsPlayed) {
    enum Who { kNone, kRed, kBlue };
    struct Case {
        const char* what;
        bool played;
        Who current;
        int currentKind;
        Who required;
        bool asked;
        Who answerPlayer;
        int answerKind;
    };
    const Case cases[] = {
        {"local, no kind yet", true, kRed, 0, kNone, true, kRed, kManaWill},
        {"local, required is the local player", true, kRed, 0, kRed, true, kRed, kManaWill},
        {"remote: never asked", true, kBlue, 0, kNone, false, kBlue, 0},
        {"remote keeps its kind", true, kBlue, kManaOrder, kNone, false, kBlue, kManaOrder},
        {"local, not played", false, kRed, kManaOrder, kNone, false, kNone, 0},
        {"remote, not played", false, kBlue, kManaOrder, kNone, false, kBlue, kManaOrder},
        {"local, another player required", true, kRed, 0, kBlue, false, kRed, 0},
        {"local, kind chosen already", true, kRed, kManaOrder, kNone, false, kRed, kManaOrder},
        {"nobody", true, kNone, 0, kNone, false, kNone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestWorld world;
        CPlayer* players[] = {nullptr, world.Red(), world.Blue()};
        world.Kernel().SetSpellPhase(c.played);
        world.Presenter().ScriptManaKinds({kManaWill});
        const SManaChoice answer = ChooseManaKind(world.Square(4, 4), 1, {},
                                                  {players[c.current], c.currentKind}, players[c.required]);
        EXPECT_EQ(answer, (SManaChoice{players[c.answerPlayer], c.answerKind}));
        EXPECT_EQ(world.Presenter().Count("AskManaKind"), c.asked ? 1 : 0);
    }
}

// The previous choice's mana goes back whatever happens next; kinds that are not mana give nothing back.
TEST(ManaChoice, ThePreviousKindIsGivenBackFirst) {
    struct Case {
        int kind;
        int left;
    };
    const Case cases[] = {{kManaWill, 2}, {0, 3}, {-1, 3}, {64, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CTestWorld world;
        world.Blue()->GetManaPool().AddCost(kManaWill, 3);
        world.Kernel().SetSpellPhase(false);
        ChooseManaKind(world.Square(4, 4), 1, {world.Blue(), c.kind}, {world.Red(), 0}, nullptr);
        EXPECT_EQ(world.Blue()->GetManaPool().GetCost(kManaWill), c.left);
        EXPECT_EQ(world.Presenter().Count("AskManaKind"), 0);
    }
}

} // namespace
