// Thin wrappers over the operating system: machine facts, folder and file operations that log their
// failures, waits that keep the event loop running, per-file named locks and the version block reader.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/path_lock.h"
#include "platform/core/version.h"

// ---- machine and process ----
// "Win9x" for 1, "WinNT" for 2, "Win??" otherwise.
std::string GetOsKindName(int platformId);
// Kind name, "-", major, ".", minor (peers expect this form).
std::string GetOsVersionText();
plat::CSize GetScreenSize();
// "WxH".
std::string GetScreenSizeText();
// Stand-in for the current volume's serial number; 0 when it cannot be found.
uint32_t GetVolumeSerial();
// The writable fallback that stands in for the operating system's folder (asked once, then kept).
const std::string& GetWindowsFolder();
std::string GetCurrentDir();
// The system's text for an error number (errno); empty when it has none.
std::string GetSystemErrorText(int error);

// Posts WM_CLOSE to the application's main window (the event loop's main target).
void CloseMainWindow();
// Handles every waiting message, then the idle processing; false when a quit was requested.
bool PumpMessages();
// Returns after at least that many whole seconds, the event loop running meanwhile; answers the whole
// seconds elapsed. A timed wait on the loop, not a spin.
int WaitPumping(int seconds);
// Runs the loop until the condition holds (true) or the time is up (false). The time is tested first.
bool WaitPumpingUntil(int seconds, const std::function<bool()>& condition);

// A cross-process lock for one file path (name: the path with "\" turned into "/"), not yet taken.
// Callers wait with their own time-out (Lock(ms)).
std::unique_ptr<plat::PathLock> CreatePathMutex(const std::string& path);

// ---- folders and files ----
bool DirectoryExists(const std::string& path);
// An existing file that is not a folder.
bool FileExists(const std::string& path);
// The last part is "." or "..".
bool IsDotsName(const std::string& path);
// Creates one folder whose parent exists; true when it exists afterwards. Failures logged at level 2.
bool MkDirectory(const std::string& path);
// Creates every missing folder of the path, outermost first; answers how many were created.
int MkDirPath(const std::string& path);
bool DeleteFileAt(const std::string& path);
bool MoveFileTo(const std::string& from, const std::string& to);
// Replaces the target by the source (one rename: the target is never missing in between).
bool ReplaceFile(const std::string& from, const std::string& to);

using FileFilter = std::function<bool(const std::string& fullPath)>;
using FileNameGetter = std::function<std::string(const std::string& fullPath)>;
// Name getters for ListFiles.
std::string FileLeafName(const std::string& fullPath);
std::string FileFullPath(const std::string& fullPath);
// Appends one entry per file matching the pattern (folder + wildcards "*" and "?" in the last part, the
// letter case ignored), in name order; a filter that rejects a full path skips it; a null getter gives
// the full path. Answers the list's size.
int ListFiles(const std::string& pattern, const FileFilter& filter, const FileNameGetter& nameGetter,
              std::vector<std::string>& list);
// The chosen path up to (not including) its last separator; a path without one is returned whole.
std::string GetDialogFolder(const std::string& chosenPath);

// Writes the texts and a newline to the debug channel only.
void DebugEchoLine(const std::string& text, const std::string& more = {});

// ---- version block ----
class SFileVersionInfo {
public:
    SFileVersionInfo() = default;

    // Reads a version block: one translation sets the string-table key from it; several keep the default.
    // On error n logs "SFVI: Error n: <system text>" at level 1 and answers false.
    bool Load(const plat::VersionBlock* block);
    bool LoadForProgram();
    // An empty name means the program itself; other files carry no version block here (error 1 when the
    // file is missing, 2 when it has no block).
    bool LoadForLibrary(const std::string& fileName);
    // The value of the name in the string table of the key.
    bool QueryValue(const std::string& name, std::string& out) const;

    const std::string& Key() const { return m_key; }
    size_t TranslationCount() const { return m_translations; }
    bool IsLoaded() const { return m_block != nullptr; }

private:
    bool Fail_(int error, int sysError);

    const plat::VersionBlock* m_block = nullptr;
    size_t m_translations = 0;
    std::string m_key = "040904b0";
};
