#include "platform/net/socket/qt_stream_socket.h"

#include <QAbstractSocket>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <string>

namespace plat {

namespace {

// How long a socket closing once the peer ends waits for it.
constexpr int kCloseWaitMs = 5000;

int WsaCodeOf(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return kWsaEConnRefused;
    case QAbstractSocket::RemoteHostClosedError:
        return 0;
    case QAbstractSocket::HostNotFoundError:
        return kWsaHostNotFound;
    case QAbstractSocket::SocketTimeoutError:
        return kWsaETimedOut;
    case QAbstractSocket::NetworkError:
        return kWsaENetDown;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return kWsaEAddrNotAvail;
    case QAbstractSocket::UnsupportedSocketOperationError:
        return kWsaEAfNoSupport;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return kTlsRefused;
    default:
        return kWsaEConnReset;
    }
}

class QtStreamSocket : public StreamSocket {
public:
    QtStreamSocket() {
        QObject::connect(&m_socket, &QSslSocket::readyRead, [this] { Take_(); });
        QObject::connect(&m_socket, &QAbstractSocket::errorOccurred,
                         [this](QAbstractSocket::SocketError e) { OnError_(e); });
        QObject::connect(&m_socket, &QAbstractSocket::disconnected, [this] { OnDisconnected_(0); });
        QObject::connect(&m_socket, &QSslSocket::sslErrors,
                         [this](const QList<QSslError>& errors) { OnSslErrors_(errors); });
    }
    ~QtStreamSocket() override { Close(); }

    void SetNotifyTarget(MessageTarget* target) override {
        m_targetSerial = target != nullptr ? target->TargetSerial() : 0;
    }

    void SetTls(const StreamTls& tls) override { m_tls = tls; }
    std::string TlsError() const override { return m_error == kTlsRefused ? m_tlsError : std::string(); }

    int Connect(const std::string& host, uint16_t port, int timeoutMs) override {
        m_error = 0;
        m_tlsError.clear();
        m_closeNotified = false;
        m_closePending = false;
        m_in.clear();
        if (m_tls.on && !ConfigureTls_())
            return m_error = kTlsRefused;
        m_connecting = true;
        // With TLS the certificate is checked against the name connected to.
        if (m_tls.on)
            m_socket.connectToHostEncrypted(QString::fromStdString(host), port);
        else
            m_socket.connectToHost(QString::fromStdString(host), port);
        const bool done =
            TheEventLoop().RunUntil([this] { return IsConnected() || m_error != 0; }, timeoutMs);
        m_connecting = false;
        if (IsConnected())
            return 0;
        // Reached, but no secure handshake came back: a server that speaks no TLS here, refused as one that
        // answers in the clear is.
        if (m_error == 0 && m_tls.on && m_socket.state() == QAbstractSocket::ConnectedState) {
            m_error = kTlsRefused;
            m_tlsError = "the server did not answer the secure handshake";
        }
        if (m_error == 0)
            m_error = done ? kWsaEConnReset : kWsaETimedOut;
        if (m_error == kTlsRefused && m_tlsError.empty())
            m_tlsError = m_socket.errorString().toStdString();
        m_socket.abort();
        return m_error;
    }

    long Receive(char* buffer, size_t max) override {
        if (m_in.empty())
            m_in += m_socket.readAll().toStdString();
        if (m_in.empty() && !IsConnected()) {
            m_error = kWsaENotConn;
            return -1;
        }
        const size_t n = std::min(max, m_in.size());
        m_in.copy(buffer, n);
        m_in.erase(0, n);
        if (!m_in.empty())
            Notify_(WM_SOCKET_READ, 0);
        else if (m_closePending)
            NotifyClose_();
        return static_cast<long>(n);
    }

    long Send(std::string_view data) override {
        if (!IsConnected()) {
            m_error = kWsaENotConn;
            return -1;
        }
        // What the peer sent before it closed is taken first: a write that fails on the closed connection
        // makes the socket drop what it has not read, and with it the peer's word why it closed (a chat
        // server's "Session replaced", which decides that the session is not renewed).
        TakeWaiting_();
        const qint64 n = m_socket.write(data.data(), static_cast<qint64>(data.size()));
        if (n < 0) {
            m_error = WsaCodeOf(m_socket.error());
            return -1;
        }
        m_socket.flush();
        return static_cast<long>(n);
    }

    void Close() override { Close_(false); }
    void CloseOncePeerEnds() override { Close_(true); }

    bool IsConnected() const override {
        return m_socket.state() == QAbstractSocket::ConnectedState && (!m_tls.on || m_socket.isEncrypted());
    }
    int LastError() const override { return m_error; }

    bool LocalEndpoint(std::string& address, unsigned& port) const override {
        if (!IsConnected())
            return false;
        address = m_socket.localAddress().toString().toStdString();
        port = m_socket.localPort();
        return true;
    }
    bool PeerEndpoint(std::string& address, unsigned& port) const override {
        if (!IsConnected())
            return false;
        address = m_socket.peerAddress().toString().toStdString();
        port = m_socket.peerPort();
        return true;
    }
    bool SetKeepAlive(bool on) override {
        if (!IsConnected())
            return false;
        m_socket.setSocketOption(QAbstractSocket::KeepAliveOption, on ? 1 : 0);
        return true;
    }
    bool SetLingerOff() override {
        if (!IsConnected())
            return false;
        const linger off{0, 0};
        return ::setsockopt(static_cast<int>(m_socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &off,
                            sizeof off) == 0;
    }

private:
    // Closing with unread input would reset the connection, and the peer would drop what we sent last
    // before reading it: our side ends, and what still comes is read before the socket goes, for a moment,
    // or until the peer ends its side. The chat server reads a busy moment's lines late and gives up a reset
    // connection without reading what it still held (the result of a game sent just before leaving it), so
    // a client that quits waits for the server's end, kCloseWaitMs at most.
    void Close_(bool untilPeerEnds) {
        m_targetSerial = 0;
        m_closePending = false;
        if (IsConnected() && m_socket.socketDescriptor() >= 0) {
            const QDeadlineTimer deadline(kCloseWaitMs);
            const auto left = [&deadline] { return static_cast<int>(deadline.remainingTime()); };
            while (untilPeerEnds && m_socket.bytesToWrite() > 0 && !deadline.hasExpired() &&
                   m_socket.waitForBytesWritten(left())) {
            }
            m_socket.flush();
            ::shutdown(static_cast<int>(m_socket.socketDescriptor()), SHUT_WR);
            if (untilPeerEnds) {
                while (m_socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired() &&
                       m_socket.waitForReadyRead(left()))
                    m_socket.readAll();
            } else {
                for (int i = 0; i < 10 && m_socket.waitForReadyRead(100); ++i)
                    m_socket.readAll();
            }
            m_socket.readAll();
        }
        m_socket.abort();
        m_in.clear();
    }

    // Only the authorities of the file, when one is named: a server's certificate must chain to them.
    bool ConfigureTls_() {
        if (!QSslSocket::supportsSsl()) {
            m_tlsError = "this system's Qt has no TLS support";
            return false;
        }
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setProtocol(QSsl::TlsV1_2OrLater);
        config.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!m_tls.caFile.empty()) {
            const QList<QSslCertificate> authorities = QSslCertificate::fromPath(
                QString::fromStdString(m_tls.caFile), QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
            if (authorities.isEmpty()) {
                m_tlsError = "no certificate could be read from the authorities file " + m_tls.caFile;
                return false;
            }
            config.setCaCertificates(authorities);
        }
        m_socket.setSslConfiguration(config);
        return true;
    }
    void OnSslErrors_(const QList<QSslError>& errors) {
        // Never ignored: the handshake fails after this, and the reasons are what the player is told.
        std::string text;
        for (const QSslError& e : errors) {
            if (!text.empty())
                text += "; ";
            text += e.errorString().toStdString();
        }
        m_tlsError = text;
    }
    void Notify_(MsgId msg, int code) {
        if (MessageTarget* target = MessageTarget::FromSerial(m_targetSerial))
            TheEventLoop().Post(target, msg, static_cast<WPARAM>(code), 0);
    }
    // Everything that arrived goes into the socket's own buffer at once, where no failing write reaches it.
    void Take_() {
        const QByteArray data = m_socket.readAll();
        if (data.isEmpty())
            return;
        m_in.append(data.constData(), static_cast<size_t>(data.size()));
        Notify_(WM_SOCKET_READ, 0);
    }
    // Bytes the system holds for the connection and the socket has not read yet are read now.
    void TakeWaiting_() {
        const qintptr fd = m_socket.socketDescriptor();
        pollfd waiting{static_cast<int>(fd), POLLIN, 0};
        if (fd < 0 || ::poll(&waiting, 1, 0) != 1 || (waiting.revents & POLLIN) == 0)
            return;
        m_taking = true;
        m_socket.waitForReadyRead(0);
        m_taking = false;
    }
    void OnError_(QAbstractSocket::SocketError e) {
        // A look for waiting bytes that found none is no error of the connection.
        if (m_taking && e == QAbstractSocket::SocketTimeoutError)
            return;
        const int code = WsaCodeOf(e);
        if (m_connecting) {
            m_error = code != 0 ? code : kWsaEConnReset;
            return;
        }
        m_error = code;
        if (e != QAbstractSocket::RemoteHostClosedError)
            OnDisconnected_(code);
    }
    // Data that arrived before the close is read first: the close is announced once it is gone.
    void OnDisconnected_(int code) {
        if (m_connecting)
            return;
        m_closeCode = code;
        if (!m_in.empty() || m_socket.bytesAvailable() > 0)
            m_closePending = true;
        else
            NotifyClose_();
    }
    void NotifyClose_() {
        m_closePending = false;
        if (m_closeNotified)
            return;
        m_closeNotified = true;
        Notify_(WM_SOCKET_CLOSE, m_closeCode);
    }

    QSslSocket m_socket;
    StreamTls m_tls;
    std::string m_tlsError;
    uint64_t m_targetSerial = 0;
    int m_error = 0;
    int m_closeCode = 0;
    bool m_connecting = false;
    bool m_closePending = false;
    bool m_closeNotified = false;
    bool m_taking = false;
    // What arrived and was not yet received.
    std::string m_in;
};

} // namespace

std::unique_ptr<StreamSocket> MakeQtStreamSocket() {
    return std::make_unique<QtStreamSocket>();
}

void UseQtStreamSockets() {
    SetStreamSocketFactory([] { return MakeQtStreamSocket(); });
}

} // namespace plat
