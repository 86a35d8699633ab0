#include "servers/web/web_service.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "orb_test_paths.h"
#include "platform/core/sanitizer_testing.h"
#include "platform/core/text_lines.h"
#include "platform/net/http.h"
#include "platform/net/tls_wire_testing.h"
#include "pombrel/ptinfoservice/web_service_testing.h"
#include "servers/accounts/account_store.h"
#include "servers/accounts/store_testing.h"

namespace {

using orbtest::WebServiceRun;
using orbtest::WriteFile;

// Tests that refuse on purpose many times from one address must not be slowed down by it.
const std::vector<std::string> kNoBrake = {"--free-failures", "1000"};

// A client that checks the service's certificate against the test authority.
std::unique_ptr<httplib::SSLClient> Client(int port, const std::string& caFile = orbtest::TestTls().caFile) {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    client->set_ca_cert_path(caFile.c_str());
    client->enable_server_certificate_verification(true);
    return client;
}

// The card site's token for the password, as the client asks for it; the site's "!" line when refused.
std::string TokenFor(int port, const std::string& player, const std::string& password) {
    auto res = Client(port)->Post("/config/Orbhold/token",
                                  "player=" + plat::PercentEncode(player) +
                                      "&password=" + plat::PercentEncode(password),
                                  "application/x-www-form-urlencoded");
    if (!res)
        return "no answer";
    const std::string head = "** token\r\n";
    if (res->body.rfind(head, 0) != 0)
        return res->body;
    return res->body.substr(head.size(), res->body.find(' ', head.size()) - head.size());
}

class WebServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "orbweb-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        root = templ;
        orbtest::WriteFile(root + "/config/cards/data.txt", "cards\n");
        orbtest::WriteFile(root + "/urls.txt", "HelpLogin https://help.example/login\n");
        orbsrv::AccountStore store;
        ASSERT_TRUE(store.Open(root + "/accounts.db"));
        store.SetHashCost({1, 1024, 1});
        ASSERT_TRUE(store.Add("bob", "pw-bob"));
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Sends raw bytes inside TLS and answers the status line of the reply.
    static std::string Raw(int port, const std::string& request) {
        orbtest::TlsWire wire;
        if (!wire.Connect(port))
            return "no connection: " + wire.Error();
        wire.Send(request);
        std::string reply;
        for (size_t before = 0; reply.find("\r\n") == std::string::npos; before = reply.size())
            if (!wire.Receive(reply, 3000) || reply.size() == before)
                break;
        return reply.substr(0, reply.find("\r\n"));
    }

    struct Case {
        std::string path;
        int status;
        std::string body; // checked when not empty
    };
    static void ExpectAnswers(int port, const std::vector<Case>& cases) {
        auto client = Client(port);
        for (const Case& c : cases) {
            auto res = client->Get(c.path.c_str());
            ASSERT_TRUE(res) << c.path;
            EXPECT_EQ(res->status, c.status) << c.path;
            if (!c.body.empty()) {
                EXPECT_EQ(res->body, c.body) << c.path;
            }
        }
    }

    std::string root;
};

TEST_F(WebServiceTest, ServesConfigurationDocumentsAndLinks) {
    WebServiceRun web(root, root + "/accounts.db", {"--www", "w.example:8480", "--lobby", "l.example:6667"});
    ASSERT_TRUE(web.Started());
    auto client = Client(web.Port());
    const std::vector<Case> cases = {
        {"/config/servers?dev=19&randSeed=4", 200, "www:w.example:8480\nlobby:l.example:6667\n"},
        {"/config/servers.fw", 200, "www:w.example:8480\nlobby:l.example:6667\n"},
        {"/config/cards/data.txt", 200, "cards\n"},
        {"/config/cards/data.txt?player=bob&pass=pw-bob&key=k", 200, "cards\n"},
        {"/config/cards/data.txt?player=bob&pass=wrong", 403, ""},
        {"/config/cards/data.txt?player=bob", 403, ""},
        {"/config/cards/none.txt", 404, ""},
        {"/config/cards/../../accounts.db", 400, ""},
        {"/config/.hidden/..", 400, ""},
        {"/config/a%2F..%2F..%2Faccounts.db", 400, ""},
        {"/config/Orbhold/urls?HelpLogin&login=bob", 302, ""},
        {"/config/Orbhold/urls?Unknown&login=bob", 404, ""},
        {"/elsewhere", 404, ""},
    };
    ExpectAnswers(web.Port(), cases);
    auto link = client->Get("/config/Orbhold/urls?HelpLogin&login=bob");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->get_header_value("Location"), "https://help.example/login");
    auto post = client->Post("/config/servers", "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_GE(post->status, 400);
    EXPECT_LT(post->status, 500);
    web.Process().Stop();
    const std::string log = web.LogText();
    EXPECT_EQ(log.find("pw-bob"), std::string::npos);
    EXPECT_NE(log.find("pass=***&key=***"), std::string::npos);
}

// The site the project ships (data/web): every link the client opens redirects to a page of the same site
// by its path, so that it keeps the scheme and the port the client came by, and that page answers; every
// help page is there, and every page it links to answers too.
TEST_F(WebServiceTest, TheShippedLinksAndHelpPagesAnswer) {
    // A copy, so that the service's own log stays out of the source tree.
    const std::string site = root + "/site";
    std::filesystem::copy(std::string(ORB_SOURCE_DIR) + "/data/web", site,
                          std::filesystem::copy_options::recursive);
    WebServiceRun web(site, root + "/accounts.db", {});
    ASSERT_TRUE(web.Started());
    auto client = Client(web.Port());
    const std::vector<std::string> links = {
        "BuyCards",      "Trading",           "HelpContents",   "HelpKestrane", "HelpLogin",
        "CreateAccount", "HelpTargetRecruit", "HelpChooseMana", "HelpGamePlay", "HelpRemCards"};
    std::set<std::string> pages;
    for (const std::string& name : links) {
        SCOPED_TRACE(name);
        auto res = client->Get(("/config/Orbhold/urls?" + name + "&login=bob").c_str());
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 302);
        const std::string target = res->get_header_value("Location");
        EXPECT_EQ(target.rfind("/config/", 0), 0u) << target;
        pages.insert(target.substr(0, target.find('#')));
    }
    // The help pages: how to play, the mana kinds, the phases of a turn, the card houses, the terrains, and
    // their contents.
    for (const char* help : {"index.htm", "play.htm", "mana.htm", "phases.htm", "houses.htm", "terrain.htm"})
        pages.insert(std::string("/config/help/") + help);
    std::set<std::string> seen;
    while (!pages.empty()) {
        const std::string page = *pages.begin();
        pages.erase(pages.begin());
        if (!seen.insert(page).second)
            continue;
        SCOPED_TRACE(page);
        auto res = client->Get(page.c_str());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        if (page.size() < 4 || page.compare(page.size() - 4, 4, ".htm") != 0)
            continue;
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
        EXPECT_NE(res->body.find("<h1>"), std::string::npos);
        const std::string folder = page.substr(0, page.rfind('/') + 1);
        const std::regex href(R"(href="([^"#]*)(#[^"]*)?")");
        for (std::sregex_iterator it(res->body.begin(), res->body.end(), href), end; it != end; ++it) {
            const std::string to = (*it)[1].str();
            EXPECT_EQ(to.find(':'), std::string::npos) << "a link off the site: " << to;
            if (!to.empty())
                pages.insert(folder + to);
        }
    }
    EXPECT_GE(seen.size(), 8u);
}

// The card site answers from the store's collections and the authored costs, checked against the tokens the
// store issued.
TEST_F(WebServiceTest, CollectionsAndCosts) {
    std::string bob, cleo;
    {
        orbsrv::AccountStore store;
        ASSERT_TRUE(store.Open(root + "/accounts.db"));
        ASSERT_TRUE(store.SetCardCount("bob", 300, 2));
        ASSERT_TRUE(store.SetCardCount("bob", 12, 1));
        ASSERT_TRUE(store.Add("cleo", "pw-cleo"));
        bob = store.IssueCardToken("bob", 3600, std::time(nullptr));
        cleo = store.IssueCardToken("cleo", 3600, std::time(nullptr));
        ASSERT_TRUE(store.SetDisabled("cleo", true));
    }
    orbtest::WriteFile(root + "/costs.txt",
                       "# authored\n12:2:1:1:2\n\n300:0:3:4:1  # late\r\n**:1\n!x:1\n7\n");
    std::vector<std::string> args = {"--costs", root + "/costs.txt"};
    args.insert(args.end(), kNoBrake.begin(), kNoBrake.end());
    WebServiceRun web(root, root + "/accounts.db", args);
    ASSERT_TRUE(web.Started());
    auto client = Client(web.Port());
    ASSERT_EQ(bob.size(), 64u);
    const std::string refused = "!Unknown player or wrong password.\r\n";
    ExpectAnswers(web.Port(),
                  {
                      {"/config/Orbhold/coll?player=bob&pass=" + bob + "&key=77&realm=Vale%20of%20Ash", 200,
                       "** collection\r\n12,1\r\n300,2\r\n**\r\n"},
                      {"/config/Orbhold/coll?player=BOB&pass=" + bob + "&key=1", 200,
                       "** collection\r\n12,1\r\n300,2\r\n**\r\n"},
                      {"/config/Orbhold/costs?player=bob&pass=" + bob + "&key=3", 200,
                       "** costs\r\n12:2:1:1:2\r\n300:0:3:4:1\r\n**\r\n"},
                      {"/config/Orbhold/coll?player=bob&pass=pw-bob&key=1", 200, refused},
                      {"/config/Orbhold/coll?player=bob&pass=" + cleo, 200, refused},
                      {"/config/Orbhold/coll?player=bob", 200, refused},
                      {"/config/Orbhold/costs?pass=" + bob, 200, refused},
                      {"/config/Orbhold/coll?player=cleo&pass=" + cleo, 200, refused},
                      {"/config/Orbhold/coll?player=nobody&pass=" + bob, 200, refused},
                      {"/config/Other/coll?player=bob&pass=" + bob, 404, ""},
                  });
    std::filesystem::remove(root + "/costs.txt");
    auto none = client->Get(("/config/Orbhold/costs?player=bob&pass=" + bob).c_str());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->body, "!No spell costs on this site.\r\n");
    web.Process().Stop();
    const std::string log = web.LogText();
    EXPECT_EQ(log.find("pass=" + bob), std::string::npos) << log;
    EXPECT_NE(log.find("costs: skipped line: **:1"), std::string::npos) << log;
}

// A login is a query value: whatever it holds, it is compared as a whole, never read as SQL, a pattern or a
// path, and every such request gets the one refusal while the real account keeps its collection.
TEST_F(WebServiceTest, CardRequestsForHostileLoginsAreRefused) {
    {
        orbsrv::AccountStore store;
        ASSERT_TRUE(store.Open(root + "/accounts.db"));
        ASSERT_TRUE(store.SetCardCount("bob", 12, 1));
    }
    WebServiceRun web(root, root + "/accounts.db", kNoBrake);
    ASSERT_TRUE(web.Started());
    const std::string bob = TokenFor(web.Port(), "bob", "pw-bob");
    ASSERT_EQ(bob.size(), 64u) << bob;
    const std::string refused = "!Unknown player or wrong password.\r\n";
    const std::string logins[] = {"bob' OR '1'='1",
                                  "bob'--",
                                  "x' UNION SELECT card_hash FROM accounts--",
                                  "bob; DROP TABLE collections",
                                  "%",
                                  "b_b",
                                  "bo*",
                                  "../bob",
                                  "config/../bob",
                                  std::string("bob\0x", 5),
                                  "bob ",
                                  " bob",
                                  "bob\r\nX-Injected: 1",
                                  "bob\n",
                                  std::string(400, 'b'),
                                  ""};
    std::vector<Case> cases;
    for (const std::string& login : logins)
        cases.push_back(
            {"/config/Orbhold/coll?player=" + plat::PercentEncode(login) + "&pass=" + bob, 200, refused});
    cases.push_back({"/config/Orbhold/coll?player=bob&pass=" + bob, 200, "** collection\r\n12,1\r\n**\r\n"});
    ExpectAnswers(web.Port(), cases);
    EXPECT_TRUE(web.Process().IsRunning());
    {
        orbsrv::AccountStore store;
        ASSERT_TRUE(store.Open(root + "/accounts.db"));
        EXPECT_EQ(store.Collection("bob"), (std::vector<std::pair<int, int>>{{12, 1}}));
        EXPECT_EQ(store.CheckCardToken("bob", bob, std::time(nullptr)), orbsrv::CheckResult::Ok);
    }
}

#if defined(ORB_SAMPLE_HOME) && defined(ORB_SAMPLE_DATA)
// The sample accounts as the servers script makes them: each is served the collection the build cached for
// it, byte for byte, so the sample decks built from the cached copy check out against the served one.
TEST_F(WebServiceTest, SampleAccountsGetTheCollectionsTheBuildCached) {
    const auto rows = [](const std::string& name) {
        std::vector<std::vector<std::string>> out;
        std::ifstream in(std::string(ORB_SAMPLE_DATA) + "/" + name);
        for (std::string line; plat::ReadLine(in, line);) {
            std::istringstream words(line);
            std::vector<std::string> row;
            for (std::string word; words >> word;)
                row.push_back(word);
            if (!row.empty() && row[0][0] != '#')
                out.push_back(row);
        }
        return out;
    };
    const auto accounts = rows("sample-accounts.txt");
    ASSERT_GE(accounts.size(), 2u);
    {
        orbsrv::AccountStore store;
        ASSERT_TRUE(store.Open(root + "/samples.db"));
        store.SetHashCost({1, 1024, 1});
        for (const auto& row : accounts)
            ASSERT_TRUE(store.Add(row.at(0), row.at(1)));
        for (const auto& row : rows("sample-collections.txt"))
            ASSERT_TRUE(store.SetCardCount(row.at(0), std::stoi(row.at(1)), std::stoi(row.at(2))));
    }
    WebServiceRun web(root, root + "/samples.db");
    ASSERT_TRUE(web.Started());
    auto client = Client(web.Port());
    for (const auto& row : accounts) {
        SCOPED_TRACE(row[0]);
        const std::string token = TokenFor(web.Port(), row[0], row[1]);
        auto res = client->Get(("/config/Orbhold/coll?player=" + row[0] + "&pass=" + token).c_str());
        ASSERT_TRUE(res);
        EXPECT_GT(res->body.size(), std::string("** collection\r\n**\r\n").size());
        EXPECT_EQ(res->body, orbtest::ReadFile(std::string(ORB_SAMPLE_HOME) + "/Cache/" + row[0] + ".dacl"));
    }
}
#endif

TEST_F(WebServiceTest, RefusesBadRequestsAndStaysUp) {
    WebServiceRun web(root, "", kNoBrake);
    ASSERT_TRUE(web.Started());
    const struct {
        std::string request;
        const char* status;
    } cases[] = {
        {"GARBAGE\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"GET /config/servers HTTP/9.9\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"GET /" + std::string(20000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 414 URI Too Long"},
        {"BREW /config/servers HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {std::string("GET /config/\0x HTTP/1.1\r\n\r\n", 27), "HTTP/1.1 400 Bad Request"},
        {"GET /config/x?player=bob&pass=a HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 403 Forbidden"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Raw(web.Port(), c.request), c.status) << c.request.substr(0, 40);
    EXPECT_TRUE(web.Process().IsRunning());
    // No configuration at all: 404, never an empty success.
    EXPECT_EQ(Raw(web.Port(), "GET /config/servers HTTP/1.1\r\nHost: x\r\n\r\n"), "HTTP/1.1 404 Not Found");
}

// The statuses of the answers in what a connection received, each answer skipped by its length.
std::vector<int> StatusesIn(const std::string& received) {
    std::vector<int> statuses;
    size_t at = 0;
    while (received.compare(at, 9, "HTTP/1.1 ") == 0) {
        statuses.push_back(std::atoi(received.c_str() + at + 9));
        const size_t head = received.find("\r\n\r\n", at);
        if (head == std::string::npos)
            break;
        size_t length = 0;
        const size_t field = received.find("Content-Length: ", at);
        if (field != std::string::npos && field < head)
            length = std::strtoul(received.c_str() + field + 16, nullptr, 10);
        at = head + 4 + length;
    }
    return statuses;
}

// A request whose length a proxy in front could read otherwise than the service does is refused with 400,
// and the connection ends there: what follows it on the connection (another request, as a proxy would
// take it) is never answered.
TEST_F(WebServiceTest, RequestsOfDoubtfulLengthEndTheirConnection) {
    WebServiceRun web(root, root + "/accounts.db", kNoBrake);
    ASSERT_TRUE(web.Started());
    const std::string form = "player=bob&password=pw-bob";
    const std::string next = "GET /config/cards/data.txt HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string post = "POST /config/Orbhold/token HTTP/1.1\r\nHost: x\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\n";
    const auto length = [](const std::string& body) { return std::to_string(body.size()); };
    char chunk[16];
    std::snprintf(chunk, sizeof chunk, "%zx", form.size());
    const struct {
        const char* what;
        std::string bytes;
        std::vector<int> statuses;
    } cases[] = {
        {"a sound form, then a request",
         post + "Content-Length: " + length(form) + "\r\n\r\n" + form +
             "GET /config/cards/data.txt HTTP/1.1\r\nHost: x\r\nConnection: "
             "close\r\n\r\n",
         {200, 200}},
        {"two lengths",
         post + "Content-Length: 0\r\nContent-Length: " + length(next) + "\r\n\r\n" + next + next,
         {400}},
        {"a list of lengths", post + "Content-Length: 0, " + length(next) + "\r\n\r\n" + next + next, {400}},
        {"a length with more than digits",
         post + "Content-Length: " + length(form) + "abc\r\n\r\n" + form + next,
         {400}},
        {"a blank before the colon",
         post + "Content-Length: 5\r\nTransfer-Encoding : chunked\r\n\r\n0\r\n\r\n" + next,
         {400}},
        {"chunks",
         post + "Transfer-Encoding: chunked\r\n\r\n" + chunk + "\r\n" + form + "\r\n0\r\n\r\n" + next,
         {400}},
        {"a form without its length", post + "\r\n" + form + next, {400}},
        {"a body on a GET",
         "GET /config/cards/data.txt HTTP/1.1\r\nHost: x\r\nContent-Length: " + length(next) + "\r\n\r\n" +
             next + next,
         {400}},
        {"a header line without its CR",
         "GET /config/cards/data.txt HTTP/1.1\r\nHost: x\nX-A: 1\r\n\r\n" + next,
         {400}},
        {"a folded header line",
         "GET /config/cards/data.txt HTTP/1.1\r\nHost: x\r\nX-A: 1\r\n folded\r\n\r\n" + next,
         {400}},
        {"a request line the parser cannot read", "GARBAGE\r\n\r\n" + next, {400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        orbtest::TlsWire wire;
        ASSERT_TRUE(wire.Connect(web.Port())) << wire.Error();
        ASSERT_TRUE(wire.Send(c.bytes));
        // Until the service ends the connection (the time-out only stops a service that hangs).
        std::string received;
        for (size_t before = 0; wire.Receive(received, 15000) && received.size() > before;)
            before = received.size();
        EXPECT_EQ(StatusesIn(received), c.statuses) << received;
    }
    EXPECT_TRUE(web.Process().IsRunning());
}

TEST_F(WebServiceTest, BadStartsEndWithAnError) {
    using orbtest::RunTool;
    const orbtest::TestCertificates& tls = orbtest::TestTls();
    const std::vector<std::string> cert = {"--cert", tls.server.certFile, "--key", tls.server.keyFile};
    auto run = [&](std::vector<std::string> args, bool withCert = true) {
        if (withCert)
            args.insert(args.end(), cert.begin(), cert.end());
        return RunTool(ORB_WEB_SERVICE, args);
    };
    EXPECT_EQ(run({"--port", "1"}).exitCode, 2);
    std::filesystem::create_directories(root + "/dir.db");
    const orbtest::ToolResult store = run({"--root", root, "--accounts", root + "/dir.db", "--port", "1"});
    EXPECT_EQ(store.exitCode, 1);
    EXPECT_NE(store.output.find("account store"), std::string::npos) << store.output;
    // HTTPS only: no certificate, or one that does not go with its key, is no service.
    const orbtest::ToolResult plain = run({"--root", root, "--port", "1"}, false);
    EXPECT_EQ(plain.exitCode, 1);
    EXPECT_NE(plain.output.find("--cert"), std::string::npos) << plain.output;
    const orbtest::ToolResult mismatched =
        run({"--root", root, "--port", "1", "--cert", tls.server.certFile, "--key", tls.selfSigned.keyFile},
            false);
    EXPECT_EQ(mismatched.exitCode, 1);
    EXPECT_NE(mismatched.output.find("cannot use the certificate"), std::string::npos) << mismatched.output;
    EXPECT_EQ(
        run({"--root", root, "--port", "1", "--cert", root + "/none.pem", "--key", tls.server.keyFile}, false)
            .exitCode,
        1);
    // A port that is taken.
    WebServiceRun first(root, "");
    ASSERT_TRUE(first.Started());
    EXPECT_EQ(run({"--root", root, "--port", std::to_string(first.Port())}).exitCode, 1);
}

// Nothing is served but over TLS, with the certificate the clients check: a plain request gets no HTTP
// answer, and a client that trusts another authority gets nothing at all.
TEST_F(WebServiceTest, OnlyTlsWithTheTrustedCertificate) {
    WebServiceRun web(root, root + "/accounts.db");
    ASSERT_TRUE(web.Started());
    const int fd = orbtest::ConnectLoopback(web.Port());
    ASSERT_GE(fd, 0);
    const std::string request = "GET /config/servers HTTP/1.1\r\nHost: x\r\n\r\n";
    ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    timeval wait{3, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char reply[64] = {};
    const ssize_t n = ::recv(fd, reply, sizeof reply - 1, 0);
    ::close(fd);
    EXPECT_EQ(std::string(reply, n > 0 ? static_cast<size_t>(n) : 0u).find("HTTP/"), std::string::npos);

    EXPECT_FALSE(Client(web.Port(), orbtest::TestTls().otherCaFile)->Get("/config/cards/data.txt"));
    orbtest::TlsWire stranger;
    EXPECT_FALSE(stranger.Connect(web.Port(), orbtest::TestTls().otherCaFile));
    EXPECT_TRUE(web.Process().IsRunning());
    auto trusted = Client(web.Port())->Get("/config/cards/data.txt");
    ASSERT_TRUE(trusted);
    EXPECT_EQ(trusted->body, "cards\n");
}

// The card site's secret is a token the site issued for the password: the password itself, the old small
// hash, a neighbour of a token, another account's token or a token of the wrong form are all refused, and the
// password travels only in a POSTed form.
TEST_F(WebServiceTest, CardSiteTakesOnlyTheTokensItIssued) {
    {
        orbsrv::AccountStore store;
        ASSERT_TRUE(store.Open(root + "/accounts.db"));
        store.SetHashCost({1, 1024, 1});
        ASSERT_TRUE(store.Add("dora", "pw-dora"));
        ASSERT_TRUE(store.SetCardCount("bob", 12, 1));
    }
    WebServiceRun web(root, root + "/accounts.db", kNoBrake);
    ASSERT_TRUE(web.Started());
    const std::string refused = "!Unknown player or wrong password.\r\n";
    EXPECT_EQ(TokenFor(web.Port(), "bob", "wrong"), refused);
    EXPECT_EQ(TokenFor(web.Port(), "BOB", "PW-BOB"), refused); // the password's case counts
    EXPECT_EQ(TokenFor(web.Port(), "nobody", "pw-bob"), refused);
    const std::string bob = TokenFor(web.Port(), "Bob", "pw-bob");
    const std::string dora = TokenFor(web.Port(), "dora", "pw-dora");
    ASSERT_EQ(bob.size(), 64u) << bob;
    ASSERT_EQ(bob.find_first_not_of("0123456789abcdef"), std::string::npos) << bob;
    EXPECT_NE(TokenFor(web.Port(), "bob", "pw-bob"), bob); // every exchange a fresh token

    std::string neighbour = bob;
    neighbour.back() = neighbour.back() == '0' ? '1' : '0';
    std::string upper = bob;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string secrets[] = {
        "pw-bob",
        std::to_string(orbsrv::CardHashOf("pw-bob", orbsrv::CardHash())),
        neighbour,
        bob.substr(0, 63),
        bob + "0",
        upper == bob ? bob + "x" : upper,
        dora,
        "",
        std::string(64, '0'),
    };
    std::vector<Case> cases;
    for (const std::string& secret : secrets)
        cases.push_back(
            {"/config/Orbhold/coll?player=bob&pass=" + plat::PercentEncode(secret), 200, refused});
    cases.push_back({"/config/Orbhold/coll?player=bob&pass=" + bob, 200, "** collection\r\n12,1\r\n**\r\n"});
    cases.push_back({"/config/Orbhold/coll?player=BOB&pass=" + bob, 200, "** collection\r\n12,1\r\n**\r\n"});
    cases.push_back({"/config/Orbhold/coll?player=dora&pass=" + dora, 200, "** collection\r\n**\r\n"});
    ExpectAnswers(web.Port(), cases);

    // The token exchange takes its form from the body only.
    auto client = Client(web.Port());
    auto inQuery = client->Post("/config/Orbhold/token?player=bob&password=pw-bob", "", "text/plain");
    ASSERT_TRUE(inQuery);
    EXPECT_EQ(inQuery->status, 400);
    auto got = client->Get("/config/Orbhold/token?player=bob&password=pw-bob");
    ASSERT_TRUE(got);
    EXPECT_NE(got->body.substr(0, 8), "** token");
    auto other = client->Post("/config/Other/token", "player=bob&password=pw-bob",
                              "application/x-www-form-urlencoded");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404);

    web.Process().Stop();
    const std::string log = web.LogText();
    for (const std::string& secret : {std::string("pw-bob"), std::string("pw-dora"), bob, dora})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\n" << log;
    EXPECT_NE(log.find("POST /config/Orbhold/token 200"), std::string::npos) << log;
}

// Failed secrets from one address shut it out for a while, the good ones too, on every route that checks a
// secret; the answer says how long.
TEST_F(WebServiceTest, RepeatedFailuresAreSlowed) {
    std::string bob;
    {
        orbsrv::AccountStore store;
        ASSERT_TRUE(store.Open(root + "/accounts.db"));
        bob = store.IssueCardToken("bob", 3600, std::time(nullptr));
    }
    WebServiceRun web(root, root + "/accounts.db", {"--free-failures", "3", "--failure-wait-ms", "60000"});
    ASSERT_TRUE(web.Started());
    const std::string refused = "!Unknown player or wrong password.\r\n";
    const std::string good = "/config/Orbhold/coll?player=bob&pass=" + bob;
    // A success clears the count: the failures before it are forgotten.
    ExpectAnswers(web.Port(), {{"/config/Orbhold/coll?player=bob&pass=1", 200, refused},
                               {"/config/Orbhold/coll?player=bob&pass=2", 200, refused},
                               {"/config/Orbhold/coll?player=bob&pass=3", 200, refused},
                               {good, 200, "** collection\r\n**\r\n"},
                               {"/config/Orbhold/coll?player=bob&pass=4", 200, refused},
                               {"/config/Orbhold/coll?player=bob&pass=5", 200, refused},
                               {"/config/Orbhold/coll?player=bob&pass=6", 200, refused},
                               {"/config/Orbhold/coll?player=bob&pass=7", 200, refused}});
    const std::string slowed = "!Too many failed attempts from your address. Try again in 60 seconds.\r\n";
    auto client = Client(web.Port());
    for (int i = 0; i < 3; ++i) {
        auto again = client->Get(good.c_str());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->body, slowed) << i;
    }
    EXPECT_EQ(TokenFor(web.Port(), "bob", "pw-bob"), slowed);
    auto document = client->Get("/config/cards/data.txt?player=bob&pass=pw-bob");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->status, 429);
    // Requests that carry no secret are not slowed.
    auto plain = client->Get("/config/cards/data.txt");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 200);
}

// A client from one of the loopback addresses (127.0.0.2, ...), as another machine would be.
std::unique_ptr<httplib::SSLClient> ClientFrom(int port, const std::string& from) {
    auto client = Client(port);
    client->set_interface(from.c_str());
    return client;
}

// The token exchange's answer to the form from the client: its first line.
std::string TokenLine(httplib::SSLClient& client, const std::string& player, const std::string& password) {
    auto res = client.Post("/config/Orbhold/token", "player=" + player + "&password=" + password,
                           "application/x-www-form-urlencoded");
    if (!res)
        return "no answer";
    return res->body.substr(0, res->body.find("\r\n"));
}

// A stranger on another address who knows only a player's login (his nick in the lobby) tries passwords for
// it, and takes a token of his own account after every four to clear his address's failures: the player's
// right password from his own address goes on working, and the stranger's tries for that player stay
// counted, so that he is shut out from them.
TEST_F(WebServiceTest, AStrangersGuessesLeaveThePlayersOwnChecksAlone) {
    ASSERT_TRUE(orbtest::AddAccount(root + "/accounts.db", "mallory", "pw-mallory"));
    WebServiceRun web(root, root + "/accounts.db", {"--failure-wait-ms", "300000"});
    ASSERT_TRUE(web.Started());
    auto player = ClientFrom(web.Port(), "127.0.0.1");
    auto stranger = ClientFrom(web.Port(), "127.0.0.2");
    ASSERT_EQ(TokenLine(*player, "bob", "pw-bob"), "** token");
    int admitted = 0, guessesChecked = 0, guessesShutOut = 0, ownTokens = 0, ownRefused = 0;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 4; ++i) {
            const std::string answer = TokenLine(*stranger, "bob", "guess" + std::to_string(round * 4 + i));
            guessesChecked += answer == "!Unknown player or wrong password." ? 1 : 0;
            // Told he is shut out; or, told so again and again, his connection is not taken at all.
            guessesShutOut +=
                answer.rfind("!Too many failed attempts from your address.", 0) == 0 || answer == "no answer"
                    ? 1
                    : 0;
        }
        const std::string own = TokenLine(*stranger, "mallory", "pw-mallory");
        ownTokens += own == "** token" ? 1 : 0;
        ownRefused += own == "no answer" ? 1 : 0;
        admitted += TokenLine(*player, "bob", "pw-bob") == "** token" ? 1 : 0;
    }
    EXPECT_EQ(admitted, 5);
    // Five free failures, the sixth shuts the stranger out from the player's login for longer than this test.
    EXPECT_EQ(guessesChecked, 6);
    EXPECT_EQ(guessesShutOut, 14);
    EXPECT_EQ(ownTokens + ownRefused, 5);
    EXPECT_GE(ownTokens, 2);
}

size_t CountOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Wrong passwords from many addresses at once, each against an account of its own that costs a check its
// while: the addresses that have failed share one check under way and a short queue, the surplus is told the
// site is busy, and another player's checks never wait behind theirs.
TEST_F(WebServiceTest, AGuessingCrowdLeavesAnotherPlayersChecksAlone) {
    constexpr int kCrowd = 12;
    {
        orbsrv::AccountStore store;
        ASSERT_TRUE(store.Open(root + "/accounts.db"));
        store.SetHashCost({1, 16384, 1});
        for (int i = 0; i < kCrowd; ++i)
            ASSERT_TRUE(store.Add("victim" + std::to_string(i), "pw-victim"));
    }
    ASSERT_TRUE(orbtest::AddAccount(root + "/accounts.db", "dora", "pw-dora"));
    WebServiceRun web(root, root + "/accounts.db", kNoBrake);
    ASSERT_TRUE(web.Started());
    const auto crowdAddress = [](int i) { return "127.0.1." + std::to_string(i + 1); };
    // Each address of the crowd has failed once already (a cheap account: this is quick).
    for (int i = 0; i < kCrowd; ++i)
        ASSERT_EQ(TokenLine(*ClientFrom(web.Port(), crowdAddress(i)), "dora", "guess"),
                  "!Unknown player or wrong password.");
    std::atomic<bool> stop{false};
    std::atomic<int> checked{0}, busy{0}, tooMany{0};
    std::vector<std::thread> crowd;
    for (int i = 0; i < kCrowd; ++i)
        crowd.emplace_back([&, i] {
            auto client = ClientFrom(web.Port(), crowdAddress(i));
            for (int n = 0; !stop; ++n) {
                const std::string answer =
                    TokenLine(*client, "victim" + std::to_string(i), "guess" + std::to_string(n));
                checked += answer == "!Unknown player or wrong password." ? 1 : 0;
                busy += answer.rfind("!The site is busy", 0) == 0 ? 1 : 0;
                tooMany += answer.rfind("!Too many password checks", 0) == 0 ? 1 : 0;
                // A connection the service closed at once (told to wait too often): again soon.
                if (answer == "no answer")
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    // The crowd under way: its first checks have been answered.
    while (checked + busy + tooMany < kCrowd)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto player = ClientFrom(web.Port(), "127.0.0.1");
    int issued = 0;
    for (int i = 0; i < 5; ++i)
        issued += TokenLine(*player, "bob", "pw-bob") == "** token" ? 1 : 0;
    stop = true;
    for (std::thread& t : crowd)
        t.join();
    EXPECT_EQ(issued, 5);
    web.Process().Stop();
    const std::string log = web.LogText();
    EXPECT_EQ(CountOf(log, " 127.0.0.1 check bob right\n"), 5u) << log;
    EXPECT_EQ(CountOf(log, " 127.0.0.1 check bob right after waiting"), 0u) << log;
    // Every check is logged with how it went.
    EXPECT_EQ(CountOf(log, " wrong after waiting\n") + CountOf(log, " wrong\n"),
              static_cast<size_t>(checked.load()) + kCrowd);
    std::cout << "the crowd: " << checked << " checked, " << busy << " told the site is busy, " << tooMany
              << " over their share" << std::endl;
}

// The service in this process, opened on the fixture's store, for what only its own records show.
std::unique_ptr<orbsrv::WebService> OpenService(const std::string& root, std::ostream& log) {
    orbsrv::WebOptions options;
    options.root = root;
    options.accountsPath = root + "/accounts.db";
    options.certFile = orbtest::TestTls().server.certFile;
    options.keyFile = orbtest::TestTls().server.keyFile;
    auto web = std::make_unique<orbsrv::WebService>(options, log);
    std::string why;
    EXPECT_TRUE(web->Open(&why)) << why;
    return web;
}

// The issue's attack over ten: 600 wrong passwords for logins of 6 KB from 100 addresses. A login the store
// could never hold (too long, or with a byte logins have not) is refused before any record keeps its text:
// the records of checks and failures hold the addresses alone.
TEST_F(WebServiceTest, LoginsThatCannotExistAreRefusedBeforeTheyAreKept) {
    std::ostringstream log;
    const auto web = OpenService(root, log);
    const std::string refused = "!Unknown player or wrong password.\r\n";
    const size_t before = web->BytesHeld();
    for (int i = 0; i < 600; ++i) {
        const std::string login = std::string(6000, static_cast<char>('a' + i % 26)) + std::to_string(i);
        const std::string answer = web->TokenAnswer(
            login, "guess", "10.0." + std::to_string(i % 100 / 10) + "." + std::to_string(i % 100));
        EXPECT_TRUE(answer == refused || answer.rfind("!Too many failed attempts", 0) == 0) << answer;
    }
    for (const char* login : {"bob' OR '1'='1", "b b", "1bob", "bob\r\nX: 1", "_bob", "bób"})
        EXPECT_EQ(web->TokenAnswer(login, "pw-bob", "10.0.1.1"), refused) << login;
    const size_t held = web->BytesHeld() - before;
    std::cout << "the records of checks and failures: " << held << " bytes for 101 addresses" << std::endl;
    EXPECT_LT(held, 101u * 512);
    // A login of the store's form is checked as ever.
    EXPECT_EQ(web->TokenAnswer("bob", "pw-bob", "10.0.1.2").rfind("** token", 0), 0u);
    EXPECT_EQ(log.str().find(std::string(100, 'a')), std::string::npos);
}

// The log shows the query as the service read it: a secret key written in any encoding is masked.
TEST_F(WebServiceTest, SecretsAreMaskedInTheLogWhateverTheirEncoding) {
    WebServiceRun web(root, root + "/accounts.db", kNoBrake);
    ASSERT_TRUE(web.Started());
    const std::string paths[] = {
        "/config/Orbhold/coll?player=bob&p%61ss=sEcret1",
        "/config/Orbhold/coll?player=bob&%70%61%73%73=sEcret2",
        "/config/Orbhold/coll?player=bob&PASS=sEcret3",
        "/config/Orbhold/coll?player=bob&pa%u0073s=sEcret4",
        "/config/Orbhold/coll?x=1#&pass=sEcret5",
        "/config/cards/data.txt?player=bob&Password=sEcret6",
        "/config/Orbhold/coll?player=bob&k%45y=sEcret7",
        "/config/cards/data.txt?player=bob&pass=sEcret8%0d%0aforged",
        "/config/Orbhold/coll?player=bob&pass%3DsEcret9",
        "/config/Orbhold/coll?player=bob;pass=sEcret10",
        "/config/Orbhold/coll?player=bob&pass+=sEcret11",
        "/config/Orbhold/coll?player=bob&pass[]=sEcret12",
        "/config/Orbhold/coll?player=bob&p%2561ss=sEcret13",
        "/config/Orbhold/coll?player=bob&pass%00=sEcret14",
        "/config/Orbhold/token?player=bob&password=sEcret15",
    };
    for (const std::string& path : paths)
        EXPECT_EQ(Raw(web.Port(), "GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n").substr(0, 9), "HTTP/1.1 ")
            << path;
    // Refused requests: a form posted with a query, and a body the parser reads as a request of its own
    // (a length that does not cover it).
    EXPECT_EQ(Raw(web.Port(), "POST /config/Orbhold/token?player=bob&pass%3DsEcret16 HTTP/1.1\r\nHost: "
                              "x\r\nContent-Length: 24\r\n\r\nplayer=bob&password=sEcret17")
                  .substr(0, 12),
              "HTTP/1.1 400");
    EXPECT_EQ(Raw(web.Port(), "POST /config/Orbhold/token HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n"
                              "player=bob&password=sEcret18 /password=sEcret19 HTTP/1.1\r\n\r\n")
                  .substr(0, 9),
              "HTTP/1.1 ");
    web.Process().Stop();
    const std::string log = web.LogText();
    EXPECT_EQ(log.find("sEcret"), std::string::npos) << log;
    EXPECT_NE(log.find("coll?player=bob&p%61ss=*** 200"), std::string::npos) << log;
    EXPECT_EQ(log.find("forged"), std::string::npos) << log;
}

using Clock = std::chrono::steady_clock;

// The largest memory the process has held, in KiB.
long PeakKiB(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string key; status >> key;)
        if (key == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    return 0;
}

// One address holds connections open without a word (no TLS hello), and another sends its request's
// headers a line at a time, never ending them; each connection the service drops comes again at once.
class Stall {
public:
    Stall(int port, int idle, int slow) : m_port(port), m_idle(idle), m_slow(slow) {
        m_thread = std::thread([this] { Run_(); });
    }
    ~Stall() {
        m_stop = true;
        m_thread.join();
    }
    int Opened() const { return m_opened; }

private:
    void Run_() {
        std::vector<int> idle(static_cast<size_t>(m_idle), -1);
        std::vector<std::unique_ptr<orbtest::TlsWire>> slow;
        for (int i = 0; i < m_slow; ++i) {
            slow.push_back(std::make_unique<orbtest::TlsWire>());
            slow.back()->SetSource("127.0.0.3");
        }
        while (!m_stop) {
            for (int& fd : idle) {
                char byte;
                if (fd >= 0 && ::recv(fd, &byte, 1, MSG_DONTWAIT) < 0 && errno == EAGAIN)
                    continue; // still held open
                if (fd >= 0)
                    ::close(fd);
                fd = orbtest::ConnectLoopback(m_port, "127.0.0.2");
                ++m_opened;
            }
            for (auto& wire : slow) {
                if (!wire->IsOpen() || !wire->Send("X-Slow: " + std::to_string(m_opened) + "\r\n", 50)) {
                    if (wire->Connect(m_port, orbtest::TestTls().caFile, 200))
                        wire->Send("GET /config/servers HTTP/1.1\r\nHost: x\r\n", 50);
                    ++m_opened;
                }
                if (m_stop)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        for (int fd : idle)
            if (fd >= 0)
                ::close(fd);
    }

    int m_port, m_idle, m_slow;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_opened{0};
    std::thread m_thread;
};

// Idle connections and a slowloris from other addresses hold a few workers each, for a bounded while: a
// player's request (a new connection, as a game start makes) is answered meanwhile, every time. The shares
// that keep a worker for it are counted in ConnectionShares.*; how long it takes, in bench/web_load.cpp.
TEST_F(WebServiceTest, OtherAddressesCannotStallAPlayersRequest) {
    WebServiceRun web(root, root + "/accounts.db");
    ASSERT_TRUE(web.Started());
    int asked = 0, answered = 0;
    {
        Stall stall(web.Port(), 200, 28);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        // Longer than the handshake's and a request's bounds: the attack's connections come and go meanwhile.
        const Clock::time_point until = Clock::now() + std::chrono::seconds(12);
        while (Clock::now() < until) {
            auto client = Client(web.Port());
            client->set_connection_timeout(5);
            client->set_read_timeout(5);
            auto res = client->Get("/config/cards/data.txt");
            ++asked;
            answered += res && res->status == 200 && res->body == "cards\n" ? 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_GT(stall.Opened(), 228);
    }
    EXPECT_EQ(answered, asked);
    EXPECT_TRUE(web.Process().IsRunning());
}

// Who gets a worker: an address holds at most its share of connections, one that holds some never takes the
// last workers, and an address that holds none gets one of those, however many the others hold.
TEST(ConnectionShares, TheLastWorkersGoToAddressesThatHoldNone) {
    orbsrv::ConnectionLimits limits;
    limits.workers = 32;
    limits.perAddress = 8;
    limits.reserve = 4;
    orbsrv::ConnectionShares shares(limits);
    const auto admitted = [&](const std::string& address, int tries) {
        int n = 0;
        for (int i = 0; i < tries; ++i)
            n += shares.Admit(address, 0) ? 1 : 0;
        return n;
    };
    // Three addresses of an attack take their shares, and a fourth all it can but the last four workers.
    EXPECT_EQ(admitted("10.0.0.2", 20), 8);
    EXPECT_EQ(admitted("10.0.0.3", 20), 8);
    EXPECT_EQ(admitted("10.0.0.4", 20), 8);
    EXPECT_EQ(admitted("10.0.0.5", 20), 4);
    EXPECT_EQ(shares.Active(), 28);
    // Players, one connection each, get the last four.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(admitted("127.0.0." + std::to_string(i + 1), 2), 1) << i;
    EXPECT_EQ(shares.Active(), 32);
    // A connection that ends gives its worker back to its address's share.
    shares.Leave("10.0.0.2");
    EXPECT_EQ(admitted("10.0.0.3", 1), 0);
    EXPECT_EQ(admitted("10.0.0.2", 1), 0);
    EXPECT_EQ(admitted("127.0.0.9", 1), 1);
}

// An address told again and again, at once, that its secrets wait (shut out, over its share, the site busy)
// is let connect once each half second after the first eight: its other connections are closed before
// their handshake, and no other address's are.
TEST(ConnectionShares, AnAddressRefusedAgainAndAgainWaitsToConnect) {
    orbsrv::ConnectionLimits limits;
    orbsrv::ConnectionShares shares(limits);
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(shares.Admit("10.0.0.2", i)) << i;
        shares.Leave("10.0.0.2");
        shares.Refused("10.0.0.2", i);
    }
    EXPECT_FALSE(shares.Admit("10.0.0.2", 10));
    EXPECT_TRUE(shares.Admit("10.0.0.3", 10));
    EXPECT_FALSE(shares.Admit("10.0.0.2", 499));
    EXPECT_TRUE(shares.Admit("10.0.0.2", 500));
    shares.Refused("10.0.0.2", 500);
    EXPECT_FALSE(shares.Admit("10.0.0.2", 600));
    // A quiet while gives its whole credit back.
    EXPECT_TRUE(shares.Admit("10.0.0.2", 600 + 8 * 500));
    EXPECT_EQ(shares.Active(), 3);
}

// One player asks for tokens with his right password on 28 connections at once: his checks are few and one
// at a time, another player's checks run beside them at once (none waits its turn), and the service's
// memory stays bounded. How long another player's token takes meanwhile: bench/web_load.cpp.
TEST_F(WebServiceTest, ATokenBurstOfOnePlayerLeavesAnotherPlayersTokensAlone) {
    {
        orbsrv::AccountStore store; // the store's full cost, as real accounts have
        ASSERT_TRUE(store.Open(root + "/accounts.db"));
        ASSERT_TRUE(store.Add("red", "pw-red"));
        ASSERT_TRUE(store.Add("blue", "pw-blue"));
    }
    WebServiceRun web(root, root + "/accounts.db");
    ASSERT_TRUE(web.Started());
    // A client of its own per player, as a game keeps one: its connection lasts while the service keeps it.
    const auto token = [&](httplib::SSLClient& client, const std::string& player,
                           const std::string& password) {
        auto res = client.Post("/config/Orbhold/token", "player=" + player + "&password=" + password,
                               "application/x-www-form-urlencoded");
        return res ? res->body : std::string("no answer");
    };
    int blueTokens = 0;
    blueTokens += TokenLine(*ClientFrom(web.Port(), "127.0.0.1"), "blue", "pw-blue") == "** token" ? 1 : 0;
    std::atomic<bool> stop{false};
    std::atomic<int> issued{0}, answered{0};
    std::vector<std::thread> burst;
    for (int i = 0; i < 28; ++i)
        burst.emplace_back([&] {
            const auto client = ClientFrom(web.Port(), "127.0.0.2");
            while (!stop) {
                const std::string body = token(*client, "red", "pw-red");
                issued += body.rfind("** token", 0) == 0 ? 1 : 0;
                answered += body != "no answer" ? 1 : 0;
                // A connection the service refused at once: again soon, without spinning this machine.
                if (body == "no answer")
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    // The burst under way: its first token has come.
    while (issued == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int i = 0; i < 5; ++i)
        blueTokens +=
            TokenLine(*ClientFrom(web.Port(), "127.0.0.1"), "blue", "pw-blue") == "** token" ? 1 : 0;
    stop = true;
    for (std::thread& t : burst)
        t.join();
    EXPECT_EQ(blueTokens, 6);
    EXPECT_LE(issued, 16);
    EXPECT_GT(answered, issued);
    // Under AddressSanitizer freed blocks stay resident in its quarantine (256 MiB by default) a while.
#ifdef ORB_ADDRESS_SANITIZER
    const long quarantineKiB = 256 * 1024;
#else
    const long quarantineKiB = 0;
#endif
    EXPECT_LT(PeakKiB(web.Process().Pid()), 400 * 1024 + quarantineKiB);
    web.Process().Stop();
    const std::string log = web.LogText();
    EXPECT_EQ(CountOf(log, " 127.0.0.1 check blue right\n"), 6u) << log;
    EXPECT_EQ(CountOf(log, " 127.0.0.1 check blue right after waiting"), 0u) << log;
    // The password work red's burst made: his share, however many connections asked (a client that gave up
    // waiting for its answer may not have seen its token).
    EXPECT_GE(CountOf(log, " 127.0.0.2 check red right"), static_cast<size_t>(issued.load()));
    EXPECT_LE(CountOf(log, " 127.0.0.2 check red right"), 16u);
}

// A store that cannot be reached gets its own answer, counts against no address, and is logged once.
TEST(WebServiceStoreTest, AStoreThatCannotBeReachedIsNoOnesFailure) {
    orbtest::StoreTarget target(orbtest::StoreKind::Postgres);
    ORB_REQUIRE_STORE(target);
    const std::string root = target.Folder();
    orbtest::WriteFile(root + "/config/cards/data.txt", "cards\n");
    {
        orbsrv::AccountStore store;
        ASSERT_TRUE(store.Open(target.Where()));
        store.SetHashCost({1, 1024, 1});
        ASSERT_TRUE(store.Add("red", "pw-red"));
    }
    WebServiceRun web(root, target.Where(), {"--free-failures", "2"});
    ASSERT_TRUE(web.Started());
    const std::string token = TokenFor(web.Port(), "red", "pw-red");
    ASSERT_EQ(token.size(), 64u) << token;
    std::string why;
    ASSERT_TRUE(target.SetReachable(false, &why)) << why;
    const std::string down = "!the account store is unavailable, try again\r\n";
    // Four answers past the two free failures: the account's checks stay within its share.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(TokenFor(web.Port(), "red", "pw-red"), down) << i;
        auto coll = Client(web.Port())->Get(("/config/Orbhold/coll?player=red&pass=" + token).c_str());
        ASSERT_TRUE(coll);
        EXPECT_EQ(coll->body, down);
        auto document = Client(web.Port())->Get("/config/cards/data.txt?player=red&pass=pw-red");
        ASSERT_TRUE(document);
        EXPECT_EQ(document->status, 503);
    }
    ASSERT_TRUE(target.SetReachable(true, &why)) << why;
    EXPECT_EQ(TokenFor(web.Port(), "red", "pw-red").size(), 64u) << "braked as failures";
    web.Process().Stop();
    const std::string log = web.LogText();
    size_t logged = 0;
    for (size_t at = 0;
         (at = log.find("account store: the account store is unavailable", at)) != std::string::npos; ++at)
        ++logged;
    EXPECT_EQ(logged, 1u) << log;
    EXPECT_NE(log.find("account store: available again"), std::string::npos) << log;
}

TEST(LoggedTargets, MaskWhatTheServerReadsAsASecret) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/c?player=bob&pass=s&key=k", "/c?player=bob&pass=***&key=***"},
        {"/c?p%61ss=s&P%41SSWORD=t&%6bEY=u", "/c?p%61ss=***&P%41SSWORD=***&%6bEY=***"},
        {"/c?pa%u0073s=s", "/c?pa%u0073s=***"},
        {"/c?x=1#&pass=s", "/c?x=1#&pass=***"},
        {"/c?pass=a#b&realm=r", "/c?pass=***&realm=r"},
        {"/c?passage=1&pass", "/c?passage=1&pass"},
        // Keys the service itself does not take for secrets, but another reader, or a second decoding, does.
        {"/c?pa+ss=2&pass+=3&pass[]=4&pass%00=5", "/c?pa+ss=***&pass+=***&pass[]=***&pass%00=***"},
        {"/c?p%2561ss=6&p%252561ss=7&Pa%2573sWord=8", "/c?p%2561ss=***&p%252561ss=***&Pa%2573sWord=***"},
        {"/c?x=1;pass=9;y=2", "/c?x=1;pass=***;y=2"},
        {"/c?pass%3Dten&player=bob", "/c?***&player=bob"},
        {"/c?key%3D%3D12", "/c?***"},
        {"/c?a=%0d%0aX", "/c?a=%0d%0aX"},
        {"/c\x01?a=\x7f b", "/c%01?a=%7F%20b"},
        {"/config/servers", "/config/servers"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orbsrv::LoggedTarget(c.in), c.out) << c.in;
}

TEST(DocumentPaths, Safe) {
    for (const char* good : {"a.txt", "cards/x-1_2.ncd", "Orbhold.nsc"})
        EXPECT_TRUE(orbsrv::IsSafeDocumentPath(good)) << good;
    for (const char* bad : {"", "/abs", "a//b", "../x", "a/./b", "a b", "a\\b", "a/", "%2e%2e"})
        EXPECT_FALSE(orbsrv::IsSafeDocumentPath(bad)) << bad;
}

} // namespace
