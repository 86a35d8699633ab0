// The game's web links: a short link name becomes a redirect address on the web site
// ("config/<product>/urls?<name>&login=<login>"), or a local help page, opened in the user's browser.
#pragma once

#include <cstdint>
#include <string>

namespace PT {

std::string MakeWebLinkUrl(const std::string& linkName, bool local);
// True when the browser was started. With a server kind, the address goes to the first server of that
// kind (its port kept); only http and https addresses and existing local files are ever opened.
bool OpenInBrowser(const std::string& text, bool local, int32_t serverKind);
bool OpenWebLink(const std::string& linkName, bool local, int32_t serverKind);
// The address the browser is given for a web-site text (as OpenInBrowser builds it).
std::string WebLinkAddress(const std::string& text, int32_t serverKind);
// Where a link's page is to be read without a browser: its address, and the game's help pages in the
// installation's Help folder when they are there.
std::string WebLinkWhereabouts(const std::string& linkName, int32_t serverKind);
// OpenWebLink of the web site; when no browser starts, a box gives the text and where the page is.
bool OpenWebLinkOrTell(const std::string& linkName, int32_t serverKind, const std::string& noBrowserText);

} // namespace PT
