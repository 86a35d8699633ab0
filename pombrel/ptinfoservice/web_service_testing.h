// Test helpers: the web service (servers/web) as a process of its own on a free loopback port, with a
// document root and an account store of the test's, stopped by its pid when the test ends. It speaks HTTPS
// with the test certificate for 127.0.0.1 (TestTls), unless the test names another. The test program gets
// the service's path as ORB_WEB_SERVICE and the account tool's as ORB_ACCOUNTS_TOOL. Unless the test names
// its own, the spell costs served are the authored table the build writes (ORB_CARD_COSTS).
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/file_testing.h"
#include "platform/core/process_testing.h"
#include "platform/net/tls_testing.h"

namespace orbtest {

// The authored spell costs for a service whose arguments name no table of their own.
inline void AddAuthoredCosts(std::vector<std::string>& args) {
#ifdef ORB_CARD_COSTS
    if (std::find(args.begin(), args.end(), "--costs") == args.end()) {
        args.push_back("--costs");
        args.push_back(ORB_CARD_COSTS);
    }
#else
    (void)args;
#endif
}

class WebServiceRun {
public:
    // root: the document root; accounts: an account store file, or empty; pair: the certificate shown.
    WebServiceRun(const std::string& root, const std::string& accounts, std::vector<std::string> extra = {},
                  const TlsKeyPair& pair = TestTls().server)
        : m_port(PickFreePort()), m_log(root + "/web.log") {
        std::vector<std::string> args = {"--root", root,        "--port", std::to_string(m_port),
                                         "--log",  m_log,       "--cert", pair.certFile,
                                         "--key",  pair.keyFile};
        if (!accounts.empty()) {
            args.push_back("--accounts");
            args.push_back(accounts);
        }
        args.insert(args.end(), extra.begin(), extra.end());
        AddAuthoredCosts(args);
        m_started =
            m_process.Start(ORB_WEB_SERVICE, args, root + "/web.out") && m_process.WaitForPort(m_port);
    }
    bool Started() const { return m_started; }
    int Port() const { return m_port; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::string Url(const std::string& path) const { return "https://" + Address() + path; }
    ServerProcess& Process() { return m_process; }
    std::string LogText() const {
        std::ifstream in(m_log);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The service writes a request's line after its answer has gone out, so a client can read its answer
    // before the line is there: a test counting lines waits until `what` appears `times` times (or 10 s
    // pass).
    std::string LogTextWith(const std::string& what, size_t times) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            std::string text = LogText();
            size_t n = 0;
            for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
                ++n;
            if (n >= times || std::chrono::steady_clock::now() > until)
                return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    int m_port;
    std::string m_log;
    ServerProcess m_process;
    bool m_started = false;
};

// Adds an account to the store through the admin tool (cheap hashes: tests make many).
inline bool AddAccount(const std::string& store, const std::string& login, const std::string& password) {
    return RunTool(ORB_ACCOUNTS_TOOL,
                   {"--db", store, "--hash-time", "1", "--hash-memory", "1024", "add", login},
                   password + "\n")
               .exitCode == 0;
}

} // namespace orbtest
