#include "kestrane/ksui/gameview/web_collection.h"

#include <memory>

#include "mirovane/mvlobby/card_request.h"
#include "orbhold/scard/card_manager.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/shared_text.h"
#include "pombrel/ptlog/logstream.h"

namespace {
constexpr int kCacheFolderKind = 4;
constexpr unsigned kDownload = 2;

// The given folder, else the installation's cache folder.
std::string CacheFolder(const std::string& folder) {
    return folder.empty() ? GetFolder(kCacheFolderKind, 0) : folder;
}

// ": <reason>" when the card site gave one.
std::string ServerReason() {
    const std::string& why = MV::GetLastServerError();
    return why.empty() ? std::string() : ": " + why;
}
} // namespace

CWebCollRequest::CWebCollRequest() = default;

CWebCollRequest::CWebCollRequest(std::string folder) : m_folder(folder), m_cached(std::move(folder)) {}

bool CWebCollRequest::Fetch(const std::string& player, const std::string& password, const std::string& realm,
                            unsigned flags) {
    if (!IsSafeFileNamePart(player))
        return false;
    if (flags & kDownload) {
        // The request holds the cached file's lock until it goes: the reading below takes it again.
        MV::CCollRequest request(player, CacheFolder(m_folder));
        if (!request.RequestCollection(player, password, realm, MV::kCardFetch)) {
            Log(kLogSystem) << "CWCR: " << player << ": no collection from the card site" << ServerReason()
                            << std::endl;
            return false;
        }
    }
    return m_cached.Fetch(player, password, realm, flags & ~kDownload);
}

CWebCostsRequest::CWebCostsRequest() : m_cached(std::make_unique<CCachedCostsRequest>()) {}

CWebCostsRequest::CWebCostsRequest(std::string folder)
    : m_folder(folder),
      m_cached(std::make_unique<CCachedCostsRequest>(folder + "/" + GetProductName() + ".nsc")) {}

bool CWebCostsRequest::Open(const std::string& login, const std::string& password, int flags) {
    if ((flags & kDownload) == 0)
        return m_cached->Open(login, password, flags);
    const std::string folder = CacheFolder(m_folder);
    {
        // The request's lock goes with it, before the cached table is read.
        MV::CCostsRequest request(folder);
        if (!request.RequestCosts(login, password, MV::kCardFetch)) {
            Log(kLogSystem) << "CWCR: no spell costs from the card site" << ServerReason() << std::endl;
            return false;
        }
    }
    // Read what was just downloaded, not a copy that another location may hold.
    if (m_folder.empty())
        m_cached = std::make_unique<CCachedCostsRequest>(folder + "/" + GetProductName() + ".nsc");
    return m_cached->Open(login, password, flags & ~kDownload);
}

void UseWebCollections() {
    SetCollRequestFactory([] { return std::make_unique<CWebCollRequest>(); });
    GetCardManager().SetCostsRequestFactory([] { return std::make_unique<CWebCostsRequest>(); });
}
