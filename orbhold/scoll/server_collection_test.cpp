/*
 * Runs CCardCollection::LoadFromServer and LogDacl on small "alice.dacl" files that the tests
 * write into the fixture's folder. The fixture installs a request factory bound to that folder, so
 * a load goes from file through CCachedCollRequest into the collection without the online layer.
 * Results are compared as collection text, and messages by searching the log. The factory is
 * global state, so it has to be installed before the first load of a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orbhold/scoll/card_collection.h"
#include "orbhold/scoll/coll_testing.h"
#include "orbhold/scoll/collection_text.h"
#include "orbhold/scoll/server_collection.h"
#include "pombrel/ptdata/shared_text.h"

namespace {

using orbtest::OrderIds;

class ServerCollectionTest : public orbtest::CollTest {
protected:
    void SetUp() override {
        CollTest::SetUp();
        AddCards({{12, 3}, {40, 7}, {850, 2}});
        // The lambda captures the path as a string of its own, so requests made later do not reach
        // back into the fixture.
        const std::string folder = m_dir.string();
        SetCollRequestFactory([folder] { return std::make_unique<CCachedCollRequest>(folder); });
    }
    // Loads alice.dacl holding the text.
    bool LoadText(CCardCollection& c, const std::string& text) {
        // Each call replaces the file, so a test can load several texts in turn. Flag 1 leaves out
        // the download bit 2, which the cached request cannot serve.
        WriteFile("alice.dacl", text);
        return c.LoadFromServer("alice", "secret", "77", 1);
    }
};

TEST_F(ServerCollectionTest, DataLines) {
    struct Case {
        const char* what;
        const char* text;
        bool ok;
        const char* collection;
    };
    // The number before the braces is the total of copies: 12x3 and 40x1 give 4. A malformed or
    // out-of-range line costs only itself, so "junk lines" still loads 40x2. A broken envelope or
    // a "!" line fails the whole load, and even good lines read before it leave nothing behind. A
    // repeated card replaces its earlier count, hence 12x1 and not 12x4.
    const Case cases[] = {
        {"markers only", "**\n**\n", true, "CCC 0() 0 { }"},
        {"comma separator", "**\n12,3\n40,1\n**\n", true, "CCC 0() 4 { 12x3 40x1 }"},
        {"CR LF and blanks", "** begin\r\n 12 ,3\r\n\r\n40:1\r\n** end\r\n", true, "CCC 0() 4 { 12x3 40x1 }"},
        {"blank separator is no separator", "**\n12 3\n40,1\n**\n", true, "CCC 0() 1 { 40x1 }"},
        {"junk lines", "**\nxyz\n12,\n12,-4\n40,99999999999\n40,2\n**\n", true, "CCC 0() 2 { 40x2 }"},
        {"the last line of a card wins", "**\n12,3\n40,1\n12,1\n**\n", true, "CCC 0() 2 { 12x1 40x1 }"},
        {"server error after data", "**\n12,3\n40,1\n!no such realm\n**\n", false, "CCC 0() 0 { }"},
        {"server error instead of data", "!bad password\n", false, "CCC 0() 0 { }"},
        {"no final marker", "**\n12,3\n40,1\n", false, "CCC 0() 0 { }"},
        {"no first marker", "12,3\n**\n", false, "CCC 0() 0 { }"},
        {"one line", "**\n", false, "CCC 0() 0 { }"},
        {"empty file", "", false, "CCC 0() 0 { }"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CCardCollection c;
        c.SetQuantity(12, 9); // cleared by every load
        EXPECT_EQ(LoadText(c, k.text), k.ok);
        EXPECT_EQ(CollectionText(c), k.collection);
    }
}

TEST_F(ServerCollectionTest, ReportsWhatItRefuses) {
    CCardCollection c;
    EXPECT_FALSE(LoadText(c, "**\n12,3\n!no such realm\n**\n"));
    EXPECT_FALSE(LoadText(c, "**\n12,3\n"));
    EXPECT_TRUE(LoadText(c, "**\n12 3\n**\n"));
    // The log holds the messages of all three loads, including the one that succeeded but skipped
    // a line.
    const std::string log = LogText();
    EXPECT_NE(log.find("CCC::LoadFromServer: alice: server error: no such realm"), std::string::npos);
    EXPECT_NE(log.find("Invalid card file " + Path("alice.dacl") + ": bad last line: 12,3"),
              std::string::npos);
    EXPECT_NE(log.find("CCC::LoadFromServer: alice: skipped line: 12 3"), std::string::npos);
    // "secret" is the password LoadText passes; no message may contain it.
    EXPECT_EQ(log.find("secret"), std::string::npos);
}

TEST_F(ServerCollectionTest, DisabledSetsAreSkipped) {
    GetLocalNinjaManager().SetOptions(1);
    CCardCollection c;
    // The load still succeeds: card 850 is dropped because its set is disabled under option 1,
    // while 12 is kept.
    EXPECT_TRUE(LoadText(c, "**\n850,2\n12,1\n**\n"));
    EXPECT_EQ(OrderIds(c), std::vector<int>{12});
    EXPECT_EQ(c.EntryCount(), 1u);
}

TEST_F(ServerCollectionTest, LoginsThatCannotNameAFile) {
    WriteFile("alice.dacl", "**\n12,1\n**\n");
    // The names cover an empty login, both slashes, the parent folder and a drive colon. A dot
    // alone is no reason to refuse, as "alice.b" below shows.
    for (const char* login : {"", "../alice", "x/alice", "x\\alice", "..", "c:alice"}) {
        CCardCollection c;
        EXPECT_FALSE(c.LoadFromServer(login, "", "", 1)) << login;
        EXPECT_FALSE(CCardCollection::LogDacl(login, "", "")) << login;
        EXPECT_FALSE(IsSafeFileNamePart(login)) << login;
    }
    EXPECT_TRUE(IsSafeFileNamePart("alice.b"));
    EXPECT_NE(LogText().find("refused player name for a file name"), std::string::npos);
}

TEST_F(ServerCollectionTest, MissingFileAndLogDacl) {
    CCardCollection c;
    EXPECT_FALSE(c.LoadFromServer("bob", "", "", 1));
    EXPECT_FALSE(CCardCollection::LogDacl("bob", "", ""));

    WriteFile("alice.dacl", "** head\r\n12,3\r\n** tail\r\n");
    EXPECT_TRUE(CCardCollection::LogDacl("alice", "secret", ""));
    const std::string log = LogText();
    // Each search starts where the previous one matched, which checks the order too: opening line,
    // file content, closing line. The "**" lines must appear in the log, since LogDacl shows the
    // file as it stands and not just its data lines.
    const size_t open = log.find("CCC::LogDacl: alice: {---- \"" + Path("alice.dacl") + "\"");
    ASSERT_NE(open, std::string::npos);
    const size_t line = log.find("\r\n12,3\r\n** tail\r\n", open);
    EXPECT_NE(line, std::string::npos);
    EXPECT_NE(log.find("CCC::LogDacl: alice: ----}", line), std::string::npos);
}

} // namespace
