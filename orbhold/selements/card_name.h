// The names of the card vocabulary (spell types, target types, walk kinds and answers, terrain, gather types,
// minion classes, house masks, mana kinds, player match codes, sounds) as constants of one small type per
// vocabulary. A name reads as its int wherever an int is asked for, so what is stored, logged, hashed or sent
// stays the int; but a template parameter of a vocabulary's type takes only names of that vocabulary (joined
// with |, & and ~), so a card class that writes a bare number, or a name of another vocabulary, does not
// compile.
#pragma once

template <class Vocabulary> struct TCardName {
    int value;

    // Only on purpose: a bare number never becomes a name by itself.
    constexpr explicit TCardName(int number) : value(number) {}
    constexpr operator int() const { return value; }

    // Masks of one vocabulary stay names of it.
    friend constexpr TCardName operator~(TCardName a) { return TCardName(~a.value); }
    friend constexpr TCardName operator|(TCardName a, TCardName b) { return TCardName(a.value | b.value); }
    friend constexpr TCardName operator&(TCardName a, TCardName b) { return TCardName(a.value & b.value); }
};
