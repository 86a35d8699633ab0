// Starting another program without a shell.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plat {

struct LaunchResult {
    bool started = false;
    int error = 0;         // errno when not started
    std::string errorText; // the system's text for error
    int pid = 0;
};

// Starts the program at that path (no search in PATH) with argv = {path, args...}, each argument one argv
// element exactly as given. The child gets the environment and current folder; of the parent's open files
// only standard input, output and error. With stdinText, the child's standard input is a pipe that receives
// the text and then end of file (written in the background, so a child that never reads cannot block the
// caller, and a child that exits early cannot kill the caller with SIGPIPE). The child is not waited for
// and leaves no zombie.
LaunchResult LaunchProcess(const std::string& path, const std::vector<std::string>& args,
                           const std::optional<std::string>& stdinText = std::nullopt);

} // namespace plat
