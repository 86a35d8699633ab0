// The two windows that say the client is busy with the network: the connecting picture, animated while a
// blocking operation runs (joining the lobby, starting the deck builder), and the window of the reconnection
// dialog shown while the chat connection is renewed.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "mirovane/mvdialogs/image_dialog.h"
#include "mirovane/mvdialogs/irc_reconn_dlg.h"
#include "mirovane/mvdialogs/message_dialog.h"
#include "mirovane/mvutilities/counters.h"

// What is being reached: the picture "2Browser", "2Forlane", "2Kestrane", "2Player" or "2Server".
inline constexpr int kConnectBrowser = 0;
inline constexpr int kConnectDeckBuilder = 1;
inline constexpr int kConnectLobby = 2;
inline constexpr int kConnectPlayer = 3;
inline constexpr int kConnectServer = 4;

class CConnectingDlg : public CJustImageDlg {
public:
    static constexpr uint32_t kFrameMs = 200;
    static constexpr CPoint kTargetPos{6, 121};
    static constexpr CPoint kFramePos{97, 0};

    // deleteOnDestroy: the object (made with new) is deleted after its window goes; destroyOnDelete: the
    // destructor destroys the window.
    CConnectingDlg(int target, bool deleteOnDestroy, bool destroyOnDelete);
    ~CConnectingDlg() override;

    // Shows the animation (null parent: the main window); false when a picture is missing (after the
    // lookup's box). closeAfterSeconds 0: stays until destroyed.
    bool Open(int closeAfterSeconds, bool closeOnClick, plat::Window* parent);
    // The frame shown last (0 to 4; frame n is the picture "<n + 1>.bmp").
    int GetFrame() const { return m_counter.current; }
    CDIB* GetFramePicture(int frame) const;

protected:
    bool OnInitDialog() override;
    void OnTimer(plat::TimerId id) override;
    void OnDestroy() override;

private:
    plat::TimerId FrameTimer_() const { return reinterpret_cast<plat::TimerId>(this) + 1; }
    int m_target;
    bool m_deleteOnDestroy;
    bool m_destroyOnDelete;
    std::array<std::unique_ptr<CDIB>, 5> m_frames;
    BouncingCounter m_counter{5, 0, 1};
};

namespace MV {

// The reconnection dialog's window: the large message picture without buttons, showing the text the
// dialog collects (page 0 built from slot 1), centred on its owner while the renewal runs.
class CIrcReconnView : public CJustConcatDlg, public IReconnView {
public:
    // owner: the window it is centred on (null: the default parent).
    explicit CIrcReconnView(plat::Window* owner);
    void Show() override;
    void Hide() override;
    void SetText(const std::string& text) override;

private:
    plat::Window* m_owner;
};

} // namespace MV
