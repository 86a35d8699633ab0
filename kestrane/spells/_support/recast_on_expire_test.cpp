// A countdown card that leaves a helper cast in its place when its turns run out.
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/player.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_support/recast_on_expire.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

constexpr int kRecastCard = 4940;
constexpr int kLastingHelper = 4941;
// No creator is registered for this id, so a recast of it has nothing to make.
constexpr int kUnknownHelper = 4942;

// The card is cast on the world, so unlike with SCopyGroup there is no group to hand on to the
// made spell.
struct SLeavesNothingBehind {
    void operator()(CSpell*, const CSpell*) const {}
};

template <int kId>
class CRecastCard : public TRecastOnExpire<kId, SLeavesNothingBehind, TZoomDup<1, 1>,
                                           TFinite2<3, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TRecastOnExpire<kId, SLeavesNothingBehind, TZoomDup<1, 1>,
                          TFinite2<3, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>::TRecastOnExpire;
    int GetId() const override { return kRecastCard; }
};

// What the made helpers answer to their requirement check; the creator cannot capture.
STestSpellScript g_lastingScript;

// The helper gets the address of the shared script, so a case sets the answer by writing to
// g_lastingScript before the card expires, when the helper is made.
CSpell* MakeLastingHelper(CPlayer* owner) {
    return new CTestWorldSpell(owner, kLastingHelper, &g_lastingScript);
}

struct RecastOnExpire : ::testing::Test {
    // Declared before the world, hence built first and destroyed last: the registry scope still
    // stands while the world is torn down.
    SSpellRegistryScope registry;
    CTestWorld world;

    void SetUp() override {
        // The script is global and the last case below leaves a refusal in it, which would
        // otherwise carry over into the next test.
        g_lastingScript = STestSpellScript{};
        RegisterHelperCreator(kLastingHelper, MakeLastingHelper);
    }
    void StartTurn() {
        for (int i = 0; i < 3; ++i)
            world.Player(i)->RaiseEvent(ON_COMMENCE_PHASE);
    }
    CSpellTarget* World() { return world.Kernel().GetWorldTarget(); }
    // Counts the nodes one by one, because FindSpell could not tell one helper from two.
    static int SpellsOn(const CSpellTarget* target, int id) {
        int n = 0;
        for (CSpellNode* node = target->GetFirstSpellNode(true); node; node = node->GetNext(true, true))
            n += node->GetSpell()->GetId() == id ? 1 : 0;
        return n;
    }
    // The first recorded value is compared as the spell id; a record without values is passed over
    // before values[0] is read.
    int Shown(int id) {
        int n = 0;
        for (const std::vector<int>& values : world.Presenter().ValuesOf("ShowSpellCard"))
            n += !values.empty() && values[0] == id ? 1 : 0;
        return n;
    }
    template <int kId> CSpell* Cast(unsigned flags = 0) {
        auto* card = new CRecastCard<kId>(world.Red());
        card->SetGame(&world.Game());
        return ExecuteThroughKernel(card, flags, nullptr);
    }
};

// Cast on turn t, the card is gone at the third turn start after, quietly; the helper is in play from
// then on, for the same controller, forced, and pops up once.
TEST_F(RecastOnExpire, TheHelperTakesTheCardsPlaceWhenItsLastTurnRunsOut) {
    // The reference keeps the card readable after its dispel, for IsDispelled() below.
    TCountedRef<CSpell> card(Cast<kLastingHelper>());
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->IsMirageProof());
    EXPECT_EQ(card->GetHelperId(), kLastingHelper);
    for (int turn = 1; turn <= 2; ++turn) {
        StartTurn();
        EXPECT_FALSE(card->IsDispelled()) << turn;
        EXPECT_EQ(World()->FindSpell(kLastingHelper), nullptr) << turn;
    }
    // The card may have popped up at its own cast, so only the difference across the last turn
    // counts.
    const int shownBefore = Shown(kRecastCard);
    StartTurn();
    EXPECT_TRUE(card->IsDispelled());
    CSpell* helper = World()->FindSpell(kLastingHelper);
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->GetController(), world.Red());
    EXPECT_TRUE(IsForcedCast(helper->GetCastFlags()));
    EXPECT_EQ(Shown(kLastingHelper), 1);
    EXPECT_EQ(Shown(kRecastCard), shownBefore) << "the expiring card does not pop up";
    // A fourth turn start: a second run of OnFiniteExpired() would put another helper on the
    // world.
    StartTurn();
    EXPECT_EQ(SpellsOn(World(), kLastingHelper), 1) << "one recast, once";
}

// No recast: dispelled early, a later member execution of a group spell, an unknown id, a refused helper.
TEST_F(RecastOnExpire, NothingIsRecastWhereTheCardCannotOrMayNot) {
    {
        SCOPED_TRACE("dispelled before its count ends");
        TCountedRef<CSpell> card(Cast<kLastingHelper>());
        ASSERT_TRUE(card);
        // One turn start before the dispel and two after reach the third, at which the card would
        // have expired.
        StartTurn();
        card->Dispel();
        StartTurn();
        StartTurn();
        EXPECT_EQ(World()->FindSpell(kLastingHelper), nullptr);
        EXPECT_EQ(Shown(kLastingHelper), 0);
    }
    {
        SCOPED_TRACE("a later member execution");
        // This flag makes Recast() return before its loop, yet the card still expires and is
        // dispelled.
        TCountedRef<CSpell> card(Cast<kLastingHelper>(kCastSpreadCopy));
        ASSERT_TRUE(card);
        StartTurn();
        StartTurn();
        StartTurn();
        EXPECT_TRUE(card->IsDispelled());
        EXPECT_EQ(World()->FindSpell(kLastingHelper), nullptr);
    }
    {
        SCOPED_TRACE("an id nobody registered");
        TCountedRef<CSpell> card(Cast<kUnknownHelper>());
        ASSERT_TRUE(card);
        StartTurn();
        StartTurn();
        StartTurn();
        EXPECT_TRUE(card->IsDispelled());
        EXPECT_EQ(Shown(kUnknownHelper), 0);
    }
    {
        SCOPED_TRACE("the world refuses the helper");
        // Set in the last block since it holds until the next SetUp(). RecastOne() shows a card
        // only for a cast that succeeded, so the refusal also keeps Shown() at 0.
        g_lastingScript.requirement = 4;
        TCountedRef<CSpell> card(Cast<kLastingHelper>());
        ASSERT_TRUE(card);
        StartTurn();
        StartTurn();
        StartTurn();
        EXPECT_TRUE(card->IsDispelled());
        EXPECT_EQ(World()->FindSpell(kLastingHelper), nullptr);
        EXPECT_EQ(Shown(kLastingHelper), 0);
    }
}

} // namespace
