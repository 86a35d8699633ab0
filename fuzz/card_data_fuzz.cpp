// The card-data cache ("<product>.ncd"): the stream reader and the file loader. A table that is taken
// must write and read back.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_common.h"
#include "orbhold/scard/card_manager.h"

namespace {

// The text read into a fresh manager and written again; the reader must take it.
std::string Rewrite(const std::string& text) {
    CCardManager manager;
    std::istringstream in(text);
    std::string error;
    if (!manager.ReadCardData(in, &error))
        fuzz::Fail();
    std::ostringstream out;
    manager.WriteCardData(out);
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    const std::string text(fuzz::AsText(data, size));

    CCardManager manager;
    std::istringstream in(text);
    std::string error;
    if (manager.ReadCardData(in, &error)) {
        // What the writer makes, the reader takes. The first write may still change a name (a line end
        // becomes a blank, leading blanks are not read back); from then on the text is a fixed point.
        std::ostringstream out;
        manager.WriteCardData(out);
        const std::string first = Rewrite(out.str());
        if (Rewrite(first) != first)
            fuzz::Fail();
        (void)manager.BuildNameIndex();
    }

    // The file path with its squawks (answered by the scripted presenter).
    CCardManager fromFile;
    fromFile.SetCardDataPath(fuzz::WriteTempFile("cards.ncd", text));
    (void)fromFile.LoadCardData();
    return 0;
}
