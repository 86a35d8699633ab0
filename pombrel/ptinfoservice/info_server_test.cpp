/*
 * Checks the server table, the saved ports and the configuration fetch through their public
 * functions. The tests that use the process-wide table hold an InfoEnv, which resets the table
 * when it is made and again when it goes, so no entry, flag or login passes from one test to the
 * next. The fetch tests mostly run the web service on a loopback port with a document root they
 * write themselves, then compare the resulting lists, the boxes shown and the logs.
 */
#include "pombrel/ptinfoservice/info_server.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

#include "pombrel/ptdata/registry.h"
#include "pombrel/ptinfoservice/info_testing.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

using orbtest::Addresses;
using orbtest::DeadAddress;
using orbtest::InfoEnv;
using PT::CInfoServer;
using Strings = std::vector<std::string>;

// A port inside the address wins over the argument: "h:7000" with 80 stays 7000, while "h" with 80
// becomes "h:80". A number too large for a port, as in "h:99999", gives port 0 but leaves the
// address text as it was given.
TEST(InfoServer, AddressForms) {
    const struct {
        const char* address;
        uint32_t port;
        const char* host;
        uint32_t wantPort;
        const char* wantAddress;
    } cases[] = {
        {"h:6667", 0, "h", 6667, "h:6667"},  {"h", 80, "h", 80, "h:80"},        {"h", 0, "h", 0, "h"},
        {"h:7000", 80, "h", 7000, "h:7000"}, {"h:99999", 0, "h", 0, "h:99999"}, {" h", 0, " h", 0, " h"},
    };
    for (const auto& c : cases) {
        const CInfoServer s(c.address, c.port);
        EXPECT_EQ(s.GetHost(), c.host) << c.address;
        EXPECT_EQ(s.GetPort(), c.wantPort) << c.address;
        EXPECT_EQ(s.GetAddress(), c.wantAddress) << c.address;
    }
    // Write puts a blank where the address has a colon, and Read joins the two again. Text without
    // a port is refused, not read as a host on port 0.
    std::ostringstream out;
    CInfoServer("lobby.example:6667", 0).Write(out);
    EXPECT_EQ(out.str(), "lobby.example 6667");
    std::istringstream in(out.str());
    CInfoServer back;
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.GetAddress(), "lobby.example:6667");
    std::istringstream bad("host-only");
    EXPECT_FALSE(back.Read(bad));
}

TEST(InfoServer, TableAndDefaults) {
    InfoEnv env;
    // Kinds are matched whole and are not flags to combine: 3 would be the configuration and web
    // kinds together, and 0x2002 is the web kind with a bit other than the default bit.
    EXPECT_FALSE(PT::AddServer(3, "x"));
    EXPECT_FALSE(PT::AddServer(0x2002, "x"));
    PT::InitServerTable();
    EXPECT_EQ(PT::GetDevServerMask(), 19u);
    EXPECT_EQ(Addresses(PT::eServerWebDefault), Strings{"127.0.0.1:8480"});
    PT::AddServer(PT::eServerWeb, "a");
    PT::AddServer(PT::eServerWeb, "b");
    EXPECT_EQ(PT::GetServer(PT::eServerWeb, 1).GetAddress(), "b");
    // Index 5 is past the two entries, so the first web default answers. Kind 0 has no defaults,
    // which leaves the empty record.
    EXPECT_EQ(PT::GetServer(PT::eServerWeb, 5).GetAddress(), "127.0.0.1:8480");
    EXPECT_EQ(PT::GetServer(PT::eServerNone, 0).GetAddress(), "");
    // The default kind is passed here, yet it is the live lobby list that gets filled.
    PT::UseDefaultServers(PT::eServerLobbyDefault);
    EXPECT_EQ(Addresses(PT::eServerLobby), Strings{"127.0.0.1:6667"});
    EXPECT_EQ(PT::GetLoginName(), "guest");
    // 69 additions are tried for 64 places, so the list must stop at its limit and refuse the
    // rest.
    for (size_t i = 0; i < PT::kMaxServersPerKind + 5; ++i)
        PT::AddServer(PT::eServerConfig, "c" + std::to_string(i));
    EXPECT_EQ(PT::CountServers(PT::eServerConfig), static_cast<int>(PT::kMaxServersPerKind));
    EXPECT_EQ(PT::GetDefaultPort(1), 80u);
    EXPECT_EQ(PT::GetDefaultPort(2), 6667u);

    // Start-up reads the settings, so they are written before the second InitServerTable. The
    // reset in between drops the first run's lists and flags, which would otherwise mix with the
    // new ones.
    SRegistry(std::string(), "Servers", SRegistry::kCreate).SetString("WebSite", "web.example:81");
    SRegistry(std::string(), "Debug", SRegistry::kCreate).SetDword("SimulateFirewall", 1);
    PT::ResetServerTableForTest();
    PT::InitServerTable();
    EXPECT_EQ(PT::GetDefaultWebServer().GetAddress(), "web.example:81");
    EXPECT_EQ(PT::GetServerFlags() & 1, 1u);
}

// Keeps the callbacks as text, so that a row of the table below can name the call it expects and
// no box is shown.
class RecordingParser : public PT::IConfigParser {
public:
    void OnLobbyDown() override { calls.push_back("down"); }
    void OnObsolete(const std::string& text) override { calls.push_back("obsolete " + text); }
    void OnUnknownLine(const std::string& key) override { calls.push_back("unknown " + key); }
    Strings calls;
};

TEST(InfoServer, ConfigLines) {
    InfoEnv env;
    RecordingParser parser;
    // Keys are case-sensitive, so "WWW" is an unknown key. The value "down" is a command and not a
    // host, and it ends with a code of its own.
    const struct {
        const char* key;
        const char* value;
        int code;
        const char* call;
    } cases[] = {
        {"www", "web.example:8480", 0, ""}, {"lobby", " lobby.example", 0, ""},
        {"lobby", "down", 4, "down"},       {"obsolete", "http://dl/x|1810", 3, "obsolete http://dl/x|1810"},
        {"WWW", "x", 2, "unknown WWW"},     {"motd", "", 2, "unknown motd"},
    };
    for (const auto& c : cases) {
        parser.calls.clear();
        EXPECT_EQ(PT::HandleConfigLine(&parser, c.key, c.value), c.code) << c.key;
        EXPECT_EQ(parser.calls.empty() ? "" : parser.calls[0], c.call) << c.key;
    }
    // The table is not cleared between the rows, so these lists hold what all six rows added
    // together: one web and one lobby entry. The "down" row neither added an entry nor removed the
    // one before it.
    EXPECT_EQ(Addresses(PT::eServerWeb), Strings{"web.example:8480"});
    EXPECT_EQ(Addresses(PT::eServerLobby), Strings{" lobby.example"}); // nothing is trimmed
}

TEST(InfoServer, LobbyPortsAndSavedPorts) {
    InfoEnv env;
    PT::AddServer(PT::eServerLobby, "b:7000");
    // Host b gets four further ports behind its own 7000. The second call adds nothing, because a
    // host and port already listed are not added twice.
    EXPECT_EQ(PT::AddLobbyPorts(), 4);
    EXPECT_EQ(Addresses(PT::eServerLobby), (Strings{"b:7000", "b:6667", "b:5190", "b:3000", "b:4000"}));
    EXPECT_EQ(PT::AddLobbyPorts(), 0);

    PT::ClearServers(PT::eServerLobby);
    for (const char* a : {"b:7000", "b:6667", "b:5190", "c:6667"})
        PT::AddServer(PT::eServerLobby, a);
    PT::SavePort(PT::eServerLobby, "", 5190);
    EXPECT_EQ(PT::ReadDefaultSavedPort(PT::eServerLobby), 5190u);
    PT::PreferSavedPort(PT::eServerLobby, "");
    // With 5190 saved, b:5190 moves to the front. Host c has no entry on that port and gets c:5190
    // next to it, so four entries become five. The others follow in their old order.
    EXPECT_EQ(Addresses(PT::eServerLobby), (Strings{"b:5190", "c:5190", "b:7000", "b:6667", "c:6667"}));

    // The entry that worked goes first and its port is remembered; index 0 writes nothing.
    EXPECT_TRUE(PT::PromoteServer(PT::eServerLobby, 3, ""));
    // Index 3 was b:6667 in the list above.
    EXPECT_EQ(Addresses(PT::eServerLobby)[0], "b:6667");
    EXPECT_EQ(SRegistry(std::string(), std::string(), SRegistry::kCreate).Query("KSPort", 0), 6667);
    // The value 1 is a marker: had promoting index 0 saved a port, the query below would show 6667
    // instead.
    SRegistry(std::string(), std::string(), SRegistry::kCreate).SetDword("KSPort", 1);
    EXPECT_TRUE(PT::PromoteServer(PT::eServerLobby, 0, ""));
    EXPECT_EQ(SRegistry(std::string(), std::string(), SRegistry::kCreate).Query("KSPort", 0), 1);
    EXPECT_FALSE(PT::PromoteServer(PT::eServerLobby, 99, ""));
    EXPECT_EQ(PT::GetPortValueName(PT::eServerWeb), "KSPort_w");
    EXPECT_EQ(PT::GetPortValueName(PT::eServerConfig), "KSPort_c");
}

// The configuration file as the web service serves it: a table of answers.
TEST(InfoServer, FetchConfigAgainstTheWebService) {
    InfoEnv env;
    // A line that ends the reading keeps what came before it: "down" leaves w but never reaches
    // lobby:l, and "unknown" stops at its first line with both lists empty. An empty file still
    // counts as an answer and empties the lists, while a missing one leaves them alone.
    const struct {
        const char* name;
        const char* file; // null: the service has no configuration (404)
        int code;
        Strings web;
        Strings lobby;
        size_t boxes;
    } cases[] = {
        {"good", "www:web.example\nlobby:b:7000\n", 0, {"web.example"}, {"b:7000"}, 0},
        {"crlf", "www:w\r\n\r\nlobby:l\r\n", 0, {"w"}, {"l"}, 0},
        {"down", "www:w\nlobby:down\nlobby:l\n", 4, {"w"}, {}, 1},
        {"obsolete", "obsolete:http://dl.example/orbhold.tgz|1810\nwww:w\nlobby:l\n", 3, {}, {}, 1},
        {"unknown", "banner:hello\nwww:w\nlobby:l\n", 2, {}, {}, 0},
        {"only-www", "www:w\n", 0, {"w"}, {}, 0},
        {"empty", "", 0, {}, {}, 0},
        {"missing", nullptr, 1, {"keep"}, {"keep"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        orbtest::WebServiceRun web(env.Root(c.name, c.file), "");
        ASSERT_TRUE(web.Started());
        PT::ClearServers(PT::eServerWeb);
        PT::ClearServers(PT::eServerLobby);
        // The "keep" entries show whether the fetch cleared the lists.
        PT::AddServer(PT::eServerWeb, "keep");
        PT::AddServer(PT::eServerLobby, "keep");
        // The presenter outlives the rows, so its boxes are cleared to count one row's alone.
        env.Presenter().Clear();
        EXPECT_EQ(PT::FetchConfig(CInfoServer(web.Address(), 0), 20, 1), c.code);
        EXPECT_EQ(Addresses(PT::eServerWeb), c.web);
        EXPECT_EQ(Addresses(PT::eServerLobby), c.lobby);
        EXPECT_EQ(env.Presenter().Boxes().size(), c.boxes);
    }
}

TEST(InfoServer, FetchSendsItsQuery) {
    InfoEnv env;
    orbtest::WebServiceRun web(env.Root("q", "www:w\nlobby:l\n"), "");
    ASSERT_TRUE(web.Started());
    // The second file differs in content, so the list read shows which of the two was asked for
    // once flag 1 is set.
    orbtest::WriteFile(env / "q/config/servers.fw", "www:fw\nlobby:fw\n");
    PT::SetDevServerMask(19);
    // Sent unencoded, this login would end at the ampersand and add a pass parameter of its own to
    // the query.
    PT::SetLoginName("bo b&pass=x");
    EXPECT_EQ(PT::FetchConfig(CInfoServer(web.Address(), 0), 20, 0), 0);
    PT::SetServerFlags(1);
    EXPECT_EQ(PT::FetchConfig(CInfoServer(web.Address(), 0), 20, 0), 0);
    EXPECT_EQ(Addresses(PT::eServerWeb), Strings{"fw"});
    // The service is stopped first, so its log no longer changes while it is searched.
    web.Process().Stop();
    const std::string log = web.LogText();
    EXPECT_NE(log.find("GET /config/servers?dev=19&login=bo%20b%26pass%3Dx&randSeed="), std::string::npos)
        << log;
    EXPECT_NE(log.find("GET /config/servers.fw?dev=19&"), std::string::npos) << log;
}

TEST(InfoServer, ReadConfigFailsOverToTheNextSite) {
    InfoEnv env;
    orbtest::WebServiceRun web(env.Root("second", "www:w2\nlobby:l2:7000\n"), "");
    ASSERT_TRUE(web.Started());
    // The order matters: the dead site is registered first, so the answer can only come from
    // moving on to the second.
    PT::AddServer(PT::eServerConfigDefault, DeadAddress());
    PT::AddServer(PT::eServerConfigDefault, web.Address());
    EXPECT_TRUE(PT::ReadConfig());
    EXPECT_TRUE(PT::IsConfigRead());
    EXPECT_EQ(Addresses(PT::eServerWeb), Strings{"w2"});
    // l2:7000 and the four further lobby ports make five, so ReadConfig also extends the lobby
    // list.
    EXPECT_EQ(Addresses(PT::eServerLobby).size(), 5u);
    EXPECT_TRUE(env.Presenter().Boxes().empty());
    // With the service gone a new fetch would fail, so a true answer must come from the remembered
    // read.
    web.Process().Stop();
    EXPECT_TRUE(PT::ReadConfig()); // read once: no second fetch
}

TEST(InfoServer, ReadConfigFallsBackToDefaults) {
    InfoEnv env;
    PT::InitServerTable();
    // The built-in site gives way to a dead address, so that the fetch fails whatever runs on this
    // machine.
    PT::ClearServers(PT::eServerConfigDefault);
    PT::AddServer(PT::eServerConfigDefault, DeadAddress());
    // Retry once, then Ignore: the defaults are taken and the answer is that they may be used.
    env.Presenter().Script({plat::IDRETRY, plat::IDIGNORE});
    EXPECT_TRUE(PT::ReadConfig());
    ASSERT_EQ(env.Presenter().Boxes().size(), 2u);
    EXPECT_EQ(env.Presenter().Boxes()[0].style, plat::MB_ABORTRETRYIGNORE);
    EXPECT_EQ(Addresses(PT::eServerWeb), Strings{"127.0.0.1:8480"});
    EXPECT_EQ(Addresses(PT::eServerLobby)[0], "127.0.0.1:6667");
    EXPECT_TRUE(PT::ReadConfig());

    // Taking the defaults counts as read, and ReadConfig would answer true at once without this
    // reset.
    PT::ResetServerTableForTest();
    PT::InitServerTable();
    PT::ClearServers(PT::eServerConfigDefault);
    PT::AddServer(PT::eServerConfigDefault, DeadAddress());
    env.Presenter().Script({plat::IDABORT});
    EXPECT_FALSE(PT::ReadConfig());
    EXPECT_EQ(PT::CountServers(PT::eServerLobby), 0);

    // A file without lobby lines is no usable answer, and no default is taken either.
    orbtest::WebServiceRun web(env.Root("nolobby", "www:w\n"), "");
    ASSERT_TRUE(web.Started());
    // No reset is needed here, since the aborted read left the read flag clear.
    PT::ClearServers(PT::eServerConfigDefault);
    PT::AddServer(PT::eServerConfigDefault, web.Address());
    // FetchConfig answers eConfigOk for such a file, as the "only-www" row shows. ReadConfig asks
    // for more: at least one lobby server.
    EXPECT_FALSE(PT::ReadConfig());
    EXPECT_FALSE(PT::IsConfigRead());
}

TEST(InfoServer, SilentSiteTimesOut) {
    InfoEnv env;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    // The port stays 0, so the system picks a free one and getsockname tells which. The socket
    // listens but never accepts: the system completes the connection by itself and no byte is ever
    // sent back.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::listen(fd, 4);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    orbtest::LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    // 3 time units of 100 ms: the connection is made, then nothing arrives.
    EXPECT_EQ(PT::FetchConfig(CInfoServer("127.0.0.1", ntohs(addr.sin_port)), 3, 1), PT::eConfigNoSite);
    const auto took = std::chrono::steady_clock::now() - start;
    // The full wait is 300 ms; the bound is lower to leave room for timer differences.
    EXPECT_GE(took, std::chrono::milliseconds(250));
    // The request waited the time-out of its three units, and gave up by it.
    const std::string text = log.Text();
    EXPECT_NE(text.find("Set CInternetSession connect timeout to 300"), std::string::npos) << text;
    EXPECT_NE(text.find("Set CInternetSession receive timeout to 300"), std::string::npos) << text;
    EXPECT_NE(text.find("Set CInternetSession retries to 1"), std::string::npos) << text;
    // The reason is the transfer's own (its connection time-out covers the TLS handshake) or the wait's.
    const size_t failed = text.find("returned 0! ");
    ASSERT_NE(failed, std::string::npos) << text;
    // The reason runs to the end of its line. Its wording depends on which timer ends the request
    // first, hence the three spellings accepted below.
    const std::string reason = text.substr(failed, text.find('\n', failed) - failed);
    EXPECT_TRUE(reason.find("timeout") != std::string::npos || reason.find("time-out") != std::string::npos ||
                reason.find("timed out") != std::string::npos)
        << reason;
    ::close(fd);
}

TEST(InfoServer, UpgradePrompt) {
    InfoEnv env;
    // With a null parser the program's own one acts, so a real box appears. The number 1810 reads
    // as 1, 81 and 0, giving 1.81.0.
    PT::HandleConfigLine(nullptr, "obsolete", "HTTP://dl.example/new.tgz|1810");
    ASSERT_EQ(env.Presenter().Boxes().size(), 1u);
    EXPECT_EQ(env.Presenter().Boxes()[0].text,
              "Version 1.81.0 of Orbhold is now available. You must upgrade to play. Download now?");
    EXPECT_TRUE(env.Opened().empty()); // No

    env.Presenter().Script({plat::IDYES});
    // "soon" is no version number, so the prompt falls back to a text without one. The scheme is
    // opened in lower case.
    PT::HandleConfigLine(nullptr, "obsolete", "HTTP://dl.example/new.tgz|soon");
    ASSERT_EQ(env.Opened().size(), 1u);
    EXPECT_EQ(env.Opened()[0].first, "http://dl.example/new.tgz");
    EXPECT_EQ(env.Presenter().Boxes()[1].text.rfind("A new version of Orbhold", 0), 0u);
    // One box came from the first call and two from this one: the prompt and another after Yes.
    EXPECT_EQ(env.Presenter().Boxes().size(), 3u);
}

} // namespace
