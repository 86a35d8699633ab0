/*
 * Pins down what a spell answers about itself: its starting values, labels, costs, identity,
 * requirement and sound. Costs get the most attention, from the base cost through the alterations
 * made in hand to a hook that asks for a cost while one is being worked out. Small spell classes
 * override a single hook each, so that a test reaches the base behaviour around it. Most spells
 * are held in a TCountedRef, which frees them when the test ends.
 */
#include "kestrane/spells/_base/spell.h"

#include <gtest/gtest.h>

#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/internal_error_counter.h"
#include "orbhold/selements/mana.h"
#include "pombrel/ptdata/config_switches.h"

namespace {

class SpellTest : public ::testing::Test {
protected:
    CTestWorld m_world;
};

TEST_F(SpellTest, ANewSpell) {
    TCountedRef<CSpell> spell(new CTestMinionSpell(m_world.Red(), 7, nullptr));
    EXPECT_EQ(spell->GetRemainingTurns(), -1);
    EXPECT_EQ(spell->GetQuantity(), 0);
    EXPECT_EQ(spell->GetState(), 0);
    EXPECT_TRUE(spell->HasCard());
    EXPECT_EQ(spell->GetController(), spell->GetOwner());
    // The index stays 0 until it is asked for. The first EnsureInstanceIndex gives out 1 and
    // answers true; the second finds it set and answers false.
    EXPECT_EQ(spell->GetIndex(), 0);
    EXPECT_TRUE(spell->EnsureInstanceIndex());
    EXPECT_EQ(spell->GetIndex(), 1);
    EXPECT_FALSE(spell->EnsureInstanceIndex());
}

TEST_F(SpellTest, QuantityLabelAndArtFile) {
    TCountedRef<CSpell> conjuration(
        new TTestSpell<ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>(m_world.Red(), 7, nullptr));
    conjuration->SetRemainingTurns(3);
    // Starts at -1, a value neither spell reports, so that 3 and later 0 are known to have been
    // written by the call.
    int value = -1;
    EXPECT_EQ(conjuration->GetQuantityLabel(value), "Remaining turns");
    EXPECT_EQ(value, 3);
    TCountedRef<CSpell> alteration(new CTestSquareSpell(m_world.Red(), 7, nullptr));
    EXPECT_EQ(alteration->GetQuantityLabel(value), "");
    EXPECT_EQ(value, 0);
    alteration->SetArtId(412);
    EXPECT_EQ(alteration->GetArtFileName(), "412.bm_");
}

// A spell whose own cost alteration takes 5 of every kind away.
class CCheapSpell : public CTestSquareSpell {
public:
    using CTestSquareSpell::CTestSquareSpell;
    void AlterOwnCost(CSpellCost* cost) override {
        // The mana kinds are single bits, so doubling walks from kManaOrder to kManaWorld. Taking
        // 5 from each is more than the whole cost of 3 used in the test below.
        for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1)
            cost->AddCost(kind, -5);
    }
};

// The sources are tried from weakest to strongest: card data give a total of 3, the spell's own
// cost replaces it with 4, and the option brings it to 0 although the own cost is still set.
TEST_F(SpellTest, CostsComeFromTheSpellTheCardDataOrNothing) {
    ASSERT_TRUE(GetCardManager().ReadSpellCostLine("412:2:1:1:0"));
    TCountedRef<CSpell> spell(new CTestSquareSpell(m_world.Red(), 412, nullptr));
    EXPECT_EQ(spell->GetBaseCost().GetHouse(), 1);
    EXPECT_EQ(spell->GetBaseCost().GetTotal(), 3);
    CSpellCost own;
    own.SetForHouse(6, 4, 0, 0);
    spell->SetCost(own);
    EXPECT_EQ(spell->GetBaseCost().GetTotal(), 4);
    // With the free-spells option every spell costs nothing.
    SLocalManager_ freeSpells;
    freeSpells.SetOptions(kOptStaticCosts);
    m_world.Game().SetOptions(&freeSpells);
    EXPECT_EQ(spell->GetBaseCost().GetTotal(), 0);
    // The options are a local object known to the game by pointer, so they are taken out again
    // before that object goes out of scope.
    m_world.Game().SetOptions(nullptr);
}

TEST_F(SpellTest, AlterationsApplyOnlyInHandAndNeverGoBelowZero) {
    ASSERT_TRUE(GetCardManager().ReadSpellCostLine("413:2:1:1:0"));
    TCountedRef<CSpell> spell(new CCheapSpell(m_world.Red(), 413, nullptr));
    CSpellCost cost = spell->GetBaseCost();
    // A new spell is not in hand, so the call answers false and leaves the 3 as it was.
    EXPECT_FALSE(spell->ApplyCostAlterations(&cost));
    EXPECT_EQ(cost.GetTotal(), 3);
    spell->SetState(kSpellInHand);
    EXPECT_EQ(spell->GetCurrentCost().GetTotal(), 0);
    // The single kind is checked beside the total, because a negative amount in one kind could
    // hide behind a total of 0.
    EXPECT_EQ(spell->GetCurrentCost().GetRawCost(kManaOrder), 0);
}

TEST_F(SpellTest, DetachingTwiceChangesNothingTheSecondTime) {
    CSquare* square = m_world.Square(5, 5);
    auto* spell = new CTestSquareSpell(m_world.Red(), 7, nullptr);
    spell->SetSquare(square);
    square->AppendEnchantment(spell);
    EXPECT_EQ(spell->DetachFromTarget(), square);
    EXPECT_TRUE(spell->IsDispelled());
    EXPECT_EQ(square->FindSpell(7), nullptr);
    // The first call returned the square the spell was on; with no target left, the second returns
    // null.
    EXPECT_EQ(spell->DetachFromTarget(), nullptr);
}

TEST_F(SpellTest, IdentityIsNotCopiedOntoTerrain) {
    TCountedRef<CSpell> source(new CTestSquareSpell(m_world.Red(), 20, nullptr));
    // The art id differs from the id, 21 against 20, so the checks below can tell which was copied
    // where: art comes from the source's art and the name from its id.
    source->SetArtId(21);
    TCountedRef<CSpell> terrain(new CTestTerrainSpell(m_world.Red(), 4104, 1));
    terrain->CopyIdentityFrom(source.Get());
    EXPECT_EQ(terrain->GetArtId(), 4104);
    TCountedRef<CSpell> helper(new CTestSquareSpell(m_world.Red(), 4300, nullptr));
    helper->CopyIdentityFrom(source.Get());
    EXPECT_EQ(helper->GetArtId(), 21);
    EXPECT_EQ(helper->GetNameId(), 20);
}

// A structure spell keeps the base requirement.
class CStructureSpell : public ESpell<CSpell, kSpellTypeAlteration, kTargetStructure> {
public:
    using ESpell::ESpell;
    // Only the id is supplied. The requirement is left alone, so the test reaches the base check.
    int GetId() const override { return 7; }
};

TEST_F(SpellTest, TheBaseRequirementOfAStructureSpell) {
    TCountedRef<CSpell> spell(new CStructureSpell(m_world.Red()));
    spell->SetSquare(m_world.Square(5, 5));
    // 4 is a refusal and 5 a pass. The alteration on a square passes without any target being set.
    EXPECT_EQ(spell->CheckRequirement(), 4);
    TCountedRef<CSpell> square(new CTestSquareSpell(m_world.Red(), 8, nullptr));
    EXPECT_EQ(square->CheckRequirement(), 5);
}

// A class's own check without a candidate does not stand in for the base check of a named candidate.
TEST_F(SpellTest, TheRequirementOnACandidateIsTheBaseRequirement) {
    STestSpellScript script;
    script.requirement = 4;
    TCountedRef<CSpell> spell(new CTestSquareSpell(m_world.Red(), 8, &script));
    // The script's 4 decides only the question without a candidate. Asked about a named square,
    // the same spell answers 5, while the structure spell answers 4 either way.
    EXPECT_EQ(spell->CheckRequirement(), 4);
    EXPECT_EQ(spell->CheckRequirementOn(m_world.Square(5, 5)), 5);
    TCountedRef<CSpell> structure(new CStructureSpell(m_world.Red()));
    structure->SetSquare(m_world.Square(5, 5));
    EXPECT_EQ(structure->CheckRequirementOn(m_world.Square(5, 5)), 4);
}

// A hook of event 79 that asks for a spell's current cost again.
class CCostAsker : public CTestWorldSpell {
public:
    using CTestWorldSpell::CTestWorldSpell;
    // Asks again from within the alteration, which is the nested call the next test counts.
    void AlterSpellCost(CSpell* spell, CSpellCost*) override { spell->GetCurrentCost(); }
};

TEST_F(SpellTest, AskingForACostWhileCostsAreAlteredIsAnInternalError) {
    auto* asker = new CCostAsker(m_world.Red(), 30, nullptr);
    m_world.Red()->AddSpell(asker);
    TCountedRef<CSpell> spell(new CTestSquareSpell(m_world.Red(), 31, nullptr));
    // Alterations apply only in hand; without this state the hook would not run and no error would
    // be counted.
    spell->SetState(kSpellInHand);
    CInternalErrorCounter errors;
    spell->GetCurrentCost();
    EXPECT_EQ(errors.Count(), 1);
    // The nested request ends as one counted error rather than an endless recursion, and the mark
    // for altering costs is cleared afterwards, so later requests work.
    EXPECT_FALSE(m_world.Game().IsAlteringCosts());
}

} // namespace

namespace {

// Global because the sound player is a plain function pointer and cannot carry a test's own data.
std::vector<int> g_played;
int RecordSound(int cardId) {
    g_played.push_back(cardId);
    return 1;
}

TEST_F(SpellTest, ACardSoundPlaysOnlyThroughAnInstalledPlayer) {
    // The player is shared by the whole process, so the one found here is put back at the end;
    // otherwise later tests would go on recording.
    const CardSoundPlayer saved = GetCardSoundPlayer();
    TCountedRef<CSpell> spell(new CTestMinionSpell(m_world.Red(), 7, nullptr));
    g_played.clear();
    SetCardSoundPlayer(nullptr);
    spell->PlayCardSound();
    EXPECT_TRUE(g_played.empty());
    SetCardSoundPlayer(&RecordSound);
    spell->PlayCardSound();
    EXPECT_EQ(g_played, (std::vector<int>{7}));
    SetCardSoundPlayer(saved);
}

} // namespace
