/*
 * Pins down how a collection entry counts its copies, prints itself and finds its card, together
 * with the small card-reference and grid-size helpers. The fixture first puts two cards into the
 * card manager, and the entries built by the tests look up their names and houses there. An entry
 * built with a quantity starts with all of its copies checked out, which the expected numbers rely
 * on.
 */
#include "orbhold/scard/card_quantity.h"

#include <gtest/gtest.h>

#include <sstream>

#include "orbhold/scard/card_manager.h"
#include "orbhold/scard/card_testing.h"

namespace {

class CardQuantityTest : public orbtest::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        CCardManager& cm = GetCardManager();
        CCardData& rec = cm.GetOrAddCardData(12);
        rec.defn.id = 12;
        rec.defn.name = "Big Rock";
        // House 1 with amounts 2 and 1 and rarity 2; CardDataLink reads the house back.
        rec.cost.SetForHouse(1, 2, 1, 2);
        CCardData& reissue = cm.GetOrAddCardData(22);
        reissue.defn.id = 22;
        reissue.defn.name = "Reissue";
    }
};

TEST_F(CardQuantityTest, TakeAndGiveBackStayWithinTheCounts) {
    CCardQuantity q(12, 3);
    ASSERT_EQ(q.GiveBack(2), 2); // quantity 3, checked out 1
    // Two copies are free after the GiveBack, so a request for five yields two.
    EXPECT_EQ(q.Take(5), 2);
    EXPECT_EQ(q.GetCheckedOut(), 3);
    EXPECT_EQ(q.GetFreeCount(), 0);
    EXPECT_EQ(q.GiveBack(5), 3);
    EXPECT_EQ(q.GetCheckedOut(), 0);
}

TEST_F(CardQuantityTest, ClampFollowsALoweredQuantity) {
    CCardQuantity q(12, 3);
    q.AddQuantity(-2);
    // Lowering the quantity to 1 leaves the check-out count of 3 standing until ClampCheckedOut
    // runs.
    EXPECT_EQ(q.GetCheckedOut(), 3);
    q.ClampCheckedOut();
    EXPECT_EQ(q.GetCheckedOut(), 1);
    q.AddQuantity(4);
    q.CheckOutAll();
    EXPECT_EQ(q.GetCheckedOut(), 5);
}

TEST_F(CardQuantityTest, TextForms) {
    CCardQuantity all(12, 2);
    EXPECT_EQ(all.CountText(), "2");
    CCardQuantity part(12, 3);
    part.GiveBack(1);
    // Checked-out copies stand before the slash and the quantity after it; a full check-out prints
    // the quantity alone.
    EXPECT_EQ(part.CountText(), "2/3");
    EXPECT_EQ(part.TextWithName(), "2/3 Big Rock");
    EXPECT_EQ(part.TextWithId(), "12x2/3");
    EXPECT_EQ(part.QuantityPair(), (std::pair<int, int32_t>{12, 3}));
    EXPECT_EQ(part.CheckedOutPair(), (std::pair<int, int32_t>{12, 2}));
    EXPECT_EQ(part.CountsPair().second.GetFreeCount(), 1);
}

TEST_F(CardQuantityTest, CardDataLink) {
    CCardQuantity q(12, 1);
    EXPECT_EQ(q.GetCardId(), 12);
    EXPECT_EQ(q.GetCardName(), "Big Rock");
    EXPECT_EQ(q.GetHouse(), 1);
    EXPECT_EQ(q.GetBaseId(), 12);
    EXPECT_EQ(q.GetEquivalentId(), 0);
    // SetUp gives card 22 no equivalent id, so 615 does not come from the fixture.
    EXPECT_EQ(CCardQuantity(22, 1).GetEquivalentId(), 615);

    CCardQuantity unknown(98765, 1);
    EXPECT_EQ(unknown.GetCardId(), 0);
    EXPECT_EQ(unknown.GetCardName(), "");
    EXPECT_EQ(unknown.GetHouse(), 0);

    CCardQuantity none;
    EXPECT_EQ(none.GetCardData(), nullptr);
    EXPECT_EQ(none.GetCardId(), 0);
    EXPECT_EQ(none.GetBaseId(), 0);
    EXPECT_EQ(none.GetCardName(), "");
    none.FetchCardData(12);
    none.FetchCardData(22); // linked already: kept
    EXPECT_EQ(none.GetCardId(), 12);
}

TEST_F(CardQuantityTest, CardReferences) {
    EXPECT_EQ(CardRefText({12, 0}), "12");
    EXPECT_EQ(CardRefText({12, 1}), "12:m");
    struct Case {
        const char* text;
        SCardRef ref;
    };
    const Case cases[] = {
        {"12:m", {12, 1}}, {"12 ", {12, 0}}, {"7:i", {7, 12}}, {"7:?", {7, 0}}, {"7:", {7, 0}}};
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        // Starting at -1 shows that a successful read writes both members, even when the suffix is
        // missing or unknown.
        SCardRef ref{-1, -1};
        ASSERT_TRUE(ReadCardRef(in, ref)) << c.text;
        EXPECT_EQ(ref, c.ref) << c.text;
    }
    std::istringstream junk("x:m");
    SCardRef ref;
    EXPECT_FALSE(ReadCardRef(junk, ref));
}

TEST_F(CardQuantityTest, GridSizes) {
    EXPECT_TRUE(GridSizeEquals({8, 8}, {8, 8}));
    EXPECT_FALSE(GridSizeEquals({8, 8}, {8, 7}));
    // One equal side is allowed, two are not; 9 by 1 fails on its first side although its area is
    // smaller.
    EXPECT_TRUE(GridSizeStrictlyInside({7, 8}, {8, 8}));
    EXPECT_FALSE(GridSizeStrictlyInside({8, 8}, {8, 8}));
    EXPECT_FALSE(GridSizeStrictlyInside({9, 1}, {8, 8}));
    EXPECT_EQ(GridAddPos({1, 2}, {3, 4}), CPoint(4, 6));
    EXPECT_EQ(GridPosDiff({1, 2}, {3, 5}), CSize(-2, -3));
    EXPECT_EQ(GridSizeText({8, 6}), "8x6");
}

} // namespace
