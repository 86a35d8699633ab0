#include "kestrane/entities/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "kestrane/entities/rule_target.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/mana.h"
#include "pombrel/ptdata/registry.h"

namespace {

// The members are destroyed in reverse order, so the world goes first, while the scripts and the
// log that its spells point to still exist. Keep m_world last.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both scripts write to the same log, which is what makes the order between a red and a
        // blue spell visible.
        m_redScript.log = &m_log;
        m_blueScript.log = &m_log;
    }
    int Income(CPlayer* player) { return player->GetManaIncome(kManaOrder); }
    static int NodeCount(const CPlayer* player) {
        int n = 0;
        // The raw walk also counts nodes that are marked removed but not yet purged; the removal
        // test relies on this.
        for (const CSpellNode* node = player->GetSpellNode(); node; node = node->GetNextRaw())
            ++n;
        return n;
    }

    std::vector<std::string> m_log;
    STestSpellScript m_redScript;
    STestSpellScript m_blueScript;
    CTestWorld m_world;
};

TEST_F(PlayerTest, WithoutStructuresThePoolEmptiesAtTheNextProduction) {
    CPlayer* red = m_world.Red();
    // This leftover was never produced by a structure, so it must be gone after a production with
    // an income of 0.
    red->GetManaPool().AddCost(kManaStrife, 5);
    red->ProduceMana();
    for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1)
        EXPECT_EQ(red->GetManaPool().GetRawCost(kind), 0) << kind;
    m_world.BuildStructure(0, {4, 4}, kStructureTown, 2);
    m_world.BuildStructure(0, {5, 5}, kStructureTown, 1);
    m_world.BuildStructure(1, {6, 6}, kStructureTown, 7); // blue's
    red->ProduceMana();
    // The sum is 2 + 1 from red's two towns; blue's 7 must not leak in.
    EXPECT_EQ(red->GetManaPool().GetRawCost(kManaWill), 3);
}

TEST_F(PlayerTest, TheEdgePlayersSpellsAlterManaFirstAndAlterEitherPlayer) {
    m_world.BuildStructure(0, {4, 4}, kStructureTown, 2);
    m_world.BuildStructure(1, {6, 6}, kStructureTown, 2);
    m_redScript.deltas[ALTER_MANA] = 1;
    m_blueScript.deltas[ALTER_MANA] = 10;
    // A world spell has no target, hence the null; each player owns one, told apart in the log by
    // the numbers 1 and 2.
    ASSERT_TRUE(CastSpell(new CTestWorldSpell(m_world.Red(), 1, &m_redScript), nullptr, 0));
    ASSERT_TRUE(CastSpell(new CTestWorldSpell(m_world.Blue(), 2, &m_blueScript), nullptr, 0));
    for (bool localHasEdge : {true, false}) {
        m_world.Kernel().SetLocalHasEdge(localHasEdge); // the local player is red
        m_log.clear();
        // The town gives 2, red's spell adds 1 and blue's adds 10, whoever is asked: 2 + 1 + 10 =
        // 13. The sum is the same in either order, so only the log can prove which spell came
        // first.
        EXPECT_EQ(Income(m_world.Red()), 13);
        EXPECT_EQ(Income(m_world.Blue()), 13);
        // Four entries, because the two incomes above each pass through both spells.
        const std::vector<std::string> redFirst = {"AlterMana:1", "AlterMana:2", "AlterMana:1",
                                                   "AlterMana:2"};
        const std::vector<std::string> blueFirst = {"AlterMana:2", "AlterMana:1", "AlterMana:2",
                                                    "AlterMana:1"};
        std::vector<std::string> alters; // the structures' own events (5) are heard too
        std::copy_if(m_log.begin(), m_log.end(), std::back_inserter(alters),
                     [](const std::string& entry) { return entry.starts_with("AlterMana:"); });
        EXPECT_EQ(alters, localHasEdge ? redFirst : blueFirst);
    }
}

TEST_F(PlayerTest, ASpellIsRemovedOnceAndLeavesTheListAtThePurge) {
    CSpell* spell = CastSpell(new CTestWorldSpell(m_world.Red(), 1, &m_redScript), nullptr, 0);
    ASSERT_NE(spell, nullptr);
    // The extra reference keeps the spell alive after its node is deleted, so the pointer can
    // still be passed to the last calls.
    TCountedRef<CSpell> keep(spell);
    CPlayer* red = m_world.Red();
    EXPECT_TRUE(red->RemoveSpell(spell));
    EXPECT_FALSE(red->RemoveSpell(spell));
    EXPECT_EQ(m_redScript.deactivations, 1);
    // Removal only marks the node, which lets a walk over the list go on; the node is still
    // counted until the purge.
    EXPECT_EQ(NodeCount(red), 1);
    EXPECT_EQ(red->PurgeRemovedSpells(), 1);
    EXPECT_EQ(NodeCount(red), 0);
    // With the node gone, both calls find nothing and answer false instead of failing.
    EXPECT_FALSE(red->RemoveSpell(spell));
    EXPECT_FALSE(red->DetachSpell(spell));
}

TEST_F(PlayerTest, ANegativeManaChangeUncastsAPotentOnlyWhileOrdersMayChange) {
    CPlayer* red = m_world.Red();
    red->GetManaPool().AddCost(kManaClarity, 1);
    m_world.Kernel().SetOrdering(true);
    red->AddMana(kManaClarity, -2);
    EXPECT_EQ(m_world.Kernel().StandInCalls(), (std::vector<std::string>{"UncastLastPotentOfMana 4"}));
    EXPECT_EQ(red->GetManaPool().GetRawCost(kManaClarity), -1);
    // This raises the pool from -1 to 2, so there is no shortfall and no second request.
    red->AddMana(kManaClarity, 3);
    EXPECT_EQ(m_world.Kernel().StandInCalls().size(), 1u);
    // Orders given and carried out: the change is dropped.
    m_world.Kernel().SetOrdering(false);
    m_world.Kernel().SetStateFlags(kKernelExecuting);
    // It would make 2 - 5 = -3, so the whole change is dropped; the pool is not cut to 0.
    red->AddMana(kManaClarity, -5);
    EXPECT_EQ(red->GetManaPool().GetRawCost(kManaClarity), 2);
    EXPECT_EQ(m_world.Kernel().StandInCalls().size(), 1u);
}

// While orders may change, only the local player's shortfall asks the kernel to take a potent back; the
// others' changes are applied and may leave their pools short.
TEST_F(PlayerTest, OnlyTheLocalPlayersShortfallAsksForAnUncast) {
    m_world.Kernel().SetOrdering(true);
    struct Case {
        const char* who;
        CPlayer* player;
        int calls;
    };
    const Case cases[] = {
        {"opponent", m_world.Blue(), 0}, {"neutral", m_world.Neutral(), 0}, {"local", m_world.Red(), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        // The list of calls grows over all the cases, so each case counts only what it added
        // itself.
        const size_t before = m_world.Kernel().StandInCalls().size();
        c.player->GetManaPool().AddCost(kManaClarity, 1);
        const int pool = c.player->GetManaPool().GetRawCost(kManaClarity);
        // Taking the present pool plus 2 ends at -2 whatever the pool held before.
        c.player->AddMana(kManaClarity, -(pool + 2));
        EXPECT_EQ(m_world.Kernel().StandInCalls().size() - before, static_cast<size_t>(c.calls));
        EXPECT_EQ(c.player->GetManaPool().GetRawCost(kManaClarity), -2);
    }
}

TEST_F(PlayerTest, AffordingASpellAndTheDeveloperSwitchThatOnlyWorksOffline) {
    CPlayer* red = m_world.Red();
    TCountedRef<CTestWorldSpell> spell(new CTestWorldSpell(red, 1, nullptr));
    // The checks below show a cost of 2 of one kind: a pool of 1 is too little, 2 is enough, and
    // paying leaves 0.
    spell->GetMutableCost().SetForHouse(1, 2, 0, 1);
    const ManaType kind = spell->GetMutableCost().GetFirstManaType();
    red->GetManaPool().AddCost(kind, 1);
    EXPECT_FALSE(red->CanAffordSpell(spell.Get()));
    red->GetManaPool().AddCost(kind, 1);
    EXPECT_TRUE(red->CanAffordSpell(spell.Get()));
    red->PaySpell(spell.Get());
    EXPECT_EQ(red->GetManaPool().GetRawCost(kind), 0);
    EXPECT_FALSE(red->CanAffordSpell(spell.Get()));

    ASSERT_TRUE(SetOptionFlag("Debug", "NoCastCosts", true));
    // The switch is on but must have no effect here, since the pool is empty and the spell stays
    // out of reach.
    m_world.Kernel().SetPlayMode(EPlayMode::Online); // against another client
    EXPECT_FALSE(red->CanAffordSpell(spell.Get()));
    m_world.Kernel().SetPlayMode(EPlayMode::Local);
    EXPECT_TRUE(red->CanAffordSpell(spell.Get()));
    // The option lives outside the fixture, so it has to be cleared by hand or later tests would
    // cast for nothing.
    SetOptionFlag("Debug", "NoCastCosts", false);
    red->RefundSpell(spell.Get());
    EXPECT_EQ(red->GetManaPool().GetRawCost(kind), 2);
}

TEST_F(PlayerTest, TheNeutralPlayerHoldsTheEdgeWhenTheLocalPlayerDoesNot) {
    for (bool localHasEdge : {true, false}) {
        m_world.Kernel().SetLocalHasEdge(localHasEdge);
        // The neutral player goes with blue: whenever red lacks the edge, both of them report it.
        EXPECT_EQ(m_world.Neutral()->HasEdge(), !localHasEdge);
        EXPECT_EQ(m_world.Red()->HasEdge(), localHasEdge);
        EXPECT_EQ(m_world.Blue()->HasEdge(), !localHasEdge);
    }
}

TEST_F(PlayerTest, ReadingAPlayerGivesRedIndexZeroAndEveryOtherOne) {
    SSpellRegistryScope registry;
    RegisterSpellCreator(1, [](CPlayer* o) -> CSpell* { return new CTestWorldSpell(o, 1, nullptr); });
    // The neutral player's list is the one with a spell in it, so the last pass of the loop covers
    // the loading of a spell.
    ASSERT_TRUE(CastSpell(new CTestWorldSpell(m_world.Neutral(), 1, nullptr), nullptr, 0));
    CTestWorld fresh;
    for (int index : {0, 1, 2}) {
        plat::Archive out;
        m_world.Player(index)->Serialize(out);
        // The reading archive gets only a span over these bytes, so the vector must outlive it.
        const std::vector<uint8_t> bytes = out.TakeBuffer();
        plat::Archive in{std::span<const uint8_t>(bytes)};
        SGameArchiveContext context(fresh.Game());
        // The context supplies the game that the loaded spells are created in and must be set
        // before Serialize runs.
        in.SetContext(&context);
        CPlayer player(fresh.Game(), 2);
        player.Serialize(in);
        EXPECT_EQ(player.GetIndex(), index == 0 ? 0 : 1);
        // The stored list is not taken over: its spells are cast again for the players they name.
        EXPECT_EQ(player.GetSpellNode(), nullptr);
    }
    EXPECT_NE(fresh.Kernel().GetWorldTarget()->FindSpell(1), nullptr);
    // The spell went to the fresh world's own neutral player, not to the temporary player that
    // read the record.
    EXPECT_EQ(NodeCount(fresh.Neutral()), 1);
}

} // namespace
