/*
 * Checks SpellTargetAtPoint on the board of a test world, through a host that has no bar and lets
 * the test set the popup flag and the structure pane directly. Points over squares and corners
 * come from the layout helpers instead of fixed pixels. A table runs cards of several target kinds
 * first; the pane and then the popup are switched on afterwards on the same host, so the order of
 * these steps matters.
 */
#include "kestrane/ksui/game/graphics/spell_drop.h"

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"

namespace {

using CTestWorldSpell = TTestSpell<ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>;

// The board of a test world under the mouse, no bar.
class CBoardDropHost : public ISpellDropHost {
public:
    // The world is held by reference, so it must be declared before the host and outlive it.
    explicit CBoardDropHost(CTestWorld& world) : m_world(world) {}
    bool PopupPaneOpen() override { return popupOpen; }
    // Without a bar no tile can give a minion: a popup drop ends in null, and other points go on
    // to the structure pane and the board.
    CCreatureBar* GetActiveBar() override { return nullptr; }
    CSquare* SquareAtPixel(CPoint windowPoint) override {
        return m_world.Kernel().GetSquareAtLocal(WindowToSquare(windowPoint));
    }
    CSpellTarget* GetWhirlpool() override { return &m_whirlpool; }
    CSpellTarget* GetWorldTarget() override { return m_world.Kernel().GetWorldTarget(); }
    CSquare* StructurePaneSquareAt(CPoint windowPoint) override {
        return paneRect.PtInRect(windowPoint) ? paneSquare : nullptr;
    }

    bool popupOpen = false;
    CSpellTarget m_whirlpool;
    // A structure's pane open over the board.
    CRect paneRect;
    // While this is null, StructurePaneSquareAt gives null for every point, whatever the
    // rectangle.
    CSquare* paneSquare = nullptr;

private:
    CTestWorld& m_world;
};

// Scans the view row by row from its top left and gives the first pixel the test accepts; the
// right and bottom edges are left out. (-1, -1) means that none was found.
CPoint FirstPointWhere(bool (*test)(CPoint)) {
    const CRect view = BoardViewRect();
    for (int y = view.top; y < view.bottom; ++y)
        for (int x = view.left; x < view.right; ++x)
            if (test(CPoint(x, y)))
                return CPoint(x, y);
    return CPoint(-1, -1);
}

TEST(SpellDropTest, TheBoardGivesWhatTheCardsTargetKindTakes) {
    CTestWorld world;
    CBoardDropHost host(world);
    // One minion against two separates the minion card's cases: the lone swordsman is taken
    // himself, the pair only as a group.
    CGroup* single = world.PlaceGroup(0, {4, 4}, {Swordsman()});
    CGroup* pair = world.PlaceGroup(1, {6, 6}, {Swordsman(), Archer()});
    CSquare* empty = world.Square(5, 5);
    // The counted references keep the spells alive while the table below holds bare pointers to
    // them.
    TCountedRef<CSpell> minionSpell(new CTestMinionSpell(world.Red(), 501, nullptr));
    TCountedRef<CSpell> groupSpell(new CTestGroupSpell(world.Red(), 502, nullptr));
    TCountedRef<CSpell> squareSpell(new CTestSquareSpell(world.Red(), 503, nullptr));
    TCountedRef<CSpell> worldSpell(new CTestWorldSpell(world.Red(), 504, nullptr));
    // The host's SquareAtPixel has to map this point back to the same square for the table to
    // hold.
    auto at = [](CSquare* square) { return SquareToWindow(square->GetLocalViewPos()); };
    const CPoint whirlpool = FirstPointWhere(&IsWhirlpoolAtWindowPoint);
    const CPoint globe = FirstPointWhere(&IsGlobeAtWindowPoint);
    // Stops here when a corner was not found, before (-1, -1) gets into the table as a point.
    ASSERT_NE(whirlpool, CPoint(-1, -1));
    ASSERT_NE(globe, CPoint(-1, -1));
    struct Case {
        const char* name;
        CSpell* spell;
        CPoint point;
        CSpellTarget* expected;
    };
    const Case cases[] = {
        {"a minion card over a lone minion", minionSpell.Get(), at(single->GetSquare()),
         single->GetFirstMinion()},
        {"a minion card over two minions", minionSpell.Get(), at(pair->GetSquare()), pair},
        {"a minion card over an empty square", minionSpell.Get(), at(empty), nullptr},
        {"a group card", groupSpell.Get(), at(single->GetSquare()), single},
        {"a group card over an empty square", groupSpell.Get(), at(empty), nullptr},
        {"a square card", squareSpell.Get(), at(empty), empty},
        {"a world card over a square", worldSpell.Get(), at(empty), nullptr},
        {"the whirlpool's corner", squareSpell.Get(), whirlpool, &host.m_whirlpool},
        {"the globe's corner", worldSpell.Get(), globe, world.Kernel().GetWorldTarget()},
        {"beside the board", squareSpell.Get(), CPoint(100, 100), nullptr},
        {"no card", nullptr, at(empty), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpellTargetAtPoint(host, c.point, c.spell), c.expected) << c.name;
    // An open structure's pane takes a structure card for its structure, and nothing else: the squares it
    // covers are out of sight.
    host.paneSquare = world.Square(2, 2);
    // The box reaches from 5 pixels above and left of the empty square's point to 5 beyond it, so
    // the point that gave that square in the table now meets the pane first.
    host.paneRect = CRect(at(empty) - CPoint(5, 5), CSize(10, 10));
    TCountedRef<CSpell> structureSpell(new CTestSquareSpell(world.Red(), 505, nullptr));
    // The pane compares the target kind alone, so a square spell set to 64 is enough to stand for
    // a structure card.
    structureSpell->SetTargetType(64);
    EXPECT_EQ(SpellTargetAtPoint(host, at(empty), structureSpell.Get()), host.paneSquare);
    EXPECT_EQ(SpellTargetAtPoint(host, at(empty), squareSpell.Get()), nullptr);
    host.paneRect = CRect();
    // While a popup pane is open only its tiles take cards.
    host.popupOpen = true;
    // The popup branch finds no bar to search and returns at once, so the square this card took in
    // the table is not reached.
    EXPECT_EQ(SpellTargetAtPoint(host, at(empty), squareSpell.Get()), nullptr);
}

} // namespace
