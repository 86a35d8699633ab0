// Small utilities used across the program: path splitting on the separator set "\/:", the program's own
// folder and name, a paragraph reader, sorted character sets for input masks, a guarded file opener,
// the library's replaceable log sink and shared empty values. Stand-ins for platform services that have
// no counterpart here (taskbar object, debug-heap switch, COM error texts) keep their call order and
// their observable state only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

namespace sdkx {
// Where the class-library extensions write their log lines.
class ISdkxLogSink {
public:
    virtual ~ISdkxLogSink() = default;
    virtual void WriteLine(const std::string& line) = 0;
};
} // namespace sdkx

// The sink that discards every line (installed whenever no other sink is).
struct SLogSink_Null_ : sdkx::ISdkxLogSink {
    void WriteLine(const std::string&) override {}
};

// ---- strings (the class-library string is std::string here) ----
inline std::string ToStdString(const std::string& s) {
    return s;
}
inline std::string ToCString(const std::string& s) {
    return s;
}

// ---- paths; a separator is one of "\/:" ----
const std::string& PathSeparators();
// Up to and including the last separator; "." without one.
std::string PathDirectory(const std::string& path);
// PathDirectory without its trailing separator ("." stays ".").
std::string PathDirectoryNoSlash(const std::string& path);
// Last component; for a path ending in a separator, the component before it; empty for "" and "\".
std::string PathLeaf(const std::string& path);
// Last component up to its last dot (a dot in a folder name does not count).
std::string PathStem(const std::string& path);
// From the last dot (included) when no separator follows it; else empty.
std::string PathExtension(const std::string& path);
// The path in double quotes when it contains a blank and is not quoted already.
std::string QuotePathIfBlank(const std::string& path);

// ---- the program's own files ----
// Reads the running program's path (/proc/self/exe); on failure the values stay as they were.
void InitModulePaths();
// Folder of the program, with its trailing "/"; empty before InitModulePaths.
const std::string& GetModuleDirectory();
const std::string& GetModuleFileLeaf();
std::string GetModuleStem();
// The module folder joined with a relative path ("\" taken as "/"; a leading separator dropped).
std::string MakeModulePath(const std::string& relative);
// Plays the WAVE file at MakeModulePath(relative) through the installed player (the sound layer
// installs one); false when there is no player, no such file, or it did not play.
bool PlaySoundFile(const std::string& relative);
using SoundFilePlayer = std::function<bool(const std::string& path)>;
void SetSoundFilePlayer(SoundFilePlayer player);

// ---- taskbar object (no counterpart: the window layer asks for attention itself) ----
struct STaskbarList {};
// Creates the program-wide object; answers 0 (success) like the platform's initialisation.
long CreateTaskbarList();
void ReleaseTaskbarList();
// The object, or null when not created (or released).
STaskbarList* GetTaskbarList();

// ---- debug heap switch (no counterpart: only the flag's save/restore is kept) ----
void SetHeapCheckAlways(bool on);
bool IsHeapCheckAlways();

// ---- text ----
// Joins non-empty lines into paragraphs (an empty line ends one); answers the array's size. A CR before
// the line end is dropped.
int ReadParagraphs(std::istream& in, std::vector<std::string>& paragraphs);
void SortChars(std::string& chars);
bool HasSortedChar(const std::string& sortedSet, char c);
// Removes every character of the set from the text, keeping the others' order; answers how many.
int RemoveSortedChars(std::string& text, const std::string& sortedSet);
int RemoveChars(std::string& text, const std::string& set);
// A text that names the error code ("Error 0x80004005").
std::string ComErrorText(int32_t hresult);

// ---- guarded file opener ----
inline constexpr uint32_t MMIO_READ = 0x0000;
inline constexpr uint32_t MMIO_WRITE = 0x0001;
inline constexpr uint32_t MMIO_READWRITE = 0x0002;
inline constexpr uint32_t MMIO_CREATE = 0x1000;
inline constexpr uint32_t MMIO_PARSE = 0x0100;
inline constexpr uint32_t MMIO_EXIST = 0x4000;
inline constexpr uint32_t MMIO_GETTEMP = 0x20000;
// Refuses the flags that would write into the file name (parse, exist, get-temp): diagnostic line and
// null. Otherwise opens the file (read; write/create; read-write); the caller closes it.
std::FILE* SafeMmioOpen(const std::string& fileName, uint32_t flags);

// ---- library log sink ----
// Installs the sink; null installs the discarding one.
void SetSdkxLogSink(sdkx::ISdkxLogSink* sink);
// Never null.
sdkx::ISdkxLogSink* GetSdkxLogSink();

// ---- constants ----
const std::string& EmptyCString();
const plat::CPoint& ZeroPoint();
const plat::CSize& ZeroSize();
inline constexpr char DefaultModeLetter = 'D';
