// The dialog shots: every dialog of the foundation and the card library opened on the build's Home tree
// (the generated art) and written as PNG pictures, to be looked at; the connecting dialog is also compared
// with the picture its art files make.
#pragma once

#include <string>
#include <vector>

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
// shows, and closes it. A box raised on the way (missing art) and a connecting dialog whose pixels differ
// from its art are failures.
SShotResult ShootAll(const std::string& folder, const std::string& tag);

} // namespace shots
