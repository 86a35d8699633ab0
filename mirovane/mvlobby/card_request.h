// A player's card collection and the spell costs, fetched from the card web site into the cache folder and
// read from there: the download goes next to the cached file, is checked, and only then replaces it, so a
// failed or garbled download leaves the last good copy in use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pombrel/ptinfoservice/info_request.h"

namespace MV {

// The card site's secret for the player: a token the site issues in exchange for the password (posted over
// TLS to the web servers), kept in memory only, until shortly before the site said it expires. Empty when no
// site issued one; GetLastServerError then holds the site's reason, if it gave one.
std::string CardSiteToken(const std::string& player, const std::string& password);
// The site's answer to a token request: the token and the seconds it lives; false when it is none, with the
// site's reason when it gave one.
bool ReadTokenAnswer(const std::vector<std::string>& lines, std::string& token, long long& seconds,
                     std::string& reason);
// Forgets the kept token of the player (the site no longer took it), or every kept token (empty player).
void ForgetCardSiteTokens(const std::string& player = std::string());
// "/config/<product>/<kind>?player=..&pass=<secret>&key=<n>[&realm=..]", the values percent-encoded.
std::string BuildRequestPath(const std::string& kind, const std::string& player, const std::string& secret,
                             const std::string& realm);
// A complete card file: "**" first and last; a "!" first line is the server's error.
bool ValidateCardFile(const std::string& path);
const std::string& GetLastServerError();

// Fetch flag: download before opening.
constexpr int kCardFetch = 2;

class CCardRequest : public PT::CCachingInfoRequest {
public:
    explicit CCardRequest(std::string path) : PT::CCachingInfoRequest(std::move(path)) {}
    bool IsValid(const std::string& temporaryPath) override { return ValidateCardFile(temporaryPath); }
    // The next data line (neither empty nor a marker); false at the end and at a server error.
    bool ReadDataLine(std::string& line);

protected:
    // With kCardFetch: the site's token for the password, then the download; a kept token the site no
    // longer takes is replaced once.
    bool Request_(const std::string& kind, const std::string& player, const std::string& password,
                  const std::string& realm, int flags);
};

// "<cache>/<player>.dacl"; an unsafe login gives a request that cannot open.
class CCollRequest : public CCardRequest {
public:
    CCollRequest(const std::string& player, const std::string& cacheFolder);
    bool RequestCollection(const std::string& player, const std::string& password, const std::string& realm,
                           int flags) {
        return Request_("coll", player, password, realm, flags);
    }
};

// "<cache>/<product>.nsc".
class CCostsRequest : public CCardRequest {
public:
    explicit CCostsRequest(const std::string& cacheFolder);
    bool RequestCosts(const std::string& player, const std::string& password, int flags) {
        return Request_("costs", player, password, std::string(), flags);
    }
};

} // namespace MV
