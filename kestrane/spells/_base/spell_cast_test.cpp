/*
 * Checks how the cast and execute functions treat cast flags, a refused spell and a null spell.
 * Every test gets a new CTestWorld from the fixture, which supplies the player, squares and
 * groups. Ownership matters throughout: a new spell is either passed straight into a call, or put
 * in a TCountedRef first so that it can be looked at after the call.
 */
#include "kestrane/spells/_base/spell_cast.h"

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/internal_error_counter.h"

namespace {

// A square spell that reports its own destruction.
class CWatchedSpell : public CTestSquareSpell {
public:
    CWatchedSpell(CPlayer* owner, int id, STestSpellScript* script, bool* destroyed)
        : CTestSquareSpell(owner, id, script), m_destroyed(destroyed) {}
    ~CWatchedSpell() override { *m_destroyed = true; }

private:
    // Written by the destructor, so the bool must outlive the spell.
    bool* m_destroyed;
};

class SpellCastTest : public ::testing::Test {
protected:
    CTestWorld m_world;
};

TEST_F(SpellCastTest, CastingDefaultsTheFlagsAndExecutingLeavesThemAlone) {
    struct Case {
        bool cast; // CastSpellOnSquare, else ExecuteOnSquare
        unsigned given;
        int passed;
    };
    // A cast given 0 ends with 7, and otherwise the lowest bit is set: 2 | 1 = 3, 5 | 1 = 5.
    // Executing keeps 2 and 0.
    const Case cases[] = {{true, 0, 7}, {true, 2, 3}, {true, 5, 5}, {false, 2, 2}, {false, 0, 0}};
    int id = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(id);
        // Uses id before ++id below: 300 gives Square(2, 4) and spell 301, 304 gives Square(6, 4)
        // and spell 305, so no two cases share a square.
        CSquare* square = m_world.Square(2 + id % 5, 4);
        CSpell* spell = new CTestSquareSpell(m_world.Red(), ++id, nullptr);
        TCountedRef<CSpell> held(spell);
        CSpell* done = c.cast ? CastSpellOnSquare(spell, square, nullptr, c.given)
                              : ExecuteOnSquare(spell, square, c.given);
        ASSERT_EQ(done, spell);
        EXPECT_EQ(spell->GetCastFlags(), c.passed);
        EXPECT_EQ(spell->GetSquare(), square);
    }
}

TEST_F(SpellCastTest, ARefusedSpellThatNobodyHeldIsDestroyed) {
    STestSpellScript refused;
    refused.requirement = 0;
    bool destroyed = false;
    EXPECT_EQ(CastSpellOnSquare(new CWatchedSpell(m_world.Red(), 320, &refused, &destroyed),
                                m_world.Square(4, 4), nullptr, 2),
              nullptr);
    EXPECT_TRUE(destroyed);

    // A spell someone holds outlives its refusal.
    destroyed = false;
    // Declared after refused and destroyed, so it lets go of the spell while the bool its
    // destructor writes still exists.
    TCountedRef<CSpell> held(new CWatchedSpell(m_world.Red(), 321, &refused, &destroyed));
    EXPECT_EQ(ExecuteOnSquare(held.Get(), m_world.Square(4, 4), 0), nullptr);
    EXPECT_FALSE(destroyed);
}

TEST_F(SpellCastTest, ANullSpellIsAnErrorOnlyWhereItIsCast) {
    CGroup* group = m_world.PlaceGroup(0, {4, 4}, {Swordsman()});
    CInternalErrorCounter errors;
    EXPECT_EQ(ExecuteOnSquare(nullptr, m_world.Square(4, 4), 0), nullptr);
    EXPECT_EQ(ExecuteOnMinion(nullptr, group->GetFirstMinion(), 0), nullptr);
    EXPECT_EQ(ExecuteOnGroup(nullptr, group, 0), nullptr);
    EXPECT_EQ(ExecuteSpellPlain(nullptr, 0), nullptr);
    // Checked before the casts, so the 3 below comes from them alone.
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(CastSpellOnSquare(nullptr, m_world.Square(4, 4), nullptr, 0), nullptr);
    EXPECT_EQ(CastOnMinion(nullptr, group->GetFirstMinion(), nullptr, 0), nullptr);
    EXPECT_EQ(CastOnGroup(nullptr, group, nullptr, 0), nullptr);
    EXPECT_EQ(errors.Count(), 3);
}

} // namespace
