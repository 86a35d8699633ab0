// Game messages from the other client: the first line is the message number, the rest its lines. Each reader
// takes them, and a message 20 goes to a kernel as the opponent's orders of its turn, so that the order
// chains are resolved against a world (moves, training, casts and mana choices). Bad fields are reports,
// never a crash.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_common.h"
#include "kestrane/entities/square.h"
#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "pombrel/pttext/stringlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    RegisterLockstepCards();
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string first;
    std::getline(lines, first);
    YDStringList list(std::atoi(first.c_str()));
    int count = 0;
    for (std::string line; std::getline(lines, line) && count < 4000; ++count)
        list << line;
    {
        SStringListReader r(list);
        SMsgRelay_ relay;
        ReadRelayedCommand(r, relay);
    }
    {
        SStringListReader r(list);
        SMsgBlueInit_ blue;
        blue.SetSum(1);
        ReadBlueInit(r, blue);
    }
    {
        SStringListReader r(list);
        SMsgGameSum_ sum;
        ReadChecksumMsg(r, sum);
    }
    {
        SStringListReader r(list);
        SMsgGameClock_ clock;
        ReadClockMsg(r, clock);
    }
    plat::ManualEventLoop loop;
    plat::EventLoopScope loopScope(loop);
    plat::ScriptedPresenter presenter;
    plat::PresenterScope presenterScope(presenter);
    CTestWorld world;
    world.PlaceRecruits(0, {5, 5}, 2);
    world.PlaceRecruits(1, {6, 6}, 1);
    // Every kind of the opponent's order has a place to land: its group to move, its town (at 7,7) to train
    // at, which also owes it a mana choice, and a town of ours where neither may.
    world.PlaceRecruits(1, {7, 7}, 2);
    world.Square(7, 7)->CreateTown(1);
    world.Square(4, 4)->CreateTown(0);
    CMageDlg& kernel = world.Kernel();
    kernel.SetPlayMode(EPlayMode::Online);
    kernel.Turn().StartFirst();
    kernel.OweManaChoice(world.Square(7, 7), world.Blue());
    list.SetType(kMsgGameOrders);
    kernel.Turn().Receive(list, true);
    kernel.Turn().SubmitOrders();
    loop.DrainPosted();
    return 0;
}
