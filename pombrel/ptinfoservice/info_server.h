// The process-wide server table: per kind of server (configuration site, web site, lobby server) an ordered
// list of addresses. Built-in defaults are registered at start-up; the live web and lobby lists come from a
// configuration file fetched over HTTP from a configuration site. The table remembers, per kind, the port
// of the server that last worked, and gives every lobby host further ports to try behind a firewall.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace PT {

class IInfoRequest;

// Server kinds; a kind with bit 0x1000 is that kind's list of built-in defaults.
enum EnumServer : int32_t {
    eServerNone = 0,
    eServerConfig = 1,
    eServerWeb = 2,
    eServerLobby = 4,
    eServerDefaultBit = 0x1000,
    eServerConfigDefault = 0x1001,
    eServerWebDefault = 0x1002,
    eServerLobbyDefault = 0x1004,
};

// One server address: the host alone, or host, ':' and port.
class CInfoServer {
public:
    CInfoServer() = default;
    CInfoServer(const std::string& address, uint32_t port);

    const std::string& GetHost() const { return m_host; }
    uint32_t GetPort() const { return m_port; }
    const std::string& GetAddress() const { return m_address; }

    // Text form: host, one blank, port.
    void Write(std::ostream& out) const;
    bool Read(std::istream& in);
    void swap(CInfoServer& other) noexcept;

private:
    void Normalize_();

    std::string m_host;
    uint32_t m_port = 0;
    std::string m_address;
};

// Acts on the configuration file's special lines.
class IConfigParser {
public:
    virtual ~IConfigParser() = default;
    virtual void OnLobbyDown() = 0;
    virtual void OnObsolete(const std::string& text) = 0;
    virtual void OnUnknownLine(const std::string& key) = 0;
};

// The program's parser: boxes for "lobby:down" and the upgrade prompt for "obsolete:".
class CInfoConfigParser : public IConfigParser {
public:
    void OnLobbyDown() override;
    void OnObsolete(const std::string& text) override;
    void OnUnknownLine(const std::string&) override {}
};

// Result codes of FetchConfig and HandleConfigLine.
enum EnumConfigResult : int {
    eConfigOk = 0,
    eConfigNoSite = 1,  // the site did not answer with the file
    eConfigUnknown = 2, // a line with another key
    eConfigObsolete = 3,
    eConfigLobbyDown = 4,
};

// ---- the table ----
// False for a kind that is not a server kind, and when the list is full (a list holds at most
// kMaxServersPerKind entries; a configuration file cannot grow it without bound).
inline constexpr size_t kMaxServersPerKind = 64;
bool AddServer(int32_t kind, const std::string& address);
std::vector<CInfoServer>& GetServerList(int32_t kind);
int CountServers(int32_t kind);
void ClearServers(int32_t kind);
// The live list of the kind becomes a copy of its defaults.
void UseDefaultServers(int32_t kind);
// The entry at index, or past the end the first default of the kind (an empty record when there is none).
const CInfoServer& GetServer(int32_t kind, int index);
const CInfoServer& GetDefaultWebServer();

const std::string& GetLoginName();
void SetLoginName(const std::string& login);
IConfigParser* GetConfigParser();
void SetConfigParser(IConfigParser* parser); // null restores the program's parser
uint32_t GetDevServerMask();
void SetDevServerMask(uint32_t mask);
uint32_t GetServerFlags();
void SetServerFlags(uint32_t flags);

// Default ports by key: 0 -> 0, 1 -> 80, 2 -> 6667.
uint32_t GetDefaultPort(int key);
void SetDefaultPort(int key, uint32_t port);
// The further ports every lobby host gets, in order.
const std::vector<uint32_t>& GetLobbyPorts();

// ---- saved ports (settings at the product's root) ----
// The value name of a kind's saved port: "KSPort_c", "KSPort_w", "KSPort"; empty for other kinds.
std::string GetPortValueName(int32_t kind);
uint32_t ReadSavedPort(int32_t kind, const std::string& valueName);
uint32_t ReadDefaultSavedPort(int32_t kind);
void SavePort(int32_t kind, const std::string& valueName, uint32_t port);
// Entries on the saved port first (each group keeps its order); hosts without one get it.
void PreferSavedPort(int32_t kind, const std::string& valueName);
// The entry that worked becomes the first and its port is saved. False for an index past the end.
bool PromoteServer(int32_t kind, int index, const std::string& valueName);
int EnsureServersHavePort(int32_t kind, uint32_t port);
int AddLobbyPorts();

// ---- start-up and fetch ----
bool InitServerTable();
// True when the lists may be used: a configuration file was read, or the defaults were taken.
bool ReadConfig();
int FetchConfig(const CInfoServer& site, int timeoutSeconds, int retries);
int HandleConfigLine(IConfigParser* parser, const std::string& key, const std::string& value);
// Every line of a configuration file (empty ones skipped) until one ends the reading; answers its code.
int ReadConfigLines(IInfoRequest& request, IConfigParser* parser);
void ShowUpgradePrompt(uint32_t version, const std::string& downloadAddress);
// True once a fetch left lobby servers (or the defaults were taken).
bool IsConfigRead();

// Tests: an empty table, the placeholder login, no flags, the program's parser, the read flag clear.
void ResetServerTableForTest();

} // namespace PT
