// Test helpers: one chat client on a TLS connection of its own (TlsWire) that registers with the client's own
// handshake code and then reads and writes the dialect's lines, for checking what the server sends word for
// word. Blocking, with time limits; PINGs after the registration are answered while waiting.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/text_lines.h"
#include "platform/net/tls_wire_testing.h"
#include "pombrel/ptcommservice/irc_login.h"

namespace orbtest {

class LobbyWire {
public:
    LobbyWire() = default;
    ~LobbyWire() { Close(); }
    LobbyWire(const LobbyWire&) = delete;
    LobbyWire& operator=(const LobbyWire&) = delete;

    // Connects and registers; true once 001 came. LastReply() is the line that ended the attempt.
    bool Login(int port, const std::string& nick, const std::string& password, int timeoutMs = 10000) {
        if (!StartLogin(port, nick, password, timeoutMs))
            return false;
        ExpectLoginEnd(timeoutMs);
        return m_registered;
    }
    // Connects and sends the whole registration, the answer left to ExpectLoginEnd (a server that refuses
    // at the password may close before the last line: its answer is read all the same).
    bool StartLogin(int port, const std::string& nick, const std::string& password, int timeoutMs = 10000) {
        if (!Challenge(port, nick, password, timeoutMs))
            return false;
        Send(PassLine());
        Send(m_login.MakeUserLine());
        return true;
    }
    // The loopback address later connections come from (127.0.0.2, ...); empty, the system's choice.
    void SetSource(const std::string& address) { m_wire.SetSource(address); }
    // The line that ends a registration: the welcome, a refusal, or the server closing the link.
    std::string ExpectLoginEnd(int timeoutMs = 10000) {
        m_lastReply = Next_(
            [](const std::string& line) {
                const std::string word = Word(line, 1);
                return word == "001" || word == "464" || word == "468" || word == "900" || word == "433" ||
                       line.compare(0, 6, "ERROR ") == 0;
            },
            timeoutMs);
        m_registered = Word(m_lastReply, 1) == "001";
        return m_lastReply;
    }
    // Connects and answers the server's challenge, up to the password.
    bool Challenge(int port, const std::string& nick, const std::string& password, int timeoutMs = 10000) {
        Close();
        m_lastReply.clear();
        m_login.SetLogin(PT::SIrcLoginInfo{nick, nick, password, "wire"});
        if (!m_wire.Connect(port) || !Send(m_login.MakeNickLine()))
            return false;
        const std::string ping = Expect("PING :", timeoutMs);
        return !ping.empty() && m_login.AcceptChallenge(ping.substr(6)) && Send(m_login.MakePongLine());
    }
    // The PASS line of the password, enciphered for this connection.
    std::string PassLine() { return m_login.MakePassLine(); }
    const std::string& LastReply() const { return m_lastReply; }
    void Close() {
        m_wire.Close();
        m_registered = false;
        m_in.clear();
    }

    bool Send(const std::string& line) { return m_wire.IsOpen() && m_wire.Send(line + "\r\n"); }
    // The next line that begins with the prefix; the lines before it are passed over. Empty on time-out.
    std::string Expect(const std::string& prefix, int timeoutMs = 5000) {
        return Next_([&](const std::string& line) { return line.compare(0, prefix.size(), prefix) == 0; },
                     timeoutMs);
    }
    // The next line whose word number `index` (0 the prefix) is the word.
    // True once this user sees the nick, wherever on the network it is (ISON asked until it answers so).
    bool SeesNick(const std::string& nick) {
        for (int i = 0; i < 100; ++i) {
            Send("ISON " + nick);
            const std::string ison = ExpectWord(1, "303", 2000);
            if (ison.size() > nick.size() &&
                ison.compare(ison.size() - nick.size() - 1, std::string::npos, ":" + nick) == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    std::string ExpectWord(size_t index, const std::string& word, int timeoutMs = 5000) {
        return Next_([&](const std::string& line) { return Word(line, index) == word; }, timeoutMs);
    }
    // The next line holding the text.
    std::string ExpectText(const std::string& text, int timeoutMs = 5000) {
        return Next_([&](const std::string& line) { return line.find(text) != std::string::npos; },
                     timeoutMs);
    }
    // Every line that comes within the time.
    std::vector<std::string> Collect(int timeoutMs) {
        std::vector<std::string> lines;
        Next_(
            [&](const std::string& line) {
                lines.push_back(line);
                return false;
            },
            timeoutMs);
        return lines;
    }

    static std::string Word(const std::string& line, size_t index) {
        size_t start = 0;
        for (size_t i = 0; i < index; ++i) {
            start = line.find(' ', start);
            if (start == std::string::npos)
                return std::string();
            ++start;
        }
        return line.substr(start, line.find(' ', start) - start);
    }

    // The server answers a PING after everything sent before it: false when the answer did not come.
    bool Sync(int timeoutMs = 5000) {
        const std::string token = ":sync" + std::to_string(++m_syncs);
        return Send("PING " + token) && !ExpectText(" PONG ", timeoutMs).empty();
    }
    // The lines that came before the answer to a PING.
    std::vector<std::string> SyncLines(int timeoutMs = 5000) {
        std::vector<std::string> lines;
        const std::string token = ":sync" + std::to_string(++m_syncs);
        if (!Send("PING " + token))
            return lines;
        Next_(
            [&](const std::string& line) {
                if (line.find(" PONG ") != std::string::npos && line.find(token) != std::string::npos)
                    return true;
                lines.push_back(line);
                return false;
            },
            timeoutMs);
        return lines;
    }

private:
    template <class Match> std::string Next_(Match match, int timeoutMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            for (size_t lf; (lf = m_in.find('\n')) != std::string::npos;) {
                std::string line = m_in.substr(0, lf);
                m_in.erase(0, lf + 1);
                plat::DropCr(line);
                if (m_registered && line.compare(0, 6, "PING :") == 0) {
                    Send("PONG :" + line.substr(6));
                    continue;
                }
                if (match(line))
                    return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            const size_t before = m_in.size();
            if (left.count() <= 0 || !m_wire.Receive(m_in, static_cast<int>(left.count())) ||
                m_in.size() == before)
                return std::string();
        }
    }

    TlsWire m_wire;
    bool m_registered = false;
    int m_syncs = 0;
    std::string m_lastReply;
    PT::CIrcLogin m_login;
    std::string m_in;
};

} // namespace orbtest
