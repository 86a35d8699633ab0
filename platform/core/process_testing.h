// Test helpers for programs that tests start: a free loopback port, a server process started with its output
// in a file, waited for until its port takes connections and stopped by its own pid, and a command-line
// tool run to its end with text on its standard input.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace orbtest {

// A loopback TCP port that nothing listens on at the moment of the call.
int PickFreePort();
// True when a TCP connection to 127.0.0.1:port succeeds now.
bool CanConnect(int port);
// A TCP connection to 127.0.0.1:port (its descriptor, the caller closes it), or -1. `from` names the
// loopback address it comes from (127.0.0.2, ...: tests of limits per address); empty, the system's choice.
int ConnectLoopback(int port, const std::string& from = std::string());

class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts program with args (no shell, no PATH search); its standard output and error go to outputPath
    // (appended), or are discarded when it is empty. False when it could not be started.
    bool Start(const std::string& program, const std::vector<std::string>& args,
               const std::string& outputPath = std::string());
    // Waits until 127.0.0.1:port accepts a connection (true), the process ends, or the time is up.
    bool WaitForPort(int port, int timeoutMs = 10000);
    bool IsRunning();
    // SIGTERM, up to graceMs for it to end, then SIGKILL; reaps it. Answers its wait status (-1 when none
    // was running). Only this process is signalled, by its own pid.
    int Stop(int graceMs = 3000);
    int Pid() const { return m_pid; }

private:
    int m_pid = 0;
    int m_status = -1;
};

struct ToolResult {
    int exitCode = -1;  // -1 when it could not run or was killed
    std::string output; // standard output and error together
};
// Runs the tool to its end with the text on its standard input.
ToolResult RunTool(const std::string& program, const std::vector<std::string>& args,
                   const std::string& stdinText = std::string());

namespace detail {

inline sockaddr_in Loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    return addr;
}

inline std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

} // namespace detail

inline int PickFreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = detail::Loopback(0);
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        socklen_t len = sizeof addr;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
    }
    if (fd >= 0)
        ::close(fd);
    return port;
}

inline int ConnectLoopback(int port, const std::string& from) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    if (!from.empty()) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        if (::inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1 ||
            ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
            ::close(fd);
            return -1;
        }
    }
    sockaddr_in addr = detail::Loopback(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline bool CanConnect(int port) {
    const int fd = ConnectLoopback(port);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

inline bool ServerProcess::Start(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& outputPath) {
    Stop();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const char* out = outputPath.empty() ? "/dev/null" : outputPath.c_str();
    posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv = detail::Argv(program, args);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    m_pid = pid;
    m_status = -1;
    return true;
}

inline bool ServerProcess::IsRunning() {
    if (m_pid <= 0)
        return false;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_status = status;
        m_pid = 0;
        return false;
    }
    return true;
}

inline bool ServerProcess::WaitForPort(int port, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!IsRunning())
            return false;
        if (CanConnect(port))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

inline int ServerProcess::Stop(int graceMs) {
    if (m_pid <= 0)
        return m_status;
    ::kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    int status = 0;
    for (;;) {
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
            break;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_pid = 0;
    m_status = status;
    return status;
}

inline ToolResult RunTool(const std::string& program, const std::vector<std::string>& args,
                          const std::string& stdinText) {
    ToolResult result;
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
        return result;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    std::vector<char*> argv = detail::Argv(program, args);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (rc == 0) {
        // The tools read one line; a small text fits the pipe, so writing before reading cannot block.
        signal(SIGPIPE, SIG_IGN);
        if (!stdinText.empty() && ::write(in[1], stdinText.data(), stdinText.size()) < 0)
            result.output = "(input not written)\n";
    }
    ::close(in[1]);
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        result.output.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    if (rc != 0)
        return result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace orbtest
