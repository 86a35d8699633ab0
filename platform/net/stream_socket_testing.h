// Test helpers: a fake stream socket. The test plays the server on a FakeWire: it decides what Connect
// answers, delivers bytes (announced by a posted WM_SOCKET_READ, as the real socket does), closes the
// connection from the far end, reads what the client sent and may answer each sent line at once.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/stream_socket.h"

namespace orbtest {

struct FakeWire {
    int connectResult = 0; // what the next Connect answers
    std::string tlsError;  // what TlsError says after a refused Connect
    size_t readLimit = 0;  // most bytes one Receive hands out (0: as many as asked for)
    long sendLimit = -1;   // most bytes one Send takes (-1: all)
    int sendError = 0;     // nonzero: Send fails with this error
    std::function<void(FakeWire&, const std::string& line)> onLine; // the server's answer to a sent line

    bool connected = false;
    int connects = 0;
    plat::StreamTls tls; // what the last Connect was asked to use
    std::string inbound;
    std::string sentText;           // everything sent, in order
    std::vector<std::string> lines; // sent lines without their line feed
    plat::MessageTarget* target = nullptr;
    int closesOncePeerEnds = 0; // closes that waited for the server's end

    // Bytes from the server.
    void Deliver(std::string_view bytes) {
        inbound.append(bytes);
        if (target != nullptr)
            plat::TheEventLoop().Post(target, plat::WM_SOCKET_READ, 0, 0);
    }
    // The server ends the connection (code 0) or it breaks (a Windows Sockets number).
    void PeerClose(int code = 0) {
        connected = false;
        if (target != nullptr)
            plat::TheEventLoop().Post(target, plat::WM_SOCKET_CLOSE, static_cast<plat::WPARAM>(code), 0);
    }
    std::string LastLine() const { return lines.empty() ? std::string() : lines.back(); }

private:
    friend class FakeStreamSocket;
    std::string m_partial;
    void Sent_(std::string_view data) {
        sentText.append(data);
        m_partial.append(data);
        for (size_t lf; (lf = m_partial.find('\n')) != std::string::npos;) {
            std::string line = m_partial.substr(0, lf);
            m_partial.erase(0, lf + 1);
            lines.push_back(line);
            if (onLine)
                onLine(*this, line);
        }
    }
};

class FakeStreamSocket : public plat::StreamSocket {
public:
    explicit FakeStreamSocket(std::shared_ptr<FakeWire> wire) : m_wire(std::move(wire)) {}
    ~FakeStreamSocket() override { Close(); }

    void SetNotifyTarget(plat::MessageTarget* target) override {
        m_target = target;
        if (m_open)
            m_wire->target = target;
    }
    void SetTls(const plat::StreamTls& tls) override { m_tls = tls; }
    int Connect(const std::string&, uint16_t, int) override {
        ++m_wire->connects;
        m_wire->tls = m_tls;
        if (m_wire->connectResult != 0)
            return m_wire->connectResult;
        m_open = true;
        m_wire->connected = true;
        m_wire->inbound.clear();
        m_wire->target = m_target;
        return 0;
    }
    long Receive(char* buffer, size_t max) override {
        if (!m_open)
            return -1;
        size_t n = std::min(max, m_wire->inbound.size());
        if (m_wire->readLimit != 0)
            n = std::min(n, m_wire->readLimit);
        std::memcpy(buffer, m_wire->inbound.data(), n);
        m_wire->inbound.erase(0, n);
        if (!m_wire->inbound.empty() && m_target != nullptr)
            plat::TheEventLoop().Post(m_target, plat::WM_SOCKET_READ, 0, 0);
        return static_cast<long>(n);
    }
    long Send(std::string_view data) override {
        if (!m_open || !m_wire->connected) {
            m_error = plat::kWsaENotConn;
            return -1;
        }
        if (m_wire->sendError != 0) {
            m_error = m_wire->sendError;
            return -1;
        }
        if (m_wire->sendLimit >= 0 && static_cast<long>(data.size()) > m_wire->sendLimit)
            data = data.substr(0, static_cast<size_t>(m_wire->sendLimit));
        m_wire->Sent_(data);
        return static_cast<long>(data.size());
    }
    void Close() override {
        if (m_open && m_wire->target == m_target) {
            m_wire->target = nullptr;
            m_wire->connected = false;
        }
        m_open = false;
    }
    void CloseOncePeerEnds() override {
        if (m_open)
            ++m_wire->closesOncePeerEnds;
        Close();
    }
    bool IsConnected() const override { return m_open && m_wire->connected; }
    int LastError() const override { return m_error; }
    std::string TlsError() const override {
        return m_wire->connectResult == plat::kTlsRefused ? m_wire->tlsError : std::string();
    }
    bool LocalEndpoint(std::string& address, unsigned& port) const override {
        address = "127.0.0.1";
        port = 40000;
        return m_open;
    }
    bool PeerEndpoint(std::string& address, unsigned& port) const override {
        address = "127.0.0.1";
        port = 6667;
        return m_open;
    }
    bool SetKeepAlive(bool) override { return m_open; }
    bool SetLingerOff() override { return m_open; }

private:
    std::shared_ptr<FakeWire> m_wire;
    plat::MessageTarget* m_target = nullptr;
    plat::StreamTls m_tls;
    bool m_open = false;
    int m_error = 0;
};

// Makes every new socket a fake on one wire while it lives.
class FakeSocketScope {
public:
    FakeSocketScope() : m_wire(std::make_shared<FakeWire>()) {
        std::shared_ptr<FakeWire> wire = m_wire;
        m_previous =
            plat::SetStreamSocketFactory([wire] { return std::make_unique<FakeStreamSocket>(wire); });
    }
    ~FakeSocketScope() { plat::SetStreamSocketFactory(std::move(m_previous)); }
    FakeSocketScope(const FakeSocketScope&) = delete;
    FakeSocketScope& operator=(const FakeSocketScope&) = delete;
    FakeWire& Wire() { return *m_wire; }

private:
    std::shared_ptr<FakeWire> m_wire;
    plat::StreamSocketFactory m_previous;
};

} // namespace orbtest
