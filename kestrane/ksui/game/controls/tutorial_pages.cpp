#include "kestrane/ksui/game/controls/tutorial_pages.h"

#include "mirovane/mvdialogs/message_dialog.h"

int ShowTutorialPages(const std::vector<std::string>& pages, CPoint offset, plat::Window* parent) {
    return ShowJustMessage(pages, kJmdMedium, kJmdButtonsPages, kTutorialPagesTrace, parent, &offset);
}
