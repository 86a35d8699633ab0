// Socket error records for the log, the Windows Sockets error names and texts the logs use, the
// mapping of this platform's errno values onto those numbers, and small socket queries.
#pragma once

#include <string>
#include <utility>

#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logrecord.h"

namespace PT {

// Record base of the socket layer: category "ptwinsock".
class RWio : public RLio {
public:
    const std::string& Category() const override;
};

// "SocketError" record: the failed call and the error's description.
class SWioSocketError : public RWio {
public:
    SWioSocketError() = default;
    // code 0: the calling thread's last socket error (errno, mapped).
    SWioSocketError(std::string where, int code);

    const std::string& Tag() const override;
    // Takes the rest of the line as the where text; the code is not read back (0).
    bool ReadBody(std::istream& in) override;
    // The where text followed by DescribeSocketError(code).
    void WriteBody(std::ostream& out) const override;

    const std::string& Where() const { return m_where; }
    int Code() const { return m_code; }

private:
    std::string m_where;
    int m_code = 0;
};

// "WSAEINTR" ... for the 47 numbers known; "UNKNOWN" otherwise.
const std::string& SocketErrorName(int code);
// Plain English for the few errors a player can act on; empty otherwise.
const std::string& SocketErrorText(int code);
// "" for 0; else ": " name "(" code ")" [": " text].
std::string DescribeSocketError(int code);

// errno -> Windows Sockets number (EWOULDBLOCK 10035, ECONNREFUSED 10061, ...); 0 stays 0; an errno
// with no counterpart is returned unchanged (it then names "UNKNOWN").
int SocketErrorFromErrno(int err);
// The calling thread's errno, mapped. Take it right after the failed call.
int LastSocketError();

// Logs a SWioSocketError (code 0 = last socket error) as one message at the level; answers its code.
int ReportSocketError(const std::string& where, int code, int level);
// The same at the log stream's current level.
int ReportSocketErrorHere(const std::string& where, int code);

// Local / peer address of a connected socket (a native descriptor) as (address text, port). On failure
// reports "GSN_s()" / "GPN_s()" at level 1 and answers an empty address.
std::pair<std::string, unsigned> GSN_s(int socketFd);
std::pair<std::string, unsigned> GPN_s(int socketFd);
// Logs "Socket connected from A:p to B:q" at level 6 when both queries succeed.
bool LogSocketConnected(int socketFd);
// True for a valid (open) descriptor.
bool IsSocketOpen(int socketFd);
// This machine's host name; empty on failure.
std::string GetHostName();

} // namespace PT
