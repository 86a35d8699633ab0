// Placing controls at their layout rectangles and loading picture buttons by their captions.
#pragma once

class CBitmapButton;
namespace plat {
class Window;
}

// Moves the window (without repainting) to the rectangle of id + 1000 x variant; false, after the squawks
// "CantFindResId" and "CantMoveRect", when the registry has none.
bool MoveToLayoutRect(plat::Window* window, int id, int variant);
// The parent's button with that id takes the four pictures named by its caption with "U", "D", "F" and
// "X", and moves to its layout rectangle. False after a squawk: "ButtonEmptyName" (no caption),
// "ButtonNullHwnd" (no window), "ButtonCantLoad" (the pictures did not load).
bool LoadBitmapButton(CBitmapButton& button, int id, plat::Window* parent);
