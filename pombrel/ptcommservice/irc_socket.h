// The chat socket: the client's one TCP connection to the chat server. It connects, registers with the
// challenge exchange, answers keep-alive PINGs, handles the server's registration replies and errors
// itself, and hands every other line, parsed, to its owner. Lines that arrive while a handler runs (a
// handler that shows a box pumps messages) are parked and delivered after it returns; urgent lines
// overtake. The socket deletes itself once its owner released it and no notification runs in it.
// Files: irc_socket.cpp (connection, registration, replies), irc_socket_io.cpp (receiving, delivery,
// sending).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/event_loop.h"
#include "platform/net/stream_socket.h"
#include "pombrel/ptcommservice/chat_names.h"
#include "pombrel/ptcommservice/irc_login.h"
#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/pttext/stringlist.h"

namespace PT {

class CIrcPrivData;

// The name of a socket state in the logs.
const std::string& GetSocketStateName(int state);

// Holds an object alive while notifications run in it; once released and no longer held, it may go.
class CQuiesce {
public:
    virtual ~CQuiesce() = default;
    virtual const char* GetName() const { return "CQ"; }
    // depth += delta; true when the object is released and nobody holds it.
    virtual bool Hold(int delta);
    // The owner gives the object up; nothing may touch it after this call.
    virtual void Release();
    bool IsLive() const { return m_released == 0; }
    int32_t GetDepth() const { return m_depth; }

protected:
    int32_t m_released = 0;
    int32_t m_depth = 0;
};

// A line splitter whose complete lines are parsed into a queue.
template <class T> class TSplitterQ : public BSplitter {
public:
    void OnLines(std::vector<std::string>& lines) override {
        for (std::string& line : lines)
            m_queue.emplace_back(line);
    }
    bool IsEmpty() const { return m_queue.empty(); }
    void Push(const T& message) { m_queue.push_back(message); }
    // The first message, removed; one parsed from the empty text when there is none.
    T Pop() {
        if (m_queue.empty())
            return T(std::string());
        T first = std::move(m_queue.front());
        m_queue.pop_front();
        return first;
    }
    size_t Size() const { return m_queue.size(); }

private:
    std::deque<T> m_queue;
};

class CIrcSocket : public plat::MessageTarget, public CQuiesce {
public:
    enum State : int32_t {
        kClosed = 0,
        kCreated = 1,
        kConnected = 2,
        kRegistering = 3,
        kOnline = 4,
        kClosing = 5,
        kBadPassword = 6,
        kKilled = 7, // named in the state table; the socket never enters it
        kFailed = 8,
        kBroken = 9,
    };
    // The registration wait (40 s) and the connection time-out; tests shorten them.
    static constexpr int64_t kRegistrationWaitMs = 40000;
    static constexpr int kConnectTimeoutMs = 20000;
    static void SetRegistrationWaitMs(int64_t ms);
    // Hosts as the server shows them are at most this long in the overhead of a relayed line.
    static constexpr int kShownHostLength = 64;

    explicit CIrcSocket(int32_t mode);
    ~CIrcSocket() override;

    const char* GetName() const override { return "CIS"; }
    bool Hold(int delta) override;

    int ConnectAndLogIn(const CInfoServer& server, const SIrcLoginInfo& login);
    int Connect(const CInfoServer& server);
    // 0 connected, 1 failed, 3 the server cannot be reached.
    int Open();
    int LogIn(const SIrcLoginInfo& login);
    // 0 registered, 1 not.
    int Register();
    virtual int Reconnect();
    bool Quit();
    void Close();
    void CloseWithState(int32_t state);

    bool IsOpen() const { return m_state >= kConnected && m_state <= kClosing; }
    bool IsRegistering() const { return m_state == kRegistering; }
    bool IsOnline() const { return m_state == kOnline; }
    int32_t GetState() const { return m_state; }
    int32_t GetMode() const { return m_mode; }
    void SetMode(int32_t mode) { m_mode = mode; }
    const std::string& GetErrorText() const { return m_errorText; }
    const CInfoServer& GetServer() const { return m_server; }
    bool IsOwnNick(const std::string& name) const;
    const std::string& GetNick() const { return m_login.GetNick(); }
    const std::string& GetKeyText() const { return m_login.GetKeyText(); }
    const char* GetKeyTextCStr() const { return m_login.GetKeyText().c_str(); }
    // Characters a private message to the target spends outside its text when the server relays it.
    int GetLineOverhead(const std::string& target) const;
    const SMotdText& GetMotd() const { return m_motd; }

    bool SendLine(const std::string& line);
    bool SendCommand(const std::string& text) { return SendLine(text); }
    bool SendPrivData(const CIrcPrivData& record);
    bool SendPrivMsg(const std::string& target, const std::string& verb, const std::string& payload);
    bool SendBrag(const std::string& target, const std::string& text);

    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    void OnReceive(int code);
    void OnClose(int code);

protected:
    // A line that reached delivery; CIrcSource passes it to its sink.
    virtual void OnIrcLine(const CIrcMessage& message);

private:
    // True when the socket handled the line itself.
    bool HandleLine_(CIrcMessage& message);
    bool AnswerPing_(const CIrcMessage& message);
    void ServerError_(const CIrcMessage& message);
    bool HandleReply_(CIrcMessage& message);
    // Delivers parked lines unless a delivery runs outside this receive (a game never nests them).
    void DeliverParked_(int32_t ownReceives);
    void Fail_(int32_t state);

    int32_t m_mode;
    int32_t m_state = kClosed;
    std::string m_errorText;
    CInfoServer m_server;
    CIrcLogin m_login;
    SMotdText m_motd;
    int32_t m_receiving = 0; // receives running, nested ones included
    TSplitterQ<CIrcMessage> m_incoming;
    TSplitterQ<CIrcMessage> m_parked;
    std::unique_ptr<plat::StreamSocket> m_socket;
};

// The socket's owner as the socket sees it.
class IIrcSink {
public:
    virtual ~IIrcSink() = default;
    virtual void OnIrcLine(const CIrcMessage& message) = 0;
    virtual void OnReconnected() = 0;
};

class CIrcSource : public CIrcSocket {
public:
    CIrcSource(int32_t mode, IIrcSink* sink) : CIrcSocket(mode), m_sink(sink) {}
    ~CIrcSource() override { m_sink = nullptr; }
    int Reconnect() override;
    void Release() override;

protected:
    void OnIrcLine(const CIrcMessage& message) override;

private:
    IIrcSink* m_sink;
};

} // namespace PT
