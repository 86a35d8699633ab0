// Sorted character sets, as input masks use them. Characters compare by their byte value.
#pragma once

#include <string>

void SortChars(std::string& chars);
bool HasSortedChar(const std::string& sortedSet, char c);
// Removes every character of the set from the text, keeping the others' order; answers how many.
int RemoveSortedChars(std::string& text, const std::string& sortedSet);
int RemoveChars(std::string& text, const std::string& set);
