// A file dialog with a hook that runs once the dialog has finished initialising (through a message it posts
// to itself), and a way to put a text into its file-name box.
#pragma once

#include <memory>
#include <string>

#include "platform/loop/event_loop.h"
#include "platform/ui/qt_ui.h"

namespace plat {
class Window;
}

constexpr plat::MsgId WM_POST_INIT_DIALOG = 6025;

class CPostFileDialog : public plat::MessageTarget {
public:
    CPostFileDialog(bool open, const std::string& defaultExt, const std::string& fileName,
                    const std::string& filter, const std::string& title, const std::string& initialDir);
    ~CPostFileDialog() override;
    int DoModal(plat::Window* parent = nullptr);
    void SetFileNameText(const std::string& text);
    std::string GetPathName() const { return m_dialog.GetPathName(); }
    plat::FileDialog& Dialog() { return m_dialog; }
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM w, plat::LPARAM l) override;

protected:
    // Runs after the dialog and its controls exist, once per showing.
    virtual void OnPostInitDialog() {}

private:
    plat::FileDialog m_dialog;
    std::string m_fileName;
};
