// The times the challenge dialogs offer for the game clocks come from a data file, "<product> Clocks.xml":
// each XPath of the request selects the choices of one list, shown as durations ("1:30 minutes").
#pragma once

#include <string>

#include "xmlx/xmlx.h"

// Fills the list of every key (an XPath) of the request with the display form of each selected duration,
// in document order. 0 when the file is missing (the lists stay as they were), cannot be read (the lists
// are emptied; both are reported) or the request has no keys; otherwise the number of texts read.
int LoadClocksFile(xmlx::TextListTable& request);

// The display form of a stored duration ("5m", "1:30", "45s"; anything else counts as 0 seconds).
std::string ClockChoiceText(const std::string& stored);
