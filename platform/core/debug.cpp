#include "platform/core/debug.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace plat {
namespace {

bool InitialSwitch() {
    const char* v = std::getenv("ORBHOLD_DEBUG");
    return v && *v && std::strcmp(v, "0") != 0;
}

std::atomic<bool>& Switch() {
    static std::atomic<bool> on{InitialSwitch()};
    return on;
}

std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

} // namespace

void SetDebugOutput(bool on) {
    Switch().store(on);
}
bool IsDebugOutputOn() {
    return Switch().load();
}

void DebugOutput(std::string_view piece) {
    if (!IsDebugOutputOn() || piece.empty())
        return;
    std::fwrite(piece.data(), 1, piece.size(), stderr);
    std::fflush(stderr);
}

void DebugOutputLine(std::string_view a, std::string_view b) {
    if (!IsDebugOutputOn())
        return;
    std::string line;
    line.reserve(a.size() + b.size() + 1);
    line.append(a).append(b).push_back('\n');
    DebugOutput(line);
}

LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    LogSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

void LogLine(int level, const std::string& line) {
    LogSink sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = Sink();
    }
    if (sink)
        sink(level, line);
    else
        DebugOutputLine(line);
}

} // namespace plat
