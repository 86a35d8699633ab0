// The policy layers one by one: finite duration, stat alterations, combat timing and withdrawal, and the
// single-hook layers, each on a small chain made for the test.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/alter_quantity.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

// A finite square spell that records its last calls; stays in play when told so.
template <int kTurns>
class CFiniteProbe
    : public THelper<4901, 0, TFinite2<kTurns, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>> {
public:
    using Base = THelper<4901, 0, TFinite2<kTurns, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>;
    // The log is borrowed, and the hooks write through it without a null check, so it must be
    // valid at each turn start the spell still sees.
    CFiniteProbe(CPlayer* owner, std::vector<std::string>* log) : Base(owner), m_log(log) {}
    // Runs after the count has been lowered: a spell built with 3 turns logs "tick 2" at its first
    // turn start.
    void OnFiniteTick() override { m_log->push_back("tick " + std::to_string(this->GetRemainingTurns())); }
    // Answering false keeps the spell in play at 0, and the countdown then goes on into negative
    // numbers.
    bool DispelsWhenDone() override { return m_dispels; }
    // Records whether the spell was already dispelled when this hook ran, as "1" or "0". With
    // m_dispels left true it logs "expired 1", so the dispel comes before the hook.
    void OnFiniteExpired() override { m_log->push_back("expired " + std::to_string(this->IsDispelled())); }
    bool m_dispels = true;

private:
    std::vector<std::string>* m_log;
};

using CLevelUp =
    THelper<4902, 0,
            TAlterFixed<16, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>;
using CLevelUpToo =
    THelper<4903, 0,
            TAlterFixed<16, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>;
using CNoAttacks =
    THelper<4904, 0,
            TAlterFixed<4, -1000, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>;
using CSquareLevelUp =
    THelper<4905, 0, TAlterFixed<16, 1, TAlterRoot<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>>;
using CDisarmed = THelper<
    4906, 0,
    TAlterFixed<
        1, -1000,
        TAlterFixed<2, -1000,
                    TAlterFixed<4, -1000,
                                TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>>>;
// A positive kRound names the round itself; -1 stands for the round in which the minion first
// strikes, which is 1 for an archer and 2 for a swordsman.
template <int kRound>
using CNoAttacksInRound = THelper<
    4907, 0,
    TAlterRound<4, -1000, kRound, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>;
using CCounted =
    THelper<4908, 0, THasQuantity<ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetMinion>>>;
using CWithdrawsFrom3 =
    THelper<4909, 0, TWithdrawInRound<3, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>;
using CWalker17 = THelper<
    4910, 0,
    TTerrainWalk<kWalkDesert | kWalkFlame, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>;
using CSquareSwims =
    THelper<4911, 0, TTerrainWalk<kWalkSwimming, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>;
// A chain that keeps its minion out of every fight by itself.
template <class Chain> class TRefusesToFight : public Chain {
public:
    using Chain::Chain;
    // Both hooks refuse from below TWithdrawInRound in the chain, so that layer meets an answer
    // already given and the test can tell a passed-on refusal from its own.
    WalkAnswerName OnBeginCombat() override { return kWalkRefuse; }
    WalkAnswerName OnNewCombatRound(int) override { return kWalkRefuse; }
};
using CRefusingWithdraw = THelper<
    4913, 0,
    TWithdrawInRound<3, TRefusesToFight<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>;
using CWithdrawsCopies =
    THelper<4912, 87,
            TWithdrawInRound<1, ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>>;

// A layered chain whose own hook ends its spell, its minion, or both: when it takes effect (0) or at a turn
// start (1).
template <class Chain> class TEndsInHook : public Chain {
public:
    using Chain::Chain;
    // The chain takes effect first, so the spell that ends here is a fully active one with its
    // level raise applied. End_ has to stay the last step, because the spell may be gone when it
    // returns.
    void Activate() override {
        Chain::Activate();
        if (m_when == 0)
            End_();
    }
    // The finite layer counts down before the hook ends anything. Its 3 turns outlast the two turn
    // starts of the test (3, 2, 1), so an ending seen there comes from this hook and not from the
    // countdown.
    void OnCommencePhase() override {
        Chain::OnCommencePhase();
        if (m_when == 1)
            End_();
    }
    // Set all three fields before the cast: with 0 here, Activate reads them while the cast is
    // still running.
    int m_when = 0;
    bool m_self = false;
    bool m_host = false;

private:
    // Reads everything it needs first: dispelling may free the spell.
    void End_() {
        // The minion is fetched while the spell is still attached, and the null check further down
        // covers a spell that has none.
        YDCreature* minion = this->GetCreature();
        const bool host = m_host;
        // m_self needs no local copy, as it is read before the dispel; m_host would be read after
        // it, hence the copy above.
        if (m_self)
            this->DispelFromTarget();
        // Works on locals alone, since `this` may no longer exist here. With both flags set, the
        // minion dies after its spell has already left it.
        if (host && minion)
            minion->Kick(nullptr, nullptr, kKillRemove);
    }
};
using CEndsInHook = THelper<
    4914, 0,
    TEndsInHook<TFinite2<
        3, TAlterFixed<16, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>>>;

// Takes no counted reference, so the spell lives only as long as the framework holds it. A test
// that reads a spell after its end keeps a TCountedRef of its own.
CSpell* OnMinion(CSpell* spell, YDCreature* minion) {
    return CastSpellOnMinion(spell, minion, nullptr, 0);
}

// One call stands for one turn start. All three players get the event, yet a finite spell ticks
// once per call: five calls in ReadsItsTurnsAndTheLayersAboveMayKeepIt log five ticks.
void Commence(CTestWorld& world) {
    for (int i = 0; i < 3; ++i)
        world.Player(i)->RaiseEvent(ON_COMMENCE_PHASE);
}

// Counts down at every turn start and ends at the start that leaves it at 0, after showing its card.
TEST(FiniteDuration, CountsDownShowsItsCardAndEnds) {
    struct SCase {
        int setTo; // -2: as constructed
        bool card;
        int turnsLived;
    };
    // The constructed count of 1 reaches 0 at the first start, and 2 needs two starts. A count of
    // 0 also lives one turn: it steps to -1, and anything at or below 0 counts as run out.
    for (const SCase c : {SCase{-2, true, 1}, SCase{-2, false, 1}, SCase{0, true, 1}, SCase{2, true, 2}}) {
        SCOPED_TRACE(std::to_string(c.setTo) + (c.card ? " card" : " helper"));
        CTestWorld world;
        std::vector<std::string> log;
        auto* spell = new CFiniteProbe<1>(world.Red(), &log);
        spell->SetHasCard(c.card);
        if (c.setTo != -2)
            spell->SetRemainingTurns(c.setTo);
        // The reference keeps the spell readable after it dispels itself; the loop below asks
        // IsDispelled at exactly that point.
        TCountedRef<CSpell> keep(CastSpellOnSquare(spell, world.Square(5, 5), nullptr, 0));
        ASSERT_TRUE(keep);
        // Drops whatever the cast itself showed, so the count below covers the turn starts only.
        world.Presenter().ClearCalls();
        int turns = 0;
        // The cap of 5 ends the loop even if the spell never does; the turn count then fails the
        // check instead of hanging the test.
        while (!spell->IsDispelled() && turns < 5) {
            Commence(world);
            ++turns;
        }
        EXPECT_EQ(turns, c.turnsLived);
        EXPECT_EQ(world.Presenter().Count("ShowSpellCard"), c.card ? 1 : 0);
        EXPECT_EQ(log.back(), "expired 1");
    }
}

// Nobody but the framework holds the spell: a use after free shows under the sanitizers.
TEST(HookLayers, AHookThatEndsItsOwnSpellOrMinionLeavesTheRestSound) {
    struct SCase {
        int when;
        bool self;
        bool host;
    };
    // Each moment is paired with the three ways to end something. Neither flag set is left out,
    // since nothing would end.
    const SCase cases[] = {{0, true, false}, {0, false, true}, {0, true, true},
                           {1, true, false}, {1, false, true}, {1, true, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.when) + (c.self ? " self" : "") + (c.host ? " host" : ""));
        CTestWorld world;
        // Two recruits, so that one is left to show that the group outlives the death of the
        // other.
        CGroup* group = world.PlaceRecruits(0, {5, 5}, 2);
        YDCreature* minion = group->GetFirstMinion();
        YDCreature* mate = minion->GetNext();
        // Taken before any spell is cast, as the base for the level check at the end.
        const int level = minion->GetLevel();
        // One level spell goes on before the ending spell and another after it, so the minion has
        // other spells to process while one of them disappears.
        ASSERT_NE(OnMinion(new CLevelUp(world.Red()), minion), nullptr);
        auto* spell = new CEndsInHook(world.Red());
        spell->m_when = c.when;
        spell->m_self = c.self;
        spell->m_host = c.host;
        // The result is not checked: with `when` at 0 the spell may already be gone before the
        // cast returns.
        OnMinion(spell, minion);
        // When the hook kills the minion during the cast, there is no living target left for the
        // second level spell.
        if (minion->IsAlive()) {
            ASSERT_NE(OnMinion(new CLevelUpToo(world.Red()), minion), nullptr);
        }
        // The second turn start runs over what the first one left behind, where a stale entry for
        // the ended spell would be touched.
        for (int turn = 0; turn < 2; ++turn)
            Commence(world);
        EXPECT_EQ(minion->IsDead(), c.host);
        EXPECT_TRUE(mate->IsAlive());
        EXPECT_EQ(mate->GetGroup(), group);
        if (!c.host) {
            EXPECT_EQ(minion->FindSpell(4914), nullptr);
            EXPECT_NE(minion->FindSpell(4903), nullptr);
            // Only the two plain level spells still count. The ended spell carried a +1 too, so
            // level + 3 would mean that its alteration stayed behind.
            EXPECT_EQ(minion->GetLevel(), level + 2);
        }
    }
}

TEST(FiniteDuration, ReadsItsTurnsAndTheLayersAboveMayKeepIt) {
    CTestWorld world;
    std::vector<std::string> log;
    auto* spell = new CFiniteProbe<3>(world.Red(), &log);
    EXPECT_EQ(spell->GetRemainingTurns(), 3);
    // Must be set before the count first runs out, as the answer is asked for at each expiry.
    spell->m_dispels = false;
    TCountedRef<CSpell> keep(CastSpellOnSquare(spell, world.Square(5, 5), nullptr, 0));
    for (int i = 0; i < 5; ++i)
        Commence(world);
    // Five starts take 3 down to -2. From 0 on, every start reports an expiry again, because
    // nothing ended the spell, and each reports 0 for "not dispelled".
    EXPECT_EQ(log, (std::vector<std::string>{"tick 2", "tick 1", "tick 0", "expired 0", "tick -1",
                                             "expired 0", "tick -2", "expired 0"}));
    EXPECT_TRUE(spell->IsInPlay());
    TCountedRef<CSpell> copy(spell->Clone());
    // A clone takes over the current count, not the 3 turns the type starts with.
    EXPECT_EQ(copy->GetRemainingTurns(), -2);
    EXPECT_EQ(FormatQuantitySuffix(0), "(x0)");
    EXPECT_EQ(RemainingTurnsLabel(), "Remaining turns");
    EXPECT_EQ(TurnsUntilActivatedLabel(), "Turns until activated");
    EXPECT_EQ(TokensLabel(), "Tokens");
}

TEST(StatAlterations, StackWithinTheMinionsBounds) {
    CTestWorld world;
    YDCreature* m = world.PlaceGroup(0, {5, 5}, {Monster(2, 8)})->GetFirstMinion();
    OnMinion(new CLevelUp(world.Red()), m);
    // Stat 16 is the level here: 2 + 1 = 3.
    EXPECT_EQ(m->GetLevel(), 3);
    OnMinion(new CLevelUpToo(world.Red()), m);
    EXPECT_EQ(m->GetLevel(), 4);
    OnMinion(new CLevelUp(world.Red()), m); // a spell cast twice: its ids differ from no other
    OnMinion(new CLevelUpToo(world.Red()), m);
    // Four raises on a level of 2 would make 6; the minion's upper bound holds it at 5.
    EXPECT_EQ(m->GetLevel(), 5);

    YDCreature* attacker = world.PlaceGroup(0, {6, 6}, {Monster(1, 8)})->GetFirstMinion();
    // Starts above zero, so the 0 expected below has to come from the spell.
    attacker->BaseStats().m_attacks = 2;
    OnMinion(new CNoAttacks(world.Red()), attacker);
    // 2 - 1000 is held at the lower bound of 0, which is how such a large negative amount switches
    // a stat off.
    EXPECT_EQ(attacker->GetAttacks(), 0);

    YDCreature* armed = world.PlaceGroup(0, {4, 6}, {Archer()})->GetFirstMinion();
    // One spell with three nested alterations, one for each stat checked below.
    OnMinion(new CDisarmed(world.Red()), armed);
    EXPECT_EQ(armed->GetMeleeDamage(), 0);
    EXPECT_EQ(armed->GetMissileDamage(), 0);
    EXPECT_EQ(armed->GetAttacks(), 0);
}

TEST(StatAlterations, ASquareSpellAltersOnlyItsOwnMinion) {
    CTestWorld world;
    YDCreature* m = world.PlaceGroup(0, {5, 5}, {Monster(2, 8)})->GetFirstMinion();
    // Unlike a terrain walk cast on a square, a stat alteration there does not reach the minions
    // standing on it: the level stays 2.
    ASSERT_TRUE(CastSpellOnSquare(new CSquareLevelUp(world.Red()), world.Square(5, 5), nullptr, 0));
    EXPECT_EQ(m->GetLevel(), 2);
}

TEST(StatAlterations, ARoundAlterationFollowsTheBattle) {
    SGameSpellsScope spells; // archers carry their bow
    CTestWorld world;
    YDCreature* m = world.PlaceGroup(0, {5, 5}, {Swordsman()})->GetFirstMinion();
    YDCreature* archer = world.PlaceGroup(0, {6, 6}, {Archer()})->GetFirstMinion();
    const int attacks = m->GetAttacks();
    OnMinion(new CNoAttacksInRound<1>(world.Red()), m);
    OnMinion(new CNoAttacksInRound<-1>(world.Red()), archer);
    // Outside a battle neither kind of round alteration applies.
    EXPECT_EQ(m->GetAttacks(), attacks);
    std::vector<int> own, archers;
    // The combat events are raised by hand in battle order: the beginning once, then each round
    // with its number.
    m->RaiseEvent(ON_BEGIN_COMBAT);
    archer->RaiseEvent(ON_BEGIN_COMBAT);
    for (int round = 1; round <= 2; ++round) {
        m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, round);
        archer->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, round);
        own.push_back(m->GetAttacks());
        archers.push_back(archer->GetAttacks());
    }
    EXPECT_EQ(own, (std::vector<int>{0, attacks}));
    // Compared with the swordsman's number, so this line relies on both kinds of minion having the
    // same number of attacks.
    EXPECT_EQ(archers, (std::vector<int>{0, attacks}));

    // A swordsman's first strike is in round 2.
    YDCreature* late = world.PlaceGroup(0, {4, 6}, {Swordsman()})->GetFirstMinion();
    OnMinion(new CNoAttacksInRound<-1>(world.Red()), late);
    late->RaiseEvent(ON_BEGIN_COMBAT);
    late->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 1);
    EXPECT_EQ(late->GetAttacks(), attacks);
    late->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 2);
    EXPECT_EQ(late->GetAttacks(), 0);
}

TEST(CombatLayers, QuantityAndRoundOutsideABattle) {
    CTestWorld world;
    // Never cast: the quantity and its labels work on a bare spell with no minion.
    CCounted counted(world.Red());
    // A new counter starts at 1, not 0, so adding 2 gives the 3 expected below.
    EXPECT_EQ(counted.GetNameSuffix(), FormatQuantitySuffix(1));
    counted.AddCount(2);
    EXPECT_EQ(counted.GetNameSuffix(), FormatQuantitySuffix(3));
    int value = 0;
    // The label is the return value, while the count comes back through the argument.
    EXPECT_EQ(counted.GetQuantityLabel(value), "Quantity");
    EXPECT_EQ(value, 3);
    CWithdrawsFrom3 fresh(world.Red());
    // -1 marks a spell that has seen no battle yet.
    EXPECT_EQ(fresh.GetRound(), -1);
}

// Withdraws from round 3 on; a chain that refused already is passed on without a card.
TEST(CombatLayers, WithdrawalFromARound) {
    CTestWorld world;
    YDCreature* m = world.PlaceGroup(0, {5, 5}, {Swordsman()})->GetFirstMinion();
    auto* spell = new CWithdrawsFrom3(world.Red());
    // Without a card there would be nothing to show, and the counts of 0 before round 3 would
    // prove nothing.
    spell->SetHasCard(true);
    OnMinion(spell, m);
    world.Presenter().ClearCalls();
    EXPECT_EQ(m->RaiseEvent(ON_BEGIN_COMBAT), kWalkNeutral);
    EXPECT_EQ(m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 1), kWalkNeutral);
    EXPECT_EQ(m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 2), kWalkNeutral);
    EXPECT_EQ(world.Presenter().Count("ShowSpellCard"), 0);
    EXPECT_EQ(m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 3), kWalkRefuse);
    EXPECT_EQ(world.Presenter().Count("ShowSpellCard"), 1);

    YDCreature* refused = world.PlaceGroup(0, {6, 6}, {Swordsman()})->GetFirstMinion();
    auto* late = new CRefusingWithdraw(world.Red());
    // It has a card as well, so the 0 at the end comes from the layer's decision to stay silent.
    late->SetHasCard(true);
    OnMinion(late, refused);
    world.Presenter().ClearCalls();
    EXPECT_EQ(refused->RaiseEvent(ON_BEGIN_COMBAT), kWalkRefuse);
    EXPECT_EQ(refused->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 3), kWalkRefuse);
    EXPECT_EQ(world.Presenter().Count("ShowSpellCard"), 0);
}

// Only the copy that speaks for the group shows the card, once a turn.
TEST(CombatLayers, OneCardPerTurnForAGroupsCopies) {
    CTestWorld world;
    CGroup* g = world.PlaceRecruits(0, {5, 5}, 2);
    // The name defined here is the one the copies answer with at the end of the test.
    world.DefineCard(87, "Inundate");
    auto* spell = new CWithdrawsCopies(world.Red());
    spell->SetArtId(87);
    ASSERT_TRUE(CastSpellOnGroup(spell, g, nullptr, 0));
    YDCreature* a = g->GetFirstMinion();
    YDCreature* b = a->GetNext();
    auto cards = [&] { return world.Presenter().Count("ShowSpellCard"); };
    world.Presenter().ClearCalls();
    for (YDCreature* m : {a, b})
        m->RaiseEvent(ON_BEGIN_COMBAT);
    // Two minions over two rounds give four refusals, yet one card in all. Round 2 refuses too, so
    // kRound is the first round of withdrawal and not the only one.
    for (int round = 1; round <= 2; ++round)
        for (YDCreature* m : {a, b})
            EXPECT_EQ(m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, round), kWalkRefuse);
    EXPECT_EQ(cards(), 1);
    Commence(world);
    a->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 1);
    b->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 1);
    // The calls were not cleared in between, so 2 is the first turn's card plus one for the new
    // turn.
    EXPECT_EQ(cards(), 2);
    EXPECT_EQ(a->FindSpell(4912)->GetName(), "Inundate"); // the name of the card it shows
}

TEST(HookLayers, TerrainWalkOnAMinionAndOnASquare) {
    CTestWorld world;
    CGroup* g = world.PlaceRecruits(0, {5, 5}, 2);
    YDCreature* walker = g->GetFirstMinion();
    OnMinion(new CWalker17(world.Red()), walker);
    // Flags 1 and 16 are the two lent kinds; 32 was not lent and must stay off.
    EXPECT_TRUE(walker->QueryFlag(1));
    EXPECT_TRUE(walker->QueryFlag(16));
    EXPECT_FALSE(walker->QueryFlag(32));
    EXPECT_FALSE(walker->GetNext()->QueryFlag(1));

    // Checked before the square spell is cast, so that the flag found afterwards can only come
    // from the square.
    EXPECT_FALSE(walker->QueryFlag(2));
    ASSERT_TRUE(CastSpellOnSquare(new CSquareSwims(world.Red()), world.Square(5, 5), nullptr, 0));
    // A spell on the square lends its walk to both minions there, while the one cast on a minion
    // left its neighbour without.
    for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
        EXPECT_TRUE(m->QueryFlag(2));
}

} // namespace

namespace {

// A gaze counter: the count comes off both weapons and onto the armour.
using CGaze =
    THelper<4914, 0,
            TAlterQuantity<
                1, SSubQuantity,
                TAlterQuantity<2, SSubQuantity,
                               TAlterQuantity<8, SAddQuantity,
                                              TAlterRoot<THasQuantity<ESpell<
                                                  YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>>>>;
// A level raised by the count, and melee damage lowered by the turns left.
using CLevelByCount = THelper<
    4915, 0,
    TAlterQuantity<16, SAddQuantity,
                   TAlterRoot<THasQuantity<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>>;
using CWaning = THelper<
    4916, 0,
    TFinite2<3, TAlterCalc<1, SSubtractDuration,
                           TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>>;

} // namespace

// The count is read at every query: raising it shows at once; stats stay within the minion's bounds.
TEST(StatAlterations, TheCounterAltersItsMinionsOwnStats) {
    CTestWorld world;
    YDCreature* m = world.PlaceGroup(0, {5, 5}, {Monster(2, 8)})->GetFirstMinion();
    m->BaseStats().m_melee = 4;
    m->BaseStats().m_missile = 2;
    m->BaseStats().m_armor = 1;
    YDCreature* mate = world.PlaceGroup(0, {6, 6}, {Monster(2, 8)})->GetFirstMinion();
    mate->BaseStats().m_melee = 4;
    auto* gaze = new CGaze(world.Red());
    ASSERT_TRUE(OnMinion(gaze, m));
    struct SCase {
        int add;
        int melee, missile, armor;
    };
    // The additions pile up on one spell that starts at 1, so the counts are 1, 2, 3 and 8. At 3
    // the stats are melee 4 - 3 = 1, missile 2 - 3 held at 0, and armour 1 + 3 = 4.
    const SCase cases[] = {{0, 3, 1, 2}, {1, 2, 0, 3}, {1, 1, 0, 4}, {5, 0, 0, 9}};
    for (const SCase& c : cases) {
        gaze->AddCount(c.add);
        EXPECT_EQ(m->GetMeleeDamage(), c.melee) << gaze->GetCount();
        EXPECT_EQ(m->GetMissileDamage(), c.missile) << gaze->GetCount();
        EXPECT_EQ(m->GetArmor(), c.armor) << gaze->GetCount();
    }
    EXPECT_EQ(mate->GetMeleeDamage(), 4) << "only the minion that carries it";

    auto* level = new CLevelByCount(world.Red());
    ASSERT_TRUE(OnMinion(level, mate));
    // 2 + 1 from the starting count; adding 2 makes the count 3 and the level 5.
    EXPECT_EQ(mate->GetLevel(), 3);
    level->AddCount(2);
    EXPECT_EQ(mate->GetLevel(), 5);
}

TEST(StatAlterations, TheTurnsLeftComeOffAStat) {
    CTestWorld world;
    YDCreature* m = world.PlaceGroup(0, {5, 5}, {Monster(2, 8)})->GetFirstMinion();
    m->BaseStats().m_melee = 5;
    auto* waning = new CWaning(world.Red());
    ASSERT_TRUE(OnMinion(waning, m));
    // All 3 turns are still left, so 5 - 3 = 2. The stat follows the count as it is now: with 1
    // turn left it reads 5 - 1 = 4, so the damage grows back as the spell runs down.
    EXPECT_EQ(m->GetMeleeDamage(), 2);
    waning->SetRemainingTurns(1);
    EXPECT_EQ(m->GetMeleeDamage(), 4);
    waning->SetRemainingTurns(-1); // no countdown: one more
    EXPECT_EQ(m->GetMeleeDamage(), 6);
}
