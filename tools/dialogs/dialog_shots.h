// The dialog shots: every dialog of the foundation and the card library opened on the build's Home tree
// (the generated art) and written as PNG pictures, to be looked at and compared with their golden hashes; the
// connecting dialog's frames are also compared with the pictures its art files make.
#pragma once

#include <string>
#include <vector>

#include "tools/golden/golden_book.h"

namespace shots {

struct SShotResult {
    std::vector<std::string> written; // picture files
    std::vector<std::string> failures;
};

// Settings in the current settings folder name the home; the game library starts on it with the fonts and
// a presenter that counts boxes. False with a message when the library cannot start.
bool PrepareProgram(const std::string& home, std::string* error);
void FinishProgram();

// Opens each dialog in turn, lets it paint, writes "<folder>/dialog-<name>-<tag>.png" of what the screen
// shows, and closes it; the connecting dialog gives one picture per animation frame, the card zoom one per
// chosen step of its growing and shrinking (on a clock of its own). A box raised on the way
// (missing art), a connecting frame never shown as its art makes it, and (with a golden check) a picture
// that differs from its golden hash are failures.
SShotResult ShootAll(const std::string& folder, const std::string& tag, CGoldenCheck* golden = nullptr);

} // namespace shots
