#include "kestrane/netgame/logged_turns.h"

#include <cstdint>

#include "kestrane/ksdeck/hand.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/netgame/game_log.h"
#include "kestrane/services/order_replay.h"
#include "kestrane/world/magedlg.h"
#include "platform/loop/event_loop.h"
#include "pombrel/ptmessageservice/gmsg_types.h"

namespace {

// A turn carried out again (battles included) is given this long to end.
constexpr int64_t kLoggedTurnWaitMs = 120000;

} // namespace

SLoggedTurns CarryOutLoggedTurns(CMageDlg& kernel, const std::vector<SLoggedMessage>& messages) {
    SLoggedTurns done;
    for (const SLoggedMessage& logged : messages) {
        if ((kernel.GetStateFlags() & kKernelLeaving) != 0)
            break;
        const int32_t type = logged.message.GetType();
        const int before = kernel.Turn().Number();
        if (logged.side == -1) {
            if (type != kMsgGameOrders)
                continue;
            // The hand and the deck go on as they did only when the same cards leave the hand.
            CLoggedOrders(kernel, logged.message, &done.misses, logged.hand).HandIn(kernel.Turn());
        } else {
            if (type != kMsgGameOrders && type != kMsgChecksum && type != kMsgAtL && type != kMsgAtM &&
                type != kMsgClock)
                continue;
            kernel.Turn().Receive(logged.message, true);
        }
        if (kernel.IsExecuting())
            plat::TheEventLoop().RunUntil([&kernel] { return !kernel.IsExecuting(); }, kLoggedTurnWaitMs);
        done.turns += kernel.Turn().Number() - before;
    }
    return done;
}
