#include "pombrel/ptlog/socket_error.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/core/machine.h"
#include "platform/core/text_lines.h"
#include "pombrel/ptlog/logstream.h"
#include "sdkx/constants.h"

namespace PT {

namespace {

const std::map<int, std::string>& NameTable() {
    static const std::map<int, std::string> table = {
        {10004, "WSAEINTR"},           {10009, "WSAEBADF"},        {10013, "WSAEACCES"},
        {10014, "WSAEFAULT"},          {10022, "WSAEINVAL"},       {10024, "WSAEMFILE"},
        {10035, "WSAEWOULDBLOCK"},     {10036, "WSAEINPROGRESS"},  {10037, "WSAEALREADY"},
        {10038, "WSAENOTSOCK"},        {10039, "WSAEDESTADDRREQ"}, {10040, "WSAEMSGSIZE"},
        {10041, "WSAEPROTOTYPE"},      {10042, "WSAENOPROTOOPT"},  {10043, "WSAEPROTONOSUPPORT"},
        {10044, "WSAESOCKTNOSUPPORT"}, {10045, "WSAEOPNOTSUPP"},   {10046, "WSAEPFNOSUPPORT"},
        {10047, "WSAEAFNOSUPPORT"},    {10048, "WSAEADDRINUSE"},   {10049, "WSAEADDRNOTAVAIL"},
        {10050, "WSAENETDOWN"},        {10051, "WSAENETUNREACH"},  {10052, "WSAENETRESET"},
        {10053, "WSAECONNABORTED"},    {10054, "WSAECONNRESET"},   {10055, "WSAENOBUFS"},
        {10056, "WSAEISCONN"},         {10057, "WSAENOTCONN"},     {10058, "WSAESHUTDOWN"},
        {10059, "WSAETOOMANYREFS"},    {10060, "WSAETIMEDOUT"},    {10061, "WSAECONNREFUSED"},
        {10062, "WSAELOOP"},           {10063, "WSAENAMETOOLONG"}, {10064, "WSAEHOSTDOWN"},
        {10065, "WSAEHOSTUNREACH"},    {10066, "WSAENOTEMPTY"},    {10067, "WSAEPROCLIM"},
        {10068, "WSAEUSERS"},          {10069, "WSAEDQUOT"},       {10070, "WSAESTALE"},
        {10071, "WSAEREMOTE"},         {10091, "WSASYSNOTREADY"},  {10092, "WSAVERNOTSUPPORTED"},
        {10093, "WSANOTINITIALISED"},  {10101, "WSAEDISCON"},
    };
    return table;
}

const std::map<int, std::string>& TextTable() {
    static const std::map<int, std::string> table = {
        {10060, "Connection timed out"}, {10061, "Connection refused"},
        {10063, "Hostname too long"},    {10064, "Host down"},
        {10065, "Host unreachable"},
    };
    return table;
}

const std::map<int, int>& ErrnoTable() {
    static const std::map<int, int> table = {
        {EINTR, 10004},
        {EBADF, 10009},
        {EACCES, 10013},
        {EFAULT, 10014},
        {EINVAL, 10022},
        {EMFILE, 10024},
        {EAGAIN, 10035},
        {EINPROGRESS, 10036},
        {EALREADY, 10037},
        {ENOTSOCK, 10038},
        {EDESTADDRREQ, 10039},
        {EMSGSIZE, 10040},
        {EPROTOTYPE, 10041},
        {ENOPROTOOPT, 10042},
        {EPROTONOSUPPORT, 10043},
        {ESOCKTNOSUPPORT, 10044},
        {EOPNOTSUPP, 10045},
        {EPFNOSUPPORT, 10046},
        {EAFNOSUPPORT, 10047},
        {EADDRINUSE, 10048},
        {EADDRNOTAVAIL, 10049},
        {ENETDOWN, 10050},
        {ENETUNREACH, 10051},
        {ENETRESET, 10052},
        {ECONNABORTED, 10053},
        {ECONNRESET, 10054},
        {EPIPE, 10054}, // the peer is gone: what the player
                        // sees as a reset connection
        {ENOBUFS, 10055},
        {ENOMEM, 10055},
        {EISCONN, 10056},
        {ENOTCONN, 10057},
        {ESHUTDOWN, 10058},
        {ETOOMANYREFS, 10059},
        {ETIMEDOUT, 10060},
        {ECONNREFUSED, 10061},
        {ELOOP, 10062},
        {ENAMETOOLONG, 10063},
        {EHOSTDOWN, 10064},
        {EHOSTUNREACH, 10065},
        {ENOTEMPTY, 10066},
        {EUSERS, 10068},
        {EDQUOT, 10069},
        {ESTALE, 10070},
        {EREMOTE, 10071},
    };
    return table;
}

using AddressQuery = int (*)(int, sockaddr*, socklen_t*);

std::pair<std::string, unsigned> QueryAddress(int fd, AddressQuery query, const char* where) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (query(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ReportSocketError(where, LastSocketError(), kLogSystem);
        return {};
    }
    char text[INET6_ADDRSTRLEN] = {};
    unsigned port = 0;
    if (addr.ss_family == AF_INET) {
        const auto* in4 = reinterpret_cast<const sockaddr_in*>(&addr);
        inet_ntop(AF_INET, &in4->sin_addr, text, sizeof text);
        port = ntohs(in4->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&addr);
        inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
        port = ntohs(in6->sin6_port);
    } else {
        ReportSocketError(where, 10047, kLogSystem); // not an internet address
        return {};
    }
    return {std::string(text), port};
}

} // namespace

const std::string& RWio::Category() const {
    static const std::string category = "ptwinsock";
    return category;
}

SWioSocketError::SWioSocketError(std::string where, int code)
    : m_where(std::move(where)), m_code(code != 0 ? code : LastSocketError()) {}

const std::string& SWioSocketError::Tag() const {
    static const std::string tag = "SocketError";
    return tag;
}

bool SWioSocketError::ReadBody(std::istream& in) {
    m_code = 0;
    m_where.clear();
    plat::ReadLine(in, m_where);
    return true;
}

void SWioSocketError::WriteBody(std::ostream& out) const {
    out << m_where << DescribeSocketError(m_code);
}

const std::string& SocketErrorName(int code) {
    static const std::string unknown = "UNKNOWN";
    auto it = NameTable().find(code);
    return it == NameTable().end() ? unknown : it->second;
}

const std::string& SocketErrorText(int code) {
    auto it = TextTable().find(code);
    return it == TextTable().end() ? GetEmptyString() : it->second;
}

std::string DescribeSocketError(int code) {
    if (code == 0)
        return {};
    std::string out = ": " + SocketErrorName(code) + "(" + std::to_string(code) + ")";
    const std::string& text = SocketErrorText(code);
    if (!text.empty())
        out += ": " + text;
    return out;
}

int SocketErrorFromErrno(int err) {
    auto it = ErrnoTable().find(err);
    return it == ErrnoTable().end() ? err : it->second;
}

int LastSocketError() {
    return SocketErrorFromErrno(errno);
}

int ReportSocketError(const std::string& where, int code, int level) {
    SWioSocketError record(where, code);
    Log(level) << record << std::endl;
    return record.Code();
}

int ReportSocketErrorHere(const std::string& where, int code) {
    return ReportSocketError(where, code, TheLogStream().Level());
}

std::pair<std::string, unsigned> GSN_s(int socketFd) {
    return QueryAddress(socketFd, &::getsockname, "GSN_s()");
}

std::pair<std::string, unsigned> GPN_s(int socketFd) {
    return QueryAddress(socketFd, &::getpeername, "GPN_s()");
}

bool LogSocketConnected(int socketFd) {
    auto local = GSN_s(socketFd);
    if (local.first.empty())
        return false;
    auto peer = GPN_s(socketFd);
    if (peer.first.empty())
        return false;
    Log(kLogDetail) << "Socket connected from " << local.first << ":" << local.second << " to " << peer.first
                    << ":" << peer.second << std::endl;
    return true;
}

bool IsSocketOpen(int socketFd) {
    return socketFd >= 0 && ::fcntl(socketFd, F_GETFD) != -1;
}

std::string GetHostName() {
    return plat::HostName();
}

} // namespace PT
