// A whole log file as the log viewer reads it: launch records, chat lines with game-message pieces, the
// kernel's journal and the local player's orders, then the canonified copy of the same file. Nothing may
// crash or hang whatever the lines hold.
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_common.h"
#include "kestrane/logviewer/log_tools.h"
#include "kestrane/logviewer/log_viewer_pages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = (fuzz::TempDir() / "log_lines.txt").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

    CLogViewerPages pages;
    pages.Open(path);
    // Every scan either stops at a record or reaches the end, which stays the end.
    for (int lastLine = -1; pages.Engine().LineNumber() != lastLine;) {
        lastLine = pages.Engine().LineNumber();
        pages.Engine().SnoopLog();
    }
    std::string repaired = text.substr(0, 600);
    FixGmsgText(repaired, std::string(120, 'k'), 1);

    const std::string copy = CanonifyLogFile(path);
    if (!copy.empty())
        std::filesystem::remove(copy);
    return 0;
}
