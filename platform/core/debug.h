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

#include <functional>
#include <string>
#include <string_view>

namespace plat {

void SetDebugOutput(bool on);
bool IsDebugOutputOn();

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
