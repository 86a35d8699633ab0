// The turn takes each side's orders from whatever source hands them in, and runs once both sides' orders of
// the turn are in: not before, not twice, not with orders of another turn.
#include "kestrane/world/turn.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kestrane/entities/recruit_factory.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "platform/loop/event_loop.h"
#include "pombrel/pttext/stringlist.h"

namespace {

// The opponent's orders of a turn, with nothing ordered, as its client sends them.
YDStringList OpponentOrders(int turn) {
    YDStringList list;
    CMsgGameOrders(1, false, turn).Write(list);
    return list;
}

enum class ESource { Live, Computer, Message, StaleMessage };

// A message source is built on a list kept in the caller's vector, so that list outlives this
// function and the source made from it. The null at the end is reached only by a value outside the
// enumerators.
std::unique_ptr<IOrderSource> MakeSource(ESource kind, int turn, std::vector<YDStringList>& keep) {
    switch (kind) {
    case ESource::Live:
        return std::make_unique<CLiveOrders>();
    case ESource::Computer:
        return std::make_unique<CComputerOrders>();
    case ESource::Message:
        keep.push_back(OpponentOrders(turn));
        return std::make_unique<CMessageOrders>(keep.back(), true);
    case ESource::StaleMessage:
        // With the turn at 3 this writes orders numbered 2, which the turn has to refuse and count
        // as bad.
        keep.push_back(OpponentOrders(turn - 1));
        return std::make_unique<CMessageOrders>(keep.back(), true);
    }
    return nullptr;
}

TEST(TurnOrderSources, TheTurnRunsOnceBothSidesOrdersOfItAreIn) {
    struct Case {
        const char* what;
        EPlayMode mode;
        std::vector<ESource> sources;
        bool ran;
        int badOrders;
    };
    // The last two cases are refused in different ways: the computer's orders in an online game
    // leave the count of bad orders at 0, while a message of the wrong turn raises it to 1.
    const Case cases[] = {
        {"live, then the opponent's message", EPlayMode::Online, {ESource::Live, ESource::Message}, true, 0},
        {"the opponent's message, then live", EPlayMode::Online, {ESource::Message, ESource::Live}, true, 0},
        {"live, then the computer's", EPlayMode::Local, {ESource::Live, ESource::Computer}, true, 0},
        {"live alone", EPlayMode::Online, {ESource::Live}, false, 0},
        {"the opponent's twice", EPlayMode::Online, {ESource::Message, ESource::Message}, false, 0},
        {"live twice", EPlayMode::Online, {ESource::Live, ESource::Live}, false, 0},
        {"the computer's outside a local game",
         EPlayMode::Online,
         {ESource::Live, ESource::Computer},
         false,
         0},
        {"the opponent's of the turn before",
         EPlayMode::Online,
         {ESource::Live, ESource::StaleMessage},
         false,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestWorld world;
        world.BuildStructure(0, {2, 2}, kStructureKeep);
        world.BuildStructure(1, {9, 9}, kStructureKeep);
        CMageDlg& kernel = world.Kernel();
        kernel.SetPlayMode(c.mode);
        CTurn& turn = kernel.Turn();
        turn.SetNumber(3);
        turn.SetOrdering(true);
        std::vector<YDStringList> messages;
        // Each source adds at most one list, so with this room push_back does not reallocate and
        // references to earlier lists stay valid through the case.
        messages.reserve(c.sources.size());
        for (ESource kind : c.sources) {
            // Checked before each hand-in, so in a two-source case the first source alone must not
            // have started the turn.
            EXPECT_FALSE(kernel.IsExecuting()) << "a turn runs only once both orders are in";
            MakeSource(kind, turn.Number(), messages)->HandIn(turn);
        }
        EXPECT_EQ(kernel.IsExecuting(), c.ran);
        // Where the turn did not start, the condition already holds; otherwise the loop has to
        // finish the execution before the number and phase are read.
        plat::TheEventLoop().RunUntil([&kernel] { return !kernel.IsExecuting(); }, 10000);
        EXPECT_EQ(turn.Number(), c.ran ? 4 : 3);
        // A turn that ran is back in its orders phase for turn 4; one still waiting is expected to
        // report a different phase.
        EXPECT_EQ(turn.Phase() == ETurnPhase::Orders, c.ran);
        EXPECT_EQ(turn.CountBadOrders(), c.badOrders);
    }
}

} // namespace
