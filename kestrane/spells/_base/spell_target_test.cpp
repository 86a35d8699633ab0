/*
 * Checks how an event travels through the spells on a minion, its square and the world, how a cast
 * is allowed or refused, and how a publisher swaps its subscriber. The spell tests share a world
 * with one group of one minion; scripted spells write the hooks they hear into a log, so the order
 * of its lines proves the order of delivery. Some hooks change the spell lists or remove the
 * minion during a walk, and the tests pin down what is still heard. The publisher tests at the end
 * keep their own log of numbered subscribers.
 */
#include "kestrane/spells/_base/spell_target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/walk.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

class SpellTargetTest : public ::testing::Test {
protected:
    // The group, minion and square belong to m_world and are placed anew for each test. Because
    // m_script carries the log pointer, a script copied from it writes to m_log too, while one
    // built from scratch needs its log set by hand, as the forced-cast test does.
    void SetUp() override {
        m_group = m_world.PlaceGroup(0, {5, 5}, {Swordsman()});
        m_minion = m_group->GetFirstMinion();
        m_square = m_group->GetSquare();
        m_script.log = &m_log;
    }

    // A spell on the minion (made, not yet attached).
    CTestMinionSpell* MinionSpell(int id, STestSpellScript* script = nullptr) {
        // Without a script of its own the spell takes m_script and therefore logs. Its creature is
        // m_minion even where a test goes on to put the spell on another minion.
        auto* spell = new CTestMinionSpell(m_world.Red(), id, script ? script : &m_script);
        spell->SetCreature(m_minion);
        return spell;
    }

    CTestWorld m_world;
    CGroup* m_group = nullptr;
    YDCreature* m_minion = nullptr;
    CSquare* m_square = nullptr;
    STestSpellScript m_script;
    std::vector<std::string> m_log;
};

TEST_F(SpellTargetTest, AnEmptyTargetWithoutParentAnswersFive) {
    // 5 is the neutral answer: there is no spell to ask and no parent to pass the event to, so
    // nothing replaces it.
    CSpellTarget target;
    EXPECT_EQ(target.RaiseEvent(ON_POST_MOVE), 5);
}

// Read as one chain, the pairs rank 2 over 3 over 4 over 6 over 1 over 5. It is not a plain
// minimum or maximum: 6 beats 1, yet 4 beats 6. In the first pair the second answer wins, so
// coming first gives no advantage.
TEST(CombineWalk, ThePrecedenceOfAnswers) {
    struct Case {
        int a, b, combined;
    };
    for (const Case& c :
         {Case{4, 3, 3}, Case{1, 5, 1}, Case{6, 1, 6}, Case{5, 5, 5}, Case{2, 3, 2}, Case{4, 6, 4}})
        EXPECT_EQ(CombineWalk(c.a, c.b), c.combined) << c.a << " " << c.b;
}

TEST_F(SpellTargetTest, EventsGoFromTheMinionToItsSquareToTheWorld) {
    // The spells are attached in the reverse of the expected order, world first and minion last,
    // so the log 1, 2, 3 can only come from the route of the event and not from the order of
    // attachment.
    m_world.Kernel().GetWorldTarget()->AppendEnchantment(new CTestWorldSpell(m_world.Red(), 3, &m_script));
    m_square->AppendEnchantment(new CTestSquareSpell(m_world.Red(), 2, &m_script));
    m_minion->AppendEnchantment(MinionSpell(1));
    m_minion->RaiseEvent(ON_POST_MOVE);
    EXPECT_EQ(m_log, (std::vector<std::string>{"OnPostMove:1", "OnPostMove:2", "OnPostMove:3"}));
}

TEST_F(SpellTargetTest, AnswerTwoStopsItsListButTheParentIsStillAsked) {
    STestSpellScript stops = m_script;
    // Only spell 1 answers 2. Spell 2 stands behind it in the same list and stays unheard, while
    // spell 3 hangs on the square, a separate list, and still gets the event.
    stops.answers[ON_POST_MOVE] = 2;
    m_minion->AppendEnchantment(MinionSpell(1, &stops));
    m_minion->AppendEnchantment(MinionSpell(2));
    m_square->AppendEnchantment(new CTestSquareSpell(m_world.Red(), 3, &m_script));
    // The square's neutral answer does not weaken the result: 2 from the minion's own list
    // outranks it when the two are combined.
    EXPECT_EQ(m_minion->RaiseEvent(ON_POST_MOVE), 2);
    EXPECT_EQ(m_log, (std::vector<std::string>{"OnPostMove:1", "OnPostMove:3"}));
}

TEST_F(SpellTargetTest, AGroupEventReachesTheSquareOncePerLivingMinion) {
    m_world.AddMinion(m_group, Swordsman());
    m_world.AddMinion(m_group, Archer());
    m_square->AppendEnchantment(new CTestSquareSpell(m_world.Red(), 3, &m_script));
    m_world.Kernel().GetWorldTarget()->AppendEnchantment(new CTestWorldSpell(m_world.Red(), 4, &m_script));
    m_group->RaiseEvent(ON_POST_MOVE);
    // Each of the three minions passes the event up on its own, so the square's spell and the
    // world's spell are both heard three times: 3 x 2 = 6 lines, three of them from spell 3.
    EXPECT_EQ(m_log.size(), 6u);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "OnPostMove:3"), 3);
}

// The legality check's verdicts.
TEST_F(SpellTargetTest, VerdictCodes) {
    // Each script fails one check only, so each verdict below can be traced to a single cause.
    STestSpellScript refuses3, refuses2, bad;
    refuses3.answers[ON_ALLOW_ENCHANT] = 3;
    refuses2.answers[ON_ALLOW_ENCHANT] = 2;
    bad.requirement = 4;

    SCastVerdict verdict;
    CTestMinionSpell* plain = MinionSpell(50);
    m_minion->TryCast(plain, &verdict);
    EXPECT_EQ(verdict.code, ECastVerdict::Allowed);

    // An enchantment answering exactly 3 gives 4; any other refusal 5 with the first reason.
    m_minion->AppendEnchantment(MinionSpell(60, &refuses3));
    // Cleared before each attempt, so that the code and text compared below come from that call
    // alone.
    verdict.Reset();
    m_minion->TryCast(plain, &verdict);
    EXPECT_EQ(verdict.code, ECastVerdict::SameCard);
    EXPECT_EQ(verdict.text, "refused by 60");

    // A new group on another square has none of the earlier enchantments. Spell 60 would otherwise
    // be asked as well and its answer 3 would decide the verdict.
    CGroup* other = m_world.PlaceGroup(0, {6, 6}, {Swordsman()});
    other->GetFirstMinion()->AppendEnchantment(MinionSpell(61, &refuses2));
    verdict.Reset();
    other->GetFirstMinion()->TryCast(plain, &verdict);
    EXPECT_EQ(verdict.code, ECastVerdict::Refused);
    EXPECT_EQ(verdict.text, "refused by 61");

    // The spell's own requirement refuses with 2; a spell that cannot target the object with 0.
    CGroup* third = m_world.PlaceGroup(0, {7, 7}, {Swordsman()});
    // The third minion carries no enchantment that could object, so the refusal comes from the
    // script's requirement of 4.
    CTestMinionSpell* unable = MinionSpell(70, &bad);
    verdict.Reset();
    third->GetFirstMinion()->TryCast(unable, &verdict);
    EXPECT_EQ(verdict.code, ECastVerdict::Requirement);
    CTestSquareSpell* squareSpell = new CTestSquareSpell(m_world.Red(), 71, nullptr);
    verdict.Reset();
    third->GetFirstMinion()->TryCast(squareSpell, &verdict);
    EXPECT_EQ(verdict.code, ECastVerdict::WrongKind);

    // Taking and dropping a reference frees a spell that nothing else holds. These three were made
    // with new and never given a counted reference by the test.
    for (CSpell* s : std::initializer_list<CSpell*>{plain, unable, squareSpell}) {
        s->AddRef();
        s->Release();
    }
}

TEST_F(SpellTargetTest, TheSameCardTwiceIsRefusedButAHelperIsNot) {
    m_minion->AddSpell(MinionSpell(80)); // a potent of card 80
    CTestMinionSpell* second = MinionSpell(80);
    // The test's own reference keeps the spell alive through the repeated attempts; the Release at
    // the end gives it back.
    second->AddRef();
    SCastVerdict verdict;
    EXPECT_FALSE(m_minion->IC(second, 0, &verdict));
    EXPECT_EQ(verdict.code, ECastVerdict::SameCard);
    // Attached or potent alike.
    CGroup* other = m_world.PlaceGroup(0, {6, 6}, {Swordsman()});
    other->GetFirstMinion()->AppendEnchantment(MinionSpell(80));
    EXPECT_FALSE(other->GetFirstMinion()->IC(second, 0, &verdict));
    // A helper (no card) with the same id passes; so does a mirage-proof card.
    second->SetHasCard(false);
    EXPECT_TRUE(m_minion->IC(second, 0, nullptr));
    // The card is given back first, so that the next success is owed to the mirage-proof mark and
    // not to the missing card.
    second->SetHasCard(true);
    second->SetMirageProof(true);
    EXPECT_TRUE(m_minion->IC(second, 0, nullptr));
    second->Release();
}

// Three obstacles are tried with the forced flag: an enchantment that refuses, a failed
// requirement and a second spell of the same id. Only the first gives way.
TEST_F(SpellTargetTest, AForcedCastSkipsTheConsentButNotTheOtherChecks) {
    STestSpellScript refuses;
    refuses.answers[ON_ALLOW_ENCHANT] = 4;
    refuses.log = &m_log;
    m_minion->AppendEnchantment(MinionSpell(1, &refuses));
    CTestMinionSpell* spell = MinionSpell(2);
    spell->AddRef();
    // The same spell on the same minion is refused without the flag and passes with it, so the
    // flag alone makes the difference.
    EXPECT_FALSE(m_minion->IC(spell, 0, nullptr));
    EXPECT_TRUE(m_minion->IC(spell, kCastForced, nullptr));
    STestSpellScript bad;
    bad.requirement = 4;
    CTestMinionSpell* unable = MinionSpell(3, &bad);
    unable->AddRef();
    EXPECT_FALSE(m_minion->IC(unable, kCastForced, nullptr));
    // Spell 4 goes in as a potent first; the twin carries the same id and a card, which is enough
    // for the refusal.
    m_minion->AddSpell(MinionSpell(4));
    CTestMinionSpell* twin = MinionSpell(4);
    twin->AddRef();
    EXPECT_FALSE(m_minion->IC(twin, kCastForced, nullptr));
    for (CSpell* s : std::initializer_list<CSpell*>{spell, unable, twin})
        s->Release();
}

TEST_F(SpellTargetTest, EnchantingEmptiesThePotentsAndTellsTheEnchantments) {
    CSquare* square = m_world.Square(3, 3);
    square->AppendEnchantment(new CTestSquareSpell(m_world.Red(), 1, &m_script));
    square->AddSpell(new CTestSquareSpell(m_world.Red(), 2, nullptr));
    // Makes sure there is a potent to lose; otherwise the check for an empty list after the
    // enchanting would prove nothing.
    ASSERT_NE(square->GetFirstPotentNode(), nullptr);
    // The newcomer has no script, so both lines in the log must come from spell 1.
    auto* spell = new CTestSquareSpell(m_world.Red(), 3, nullptr);
    EXPECT_TRUE(square->Enchant(spell, 0));
    EXPECT_EQ(square->GetFirstPotentNode(), nullptr);
    // The enchantment already there consents, then hears the newcomer arrive.
    EXPECT_EQ(m_log, (std::vector<std::string>{"OnAllowEnchant:1", "OnEnchant:1"}));
    EXPECT_TRUE(square->HasEnchantment(spell));
}

TEST_F(SpellTargetTest, RemovingOrDisenchantingAnAbsentSpellIsNotASuccess) {
    CTestMinionSpell* spell = MinionSpell(5);
    // The reference held here outlasts the one the list takes, so removing the spell from the
    // minion does not free it before the test is done with it.
    spell->AddRef();
    spell->SetCreature(m_minion);
    EXPECT_FALSE(m_minion->RemoveSpell(spell));
    EXPECT_FALSE(m_minion->Disenchant(spell));
    EXPECT_FALSE(m_minion->Disenchant(nullptr));
    m_minion->AddSpell(spell);
    // The same call that failed above succeeds once the spell is in the list, so the earlier false
    // was due to its absence.
    EXPECT_TRUE(m_minion->RemoveSpell(spell));
    spell->Release();
}

TEST_F(SpellTargetTest, ANodeMarkedRemovedIsSkipped) {
    m_minion->AppendEnchantment(MinionSpell(1));
    CTestMinionSpell* middle = MinionSpell(2);
    m_minion->AppendEnchantment(middle);
    m_minion->AppendEnchantment(MinionSpell(3));
    // The mark alone is enough: the event and the search by id both pass over the middle spell,
    // yet still reach spell 3 behind it.
    m_minion->MarkSpellRemoved(middle);
    m_minion->RaiseEvent(ON_POST_MOVE);
    EXPECT_EQ(m_log, (std::vector<std::string>{"OnPostMove:1", "OnPostMove:3"}));
    EXPECT_EQ(m_minion->FindSpell(2), nullptr);
    EXPECT_NE(m_minion->FindSpell(3), nullptr);
}

// A hook that takes its own spell or its successor out of the list while the event is delivered: the
// walk goes on over what it saw when it began, and nothing it holds is freed under it.
TEST_F(SpellTargetTest, HooksThatRemoveSpellsDuringDeliveryAreSafe) {
    STestSpellScript removesSelf = m_script;
    removesSelf.action = [this](CSpell* self, int event) {
        if (event == ON_POST_MOVE)
            m_minion->DetachSpell(self); // its node goes and its last reference with it
    };
    // Made before the script that captures it, because the hook of spell 2 needs the pointer to
    // the spell after it.
    CTestMinionSpell* successor = MinionSpell(3);
    STestSpellScript removesNext = m_script;
    removesNext.action = [this, successor](CSpell*, int event) {
        if (event == ON_POST_MOVE)
            m_minion->DetachSpell(successor); // the node after this one goes
    };
    m_minion->AppendEnchantment(MinionSpell(1, &removesSelf));
    m_minion->AppendEnchantment(MinionSpell(2, &removesNext));
    m_minion->AppendEnchantment(successor);
    m_minion->AppendEnchantment(MinionSpell(4));
    EXPECT_EQ(m_minion->RaiseEvent(ON_POST_MOVE), 5);
    // Spell 1 logs before it detaches itself. Spell 2 detaches spell 3 before its turn comes, so 3
    // is never heard, and the walk still finds its way to 4.
    EXPECT_EQ(m_log, (std::vector<std::string>{"OnPostMove:1", "OnPostMove:2", "OnPostMove:4"}));
    EXPECT_EQ(m_minion->FindSpell(1), nullptr);
    EXPECT_EQ(m_minion->FindSpell(3), nullptr);
    EXPECT_NE(m_minion->FindSpell(4), nullptr);
}

TEST_F(SpellTargetTest, AHookThatKillsItsOwnMinionIsSafe) {
    STestSpellScript kills = m_script;
    kills.action = [this](CSpell* self, int event) {
        if (event == ON_POST_MOVE) {
            self->DispelFromTarget();
            m_minion->Kick(nullptr, nullptr, kKillRemove);
        }
    };
    m_minion->AppendEnchantment(MinionSpell(1, &kills));
    m_minion->AppendEnchantment(MinionSpell(2));
    // Raised on the group and not on the minion, so the walk over the minions is tested too: it
    // loses the only minion it has while standing on it.
    m_group->RaiseEvent(ON_POST_MOVE);
    EXPECT_TRUE(m_minion->IsDead());
    // Dispelling the first made the minion check its hit points; then the second heard that its minion
    // left the game, and not the event it was deactivated during.
    EXPECT_EQ(m_log,
              (std::vector<std::string>{"OnPostMove:1", "AlterOwnMaxHp:2", "OnOwnRemoveMinionFromGame:2"}));
}

TEST_F(SpellTargetTest, TheTerrainIsTheFirstSpellThatGivesOneElsePlains) {
    CSquare* square = m_world.Square(4, 4);
    EXPECT_EQ(square->GetTerrainOverride(), 0);
    // This first spell gives no terrain and is passed over. Of the two terrain spells behind it
    // the earlier one wins, so the answer is 1 and not 2.
    square->AppendEnchantment(new CTestSquareSpell(m_world.Red(), 1, nullptr));
    square->AppendEnchantment(new CTestTerrainSpell(m_world.Red(), 4104, 1));
    square->AppendEnchantment(new CTestTerrainSpell(m_world.Red(), 4100, 2));
    EXPECT_EQ(square->GetTerrainOverride(), 1);
}

TEST_F(SpellTargetTest, PrintedTargets) {
    EXPECT_EQ(TargetText(nullptr), "Nothing");
    EXPECT_EQ(TargetText(m_world.Kernel().GetWorldTarget()), "Globe");
    // Coordinates are filled up to two digits, so x = 3 and y = 7 print as 03 and 07.
    EXPECT_EQ(TargetText(m_world.Square(3, 7)), "Square <03, 07>");
}

TEST_F(SpellTargetTest, SpellIteratorStartsAfterARemovedFirstNode) {
    CTestMinionSpell* first = MinionSpell(1);
    m_minion->AppendEnchantment(first);
    m_minion->AppendEnchantment(MinionSpell(2));
    m_minion->MarkSpellRemoved(first);
    // The node was marked before the iterator was built, so the constructor itself has to move on
    // to spell 2.
    SSpellIter it(m_minion, 0);
    ASSERT_FALSE(it.AtEnd());
    EXPECT_EQ((*it)->GetId(), 2);
    it.Advance(1, 0);
    EXPECT_TRUE(it.AtEnd());
    // A null target counts as an empty list.
    EXPECT_TRUE(SSpellIter(nullptr, 0).AtEnd());
}

} // namespace

namespace {

// Subscribers that record who replaced them and when they go.
struct SSubscriberLog {
    int made = 0;
    int deleted = 0;
    int unpublished = 0;
    std::vector<std::pair<int, int>> handOvers; // (from, to) by number
};

// Holds the log by reference, so the log must outlive the subscriber; the tests declare it before
// the publisher for that reason.
class CLoggedSubscriber : public BSubscriber {
public:
    CLoggedSubscriber(SSubscriberLog& log, int number) : m_log(log), m_number(number) {}
    ~CLoggedSubscriber() override { ++m_log.deleted; }
    void Refresh(int) override {}
    void HandOver(BSubscriber* next) override {
        // The cast holds because CLoggedPublisher makes no other kind of subscriber. Number 0
        // stands for no successor.
        m_log.handOvers.push_back({m_number, next ? static_cast<CLoggedSubscriber*>(next)->m_number : 0});
    }
    int Number() const { return m_number; }

private:
    SSubscriberLog& m_log;
    int m_number;
};

class CLoggedPublisher : public BPublisher {
public:
    CLoggedPublisher(SSubscriberLog& log, bool makes) : m_log(log), m_makes(makes) {}
    void OnUnpublish() override { ++m_log.unpublished; }
    BSubscriber* CreateSubscriber() override {
        if (!m_makes)
            return nullptr;
        // Counted before it is used, so numbers start at 1 and 0 stays free to mean no subscriber.
        ++m_log.made;
        return new CLoggedSubscriber(m_log, m_log.made);
    }

private:
    SSubscriberLog& m_log;
    bool m_makes;
};

int NumberOf(BSubscriber* subscriber) {
    return subscriber ? static_cast<CLoggedSubscriber*>(subscriber)->Number() : 0;
}

TEST(Publisher, AMissingSubscriberIsAskedForAgainEachTime) {
    SSubscriberLog log;
    CLoggedPublisher publisher(log, false);
    EXPECT_EQ(publisher.GetSubscriber(), nullptr);
    EXPECT_EQ(publisher.GetSubscriber(), nullptr);
    EXPECT_EQ(publisher.PeekSubscriber(), nullptr);
    publisher.Unpublish();
    EXPECT_EQ(log.unpublished, 1); // the hook runs without a subscriber too
    EXPECT_EQ(log.deleted, 0);
}

// Subscriber 1 is set aside in keep while 2 takes its place, then returns. Each change is handed
// over by the one leaving, giving (1, 2) and (2, 1), and only 2 is deleted on the way back.
TEST(Publisher, RenewThenAdoptBringsTheFirstSubscriberBack) {
    SSubscriberLog log;
    {
        CLoggedPublisher publisher(log, true);
        BSubscriber* first = publisher.GetSubscriber();
        ASSERT_EQ(NumberOf(first), 1);
        BSubscriber* keep = nullptr;
        BSubscriber* fresh = publisher.RenewSubscriber(keep);
        EXPECT_EQ(keep, first);
        EXPECT_EQ(NumberOf(fresh), 2);
        EXPECT_EQ(publisher.PeekSubscriber(), fresh);
        EXPECT_EQ(publisher.AdoptSubscriber(keep), first);
        EXPECT_EQ(keep, nullptr);
        EXPECT_EQ(publisher.PeekSubscriber(), first);
        EXPECT_EQ(log.deleted, 1); // the dialog's subscriber
        const std::vector<std::pair<int, int>> expected = {{1, 2}, {2, 1}};
        EXPECT_EQ(log.handOvers, expected);
        // An empty keep slot changes nothing.
        EXPECT_EQ(publisher.AdoptSubscriber(keep), nullptr);
        EXPECT_EQ(publisher.PeekSubscriber(), first);
    }
    EXPECT_EQ(log.deleted, 2); // the publisher takes its subscriber with it
}

TEST(Publisher, RenewWithoutASubscriberKeepsNothing) {
    SSubscriberLog log;
    CLoggedPublisher publisher(log, true);
    BSubscriber* keep = nullptr;
    BSubscriber* fresh = publisher.RenewSubscriber(keep);
    EXPECT_EQ(keep, nullptr);
    EXPECT_EQ(NumberOf(fresh), 1);
    // With nobody to replace there is no hand-over; the fresh subscriber is simply the first one
    // made.
    EXPECT_TRUE(log.handOvers.empty());
    // Adopting from the empty slot leaves the fresh one in place.
    EXPECT_EQ(publisher.AdoptSubscriber(keep), nullptr);
    EXPECT_EQ(publisher.PeekSubscriber(), fresh);
}

} // namespace
