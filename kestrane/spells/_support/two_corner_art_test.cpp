// Two corners of the board decorated by one spell while it takes effect.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/headless/headless_presenter.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/two_corner_art.h"
#include "kestrane/testing/test_world.h"

namespace {

// Each corner a stack of (owner, picture) showing its newest entry, as the board keeps them.
class CCornerStacks final : public CHeadlessPresenter {
public:
    void PushBoardArt(int corner, const void* owner, const std::string& name) override {
        stacks[corner].emplace_back(owner, name);
        ++pushes;
    }
    // Takes out the first entry of this owner wherever it lies in the stack, so a picture covered
    // by a newer one can leave without disturbing it.
    void PopBoardArt(int corner, const void* owner) override {
        auto& stack = stacks[corner];
        for (auto it = stack.begin(); it != stack.end(); ++it)
            if (it->first == owner) {
                stack.erase(it);
                break;
            }
        // Counts the call even when no entry matched, so a needless pop shows up here although the
        // stacks look unchanged.
        ++pops;
    }
    // The empty check is needed because back() on an empty vector is undefined; "" stands for an
    // undecorated corner.
    std::string Shown(int corner) { return stacks[corner].empty() ? "" : stacks[corner].back().second; }

    // Owners are only compared by address and never dereferenced, so an entry may name any object.
    std::map<int, std::vector<std::pair<const void*, std::string>>> stacks;
    int pushes = 0;
    int pops = 0;
};

template <int kSides>
class TTwoCornersTestSpell final
    : public TTwoBoardArt<2, kSides, 3, kSides, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>> {
public:
    using TTwoBoardArt<2, kSides, 3, kSides,
                       ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>::TTwoBoardArt;
    int GetId() const override { return 4946 + kSides; } // one id per audience, so both may be cast
    // The answer is a reference, so the names are static; a local string would be gone by the time
    // the caller read it.
    const std::string& GetCornerArt(int corner) override {
        static const std::string upper = "board_UR_test";
        static const std::string lower = "board_LR_test";
        return corner == 2 ? upper : lower;
    }
};
using CControllerArt = TTwoCornersTestSpell<1>;
using CEveryoneTwoArt = TTwoCornersTestSpell<kArtSidesAll>;

// Red is the local player.
struct STwoCornerWorld {
    CTestWorld world;
    CCornerStacks board;
    STwoCornerWorld() { world.Game().SetUI(&board); }
    // Members are destroyed in reverse order, the board before the world, so the game must be
    // pointed back at the world's own presenter first or it would keep a dangling one while the
    // world shuts down.
    ~STwoCornerWorld() { world.Game().SetUI(&world.Presenter()); }

    // The returned reference keeps the spell alive after it is dispelled, so a test can look at
    // leaving play and at destruction separately.
    template <class Spell> TCountedRef<Spell> Cast(int player) {
        TCountedRef<Spell> spell(new Spell(world.Player(player)));
        EXPECT_NE(CastSpell(spell.Get(), nullptr, 0), nullptr);
        return spell;
    }
};

TEST(TwoBoardArt, BothCornersShowTheirPicturesWhileTheSpellTakesEffect) {
    STwoCornerWorld w;
    TCountedRef<CControllerArt> spell = w.Cast<CControllerArt>(0);
    EXPECT_EQ(w.board.Shown(2), "board_UR_test");
    EXPECT_EQ(w.board.Shown(3), "board_LR_test");
    spell->DispelFromTarget();
    EXPECT_EQ(w.board.Shown(2), "");
    EXPECT_EQ(w.board.Shown(3), "");
    // Drops the test's hold on the spell; its destructor finds it out of play and skips the pops
    // that Deactivate already made.
    spell = TCountedRef<CControllerArt>();
    EXPECT_EQ(w.board.pops, 2) << "out of play, its destruction pops nothing more";
}

TEST(TwoBoardArt, TheOpponentsClientNeitherPushesNorPops) {
    STwoCornerWorld w;
    TCountedRef<CControllerArt> spell = w.Cast<CControllerArt>(1);
    EXPECT_EQ(w.board.pushes, 0);
    spell->DispelFromTarget();
    // Checked on the call count, since a pop without a push would leave the stacks just as empty.
    EXPECT_EQ(w.board.pops, 0);
}

TEST(TwoBoardArt, ASpellDestroyedInPlayTakesBothPicturesAway) {
    STwoCornerWorld w;
    {
        TCountedRef<CControllerArt> spell(new CControllerArt(w.world.Red()));
        spell->SetGame(&w.world.Game());
        spell->Activate();
        // Activated by hand and not cast, the spell needs this flag for its destructor to pop; the
        // end of the block then destroys it without a Deactivate.
        spell->SetState(spell->GetState() | kSpellInPlay);
        EXPECT_EQ(w.board.pushes, 2);
    }
    EXPECT_EQ(w.board.pops, 2);
    EXPECT_EQ(w.board.Shown(2), "");
    EXPECT_EQ(w.board.Shown(3), "");
}

TEST(TwoBoardArt, LeavingRemovesOnlyItsOwnEntryUnderANewerPicture) {
    STwoCornerWorld w;
    TCountedRef<CControllerArt> older = w.Cast<CControllerArt>(0);
    // The address of w serves as an owner that is neither of the two spells.
    w.board.PushBoardArt(2, &w, "board_UR_other");
    TCountedRef<CEveryoneTwoArt> newer = w.Cast<CEveryoneTwoArt>(1);
    older->DispelFromTarget();
    // Corner 2 held older, other, newer; with the older gone, the foreign picture is in front and
    // the newer spell's at the back.
    EXPECT_EQ(w.board.stacks[2].size(), 2u);
    EXPECT_EQ(w.board.stacks[2].front().second, "board_UR_other");
    EXPECT_EQ(w.board.stacks[2].back().first, static_cast<const void*>(newer.Get()));
    newer->DispelFromTarget();
    EXPECT_EQ(w.board.Shown(2), "board_UR_other");
    EXPECT_EQ(w.board.Shown(3), "");
}

} // namespace
