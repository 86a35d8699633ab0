// Test helpers of the information services: settings in a temporary store that trust the test authority
// (TestTls), an empty server table, short time units, a scripted presenter, a desktop opener that records
// what it was asked to open, and the web service started on a free loopback port with a document root of the
// test's own.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/loop/presenter.h"
#include "platform/net/desktop_open.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptinfoservice/info_request.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptinfoservice/web_service_testing.h"

namespace orbtest {

class InfoEnv : public DataEnv {
public:
    InfoEnv() : m_presenterScope(m_presenter) {
        // The web service of the tests shows the test authority's certificate.
        SRegistry(std::string(), "Transport", SRegistry::kCreate).SetString("TlsCaFile", TestTls().caFile);
        LoadVersionInfo();
        PT::ResetServerTableForTest();
        PT::SetInfoTimeUnitMs(100);
        m_previousOpener = plat::SetDesktopOpener([this](const std::string& target, plat::OpenKind kind) {
            m_opened.emplace_back(target, kind);
            return true;
        });
    }
    ~InfoEnv() {
        plat::SetDesktopOpener(std::move(m_previousOpener));
        PT::SetInfoTimeUnitMs(1000);
        PT::ResetServerTableForTest();
    }

    plat::ScriptedPresenter& Presenter() { return m_presenter; }
    const std::vector<std::pair<std::string, plat::OpenKind>>& Opened() const { return m_opened; }
    // A document root with the configuration file (none when text is null).
    std::string Root(const std::string& name, const char* servers = nullptr) {
        const std::string root = (*this) / name;
        std::filesystem::create_directories(root + "/config");
        if (servers)
            orbtest::WriteFile(root + "/config/servers", servers);
        return root;
    }

private:
    plat::ScriptedPresenter m_presenter;
    plat::PresenterScope m_presenterScope;
    plat::DesktopOpener m_previousOpener;
    std::vector<std::pair<std::string, plat::OpenKind>> m_opened;
};

// A loopback port with nothing listening on it.
inline std::string DeadAddress() {
    return "127.0.0.1:" + std::to_string(orbtest::PickFreePort());
}

inline std::vector<std::string> Addresses(int32_t kind) {
    std::vector<std::string> out;
    for (const PT::CInfoServer& s : PT::GetServerList(kind))
        out.push_back(s.GetAddress());
    return out;
}

} // namespace orbtest
