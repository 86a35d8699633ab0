/*
 * Checks which hosts may be reached without TLS and where the authorities' file name comes from.
 * Settings go to the temporary store of a DataEnv, and each query reads them again, so a change
 * takes effect without any reload.
 */
#include "pombrel/ptinfoservice/tls_settings.h"

#include <gtest/gtest.h>

#include "pombrel/ptdata/data_testing.h"

namespace {

TEST(TlsSettings, PlainOnlyWhereAskedForAndOnThisMachine) {
    orbtest::DataEnv env;
    const struct {
        const char* name;
        int32_t tlsSetting; // -1: not set
        const char* host;
        bool tls;
    } cases[] = {
        {"default", -1, "chat.example", true},
        {"default on loopback", -1, "127.0.0.1", true},
        {"asked for on loopback", 0, "127.0.0.1", false},
        {"asked for on 127/8", 0, "127.4.5.6", false},
        {"asked for on localhost", 0, "LocalHost", false},
        {"asked for on ::1", 0, "::1", false},
        {"asked for elsewhere", 0, "chat.example", true},
        {"asked for on a LAN address", 0, "192.168.1.10", true},
        {"asked for on an address beside loopback", 0, "128.0.0.1", true},
        {"asked for on a name that starts like loopback", 0, "127.0.0.1.example", true},
        {"asked for on a name that ends like localhost", 0, "evil-localhost", true},
        {"asked for on an IPv6 address", 0, "::2", true},
        {"asked for on no host", 0, "", true},
        {"any other value is on", 7, "127.0.0.1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SRegistry transport(std::string(), "Transport", SRegistry::kCreate);
        // The rows share one store, so the unset case must delete what an earlier row may have
        // written.
        if (c.tlsSetting < 0)
            transport.DeleteValue("Tls");
        else
            transport.SetDword("Tls", c.tlsSetting);
        EXPECT_EQ(PT::TlsForHost(c.host).on, c.tls);
        EXPECT_EQ(PT::WebSchemeForHost(c.host), c.tls ? "https://" : "http://");
    }
}

TEST(TlsSettings, TheAuthoritiesFileComesFromTheSettings) {
    orbtest::DataEnv env;
    // With nothing set the name is empty, before the value is written below.
    EXPECT_EQ(PT::ReadTlsSettings().caFile, "");
    EXPECT_EQ(PT::TlsForHost("chat.example").caFile, "");
    SRegistry(std::string(), "Transport", SRegistry::kCreate).SetString("TlsCaFile", "/etc/orbhold/ca.pem");
    EXPECT_EQ(PT::ReadTlsSettings().caFile, "/etc/orbhold/ca.pem");
    EXPECT_EQ(PT::TlsForHost("chat.example").caFile, "/etc/orbhold/ca.pem");
}

} // namespace
