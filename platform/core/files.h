// Files and folders. Paths are UTF-8 text. Relative paths written with "\" (as the game's data names are)
// work too: ResolvePath turns "\" into "/", uses the exact name when it exists, and otherwise looks each
// missing component up without regard to letter case in its folder.
// Failures return false; the optional err receives the errno.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// "\" -> "/".
// ASCII letter case only, as names on disk and settings keys compare.
char LowerAscii(char c);
bool EqualNoCase(std::string_view a, std::string_view b);

std::string ToSlashes(std::string_view path);
// The existing path that the name denotes: exact first, then a case-insensitive match per component
// (first match in name order when several differ only in case). Components that do not exist are kept
// as given, under the existing folders found (so that a new file is made in the folder that is there).
std::string ResolvePath(std::string_view path);

bool FileExists(std::string_view path);      // an existing file that is not a folder
bool DirectoryExists(std::string_view path); // an existing folder

// One folder whose parent exists; true when it exists afterwards. err: ENOENT when the parent is missing,
// EEXIST when a file of that name is in the way.
bool MakeDirectory(std::string_view path, int* err = nullptr);
// Every missing folder of the path, outermost first; returns how many were made. -1 when a component is an
// existing file or a creation fails (err tells which).
int MakeDirectories(std::string_view path, int* err = nullptr);

bool DeleteFile(std::string_view path, int* err = nullptr);
// Renames or moves a file; fails when the target exists.
bool MoveFile(std::string_view from, std::string_view to, int* err = nullptr);
// Moves the file onto the target, replacing it atomically when it exists.
bool ReplaceFile(std::string_view from, std::string_view to, int* err = nullptr);

// Writes the bytes to a temporary file in the target's folder, syncs it and renames it onto the target,
// so that readers see either the old or the new file. False (no change to the target) on failure.
bool AtomicWriteFile(std::string_view path, std::string_view bytes, int* err = nullptr);
// The whole file; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(std::string_view path, int* err = nullptr);

// Modification time in seconds since 1970 (UTC); nothing when the path does not exist.
std::optional<int64_t> ModificationTime(std::string_view path);
std::optional<uint64_t> FileSize(std::string_view path);

// "*" any run of characters, "?" one character; letter case is ignored (ASCII). "*.*" matches every name.
bool WildcardMatch(std::string_view pattern, std::string_view name);

struct DirEntry {
    std::string name; // the file's name
    std::string path; // folder + "/" + name
    bool isDirectory = false;
};
// The entries of the pattern's folder whose names match its last component (wildcards allowed there only;
// the folder part is resolved with ResolvePath). Sorted by name ignoring case, then exactly, so the order
// is the same on every machine. "." and ".." are not listed.
std::vector<DirEntry> ListFiles(std::string_view pattern);

} // namespace plat
