#include "orb_test_paths.h"
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "mirovane/mvdata/library_startup.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "orbhold/scoll/deck_file.h"
#include "orbhold/sconstraint/coll_constraint.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/common/auto_deck.h"
#include "orbhold/sui/common/common_testing.h"
#include "orbhold/sui/common/deck_checkout.h"

namespace {

using orbtest::TestCard;

// Gives each test a known card table and an owned collection that starts empty; a test fills it
// with Own and writes its deck files with DeckFile.
class DecksTest : public orbtest::DeckHomeTest {
protected:
    void SetUp() override {
        DeckHomeTest::SetUp();
        // Twenty Life cards and ten Hope cards of the first card set (cards 1 to 30 are ids 4 to 33).
        std::vector<TestCard> cards;
        for (int n = 1; n <= 20; ++n)
            cards.push_back({Id(n), kHouseLife, 1, 1});
        for (int n = 21; n <= 30; ++n)
            cards.push_back({Id(n), kHouseHope, 1, 0});
        AddCards(cards);
    }
    // Card numbers in the tests start at 1 while ids start at 4, so card 29 has id 32. Lookups by
    // id have to go through this.
    static int Id(int n) { return n + 3; }
    // Calls add up: Own(1, 28, 1) followed by Own(1, 2, 1) leaves two copies of cards 1 and 2 and
    // one of cards 3 to 28.
    void Own(int first, int last, uint32_t copies) {
        for (int n = first; n <= last; ++n)
            owned.AddCopies(Id(n), copies);
    }
    // A deck file with one copy each of the cards first to last.
    std::string DeckFile(const std::string& name, int first, int last) {
        // A separate collection, so writing a deck file neither needs nor changes the owned cards;
        // a deck may therefore name cards the player lacks.
        CCardCollection deck;
        deck.SetName(name);
        for (int n = first; n <= last; ++n)
            deck.AddCopies(Id(n), 1);
        const std::string path = home + "/Decks/" + name + ".dck";
        EXPECT_TRUE(WriteCollectionFile(path, deck, 30));
        return path;
    }
    CCardCollection owned{'B'}; // the player's collection, as the collection bar keeps it
};

// Answers the house dialog from a script: (house, name), or cancelled.
struct ScriptedChooser : IHouseChooser {
    struct Answer {
        bool ok;
        int house;
        std::string name;
    };
    // Each call uses up one answer, so a test must queue one for every time the build asks.
    std::deque<Answer> answers;
    std::vector<int> preselected;
    bool ChooseHouse(int pre, int& house, std::string& name) override {
        preselected.push_back(pre);
        Answer a = answers.front();
        answers.pop_front();
        // House and name are handed over even for a cancelled answer, which lets a test show that
        // the build ignores them then.
        house = a.house;
        name = a.name;
        return a.ok;
    }
};

// Runs the build once for each way the dialog can end: cancelled, no house, no name, and a name
// that already has the extension.
TEST_F(DecksTest, BuildMeADeckNamesAndStoresTheDeck) {
    Own(1, 20, 4);
    Own(21, 30, 4);
    // The build stores the deck relative to the current folder, so this decides where the file
    // lands; it is read back below by its full path.
    std::filesystem::current_path(home + "/Decks");
    struct Case {
        const char* name;
        ScriptedChooser::Answer answer;
        std::string path; // after the build, from an empty path
        bool file;
        size_t boxes;
    };
    const Case cases[] = {
        {"cancelled", {false, kHouseLife, ""}, "", false, 0},
        {"no house", {true, 0, ""}, "", false, 1},
        {"Life, no name", {true, kHouseLife, ""}, "Auto-Life.dck", true, 0},
        {"typed with .dck", {true, kHouseLife, "My Deck.dck"}, "My Deck.dck.dck", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes of the case before would otherwise count in this one.
        m_presenter.Clear();
        ScriptedChooser chooser;
        chooser.answers.push_back(c.answer);
        std::string path;
        EXPECT_TRUE(BuildMeADeck(owned, chooser, path));
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(m_presenter.Boxes().size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(m_presenter.Boxes()[0].text, "You must choose a house.");
        }
        if (c.file) {
            CCardCollection stored;
            // Reading the file back shows that the returned name belongs to a real, loadable deck
            // and not just to a text that was put together.
            ASSERT_TRUE(ReadCollectionFile(home + "/Decks/" + c.path, stored, -1));
            EXPECT_GE(stored.TotalQuantity(), 30);
            EXPECT_EQ(stored.GetHouse(), kHouseLife);
        }
    }
    EXPECT_EQ(BuiltDeckFileName("", kHouseLife), "Auto-Life.dck");
}

// Hope is greyed out in the table that lasts for the whole run; the fixture makes it selectable
// again, so later tests are not affected. The starting path "kept" would show if a failed build
// touched it.
TEST_F(DecksTest, AFailedBuildGreysTheHouseOut) {
    Own(21, 25, 1); // five cards: no house can make thirty
    ScriptedChooser chooser;
    chooser.answers.push_back({true, kHouseHope, ""});
    std::string path = "kept";
    EXPECT_TRUE(BuildMeADeck(owned, chooser, path));
    EXPECT_EQ(path, "kept");
    ASSERT_EQ(m_presenter.Boxes().size(), 1u);
    EXPECT_EQ(m_presenter.Boxes()[0].text, "Build Deck failed for house Hope!  Try again.");
    EXPECT_FALSE(GetHouseEntry(kHouseHope).selectable);
    EXPECT_TRUE(GetHouseEntry(kHouseLife).selectable);
}

TEST_F(DecksTest, ADeckThatCannotBeWrittenIsNotReportedAsBuilt) {
    Own(1, 20, 4);
    std::filesystem::current_path(home + "/Decks");
    ScriptedChooser chooser;
    // The name leads to "no such folder/x.dck". There are Life cards enough for a deck, so it is
    // the write that fails, not the build.
    chooser.answers.push_back({true, kHouseLife, "no such folder/x"});
    std::string path;
    EXPECT_FALSE(BuildMeADeck(owned, chooser, path));
    EXPECT_EQ(path, "");
}

// Answers the deck dialogs from scripts and records them.
struct ScriptedDeckUi : IDeckChoiceUi {
    std::deque<std::string> files; // "" cancels
    std::deque<int> removals;
    // One entry per opening of the dialog, cancelled ones included, so its size tells how often
    // the choice was repeated.
    std::vector<std::string> folders;
    std::vector<std::string> edicts;
    int ChooseDeckFile(const std::string&, const std::string& folder, CCardCollection*,
                       std::string& path) override {
        folders.push_back(folder);
        // A script that has run out cancels just like an empty entry, so the loop in
        // CheckOutDeckFile ends instead of asking forever.
        if (files.empty() || files.front().empty()) {
            if (!files.empty())
                files.pop_front();
            return 2;
        }
        path = files.front();
        files.pop_front();
        return 1;
    }
    int RemoveCards(const CCollEdict& edict, int) override {
        edicts.push_back(EdictText(edict));
        // A dialog the test did not expect is a failure. Answering 2 sends the caller back to the
        // file choice, where the script soon runs out and cancels.
        if (removals.empty()) {
            ADD_FAILURE() << "unexpected remove-cards dialog: " << edicts.back();
            return 2;
        }
        const int r = removals.front();
        removals.pop_front();
        return r;
    }
};

TEST_F(DecksTest, CheckOutRepeatsUntilADeckIsPlayable) {
    // One copy of each card is what makes the order of steps matter: the refused deck of 29 takes
    // cards 1 to 29, and the full deck can have them only if they are given back first.
    Own(1, 30, 1);
    const std::string short29 = DeckFile("Short", 1, 29);
    const std::string full30 = DeckFile("Full", 1, 30);
    const std::string corrupt = home + "/Decks/Corrupt.dck";
    const char cut[] = {0x0A, 0, 0, 0, 5, 'C', 'o', 'r'}; // cut inside the name
    // The size is passed because the array holds zero bytes and has no terminator; all 8 bytes
    // must reach the file.
    orbtest::WriteFile(corrupt, std::string(cut, sizeof cut));
    ScriptedDeckUi ui;
    ui.files = {corrupt, short29, full30};
    CCardCollection deck;
    const int r = CheckOutDeckFile(ui, "Ann", owned, deck, kDeckRefuseShort, "Choose");
    // Exactly 1, without the cards-removed flag: the third round found all thirty cards available.
    EXPECT_EQ(r, kDeckPlayable);
    EXPECT_EQ(deck.TotalQuantity(), 30);
    EXPECT_EQ(ui.folders.size(), 3u); // the corrupt file and the short deck brought the dialog back
    EXPECT_EQ(ui.folders[0], home + "/Decks/Ann");
    // The short deck was refused with the OK message; the corrupt one with the file error.
    int shortBoxes = 0;
    // Counted by text, since the corrupt file raises a box of its own.
    for (const auto& box : m_presenter.Boxes())
        shortBoxes += box.text.find("This deck has only 29 cards") != std::string::npos ? 1 : 0;
    EXPECT_EQ(shortBoxes, 1);
    EXPECT_EQ(owned.GetFreeCount(Id(5)), 0); // checked out
}

// The single copy of card 3 is taken beforehand. The cancel comes before CheckOutDeckFile resets
// the check-outs, so the copy must still be taken afterwards.
TEST_F(DecksTest, CancellingLeavesTheCheckOutsAlone) {
    Own(1, 30, 1);
    CCardCollection taken;
    taken.AddCopies(Id(3), 1);
    CCardCollection::TakeDeckFrom(owned, taken);
    ScriptedDeckUi ui;
    ui.files = {""};
    CCardCollection deck;
    EXPECT_EQ(CheckOutDeckFile(ui, "Ann", owned, deck, kDeckRefuseShort, "Choose"), kDeckCancelled);
    EXPECT_EQ(owned.GetFreeCount(Id(3)), 0); // not reset
}

TEST_F(DecksTest, UnusableCardsAreRemovedOrTheDeckIsChosenAgain) {
    // The owned total is 30, as many as the deck has, so only a check card by card can notice that
    // 29 and 30 are missing.
    Own(1, 28, 1); // cards 29 and 30 are missing
    Own(1, 2, 1);  // two spare copies
    const std::string deckPath = DeckFile("Mine", 1, 30);
    {
        SCOPED_TRACE("remove");
        ScriptedDeckUi ui;
        ui.files = {deckPath};
        ui.removals = {1};
        CCardCollection deck;
        // The 28 cards left are below the minimum, yet the deck counts as playable because the
        // mode is editing: 2 | 1 = 3.
        EXPECT_EQ(CheckOutDeckFile(ui, "Ann", owned, deck, kDeckForEditing, "Edit"),
                  kDeckCardsRemoved | kDeckPlayable);
        EXPECT_EQ(deck.TotalQuantity(), 28);
        ASSERT_EQ(ui.edicts.size(), 1u);
        EXPECT_NE(ui.edicts[0].find("Card" + std::to_string(Id(29))), std::string::npos);
    }
    {
        SCOPED_TRACE("choose again, then cancel");
        ScriptedDeckUi ui;
        ui.files = {deckPath, ""};
        ui.removals = {2};
        CCardCollection deck;
        // Answer 2 clears the deck and opens the file dialog a second time, and the empty entry
        // then cancels, hence two folders and an empty deck.
        EXPECT_EQ(CheckOutDeckFile(ui, "Ann", owned, deck, kDeckForEditing, "Edit"), kDeckCancelled);
        EXPECT_EQ(ui.folders.size(), 2u);
        EXPECT_EQ(deck.TotalQuantity(), 0);
    }
}

// Walks one deck of 29 cards through the modes, then adds the thirtieth, with which the strictest
// mode passes without a box.
TEST_F(DecksTest, PlayableSizeByMode) {
    CCardCollection deck;
    for (int n = 1; n <= 29; ++n)
        deck.AddCopies(Id(n), 1);
    EXPECT_TRUE(IsPlayableSize(deck, kDeckForEditing));
    EXPECT_TRUE(m_presenter.Boxes().empty());
    EXPECT_FALSE(IsPlayableSize(deck, kDeckRefuseShort));
    ASSERT_EQ(m_presenter.Boxes().size(), 1u);
    EXPECT_EQ(m_presenter.Boxes()[0].style & plat::MB_TYPEMASK, plat::MB_OK);
    m_presenter.Script({plat::IDYES});
    EXPECT_TRUE(IsPlayableSize(deck, kDeckAskIfShort));
    // No such mode: a short deck is refused.
    EXPECT_FALSE(IsPlayableSize(deck, 7));
    deck.AddCopies(Id(30), 1);
    m_presenter.Clear();
    EXPECT_TRUE(IsPlayableSize(deck, kDeckRefuseShort));
    EXPECT_TRUE(m_presenter.Boxes().empty());
}

// Covers the house pictures and the start and stop of the game layer, which need art files and a
// message dictionary in the game home.
class GameLibraryTest : public orbtest::DeckHomeTest {
protected:
    // Two pictures for each of twelve houses make the 24 that loading and releasing must report.
    void WriteHousePictures() {
        for (int h = 1; h <= 12; ++h) {
            ASSERT_TRUE(
                orbtest::WriteArt(home, MakeDeckArtPath("house\\nation-portrait-" + GetNationName(h), "jpg"),
                                  CSize(94, 130), RGB(0, 0, 128)));
            ASSERT_TRUE(orbtest::WriteArt(home,
                                          MakeDeckArtPath("house\\house-assign-" + GetHouseName(h), "jpg"),
                                          CSize(112, 180), RGB(0, 128, 0)));
        }
    }
    // The library is stopped while the game home still exists, and the dictionary is emptied so
    // that a "__test" text set by one test does not show up in another.
    void TearDown() override {
        StopGameLibrary();
        SetLibraryServices({});
        MessageDictionary().Clear();
        DeckHomeTest::TearDown();
    }
};

TEST_F(GameLibraryTest, HousePicturesLoadOnceAndAreReleased) {
    WriteHousePictures();
    EXPECT_EQ(LoadHouseImages(), 24);
    EXPECT_EQ(LoadHouseImages(), 0);
    EXPECT_NE(GetHouseEntry(kHouseLife).portrait, nullptr);
    // The table gives this house x 161, y 63, width 114 and height 180, so right is 161 + 114 =
    // 275 and bottom is 63 + 180 = 243.
    EXPECT_EQ(GetHouseEntry(kHouseLife).hot, CRect(161, 63, 275, 243));
    EXPECT_EQ(ReleaseHouseImages(), 24);
    EXPECT_EQ(ReleaseHouseImages(), 0);
    EXPECT_TRUE(m_presenter.Boxes().empty());
}

TEST_F(GameLibraryTest, StartsWithDecksTheHousesAndTheTestMessage) {
    WriteHousePictures();
    // The dictionary file is put in place before the start.
    std::filesystem::copy_file(ORB_SOURCE_DIR "/data/Orbhold Messages.xml",
                               home + "/Cache/Orbhold Messages.xml");
    ASSERT_TRUE(StartGameLibrary("Lobby"));
    EXPECT_NE(GetHouseEntry(kHouseMind).assignment, nullptr);
    EXPECT_TRUE(m_presenter.Boxes().empty()); // no "__test" in the shipped dictionary
    MessageDictionary().Set("__test") = "Hello, developer.";
    EXPECT_TRUE(ShowTestMessage("__test"));
    ASSERT_EQ(m_presenter.Boxes().size(), 1u);
    EXPECT_EQ(m_presenter.Boxes()[0].caption, "__test");
    EXPECT_EQ(m_presenter.Boxes()[0].style, plat::MB_ICONWARNING);
    EXPECT_FALSE(ShowTestMessage("__none"));
    StopGameLibrary();
    EXPECT_EQ(GetHouseEntry(kHouseMind).assignment, nullptr);
}

// The bare tree passes the standard test, so it is the missing "Decks" alone that makes SHomeDecks
// refuse it.
TEST_F(GameLibraryTest, AnInstallationWithoutDecksIsRefused) {
    const std::string bare = env.MakeTree("bare", {"bin", "Cache"});
    EXPECT_TRUE(MV::SHomeBinCache().IsValid(bare));
    EXPECT_FALSE(Orbhold::SHomeDecks().IsValid(bare));
    EXPECT_TRUE(Orbhold::SHomeDecks().IsValid(home));
}

} // namespace
