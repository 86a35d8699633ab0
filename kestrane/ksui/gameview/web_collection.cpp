#include "kestrane/ksui/gameview/web_collection.h"

#include <memory>

#include "mirovane/mvlobby/card_request.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/shared_text.h"
#include "pombrel/ptlog/logstream.h"

namespace {
constexpr int kCacheFolderKind = 4;
constexpr unsigned kDownload = 2;
} // namespace

CWebCollRequest::CWebCollRequest() = default;

CWebCollRequest::CWebCollRequest(std::string folder) : m_folder(folder), m_cached(std::move(folder)) {}

bool CWebCollRequest::Fetch(const std::string& player, const std::string& password, const std::string& realm,
                            unsigned flags) {
    if (!IsSafeFileNamePart(player))
        return false;
    if (flags & kDownload) {
        // The request holds the cached file's lock until it goes: the reading below takes it again.
        MV::CCollRequest request(player, m_folder.empty() ? GetFolder(kCacheFolderKind, 0) : m_folder);
        if (!request.RequestCollection(player, password, realm, MV::kCardFetch)) {
            Log(1) << "CWCR: " << player << ": no collection from the card site"
                   << (MV::GetLastServerError().empty() ? std::string() : ": " + MV::GetLastServerError())
                   << std::endl;
            return false;
        }
    }
    return m_cached.Fetch(player, password, realm, flags & ~kDownload);
}

void UseWebCollections() {
    SetCollRequestFactory([] { return std::make_unique<CWebCollRequest>(); });
}
