// The lines of a spell list written onto the picture that shows it (the group bar's, the choose-minion
// dialog's): the visible lines at the list's rectangle, each in its player's colour, the selected one on
// its own band with the focus frame. And a card button with its name, where it stands on such a picture.
#pragma once

class CDIB;
class CSpellButton;
class CSpellListBox;

void PaintSpellLines(CDIB* image, const CSpellListBox& list);
void PaintCardButton(CDIB* image, const CSpellButton& button);
