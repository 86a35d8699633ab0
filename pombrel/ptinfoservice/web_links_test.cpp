#include "pombrel/ptinfoservice/web_links.h"

#include <gtest/gtest.h>

#include "platform/net/http.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptinfoservice/info_testing.h"

namespace {

using orbtest::InfoEnv;

TEST(WebLinks, Addresses) {
    InfoEnv env;
    PT::SetLoginName("bob");
    EXPECT_EQ(PT::MakeWebLinkUrl("HelpLogin", false), "config/Orbhold/urls?HelpLogin&login=bob");
    SRegistry(std::string(), "Vendor", SRegistry::kCreate).SetDword("DocVersion", 1050);
    PT::SetLoginName("b b&x");
    EXPECT_EQ(PT::MakeWebLinkUrl("BuyCards", false),
              "config/Orbhold/urls?BuyCards&login=b%20b%26x&status1=135");
}

TEST(WebLinks, OpenedAddresses) {
    InfoEnv env;
    PT::InitServerTable();
    PT::AddServer(PT::eServerWeb, "web.example:8480");
    PT::SetLoginName("bob");
    const struct {
        std::string text;
        int32_t kind;
        std::string opened;
    } cases[] = {
        {PT::MakeWebLinkUrl("HelpGamePlay", false), PT::eServerWeb,
         "https://web.example:8480/config/Orbhold/urls?HelpGamePlay&login=bob"},
        {"HTTP://dl.example/new.tgz", 0, "http://dl.example/new.tgz"},
        {"https://dl.example/new.tgz", 0, "https://dl.example/new.tgz"},
        {"dl.example/new.tgz", 0, "http://dl.example/new.tgz"},
        {"/path", PT::eServerWeb, "https://web.example:8480/path"},
        {"http://x.example/a", PT::eServerWeb, "https://web.example:8480/x.example/a"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(PT::OpenInBrowser(c.text, false, c.kind)) << c.text;
    ASSERT_EQ(env.Opened().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(env.Opened()[i].first, cases[i].opened);
        EXPECT_EQ(env.Opened()[i].second, plat::OpenKind::WebAddress);
    }
    // No web servers configured: the first default web address.
    PT::ClearServers(PT::eServerWeb);
    EXPECT_TRUE(PT::OpenWebLink("HelpLogin", false, PT::eServerWeb));
    EXPECT_EQ(env.Opened().back().first, "https://127.0.0.1:8480/config/Orbhold/urls?HelpLogin&login=bob");
    // Plain, when the settings ask for it, only for this machine's server.
    SRegistry(std::string(), "Transport", SRegistry::kCreate).SetDword("Tls", 0);
    EXPECT_TRUE(PT::OpenWebLink("HelpLogin", false, PT::eServerWeb));
    EXPECT_EQ(env.Opened().back().first, "http://127.0.0.1:8480/config/Orbhold/urls?HelpLogin&login=bob");
    PT::AddServer(PT::eServerWeb, "web.example:8480");
    EXPECT_TRUE(PT::OpenWebLink("HelpLogin", false, PT::eServerWeb));
    EXPECT_EQ(env.Opened().back().first, "https://web.example:8480/config/Orbhold/urls?HelpLogin&login=bob");
}

TEST(WebLinks, OnlyWebAddressesAndExistingPages) {
    InfoEnv env;
    size_t before = env.Opened().size();
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x/y", "http://", "http://a b",
                            "mailto:x@y", "http:///etc"})
        EXPECT_FALSE(plat::OpenWebAddress(bad)) << bad;
    EXPECT_EQ(env.Opened().size(), before);
    EXPECT_TRUE(plat::IsWebAddress("https://secure.example/x"));

    // Local help pages: the file in the help folder, when it exists.
    const std::string home = env.MakeTree("home", {"bin", "Cache", "Help"});
    plat::SetCurrentDirectory(home);
    ASSERT_TRUE(InitDataDirectories(nullptr));
    orbtest::WriteFile(home + "/Help/HelpRemCards.htm", "<html></html>");
    EXPECT_EQ(PT::MakeWebLinkUrl("HelpRemCards", true), home + "/Help/HelpRemCards.htm");
    EXPECT_TRUE(PT::OpenWebLink("HelpRemCards", true, PT::eServerWeb));
    EXPECT_EQ(env.Opened().back(),
              std::make_pair(home + "/Help/HelpRemCards.htm", plat::OpenKind::LocalFile));
    EXPECT_FALSE(PT::OpenWebLink("HelpResizeMonitor", true, PT::eServerWeb));
    EXPECT_EQ(PT::MakeWebLinkUrl("../secret", true), "");
}

// Without a browser the player is told where the page is: its address on the web site, and the game's own
// help pages in the installation's Help folder when they are there.
TEST(WebLinks, WithoutABrowserTheBoxSaysWhereThePageIs) {
    InfoEnv env;
    PT::InitServerTable();
    PT::AddServer(PT::eServerWeb, "web.example:18480");
    PT::SetLoginName("bob");
    const plat::DesktopOpener working =
        plat::SetDesktopOpener([](const std::string&, plat::OpenKind) { return false; });
    const std::string home = env.MakeTree("home", {"bin", "Cache", "Help"});
    plat::SetCurrentDirectory(home);
    ASSERT_TRUE(InitDataDirectories(nullptr));
    const std::string address = "https://web.example:18480/config/Orbhold/urls?HelpGamePlay&login=bob";
    EXPECT_FALSE(PT::OpenWebLinkOrTell("HelpGamePlay", PT::eServerWeb, "No browser."));
    orbtest::WriteFile(home + "/Help/index.htm", "<html></html>");
    EXPECT_FALSE(PT::OpenWebLinkOrTell("HelpGamePlay", PT::eServerWeb, "No browser."));
    ASSERT_EQ(env.Presenter().Boxes().size(), 2u);
    EXPECT_EQ(env.Presenter().Boxes()[0].text, "No browser.\n\nThe page: " + address);
    EXPECT_EQ(env.Presenter().Boxes()[1].text,
              "No browser.\n\nThe page: " + address + "\nThe game's help pages: " + home + "/Help/index.htm");
    // A browser that starts: no box.
    plat::SetDesktopOpener(working);
    EXPECT_TRUE(PT::OpenWebLinkOrTell("HelpGamePlay", PT::eServerWeb, "No browser."));
    EXPECT_EQ(env.Presenter().Boxes().size(), 2u);
}

// The link as the web service answers it: a redirect to the page its table names.
TEST(WebLinks, TheServiceRedirects) {
    InfoEnv env;
    const std::string root = env.Root("links", nullptr);
    orbtest::WriteFile(root + "/urls.txt", "# name target\nHelpLogin https://help.example/login\n"
                                           "Evil javascript:alert(1)\n");
    orbtest::WebServiceRun web(root, "");
    ASSERT_TRUE(web.Started());
    PT::AddServer(PT::eServerWeb, web.Address());
    PT::SetLoginName("bob");
    ASSERT_TRUE(PT::OpenWebLink("HelpLogin", false, PT::eServerWeb));
    plat::HttpOptions options;
    options.caFile = orbtest::TestTls().caFile;
    plat::HttpResult r = plat::HttpGet(env.Opened().back().first, options);
    EXPECT_EQ(r.status, 302) << r.error;
    ASSERT_TRUE(PT::OpenWebLink("Evil", false, PT::eServerWeb));
    EXPECT_EQ(plat::HttpGet(env.Opened().back().first, options).status, 404);
    EXPECT_EQ(plat::HttpGet(web.Url("/config/Other/urls?HelpLogin"), options).status, 404);
}

} // namespace
