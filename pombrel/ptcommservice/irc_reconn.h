// The connection observer: the chat socket reports to it everything that happens to its connection. The
// base observer logs the reports, remembers a registered connection that broke, asks the main window to
// renew it (message 7024) and runs the renewal loop: reconnect and register again, once a second, until it
// works, the socket is released, or the renewal is cancelled. A session the server ended because the same
// account logged in again is not renewed: the two clients would replace each other without end.
#pragma once

#include <cstdint>
#include <string>

namespace PT {

class CIrcSocket;
class CIrcMessage;

// The main window's message that opens the renewal.
constexpr uint32_t kMsgRenewConnection = 7024;
// The main window's message that the server ended the session for good (the account logged in again):
// nothing renews it, and the screen that showed the connection lets it go.
constexpr uint32_t kMsgSessionEnded = 7027;

// What the player is told when the server ended the session because the same account logged in again.
inline constexpr const char* kSessionReplacedText =
    "Your account logged in again from another place, which ended this session. It is not renewed here.";
// Whether the server's ERROR names that reason (the chat server's own words for it).
bool IsSessionReplaced(const CIrcMessage& error);

class IIrcReconn {
public:
    virtual ~IIrcReconn() = default;
    // The connection is registered and worth renewing (true), or the client ended it (false).
    virtual void SetConnected(bool connected) = 0;
    virtual void OnClosed(CIrcSocket* socket) = 0;
    virtual void OnSocketError(CIrcSocket* socket, const std::string& where, int code) = 0;
    virtual void OnSendError(CIrcSocket* socket, const std::string& line, int code) = 0;
    virtual void OnServerError(CIrcSocket* socket, const std::string& tag, const CIrcMessage& message) = 0;
    // The socket's owner gave it up: the observer must forget it.
    virtual void OnSocketReleased(CIrcSocket* socket) = 0;
};

class CCommIrcReconn : public IIrcReconn {
public:
    ~CCommIrcReconn() override;

    void SetConnected(bool connected) override { m_connected = connected ? 1 : 0; }
    void OnClosed(CIrcSocket* socket) override;
    void OnSocketError(CIrcSocket* socket, const std::string& where, int code) override;
    void OnSendError(CIrcSocket* socket, const std::string& line, int code) override;
    void OnServerError(CIrcSocket* socket, const std::string& tag, const CIrcMessage& message) override;
    void OnSocketReleased(CIrcSocket* socket) override;

    virtual void Tick();
    // Renews the pending socket: 0 when it is registered again, 1 when there was nothing to renew or the
    // renewal was given up (socket released, Cancel).
    virtual int Reconnect();
    // Ends a running renewal after its current attempt.
    void Cancel() { m_pending = nullptr; }

    bool IsConnected() const { return m_connected != 0; }
    CIrcSocket* GetPending() const { return m_pending; }

    // The pause between two attempts (one second; tests shorten it).
    static void SetRetryIntervalMs(int64_t ms);
    static int64_t GetRetryIntervalMs();

private:
    int32_t m_connected = 0;
    CIrcSocket* m_pending = nullptr;
};

// The process-wide observer; a plain CCommIrcReconn until another is installed (null reinstalls it).
IIrcReconn* GetIrcReconn();
void SetIrcReconn(IIrcReconn* observer);

} // namespace PT
