/*
 * Fetches card files from the site with a short-lived token in place of the password, and reads or
 * checks the files in the cache folder. Request_ gets a token from CardSiteToken, which looks in a
 * map in memory before it posts the login, and then puts the token into the request path. Data is
 * framed by lines that start with "**", while a line starting with "!" carries an error from the
 * site. That error goes into one text shared by all requests, which GetLastServerError hands out.
 */
#include "mirovane/mvlobby/card_request.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/core/text_lines.h"
#include "platform/core/version.h"
#include "platform/net/http.h"
#include "pombrel/pblobby/local_data.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptinfoservice/info_request.h"
#include "pombrel/ptlog/logstream.h"

namespace MV {

namespace {

std::string& LastServerError() {
    static std::string text;
    return text;
}

std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r\n");
    // Blank text has no first character to cut from and gives an empty string.
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Always answers false, so that a caller can log and fail in one return statement.
bool Invalid(const std::string& path, const std::string& why) {
    PT::Log(kLogSystem) << "Invalid card file " << path << ": " << why << std::endl;
    return false;
}

// The deadline uses the steady clock, so setting the computer's time neither prolongs nor ends a
// token.
struct SKeptToken {
    std::string token;
    std::string password; // the one it was issued for: another password must ask the site again
    std::chrono::steady_clock::time_point until;
};

// By login, in lower case (logins ignore case). Memory only: a token is as good as the password.
std::map<std::string, SKeptToken>& KeptTokens() {
    static std::map<std::string, SKeptToken> tokens;
    return tokens;
}

std::string LowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// What the site issues: 16 to 128 letters and digits.
bool IsTokenText(const std::string& token) {
    if (token.size() < 16 || token.size() > 128)
        return false;
    for (char c : token)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// A program without a version block still names the product: an empty segment is no path of the site.
std::string ProductPathName() {
    return IsVersionInfoLoaded() ? GetProductName() : std::string(plat::kProductName);
}

} // namespace

// Token and seconds may be partly filled even when the answer is false, so use them after true
// only. On false, a reason that is still empty means the answer could not be read, as opposed to a
// refusal by the site.
bool ReadTokenAnswer(const std::vector<std::string>& lines, std::string& token, long long& seconds,
                     std::string& reason) {
    // "** token", "<token> <seconds>", "**"; or a "!" line with the site's reason.
    if (!lines.empty() && lines[0].compare(0, 1, "!") == 0) {
        reason = Trim(lines[0].substr(1));
        return false;
    }
    // Too few lines or a wrong first line give an empty stream, so the extraction below fails
    // without a separate test.
    std::istringstream answer(lines.size() >= 3 && lines[0].compare(0, 2, "**") == 0 ? lines[1]
                                                                                     : std::string());
    return static_cast<bool>(answer >> token >> seconds) && IsTokenText(token) && seconds > 0;
}

std::string CardSiteToken(const std::string& player, const std::string& password) {
    const auto now = std::chrono::steady_clock::now();
    std::map<std::string, SKeptToken>& kept = KeptTokens();
    const std::string key = LowerCase(player);
    if (const auto it = kept.find(key); it != kept.end()) {
        if (it->second.password == password && now < it->second.until)
            return it->second.token;
        // Reached when the password differs or the time is up; the entry is useless in both cases,
        // and a new token is asked for.
        kept.erase(it);
    }
    const std::string form =
        "player=" + plat::PercentEncode(player) + "&password=" + plat::PercentEncode(password);
    std::vector<std::string> lines;
    if (!PT::PostToWebServers("/config/" + ProductPathName() + "/token", form, lines))
        return {};
    std::string token, reason;
    long long seconds = 0;
    if (!ReadTokenAnswer(lines, token, seconds, reason)) {
        if (!reason.empty())
            LastServerError() = reason;
        else
            PT::Log(kLogSystem) << "Card site: the token answer cannot be read" << std::endl;
        return {};
    }
    // Renewed a little early, so that a download never starts with a token about to lapse; a week at most.
    seconds = std::min(seconds, 7 * 86400LL);
    // An hour, 3600 seconds, is kept for 3540. A short life gives up half at most: 80 seconds are
    // kept for 40, where a fixed minute would leave 20.
    const long long keepSeconds = seconds - std::min(60LL, seconds / 2);
    // now was taken before the post, so the time spent waiting for the answer counts against the
    // token's life.
    kept[key] = SKeptToken{token, password, now + std::chrono::seconds(keepSeconds)};
    return token;
}

void ForgetCardSiteTokens(const std::string& player) {
    // An empty login forgets the tokens of all players.
    if (player.empty())
        KeptTokens().clear();
    else
        KeptTokens().erase(LowerCase(player));
}

std::string BuildRequestPath(const std::string& kind, const std::string& player, const std::string& secret,
                             const std::string& realm) {
    std::string path = "/config/" + ProductPathName() + "/" + kind +
                       "?player=" + plat::PercentEncode(player) + "&pass=" + plat::PercentEncode(secret) +
                       "&key=" + std::to_string(std::rand() % 32768);
    // The realm is left out when empty. Like the other values it is percent-encoded, so that a "&"
    // or "=" in it cannot begin another parameter.
    if (!realm.empty())
        path += "&realm=" + plat::PercentEncode(realm);
    return path;
}

const std::string& GetLastServerError() {
    return LastServerError();
}

bool ValidateCardFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Invalid(path, "couldn't open for reading.");
    std::string first;
    plat::ReadLine(in, first);
    // The site's own message is kept for GetLastServerError; the other failures here are only
    // logged.
    if (first.compare(0, 1, "!") == 0) {
        LastServerError() = Trim(first.substr(1));
        return Invalid(path, "server error: " + first);
    }
    if (first.compare(0, 2, "**") != 0)
        return Invalid(path, "bad first line: " + first);
    // Reading the first line may have reached the end of the file, and a stream in a failed state
    // would not seek.
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    std::streamoff start = -1;
    // Searches backwards for the line feed before the last line. Starting three bytes from the end
    // skips a closing line feed, with or without a carriage return, and leaves room for the two
    // asterisks. In the 7 bytes of "**", "A", "**" with single line feeds between, the search hits
    // at 4 and the last line starts at 5.
    for (std::streamoff pos = size - 3; pos >= 1 && size > 2; --pos) {
        in.seekg(pos);
        if (in.get() == '\n') {
            start = pos + 1;
            break;
        }
    }
    if (start < 0)
        return Invalid(path, "no second line");
    in.clear();
    in.seekg(start);
    std::string last;
    plat::ReadLine(in, last);
    // A file cut short in transfer lacks this closing line.
    if (last.compare(0, 2, "**") != 0)
        return Invalid(path, "bad last line: " + last);
    return true;
}

bool CCardRequest::ReadDataLine(std::string& line) {
    std::string read;
    while (ReadLine(read)) {
        // Done before the test for an empty line, so that a line with nothing but a carriage
        // return is skipped too.
        plat::DropCr(read);
        if (read.compare(0, 1, "!") == 0) {
            LastServerError() = Trim(read.substr(1));
            // False stands for the end of the file as well, but only a "!" line stores a server
            // error.
            return false;
        }
        if (read.empty() || read.compare(0, 2, "**") == 0)
            continue;
        line = read;
        return true;
    }
    return false;
}

bool CCardRequest::Request_(const std::string& kind, const std::string& player, const std::string& password,
                            const std::string& realm, int flags) {
    // An empty path comes from a login that CCollRequest did not accept.
    if (GetPath().empty())
        return false;
    // Without the fetch flag the file already in the cache is opened, and no token is needed.
    if ((flags & kCardFetch) == 0)
        return Open();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The error text belongs to this answer: a refusal of an earlier request must not be reported again.
        LastServerError().clear();
        // Looked up before CardSiteToken runs, because that call stores a new token, after which
        // every token would seem to be a kept one.
        const auto known = KeptTokens().find(LowerCase(player));
        const bool kept = known != KeptTokens().end() && known->second.password == password &&
                          std::chrono::steady_clock::now() < known->second.until;
        const std::string token = CardSiteToken(player, password);
        if (token.empty())
            return false;
        if (Fetch(BuildRequestPath(kind, player, token, realm)))
            return true;
        // A refusal of a token kept from before (it lapsed early, the site's store changed): once more with a
        // new one. Any other failure stands.
        if (!kept || GetLastServerError().empty())
            return false;
        // With the kept token gone, the second round has to post the login again. A refusal then
        // counts as final, because that token is new.
        ForgetCardSiteTokens(player);
    }
    return false;
}

// The login becomes part of a file name, so one that fails the check gets an empty path, which
// Request_ refuses.
CCollRequest::CCollRequest(const std::string& player, const std::string& cacheFolder)
    : CCardRequest(PT::IsSafeLogin(player) ? cacheFolder + "/" + player + ".dacl" : std::string()) {}

// The name depends on the product and not on a player, so all logins with the same cache folder
// share this file.
CCostsRequest::CCostsRequest(const std::string& cacheFolder)
    : CCardRequest(cacheFolder + "/" + GetProductName() + ".nsc") {}

} // namespace MV
