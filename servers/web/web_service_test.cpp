#include "servers/web/web_service.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/core/text_lines.h"
#include "platform/net/http.h"
#include "pombrel/ptinfoservice/web_service_testing.h"
#include "servers/accounts/account_store.h"

namespace {

using orbtest::WebServiceRun;
using orbtest::WriteFile;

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

    // Sends raw bytes and answers the status line of the reply.
    static std::string Raw(int port, const std::string& request) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            return "no connection";
        }
        timeval wait{3, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        (void)!::write(fd, request.data(), request.size());
        std::string reply;
        char buf[1024];
        for (ssize_t n; reply.find("\r\n") == std::string::npos && (n = ::read(fd, buf, sizeof buf)) > 0;)
            reply.append(buf, static_cast<size_t>(n));
        ::close(fd);
        return reply.substr(0, reply.find("\r\n"));
    }

    struct Case {
        std::string path;
        int status;
        std::string body; // checked when not empty
    };
    static void ExpectAnswers(int port, const std::vector<Case>& cases) {
        httplib::Client client("127.0.0.1", port);
        for (const Case& c : cases) {
            auto res = client.Get(c.path.c_str());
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
    httplib::Client client("127.0.0.1", web.Port());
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
    auto link = client.Get("/config/Orbhold/urls?HelpLogin&login=bob");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->get_header_value("Location"), "https://help.example/login");
    auto post = client.Post("/config/servers", "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_GE(post->status, 400);
    EXPECT_LT(post->status, 500);
    web.Process().Stop();
    const std::string log = web.LogText();
    EXPECT_EQ(log.find("pw-bob"), std::string::npos);
    EXPECT_NE(log.find("pass=***&key=***"), std::string::npos);
}

// The card site answers from the store's collections and the authored costs, checked against the card hash.
TEST_F(WebServiceTest, CollectionsAndCosts) {
    {
        orbsrv::AccountStore store;
        ASSERT_TRUE(store.Open(root + "/accounts.db"));
        ASSERT_TRUE(store.SetCardCount("bob", 300, 2));
        ASSERT_TRUE(store.SetCardCount("bob", 12, 1));
        ASSERT_TRUE(store.Add("cleo", "pw-cleo"));
        ASSERT_TRUE(store.SetDisabled("cleo", true));
    }
    orbtest::WriteFile(root + "/costs.txt",
                       "# authored\n12:2:1:1:2\n\n300:0:3:4:1  # late\r\n**:1\n!x:1\n7\n");
    WebServiceRun web(root, root + "/accounts.db", {"--costs", root + "/costs.txt"});
    ASSERT_TRUE(web.Started());
    httplib::Client client("127.0.0.1", web.Port());
    const std::string bob = std::to_string(orbsrv::CardHashOf("PW-BOB", orbsrv::CardHash()));
    const std::string cleo = std::to_string(orbsrv::CardHashOf("pw-cleo", orbsrv::CardHash()));
    const std::string refused = "!Unknown player or wrong password.\r\n";
    ExpectAnswers(
        web.Port(),
        {
            {"/config/Orbhold/coll?player=bob&pass=" + bob + "&key=77&realm=Vale%20of%20Ash", 200,
             "** collection\r\n12,1\r\n300,2\r\n**\r\n"},
            {"/config/Orbhold/coll?player=BOB&pass=" + bob + "&key=1", 200,
             "** collection\r\n12,1\r\n300,2\r\n**\r\n"},
            {"/config/Orbhold/costs?player=bob&pass=" + bob + "&key=3", 200,
             "** costs\r\n12:2:1:1:2\r\n300:0:3:4:1\r\n**\r\n"},
            {"/config/Orbhold/coll?player=bob&pass=pw-bob&key=1", 200, refused},
            {"/config/Orbhold/coll?player=bob&pass=" + std::to_string(std::stoul(bob) + 1), 200, refused},
            {"/config/Orbhold/coll?player=bob", 200, refused},
            {"/config/Orbhold/costs?pass=" + bob, 200, refused},
            {"/config/Orbhold/coll?player=cleo&pass=" + cleo, 200, refused},
            {"/config/Orbhold/coll?player=nobody&pass=" + bob, 200, refused},
            {"/config/Other/coll?player=bob&pass=" + bob, 404, ""},
        });
    std::filesystem::remove(root + "/costs.txt");
    auto none = client.Get(("/config/Orbhold/costs?player=bob&pass=" + bob).c_str());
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
    WebServiceRun web(root, root + "/accounts.db");
    ASSERT_TRUE(web.Started());
    const std::string bob = std::to_string(orbsrv::CardHashOf("pw-bob", orbsrv::CardHash()));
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
        EXPECT_EQ(store.CheckCardHash("bob", bob), orbsrv::CheckResult::Ok);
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
    httplib::Client client("127.0.0.1", web.Port());
    for (const auto& row : accounts) {
        SCOPED_TRACE(row[0]);
        const std::string hash = std::to_string(orbsrv::CardHashOf(row[1], orbsrv::CardHash()));
        auto res = client.Get(("/config/Orbhold/coll?player=" + row[0] + "&pass=" + hash).c_str());
        ASSERT_TRUE(res);
        EXPECT_GT(res->body.size(), std::string("** collection\r\n**\r\n").size());
        EXPECT_EQ(res->body, orbtest::ReadFile(std::string(ORB_SAMPLE_HOME) + "/Cache/" + row[0] + ".dacl"));
    }
}
#endif

TEST_F(WebServiceTest, RefusesBadRequestsAndStaysUp) {
    WebServiceRun web(root, "");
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

TEST_F(WebServiceTest, BadStartsEndWithAnError) {
    using orbtest::RunTool;
    EXPECT_EQ(RunTool(ORB_WEB_SERVICE, {"--port", "1"}).exitCode, 2);
    std::filesystem::create_directories(root + "/dir.db");
    EXPECT_EQ(
        RunTool(ORB_WEB_SERVICE, {"--root", root, "--accounts", root + "/dir.db", "--port", "1"}).exitCode,
        1);
    // A port that is taken.
    WebServiceRun first(root, "");
    ASSERT_TRUE(first.Started());
    EXPECT_EQ(RunTool(ORB_WEB_SERVICE, {"--root", root, "--port", std::to_string(first.Port())}).exitCode, 1);
}

TEST(DocumentPaths, Safe) {
    for (const char* good : {"a.txt", "cards/x-1_2.ncd", "Orbhold.nsc"})
        EXPECT_TRUE(orbsrv::IsSafeDocumentPath(good)) << good;
    for (const char* bad : {"", "/abs", "a//b", "../x", "a/./b", "a b", "a\\b", "a/", "%2e%2e"})
        EXPECT_FALSE(orbsrv::IsSafeDocumentPath(bad)) << bad;
}

} // namespace
