// The card site's answers on fuzzed bytes: the token answer (its lines as the web servers' reader splits
// them), and a downloaded card file with the data lines a request reads from it. A token that reads is
// letters and digits with a life of its own, and the request target made with it stays one request line.
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "mirovane/mvlobby/card_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    const std::string text(fuzz::AsText(data, size));
    std::vector<std::string> lines;
    for (size_t start = 0; start <= text.size() && lines.size() < 100;) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    std::string token, reason;
    long long seconds = 0;
    if (MV::ReadTokenAnswer(lines, token, seconds, reason)) {
        if (seconds <= 0 || token.empty())
            fuzz::Fail();
        for (char c : token)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                fuzz::Fail();
        const std::string target = MV::BuildRequestPath("coll", "alice", token, lines.back());
        if (target.find_first_of(std::string(" \r\n\0", 4)) != std::string::npos)
            fuzz::Fail();
    }
    const std::string path = fuzz::WriteTempFile("card_file.txt", text);
    if (MV::ValidateCardFile(path)) {
        MV::CCardRequest request(path);
        std::string line;
        for (int n = 0; n < 10000 && request.ReadDataLine(line); ++n) {
        }
    }
    return 0;
}
