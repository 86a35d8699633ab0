// The row of the local player's cards on the game screen. It has no state: each card's subscriber owns the
// button, and the bar only tells it where, and in which host, to show it.
#pragma once

class CSpell;
class ISpellButtonHost;

class CHandBar {
public:
    // Shows the card's button at the top left of hand cell `position` (a null spell does nothing).
    void AddCard(CSpell* spell, int position, ISpellButtonHost* host);
    // Redraws the card's button where it stands (its cost may have changed); it never moves.
    void RemoveCard(CSpell* spell, ISpellButtonHost* host);
};
