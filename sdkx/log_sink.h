// The library log sink: where the class-library extensions write their log lines. Library start-up installs
// one that writes to the program log; without one, lines are discarded.
#pragma once

#include <string>

namespace sdkx {
class ISdkxLogSink {
public:
    virtual ~ISdkxLogSink() = default;
    virtual void WriteLine(const std::string& line) = 0;
};
} // namespace sdkx

// The sink that discards every line (installed whenever no other sink is).
struct SLogSink_Null_ : sdkx::ISdkxLogSink {
    void WriteLine(const std::string&) override {}
};

// Installs the sink; null installs the discarding one.
void SetSdkxLogSink(sdkx::ISdkxLogSink* sink);
// Never null.
sdkx::ISdkxLogSink* GetSdkxLogSink();
