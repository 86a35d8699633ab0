// The layers of the death cards: square appliers, killing and saving minions, square mothers, changes of
// other minions' values, the combat-death count, expiry on a change of owner, and the check and cast-target
// functors.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/aura_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/combat_deaths.h"
#include "kestrane/spells/_support/dying_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/spells/_support/square_mothers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

// Null unless an SSweepWorld is alive, so SAnyRecruit can also run where nobody collects a log.
std::vector<std::string>* g_log = nullptr;
std::map<const YDCreature*, int> g_labels;

// Logs every minion it is asked about, recruit or not, so the log shows how far the walk went. A
// minion that was never given a label is logged as "seen:0", because the map lookup inserts a
// zero.
struct SAnyRecruit {
    bool operator()(const CSpell*, YDCreature* m) const {
        const bool recruit = MinionIsKind(m, kAllHousesMask, kClassAnyRecruit);
        if (g_log)
            g_log->push_back("seen:" + std::to_string(g_labels[m]));
        return recruit;
    }
};
struct SAnyMinion {
    bool operator()(const CSpell*, YDCreature*) const { return true; }
};

// Gathers over the board and kills the recruits it finds, recording how often the walk was
// reported as finished and how many minions the applier held at that point.
class CTestSweep final : public TApplyToSquares<kChooseNobody, kGatherBoard, 4194320,
                                                TApplyEachMinion<SAnyRecruit, TKicksTheBucket<1>>,
                                                ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>> {
public:
    using TApplyToSquares::TApplyToSquares;
    int GetId() const override { return 4931; }
    void OnApplied(TApplyEachMinion<SAnyRecruit, TKicksTheBucket<1>>& applier) override {
        ++m_applied;
        m_gathered = applier.GetGathered().size();
    }
    int m_applied = 0;
    size_t m_gathered = 0;
};

// Logs its minion's death with the minion's instance number.
void WatchDeath(YDCreature* m, STestSpellScript& script) {
    // The size must be read before the minion is entered in the map. The first minion watched gets
    // label 1 and a helper with id 5001, the second 2 and 5002, so a helper's id in the log leads
    // back to its minion.
    const int label = static_cast<int>(g_labels.size()) + 1;
    g_labels[m] = label;
    CastTestHelper(m, 5000 + label, &script);
}

// The order of the members matters. The script stores the address of the log, and the helpers
// placed in the world use the script; as members are destroyed in reverse, the world goes first
// while both still exist.
struct SSweepWorld {
    std::vector<std::string> log;
    STestSpellScript script = [this] {
        STestSpellScript s;
        s.log = &log;
        return s;
    }();
    CTestWorld world;
    SSweepWorld() {
        g_log = &log;
        g_labels.clear();
    }
    ~SSweepWorld() { g_log = nullptr; }
    // Clears the log at the end, so that whatever the casting of the helpers wrote is not taken
    // for part of the sweep.
    void Watch(CGroup* group) {
        for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
            WatchDeath(m, script);
        log.clear();
    }
    // Picks the lines that begin with "OnOwnDies:" and cuts off those ten characters, leaving the
    // helper ids in the order of the deaths. The lines of the dying step begin with "OnOwnDying:"
    // and are passed over.
    std::vector<std::string> Deaths() const {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.rfind("OnOwnDies:", 0) == 0)
                out.push_back(line.substr(10));
        return out;
    }
};

TEST(SquareAppliers, RecruitsDieAfterTheWalkInTheOrderGathered) {
    SSweepWorld w;
    CGroup* first = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
    CGroup* second = w.world.PlaceGroup(1, {4, 6}, {Archer(), Swordsman()});
    w.Watch(first);
    w.Watch(second);
    TCountedRef<CTestSweep> sweep(new CTestSweep(w.world.Red()));
    ASSERT_NE(CastSpell(sweep.Get(), nullptr, 0), nullptr);

    // Every minion was seen before the first one heard of any death.
    std::vector<std::string> order;
    size_t lastSeen = 0;
    // The size of the log means that no dying line was found yet, so only the first such line sets
    // the index. Without any death the comparison below would hold by itself; the check of
    // Deaths() against the order catches that case.
    size_t firstDeath = w.log.size();
    for (size_t i = 0; i < w.log.size(); ++i) {
        if (w.log[i].rfind("seen:", 0) == 0) {
            // Turns a label into the id of its helper, so "seen:3" becomes "5003" and can be
            // compared with Deaths(). The expected order is read from the log, so the test does
            // not depend on which square the walk visits first.
            order.push_back(std::to_string(5000 + std::stoi(w.log[i].substr(5))));
            lastSeen = i;
        } else if (w.log[i].rfind("OnOwnDying:", 0) == 0 && firstDeath == w.log.size()) {
            firstDeath = i;
        }
    }
    ASSERT_EQ(order.size(), 4u);
    EXPECT_LT(lastSeen, firstDeath);
    EXPECT_EQ(w.Deaths(), order);
    EXPECT_EQ(sweep->m_applied, 1);
    EXPECT_EQ(sweep->m_gathered, 4u);
}

TEST(SquareAppliers, AMixedGroupQualifiesByItsFirstMinionAndLosesOnlyItsRecruits) {
    SSweepWorld w;
    CGroup* mixed = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Monster(2, 8)});
    CGroup* monsters = w.world.PlaceGroup(2, {7, 5}, {Monster(2, 8)});
    // Looked up before the cast, because afterwards the swordsman in front of it is dead and the
    // monster itself is the first minion. Nothing is watched in this test, so the log holds only
    // lines from SAnyRecruit.
    YDCreature* monster = mixed->GetFirstMinion()->GetNext();
    TCountedRef<CTestSweep> sweep(new CTestSweep(w.world.Red()));
    ASSERT_NE(CastSpell(sweep.Get(), nullptr, 0), nullptr);
    EXPECT_TRUE(monster->IsAlive());
    EXPECT_EQ(mixed->GetFirstMinion(), monster);
    EXPECT_TRUE(monsters->GetFirstMinion()->IsAlive());
    // Only the mixed group's square was walked.
    EXPECT_EQ(w.log.size(), 2u);
}

// With no recruit on the board the applier gathers nothing, yet OnApplied must still be called
// exactly once, with a count of 0.
TEST(SquareAppliers, ANothingToDoWalkStillFinishesOnce) {
    SSweepWorld w;
    w.world.PlaceGroup(2, {7, 5}, {Monster(2, 8)});
    TCountedRef<CTestSweep> sweep(new CTestSweep(w.world.Red()));
    ASSERT_NE(CastSpell(sweep.Get(), nullptr, 0), nullptr);
    EXPECT_EQ(sweep->m_applied, 1);
    EXPECT_EQ(sweep->m_gathered, 0u);
}

// The applier is driven by hand here: ApplyToSquare only gathers, and Finish does the killing.
// Finishing the copy alone must empty the group, which shows that the two gathered minions went
// along with the copy. The sweep is never cast and only serves as the applier's spell.
TEST(SquareAppliers, ACopiedApplierCarriesWhatItGathered) {
    CTestWorld world;
    CGroup* group = world.PlaceGroup(0, {5, 5}, {Swordsman(), Swordsman()});
    TCountedRef<CTestSweep> sweep(new CTestSweep(world.Red()));
    TApplyEachMinion<SAnyMinion, TKicksTheBucket<1>> applier(sweep.Get());
    applier.ApplyToSquare(world.Square(5, 5));
    auto copy = applier;
    EXPECT_EQ(copy.GetGathered().size(), 2u);
    copy.Finish();
    EXPECT_EQ(group->GetSize(), 0);
}

// --- killing and saving ---

class CThwipBase : public ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetMinion> {
public:
    using ESpell::ESpell;
    int GetId() const override { return 4950; }
    // Lies below TThwip, whose Activate does not call the chain, so this counter has to stay at 0.
    void Activate() override { ++m_chainActivations; }
    int m_chainActivations = 0;
};
template <int kSound> class TTestThwip final : public TThwip<1, CThwipBase> {
public:
    using TThwip<1, CThwipBase>::TThwip;
    int GetThwipSound() override { return kSound; }
};

TEST(DyingLayers, AThwipPlaysItsSoundThenKillsItsMinionWithoutTheLayersBelow) {
    for (const int sound : {0, 19}) {
        CTestWorld world;
        YDCreature* m = world.PlaceGroup(1, {5, 5}, {Swordsman()})->GetFirstMinion();
        // The two instantiations are unrelated types, so both are cast to their shared base; that
        // also gives access to the activation counter.
        CThwipBase* spell = sound == 0 ? static_cast<CThwipBase*>(new TTestThwip<0>(world.Red()))
                                       : static_cast<CThwipBase*>(new TTestThwip<19>(world.Red()));
        // The kill can take the spell along with its minion, and the counter is read after that.
        TCountedRef<CSpell> keep(spell);
        world.Presenter().ClearCalls();
        CastSpellOnMinion(spell, m, nullptr, 0);
        EXPECT_TRUE(m->IsDead()) << sound;
        EXPECT_EQ(spell->m_chainActivations, 0) << sound;
        // A sound of 0 must make no call at all, so the expected list is empty; 19 must give one
        // call with that single value.
        EXPECT_EQ(world.Presenter().ValuesOf("PlayGameSound"),
                  sound == 0 ? std::vector<std::vector<int>>{} : std::vector<std::vector<int>>{{19}});
    }
}

// Takes its id from the constructor so that two savers with different ids can lie on the same
// minion. The counter goes up only after the renewal has succeeded and the minion was set alive
// again.
class CTestReanimate final
    : public TCancelDying<0, 0, ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetMinion>> {
public:
    CTestReanimate(CPlayer* owner, int id) : TCancelDying(owner), m_id(id) {}
    int GetId() const override { return m_id; }
    void OnDeathCancelled(YDCreature*) override { ++m_saves; }
    int m_id;
    int m_saves = 0;
};

TEST(DyingLayers, ASavedMinionStandsAtFullHealthWithItsSpellsAndTheSecondSaverFindsItAlive) {
    CTestWorld world;
    YDCreature* m = world.PlaceGroup(0, {5, 5}, {Swordsman()})->GetFirstMinion();
    STestSpellScript other;
    // An unrelated spell that must still be on the minion after the renewal.
    CastTestHelper(m, 5100, &other);
    TCountedRef<CTestReanimate> first(new CTestReanimate(world.Red(), 4951));
    TCountedRef<CTestReanimate> second(new CTestReanimate(world.Red(), 4952));
    ASSERT_NE(CastSpellOnMinion(first.Get(), m, nullptr, 0), nullptr);
    ASSERT_NE(CastSpellOnMinion(second.Get(), m, nullptr, 0), nullptr);
    const int full = m->GetMaxHitPoints();
    m->SetHitPoints(1);
    world.Presenter().ClearCalls();

    // Five points of damage against one hit point start the dying step. The first saver asked
    // renews the minion and sets it alive; a second one then finds IsDying() false and does
    // nothing. The checks add up both counters, so it does not matter which saver comes first, and
    // a single card must be shown.
    m->Ding(nullptr, nullptr, 5, 12);
    EXPECT_TRUE(m->IsAlive());
    EXPECT_EQ(m->GetHitPoints(), full);
    EXPECT_NE(m->FindSpell(5100), nullptr);
    EXPECT_EQ(first->m_saves + second->m_saves, 1);
    EXPECT_EQ(world.Presenter().Count("ShowSpellCard"), 1);
}

TEST(DyingLayers, ANotDyingMinionIsLeftAlone) {
    CTestWorld world;
    YDCreature* m = world.PlaceGroup(0, {5, 5}, {Swordsman()})->GetFirstMinion();
    TCountedRef<CTestReanimate> saver(new CTestReanimate(world.Red(), 4951));
    ASSERT_NE(CastSpellOnMinion(saver.Get(), m, nullptr, 0), nullptr);
    // The hit points are lowered so that a wrongful renewal would be visible. The hook is then
    // called directly on a living minion: CancelDying returns false before it shows a card or
    // renews, the answer is kWalkNeutral and the value stays 1.
    m->SetHitPoints(1);
    EXPECT_EQ(saver->OnOwnDying(), kWalkNeutral);
    EXPECT_EQ(m->GetHitPoints(), 1);
    EXPECT_EQ(saver->m_saves, 0);
}

// --- square mothers ---

class CTestForest;
// Child and mother name each other in their template arguments, which is why the mother is
// declared ahead of this class. Each child takes 1 from the level of the minions it reaches.
class CTestForestChild final
    : public THelper<
          4941, 0,
          TTellsMother<CTestForest,
                       TAlterTheirsIf<16, -1, SAnyMinion,
                                      TAlterRoot<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>>> {
public:
    using THelper::THelper;
};
class CTestForest final : public THiddenSquareMother<CTestForestChild, kGatherRegion | kGatherSkipSpell, 2112,
                                                     ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>> {
public:
    using THiddenSquareMother::THiddenSquareMother;
    int GetId() const override { return 4942; }
};

void MakeForest(CTestWorld& world, std::initializer_list<CPoint> cells) {
    for (CPoint c : cells)
        world.Square(c)->AppendEnchantment(new CTestTerrainSpell(world.Neutral(), 4104, 1));
}

// The world has to come before the forest, which is created with one of its players. The terrain
// is laid before the cast, as the mother places her children on the region she finds then.
struct SForestWorld {
    CTestWorld world;
    TCountedRef<CTestForest> forest{new CTestForest(world.Red())};
    SForestWorld() {
        // (5,5)-(6,5)-(6,6) joined orthogonally; (7,7) touches (6,6) only diagonally.
        MakeForest(world, {{5, 5}, {6, 5}, {6, 6}, {7, 7}});
        CastSpellOnSquare(forest.Get(), world.Square(5, 5), nullptr, 0);
    }
    std::vector<CSquare*> ChildSquares() const {
        std::vector<CSquare*> out;
        for (const CSpell* child : forest->GetChildren())
            out.push_back(child->GetSquare());
        return out;
    }
};

TEST(SquareMothers, OneChildOnEachSquareOfTheRegionAndTheCardHides) {
    SForestWorld w;
    ASSERT_TRUE(w.forest->IsInPlay());
    const std::vector<CSquare*> squares = w.ChildSquares();
    // An ASSERT, because front() on an empty list would be undefined. The three joined squares get
    // a child each and the square cast on comes first, while (7,7) stays without one.
    ASSERT_EQ(squares.size(), 3u);
    EXPECT_EQ(squares.front(), w.world.Square(5, 5));
    for (CPoint c : {CPoint{5, 5}, CPoint{6, 5}, CPoint{6, 6}})
        EXPECT_EQ(w.world.Square(c)->FindSpell(4941)->GetController(), w.world.Red());
    EXPECT_EQ(w.world.Square(7, 7)->FindSpell(4941), nullptr);
    EXPECT_FALSE(w.forest->HasCard());
}

TEST(SquareMothers, TheLastChildGoneTakesTheMotherAndTheMotherGoneTakesTheChildren) {
    {
        SForestWorld w;
        // All three children are dispelled one at a time before the mother is checked. Each half
        // of the test has its own world, so the second starts again with a mother and three
        // children.
        for (CPoint c : {CPoint{5, 5}, CPoint{6, 5}, CPoint{6, 6}})
            w.world.Square(c)->FindSpell(4941)->DispelFromTarget();
        EXPECT_TRUE(w.forest->IsDispelled());
    }
    {
        SForestWorld w;
        w.forest->DispelFromTarget();
        for (CPoint c : {CPoint{5, 5}, CPoint{6, 5}, CPoint{6, 6}})
            EXPECT_EQ(w.world.Square(c)->FindSpell(4941), nullptr);
    }
}

TEST(SquareMothers, AChildLowersTheLevelOfMinionsItReachesAndAddsToOtherLowerings) {
    SForestWorld w;
    // Placed after the cast, so the child must also reach minions that arrive later. The same kind
    // of monster at (8,8), outside the region, supplies the level without the spell.
    YDCreature* m = w.world.PlaceGroup(0, {6, 5}, {Monster(3, 10)})->GetFirstMinion();
    YDCreature* outside = w.world.PlaceGroup(0, {8, 8}, {Monster(3, 10)})->GetFirstMinion();
    const int base = outside->GetLevel();
    // Two lowerings of 1 follow, so the level must have room for both. A base of 3 would read 2
    // under the child alone and 1 once the helper's -1 is added, which shows that the two add up.
    ASSERT_GE(base, 2);
    EXPECT_EQ(m->GetLevel(), base - 1);
    STestSpellScript lower;
    lower.deltas[56] = -1;
    CastTestHelper(m, 5101, &lower);
    EXPECT_EQ(m->GetLevel(), base - 2);
}

// --- other minions' values, owner changes, hit-point touch ---

struct SRecruitsOnly {
    bool operator()(const CSpell*, YDCreature* m) const {
        return MinionIsKind(m, kAllHousesMask, kClassAnyRecruit);
    }
};
// TAlterTheirsIf gives +1 armour to the minions its functor accepts, and TWhileOwned below it ends
// the spell when the structure gets another owner.
class CTestBolster final
    : public TAlterTheirsIf<8, 1, SRecruitsOnly,
                            TAlterRoot<TWhileOwned<ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>>> {
public:
    using TAlterTheirsIf::TAlterTheirsIf;
    int GetId() const override { return 4943; }
};

TEST(DeathLayers, AStructureSpellArmoursRecruitsUntilTheStructureChangesHands) {
    // The card shows while the structure still has an owner when the change is heard.
    for (const int owner : {0, -1}) {
        CTestWorld world;
        world.BuildStructure(owner, {5, 5}, kStructureKeep);
        CSquare* square = world.Square(5, 5);
        CGroup* group = world.PlaceGroup(0, {5, 5}, {Swordsman(), Monster(2, 8)});
        YDCreature* recruit = group->GetFirstMinion();
        YDCreature* monster = recruit->GetNext();
        // Both values are taken before the cast as a baseline. Recruit and monster share the
        // square, so the difference between them afterwards comes from the functor and not from
        // their position.
        const int recruitArmor = recruit->GetArmor();
        const int monsterArmor = monster->GetArmor();
        TCountedRef<CTestBolster> spell(new CTestBolster(world.Red()));
        ASSERT_NE(CastSpellOnSquare(spell.Get(), square, nullptr, 0), nullptr);
        EXPECT_EQ(recruit->GetArmor(), recruitArmor + 1);
        EXPECT_EQ(monster->GetArmor(), monsterArmor);

        world.Presenter().ClearCalls();
        // The change of owner ends the spell within this call, and the armour falls back at once.
        // A keep that belonged to player 0 shows the card once; one with owner -1 ends the spell
        // just the same but shows none.
        square->GetStructure()->SetOwner(world.Blue(), false);
        EXPECT_TRUE(spell->IsDispelled());
        EXPECT_EQ(recruit->GetArmor(), recruitArmor);
        EXPECT_EQ(world.Presenter().Count("ShowSpellCard"), owner == 0 ? 1 : 0);
    }
}

TEST(DeathLayers, AnExpiryWithoutACardShowsNothing) {
    CTestWorld world;
    world.BuildStructure(0, {5, 5}, kStructureKeep);
    TCountedRef<CTestBolster> spell(new CTestBolster(world.Red()));
    ASSERT_NE(CastSpellOnSquare(spell.Get(), world.Square(5, 5), nullptr, 0), nullptr);
    // The keep has an owner here, which shows the card in the test above, so the zero below is due
    // to the missing card alone.
    spell->SetHasCard(false);
    world.Presenter().ClearCalls();
    world.Square(5, 5)->GetStructure()->SetOwner(world.Blue(), false);
    EXPECT_TRUE(spell->IsDispelled());
    EXPECT_EQ(world.Presenter().Count("ShowSpellCard"), 0);
}

// --- the combat-death count ---

class CTestGifts final
    : public TCountDiesInCombat<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>> {
public:
    using TCountDiesInCombat::TCountDiesInCombat;
    int GetId() const override { return 4944; }
    // Every member of the group carries its own copy of the spell, and the copy has to be of this
    // class for OnCombatDeaths to be overridden on it too.
    CSpell* Clone() override { return ReturnClone(new CTestGifts(GetController())); }
    void OnCombatDeaths(unsigned int count) override { s_counts.push_back(count); }
    // Static because any of the copies may report, and the test must see all reports together. It
    // outlives a single test, so SGiftsWorld empties it before casting.
    static std::vector<unsigned int> s_counts;
};
std::vector<unsigned int> CTestGifts::s_counts;

struct SGiftsWorld {
    CTestWorld world;
    CGroup* group = world.PlaceGroup(0, {5, 5}, {Swordsman(), Swordsman(), Swordsman(), Swordsman()});
    CGroup* enemy = world.PlaceGroup(1, {5, 6}, {Swordsman()});
    SGiftsWorld() {
        CTestGifts::s_counts.clear();
        CastSpellOnGroup(new CTestGifts(world.Red()), group, nullptr, 0);
    }
    // Both groups name each other as enemy before the event is raised, so the spells find an enemy
    // when they hear of the combat. EndCombat keeps the same rule the other way round and cuts the
    // link only after its event.
    void BeginCombat() {
        group->SetEnemy(enemy);
        enemy->SetEnemy(group);
        group->RaiseEvent(ON_BEGIN_COMBAT);
    }
    void EndCombat() {
        group->RaiseEvent(ON_END_COMBAT);
        group->SetEnemy(nullptr);
        enemy->SetEnemy(nullptr);
    }
    // Each minion still in the group must carry spell 4944, since the result of FindSpell is used
    // without a check.
    std::vector<unsigned int> Values() const {
        std::vector<unsigned int> out;
        for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
            out.push_back(static_cast<CTestGifts*>(m->FindSpell(4944))->GetValue());
        return out;
    }
};

TEST(CombatDeaths, DeathsInACombatAreSharedAndHandedOverOnce) {
    SGiftsWorld w;
    ASSERT_EQ(w.Values().size(), 4u);
    // The first minion is asked for anew on every pass because the previous one is dead. Three of
    // four die, so one value is left, and it reads 3 although its own minion never died. The end
    // of the combat reports 3 once and sets the value back to 0.
    w.BeginCombat();
    for (int i = 0; i < 3; ++i)
        w.group->GetFirstMinion()->Kick(nullptr, nullptr, 3);
    EXPECT_EQ(w.Values(), std::vector<unsigned int>{3});
    w.EndCombat();
    EXPECT_EQ(CTestGifts::s_counts, std::vector<unsigned int>{3});
    EXPECT_EQ(w.Values(), std::vector<unsigned int>{0});
}

TEST(CombatDeaths, DeathsOutsideACombatAndCombatsWithoutDeathsCountNothing) {
    SGiftsWorld w;
    // This death comes before the combat, so the three survivors keep 0. The combat that follows
    // has no deaths, and then OnCombatDeaths must not be called at all, not even with 0.
    w.group->GetFirstMinion()->Kick(nullptr, nullptr, 1);
    EXPECT_EQ(w.Values(), (std::vector<unsigned int>{0, 0, 0}));
    w.BeginCombat();
    w.EndCombat();
    EXPECT_TRUE(CTestGifts::s_counts.empty());
}

// --- check functors and cast targets ---

class CTestSquareProbe final : public TTestSpell<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>> {
public:
    using TTestSpell::TTestSpell;
};

TEST(CheckFunctors, FriendlinessOfTheTarget) {
    CTestWorld world;
    YDCreature* red = world.PlaceGroup(0, {5, 5}, {Swordsman()})->GetFirstMinion();
    YDCreature* blue = world.PlaceGroup(1, {6, 6}, {Swordsman()})->GetFirstMinion();
    struct SCase {
        YDCreature* target;
        bool friendly;
        bool unfriendly;
    };
    // The candidate passed to the functors is null throughout, so they judge the creature set on
    // the spell. The template argument is the answer wanted: red passes <1> and blue passes <0>,
    // while a spell without a creature passes both.
    for (const SCase& c : {SCase{nullptr, true, true}, SCase{red, true, false}, SCase{blue, false, true}}) {
        TCountedRef<CTestMinionSpell> spell(new CTestMinionSpell(world.Red(), 5200, nullptr));
        if (c.target)
            spell->SetCreature(c.target);
        EXPECT_EQ(TCheckIsFriendly<1>()(spell.Get(), nullptr), c.friendly);
        EXPECT_EQ(TCheckIsFriendly<0>()(spell.Get(), nullptr), c.unfriendly);
    }
}

TEST(CheckFunctors, TerrainAndTerrainAround) {
    CTestWorld world;
    world.Square(5, 5)->AppendEnchantment(new CTestTerrainSpell(world.Neutral(), 4105, 3));
    TCountedRef<CTestSquareProbe> spell(new CTestSquareProbe(world.Red(), 5201, nullptr));
    using SMountainNear = TCheckAdjIter<TCheckTerrain<kTerrainMountain, 1>, kGatherBlock, 0, 1, 1>;
    struct SCase {
        CSpellTarget* candidate;
        bool mountain;
        bool notMountain;
        bool near;
    };
    // The only mountain placed is on (5,5). It counts as near for its own square and for (6,6),
    // which touches it diagonally, but not for (8,8). With neither a candidate nor a square of its
    // own, the spell passes every check.
    for (const SCase& c :
         {SCase{nullptr, true, true, true}, SCase{world.Square(5, 5), true, false, true},
          SCase{world.Square(6, 6), false, true, true}, SCase{world.Square(8, 8), false, true, false}}) {
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's argument; the alias two lines further down does not need them.
        EXPECT_EQ((TCheckTerrain<kTerrainMountain, 1>()(spell.Get(), c.candidate)), c.mountain);
        EXPECT_EQ((TCheckTerrain<kTerrainMountain, 0>()(spell.Get(), c.candidate)), c.notMountain);
        EXPECT_EQ(SMountainNear()(spell.Get(), c.candidate), c.near);
    }
    // Bound to the mountain, the spell tests its own square without a candidate.
    spell->SetSquare(world.Square(5, 5));
    // The same call without a candidate gave true in the first case above, when the spell had no
    // square yet.
    EXPECT_FALSE((TCheckTerrain<kTerrainMountain, 0>()(spell.Get(), nullptr)));
}

TEST(CastTargets, OnceAndTheFirstSuitableGroupMember) {
    CTestWorld world;
    CGroup* group = world.PlaceGroup(0, {5, 5}, {Archer(), Swordsman(), Swordsman()});
    YDCreature* archer = group->GetFirstMinion();
    YDCreature* sword1 = archer->GetNext();
    YDCreature* sword2 = sword1->GetNext();
    struct SSwordsman {
        bool operator()(const CSpell*, YDCreature* m) const {
            return MinionIsKind(m, kAllHousesMask, kClassSwordsman);
        }
    };
    using SFirstFreeSwordsman = TCastFirst<SSwordsman, SCastOnce>;
    // SCastOnce hands back the minion it was given, as long as that minion does not carry spell
    // 5300. TCastFirst starts from the same archer but looks through its group, so it passes over
    // the archer and returns the first swordsman.
    EXPECT_EQ(SCastOnce()(nullptr, archer, 5300), archer);
    EXPECT_EQ(SFirstFreeSwordsman()(nullptr, archer, 5300), sword1);
    STestSpellScript script;
    CastTestHelper(sword1, 5300, &script);
    EXPECT_EQ(SCastOnce()(nullptr, sword1, 5300), nullptr);
    EXPECT_EQ(SFirstFreeSwordsman()(nullptr, archer, 5300), sword2);
    sword2->SetHitPoints(1);
    sword2->Kick(nullptr, nullptr, 1);
    // Nobody is left: the archer fails the functor, the first swordsman already carries 5300 and
    // the second is dead. The answer is then null.
    EXPECT_EQ(SFirstFreeSwordsman()(nullptr, archer, 5300), nullptr);
}

} // namespace
