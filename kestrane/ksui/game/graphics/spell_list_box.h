// The list of spells under the group bar's tiles: one coloured line per spell of the shown object, each
// carrying its spell, one of them selected, scrolled so that the selected line shows. The screen draws it
// from these lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

class CSpell;
class CSpellTarget;

// The keys a list box moves its selection with.
enum class EListKey { Up, Down, PageUp, PageDown, Home, End };

struct SSpellLine {
    CSpell* spell = nullptr;
    std::string text;
    COLORREF colour = 0;
};

class CSpellListBox {
public:
    static constexpr int kLineHeight = 16;

    // rect: where the list stands within its bar.
    explicit CSpellListBox(const CRect& rect);

    const CRect& GetRect() const { return m_rect; }
    const std::vector<SSpellLine>& Lines() const { return m_lines; }
    int GetCount() const { return static_cast<int>(m_lines.size()); }
    uint32_t GetHelperMask() const { return m_helperMask; }

    // The first line naming the spell, -1 when none.
    int IndexOf(const CSpell* spell) const;
    // -2 (nothing added) for an empty text, else the new line's index.
    int AddSpellText(CSpell* spell, const std::string& text);
    // The spell's line as its state and the helper mask give it; -1 when it is not listed.
    int AddSpell(CSpell* spell);
    // The index of the line removed, -1 when the spell is not listed.
    int RemoveSpell(CSpell* spell);
    // Empties the list; with a target, lists its spells, then its enchantments (the helper mask read anew).
    void Fill(CSpellTarget* target);
    void Reset();

    int GetCurSel() const { return m_selected; }
    // -1 clears the selection; an index outside the lines does too. The selected line is scrolled into view.
    void SetCurSel(int index);
    CSpell* GetSelectedSpell() const;

    // The first line shown; whole lines that fit the rectangle show below it.
    int GetTopIndex() const { return m_top; }
    void SetTopIndex(int index);
    int VisibleLines() const;
    // The mouse wheel: every notch (120) scrolls three lines (no more than show at once), up for a positive
    // delta; parts of a notch add up. True when the top line moved.
    bool OnWheel(int delta);
    // A key while the list has the focus moves the selection (a page is the lines shown less one, at least
    // one) and scrolls it into view; without a selection a step selects the first line shown. True when the
    // selection changed.
    bool OnKey(EListKey key);
    // The line under a point of the bar (list coordinates offset by the rectangle), -1 for none.
    int LineAt(CPoint barPoint) const;
    // Counts every change, so that the screen knows when to draw the list again.
    int GetChanges() const { return m_changes; }

private:
    CRect m_rect;
    std::vector<SSpellLine> m_lines;
    uint32_t m_helperMask = 0;
    int m_selected = -1;
    int m_top = 0;
    int m_changes = 0;
    int m_wheelRest = 0;
};
