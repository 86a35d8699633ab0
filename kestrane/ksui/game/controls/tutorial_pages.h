// The tutorial's instruction pages: the medium message dialog with Back, Next, Play and Exit, one page at a
// time, over the game window and moved by the scenario's offset.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "mirovane/mvdialogs/message_dialog.h"
#include "platform/core/geometry.h"

// The log name of the pages' modal run.
inline constexpr const char* kTutorialPagesTrace = "BS::CM_()";

// The pages as the dialog shows them: a page longer than fits takes more pages, cut at the ends of its
// sentences into as few as each fit, of about one length; the words stay as they were, in their order. A
// sentence that does not fit alone keeps a page of its own.
std::vector<std::string> FitTutorialPages(const std::vector<std::string>& pages,
                                          const std::function<bool(const std::string&)>& fits);
// Whether a page fits the text of the pages dialog, painted whole (no scrolling field, no end out of sight).
bool TutorialPageFits(const std::string& page);

// An offset may reach past the game window (one scenario's reaches left of it): on a window at the edge
// of the monitor the dialog is moved back onto the monitor, so that no text is cut off.
class CTutorialPagesDlg : public CJustMessageDlg {
public:
    CTutorialPagesDlg(const std::vector<std::string>& pages, CPoint offset, plat::Window* parent);

protected:
    bool OnInitDialog() override;
};

// Runs the pages modally; Play answers IDOK, Exit IDEXIT (the player leaves the tutorial). The offset is in
// the parent's client coordinates; (0, 0) centres the dialog.
int ShowTutorialPages(const std::vector<std::string>& pages, CPoint offset, plat::Window* parent);
