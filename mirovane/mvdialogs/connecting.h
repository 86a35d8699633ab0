// The two windows that say the client is busy with the network: the connecting picture, animated while a
// blocking operation runs (joining the lobby, starting the deck builder), and the reconnection dialog shown
// while the chat connection is renewed, whose text collects the errors that broke it and counts the tries.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "mirovane/mvdialogs/image_dialog.h"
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

// Text slots: 1 "Lost network connection!", 2 the error lines, 3 "\r\nReconnecting ..." and the attempt
// count, 4 "Succeeded!" at the end. Size L, no buttons, default result IDNO. Running it modally runs the
// reconnection (its initialisation calls Reconnect and then ends the dialog).
class CIrcReconnDlg : public CJustConcatDlg {
public:
    explicit CIrcReconnDlg(plat::Window* parent);
    void ResetText();
    void SetCentreOn(plat::Window* window) { m_centreOn = window; }
    plat::Window* GetCentreOn() const { return m_centreOn; }

    // What the connection observer reports; each adds to the text.
    void NoteSocketError(const std::string& where, int code);
    void NoteSendError(const std::string& text);
    void NoteIrcError(const std::string& text);
    void NoteReconnectTick();

    // The renewal loop (the observer's): answers 0 once connected and registered again.
    void SetReconnectLoop(std::function<int()> loop) { m_loop = std::move(loop); }
    // Shows the window, runs the loop, says "Succeeded!", hides the window, resets the text; the loop's
    // result.
    int Reconnect();

protected:
    bool OnInitDialog() override;

private:
    // Shows the new text when the window exists.
    void Refresh_();

    plat::Window* m_centreOn = nullptr;
    std::function<int()> m_loop;
};

} // namespace MV
