// Whether the chat connection and the web requests are encrypted, and which authorities' certificates they
// trust: the settings Transport\Tls (1, the default: TLS) and Transport\TlsCaFile (a PEM file; empty: the
// system's authorities). A plain connection is for tests of the dialect on this machine only: the switch
// is obeyed for loopback hosts alone, every other host is always reached over TLS.
#pragma once

#include <string>

#include "platform/net/stream_socket.h"

namespace PT {

struct STlsSettings {
    bool on = true;
    std::string caFile;
};

// The settings as they are now (read afresh at each call).
STlsSettings ReadTlsSettings();
// 127.0.0.0/8, ::1 and localhost.
bool IsLoopbackHost(const std::string& host);
// What a connection to the host uses.
plat::StreamTls TlsForHost(const std::string& host);
// "https://" or "http://" for a web server at the host.
std::string WebSchemeForHost(const std::string& host);

} // namespace PT
