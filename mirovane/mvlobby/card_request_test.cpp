/*
 * Checks the card requests at three levels: the request path as plain text, the file check and
 * line reader on files written by hand, and whole downloads from a web service started for the
 * test. The web tests share one order of set-up: account and tables first, then the service, then
 * its address in the served server list and in the client's server table. Tokens and the server
 * table live in the process, not in a request, so these tests clear what an earlier step may have
 * left there.
 */
#include "mirovane/mvlobby/card_request.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/version.h"
#include "pombrel/ptinfoservice/info_testing.h"

namespace {

using namespace MV;

// Gives what follows the key mark. The path must contain "&key="; the 5 is the length of that
// mark.
std::string EndOf(const std::string& path) {
    return path.substr(path.find("&key=") + 5);
}

TEST(CardRequests, Paths) {
    orbtest::InfoEnv env;
    const std::string product = GetProductName();
    const std::string plain = BuildRequestPath("coll", "alice", "0a1b2c", "");
    const std::string start = "/config/" + product + "/coll?player=alice&pass=0a1b2c&key=";
    EXPECT_EQ(plain.substr(0, start.size()), start);
    // Without a realm the key is the last field, so only digits may follow. A stray "&realm="
    // would fail here as well.
    EXPECT_EQ(EndOf(plain).find_first_not_of("0123456789"), std::string::npos);
    const std::string splash = BuildRequestPath("coll", "alice", "t", "Splash");
    // "&realm=Splash" has 13 characters, 7 for the name part and 6 for the value, so the realm
    // must be the very end of the path.
    EXPECT_EQ(splash.substr(splash.size() - 13), "&realm=Splash");
    // Each value holds characters that have a meaning in a query. Left bare, the secret "x&key=1"
    // would add a second key field and the realm a field named x.
    const std::string realm = BuildRequestPath("coll", "a&b c", "x&key=1", "Vale of Ash&x=1");
    EXPECT_NE(realm.find("?player=a%26b%20c&pass=x%26key%3D1&key="), std::string::npos) << realm;
    EXPECT_EQ(realm.substr(realm.size() - 30), "&realm=Vale%20of%20Ash%26x%3D1");
    EXPECT_EQ(BuildRequestPath("costs", "bob", "", "").find("&realm"), std::string::npos);
}

// A program without a version block (a test program, a probe) still asks the site's product path.
TEST(CardRequests, PathsNameTheProductWithoutAVersionBlock) {
    const bool loaded = IsVersionInfoLoaded();
    ResetVersionInfoForTest();
    const std::string path = BuildRequestPath("coll", "bob", "pw", "");
    // Loaded again before the checks, since a failing ASSERT leaves the test at once and later
    // tests would run without the version block.
    if (loaded)
        LoadVersionInfo();
    ASSERT_FALSE(plat::kProductName.empty());
    // A search from the back that may only start at 0 finds the text at the front or not at all,
    // so this is a test for a prefix.
    EXPECT_EQ(path.rfind("/config/" + std::string(plat::kProductName) + "/coll?player=bob&pass=", 0), 0u)
        << path;
}

TEST(CardRequests, ValidationAndDataLines) {
    orbtest::TempDir dir;
    const struct {
        std::string text;
        bool ok;
    } cases[] = {
        {"**\r\n", false},                     // no second line
        {"**\r\n**\r\n", true},                // no data
        {"**\r\n**", true},                    // no line end after the marker
        {"**\r\n12 3\r\n*\r\n", false},        // bad last line
        {"x\r\n**\r\n", false},                // bad first line
        {"", false},                           // bad first line
        {"! down for maintenance \r\n", false} // server error
    };
    // The server error stands last in the table, so the reason read after the loop is the one that
    // file left, without the "!" and the blanks around the text.
    for (const auto& c : cases) {
        orbtest::WriteFile(dir / "f.dacl", c.text);
        EXPECT_EQ(ValidateCardFile(dir / "f.dacl"), c.ok) << c.text;
    }
    EXPECT_EQ(GetLastServerError(), "down for maintenance");
    EXPECT_FALSE(ValidateCardFile(dir / "missing.dacl"));

    // The first marker line may carry more text after the "**", and the blank line in the middle
    // must not come back as data.
    orbtest::WriteFile(dir / "alice.dacl", "** collection\r\n101,2\r\n\r\n**\r\n");
    CCollRequest request("alice", dir.Path());
    // Without the fetch flag the cached file is opened as it is; this test sets up no server.
    ASSERT_TRUE(request.RequestCollection("alice", "pw", "", 0));
    std::string line;
    EXPECT_TRUE(request.ReadDataLine(line));
    EXPECT_EQ(line, "101,2");
    EXPECT_FALSE(request.ReadDataLine(line));
    CCollRequest nothing("nobody", dir.Path());
    EXPECT_FALSE(nothing.RequestCollection("nobody", "pw", "", 0));
    // A name that leads out of the cache folder must fail even when a download is asked for.
    CCollRequest escape("../alice", dir.Path());
    EXPECT_FALSE(escape.RequestCollection("../alice", "pw", "", kCardFetch));
}

// Against the web service: the password buys a token from the site (sent in a form over TLS), the token
// stands in for it on the card requests and is used again while it lives, and a kept token the site no longer
// takes is replaced once.
TEST(CardRequests, FetchedFromTheWebService) {
    orbtest::InfoEnv env;
    // A token kept from an earlier test would save an exchange and upset the count of token
    // requests below.
    ForgetCardSiteTokens();
    const std::string root = env.Root("site");
    const std::string store = env / "accounts.db";
    ASSERT_TRUE(orbtest::AddAccount(store, "alice", "Open-Sesame"));
    auto grant = [&](const std::string& in, const char* card, const char* count) {
        return orbtest::RunTool(ORB_ACCOUNTS_TOOL, {"--db", in, "card", "alice", card, count}).exitCode == 0;
    };
    ASSERT_TRUE(grant(store, "7", "1"));
    orbtest::WriteFile(root + "/costs.txt", "7:1:0:2:1\n");
    const std::vector<std::string> site = {"--product", GetProductName(), "--costs", root + "/costs.txt"};
    orbtest::WebServiceRun web(root, store, site);
    ASSERT_TRUE(web.Started());
    // The address is known only once the service runs, so the server list is written after the
    // start.
    orbtest::WriteFile(root + "/config/servers", "www:" + web.Address() + "\nlobby:l\n");
    PT::AddServer(PT::eServerConfigDefault, web.Address());
    const std::string cache = env / "Cache";
    std::filesystem::create_directories(cache);

    // True only when the request succeeds and the first data line is card 7 with count 1. Each
    // call makes a new request, so nothing but the cache folder and the kept tokens carries over.
    auto fetch = [&](const std::string& password) {
        CCollRequest request("alice", cache);
        std::string line;
        return request.RequestCollection("alice", password, "Vale of Ash", kCardFetch) &&
               request.ReadDataLine(line) && line == "7,1";
    };
    EXPECT_TRUE(fetch("Open-Sesame")) << web.LogText();
    const std::string first = orbtest::ReadFile(cache + "/alice.dacl");
    EXPECT_NE(first.find("7,1"), std::string::npos) << first;
    CCostsRequest costs(cache);
    std::string line;
    ASSERT_TRUE(costs.RequestCosts("alice", "Open-Sesame", kCardFetch));
    EXPECT_TRUE(costs.ReadDataLine(line));
    EXPECT_EQ(line, "7:1:0:2:1");
    EXPECT_FALSE(costs.ReadDataLine(line));

    // The site's count now differs from the cached one, so a download that slipped through with a
    // wrong password would change the file and be noticed.
    ASSERT_TRUE(grant(store, "7", "0"));
    for (const char* wrong : {"wrong", "OPEN-SESAME"}) { // refused by the site: the old copy stays
        SCOPED_TRACE(wrong);
        // The cached copy still starts with "7,1", so a false result shows that the request itself
        // fails and does not quietly open the old file.
        EXPECT_FALSE(fetch(wrong));
        EXPECT_EQ(GetLastServerError(), "Unknown player or wrong password.");
        EXPECT_EQ(orbtest::ReadFile(cache + "/alice.dacl"), first);
    }
    const auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    // One exchange for each password; the token of the first served the costs too.
    const std::string tokens = "POST /config/" + GetProductName() + "/token 200";
    // Three are expected: one for the right password and one for each of the two wrong ones. A
    // refused exchange is logged with 200 too, as the reason comes in the answer's text.
    const std::string log = web.LogTextWith(tokens, 3);
    EXPECT_EQ(count(log, tokens), 3u) << log;
    EXPECT_EQ(web.LogText().find("Sesame"), std::string::npos);

    // Another site on a store that never issued the kept token: refused once, then a new token.
    ASSERT_TRUE(CCostsRequest(cache).RequestCosts("alice", "Open-Sesame", kCardFetch));
    web.Process().Stop();
    const std::string store2 = env / "accounts2.db";
    ASSERT_TRUE(orbtest::AddAccount(store2, "alice", "Open-Sesame"));
    ASSERT_TRUE(grant(store2, "7", "1"));
    const std::string root2 = env.Root("site2");
    orbtest::WebServiceRun web2(root2, store2, site);
    ASSERT_TRUE(web2.Started());
    // Drops the stopped service's address, so that the next requests go to the second site.
    PT::ResetServerTableForTest();
    orbtest::WriteFile(root2 + "/config/servers", "www:" + web2.Address() + "\nlobby:l\n");
    PT::AddServer(PT::eServerConfigDefault, web2.Address());
    EXPECT_TRUE(fetch("Open-Sesame")) << web2.LogText();
    const std::string log2 = web2.LogTextWith("/coll?player=alice&pass=***", 2);
    // The first card request carries the old token and is refused, the second carries the new one.
    // The log shows stars in place of the secret.
    EXPECT_EQ(count(log2, "/coll?player=alice&pass=***"), 2u) << log2;
    EXPECT_EQ(count(log2, "/token 200"), 1u) << log2;
    ForgetCardSiteTokens();
}

#ifdef ORB_CARD_COSTS
// A site started without a table of its own answers with the authored costs, the table the clients load,
// so that the handshake compares real sums.
TEST(CardRequests, TheSitesCostsAreTheAuthoredTable) {
    orbtest::InfoEnv env;
    ForgetCardSiteTokens();
    const std::string root = env.Root("site");
    const std::string store = env / "accounts.db";
    ASSERT_TRUE(orbtest::AddAccount(store, "alice", "Open-Sesame"));
    // No "--costs" option here, unlike in the test above, so the service has to fall back on its
    // own table.
    orbtest::WebServiceRun web(root, store, {"--product", GetProductName()});
    ASSERT_TRUE(web.Started());
    orbtest::WriteFile(root + "/config/servers", "www:" + web.Address() + "\nlobby:l\n");
    PT::AddServer(PT::eServerConfigDefault, web.Address());
    const std::string cache = env / "Cache";
    std::filesystem::create_directories(cache);

    std::vector<std::string> authored;
    std::istringstream lines(orbtest::ReadFile(ORB_CARD_COSTS));
    for (std::string line; std::getline(lines, line);) {
        // The table may have CRLF line ends. Carriage returns and empty lines are dropped because
        // ReadDataLine gives neither, and the two lists are compared line by line, in order.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            authored.push_back(line);
    }
    // Guards the comparison below: a table that could not be read would give an empty list, and
    // two empty lists are equal.
    ASSERT_GT(authored.size(), 200u);
    CCostsRequest costs(cache);
    ASSERT_TRUE(costs.RequestCosts("alice", "Open-Sesame", kCardFetch)) << web.LogText();
    std::vector<std::string> served;
    for (std::string line; costs.ReadDataLine(line);)
        served.push_back(line);
    EXPECT_EQ(served, authored);
    EXPECT_EQ(web.LogText().find("costs: skipped line"), std::string::npos) << web.LogText();
}
#endif

} // namespace
