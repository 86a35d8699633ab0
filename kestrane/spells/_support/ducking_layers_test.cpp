// A minion that ducks the first attack of each combat round, and spells that end at the first enemy hit.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/ducking_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/walk.h"

namespace {

// Below the ducking: refuses every would-be hit while told to.
template <class Chain> class TDuckTestRefusal : public Chain {
public:
    using Chain::Chain;
    // Sits in the chain under TAlwaysDucksN, which asks the chain first. A refusal given here
    // therefore arrives there as an answer below kWalkNeutral and is handed on before the count is
    // raised.
    WalkAnswerName OnAttackedWouldHit(YDCreature* attacker, YDCreature* defender) override {
        return refuse ? kWalkRefuse : Chain::OnAttackedWouldHit(attacker, defender);
    }
    bool refuse = false;
};

class CDuckOnce final
    : public TAlwaysDucksN<1,
                           TDuckTestRefusal<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>> {
public:
    using TAlwaysDucksN::TAlwaysDucksN;
    int GetId() const override { return 4941; }
};

class CDuckTwice final
    : public TAlwaysDucksN<2, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TAlwaysDucksN::TAlwaysDucksN;
    int GetId() const override { return 4942; }
};

class CStruckWithCard final
    : public TExpireWhenStruck<ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>> {
public:
    using TExpireWhenStruck::TExpireWhenStruck;
    int GetId() const override { return 4943; }
};

class CStruckQuietly final
    : public TExpireNzWhenStruck<ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>> {
public:
    using TExpireNzWhenStruck::TExpireNzWhenStruck;
    int GetId() const override { return 4944; }
};

// A red recruit attacked by a blue one, both of the same level.
struct SDuckingWorld {
    CTestWorld world;
    CGroup* red = world.PlaceRecruits(0, {5, 5}, 1);
    CGroup* blue = world.PlaceRecruits(1, {5, 6}, 1);
    YDCreature* defender = red->GetFirstMinion();
    YDCreature* attacker = blue->GetFirstMinion();

    template <class Spell> TCountedRef<Spell> OnDefender() {
        TCountedRef<Spell> spell(new Spell(world.Red()));
        // The caller gets a counted reference, so a test can still question the spell after it has
        // been dispelled from the minion. A failed cast is reported with EXPECT because ASSERT
        // works only in functions that return void.
        EXPECT_NE(CastSpellOnMinion(spell.Get(), defender, nullptr, 0), nullptr);
        return spell;
    }
    // Whether each of the attacks in a row hits.
    std::vector<bool> Attacks(int n) {
        std::vector<bool> hits;
        // The attacks must run one after the other, since each one that gets as far as the ducking
        // raises the spell's count and so changes the answer to the next.
        for (int i = 0; i < n; ++i)
            hits.push_back(attacker->AttackWillHit(defender));
        return hits;
    }
};

TEST(AlwaysDucksN, TheFirstAttacksOfEachRoundMissAndTheRestHit) {
    SDuckingWorld w;
    TCountedRef<CDuckOnce> once = w.OnDefender<CDuckOnce>();
    // With kN at 1 the counts are 1, 2 and 3: only 1 <= 1 is refused, so the first attack misses
    // and two hit. Counting goes on past the limit, which is why the next line reads 3 and not 1.
    EXPECT_EQ(w.Attacks(3), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(once->WouldHitsThisRound(), 3u);
    w.defender->BeginCombatRound(2);
    EXPECT_EQ(once->WouldHitsThisRound(), 0u);
    EXPECT_EQ(w.Attacks(2), (std::vector<bool>{false, true})) << "a new round ducks again";

    // The first spell has to go before the second is tried; with both on the minion, a miss could
    // come from either one and the limit of 2 would not be tested alone.
    once->DispelFromTarget();
    TCountedRef<CDuckTwice> twice = w.OnDefender<CDuckTwice>();
    w.defender->BeginCombatRound(3);
    EXPECT_EQ(w.Attacks(3), (std::vector<bool>{false, false, true}));
}

TEST(AlwaysDucksN, ARefusalBelowStandsAndUsesUpNoDuck) {
    SDuckingWorld w;
    TCountedRef<CDuckOnce> once = w.OnDefender<CDuckOnce>();
    once->refuse = true;
    // The hook is called directly because a plain miss would not tell a refusal from below from a
    // duck. Here the count stays 0; the next call, with the refusal off, counts 1 and ducks, and
    // the last counts 2 and lets the hit through.
    EXPECT_EQ(once->OnAttackedWouldHit(w.attacker, w.defender), kWalkRefuse);
    EXPECT_EQ(once->WouldHitsThisRound(), 0u);
    once->refuse = false;
    EXPECT_EQ(once->OnAttackedWouldHit(w.attacker, w.defender), kWalkRefuse) << "the duck is still there";
    EXPECT_EQ(once->OnAttackedWouldHit(w.attacker, w.defender), kWalkNeutral);
}

// The attacker's own refusal (event 34) comes first: the defender's count never hears of that attack.
TEST(AlwaysDucksN, AnAttackTheAttackerAlreadyMissesIsNotCounted) {
    SDuckingWorld w;
    TCountedRef<CDuckOnce> once = w.OnDefender<CDuckOnce>();
    STestSpellScript script;
    script.answers[34] = kWalkRefuse;
    TCountedRef<CTestMinionSpell> clumsy(new CTestMinionSpell(w.world.Blue(), 4945, &script));
    ASSERT_NE(CastSpellOnMinion(clumsy.Get(), w.attacker, nullptr, 0), nullptr);
    EXPECT_EQ(w.Attacks(2), (std::vector<bool>{false, false}));
    EXPECT_EQ(once->WouldHitsThisRound(), 0u);
    // With the attacker's spell gone the count starts from 0, so the one duck is still there for
    // the next attack and the second hits.
    clumsy->DispelFromTarget();
    EXPECT_EQ(w.Attacks(2), (std::vector<bool>{false, true}));
}

TEST(ExpireWhenStruck, TheFirstEnemyHitEndsTheSpellWithOrWithoutItsCard) {
    struct SCase {
        const char* what;
        bool quiet;
        bool hasCard;
        int cardsShown;
    };
    // The last row keeps the card on the spell, so the zero must come from ShowsCardOnExpiry and
    // not from the lack of a card.
    const SCase cases[] = {
        {"with its card", false, true, 1},
        {"a spell without a card shows none", false, false, 0},
        {"the quiet form never shows it", true, true, 0},
    };
    for (const SCase& c : cases) {
        SDuckingWorld w;
        // Both arms are wrapped as TCountedRef<CSpell> because the conditional needs one common
        // type. The reference also keeps the spell alive for the checks made after it has expired.
        TCountedRef<CSpell> spell = c.quiet ? TCountedRef<CSpell>(w.OnDefender<CStruckQuietly>().Get())
                                            : TCountedRef<CSpell>(w.OnDefender<CStruckWithCard>().Get());
        spell->SetHasCard(c.hasCard);
        w.world.Presenter().ClearCalls();
        w.defender->Ding(nullptr, nullptr, 1, 0);
        EXPECT_TRUE(spell->IsInPlay()) << c.what << ": damage without an enemy is no blow";
        w.defender->TakeDamage_(w.attacker, 1, 0);
        EXPECT_FALSE(spell->IsInPlay()) << c.what;
        EXPECT_TRUE(spell->IsDispelled()) << c.what;
        EXPECT_EQ(w.defender->FindSpell(spell->GetId()), nullptr) << c.what;
        EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), c.cardsShown) << c.what;
        // The spell has left the minion by now, so another hit must not reach it and show the card
        // again.
        w.defender->TakeDamage_(w.attacker, 1, 0);
        EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), c.cardsShown) << c.what << ": the second hit";
    }
}

} // namespace
