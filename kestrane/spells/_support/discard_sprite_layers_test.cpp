// The refusal or explicit permission of discards on each client, the copied monster picture across the
// phases of a turn, and the state and conjunction checks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/card_identity.h"
#include "kestrane/spells/_support/discard_sprite_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/walk.h"

namespace {

// Has a fixed name, so a refusal can be recognised by its reason.
template <int kWhom> class CDiscardWarden final : public TAllowDiscard<kWhom, CTestWorldSpell> {
public:
    using TAllowDiscard<kWhom, CTestWorldSpell>::TAllowDiscard;
    std::string GetName() const override { return "Warden"; }
};

// The combined answer of all spells asked, with the reasons in the order they were added. It
// starts neutral, which is also the result when no spell has an opinion.
struct SWardenDiscardAnswer {
    int answer = kWalkNeutral;
    std::vector<std::string> reasons;
};

// What the spells of every player answer to a discard, combined as the asking side combines them.
SWardenDiscardAnswer AskWardenDiscard(CTestWorld& world) {
    // The card being discarded is only a subject for the question: it is never cast, and the
    // counted reference keeps it alive through all three rounds.
    TCountedRef<CSpell> card(new CTestSquareSpell(world.Red(), 4950, nullptr));
    SWardenDiscardAnswer out;
    // Red, blue and neutral are asked in turn, so the warden is found whichever player's list
    // holds it.
    for (int i = 0; i < 3; ++i)
        CombineWalkInto(out.answer,
                        world.Player(i)->RaiseSpellListEvent(ON_ALLOW_DISCARD, card.Get(), &out.reasons));
    return out;
}

// Red always controls the warden, and only the local player changes. For kWhom 6, which is 2 and 4
// together, red as local player is relation 1 and shares no bit, so the discard is refused; with
// blue local, red is the opponent, relation 2, and it is allowed without a reason.
TEST(DiscardSpriteLayers, DiscardsAreRefusedOrAllowedByTheClient) {
    struct SCase {
        const char* name;
        int whom;
        bool localIsRed;
        int answer;
        std::vector<std::string> reasons;
    } cases[] = {
        {"nobody, the controller's client", 0, true, kWalkRefuse, {"Warden"}},
        {"nobody, the opponent's client", 0, false, kWalkRefuse, {"Warden"}},
        {"opponent or neutral, the controller's client", 6, true, kWalkRefuse, {"Warden"}},
        {"opponent or neutral, the opponent's client", 6, false, kWalkAllow, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestWorld world(c.localIsRed);
        // kWhom is a template parameter, so the table's value has to pick between two classes. The
        // cast gives both branches one pointer type.
        CSpell* warden = c.whom == 0 ? static_cast<CSpell*>(new CDiscardWarden<0>(world.Red(), 4951, nullptr))
                                     : new CDiscardWarden<6>(world.Red(), 4951, nullptr);
        TCountedRef<CSpell> held(CastSpell(warden, nullptr, 0));
        ASSERT_TRUE(held);
        const SWardenDiscardAnswer got = AskWardenDiscard(world);
        EXPECT_EQ(got.answer, c.answer);
        EXPECT_EQ(got.reasons, c.reasons);
        // The reference still holds the spell after this, so the neutral answer comes from
        // dispelling it and not from its deletion.
        held->Dispel();
        EXPECT_EQ(AskWardenDiscard(world).answer, kWalkNeutral) << "gone with the spell";
    }
}

// A refusal from below passes unchanged, without the warden's name.
TEST(DiscardSpriteLayers, AnObjectionFromBelowStands) {
    // With blue as the local player this warden would allow the discard, so a refusal can only be
    // the one returned from below.
    CTestWorld world(false);
    STestSpellScript script;
    // The script makes the layer under the warden answer first. That answer is below neutral, so
    // OnAllowDiscard returns it before it looks at the client.
    script.answers[ON_ALLOW_DISCARD] = kWalkStrongRefuse;
    TCountedRef<CSpell> held(CastSpell(new CDiscardWarden<6>(world.Red(), 4951, &script), nullptr, 0));
    ASSERT_TRUE(held);
    const SWardenDiscardAnswer got = AskWardenDiscard(world);
    EXPECT_EQ(got.answer, kWalkStrongRefuse);
    EXPECT_EQ(got.reasons, (std::vector<std::string>{"kept by 4951"}));
}

// Leaves the picture and phase hooks as the layer defines them.
class CSpriteCopier final
    : public TCopiesSprite<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>> {
public:
    using TCopiesSprite::TCopiesSprite;
    int GetId() const override { return 4952; }
};

// Starts from a picture that stands for the group's own. If the copier gives no art name, that
// text comes back unchanged, which is how the test sees that no copy is shown.
std::string CopiedGroupPicture(YDCreature* m) {
    std::string picture = "nations\\own";
    m->RaiseEventWithText(ALTER_GROUP_BMP_STRING, &picture);
    return picture;
}

// A card whose sprite copies another's shows its copy outside movement only; another card always.
TEST(DiscardSpriteLayers, TheCopiedPictureFollowsThePhases) {
    struct SCase {
        int copied;
        const char* duringMovement;
        const char* duringCombat;
        int refreshes;
    } cases[] = {
        {565, "nations\\own", "monsters\\565\\565", 2},
        {606, "monsters\\606\\606", "monsters\\606\\606", 0},
        {0, "monsters\\0\\0", "monsters\\0\\0", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.copied);
        CTestWorld world;
        YDCreature* m = world.PlaceGroup(2, {5, 5}, {Monster(2, 10)})->GetFirstMinion();
        auto* copier = new CSpriteCopier(world.Neutral());
        copier->SetCopiedId(c.copied);
        TCountedRef<CSpell> held(CastSpellOnMinion(copier, m, nullptr, 0));
        ASSERT_TRUE(held);
        EXPECT_EQ(CopiedGroupPicture(m), c.duringCombat) << "before the first movement";
        // Drops what placing the group and casting the spell presented, leaving only the refreshes
        // of the two phases.
        world.Presenter().ClearCalls();
        for (int i = 0; i < 3; ++i)
            world.Player(i)->RaiseEvent(ON_PRE_MOVE_PHASE);
        EXPECT_TRUE(copier->IsMoving());
        EXPECT_EQ(CopiedGroupPicture(m), c.duringMovement);
        // The copier must not influence the phase, so its answer stays neutral for every player.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(world.Player(i)->RaiseEvent(ON_PRE_COMBAT_PHASE), kWalkNeutral);
        EXPECT_FALSE(copier->IsMoving());
        EXPECT_EQ(CopiedGroupPicture(m), c.duringCombat);
        EXPECT_EQ(world.Presenter().Count("UpdateGroupSprite"), c.refreshes);
        // The last value holds the refresh flags, 2, 4 and 8 together, which is 14. For the cards
        // without a refresh the loop has nothing to check.
        for (const std::vector<int>& values : world.Presenter().ValuesOf("UpdateGroupSprite"))
            EXPECT_EQ(values.back(), 14);
    }
}

// The counter is static because TCheckAnd makes a fresh functor for each question, and a count
// kept in the object would be lost.
struct SPassingCheckForAnd {
    static inline int calls = 0;
    bool operator()(CSpell*, CSpellTarget*) const {
        ++calls;
        return true;
    }
};
struct SFailingCheckForAnd {
    bool operator()(CSpell*, CSpellTarget*) const { return false; }
};

TEST(DiscardSpriteLayers, StateAndConjunctionChecks) {
    CTestWorld world;
    TCountedRef<CSpell> spell(new CTestWorldSpell(world.Red(), 4953, nullptr));
    const struct {
        int state;
        bool held;
    } states[] = {{kSpellInHand, true},
                  {kSpellPlayed, true},
                  {kSpellBeingCast, true},
                  {kSpellInPlay, false},
                  {kSpellDispelled, false}};
    for (const auto& s : states) {
        spell->SetState(s.state);
        // The mask 7 is 1, 2 and 4 together, so hand, played and being cast match, while in play
        // (8) and dispelled (16) share no bit with it.
        EXPECT_EQ(TCheckIsState<7>()(spell.Get(), nullptr), s.held) << s.state;
    }
    SPassingCheckForAnd::calls = 0;
    EXPECT_FALSE((TCheckAnd<SFailingCheckForAnd, SPassingCheckForAnd>()(spell.Get(), nullptr)));
    EXPECT_EQ(SPassingCheckForAnd::calls, 0) << "the second check is not asked";
    EXPECT_TRUE((TCheckAnd<SPassingCheckForAnd, SPassingCheckForAnd>()(spell.Get(), nullptr)));
    EXPECT_FALSE((TCheckAnd<SPassingCheckForAnd, SFailingCheckForAnd>()(spell.Get(), nullptr)));
    // Three calls since the reset: none when the failing check came first, two when both passed,
    // and one when the passing check came before the failing one.
    EXPECT_EQ(SPassingCheckForAnd::calls, 3);
}

} // namespace
