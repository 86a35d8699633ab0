/*
 * Builds the addresses of the game's web pages and opens them in the browser. A link name becomes
 * either a local help file or a query to the web service; WebLinkAddress then puts scheme and
 * server in front of the web form, and the opening functions hand over the result. When no browser
 * opens, the same address is shown as text.
 */
#include "pombrel/ptinfoservice/web_links.h"

#include "platform/core/files.h"
#include "platform/loop/presenter.h"
#include "platform/loop/wait_cursor.h"
#include "platform/net/desktop_open.h"
#include "platform/net/http.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptdata/shared_text.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptinfoservice/tls_settings.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/wording.h"

namespace PT {

namespace {

constexpr int kHelpFolderKind = 2;

} // namespace

std::string MakeWebLinkUrl(const std::string& linkName, bool local) {
    if (local) {
        // The name becomes part of a file path, so one that fails the check yields an empty text
        // instead of a path.
        if (!IsSafeFileNamePart(linkName))
            return {};
        return JoinDataPath(GetDataDir(kHelpFolderKind, kDirBranch), linkName + ".htm");
    }
    std::string url = "config/" + GetProductName() + "/urls?" + plat::PercentEncode(linkName) +
                      "&login=" + plat::PercentEncode(GetLoginName());
    SRegistry vendor(std::string(), "Vendor", SRegistry::kCreate);
    const int32_t docVersion = vendor.Query("DocVersion", 0);
    // Integer division drops the last two digits: 250 gives 2 + 125, so status1=127. Zero or an
    // unset value adds no parameter.
    if (docVersion != 0)
        url += "&status1=" + std::to_string(docVersion / 100 + 125);
    return url;
}

std::string WebLinkAddress(const std::string& text, int32_t serverKind) {
    std::string rest = text;
    std::string address = "http://";
    for (const char* scheme : {"http://", "https://"})
        if (CompareNoCase(rest, 0, std::char_traits<char>::length(scheme), scheme) == 0) {
            address = scheme;
            rest.erase(0, address.size());
        }
    // The port stays: a web site on another port than 80 must get its links. Our servers speak the
    // transport's scheme.
    if (serverKind != 0) {
        // With an empty live list this is the first default of the kind.
        const CInfoServer server = GetServer(serverKind, 0);
        address = WebSchemeForHost(server.GetHost()) + server.GetAddress() + "/";
    }
    if (!rest.empty() && rest[0] == '/')
        rest.erase(0, 1);
    address += rest;
    return address;
}

bool OpenInBrowser(const std::string& text, bool local, int32_t serverKind) {
    // Starting a browser can take a while.
    const plat::ScopedWaitCursor waiting;
    // A local text is a file path and must not get a scheme or server.
    if (local)
        return plat::OpenLocalFile(text);
    const std::string address = WebLinkAddress(text, serverKind);
    const bool opened = plat::OpenWebAddress(address);
    if (!opened)
        Log(kLogWarning) << "OpenInBrowser: could not open " << plat::MaskUrlSecrets(address) << std::endl;
    return opened;
}

bool OpenWebLink(const std::string& linkName, bool local, int32_t serverKind) {
    return OpenInBrowser(MakeWebLinkUrl(linkName, local), local, serverKind);
}

std::string WebLinkWhereabouts(const std::string& linkName, int32_t serverKind) {
    std::string text = "The page: " + WebLinkAddress(MakeWebLinkUrl(linkName, false), serverKind);
    // The help file is mentioned only if it is really there.
    const std::string help = JoinDataPath(GetDataDir(kHelpFolderKind, kDirBranch), "index.htm");
    if (plat::FileExists(help))
        text += "\nThe game's help pages: " + help;
    return text;
}

bool OpenWebLinkOrTell(const std::string& linkName, int32_t serverKind, const std::string& noBrowserText) {
    if (OpenWebLink(linkName, false, serverKind))
        return true;
    // The box carries the full address, so the player can still reach the page by hand. The answer
    // stays false after it.
    plat::ThePresenter().AppBox(noBrowserText + "\n\n" + WebLinkWhereabouts(linkName, serverKind),
                                plat::MB_OK);
    return false;
}

} // namespace PT
