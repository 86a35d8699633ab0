/*
 * Keeps the program's folder and file name, filled by InitModulePaths, and builds on them the
 * paths and sound playback that other code asks for.
 */
#include "sdkx/module_paths.h"

#include <utility>

#include "platform/core/files.h"
#include "platform/core/machine.h"
#include "sdkx/paths.h"

namespace {

std::string g_moduleDirectory;
std::string g_moduleFileLeaf;
SoundFilePlayer g_soundPlayer;

} // namespace

void InitModulePaths() {
    std::string exe = plat::ExecutablePath();
    // Tested before either value is assigned, so folder and leaf change together or not at all.
    if (exe.empty() || exe.size() > 260)
        return;
    g_moduleDirectory = PathDirectory(exe);
    g_moduleFileLeaf = PathLeaf(exe);
}

const std::string& GetModuleDirectory() {
    return g_moduleDirectory;
}
const std::string& GetModuleFileLeaf() {
    return g_moduleFileLeaf;
}
std::string GetModuleStem() {
    return PathStem(g_moduleFileLeaf);
}

std::string MakeModulePath(const std::string& relative) {
    if (relative.empty())
        return g_moduleDirectory;
    std::string rel = plat::ToSlashes(relative);
    // One separator goes, because the folder already ends in one: "\a.wav" becomes "/a.wav", then
    // "a.wav".
    if (IsPathSeparator(rel.front()))
        rel.erase(0, 1);
    return g_moduleDirectory + rel;
}

bool PlaySoundFile(const std::string& relative) {
    std::string path = plat::ResolvePath(MakeModulePath(relative));
    if (!g_soundPlayer || !plat::FileExists(path))
        return false;
    return g_soundPlayer(path);
}

void SetSoundFilePlayer(SoundFilePlayer player) {
    g_soundPlayer = std::move(player);
}
