// The turns a stopped client's log holds, carried out again on the kernel of the client that takes the game
// up again.
#pragma once

#include <vector>

class CMageDlg;
struct SLoggedMessage;

struct SLoggedTurns {
    // Turns carried out, and our orders that could not be given again.
    int turns = 0;
    int misses = 0;
};

// Each logged message in the order it came, as the stopped client took it: our orders given again from their
// packets, each card from the hand slot the player took it from and the discard dropped again, and handed in;
// the opponent's orders, checksums and clock readings received. Every turn both orders complete is carried
// out to its end. What the kernel sends goes to its game link.
SLoggedTurns CarryOutLoggedTurns(CMageDlg& kernel, const std::vector<SLoggedMessage>& messages);
