// Path splitting on the program's separator set "\/:" (the backslash, the slash and the colon).
#pragma once

#include <string>

const std::string& PathSeparators();
bool IsPathSeparator(char c);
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
