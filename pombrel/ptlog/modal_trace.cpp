/*
 * Brackets a dialog's modal loop with an opening and a closing log line, and logs and counts
 * violations of pointer slots. File-wide counters supply the serial number, the nesting shown in
 * the lines and the depth that GetModalDepth answers. They are plain ints without locking, so
 * calls must come from one thread.
 */
#include "pombrel/ptlog/modal_trace.h"

#include <iomanip>
#include <sstream>

#include "platform/core/debug.h"
#include "pombrel/ptlog/logstream.h"

namespace PT {

namespace {
int g_modalCalls = 0;
int g_modalDepth = 0;
int g_modalNesting = 0;
int g_violations = 0;

std::string ModalTag(const std::string& serial, const void* dialog, int nesting) {
    std::ostringstream tag;
    tag << " // modal(" << serial << ", " << dialog << ", depth " << nesting << "): ";
    return tag.str();
}

// Keeps the counters right even when the dialog's loop throws.
struct DepthGuard {
    bool done = false;
    void Leave() {
        if (!done) {
            --g_modalNesting;
            --g_modalDepth;
            done = true;
        }
    }
    ~DepthGuard() { Leave(); }
};
} // namespace

intptr_t LoggedDoModalAt(plat::ModalDialog& dialog, const std::string& name, int level) {
    std::ostringstream serialText;
    // Formatted once, so both lines carry the same number even when inner dialogs raise the
    // counter.
    serialText << std::setw(4) << ++g_modalCalls;
    const std::string serial = serialText.str();
    const void* address = static_cast<const void*>(&dialog);

    ++g_modalDepth;
    const int n = g_modalNesting++;
    // Created after both increments, since it takes back both if the loop throws.
    DepthGuard guard;
    Log(level) << "{" << ModalTag(serial, address, n) << name << " ====> blocks" << std::endl;
    intptr_t result = dialog.DoModal();
    // Lowered before the closing line so that it shows the same depth as the opening one: 0 for
    // the outermost dialog.
    --g_modalNesting;
    Log(level) << "}" << ModalTag(serial, address, g_modalNesting) << name << " <==== wakens" << std::endl;
    --g_modalDepth;
    // Both counters are already lowered; the guard must not do it again.
    guard.done = true;
    return result;
}

intptr_t LoggedDoModal(plat::ModalDialog& dialog, const std::string& name) {
    // Read before the loop, since messages logged inside the dialog may change the stream's level.
    return LoggedDoModalAt(dialog, name, TheLogStream().Level());
}

int GetModalDepth() {
    return g_modalDepth;
}

void ReportModalViolation(const void* current, const void* expected, const void* replacement,
                          const std::string& where) {
    // A null expected pointer means the slot was to be empty, hence "is busy"; otherwise the slot
    // no longer held the expected pointer.
    Log(kLogFailure) << "SAFT((" << current << " != " << expected << ") = " << replacement << "): ref "
                     << (expected ? "mutated" : "is busy") << " in " << where << std::endl;
    // The diagnostic assertion: counted and reported on the debug channel; execution goes on.
    ++g_violations;
    plat::DebugOutputLine("diagnostic assertion failed: modal slot in ", where);
}

int ModalViolationCount() {
    return g_violations;
}

} // namespace PT
