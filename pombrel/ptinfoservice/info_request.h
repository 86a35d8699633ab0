// Information requests: line-by-line readers of a text document from a local file or a web server.
// CSessionInfoRequest is one HTTP GET; CWebInfoRequest tries every web server in turn and copies what it
// reads into a local file; CCachingInfoRequest downloads a document to "<cached path>.tmp", checks it and
// only then puts it in place of the cached copy. Requests block their caller while the event loop keeps
// running. Addresses written to the log have their secrets masked.
#pragma once

#include <cstdint>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/path_lock.h"

namespace PT {

class CInfoServer;

class IInfoRequest {
public:
    virtual bool Open() = 0;
    virtual bool IsGood() = 0;
    // The next line (without its line end); callers loop while it answers true.
    virtual bool ReadLine(std::string& line) = 0;
    virtual ~IInfoRequest() = default;
    // Reads to the end; answers the number of lines read.
    int DrainLines();
};

class CLocalInfoRequest : public IInfoRequest {
public:
    explicit CLocalInfoRequest(std::string path) : m_path(std::move(path)) {}
    bool Open() override;
    bool IsGood() override;
    bool ReadLine(std::string& line) override;
    ~CLocalInfoRequest() override;

    const std::string& GetPath() const { return m_path; }

protected:
    // Opens the path for writing, emptied.
    bool OpenForWriting();
    bool WriteLine(const std::string& line);
    bool IsLocalGood() const { return !m_stream.fail(); }
    void CloseLocal();

private:
    std::string m_path;
    std::fstream m_stream;
};

class CSessionInfoRequest : public IInfoRequest {
public:
    CSessionInfoRequest(std::string address, int timeoutSeconds, int retries)
        : m_address(std::move(address)), m_timeout(timeoutSeconds), m_retries(retries) {}
    // True when the server answered with a 2xx status and the whole document; an error page or a document
    // cut short is a failed open.
    bool Open() override;
    bool IsGood() override { return m_good; }
    bool ReadLine(std::string& line) override;
    ~CSessionInfoRequest() override = default;

    uint32_t GetStatus() const { return m_status; }
    const std::string& GetAddress() const { return m_address; }

protected:
    void SetAddress(std::string address) { m_address = std::move(address); }

private:
    std::string m_address;
    int m_timeout;
    int m_retries;
    std::deque<std::string> m_lines;
    bool m_opened = false;
    uint32_t m_status = 0;
    bool m_good = false;
};

class CWebInfoRequest : public CSessionInfoRequest, public CLocalInfoRequest {
public:
    CWebInfoRequest(std::string localPath, std::string pathPart, int timeoutSeconds, int retries)
        : CSessionInfoRequest(std::string(), timeoutSeconds, retries),
          CLocalInfoRequest(std::move(localPath)), m_pathPart(std::move(pathPart)) {}
    // Reads the configuration, takes the lock on the local path (30 s), empties the local file and opens
    // the first web server that answers; that server becomes the first of the list.
    bool Open() override;
    bool IsGood() override;
    bool ReadLine(std::string& line) override;
    ~CWebInfoRequest() override;
    virtual void SetServer(const CInfoServer& server);

    // The lock, which the request then forgets.
    std::unique_ptr<plat::PathLock> TakeLock() { return std::move(m_lock); }
    int DrainLines() { return CSessionInfoRequest::DrainLines(); }

private:
    std::string m_pathPart;
    std::unique_ptr<plat::PathLock> m_lock;
};

class CCachingInfoRequest : public CLocalInfoRequest {
public:
    explicit CCachingInfoRequest(std::string path) : CLocalInfoRequest(std::move(path)) {}
    ~CCachingInfoRequest() override;
    // Whether the downloaded file is a complete document; derived classes check their format.
    virtual bool IsValid(const std::string& temporaryPath);
    // Download, then open the cached copy. False leaves the old copy in place for the caller.
    virtual bool Fetch(const std::string& pathPart);
    // Downloads to "<path>.tmp" and, when IsValid accepts it, replaces the cached copy with it. The lock
    // on the temporary path is held until this request is destroyed.
    bool Download(const std::string& pathPart);

private:
    std::unique_ptr<plat::PathLock> m_lock;
};

// Posts a form (its values percent-encoded) to the path on the web servers, the configuration read first,
// each in turn until one answers with a 2xx status and the whole document: its lines (without line ends),
// and that server becomes the first of the list. False when none did. The form is never logged.
bool PostToWebServers(const std::string& pathPart, const std::string& form, std::vector<std::string>& lines);

// How long one of the requests' "seconds" lasts, in milliseconds (1000; tests shorten it). Applies to the
// HTTP time-outs and to the 30-second wait for a download's lock.
void SetInfoTimeUnitMs(int ms);
int GetInfoTimeUnitMs();

} // namespace PT
