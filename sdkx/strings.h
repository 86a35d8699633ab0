// String conversions (the class-library string is std::string here) and the paragraph reader.
#pragma once

#include <istream>
#include <string>
#include <vector>

inline std::string ToStdString(const std::string& s) {
    return s;
}
inline std::string ToCString(const std::string& s) {
    return s;
}

// Joins non-empty lines into paragraphs (an empty line ends one); answers the array's size. A CR before
// the line end is dropped.
int ReadParagraphs(std::istream& in, std::vector<std::string>& paragraphs);
