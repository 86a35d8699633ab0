// The tile-folder and group-picture layer, the turn-start chance and the stat block, each on a small chain
// made for the test.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/tile_chance_stats.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvutilities/randomizer.h"

namespace {

// Answers the folder and group picture it is given.
class CTiled final
    : public THelper<4960, 0, TTileArt<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>> {
public:
    using THelper::THelper;
    // Public and read anew at each event, so a test can set them after the cast and see the result
    // without casting again.
    std::string folder;
    std::string root;
    std::string group;
    std::string GetTileFolder() override { return folder; }
    // An empty root falls through to the layer's own answer, "nations", so the third case below
    // tests that default and the fourth, "monsters", tests an override.
    std::string GetGroupArtRoot() override { return root.empty() ? THelper::GetGroupArtRoot() : root; }
    std::string GetGroupArtName() override { return group; }
};

// Counts its chances.
template <int kChances, int kOutOf>
class CChance final
    : public TStochastic<kChances, kOutOf, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using CChance::TStochastic::TStochastic;
    // Shared by each instantiation, so the id cannot tell a 1 in 4 spell from a 1 in 3 one; the
    // test below does that by dynamic_cast.
    int GetId() const override { return 4961; }
    int chances = 0;
    void OnChance() override { ++chances; }
};

using CStatBlock =
    THelper<4962, 0, TAltersStats<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>;

// The game is set before the cast. A failed cast comes back as null, so callers assert on the
// result before they touch it.
template <class T> T* OnMinionOf(CTestWorld& world, YDCreature* m) {
    auto* spell = new T(world.Red());
    spell->SetGame(&world.Game());
    spell->SetHasCard(false);
    return CastSpellOnMinion(spell, m, nullptr, 0) ? spell : nullptr;
}

// The name starts as a plain default, so a layer that leaves it alone hands back "nations\body\"
// and a replaced folder stands out.
std::string TileOf(YDCreature* m) {
    std::string name = "nations\\body\\";
    m->RaiseEventWithText(ALTER_RECRUIT_TILE, &name);
    return name;
}

std::string GroupPictureOf(YDCreature* m) {
    std::string name = "body";
    m->RaiseEventWithText(ALTER_GROUP_BMP_STRING, &name);
    return name;
}

TEST(TileArt, AFolderReplacesTheTileAndAGroupNameThePicture) {
    struct SCase {
        const char* name;
        const char* folder;
        const char* root;
        const char* group;
        const char* tile;
        const char* picture;
    } cases[] = {
        {"nothing named", "", "", "", "nations\\body\\", "body"},
        {"a folder", "werebear", "", "", "nations\\werebear\\", "body"},
        {"a group picture", "", "", "wolves", "nations\\body\\", "nations\\wolves\\wolves"},
        {"another root", "", "monsters", "wolves", "nations\\body\\", "monsters\\wolves\\wolves"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Spells and world are built afresh for each case; otherwise the CTiled of an earlier case
        // would still sit on the minion and answer too.
        SGameSpellsScope spells;
        CTestWorld world;
        YDCreature* m = world.PlaceRecruits(0, {5, 5}, 2)->GetFirstMinion();
        CTiled* tiled = OnMinionOf<CTiled>(world, m);
        ASSERT_NE(tiled, nullptr);
        tiled->folder = c.folder;
        tiled->root = c.root;
        tiled->group = c.group;
        EXPECT_EQ(TileOf(m), c.tile);
        EXPECT_EQ(GroupPictureOf(m), c.picture);
        EXPECT_EQ(TileOf(m->GetNext()), "nations\\body\\"); // only its own minion
    }
}

// Each turn start draws once below n, never for k = n; the effect follows the draw that the game's
// generator gives, as a second generator of the same seed shows.
TEST(Stochastic, OneDrawPerTurnStartUnlessCertain) {
    constexpr int kTurns = 40;
    SGameSpellsScope spells;
    CTestWorld world;
    // A fixed seed makes the draws repeat from run to run, so the bounds on the number of hits at
    // the end cannot fail by chance.
    world.Game().SeedRandom(77);
    YDCreature* m = world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    auto* always = OnMinionOf<CChance<1, 1>>(world, m);
    ASSERT_NE(always, nullptr);
    // Read after the cast, so that only draws made by the turn starts themselves can change the
    // count.
    const int rollsBefore = world.Game().Random().GetRollCount();
    // The event is called directly on the spell instead of playing out turns, which keeps other
    // users of the generator out of the count.
    for (int t = 0; t < kTurns; ++t)
        always->OnCommencePhase();
    EXPECT_EQ(always->chances, kTurns);
    EXPECT_EQ(world.Game().Random().GetRollCount(), rollsBefore);

    struct SCase {
        const char* name;
        int outOf;
        int chances;
    } cases[] = {{"1 in 4", 4, 1}, {"1 in 3", 3, 1}, {"60 in 100", 100, 60}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The chance is a template argument and must be known at compile time, so the row's outOf
        // picks one of three ready instantiations. Any value but 4 or 3 lands on 60 in 100, so a
        // new row needs its own branch here.
        CSpell* spell = c.outOf == 4   ? static_cast<CSpell*>(OnMinionOf<CChance<1, 4>>(world, m))
                        : c.outOf == 3 ? static_cast<CSpell*>(OnMinionOf<CChance<1, 3>>(world, m))
                                       : static_cast<CSpell*>(OnMinionOf<CChance<60, 100>>(world, m));
        ASSERT_NE(spell, nullptr);
        // Made after the cast and before the first turn, so both generators start from the same
        // point. Later cases begin where the earlier ones left the game's generator, so the seed
        // has to be read again for each.
        YDRandomizer twin(world.Game().Random().GetSeed());
        const int rolls = world.Game().Random().GetRollCount();
        int expected = 0;
        int fired = 0;
        for (int t = 0; t < kTurns; ++t) {
            spell->OnCommencePhase();
            // Roll takes the highest result where RandomIndex takes the count, hence the minus
            // one. For 1 in 4 this is Roll(3), and only a result below 1 counts as a hit; for 60
            // in 100 it is Roll(99) and a result below 60.
            expected += static_cast<int>(twin.Roll(static_cast<uint32_t>(c.outOf - 1))) < c.chances ? 1 : 0;
        }
        // The counter lives in the concrete class, not in CSpell. The instantiations are unrelated
        // final classes, so at most one of these casts succeeds and their order does not matter.
        if (auto* a = dynamic_cast<CChance<1, 4>*>(spell))
            fired = a->chances;
        else if (auto* b = dynamic_cast<CChance<1, 3>*>(spell))
            fired = b->chances;
        else if (auto* d = dynamic_cast<CChance<60, 100>*>(spell))
            fired = d->chances;
        // Exactly one draw per turn, hit or miss: 40 turns move the count by 40.
        EXPECT_EQ(world.Game().Random().GetRollCount(), rolls + kTurns);
        EXPECT_EQ(fired, expected);
        // Matching the twin would prove little if the effect fired on no turn or on all of them,
        // so both extremes are ruled out.
        EXPECT_GT(fired, 0);
        EXPECT_LT(fired, kTurns);
    }
}

// The block changes its own minion's six stats only while active; a fresh block is inactive.
TEST(AltersStats, TheBlockCountsOnlyWhileActiveAndOnlyOnItsMinion) {
    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* g = world.PlaceRecruits(0, {5, 5}, 2);
    YDCreature* m = g->GetFirstMinion();
    YDCreature* mate = m->GetNext();
    // The order here fixes the indexes used below: 0 melee, 1 missile, 2 maximum hit points, 3
    // armor, 4 attacks, 5 level.
    const auto read = [](YDCreature* x) {
        return std::vector<int>{x->GetMeleeDamage(), x->GetMissileDamage(), x->GetMaxHitPoints(),
                                x->GetArmor(),       x->GetAttacks(),       x->GetLevel()};
    };
    // Armor and level start at 2 so that the later change of -1 leaves 1, a visible drop that
    // stays above zero.
    m->SetArmor(2);
    m->SetLevel(2);
    mate->SetArmor(2);
    const std::vector<int> before = read(m);
    const std::vector<int> mateBefore = read(mate);
    CStatBlock* block = OnMinionOf<CStatBlock>(world, m);
    ASSERT_NE(block, nullptr);
    // No block has been set yet, so the house value is 0 and the cast alone must change nothing.
    EXPECT_FALSE(block->IsActive());
    EXPECT_EQ(read(m), before);

    CritterStats change;
    change.m_melee = 1;
    change.m_missile = 2;
    change.m_maxHitPoints = 3;
    change.m_armor = -1;
    change.m_attacks = 1;
    change.m_level = -1;
    block->SetStats(change);
    EXPECT_FALSE(block->IsActive()); // house value 0
    EXPECT_EQ(read(m), before);
    change.m_house = 1;
    // SetStats copies the block, so changing the local one has no effect on the spell until it is
    // handed over again.
    block->SetStats(change);
    EXPECT_TRUE(block->IsActive());
    // The stats are altered as they are read, so the new block shows at once without a new cast.
    // With armor 2 before, the entry at index 3 becomes 1.
    EXPECT_EQ(read(m), (std::vector<int>{before[0] + 1, before[1] + 2, before[2] + 3, before[3] - 1,
                                         before[4] + 1, before[5] - 1}));
    EXPECT_EQ(m->GetHouse(), 4); // the house value is added to nothing
    EXPECT_EQ(read(mate), mateBefore);
}

} // namespace
