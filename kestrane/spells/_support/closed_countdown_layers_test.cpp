// Closed squares and countdowns that show their card at the end or not.
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/closed_countdown_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/testing/test_world.h"

namespace {

using CClosedSquare =
    THelper<4931, 0, TFinite2<2, TCantCross<ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>>;
// The flag is part of the id, so the two variants answer to 4932 and 4933, next to the closed
// square's 4931.
template <int kZoom>
using CZoomed =
    THelper<4932 + kZoom, 0, TFiniteZoom<3, kZoom, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>;

// Raises the commence phase for players 0, 1 and 2 in turn. One call takes a single turn off a
// spell's count, not three: the count of 2 below ends on the second call.
void StartTurn(CTestWorld& world) {
    for (int i = 0; i < 3; ++i)
        world.Player(i)->RaiseEvent(ON_COMMENCE_PHASE);
}

int CardsShown(CTestWorld& world, int id) {
    int n = 0;
    // The first recorded value is the card's id; a call recorded without values is skipped before
    // that value is read.
    for (const std::vector<int>& values : world.Presenter().ValuesOf("ShowSpellCard"))
        n += !values.empty() && values[0] == id ? 1 : 0;
    return n;
}

// Nobody leaves or enters the closed square, whoever owns the group, until the count ends; a neighbour's
// moves are untouched.
TEST(ClosedCountdownLayers, AClosedSquareIsNeitherLeftNorEnteredUntilItsCountEnds) {
    CTestWorld world;
    CGroup* inside = world.PlaceRecruits(0, {5, 5}, 2);
    CGroup* friendly = world.PlaceRecruits(0, {5, 6}, 1);
    CGroup* enemy = world.PlaceRecruits(1, {4, 5}, 1);
    CSquare* closed = world.Square(5, 5);
    // The counted reference keeps the spell readable after its count ends, when IsDispelled is
    // asked.
    TCountedRef<CSpell> spell(CastSpellOnSquare(new CClosedSquare(world.Red()), closed, nullptr, 0));
    ASSERT_TRUE(spell);
    // The steps are tried before each turn start, with 2 and then 1 turn left; the second start
    // ends the count.
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_FALSE(inside->CanStep(closed, world.Square(6, 5)));
        EXPECT_FALSE(friendly->CanStep(world.Square(5, 6), closed));
        EXPECT_FALSE(enemy->CanStep(world.Square(4, 5), closed));
        // Neither end of this step is the closed square, so the refusals don't reach it.
        EXPECT_TRUE(friendly->CanStep(world.Square(5, 6), world.Square(6, 6)));
        StartTurn(world);
    }
    EXPECT_TRUE(spell->IsDispelled());
    EXPECT_TRUE(inside->CanStep(closed, world.Square(6, 5)));
    EXPECT_TRUE(enemy->CanStep(world.Square(4, 5), closed));
}

// Zoom 1 hides the card while it runs and shows it at the end; zoom 0 is a card while it runs and ends
// without a card.
TEST(ClosedCountdownLayers, TheZoomDecidesWhetherTheCardCountsWhileRunningOrPopsUpAtTheEnd) {
    // The zoom is a template argument, so a run-time value can't pick the class; each case brings
    // a function that makes its own.
    struct SCase {
        int zoom;
        CSpell* (*make)(CPlayer*);
    } cases[] = {
        {0, [](CPlayer* p) -> CSpell* { return new CZoomed<0>(p); }},
        {1, [](CPlayer* p) -> CSpell* { return new CZoomed<1>(p); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.zoom);
        CTestWorld world;
        TCountedRef<CSpell> spell(CastSpellOnSquare(c.make(world.Red()), world.Square(5, 5), nullptr, 0));
        ASSERT_TRUE(spell);
        // Two starts bring the count of 3 down to 1, so the checks after the loop still see a
        // running spell.
        for (int turn = 0; turn < 2; ++turn) {
            EXPECT_EQ(spell->HasCard(), c.zoom == 0);
            StartTurn(world);
        }
        EXPECT_EQ(spell->HasCard(), c.zoom == 0);
        EXPECT_EQ(CardsShown(world, spell->GetId()), 0);
        StartTurn(world);
        EXPECT_TRUE(spell->IsDispelled());
        // The flag turns over at the end: zoom 0 goes from card to no card, zoom 1 the other way.
        EXPECT_EQ(spell->HasCard(), c.zoom == 1);
        // The zoom doubles as the expected number of cards shown, 0 or 1; each case has a world of
        // its own, so no earlier card is counted.
        EXPECT_EQ(CardsShown(world, spell->GetId()), c.zoom);
    }
}

} // namespace
