// The once-per-battle combat hooks: what reaches the chain below when both sides of a battle are told.
#include "kestrane/spells/_support/once_per_battle.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/services/battle.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

// Records what reaches it; refuses the round given.
class CCombatRecorder : public ESpell<CSpell, kSpellTypeAlteration, kTargetWorld> {
public:
    using ESpell::ESpell;
    // The id is arbitrary here: the tests hold the spell directly and do not look it up.
    int GetId() const override { return 9111; }

    WalkAnswerName OnBeginCombat() override {
        seen.push_back("begin");
        return kWalkNeutral;
    }
    // The round is recorded before the answer is chosen, so a refused round still shows up in
    // seen.
    WalkAnswerName OnNewCombatRound(int round) override {
        seen.push_back("round " + std::to_string(round));
        return round == refusedRound ? kWalkRefuse : kWalkNeutral;
    }
    void OnEndCombat() override { seen.push_back("end"); }

    std::vector<std::string> seen;
    // No test passes round -1, so nothing is refused until a test sets this.
    int refusedRound = -1;
};

using COnceRecorder = TOncePerBattle<CCombatRecorder>;

// The battle is handed to the kernel because OnBeginCombat reads it from there; without it the
// layer would have nothing to mark the combat as begun and would pass on repeated begins.
class OncePerBattle : public ::testing::Test {
protected:
    OncePerBattle()
        : m_spell(new COnceRecorder(m_world.Red())),
          m_battle(nullptr, m_world.PlaceRecruits(0, {4, 4}, 1), m_world.PlaceRecruits(1, {4, 5}, 1)) {
        m_spell->SetGame(&m_world.Game());
        m_world.Kernel().SetBattle(&m_battle);
    }
    // m_battle is a member and dies after this body, so the kernel must let go of its pointer
    // first.
    ~OncePerBattle() override { m_world.Kernel().SetBattle(nullptr); }

    // Declared first because the spell's owner and the battle's groups come from this world, and
    // members are built in declaration order.
    CTestWorld m_world;
    TCountedRef<COnceRecorder> m_spell;
    CBattle m_battle;
};

TEST_F(OncePerBattle, EachSidesDeliveryReachesTheChainOnce) {
    EXPECT_EQ(m_spell->OnBeginCombat(), kWalkNeutral);
    EXPECT_EQ(m_spell->OnBeginCombat(), kWalkNeutral);
    EXPECT_TRUE(m_spell->IsFollowingBattle());
    // Every number comes twice, as from two sides: the first 2 differs from the last round, 1, and
    // passes; the second equals it and is dropped.
    for (int round : {1, 1, 2, 2, 3, 3})
        EXPECT_EQ(m_spell->OnNewCombatRound(round), kWalkNeutral);
    m_spell->OnEndCombat();
    // The first end cleared the battle pointer, so this one returns before reaching the chain.
    m_spell->OnEndCombat();
    EXPECT_FALSE(m_spell->IsFollowingBattle());
    EXPECT_EQ(m_spell->seen, (std::vector<std::string>{"begin", "round 1", "round 2", "round 3", "end"}));
}

TEST_F(OncePerBattle, ARefusalStandsForTheFirstSideOnly) {
    m_spell->refusedRound = 7;
    m_spell->OnBeginCombat();
    EXPECT_EQ(m_spell->OnNewCombatRound(6), kWalkNeutral);
    // The layer stores 7 before asking the chain, so the refusal is returned once and the repeat
    // gets the neutral answer.
    EXPECT_EQ(m_spell->OnNewCombatRound(7), kWalkRefuse);
    EXPECT_EQ(m_spell->OnNewCombatRound(7), kWalkNeutral) << "the second side is not asked";
}

TEST_F(OncePerBattle, TheNextBattleIsFollowedAfresh) {
    m_spell->OnBeginCombat();
    m_spell->OnNewCombatRound(1);
    m_spell->OnEndCombat();
    m_spell->seen.clear();
    m_spell->OnBeginCombat();
    // Passes although the previous battle also ended at round 1, because OnEndCombat set the last
    // round back to 0.
    m_spell->OnNewCombatRound(1);
    m_spell->OnNewCombatRound(1);
    EXPECT_EQ(m_spell->seen, (std::vector<std::string>{"begin", "round 1"}));
}

TEST_F(OncePerBattle, WithoutABattleInProgressEveryBeginPassesAndNoEnd) {
    m_spell->OnEndCombat();
    EXPECT_TRUE(m_spell->seen.empty()) << "an end without a begin";
    // With no battle in the kernel the pointer stays null after a begin, so the second begin is
    // not recognised as a repeat and the end is dropped.
    m_world.Kernel().SetBattle(nullptr);
    m_spell->OnBeginCombat();
    m_spell->OnBeginCombat();
    m_spell->OnNewCombatRound(0);
    m_spell->OnEndCombat();
    EXPECT_EQ(m_spell->seen, (std::vector<std::string>{"begin", "begin"}))
        << "round 0 is swallowed while no round was passed on";
}

} // namespace
