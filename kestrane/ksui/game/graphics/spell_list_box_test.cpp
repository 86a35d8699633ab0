#include "kestrane/ksui/game/graphics/spell_list_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/graphics/spell_list_text.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/registry.h"

namespace {

// Spells of a small world: cards of both players in and out of play, and a helper of target type 16.
class SpellListBoxTest : public ::testing::Test {
protected:
    CSpell* Card(CPlayer* owner, int id, int state) {
        m_world.DefineCard(id, "Card " + std::to_string(id));
        m_spells.emplace_back(new CTestSquareSpell(owner, id, nullptr));
        m_spells.back()->SetState(state);
        return m_spells.back().Get();
    }
    CSpell* Helper(int id) {
        CSpell* helper = Card(m_world.Blue(), id, kInPlay);
        helper->SetHasCard(false);
        return helper;
    }
    static std::vector<CSpell*> SpellsOf(const CSpellListBox& list) {
        std::vector<CSpell*> spells;
        for (const SSpellLine& line : list.Lines())
            spells.push_back(line.spell);
        return spells;
    }
    static constexpr int kInPlay = 8;
    static constexpr int kInHand = 1;

    orbtest::DataEnv m_env;
    CTestWorld m_world;
    std::vector<TCountedRef<CSpell>> m_spells;
};

TEST_F(SpellListBoxTest, LinesAreAddedInTheControllersColourAndFoundBySpell) {
    CSpellListBox list(SpellListRect());
    CSpell* red = Card(m_world.Red(), 412, kInPlay);
    CSpell* blue = Card(m_world.Blue(), 413, kInHand);
    CSpell* helper = Helper(4105);
    EXPECT_EQ(list.AddSpell(nullptr), -1);
    EXPECT_EQ(list.AddSpellText(red, ""), -2);
    EXPECT_EQ(list.AddSpell(red), 0);
    EXPECT_EQ(list.AddSpell(blue), 1);
    EXPECT_EQ(list.AddSpell(helper), -1); // the helper mask is 0
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Lines()[0].text, "Card 412");
    EXPECT_EQ(list.Lines()[0].colour, PlayerTextColour(m_world.Red()));
    EXPECT_EQ(list.Lines()[1].text, "(Card 413)");
    EXPECT_EQ(list.Lines()[1].colour, PlayerTextColour(m_world.Blue()));
    EXPECT_EQ(list.IndexOf(blue), 1);
    EXPECT_EQ(list.IndexOf(helper), -1);
    // Removing: the selection stays on its spell; a spell not listed changes nothing.
    list.SetCurSel(1);
    EXPECT_EQ(list.RemoveSpell(helper), -1);
    EXPECT_EQ(list.RemoveSpell(nullptr), -1);
    EXPECT_EQ(list.RemoveSpell(red), 0);
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(list.GetSelectedSpell(), blue);
    EXPECT_EQ(list.RemoveSpell(blue), 0);
    EXPECT_EQ(list.GetCurSel(), -1);
    EXPECT_EQ(list.GetSelectedSpell(), nullptr);
}

TEST_F(SpellListBoxTest, FillListsSpellsThenEnchantmentsWithTheHelperMaskReadAnew) {
    CSquare* square = m_world.Square(4, 4);
    CSpell* card = Card(m_world.Red(), 412, kInPlay);
    CSpell* helper = Helper(4105);
    square->AppendEnchantment(card);
    square->AppendEnchantment(helper);
    CSpellListBox list(SpellListRect());
    list.Fill(square);
    EXPECT_EQ(SpellsOf(list), std::vector<CSpell*>{card});
    ASSERT_TRUE(SRegistry("", "Debug", SRegistry::kCreate).SetDword("ShowHelperIds", 0xFF));
    list.Fill(square);
    EXPECT_EQ(SpellsOf(list), (std::vector<CSpell*>{card, helper}));
    EXPECT_EQ(list.Lines()[1].text, "10 [4105: " + helper->GetName() + "]");
    list.Fill(nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(SpellListBoxTest, TheSelectedLineIsScrolledIntoView) {
    // 60 pixels of 16-pixel lines: three whole lines show.
    CSpellListBox list(SpellListRect());
    ASSERT_EQ(list.VisibleLines(), 3);
    for (int i = 0; i < 6; ++i)
        list.AddSpell(Card(m_world.Red(), 500 + i, kInPlay));
    struct Case {
        int select;
        int top;
        int selected;
    };
    const Case cases[] = {
        {5, 3, 5}, {4, 3, 4}, {2, 2, 2}, {0, 0, 0}, {3, 1, 3}, {9, 1, -1}, {-1, 1, -1},
    };
    for (const Case& c : cases) {
        list.SetCurSel(c.select);
        EXPECT_EQ(list.GetTopIndex(), c.top) << c.select;
        EXPECT_EQ(list.GetCurSel(), c.selected) << c.select;
    }
    // Points of the bar: the rows shown from the top line; below the last whole row, outside, none.
    const CPoint first = SpellListRect().TopLeft() + CPoint(5, 1);
    EXPECT_EQ(list.LineAt(first), 1);
    EXPECT_EQ(list.LineAt(first + CPoint(0, 2 * CSpellListBox::kLineHeight)), 3);
    EXPECT_EQ(list.LineAt(first + CPoint(0, 3 * CSpellListBox::kLineHeight)), -1);
    EXPECT_EQ(list.LineAt(SpellListRect().TopLeft() - CPoint(1, 0)), -1);
    // Scrolling stops where the last line is the last shown; a shorter list pulls the top back.
    list.SetTopIndex(10);
    EXPECT_EQ(list.GetTopIndex(), 3);
    for (int i = 0; i < 4; ++i)
        list.RemoveSpell(list.Lines().back().spell);
    EXPECT_EQ(list.GetTopIndex(), 0);
}

// The wheel scrolls three lines a notch, parts of a notch add up, and scrolling stops at both ends.
TEST_F(SpellListBoxTest, TheWheelScrollsThreeLinesANotchWithinTheList) {
    CSpellListBox list(SpellListRect());
    for (int i = 0; i < 8; ++i)
        list.AddSpell(Card(m_world.Red(), 500 + i, kInPlay));
    struct Case {
        int delta;
        bool moved;
        int top;
    };
    const Case cases[] = {
        {120, false, 0},  // already at the top
        {-120, true, 3},  // one notch down
        {-60, false, 3},  // half a notch waits
        {-60, true, 5},   // the other half: three more would pass the end (8 lines, 3 shown)
        {-240, false, 5}, // at the end
        {40, false, 5},   {40, false, 5}, {40, true, 2}, // three thirds make a notch up
        {240, true, 0},                                  // two notches up stop at the first line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.OnWheel(c.delta), c.moved) << c.delta;
        EXPECT_EQ(list.GetTopIndex(), c.top) << c.delta;
    }
    // The selection stays where it is while the wheel scrolls.
    list.SetCurSel(1);
    EXPECT_TRUE(list.OnWheel(-120));
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(list.GetTopIndex(), 3);
    // A fresh fill forgets a part notch.
    list.OnWheel(-100);
    list.Reset();
    for (int i = 0; i < 8; ++i)
        list.AddSpell(m_spells[static_cast<size_t>(i)].Get());
    EXPECT_FALSE(list.OnWheel(-20));
    EXPECT_EQ(list.GetTopIndex(), 0);
}

// Keys move the selection by a line, a page (two lines: three show) or to either end, scrolling it into
// view; without a selection a step picks the first line shown.
TEST_F(SpellListBoxTest, KeysMoveTheSelectionAndScrollItIntoView) {
    CSpellListBox list(SpellListRect());
    EXPECT_FALSE(list.OnKey(EListKey::Down)); // an empty list
    for (int i = 0; i < 8; ++i)
        list.AddSpell(Card(m_world.Red(), 500 + i, kInPlay));
    list.SetTopIndex(2);
    struct Case {
        EListKey key;
        bool changed;
        int selected;
        int top;
    };
    const Case cases[] = {
        {EListKey::Down, true, 2, 2},  {EListKey::Down, true, 3, 2},     {EListKey::Down, true, 4, 2},
        {EListKey::Down, true, 5, 3},  {EListKey::PageDown, true, 7, 5}, {EListKey::PageDown, false, 7, 5},
        {EListKey::Down, false, 7, 5}, {EListKey::PageUp, true, 5, 5},   {EListKey::Up, true, 4, 4},
        {EListKey::Home, true, 0, 0},  {EListKey::Up, false, 0, 0},      {EListKey::PageUp, false, 0, 0},
        {EListKey::End, true, 7, 5},   {EListKey::End, false, 7, 5},
    };
    for (const Case& c : cases) {
        const int step = static_cast<int>(&c - cases);
        EXPECT_EQ(list.OnKey(c.key), c.changed) << step;
        EXPECT_EQ(list.GetCurSel(), c.selected) << step;
        EXPECT_EQ(list.GetTopIndex(), c.top) << step;
        EXPECT_EQ(list.GetSelectedSpell(), m_spells[static_cast<size_t>(c.selected)].Get()) << step;
    }
    // Without a selection Up also starts on the first line shown, End on the last line.
    list.SetCurSel(-1);
    list.SetTopIndex(4);
    EXPECT_TRUE(list.OnKey(EListKey::Up));
    EXPECT_EQ(list.GetCurSel(), 4);
    list.SetCurSel(-1);
    EXPECT_TRUE(list.OnKey(EListKey::Home));
    EXPECT_EQ(list.GetCurSel(), 0);
}

} // namespace
