// Pictures in the board's corners while a spell is in play, and the square repainted as a square spell
// leaves.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/board_corner_art.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

// Shown to the opponent of the local player only (side mask 2).
template <int kSides>
class TCornerTestSpell final
    : public TBoardArt<3, kSides, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>> {
public:
    using TBoardArt<3, kSides, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>::TBoardArt;
    int GetId() const override { return 4937; }
    // Returned by reference, so the string has to outlive the call; a static does.
    const std::string& GetBoardArt() override {
        static const std::string art = "board_LR_test";
        return art;
    }
};
using CEveryoneArt = TCornerTestSpell<kArtSidesAll>;
using COpponentArt = TCornerTestSpell<2>;

// Gives no art of its own.
class CPlainCornerSpell final
    : public TBoardArt<2, kArtSidesAll, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>> {
public:
    using TBoardArt::TBoardArt;
    int GetId() const override { return 4938; }
};

// The layer repaints whatever GetSquare gives, hence a spell that targets a square.
class CTallTestSpell final : public TTallArt<ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>> {
public:
    using TTallArt::TTallArt;
    int GetId() const override { return 4939; }
};

// One inner list per recorded call, holding its numbers: {{3}} is a single call for corner 3.
std::vector<std::vector<int>> Corners(CTestWorld& world, const char* call) {
    return world.Presenter().ValuesOf(call);
}

TEST(BoardCornerArt, TheCornerHoldsThePictureFromActivationToDeactivation) {
    CTestWorld world;
    TCountedRef<CEveryoneArt> spell(new CEveryoneArt(world.Red()));
    EXPECT_EQ(spell->GetCornerArt(1), "board_LR_test") << "whatever corner is asked";
    ASSERT_NE(CastSpell(spell.Get(), nullptr, 0) ? spell.Get() : nullptr, nullptr);
    EXPECT_EQ(Corners(world, "PushBoardArt"), (std::vector<std::vector<int>>{{3}}));
    EXPECT_TRUE(Corners(world, "PopBoardArt").empty());
    // Leaving play runs Deactivate, which pops the same corner that Activate pushed.
    spell->DispelFromTarget();
    EXPECT_EQ(Corners(world, "PopBoardArt"), (std::vector<std::vector<int>>{{3}}));
    // Giving up the reference runs the destructor. It pops only for a spell still in play, and
    // this one has left, so the count stays at one.
    spell = TCountedRef<CEveryoneArt>();
    EXPECT_EQ(world.Presenter().Count("PopBoardArt"), 1) << "out of play it pops nothing more";
}

TEST(BoardCornerArt, ASpellDestroyedInPlayStillTakesItsPictureAway) {
    CTestWorld world;
    {
        TCountedRef<CEveryoneArt> spell(new CEveryoneArt(world.Red()));
        spell->SetGame(&world.Game());
        // Activation is called directly instead of through a cast, so the in-play bit is added by
        // hand, keeping the other state bits. Without it the destructor would see a spell out of
        // play and pop nothing.
        spell->Activate();
        spell->SetState(spell->GetState() | kSpellInPlay);
        EXPECT_EQ(world.Presenter().Count("PushBoardArt"), 1);
    }
    // Counted after the block has released the spell. The world is declared outside it because the
    // destructor still needs the game's interface to pop the picture.
    EXPECT_EQ(world.Presenter().Count("PopBoardArt"), 1);
}

// Red's client: the opponent's side mask shows for blue's spell only, asked again at every push and pop.
TEST(BoardCornerArt, TheSideMaskIsAskedAgainstTheControllerOfTheMoment) {
    CTestWorld world;
    TCountedRef<COpponentArt> spell(new COpponentArt(world.Red()));
    spell->SetGame(&world.Game());
    // Red is the local player here, so mask 2 refuses red's own spell, and the push reports false
    // without reaching the interface.
    EXPECT_FALSE(spell->ShowsForSides(2));
    EXPECT_FALSE(spell->PushCornerArt(3, 2));
    spell->SetController(world.Blue());
    EXPECT_TRUE(spell->PushCornerArt(3, 2));
    // Back under red, the pop is refused just as the first push was. The picture pushed under blue
    // therefore stays, which gives one push and no pop.
    spell->SetController(world.Red());
    spell->PopCornerArt(3, 2);
    EXPECT_EQ(world.Presenter().Count("PushBoardArt"), 1);
    EXPECT_EQ(world.Presenter().Count("PopBoardArt"), 0);
    // The full mask is accepted before the controller is even asked.
    EXPECT_TRUE(spell->ShowsForSides(kArtSidesAll));
}

TEST(BoardCornerArt, ACardWithoutItsOwnArtShowsTheEmptyName) {
    CTestWorld world;
    // Never activated, so it can live on the stack and its destructor has no picture to pop.
    CPlainCornerSpell spell(world.Red());
    EXPECT_EQ(spell.GetCornerArt(2), "");
    EXPECT_EQ(spell.GetBoardArt(), "");
}

// One repaint more than the same spell without the layer.
TEST(TallArt, TheSquareIsRepaintedWhenTheSpellLeaves) {
    CTestWorld world;
    auto repaintsOnLeaving = [&world](CSpell* raw) {
        TCountedRef<CSpell> spell(raw);
        EXPECT_NE(CastSpellOnSquare(spell.Get(), world.Square(4, 4), nullptr, 0), nullptr);
        // Drops the repaints caused by the cast, so that only those of leaving are counted.
        world.Presenter().ClearCalls();
        spell->DispelFromTarget();
        return world.Presenter().Count("RepaintSquare");
    };
    // Leaving may repaint the square without the layer too, so the plain spell sets the baseline
    // and the layer must add exactly one. Both spells use the same square, one after the other.
    const int plain = repaintsOnLeaving(new CTestSquareSpell(world.Red(), 4940, nullptr));
    EXPECT_EQ(repaintsOnLeaving(new CTallTestSpell(world.Red())), plain + 1);
}

} // namespace
