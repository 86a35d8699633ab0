#include "kestrane/entities/mana_choice.h"

#include <gtest/gtest.h>

#include "kestrane/entities/player.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/mana.h"

namespace {

// Red is the local player of the test world. Nobody is asked at once, in no session: each client answers the
// choice as it stands, and a replayed log (orders mode 2) answers as the game did, for the local player too,
// since the choice itself comes with the replayed orders. A player who
// has no kind yet (the required one, if given) is noted on every client as owing its choice, which it makes
// with its next orders; the neutral player chooses nothing.
TEST(ManaChoice, NoClientAsksAndEachAnswersAlike) {
    enum Who { kNone, kRed, kBlue, kNeutral };
    enum Session { kHere, kOnline, kReplay };
    struct Case {
        const char* what;
        Session session;
        Who current;
        int currentKind;
        Who required;
        Who answerPlayer;
        int answerKind;
        bool owed;
    };
    const Case cases[] = {
        {"local, no kind yet", kHere, kRed, 0, kNone, kRed, 0, true},
        {"local, required is the local player", kHere, kRed, 0, kRed, kRed, 0, true},
        {"remote", kHere, kBlue, 0, kNone, kBlue, 0, true},
        {"remote keeps its kind", kHere, kBlue, kManaOrder, kNone, kBlue, kManaOrder, false},
        {"local, against another client", kOnline, kRed, 0, kNone, kRed, 0, true},
        {"local, against another client, kind kept", kOnline, kRed, kManaOrder, kNone, kRed, kManaOrder,
         false},
        {"remote, against another client", kOnline, kBlue, 0, kNone, kBlue, 0, true},
        {"local, replayed", kReplay, kRed, kManaOrder, kNone, kRed, kManaOrder, false},
        {"local, replayed, no kind yet", kReplay, kRed, 0, kNone, kRed, 0, true},
        {"remote, replayed", kReplay, kBlue, kManaOrder, kNone, kBlue, kManaOrder, false},
        {"local, another player required", kHere, kRed, 0, kBlue, kRed, 0, false},
        {"local, kind chosen already", kHere, kRed, kManaOrder, kNone, kRed, kManaOrder, false},
        {"neutral", kHere, kNeutral, 0, kNone, kNeutral, 0, false},
        {"nobody", kHere, kNone, 0, kNone, kNone, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestWorld world;
        world.Kernel().SetTurn(1);
        CPlayer* players[] = {nullptr, world.Red(), world.Blue(), world.Neutral()};
        world.Kernel().SetPlayMode(c.session == kHere     ? EPlayMode::Local
                                   : c.session == kOnline ? EPlayMode::Online
                                                          : EPlayMode::Replay);
        world.Kernel().SetOrdersMode(c.session == kReplay ? EOrdersMode::Replayed : EOrdersMode::Live);
        world.Presenter().ScriptManaKinds({kManaWill});
        const SManaChoice answer = ChooseManaKind(world.Square(4, 4), 1, {},
                                                  {players[c.current], c.currentKind}, players[c.required]);
        EXPECT_EQ(answer, (SManaChoice{players[c.answerPlayer], c.answerKind}));
        EXPECT_EQ(world.Presenter().Count("AskManaKind"), 0);
        EXPECT_EQ(c.current != kNone &&
                      world.Kernel().IsManaChoiceOwed(world.Square(4, 4), players[c.current]),
                  c.owed);
    }
}

// A choice owed for a square is settled once a kind is given for it there (the djinn leaving give the
// town its kind back), alike for either player.
TEST(ManaChoice, AKindGivenSettlesTheChoiceOwedThere) {
    for (const bool local : {true, false}) {
        SCOPED_TRACE(local ? "the local player" : "the opponent");
        CTestWorld world;
        world.Kernel().SetTurn(1);
        world.Kernel().SetOrdersMode(EOrdersMode::Live);
        CPlayer* player = local ? world.Red() : world.Blue();
        ChooseManaKind(world.Square(4, 4), 1, {}, {player, 0}, nullptr);
        ChooseManaKind(world.Square(4, 5), 1, {}, {player, 0}, nullptr);
        ASSERT_TRUE(world.Kernel().IsManaChoiceOwed(world.Square(4, 4), player));
        ChooseManaKind(world.Square(4, 4), 1, {}, {player, kManaWill}, nullptr);
        EXPECT_FALSE(world.Kernel().IsManaChoiceOwed(world.Square(4, 4), player));
        EXPECT_TRUE(world.Kernel().IsManaChoiceOwed(world.Square(4, 5), player)) << "another square's stays";
    }
}

// A structure given its owner while the world is set up (before the first turn) was made with its kind: it
// owes no choice, so that no client asks for one and nothing is given back for it.
TEST(ManaChoice, AnOwnerGivenAtSetUpOwesNoChoice) {
    for (const int turn : {0, 1}) {
        SCOPED_TRACE(turn);
        CTestWorld world;
        world.Kernel().SetTurn(turn);
        world.Kernel().SetOrdersMode(EOrdersMode::Live);
        ChooseManaKind(world.Square(4, 4), 1, {}, {world.Red(), 0}, nullptr);
        EXPECT_EQ(world.Kernel().IsManaChoiceOwed(world.Square(4, 4), world.Red()), turn != 0);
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
