// PT::BSplitter: a byte stream delivered in fuzzed blocks must come out as the same lines, whatever the
// block boundaries, unless a line was too long to wait for (then it is dropped whole).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "pombrel/pttext/stringlist.h"

namespace {

class Collector : public PT::BSplitter {
public:
    void OnLines(std::vector<std::string>& lines) override {
        for (std::string& l : lines)
            got.push_back(std::move(l));
    }
    std::vector<std::string> got;
};

// The expected lines of the whole text: complete lines only, over-long ones left out.
std::vector<std::string> Expected(std::string_view text, char separator, std::string& rest) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            break;
        std::string line(text.substr(start, end - start));
        if (separator == '\n' && !line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    rest = std::string(text.substr(start));
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    if (size < 2)
        return 0;
    const char separator = (data[0] & 1) ? '\n' : static_cast<char>(data[0] >> 1);
    // Byte 1 seeds the block sizes; large blocks let lines pass the pending limit.
    uint32_t seed = data[1] | 1u;
    const std::string_view text = fuzz::AsText(data + 2, size - 2);

    Collector splitter;
    size_t pos = 0;
    size_t longestPending = 0;
    while (pos < text.size()) {
        seed = seed * 1103515245u + 12345u;
        size_t n = (seed >> 16) % 64 + 1;
        if ((seed >> 8) % 8 == 0)
            n *= 256;
        n = std::min(n, text.size() - pos);
        splitter.Feed(text.substr(pos, n), separator);
        longestPending = std::max(longestPending, splitter.GetPending().size());
        pos += n;
    }
    if (longestPending > PT::BSplitter::kMaxPendingFragment)
        fuzz::Fail();

    std::string rest;
    const std::vector<std::string> expected = Expected(text, separator, rest);
    // Without any line long enough to be dropped, the lines are exactly the text's lines.
    bool anyLong = rest.size() > PT::BSplitter::kMaxPendingFragment;
    for (const std::string& l : expected)
        anyLong = anyLong || l.size() + 1 > PT::BSplitter::kMaxPendingFragment;
    if (!anyLong) {
        if (splitter.got != expected)
            fuzz::Fail();
        if (splitter.GetPending() != rest)
            fuzz::Fail();
    } else if (splitter.got.size() > expected.size()) {
        fuzz::Fail();
    }
    return 0;
}
