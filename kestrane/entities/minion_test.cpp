/*
 * Exercises a minion through a small test world: its numbering, hit points, armour, death and
 * burial, training, targeting and place in a group. Spells are mostly scripted: a script holds the
 * deltas a spell applies and the answers it gives to events, and can log the events it receives.
 * Tests cast such a spell on the fixture's swordsman and compare what the minion then reports,
 * what it has stored and what was logged.
 */
#include "kestrane/entities/minion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion_kinds.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/internal_error_counter.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// The tests count on the swordsman's starting numbers: level 1, 7 hit points and 1 point of
// armour, owned by Red (player 0) and alone in its group on square (5, 5).
class MinionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_group = m_world.PlaceGroup(0, {5, 5}, {Swordsman()});
        m_minion = m_group->GetFirstMinion();
        // Spells cast with m_script append their events to m_log as the event's name, a colon and
        // the spell's id, such as "OnUncreateRecruit:9".
        m_script.log = &m_log;
    }
    // Matches any part of a captured line, so a test can leave out whatever stands before its
    // text.
    bool LogHas(const std::string& text) const {
        for (const std::string& line : m_capture.Bodies())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Declared ahead of the world, so it is built first and destroyed last, and is there while the
    // world is set up and torn down.
    orbtest::LogCapture m_capture;
    CTestWorld m_world;
    CGroup* m_group = nullptr;
    YDCreature* m_minion = nullptr;
    STestSpellScript m_script;
    std::vector<std::string> m_log;
};

// Setting 12 moves the game's counter up, so the next minion gets 13. Setting 5 does not move it
// back, so the one after gets 14 and no number is handed out twice.
TEST_F(MinionTest, InstanceNumbersCountPerGameAndRiseToAGivenNumber) {
    EXPECT_EQ(m_minion->GetIndex(), 1);
    m_minion->SetIndex(12);
    EXPECT_EQ(m_world.AddMinion(m_group, Swordsman())->GetIndex(), 13);
    m_minion->SetIndex(5);
    EXPECT_EQ(m_world.AddMinion(m_group, Swordsman())->GetIndex(), 14);
}

TEST_F(MinionTest, HitPointsFollowALoweredMaximumAndStayLowered) {
    STestSpellScript weaker;
    // The swordsman's maximum of 7 becomes 4 while the spell lasts.
    weaker.deltas[ALTER_MAX_HP] = -3;
    CTestMinionSpell* spell = CastTestHelper(m_minion, 20, &weaker);
    ASSERT_NE(spell, nullptr);
    // What a screen reads lowers nothing.
    EXPECT_EQ(m_minion->PeekHitPointRange(), (std::pair<int, int>{4, 4}));
    // Checked between the peek and GetHitPoints, since it shows that the peek left the stored 7
    // alone.
    EXPECT_EQ(m_minion->GetStoredHitPoints(), 7);
    EXPECT_EQ(m_minion->GetHitPoints(), 4);
    spell->DispelFromTarget();
    // The maximum is back at 7 but the current value stays at 4, which leaves 7 - 4 = 3 wounds.
    EXPECT_EQ(m_minion->GetHitPointRange(), (std::pair<int, int>{7, 4}));
    EXPECT_EQ(m_minion->GetWounds(), 3);
}

// Level is held to 0..5: 1 + 10 gives 5, and 1 - 10 gives 0. Melee damage and armour stop at 0
// instead of going negative.
TEST_F(MinionTest, StatsAreBoundedWhateverTheSpellsDo) {
    STestSpellScript extreme;
    extreme.deltas[ALTER_LEVEL] = 10;
    extreme.deltas[ALTER_MELEE_WEAPON_DAMAGE] = -10;
    extreme.deltas[ALTER_ARMOR_POINTS] = -10;
    CastTestHelper(m_minion, 21, &extreme);
    EXPECT_EQ(m_minion->GetLevel(), 5);
    EXPECT_EQ(m_minion->GetMeleeDamage(), 0);
    EXPECT_EQ(m_minion->GetArmor(), 0);
    // The spell was given the script's address, so this change works on the spell already cast,
    // without a second cast.
    extreme.deltas[ALTER_LEVEL] = -10;
    EXPECT_EQ(m_minion->GetLevel(), 0);
}

TEST_F(MinionTest, HealthBands) {
    struct Case {
        int current, maximum, fill, band;
    };
    // The fill is on a scale of 64: 3 of 8 gives 64 * 3 / 8 = 24. The cases lie below, above and
    // exactly at half, which are bands 2, 0 and 1. A maximum of 0 must give fill 0 and band 2
    // without a division by it.
    for (const Case& c : {Case{3, 8, 24, 2}, Case{5, 8, 40, 0}, Case{4, 8, 32, 1}, Case{3, 0, 0, 2}}) {
        m_minion->BaseStats().m_maxHitPoints = c.maximum;
        m_minion->SetHitPoints(c.current);
        // Starts at a value no case expects, so a fill that is never written shows up.
        int fill = -1;
        EXPECT_EQ(m_minion->GetHealthBand(&fill), c.band) << c.current << "/" << c.maximum;
        EXPECT_EQ(fill, c.fill);
    }
}

// The events of a death, by cause: preventable and announced deaths ask first and are announced; a
// removal is neither.
TEST_F(MinionTest, KickRaisesTheEventsOfItsCause) {
    struct Case {
        int cause;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {kKillInCombat, {"OnOwnDying:1", "OnOwnDies:1", "OnOwnRemoveMinionFromGame:1"}},
        {kKillPreventable, {"OnOwnDying:1", "OnOwnDies:1", "OnOwnRemoveMinionFromGame:1"}},
        {kKillRemove, {"OnOwnRemoveMinionFromGame:1"}},
    };
    for (const Case& c : cases) {
        // Each cause needs a fresh minion and log, because the kick leaves the minion dead.
        CGroup* group = m_world.PlaceGroup(0, {6, 6}, {Swordsman()});
        YDCreature* minion = group->GetFirstMinion();
        STestSpellScript script;
        std::vector<std::string> log;
        script.log = &log;
        CastTestHelper(minion, 1, &script);
        // Kick answers 5 when the minion ends up dead; the tests below also meet 4 for one that
        // was saved and 2 for one off the board.
        EXPECT_EQ(minion->Kick(nullptr, nullptr, c.cause), 5);
        EXPECT_TRUE(minion->IsDead());
        EXPECT_EQ(log, c.events) << c.cause;
    }
}

// The cause passed is a combat kill, yet the dying and death events must be missing from the log.
// The flag is cleared straight after, so it covers this kick alone.
TEST_F(MinionTest, WhileARecruitIsCreatedEveryKickIsARemoval) {
    CastTestHelper(m_minion, 1, &m_script);
    m_world.Game().SetCreatingRecruit(true);
    m_minion->Kick(nullptr, nullptr, kKillInCombat);
    m_world.Game().SetCreatingRecruit(false);
    EXPECT_EQ(m_log, (std::vector<std::string>{"OnOwnRemoveMinionFromGame:1"}));
}

// The spell's answer 4 to ON_DYING saves the minion only while it has hit points: with 1 left the
// kick returns 4, with 0 the same answer is not enough and it dies.
TEST_F(MinionTest, ASpellCanSaveADyingMinionThatHasHitPoints) {
    STestSpellScript saves;
    saves.answers[ON_DYING] = 4;
    CastTestHelper(m_minion, 2, &saves);
    m_minion->SetHitPoints(1);
    EXPECT_EQ(m_minion->Kick(nullptr, nullptr, kKillInCombat), 4);
    EXPECT_TRUE(m_minion->IsAlive());
    EXPECT_TRUE(LogHas(" lives!"));
    m_minion->SetHitPoints(0);
    EXPECT_EQ(m_minion->Kick(nullptr, nullptr, kKillInCombat), 5);
    EXPECT_TRUE(m_minion->IsDead());
}

TEST_F(MinionTest, KicksAndDingsOfDeadOrOffBoardMinionsOnlyLog) {
    // Off the board here means that neither the player nor the square holds the group any more.
    m_world.Red()->ForgetGroup(m_group);
    m_world.Square(5, 5)->RemoveGroup(m_group);
    EXPECT_EQ(m_minion->Kick(nullptr, nullptr, kKillInCombat), 2);
    EXPECT_TRUE(LogHas(" kicked while off the board, mu"));
    m_minion->Ding(nullptr, nullptr, 3, 0);
    EXPECT_EQ(m_minion->GetStoredHitPoints(), 7);
    EXPECT_TRUE(LogHas(" dinged for 3 when off the board, nop"));
    // Both links are restored before the minion is marked dead, so that the next kick meets the
    // dead case and not the off-board one again.
    m_world.Square(5, 5)->AddGroup(m_group);
    m_world.Red()->AddGroup(m_group);
    m_minion->SetDead();
    EXPECT_EQ(m_minion->Kick(nullptr, nullptr, kKillInCombat), 5);
    EXPECT_TRUE(LogHas(" kicked when already dead, nop"));
    m_minion->SetAlive();
}

TEST_F(MinionTest, DingTakesDamageAndKillsThroughItsKick) {
    // Negative damage does nothing; in particular it does not heal.
    m_minion->Ding(nullptr, nullptr, -4, 0);
    EXPECT_EQ(m_minion->GetStoredHitPoints(), 7);
    // 3 less the armour's 1 takes 2 hit points, 7 to 5.
    m_minion->Ding(nullptr, nullptr, 3, 0); // armour 1 takes one
    EXPECT_EQ(m_minion->GetStoredHitPoints(), 5);
    m_minion->Ding(nullptr, nullptr, 20, 8); // past armour
    EXPECT_TRUE(m_minion->IsDead());
    // A deadly ding goes all the way to burial, which shows as a dead group of the owner.
    EXPECT_NE(m_world.Red()->GetDeadGroups(), nullptr);
}

// The pair is the outcome and the damage that got through. Armour left is used up by a blow: 2
// points turn 3 into 1, and the next 3 lands in full, so 7 goes to 6 and then 3.
TEST_F(MinionTest, TakingDamage) {
    m_minion->SetArmorLeft(2);
    EXPECT_EQ(m_minion->TakeDamage_(nullptr, 3, 0), (std::pair<int, int>{kBlowWounded, 1}));
    EXPECT_EQ(m_minion->GetArmorLeft(), 0);
    EXPECT_EQ(m_minion->TakeDamage_(nullptr, 3, 0), (std::pair<int, int>{kBlowWounded, 3}));
    EXPECT_EQ(m_minion->GetStoredHitPoints(), 3);
    m_minion->SetArmorLeft(5);
    EXPECT_EQ(m_minion->TakeDamage_(nullptr, 5, 0), (std::pair<int, int>{kBlowBlocked, 0}));
    // Flag 8 passes the 5 points of armour. The damage reported is 3, the hit points that were
    // left, and not the 5 dealt.
    EXPECT_EQ(m_minion->TakeDamage_(nullptr, 5, 8), (std::pair<int, int>{kBlowKilled, 3}));
    EXPECT_EQ(m_minion->GetStoredHitPoints(), 0);
    // TakeDamage_ by itself only leaves the minion dying; in these tests death comes through Kick
    // or Ding.
    EXPECT_TRUE(m_minion->IsDying());
}

// Armour takes 1 of the 3 before the spell is asked. Its answer 4 turns the remaining 2 away, so
// the blow counts as blocked and no hit points go, but the armour point is not given back.
TEST_F(MinionTest, ARefusedBlowKeepsWhatTheArmourTook) {
    STestSpellScript refuses;
    refuses.answers[ON_TAKE_DAMAGE] = 4;
    CastTestHelper(m_minion, 3, &refuses);
    m_minion->SetArmorLeft(1);
    EXPECT_EQ(m_minion->TakeDamage_(nullptr, 3, 0), (std::pair<int, int>{kBlowBlocked, 2}));
    EXPECT_EQ(m_minion->GetArmorLeft(), 0);
    EXPECT_EQ(m_minion->GetStoredHitPoints(), 7);
}

TEST_F(MinionTest, TargetTypesAMinionTakes) {
    YDCreature* monster = m_world.PlaceGroup(2, {7, 7}, {Monster(2, 9)})->GetFirstMinion();
    struct Case {
        int targetType;
        bool recruit, monster;
    };
    // Types 1 and 4 take recruits, 2 and 8 monsters. The sums 3 (1 + 2) and 12 (4 + 8) take both,
    // but other mixes such as 5 (1 + 4) and 15 take neither, so the bits cannot simply be tested
    // one by one.
    for (const Case& c :
         {Case{1, true, false}, Case{4, true, false}, Case{2, false, true}, Case{8, false, true},
          Case{3, true, true}, Case{12, true, true}, Case{5, false, false}, Case{15, false, false}}) {
        // The spell is never cast on anything, so this reference is what holds it for the round.
        TCountedRef<CSpell> spell(new CTestMinionSpell(m_world.Red(), 1, nullptr));
        spell->SetTargetType(c.targetType);
        EXPECT_EQ(m_minion->IsTargetable(spell.Get(), 0), c.recruit) << c.targetType;
        EXPECT_EQ(monster->IsTargetable(spell.Get(), 0), c.monster) << c.targetType;
    }
}

// Without a healing spell a turn's start changes nothing. With 5 granted, 5 + 5 would be 10, but
// only the 2 wounds are healed and it stops at 7.
TEST_F(MinionTest, TheTurnsStartHealsWhatSpellsGrantUpToTheWounds) {
    m_minion->SetHitPoints(5);
    m_minion->BeginTurn();
    EXPECT_EQ(m_minion->GetStoredHitPoints(), 5);
    STestSpellScript heals;
    heals.deltas[ALTER_NATURAL_HEALING] = 5;
    CastTestHelper(m_minion, 4, &heals);
    m_minion->BeginTurn();
    EXPECT_EQ(m_minion->GetStoredHitPoints(), 7);
}

// Helper 4106 raises its minion's level by one.
class CTrainedHelper : public ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit> {
public:
    using ESpell::ESpell;
    int GetId() const override { return 4106; }
    void AlterOwnLevel(int* level) override { ++*level; }
    static CSpell* Make(CPlayer* owner) {
        CSpell* spell = new CTrainedHelper(owner);
        spell->SetHasCard(false);
        return spell;
    }
};

TEST_F(MinionTest, ACompletedTrainingIsRewardedOnce) {
    SSpellRegistryScope registry;
    RegisterHelperCreator(4106, &CTrainedHelper::Make);
    EXPECT_EQ(m_minion->GetLevel(), 1);
    m_minion->CompleteTraining();
    EXPECT_EQ(m_minion->GetTrainingState(), 3);
    EXPECT_EQ(m_minion->GetLevel(), 2);
    // Putting the state back to 2 makes CheckTraining look at a finished training again; the
    // helper already on the minion must keep the level at 2 instead of raising it to 3.
    m_minion->SetTrainingState(2);
    m_minion->CheckTraining();
    EXPECT_EQ(m_minion->GetLevel(), 2); // one helper only
    YDCreature* monster = m_world.PlaceGroup(2, {7, 7}, {Monster(2, 9)})->GetFirstMinion();
    monster->CompleteTraining();
    // A monster can complete training too, but is not given the reward helper.
    EXPECT_EQ(monster->FindSpell(4106), nullptr);
}

// The first burial leaves the group in place with the archer in it, and the buried minion moves to
// another group on the dead square. The second empties the group, which then becomes a dead group
// itself.
TEST_F(MinionTest, ABuriedMinionLeavesItsGroupForADeadGroupOfItsController) {
    YDCreature* second = m_world.AddMinion(m_group, Archer());
    m_minion->Bury();
    EXPECT_EQ(m_group->GetFirstMinion(), second);
    ASSERT_NE(m_minion->GetGroup(), nullptr);
    EXPECT_TRUE(m_world.Red()->HasDeadGroup(m_minion->GetGroup()));
    EXPECT_EQ(m_minion->GetGroup()->GetSquare(), m_world.Game().DeadSquare());
    second->Bury();
    // The emptied group left its square and its player's groups.
    EXPECT_EQ(m_world.Square(5, 5)->GetGroup(), nullptr);
    EXPECT_FALSE(m_world.Red()->OwnsGroup(m_group));
    EXPECT_TRUE(m_world.Red()->HasDeadGroup(m_group));
}

TEST_F(MinionTest, AnUncreatedTraineeGivesBackItsCardPotents) {
    // A second recruit keeps the group from being emptied when the trainee goes.
    m_world.AddMinion(m_group, Swordsman());
    m_group->GetSquare()->AppendEnchantment(new CTestSquareSpell(m_world.Red(), 9, &m_script));
    auto* card = new CTestMinionSpell(m_world.Red(), 10, nullptr);
    card->SetCreature(m_minion);
    m_minion->AddSpell(card);
    auto* helper = new CTestMinionSpell(m_world.Red(), 11, nullptr);
    // Only potents with a card are given back, so this one must not appear among the kernel's
    // calls, though it leaves the minion as well.
    helper->SetHasCard(false);
    helper->SetCreature(m_minion);
    m_minion->AddSpell(helper);
    m_minion->Uncreate();
    EXPECT_EQ(m_world.Kernel().StandInCalls(), (std::vector<std::string>{"UncastPotent 10"}));
    EXPECT_EQ(m_minion->GetFirstPotentNode(), nullptr);
    EXPECT_EQ(m_log, (std::vector<std::string>{"OnUncreateRecruit:9"}));
    EXPECT_TRUE(m_minion->IsDead());
}

// The delta is added to the owner's number, 0 + 1. The stored controller stays Red, so only the
// computed one changes, and the group's controller follows it.
TEST_F(MinionTest, SpellsTakeControlThroughTheOwnerEvent) {
    STestSpellScript charm;
    charm.deltas[ALTER_OWNER] = 1; // red (0) becomes blue (1)
    CastTestHelper(m_minion, 5, &charm);
    EXPECT_EQ(m_minion->GetController(), m_world.Blue());
    EXPECT_EQ(m_minion->GetStoredController(), m_world.Red());
    EXPECT_EQ(m_group->GetController(), m_world.Blue());
}

TEST_F(MinionTest, AConcealedMinionCannotBeTargetedByTheOtherSide) {
    STestSpellScript hides;
    hides.deltas[ALTER_VISIBILITY] = -1;
    CastTestHelper(m_minion, 6, &hides);
    // The spell is Blue's and the minion Red's, which makes the caster the other side.
    TCountedRef<CSpell> enemy(new CTestMinionSpell(m_world.Blue(), 7, nullptr));
    SCastVerdict verdict;
    EXPECT_FALSE(m_minion->IC(enemy.Get(), 0, &verdict));
    EXPECT_EQ(verdict.code, 6);
    EXPECT_TRUE(m_minion->IC(enemy.Get(), kCastUnconcealed, nullptr));
}

TEST_F(MinionTest, InsertingMinions) {
    YDCreature* b = m_world.AddMinion(m_group, Archer());
    auto* front = new CWarrior(m_world.Red(), nullptr, RecruitStats(1, 4));
    auto* middle = new CWarrior(m_world.Red(), nullptr, RecruitStats(1, 4));
    auto* back = new CWarrior(m_world.Red(), nullptr, RecruitStats(1, 4));
    // From {m_minion, b}, position 0 puts front first, 2 puts middle ahead of b, and 9, past the
    // end, puts back last.
    m_group->InsertMinion(front, 0);
    m_group->InsertMinion(middle, 2);
    m_group->InsertMinion(back, 9);
    std::vector<YDCreature*> order;
    for (YDCreature* m = m_group->GetFirstMinion(); m; m = m->GetNext())
        order.push_back(m);
    EXPECT_EQ(order, (std::vector<YDCreature*>{front, m_minion, middle, b, back}));
    EXPECT_EQ(middle->GetPositionInGroup(), 2);
}

TEST_F(MinionTest, PrintedForms) {
    std::ostringstream os;
    m_minion->Print(os);
    EXPECT_EQ(os.str(), "Minion %1 $1#0 <05, 05>");
    CWarrior loose(m_world.Red(), nullptr, RecruitStats(1, 4));
    // A minion without a group prints -1 for both numbers after its index and leaves out the
    // square. Its index is 2 because it is the second minion made in this game.
    EXPECT_EQ(TargetText(&loose), "Minion %2 $-1#-1");
}

// The last value is printed in hexadecimal without a prefix, so 0x20 appears as 20 and not 32.
TEST_F(MinionTest, TheStatBlocksTextForm) {
    std::ostringstream os;
    os << RecruitStats(1, 0x20);
    EXPECT_EQ(os.str(), "{2/0x1 1/7/1  20}");
}

} // namespace
