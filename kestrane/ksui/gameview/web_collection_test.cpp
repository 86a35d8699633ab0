// The collection as a game against another player loads it: downloaded from the web service on loopback
// into the cache folder, read from there, and the cached copy kept but not used when the site refuses.
#if defined(ORB_WEB_SERVICE) && defined(ORB_ACCOUNTS_TOOL)

#include "kestrane/ksui/gameview/web_collection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "mirovane/mvlobby/card_request.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scoll/coll_testing.h"
#include "orbhold/scoll/collection_text.h"
#include "pombrel/ptinfoservice/info_testing.h"

namespace {

namespace fs = std::filesystem;

class WebCollectionTest : public orbtest::CollTest {
protected:
    void SetUp() override {
        CollTest::SetUp();
        m_env = std::make_unique<orbtest::InfoEnv>();
        AddCards({{12, 3}, {40, 7}, {850, 2}});
        m_root = m_env->Root("site");
        m_store = *m_env / "accounts.db";
        m_cache = *m_env / "Cache";
        fs::create_directories(m_cache);
        const std::string cache = m_cache;
        SetCollRequestFactory([cache] { return std::make_unique<CWebCollRequest>(cache); });
        MV::ForgetCardSiteTokens();
    }
    void TearDown() override {
        m_env.reset();
        CollTest::TearDown();
    }
    bool Grant(const std::string& login, int card, int count) const {
        return orbtest::RunTool(ORB_ACCOUNTS_TOOL,
                                {"--db", m_store, "card", login, std::to_string(card), std::to_string(count)})
                   .exitCode == 0;
    }
    // The service on loopback, named by the configuration site the client asks first.
    std::unique_ptr<orbtest::WebServiceRun> StartSite(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args{"--product", GetProductName()};
        args.insert(args.end(), extra.begin(), extra.end());
        auto web = std::make_unique<orbtest::WebServiceRun>(m_root, m_store, args);
        if (web->Started()) {
            orbtest::WriteFile(m_root + "/config/servers", "www:" + web->Address() + "\nlobby:l\n");
            PT::AddServer(PT::eServerConfigDefault, web->Address());
        }
        return web;
    }
    // Loads alice's collection in the game start's way; answers the collection's text, "refused" when the
    // load failed.
    static std::string Load(const std::string& login, const std::string& password, unsigned flags) {
        CCardCollection c;
        c.SetQuantity(12, 9); // cleared by every load
        if (!c.LoadFromServer(login, password, "Vale of Ash", flags))
            return "refused " + CollectionText(c);
        return CollectionText(c);
    }
    std::string Cached(const std::string& login) const { return ReadFile(m_cache + "/" + login + ".dacl"); }

    std::unique_ptr<orbtest::InfoEnv> m_env;
    std::string m_root, m_store, m_cache;
};

TEST_F(WebCollectionTest, DownloadsIntoTheCacheAndFallsBackOnlyWhenAskedForTheCache) {
    ASSERT_TRUE(orbtest::AddAccount(m_store, "alice", "Open-Sesame"));
    ASSERT_TRUE(orbtest::AddAccount(m_store, "bob", "Bob-pw"));
    ASSERT_TRUE(Grant("alice", 12, 3));
    ASSERT_TRUE(Grant("alice", 40, 1));
    ASSERT_TRUE(Grant("bob", 850, 2));
    // A stale copy from an earlier game.
    orbtest::WriteFile(m_cache + "/alice.dacl", "** old\r\n12,9\r\n**\r\n");
    auto web = StartSite();
    ASSERT_TRUE(web->Started());

    const std::string fresh = "CCC 0() 4 { 12x3 40x1 }";
    const struct {
        const char* what;
        const char* login;
        const char* password;
        unsigned flags;
        std::string result;
    } online[] = {
        {"the cache without a download", "alice", "Open-Sesame", 1, "CCC 0() 9 { 12x9 }"},
        {"downloaded", "alice", "Open-Sesame", 3, fresh},
        {"a wrong password is refused", "alice", "Open-Sesam", 3, "refused CCC 0() 0 { }"},
        {"the password's letter case counts", "alice", "OPEN-SESAME", 3, "refused CCC 0() 0 { }"},
        {"another account's password is refused", "alice", "Bob-pw", 3, "refused CCC 0() 0 { }"},
        {"an unknown account is refused", "zed", "Open-Sesame", 3, "refused CCC 0() 0 { }"},
        {"the refusals left the downloaded copy", "alice", "", 1, fresh},
        {"each account its own collection", "bob", "Bob-pw", 3, "CCC 0() 2 { 850x2 }"},
    };
    for (const auto& c : online) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Load(c.login, c.password, c.flags), c.result) << web->LogText();
    }
    EXPECT_EQ(Cached("alice"), "** collection\n12,3\n40,1\n**\n");
    EXPECT_FALSE(fs::exists(m_cache + "/zed.dacl"));
    const std::string log = LogText();
    EXPECT_NE(log.find("CWCR: alice: no collection from the card site: Unknown player or wrong password."),
              std::string::npos)
        << log;

    // The site's answer changes with the store; a site that cannot be reached fails the download and
    // leaves the cached copy to the cache's own readers.
    ASSERT_TRUE(Grant("alice", 12, 0));
    EXPECT_EQ(Load("alice", "Open-Sesame", 3), "CCC 0() 1 { 40x1 }");
    web->Process().Stop();
    EXPECT_EQ(Load("alice", "Open-Sesame", 3), "refused CCC 0() 0 { }");
    EXPECT_EQ(MV::GetLastServerError(), ""); // the earlier refusal is not this failure's reason
    EXPECT_EQ(Load("alice", "Open-Sesame", 1), "CCC 0() 1 { 40x1 }");
    EXPECT_EQ(Cached("alice"), "** collection\n40,1\n**\n");

    // The site saw the realm; no password or token is written by either side.
    const std::string site = web->LogText();
    EXPECT_NE(site.find("/coll?player=alice&pass=***&key=***&realm=Vale%20of%20Ash 200"), std::string::npos)
        << site;
    for (const std::string& text : {LogText(), site}) {
        EXPECT_EQ(text.find("esame"), std::string::npos) << text;
        EXPECT_EQ(text.find("ESAME"), std::string::npos) << text;
        for (size_t at = text.find("pass="); at != std::string::npos; at = text.find("pass=", at + 1))
            EXPECT_EQ(text.substr(at, 8), "pass=***") << text;
    }
}

TEST_F(WebCollectionTest, HostileLoginsNeverReachTheSiteOrAFile) {
    auto web = StartSite();
    ASSERT_TRUE(web->Started());
    for (const char* login : {"../alice", "a/b", "..", "", "x\\y", "c:alice"}) {
        SCOPED_TRACE(login);
        EXPECT_EQ(Load(login, "pw", 3), "refused CCC 0() 0 { }");
        CWebCollRequest direct(m_cache);
        EXPECT_FALSE(direct.Fetch(login, "pw", "", 3));
    }
    EXPECT_EQ(web->LogText().find("/coll"), std::string::npos) << web->LogText();
    EXPECT_TRUE(fs::is_empty(m_cache));
}

// The spell costs through the same site: the authored table downloaded into the cache, a refusal or a
// stopped site failing the load and leaving the cached table as it was.
TEST_F(WebCollectionTest, SpellCostsDownloadIntoTheCacheAndRefusalsKeepIt) {
    ASSERT_TRUE(orbtest::AddAccount(m_store, "alice", "Open-Sesame"));
    const std::string authored = *m_env / "costs.txt";
    orbtest::WriteFile(authored, "# order:will:house:rarity\n12:2:1:1:2\n40:0:3:4:1\n");
    const std::string cached = m_cache + "/" + GetProductName() + ".nsc";
    orbtest::WriteFile(cached, "** old\r\n12:9:9:1:0\r\n**\r\n");
    auto web = StartSite({"--costs", authored});
    ASSERT_TRUE(web->Started());

    // The costs of cards 12 and 40 as a load leaves them; "refused" when the load failed.
    const std::string folder = m_cache;
    auto load = [folder](const std::string& login, const std::string& password, int flags) {
        CCardManager cards;
        cards.SetCostsRequestFactory([folder] { return std::make_unique<CWebCostsRequest>(folder); });
        if (!cards.LoadSpellCosts(login, password, flags))
            return std::string("refused");
        std::ostringstream text;
        for (int id : {12, 40}) {
            text << id;
            cards.GetSpellCost(id).WriteCostFields(text);
            text << ' ';
        }
        return text.str();
    };
    const std::string stale = "12:9:9:1:0 40:0:0:0:-1 ", fresh = "12:2:1:1:2 40:0:3:4:1 ";
    const struct {
        const char* what;
        const char* login;
        const char* password;
        int flags;
        std::string result;
    } cases[] = {
        {"the cache without a download", "alice", "Open-Sesame", 1, stale},
        {"a wrong password is refused", "alice", "Open-Sesam", 3, "refused"},
        {"the password's letter case counts", "alice", "OPEN-SESAME", 3, "refused"},
        {"an unknown account is refused", "zed", "Open-Sesame", 3, "refused"},
        {"the refusals left the cached table", "alice", "", 1, stale},
        {"downloaded", "alice", "Open-Sesame", 3, fresh},
        {"the download replaced the cached table", "alice", "", 1, fresh},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(load(c.login, c.password, c.flags), c.result) << web->LogText();
    }
    EXPECT_EQ(ReadFile(cached), "** costs\n12:2:1:1:2\n40:0:3:4:1\n**\n");
    const std::string log = LogText();
    EXPECT_NE(log.find("CWCR: no spell costs from the card site: Unknown player or wrong password."),
              std::string::npos)
        << log;

    // A site that cannot be reached fails the download; the cached table stays for loads without one.
    orbtest::WriteFile(authored, "12:5:5:2:0\n");
    web->Process().Stop();
    EXPECT_EQ(load("alice", "Open-Sesame", 3), "refused");
    EXPECT_EQ(load("alice", "", 1), fresh);

    const std::string site = web->LogText();
    EXPECT_NE(site.find("/costs?player=alice&pass=***&key=*** 200"), std::string::npos) << site;
    for (const std::string& text : {LogText(), site}) {
        EXPECT_EQ(text.find("esame"), std::string::npos) << text;
        EXPECT_EQ(text.find("ESAME"), std::string::npos) << text;
    }
}

} // namespace

#endif
