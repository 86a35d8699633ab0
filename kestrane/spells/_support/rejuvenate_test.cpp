/*
 * Tests the renewal on a swordsman in a two-minion group, with a separate speaker spell to voice
 * failures. The successful cases wound the minion first, run the renewal and read back wounds,
 * house or surviving spells; calls recorded by the presenter show what was announced or redrawn.
 */
#include "kestrane/spells/_support/rejuvenate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/internal_error_counter.h"

namespace {

using CRenewal = TRejuvenates<3, 0, CTestMinionSpell>;

class RejuvenateTest : public ::testing::Test {
protected:
    RejuvenateTest() {
        m_group = m_world.PlaceGroup(0, {4, 4}, {Swordsman(), Swordsman()});
        m_minion = m_group->GetFirstMinion();
        // This spell is not cast on anything, so its game is set by hand before it is used to
        // announce a death.
        m_speaker = TCountedRef<CSpell>(new CTestMinionSpell(m_world.Red(), 900, nullptr));
        m_speaker->SetGame(&m_world.Game());
    }
    void Wound() {
        // One hit point leaves the swordsman wounded; the assertion keeps a later count of zero
        // from passing on a minion that was not hurt.
        m_minion->SetHitPoints(1);
        ASSERT_GT(m_minion->GetWounds(), 0);
    }

    CTestWorld m_world;
    CGroup* m_group = nullptr;
    YDCreature* m_minion = nullptr;
    TCountedRef<CSpell> m_speaker;
};

TEST_F(RejuvenateTest, ItHealsFullyAndRefreshesTheTile) {
    Wound();
    m_world.Presenter().ClearCalls();
    EXPECT_TRUE(Rejuvenate(m_minion, 0, 0, m_speaker.Get()));
    EXPECT_EQ(m_minion->GetWounds(), 0);
    // The last recorded call is read from its end, since the two trailing values are the 1 and 0
    // passed by the renewal.
    const std::vector<int> refresh = m_world.Presenter().ValuesOf("RefreshMinionTile").back();
    ASSERT_GE(refresh.size(), 2u);
    EXPECT_EQ(std::vector<int>(refresh.end() - 2, refresh.end()), (std::vector<int>{1, 0}));
}

TEST_F(RejuvenateTest, MaskThreeDispelsTheMinionsOwnCardsOnly) {
    STestSpellScript script;
    CSpell* own = CastSpellOnMinion(new CTestMinionSpell(m_world.Red(), 901, &script), m_minion, nullptr, 0);
    CSpell* onGroup = CastSpellOnGroup(new CTestGroupSpell(m_world.Red(), 902, &script), m_group, nullptr, 0);
    CSpell* helper = CastTestHelper(m_minion, 903, &script);
    ASSERT_TRUE(own && onGroup && helper);
    // Held so that both spells can still be asked about their dispel after the renewal may have
    // released them.
    TCountedRef<CSpell> holdOwn(own), holdHelper(helper);
    Wound();
    TCountedRef<CRenewal> renewal(new CRenewal(m_world.Red(), 904, nullptr));
    EXPECT_TRUE(renewal->Rejuvenate(m_minion));
    EXPECT_TRUE(own->IsDispelled());
    EXPECT_TRUE(m_minion->FindSpell(902) != nullptr); // the group spell's copy stays
    EXPECT_FALSE(helper->IsDispelled());
    EXPECT_EQ(m_minion->GetWounds(), 0);

    // Mask 15 takes the group spell's copy as well; a minion without card spells has none to lose.
    EXPECT_EQ(DispelMatchingSpells(m_minion, 15, nullptr, 1), 1);
    // The call before removed the single match, so the same mask now sums to 0.
    EXPECT_EQ(DispelMatchingSpells(m_minion, 15, nullptr, 1), 0);
    EXPECT_EQ(DispelMatchingSpells(m_minion, 0, nullptr, 1), 0);
    EXPECT_EQ(DispelMatchingSpells(nullptr, 15, nullptr, 1), 0);
}

TEST_F(RejuvenateTest, ANewHouseAtFullHealth) {
    Wound();
    EXPECT_TRUE(Rejuvenate(m_minion, 0, 64, m_speaker.Get()));
    EXPECT_EQ(m_minion->GetHouse(), 64);
    EXPECT_EQ(m_minion->GetWounds(), 0);
}

// A card whose leaving takes its minion's life with it.
class CLifeBond : public CTestMinionSpell {
public:
    CLifeBond(CPlayer* owner, int id, YDCreature* bound)
        : CTestMinionSpell(owner, id, nullptr), m_bound(bound) {}
    void Deactivate() override {
        // The chain leaves first, then the minion dies inside the dispel, so the death test right
        // after the dispel is the one that fires.
        CTestMinionSpell::Deactivate();
        m_bound->SetDead();
    }

private:
    YDCreature* m_bound;
};

TEST_F(RejuvenateTest, AMinionThatDiesOnTheWayIsNotRenewedAndTheSpellSaysWhy) {
    ASSERT_NE(CastSpellOnMinion(new CLifeBond(m_world.Red(), 905, m_minion), m_minion, nullptr, 0), nullptr);
    m_world.Presenter().ClearCalls();
    EXPECT_FALSE(Rejuvenate(m_minion, 3, 0, m_speaker.Get()));
    EXPECT_TRUE(m_minion->IsDead());
    // A single speech with the values 2 and 20 shows that the death was announced once.
    ASSERT_EQ(m_world.Presenter().ValuesOf("ShowSpeech"), (std::vector<std::vector<int>>{{2, 20}}));
    const std::string said = m_world.Presenter().Texts().back();
    EXPECT_NE(said.find(" died during dispel!"), std::string::npos) << said;

    // The null minion fails the precondition, which is counted once as an internal error and ends
    // the call.
    CInternalErrorCounter errors;
    EXPECT_FALSE(Rejuvenate(nullptr, 0, 0, m_speaker.Get()));
    EXPECT_EQ(errors.Count(), 1);
}

} // namespace
