/*
 * Keeps the debug switch and the log sink. LogLine() goes to the installed sink, or without one
 * through DebugOutputLine() to stderr. The switch begins at -1 and ReadDebugSwitch() settles it
 * from the environment on first use, while a mutex guards the sink.
 */
#include "platform/core/debug.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace plat {
namespace {

std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

} // namespace

namespace detail {

constinit std::atomic<int> g_debugSwitch{-1};

bool ReadDebugSwitch() {
    const char* v = std::getenv("ORBHOLD_DEBUG");
    int expected = -1;
    // A switch set meanwhile wins over the environment.
    g_debugSwitch.compare_exchange_strong(expected, v && *v && std::strcmp(v, "0") != 0 ? 1 : 0);
    return g_debugSwitch.load() != 0;
}

} // namespace detail

void SetDebugOutput(bool on) {
    detail::g_debugSwitch.store(on ? 1 : 0);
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
    // Calls the copy after the lock is released: the mutex is not recursive, so a sink that itself
    // logs or installs another sink would deadlock under it.
    if (sink)
        sink(level, line);
    else
        DebugOutputLine(line);
}

} // namespace plat
