/*
 * Tests the switch parser, the copying, caching and comparison of card rows, and the card sounds
 * without an opened device. The fixture registers one card spell and one helper spell and works
 * with two card tables: m_cards is the table under test, with its cache in a temporary folder,
 * while the process's own table supplies the name a fresh spell reports. Log lines and message
 * boxes are captured, so the tests check what was reported as well as what was answered.
 */
#include "kestrane/kscard/card_spell_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "kestrane/kscard/card_sounds.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/testing/test_spells.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/scard/card_manager.h"
#include "platform/core/file_testing.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// Both ids lie inside the ranges CopyFromSpells visits: 1090 within 0 to 1096 and 4300 within 4096
// to 4379. The comparison test relies on 1095 having no creator.
constexpr int kCardId = 1090;
constexpr int kHelperId = 4300;

// The id is a template argument because a creator is a plain function that receives only the
// owner. The art id is one above the card id, so the expected art file "1091.bm_" cannot be
// mistaken for the id 1090.
template <int kId> CSpell* MakeTest(CPlayer* owner) {
    auto* spell = new CTestMinionSpell(owner, kId, nullptr);
    spell->SetSpellType(2);
    spell->SetArtId(kId + 1);
    return spell;
}

class CardSpellDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSpellCreator(kCardId, &MakeTest<kCardId>);
        RegisterHelperCreator(kHelperId, &MakeTest<kHelperId>);
        MessageDictionary().Set("CardDataDiscrepancy") = "Card data differs:";
        // A spell's name is the process's card table's name of its id.
        GetCardManager().GetOrAddCardData(kCardId).defn.name = "Gale";
        // Nothing exists at this path until a test saves, so CacheExists tells whether "make" took
        // effect.
        m_cards.SetCardDataPath(m_dir / "cards.ncd");
    }
    // SetUp put "Gale" into the process-wide table, which outlives the fixture; without the reset
    // later tests would find it there.
    void TearDown() override { GetCardManager().Reset(); }
    bool CacheExists() const { return std::filesystem::exists(m_dir / "cards.ncd"); }
    // Counts the lines that contain the part, so a test can ask for a single word as well as for a
    // whole message.
    int LogLines(const std::string& part) const {
        const auto lines = m_log.Bodies();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(part) != l.npos; }));
    }

    SSpellRegistryScope m_registry;
    orbtest::TempDir m_dir;
    orbtest::LogCapture m_log;
    // Must stay ahead of m_scope, which refers to it: members are destroyed in reverse order, so
    // the scope ends first.
    plat::ScriptedPresenter m_presenter;
    plat::PresenterScope m_scope{m_presenter};
    CCardManager m_cards;
};

TEST_F(CardSpellDataTest, TheSwitchWordsGiveTheirBits) {
    struct Case {
        bool present;
        const char* text;
        uint32_t bits;
    };
    // The bits of known words add up: "load;diff" is 4 + 8 = 12 and "diff;junk;copy" is 8 + 1 = 9.
    // The default 4 belongs only to an absent or empty switch, so "junk" alone gives 0. In the
    // first case the text is ignored because the switch is absent.
    for (const Case& c : {Case{false, "copy", 4}, Case{true, "", 4}, Case{true, "copy", 1},
                          Case{true, "make", 2}, Case{true, "copy;make", 3}, Case{true, "load;diff", 12},
                          Case{true, "junk", 0}, Case{true, "diff;junk;copy", 9}})
        EXPECT_EQ(ParseCardDataSwitch(c.present, c.text), c.bits) << c.present << " " << c.text;
}

TEST_F(CardSpellDataTest, CopyRebuildsTheRowsAndOnlyMakeSavesThem) {
    ActOnCardDataBits(m_cards, kCardDataMake); // "make" alone does nothing
    EXPECT_FALSE(CacheExists());
    EXPECT_EQ(m_cards.FindCardData(kCardId), nullptr);

    ActOnCardDataBits(m_cards, kCardDataCopy);
    EXPECT_FALSE(CacheExists());
    const CCardData* card = m_cards.FindCardData(kCardId);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->defn.id, kCardId);
    EXPECT_EQ(card->defn.name, "Gale");
    EXPECT_EQ(card->defn.spellType, 2);
    EXPECT_EQ(card->defn.targetType, 3);
    EXPECT_EQ(card->defn.artFile, std::to_string(kCardId + 1) + ".bm_");
    EXPECT_EQ(card->defn.equivalentId, 0);
    ASSERT_NE(m_cards.FindCardData(kHelperId), nullptr);

    // The pointer card was taken before this second copy and is read again below, so the test
    // relies on the row keeping its address when it is rebuilt.
    ActOnCardDataBits(m_cards, kCardDataCopy | kCardDataMake);
    EXPECT_TRUE(CacheExists());
    CCardManager loaded;
    loaded.SetCardDataPath(m_dir / "cards.ncd");
    ActOnCardDataBits(loaded, ParseCardDataSwitch(false, "")); // the default loads and does not compare
    ASSERT_NE(loaded.FindCardData(kCardId), nullptr);
    EXPECT_EQ(loaded.FindCardData(kCardId)->defn, card->defn);
    EXPECT_EQ(LogLines("Discrepancy"), 0);
    EXPECT_TRUE(m_presenter.Boxes().empty());
}

TEST_F(CardSpellDataTest, TheComparisonLogsEachDifferenceAndSquawksTheTotal) {
    CopyFromSpells(m_cards);
    EXPECT_EQ(DiffWithSpells(m_cards), 0);
    EXPECT_TRUE(m_presenter.Boxes().empty());

    // Only the row in m_cards changes. A fresh spell still takes "Gale" from the process's table,
    // so exactly one field differs, and the log line names the row by its stored name.
    m_cards.GetOrAddCardData(kCardId).defn.name = "Breeze";
    m_cards.GetOrAddCardData(0).defn.name = "never compared";
    EXPECT_EQ(DiffWithSpells(m_cards), 1);
    EXPECT_EQ(LogLines("Discrepancy (spell name) for Breeze (1090): actual Gale"), 1);
    ASSERT_EQ(m_presenter.Boxes().size(), 1u);
    EXPECT_EQ(m_presenter.Boxes()[0].text, "Card data differs: 1.");

    // A copy, so the edits below stay out of m_cards. It brings the name "Breeze" along, which
    // makes the third difference beside the two set here.
    CCardData row = m_cards.GetOrAddCardData(kCardId);
    row.defn.artFile = "1.bm_";
    row.defn.spellType = 1;
    EXPECT_EQ(CheckAgainstSpell(row), 3); // name, spell type, art file
    EXPECT_EQ(LogLines("Discrepancy (art file) for Breeze (1090): read 1.bm_, actual 1091.bm_"), 1);
    // The row still holds three wrong fields, but without a spell there is nothing to compare them
    // with, so the answer is 1 for the absent spell.
    row.defn.id = 1095; // nothing registered there
    EXPECT_EQ(CheckAgainstSpell(row), 1);
    EXPECT_EQ(LogLines("Discrepancy (object) for Breeze (1095): no such spell!"), 1);
}

// The first PlaySound makes the attempt, answers 0 and marks the card as tried; GetSound then has
// no sound to give.
TEST(CardSounds, WithoutASoundACardIsSilentAndNotTriedAgainUntilReleased) {
    MV::CSoundManager service; // never opened: no device
    CCardSounds sounds(&service);
    EXPECT_FALSE(sounds.WasTried(12));
    EXPECT_EQ(sounds.PlaySound(12), 0);
    EXPECT_TRUE(sounds.WasTried(12));
    EXPECT_EQ(sounds.GetSound(12), nullptr);
    sounds.Release();
    EXPECT_TRUE(sounds.WasTried(12)); // a failed load stays marked
}

// With the sound option on, a card asked to sound leaves its line in the log whether it has a sound or not.
TEST(CardSounds, ACardAskedToSoundIsLogged) {
    orbtest::DataEnv env;
    orbtest::LogCapture log;
    MV::CSoundManager service;
    CCardSounds sounds(&service);
    // The silent case has to come first: the capture keeps the lines of both calls, so a line
    // logged with the option on would spoil the check for none.
    ASSERT_TRUE(SetOptionsOptionFlag("Sound", false));
    sounds.PlaySound(12);
    EXPECT_EQ(log.Text().find("Card sound"), std::string::npos);
    ASSERT_TRUE(SetOptionsOptionFlag("Sound", true));
    sounds.PlaySound(12);
    EXPECT_NE(log.Text().find("Card sound 12: none"), std::string::npos) << log.Text();
    EXPECT_TRUE(sounds.WasTried(12));
    ASSERT_TRUE(SetOptionsOptionFlag("Sound", false));
}

} // namespace
