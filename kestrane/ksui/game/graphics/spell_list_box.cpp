/*
 * Keeps the lines of a spell list with their selection and scroll position, and turns wheel, key
 * and point input into changes or line numbers. Fill rebuilds the lines through AddSpell;
 * selecting, removing and scrolling go through SetTopIndex, which holds the top line in range. The
 * selection is -1 or a valid index. One call can raise m_changes more than once, so compare it for
 * difference, not for a step of one.
 */
#include "kestrane/ksui/game/graphics/spell_list_box.h"

#include <algorithm>

#include "kestrane/ksui/game/graphics/spell_list_text.h"
#include "kestrane/spells/_base/spell.h"

CSpellListBox::CSpellListBox(const CRect& rect) : m_rect(rect) {}

int CSpellListBox::IndexOf(const CSpell* spell) const {
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].spell == spell)
            return static_cast<int>(i);
    return -1;
}

int CSpellListBox::AddSpellText(CSpell* spell, const std::string& text) {
    if (text.empty())
        return -2;
    // The line keeps a bare pointer and does not own the spell. Its colour is fixed now and does
    // not follow a later change of controller.
    m_lines.push_back({spell, text, PlayerTextColour(spell ? spell->GetController() : nullptr)});
    ++m_changes;
    return GetCount() - 1;
}

int CSpellListBox::AddSpell(CSpell* spell) {
    const std::string text = SpellLineText(spell, m_helperMask);
    if (text.empty())
        return -1;
    return AddSpellText(spell, text);
}

int CSpellListBox::RemoveSpell(CSpell* spell) {
    // Lines can be added without a spell, and IndexOf would match one of them for null.
    if (!spell)
        return -1;
    const int index = IndexOf(spell);
    if (index < 0)
        return -1;
    m_lines.erase(m_lines.begin() + index);
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
    // The shorter list may no longer allow the old top: 4 lines with 3 shown and top 1 become 3
    // lines and top 0.
    SetTopIndex(m_top);
    ++m_changes;
    return index;
}

void CSpellListBox::Fill(CSpellTarget* target) {
    Reset();
    if (!target)
        return;
    // Must come before the loop, as AddSpell reads the mask.
    m_helperMask = ReadHelperMask();
    for (CSpell* spell : SpellsShownFor(target))
        AddSpell(spell);
}

void CSpellListBox::Reset() {
    m_lines.clear();
    m_wheelRest = 0;
    m_selected = -1;
    m_top = 0;
    ++m_changes;
}

void CSpellListBox::SetCurSel(int index) {
    m_selected = index >= 0 && index < GetCount() ? index : -1;
    if (m_selected >= 0) {
        // The selected line comes into view: scrolled up to it, or down until it is the last line shown.
        if (m_selected < m_top)
            SetTopIndex(m_selected);
        else if (m_selected >= m_top + VisibleLines())
            SetTopIndex(m_selected - VisibleLines() + 1);
    }
    ++m_changes;
}

CSpell* CSpellListBox::GetSelectedSpell() const {
    return m_selected >= 0 ? m_lines[static_cast<size_t>(m_selected)].spell : nullptr;
}

void CSpellListBox::SetTopIndex(int index) {
    // Kept at 0 or more for a list shorter than the view, since clamp needs its upper bound not
    // below its lower one.
    const int last = std::max(0, GetCount() - VisibleLines());
    const int top = std::clamp(index, 0, last);
    if (top != m_top) {
        m_top = top;
        ++m_changes;
    }
}

int CSpellListBox::VisibleLines() const {
    return std::max(1, m_rect.Height() / kLineHeight);
}

bool CSpellListBox::OnWheel(int delta) {
    constexpr int kNotch = 120;
    constexpr int kLinesPerNotch = 3;
    m_wheelRest += delta;
    // Division truncates toward zero and the remainder keeps the sign, so parts add up both ways:
    // -200 gives one notch down and leaves -80.
    const int notches = m_wheelRest / kNotch;
    m_wheelRest %= kNotch;
    if (notches == 0)
        return false;
    const int before = m_top;
    SetTopIndex(m_top - notches * std::min(kLinesPerNotch, VisibleLines()));
    return m_top != before;
}

bool CSpellListBox::OnKey(EListKey key) {
    if (m_lines.empty())
        return false;
    const int page = std::max(1, VisibleLines() - 1);
    int target = m_selected;
    switch (key) {
    case EListKey::Up:
        target = m_selected - 1;
        break;
    case EListKey::Down:
        target = m_selected + 1;
        break;
    case EListKey::PageUp:
        target = m_selected - page;
        break;
    case EListKey::PageDown:
        target = m_selected + page;
        break;
    case EListKey::Home:
        target = 0;
        break;
    case EListKey::End:
        target = GetCount() - 1;
        break;
    }
    // Without a selection a step starts on the first line shown.
    if (m_selected < 0 && key != EListKey::Home && key != EListKey::End)
        target = m_top;
    // The list is not empty here, so the upper bound is at least 0.
    target = std::clamp(target, 0, GetCount() - 1);
    if (target == m_selected)
        return false;
    SetCurSel(target);
    return true;
}

int CSpellListBox::LineAt(CPoint barPoint) const {
    if (!m_rect.PtInRect(barPoint))
        return -1;
    // A row cut off by the lower edge is refused: at height 60, an offset of 50 gives row 3, and
    // only rows 0 to 2 count.
    const int row = (barPoint.y - m_rect.top) / kLineHeight;
    const int line = m_top + row;
    return row < VisibleLines() && line < GetCount() ? line : -1;
}
