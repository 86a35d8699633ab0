/*
 * Runs the canonifier, the game-message repair and the terrain counter through the functions a
 * caller would use. The canonify tests write small logs into a temporary folder and compare the
 * returned name or the bytes of the copy. Their session records come from the program's own record
 * writer, while the init lines are spelled by hand. The repair tests scramble a known message with
 * the real tables, take blanks out and expect the plain message back. For that they first adapt
 * the key, so that blanks fall exactly where a test wants to lose them.
 */
#include "kestrane/logviewer/log_tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "mirovane/mvlobby/challenge_data.h"
#include "orbhold/selements/board.h"
#include "pombrel/ptcommservice/transport_settings.h"

namespace fs = std::filesystem;

namespace {

// ---- canonify ----

class Canonify : public ::testing::Test {
protected:
    // The folder name is made of the seed and the test's name, so it can repeat from run to run.
    // Emptying it first keeps files of an interrupted run from taking the names this test expects
    // to be free.
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("orb_canon_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The play data is written by the real record writer, so the test follows its format. The
    // stamp and two blanks in front make it a log line; the third argument of the data is 1 when
    // the local player is red and 2 when blue.
    static std::string SessionLine(const std::string& stamp, const std::string& local,
                                   const std::string& remote, bool localRed) {
        MV::SServerPlayData data(local, remote, localRed ? 1 : 2, "#gc7");
        std::ostringstream out;
        out << stamp << "  ";
        PT::WriteLioRecord(out, data);
        return out.str();
    }
    // The type decides whose init this is: the tests pass 7 with the red player's name and 8 with
    // the blue player's. The house number follows the name after a '*'.
    static std::string InitLine(const std::string& stamp, int type, const std::string& name, int house) {
        return stamp + "  :ptcomm IrcSend :PRIVMSG #gc7 :G_" + std::to_string(type) + "_2__!1.0*1*0__" +
               name + "*" + std::to_string(house) + "_1800*77_";
    }
    // Binary mode keeps "\n" and "\r\n" as the test spelled them on every platform, which the byte
    // comparisons need. The stream is a temporary, so the file is closed and complete before the
    // path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path m_dir;
};

// In the second case bob wrote the log but plays blue, so alice stands first, her house 4 gives
// the N before bob's J, and the digit is 0 because the writer is named second. In the third case
// the two dots and the slash of "../evil" each become '_', which gives "___evil".
TEST_F(Canonify, NamesTheGameRedFirstWithTheWritersDigit) {
    // Houses 4 and 5 are the letters n and j.
    struct Case {
        const char* local;
        const char* remote;
        bool localRed;
        int localHouse;
        int remoteHouse;
        const char* name;
    } cases[] = {
        {"alice", "bob", true, 4, 5, "080315 alice bob NJ 1.2130.txt"},
        {"bob", "alice", false, 5, 4, "080315 alice bob NJ 0.2130.txt"},
        {"../evil", "bob", true, 4, 5, "080315 ___evil bob NJ 1.2130.txt"},
    };
    for (const Case& c : cases) {
        std::string log = SessionLine("2008/03/15 21:30:07", c.local, c.remote, c.localRed) + "\r\n";
        log += "a trace line of the program\r\n";
        // Type 7 must carry the red player whoever wrote the log, so the local and remote values
        // change places when the local player is blue.
        log += InitLine("2008/03/15 21:30:09", 7, c.localRed ? c.local : c.remote,
                        c.localRed ? c.localHouse : c.remoteHouse) +
               "\r\n";
        log += InitLine("2008/03/15 21:30:10", 8, c.localRed ? c.remote : c.local,
                        c.localRed ? c.remoteHouse : c.localHouse) +
               "\r\n";
        // A record is read once the next one begins.
        log += "2008/03/15 21:30:11  :kernel BOARD{ :\r\n";
        const std::string in = Write("orbhold_log1.txt", log);
        const std::string out = (m_dir / "copy.txt").string();
        EXPECT_EQ(CanonifyLogData(in, out), c.name) << c.local;
    }
}

// A line without a stamp is glued to the stamped record before it with nothing between, hence
// "partcontinued". A stamp followed by blanks alone drops out itself and turns joining off, so the
// two dump lines stay separate until the next stamped record.
TEST_F(Canonify, JoinsBrokenLinesDropsEmptyOnesAndCopiesLinesAfterABareStamp) {
    const std::string text = "2008/03/15 21:30:07  :first part\n"
                             "continued\n"
                             "\n"
                             "2008/03/15 21:30:08  :second\n"
                             "2008/03/15 21:30:09   \n"
                             "dump line one\n"
                             "dump line two\n"
                             "2008/03/15 21:30:10  :third\n";
    const std::string in = Write("log.txt", text);
    const std::string out = (m_dir / "out.txt").string();
    CanonifyLogData(in, out);
    EXPECT_EQ(Read(out), "2008/03/15 21:30:07  :first partcontinued\n"
                         "2008/03/15 21:30:08  :second\n"
                         "dump line one\n"
                         "dump line two\n"
                         "2008/03/15 21:30:10  :third\n");
}

TEST_F(Canonify, NeverReplacesAFileAndAMissingInputMovesNothing) {
    const std::string log = SessionLine("2008/03/15 21:30:07", "alice", "bob", true) + "\n" +
                            InitLine("2008/03/15 21:30:09", 7, "alice", 4) + "\n" +
                            InitLine("2008/03/15 21:30:10", 8, "bob", 5) + "\n" +
                            "2008/03/15 21:30:11  :kernel BOARD{ :\n";
    const std::string in = Write("orbhold_log1.txt", log);
    const std::string first = CanonifyLogFile(in);
    ASSERT_EQ(first, (m_dir / "080315 alice bob NJ 1.2130.txt").string());
    // Marks the first copy. A second run that wrote over it would lose this line, which the check
    // for "kept" below would notice.
    std::ofstream(first, std::ios::app) << "kept\n";
    const std::string second = CanonifyLogFile(in);
    EXPECT_EQ(second, (m_dir / "080315 alice bob NJ 1.2130 (2).txt").string());
    EXPECT_NE(Read(first).find("kept"), std::string::npos) << "the first copy was replaced";
    // The log has no broken or empty lines, so canonifying must give back the input byte for byte.
    EXPECT_EQ(Read(second), Read(in));
    EXPECT_FALSE(fs::exists(m_dir / "orbhold_log1-out.txt"));

    // Logs without records give the same odd name; each still gets a file of its own.
    const std::string empty1 = CanonifyLogFile(Write("a.txt", "nothing\n"));
    const std::string empty2 = CanonifyLogFile(Write("b.txt", "else\n"));
    ASSERT_FALSE(empty1.empty());
    ASSERT_FALSE(empty2.empty());
    EXPECT_NE(empty1, empty2);
    EXPECT_EQ(Read(empty1), "nothing\n");
    EXPECT_EQ(Read(empty2), "else\n");

    EXPECT_EQ(CanonifyLogFile((m_dir / "missing.txt").string()), "");
}

TEST(CanonifyFields, HouseLetterAndIntField) {
    EXPECT_EQ(HouseLetter(0), '-');
    EXPECT_EQ(HouseLetter(4), 'N');
    EXPECT_EQ(HouseLetter(13), '-');
    EXPECT_EQ(HouseLetter(-1), '-');
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"17_", 17}, {"x", 0}, {"", 0}, {" -3", -3}};
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        // The odd starting value shows that the 0 expected for "x" was really written and not just
        // left over. In "17_" reading stops at the underscore and keeps 17.
        int value = 99;
        ReadIntField(in, value);
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// ---- game-message repair ----

const PT::SScramblerTables& Tables() {
    return PT::GetScramblerTables();
}

// Takes the text by value because scrambling works in place; the caller's plain text stays as it
// was. A failed scramble marks the test as failed but does not stop it.
std::string Scrambled(std::string plain, const std::string& key) {
    EXPECT_TRUE(PT::ScrambleText(plain, key, Tables()));
    return plain;
}

// A key under which the plain text scrambles with blanks exactly at the given positions.
std::string KeyWithBlanksAt(const std::string& plain, const std::vector<int>& blanks) {
    // Starts from the client key, which must be at least as long as the text, and changes a
    // character just where the scrambled result is blank against the wish or the other way round.
    // The single pass from front to back relies on a key character not disturbing the positions
    // before it. If no character of the alphabet fits, the last one tried stays, so the callers
    // check the scrambled text before they use it.
    std::string key = PT::GetScramblerKey(PT::EnumScramblerKey::Client);
    for (size_t i = 0; i < plain.size(); ++i) {
        const bool wantBlank = std::find(blanks.begin(), blanks.end(), static_cast<int>(i)) != blanks.end();
        if ((Scrambled(plain, key)[i] == ' ') == wantBlank)
            continue; // the key's own character serves
        for (int k = 0; k < PT::SScramblerTables::kAlphabetSize; ++k) {
            key[i] = Tables().At(k);
            if ((Scrambled(plain, key)[i] == ' ') == wantBlank)
                break;
        }
    }
    return key;
}

// Holds no blank of its own, so a blank in its scrambled form comes from the key.
const std::string kPlain =
    "G_20_9__!1.0*3*2__1*0_3_1_0_~4112+4101~_1_0*2*16*1234*3*4*1*n*AB12!99_down+plain_";

TEST(FixGmsg, TextThatUnscramblesWellComesBackAtOnce) {
    const std::string key = PT::GetScramblerKey(PT::EnumScramblerKey::Client);
    std::string text = Scrambled(kPlain, key);
    EXPECT_TRUE(FixGmsg(text, key, SGmsgFix_(3)));
    EXPECT_EQ(text, kPlain);
}

TEST(FixGmsg, PutsBackOneToThreeBlanksLostAtTheFront) {
    for (int lost = 1; lost <= 3; ++lost) {
        std::vector<int> blanks;
        for (int i = 0; i < lost; ++i)
            blanks.push_back(i);
        const std::string key = KeyWithBlanksAt(kPlain, blanks);
        const std::string full = Scrambled(kPlain, key);
        ASSERT_EQ(full.substr(0, static_cast<size_t>(lost)), std::string(static_cast<size_t>(lost), ' '));
        // A further blank behind the front run could be taken for the damaged place, so the key
        // must have produced none.
        ASSERT_EQ(full.find(' ', static_cast<size_t>(lost)), std::string::npos);
        std::string text = full.substr(static_cast<size_t>(lost));
        EXPECT_TRUE(FixGmsg(text, key, SGmsgFix_(1))) << lost << " lost";
        EXPECT_EQ(text, kPlain) << lost << " lost";
        // FixGmsgText returns nothing, so the text itself has to show that the repair worked.
        std::string viaText = full.substr(static_cast<size_t>(lost));
        FixGmsgText(viaText, key, 1);
        EXPECT_EQ(viaText, kPlain);
    }
}

// Blanks stand at 30 and 31 and one is erased. Position 30 still holds a blank and unscrambles
// correctly, while from 31 on the characters sit one place too early. The text therefore goes
// wrong behind the run, yet the blank must go back in at 30.
TEST(FixGmsg, ARunOfTwoThatLostOneRegainsItAtTheRunsStart) {
    const int run = 30;
    const std::string key = KeyWithBlanksAt(kPlain, {run, run + 1});
    const std::string full = Scrambled(kPlain, key);
    ASSERT_EQ(full.substr(run, 2), "  ");
    ASSERT_EQ(full.find(' '), static_cast<size_t>(run));
    ASSERT_EQ(full.find(' ', run + 2), std::string::npos);
    std::string text = full;
    text.erase(run, 1);
    EXPECT_TRUE(FixGmsg(text, key, SGmsgFix_(2)));
    EXPECT_EQ(text, kPlain);

    // The first pass: the place is the run, one blank goes in, and the trace says so.
    std::string broken = full;
    broken.erase(run, 1);
    std::string plain = broken;
    PT::UnscrambleText(plain, key, Tables());
    // Counts the good characters behind the two-character "G_", hence the + 2. The zero that ends
    // the string is not in the set, so the loop stops at the end of the text at the latest.
    int valid = 0;
    while (GmsgCharSet().find(plain[static_cast<size_t>(valid) + 2]) != std::string::npos)
        ++valid;
    SGmsgFix_ fix(2);
    fix.Locate(broken, valid, 2);
    EXPECT_EQ(fix.m_runStart, run);
    EXPECT_EQ(fix.m_firstCount, 1);
    ASSERT_TRUE(fix.Step(broken));
    EXPECT_EQ(broken, full);
    EXPECT_NE(fix.Report(broken).find("turn 2): 1 spaces @ 30"), std::string::npos) << fix.Report(broken);
}

TEST(FixGmsg, GivesUpOnTextThatLostNoBlanksAndOnAShortKey) {
    const std::string key = PT::GetScramblerKey(PT::EnumScramblerKey::Client);
    std::string text = Scrambled(kPlain, key);
    // A changed character is no lost blank: every count is tried, then the text stays scrambled.
    text[20] = text[20] == 'q' ? 'r' : 'q';
    const std::string before = text;
    EXPECT_FALSE(FixGmsg(text, key, SGmsgFix_(1)));
    EXPECT_NE(text, kPlain);

    // Despite its name this is the scrambled text; the short key is "abc". With a key that cannot
    // cover the text, the text must come back unchanged.
    std::string shortKey = before;
    EXPECT_FALSE(FixGmsg(shortKey, "abc", SGmsgFix_(1)));
    EXPECT_EQ(shortKey, before);
}

TEST(FixGmsg, TheCharacterSetIsSortedAndUnique) {
    const std::string& set = GmsgCharSet();
    EXPECT_EQ(set.size(), 43u);
    EXPECT_TRUE(std::is_sorted(set.begin(), set.end()));
    EXPECT_EQ(set.front(), ' ');
    EXPECT_EQ(set.back(), '~');
    EXPECT_EQ(set.find('e'), std::string::npos);
}

// ---- terrain ----

TEST(TerrainCount, DescribesAndGuessesTheMapKind) {
    // The guess is no simple majority: 1 Ice against 2 Lava gives Frost, and 3 Barren against 9
    // Forest gives Volgaria, although 5 Forest alone give Arboria. The last case also adds Barren
    // before Forest and still expects Forest first, so the description goes by kind and not by
    // order of arrival. Kinds with a count of zero are left out.
    struct Case {
        std::vector<std::pair<int, int>> counts; // kind, count
        const char* described;
        const char* guess;
    } cases[] = {
        {{}, "Terrain: = 0.", "Veldt"},
        {{{kTerrainForest, 5}}, "Terrain: 5 Forest = 5.", "Arboria"},
        {{{kTerrainPlains, 40}, {kTerrainForest, 12}, {kTerrainWater, 8}},
         "Terrain: 40 Plains, 12 Forest, 8 Water = 60.",
         "Veldt"},
        {{{kTerrainIce, 1}, {kTerrainLava, 2}}, "Terrain: 1 Ice, 2 Lava = 3.", "Frost"},
        {{{kTerrainVoid, 1}, {kTerrainBarren, 1}}, "Terrain: 1 Void, 1 Barren = 2.", "Badlands"},
        {{{kTerrainBarren, 3}, {kTerrainForest, 9}}, "Terrain: 9 Forest, 3 Barren = 12.", "Volgaria"},
    };
    for (const Case& c : cases) {
        STerrainCount count;
        for (auto [kind, n] : c.counts)
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE(count.Add(GetTerrainName(kind)));
        EXPECT_EQ(count.Describe(), c.described);
        EXPECT_EQ(count.GuessMapName(), c.guess) << c.described;
    }
}

TEST(TerrainCount, ANameThatIsNoTerrainIsNotCounted) {
    STerrainCount count;
    EXPECT_FALSE(count.Add("Fireball"));
    EXPECT_TRUE(count.Add(""));
    EXPECT_EQ(count.Count(kTerrainPlains), 1);
    count.Clear();
    EXPECT_EQ(count.Describe(), "Terrain: = 0.");
}

} // namespace
