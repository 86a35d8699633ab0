// Test helpers for servers that run as programs of their own: start one (its output going to a file),
// wait until its port takes connections, stop it by its own pid. Also a free loopback port, and running a
// command-line tool with text on its standard input.
#pragma once

#include <string>
#include <vector>

namespace orbsrv::testing {

// A loopback TCP port that nothing listens on at the moment of the call.
int PickFreePort();
// True when a TCP connection to 127.0.0.1:port succeeds now.
bool CanConnect(int port);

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

} // namespace orbsrv::testing
