// The player's server collection file ("<player>.dacl") and the collection operations that read it.
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>

#include "orbhold/scoll/card_collection.h"
#include "platform/core/files.h"
#include "platform/core/path_lock.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptutilities/locked_file.h"

namespace {

constexpr int kCacheFolderKind = 4;

bool BeginsWith(const std::string& line, const char* prefix) {
    return line.rfind(prefix, 0) == 0;
}

std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

CollRequestFactory& Factory() {
    static CollRequestFactory factory;
    return factory;
}

std::unique_ptr<ICollRequest> MakeCollRequest() {
    if (Factory())
        if (std::unique_ptr<ICollRequest> request = Factory()())
            return request;
    return std::make_unique<CCachedCollRequest>();
}

} // namespace

void SetCollRequestFactory(CollRequestFactory factory) {
    Factory() = std::move(factory);
}

bool IsLoginUsableInFileName(const std::string& login) {
    if (login.empty() || login.find("..") != std::string::npos)
        return false;
    for (char c : login)
        if (c == '/' || c == '\\' || c == ':' || c == '\0')
            return false;
    return true;
}

// ---- the cached file ----

CCachedCollRequest::CCachedCollRequest() = default;

CCachedCollRequest::CCachedCollRequest(std::string folder) : m_folder(std::move(folder)) {}

bool CCachedCollRequest::Refuse(const std::string& why) {
    Log(1) << "Invalid card file " << m_path << why << std::endl;
    m_lines.clear();
    return false;
}

bool CCachedCollRequest::Fetch(const std::string& player, const std::string&, const std::string&,
                               unsigned flags) {
    m_lines.clear();
    m_next = 0;
    m_stoppedAtError = false;
    m_error.clear();
    const std::string folder = m_folder.empty() ? GetFolder(kCacheFolderKind, 0) : m_folder;
    m_path = JoinDataPath(folder, player + ".dacl");
    if (flags & 2)
        Log(2) << "CCC: no collection download here; reading the cached file: " << m_path << std::endl;

    std::optional<std::string> bytes;
    {
        plat::PathLock lock(plat::PathLock::NameForPath(m_path));
        plat::PathLockGuard guard(lock, PT::kLockedFileWaitMs);
        if (!guard.Locked()) {
            Log(2) << "Timed out waiting for: " << m_path << std::endl;
            return false;
        }
        const std::optional<uint64_t> size = plat::FileSize(m_path);
        if (size && *size > kMaxCollFileBytes)
            return Refuse(": too large.");
        bytes = plat::ReadWholeFile(m_path);
    }
    if (!bytes)
        return Refuse(": couldn't open for reading.");

    std::istringstream in(*bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.push_back(std::move(line));
    }
    // The envelope: "**" first and last; a first line "!" is the server's refusal.
    if (m_lines.empty())
        return Refuse(": bad first line: ");
    const std::string first = m_lines.front();
    if (BeginsWith(first, "!")) {
        m_stoppedAtError = true;
        m_error = Trimmed(first.substr(1));
        return Refuse(": server error: " + first);
    }
    if (!BeginsWith(first, "**"))
        return Refuse(": bad first line: " + first);
    size_t last = m_lines.size();
    while (last > 1 && m_lines[last - 1].empty())
        --last;
    if (last < 2)
        return Refuse(": no second line");
    const std::string lastLine = m_lines[last - 1];
    if (!BeginsWith(lastLine, "**"))
        return Refuse(": bad last line: " + lastLine);
    return true;
}

bool CCachedCollRequest::ReadLine(std::string& line) {
    if (m_next >= m_lines.size())
        return false;
    line = m_lines[m_next++];
    return true;
}

bool CCachedCollRequest::ReadDataLine(std::string& line) {
    std::string raw;
    while (ReadLine(raw)) {
        if (raw.empty() || BeginsWith(raw, "**"))
            continue;
        if (BeginsWith(raw, "!")) {
            m_stoppedAtError = true;
            m_error = Trimmed(raw.substr(1));
            return false;
        }
        line = std::move(raw);
        return true;
    }
    return false;
}

// ---- the collection operations ----

bool CCardCollection::LoadFromServer(const std::string& player, const std::string& password,
                                     const std::string& key, unsigned flags) {
    Clear();
    if (!IsLoginUsableInFileName(player)) {
        Log(1) << "CCC::LoadFromServer: refused player name for a file name: \"" << player << "\""
               << std::endl;
        return false;
    }
    std::unique_ptr<ICollRequest> request = MakeCollRequest();
    if (!request->Fetch(player, password, key, flags))
        return false;

    std::string line;
    while (request->ReadDataLine(line)) {
        std::istringstream in(line);
        int64_t id = 0;
        if (!(in >> id) || id < std::numeric_limits<int32_t>::min() ||
            id > std::numeric_limits<int32_t>::max()) {
            Log(2) << "CCC::LoadFromServer: " << player << ": skipped line: " << line << std::endl;
            continue;
        }
        if (!IsCardSetEnabled(static_cast<int>(id)))
            continue;
        char separator = 0;
        int64_t quantity = 0;
        in >> std::ws;
        if (!in.get(separator) || !(in >> quantity) || quantity < 0 || quantity > kMaxStoredQuantity) {
            Log(2) << "CCC::LoadFromServer: " << player << ": skipped line: " << line << std::endl;
            continue;
        }
        SetQuantity(static_cast<int>(id), static_cast<uint32_t>(quantity));
    }
    if (request->StoppedAtError()) {
        // A partial collection is no collection: the caller reports the failure.
        Log(1) << "CCC::LoadFromServer: " << player << ": server error: " << request->ErrorText()
               << std::endl;
        Clear();
        return false;
    }
    return true;
}

bool CCardCollection::LogDacl(const std::string& player, const std::string& password,
                              const std::string& key) {
    if (!IsLoginUsableInFileName(player)) {
        Log(1) << "CCC::LogDacl: refused player name for a file name: \"" << player << "\"" << std::endl;
        return false;
    }
    std::unique_ptr<ICollRequest> request = MakeCollRequest();
    if (!request->Fetch(player, password, key, 1))
        return false;
    Log(5) << "CCC::LogDacl: " << player << ": {----"
           << " \"" << request->GetPath() << "\"" << std::endl;
    for (std::string line; request->ReadLine(line);)
        TheLogStream() << line << std::endl;
    Log(5) << "CCC::LogDacl: " << player << ": ----}" << std::endl;
    return true;
}
