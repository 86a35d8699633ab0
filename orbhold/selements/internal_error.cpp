/*
 * Counts each report and then writes it to the failure log as one line. The counter is atomic, so
 * reports from several threads are all counted.
 */
#include "orbhold/selements/internal_error.h"

#include <atomic>
#include <string>

#include "orbhold/selements/vocab_tables.h"
#include "platform/core/debug.h"
#include "pombrel/ptlog/log_levels.h"

namespace {
std::atomic<long> g_internalErrors{0};
}

void ReportInternalError(std::string_view module, std::string_view what) {
    ++g_internalErrors;
    std::string line = "Internal error in ";
    line.append(module);
    line.append(": ");
    line.append(what);
    plat::LogLine(kLogFailure, line);
}

long GetInternalErrorCount() {
    return g_internalErrors.load();
}
