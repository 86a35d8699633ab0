/*
 * Registers the game's folder kinds, settles which installation folder is used and looks files up
 * in the result. InitGameDirectories has to run before FindGameFile, which turns a miss into
 * silence, a log line or a squawk. A folder counts as an installation when it holds both "bin" and
 * "Cache"; SHomeBinCache tests a given folder by that rule, and FindDefaultHome applies it to a
 * few likely places to propose a default.
 */
#include "mirovane/mvdata/game_dirs.h"

#include <filesystem>

#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "platform/core/files.h"
#include "platform/core/machine.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// Kinds 6 to 8, below "bin".
const RDataDirSeed kGameKinds[] = {
    {5, "bitmaps", 1, 0},
    {5, "images", 1, 0},
    {5, "sounds", 1, 0},
};

// The path is resolved first so that a folder spelled "BIN" or "cache" on disk is found too.
bool HasFolder(const std::string& path, const char* name) {
    return plat::DirectoryExists(plat::ResolvePath(JoinDataPath(path, name)));
}

} // namespace

namespace MV {

// The default is worked out once, here, from the directory that is current at construction.
SHomeBinCache::SHomeBinCache()
    : PT::RDirValid("Home", FindDefaultHome(plat::CurrentDirectory(), GetProgramFolder()),
                    "Locate any file in your Orbhold installation folder!") {}

bool SHomeBinCache::IsValid(const std::string& path) const {
    return !path.empty() && plat::DirectoryExists(path) && HasFolder(path, "bin") && HasFolder(path, "Cache");
}

std::string FindDefaultHome(const std::string& currentDir, const std::string& programDir) {
    // The same rule as SHomeBinCache::IsValid; a change to one must be made in the other, or a
    // proposed default could fail the test.
    auto isHome = [](const std::filesystem::path& p) {
        return plat::DirectoryExists(p.string()) && HasFolder(p.string(), "bin") &&
               HasFolder(p.string(), "Cache");
    };
    if (!currentDir.empty() && isHome(currentDir))
        return currentDir;
    if (programDir.empty())
        return std::string();
    // A program in a home's bin runs on that home.
    if (const std::filesystem::path parent = std::filesystem::path(programDir).parent_path();
        !parent.empty() && std::filesystem::path(programDir).filename() == "bin" && isHome(parent))
        return parent.string();
    // A few levels are enough for the build tree; the walk never leaves the file system's root.
    std::filesystem::path dir(programDir);
    // The program's own folder is the first of the three levels: for /b/kestrane/ksapp the
    // candidates are /b/kestrane/ksapp/home, /b/kestrane/home and /b/home.
    for (int level = 0; level < 3 && !dir.empty(); ++level) {
        if (isHome(dir / "home"))
            return (dir / "home").string();
        // The parent of "/" is "/" again, so the climb has to stop here.
        if (!dir.has_relative_path())
            break;
        dir = dir.parent_path();
    }
    return std::string();
}

} // namespace MV

bool InitGameDirectories(const PT::RDirValid* test) {
    // The kinds must be known before the directories are set up below.
    AddDataKinds(6, kGameKinds);
    if (test)
        return InitDataDirectories(test);
    MV::SHomeBinCache standard;
    return InitDataDirectories(&standard);
}

std::string FindGameFile(int kind, const std::string& relativeName, const std::string& messageId,
                         int reportMode) {
    // Checked before the lookup, so a bad mode gives an empty result even for a file that exists.
    if (reportMode < 1 || reportMode > 3) {
        Log(kLogFailure) << "FindGameFile(" << relativeName << "): bad report mode " << reportMode
                         << std::endl;
        return std::string();
    }
    std::string path = FindDataFile(kind, relativeName);
    if (!path.empty())
        return path;
    // Mode 1 matches neither branch and falls through to the empty result without a report.
    if (reportMode == 2)
        MV::SLogSentry(kLogFailure) << WarnMsgText(messageId) << ' ' << relativeName << '!';
    else if (reportMode == 3)
        MakeSquawkSentry(kLogSystem, 0) << MsgText(messageId) << ' ' << relativeName << '!';
    return std::string();
}

CSize MinimumScreenSize() {
    return CSize(800, 600);
}

CRect MinimumScreenRect() {
    static const CRect rect(CPoint(0, 0), MinimumScreenSize());
    return rect;
}
