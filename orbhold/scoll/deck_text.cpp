/*
 * Holds the parts of the dealt-deck text form that do not depend on the deck type. The templates
 * call them in turn: the head once, then an end check before each card.
 */
#include "orbhold/scoll/deck_text.h"

#include "orbhold/scard/card_quantity.h"

namespace coll_detail {

void WriteDealtCard(std::ostream& os, int cardId, int house) {
    WriteCardRef(os, SCardRef{cardId, house});
}

bool ReadDealtCard(std::istream& is, int& cardId, int& house) {
    SCardRef ref;
    if (!ReadCardRef(is, ref))
        return false;
    cardId = ref.cardId;
    house = ref.house;
    return true;
}

bool ReadDeckTextHead(std::istream& is) {
    int size = 0;
    // The number is read only to get past it; the closing brace, not this count, ends the list.
    if (!(is >> size))
        return false;
    is.get(); // ':'
    is.get(); // '{'
    return static_cast<bool>(is);
}

bool AtDeckTextEnd(std::istream& is) {
    is >> std::ws;
    if (!is)
        return true;
    if (is.peek() == '}') {
        is.get();
        return true;
    }
    return false;
}

} // namespace coll_detail
