// The mana rework of the next turn, the room check, the minion gatherer and the three small casts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/card_identity.h"
#include "kestrane/spells/_support/card_pools.h"
#include "kestrane/spells/_support/hel_mind_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/spell_types.h"

namespace {

// The answer scripted for ON_PLAN_RECRUIT_JOIN_GROUP that the join checks must take as a refusal;
// one member's spell giving it closes the whole group.
constexpr int kRefuseJoin = 4;

// Adds one Order to the income it is handed, and counts the calls.
class CMindBurstSpell final : public TBurstMana2<ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TBurstMana2::TBurstMana2;
    KS_CARD_IDENTITY(4971, "Mind burst")
    void BurstMana(CSpellCost& income) override {
        // The income comes by reference, so the caller's own cost object changes: an income of 2
        // Order leaves as 3.
        income.AddCost(kManaOrder, 1);
        ++calls;
    }
    // Tells a rework that was never asked for from one that had no effect.
    int calls = 0;
};

TEST(HelMindLayers, BurstManaReworksOnlyTheCastersIncomeAndLastsIntoTheNextTurn) {
    CTestWorld world;
    TCountedRef<CSpell> cast(CastSpell(new CMindBurstSpell(world.Red()), nullptr, 0));
    ASSERT_TRUE(cast);
    auto* burst = dynamic_cast<CMindBurstSpell*>(cast.Get());
    // The root ESpell is declared a manifestation, so the conjuration type reported here comes
    // from a layer stacked on it.
    EXPECT_EQ(burst->GetSpellType(), kSpellTypeConjuration);
    struct SCase {
        const char* who;
        CPlayer* player;
        int order;
    } cases[] = {{"the caster", world.Red(), 3}, {"the opponent", world.Blue(), 2}, {"nobody", nullptr, 2}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.who);
        CSpellCost income;
        income.AddCost(kManaOrder, 2);
        // The hook is called directly, so no turn has to pass. The null player comes with a valid
        // income, which must still stay at 2.
        burst->AlterMana2(c.player, &income);
        EXPECT_EQ(income.GetCost(kManaOrder), c.order);
    }
    // Three incomes went through the hook, but only the one whose player is the spell's controller
    // may reach BurstMana.
    EXPECT_EQ(burst->calls, 1);
}

// A group of the player with a spell on its first minion that answers the join event as scripted.
struct SJoinWorld {
    CTestWorld world;
    // MakeRefuse hands out the address of this one script, so all refusing minions of a world
    // share its answers.
    STestSpellScript refuse;
    SJoinWorld() { refuse.answers[ON_PLAN_RECRUIT_JOIN_GROUP] = kRefuseJoin; }
    // A gtest ASSERT needs a function that returns void, and on failure it leaves this helper
    // only, not the test that called it.
    void MakeRefuse(YDCreature* minion) { ASSERT_NE(CastTestHelper(minion, 4972, &refuse), nullptr); }
    // Casting on a minion is what gives the spell a group; the checks under test find the group
    // through the spell.
    CSpell* SpellOn(YDCreature* minion) {
        return CastSpellOnMinion(new CTestMinionSpell(world.Red(), 4973, nullptr), minion, nullptr, 0);
    }
};

TEST(HelMindLayers, CheckCanAddAsksTheTargetGroupForRoomAndConsent) {
    // Room and consent are varied one at a time: eight recruits fill a group, while three leave
    // room, so the third case can fail by the refusal alone.
    struct SCase {
        const char* name;
        int size;
        bool refuses;
        bool canAdd;
    } cases[] = {
        {"room", 3, false, true}, {"a full group", 8, false, false}, {"a refusing group", 3, true, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SJoinWorld w;
        CGroup* g = w.world.PlaceRecruits(0, {5, 5}, c.size);
        if (c.refuses)
            w.MakeRefuse(g->GetFirstMinion());
        TCountedRef<CSpell> spell(w.SpellOn(g->GetFirstMinion()));
        ASSERT_TRUE(spell);
        EXPECT_EQ(TCheckCanAdd<1>()(spell.Get(), nullptr), c.canAdd);
        // The check compares the group's answer with kExpected, so the 0 form is the exact
        // opposite: for a full group, false == false holds.
        EXPECT_EQ(TCheckCanAdd<0>()(spell.Get(), nullptr), !c.canAdd);
    }
    SJoinWorld w;
    // Made but never cast, so it has no target and the check falls back to its answer for a
    // missing group.
    TCountedRef<CSpell> loose(new CTestMinionSpell(w.world.Red(), 4973, nullptr));
    EXPECT_TRUE(TCheckCanAdd<1>()(loose.Get(), nullptr)) << "no target group yet";
}

// A snapshot in group order, the dead not filtered out. Taken before a kill, it keeps the indices
// that the later expectations use.
std::vector<YDCreature*> MindMinions(CGroup* g) {
    std::vector<YDCreature*> out;
    for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
        out.push_back(m);
    return out;
}

using CMindGatherer = TGatherMinions<SGroupCanReplaceRecruit, SCanJoinMember>;

// A new gatherer for each call, because ApplyToSquare appends to its candidates and never clears
// them; a reused one would still hold the minions of the square before.
std::vector<YDCreature*> GatheredAt(CSpell* spell, CSquare* square) {
    CMindGatherer gatherer(spell);
    gatherer.ApplyToSquare(square);
    return gatherer.GetCandidates().minions;
}

TEST(HelMindLayers, GatherMinionsTakesLivingMinionsOfConsentingGroups) {
    SJoinWorld w;
    CGroup* own = w.world.PlaceRecruits(0, {2, 2}, 2);
    // Two groups are asked in this test: the spell's own group through SCanJoinMember, and the
    // group on the searched square through SGroupCanReplaceRecruit.
    TCountedRef<CSpell> spell(w.SpellOn(own->GetFirstMinion()));
    CGroup* other = w.world.PlaceGroup(1, {5, 5}, {Swordsman(), Archer(), Monster(2, 10)});
    std::vector<YDCreature*> minions = MindMinions(other);
    EXPECT_EQ(GatheredAt(spell.Get(), other->GetSquare()), minions) << "every living minion, monsters too";
    EXPECT_TRUE(GatheredAt(spell.Get(), w.world.Square(8, 8)).empty()) << "no group";

    minions[1]->Kick(nullptr, nullptr, 3);
    EXPECT_EQ(GatheredAt(spell.Get(), other->GetSquare()),
              (std::vector<YDCreature*>{minions[0], minions[2]}));

    // The refusal now sits in the searched group, so the group check fails and ApplyToSquare
    // returns before it looks at a single minion, although two still live.
    w.MakeRefuse(minions[0]);
    EXPECT_TRUE(GatheredAt(spell.Get(), other->GetSquare()).empty()) << "the group refuses recruits";
}

TEST(HelMindLayers, CanJoinMemberAsksTheSpellsGroupAndEachMember) {
    SJoinWorld w;
    CGroup* own = w.world.PlaceRecruits(0, {2, 2}, 3);
    TCountedRef<CSpell> spell(w.SpellOn(own->GetFirstMinion()));
    YDCreature* stranger = w.world.PlaceRecruits(1, {5, 5}, 1)->GetFirstMinion();
    EXPECT_TRUE(SCanJoinMember()(spell.Get(), stranger));
    // The refusing spell is on the third of three members, so a walk that stopped at the first
    // consenting member would wrongly accept the stranger.
    w.MakeRefuse(MindMinions(own)[2]);
    EXPECT_FALSE(SCanJoinMember()(spell.Get(), stranger)) << "the last member refuses";

    TCountedRef<CSpell> loose(new CTestMinionSpell(w.world.Red(), 4973, nullptr));
    EXPECT_TRUE(SCanJoinMember()(loose.Get(), stranger)) << "a spell without a group";
}

TEST(HelMindLayers, TheSmallCastsMarkTheSpellBeforeItIsCast) {
    CTestWorld world;
    CGroup* g = world.PlaceRecruits(0, {5, 5}, 1);
    // The card mark is cleared before the cast, and the expectations below show that it is still
    // cleared once the spell lies on its square.
    TCountedRef<CSpell> onSquare(CastOnSquareWithoutCard(new CTestSquareSpell(world.Red(), 4974, nullptr),
                                                         world.Square(3, 3), nullptr));
    ASSERT_TRUE(onSquare);
    EXPECT_FALSE(onSquare->HasCard());
    EXPECT_EQ(onSquare->GetSquare(), world.Square(3, 3));

    std::string error;
    // The borrowed cost is read from the card manager, so the set data must be loaded before
    // CastOnMinionAsCard runs.
    ASSERT_TRUE(world.LoadCardSetData(&error)) << error;
    const int borrowed = 134; // a card of the first set with a cost of four
    TCountedRef<CSpell> asCard(
        CastOnMinionAsCard(new CTestMinionSpell(world.Red(), 4975, nullptr), g->GetFirstMinion(), borrowed));
    ASSERT_TRUE(asCard);
    EXPECT_EQ(asCard->GetArtId(), borrowed);
    EXPECT_TRUE(asCard->GetCost().Equals(GetCardManager().GetSpellCost(borrowed)));
    // A fixed total next to the comparison above, which would also pass if both costs were empty.
    EXPECT_EQ(asCard->GetCost().GetTotal(), 4);
    EXPECT_EQ(asCard->GetCreature(), g->GetFirstMinion());

    CTestWorldSpell* child = new CTestWorldSpell(world.Red(), 4976, nullptr);
    // The cast flags are 0, so the forced state checked below is not something the caller asked
    // for.
    TCountedRef<CSpell> cast(CastChildSpell(child, onSquare.Get(), 0));
    ASSERT_TRUE(cast);
    EXPECT_TRUE(cast->IsForced()) << "a mother's child is cast without asking the targets";
}

// A pool may name cards whose set has no classes yet: they are never drawn, and a pool of nothing else
// draws nothing.
TEST(HelMindLayers, PickCreatableCardSkipsCardsWithoutACreator) {
    CTestWorld world;
    SSpellRegistryScope registry;
    // Being constexpr, the id can be used inside the creator lambda without a capture.
    constexpr int kMade = 1090;
    constexpr int kNotMade = 1089;
    RegisterSpellCreator(
        kMade, [](CPlayer* owner) -> CSpell* { return new CTestWorldSpell(owner, kMade, nullptr); });
    CGameContext& game = world.Game();
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        game.SeedRandom(seed);
        // The pool names the uncreatable card twice and the creatable one once. Filtering leaves a
        // list of one, so the index drawn is 0 whatever the seed; a draw over the whole pool would
        // often hit kNotMade.
        EXPECT_EQ(PickCreatableCard(game, CardPool{kNotMade, kMade, kNotMade}), kMade);
    }
    game.SeedRandom(5);
    // Records the first value after seed 5. With the same seed set again, the final draw can
    // repeat it only if the two empty picks took nothing from the generator.
    const int next = RandomIndex(game, 1000);
    game.SeedRandom(5);
    EXPECT_EQ(PickCreatableCard(game, CardPool{kNotMade}), 0);
    EXPECT_EQ(PickCreatableCard(game, CardPool{}), 0);
    EXPECT_EQ(RandomIndex(game, 1000), next) << "nothing to choose from, nothing drawn";
}

} // namespace
