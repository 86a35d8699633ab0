// Printed references to spell targets, as the log and the game journal show them, and their reader:
//   "Minion %12 $5#2 <03, 07>", "Minion %12 $-1#-1", "Group $5 <03, 07>", "Square <03, 07>", "Globe",
//   "Whirlpool" (and "Nothing" for no target).
// Positions are the journal's form: "<", x and y zero-filled to two digits, ">".
#pragma once

#include <iosfwd>

#include "kestrane/spells/_interface/game_fwd.h"
#include "platform/core/geometry.h"

std::ostream& WritePosition(std::ostream& os, CPoint cell);
// "<" int "," int ">", blanks allowed.
std::istream& ReadPosition(std::istream& is, CPoint& cell);
// "$" and the group's instance number.
std::ostream& WriteGroupNumber(std::ostream& os, const CGroup* group);
std::ostream& WriteSquarePos(std::ostream& os, const CSquare* square);

// Kinds of a read reference.
inline constexpr int kTargetRefNothing = 0;
inline constexpr int kTargetRefMinion = 3;
inline constexpr int kTargetRefSquare = 16;
inline constexpr int kTargetRefGlobe = 128;
inline constexpr int kTargetRefWhirlpool = 4096;

struct STargetRef {
    int m_kind = kTargetRefNothing;
    int m_x = -1;
    int m_y = -1;
    int m_position = -1; // the minion's place in the group standing on the square

    bool operator==(const STargetRef&) const = default;
};

// Reads one printed reference. A printed group reads back as the square it stood on; a minion as its
// group's square and its place in the group (the instance numbers are skipped). The caller resolves the
// location to an object. A text that is no reference leaves the stream failed.
std::istream& ReadTargetRef(std::istream& is, STargetRef& ref);
