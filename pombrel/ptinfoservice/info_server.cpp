/*
 * Keeps the program-wide table of configuration, web and lobby servers and fills it from a
 * document fetched from a configuration site. ReadConfig asks the default sites in turn with
 * growing time-outs, FetchConfig downloads the document and passes its lines to the handlers, and
 * when no site answers the default lists are used instead. InitServerTable has to run first, since
 * both ways start from the defaults it adds. A kind's working and default lists differ by one bit,
 * and list order is the order in which servers are tried. Ports of promoted servers are saved, so
 * a later run can prefer them.
 */
#include "pombrel/ptinfoservice/info_server.h"

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

#include "platform/loop/presenter.h"
#include "platform/net/http.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptdata/shared_text.h"
#include "pombrel/ptinfoservice/info_request.h"
#include "pombrel/ptinfoservice/tls_settings.h"
#include "pombrel/ptinfoservice/web_links.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/wording.h"

namespace PT {

namespace {

CInfoConfigParser g_programParser;

struct TableState {
    std::map<int32_t, std::vector<CInfoServer>> lists;
    std::string login = QueryRegistryString("Servers", "PlaceholderLogin");
    uint32_t devMask = 0;
    uint32_t flags = 0;
    IConfigParser* parser = &g_programParser;
    bool read = false;
    std::map<int, uint32_t> defaultPorts = {{0, 0}, {1, 80}, {2, 6667}};
};

TableState& Table() {
    // Built on first use and shared by the functions below; the login is read from the registry at
    // that moment.
    static TableState state;
    return state;
}

bool IsServerKind(int32_t kind) {
    // The default bit is masked off, so a kind's working and default lists are both accepted.
    switch (kind & ~eServerDefaultBit) {
    case eServerConfig:
    case eServerWeb:
    case eServerLobby:
        return true;
    default:
        return false;
    }
}

uint32_t ReadPort(const std::string& text) {
    const uint32_t port = ParseUnsigned(text);
    // Port 0 means none, and numbers out of range become that: 70000 gives 0.
    return port <= 65535 ? port : 0;
}

} // namespace

// ---- one address ----

CInfoServer::CInfoServer(const std::string& address, uint32_t port) : m_port(port), m_address(address) {
    Normalize_();
}

// Brings host, port and address text into step. A port in the text wins over the one passed in:
// "host" with 80 becomes "host:80", "host:8080" with 80 takes port 8080, and "host" with 0 stays
// bare.
void CInfoServer::Normalize_() {
    const size_t colon = m_address.find(':');
    if (colon == std::string::npos) {
        m_host = m_address;
        if (m_port != 0)
            m_address += ":" + std::to_string(m_port);
    } else {
        m_host = m_address.substr(0, colon);
        m_port = ReadPort(m_address.substr(colon + 1));
    }
}

void CInfoServer::Write(std::ostream& out) const {
    out << m_host << ' ' << m_port;
}

bool CInfoServer::Read(std::istream& in) {
    std::string address;
    uint32_t port = 0;
    // Parsed into locals first, so input that doesn't fit leaves the object as it was.
    if (!(in >> address >> port))
        return false;
    m_host.clear();
    m_address = address;
    m_port = port <= 65535 ? port : 0;
    // Write puts out only the bare host and the port, so the "host:port" text has to be rebuilt
    // here.
    Normalize_();
    return true;
}

void CInfoServer::swap(CInfoServer& other) noexcept {
    m_host.swap(other.m_host);
    std::swap(m_port, other.m_port);
    m_address.swap(other.m_address);
}

// ---- the configuration parser ----

void CInfoConfigParser::OnLobbyDown() {
    plat::ThePresenter().AppBox("The lobby server is down for maintenance.", plat::MB_OK);
}

void CInfoConfigParser::OnObsolete(const std::string& text) {
    bool open = false;
    const std::vector<std::string> parts = SplitText(text, '|', open);
    // Expects an address and a version number joined by '|'. With any other number of parts the
    // version is 0, which the prompt words as "A new version".
    const uint32_t version = parts.size() == 2 ? ParseUnsigned(parts[1]) : 0;
    ShowUpgradePrompt(version, parts.empty() ? std::string() : parts[0]);
}

// ---- the table ----

bool AddServer(int32_t kind, const std::string& address) {
    if (!IsServerKind(kind)) {
        Log(kLogSystem) << "AddServer: " << kind << " is not a server kind" << std::endl;
        return false;
    }
    std::vector<CInfoServer>& list = GetServerList(kind);
    // The cap is checked per list, and duplicates are not looked for, so an address added twice is
    // tried twice.
    if (list.size() >= kMaxServersPerKind) {
        Log(kLogWarning) << "AddServer: list " << kind << " is full; " << address << " left out" << std::endl;
        return false;
    }
    list.emplace_back(address, 0);
    return true;
}

std::vector<CInfoServer>& GetServerList(int32_t kind) {
    // Creates an empty list for a kind not seen yet, so there is no failure case. Adding other
    // kinds doesn't invalidate the reference, as a map's elements stay where they are.
    return Table().lists[kind];
}

int CountServers(int32_t kind) {
    return static_cast<int>(GetServerList(kind).size());
}

void ClearServers(int32_t kind) {
    GetServerList(kind).clear();
}

void UseDefaultServers(int32_t kind) {
    // Accepts the kind with or without the default bit, and replaces the working list instead of
    // adding to it.
    GetServerList(kind & ~eServerDefaultBit) = GetServerList(kind | eServerDefaultBit);
}

// An index out of range falls back to the first default of the kind, and then to an empty server.
// The reference points into the table, so it must not be kept across changes to the list.
const CInfoServer& GetServer(int32_t kind, int index) {
    const std::vector<CInfoServer>& list = GetServerList(kind);
    if (index >= 0 && static_cast<size_t>(index) < list.size())
        return list[index];
    const std::vector<CInfoServer>& defaults = GetServerList(kind | eServerDefaultBit);
    static const CInfoServer none;
    return defaults.empty() ? none : defaults.front();
}

const CInfoServer& GetDefaultWebServer() {
    return GetServer(eServerWebDefault, 0);
}

const std::string& GetLoginName() {
    return Table().login;
}
void SetLoginName(const std::string& login) {
    Table().login = login;
}
IConfigParser* GetConfigParser() {
    return Table().parser;
}
void SetConfigParser(IConfigParser* parser) {
    // A null parser brings back the built-in one, so GetConfigParser never answers null.
    Table().parser = parser ? parser : &g_programParser;
}
uint32_t GetDevServerMask() {
    return Table().devMask;
}
void SetDevServerMask(uint32_t mask) {
    Table().devMask = mask;
}
uint32_t GetServerFlags() {
    return Table().flags;
}
void SetServerFlags(uint32_t flags) {
    Table().flags = flags;
}

uint32_t GetDefaultPort(int key) {
    const auto& ports = Table().defaultPorts;
    const auto it = ports.find(key);
    // Looked up with find, so asking for an unknown key gives 0 without adding an entry.
    return it == ports.end() ? 0 : it->second;
}
void SetDefaultPort(int key, uint32_t port) {
    Table().defaultPorts[key] = port;
}

const std::vector<uint32_t>& GetLobbyPorts() {
    static const std::vector<uint32_t> ports = {6667, 5190, 3000, 4000};
    return ports;
}

// ---- saved ports ----

std::string GetPortValueName(int32_t kind) {
    switch (kind) {
    case eServerConfig:
        return "KSPort_c";
    case eServerWeb:
        return "KSPort_w";
    case eServerLobby:
        return "KSPort";
    default:
        return {};
    }
}

namespace {
std::string PortName(int32_t kind, const std::string& valueName) {
    return valueName.empty() ? GetPortValueName(kind) : valueName;
}
} // namespace

uint32_t ReadSavedPort(int32_t kind, const std::string& valueName) {
    SRegistry root(std::string(), std::string(), SRegistry::kCreate);
    const int32_t port = root.Query(PortName(kind, valueName), 0);
    // Negative or too large registry values read as 0, the same as no saved port.
    return port > 0 && port <= 65535 ? static_cast<uint32_t>(port) : 0;
}

uint32_t ReadDefaultSavedPort(int32_t kind) {
    return ReadSavedPort(kind, std::string());
}

void SavePort(int32_t kind, const std::string& valueName, uint32_t port) {
    SRegistry root(std::string(), std::string(), SRegistry::kCreate);
    root.SetDword(PortName(kind, valueName), static_cast<int32_t>(port));
}

void PreferSavedPort(int32_t kind, const std::string& valueName) {
    const uint32_t port = ReadSavedPort(kind, valueName);
    if (port == 0)
        return;
    // First gives hosts lacking the port an entry with it, then moves such entries to the front,
    // keeping the order within both groups. With 8080 saved, h1:80, h2:8080 becomes h2:8080,
    // h1:8080, h1:80.
    EnsureServersHavePort(kind, port);
    std::vector<CInfoServer>& list = GetServerList(kind);
    std::stable_partition(list.begin(), list.end(),
                          [port](const CInfoServer& s) { return s.GetPort() == port; });
}

bool PromoteServer(int32_t kind, int index, const std::string& valueName) {
    // The first server needs no move, and its port is not saved either.
    if (index == 0)
        return true;
    std::vector<CInfoServer>& list = GetServerList(kind);
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return false;
    // A swap, not a rotation: promoting index 2 of a, b, c gives c, b, a. The port saved next is
    // therefore the promoted server's.
    list[0].swap(list[index]);
    SavePort(kind, valueName, list[0].GetPort());
    return true;
}

int EnsureServersHavePort(int32_t kind, uint32_t port) {
    std::vector<CInfoServer>& list = GetServerList(kind);
    // One flag per host, true if any of its entries has the port. It is collected before adding,
    // because growing the list inside a loop over it would invalidate the iterators.
    std::map<std::string, bool> hosts;
    for (const CInfoServer& s : list)
        hosts[s.GetHost()] = hosts[s.GetHost()] || s.GetPort() == port;
    int added = 0;
    for (const auto& [host, hasPort] : hosts) {
        // Once the list is full the remaining hosts are passed over without an error, and the
        // result counts only what was added.
        if (hasPort || list.size() >= kMaxServersPerKind)
            continue;
        list.emplace_back(host, port);
        Log(kLogMilestone) << "PT::ESHP(): Added " << list.back().GetAddress() << "." << std::endl;
        ++added;
    }
    return added;
}

int AddLobbyPorts() {
    int added = 0;
    // Adds no new hosts, only ports: a single host on 6667 gains 5190, 3000 and 4000, so the
    // result is 3. An empty lobby list stays empty.
    for (uint32_t port : GetLobbyPorts())
        added += EnsureServersHavePort(eServerLobby, port);
    return added;
}

// ---- start-up and fetch ----

bool InitServerTable() {
    // Only default lists are filled here; the working ones wait for ReadConfig. A second call
    // would append the same servers again.
    AddServer(eServerConfigDefault, QueryRegistryString("Servers", "ConfigSite"));
    AddServer(eServerWebDefault, QueryRegistryString("Servers", "WebSite"));
    AddServer(eServerLobbyDefault, QueryRegistryString("Servers", "LobbyServer"));
    SRegistry root(std::string(), std::string(), SRegistry::kCreate);
    const int32_t mask = root.Query("DevServer" + GetInstallBranch(), 0);
    // A stored 0 counts as not set, so the registry can't switch the mask off.
    SetDevServerMask(mask == 0 ? 19 : static_cast<uint32_t>(mask));
    SRegistry debug(std::string(), "Debug", SRegistry::kCreate);
    // This flag makes FetchConfig ask for "servers.fw" instead of "servers".
    if (debug.Query("SimulateFirewall", 0) != 0)
        SetServerFlags(GetServerFlags() | 1);
    return true;
}

bool IsConfigRead() {
    return Table().read;
}

bool ReadConfig() {
    // Success is remembered, so later calls neither fetch nor ask again. This also holds after
    // falling back to defaults that include a lobby server.
    if (Table().read)
        return true;
    int result = eConfigNoSite;
    bool pass = true;
    // Up to five rounds, with time-outs of 6, 12, 24, 48 and 96 seconds. The user is asked before
    // every round but the first, and any result other than eConfigNoSite ends the loop.
    for (int timeout = 6; timeout <= 96 && result == eConfigNoSite && pass; timeout *= 2) {
        if (timeout > 6) {
            const int answer = plat::ThePresenter().AppBox(
                "Having trouble connecting to any server. Press [Retry] to try again, or [Ignore] to use "
                "default servers.",
                plat::MB_ABORTRETRYIGNORE);
            // Leaves the table as it was and unread, so the next call starts over from the
            // shortest time-out.
            if (answer == plat::IDABORT)
                return false;
            // The result is still eConfigNoSite at this point, which leads to the default servers
            // below.
            if (answer == plat::IDIGNORE)
                break;
        }
        // A copy: a box shown while fetching may let other code change the table.
        const std::vector<CInfoServer> sites = GetServerList(eServerConfigDefault);
        // Moves on only when a site gave no document; a document with bad content ends the search.
        for (size_t i = 0; i < sites.size() && result == eConfigNoSite; ++i)
            result = FetchConfig(sites[i], timeout, 1);
    }
    bool tookDefaults = false;
    if (result == eConfigNoSite) {
        Log(kLogFailure) << "Couldn't read any config site, using default server addresses." << std::endl;
        UseDefaultServers(eServerWebDefault);
        UseDefaultServers(eServerLobbyDefault);
        tookDefaults = true;
    }
    Table().read = CountServers(eServerLobby) > 0;
    AddLobbyPorts();
    // Working defaults are a usable answer; a file without lobby servers is not.
    return (result == eConfigOk || tookDefaults) && Table().read;
}

int FetchConfig(const CInfoServer& site, int timeoutSeconds, int retries) {
    std::ostringstream url;
    url << WebSchemeForHost(site.GetHost()) << site.GetAddress() << "/config/"
        << ((GetServerFlags() & 1) ? "servers.fw" : "servers") << '?';
    if (GetDevServerMask() != 0)
        url << "dev=" << GetDevServerMask() << '&';
    // Encoded because a '&' or '=' in a name would otherwise split the query.
    if (!GetLoginName().empty())
        url << "login=" << plat::PercentEncode(GetLoginName()) << '&';
    static std::minstd_rand seeds(std::random_device{}());
    // A changing number from 0 to 32767 makes it unlikely that a cache along the way answers with
    // a stored copy.
    url << "randSeed=" << (seeds() & 0x7FFF);
    Log(kLogDetail) << "Reading config file" << std::endl;

    CSessionInfoRequest request(url.str(), timeoutSeconds, retries);
    if (!request.Open())
        return eConfigNoSite;
    // Cleared only once a document has arrived, so a failed fetch keeps the old lists and a good
    // one doesn't add to them.
    ClearServers(eServerLobby);
    ClearServers(eServerWeb);
    const int code = ReadConfigLines(request, GetConfigParser());
    Log(kLogInfo) << "Got " << CountServers(eServerLobby) << " lobby lines and " << CountServers(eServerWeb)
                  << " www lines" << std::endl;
    // Both lists filled counts as success whatever stopped the parsing, so an unknown line after
    // the servers still gives eConfigOk.
    if (CountServers(eServerLobby) > 0 && CountServers(eServerWeb) > 0)
        return eConfigOk;
    Log(kLogWarning) << "  -- Bad or no config file." << std::endl;
    // This can be eConfigOk too, when one kind was simply absent; ReadConfig's own count of lobby
    // servers then decides.
    return code;
}

int ReadConfigLines(IInfoRequest& request, IConfigParser* parser) {
    std::string line;
    while (request.ReadLine(line)) {
        if (line.empty())
            continue;
        // Only the first colon splits, so "www:host:8080" gives the key "www" and the value
        // "host:8080". A line without a colon is all key.
        const size_t colon = line.find(':');
        const std::string key = line.substr(0, colon);
        const std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
        const int code = HandleConfigLine(parser, key, value);
        // The first line that isn't plainly accepted ends the reading, and the lines after it are
        // not looked at.
        if (code != eConfigOk)
            return code;
    }
    return eConfigOk;
}

int HandleConfigLine(IConfigParser* parser, const std::string& key, const std::string& value) {
    Log(kLogDetail) << "Read config line: " << key << ", " << value << std::endl;
    if (!parser)
        parser = GetConfigParser();
    if (key == "www") {
        // A server refused because the list is full is only logged; the line still counts as read.
        AddServer(eServerWeb, value);
        return eConfigOk;
    }
    if (key == "lobby") {
        // Tested before adding, or "down" would enter the list as a host name.
        if (value == "down") {
            parser->OnLobbyDown();
            return eConfigLobbyDown;
        }
        AddServer(eServerLobby, value);
        return eConfigOk;
    }
    if (key == "obsolete") {
        parser->OnObsolete(value);
        return eConfigObsolete;
    }
    parser->OnUnknownLine(key);
    return eConfigUnknown;
}

void ShowUpgradePrompt(uint32_t version, const std::string& downloadAddress) {
    std::string question =
        version != 0 ? "Version " + VersionNumberToText(version) : std::string("A new version");
    question += " of " + GetProductName() + " is now available. You must upgrade to play. Download now?";
    // Only an explicit No stops here; any other answer opens the download page.
    if (plat::ThePresenter().AppBox(question, plat::MB_YESNO) == plat::IDNO)
        return;
    OpenInBrowser(downloadAddress, false, eServerNone);
    plat::ThePresenter().AppBox(
        "Note: You must exit this copy of Orbhold before you install the new version. See you soon!",
        plat::MB_OK);
}

void ResetServerTableForTest() {
    // Assigning a fresh state also clears the read flag and rereads the login. References obtained
    // from the old lists are no longer valid.
    Table() = TableState();
}

} // namespace PT
