#include "kestrane/entities/mana_choice.h"

#include <gtest/gtest.h>

#include "kestrane/testing/test_world.h"
#include "kestrane/world/player.h"
#include "orbhold/selements/mana.h"

namespace {

// Red is the local player of the test world. Nobody is asked, in no session: each client answers the
// choice as it stands (the opponent's client could not learn a kind chosen here, nor could a replay of the
// log in time), and a replayed log (orders mode 2) gives nothing for the local player.
TEST(ManaChoice, NoClientAsksAndEachAnswersAlike) {
    enum Who { kNone, kRed, kBlue };
    enum Session { kHere, kOnline, kReplay };
    struct Case {
        const char* what;
        Session session;
        Who current;
        int currentKind;
        Who required;
        Who answerPlayer;
        int answerKind;
    };
    const Case cases[] = {
        {"local, no kind yet", kHere, kRed, 0, kNone, kRed, 0},
        {"local, required is the local player", kHere, kRed, 0, kRed, kRed, 0},
        {"remote", kHere, kBlue, 0, kNone, kBlue, 0},
        {"remote keeps its kind", kHere, kBlue, kManaOrder, kNone, kBlue, kManaOrder},
        {"local, against another client", kOnline, kRed, 0, kNone, kRed, 0},
        {"local, against another client, kind kept", kOnline, kRed, kManaOrder, kNone, kRed, kManaOrder},
        {"remote, against another client", kOnline, kBlue, 0, kNone, kBlue, 0},
        {"local, replayed", kReplay, kRed, kManaOrder, kNone, kNone, 0},
        {"remote, replayed", kReplay, kBlue, kManaOrder, kNone, kBlue, kManaOrder},
        {"local, another player required", kHere, kRed, 0, kBlue, kRed, 0},
        {"local, kind chosen already", kHere, kRed, kManaOrder, kNone, kRed, kManaOrder},
        {"nobody", kHere, kNone, 0, kNone, kNone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestWorld world;
        CPlayer* players[] = {nullptr, world.Red(), world.Blue()};
        world.Kernel().SetPlayMode(c.session == kHere     ? EPlayMode::Local
                                   : c.session == kOnline ? EPlayMode::Online
                                                          : EPlayMode::Replay);
        world.Kernel().SetOrdersMode(c.session == kReplay ? EOrdersMode::Replayed : EOrdersMode::Live);
        world.Presenter().ScriptManaKinds({kManaWill});
        const SManaChoice answer = ChooseManaKind(world.Square(4, 4), 1, {},
                                                  {players[c.current], c.currentKind}, players[c.required]);
        EXPECT_EQ(answer, (SManaChoice{players[c.answerPlayer], c.answerKind}));
        EXPECT_EQ(world.Presenter().Count("AskManaKind"), 0);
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
        world.Kernel().SetOrdersMode(EOrdersMode::Replayed);
        ChooseManaKind(world.Square(4, 4), 1, {world.Blue(), c.kind}, {world.Red(), 0}, nullptr);
        EXPECT_EQ(world.Blue()->GetManaPool().GetCost(kManaWill), c.left);
        EXPECT_EQ(world.Presenter().Count("AskManaKind"), 0);
    }
}

} // namespace
