/*
 * Checks the exact wording, caption and style of the message boxes, and the defaults of the cost
 * limits. Boxes do not open for a user: the fixture's presenter records them in order and gives
 * back scripted buttons, so the tests call a function and then read the recorded list. Settings
 * and dictionary entries that a test depends on are set or deleted inside that test.
 */
#include "orbhold/scard/card_messages.h"

#include <gtest/gtest.h>

#include "orbhold/scard/card_testing.h"
#include "platform/core/settings.h"

namespace {

using orbtest::CardTest;
using CardMessagesTest = CardTest;

TEST_F(CardMessagesTest, OutOfSync) {
    ReportOutOfSync("");
    // The second call differs only in its cause, which shows that " Cause: " is left out when
    // there is none.
    ReportOutOfSync("hand");
    ASSERT_EQ(m_presenter.Boxes().size(), 2u);
    EXPECT_EQ(m_presenter.Boxes()[0].text, "Error: OutOfSync.");
    EXPECT_EQ(m_presenter.Boxes()[1].text, "Error: OutOfSync. Cause: hand");
    EXPECT_EQ(m_presenter.Boxes()[1].caption, "Game Synchronization Error");
    EXPECT_EQ(m_presenter.Boxes()[1].style, plat::MB_ICONEXCLAMATION);
    EXPECT_NE(LogText().find("Error: OutOfSync. Cause: hand"), std::string::npos);
}

TEST_F(CardMessagesTest, IncompatibilityTexts) {
    // Both the first case and the ReportIncompatibility call below pass an empty text and so
    // depend on this entry.
    MessageDictionary().Set("Incompatibility_version") = "update your game.";
    struct Case {
        const char* thing;
        int a, b;
        char mark;
        const char* text;
        std::string expected;
    };
    // The cases cover each mark, a plural thing, numbers of different length, equal values, and a
    // thing without a dictionary entry, whose message ends in a blank after "Please".
    const Case cases[] = {
        {"version", 3, 4, '<', "",
         "Ann's version is not compatible with Bob's version.\r\n3: Ann's version.\r\n4: Bob's version."
         "\r\nAnn, please update your game."},
        {"version", 3, 4, '>', "do it.",
         "Ann's version is not compatible with Bob's version.\r\n3: Ann's version.\r\n4: Bob's version."
         "\r\nBob, please do it."},
        {"spell costs", 9, 10, '=', "check.",
         "Ann's spell costs are not compatible with Bob's spell costs.\r\n 9: Ann's spell costs."
         "\r\n10: Bob's spell costs.\r\nBoth players, please check."},
        {"spell costs", 5, 5, '<', "check.",
         "Ann's spell costs are not compatible with Bob's spell costs.\r\nPlease check."},
        {"decks", 1, 2, '\0', "",
         "Ann's decks are not compatible with Bob's decks.\r\n1: Ann's decks.\r\n2: "
         "Bob's decks.\r\nPlease "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IncompatibilityText(c.thing, "Ann", c.a, "Bob", c.b, c.mark, c.text), c.expected)
            << c.thing;
    EXPECT_EQ(IncompatibilityTitle("spell costs"), "Spell costs Incompatibility Error");

    // Equal values with a zero mark give the shortest form: no value lines and nobody named.
    ReportIncompatibility("version", "Ann", 1, "Bob", 1, 0, "");
    ASSERT_EQ(m_presenter.Boxes().size(), 1u);
    EXPECT_EQ(m_presenter.Boxes()[0].caption, "Version Incompatibility Error");
    EXPECT_EQ(m_presenter.Boxes()[0].style, plat::MB_ICONSTOP);
    EXPECT_EQ(m_presenter.Boxes()[0].text,
              "Ann's version is not compatible with Bob's version.\r\nPlease update your game.");
}

TEST_F(CardMessagesTest, ShortDeck) {
    // The buttons are used up in call order: IDOK answers the mode 3 box and IDYES the mode 2 box.
    m_presenter.Script({plat::IDOK, plat::IDYES});
    EXPECT_EQ(AskSaveShortDeck(30, 1, 3), plat::IDOK);
    EXPECT_EQ(AskSaveShortDeck(30, 29, 2), plat::IDYES);
    EXPECT_EQ(AskSaveShortDeck(30, 29, 1), plat::IDNO);
    // Three calls leave two boxes, because mode 1 returns IDNO without showing one.
    ASSERT_EQ(m_presenter.Boxes().size(), 2u);
    EXPECT_EQ(m_presenter.Boxes()[0].text,
              "Playing Orbhold requires a deck of at least 30 cards. This deck has only 1 card.");
    EXPECT_EQ(m_presenter.Boxes()[0].style, plat::MB_OK);
    EXPECT_EQ(m_presenter.Boxes()[1].text,
              "Playing Orbhold requires a deck of at least 30 cards. This deck has only "
              "29 cards. Do you want to save this deck anyway?");
    EXPECT_EQ(m_presenter.Boxes()[1].style, plat::MB_YESNO);
}

TEST_F(CardMessagesTest, CostPictureThresholds) {
    plat::SettingsStore& store = plat::SettingsStore::User();
    // A stored value would win over the default, so both are removed before the defaults are
    // checked.
    store.DeleteValue("Debug", "MaxSymCostCard");
    store.DeleteValue("Debug", "MaxSymCostTown");
    EXPECT_EQ(GetMaxSymCostCard(), 9u);
    EXPECT_EQ(GetMaxSymCostTown(), 8u);
    ASSERT_TRUE(store.SetDword("Debug", "MaxSymCostCard", 12));
    EXPECT_EQ(GetMaxSymCostCard(), 12u);
    // Takes the 12 out again so that it does not stay in the user settings store after this test.
    store.DeleteValue("Debug", "MaxSymCostCard");
}

} // namespace
