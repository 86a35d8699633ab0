// Apart from spell.cpp so that the program can install the player without linking the whole model.
#include "kestrane/spells/_base/spell.h"

namespace {

CardSoundPlayer g_cardSoundPlayer = nullptr; // code, set once by the program

} // namespace

void SetCardSoundPlayer(CardSoundPlayer player) {
    g_cardSoundPlayer = player;
}

CardSoundPlayer GetCardSoundPlayer() {
    return g_cardSoundPlayer;
}
