// Test helpers: certificates for TLS on loopback, made once per test program with the openssl tool in a
// folder of their own: an authority the tests' clients trust and a server certificate it signed for
// 127.0.0.1 and localhost; for the refusal tests a self-signed server certificate, one the authority signed
// for another name only, and one signed by a second authority that nobody trusts. TrustTestAuthority makes
// a client's settings trust the authority.
#pragma once

#include <string>
#include <vector>

#include "platform/core/file_testing.h"
#include "platform/core/process_testing.h"
#include "platform/core/settings.h"

namespace orbtest {

inline constexpr const char* kOpenSslTool = "/usr/bin/openssl";

struct TlsKeyPair {
    std::string certFile;
    std::string keyFile;
};

struct TestCertificates {
    std::string caFile;        // the authority the clients trust
    TlsKeyPair server;         // signed by it for 127.0.0.1 and localhost
    TlsKeyPair selfSigned;     // for 127.0.0.1, signed by itself
    TlsKeyPair otherName;      // signed by the authority for other.example only
    TlsKeyPair otherAuthority; // for 127.0.0.1, signed by an authority nobody trusts
    std::string otherCaFile;   // that authority
    std::string error;         // why they could not be made; empty when they were
};

namespace detail {

// A new EC key and a certificate for the subject names; signed by the authority when one is given, else
// by itself. isAuthority makes a certificate that may sign others.
inline bool MakeCertificate(const std::string& base, const std::string& names, const TlsKeyPair* signer,
                            bool isAuthority, std::string& error) {
    std::vector<std::string> args = {
        "req",         "-x509", "-newkey", "ec",      "-pkeyopt",    "ec_paramgen_curve:prime256v1",
        "-nodes",      "-days", "30",      "-keyout", base + ".key", "-out",
        base + ".pem", "-subj"};
    if (isAuthority) {
        args.insert(args.end(), {"/CN=Orbhold test authority " + base.substr(base.rfind('/') + 1), "-addext",
                                 "basicConstraints=critical,CA:TRUE", "-addext",
                                 "keyUsage=critical,keyCertSign,cRLSign"});
    } else {
        args.insert(args.end(), {"/CN=Orbhold test server", "-addext", "subjectAltName=" + names, "-addext",
                                 "basicConstraints=CA:FALSE", "-addext", "extendedKeyUsage=serverAuth"});
    }
    if (signer != nullptr)
        args.insert(args.end(), {"-CA", signer->certFile, "-CAkey", signer->keyFile});
    const ToolResult made = RunTool(kOpenSslTool, args);
    if (made.exitCode != 0)
        error = "openssl could not make " + base + ".pem: " + made.output;
    return made.exitCode == 0;
}

} // namespace detail

// Made at the first call; error says why when the openssl tool failed.
inline const TestCertificates& TestTls() {
    static TempDir dir;
    static const TestCertificates made = [] {
        TestCertificates c;
        const std::string d = dir.Path();
        const TlsKeyPair authority{d + "/authority.pem", d + "/authority.key"};
        const TlsKeyPair stranger{d + "/stranger.pem", d + "/stranger.key"};
        const std::string loopback = "IP:127.0.0.1,DNS:localhost";
        const bool ok =
            detail::MakeCertificate(d + "/authority", "", nullptr, true, c.error) &&
            detail::MakeCertificate(d + "/server", loopback, &authority, false, c.error) &&
            detail::MakeCertificate(d + "/self-signed", loopback, nullptr, false, c.error) &&
            detail::MakeCertificate(d + "/other-name", "DNS:other.example", &authority, false, c.error) &&
            detail::MakeCertificate(d + "/stranger", "", nullptr, true, c.error) &&
            detail::MakeCertificate(d + "/stranger-server", loopback, &stranger, false, c.error);
        if (!ok)
            return c;
        c.caFile = authority.certFile;
        c.server = {d + "/server.pem", d + "/server.key"};
        c.selfSigned = {d + "/self-signed.pem", d + "/self-signed.key"};
        c.otherName = {d + "/other-name.pem", d + "/other-name.key"};
        c.otherAuthority = {d + "/stranger-server.pem", d + "/stranger-server.key"};
        c.otherCaFile = stranger.certFile;
        return c;
    }();
    return made;
}

// Makes the client settings in the folder trust the test authority (Transport\TlsCaFile); a client
// started on that folder then accepts the test servers' certificates.
inline bool TrustTestAuthority(const std::string& settingsFolder) {
    return !TestTls().caFile.empty() &&
           plat::SettingsStore(settingsFolder).SetString("Transport", "TlsCaFile", TestTls().caFile);
}

} // namespace orbtest
