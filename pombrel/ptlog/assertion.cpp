#include "pombrel/ptlog/assertion.h"

#include <ostream>

#include "pombrel/ptlog/logstream.h"

namespace PT {

namespace {
long g_assertions = 0;
} // namespace

void ReportAssertion(std::string_view what, const char* file, int line) {
    ++g_assertions;
    std::string_view path(file != nullptr ? file : "");
    const size_t slash = path.rfind('/');
    if (slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    Log(kLogSystem) << "ASSERT: " << what << " (" << path << ":" << line << ")" << std::endl;
}

long GetAssertionCount() {
    return g_assertions;
}

} // namespace PT
