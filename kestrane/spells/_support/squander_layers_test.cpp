// Squandered spells answered once each, and a spell's card shuffled back into its controller's deck.
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_support/squander_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

constexpr int kSquanderWatch = 4970;

class CSquanderWatch final
    : public TInsertsCardRandom<TPostSquanderOnce<ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>> {
public:
    using TInsertsCardRandom::TInsertsCardRandom;
    int GetId() const override { return kSquanderWatch; }
    void OnPostSquanderOnce(CSpell* spell) override { answered.push_back(spell->GetSpellId()); }
    std::vector<int> answered;
};

struct SquanderLayers : ::testing::Test {
    CTestWorld world;
    TCountedRef<CSquanderWatch> watch;

    void SetUp() override {
        auto* w = new CSquanderWatch(world.Red());
        watch = w;
        ASSERT_NE(CastSpell(w, nullptr, 0), nullptr);
    }
    // A squandered spell as the kernel leaves it: numbered, executed with the flags.
    TCountedRef<CSpell> Squandered(int id, unsigned flags, int player = 0) {
        TCountedRef<CSpell> s(new CTestMinionSpell(world.Player(player), id, nullptr));
        s->SetCastFlags(static_cast<int>(flags));
        s->SetGame(&world.Game());
        s->EnsureInstanceIndex();
        return s;
    }
    void Squander(CSpell* s) { world.Kernel().GetWorldTarget()->RaiseEventWithSpell(ON_POST_SQUANDER, s); }
};

// Once per spell played from a hand, however often its event comes in a row (a group of three hands it on
// three times); forced casts and member executions never; a spell comes back after another one.
TEST_F(SquanderLayers, EachSquanderedSpellPlayedFromAHandIsAnsweredOnce) {
    TCountedRef<CSpell> first = Squandered(11, 0);
    TCountedRef<CSpell> second = Squandered(12, 0);
    TCountedRef<CSpell> forced = Squandered(13, kCastForced);
    TCountedRef<CSpell> member = Squandered(14, kCastSpreadCopy | kCastFirstCopy);
    TCountedRef<CSpell> later = Squandered(15, kCastSpreadCopy);
    CGroup* three = world.PlaceRecruits(1, {5, 5}, 3);

    ASSERT_TRUE(watch->IsInPlay());
    three->RaiseEventWithSpell(ON_POST_SQUANDER, first.Get());
    Squander(first.Get());
    EXPECT_EQ(watch->answered, (std::vector<int>{11}));
    for (CSpell* ignored : {forced.Get(), member.Get(), later.Get()})
        Squander(ignored);
    EXPECT_EQ(watch->answered, (std::vector<int>{11})) << "forced and member executions are passed over";
    Squander(second.Get());
    Squander(first.Get());
    EXPECT_EQ(watch->answered, (std::vector<int>{11, 12, 11}));
    Squander(nullptr);
    EXPECT_EQ(watch->answered.size(), 3u);
}

// The card goes into its controller's deck on that player's client only; both clients draw one position
// and stay in step. A spell without a card draws nothing.
TEST(SquanderLayersDeck, InsertCardDrawsOnBothClientsAndInsertsOnTheOwnersOnly) {
    std::vector<int> nextDraws;
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed);
        CTestWorld world(localIsRed);
        TCountedRef<CSquanderWatch> watch(new CSquanderWatch(world.Red()));
        TCountedRef<CSpell> reds(new CTestMinionSpell(world.Red(), 21, nullptr));
        TCountedRef<CSpell> blues(new CTestMinionSpell(world.Blue(), 22, nullptr));
        TCountedRef<CSpell> none(new CTestMinionSpell(world.Red(), 0, nullptr));
        const int before = world.Game().Random().GetRollCount();
        EXPECT_EQ(watch->InsertCard(reds.Get()), localIsRed);
        EXPECT_EQ(watch->InsertCard(blues.Get()), !localIsRed);
        EXPECT_FALSE(watch->InsertCard(none.Get()));
        EXPECT_FALSE(watch->InsertCard(nullptr));
        EXPECT_EQ(world.Game().Random().GetRollCount() - before, 2);
        EXPECT_EQ(PeekDeckCards(world.Kernel(), 5), (std::vector<int>{localIsRed ? 21 : 22}));
        nextDraws.push_back(RandomIndex(world.Game(), 1 << 30));
    }
    EXPECT_EQ(nextDraws[0], nextDraws[1]);
}

} // namespace
