// Assertions that report and go on: a failed check is logged at level 1 with its source file and line, and
// the program continues with what the caller does next. Tests read the count.
#pragma once

#include <string_view>

namespace PT {

// Logs "ASSERT: <what> (<file>:<line>)" at level 1 and counts it.
void ReportAssertion(std::string_view what, const char* file, int line);
// Number of assertions reported so far in this process.
long GetAssertionCount();

} // namespace PT

// Evaluates to the condition; reports when it is false.
#define PT_CHECK(cond) ((cond) ? true : (::PT::ReportAssertion(#cond, __FILE__, __LINE__), false))
// Reports a failure described by a text.
#define PT_FAIL(what) ::PT::ReportAssertion((what), __FILE__, __LINE__)
