// Whether a card may be used in the current game: its card set must be among the enabled ones.
#pragma once

// The option bit of the card's set index (card-set table) is set in the current game options.
bool IsCardSetEnabled(int cardId);
