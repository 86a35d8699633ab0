// A digest of a whole game as one client knows it, fuller than the turn's checksum: every square with its
// terrain, spells and structure; every group and minion with its numbers and spells; every player's mana,
// spells and orders (the houses of red and blue: the neutral player's is each client's opponent's); the
// world's spells; the instance counters and the generator's state. Two clients in step have equal digests
// after every turn; the text shows where they part.
#pragma once

#include <cstdint>
#include <string>

#include "pombrel/ptlog/log_levels.h"

class CMageDlg;

// One line per object, in board-view order, with cells in board view.
std::string StateDigestText(CMageDlg& kernel);

// The level the kernel logs its digest at, every turn: "DIGEST <turn> <hash>" and "DIGEST <turn>: <line>"
// for each line of the text. Two clients' logs, their digest lines compared, name the first turn and line
// where the two parted, also where the checksum sees nothing (mana, an extra draw of the generator).
inline constexpr int kDigestLogLevel = kLogDetail;
// Writes the kernel's digest to the program log at that level; nothing is computed when the log would not
// take the lines.
void LogStateDigest(CMageDlg& kernel);
// FNV-1a of the text.
uint64_t StateDigest(CMageDlg& kernel);
uint64_t DigestOfText(const std::string& text);

// What this client alone knows: its deck in order, its hand by slot (card, state, cost) and the card it
// discarded this turn. Only the other side's own text could match it, and that side never sees it, so it is
// compared with the same client's text of another run (a replay), never with the opponent's.
std::string LocalCardsText(CMageDlg& kernel);
uint64_t LocalCardsDigest(CMageDlg& kernel);
