#include "mirovane/mvlobby/card_request.h"

#include <cstdlib>
#include <fstream>

#include "platform/core/text_lines.h"
#include "platform/core/version.h"
#include "platform/net/http.h"
#include "pombrel/pblobby/local_data.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"

namespace MV {

namespace {

std::string& LastServerError() {
    static std::string text;
    return text;
}

std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool Invalid(const std::string& path, const std::string& why) {
    PT::Log(1) << "Invalid card file " << path << ": " << why << std::endl;
    return false;
}

} // namespace

SCardHash SCardHash::FromSettings() {
    SRegistry web("", "Web", SRegistry::kQuery);
    SCardHash h;
    h.start = static_cast<uint32_t>(web.Query("CardHashStart", 17));
    h.modulus = static_cast<uint32_t>(web.Query("CardHashModulus", 9973));
    h.addend = static_cast<uint32_t>(web.Query("CardHashAddend", 31));
    if (h.modulus == 0)
        h.modulus = 9973;
    return h;
}

uint32_t CardPasswordHash(const std::string& password, const SCardHash& hash) {
    uint64_t value = hash.start;
    for (char c : password) {
        const uint64_t lower = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
        value = (lower * value) % hash.modulus + hash.addend;
    }
    return static_cast<uint32_t>(value);
}

std::string BuildRequestPath(const std::string& kind, const std::string& player, const std::string& password,
                             const std::string& realm) {
    // A program without a version block still names the product: an empty segment is no path of the site.
    const std::string product = IsVersionInfoLoaded() ? GetProductName() : std::string(plat::kProductName);
    std::string path = "/config/" + product + "/" + kind + "?player=" + plat::PercentEncode(player) +
                       "&pass=" + std::to_string(CardPasswordHash(password)) +
                       "&key=" + std::to_string(std::rand() % 32768);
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
    if (first.compare(0, 1, "!") == 0) {
        LastServerError() = Trim(first.substr(1));
        return Invalid(path, "server error: " + first);
    }
    if (first.compare(0, 2, "**") != 0)
        return Invalid(path, "bad first line: " + first);
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    std::streamoff start = -1;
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
    if (last.compare(0, 2, "**") != 0)
        return Invalid(path, "bad last line: " + last);
    return true;
}

bool CCardRequest::ReadDataLine(std::string& line) {
    std::string read;
    while (ReadLine(read)) {
        plat::DropCr(read);
        if (read.compare(0, 1, "!") == 0) {
            LastServerError() = Trim(read.substr(1));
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
    if (GetPath().empty())
        return false;
    if ((flags & kCardFetch) != 0) {
        // The error text belongs to this answer: a refusal of an earlier request must not be reported again.
        LastServerError().clear();
        return Fetch(BuildRequestPath(kind, player, password, realm));
    }
    return Open();
}

CCollRequest::CCollRequest(const std::string& player, const std::string& cacheFolder)
    : CCardRequest(PT::IsSafeLogin(player) ? cacheFolder + "/" + player + ".dacl" : std::string()) {}

CCostsRequest::CCostsRequest(const std::string& cacheFolder)
    : CCardRequest(cacheFolder + "/" + GetProductName() + ".nsc") {}

} // namespace MV
