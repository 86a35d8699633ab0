// Window tools: the timer procedure that asks its object for the next period.
#pragma once

#include <cstdint>

#include "platform/loop/event_loop.h"

namespace MV {

// An object driven by a re-arming timer: answers the next period in milliseconds, 0 to stop.
class ITimer {
public:
    virtual ~ITimer() = default;
    virtual uint32_t OnTimer(plat::MessageTarget* window) = 0;
};

} // namespace MV

// The timer procedure whose timer id is an MV::ITimer pointer: kills the timer, asks the object, and sets
// the timer again with the answered period unless it is 0 (or the timer was already gone).
void RearmTimerProc(plat::MessageTarget* window, plat::TimerId id);
