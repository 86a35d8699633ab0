/*
 * Checks what the activities do to a CCardQuantity entry, what they ask of the card under the
 * cursor, and the texts, colours and limits they answer. Entry builds the starting counts, and
 * RecordingTarget writes the requests down without carrying them out, so the key tests compare
 * lists of calls. The tile colour test puts the developer weights into the user's settings store,
 * where the code under test reads them, and deletes them afterwards.
 */
#include "orbhold/sactivity/coll_activity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orbhold/scard/card_quantity.h"
#include "orbhold/scard/card_testing.h"
#include "platform/core/settings.h"

namespace {

// An entry with quantity q and checked-out count c.
CCardQuantity Entry(int32_t q, int32_t c) {
    CCardQuantity e;
    e.AddQuantity(q);
    // Take works on free copies, so the quantity has to be there first.
    e.Take(c);
    return e;
}

// Records what the key operations ask of the card under the cursor.
class RecordingTarget : public ICollActivity {
public:
    // The requests leave the entry as it was, so each key in a test starts from the same counts:
    // after '1' on 3 copies has recorded "remove 2", '$' still sees 3 and records "add 1".
    explicit RecordingTarget(CCardQuantity entry) : m_entry(entry) {}
    CCardQuantity& GetQuantityEntry() override { return m_entry; }
    void RemoveCardCopies(uint32_t n) override { calls.push_back("remove " + std::to_string(n)); }
    void AddCardCopies(uint32_t n) override { calls.push_back("add " + std::to_string(n)); }
    void ChangeQuantity(int32_t n) override { calls.push_back("quantity " + std::to_string(n)); }
    void ChangeCheckedOut(int32_t n) override { calls.push_back("checkedout " + std::to_string(n)); }
    std::vector<std::string> calls;

private:
    CCardQuantity m_entry;
};

using ActivityTest = orbtest::CardTest;

TEST_F(ActivityTest, CountRulesPerKind) {
    struct Case {
        char kind;
        int32_t q, c; // before
        bool add;     // add or remove
        int32_t n;
        int32_t q2, c2; // after
        int32_t shortfall;
    };
    // In these rows 'O' keeps both counts equal, 'P' checks out added copies and gives up free
    // ones first, and 'B' leaves the checked-out count alone. Removing 5 from 3 ends at 0 with a
    // shortfall of 2.
    const Case cases[] = {
        {'O', 1, 1, true, 2, 3, 3, 0},  {'O', 3, 3, false, 5, 0, 0, 2}, {'P', 1, 0, true, 2, 3, 2, 0},
        {'P', 3, 2, false, 2, 1, 1, 0}, {'B', 1, 0, true, 2, 3, 0, 0},  {'B', 3, 1, false, 1, 2, 1, 0},
        {'O', 0, 0, false, 1, 0, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(1, k.kind) + " n=" + std::to_string(k.n));
        auto activity = MakeCollActivity(k.kind);
        CCardQuantity e = Entry(k.q, k.c);
        int32_t shortfall = 0;
        if (k.add)
            activity->AddCopies(e, k.n);
        else
            shortfall = activity->RemoveCopies(e, k.n);
        EXPECT_EQ(e.GetQuantity(), k.q2);
        EXPECT_EQ(e.GetCheckedOut(), k.c2);
        EXPECT_EQ(shortfall, k.shortfall);
    }
}

TEST_F(ActivityTest, SetCountAndKinds) {
    CCardQuantity e = Entry(1, 0);
    MakeCollActivity('B')->SetCount(e, 3);
    EXPECT_EQ(e.GetQuantity(), 3);
    EXPECT_EQ(e.GetCheckedOut(), 0);
    // The entry still has 3 copies with none out, so this covers a deck kind that lowers the
    // quantity and raises the checked-out count in one call.
    MakeCollActivity('P')->SetCount(e, 2);
    EXPECT_EQ(e.GetQuantity(), 2);
    EXPECT_EQ(e.GetCheckedOut(), 2);

    for (char kind : {'B', 'O', 'P'}) {
        auto a = MakeCollActivity(kind);
        EXPECT_EQ(a->GetKind(), kind);
        EXPECT_EQ(a->Clone()->GetKind(), kind);
        EXPECT_EQ(a->KeepsFullCounts(), kind == 'P');
        EXPECT_EQ(a->IsPreconDeck(), kind == 'P');
    }
    // An unknown kind is an internal error and gives the collection bar.
    EXPECT_EQ(MakeCollActivity('X')->GetKind(), 'B');
}

TEST_F(ActivityTest, CountTexts) {
    CCardQuantity e = Entry(3, 1);
    EXPECT_EQ(MakeCollActivity('B')->GetCountText(e), "2");
    EXPECT_EQ(MakeCollActivity('O')->GetCountText(e), "3");
    // 6 of 6 is capped and so gives the same text as 4 of 4. Each text has four places before the
    // slash, padded with spaces.
    const struct {
        int32_t c, q;
        const char* text;
    } gauges[] = {{2, 3, "-2- /3"}, {0, 3, "--- /3"}, {4, 4, "---4/4"},
                  {1, 1, "1   /1"}, {6, 6, "---4/4"}, {0, 0, "    /0"}};
    for (const auto& g : gauges)
        EXPECT_EQ(MakeGaugeText(g.c, g.q), g.text) << g.c << "/" << g.q;
    EXPECT_EQ(MakeCollActivity('P')->GetCountText(Entry(3, 2)), "-2- /3");
}

TEST_F(ActivityTest, KeysOfPreconAndOwnedDecks) {
    auto precon = MakeCollActivity('P');
    RecordingTarget t(Entry(2, 1));
    EXPECT_TRUE(precon->OnKey(t, '3', 1)); // checked-out 1 -> 3
    EXPECT_TRUE(precon->OnKey(t, '#', 1)); // quantity 2 -> 3
    // '5' passes the range test of OnKey but has no case there, a different way to false than that
    // of 'a' below.
    EXPECT_FALSE(precon->OnKey(t, '5', 1));
    EXPECT_FALSE(precon->OnKey(t, 'a', 1)); // outside '!'..'_'
    EXPECT_TRUE(precon->OnKey(t, '+', 2));
    EXPECT_TRUE(precon->OnKey(t, '<', 1));
    EXPECT_EQ(t.calls,
              (std::vector<std::string>{"checkedout 2", "quantity 1", "quantity 2", "checkedout -1"}));

    auto owned = MakeCollActivity('O');
    RecordingTarget o(Entry(3, 3));
    EXPECT_TRUE(owned->OnKey(o, '1', 1));  // 3 -> 1: remove 2
    EXPECT_TRUE(owned->OnKey(o, '$', 1));  // 3 -> 4: add 1
    EXPECT_TRUE(owned->OnKey(o, '3', 1));  // unchanged
    EXPECT_FALSE(owned->OnKey(o, '.', 1)); // no checked-out keys
    EXPECT_TRUE(owned->OnDelete(o, 2));
    EXPECT_EQ(o.calls, (std::vector<std::string>{"remove 2", "add 1", "remove 2"}));

    RecordingTarget b(Entry(1, 0));
    EXPECT_FALSE(MakeCollActivity('B')->OnKey(b, '+', 1));
    EXPECT_TRUE(b.calls.empty());
}

TEST_F(ActivityTest, TileColourMixesTheWholeColourValue) {
    // The developer weights mix base and highlight as one number, not channel by channel: gray 0x808080
    // and springgreen 0x7FFF00 give 0x803FC0 with both weights at 1.
    plat::SettingsStore& store = plat::SettingsStore::User();
    struct Case {
        uint32_t sel;
        int32_t hil;
        char kind;
        bool selected;
        uint32_t weight;
        COLORREF expected;
    };
    // A COLORREF is laid out as 0x00BBGGRR, so spring green reads 0x7FFF00. In the first row
    // 0x808080 + 0x7FFF00 is 0x1007F80, and half of that is 0x803FC0. In the last row only the
    // highlight is left, 0x7FFF00 * 4 divided by 0x40000004, which rounds down to 0.
    const Case cases[] = {
        {1, 1, 'O', false, 1, 0x803FC0},
        {1, 1, 'O', false, 0, 0x808080},                       // weight 0: the base colour
        {3, 1, 'P', true, 2, (0x0000FFu * 3 + 0x7FFF00) / 4},  // chat red
        {1, -1, 'O', true, 3, (0x2EA8E9u + 0x7FFF00 * 3) / 4}, // -1 takes the given weight
        {0, 0, 'P', false, 1, 0},                              // no weights: divided by 1
        {0x40000000, 4, 'O', false, 1, 0},                     // gray times 2^30 wraps to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sel << " " << c.hil << " " << c.kind);
        ASSERT_TRUE(store.SetDword("Debug", "FLActivity_sel", c.sel));
        // -1 is stored as 0xFFFFFFFF and comes back as a signed number, which MixHighlight
        // compares with -1.
        ASSERT_TRUE(store.SetDword("Debug", "FLActivity_hil", static_cast<uint32_t>(c.hil)));
        EXPECT_EQ(MakeCollActivity(c.kind)->GetTileColour(c.selected, c.weight), c.expected);
    }
    // ColoursAndLimits expects the default weights, so the stored ones must not outlive this test.
    store.DeleteValue("Debug", "FLActivity_sel");
    store.DeleteValue("Debug", "FLActivity_hil");
}

TEST_F(ActivityTest, ColoursAndLimits) {
    auto owned = MakeCollActivity('O');
    // A weight of 0 gives the base colour. The 5 in the next check only has to differ from 0,
    // since the default highlight weight of 1 is used in its place.
    EXPECT_EQ(owned->GetTileColour(true, 0), RGB(0xE9, 0xA8, 0x2E));  // YD goldenlit
    EXPECT_EQ(owned->GetTileColour(false, 5), RGB(0x00, 0xFF, 0x7F)); // springgreen with the defaults
    EXPECT_EQ(MakeCollActivity('P')->GetTileColour(false, 0), RGB(0x00, 0x4F, 0xD0));
    EXPECT_EQ(MakeCollActivity('B')->GetTextColour(), RGB(255, 255, 255));
    EXPECT_EQ(owned->GetTextColour(), RGB(0, 0, 0));
    EXPECT_EQ(MakeCollActivity('P')->GetFrameColour(), RGB(0xFF, 0xD7, 0x32));

    // The bar answers the smaller quantity, 2 of 3 and 2, and needs the second entry for it. The
    // deck kinds ignore that entry and answer their own quantity, 'O' with true and 'P' with
    // false.
    const CCardQuantity e = Entry(3, 1), other = Entry(2, 0);
    EXPECT_EQ(MakeCollActivity('B')->GetLimit(e, &other), CollLimit(true, 2));
    EXPECT_EQ(MakeCollActivity('B')->GetLimit(e, nullptr), CollLimit(false, 0));
    EXPECT_EQ(owned->GetLimit(e, nullptr), CollLimit(true, 3));
    EXPECT_EQ(MakeCollActivity('P')->GetLimit(e, nullptr), CollLimit(false, 3));
}

} // namespace
