// The mana functors and spell tests one by one, and the random countdown on a small chain made for the
// test: what they add, for which kinds, and when the countdown fires.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/player.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/life_layers.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"

namespace {

using HProbe = THelper<4902, 0, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>;

// A square spell with the quantity given.
CSpell* Probe(CTestWorld& world, int quantity) {
    // The spell is set up but not cast, so the functors read only its owner, game and quantity.
    auto* spell = new HProbe(world.Red());
    spell->SetGame(&world.Game());
    spell->SetQuantity(quantity);
    return spell;
}

// Starts from 10 rather than 0, so a functor that overwrote the amount instead of adding to it
// would show: adding 3 gives 13 and returns 3.
template <class Mana> std::pair<bool, int> Apply(const CSpell* spell, int kind) {
    int amount = 10;
    const bool answered = Mana()(amount, kind, spell);
    return {answered, amount - 10};
}

TEST(ManaFunctors, AmountsAndKinds) {
    CTestWorld world;
    world.Red()->SetHouse(kHouseJustice); // Order and Mystery, Order first
    TCountedRef<CSpell> three(Probe(world, 3));
    TCountedRef<CSpell> none(Probe(world, 0));
    using R = std::pair<bool, int>;
    // With 0 as its number the functor adds the spell's quantity, 3 here. The next line shows that
    // a matching kind is answered with true even when the quantity is 0 and nothing is added.
    EXPECT_EQ((Apply<TOneMana<0, kManaMystery>>(three.Get(), kManaMystery)), R(true, 3));
    EXPECT_EQ((Apply<TOneMana<0, kManaMystery>>(none.Get(), kManaMystery)), R(true, 0));
    EXPECT_EQ((Apply<TOneMana<0, kManaMystery>>(three.Get(), kManaClarity)), R(false, 0));
    EXPECT_EQ((Apply<TOneMana<2, kManaOrder>>(three.Get(), kManaStrife)), R(false, 0));
    // A number other than 0 is added as it stands: 2, although the quantity is 3.
    EXPECT_EQ((Apply<TOneMana<2, kManaOrder>>(three.Get(), kManaOrder)), R(true, 2));
    // The house of the spell's controller: Justice.
    EXPECT_EQ((Apply<TPrimaryMana<3, kOwnHouse>>(three.Get(), kManaOrder)), R(true, 3));
    EXPECT_EQ((Apply<TPrimaryMana<3, kOwnHouse>>(three.Get(), kManaMystery)), R(false, 0));
    // The house functor answers for the second kind of the house too, which the primary one has
    // just refused.
    EXPECT_EQ((Apply<THouseMana<3, kOwnHouse>>(three.Get(), kManaMystery)), R(true, 3));
    // A fixed house: Mind, Will first.
    EXPECT_EQ((Apply<TPrimaryMana<1, kHouseMindBit>>(three.Get(), kManaWill)), R(true, 1));
    EXPECT_EQ((Apply<TPrimaryMana<1, kHouseMindBit>>(three.Get(), kManaClarity)), R(false, 0));
}

// The spell tests, and the conditional functors that ask them first.
TEST(ManaFunctors, SpellTestsGateTheAmount) {
    CTestWorld world;
    world.Red()->SetHouse(kHouseJustice);
    TCountedRef<CSpell> spell(Probe(world, 0));
    struct SCase {
        int remaining;
        bool eq1, leq0;
    } cases[] = {{-1, false, true}, {0, false, true}, {1, true, false}, {2, false, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.remaining);
        spell->SetRemainingTurns(c.remaining);
        EXPECT_EQ(TSpDur_eq<1>()(spell.Get()), c.eq1);
        EXPECT_EQ(TSpDur_leq<0>()(spell.Get()), c.leq0);
        EXPECT_EQ((TCheckSpell<TSpDur_leq<0>>()(spell.Get(), nullptr)), c.leq0);
        // Only the added amount is compared, so the functor's answer when its spell test fails is
        // left open.
        EXPECT_EQ((Apply<THouseManaIf<3, kOwnHouse, TCheckSpell<TSpDur_eq<1>>>>(spell.Get(), 8).second),
                  c.eq1 ? 3 : 0);
        EXPECT_EQ((Apply<TPrimaryManaIf<3, kOwnHouse, TCheckSpell<TSpDur_eq<1>>>>(spell.Get(), 1).second),
                  c.eq1 ? 3 : 0);
        // The spell test does not replace the kind test: even with 1 turn remaining, kind 8 adds
        // nothing here.
        EXPECT_EQ((Apply<TPrimaryManaIf<3, kOwnHouse, TCheckSpell<TSpDur_eq<1>>>>(spell.Get(), 8).second), 0);
    }
}

// A countdown that redraws fires every 2 to 6 turns without end; one that does not redraw fires once and
// then runs below 0.
template <bool kRedraw>
class HCountdown final
    : public THelper<4903, 0, TVariadic<2, 6, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>> {
public:
    using Base = THelper<4903, 0, TVariadic<2, 6, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>;
    HCountdown(CPlayer* owner, std::vector<int>* fired) : Base(owner), m_fired(fired) {}
    bool OnCountdownExpired() override {
        // Fire sets m_turn before each event, so the list holds the turns on which the countdown
        // ran out.
        m_fired->push_back(m_turn);
        return kRedraw;
    }
    int m_turn = 0;

private:
    std::vector<int>* m_fired;
};

template <bool kRedraw> std::vector<int> Fire(CTestWorld& world, int turns, std::vector<int>* countdowns) {
    std::vector<int> fired;
    auto* spell = new HCountdown<kRedraw>(world.Red(), &fired);
    TCountedRef<CSpell> keep(CastSpellOnSquare(spell, world.Square(5, 5), nullptr, 0));
    EXPECT_TRUE(keep);
    for (int turn = 1; turn <= turns; ++turn) {
        spell->m_turn = turn;
        // Each event raised on the owner moves the countdown one step, and its value is read
        // afterwards, so turn t is stored at index t - 1.
        world.Red()->RaiseEvent(ON_COMMENCE_PHASE);
        countdowns->push_back(spell->GetCountdown());
    }
    return fired;
}

TEST(LifeLayers, VariadicCountdown) {
    for (uint32_t seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        CTestWorld world;
        world.Game().SeedRandom(seed);
        std::vector<int> countdowns;
        const std::vector<int> fired = Fire<true>(world, 40, &countdowns);
        // Gaps of at most 6 put the sixth firing no later than turn 36, within the 40 turns
        // played.
        ASSERT_GE(fired.size(), 6u);
        // Starting at 0 holds the first firing to the same 2 to 6 turns, counted from the cast.
        int last = 0;
        for (int turn : fired) {
            EXPECT_GE(turn - last, 2);
            EXPECT_LE(turn - last, 6);
            last = turn;
        }
    }
    CTestWorld world;
    std::vector<int> countdowns;
    // Ten turns outlast the longest countdown of 6, leaving at least four in which a second firing
    // would show.
    const std::vector<int> fired = Fire<false>(world, 10, &countdowns);
    ASSERT_EQ(fired.size(), 1u);
    // Index fired[0] is the turn after the firing. If it fires on turn 4, index 4 holds turn 5
    // with -1, and the last entry, turn 10, holds 4 - 10 = -6.
    EXPECT_EQ(countdowns[static_cast<size_t>(fired[0])], -1);
    EXPECT_EQ(countdowns.back(), fired[0] - 10);
}

} // namespace
