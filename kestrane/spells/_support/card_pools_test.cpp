/*
 * Checks the pools of card ids that random picks draw from against a small card table from which
 * the expected lists can be worked out by hand. The fixture resets the shared card manager,
 * defines seven cards, seeds the generator and hands the game its options. The tests then ask a
 * bare CCardPools or the game's own one and compare ids, roll counts and addresses, which tell a
 * stored pool from a rebuilt one. A pool is kept once built, so cards and options must be settled
 * before the first Get for it.
 */
#include "kestrane/spells/_support/card_pools.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvdata/game_constants.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/rarity.h"
#include "orbhold/selements/spell_types.h"
#include "pombrel/ptdata/config_switches.h"

namespace {

class CardPoolsTest : public ::testing::Test {
protected:
    CardPoolsTest() {
        GetCardManager().Reset(); // what earlier tests of the program left in the card table
        // id, name, equivalent, target type, spell type, cost line
        Define(10, "Ash", 0, 1, 3, "10:1:0:1:0");
        // The cost line gives Bolt mana total 2 and house 2. Its target type 12 shares a bit with
        // mask 4 (12 & 4 = 4), so that mask finds Bolt as well as Cairn.
        Define(11, "Bolt", 0, 12, 4, "11:2:0:2:0");
        Define(12, "Cairn", 0, 4, 1, "12:1:0:3:0");
        Define(13, "Dusk", 0, 3, 2, "13:0:0:1:0");
        // Its equivalent is 10, so Ember appears in the pools by mana and type but not among the
        // originals.
        Define(14, "Ember", 10, 1, 3, "14:1:0:1:0");
        Define(22, "Gale", 0, 16, 5, "22:1:1:2:0"); // has another printing, 615
        // Costs nothing and has Dusk's target type 3, so it would turn up in the total 0 and 0x100
        // pools if helpers were let in.
        Define(2000, "Helper", 0, 3, 3, "2000:0:0:1:0");
        m_world.Game().SeedRandom(7);
        m_options.SetOptions(kAllCardSetsMask);
        m_world.Game().SetOptions(&m_options);
    }
    // Members are destroyed in reverse order, m_options before m_world, so the game has to let go
    // of the options here or it would be left with a dangling pointer.
    ~CardPoolsTest() override { m_world.Game().SetOptions(nullptr); }
    void Define(int id, const std::string& name, int equivalent, int targetType, int spellType,
                const char* cost) {
        m_world.DefineCard(id, name, equivalent);
        CardDefn& defn = GetCardManager().GetOrAddCardData(id).defn;
        defn.targetType = targetType;
        defn.spellType = spellType;
        ASSERT_TRUE(GetCardManager().ReadSpellCostLine(cost));
    }
    int Rolls() { return m_world.Game().Random().GetRollCount(); }

    CTestWorld m_world;
    SLocalManager_ m_options;
    CCardPools m_pools;
};

TEST_F(CardPoolsTest, PoolsByKindAreBuiltOnceFromTheCards) {
    CGameContext& game = m_world.Game();
    const int any = 4095;
    struct Case {
        int kind;
        int param;
        CardPool expected;
    };
    // A zero in a filter leaves that property untested. Type 7 takes spell types 3 and 4, hence
    // Ash, Bolt and Ember but not Gale with its 5.
    const Case cases[] = {
        {kPoolByManaTotal, 1, {10, 12, 14}},
        {kPoolByManaTotal, 0, {13}}, // never a helper
        {kPoolByTypes, PackCardTypeFilter(0x200, 0, any), {11}},
        {kPoolByTypes, PackCardTypeFilter(0x100, 0, 0), {13}},
        {kPoolByTypes, PackCardTypeFilter(4, 0, any), {11, 12}},
        {kPoolByTypes, PackCardTypeFilter(0, 7, any), {10, 11, 14}},
        {kPoolByTypes, PackCardTypeFilter(0, 2, 0), {13}},
        {kPoolByTypes, PackCardTypeFilter(0, 0, HouseToMask(2)), {11, 22}},
        {kPoolOriginals, 0, {10, 11, 12, 13, 22}},
        {9, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 100000 + c.param);
        EXPECT_EQ(m_pools.Get(game, c.kind, c.param), c.expected);
    }
    // These ids run from 80 to 579 although the fixture defines none of them, so this pool does
    // not depend on the cards defined above.
    const CardPool& creatures = m_pools.Get(game, kPoolCreatures, 0);
    ASSERT_EQ(creatures.size(), 54u);
    EXPECT_EQ(creatures.front(), 80);
    EXPECT_EQ(creatures.back(), 579);

    // A pool is not built again: a card defined later is not in it.
    const CardPool* first = &m_pools.Get(game, kPoolByManaTotal, 1);
    Define(15, "Frost", 0, 1, 3, "15:1:0:1:0");
    EXPECT_EQ(&m_pools.Get(game, kPoolByManaTotal, 1), first);
    EXPECT_EQ(*first, (CardPool{10, 12, 14}));
    // The temporary CCardPools lives until the comparison is done; a reference kept from its Get
    // would dangle afterwards.
    EXPECT_EQ(CCardPools().Get(game, kPoolByManaTotal, 1), (CardPool{10, 12, 14, 15}));
}

TEST_F(CardPoolsTest, TheCardsOfASwitchedOffSetAreLeftOut) {
    // This has to come before the first Get, since a pool built under the full mask would be
    // handed back unchanged.
    m_options.SetOptions(kAllCardSetsMask & ~(1u << GetCardSetIndex(static_cast<EnumSpellId>(12))));
    CardPool expected;
    for (int id : {10, 12, 14})
        if (GetCardSetIndex(static_cast<EnumSpellId>(id)) != GetCardSetIndex(static_cast<EnumSpellId>(12)))
            expected.push_back(id);
    EXPECT_EQ(m_pools.Get(m_world.Game(), kPoolByManaTotal, 1), expected);

    // Start-up announces every set: then no card is left out.
    m_options.SetOptions(kAllCardSetsMask);
    EXPECT_EQ(CCardPools().Get(m_world.Game(), kPoolByManaTotal, 1), (CardPool{10, 12, 14}));
}

TEST_F(CardPoolsTest, APackedTypeFilterComesApartIntoItsThreeMasks) {
    // The widest values need 10 bits for the target (0x3FF), 3 for the type (7) and 12 for the
    // house (0xFFF), 25 in all, so a field spilling into its neighbour would show.
    const struct {
        int target, type, house;
    } cases[] = {{0, 0, 0}, {0x100, 7, 4095}, {0x200, 3, 1}, {0x3FF, 5, 0x800}, {4, 0, 0xFFF}};
    for (const auto& c : cases) {
        const SCardTypeFilter filter(PackCardTypeFilter(c.target, c.type, c.house));
        EXPECT_EQ(filter.targetMask, c.target) << c.target;
        EXPECT_EQ(filter.spellType, c.type) << c.type;
        EXPECT_EQ(filter.houseMask, c.house) << c.house;
    }
    // Bolt (target 12, type 4, house 2): each test alone can refuse it.
    EXPECT_TRUE(SCardTypeFilter(PackCardTypeFilter(0x200, 7, HouseToMask(2))).Accepts(11));
    EXPECT_FALSE(SCardTypeFilter(PackCardTypeFilter(0x100, 7, HouseToMask(2))).Accepts(11));
    EXPECT_FALSE(SCardTypeFilter(PackCardTypeFilter(0x200, 2, HouseToMask(2))).Accepts(11));
    EXPECT_FALSE(SCardTypeFilter(PackCardTypeFilter(0x200, 7, HouseToMask(1))).Accepts(11));
}

TEST_F(CardPoolsTest, TheGamesPoolsAndTheSetOptionsInForce) {
    CGameContext& game = m_world.Game();
    // Equal addresses prove that both calls reach the same stored pool, not merely two lists with
    // the same ids.
    EXPECT_EQ(&GetCardPoolByTypes(game, 0x200, 0, 4095),
              &GetCardPool(game, kPoolByTypes, PackCardTypeFilter(0x200, 0, 4095)));
    EXPECT_EQ(&GetCardPool(game, kPoolByManaTotal, 1), &CardPoolsOf(game).Get(game, kPoolByManaTotal, 1));
    EXPECT_EQ(GetCardPoolByTypes(game, 0x200, 0, 4095), (CardPool{11}));

    const unsigned off = 1u << GetCardSetIndex(static_cast<EnumSpellId>(12));
    const struct {
        unsigned mask;
        int card;
        bool on;
    } cases[] = {
        {kAllCardSetsMask, 12, true}, {kAllCardSetsMask & ~off, 12, false}, {off, 12, true}, {0, 12, false}};
    for (const auto& c : cases) {
        // The game reads the options through the pointer it was given, so a new mask counts at
        // once.
        m_options.SetOptions(c.mask);
        EXPECT_EQ(IsCardSetOptionOn(game, static_cast<EnumSpellId>(c.card)), c.on) << c.mask;
    }
}

TEST_F(CardPoolsTest, EachGameHoldsItsOwnPoolsUntilANewGameStarts) {
    CGameContext& game = m_world.Game();
    CTestWorld other;
    EXPECT_EQ(&CardPoolsOf(game), &CardPoolsOf(game));
    EXPECT_NE(&CardPoolsOf(game), &CardPoolsOf(other.Game()));
    const CardPool* pool = &CardPoolsOf(game).Get(game, kPoolByManaTotal, 1);
    EXPECT_EQ(*pool, (CardPool{10, 12, 14}));
    Define(15, "Frost", 0, 1, 3, "15:1:0:1:0");
    EXPECT_EQ(&CardPoolsOf(game).Get(game, kPoolByManaTotal, 1), pool) << "built once per game";
    // The next Get builds its pool anew from a table that now includes Frost, so treat the pointer
    // in pool as stale from here on.
    game.ResetForNewGame();
    EXPECT_EQ(CardPoolsOf(game).Get(game, kPoolByManaTotal, 1), (CardPool{10, 12, 14, 15}));
}

TEST_F(CardPoolsTest, PicksDrawOnceAndOriginalsTwiceOnlyWithAnotherPrinting) {
    CGameContext& game = m_world.Game();
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int before = Rolls();
        const int card = m_pools.PickRandomOriginalCard(game);
        seen.insert(card);
        // One roll chooses among the five originals; only when Gale comes up does a second roll
        // choose between printings 22 and 615.
        EXPECT_EQ(Rolls() - before, card == 22 || card == 615 ? 2 : 1) << card;
    }
    EXPECT_EQ(seen, (std::set<int>{10, 11, 12, 13, 22, 615}));

    const int before = Rolls();
    const int card = m_pools.PickRandomCardByTypes(game, 0, 7, 4095);
    EXPECT_TRUE(card == 10 || card == 11 || card == 14);
    EXPECT_EQ(Rolls() - before, 1);
    EXPECT_EQ(m_pools.PickRandomCard(game, 9, 0), 0);
    // Still 1, counted from before the pick by types: the empty pool of kind 9 answered 0 without
    // a roll.
    EXPECT_EQ(Rolls() - before, 1);
}

TEST_F(CardPoolsTest, AWalkerVisitsEveryCardOnceFromARandomStart) {
    CGameContext& game = m_world.Game();
    const CardPool& pool = m_pools.Get(game, kPoolOriginals, 0);
    int before = Rolls();
    CCardPoolWalker walker(game, pool);
    EXPECT_EQ(Rolls() - before, 1);
    std::vector<int> visited;
    for (; !walker.AtEnd(); ++walker)
        visited.push_back(walker.Current());
    // Five visits that also cover five distinct ids leave no room for a repeat or a gap.
    ASSERT_EQ(visited.size(), pool.size());
    EXPECT_EQ(std::set<int>(visited.begin(), visited.end()), std::set<int>(pool.begin(), pool.end()));
    walker.Advance(); // past the end nothing changes
    EXPECT_TRUE(walker.AtEnd());

    before = Rolls();
    CCardPoolWalker empty(game, m_pools.Get(game, 9, 0));
    EXPECT_TRUE(empty.AtEnd());
    EXPECT_EQ(empty.Current(), 0);
    EXPECT_EQ(Rolls(), before);
}

TEST_F(CardPoolsTest, AHistogramOfAThousandSamples) {
    CGameContext& game = m_world.Game();
    SCardHistogram histogram(m_pools.Get(game, kPoolByManaTotal, 1));
    for (int i = 0; i < 1000; ++i)
        histogram.Sample(game);
    EXPECT_EQ(histogram.GetCount(), 1000);
    std::ostringstream text;
    PrintCardHistogram(text, histogram);
    std::istringstream lines(text.str());
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "card histogram (N = 1000):");
    int sum = 0;
    std::vector<std::string> names;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int count = 0;
        std::string name;
        fields >> count >> name;
        // Each line is a blank, the count padded to the width of the largest count, a blank and
        // the name. With a largest count of 350, Ash takes 1 + 3 + 1 + 3 = 8 characters.
        EXPECT_EQ(line.size(), 1 + std::to_string(histogram.Largest()).size() + 1 + name.size()) << line;
        sum += count;
        names.push_back(name);
    }
    EXPECT_EQ(sum, 1000);
    EXPECT_EQ(names, (std::vector<std::string>{"Ash", "Cairn", "Ember"}));

    // The same seed gives the same histogram.
    game.SeedRandom(7);
    SCardHistogram again(m_pools.Get(game, kPoolByManaTotal, 1));
    game.SeedRandom(7);
    SCardHistogram first(m_pools.Get(game, kPoolByManaTotal, 1));
    for (int i = 0; i < 50; ++i)
        first.Sample(game);
    // Puts the generator back where it stood before the 50 samples of first; without this, again
    // would carry on from where those ended.
    game.SeedRandom(7);
    for (int i = 0; i < 50; ++i)
        again.Sample(game);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(first.GetCounter(i), again.GetCounter(i));
}

} // namespace
