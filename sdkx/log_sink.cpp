/*
 * Holds the current sink as a borrowed pointer, so an installed sink must outlive its use.
 */
#include "sdkx/log_sink.h"

namespace {

SLogSink_Null_ g_nullSink;
sdkx::ISdkxLogSink* g_sink = &g_nullSink;

} // namespace

void SetSdkxLogSink(sdkx::ISdkxLogSink* sink) {
    g_sink = sink ? sink : &g_nullSink;
}

sdkx::ISdkxLogSink* GetSdkxLogSink() {
    return g_sink;
}
