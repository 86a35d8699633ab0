// What the board tells the player of a move: why a step is refused (the "Blocked by: " tip of a drag, and
// the message log's line for a move that could not be made when the turn was carried out), and what the
// square's terrain will do to a group that goes there.
#pragma once

#include <string>

#include "kestrane/spells/_interface/game_fwd.h"

// Why the group may not step from origin to destination, in the player's words; empty exactly when
// CanGroupMove allows the step. The spell that refuses is found by asking the step's events again, as
// CanGroupMove asks them.
std::string MoveRefusal(CGroup* group, CSquare* origin, CSquare* destination);
// The part of MoveRefusal that a move being carried out meets (the merge with a group of its own player is
// settled on the square): another player's group there, a structure, the step's events.
std::string StepRefusal(CGroup* group, CSquare* origin, CSquare* destination);
// What the destination's terrain does to the group once it stands there, when it harms a minion of it
// ("Lava: 3 hit points a turn off minions that cannot walk on fire"); empty when it harms none.
std::string MoveHazard(CGroup* group, CSquare* destination);
// The group as a sentence names it: "Your Dwarf swordsman", "Blue's Cyclops and 2 others".
std::string GroupSubjectText(CGroup* group, bool capital = true);
// The square as a sentence names it: "the keep", "the town", "the volcano".
std::string SquareNounText(const CSquare* square);
// The message log's line for a move of the player's orders that was not made, and why; the group's own
// player reads it (it is made on both clients, in step, and never sent).
void TellMoveNotMade(CGroup* group, CSquare* destination, const std::string& why);
