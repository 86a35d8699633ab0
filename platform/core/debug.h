// Debug output channel and the platform's log hook.
//
// Debug output stands in for the debugger channel: every piece written goes to stderr while the switch is
// on and is dropped otherwise. The switch starts on when the environment variable ORBHOLD_DEBUG is set to
// something other than "" or "0".
//
// The program log lives above this layer. Platform code reports through LogLine(); the program installs a
// sink that forwards to its log. Without a sink, lines go to the debug output (with a line end).
// All functions are thread-safe.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

namespace plat {

namespace detail {
// -1 until the environment was read, then 0 or 1. Constant-initialised, so that the check below costs one
// load wherever it runs (the program log asks it for every piece of every message it drops).
extern constinit std::atomic<int> g_debugSwitch;
bool ReadDebugSwitch();
} // namespace detail

void SetDebugOutput(bool on);
inline bool IsDebugOutputOn() {
    const int on = detail::g_debugSwitch.load(std::memory_order_relaxed);
    return on < 0 ? detail::ReadDebugSwitch() : on != 0;
}

// Writes one piece as it is (no line end added).
void DebugOutput(std::string_view piece);
// Writes the pieces and one "\n".
void DebugOutputLine(std::string_view a, std::string_view b = {});

// level: the program log's levels (1 most important .. 5 chatty); platform code uses 2 for failures.
using LogSink = std::function<void(int level, const std::string& line)>;

// Installs the sink (an empty function restores the default) and returns the previous one.
LogSink SetLogSink(LogSink sink);
void LogLine(int level, const std::string& line);

} // namespace plat
