/*
 * Checks the text dictionary in three layers: the plain-text parser on strings, loading and saving
 * against a temporary data tree, and the shipped message file against the ids that the program
 * raises. The file tests share a fixture that builds a home folder with a cache and points the
 * data lookup at it, so folder kind 4 leads to files the test has written. Log capture and a
 * scripted presenter show how each failure was reported. Tests of the shared program dictionary
 * either leave it unchanged or restore it.
 */
#include "mirovane/mvdata/message_dictionary.h"
#include "orb_test_paths.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <vector>

#include "platform/loop/presenter.h"
#include "pombrel/ptdata/data_testing.h"
#include "xmlx/xmlx.h"

namespace {

using orbtest::DataEnv;

// Returns a copy of the entries, since the dictionary itself ends with this function.
MV::CTextDictionary::Entries ReadPlain(const std::string& text) {
    MV::CTextDictionary dict;
    std::istringstream in(text);
    dict.ReadPlainText(in);
    return dict.GetEntries();
}

TEST(PlainDictionary, EntryForms) {
    orbtest::LogCapture log;
    // Covers one-line and multi-line entries, an unowned line, a longer word than ".text", a
    // repeated key and a last line without a line end.
    auto e = ReadPlain("stray line\r\n"
                       ".text One  several words  kept \r\n"
                       ".text Multi\r\n"
                       "first\r\n"
                       "\r\n"
                       "// a comment\r\n"
                       "second\r\n"
                       ".textual Odd value\n"
                       ".text key a\n"
                       ".text Key b\n"
                       ".text key c\n"
                       ".text Last\n"
                       "tail");
    // Blanks between key and text are skipped, but those inside and at the end of the text stay.
    EXPECT_EQ(e["One"], "several words  kept ");
    // The empty line and the comment line never reach the entry, so a single break joins the two
    // remaining lines.
    EXPECT_EQ(e["Multi"], "first\r\nsecond");
    // Any line that starts with ".text" opens an entry, and the rest of its first word is ignored.
    EXPECT_EQ(e["Odd"], "value");
    EXPECT_EQ(e["key"], "c"); // defined again: the later text
    EXPECT_EQ(e["Key"], "b"); // another key
    EXPECT_EQ(e["Last"], "tail");
    // One, Multi, Odd, key, Key and Last: the repeated "key" counts once and the stray line adds
    // nothing.
    EXPECT_EQ(e.size(), 6u);
    // Lines are counted from 1. An unowned line is logged and skipped, and the reading goes on
    // after it.
    EXPECT_NE(log.Text().find("Dictionary error: unowned line @ 1 ignored: stray line\r\n"),
              std::string::npos);
}

// An entry with text on its own line is closed at once, so the next line is not appended to it.
TEST(PlainDictionary, LineAfterOneLineEntryIsUnowned) {
    orbtest::LogCapture log;
    auto e = ReadPlain(".text A done\nloose\n");
    EXPECT_EQ(e["A"], "done");
    EXPECT_NE(log.Text().find("unowned line @ 2 ignored: loose"), std::string::npos);
}

TEST(WarningText, OnlyALeadingError) {
    EXPECT_EQ(AsWarningText("Error: gone"), "Warning: gone");
    // The shortest text that matches: nothing is left after the six characters, so no blank
    // follows the colon.
    EXPECT_EQ(AsWarningText("Error:"), "Warning:");
    EXPECT_EQ(AsWarningText("error: gone"), "error: gone");
    EXPECT_EQ(AsWarningText("Error gone"), "Error gone");
    EXPECT_EQ(AsWarningText(" Error: x"), " Error: x");
}

// Gives each test a fresh home tree with "bin" and "Cache", and registers it as the program's
// home. The tests put their files in the cache member's folder and load them by bare name through
// folder kind 4.
class DictionaryFileTest : public ::testing::Test {
protected:
    DataEnv env;
    orbtest::LogCapture log;
    plat::ScriptedPresenter presenter;
    // Has to follow the presenter it refers to, so that it is destroyed before it.
    plat::PresenterScope scope{presenter};
    std::string cache;

    void SetUp() override {
        std::string home = env.MakeTree("home", {"bin", "Cache"});
        cache = home + "/Cache";
        // The home value and the program folder are set before InitDataDirectories runs, so that
        // the directories are worked out from this tree.
        SRegistry(std::string(), std::string(), SRegistry::kCreate).SetString("Home", home);
        SetProgramFolderForTest(home + "/bin");
        // Accepts any path that isn't empty, so the nearly bare test tree passes as a home folder
        // without the files of an installed program.
        struct Any : PT::RDirValid {
            Any() : RDirValid("Home", "", "") {}
            bool IsValid(const std::string& p) const override { return !p.empty(); }
        } any;
        // A fatal assertion here keeps the test body from running against folders that were not
        // set up.
        ASSERT_TRUE(InitDataDirectories(&any));
    }
};

TEST_F(DictionaryFileTest, FormChosenByExtension) {
    env.WriteFile(cache + "/a.XML", "<?xml version=\"1.0\"?><m><text label=\"K\">xml text</text></m>");
    env.WriteFile(cache + "/b.txt", ".text K plain text\n");
    env.WriteFile(cache + "/c", ".text C plain too\n");
    // The first line would give "x" if the file were read as XML, so the value "plain" below
    // proves that the last extension decides. As plain text that line is merely unowned.
    env.WriteFile(cache + "/d.xml.txt", "<text label=\"D\">x</text>\n.text D plain\n");
    MV::CTextDictionary dict;
    ASSERT_TRUE(dict.Load(4, "a.XML", 3));
    EXPECT_EQ(*dict.Find("K"), "xml text");
    EXPECT_NE(log.Text().find("Dictionary: Loaded 1 entries from file " + cache + "/a.XML."),
              std::string::npos);
    ASSERT_TRUE(dict.Load(4, "b.txt", 3));
    EXPECT_EQ(*dict.Find("K"), "plain text"); // loading adds and replaces
    ASSERT_TRUE(dict.Load(4, "c", 3));
    ASSERT_TRUE(dict.Load(4, "d.xml.txt", 3));
    EXPECT_EQ(*dict.Find("D"), "plain");
    EXPECT_EQ(dict.Find("Nope"), nullptr);
    // The unowned line in d.xml.txt goes to the log and not to a box.
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(DictionaryFileTest, MissingFileReportedByMode) {
    MV::CTextDictionary dict;
    // The three modes run from quiet to loud on purpose: log and presenter accumulate, so each
    // check that something is absent has to come before the call that would add it.
    EXPECT_FALSE(dict.Load(4, "gone.xml", 1));
    EXPECT_EQ(log.Text().find("gone.xml"), std::string::npos);
    EXPECT_FALSE(dict.Load(4, "gone.xml", 2));
    EXPECT_NE(log.Text().find("Error: Can't find dictionary file gone.xml!"), std::string::npos);
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_FALSE(dict.Load(4, "gone.xml", 3));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "Error: Can't find dictionary file gone.xml!");
}

TEST_F(DictionaryFileTest, BadXmlIsRefusedWithABox) {
    // An unclosed element, an empty file, a text without markup and a root that is never closed.
    // The last has good pairs before its end, and the whole file is refused all the same.
    const char* bad[] = {
        "<?xml version=\"1.0\"?><m><text label=\"K\">unclosed</m>",
        "",
        "\x01\x02\x03 not xml at all",
        "<m><text label=\"A\">a</text><text>no key</text><text label=\"B\">b</text>",
    };
    for (const char* text : bad) {
        // Boxes pile up in the presenter, so without this the count of one would fail from the
        // second round on.
        presenter.Clear();
        env.WriteFile(cache + "/bad.xml", text);
        MV::CTextDictionary dict;
        EXPECT_FALSE(dict.Load(4, "bad.xml", 3)) << text;
        ASSERT_EQ(presenter.Boxes().size(), 1u) << text;
        // The message names the file and a fixed failure text, the same for all four inputs.
        EXPECT_EQ(presenter.Boxes()[0].text, std::string("Error: ") + xmlx::kPairsLoadFailed +
                                                 ": Couldn't load dictionary file " + cache + "/bad.xml.");
    }
    // An element without a key is skipped; the others load.
    env.WriteFile(cache + "/keyless.xml",
                  "<m><text label=\"A\">a</text><text>no key</text><text label=\"B\">b</text></m>");
    MV::CTextDictionary dict;
    EXPECT_TRUE(dict.Load(4, "keyless.xml", 3));
    EXPECT_EQ(dict.Size(), 2u);
}

// Mode 1 silences a file that isn't found. One that is found but can't be opened raises a box in
// every mode.
TEST_F(DictionaryFileTest, UnreadableFileSquawksEvenInSilentMode) {
    env.WriteFile(cache + "/locked.txt", ".text A a\n");
    std::filesystem::permissions(cache + "/locked.txt", std::filesystem::perms::none);
    // Actually opens the file, because the permission bits alone don't show whether this process
    // is held back by them.
    std::ifstream probe(cache + "/locked.txt");
    if (probe) // running with privileges that ignore permissions
        GTEST_SKIP();
    MV::CTextDictionary dict;
    EXPECT_FALSE(dict.Load(4, "locked.txt", 1));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text,
              "Error: Can't open dictionary file for reading: " + cache + "/locked.txt!");
}

TEST_F(DictionaryFileTest, SaveRoundTripAndFailure) {
    MV::CTextDictionary dict;
    // The characters "&" and "<" have to be escaped on writing and restored on reading for the
    // comparison below to hold.
    dict.Set("b") = "two & <three>";
    dict.Set("a") = "one";
    ASSERT_TRUE(dict.Save(4, "prefs.xml", "prefs", "entry", "label"));
    EXPECT_NE(log.Text().find("Dictionary: Wrote 2 entries to file " + cache + "/prefs.xml."),
              std::string::npos);
    MV::CTextDictionary back;
    // The file uses "entry" elements, so it needs LoadFrom with a matching node path. Load looks
    // for "text" elements.
    ASSERT_TRUE(back.LoadFrom(4, "prefs.xml", "//entry", "label", 3));
    EXPECT_EQ(back.GetEntries(), dict.GetEntries());
    // Saving again replaces the file.
    dict.Set("a") = "uno";
    ASSERT_TRUE(dict.Save(4, "prefs.xml", "prefs", "entry", "label"));
    MV::CTextDictionary again;
    ASSERT_TRUE(again.LoadFrom(4, "prefs.xml", "//entry", "label", 3));
    EXPECT_EQ(*again.Find("a"), "uno");

    // A folder that cannot be written: a box, false, and no crash.
    EXPECT_FALSE(dict.Save(4, "no/such/folder/prefs.xml", "prefs", "entry", "label"));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    // With a start position of 0, rfind can match at the very beginning alone, which makes this a
    // prefix test.
    EXPECT_EQ(presenter.Boxes()[0].text.rfind("Error: ", 0), 0u);
    EXPECT_NE(presenter.Boxes()[0].text.find(": Couldn't save prefs file "), std::string::npos);
}

TEST_F(DictionaryFileTest, ProgramDictionaryAndLookups) {
    EXPECT_EQ(GetMessagesFileName(), "Orbhold Messages.xml");
    // Compares addresses, not contents: both lookups must return the same string object and not a
    // reference to a temporary.
    EXPECT_EQ(&GetMessageText("NotThere"), &GetMessageText("AlsoNotThere")); // the shared empty text
    EXPECT_TRUE(GetMessageText("NotThere").empty());
    // LoadMessages uses the squawk mode, so the missing file gives exactly one box.
    EXPECT_FALSE(LoadMessages()); // not installed in this tree
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "Error: Can't find dictionary file Orbhold Messages.xml!");
}

// The dictionary shipped in data/ holds every id that subsystem 1 raises, each as an error text, and the
// build installs it where the program looks.
TEST_F(DictionaryFileTest, ShippedDictionary) {
    const std::string shipped = ORB_SOURCE_DIR "/data/Orbhold Messages.xml";
    // Copied into the cache because Load takes a folder kind and a file name, not a full path.
    std::filesystem::copy_file(shipped, cache + "/Orbhold Messages.xml");
    MV::CTextDictionary dict;
    ASSERT_TRUE(dict.Load(4, "Orbhold Messages.xml", 3));
    for (const char* id : {"CantInitSockets", "CantFindTrainerScenario", "CantFindImage", "CantLoadImage",
                           "CantFindSound", "CantFindJmdImage", "CantFindConnectImage", "CantLaunchFL"}) {
        const std::string* text = dict.Find(id);
        ASSERT_NE(text, nullptr) << id;
        // AsWarningText recognizes just a leading "Error:", so a text without it could not be
        // turned into a warning.
        EXPECT_EQ(text->rfind("Error: ", 0), 0u) << id;
    }
    EXPECT_EQ(dict.Find("__test"), nullptr); // no greeting box at start
    // Looks in the build's own home folder, not in the temporary tree, to check the installing
    // step.
    EXPECT_TRUE(std::filesystem::exists(ORB_BINARY_DIR "/home/Cache/Orbhold Messages.xml"));
}

// Every id a caller hands to the dictionary, by the place that raises it. An id missing from the shipped
// file reaches the player as the bare id (or as an empty box). "__test" is left out on purpose: its box
// shows only when a tester adds it.
const char* const kRaisedIds[] = {
    // start-up and files (FindGameFile callers)
    "CantInitSockets",
    "CantFindTrainerScenario",
    "CantFindConnectImage",
    "CantFindJmdImage",
    "CantFindImage",
    "CantFindSound",
    "CantFindCardData",
    "CantFindSetArt",
    "CantFindUIImage",
    "CantFindEndImage",
    "CantFindHelp",
    "CantFindView",
    "CantFindData",
    "CantFindContentsHtml",
    "CantFindChooseMinion",
    "CantFindTrainerOverlay",
    "CantFindMonsterTile",
    "CantFindDefaultTile",
    "CantFindRecruitTile",
    "CantFindMainboard",
    // sounds and pictures
    "DSCantSetCoop",
    "DSCantCreate",
    "DSFileIsntWave",
    "DSCreateFailed",
    "DSCreateNull",
    "CantLoadSound",
    "CantLoadImage",
    "CantUncompressSprite",
    // card data, spells and monsters
    "CantReadCardData",
    "BadCardData",
    "CantWriteCardData",
    "CardDataDiscrepancy",
    "CantMakeSpell",
    "CantFindMoveDesc",
    // layout and buttons
    "CantMoveRect",
    "CantFindResId",
    "ButtonEmptyName",
    "ButtonNullHwnd",
    "ButtonCantLoad",
    // launching
    "CantLaunchGame",
    "CantLaunchFL",
    // game start
    "GameNoDocument",
    "GameCantInitRed",
    "GameCantInitWorld",
    "GameCantCommence",
    "WorldCantLoadCosts",
    "WorldCantLoadScenario",
    "WorldCantGetColl",
    "WorldCantGetCosts",
    "WorldCantOpenIrc",
    "WorldCantOpenDeck",
    "WorldDeckEmpty",
    // chat agent: connection, handshake and the version check ("Incompatibility_" + the difference)
    "ChatDispDisco",
    "GameTimedOut",
    "GameChannelGone",
    "GameCantResume",
    "GameResumeAsk",
    "Incompatibility_version",
    "Incompatibility_spell costs",
    // game menu and the end of the game
    "MenuConcede",
    "MenuOfferDraw",
    "MenuOfferedDraw",
    "GameConcede",
    "GameOfferDraw",
    "GameDeclineDraw",
    "GameDisagree",
    "GameDisconnect",
    "GameDrawn",
    // checksum and options
    "OutOfSync",
    "ReceivedWhileExec",
    "NinjaDiff",
};

TEST_F(DictionaryFileTest, EveryRaisedIdHasAText) {
    // The program's dictionary is shared by the whole test program: put it back afterwards.
    struct Restore {
        // Copies the entries before the test changes them. The destructor puts them back even when
        // a fatal assertion leaves the test early.
        MV::CTextDictionary::Entries entries = MessageDictionary().GetEntries();
        ~Restore() { MessageDictionary().GetEntries() = entries; }
    } restore;
    std::filesystem::copy_file(ORB_SOURCE_DIR "/data/Orbhold Messages.xml", cache + "/Orbhold Messages.xml");
    // Texts added by earlier tests could otherwise hide an id that the shipped file lacks.
    MessageDictionary().Clear();
    ASSERT_TRUE(LoadMessages());
    std::vector<std::string> ids(std::begin(kRaisedIds), std::end(kRaisedIds));
    ids.push_back(xmlx::kTextsLoadFailed); // the clocks file's read failure is squawked by this id
    for (const std::string& id : ids) {
        const std::string& text = GetMessageText(id);
        // A missing id and an entry with empty text look the same here, and both fail.
        EXPECT_FALSE(text.empty()) << id;
        // Catches an entry whose text is nothing but its own id.
        EXPECT_NE(text, id);
    }
    EXPECT_TRUE(presenter.Boxes().empty());
}

} // namespace
