/*
 * Writes a collection as one line of text, such as "CCC 0() 2 { 12x2 }". The stream operator and
 * CollectionText both go through WriteCollectionText, so the form is defined in one place.
 */
#include "orbhold/scoll/collection_text.h"

#include <ostream>
#include <sstream>

#include "orbhold/scoll/card_collection.h"
#include "orbhold/selements/houses.h"
#include "sdkx/constants.h"

namespace {

const std::string& HouseNameOrEmpty(int32_t house) {
    // A house outside 0..kHouseCount-1 prints an empty name instead of reaching the name lookup.
    return house >= 0 && house < kHouseCount ? GetHouseName(house) : GetEmptyString();
}

} // namespace

std::ostream& WriteCollectionText(std::ostream& os, const CCardCollection& collection) {
    os << "CCC " << collection.GetHouse() << '(' << HouseNameOrEmpty(collection.GetHouse()) << ") "
       << collection.TotalQuantity() << " {";
    // Follows the order list, so the same cards in another order give another text. Entries with
    // quantity 0 are left out.
    for (const CCardQuantity* p : collection.GetOrder())
        if (p->GetQuantity() != 0)
            os << ' ' << p->TextWithId();
    return os << " }";
}

std::ostream& operator<<(std::ostream& os, const CCardCollection& collection) {
    return WriteCollectionText(os, collection);
}

std::string CollectionText(const CCardCollection& collection) {
    std::ostringstream os;
    WriteCollectionText(os, collection);
    return os.str();
}
