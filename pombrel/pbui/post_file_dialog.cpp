/*
 * Wraps a platform file dialog and, when it initialises, posts a message to itself whose handling
 * runs the hook.
 */
#include "pombrel/pbui/post_file_dialog.h"

CPostFileDialog::CPostFileDialog(bool open, const std::string& defaultExt, const std::string& fileName,
                                 const std::string& filter, const std::string& title,
                                 const std::string& initialDir)
    : m_dialog(open ? plat::FileDialog::Mode::Open : plat::FileDialog::Mode::Save, title, initialDir, filter,
               defaultExt),
      m_fileName(fileName) {
    // The callback keeps this, so the object must stay at its address while the dialog can run.
    m_dialog.SetOnInit([this](plat::FileDialog& d) {
        if (!m_fileName.empty())
            d.SetFileName(m_fileName);
        plat::TheEventLoop().Post(this, WM_POST_INIT_DIALOG, 0, 0);
    });
}

CPostFileDialog::~CPostFileDialog() = default;

int CPostFileDialog::DoModal(plat::Window* parent) {
    return m_dialog.DoModal(parent);
}

void CPostFileDialog::SetFileNameText(const std::string& text) {
    m_dialog.SetFileName(text);
}

plat::LRESULT CPostFileDialog::HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) {
    // The message may arrive after the dialog has closed; the hook is then skipped.
    if (msg == WM_POST_INIT_DIALOG && m_dialog.IsOpen())
        OnPostInitDialog();
    return 0;
}
