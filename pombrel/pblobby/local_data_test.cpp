/*
 * Drives the local data through real files in a temporary folder and compares both the text on
 * disk and the state restored from it. One host object answers for the lobby, the persons and the
 * chat, and supplies the extra section, so a round trip covers all three sections. A second
 * CLocalData for the same login is built only after the first is destroyed, so what it knows of
 * mutes and colours must come from the file. The dispatcher has to be installed before, because
 * the person manager registers with it on construction.
 */
#include "pombrel/pblobby/local_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/file_testing.h"

namespace PT {
namespace {

using orbtest::ReadFile;
using orbtest::TempDir;
using orbtest::WriteFile;

class DataHost : public ILocalData, public IPersonManager, public ILocalChat {
public:
    std::string folder;
    std::string extraRead; // what the lobby view's section reader saw
    // Written on save and overwritten on load, so a test can change it in between to see which
    // value came back.
    std::string clock = "N";
    SNull_IPerson persons;
    IPersonManager* ildPersonHost() override { return this; }
    ILocalChat* ildChatHost() override { return this; }
    void ildRedraw() override {}
    std::string ildFileNamer(const std::string& login, const std::string& suffix) override {
        // Joins without any check: "dan" with "/muted.mute" names a file in a subfolder, and a
        // login with a separator would land elsewhere.
        return folder + "/" + login + suffix;
    }
    // Takes the title, the brace, the label and the clock. The closing brace stays unread, which
    // is harmless in the last section.
    void ildReadExtra(int, std::istream& in) override {
        std::string a, brace, b;
        in >> a >> brace >> b >> clock;
        extraRead = a + " " + b + " " + clock;
    }
    void ildWriteExtra(int, std::ostream& out) override {
        out << "ChallengeFsm:\n{\n  Clock: " << clock << "\n}\n";
    }
    IPerson* ipmPersonHost() override { return &persons; }
    std::string ilcCC() override { return ""; }
    std::string ilcCL() override { return ""; }
    std::string ilcLogin() override { return "alice"; }
    int ilcRights() override { return 0; }
    bool ilcIsMuted(const std::string&) override { return false; }
    uint32_t ilcIconOf(const std::string&) override { return 0; }
    bool ilcNames() override { return true; }
    bool ilcSend(const std::string&, const std::string&, const std::string&) override { return true; }
    void ilcRedraw() override {}
    void ilcShow(const std::string&, const std::string&, COLORREF) override {}
};

class LocalDataTest : public ::testing::Test {
protected:
    CIrcDispatcher dispatcher;
    TempDir dir;
    DataHost host;
    void SetUp() override {
        orbtest::SuiteDirWithPrivateSettings();
        SetDispatcher(&dispatcher);
        host.folder = dir.Path();
    }
    // The data objects are locals of the test bodies, so they have unregistered by now.
    void TearDown() override { SetDispatcher(nullptr); }
};

TEST_F(LocalDataTest, Schema3RoundTrip) {
    {
        CLocalData data(&host, "alice");
        // Neither file exists yet, so both readers give up and Load is false; the object goes on
        // with its defaults.
        EXPECT_FALSE(data.Load());
        data.GetLocalChat().SetOwnColour(MakeRgb(8, 9, 10));
        data.GetLocalChat().Palette()[15] = MakeRgb(1, 2, 3);
        // Muted in the order zed, amy, but expected in the file in name order.
        data.GetPersonManager().FindOrCreate("zed", "")->SetLocalFlags(kLocalMuted, true);
        data.GetPersonManager().FindOrCreate("amy", "")->SetLocalFlags(kLocalMuted, true);
        host.clock = "C1800+10";
        // Saving is explicit: the destructor writes nothing.
        EXPECT_TRUE(data.Save());
    }
    const std::string text = ReadFile(dir / "alice.nld");
    EXPECT_EQ(text.substr(0, 47), "** NLD schema: 3\nLocalChat:\n{\n\tColor:\t008, 009,");
    EXPECT_NE(text.find("  Muted:\n\tamy\n\tzed\n}\nChallengeFsm:"), std::string::npos);
    // Without this check the loop below would pass on an empty folder.
    EXPECT_TRUE(std::filesystem::directory_iterator(dir.Path()) != std::filesystem::directory_iterator());
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename(), "alice.nld"); // no temporary left behind

    // Spoils the host's value, so that C1800+10 can only come from the file.
    host.clock = "N";
    CLocalData data(&host, "alice");
    EXPECT_TRUE(data.Load());
    EXPECT_EQ(data.GetLocalChat().GetOwnColour(), MakeRgb(8, 9, 10));
    EXPECT_EQ(data.GetLocalChat().GetPalette()[15], MakeRgb(1, 2, 3));
    EXPECT_TRUE(data.GetPersonManager().IsMuted("amy") && data.GetPersonManager().IsMuted("zed"));
    EXPECT_EQ(host.extraRead, "ChallengeFsm: Clock: C1800+10");
}

TEST_F(LocalDataTest, OlderAndNewerFiles) {
    // Schema 2: no header, no challenge section.
    std::string palette;
    // Sixteen equal entries survive loading here, unlike the all-205 palette that the chat
    // replaces by its defaults.
    for (int i = 0; i < 16; ++i)
        palette += "\t[" + std::to_string(i) + "]\t030, 144, 255\n";
    WriteFile(dir / "bob.nld", "LocalChat:\n{\n\tColor:\t001, 002, 003\n\tPalette: (R,   G,   B)\n" +
                                   palette + "}\nPersonManager:\n{\n  Muted:\n\tzed\n}\n");
    {
        CLocalData data(&host, "bob");
        EXPECT_TRUE(data.Load());
        EXPECT_EQ(data.GetLocalChat().GetOwnColour(), MakeRgb(1, 2, 3));
        EXPECT_EQ(data.GetLocalChat().GetPalette()[7], MakeRgb(30, 144, 255));
        EXPECT_TRUE(data.GetPersonManager().IsMuted("zed"));
        // Without a header the host's section reader is not called at all.
        EXPECT_EQ(host.extraRead, "");
    }
    // Schema 4: accepted, nothing read, never overwritten.
    const std::string newer = "** NLD schema: 4\nSomethingNew:\n{\n}\n";
    WriteFile(dir / "carol.nld", newer);
    {
        CLocalData data(&host, "carol");
        EXPECT_TRUE(data.Load());
        // Load was true, yet saving is refused: the unknown schema marked the file to be kept.
        EXPECT_FALSE(data.Save());
    }
    EXPECT_EQ(ReadFile(dir / "carol.nld"), newer);
    // The legacy mute file, then a save into a new file.
    WriteFile(dir / "dan/muted.mute", std::string("\0\0\0\0beta\0alpha\0\n", 16));
    {
        // There is no dan.nld, so loading falls through to the mute file: four skipped bytes, then
        // beta and alpha, each ended by a zero byte.
        CLocalData data(&host, "dan");
        EXPECT_TRUE(data.Load());
        EXPECT_TRUE(data.GetPersonManager().IsMuted("alpha") && data.GetPersonManager().IsMuted("beta"));
        EXPECT_TRUE(data.Save());
    }
    EXPECT_NE(ReadFile(dir / "dan.nld").find("  Muted:\n\talpha\n\tbeta\n}"), std::string::npos);
}

// The older mute file holds names between zero bytes: one with a blank or a control character in it, or the
// file's closing brace, is no chat nick, and would be saved as several names or none (found by fuzzing).
TEST_F(LocalDataTest, MutedNamesAreWordsThatSaveAsTheyRead) {
    // The length is passed because a plain C string would end at the first zero byte. It adds up
    // as 4 leading bytes, 18, 6, 2, 9 and 4 for the names with their zeros, and the newline: 44.
    WriteFile(dir / "eve/muted.mute",
              std::string("\0\0\0\0b** NLD schema: 3\0alpha\0}\0tab\there\0zed\0\n", 44));
    {
        CLocalData data(&host, "eve");
        EXPECT_TRUE(data.Load());
        EXPECT_TRUE(data.GetPersonManager().IsMuted("alpha") && data.GetPersonManager().IsMuted("zed"));
        // Besides the whole names the list has pieces they would fall into when read as words,
        // such as "b**" and "tab".
        for (const char* name : {"b**", "NLD", "b** NLD schema: 3", "}", "tab\there", "tab"})
            EXPECT_FALSE(data.GetPersonManager().IsMuted(name)) << name;
        EXPECT_TRUE(data.Save());
    }
    const std::string saved = ReadFile(dir / "eve.nld");
    EXPECT_NE(saved.find("  Muted:\n\talpha\n\tzed\n}"), std::string::npos) << saved;
    {
        CLocalData data(&host, "eve");
        EXPECT_TRUE(data.Load());
        EXPECT_TRUE(data.Save());
    }
    // Loading the saved file and saving again must give the same bytes, so no name is lost or
    // split on the way.
    EXPECT_EQ(ReadFile(dir / "eve.nld"), saved);
}

TEST_F(LocalDataTest, LoginsThatWouldLeaveTheFolder) {
    for (const std::string login : {"../evil", "a/b", "..", "x\\y"}) {
        CLocalData data(&host, login);
        // The refusal happens in FilePath, before the host's file namer is asked, and the empty
        // path makes Load and Save fail.
        EXPECT_EQ(data.FilePath(".nld"), "") << login;
        EXPECT_FALSE(data.Load()) << login;
        EXPECT_FALSE(data.Save()) << login;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    // One level up is where "../evil" would have landed.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/../evil.nld"));
}

TEST_F(LocalDataTest, PlacesAndSelection) {
    CLocalData data(&host, "alice");
    CPerson* bob = data.GetPersonManager().FindOrCreate("bob", "");
    data.SelectPerson(bob);
    data.SetChatFlag(kChatWhisper, true);
    EXPECT_TRUE(data.GetChatFlag(kChatWhisper));
    data.SetChatFlag(kLocalMuted, true);
    EXPECT_TRUE(data.GetPersonManager().IsMuted("bob"));
    // Dropping the selection ends whispering. The muted flag then reads false because nobody is
    // selected, though bob himself stays muted.
    data.SelectPerson(nullptr);
    EXPECT_FALSE(data.GetChatFlag(kChatWhisper));
    EXPECT_FALSE(data.GetChatFlag(kLocalMuted));
    EXPECT_TRUE(data.IsLocal(data.GetLocalPerson()));
    // Asking for an unknown name gives default statistics, with position 1, and creates no person.
    EXPECT_EQ(data.GetStatsPair("nobody").second.position, 1);
}

} // namespace
} // namespace PT
