/*
 * Splits paths purely as text, without looking at the disk: the functions locate the last
 * separator or dot and cut there.
 */
#include "sdkx/paths.h"

#include <cstddef>

namespace {

std::size_t LastSeparator(const std::string& path) {
    return path.find_last_of(PathSeparators());
}

} // namespace

const std::string& PathSeparators() {
    static const std::string separators = "\\/:";
    return separators;
}

bool IsPathSeparator(char c) {
    return PathSeparators().find(c) != std::string::npos;
}

std::string PathDirectory(const std::string& path) {
    std::size_t pos = LastSeparator(path);
    return pos == std::string::npos ? std::string(".") : path.substr(0, pos + 1);
}

std::string PathDirectoryNoSlash(const std::string& path) {
    std::string dir = PathDirectory(path);
    if (dir != "." && !dir.empty() && IsPathSeparator(dir.back()))
        dir.pop_back();
    return dir;
}

// For "C:\decks\" the last separator is at 8 and the one before it at 2, so the result is the five
// characters from 3, "decks". One trailing separator is stepped over; "a//" gives an empty leaf.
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
    std::size_t prev = path.find_last_of(PathSeparators(), last - 1);
    std::size_t start = prev == std::string::npos ? 0 : prev + 1;
    return path.substr(start, last - start);
}

std::string PathStem(const std::string& path) {
    std::size_t last = LastSeparator(path);
    std::size_t start = last == std::string::npos ? 0 : last + 1;
    std::size_t dot = path.rfind('.');
    // In "C:\x.y\file" the dot at 4 lies before the start at 7, so it belongs to a folder and the
    // stem is "file".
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
    // The size test comes first because front() and back() need a non-empty string.
    bool quoted = path.size() >= 2 && path.front() == '"' && path.back() == '"';
    if (quoted || path.find(' ') == std::string::npos)
        return path;
    return '"' + path + '"';
}
