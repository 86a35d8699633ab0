// Test helpers: a chat client process (testdata/chat_probe.cpp) driven by commands on its standard input,
// whose reports the test reads line by line. The test program gets its path as ORB_CHAT_PROBE.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace orbtest {

class ChatProbe {
public:
#ifdef ORB_CHAT_PROBE
    // logDir: where the client writes its program log (empty: ORB_CHAT_PROBE_LOGS, else no log).
    explicit ChatProbe(std::string logDir = std::string())
        : ChatProbe(ORB_CHAT_PROBE, std::move(logDir), {}) {}
#endif
    // Another program of the same kind (commands in, one report a line out, "ready" first), with its
    // further arguments.
    ChatProbe(const std::string& program, std::string logDir, const std::vector<std::string>& extra) {
        if (logDir.empty() && std::getenv("ORB_CHAT_PROBE_LOGS") != nullptr)
            logDir = std::getenv("ORB_CHAT_PROBE_LOGS");
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<std::string> args = {program};
        if (!logDir.empty()) {
            args.push_back("--log");
            args.push_back(logDir);
        }
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
        signal(SIGPIPE, SIG_IGN);
        m_started = !Expect("ready").empty();
    }
    ~ChatProbe() {
        Send("exit");
        if (m_in >= 0)
            ::close(m_in);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        int status = 0;
        while (m_pid > 0 && ::waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (m_out >= 0)
            ::close(m_out);
    }
    ChatProbe(const ChatProbe&) = delete;
    ChatProbe& operator=(const ChatProbe&) = delete;

    bool Started() const {
        return m_started;
    }
    // Ends the program at once (SIGKILL), as a crash ends it: nothing it would still do or write happens.
    // What it reported so far stays readable.
    void Kill() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = 0;
    }
    void Send(const std::string& command) {
        const std::string line = command + "\n";
        if (m_in >= 0 && ::write(m_in, line.data(), line.size()) < 0)
            return;
    }
    // The first report from now on that begins with the prefix (earlier unread reports included); empty
    // when none came in time.
    std::string Expect(const std::string& prefix, int timeoutMs = 10000) {
        return ExpectAny({prefix}, timeoutMs);
    }
    // The first report from now on that begins with one of the prefixes.
    std::string ExpectAny(const std::vector<std::string>& prefixes, int timeoutMs = 10000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            while (m_next < m_lines.size()) {
                const std::string& line = m_lines[m_next++];
                for (const std::string& prefix : prefixes)
                    if (line.compare(0, prefix.size(), prefix) == 0)
                        return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadMore_(static_cast<int>(left.count())))
                return std::string();
        }
    }
    // Whether a report beginning with the prefix came, earlier ones included; waits for more until then.
    bool WaitFor(const std::string& prefix, int timeoutMs = 10000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (size_t i = 0;;) {
            for (; i < m_lines.size(); ++i)
                if (m_lines[i].compare(0, prefix.size(), prefix) == 0)
                    return true;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadMore_(static_cast<int>(left.count())))
                return false;
        }
    }
    // Sends a marker and reads every report up to it: what the client said meanwhile.
    std::vector<std::string> Drain(int timeoutMs = 10000) {
        const std::string marker = "mark-" + std::to_string(++m_marks);
        const size_t from = m_next;
        Send("echo " + marker);
        Expect(marker, timeoutMs);
        return std::vector<std::string>(m_lines.begin() + static_cast<long>(from),
                                        m_lines.begin() + static_cast<long>(m_next > 0 ? m_next - 1 : 0));
    }
    // Every report so far.
    const std::vector<std::string>& Lines() const {
        return m_lines;
    }
    // Every report beginning with the prefix so far.
    std::vector<std::string> LinesWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : m_lines)
            if (line.compare(0, prefix.size(), prefix) == 0)
                out.push_back(line);
        return out;
    }
    void Skip() {
        m_next = m_lines.size();
    }

private:
    bool ReadMore_(int timeoutMs) {
        pollfd p{m_out, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        char buffer[8192];
        const ssize_t n = ::read(m_out, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        m_partial.append(buffer, static_cast<size_t>(n));
        for (size_t lf; (lf = m_partial.find('\n')) != std::string::npos;) {
            m_lines.push_back(m_partial.substr(0, lf));
            m_partial.erase(0, lf + 1);
        }
        return true;
    }

    pid_t m_pid = 0;
    int m_in = -1;
    int m_out = -1;
    bool m_started = false;
    std::vector<std::string> m_lines;
    size_t m_next = 0;
    std::string m_partial;
    int m_marks = 0;
};

} // namespace orbtest
