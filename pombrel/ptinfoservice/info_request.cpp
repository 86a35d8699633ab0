/*
 * Reads text documents line by line from disk or over HTTP, and posts forms to the web servers. An
 * HTTP document is fetched whole on opening and then handed out from memory; the web variant
 * writes each line to a locked local file as it is read, so that copy is complete only once the
 * reader has drained it. The caching variant drains into a temporary file, checks it and moves it
 * over the cached copy, still holding the lock. A web server that succeeds is promoted in the
 * shared server table, so later requests try it first.
 */
#include "pombrel/ptinfoservice/info_request.h"

#include <chrono>
#include <thread>

#include "platform/core/text_lines.h"
#include "platform/loop/event_loop.h"
#include "platform/net/http.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptinfoservice/tls_settings.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/wording.h"
#include "pombrel/ptutilities/os_utilities.h"

namespace PT {

namespace {

// Scales the HTTP time-outs and the lock wait alike: at 10, a 12-second time-out lasts 120 ms and
// the 30-second wait 300 ms.
int g_timeUnitMs = 1000;
constexpr int kLockWaitSeconds = 30;

plat::HttpOptions RequestOptions(int timeoutSeconds, int retries) {
    plat::HttpOptions options;
    options.userAgent = GetUserAgent();
    options.connectTimeoutMs = timeoutSeconds * g_timeUnitMs;
    options.receiveTimeoutMs = timeoutSeconds * g_timeUnitMs;
    options.retries = retries;
    options.caFile = ReadTlsSettings().caFile;
    return options;
}

// Waits for the lock with the event loop running, as long as a named-mutex wait would block.
bool LockPumping(plat::PathLock& lock, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The try comes before the deadline check, so a free lock is taken even when the time-out
        // is 0.
        if (lock.TryLock())
            return true;
        // A lock error ends the wait at once; only a lock that is merely busy is tried again until
        // the deadline.
        if (lock.Error() != 0 || std::chrono::steady_clock::now() >= deadline)
            return false;
        // Handlers run from here, so other program code can execute before the lock is obtained.
        // The short sleep keeps the loop from spinning.
        plat::TheEventLoop().PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace

void SetInfoTimeUnitMs(int ms) {
    g_timeUnitMs = ms > 0 ? ms : 1000;
}

int GetInfoTimeUnitMs() {
    return g_timeUnitMs;
}

int IInfoRequest::DrainLines() {
    int count = 0;
    std::string line;
    // ReadLine is virtual, so draining a CWebInfoRequest also writes its local copy.
    while (ReadLine(line))
        ++count;
    return count;
}

// ---- local file ----

bool CLocalInfoRequest::Open() {
    // An fstream that is still open refuses a second open, so closing first lets a request be
    // reopened and read again from the top.
    CloseLocal();
    m_stream.open(m_path, std::ios::in | std::ios::binary);
    const bool open = m_stream.is_open();
    Log(kLogInfo) << "CLIR: Open " << (open ? "succeeded" : "failed") << ": " << m_path << std::endl;
    return open;
}

bool CLocalInfoRequest::IsGood() {
    return m_stream.is_open() && !m_stream.fail();
}

bool CLocalInfoRequest::ReadLine(std::string& line) {
    if (m_stream.is_open()) {
        plat::ReadLine(m_stream, line);
    }
    // The answer is the stream's state after the read. A file that isn't open gives false and
    // leaves the caller's string alone.
    return IsGood();
}

CLocalInfoRequest::~CLocalInfoRequest() {
    CloseLocal();
}

bool CLocalInfoRequest::OpenForWriting() {
    CloseLocal();
    m_stream.open(m_path, std::ios::out | std::ios::trunc | std::ios::binary);
    return m_stream.is_open();
}

bool CLocalInfoRequest::WriteLine(const std::string& line) {
    if (!m_stream.is_open())
        return false;
    m_stream << line << '\n';
    // Flushing each line lets a write error show in this call's answer instead of at some later
    // one.
    m_stream.flush();
    return !m_stream.fail();
}

void CLocalInfoRequest::CloseLocal() {
    if (m_stream.is_open())
        m_stream.close();
    // Runs even when nothing was open, because a failed open leaves the fail flag set.
    m_stream.clear();
}

// ---- one HTTP request ----

bool CSessionInfoRequest::Open() {
    const std::string shown = plat::MaskUrlSecrets(m_address);
    Log(kLogInfo) << "CSIR: Opening as " << GetUserAgent() << " to " << shown << std::endl;
    // Everything from an earlier open is dropped first, so after a failed one ReadLine answers
    // false and hands out no old lines.
    m_lines.clear();
    m_opened = false;
    m_good = false;
    m_status = 0;

    const plat::HttpOptions options = RequestOptions(m_timeout, m_retries);
    Log(kLogDetail) << "Set CInternetSession connect timeout to " << options.connectTimeoutMs << std::endl;
    Log(kLogDetail) << "Set CInternetSession receive timeout to " << options.receiveTimeoutMs << std::endl;
    Log(kLogDetail) << "Set CInternetSession retries to " << options.retries << std::endl;

    plat::HttpResult result = plat::HttpGet(m_address, options);
    // Stored before the checks, so GetStatus can still tell a 404 from other failures after Open
    // has answered false.
    m_status = static_cast<uint32_t>(result.status);
    if (!result.responded) {
        Log(kLogWarning) << "OpenURL(" << shown << ") returned 0! " << result.error << std::endl;
        return false;
    }
    // An error page is not the document: the caller tries the next server or keeps what it has.
    if (result.status < 200 || result.status > 299) {
        Log(kLogWarning) << "CSIR: " << shown << " answered with status " << result.status << std::endl;
        return false;
    }
    if (!result.complete) {
        Log(kLogWarning) << "CSIR: " << shown << " was not read to its end: " << result.error << std::endl;
        return false;
    }
    bool unterminated = false;
    for (std::string& line : SplitText(result.body, '\n', unterminated))
        m_lines.push_back(std::move(line));
    m_opened = true;
    m_good = true;
    return true;
}

bool CSessionInfoRequest::ReadLine(std::string& line) {
    if (m_opened) {
        // Judged anew on each call: taking the last line still answers true, and only the call
        // after it answers false and empties the string.
        m_good = !m_lines.empty();
        line.clear();
        if (m_good) {
            line = std::move(m_lines.front());
            m_lines.pop_front();
        }
    }
    return m_good;
}

// ---- HTTP into a local file, over every web server ----

void CWebInfoRequest::SetServer(const CInfoServer& server) {
    SetAddress(WebSchemeForHost(server.GetHost()) + server.GetAddress() + m_pathPart);
}

bool CWebInfoRequest::Open() {
    // Must come first, since reading the configuration is what fills the web server list used
    // below.
    if (!ReadConfig())
        return false;
    m_lock = CreatePathMutex(GetPath());
    if (!LockPumping(*m_lock, kLockWaitSeconds * g_timeUnitMs)) {
        Log(kLogFailure) << "Timed out waiting for: " << GetPath() << std::endl;
        m_lock.reset();
        return false;
    }
    // Opening empties the file, so it has to wait for the lock; otherwise it could wipe what
    // another holder is writing.
    if (!OpenForWriting())
        return false;
    std::vector<CInfoServer>& list = GetServerList(eServerWeb);
    for (size_t i = 0; i < list.size(); ++i) {
        SetServer(list[i]);
        if (CSessionInfoRequest::Open()) {
            PromoteServer(eServerWeb, static_cast<int>(i), std::string());
            return true;
        }
    }
    return false;
}

bool CWebInfoRequest::IsGood() {
    // Joins both halves: the session still has its document and no local write has failed.
    return CSessionInfoRequest::IsGood() && IsLocalGood();
}

bool CWebInfoRequest::ReadLine(std::string& line) {
    if (!CSessionInfoRequest::ReadLine(line))
        return false;
    WriteLine(line);
    return true;
}

CWebInfoRequest::~CWebInfoRequest() {
    // The file is closed before the lock goes. Left to the implicit destruction, m_lock would go
    // first and the stream, in a base class, after it, letting the next holder in while this file
    // was still open.
    CloseLocal();
    m_lock.reset();
}

// ---- cached documents ----

CCachingInfoRequest::~CCachingInfoRequest() {
    CloseLocal();
    m_lock.reset();
}

bool CCachingInfoRequest::IsValid(const std::string&) {
    return true;
}

bool CCachingInfoRequest::Download(const std::string& pathPart) {
    const std::string temporary = GetPath() + ".tmp";
    {
        // The inner scope makes the request's destructor close the temporary file before it is
        // checked and moved.
        CWebInfoRequest web(temporary, pathPart, 12, 1);
        if (!web.Open())
            return false;
        web.DrainLines();
        // Taken over before the request is destroyed, which would release it and let another
        // process rewrite the temporary file between the check and the replacement.
        m_lock = web.TakeLock();
    }
    // A refused download stays at the temporary path, and the cached copy is not touched.
    if (!IsValid(temporary)) {
        Log(kLogWarning) << "CCIR: Downloaded file refused: " << temporary << std::endl;
        return false;
    }
    if (!ReplaceFile(temporary, GetPath())) {
        Log(kLogFailure) << "CCIR: Could not replace " << GetPath() << std::endl;
        return false;
    }
    Log(kLogInfo) << "CCIR: Replaced file: " << GetPath() << std::endl;
    return true;
}

bool CCachingInfoRequest::Fetch(const std::string& pathPart) {
    return Download(pathPart) && Open();
}

// ---- a form posted to the web servers ----

bool PostToWebServers(const std::string& pathPart, const std::string& form, std::vector<std::string>& lines) {
    // Emptied before anything can fail, so false always comes with no lines.
    lines.clear();
    if (!ReadConfig())
        return false;
    const plat::HttpOptions options = RequestOptions(12, 1);
    // A copy: a box shown while posting may let other code change the table.
    const std::vector<CInfoServer> servers = GetServerList(eServerWeb);
    for (size_t i = 0; i < servers.size(); ++i) {
        const std::string address =
            WebSchemeForHost(servers[i].GetHost()) + servers[i].GetAddress() + pathPart;
        const std::string shown = plat::MaskUrlSecrets(address);
        Log(kLogInfo) << "PTWS: Posting to " << shown << std::endl;
        const plat::HttpResult result = plat::HttpPost(address, form, options);
        if (!result.IsSuccess()) {
            Log(kLogWarning) << "PTWS: " << shown << " failed: "
                             << (result.responded ? "status " + std::to_string(result.status) : result.error)
                             << std::endl;
            // The same form goes on to the next server, so a failure here is final only after the
            // last one.
            continue;
        }
        bool unterminated = false;
        lines = SplitText(result.body, '\n', unterminated);
        PromoteServer(eServerWeb, static_cast<int>(i), std::string());
        return true;
    }
    return false;
}

} // namespace PT
