/*
 * Splits paths at their last separator and builds the program's own file paths on top of that.
 * InitModulePaths fills the folder and leaf that MakeModulePath, PlaySoundFile and GetModuleStem
 * read, so it has to run before them. The sound player, taskbar pointer, heap flag and log sink
 * are file-level state changed through their setters. A character set must pass through SortChars
 * before HasSortedChar or RemoveSortedChars can search it.
 */
#include "pombrel/ptutilities/platform_utilities.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <sstream>
#include <utility>

#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/machine.h"

namespace {

std::string g_moduleDirectory;
std::string g_moduleFileLeaf;
SoundFilePlayer g_soundPlayer;
STaskbarList g_taskbar;
STaskbarList* g_taskbarPtr = nullptr;
int g_savedHeapCheck = 0;
bool g_heapCheck = false;
SLogSink_Null_ g_nullSink;
sdkx::ISdkxLogSink* g_sink = &g_nullSink;

// Must accept the same three characters that PathSeparators lists, because LastSeparator finds
// positions with that list.
bool IsSeparator(char c) {
    return c == '\\' || c == '/' || c == ':';
}

std::size_t LastSeparator(const std::string& path) {
    return path.find_last_of(PathSeparators());
}

} // namespace

const std::string& PathSeparators() {
    static const std::string separators = "\\/:";
    return separators;
}

std::string PathDirectory(const std::string& path) {
    std::size_t pos = LastSeparator(path);
    return pos == std::string::npos ? std::string(".") : path.substr(0, pos + 1);
}

std::string PathDirectoryNoSlash(const std::string& path) {
    std::string dir = PathDirectory(path);
    if (dir != "." && !dir.empty() && IsSeparator(dir.back()))
        dir.pop_back();
    return dir;
}

std::string PathLeaf(const std::string& path) {
    if (path.empty())
        return {};
    std::size_t last = LastSeparator(path);
    if (last == std::string::npos)
        return path;
    if (last + 1 < path.size())
        return path.substr(last + 1);
    // Ends with a separator: the component before it.
    if (last == 0)
        return {};
    // Starting at last - 1 skips the trailing separator, and last is above 0 here, so the
    // subtraction cannot wrap. For "C:\decks\" last is 8 and prev is 2, so five characters from
    // index 3 give "decks".
    std::size_t prev = path.find_last_of(PathSeparators(), last - 1);
    std::size_t start = prev == std::string::npos ? 0 : prev + 1;
    return path.substr(start, last - start);
}

std::string PathStem(const std::string& path) {
    std::size_t last = LastSeparator(path);
    std::size_t start = last == std::string::npos ? 0 : last + 1;
    std::size_t dot = path.rfind('.');
    // A dot before start belongs to a folder: in "C:\x.y\file" the dot is at 4 and start is 7, so
    // the stem is the whole "file".
    if (dot != std::string::npos && dot >= start)
        return path.substr(start, dot - start);
    return path.substr(start);
}

std::string PathExtension(const std::string& path) {
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::size_t last = LastSeparator(path);
    if (last != std::string::npos && last > dot)
        return {};
    return path.substr(dot);
}

std::string QuotePathIfBlank(const std::string& path) {
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // one.
    bool quoted = path.size() >= 2 && path.front() == '"' && path.back() == '"';
    if (quoted || path.find(' ') == std::string::npos)
        return path;
    return '"' + path + '"';
}

void InitModulePaths() {
    std::string exe = plat::ExecutablePath();
    // Returning before either assignment keeps folder and leaf a pair taken from the same path.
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
    // The module folder brings its own trailing separator, so a leading one here would double it:
    // "\sounds\a.wav" becomes "sounds/a.wav".
    if (IsSeparator(rel.front()))
        rel.erase(0, 1);
    return g_moduleDirectory + rel;
}

bool PlaySoundFile(const std::string& relative) {
    std::string path = plat::ResolvePath(MakeModulePath(relative));
    // Calling an empty std::function would throw, so a missing player is ruled out first.
    if (!g_soundPlayer || !plat::FileExists(path))
        return false;
    return g_soundPlayer(path);
}

void SetSoundFilePlayer(SoundFilePlayer player) {
    g_soundPlayer = std::move(player);
}

long CreateTaskbarList() {
    g_taskbarPtr = &g_taskbar;
    return 0;
}

void ReleaseTaskbarList() {
    g_taskbarPtr = nullptr;
}

STaskbarList* GetTaskbarList() {
    return g_taskbarPtr;
}

// Each "on" overwrites the single saved value, so calls do not nest. Starting from off, on-on-off
// leaves the flag on, because the second "on" saved 1; a further "off" then clears it.
void SetHeapCheckAlways(bool on) {
    if (on) {
        g_savedHeapCheck = g_heapCheck ? 1 : 0;
        g_heapCheck = true;
    } else {
        g_heapCheck = g_savedHeapCheck != 0;
        g_savedHeapCheck = 0;
    }
}

bool IsHeapCheckAlways() {
    return g_heapCheck;
}

int ReadParagraphs(std::istream& in, std::vector<std::string>& paragraphs) {
    std::string line;
    std::string current;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty()) {
            current += line;
        } else if (!current.empty()) {
            paragraphs.push_back(std::move(current));
            // A moved-from string has unspecified contents, so it is cleared before the next line
            // is appended.
            current.clear();
        }
    }
    if (!current.empty())
        paragraphs.push_back(std::move(current));
    return static_cast<int>(paragraphs.size());
}

void SortChars(std::string& chars) {
    // Compared as unsigned so that bytes from 0x80 up sort after ASCII even where plain char is
    // signed. HasSortedChar must use the same order, or its binary search misses members.
    std::sort(chars.begin(), chars.end(),
              [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
}

bool HasSortedChar(const std::string& sortedSet, char c) {
    return std::binary_search(sortedSet.begin(), sortedSet.end(), c, [](char a, char b) {
        return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
    });
}

int RemoveSortedChars(std::string& text, const std::string& sortedSet) {
    if (sortedSet.empty())
        return 0;
    std::size_t before = text.size();
    std::erase_if(text, [&](char c) { return HasSortedChar(sortedSet, c); });
    return static_cast<int>(before - text.size());
}

int RemoveChars(std::string& text, const std::string& set) {
    std::string sorted = set;
    SortChars(sorted);
    return RemoveSortedChars(text, sorted);
}

std::string ComErrorText(int32_t hresult) {
    std::ostringstream out;
    // The width applies to the next value written, so it is set after the prefix; 5 gives "Error
    // 0x00000005".
    out << "Error 0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0')
        << static_cast<uint32_t>(hresult);
    return out.str();
}

std::FILE* SafeMmioOpen(const std::string& fileName, uint32_t flags) {
    if (flags & (MMIO_PARSE | MMIO_EXIST | MMIO_GETTEMP)) {
        plat::DebugOutputLine("SafeMmioOpen: refused flags that write into the file name: ", fileName);
        return nullptr;
    }
    const char* mode = "rb";
    // MMIO_READ is 0 and cannot be tested, so reading is the default. Create truncates an existing
    // file; without it, writing uses "r+b", which keeps the contents and fails if the file is
    // missing.
    if (flags & MMIO_CREATE)
        mode = (flags & MMIO_READWRITE) ? "w+b" : "wb";
    else if (flags & MMIO_READWRITE)
        mode = "r+b";
    else if (flags & MMIO_WRITE)
        mode = "r+b";
    return std::fopen(plat::ResolvePath(fileName).c_str(), mode);
}

void SetSdkxLogSink(sdkx::ISdkxLogSink* sink) {
    // Just the pointer is kept, so the sink must stay alive for as long as it is installed.
    g_sink = sink ? sink : &g_nullSink;
}

sdkx::ISdkxLogSink* GetSdkxLogSink() {
    return g_sink;
}

const std::string& EmptyCString() {
    static const std::string empty;
    return empty;
}

const plat::CPoint& ZeroPoint() {
    static const plat::CPoint zero;
    return zero;
}

const plat::CSize& ZeroSize() {
    static const plat::CSize zero;
    return zero;
}
