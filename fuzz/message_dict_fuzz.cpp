// The message dictionary's two file forms: XML ("//text" elements keyed by "label") and plain text
// (".text <key> [text]" entries). Byte 0 chooses the form.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_common.h"
#include "mirovane/mvdata/message_dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    if (size < 1)
        return 0;
    const std::string text(fuzz::AsText(data + 1, size - 1));
    MV::CTextDictionary dictionary;
    if (data[0] & 1) {
        const std::string path = fuzz::WriteTempFile("messages.xml", text);
        (void)dictionary.LoadFrom(-1, path, "//text", "label", kReportSilent);
    } else {
        std::istringstream in(text);
        dictionary.ReadPlainText(in);
        for (const auto& [key, value] : dictionary.GetEntries())
            if (key.empty())
                fuzz::Fail();
    }
    return 0;
}
