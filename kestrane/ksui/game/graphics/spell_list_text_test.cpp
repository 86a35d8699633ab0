/*
 * Checks the line of a spell with a card and of one without through play state, suffix and mask,
 * then the player colours and the helper mask as read with no switch set.
 */
#include <gtest/gtest.h>

#include "kestrane/ksui/game/graphics/spell_list_text.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvgraphics/ui_colors.h"

namespace {

// A named spell whose suffix and card flag a test sets.
class NamedSpell : public CTestSquareSpell {
public:
    NamedSpell(CPlayer* owner, int id) : CTestSquareSpell(owner, id, nullptr) {}
    std::string GetNameSuffix() const override { return m_suffix; }
    std::string m_suffix;
};

} // namespace

TEST(SpellListTextTest, LinesByStateCardAndHelperMask) {
    CTestWorld world;
    // The spell below has the same id, 412, and its line is expected to carry this name.
    world.DefineCard(412, "Fire Wall");
    TCountedRef<NamedSpell> card(new NamedSpell(world.Red(), 412));
    card->SetState(8); // in play
    EXPECT_EQ(SpellLineText(card.Get(), 0), "Fire Wall");
    card->m_suffix = "3";
    EXPECT_EQ(SpellLineText(card.Get(), 0), "Fire Wall 3");
    card->SetState(1); // in hand: not in play
    EXPECT_EQ(SpellLineText(card.Get(), 0), "(Fire Wall 3)");

    world.DefineCard(4105, "Ward");
    TCountedRef<NamedSpell> helper(new NamedSpell(world.Blue(), 4105));
    // Without a card the line depends on the mask, so the same spell gives an empty line for 0 and
    // a full one for 0xFF.
    helper->SetHasCard(false);
    helper->SetState(8);
    EXPECT_EQ(SpellLineText(helper.Get(), 0), "");
    // The type is printed in hex and the id in decimal: 16 becomes "10", 4105 stays "4105".
    EXPECT_EQ(SpellLineText(helper.Get(), 0xFF), "10 [4105: " + helper->GetName() + "]");
    EXPECT_EQ(SpellLineText(helper.Get(), 0x0F), ""); // target type 16 is not asked for
    EXPECT_EQ(SpellLineText(nullptr, 0xFF), "");

    EXPECT_EQ(PlayerTextColour(world.Red()), RGB(0xFF, 0x14, 0x93));  // deeppink
    EXPECT_EQ(PlayerTextColour(world.Blue()), RGB(0x00, 0x00, 0xFF)); // blue
    // The neutral player takes the third colour, silver, not the ivory used for no player.
    EXPECT_EQ(PlayerTextColour(world.Neutral()), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(PlayerTextColour(nullptr), GetX11Color(136));
    EXPECT_EQ(ReadHelperMask(), 0u);
}
