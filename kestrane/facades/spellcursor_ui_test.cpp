/*
 * Checks the cursor tables, the mapping from target types to rows, and the order in which
 * whirlpool, cost and target decide. Invalid input is tested through an error counter, since the
 * lookups report it and still return a fallback.
 */
#include "kestrane/facades/spellcursor_ui.h"

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/internal_error_counter.h"

namespace {

// A target that imposes its own cursor row and answers its cast test with a fixed code.
class CRowTarget : public CSpellTarget {
public:
    explicit CRowTarget(int code) : m_code(code) {}
    bool IsWhirlpool() const override { return true; }
    void TryCast(CSpell*, SCastVerdict* out) override { out->code = m_code; }

private:
    int m_code;
};

// The index is row * 3 + reason: row 2 with reason 1 reads entry 7, which is 437. From reason 4 on
// the row no longer matters, as the loop over the rows shows for reason 8.
TEST(SpellCursorTest, RowsAndReasonsPickTheCursor) {
    EXPECT_EQ(SpellCursorId(2, 1), 437);
    EXPECT_EQ(SpellCursorId(11, 0), 416);
    EXPECT_EQ(SpellCursorId(1, 2), 422);
    for (int row = 1; row <= 11; ++row)
        EXPECT_EQ(SpellCursorId(row, 8), 423);
    EXPECT_EQ(SpellCursorId(5, 4), 421);
    EXPECT_EQ(SpellCursorId(5, 9), 436);
    // Row 12 with reason 1 gives index 37, past the 36 entries, and reason 10 is one past the last
    // refusal. Each is reported once.
    CInternalErrorCounter errors;
    EXPECT_EQ(SpellCursorId(12, 1), 0);
    EXPECT_EQ(SpellCursorId(3, 10), 0);
    EXPECT_EQ(errors.Count(), 2);
}

TEST(SpellCursorTest, AnUnaffordableCardShowsTheCostCursorExceptOverTheWhirlpool) {
    CTestWorld world;
    TCountedRef<CSpell> spell(new CTestSquareSpell(world.Red(), 601, nullptr));
    CSpellCost cost;
    cost.SetForHouse(2, 3, 0, 0);
    spell->SetCost(cost);
    // Starting at -1 reveals a call that leaves the reason unwritten.
    int reason = -1;
    EXPECT_EQ(ChooseSpellCursor(spell.Get(), nullptr, &reason), 423);
    EXPECT_EQ(reason, 8);
    // The spell is still unpaid here, yet the target's code 1 decides and picks column 1 of row 1.
    CRowTarget whirlpool(1);
    EXPECT_EQ(ChooseSpellCursor(spell.Get(), &whirlpool, &reason), 400);
    EXPECT_EQ(reason, 1);

    // Three mana of the cost's own type make the spell affordable, so the next calls get past the
    // cost check.
    world.Red()->AddMana(cost.GetFirstManaType(), 3);
    EXPECT_EQ(ChooseSpellCursor(spell.Get(), nullptr, &reason), 429); // a square spell with no target
    EXPECT_EQ(reason, 0);
    // The square's real cast test supplies the code, so the cursor is compared through
    // SpellCursorId instead of with a fixed number.
    const int cursor = ChooseSpellCursor(spell.Get(), world.Square(4, 4), &reason);
    EXPECT_GT(reason, 0);
    EXPECT_EQ(cursor, SpellCursorId(3, reason));
}

TEST(SpellCursorTest, TargetKindsMapToRows) {
    CTestWorld world;
    TCountedRef<CSpell> spell(new CTestSquareSpell(world.Red(), 602, nullptr));
    const int kinds[][2] = {{1, 10}, {2, 11}, {3, 9},  {4, 7},  {8, 8},
                            {12, 6}, {16, 3}, {32, 4}, {64, 5}, {128, 2}};
    for (const auto& [kind, row] : kinds) {
        spell->SetTargetType(kind);
        EXPECT_EQ(SpellCursorRow(spell.Get()), row) << kind;
    }
    CInternalErrorCounter errors;
    // 5 combines the bits 1 and 4 but is no case of its own, so it gets the fallback row and one
    // report.
    spell->SetTargetType(5);
    EXPECT_EQ(SpellCursorRow(spell.Get()), 3);
    EXPECT_EQ(errors.Count(), 1);
}

} // namespace
