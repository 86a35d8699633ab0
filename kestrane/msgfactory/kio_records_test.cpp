/*
 * Pins the exact text of the journal records and what a reader gets back from it. Small helpers
 * give a record's body, its full framed line, or a record of a chosen type read from a body. The
 * tests check writing and reading apart, then which bodies are refused and how a deck travels
 * under a key. The last one runs the whole path from a written line through the parser and
 * MakeKioRecord to a second, equal line.
 */
#include "kestrane/msgfactory/kio_records.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "kestrane/entities/square.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "pombrel/ptcommservice/transport_settings.h"

namespace {

std::string Body(const PT::RLio& record) {
    std::ostringstream out;
    record.WriteBody(out);
    return out.str();
}

std::string Line(const PT::RLio& record) {
    std::ostringstream out;
    PT::WriteLioRecord(out, record);
    return out.str();
}

// Returns the record even when the body was refused. A caller that passes no flag checks the
// fields alone and does not notice a refusal.
template <class Record> std::unique_ptr<Record> ReadBack(const std::string& body, bool* ok = nullptr) {
    auto record = std::make_unique<Record>();
    std::istringstream in(body);
    const bool accepted = record->ReadBody(in);
    if (ok)
        *ok = accepted;
    return record;
}

TEST(JournalRecords, LinesHaveTheFrameAndTheBodies) {
    struct Case {
        std::unique_ptr<PT::RLio> record;
        const char* line;
    };
    // A marker's line ends right after the second colon. Turns print signed, so -3 stays "-3",
    // while hand positions and slots print -1 as 4294967295. Cells are padded to two digits, as in
    // "<03, 12>".
    Case cases[] = {
        {std::make_unique<SKioBoardBegin>(), ":kernel BOARD{ :"},
        {std::make_unique<SKioOOSEnd>(), ":kernel OOS} :"},
        {std::make_unique<SKioTurnCommence>(12), ":kernel COMMENCE :12"},
        {std::make_unique<SKioTurnPlayer>(-3), ":kernel PLAYER :-3"},
        {std::make_unique<SKioHand>(SCardRef{301, 1}, -1), ":kernel HAND :301:m@4294967295"},
        {std::make_unique<SKioAddCard>("Fire Bolt", 2), ":kernel #ADD :2 Fire Bolt"},
        {std::make_unique<SKioCastPotent>("Bolt", -1, nullptr), ":kernel CAST :Bolt @4294967295 uncast."},
        {std::make_unique<SKioMoveGroup>(CPoint{3, 12}, CPoint{-1, -1}),
         ":kernel MOVE :<03, 12> to <-1, -1>."},
        {std::make_unique<SKioChooseMana>(1, CPoint{4, 5}), ":kernel MANA :Order @<04, 05>."},
        {std::make_unique<SKioTrainRecruit>(4, -1, CPoint{0, 7}, -1, 2),
         ":kernel TRRE :Dwarf #4294967295 @<00, 07> as -1 archer"},
        {std::make_unique<SKioDeck>("1:m 2 3", ""), ":kernel DECK :0 1:m 2 3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Line(*c.record), c.line);
}

TEST(JournalRecords, SpellRecordsPrintTheSpellAndItsTarget) {
    CTestWorld world;
    CSquare* square = world.Square(3, 7);
    CTestSquareSpell spell(world.Red(), 42, nullptr);
    spell.SetGame(&world.Game());
    // The index has to exist before the records are built, because SKioSpellActive copies it in
    // its constructor.
    spell.EnsureInstanceIndex();
    const std::string instance = std::to_string(spell.GetIndex());
    // 0x21 is 0x20 and 1 together, so both words appear, "[downcast]" first. The spell prints as
    // "<42>", the form for a spell without a name.
    EXPECT_EQ(Body(SKioSpellActive(&spell, 0x21, square)),
              "[<42>] &" + instance + " [downcast] [helper] on Square <03, 07>.");
    EXPECT_EQ(Body(SKioSpellActive(&spell, 0, nullptr)), "[<42>] &" + instance + " on .");
    EXPECT_EQ(Body(SKioSpellSquander(&spell)), "[<42>]");
    EXPECT_EQ(Body(SKioCastPotent("Bolt", 2, square)), "Bolt @2 on Square <03, 07>.");
}

TEST(JournalRecords, BodiesReadBack) {
    EXPECT_EQ(ReadBack<SKioTurnSpellAnchor>("77")->m_turn, 77);
    auto hand = ReadBack<SKioHand>("301:m@4294967295");
    EXPECT_EQ(hand->m_card, (SCardRef{301, 1}));
    EXPECT_EQ(hand->m_position, -1);
    // Two spaces before the '&' are skipped like one. The "[helper]" and the target after the
    // number are left unread.
    auto active = ReadBack<SKioSpellActive>("[Fire Bolt]  &17 [helper] on Nothing.");
    EXPECT_EQ(active->m_spellText, "Fire Bolt");
    EXPECT_EQ(active->m_instance, 17u);
    EXPECT_EQ(ReadBack<SKioAddCard>("3 Giant  Rat")->m_count, 3u);
    // Only the white space after the count is skipped; the double space inside the name is kept.
    EXPECT_EQ(ReadBack<SKioAddCard>("3 Giant  Rat")->m_cardText, "Giant  Rat");
    EXPECT_EQ(ReadBack<SKioAddCard>("Rat")->m_count, 1u);
    auto cast = ReadBack<SKioCastPotent>("Fire Bolt @2 on Minion %9 $4#1 <03, 07>.");
    EXPECT_EQ(cast->m_spellName, "Fire Bolt");
    EXPECT_EQ(cast->m_handPosition, 2);
    // The expected reference holds the cell 3, 7 and the 1 after the '#'; the 9 and the 4 from the
    // text are not part of it.
    EXPECT_EQ(cast->m_targetRef, (STargetRef{kTargetRefMinion, 3, 7, 1}));
    auto uncast = ReadBack<SKioCastPotent>("Fire Bolt @4294967295 uncast.");
    EXPECT_EQ(uncast->m_handPosition, -1);
    EXPECT_EQ(uncast->m_targetRef, STargetRef{});
    auto train = ReadBack<SKioTrainMana>("Dwarf #3 @<00, 07> as 1 Order");
    // The names turn back into numbers here: "Dwarf" into house bit 4 and, further down, "Order"
    // into mana 1.
    EXPECT_EQ(train->m_house, 4);
    EXPECT_EQ(train->m_slot, 3);
    EXPECT_EQ(train->m_structure, (CPoint{0, 7}));
    EXPECT_EQ(train->m_delta, 1);
    EXPECT_EQ(train->m_mana, 1);
    auto move = ReadBack<SKioMoveGroup>("<03, 12> to <05, 04>.");
    EXPECT_EQ(move->m_from, (CPoint{3, 12}));
    EXPECT_EQ(move->m_to, (CPoint{5, 4}));
    auto mana = ReadBack<SKioChooseMana>("Order @<04, 05>.");
    EXPECT_EQ(mana->m_mana, 1);
    EXPECT_EQ(mana->m_position, (CPoint{4, 5}));
}

TEST(JournalRecords, ReaderRefusesOnlyTheThreeFormatFaults) {
    struct Case {
        std::function<bool(const std::string&)> read;
        const char* body;
        bool accepted;
    };
    auto hand = [](const std::string& b) {
        bool ok = false;
        ReadBack<SKioHand>(b, &ok);
        return ok;
    };
    auto active = [](const std::string& b) {
        bool ok = false;
        ReadBack<SKioSpellActive>(b, &ok);
        return ok;
    };
    auto execute = [](const std::string& b) {
        bool ok = false;
        ReadBack<SKioSpellExecute>(b, &ok);
        return ok;
    };
    // The refused bodies lack the '@' after the card, the '[' before the name or the '&' before
    // the instance. An empty body counts as a missing '[', whereas "[]" is a complete, empty name.
    // Neither the ":m" of a card nor the space before '&' is required.
    const Case cases[] = {
        {hand, "301 2", false},      {hand, "301@2", true},      {active, "Bolt] &3", false},
        {active, "[Bolt] 3", false}, {active, "[Bolt]&3", true}, {execute, "Bolt", false},
        {execute, "", false},        {execute, "[]", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.read(c.body), c.accepted) << c.body;
    // Other records take anything, keeping their defaults where a number is missing.
    EXPECT_EQ(ReadBack<SKioTurnCommence>("x")->m_turn, 0);
}

TEST(JournalRecords, DeckTravelsScrambledUnderALoginKey) {
    PT::SeedScramblerRandom(4711);
    const std::string key = PT::GetScramblerKey(PT::EnumScramblerKey::Client);
    // The deck holds marks such as '/', '%', ':' and '@' so that escaping has work to do; the
    // reader must restore each of them exactly.
    const std::string deck = "12:m 7 /#$%&:@ 9";
    const SKioDeck written(deck, key);
    EXPECT_EQ(written.m_scrambled, 1);
    const std::string body = Body(written);
    // The body starts with the flag and one space, which is why the text as read is the body from
    // its third character on.
    ASSERT_EQ(body.substr(0, 2), "1 ");
    EXPECT_EQ(body.find(deck), std::string::npos);
    SKioDeck withKey;
    // The key has to be set before ReadBody, which unscrambles while it reads.
    withKey.SetKeyText(key);
    std::istringstream in(body);
    ASSERT_TRUE(withKey.ReadBody(in));
    EXPECT_EQ(withKey.m_deckText, deck);
    // Without the login the text stays as read.
    EXPECT_EQ(ReadBack<SKioDeck>(body)->m_deckText, body.substr(2));
}

} // namespace

namespace {

TEST(JournalRecords, EveryTagReadsBackWhatItWrote) {
    // These records can rebuild their line from what they read. The cast has no target for that
    // reason: one read back prints "uncast" whatever its line said.
    const std::vector<std::shared_ptr<RKio>> written = {
        std::make_shared<SKioBoardTowns>(),
        std::make_shared<SKioTurnOrders>(9),
        std::make_shared<SKioHand>(SCardRef{12, 0}, 3),
        std::make_shared<SKioAddCard>("Rat #1", 4),
        std::make_shared<SKioTrainMana>(4, 2, CPoint{8, 9}, -1, 2),
        std::make_shared<SKioTrainRecruit>(4, -1, CPoint{0, 7}, 1, 1),
        std::make_shared<SKioMoveGroup>(CPoint{1, 2}, CPoint{3, 4}),
        std::make_shared<SKioChooseMana>(4, CPoint{10, 11}),
        std::make_shared<SKioCastPotent>("Bolt", 0, nullptr),
        std::make_shared<SKioDeck>("1 2 3", ""),
    };
    for (const auto& record : written) {
        std::ostringstream line;
        PT::WriteLioRecord(line, *record);
        PT::SStampedLioText text;
        // The parser expects a time stamp before the record, so one is put in front of the written
        // line; it then splits off category, tag and payload.
        ASSERT_TRUE(PT::ParseStampedRecord("2013/11/02 21:15:07  " + line.str(), text)) << line.str();
        EXPECT_EQ(text.category, "kernel");
        std::unique_ptr<RKio> back = MakeKioRecord(text.tag);
        ASSERT_NE(back, nullptr) << text.tag;
        std::istringstream body(text.payload);
        ASSERT_TRUE(back->ReadBody(body)) << line.str();
        std::ostringstream again;
        PT::WriteLioRecord(again, *back);
        // Comparing the lines checks each field that is written, without knowing the concrete type
        // behind the RKio pointer.
        EXPECT_EQ(again.str(), line.str());
    }
    EXPECT_EQ(MakeKioRecord("commence"), nullptr); // tags match exactly
}

} // namespace
