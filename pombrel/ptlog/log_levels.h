// The levels of a log message, most severe first: Log(kLogInfo) << ... The file takes the levels up to its
// threshold (5 unless the Debug setting LogLevel says otherwise).
#pragma once

namespace PT {

enum ELogLevel : int {
    kLogAlways = 0,    // passes every threshold
    kLogSystem = 1,    // a failed system call, a file that cannot be loaded
    kLogFailure = 2,   // a failed operation, a glitch, refused input
    kLogWarning = 3,   // an unexpected answer that is left alone
    kLogMilestone = 4, // a notable decision or step
    kLogInfo = 5,      // information: journal records, progress, banners
    kLogDetail = 6,    // details: a turn's phases, connections, random draws
    kLogTrace = 7,     // traces of structure and reference counts
};

} // namespace PT

using enum PT::ELogLevel;
