// Messages of the card library that the player sees: the out-of-sync report of a game, the
// incompatibility report of the pre-game handshake and the short-deck question, all through the message
// presenter (platform/loop/presenter.h); and the two display thresholds of cost pictures.
#pragma once

#include <string>

class CSpellCost;

// Titled box "Game Synchronization Error" (exclamation icon): the text of "OutOfSync", then
// " Cause: <cause>" when a cause is given. Logged at level 1.
void ReportOutOfSync(const std::string& cause);

// Titled box "<Thing> Incompatibility Error" (stop icon), logged at level 1. mark '<' asks the player with
// the smaller value to act, '>' the one with the greater value, any other non-zero mark both; text, when
// empty, is the dictionary text of "Incompatibility_<thing>".
void ReportIncompatibility(const std::string& thing, const std::string& localName, int localValue,
                           const std::string& remoteName, int remoteValue, char mark,
                           const std::string& text);
// The text and title ReportIncompatibility shows (for callers that present it themselves, and tests).
std::string IncompatibilityText(const std::string& thing, const std::string& localName, int localValue,
                                const std::string& remoteName, int remoteValue, char mark,
                                const std::string& text);
std::string IncompatibilityTitle(const std::string& thing);

// "Playing <product> requires a deck of at least <n cards>. This deck has only <n cards>." Mode 2 asks
// Yes/No ("... save this deck anyway?"), mode 3 shows OK; answers the button. Other modes show nothing
// and answer IDNO.
int AskSaveShortDeck(int minimum, int count, int mode);
std::string ShortDeckText(int minimum, int count);

// Debug "MaxSymCostCard" (default 9) and "MaxSymCostTown" (default 8), read on every call.
unsigned GetMaxSymCostCard();
unsigned GetMaxSymCostTown();
// Whether a town pane's cost takes its wide form: above "MaxSymCostTown" with more than two kinds, or within
// it above 4.
bool TownCostIsWide(const CSpellCost& cost);
