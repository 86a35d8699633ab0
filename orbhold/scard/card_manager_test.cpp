/*
 * Exercises the card manager through its public calls: cache lines and files, card texts, spell
 * costs with their checksum, and the lookups by id and name. The fixture supplies a test folder,
 * the captured log and a presenter that records message boxes, so a test can check both the table
 * and what the user would be told. Most tests work on the fixture's own manager. A second manager
 * is made where data has to come from the file alone or where one case must not see the costs of
 * another.
 */
#include "orbhold/scard/card_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "orbhold/scard/card_testing.h"
#include "orbhold/selements/internal_error.h"
#include "orbhold/selements/mana.h"
#include "pombrel/ptdata/data_dirs.h"

namespace {

using orbtest::CardTest;

// The types are given as the letters used in a cache line and go through the same parsers as a
// loaded line. The art file is taken as it stands, so callers pass it with its extension.
CardDefn MakeDefn(int id, int equivalent, char spell, char target, std::string art, std::string name) {
    CardDefn d;
    d.id = id;
    d.equivalentId = equivalent;
    d.spellType = ParseSpellTypeLetter(spell);
    d.targetType = ParseTargetTypeLetter(target);
    d.artFile = std::move(art);
    d.name = std::move(name);
    return d;
}

// The id is set after the definition has been moved in, because the move would overwrite it. The
// id argument therefore wins over the one inside the definition.
CCardData MakeRecord(int id, int nameId, int helperId, CardDefn defn) {
    CCardData r;
    r.nameId = nameId;
    r.helperId = helperId;
    r.defn = std::move(defn);
    r.defn.id = id;
    return r;
}

// The text with "bad.nsc" replaced by the file's path.
std::string ReplaceBadNsc(std::string text, const std::string& path) {
    // Only the first occurrence is replaced, and the text must contain the seven characters: with
    // no match, find gives npos and replace throws std::out_of_range.
    return text.replace(text.find("bad.nsc"), 7, path);
}

// The exact form the writer must produce: the first three ids are padded to 4, so 12 becomes two
// blanks and "12", the equivalent id to 3, and the art stem "foo" to 4. The extension and the line
// end are not part of it.
const char kBigRockLine[] = "  12\t  12\t4100\t  0\ts\tr\t foo\tBig Rock";

class CardManagerTest : public CardTest {
protected:
    // Installs a cost source reading the named file of the test folder.
    void UseCostFile(const std::string& name) {
        // The path is captured by value because the factory keeps the lambda and runs it later,
        // when this local string is gone.
        std::string path = Path(name);
        m_cm.SetCostsRequestFactory([path] { return std::make_unique<CCachedCostsRequest>(path); });
    }
    CCardManager m_cm;
};

// ---- the .ncd line

TEST_F(CardManagerTest, CacheLineRoundTripsByteForByte) {
    // Writing and reading are both checked against the same literal, so a change made to both
    // sides alike still fails. The definition compared at the end includes the art file, whose
    // ".bm_" the reader has to add again.
    CCardData rec = MakeRecord(12, 12, 4100, MakeDefn(12, 0, 's', 'r', "foo.bm_", "Big Rock"));
    EXPECT_EQ(CCardManager::FormatCardLine(rec), kBigRockLine);

    int id = 0, nameId = 0, helperId = 0;
    CardDefn d;
    ASSERT_TRUE(CCardManager::ParseCardLine(kBigRockLine, id, nameId, helperId, d));
    EXPECT_EQ(id, 12);
    EXPECT_EQ(nameId, 12);
    EXPECT_EQ(helperId, 4100);
    EXPECT_EQ(d, rec.defn);
}

TEST_F(CardManagerTest, ArtFileNamesAndPadding) {
    // The extension is cut at the last dot and is not stored, and the reader appends ".bm_" to
    // whatever stem it finds. So "x.bmp" is written as three blanks and "x" and comes back as
    // "x.bm_", and "noext" gains an extension. Only names that already end in ".bm_" survive
    // unchanged.
    struct Case {
        std::string art;
        std::string written; // field 7
        std::string readBack;
    };
    const Case cases[] = {
        {"a.b.bm_", " a.b", "a.b.bm_"},   // two dots: only the last extension goes
        {"x.bmp", "   x", "x.bm_"},       // one letter: padded to 4, read without the padding
        {"noext", "noext", "noext.bm_"},  // no extension: the whole name
        {"1096.bm_", "1096", "1096.bm_"}, // exactly 4
    };
    for (const Case& c : cases) {
        CCardData rec = MakeRecord(7, 7, 0, MakeDefn(7, 0, 'c', 'M', c.art, "Some Name"));
        std::string line = CCardManager::FormatCardLine(rec);
        EXPECT_EQ(line, "   7\t   7\t   0\t  0\tc\tM\t" + c.written + "\tSome Name") << c.art;
        int id, nameId, helperId;
        CardDefn d;
        ASSERT_TRUE(CCardManager::ParseCardLine(line, id, nameId, helperId, d)) << line;
        EXPECT_EQ(d.artFile, c.readBack);
        EXPECT_EQ(d.name, "Some Name");
    }
}

TEST_F(CardManagerTest, BadCacheLinesAreRefused) {
    // Each line fails at a different check. "hello" has no first integer; the truncated line
    // yields 12, 12 and 41 but no fourth number; the line ending after the target letter leaves no
    // art word. The 70000 can be read as an integer and is refused by the id range, whereas
    // 99999999999 already fails in the conversion.
    const char* bad[] = {
        "hello",
        "12",
        "  12\t  12\t41",                               // truncated
        "  12\t  12\t4100\t  0\ts\tr",                  // no art file
        "  12\t  12\t4100\t  0\tS\tr\t foo\tBig Rock",  // spell letters are lower case
        "  12\t  12\t4100\t  0\ts\tx\t foo\tBig Rock",  // no such target letter
        "   0\t   0\t   0\t  0\ts\tr\t foo\tEmpty",     // id 0 is the shared empty record
        "  -5\t  12\t4100\t  0\ts\tr\t foo\tBig Rock",  // negative id
        "99999999999\t1\t1\t0\ts\tr\tfoo\tHuge",        // does not fit
        "  12\t  12\t70000\t  0\ts\tr\t foo\tBig Rock", // absurd helper id
    };
    for (const char* line : bad) {
        // The integers can stay uninitialised: the parser assigns its results only after every
        // check has passed, and nothing reads them here.
        int id, nameId, helperId;
        CardDefn d;
        EXPECT_FALSE(CCardManager::ParseCardLine(line, id, nameId, helperId, d)) << line;
    }
}

// ---- the cache file

TEST_F(CardManagerTest, LoadAcceptsCrLfAndLfAndSkipsComments) {
    // The file mixes both line ends on purpose, and a CR must not end up in a name. Comment and
    // empty lines come first, in the middle and last. The second card's two trailing blanks are
    // part of its name, since the reader skips only the blanks in front of it.
    WriteFile("c.ncd", "* comment\r\n\r\n" + std::string(kBigRockLine) +
                           "\r\n  13\t  13\t   0\t 12\ta\tq\tart13\tSecond card  \n*\n");
    m_cm.SetCardDataPath(Path("c.ncd"));
    ASSERT_TRUE(m_cm.LoadCardData());
    EXPECT_EQ(m_cm.GetCardName(12), "Big Rock");
    EXPECT_EQ(m_cm.GetCardDefn(12).GetArtFile(), "foo.bm_");
    EXPECT_EQ(m_cm.GetCardName(13), "Second card  ");
    EXPECT_EQ(m_cm.GetCardDefn(13).GetBaseId(), 12);
    EXPECT_EQ(m_cm.GetCardDefn(13).GetTargetType(), kTargetSquare);
    EXPECT_TRUE(m_presenter.Boxes().empty());
    EXPECT_NE(LogText().find("Card manager: Loading card data: " + Path("c.ncd")), std::string::npos);
}

TEST_F(CardManagerTest, SaveWritesCrLfLinesInIdOrderWithoutEmptyRecords) {
    // Card 13 is added before 12 so that the expected order can only come from the map's ascending
    // keys, not from the order of insertion.
    m_cm.GetOrAddCardData(13) = MakeRecord(13, 13, 0, MakeDefn(13, 12, 'a', 'q', "art13.bm_", "Second"));
    m_cm.GetOrAddCardData(12) = MakeRecord(12, 12, 4100, MakeDefn(12, 0, 's', 'r', "foo.bm_", "Big Rock"));
    m_cm.GetOrAddCardData(500).texts[0] = "text only"; // no definition: not written
    m_cm.GetCardDataOrEmpty(0).defn.name = "";         // record 0 is never written
    // The file exists beforehand, so the comparison below also shows that its old contents are
    // replaced and not appended to.
    WriteFile("c.ncd", "old contents");
    m_cm.SetCardDataPath(Path("c.ncd"));
    ASSERT_TRUE(m_cm.SaveCardData());
    EXPECT_EQ(ReadFile(Path("c.ncd")),
              std::string(kBigRockLine) + "\r\n  13\t  13\t   0\t 12\ta\tq\tart13\tSecond\r\n");
    EXPECT_NE(LogText().find("Card manager: Saving card data: " + Path("c.ncd")), std::string::npos);

    // An empty manager reads the file back, so nothing can be answered from the table that was
    // saved. Record 500 is lost on the way because it had no definition id.
    CCardManager other;
    other.SetCardDataPath(Path("c.ncd"));
    ASSERT_TRUE(other.LoadCardData());
    EXPECT_EQ(other.GetCardDefn(12), m_cm.GetCardDefn(12));
    EXPECT_EQ(other.GetCardDefn(13), m_cm.GetCardDefn(13));
    EXPECT_EQ(other.FindCardData(500), nullptr);
}

// The hard case is 4101, with no art but a name. Its art field is written as four blanks, then a
// TAB and "Second Wind". If the reader merely skipped blanks to the next word, it would take
// "Second" as the art file and "Wind" as the name. The check for a blank field makes it go on
// after the next TAB instead.
TEST_F(CardManagerTest, EveryRecordTheCacheWritesLoadsBack) {
    // Helpers often have no art and no name of their own.
    const CCardData records[] = {
        MakeRecord(4100, 4100, 0, MakeDefn(4100, 0, 'a', 'm', "", "")),
        MakeRecord(4101, 4101, 0, MakeDefn(4101, 0, 'a', 'm', "", "Second Wind")),
        MakeRecord(4102, 4102, 0, MakeDefn(4102, 0, 'a', 'm', "h.bm_", "")),
        MakeRecord(12, 12, 4100, MakeDefn(12, 0, 's', 'r', "foo.bm_", "Big Rock")),
    };
    for (const CCardData& r : records)
        m_cm.GetOrAddCardData(r.defn.id) = r;
    m_cm.SetCardDataPath(Path("c.ncd"));
    ASSERT_TRUE(m_cm.SaveCardData());

    CCardManager other;
    other.SetCardDataPath(Path("c.ncd"));
    ASSERT_TRUE(other.LoadCardData()) << ReadFile(Path("c.ncd"));
    for (const CCardData& r : records) {
        // Adds the card id to the message of any failure inside the loop, which the two
        // comparisons would not show by themselves.
        SCOPED_TRACE(r.defn.id);
        EXPECT_EQ(other.GetCardDefn(r.defn.id), r.defn);
        EXPECT_EQ(other.GetCardDataOrEmpty(r.defn.id).helperId, r.helperId);
    }
    EXPECT_TRUE(m_presenter.Boxes().empty());
}

// A file without cards counts as loaded, and loading merges into the table without clearing it
// first. The size of 2 is card 12 plus the empty record of id 0.
TEST_F(CardManagerTest, CommentOnlyFileLeavesTheTable) {
    m_cm.GetOrAddCardData(12) = MakeRecord(12, 12, 0, MakeDefn(12, 0, 's', 'r', "foo.bm_", "Big Rock"));
    WriteFile("c.ncd", "** nothing\r\n\r\n*\r\n");
    m_cm.SetCardDataPath(Path("c.ncd"));
    EXPECT_TRUE(m_cm.LoadCardData());
    EXPECT_EQ(m_cm.GetCardTable().size(), 2u);
    EXPECT_EQ(m_cm.GetCardName(12), "Big Rock");
}

// The second line stops before its target letter. All lines are parsed before the first one is
// applied, which is why card 12 keeps "Old Name" although its new line is well formed. Applying
// line by line would leave a half-updated table.
TEST_F(CardManagerTest, DamagedFileIsRefusedWholeWithAMessage) {
    m_cm.GetOrAddCardData(12) = MakeRecord(12, 12, 0, MakeDefn(12, 0, 's', 'r', "foo.bm_", "Old Name"));
    // A good line first, then a truncated one: nothing of the file is taken.
    WriteFile("c.ncd", "  12\t  12\t   0\t  0\ts\tr\t foo\tNew Name\r\n  14\t  14\t   0\t  0\ts");
    m_cm.SetCardDataPath(Path("c.ncd"));
    EXPECT_FALSE(m_cm.LoadCardData());
    EXPECT_EQ(m_cm.GetCardName(12), "Old Name");
    EXPECT_EQ(m_cm.FindCardData(14), nullptr);
    ASSERT_EQ(m_presenter.Boxes().size(), 1u);
    // Searching backwards from position 0 and expecting 0 is a test for a prefix. The rest of the
    // message, the quoted bad line, is left open. Line numbers count from 1.
    EXPECT_EQ(m_presenter.Boxes()[0].text.rfind("Error: BadCardData. " + Path("c.ncd") + " (line 2: ", 0), 0u)
        << m_presenter.Boxes()[0].text;
}

TEST_F(CardManagerTest, MissingOrUnwritableFilesAreReported) {
    // An empty path set by hand also marks the lookup as done, so no search of the game folders
    // takes place. Both calls then return before touching a file or showing a message.
    CCardManager none;
    none.SetCardDataPath("");
    EXPECT_FALSE(none.LoadCardData());
    EXPECT_FALSE(none.SaveCardData());
    EXPECT_TRUE(m_presenter.Boxes().empty());

    m_cm.SetCardDataPath(Path("absent.ncd"));
    EXPECT_FALSE(m_cm.LoadCardData());
    m_cm.SetCardDataPath(Path("no/such/folder/c.ncd"));
    EXPECT_FALSE(m_cm.SaveCardData());
    // One box for the failed load and one for the failed save, in that order; the two calls with
    // the empty path added none.
    ASSERT_EQ(m_presenter.Boxes().size(), 2u);
    EXPECT_EQ(m_presenter.Boxes()[0].text, "Error: CantReadCardData. " + Path("absent.ncd"));
    EXPECT_EQ(m_presenter.Boxes()[1].text, "Error: CantWriteCardData. " + Path("no/such/folder/c.ncd"));
    // A file that cannot be written is reported, not announced as saved.
    EXPECT_EQ(LogText().find("Saving card data"), std::string::npos);
}

// ---- card texts

TEST_F(CardManagerTest, CardTextLines) {
    // Card 12 names helper 4100, which has no record yet, and card 13 has no helper. The "n" line
    // for 12 must bring the helper's record into being, as the later lookup of 4100 by name shows,
    // while the same kind of line for 13 has nowhere to go.
    m_cm.GetOrAddCardData(12) = MakeRecord(12, 12, 4100, MakeDefn(12, 0, 's', 'r', "foo.bm_", "Big Rock"));
    m_cm.GetOrAddCardData(13) = MakeRecord(13, 13, 0, MakeDefn(13, 0, 's', 'r', "bar.bm_", "Plain"));
    struct Case {
        const char* line;
        int counted;
    };
    const Case cases[] = {
        {"12\tS\tfirst<br>second", 1}, // capital kind letter
        {"12\tf\tflavour", 1},
        {"12\tm\tmore", 1},
        {"12\tn\tHelper Name", 1},
        {"12\th\tHelper text", 1},
        {"12\t_\tnothing", 1}, // counted, changes nothing
        {"13\tn\tStray", 1},   // no helper: counted, dropped
        {"12 s\tblank", 0},    // blank instead of the first TAB
        {"12\tx\tunknown", 0},
        {"12\ts text", 0}, // no second TAB
        {"\ts\tno id", 0},
        {"0\ts\tempty record", 0},
        {"", 0},
    };
    // The lines run in order against one manager, and the field checks below depend on all of
    // them. The answer tells whether a line is well formed, not whether it changed something, so
    // the "_" line and the stray helper name still count as 1.
    for (const Case& c : cases)
        EXPECT_EQ(m_cm.ImportCardTextLine(c.line), c.counted) << c.line;

    EXPECT_EQ(m_cm.GetCardField(12, kCardTextRules), "first\r\nsecond");
    EXPECT_EQ(m_cm.GetCardField(12, kCardTextFlavour), "flavour");
    EXPECT_EQ(m_cm.GetCardField(12, kCardTextMore), "more");
    EXPECT_EQ(m_cm.GetCardField(12, kCardTextHelperName), "Helper Name");
    EXPECT_EQ(m_cm.GetCardField(12, kCardTextHelperText), "Helper text");
    EXPECT_EQ(m_cm.GetCardName(4100), "Helper Name");
    // Without a helper the card's own fields answer, and the shared empty record stays empty.
    EXPECT_EQ(m_cm.GetCardField(13, kCardTextHelperName), "Plain");
    EXPECT_EQ(m_cm.GetCardDataOrEmpty(0).defn.name, "");
    EXPECT_EQ(m_cm.GetCardDataOrEmpty(999).defn.name, "");
    EXPECT_EQ(m_cm.GetCardField(999, kCardTextRules), "");

    // The counter is compared with its value just before, so errors raised earlier do not matter.
    // Setting a text of no kind and reading kind 3 must together add exactly two.
    long before = GetInternalErrorCount();
    EXPECT_FALSE(m_cm.SetCardText(m_cm.GetOrAddCardData(12), kCardTextNone, "x"));
    EXPECT_EQ(m_cm.GetCardField(12, 3), "");
    EXPECT_EQ(GetInternalErrorCount(), before + 2);
}

// The total of 4 is two lines from each file; "junk" is not counted and the name of Other.txt does
// not match. Both files set the rules text of card 12, so "from two" proves the order, while
// "kept" shows that the second file leaves the other fields alone.
TEST_F(CardManagerTest, CardTextFilesAreImportedInListedOrder) {
    WriteFile("CardText1.txt", "12\ts\tfrom one\r\n12\tf\tkept\r\njunk\r\n");
    WriteFile("CardText2.txt", "12\ts\tfrom two\n13\tm\tmore");
    WriteFile("Other.txt", "12\tf\tnot read\n");
    // The folder names are set outside the manager, so they are reset before use and again at the
    // end to keep them from reaching other tests. Only EXPECT checks stand in between: a failed
    // ASSERT would return early and skip the last reset.
    ResetDataDirsForTest();
    SetDataDirName(4, m_dir.string());
    EXPECT_EQ(m_cm.ImportCardTexts(), 4);
    EXPECT_EQ(m_cm.GetCardField(12, 0), "from two");
    EXPECT_EQ(m_cm.GetCardField(12, 1), "kept");
    EXPECT_EQ(m_cm.GetCardField(13, 2), "more");
    EXPECT_NE(LogText().find("CCM: Loaded    2 entries from: "), std::string::npos);
    EXPECT_EQ(m_cm.ImportCardTextFile(Path("missing.txt")), 0);
    EXPECT_NE(LogText().find("CCM: Loaded    0 entries from: " + Path("missing.txt")), std::string::npos);
    ResetDataDirsForTest();
}

// The order matters because the step replaces the whole record of card 12. Were the texts imported
// first, that assignment would wipe out "rules". The CR and the LF in the name each become one
// blank when written, which gives the two blanks between "Two" and "Lines".
TEST_F(CardManagerTest, PrepareRunsTheCardDataStepThenTheTexts) {
    WriteFile("CardText.txt", "12\ts\trules\r\n");
    ResetDataDirsForTest();
    SetDataDirName(4, m_dir.string());
    int steps = 0;
    m_cm.SetCardDataStep([&steps](CCardManager& cm) {
        ++steps;
        // A name that came from a helper text keeps the cache one card per line.
        cm.GetOrAddCardData(12) = MakeRecord(12, 12, 0, MakeDefn(12, 0, 's', 'r', "foo.bm_", "Two\r\nLines"));
    });
    EXPECT_EQ(m_cm.PrepareCardData(), 1);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(m_cm.GetCardField(12, kCardTextRules), "rules");
    EXPECT_EQ(CCardManager::FormatCardLine(*m_cm.FindCardData(12)),
              "  12\t  12\t   0\t  0\ts\tr\t foo\tTwo  Lines");
    ResetDataDirsForTest();
}

// ---- spell costs and the checksum

TEST_F(CardManagerTest, CostTableAndChecksumGoldenValues) {
    // Fixed values for one card: amounts 2 and 1 in house 1 give the cost code 1251, and the
    // checksum is the id times the code, 12 x 1251 = 15012. The last field, 2, is the rarity and
    // is read back separately.
    WriteFile("costs.nsc", "** costs\r\n12:2:1:1:2\r\n\r\n** end\r\n");
    UseCostFile("costs.nsc");
    EXPECT_FALSE(m_cm.AreCostsLoaded());
    ASSERT_TRUE(m_cm.LoadSpellCosts("", "", 1));
    EXPECT_TRUE(m_cm.AreCostsLoaded());
    const CSpellCost& cost = m_cm.GetSpellCost(12);
    EXPECT_EQ(cost.GetHouse(), 1);
    EXPECT_EQ(cost.GetRarity(), 2);
    EXPECT_EQ(cost.GetCost(kManaOrder), 2);
    EXPECT_EQ(cost.GetCost(kManaWill), 1);
    EXPECT_EQ(cost.GetCostCode(), 1251);
    EXPECT_EQ(m_cm.GetSpellCostChecksum(), 15012);
    std::ostringstream fields;
    cost.WriteCostFields(fields);
    EXPECT_EQ(fields.str(), ":2:1:1:2");
    // The cost record exists without a definition: it is not written to the cache.
    EXPECT_EQ(m_cm.GetCardDefn(12).GetId(), 0);
}

// The expected sum is kept in 64 bits and cut down at the end, independently of the arithmetic
// under test. The house 1 + id % 12 runs through 1 to 12, which stays within the accepted range.
TEST_F(CardManagerTest, ChecksumWrapsIn32Bits) {
    // Ids near the top with the largest accepted amounts overflow a signed 32-bit sum several times.
    int64_t expected = 0;
    for (int id = 900; id < kCardIdLimit; ++id) {
        std::string line = std::to_string(id) + ":999:999:" + std::to_string(1 + id % 12) + ":0";
        ASSERT_TRUE(m_cm.ReadSpellCostLine(line)) << line;
        expected += static_cast<int64_t>(id) * m_cm.GetSpellCost(id).GetCostCode();
    }
    // Guards the test itself: with a smaller sum nothing would wrap and the comparison would prove
    // nothing.
    ASSERT_GT(expected, int64_t{1} << 32);
    // The checksum answers 0 until costs count as loaded. A table without cost lines brings about
    // that state, and the costs read one by one above must survive it.
    WriteFile("empty.nsc", "**\r\n**\r\n");
    UseCostFile("empty.nsc");
    ASSERT_TRUE(m_cm.LoadSpellCosts("", "", 1));
    // The unsigned casts keep the low 32 bits, and the last one reads them as a signed number.
    // This equals the result of wrapping after each addition.
    int32_t wrapped = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(expected)));
    EXPECT_EQ(m_cm.GetSpellCostChecksum(), wrapped);
}

TEST_F(CardManagerTest, OnlyCardIdsCountAndStrayEntriesWarnOnce) {
    // A table whose only costs belong to ids 0 and 4100 loads and sums to 0.
    WriteFile("costs.nsc", "**\r\n0:1:1:2:0\r\n4100:2:1:1:0\r\n**\r\n");
    UseCostFile("costs.nsc");
    ASSERT_TRUE(m_cm.LoadSpellCosts("", "", 1));
    // Called twice to tell the two reports apart. The entry for id 0 shows a box the first time
    // only, while the entry for 4100 is logged on each call, which the second search in the log
    // checks.
    EXPECT_EQ(m_cm.GetSpellCostChecksum(), 0);
    EXPECT_EQ(m_cm.GetSpellCostChecksum(), 0);
    ASSERT_EQ(m_presenter.Boxes().size(), 1u);
    EXPECT_EQ(m_presenter.Boxes()[0].text, "Unexpected spell cost entry for id 0!");
    std::string log = LogText();
    // The code is 1251 as for card 12 in the golden test: the amounts and the house are the same
    // and only the rarity differs, so rarity does not enter the code.
    std::string line = "SChecksum_: [4100:2:1:1:0] == 1251!";
    size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(line, first + 1), std::string::npos);
}

// Asking too early answers 0 and raises one internal error, so the caller's mistake does not pass
// unnoticed.
TEST_F(CardManagerTest, ChecksumWithoutCostsIsZero) {
    long before = GetInternalErrorCount();
    EXPECT_EQ(m_cm.GetSpellCostChecksum(), 0);
    EXPECT_EQ(GetInternalErrorCount(), before + 1);
}

TEST_F(CardManagerTest, CostLinesAreReadAsFarAsTheyCanBe) {
    // Every line that can be read is taken, whatever its numbers; a line that cannot be read is skipped
    // and logged; a server error line refuses the table.
    struct Case {
        const char* name;
        const char* body;
        bool loaded;
        int house12;         // house of card 12 afterwards
        int rarity12;        // its rarity
        const char* skipped; // the log's mention of a skipped line, or nullptr
    };
    const Case cases[] = {
        {"junk line", "hello\r\n12:2:1:1:2\r\n", true, 1, 2, "line 1 in bad.nsc: hello"},
        {"house out of range", "12:2:1:13:2\r\n", true, 0, -1, "line 1 in bad.nsc: 12:2:1:13:2"},
        {"number too long", "12:99999999999:1:1:2\r\n", true, 0, -1, "line 1 in bad.nsc: 12:99999999999"},
        {"missing house", "13:1:1:1:0\r\n12:2:1\r\n", true, 0, -1, "line 2 in bad.nsc: 12:2:1"},
        {"large amount", "12:2000000:1:1:2\r\n", true, 1, 2, nullptr},
        {"rarity out of range", "12:2:1:1:99\r\n", true, 1, 99, nullptr},
        {"ids 0 and 4100", "0:2:1:1:2\r\n4100:1:1:2:0\r\n12:2:1:1:2\r\n", true, 1, 2, nullptr},
        {"server error", "12:2:1:1:2\r\n! table unavailable \r\n13:1:1:1:0\r\n", false, 0, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCardManager cm;
        WriteFile("bad.nsc", std::string("**\r\n") + c.body + "**\r\n");
        std::string path = Path("bad.nsc");
        cm.SetCostsRequestFactory([path] { return std::make_unique<CCachedCostsRequest>(path); });
        // The log keeps growing over the cases, so only the part written after this point is
        // searched. Otherwise a skipped line of an earlier case would satisfy a later one.
        const size_t logBefore = LogText().size();
        EXPECT_EQ(cm.LoadSpellCosts("", "", 1), c.loaded);
        EXPECT_EQ(cm.AreCostsLoaded(), c.loaded);
        EXPECT_EQ(cm.GetSpellCost(12).GetHouse(), c.house12);
        EXPECT_EQ(cm.GetSpellCost(12).GetRarity(), c.rarity12);
        const std::string log = LogText().substr(logBefore);
        // Compares two truths, so it also fails when a line is reported as skipped in a case that
        // expects none.
        EXPECT_EQ(log.find("Skipped spell cost") != std::string::npos, c.skipped != nullptr) << log;
        if (c.skipped) {
            EXPECT_NE(log.find(ReplaceBadNsc(c.skipped, path)), std::string::npos) << log;
        }
    }
    EXPECT_NE(LogText().find("Spell costs refused, server error: table unavailable"), std::string::npos);

    // A rarity that cannot be read is 0; blanks around the fields are allowed; text after the fields is
    // not read.
    struct Good {
        const char* line;
        int rarity;
    };
    // The amounts and the house are the same in all rows, hence one cost code of 1251 for each;
    // only the rarity varies. In "2x" the digits before the letter count, and in "3 :9" the sixth
    // field is ignored.
    const Good good[] = {
        {" 12 : 2 : 1 : 1", 0}, {"12:2:1:1:", 0}, {"12:2:1:1:x", 0}, {"12:2:1:1:2x", 2}, {"12:2:1:1:3 :9", 3},
    };
    for (const Good& g : good) {
        // A fresh manager for each line, so a row that failed to load could not pass on the costs
        // of the row before.
        CCardManager cm;
        WriteFile("ok.nsc", std::string("**\n") + g.line + "\n**\n");
        std::string path = Path("ok.nsc");
        cm.SetCostsRequestFactory([path] { return std::make_unique<CCachedCostsRequest>(path); });
        EXPECT_TRUE(cm.LoadSpellCosts("", "", 1)) << g.line;
        EXPECT_EQ(cm.GetSpellCost(12).GetHouse(), 1) << g.line;
        EXPECT_EQ(cm.GetSpellCost(12).GetCostCode(), 1251) << g.line;
        EXPECT_EQ(cm.GetSpellCost(12).GetRarity(), g.rarity) << g.line;
    }
    WriteFile("ok.nsc", "**\n 12 : 2 : 1 : 1\n**\n");
    UseCostFile("ok.nsc");
    EXPECT_TRUE(m_cm.LoadSpellCosts("", "", 1));
    EXPECT_EQ(m_cm.GetSpellCost(12).GetRarity(), 0);
    // A failed load after a good one must leave both the loaded state and the costs as they were,
    // so the flag does not tell whether the latest attempt succeeded.
    UseCostFile("absent.nsc");
    EXPECT_FALSE(m_cm.LoadSpellCosts("", "", 1));
    EXPECT_TRUE(m_cm.AreCostsLoaded()); // the earlier table stays
}

TEST_F(CardManagerTest, LogSpellCostsWritesCostsAndDefinitions) {
    m_cm.GetOrAddCardData(12) = MakeRecord(12, 12, 4100, MakeDefn(12, 0, 's', 'r', "foo.bm_", "Big Rock"));
    // This table has no "**" lines around it and must load all the same.
    WriteFile("costs.nsc", "12:2:1:1:2\r\n");
    UseCostFile("costs.nsc");
    ASSERT_TRUE(m_cm.LoadSpellCosts("", "", 1));
    m_cm.LogSpellCosts();
    std::string log = LogText();
    EXPECT_NE(log.find("** log spell costs\r\n"), std::string::npos);
    // A logged line is the cost line, a TAB, and then the cache line's fields from the equivalent
    // id onwards. The name id and the helper id 4100 are left out. A change to the shared field
    // format shows up here as well as in the cache tests.
    EXPECT_NE(log.find("12:2:1:1:2\t  0\ts\tr\t foo\tBig Rock\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("**V1.5 bah\r\n"), std::string::npos);
}

// ---- lookups and names

TEST_F(CardManagerTest, LookupsOfUnknownIdsAnswerSharedEmptyValues) {
    m_cm.GetOrAddCardData(12) = MakeRecord(12, 12, 4100, MakeDefn(12, 0, 's', 'r', "foo.bm_", "Big Rock"));
    EXPECT_EQ(m_cm.FindCardData(0), nullptr);
    EXPECT_EQ(m_cm.FindCardData(77), nullptr);
    EXPECT_EQ(m_cm.FindHelperData(*m_cm.FindCardData(12)), nullptr); // 4100 not in the table
    EXPECT_EQ(&m_cm.GetCardDataOrEmpty(77), &m_cm.GetCardDataOrEmpty(0));
    EXPECT_EQ(&m_cm.GetHelperDataOrEmpty(12), &m_cm.GetCardDataOrEmpty(0));
    // The new record is found by its key; its definition id plays no part in the lookup.
    m_cm.GetOrAddCardData(4100).defn.name = "Rock Helper";
    EXPECT_EQ(&m_cm.GetHelperDataOrEmpty(12), m_cm.FindCardData(4100));
    EXPECT_EQ(&m_cm.GetSpellCost(77), &GetEmptySpellCost());
    EXPECT_EQ(m_cm.GetSpellCost(77).GetRarity(), -1);
    EXPECT_EQ(&m_cm.GetCardDefn(77), &GetEmptyCardDefn());
    EXPECT_EQ(m_cm.GetCardName(0), "");
    EXPECT_EQ(m_cm.GetCardTable().count(77), 0u); // lookups never insert
}

TEST_F(CardManagerTest, DefinitionOperations) {
    // The base id is the equivalent id when there is one, else the card's own: 600 with equivalent
    // 55 gives 55, and 40 gives 40. The counted id differs when no equivalent is set: it is 0 for
    // 40, but the first five rows expect another id, such as 43 for card 83.
    struct Case {
        int id, equivalent, base, counted;
    };
    const Case cases[] = {{22, 0, 22, 615},   {83, 0, 83, 43}, {170, 0, 170, 618}, {210, 0, 210, 617},
                          {333, 0, 333, 616}, {40, 0, 40, 0},  {600, 55, 55, 55}};
    for (const Case& c : cases) {
        CardDefn d = MakeDefn(c.id, c.equivalent, 's', 'r', "", "");
        EXPECT_EQ(d.GetBaseId(), c.base) << c.id;
        EXPECT_EQ(d.GetEquivalentId(), c.counted) << c.id;
    }
    m_cm.GetOrAddCardData(12) = MakeRecord(12, 12, 0, MakeDefn(12, 0, 's', 'M', "foo.bm_", "Big Rock"));
    // House 2 adds its name after a dash, and house 0 adds nothing.
    EXPECT_EQ(m_cm.DescribeCard(12, 2), "Group Summoning - Life");
    EXPECT_EQ(m_cm.DescribeCard(12, 0), "Group Summoning");
}

// The ids run from 20 in the order of the list, yet "Big Rat" (21) is expected before "Big Rock"
// (20), so the matches are sorted by name. The blank in "Big " keeps "Bigger" out, and card 4200
// is left out because its id lies beyond the range of the name lookup.
TEST_F(CardManagerTest, FindCardsByName) {
    int id = 20;
    for (const char* name : {"Big Rock", "Big Rat", "Bigger", "Small", "big lower"}) {
        m_cm.GetOrAddCardData(id) = MakeRecord(id, id, 0, MakeDefn(id, 0, 's', 'r', "a.bm_", name));
        ++id;
    }
    m_cm.GetOrAddCardData(4200) =
        MakeRecord(4200, 4200, 0, MakeDefn(4200, 0, 's', 'r', "a.bm_", "Big Helper"));
    m_cm.SetCardEnabledTest([](int) { return true; });
    using M = std::vector<CardNameMatch>;
    EXPECT_EQ(m_cm.FindCardsByName("Big "), (M{{"Big Rat", 21}, {"Big Rock", 20}}));
    // The number after "#" counts from zero: of the two matches, "#1" picks the second, and "#2"
    // is past the end. A number that cannot be read gives no match rather than the whole list.
    EXPECT_EQ(m_cm.FindCardsByName("Big #1"), (M{{"Big Rock", 20}}));
    EXPECT_EQ(m_cm.FindCardsByName("Big #2"), M{});
    EXPECT_EQ(m_cm.FindCardsByName("Big #x"), M{});
    EXPECT_EQ(m_cm.FindCardsByName(""), M{});
    EXPECT_EQ(m_cm.FindCardsByName("Sm"), (M{{"Small", 23}}));
    EXPECT_EQ(m_cm.FindCardsByName("Nothing"), M{});

    // The index was already in use with the old test, so this checks that a new test takes effect
    // on the next search and removes card 21.
    m_cm.SetCardEnabledTest([](int cardId) { return cardId != 21; });
    EXPECT_EQ(m_cm.FindCardsByName("Big "), (M{{"Big Rock", 20}}));
}

} // namespace
