// Trace lines around every modal loop, and the guarded exchange of the pointer slots that hold a
// screen's current modal dialog.
#pragma once

#include <cstdint>
#include <string>

#include "platform/loop/modal.h"
#include "pombrel/ptlog/log_levels.h"

namespace PT {

// Runs the dialog's modal loop between two lines at the given level:
//   "{ // modal(   1, <dialog>, depth 0): <name> ====> blocks"
//   "} // modal(   1, <dialog>, depth 0): <name> <==== wakens"
// and answers the dialog's result.
intptr_t LoggedDoModalAt(plat::ModalDialog& dialog, const std::string& name, int level);
// The same at the log stream's current level.
intptr_t LoggedDoModal(plat::ModalDialog& dialog, const std::string& name);
// Number of traced modal loops now running.
int GetModalDepth();

// Logs at level 2 "SAFT((<current> != <expected>) = <replacement>): ref mutated|is busy in <where>" and
// signals a diagnostic assertion (which continues).
void ReportModalViolation(const void* current, const void* expected, const void* replacement,
                          const std::string& where);
// Number of diagnostic assertions signalled by ReportModalViolation so far.
int ModalViolationCount();

// When the slot holds the expected pointer, stores the replacement and answers true; otherwise reports
// the violation, leaves the slot unchanged and answers false.
template <class T> bool ExchangeIfUnchanged(T*& slot, T* expected, T* replacement, const std::string& where) {
    if (slot == expected) {
        slot = replacement;
        return true;
    }
    ReportModalViolation(slot, expected, replacement, where);
    return false;
}

} // namespace PT
