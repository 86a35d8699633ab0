// The one-line text form of a collection, for logs and tests.
#pragma once

#include <iosfwd>
#include <string>

class CCardCollection;

// "CCC <house>(<house name>) <total> { <id>x<count text> ... }" on one line.
std::ostream& WriteCollectionText(std::ostream& os, const CCardCollection& collection);
std::ostream& operator<<(std::ostream& os, const CCardCollection& collection);
std::string CollectionText(const CCardCollection& collection);
