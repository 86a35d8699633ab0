// What a trainer game's screen is told when the next scenario's board replaces the current one: before,
// nothing of the screen may point into the old world; after, the new board is drawn whole. A presenter
// that shows no board need not implement it.
#pragma once

class IBoardSwitchView {
public:
    virtual ~IBoardSwitchView() = default;
    virtual void BoardReplacing() = 0;
    virtual void BoardReplaced() = 0;
};
