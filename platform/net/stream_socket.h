// A TCP stream socket whose notifications arrive as messages on the event loop (the user-interface thread),
// so a handler that pumps messages can receive more notifications of the same socket. Qt-free: the
// program installs the QtNetwork implementation (platform/net/socket), tests may install a fake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/loop/event_loop.h"

namespace plat {

// Posted to the notify target. wParam: 0, or the Windows Sockets number of the error.
constexpr MsgId WM_SOCKET_READ = WM_APP + 0x0101;  // data can be read
constexpr MsgId WM_SOCKET_CLOSE = WM_APP + 0x0102; // the peer closed or the connection broke

// Windows Sockets numbers the callers map to results.
constexpr int kWsaEAfNoSupport = 10047;
constexpr int kWsaEAddrNotAvail = 10049;
constexpr int kWsaENetDown = 10050;
constexpr int kWsaEConnAborted = 10053;
constexpr int kWsaEConnReset = 10054;
constexpr int kWsaENotConn = 10057;
constexpr int kWsaETimedOut = 10060;
constexpr int kWsaEConnRefused = 10061;
constexpr int kWsaHostNotFound = 11001;
// Not a Windows Sockets number: the TLS handshake failed or the server's certificate did not check out
// (TlsError says which).
constexpr int kTlsRefused = 20001;

// How a connection is protected: TLS, the server's certificate checked against the authorities of caFile
// (PEM; empty: the system's) and against the host name connected to.
struct StreamTls {
    bool on = false;
    std::string caFile;
};

class StreamSocket {
public:
    virtual ~StreamSocket();

    // Where WM_SOCKET_READ and WM_SOCKET_CLOSE go (null: nowhere).
    virtual void SetNotifyTarget(MessageTarget* target) = 0;
    // For the next Connect.
    virtual void SetTls(const StreamTls& tls) = 0;
    // Connects, running the event loop while it waits (at most timeoutMs); with TLS the handshake is part
    // of it. 0, or the error's Windows Sockets number (kWsaHostNotFound when the name does not resolve),
    // or kTlsRefused.
    virtual int Connect(const std::string& host, uint16_t port, int timeoutMs) = 0;
    // Why the last Connect answered kTlsRefused, in words; empty otherwise.
    virtual std::string TlsError() const = 0;
    // Bytes that arrived, at most max; 0 when none; -1 on an error (LastError). Data left over after a
    // read is announced by another WM_SOCKET_READ.
    virtual long Receive(char* buffer, size_t max) = 0;
    // Hands all of the data to the connection; answers the bytes taken, -1 on an error (LastError).
    virtual long Send(std::string_view data) = 0;
    // Ends our side, reads what still comes for a moment and closes; no notification follows.
    virtual void Close() = 0;
    // Ends our side and closes once the peer has ended its own, which it does after reading all we sent, or
    // after a few seconds of a peer that does not; no notification follows.
    virtual void CloseOncePeerEnds() = 0;
    virtual bool IsConnected() const = 0;
    virtual int LastError() const = 0;
    // Address text and port of each end; false when not connected.
    virtual bool LocalEndpoint(std::string& address, unsigned& port) const = 0;
    virtual bool PeerEndpoint(std::string& address, unsigned& port) const = 0;
    virtual bool SetKeepAlive(bool on) = 0;
    // SO_LINGER off: a close returns at once and the system sends what is left.
    virtual bool SetLingerOff() = 0;
};

using StreamSocketFactory = std::function<std::unique_ptr<StreamSocket>()>;
// Installs the maker of sockets (empty: none; CreateStreamSocket then fails). Answers the previous one.
StreamSocketFactory SetStreamSocketFactory(StreamSocketFactory factory);
// A new socket, or null when none can be made.
std::unique_ptr<StreamSocket> CreateStreamSocket();

} // namespace plat
