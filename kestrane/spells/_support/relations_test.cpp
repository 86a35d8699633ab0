/*
 * Exercises the relations that tie a group's minions to a partner group: what happens to each side
 * when the partner changes, leaves or dies. The fixture places three one-minion groups, and its
 * tests cast a relation on a minion, name its partner, then call the update or event methods
 * directly and look at the state left behind. Two-sided tests bind one relation in each direction,
 * since a change at one end has to find the relation at the other. The CreateRelation tests build
 * their own worlds and register helper spells by id before casting, because the code under test
 * creates those spells from the id. Log text, roll counts and internal error counts separate
 * outcomes that a return value alone would leave alike.
 */
#include "kestrane/spells/_support/relations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/create_relation.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/selements/internal_error_counter.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

constexpr int kPact = 4990;
// The first argument is the id of the relation to look for on the partner's side. Both ends use
// kPact here, so two TPacts bound to each other's groups find one another; the hound and quarry
// helpers further down use two ids and name each other's.
template <int kAction> using TPact = TSuicidePactRelation<kPact, kAction, CTestGroupSpell>;

class RelationsTest : public ::testing::Test {
protected:
    // Player 0 owns a, player 1 owns b and c. The squares matter: c stands exactly two columns
    // from b in the same row, which the hunting test uses to shift its expected squares by (2, 0).
    RelationsTest() {
        m_a = m_world.PlaceGroup(0, {4, 4}, {Swordsman()});
        m_b = m_world.PlaceGroup(1, {6, 6}, {Swordsman()});
        m_c = m_world.PlaceGroup(1, {8, 6}, {Swordsman()});
    }
    // A relation of the action on the group's minion, bound to the partner.
    template <int kAction> TPact<kAction>* Bind(CGroup* group, CGroup* partner) {
        // The caller gets a raw pointer. Tests wrap it in a TCountedRef at once, so the relation
        // can still be questioned after it has been dispelled.
        auto* pact = new TPact<kAction>(group->GetController(), kPact, nullptr);
        EXPECT_TRUE(CastSpellOnMinion(pact, group->GetFirstMinion(), nullptr, 0));
        pact->SetPartner(partner);
        return pact;
    }
    bool Logged(const orbtest::LogCapture& log, const std::string& part) const {
        return log.Text().find(part) != std::string::npos;
    }

    // Members are built in this order and destroyed in reverse, so the spells scope is in place
    // before the world exists and outlasts it. The constructor body places groups and therefore
    // needs both.
    SGameSpellsScope m_spells;
    CTestWorld m_world;
    CGroup* m_a = nullptr;
    CGroup* m_b = nullptr;
    CGroup* m_c = nullptr;
};

TEST_F(RelationsTest, APartnerGoneOnTheBoardEndsTheRelationByItsAction) {
    orbtest::LogCapture log(kLogInfo);
    YDCreature* minion = m_a->GetFirstMinion();
    {
        // The four actions run on the same minion, each in its own scope so that one relation's
        // reference is gone before the next is bound. Action 0 has to stay last because it kills
        // the minion.
        TCountedRef<TPact<1>> pact(Bind<1>(m_a, m_b));
        // The request holds the relation, the old partner, the new partner (null when there is
        // none), whether this happens off the board, and the action. True comes back where the
        // relation was dispelled. False covers several outcomes, such as a suicide, a partner that
        // was merely replaced and a stale request, so the tests check the state as well.
        EXPECT_TRUE(UpdateRelation({pact.Get(), m_b, nullptr, false, 1}));
        EXPECT_TRUE(pact->IsDispelled());
        EXPECT_TRUE(minion->IsAlive());
        EXPECT_TRUE(Logged(log, ": Dispels."));
    }
    {
        TCountedRef<TPact<2>> pact(Bind<2>(m_a, m_b));
        // Both settings are changed before the update, because the checks after it look at what
        // action 2 leaves in them.
        m_a->ExchangeHuntRange(3);
        m_a->ExchangePriorityRule(2);
        EXPECT_TRUE(UpdateRelation({pact.Get(), m_b, nullptr, false, 2}));
        EXPECT_TRUE(pact->IsDispelled());
        EXPECT_EQ(m_a->ExchangeHuntRange(0), 0);
        EXPECT_EQ(m_a->ExchangePriorityRule(9), 9);
        EXPECT_EQ(pact->GetPartner(), nullptr);
    }
    {
        TCountedRef<TPact<3>> pact(Bind<3>(m_a, m_b));
        EXPECT_TRUE(UpdateRelation({pact.Get(), m_b, nullptr, false, 3}));
        EXPECT_TRUE(pact->IsDispelled());
        // Action 3 dispels the relation but leaves another spell, 4260, on the minion, and that
        // one shows no card.
        CSpell* suspended = minion->FindSpell(4260);
        ASSERT_NE(suspended, nullptr);
        EXPECT_FALSE(suspended->HasCard());
    }
    {
        TCountedRef<TPact<0>> pact(Bind<0>(m_a, m_b));
        EXPECT_FALSE(UpdateRelation({pact.Get(), m_b, nullptr, false, 0}));
        EXPECT_FALSE(minion->IsAlive());
        EXPECT_TRUE(Logged(log, ": Commits suicide!"));
        EXPECT_EQ(pact->GetPartner(), nullptr);
    }
}

TEST_F(RelationsTest, OffTheBoardEvenASuicidePactOnlyDispels) {
    orbtest::LogCapture log(kLogInfo);
    TCountedRef<TPact<0>> pact(Bind<0>(m_a, m_b));
    // Same relation and action as the suicide case above; the fourth value alone differs. With it
    // set, action 0 spares the minion and the answer turns from false to true.
    EXPECT_TRUE(UpdateRelation({pact.Get(), m_b, nullptr, true, 0}));
    EXPECT_TRUE(pact->IsDispelled());
    EXPECT_TRUE(m_a->GetFirstMinion() && m_a->GetFirstMinion()->IsAlive());
    EXPECT_TRUE(Logged(log, ": Dispels (Off the board)."));
}

TEST_F(RelationsTest, ARelationFollowsItsPartnerAndIgnoresStaleRequests) {
    YDCreature* minion = m_a->GetFirstMinion();
    TCountedRef<TPact<0>> pact(Bind<0>(m_a, m_b));
    // Naming a new partner rebinds the relation from b to c. Its action does not run, so the
    // minion survives although action 0 would kill it.
    EXPECT_FALSE(UpdateRelation({pact.Get(), m_b, m_c, false, 0}));
    EXPECT_EQ(pact->GetPartner(), m_c);
    // Counting starts after the valid request, so the single error expected below belongs to the
    // stale one.
    CInternalErrorCounter errors;
    EXPECT_FALSE(UpdateRelation({pact.Get(), m_b, nullptr, false, 0})); // b is no longer the partner
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_EQ(pact->GetPartner(), m_c);
    EXPECT_TRUE(minion->IsAlive());
    // Without an old partner the relation ends even when a new one is named.
    EXPECT_FALSE(UpdateRelation({pact.Get(), nullptr, m_b, false, 0}));
    // The false above means a suicide this time, not an ignored request: a null old partner skips
    // the comparison with the current partner c, and action 0 runs.
    EXPECT_FALSE(minion->IsAlive());
}

TEST_F(RelationsTest, AChangeTravelsToThePartnersRelationsOnce) {
    orbtest::LogCapture log(kLogInfo);
    TCountedRef<TPact<1>> mine(Bind<1>(m_a, m_b));
    TCountedRef<TPact<1>> theirs(Bind<1>(m_b, m_a));
    // a becomes c: b's relation follows.
    EXPECT_FALSE(PropagatePartnerChange(mine.Get(), m_a, m_c));
    EXPECT_EQ(theirs->GetPartner(), m_c);
    EXPECT_TRUE(Logged(log, ": PRNG "));
    // a is gone: b's relation ends, and the end does not travel back to its sender.
    theirs->SetPartner(m_a);
    // b's relation was set back to a just before; still bound to c, it would have taken news about
    // a as stale. True reports that it was dispelled, while the sender merely loses its partner
    // and stays active, which leaves it unbound for the last check.
    EXPECT_TRUE(mine->NotifyOnce(m_a, nullptr));
    EXPECT_TRUE(theirs->IsDispelled());
    EXPECT_EQ(mine->GetPartner(), nullptr);
    EXPECT_FALSE(mine->IsDispelled());
    // An unbound relation passes nothing on.
    EXPECT_FALSE(PropagatePartnerChange(mine.Get(), m_a, m_c));
}

TEST_F(RelationsTest, SquaresRelatedByKind) {
    CSquare* a = m_world.Square(4, 4);
    EXPECT_TRUE(IsSquareRelated(a, m_world.Square(5, 4), 4));
    EXPECT_FALSE(IsSquareRelated(a, m_world.Square(6, 4), 4));
    // Kind 8 measures the squared distance: the diagonal neighbours, not two cells along a row.
    EXPECT_TRUE(IsSquareRelated(a, m_world.Square(5, 5), 8));
    // From (4, 4) to (5, 5) the squared distance is 1 + 1 = 2, near enough for kind 8, but the
    // squares share no edge, so kind 4 refuses them.
    EXPECT_FALSE(IsSquareRelated(a, m_world.Square(5, 5), 4));
    // Two columns apart gives a squared distance of 4, beyond what kind 8 accepts.
    EXPECT_FALSE(IsSquareRelated(a, m_world.Square(6, 4), 8));
    EXPECT_FALSE(IsSquareRelated(a, m_world.Game().DeadSquare(), 8));
    CInternalErrorCounter errors;
    // A call with kind 5 answers false and also counts as an internal error, unlike the plain
    // refusals above.
    EXPECT_FALSE(IsSquareRelated(a, a, 5));
    EXPECT_EQ(errors.Count(), 1);
}

TEST_F(RelationsTest, AHunterHeadsBesideTheSpellsGroup) {
    TCountedRef<TPact<1>> pact(Bind<1>(m_a, m_b));
    CGoalSpellTargeting targeting(pact.Get());
    // Distance is measured from a at (4, 4), the group carrying the spell, and not from b, the
    // group passed in. (4, 5) is one step away and qualifies; (4, 6) is two steps away and does
    // not.
    EXPECT_TRUE(targeting.IsTarget(m_b, m_world.Square(4, 5), nullptr));
    EXPECT_FALSE(targeting.IsTarget(m_b, m_world.Square(4, 6), nullptr));
}

TEST_F(RelationsTest, ASummonIsCastOnTheSpellsSquareOnlyWhenItsGroupTakesTheMonster) {
    SSpellRegistryScope registry;
    // The summon is made from its id, so a creator for 4601 must be registered before the call
    // that asks for it.
    RegisterHelperCreator(4601, [](CPlayer* o) -> CSpell* { return new CTestSquareSpell(o, 4601, nullptr); });
    CGroup* wolves = m_world.PlaceGroup(0, {2, 5}, {Monster(2, 5)});
    const int wolf = wolves->GetFirstMinion()->GetArt();
    TCountedRef<CSpell> caller(new CTestSquareSpell(m_world.Red(), 70, nullptr));
    // The summon goes ahead on an empty square or on the caller's own group of the same monster.
    // Asking for wolf + 1 on the wolves' square (2, 5) gives null, and so does b's square (6, 6),
    // which the other player holds.
    struct {
        const char* what;
        CPoint cell;
        int monster;
        bool cast;
    } const cases[] = {
        {"an empty square", {3, 3}, wolf, true},
        {"the same monsters", {2, 5}, wolf, true},
        {"other monsters", {2, 5}, wolf + 1, false},
        {"the opponent's group", {6, 6}, wolf, false},
    };
    for (const auto& c : cases) {
        caller->SetSquare(m_world.Square(c.cell));
        CSpell* summon = CreateSpellOnSpellSquare(caller.Get(), c.monster, 4601, 9, 3);
        EXPECT_EQ(summon != nullptr, c.cast) << c.what;
        if (summon) {
            EXPECT_EQ(summon->GetId(), 4601) << c.what;
            EXPECT_EQ(summon->GetSquare(), m_world.Square(c.cell)) << c.what;
            EXPECT_EQ(summon->GetQuantity(), 3) << c.what;
        }
    }
}

// A relation that also steers movement. The kind is 4 or 8, with the same reach as in the square
// test above, now measured from the partner's square.
template <int kKind> using THunter = TAlterHunterTargeting<kPact, kKind, TPact<1>>;

// A merge carries the partner's relations over to the group it went into; a group that left for good ends
// them by their action, and the end does not come back.
TEST_F(RelationsTest, AGroupThatGoesOnInAnotherTakesItsRelationsAlong) {
    TCountedRef<TPact<1>> mine(Bind<1>(m_a, m_b));
    TCountedRef<TPact<1>> theirs(Bind<1>(m_b, m_a));
    // With c as successor, b's relation swaps a for c and lives on.
    mine->OnRemoveGroupFromGame(m_a, m_c);
    EXPECT_EQ(theirs->GetPartner(), m_c);
    EXPECT_EQ(mine->GetPartner(), m_b) << "with a new group the own partner stays";
    // Names a again, since the merge moved this relation to c and the removal of a would otherwise
    // not concern it.
    theirs->SetPartner(m_a);
    mine->OnRemoveGroupFromGame(m_a, nullptr);
    EXPECT_TRUE(theirs->IsDispelled());
    EXPECT_EQ(mine->GetPartner(), nullptr);
    EXPECT_FALSE(mine->IsDispelled());
}

// The group's leaving reaches its relation only once no minion of it lives.
TEST_F(RelationsTest, ARelationHearsOfItsGroupWhenItsLastMinionGoes) {
    TCountedRef<TPact<1>> mine(Bind<1>(m_a, m_b));
    TCountedRef<TPact<1>> theirs(Bind<1>(m_b, m_a));
    YDCreature* minion = m_a->GetFirstMinion();
    // The minion still lives at this point, so the call must not tell the partner anything.
    mine->OnOwnRemoveMinionFromGame(nullptr);
    EXPECT_EQ(theirs->GetPartner(), m_a);
    EXPECT_FALSE(theirs->IsDispelled());
    // The life state is set by hand instead of killing the minion, so the direct call below is
    // what ends b's relation.
    minion->SetLifeState(kMinionDying);
    mine->OnOwnRemoveMinionFromGame(nullptr);
    EXPECT_TRUE(theirs->IsDispelled());
    EXPECT_EQ(mine->GetPartner(), nullptr);
    minion->SetLifeState(kMinionAlive);
}

TEST_F(RelationsTest, MinionsBoundToDifferentPartnersNeverJoin) {
    TCountedRef<TPact<1>> mine(Bind<1>(m_a, m_b));
    struct SCase {
        const char* what;
        CGroup* partner; // null: no relation
        int answer;
    };
    // 5 is the neutral answer and 4 refuses the join. Against a relation bound to b, a joiner
    // bound to c is refused, while one with no relation at all is let in.
    const SCase cases[] = {
        {"the same partner", m_b, 5}, {"another partner", m_c, 4}, {"no relation", nullptr, 5}};
    int row = 0;
    for (const SCase& c : cases) {
        // The rows put the joiners on (2, 2), (2, 4) and (2, 6), so no two cases compete for a
        // square.
        CGroup* joiner = m_world.PlaceGroup(0, {2, 2 + 2 * row++}, {Swordsman()});
        TCountedRef<CSpell> bound(c.partner ? Bind<1>(joiner, c.partner) : nullptr);
        EXPECT_EQ(mine->OnOwnPlanRecruitJoinGroup(joiner->GetFirstMinion()), c.answer) << c.what;
    }
    EXPECT_EQ(mine->GetPactAction(), 1);
}

// Once active, a hunting relation gives its group's automatic movement its own target test: squares within
// its distance of the partner, looked up afresh at every plan.
TEST_F(RelationsTest, AHuntingRelationLeadsItsGroupToItsPartner) {
    struct SCase {
        int kind;
        CPoint near, far;
    };
    // b stands on (6, 6). For kind 4, (6, 5) shares an edge with it and (7, 7) is only diagonal,
    // which kind 8 would have accepted. For kind 8, (5, 5) is diagonal and (6, 8) is two rows off.
    const SCase cases[] = {{4, {6, 5}, {7, 7}}, {8, {5, 5}, {6, 8}}};
    for (const SCase& c : cases) {
        // The two hunters are unrelated template instances, so both are cast to CSpell* to give
        // the conditional one type.
        CSpell* spell = c.kind == 4
                            ? static_cast<CSpell*>(new THunter<4>(m_a->GetController(), kPact, nullptr))
                            : static_cast<CSpell*>(new THunter<8>(m_a->GetController(), kPact, nullptr));
        TCountedRef<CSpell> hunter(spell);
        ASSERT_TRUE(CastSpellOnMinion(spell, m_a->GetFirstMinion(), nullptr, 0)) << c.kind;
        // The partner is set through the interface because the concrete type depends on the kind.
        auto* relation = dynamic_cast<IPactRelation*>(spell);
        ASSERT_NE(relation, nullptr);
        relation->SetPartner(m_b);
        BCustomTargetAlgorithm* algorithm = nullptr;
        spell->AlterTargetAlgorithm(m_a->GetFirstMinion(), &algorithm);
        ASSERT_NE(algorithm, nullptr) << c.kind;
        // Begin looks up the partner's square for this plan, so it must run before IsTarget and
        // again after the partner changes.
        algorithm->Begin(m_a);
        EXPECT_TRUE(algorithm->IsTarget(m_a, m_world.Square(c.near), nullptr)) << c.kind;
        EXPECT_FALSE(algorithm->IsTarget(m_a, m_world.Square(c.far), nullptr)) << c.kind;
        // The partner is now c, two columns on: the next plan follows it.
        relation->SetPartner(m_c);
        algorithm->Begin(m_a);
        EXPECT_FALSE(algorithm->IsTarget(m_a, m_world.Square(c.near), nullptr)) << c.kind;
        // c is b moved by (2, 0), so moving the near square likewise keeps its distance: (6, 5)
        // becomes (8, 5), and (5, 5) becomes (7, 5).
        EXPECT_TRUE(algorithm->IsTarget(m_a, m_world.Square(c.near + CPoint(2, 0)), nullptr)) << c.kind;
        // A group without the hunter has no goal.
        algorithm->Begin(m_b);
        EXPECT_FALSE(algorithm->IsTarget(m_b, m_world.Square(c.near), nullptr)) << c.kind;
        // Takes the hunter off a before the next kind is cast on the same minion. Action 1 leaves
        // that minion alive for it.
        spell->Dispel();
    }
}

// A bound relation that goes ends its partner's side; one whose partner ended already ends nothing more.
TEST_F(RelationsTest, ABoundRelationThatGoesEndsItsPartnersSide) {
    TCountedRef<TPact<1>> mine(Bind<1>(m_a, m_b));
    TCountedRef<TPact<1>> theirs(Bind<1>(m_b, m_a));
    // Dispelling one end notifies the other, whose own action then runs. With action 1 that is a
    // plain dispel, so both minions survive.
    mine->Dispel();
    EXPECT_TRUE(theirs->IsDispelled());
    EXPECT_EQ(theirs->GetPartner(), nullptr);
    EXPECT_TRUE(m_a->GetFirstMinion()->IsAlive());
    EXPECT_TRUE(m_b->GetFirstMinion()->IsAlive());

    // This pair uses action 0 so that a stray notification would show: reaching the quarry's
    // relation, it would kill b's minion.
    TCountedRef<TPact<0>> hound(Bind<0>(m_c, m_b));
    TCountedRef<TPact<0>> quarry(Bind<0>(m_b, m_c));
    hound->SetPartner(nullptr);
    hound->Dispel();
    EXPECT_FALSE(quarry->IsDispelled());
    EXPECT_TRUE(m_b->GetFirstMinion()->IsAlive());
    EXPECT_TRUE(m_c->GetFirstMinion()->IsAlive());
}

// --- a card that brings its partner group onto the board ---

// A random square of the gather type around the spell's square, as the generator picks it: one draw when
// there is a choice, none when one square or none qualifies; the card is shown there unless the type is 4.
TEST(CreateRelation, TheHelperGoesOnARandomSquareWithOneDrawWhenThereIsAChoice) {
    constexpr int kLander = 4993;
    struct SCase {
        const char* what;
        int gatherType;
        std::vector<CPoint> blocked; // cells taken by other groups
        int draws;
        int cards;
        std::vector<CPoint> lands; // the cells it may land on; empty: no cast
    };
    // The spell stands on (4, 4). Type 4 offers the four edge neighbours, type 8 the eight around;
    // in the last case two of the eight are taken, which leaves the six squares listed.
    const SCase cases[] = {
        {"four free neighbours", 4, {}, 1, 0, {{3, 4}, {5, 4}, {4, 3}, {4, 5}}},
        {"one free neighbour", 4, {{3, 4}, {5, 4}, {4, 3}}, 0, 0, {{4, 5}}},
        {"no free neighbour", 4, {{3, 4}, {5, 4}, {4, 3}, {4, 5}}, 0, 0, {}},
        {"the eight around", 8, {{3, 4}, {5, 4}}, 1, 1, {{4, 3}, {4, 5}, {3, 3}, {5, 5}, {3, 5}, {5, 3}}},
    };
    // Each case gets a fresh world, so blockers and landed spells do not carry over to the next.
    for (const SCase& c : cases) {
        SGameSpellsScope spells;
        CTestWorld world;
        RegisterHelperCreator(
            kLander, [](CPlayer* o) -> CSpell* { return new CTestSquareSpell(o, kLander, nullptr); });
        CGroup* own = world.PlaceGroup(0, {4, 4}, {Swordsman()});
        for (CPoint cell : c.blocked)
            world.PlaceGroup(1, cell, {Swordsman()});
        TCountedRef<CSpell> caller(new CTestSquareSpell(world.Red(), 70, nullptr));
        caller->SetSquare(own->GetSquare());
        // The count is compared before and after, so rolls made while setting up the world do not
        // matter.
        const int before = world.Game().Random().GetRollCount();
        CInternalErrorCounter errors;
        CastHelperOnRandomSquare(kLander, static_cast<int>(kSqNoGroup), c.gatherType, caller.Get(), 3);
        EXPECT_EQ(world.Game().Random().GetRollCount() - before, c.draws) << c.what;
        EXPECT_EQ(world.Presenter().Count("ShowSpellCard"), c.cards) << c.what;
        // Finding no free square is a normal outcome for this call and raises no error, unlike for
        // the card tested at the end.
        EXPECT_EQ(errors.Count(), 0) << c.what;
        // The square is random, so the test sums over the allowed cells and expects one hit,
        // whichever it is.
        int landed = 0;
        for (CPoint cell : c.lands)
            landed += world.Square(cell)->FindSpell(kLander) ? 1 : 0;
        EXPECT_EQ(landed, c.lands.empty() ? 0 : 1) << c.what;
    }
}

constexpr int kSummonHounds = 4994;
constexpr int kHoundPact = 4995;
constexpr int kQuarryPact = 4996;
constexpr int kHoundCard = 536; // its art names the monsters
// Free squares of the outer ring, anywhere on the board.
constexpr int kOuterRing = static_cast<int>(kSqRing0 | kSqNoGroup | kSqNoStructure | kSqNoFootprint);

using HSummonHounds =
    THelper<kSummonHounds, 0,
            TCreateMonsterGroup<1, 2, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>;
using HHounds = THelper<
    kHoundPact, 0,
    TSuicidePactRelation<kQuarryPact, 0,
                         ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetMonsterGroup>>>;
using HQuarry =
    THelper<kQuarryPact, 0,
            TSuicidePactRelation<
                kHoundPact, 1, ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetRecruitGroup>>>;

// Casting it on a group runs kSummonHounds on a free outer square, then puts HHounds on the new
// minions and HQuarry on the target. The two actions differ: hounds whose quarry goes die (0),
// while a quarry whose hounds go merely loses its relation (1).
class STestHounds final
    : public TCreateRelation<
          kSummonHounds, kOuterRing, kGatherBoard, HHounds, HQuarry,
          THasSeed<ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetRecruitGroup>>> {
public:
    using TCreateRelation::TCreateRelation;
    // The id doubles as the monsters' art, so changing it changes which minions are made.
    int GetId() const override { return kHoundCard; }
    CSpell* Clone() override { return ReturnClone(new STestHounds(GetController())); }
};

// Null comes back for a null minion, for one without the spell, and for a spell that is not a
// relation.
IPactRelation* PactOn(YDCreature* minion, int id) {
    return minion ? dynamic_cast<IPactRelation*>(minion->FindSpell(id)) : nullptr;
}

// The card makes the hounds on a free square of the outer ring and binds both sides: every hound to the
// quarry, the quarry to the hounds. When the quarry goes, every hound commits suicide.
TEST(CreateRelation, TheCardMakesItsHoundsAndBindsThemToTheirQuarry) {
    SGameSpellsScope spells;
    CTestWorld world;
    RegisterHelperCreator(kSummonHounds, CreateSpellOf<HSummonHounds>);
    CGroup* quarry = world.PlaceGroup(1, {5, 5}, {Swordsman()});
    const int before = world.Game().Random().GetRollCount();
    orbtest::LogCapture log(kLogInfo);
    CInternalErrorCounter errors;
    auto* card = new STestHounds(world.Red());
    card->SetSeed(17);
    // The typed pointer is needed for SetSeed; this reference keeps the card alive through the
    // cast and the checks.
    TCountedRef<CSpell> keep(card);
    ASSERT_NE(CastSpellOnGroup(card, quarry, nullptr, 0), nullptr);
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(world.Game().Random().GetRollCount() - before, 1) << "the square, nothing else";
    EXPECT_EQ(world.Presenter().ValuesOf("ShowSpellCard").size(), 1u);

    YDCreature* prey = quarry->GetFirstMinion();
    IPactRelation* quarrySide = PactOn(prey, kQuarryPact);
    ASSERT_NE(quarrySide, nullptr);
    // The new group's square is random, so the test reaches it through the quarry's relation,
    // which also proves that side is bound.
    CGroup* hounds = quarrySide->GetPartner();
    ASSERT_NE(hounds, nullptr);
    ASSERT_NE(hounds, quarry);
    EXPECT_EQ(hounds->GetController(), world.Red());
    EXPECT_EQ(RingOfCell(hounds->GetSquare()->GetBoardViewPos().x, hounds->GetSquare()->GetBoardViewPos().y),
              0);
    // The minions are collected before the kill, so they can be checked afterwards without walking
    // the group again.
    std::vector<YDCreature*> pack;
    for (YDCreature* m = hounds->GetFirstMinion(); m; m = m->GetNext())
        pack.push_back(m);
    ASSERT_EQ(pack.size(), 2u);
    for (YDCreature* hound : pack) {
        EXPECT_EQ(hound->GetArt(), kHoundCard);
        IPactRelation* houndSide = PactOn(hound, kHoundPact);
        ASSERT_NE(houndSide, nullptr);
        EXPECT_EQ(houndSide->GetPartner(), quarry);
    }

    // The prey is the quarry's sole minion, so its death ends the group. Its relation passes this
    // on to the relation on each hound, and action 0 kills them.
    prey->Kick(nullptr, nullptr, 1);
    for (YDCreature* hound : pack)
        EXPECT_FALSE(hound->IsAlive());
    size_t suicides = 0;
    // Counts the occurrences by searching on from one past the last hit. Two hounds must give two,
    // so neither suicide is run twice.
    for (size_t at = log.Text().find("Commits suicide!"); at != std::string::npos;
         at = log.Text().find("Commits suicide!", at + 1))
        ++suicides;
    EXPECT_EQ(suicides, 2u);
    EXPECT_EQ(errors.Count(), 0);
}

// Without a square to make its group on, the card binds nothing and says so.
TEST(CreateRelation, WithoutAFreeSquareNothingIsBound) {
    SGameSpellsScope spells;
    CTestWorld world;
    RegisterHelperCreator(kSummonHounds, CreateSpellOf<HSummonHounds>);
    CGroup* quarry = world.PlaceGroup(1, {5, 5}, {Swordsman()});
    // Fills the outer ring. kOuterRing demands a square without a group, so nothing is left for
    // the hounds; the quarry on (5, 5) lies further in.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (RingOfCell(x, y) == 0)
                world.PlaceGroup(1, {x, y}, {Swordsman()});
    CInternalErrorCounter errors;
    TCountedRef<CSpell> card(new STestHounds(world.Red()));
    // The result is ignored on purpose: what counts is the one internal error and that the quarry
    // carries no relation.
    CastSpellOnGroup(card.Get(), quarry, nullptr, 0);
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_EQ(PactOn(quarry->GetFirstMinion(), kQuarryPact), nullptr);
}

} // namespace
