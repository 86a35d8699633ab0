// The main frame's reconnect dialog: the connection observer that shows the player what the renewal of a
// broken chat connection is doing. Its text is four lines: what happened, the errors of this cycle (each on
// its own line), the attempts, and the outcome. The screen that shows it is a view behind IReconnView;
// without one the dialog runs its logic unseen (tests, headless runs).
#pragma once

#include <string>

#include "pombrel/ptcommservice/irc_reconn.h"

namespace MV {

class IReconnView {
public:
    virtual ~IReconnView() = default;
    virtual void Show() = 0; // centred on its owner
    virtual void Hide() = 0;
    virtual void SetText(const std::string& text) = 0;
};

class CIrcReconnDlg : public PT::CCommIrcReconn {
public:
    explicit CIrcReconnDlg(IReconnView* view = nullptr) : m_view(view) { ResetLines(); }

    void OnSocketError(PT::CIrcSocket* socket, const std::string& where, int code) override;
    void OnSendError(PT::CIrcSocket* socket, const std::string& line, int code) override;
    void OnServerError(PT::CIrcSocket* socket, const std::string& tag,
                       const PT::CIrcMessage& message) override;
    void Tick() override;
    // Shows itself, renews, tells the outcome for a second, hides itself.
    int Reconnect() override;
    // The modal run: renewal as it opens, then it closes itself with OK (1).
    int DoModal();

    // The shown text: lines 1 to 4 joined with CR LF.
    std::string GetText() const;
    const std::string& GetLine(int n) const { return m_lines[n - 1]; }
    void ResetLines();

private:
    void SetLine_(int n, const std::string& text);

    IReconnView* m_view;
    std::string m_lines[4];
};

} // namespace MV
