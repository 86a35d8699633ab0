// Tests: the web service as a process of its own on a free loopback port, with a document root and an
// account store in a temporary folder, stopped by its pid when the test ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "servers/testing/server_process.h"

namespace orbsrv::testing {

class WebServiceRun {
public:
    // root: the document root; accounts: an account store file, or empty.
    WebServiceRun(const std::string& root, const std::string& accounts, std::vector<std::string> extra = {})
        : m_port(PickFreePort()), m_log(root + "/web.log") {
        std::vector<std::string> args = {"--root", root, "--port", std::to_string(m_port), "--log", m_log};
        if (!accounts.empty()) {
            args.push_back("--accounts");
            args.push_back(accounts);
        }
        args.insert(args.end(), extra.begin(), extra.end());
        m_started =
            m_process.Start(ORB_WEB_SERVICE, args, root + "/web.out") && m_process.WaitForPort(m_port);
    }
    bool Started() const { return m_started; }
    int Port() const { return m_port; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
    ServerProcess& Process() { return m_process; }
    std::string LogText() const {
        std::ifstream in(m_log);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    int m_port;
    std::string m_log;
    ServerProcess m_process;
    bool m_started = false;
};

// Writes a file below a folder, making its parents.
inline void WriteTextFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace orbsrv::testing
