/*
 * Gives the programs one set of free functions for machine facts, files, folders, waits and
 * version data, most of them passing straight to the plat layer. The logic of its own lies in
 * three places: folder creation, which walks up a path and then builds it downwards; waits, which
 * run the shared event loop against its own clock; and SFileVersionInfo, which must load a version
 * block before it can answer queries. Folder and version failures are logged here and returned as
 * plain results, not thrown.
 */
#include "pombrel/ptutilities/os_utilities.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/machine.h"
#include "platform/loop/event_loop.h"
#include "pombrel/ptlog/logfile.h"
#include "pombrel/ptlog/logstream.h"
#include "sdkx/paths.h"

namespace fs = std::filesystem;

std::string GetOsKindName(int platformId) {
    return plat::OsKindName(platformId);
}

std::string GetOsVersionText() {
    return plat::OsVersionText();
}

plat::CSize GetScreenSize() {
    return plat::GetScreenSize();
}

std::string GetScreenSizeText() {
    plat::CSize s = GetScreenSize();
    return std::to_string(s.cx) + "x" + std::to_string(s.cy);
}

uint32_t GetVolumeSerial() {
    return plat::MachineSerial();
}

const std::string& GetWindowsFolder() {
    return PT::SystemFallbackFolder();
}

std::string GetCurrentDir() {
    return plat::CurrentDirectory();
}

std::string GetSystemErrorText(int error) {
    return plat::SystemErrorText(error);
}

// The message is only queued, so the target sees it at the next pump and not before this returns.
void CloseMainWindow() {
    plat::EventLoop& loop = plat::TheEventLoop();
    loop.Post(loop.MainTarget(), plat::WM_CLOSE);
}

bool PumpMessages() {
    return plat::TheEventLoop().PumpMessages();
}

// The result is the time that really passed, rounded down: a quit after 2500 ms of a longer wait
// gives 2. Zero or negative seconds skip the loop altogether.
int WaitPumping(int seconds) {
    plat::EventLoop& loop = plat::TheEventLoop();
    const int64_t start = loop.NowMs();
    if (seconds > 0) {
        // Widened before multiplying, because a 32-bit product would overflow beyond about 2.1
        // million seconds.
        const int64_t end = start + int64_t{seconds} * 1000;
        // The loop may return early on a quit; keep the promise of never ending early unless quitting.
        while (loop.NowMs() < end && !loop.QuitRequested())
            loop.RunUntil({}, end - loop.NowMs());
    }
    return static_cast<int>((loop.NowMs() - start) / 1000);
}

// With no time to wait the condition is not even called, so a condition that already holds still
// gives false. An empty condition is replaced by one that never holds, since calling an empty
// std::function throws.
bool WaitPumpingUntil(int seconds, const std::function<bool()>& condition) {
    if (seconds <= 0)
        return false;
    plat::EventLoop& loop = plat::TheEventLoop();
    return loop.RunUntil(
        condition ? condition : [] { return false; }, int64_t{seconds} * 1000);
}

std::unique_ptr<plat::PathLock> CreatePathMutex(const std::string& path) {
    return std::make_unique<plat::PathLock>(plat::PathLock::NameForPath(path));
}

bool DirectoryExists(const std::string& path) {
    return plat::DirectoryExists(path);
}

bool FileExists(const std::string& path) {
    return plat::FileExists(path);
}

// The whole last part is compared, so a name such as "..." is not taken for a dots name.
bool IsDotsName(const std::string& path) {
    std::string leaf = PathLeaf(path);
    return leaf == "." || leaf == "..";
}

namespace {

// The path without trailing separators (the root stays "/").
std::string TrimTrailingSeparators(std::string path) {
    // The size test keeps a lone "/" from becoming empty. "a/b/" becomes "a/b", and "C:\" becomes
    // "C:", the form at which MkDirPath stops climbing.
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

// A folder directly under the root has an empty directory part; answering "/" keeps it apart from
// a relative name, whose parent stays empty.
std::string ParentOf(const std::string& path) {
    std::string parent = PathDirectoryNoSlash(path);
    if (parent.empty() && !path.empty() && (path.front() == '/' || path.front() == '\\'))
        return "/";
    return parent;
}

// The error_code form does not throw. A missing path, or one whose status cannot be read, counts
// as not existing and gives false.
bool ExistsNotFolder(const std::string& path) {
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    return fs::exists(st) && !fs::is_directory(st);
}

} // namespace

// An existing folder is a silent success, so repeated calls do no harm. Only the last level is
// created; a missing parent is refused before the system is asked.
bool MkDirectory(const std::string& pathIn) {
    const std::string path = TrimTrailingSeparators(pathIn);
    if (plat::DirectoryExists(path))
        return true;
    std::string parent = ParentOf(path);
    if (!plat::DirectoryExists(parent)) {
        Log(kLogFailure) << "MkDirectory(" << pathIn << "): Parent not a directory" << std::endl;
        return false;
    }
    int err = 0;
    if (!plat::MakeDirectory(path, &err)) {
        Log(kLogFailure) << "MkDirectory(" << pathIn
                         << "): " << (err == ENOENT ? "Path not found" : "File exists") << std::endl;
        return false;
    }
    return true;
}

// Works in two passes: climb from the innermost folder to the first existing one, noting what is
// missing, then create in reverse. For "a/b/" with neither present it notes "a/b" and "a", makes
// "a" first and answers 2. An answer of 0 can mean that everything existed or that nothing could
// be made, so a caller who needs the folder must test for it.
int MkDirPath(const std::string& pathIn) {
    std::vector<std::string> missing; // innermost first
    std::string p = TrimTrailingSeparators(pathIn);
    while (!p.empty() && p != "." && p.back() != ':' && !plat::DirectoryExists(p)) {
        // Checked during the climb, so a file in the way is found before any folder has been
        // created.
        if (ExistsNotFolder(p)) {
            Log(kLogFailure) << "MkDirPath(" << pathIn << "): Ancestor is file: " << p << std::endl;
            return 0;
        }
        missing.push_back(p);
        std::string parent = ParentOf(p);
        // The root is its own parent; without this stop the climb would not end.
        if (parent == p)
            break;
        p = parent;
    }
    int made = 0;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (MkDirectory(*it))
            ++made;
    return made;
}

bool DeleteFileAt(const std::string& path) {
    return plat::DeleteFile(path);
}

bool MoveFileTo(const std::string& from, const std::string& to) {
    return plat::MoveFile(from, to);
}

bool ReplaceFile(const std::string& from, const std::string& to) {
    return plat::ReplaceFile(from, to);
}

std::string FileLeafName(const std::string& fullPath) {
    return PathLeaf(fullPath);
}

std::string FileFullPath(const std::string& fullPath) {
    return fullPath;
}

// The list is not cleared, and the answer includes entries that were there before: one old entry
// and two matches give 3. The filter sees the full path even when the getter stores only the leaf.
int ListFiles(const std::string& pattern, const FileFilter& filter, const FileNameGetter& nameGetter,
              std::vector<std::string>& list) {
    for (const plat::DirEntry& e : plat::ListFiles(pattern)) {
        if (e.isDirectory)
            continue;
        if (filter && !filter(e.path))
            continue;
        list.push_back(nameGetter ? nameGetter(e.path) : e.path);
    }
    return static_cast<int>(list.size());
}

std::string GetDialogFolder(const std::string& chosenPath) {
    std::size_t pos = chosenPath.find_last_of("/\\");
    return pos == std::string::npos ? chosenPath : chosenPath.substr(0, pos);
}

void DebugEchoLine(const std::string& text, const std::string& more) {
    plat::DebugOutputLine(text, more);
}

// Answers false so that a caller can log and return in one statement. Without a system error the
// text after the last colon is empty.
bool SFileVersionInfo::Fail_(int error, int sysError) {
    Log(kLogSystem) << "SFVI: Error " << error << ": "
                    << (sysError != 0 ? GetSystemErrorText(sysError) : std::string()) << std::endl;
    return false;
}

// The old block is dropped first and the new one set last, so a failed call leaves nothing loaded.
// Only the pointer is kept: the block must outlive this object.
bool SFileVersionInfo::Load(const plat::VersionBlock* block) {
    m_block = nullptr;
    m_translations = 0;
    if (!block)
        return Fail_(2, 0);
    if (block->translations.empty())
        return Fail_(5, 0);
    m_translations = block->translations.size();
    if (m_translations == 1) {
        // Eight hex digits and the terminator. The pair 0x0407, 0x04e4 gives "040704e4".
        char key[9];
        std::snprintf(key, sizeof key, "%04x%04x", block->translations[0].first,
                      block->translations[0].second);
        m_key = key;
    }
    m_block = block;
    return true;
}

bool SFileVersionInfo::LoadForProgram() {
    return Load(&plat::ProgramVersion());
}

bool SFileVersionInfo::LoadForLibrary(const std::string& fileName) {
    if (fileName.empty())
        return LoadForProgram();
    std::error_code ec;
    if (!fs::exists(fileName, ec))
        return Fail_(1, ENOENT);
    std::string exe = plat::ExecutablePath();
    // Compares the files themselves and not their spelling, so a relative path or a link to the
    // program also counts as the program.
    if (!exe.empty() && fs::equivalent(fileName, exe, ec))
        return LoadForProgram();
    return Fail_(2, 0); // only the program carries a version block here
}

// On failure the caller's text is left unchanged.
bool SFileVersionInfo::QueryValue(const std::string& name, std::string& out) const {
    if (!m_block)
        return false;
    std::optional<std::string> v = m_block->Query(m_key, name);
    if (!v)
        return false;
    out = *v;
    return true;
}
