// What the spell help card shows by its mode (1 modal, 2 zoom, 4 without basics, 8 without details, 16
// picture choice): the picture that replaces the card's, and the quantity line.
#pragma once

#include <string>

class CSpell;

inline bool SpellHelpIsModal(int mode) {
    return (mode & 1) != 0;
}
inline bool SpellHelpIsZoom(int mode) {
    return (mode & 2) != 0;
}
inline bool SpellHelpWithoutBasics(int mode) {
    return (mode & 4) != 0;
}
inline bool SpellHelpWithoutDetails(int mode) {
    return (mode & 8) != 0;
}
inline bool SpellHelpPictureChoice(int mode) {
    return (mode & 16) != 0;
}
inline constexpr int kSpellPopupMode = 0;
inline constexpr int kBoardCardPopMode = 23;

// The interface image that replaces the card's picture, 0 for none.
int SpellHelpPictureImage(int mode);
// "label: n" (n - 1 for a spell of type 4 while zooming); empty when the line stays hidden.
std::string SpellQuantityLine(const CSpell* spell, int mode);
