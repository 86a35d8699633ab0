// Starting another program (the client starts the deck builder this way) without waiting for it.
#pragma once

#include <optional>
#include <string>

// Starts the program at the path with the argument as one argument of its own (none when empty), never
// through a shell, and returns at once. With stdinText the child reads that text on its standard input,
// then end of file. On failure the system's text for the error and a line end go to the debug output and
// the answer is false.
bool LaunchProcess(const std::string& path, const std::string& argument,
                   const std::optional<std::string>& stdinText = std::nullopt);
