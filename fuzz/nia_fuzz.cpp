// The image-archive reader on fuzzed bytes.
#include <cstdint>
#include <span>

#include "fuzz/fuzz_common.h"
#include "mirovane/mvimage/image_arch.h"
#include "platform/core/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    plat::Archive ar{std::span<const uint8_t>(data, size)};
    MVUI::CImageArch arch;
    // Only ArchiveError counts as a refusal; any other exception type escapes this function and
    // ends the run as a failure.
    try {
        // A throw here skips the lookup and the sort below.
        arch.Serialize(ar);
        (void)arch.IndexOfId(394);
        arch.EnsureSorted();
    } catch (const plat::ArchiveError&) {
        // refused cleanly
    }
    return 0;
}
