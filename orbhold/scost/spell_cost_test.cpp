/*
 * Checks CSpellCost through its public methods: arithmetic, cost lines, text form, archive layouts
 * and the move between houses. Most tests start from MakingCost, 2 Order and 1 Will with cost code
 * 1251, and compare results with Equals, which looks at the amounts only, so house and rarity get
 * their own checks. Misuse is observed through CInternalErrorCounter, since the methods report it
 * and carry on. Expected layouts are spelled out as bytes or text, so a change in a stored format
 * shows up here.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "orbhold/scost/checked.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/internal_error_counter.h"
#include "platform/core/archive.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// House 1 (Making: Order/Will) costing 2 Order and 1 Will, rarity 2.
CSpellCost MakingCost() {
    CSpellCost cost;
    cost.SetForHouse(kHouseMaking, 2, 1, 2);
    return cost;
}

// Writes the high half of a byte first, two digits per byte, so a stored int32 of 3 appears as
// "03000000", low byte first.
std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Serializes a copy because Serialize is not const. It also checks that the archive's object
// schema is the same after the call, for the unknown schemas too.
std::vector<uint8_t> Store(const CSpellCost& cost, int32_t schema) {
    plat::Archive ar;
    ar.SetObjectSchema(schema);
    CSpellCost copy(cost);
    copy.Serialize(ar);
    EXPECT_EQ(ar.GetObjectSchema(), schema);
    return ar.TakeBuffer();
}

TEST(SpellCost, NewCostIsEmpty) {
    CSpellCost cost;
    EXPECT_EQ(cost.GetHouse(), 0);
    EXPECT_EQ(cost.GetRarity(), -1);
    EXPECT_EQ(cost.GetTotal(), 0);
    EXPECT_EQ(cost.GetFirstManaType(), kNoMana);
    EXPECT_EQ(cost.GetManaMask(), 0);
    EXPECT_EQ(cost.GetCostCode(), 0);
    EXPECT_EQ(cost.ToText(), "");
    EXPECT_EQ(cost.GetCostRange(), std::make_pair(0, 0));
    // Shifting visits the six single bits 1, 2, 4, 8, 16 and 32.
    for (int bit = 1; bit < 64; bit <<= 1)
        EXPECT_EQ(cost.GetRawCost(bit), 0);
}

TEST(SpellCost, SetForHouseAndReaders) {
    CSpellCost cost = MakingCost();
    EXPECT_EQ(cost.GetRarity(), 2);
    EXPECT_EQ(cost.GetCost(kManaOrder), 2);
    EXPECT_EQ(cost.GetCost(kManaWill), 1);
    EXPECT_EQ(cost.GetCost(kHouseFirstMana), 2);
    EXPECT_EQ(cost.GetCost(kHouseSecondMana), 1);
    // Positions count from 1 in mana-bit order, so 1 is Order and 5 is Will.
    EXPECT_EQ(cost.GetCostAt(1), 2);
    EXPECT_EQ(cost.GetCostAt(5), 1);
    EXPECT_EQ(cost.GetTotal(), 3);
    EXPECT_EQ(cost.GetFirstManaType(), kManaOrder);
    EXPECT_EQ(cost.GetManaMask(), kManaOrder | kManaWill);
    EXPECT_EQ(cost.ToText(), "2 Order, 1 Will");
    // Order has index 1 and Will index 5: (10 * 1 + 2) * 100 + 10 * 5 + 1 = 1251.
    EXPECT_EQ(cost.GetCostCode(), 1251);

    CSpellCost noRarity;
    noRarity.SetForHouse(kHouseMaking, 1, 1, -1);
    EXPECT_EQ(noRarity.GetRarity(), -1);
}

TEST(SpellCost, CostCodeOrdersBitsByValue) {
    CSpellCost nature; // World (first) and Order (second): Order still comes first in the code
    nature.SetForHouse(kHouseNature, 3, 4, 0);
    EXPECT_EQ(nature.GetCost(kManaWorld), 3);
    EXPECT_EQ(nature.GetCost(kManaOrder), 4);
    EXPECT_EQ(nature.GetCostCode(), (10 + 4) * 100 + 60 + 3);

    CSpellCost negative;
    negative.SetForHouse(kHouseMaking, -1, 0, 0);
    // The same slot gives 0 through GetCost and -1 through GetRawCost; the total, the code and the
    // range below use the raw value.
    EXPECT_EQ(negative.GetCost(kManaOrder), 0);
    EXPECT_EQ(negative.GetRawCost(kManaOrder), -1);
    EXPECT_EQ(negative.GetTotal(), -1);
    EXPECT_EQ(negative.GetCostCode(), (10 - 1) * 100 + 50);
    EXPECT_EQ(negative.GetCostRange(), std::make_pair(-1, 0));

    // Huge amounts wrap as 32-bit arithmetic does (no overflow).
    CSpellCost huge;
    huge.SetForHouse(kHouseMaking, INT_MAX, INT_MAX, 0);
    // Computed in unsigned arithmetic so that the expected value wraps as well. The sum leaves
    // 2147484597, which is -2147482699 as an int32.
    uint32_t expected = (10u + uint32_t(INT_MAX)) * 100u + 50u + uint32_t(INT_MAX);
    EXPECT_EQ(huge.GetCostCode(), static_cast<int32_t>(expected));
}

TEST(SpellCost, ArithmeticAndComparisons) {
    CSpellCost a = MakingCost();
    CSpellCost b;
    b.SetForHouse(kHouseMaking, 1, 3, 0);
    // Counts the reports of the calls below. Both costs belong to Making, so adding and
    // subtracting them must not raise any.
    CInternalErrorCounter errors;
    CSpellCost sum(a);
    sum.Add(b);
    EXPECT_EQ(sum.GetCost(kManaOrder), 3);
    EXPECT_EQ(sum.GetCost(kManaWill), 4);
    sum.Subtract(b);
    EXPECT_TRUE(sum.Equals(a));
    EXPECT_EQ(errors.Count(), 0);

    EXPECT_FALSE(a.IsCoveredBy(b)); // 2 Order > 1 Order
    CSpellCost raised(a);
    raised.RaiseToEach(b);
    EXPECT_TRUE(a.IsCoveredBy(raised));
    EXPECT_TRUE(b.IsCoveredBy(raised));
    // The larger amount of each kind is kept: 2 Order from a and 3 Will from b.
    EXPECT_EQ(raised.GetTotal(), 5);

    CSpellCost each;
    // Starts without a house and stays so, since AddEach copies amounts only; Equals does not mind
    // the difference.
    each.AddEach(a).AddEach(a);
    EXPECT_TRUE(each.Equals(a.Multiplied(2)));
    EXPECT_EQ(a.Multiplied(3).GetCost(kManaOrder), 6);
    CSpellCost floor(a);
    floor.RaiseTo(1);
    // The four kinds that were empty are lifted to 1, while Order and Will already reach it.
    EXPECT_EQ(floor.GetTotal(), 2 + 1 + 4);

    // Equals ignores house and rarity.
    CSpellCost other(a);
    other.SetHouse(kHouseJustice);
    other.SetRarity(5);
    EXPECT_TRUE(other.Equals(a));

    // Mana outside a housed cost's two kinds breaks the invariant: reported, the sum still taken.
    CSpellCost strife;
    // Building this cost reports nothing, as it has no house and SetCost makes no check. The
    // report comes from Add, where 2 Order and 1 Will make 3 but the total is 4.
    strife.SetCost(kManaStrife, 1);
    sum.Add(strife);
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_EQ(sum.GetRawCost(kManaStrife), 1);
}

TEST(SpellCost, BadManaBitsReport) {
    CSpellCost cost = MakingCost();
    CInternalErrorCounter errors;
    // Bit 0 is a silent no-op in the setters, unlike the calls further down.
    cost.SetCost(kNoMana, 5);
    cost.AddCost(kNoMana, 5);
    EXPECT_EQ(errors.Count(), 0);
    // 3 combines Order and Strife, and a combination has no slot of its own.
    EXPECT_EQ(cost.GetRawCost(3), 0);
    cost.SetCost(64, 7); // a single mana is required here
    EXPECT_EQ(cost.GetCostAt(7), 0);
    // One report each for the combined bit, the house selector and position 7.
    EXPECT_EQ(errors.Count(), 3);
    // The 7 went to the scratch value, so the cost still holds 2 and 1.
    EXPECT_EQ(cost.GetTotal(), 3);
}

TEST(SpellCost, CostLineReadAndWrite) {
    std::istringstream line("12:2:1:1:2");
    int id = 0;
    // Extraction stops at the first colon, which is left for ReadCostFields as the separator of
    // the first amount.
    line >> id;
    CSpellCost cost;
    ASSERT_TRUE(cost.ReadCostFields(line, id));
    EXPECT_EQ(cost.GetCostCode(), 1251);
    EXPECT_EQ(cost.GetRarity(), 2);
    std::ostringstream out;
    cost.WriteCostFields(out);
    EXPECT_EQ(out.str(), ":2:1:1:2");

    struct Case {
        const char* fields;
        int cardId;
        std::string written;
    };
    // Each line is parsed and written back. In the first one the blanks are skipped, ';' and ','
    // serve as separators and the final carriage return is left unread. In ":2:1:1:x" the last
    // colon is taken but no digits follow, so the rarity falls back to 0. The last line shows that
    // a negative amount keeps its sign and a leading plus is dropped.
    const Case cases[] = {
        {" ; 3 , 0 , 4 , 1\r", 7, ":3:0:4:1"}, // blanks and any separator
        {":2:1:1", 12, ":2:1:1:0"},            // rarity defaults to 0
        {":2:1:1:x", 12, ":2:1:1:0"},
        {":1:1:9:3", 600, ":1:1:9:5"}, // rarity correction of the card
        {":1:1:9:3", 601, ":1:1:9:4"},
        {":0:0:0:1", 5, ":0:0:0:1"}, // no house
        {":-1:+2:8:0", 5, ":-1:2:8:0"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.fields);
        CSpellCost parsed;
        ASSERT_TRUE(parsed.ReadCostFields(in, c.cardId)) << c.fields;
        std::ostringstream written;
        parsed.WriteCostFields(written);
        EXPECT_EQ(written.str(), c.written) << c.fields;
    }
}

TEST(SpellCost, BadCostLinesAreRefused) {
    // Covers missing values, letters in place of digits, houses on both sides of 0..12 and a
    // number too large for an int. In "::1:1:2" the first colon is the separator and the second
    // stands where digits should start; in ":-:1:1:1" a sign has no digits after it.
    const char* bad[] = {"",         ":",         ":2",        ":2:1",
                         ":a:1:1:1", ":2:1:13:2", ":2:1:-1:2", ":99999999999:1:1:1",
                         ":2:1:",    "::1:1:2",   ":-:1:1:1"};
    for (const char* fields : bad) {
        std::istringstream in(fields);
        // Starts from a filled cost, so the checks below can tell that a refused line clears it.
        CSpellCost cost = MakingCost();
        EXPECT_FALSE(cost.ReadCostFields(in, 12)) << fields;
        EXPECT_EQ(cost.GetHouse(), 0) << fields;
        EXPECT_EQ(cost.GetTotal(), 0) << fields;
    }
}

TEST(SpellCost, TextForm) {
    CSpellCost cost = MakingCost();
    std::string text;
    EXPECT_TRUE(cost.TextForm(text, true, 0));
    EXPECT_EQ(text, "mo2s0c0m0i1d0");
    // The house argument replaces only the letter; the amounts are still those of the Making cost.
    EXPECT_TRUE(cost.TextForm(text, true, kHouseDeath));
    EXPECT_EQ(text, "do2s0c0m0i1d0");

    CSpellCost negative;
    negative.SetForHouse(kHouseMaking, -4, 1, 0);
    EXPECT_TRUE(negative.TextForm(text, true, 0));
    EXPECT_EQ(text, "mo0s0c0m0i1d0"); // amounts are written clamped

    CSpellCost read;
    // Blanks are accepted before the house letter, before a mana letter and before an amount.
    std::string in = " m o2 s0c0m0i1d0";
    EXPECT_TRUE(read.TextForm(in, false, 0));
    EXPECT_EQ(read.GetHouse(), kHouseMaking);
    EXPECT_TRUE(read.Equals(cost));
    // The text form carries no rarity, so reading leaves -1.
    EXPECT_EQ(read.GetRarity(), -1);

    std::string noHouse = "xo1s0c0m0i0d0";
    // The same object is read into again, so amounts left from the previous text would show up
    // here.
    EXPECT_TRUE(read.TextForm(noHouse, false, 0));
    EXPECT_EQ(read.GetHouse(), 0);
    EXPECT_EQ(read.GetCost(kManaOrder), 1);

    CInternalErrorCounter errors;
    std::string swapped = "ms2o0c0m0i1d0"; // letters out of order: reported, amounts go to the expected kinds
    EXPECT_TRUE(read.TextForm(swapped, false, 0));
    EXPECT_EQ(read.GetCost(kManaOrder), 2);
    // Two letters are in the wrong place, 's' where 'o' belongs and 'o' where 's' belongs, and
    // each is reported.
    EXPECT_EQ(errors.Count(), 2);

    // Copies the literals into a std::string because TextForm takes a non-const reference. The
    // texts stop at different points: before the house, after it, before the last letter and
    // before the last amount; the final two hold a non-digit and a number beyond int.
    for (std::string broken :
         {"", "   ", "m", "mo2s0c0m0i1", "mo2s0c0m0i1d", "mo2sXc0m0i1d0", "mo99999999999s0c0m0i1d0"}) {
        CSpellCost target = MakingCost();
        EXPECT_FALSE(target.TextForm(broken, false, 0)) << broken;
        EXPECT_EQ(target.GetTotal(), 0) << broken;
    }

    CCheckedSpellCost checked(cost);
    EXPECT_EQ(checked.ToString(0), "mo2s0c0m0i1d0");
    // Only the house letter changes, from 'm' to 'i'; the amounts stay the same.
    EXPECT_EQ(checked.ToString(kHouseMind), "io2s0c0m0i1d0");
}

TEST(SpellCostArchive, SchemaLayouts) {
    CSpellCost cost;
    cost.SetHouse(kHouseBody);
    // Six different amounts make it visible in the bytes which kind went to which position.
    const int amounts[6] = {1, 2, 3, 4, 5, 6}; // Order .. World
    for (int i = 0; i < 6; ++i)
        cost.SetCost(1 << i, amounts[i]);
    // The rarity is set so that its absence shows: the layouts below hold seven int32 values, six
    // amounts and the house.
    cost.SetRarity(3);

    // Schema 1: Clarity, Order, World, Will, Strife, Mystery, house.
    EXPECT_EQ(Hex(Store(cost, 1)), "03000000"
                                   "01000000"
                                   "06000000"
                                   "05000000"
                                   "02000000"
                                   "04000000"
                                   "06000000");
    // Schema 20: bit order, house.
    EXPECT_EQ(Hex(Store(cost, 20)), "01000000"
                                    "02000000"
                                    "03000000"
                                    "04000000"
                                    "05000000"
                                    "06000000"
                                    "06000000");
    // Under a schema that Serialize does not know, not even the house is written.
    EXPECT_TRUE(Store(cost, -1).empty());
    EXPECT_TRUE(Store(cost, 30).empty());

    for (int32_t schema : {1, 20}) {
        std::vector<uint8_t> bytes = Store(cost, schema);
        plat::Archive in{std::span<const uint8_t>(bytes)};
        in.SetObjectSchema(schema);
        // Loading into a filled cost shows that the old amounts, house and rarity are replaced,
        // not merged.
        CSpellCost loaded = MakingCost();
        loaded.Serialize(in);
        EXPECT_EQ(in.GetObjectSchema(), schema); // put back for the next reader
        EXPECT_TRUE(loaded.Equals(cost)) << schema;
        EXPECT_EQ(loaded.GetHouse(), kHouseBody);
        EXPECT_EQ(loaded.GetRarity(), -1);
        // Loading must use up the 28 bytes exactly, or the next object in an archive would start
        // at the wrong place.
        EXPECT_TRUE(in.IsBufferEmpty());
    }
}

TEST(SpellCostArchive, BadDataIsRefused) {
    std::vector<uint8_t> bytes = Store(MakingCost(), 20);
    // Tries each shorter length from 0 to 27 bytes. A load needs seven int32 values, so none of
    // these is enough.
    for (size_t n = 0; n < bytes.size(); ++n) {
        plat::Archive in{std::span<const uint8_t>(bytes.data(), n)};
        in.SetObjectSchema(20);
        CSpellCost loaded;
        EXPECT_THROW(loaded.Serialize(in), plat::ArchiveEofError) << n;
    }
    for (int32_t house : {13, -1, INT_MAX}) {
        std::vector<uint8_t> badHouse = bytes;
        // Overwrites the house, which follows six amounts of 4 bytes and so starts at offset 24.
        // The low byte goes first: 13 becomes 0D 00 00 00 and -1 becomes four FF bytes.
        for (int i = 0; i < 4; ++i)
            badHouse[24 + static_cast<size_t>(i)] =
                static_cast<uint8_t>(static_cast<uint32_t>(house) >> (8 * i));
        plat::Archive in{std::span<const uint8_t>(badHouse)};
        in.SetObjectSchema(20);
        CSpellCost loaded = MakingCost();
        EXPECT_THROW(loaded.Serialize(in), plat::ArchiveBadDataError) << house;
        // The house is checked before an amount is assigned, so the code is still that of 2 Order
        // and 1 Will.
        EXPECT_EQ(loaded.GetCostCode(), 1251); // left as it was
    }
}

TEST(SpellCostArchive, ObjectByClassName) {
    RegisterSpellCostClass();
    RegisterSpellCostClass(); // a second registration changes nothing
    // Writes an object of the checked type, while the one read back goes by the name CSpellCost.
    CCheckedSpellCost cost(MakingCost());
    plat::Archive out;
    out.WriteObject(&cost);
    std::vector<uint8_t> bytes = out.TakeBuffer();
    plat::Archive in{std::span<const uint8_t>(bytes)};
    // The unique_ptr owns the object that was read and deletes it at the end of the test.
    std::unique_ptr<CSpellCost> loaded(in.ReadObjectAs<CSpellCost>());
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->ClassName(), "CSpellCost");
    EXPECT_TRUE(loaded->Equals(cost));
    EXPECT_EQ(loaded->GetHouse(), kHouseMaking);
    // The rarity 2 of the source is lost, since the archive layout has no place for it.
    EXPECT_EQ(loaded->GetRarity(), -1);
}

} // namespace

TEST(SpellCost, TransmuteMovesFirstToFirstAndSecondToSecond) {
    struct Case {
        const char* what;
        int fromHouse;
        std::vector<std::pair<ManaType, int>> costs;
        int toHouse;
        std::vector<std::pair<ManaType, int>> expected;
        int errors;
    };
    // The last field is the number of reports expected. With the stray Strife, 2 + 1 falls short
    // of the total of 4. Without a house neither amount has a source kind, so 0 is compared with 2
    // and the new cost ends up empty.
    const Case cases[] = {
        {"Making to Life",
         kHouseMaking,
         {{kManaOrder, 2}, {kManaWill, 1}},
         kHouseLife,
         {{kManaClarity, 2}, {kManaWorld, 1}},
         0},
        // Hope is Clarity/Order, Nature World/Order: Order moves from second to second.
        {"Hope to Nature",
         kHouseHope,
         {{kManaClarity, 3}, {kManaOrder, 1}},
         kHouseNature,
         {{kManaWorld, 3}, {kManaOrder, 1}},
         0},
        {"a stray Strife is dropped",
         kHouseMaking,
         {{kManaOrder, 2}, {kManaWill, 1}, {kManaStrife, 1}},
         kHouseLife,
         {{kManaClarity, 2}, {kManaWorld, 1}},
         1},
        {"no house empties a cost", kHouseNone, {{kManaOrder, 2}}, kHouseLife, {}, 1},
    };
    for (const Case& c : cases) {
        CSpellCost cost;
        // House and amounts are set separately because SetForHouse could not place mana outside
        // the house's two kinds.
        cost.SetHouse(c.fromHouse);
        for (const auto& [bit, amount] : c.costs)
            cost.SetCost(bit, amount);
        // Capture and counter start after the setup, so they see only what TransmuteCost does.
        orbtest::LogCapture log;
        CInternalErrorCounter errors;
        cost.TransmuteCost(c.toHouse, "Quake");
        EXPECT_EQ(errors.Count(), c.errors) << c.what;
        EXPECT_EQ(cost.GetHouse(), c.toHouse) << c.what;
        CSpellCost expected;
        for (const auto& [bit, amount] : c.expected)
            expected.SetCost(bit, amount);
        EXPECT_TRUE(cost.Equals(expected)) << c.what << ": " << cost.ToText();
        // The log line and the report belong together: " != " must appear exactly when an error is
        // expected.
        EXPECT_EQ(log.Text().find(" != ") != std::string::npos, c.errors > 0) << c.what;
    }
}

TEST(SpellCost, TransmuteToNoHouseOrItsOwnLeavesTheCost) {
    // Both houses take the early return, so even the rarity stays at 2.
    for (int house : {kHouseNone, kHouseMaking}) {
        CSpellCost cost = MakingCost();
        cost.TransmuteCost(house);
        EXPECT_TRUE(cost.Equals(MakingCost())) << house;
        EXPECT_EQ(cost.GetHouse(), kHouseMaking) << house;
        EXPECT_EQ(cost.GetRarity(), 2) << house;
    }
}

TEST(SpellCost, TransmuteLogsTheSpellAndTheCost) {
    CSpellCost cost = MakingCost();
    // AddCost makes no house check, so the stray Strife goes in unreported and the one error
    // counted below comes from TransmuteCost.
    cost.AddCost(kManaStrife, 1);
    orbtest::LogCapture log;
    CInternalErrorCounter errors;
    cost.TransmuteCost(kHouseLife);
    // The text shows the cost before the move, still with Making's letter and the stray Strife. An
    // omitted spell name is logged as "(unknown)".
    EXPECT_NE(log.Text().find("TransmuteCost((unknown), mo2s1c0m0i1d0): 2+1 != 4!"), std::string::npos)
        << log.Text();
    EXPECT_EQ(errors.Count(), 1);
}
