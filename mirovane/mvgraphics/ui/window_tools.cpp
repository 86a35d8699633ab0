#include "mirovane/mvgraphics/ui/window_tools.h"

void RearmTimerProc(plat::MessageTarget* window, plat::TimerId id) {
    const bool killed = plat::TheEventLoop().KillTimer(window, id);
    auto* timer = reinterpret_cast<MV::ITimer*>(id);
    const uint32_t period = timer ? timer->OnTimer(window) : 0;
    if (killed && period != 0)
        plat::TheEventLoop().SetTimer(window, id, period, RearmTimerProc);
}
