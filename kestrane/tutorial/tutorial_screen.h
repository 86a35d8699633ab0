// What a scenario needs of the game window beyond IKSUI: the instruction pages in the message dialog and
// the board picture kept aside while they are open. The game window implements it beside IKSUI; without it
// the pages are not shown and the scenario simply runs.
#pragma once

#include <string>
#include <vector>

#include "platform/core/geometry.h"

// The instruction dialog's answer when the player leaves the tutorial.
inline constexpr int kTutorialLeave = 8;
// The chat display's clear command.
inline constexpr int kChatDisplayClear = 0;

class ITutorialScreen {
public:
    virtual ~ITutorialScreen() = default;
    // The pages one at a time with Back and Next, moved by the offset; answers the dialog's result.
    virtual int ShowInstructionPages(const std::vector<std::string>& pages, CPoint offset) = 0;
    // A copy of the board picture is taken before the overlay is drawn and swapped back afterwards.
    virtual void SaveBoardPicture() = 0;
    virtual void RestoreBoardPicture() = 0;
};
