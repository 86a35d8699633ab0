// The lines of a spell list written onto the picture that shows it (the group bar's, the choose-minion
// dialog's): the visible lines at the list's rectangle, each in its player's colour, the selected one on
// its own band with the focus frame.
#pragma once

class CDIB;
class CSpellListBox;

void PaintSpellLines(CDIB* image, const CSpellListBox& list);
