// Test helpers: a TLS client connection on loopback for tests and benchmarks that speak a protocol byte for
// byte (OpenSSL, a non-blocking socket, time limits; the server's certificate is checked against the
// authority file and the name 127.0.0.1, as the program checks it), and the server's end of an accepted
// connection for tests that play the server themselves (blocking). Link OpenSSL::SSL.
#pragma once

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <string_view>

#include "platform/core/process_testing.h"
#include "platform/net/tls_testing.h"

namespace orbtest {

class TlsWire {
public:
    TlsWire() = default;
    ~TlsWire() { Close(); }
    TlsWire(const TlsWire&) = delete;
    TlsWire& operator=(const TlsWire&) = delete;

    // Connects to 127.0.0.1:port and completes the handshake; false (Error says why) when the connection
    // or the certificate fails.
    bool Connect(int port, const std::string& caFile = TestTls().caFile, int timeoutMs = 10000) {
        Close();
        m_error.clear();
        m_fd = ConnectLoopback(port, m_source);
        if (m_fd < 0)
            return Fail_("no connection to port " + std::to_string(port));
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
        m_ctx = SSL_CTX_new(TLS_client_method());
        if (m_ctx == nullptr || SSL_CTX_set_min_proto_version(m_ctx, TLS1_2_VERSION) != 1 ||
            SSL_CTX_load_verify_locations(m_ctx, caFile.c_str(), nullptr) != 1)
            return Fail_("cannot use the authority file " + caFile);
        SSL_CTX_set_verify(m_ctx, SSL_VERIFY_PEER, nullptr);
        m_ssl = SSL_new(m_ctx);
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_ssl), "127.0.0.1");
        SSL_set_fd(m_ssl, m_fd);
        const auto deadline = Deadline_(timeoutMs);
        for (;;) {
            ERR_clear_error();
            const int rc = SSL_connect(m_ssl);
            if (rc == 1)
                return true;
            if (!Wait_(SSL_get_error(m_ssl, rc), deadline)) {
                const long verify = SSL_get_verify_result(m_ssl);
                return Fail_(verify != X509_V_OK ? X509_verify_cert_error_string(verify)
                                                 : "the handshake failed");
            }
        }
    }
    // The loopback address later connections come from (127.0.0.2, ...); empty, the system's choice.
    void SetSource(const std::string& address) { m_source = address; }
    void Close() {
        if (m_ssl != nullptr)
            SSL_free(m_ssl);
        if (m_ctx != nullptr)
            SSL_CTX_free(m_ctx);
        if (m_fd >= 0)
            ::close(m_fd);
        m_ssl = nullptr;
        m_ctx = nullptr;
        m_fd = -1;
    }
    bool IsOpen() const { return m_ssl != nullptr; }
    int Fd() const { return m_fd; }
    const std::string& Error() const { return m_error; }
    // Decrypted bytes already read from the socket: poll would not announce them.
    bool HasPending() const { return m_ssl != nullptr && SSL_pending(m_ssl) > 0; }

    // All of the bytes; false when the connection broke or the time ran out.
    bool Send(std::string_view data, int timeoutMs = 10000) {
        const auto deadline = Deadline_(timeoutMs);
        while (m_ssl != nullptr && !data.empty()) {
            ERR_clear_error();
            const int n = SSL_write(m_ssl, data.data(), static_cast<int>(data.size()));
            if (n > 0)
                data.remove_prefix(static_cast<size_t>(n));
            else if (!Wait_(SSL_get_error(m_ssl, n), deadline))
                return false;
        }
        return m_ssl != nullptr;
    }
    // Appends what arrives within the time (waiting at most that long for the first bytes): true with
    // nothing appended when nothing came, false at the end of the connection or on an error.
    bool Receive(std::string& into, int timeoutMs) {
        const auto deadline = Deadline_(timeoutMs);
        while (m_ssl != nullptr) {
            char buffer[16384];
            ERR_clear_error();
            const int n = SSL_read(m_ssl, buffer, sizeof buffer);
            if (n > 0) {
                into.append(buffer, static_cast<size_t>(n));
                return true;
            }
            const int why = SSL_get_error(m_ssl, n);
            if (why != SSL_ERROR_WANT_READ && why != SSL_ERROR_WANT_WRITE)
                return false;
            if (!Wait_(why, deadline))
                return std::chrono::steady_clock::now() >= deadline;
        }
        return false;
    }

private:
    using Clock = std::chrono::steady_clock;
    static Clock::time_point Deadline_(int timeoutMs) {
        return Clock::now() + std::chrono::milliseconds(timeoutMs);
    }
    // Waits for the socket as the TLS layer asked; false on an error or when the time is up.
    bool Wait_(int why, Clock::time_point deadline) {
        if (why != SSL_ERROR_WANT_READ && why != SSL_ERROR_WANT_WRITE)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{m_fd, static_cast<short>(why == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT), 0};
        return ::poll(&p, 1, static_cast<int>(left.count())) > 0;
    }
    bool Fail_(const std::string& why) {
        m_error = why;
        ERR_clear_error();
        Close();
        return false;
    }

    int m_fd = -1;
    SSL_CTX* m_ctx = nullptr;
    SSL* m_ssl = nullptr;
    std::string m_error;
    std::string m_source;
};

// The server's end of one accepted connection: the handshake with the certificate, then blocking reads and
// writes. The descriptor stays the caller's.
class TlsServerEnd {
public:
    TlsServerEnd() = default;
    ~TlsServerEnd() {
        if (m_ssl != nullptr)
            SSL_free(m_ssl);
        if (m_ctx != nullptr)
            SSL_CTX_free(m_ctx);
    }
    TlsServerEnd(const TlsServerEnd&) = delete;
    TlsServerEnd& operator=(const TlsServerEnd&) = delete;

    bool Accept(int fd, const TlsKeyPair& pair = TestTls().server) {
        m_ctx = SSL_CTX_new(TLS_server_method());
        if (m_ctx == nullptr || SSL_CTX_use_certificate_chain_file(m_ctx, pair.certFile.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(m_ctx, pair.keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
            return false;
        m_ssl = SSL_new(m_ctx);
        SSL_set_fd(m_ssl, fd);
        return SSL_accept(m_ssl) == 1;
    }
    // Bytes read (at most n), 0 or less at the end of the connection.
    int Read(char* buffer, int n) { return m_ssl != nullptr ? SSL_read(m_ssl, buffer, n) : -1; }
    bool Write(std::string_view data) {
        return m_ssl != nullptr &&
               (data.empty() || SSL_write(m_ssl, data.data(), static_cast<int>(data.size())) ==
                                    static_cast<int>(data.size()));
    }

private:
    SSL_CTX* m_ctx = nullptr;
    SSL* m_ssl = nullptr;
};

} // namespace orbtest
