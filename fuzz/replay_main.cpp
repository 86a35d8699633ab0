// Replays fuzz inputs through a target's entry point without libFuzzer: every regular file of each
// directory argument (sorted by name), and every file argument. Each input is held to the limits a fuzz
// campaign runs under, so that an input that once exhausted memory or hung fails here too: no allocation
// above kMaxAllocationMb, no input longer than kMaxSecondsPerInput.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/sanitizer_testing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

#ifdef ORB_ADDRESS_SANITIZER
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

constexpr size_t kMaxAllocationMb = 2048;
constexpr unsigned kMaxSecondsPerInput = 10;

[[noreturn]] void OverTheLimit(const char* what) {
    // Only async-signal-safe calls: this runs in a signal handler too.
    const char head[] = "replay: ";
    const char tail[] = "\n";
    (void)!write(2, head, sizeof head - 1);
    (void)!write(2, what, std::char_traits<char>::length(what));
    (void)!write(2, tail, sizeof tail - 1);
    std::_Exit(1);
}

void HoldToLimits() {
    std::signal(SIGALRM, [](int) { OverTheLimit("the input ran over the time limit"); });
#ifdef ORB_ADDRESS_SANITIZER
    // The sanitizer's allocator reserves memory lazily: a hook sees each allocation before it is touched.
    __sanitizer_install_malloc_and_free_hooks(
        [](const volatile void*, size_t size) {
            if (size > kMaxAllocationMb << 20)
                OverTheLimit("an allocation is over the memory limit");
        },
        [](const volatile void*) {});
#else
    // The address space the sanitizers reserve rules out a limit there; a plain program is held to its data.
    const rlimit data{kMaxAllocationMb << 20, kMaxAllocationMb << 20};
    setrlimit(RLIMIT_DATA, &data);
    std::set_new_handler([] { OverTheLimit("an allocation is over the memory limit"); });
#endif
}

bool RunFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", path.c_str(), bytes.size());
    alarm(kMaxSecondsPerInput);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    alarm(0);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder or file>...\n", argv[0]);
        return 2;
    }
    HoldToLimits();
    size_t runs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(arg, ec))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            if (ec) {
                std::fprintf(stderr, "replay: cannot list %s\n", arg.c_str());
                return 1;
            }
            std::sort(files.begin(), files.end());
            for (const auto& f : files) {
                if (!RunFile(f))
                    return 1;
                ++runs;
            }
        } else {
            if (!RunFile(arg))
                return 1;
            ++runs;
        }
    }
    if (runs == 0) {
        std::fprintf(stderr, "replay: no inputs\n");
        return 1;
    }
    std::fprintf(stderr, "replay: %zu inputs passed\n", runs);
    return 0;
}
