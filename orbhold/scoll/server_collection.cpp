/*
 * Fills a collection from a player's card lines, which a request object fetches and hands out one
 * by one. The request comes from a factory that can be set; without one, CCachedCollRequest reads
 * a file from a folder and checks its envelope. Fetch must succeed before lines are read.
 * LoadFromServer turns the data lines into quantities, while LogDacl only copies the lines to the
 * log.
 */
#include "orbhold/scoll/server_collection.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>

#include "orbhold/scard/card_file.h"
#include "orbhold/scard/card_sets.h"
#include "orbhold/scoll/card_collection.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/shared_text.h"
#include "pombrel/ptlog/logstream.h"

namespace {

constexpr int kCacheFolderKind = 4;

CollRequestFactory& Factory() {
    // Built on first use, so a factory can be set even while other statics are still being
    // initialized.
    static CollRequestFactory factory;
    return factory;
}

std::unique_ptr<ICollRequest> MakeCollRequest() {
    // Both an unset factory and one that returns null lead to the cached file.
    if (Factory())
        if (std::unique_ptr<ICollRequest> request = Factory()())
            return request;
    return std::make_unique<CCachedCollRequest>();
}

} // namespace

// Passing an empty function brings back the cached file request.
void SetCollRequestFactory(CollRequestFactory factory) {
    Factory() = std::move(factory);
}

// ---- the cached file ----

CCachedCollRequest::CCachedCollRequest() = default;

// An empty folder means the default data folder, which Fetch looks up.
CCachedCollRequest::CCachedCollRequest(std::string folder) : m_folder(std::move(folder)) {}

// Needs m_path to be set for the log line. It returns false so that Fetch can refuse and return in
// one statement.
bool CCachedCollRequest::Refuse_(const std::string& why) {
    Log(kLogSystem) << "Invalid card file " << m_path << why << std::endl;
    m_lines.SkipToEnd(); // a refused file yields no lines
    return false;
}

bool CCachedCollRequest::Fetch(const std::string& player, const std::string&, const std::string&,
                               unsigned flags) {
    // Drops the lines of an earlier Fetch, so a failed one leaves none of them to read.
    m_lines.Clear();
    const std::string folder = m_folder.empty() ? GetFolder(kCacheFolderKind, 0) : m_folder;
    // The player name becomes part of the path as given; LoadFromServer and LogDacl both check it
    // with IsSafeFileNamePart before they call Fetch.
    m_path = JoinDataPath(folder, player + ".dacl");
    if (flags & 2)
        Log(kLogFailure) << "CCC: no collection download here; reading the cached file: " << m_path
                         << std::endl;

    CardFileFailure why = CardFileFailure::none;
    const std::optional<std::string> bytes = ReadCardFile(m_path, &why);
    // A locked file ends the fetch without the "Invalid card file" line, as its content has not
    // been judged.
    if (why == CardFileFailure::locked)
        return false;
    if (why == CardFileFailure::tooLarge)
        return Refuse_(": too large.");
    if (!bytes)
        return Refuse_(": couldn't open for reading.");
    m_lines.Assign(*bytes);

    // The envelope: "**" first and last; a first line "!" is the server's refusal.
    const std::vector<std::string>& lines = m_lines.Lines();
    if (lines.empty())
        return Refuse_(": bad first line: ");
    const std::string first = lines.front();
    if (first.starts_with("!")) {
        std::string none;
        m_lines.ReadDataLine(none); // keeps the error text
        return Refuse_(": server error: " + first);
    }
    if (!first.starts_with("**"))
        return Refuse_(": bad first line: " + first);
    // Empty lines at the end do not count: for "**", "7,3", "**" and an empty line, last goes from
    // 4 to 3 and the closing line is lines[2]. It stops at 1, so "**" alone is refused for lacking
    // a second line.
    size_t last = lines.size();
    while (last > 1 && lines[last - 1].empty())
        --last;
    if (last < 2)
        return Refuse_(": no second line");
    const std::string lastLine = lines[last - 1];
    // A file that was cut short normally lacks this closing line.
    if (!lastLine.starts_with("**"))
        return Refuse_(": bad last line: " + lastLine);
    return true;
}

bool CCachedCollRequest::ReadLine(std::string& line) {
    return m_lines.ReadLine(line);
}

bool CCachedCollRequest::ReadDataLine(std::string& line) {
    return m_lines.ReadDataLine(line);
}

// ---- the collection operations ----

bool CCardCollection::LoadFromServer(const std::string& player, const std::string& password,
                                     const std::string& key, unsigned flags) {
    // Cleared before any check, so a call that fails leaves the collection empty rather than with
    // its old cards.
    Clear();
    if (!IsSafeFileNamePart(player)) {
        Log(kLogSystem) << "CCC::LoadFromServer: refused player name for a file name: \"" << player << "\""
                        << std::endl;
        return false;
    }
    std::unique_ptr<ICollRequest> request = MakeCollRequest();
    if (!request->Fetch(player, password, key, flags))
        return false;

    std::string line;
    while (request->ReadDataLine(line)) {
        std::istringstream in(line);
        // Read in 64 bits so that the range can be checked before the cast: 3000000000 is logged
        // and skipped instead of wrapping to another id.
        int64_t id = 0;
        if (!(in >> id) || id < std::numeric_limits<int32_t>::min() ||
            id > std::numeric_limits<int32_t>::max()) {
            Log(kLogFailure) << "CCC::LoadFromServer: " << player << ": skipped line: " << line << std::endl;
            continue;
        }
        // Cards of disabled sets are dropped without a log line, before their quantity is even
        // parsed.
        if (!IsCardSetEnabled(static_cast<int>(id)))
            continue;
        // Any one character other than white space serves as separator: "7,3" and "7 ; 3" both
        // give card 7 the quantity 3.
        char separator = 0;
        int64_t quantity = 0;
        in >> std::ws;
        if (!in.get(separator) || !(in >> quantity) || quantity < 0 || quantity > kMaxStoredQuantity) {
            Log(kLogFailure) << "CCC::LoadFromServer: " << player << ": skipped line: " << line << std::endl;
            continue;
        }
        SetQuantity(static_cast<int>(id), static_cast<uint32_t>(quantity));
    }
    // ReadDataLine returns false at the end and at an error alike, so the difference has to be
    // asked for after the loop.
    if (request->StoppedAtError()) {
        // A partial collection is no collection: the caller reports the failure.
        Log(kLogSystem) << "CCC::LoadFromServer: " << player << ": server error: " << request->ErrorText()
                        << std::endl;
        Clear();
        return false;
    }
    return true;
}

// Leaves the collection itself unchanged; the lines go to the log unparsed.
bool CCardCollection::LogDacl(const std::string& player, const std::string& password,
                              const std::string& key) {
    if (!IsSafeFileNamePart(player)) {
        Log(kLogSystem) << "CCC::LogDacl: refused player name for a file name: \"" << player << "\""
                        << std::endl;
        return false;
    }
    std::unique_ptr<ICollRequest> request = MakeCollRequest();
    // Flag 1 lacks bit 2, so the cached request does not log that it stands in for a download.
    if (!request->Fetch(player, password, key, 1))
        return false;
    Log(kLogInfo) << "CCC::LogDacl: " << player << ": {----"
                  << " \"" << request->GetPath() << "\"" << std::endl;
    // Uses ReadLine, not the ReadDataLine of LoadFromServer, because the log is meant to show the
    // lines as they came, between the two marker lines.
    for (std::string line; request->ReadLine(line);)
        TheLogStream() << line << std::endl;
    Log(kLogInfo) << "CCC::LogDacl: " << player << ": ----}" << std::endl;
    return true;
}
