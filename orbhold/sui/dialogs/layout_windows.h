// Windows placed by the layout registry: a control moves to the rectangle of its id and variant, and a
// dialog's bitmap button loads its pictures by its caption and then takes its rectangle.
#pragma once

class CBitmapButton;
namespace plat {
class Window;
}

// False (after "CantFindResId" and "CantMoveRect") when the registry has no rectangle; the window stays.
bool MoveToLayoutRect(plat::Window* window, int id, int variant);
// False with one of "ButtonEmptyName", "ButtonNullHwnd", "ButtonCantLoad", "ButtonNoPrimary" when the
// pictures do not load; else the result of moving it to its rectangle of variant 0.
bool LoadBitmapButton(CBitmapButton& button, int id, plat::Window* parent);
