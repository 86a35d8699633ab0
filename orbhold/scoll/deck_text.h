// The text form of a dealt deck: "<n>:{ <id>[:<house letter>] ... }".
#pragma once

#include <iosfwd>
#include <istream>
#include <ostream>

// Any sequence of pairs (card id, house) with size, iteration, clear and push_back.
template <class Deck> std::ostream& WriteDeckText(std::ostream& os, const Deck& deck);
template <class Deck> std::istream& ReadDeckText(std::istream& is, Deck& deck);

namespace coll_detail {
void WriteDealtCard(std::ostream& os, int cardId, int house);
// Reads one "<id>[:<letter>]"; false when no id can be read.
bool ReadDealtCard(std::istream& is, int& cardId, int& house);
bool ReadDeckTextHead(std::istream& is);
// Skips white space; true when '}' was consumed or the stream failed (the end of the list).
bool AtDeckTextEnd(std::istream& is);
} // namespace coll_detail

template <class Deck> std::ostream& WriteDeckText(std::ostream& os, const Deck& deck) {
    os << deck.size() << ":{ ";
    for (const auto& card : deck) {
        coll_detail::WriteDealtCard(os, static_cast<int>(card.first), static_cast<int>(card.second));
        os << ' ';
    }
    return os << '}';
}

template <class Deck> std::istream& ReadDeckText(std::istream& is, Deck& deck) {
    deck.clear();
    if (!coll_detail::ReadDeckTextHead(is))
        return is;
    while (!coll_detail::AtDeckTextEnd(is)) {
        int id = 0;
        int house = 0;
        if (!coll_detail::ReadDealtCard(is, id, house))
            break;
        using Value = typename Deck::value_type;
        deck.push_back(Value{static_cast<typename Value::first_type>(id),
                             static_cast<typename Value::second_type>(house)});
    }
    return is;
}
