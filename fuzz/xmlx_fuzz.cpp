// xmlx document loading and the pair and text-list readers on a file of fuzzed bytes.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_common.h"
#include "xmlx/xmlx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    const std::string path = fuzz::WriteTempFile("doc.xml", fuzz::AsText(data, size));

    // This loop stands outside the try blocks, so an exception from the load would end the run: a
    // refused document has to come back as one that tests false, and is then skipped.
    for (int preserve : {0, 1}) {
        xmlx::Document doc = xmlx::LoadXmlDocument(path, preserve);
        if (!doc)
            continue;
        xmlx::TextList texts;
        (void)xmlx::ReadXmlTexts(doc, "//text", texts);
        (void)xmlx::ReadXmlTexts(doc, "//@label", texts);
        (void)xmlx::ReadXmlTexts(doc, "/*/*[1]", texts);
    }
    // These readers take the path and load the file themselves, and may refuse it with load_error.
    // No other exception type is caught, so one would end the run.
    try {
        xmlx::TextMap pairs;
        (void)xmlx::ReadXmlPairs(path, "//text", "label", pairs);
        (void)xmlx::ReadXmlPairs(path, "/*/*", "id", pairs);
    } catch (const xmlx::load_error&) {
        // refused cleanly
    }
    try {
        xmlx::TextListTable table{{"//item", {}}, {"//text/@label", {}}};
        (void)xmlx::ReadXmlTextLists(path, table);
    } catch (const xmlx::load_error&) {
    }
    return 0;
}
