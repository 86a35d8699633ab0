// The services through which cards change who holds a structure: capture by the group on the square, a
// gift to a player, release, colonising, destroying; and the turn delimiter line of the chat and log
// displays. A structure held by a spell is marked by the colony helper on its square.
#pragma once

#include <string>

#include "kestrane/services/player_services.h"
#include "kestrane/spells/_interface/game_fwd.h"

// ChangeStructure's actions.
inline constexpr int kStructureNoAction = 0;
inline constexpr int kStructureAffect = 1;
inline constexpr int kStructureCapture = 2;
inline constexpr int kStructureGive = 3;
inline constexpr int kStructureRelease = 4;
inline constexpr int kStructureColonise = 5;
// Its flags: destroy the structure, dispel the colony helper (exactly 8 also skips the release of a gift).
inline constexpr int kStructureDestroy = 4;
inline constexpr int kStructureDispelColony = 8;
// Its player designators: the player indexes 0 to 2, and who the player is found from. The cards name
// TCreateStructure's designator with these.
using StructureOwnerName = TCardName<struct SStructureOwnerNames>;
inline constexpr StructureOwnerName kDesignateNeutral{2};    // the neutral player's index
inline constexpr StructureOwnerName kDesignateController{3}; // the spell's controller
inline constexpr StructureOwnerName kDesignateQuantity{4};   // the spell's quantity as a player index
inline constexpr StructureOwnerName kDesignateCapturer{
    5}; // (capture) the controller of the group on the square

void UpdateStructure(CRecruitFactory* structure);
void UpdateSquareStructure(CSquare* square);
CSpell* FindColony(CSquare* square);
// False when the request is impossible (action 0, a capture without a group, colonising a colony, a keep
// given away); then nothing changes.
bool ChangeStructure(CSquare* square, CSpell* spell, int flags, int action, int designator);

// "---- Turn <n>: ----"
std::string TurnDelimiterText(int turn);
// The number of the game's turn (the first is 1); -1 without a game kernel.
int CurrentTurn(CGameContext* game);
// The turn plus the developer's "GameTurnDelta" (section Debug), which counts only where no other client's
// options count.
int CurrentTurnWithDelta(CGameContext* game, int turn);
// The turn of the game the object belongs to (0 when it belongs to none).
int CurrentTurn(const CSpellTarget* context);
// When the current turn differs from the remembered one: remembers it, sets the text and answers true.
bool CheckTurnDelimiter(int currentTurn, int* rememberedTurn, std::string* text);
