/*
 * Checks the replacement picture for several mode values, and the quantity line against the
 * spell's state, the mode and the label. CountedSpell reports a fixed count, so the expected text
 * varies only with those three.
 */
#include <gtest/gtest.h>

#include "kestrane/ksui/game/graphics/spell_help_text.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

// A summoning-type spell (type 4) with a quantity label.
class CountedSpell : public TTestSpell<ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>> {
public:
    CountedSpell(CPlayer* owner, std::string label)
        : TTestSpell(owner, 500, nullptr), m_label(std::move(label)) {}
    std::string GetQuantityLabel(int& value) const override {
        value = 3;
        return m_label;
    }
    // Public so that the test can empty it and see the line vanish while the spell is in play.
    std::string m_label;
};

} // namespace

TEST(SpellHelpTextTest, PictureByMode) {
    struct Case {
        int mode, image;
    };
    // 23 is 1 + 2 + 4 + 16, which gives 52. In 28 (4 + 8 + 16) the details bit is tested first, so
    // picture choice has no effect and 55 results.
    for (Case c : {Case{0, 0}, Case{kBoardCardPopMode, 52}, Case{4, 54}, Case{8, 53}, Case{12, 55},
                   Case{28, 55}, Case{16, 0}})
        EXPECT_EQ(SpellHelpPictureImage(c.mode), c.image) << c.mode;
    EXPECT_TRUE(SpellHelpIsModal(kBoardCardPopMode));
    EXPECT_TRUE(SpellHelpIsZoom(kBoardCardPopMode));
    EXPECT_FALSE(SpellHelpIsModal(kSpellPopupMode));
}

TEST(SpellHelpTextTest, QuantityLine) {
    CTestWorld world;
    TCountedRef<CountedSpell> spell(new CountedSpell(world.Red(), "Minions"));
    spell->SetState(8);
    EXPECT_EQ(SpellQuantityLine(spell.Get(), 0), "Minions: 3");
    // This mode contains the zoom bit, so the count of 3 shows as 2.
    EXPECT_EQ(SpellQuantityLine(spell.Get(), kBoardCardPopMode), "Minions: 2");
    spell->SetState(1); // not in play: only while zooming
    EXPECT_EQ(SpellQuantityLine(spell.Get(), 0), "");
    EXPECT_EQ(SpellQuantityLine(spell.Get(), 2), "Minions: 2");
    spell->m_label.clear();
    spell->SetState(8);
    EXPECT_EQ(SpellQuantityLine(spell.Get(), 0), "");
}
