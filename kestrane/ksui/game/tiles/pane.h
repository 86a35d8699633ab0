// What the board interface asks of a pane beside or over the board (the group bar, structure panes).
#pragma once

#include "platform/core/geometry.h"

class IPane {
public:
    virtual ~IPane() = default;
    // The pane's full rectangle in window pixels.
    virtual const CRect* GetPaneRect() = 0;
    // From the pane's origin to its rectangle's bottom-right; zero width while closed.
    virtual CSize GetVisibleSize() = 0;
    // Whether the pane covers the board while open.
    virtual bool IsBoardPane() = 0;
    // Whether the board slid left for it at its last opening.
    virtual bool CoversBoard() = 0;
};
