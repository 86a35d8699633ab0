// The chat connection's socket on QtNetwork against a server of the test's own on loopback: how it closes.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/net/socket/qt_stream_socket.h"
#include "platform/ui/ui_testing.h"

namespace {

// A listening socket on a free loopback port and the one connection it takes.
class LoopbackServer {
public:
    LoopbackServer() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(m_listener, 1) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackServer() {
        if (m_connection >= 0)
            ::close(m_connection);
        if (m_listener >= 0)
            ::close(m_listener);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    uint16_t Port() const { return m_port; }
    int Accept() { return m_connection = ::accept(m_listener, nullptr, nullptr); }
    // Until the client ended its side, without reading what it sent; false when it did not in 30 s.
    bool AwaitClientEnd() const {
        pollfd end{m_connection, POLLRDHUP, 0};
        return ::poll(&end, 1, 30000) == 1 && (end.revents & POLLRDHUP) != 0;
    }
    // Everything the client sent, up to its end.
    std::string ReadAll() const {
        std::string text;
        char buffer[512];
        ssize_t n;
        while ((n = ::recv(m_connection, buffer, sizeof buffer, 0)) > 0)
            text.append(buffer, static_cast<size_t>(n));
        return text;
    }
    // Ends the connection as the chat server does after the client's QUIT.
    void End() {
        ::close(m_connection);
        m_connection = -1;
    }
    int Connection() const { return m_connection; }

private:
    int m_listener = -1;
    int m_connection = -1;
    uint16_t m_port = 0;
};

class QtStreamSocketTest : public orbtest::QtUiTest {};

// The chat server reads a client's last lines late when it is busy (a slow write of its store), and it gives
// up a connection that was reset without reading what the connection still held: a quitting client whose
// socket closes before the server has ended the connection loses its last lines (the result of a game sent
// just before leaving it). The server here takes a second before it reads and ends the connection.
TEST_F(QtStreamSocketTest, AClosingSocketWaitsUntilTheServerHasReadItsLastLinesAndEndedTheConnection) {
    LoopbackServer server;
    ASSERT_NE(server.Port(), 0);
    const std::string lastLines = "PRIVMSG #gc7 :G_40_0__!0.0*59*57__\r\nPART #gc7\r\nQUIT\r\n";
    std::mutex mutex;
    std::condition_variable changed;
    bool closeReturned = false;
    bool endedBeforeTheCloseReturned = false;
    bool clientEnded = false;
    std::string received;
    // The connection is made before the server takes it: the listener's queue holds it.
    std::unique_ptr<plat::StreamSocket> socket = plat::MakeQtStreamSocket();
    ASSERT_EQ(socket->Connect("127.0.0.1", server.Port(), 10000), 0);
    std::thread busyServer([&] {
        if (server.Accept() < 0)
            return;
        clientEnded = server.AwaitClientEnd();
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait_for(lock, std::chrono::seconds(1), [&] { return closeReturned; });
            endedBeforeTheCloseReturned = !closeReturned;
        }
        received = server.ReadAll();
        server.End();
    });
    EXPECT_EQ(socket->Send(lastLines), static_cast<long>(lastLines.size()));
    socket->CloseOncePeerEnds();
    {
        std::lock_guard<std::mutex> lock(mutex);
        closeReturned = true;
    }
    changed.notify_all();
    busyServer.join();
    EXPECT_TRUE(clientEnded);
    EXPECT_TRUE(endedBeforeTheCloseReturned) << "the socket closed before the server had read its last lines";
    EXPECT_EQ(received, lastLines);
    EXPECT_FALSE(socket->IsConnected());
}

// A server that never ends the connection and keeps talking does not hold a closing socket for ever.
TEST_F(QtStreamSocketTest, AServerThatNeverEndsTheConnectionDoesNotHoldAClosingSocket) {
    LoopbackServer server;
    ASSERT_NE(server.Port(), 0);
    std::unique_ptr<plat::StreamSocket> socket = plat::MakeQtStreamSocket();
    ASSERT_EQ(socket->Connect("127.0.0.1", server.Port(), 10000), 0);
    std::thread talkingServer([&] {
        if (server.Accept() < 0 || !server.AwaitClientEnd())
            return;
        // Until the client is gone: the write fails once its socket is closed.
        const std::string line = "NOTICE bob :still here\r\n";
        while (::send(server.Connection(), line.data(), line.size(), MSG_NOSIGNAL) > 0) {
        }
    });
    EXPECT_GT(socket->Send("QUIT\r\n"), 0);
    socket->CloseOncePeerEnds();
    talkingServer.join();
    EXPECT_FALSE(socket->IsConnected());
}

} // namespace
