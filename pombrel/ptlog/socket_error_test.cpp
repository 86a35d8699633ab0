#include "pombrel/ptlog/socket_error.h"

#include <arpa/inet.h>
#include <cerrno>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "pombrel/ptlog/log_testing.h"
#include "pombrel/ptlog/logstream.h"

using orbtest::LogCapture;
using ::testing::ElementsAre;

namespace {

TEST(SocketErrorNames, ExactlyTheFortySevenKnownNumbersHaveNames) {
    int named = 0;
    for (int code = 9000; code < 12000; ++code)
        if (PT::SocketErrorName(code) != "UNKNOWN")
            ++named;
    EXPECT_EQ(named, 47);
    EXPECT_EQ(PT::SocketErrorName(10004), "WSAEINTR");
    EXPECT_EQ(PT::SocketErrorName(10071), "WSAEREMOTE");
    EXPECT_EQ(PT::SocketErrorName(10091), "WSASYSNOTREADY");
    EXPECT_EQ(PT::SocketErrorName(10092), "WSAVERNOTSUPPORTED");
    EXPECT_EQ(PT::SocketErrorName(10093), "WSANOTINITIALISED");
    EXPECT_EQ(PT::SocketErrorName(10101), "WSAEDISCON");
    EXPECT_EQ(PT::SocketErrorName(10010), "UNKNOWN");
}

struct DescribeCase {
    int code;
    const char* text;
};

class DescribeSocketError : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(DescribeSocketError, Text) {
    EXPECT_EQ(PT::DescribeSocketError(GetParam().code), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, DescribeSocketError,
    ::testing::Values(DescribeCase{0, ""}, DescribeCase{10035, ": WSAEWOULDBLOCK(10035)"},
                      DescribeCase{10060, ": WSAETIMEDOUT(10060): Connection timed out"},
                      DescribeCase{10061, ": WSAECONNREFUSED(10061): Connection refused"},
                      DescribeCase{10063, ": WSAENAMETOOLONG(10063): Hostname too long"},
                      DescribeCase{10064, ": WSAEHOSTDOWN(10064): Host down"},
                      DescribeCase{10065, ": WSAEHOSTUNREACH(10065): Host unreachable"},
                      DescribeCase{11001, ": UNKNOWN(11001)"}));

struct ErrnoCase {
    int err;
    int wsa;
};

class SocketErrorFromErrno : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(SocketErrorFromErrno, Maps) {
    EXPECT_EQ(PT::SocketErrorFromErrno(GetParam().err), GetParam().wsa);
}

INSTANTIATE_TEST_SUITE_P(Errnos, SocketErrorFromErrno,
                         ::testing::Values(ErrnoCase{0, 0}, ErrnoCase{ECONNREFUSED, 10061},
                                           ErrnoCase{ETIMEDOUT, 10060}, ErrnoCase{EHOSTUNREACH, 10065},
                                           ErrnoCase{EHOSTDOWN, 10064}, ErrnoCase{ENAMETOOLONG, 10063},
                                           ErrnoCase{EWOULDBLOCK, 10035}, ErrnoCase{EAGAIN, 10035},
                                           ErrnoCase{ENOTCONN, 10057}, ErrnoCase{EAFNOSUPPORT, 10047},
                                           ErrnoCase{EADDRNOTAVAIL, 10049}, ErrnoCase{EINTR, 10004},
                                           ErrnoCase{ECONNRESET, 10054}, ErrnoCase{EADDRINUSE, 10048},
                                           ErrnoCase{EINPROGRESS, 10036}, ErrnoCase{ENOENT, ENOENT}));

TEST(SocketErrorFromErrno, EveryMappedValueHasAName) {
    for (int err = 1; err < 200; ++err) {
        int wsa = PT::SocketErrorFromErrno(err);
        if (wsa != err) {
            EXPECT_NE(PT::SocketErrorName(wsa), "UNKNOWN") << err;
        }
    }
}

TEST(SocketErrorRecord, LogLineReadsBackWithTheWholeTextAsWhere) {
    LogCapture log;
    EXPECT_EQ(PT::ReportSocketError("GSN_s()", 10057, kLogSystem), 10057);
    std::string text = log.Text();
    ASSERT_GE(text.size(), 23u);
    std::string line = text.substr(0, text.size() - 2);
    EXPECT_EQ(line.substr(21), ":ptwinsock SocketError :GSN_s(): WSAENOTCONN(10057)");

    PT::SStampedLioText parsed;
    ASSERT_TRUE(PT::ParseStampedRecord(line, parsed));
    EXPECT_EQ(parsed.category, "ptwinsock");
    EXPECT_EQ(parsed.tag, "SocketError");
    EXPECT_EQ(parsed.payload, "GSN_s(): WSAENOTCONN(10057)");

    PT::SWioSocketError back("x", 10061);
    std::istringstream body(parsed.payload);
    ASSERT_TRUE(back.ReadBody(body));
    EXPECT_EQ(back.Where(), "GSN_s(): WSAENOTCONN(10057)");
    EXPECT_EQ(back.Code(), 0);
}

TEST(SocketErrorRecord, CodeZeroTakesTheLastError) {
    errno = ECONNREFUSED;
    PT::SWioSocketError r("connect()", 0);
    EXPECT_EQ(r.Code(), 10061);
}

TEST(SocketQueries, UnconnectedSocketLeavesOneLevelOneRecord) {
    LogCapture log(kLogTrace);
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(PT::IsSocketOpen(fd));
    EXPECT_FALSE(PT::LogSocketConnected(fd));
    EXPECT_EQ(TheLogStream().Level(), 1);
    EXPECT_THAT(log.Bodies(), ElementsAre(":ptwinsock SocketError :GPN_s(): WSAENOTCONN(10057)"));
    close(fd);
    EXPECT_FALSE(PT::IsSocketOpen(fd));
    EXPECT_FALSE(PT::IsSocketOpen(-1));
}

TEST(SocketQueries, ConnectedSocketLogsBothEnds) {
    LogCapture log(kLogTrace);
    int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(server, 1), 0);
    socklen_t len = sizeof addr;
    getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len);
    int client = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    auto local = PT::GSN_s(client);
    auto peer = PT::GPN_s(client);
    EXPECT_EQ(local.first, "127.0.0.1");
    EXPECT_EQ(peer.first, "127.0.0.1");
    EXPECT_EQ(peer.second, ntohs(addr.sin_port));
    EXPECT_TRUE(PT::LogSocketConnected(client));
    EXPECT_THAT(log.Bodies(), ElementsAre("Socket connected from 127.0.0.1:" + std::to_string(local.second) +
                                          " to 127.0.0.1:" + std::to_string(peer.second)));
    close(client);
    close(server);
}

TEST(SocketQueries, HostNameIsNotEmpty) {
    EXPECT_FALSE(PT::GetHostName().empty());
}

} // namespace
