/*
 * Passes a launch request to the platform layer and turns its result into a plain yes or no.
 */
#include "mirovane/mvutilities/launch.h"

#include <vector>

#include "platform/core/debug.h"
#include "platform/core/process.h"

bool LaunchProcess(const std::string& path, const std::string& argument,
                   const std::optional<std::string>& stdinText) {
    std::vector<std::string> args;
    // An empty argument is left out, since pushing it would hand the child an empty string.
    if (!argument.empty())
        args.push_back(argument);
    const plat::LaunchResult r = plat::LaunchProcess(path, args, stdinText);
    if (!r.started) {
        plat::DebugOutputLine(r.errorText.empty() ? "LaunchProcess failed" : r.errorText);
        return false;
    }
    return true;
}
