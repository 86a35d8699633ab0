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

// A target that answers its cast test with a fixed verdict and counts the questions; as the whirlpool it
// imposes its own cursor row.
class CFixedTarget : public CSpellTarget {
public:
    CFixedTarget(ECastVerdict code, bool whirlpool, std::string text = {})
        : m_code(code), m_whirlpool(whirlpool), m_text(std::move(text)) {}
    bool IsWhirlpool() const override { return m_whirlpool; }
    void TryCast(CSpell*, SCastVerdict* out) override {
        ++asked;
        out->code = m_code;
        out->text = m_text;
    }
    int asked = 0;

private:
    ECastVerdict m_code;
    bool m_whirlpool;
    std::string m_text;
};

TEST(SpellCursorTest, RowsAndReasonsPickTheCursor) {
    EXPECT_EQ(SpellCursorId(2, 1), 437);
    EXPECT_EQ(SpellCursorId(11, 0), 416);
    EXPECT_EQ(SpellCursorId(1, 2), 422);
    for (int row = 1; row <= 11; ++row)
        EXPECT_EQ(SpellCursorId(row, 8), 423);
    EXPECT_EQ(SpellCursorId(5, 4), 421);
    EXPECT_EQ(SpellCursorId(5, 9), 436);
    CInternalErrorCounter errors;
    EXPECT_EQ(SpellCursorId(12, 1), 0);
    EXPECT_EQ(SpellCursorId(3, 10), 0);
    EXPECT_EQ(errors.Count(), 2);
}

TEST(SpellCursorTest, OneJudgeGivesTheVerdictAndTheCursor) {
    CTestWorld world;
    TCountedRef<CSpell> spell(new CTestSquareSpell(world.Red(), 601, nullptr));
    CSpellCost cost;
    cost.SetForHouse(2, 3, 0, 0);
    spell->SetCost(cost);
    struct Case {
        const char* what;
        bool paid;
        bool target;
        bool whirlpool;
        ECastVerdict answer; // the target's own test
        ECastVerdict verdict;
        int cursor;
        int asked;
    };
    const Case cases[] = {
        {"unpaid, no target", false, false, false, ECastVerdict::Allowed, ECastVerdict::CannotPay, 423, 0},
        {"unpaid over a square: the target is not asked", false, true, false, ECastVerdict::Allowed,
         ECastVerdict::CannotPay, 423, 0},
        {"unpaid over the whirlpool: it answers", false, true, true, ECastVerdict::Allowed,
         ECastVerdict::Allowed, 400, 1},
        {"the whirlpool refuses", false, true, true, ECastVerdict::Requirement, ECastVerdict::Requirement,
         422, 1},
        {"paid, no target", true, false, false, ECastVerdict::Allowed, ECastVerdict::WrongKind, 429, 0},
        {"paid over a square that takes it", true, true, false, ECastVerdict::Allowed, ECastVerdict::Allowed,
         427, 1},
        {"paid over a square whose spell refuses", true, true, false, ECastVerdict::Refused,
         ECastVerdict::Refused, 417, 1},
    };
    // The unpaid cases come first: the mana is given once.
    bool paid = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.paid && !paid) {
            world.Red()->AddMana(cost.GetFirstManaType(), 3);
            paid = true;
        }
        CFixedTarget target(c.answer, c.whirlpool, "because");
        CSpellTarget* over = c.target ? &target : nullptr;
        const SCastVerdict verdict = JudgeCast(spell.Get(), over);
        EXPECT_EQ(verdict.code, c.verdict);
        EXPECT_EQ(verdict.text, c.asked ? "because" : "");
        EXPECT_EQ(target.asked, c.asked);
        EXPECT_EQ(SpellCursorFor(spell.Get(), over, verdict.code), c.cursor);
    }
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
    spell->SetTargetType(5);
    EXPECT_EQ(SpellCursorRow(spell.Get()), 3);
    EXPECT_EQ(errors.Count(), 1);
}

} // namespace
