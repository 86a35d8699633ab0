/*
 * Runs a whole CCollEdict over small decks and compares each rule's lines, the offending cards,
 * the printed forms and the deck left after RemoveViolations. The fixture supplies a card table
 * and an owner with plenty of copies, so a rule speaks only when a test provokes it. Each test
 * builds a fresh edict, calls Check first and then reads the results from it.
 */
#include "orbhold/sconstraint/coll_constraint.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "orbhold/scoll/coll_testing.h"
#include "orbhold/scoll/collection_text.h"

namespace {

using Lines = std::list<std::string>;

// Stores each piece as "effects|font|text", so one vector comparison covers format, text and
// order. The colour is checked on the spot because it must be the same for every piece.
class RecordingSink : public IRichTextSink {
public:
    void Append(const std::string& text, unsigned effects, COLORREF colour, int fontId) override {
        parts.push_back(std::to_string(effects) + "|" + std::to_string(fontId) + "|" + text);
        EXPECT_EQ(colour, kKeepTextColour);
    }
    std::vector<std::string> parts;
};

class EdictTest : public orbtest::CollTest {
protected:
    void SetUp() override {
        CollTest::SetUp();
        // Cards 300 and 301 count as one base card; the last value in the row of 301 ties it to
        // 300.
        AddCards({{12, 3}, {40, 7}, {300, 3}, {301, 3, 1, 0, 300}, {850, 2}});
        // Nine copies of each are more than the decks here use, which keeps the availability rule
        // silent for this owner.
        for (int id : {12, 40, 300, 301, 850})
            m_owned.SetQuantity(id, 9);
    }
    // The lines of each of the three rules.
    static std::vector<Lines> LinesOf(const CCollEdict& edict) {
        // Follows the edict's order: index 0 is the enabled rule, 1 availability, 2 duplicates.
        std::vector<Lines> all;
        for (const auto& c : edict.GetConstraints())
            all.push_back(c->GetLines());
        return all;
    }
    CCardCollection m_owned{'B'};
};

TEST_F(EdictTest, TooManyCopiesOfOneCard) {
    CCardCollection deck;
    // Six copies are 2 over the limit of 4 but within the 9 owned, so only the third rule reports.
    deck.AddCopies(12, 6);
    CCollEdict edict;
    EXPECT_FALSE(edict.Check(&m_owned, deck));
    EXPECT_EQ(LinesOf(edict),
              (std::vector<Lines>{{}, {}, {"Too many: 2 Card12", "  (Already has: 4 Card12)"}}));
    EXPECT_EQ(deck.GetEntry(12).GetQuantity(), 6); // the deck itself is untouched
    edict.RemoveViolations(deck);
    EXPECT_EQ(deck.GetEntry(12).GetQuantity(), 4);
}

TEST_F(EdictTest, EquivalentCardsAreSplitAtTheLimit) {
    CCardCollection deck;
    // Neither card exceeds 4 alone, but together they make 5. The 3 copies of 300 fit, 301 fills
    // the last place and its second copy is the excess.
    deck.AddCopies(300, 3);
    deck.AddCopies(301, 2);
    CCollEdict edict;
    EXPECT_FALSE(edict.Check(&m_owned, deck));
    EXPECT_EQ(LinesOf(edict)[2], (Lines{"Too many: 1 Card301", "  (Already has: 3 Card300, 1 Card301)"}));
    edict.RemoveViolations(deck);
    EXPECT_EQ(CollectionText(deck), "CCC 0() 4 { 300x3 301x1 }");
}

TEST_F(EdictTest, DisabledBeforeMissing) {
    GetLocalNinjaManager().SetOptions(1);
    // This owner has no copy of 850 either, yet it is reported only as disabled, because it has
    // left the working copy before availability is checked. Of card 12 the deck wants 3 and 1 is
    // free, so 2 are missing.
    CCardCollection poor('B');
    poor.SetQuantity(12, 1);
    CCardCollection deck;
    deck.AddCopies(850, 2);
    deck.AddCopies(12, 3);
    CCollEdict edict;
    EXPECT_FALSE(edict.Check(&poor, deck));
    EXPECT_EQ(LinesOf(edict), (std::vector<Lines>{{"Disabled: 2 Card850"}, {"Missing: 2 Card12"}, {}}));
    const auto& constraints = edict.GetConstraints();
    // A rule without violations still answers with a collection, an empty one created on demand.
    EXPECT_EQ(CollectionText(*constraints.back()->GetOffendingCards()), "CCC 0() 0 { }");
    EXPECT_EQ(CollectionText(*(*std::next(constraints.begin()))->GetOffendingCards()), "CCC 0() 2 { 12x2 }");

    EXPECT_EQ(EdictText(edict), "CCE {These cards are currently disabled:\nDisabled: 2 Card850\n"
                                "Your collection is missing these cards:\nMissing: 2 Card12\n }");
    RecordingSink sink;
    // Six pieces are appended, but only the two violation lines count.
    EXPECT_EQ(edict.FillRichEdit(sink), 2);
    EXPECT_EQ(sink.parts, (std::vector<std::string>{"1|13|These cards are currently disabled:\r\n",
                                                    "0|11|Disabled: 2 Card850\r\n", "0|11|\r\n",
                                                    "1|13|Your collection is missing these cards:\r\n",
                                                    "0|11|Missing: 2 Card12\r\n", "0|11|\r\n"}));
    // Both rules' cards go: 850 entirely, and 2 of the 3 copies of card 12.
    edict.RemoveViolations(deck);
    EXPECT_EQ(CollectionText(deck), "CCC 0() 1 { 12x1 }");
}

TEST_F(EdictTest, APlayableDeck) {
    CCardCollection deck;
    // Exactly 4 copies are still allowed; only a total above the limit offends.
    deck.AddCopies(12, 4);
    deck.AddCopies(40, 1);
    CCollEdict edict;
    EXPECT_TRUE(edict.Check(&m_owned, deck));
    EXPECT_EQ(EdictText(edict), "CCE { }");
    RecordingSink sink;
    EXPECT_EQ(edict.FillRichEdit(sink), 0);
    EXPECT_TRUE(sink.parts.empty());

    // Without an owner only the duplicate rule speaks.
    CCardCollection many;
    // Five copies are one too many, which gives a pair of lines: the excess and what is kept.
    many.AddCopies(850, 5);
    CCollEdict noOwner;
    EXPECT_FALSE(noOwner.Check(nullptr, many));
    EXPECT_EQ(LinesOf(noOwner)[0], Lines{});
    EXPECT_EQ(LinesOf(noOwner)[2].size(), 2u);
}

} // namespace
