// Values that cannot happen (a bad mana bit, an index outside a table) are reported here and the caller
// goes on with its stated fallback value; nothing is thrown.
#pragma once

#include <string_view>

// Reports an internal error raised by the named vocabulary module ("enummana", "enumhouse", ...).
void ReportInternalError(std::string_view module, std::string_view what);

// How many internal errors were reported so far in this process (for tests and diagnostics).
long GetInternalErrorCount();
