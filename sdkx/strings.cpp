#include "sdkx/strings.h"

#include <utility>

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
            current.clear();
        }
    }
    if (!current.empty())
        paragraphs.push_back(std::move(current));
    return static_cast<int>(paragraphs.size());
}
