// Journal lines from a log file: every line is split into its stamp, category and tag, the record of the tag
// reads the body, and the record writes itself again. Nothing may crash or hang whatever the line holds.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_common.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/testing/test_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(lines, line);) {
        PT::SStampedLioText text;
        if (!PT::ParseStampedRecord(line, text))
            continue;
        std::unique_ptr<RKio> record = MakeKioRecord(text.tag);
        if (!record)
            continue;
        if (text.tag == "DECK")
            static_cast<SKioDeck*>(record.get())
                ->SetKeyText("a key text for the fuzzer, long enough for the cipher");
        std::istringstream body(text.payload);
        // A cast names a target on the board: look it up as the log viewer would.
        if (auto* cast = dynamic_cast<SKioCastPotent*>(record.get()); cast && record->ReadBody(body)) {
            static CTestWorld* world = new CTestWorld; // outlives nothing it needs at exit
            world->Kernel().GetSquareAt(CPoint{cast->m_targetRef.m_x, cast->m_targetRef.m_y}, true);
            continue;
        }
        if (record->ReadBody(body)) {
            std::ostringstream out;
            record->WriteBody(out);
        }
    }
    return 0;
}
