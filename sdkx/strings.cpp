/*
 * Reads a text stream into paragraphs.
 */
#include "sdkx/strings.h"

#include <utility>

#include "platform/core/text_lines.h"

// Lines are joined with nothing between them, and paragraphs are appended, so the returned size
// counts entries already there.
int ReadParagraphs(std::istream& in, std::vector<std::string>& paragraphs) {
    std::string line;
    std::string current;
    while (plat::ReadLine(in, line)) {
        if (!line.empty()) {
            current += line;
        } else if (!current.empty()) {
            paragraphs.push_back(std::move(current));
            current.clear();
        }
    }
    // The last paragraph may end without an empty line.
    if (!current.empty())
        paragraphs.push_back(std::move(current));
    return static_cast<int>(paragraphs.size());
}
