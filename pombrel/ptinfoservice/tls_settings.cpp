/*
 * Decides for each host whether a connection is encrypted, reading the settings afresh every time.
 * TlsForHost makes the decision and the web scheme is derived from it, so both follow one rule.
 */
#include "pombrel/ptinfoservice/tls_settings.h"

#include <arpa/inet.h>

#include <ostream>

#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/wording.h"

namespace PT {

namespace {
const char* const kSection = "Transport";
} // namespace

STlsSettings ReadTlsSettings() {
    STlsSettings s;
    s.on = QueryRegistryValue(kSection, "Tls") != 0;
    s.caFile = QueryRegistryString(kSection, "TlsCaFile");
    return s;
}

bool IsLoopbackHost(const std::string& host) {
    if (CompareNoCase(host, 0, std::string::npos, "localhost") == 0)
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

plat::StreamTls TlsForHost(const std::string& host) {
    const STlsSettings s = ReadTlsSettings();
    bool on = s.on;
    if (!on && !IsLoopbackHost(host)) {
        // The refused setting is logged, since the connection then differs from what was
        // configured.
        Log(kLogFailure) << "Transport setting Tls not used for " << host
                         << " (plain connections are for this machine only); TLS stands" << std::endl;
        on = true;
    }
    return plat::StreamTls{on, s.caFile};
}

std::string WebSchemeForHost(const std::string& host) {
    return TlsForHost(host).on ? "https://" : "http://";
}

} // namespace PT
