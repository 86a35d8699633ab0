/*
 * Runs a single text field laid over its parent. The controls are created at the template's size,
 * and initialisation then moves the dialog to its rectangle, stretches the field over it and
 * applies colour, font, limit and mask before the text goes in. OK copies the field back into the
 * stored text; other endings leave that text as it was.
 */
#include "mirovane/mvdialogs/edit_dialog.h"

#include <QPalette>
#include <QWidget>

#include "mirovane/mvgraphics/ui_colors.h"
#include "platform/loop/presenter.h"

namespace {

// The template's size.
constexpr CSize kEditTemplateSize(200, 30);

} // namespace

CEditDialog::CEditDialog(const CRect& rect, std::string text, plat::Window* parent)
    : plat::Dialog(parent, kEditTemplateSize), m_rect(rect), m_text(std::move(text)) {}

CEditDialog::CEditDialog(std::string text, plat::Window* parent)
    : CEditDialog(CRect(), std::move(text), parent) {}

CEditDialog::~CEditDialog() {
    // Done here while m_edit still exists; the base destructor runs after the members are gone.
    DestroyWindow();
}

void CEditDialog::CreateControls() {
    m_edit.Create(this, CRect(CPoint(0, 0), kEditTemplateSize), kEditDialogField,
                  plat::WS_CHILD | plat::WS_VISIBLE | plat::ES_MULTILINE | plat::ES_WANTRETURN |
                      plat::ES_AUTOHSCROLL);
}

bool CEditDialog::OnInitDialog() {
    CRect rect = m_rect;
    // With a parent window at (100, 50), the rectangle (10, 20, 110, 40) becomes (110, 70, 210,
    // 90); without a parent it is used as it stands.
    if (plat::Window* parent = GetParent()) {
        const CRect frame = parent->GetWindowRect();
        if (rect.IsRectNull())
            rect = frame;
        else
            rect.OffsetRect(frame.TopLeft());
    }
    if (!rect.IsRectNull()) {
        MoveWindow(rect, true);
        m_edit.MoveWindow(GetClientRect(), true);
    }
    // The entry's background: X11 colour 121.
    const COLORREF back = GetX11Color(kX11PeachPuff);
    SetBackgroundColor(back);
    if (QWidget* w = m_edit.Widget()) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base, QColor(GetRValue(back), GetGValue(back), GetBValue(back)));
        w->setPalette(pal);
    }
    if (m_font)
        m_edit.SetFont(*m_font);
    if (m_limit > 0)
        m_edit.LimitText(m_limit);
    if (!m_mask.empty())
        m_edit.SetMask(m_mask);
    m_edit.SetText(m_text);
    m_edit.SetFocus();
    return false;
}

void CEditDialog::OnOK() {
    m_edit.Refilter();
    m_text = m_edit.GetWindowText();
    plat::Dialog::OnOK();
}

void CEditDialog::EndWith(int result) {
    if (result == plat::IDOK)
        OnOK();
    else if (result == plat::IDCANCEL)
        OnCancel();
    else
        EndDialog(result);
}
