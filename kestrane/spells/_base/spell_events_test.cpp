/*
 * Checks the event table row by row against a list of expected events, then raises records in a
 * small test world and looks at which hooks they reach. Most tests share a fixture with one
 * scripted spell on a minion, one on its square and one on the world, the three stops of a
 * delivery that starts at the minion. Scripted hooks leave lines such as "OnDying:901" in a shared
 * log, and hooks left at their defaults are counted by the game's assay. The log is cumulative, so
 * a test clears it between deliveries that it compares separately. Later tests cover group events,
 * mismatched records and requests for pictures.
 */
#include "kestrane/spells/_base/spell_events.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/internal_error_counter.h"
#include "orbhold/selements/spell_types.h"

namespace {

// The events as the game's rules list them: number, name, whether the hook answers, the hook, the own hook.
struct SRow {
    int number;
    const char* name;
    // False in every ALTER_ row: the record of such an event answers 5 itself, so its hook has no
    // answer to give.
    bool answers;
    const char* hook;
    const char* own;
};

// clang-format off
const SRow kEvents[] = {
    {1, "ON_COMMENCE_PHASE", false, "OnCommencePhase", ""},
    {2, "ON_POST_COMMENCE_PHASE", false, "OnPostCommencePhase", ""},
    {3, "ON_DRAW_CARD", false, "OnDrawCard", ""},
    {4, "ON_STRUCTURE_ADD_NOVICE", true, "OnStructureAddNovice", ""},
    {5, "ON_STRUCTURE_CREATE_MANA", true, "OnStructureCreateMana", ""},
    {6, "ON_CREATE_RECRUIT", false, "OnCreateRecruit", ""},
    {7, "ON_UNCREATE_RECRUIT", false, "OnUncreateRecruit", ""},
    {8, "ON_PLAN_RECRUIT_JOIN_GROUP", true, "OnPlanRecruitJoinGroup", "OnOwnPlanRecruitJoinGroup"},
    {9, "ON_ALLOW_DISCARD", true, "OnAllowDiscard", ""},
    {10, "ON_ALLOW_ENCHANT", true, "OnAllowEnchant", ""},
    {11, "ON_PRE_SPELL_PHASE", false, "OnPreSpellPhase", ""},
    {12, "ON_ENCHANT", false, "OnEnchant", ""},
    {13, "ON_SUMMONING", false, "OnSummoning", ""},
    {14, "ON_POST_ENCHANT", false, "OnPostEnchant", ""},
    {15, "ON_POST_SQUANDER", false, "OnPostSquander", ""},
    {16, "ON_PRE_MOVE_PHASE", false, "OnPreMovePhase", ""},
    {17, "ON_PLAN_EXIT", true, "OnPlanExit", ""},
    {18, "ON_PLAN_MOVE", true, "OnPlanMove", ""},
    {19, "ON_PLAN_ENTER", true, "OnPlanEnter", ""},
    {20, "ON_EXIT", false, "OnExit", ""},
    {21, "ON_MOVE", false, "OnMove", ""},
    {22, "ON_ENTER", false, "OnEnter", ""},
    {23, "ON_POST_MOVE", true, "OnPostMove", ""},
    {24, "ON_REMOVE_GROUP_FROM_GAME", false, "OnRemoveGroupFromGame", ""},
    {25, "ON_PRE_COMBAT_PHASE", true, "OnPreCombatPhase", ""},
    {26, "ON_CREATE_BATTLE", false, "OnCreateBattle", ""},
    {27, "ON_BEGIN_COMBAT", true, "OnBeginCombat", ""},
    {28, "ON_NEW_COMBAT_ROUND", true, "OnNewCombatRound", ""},
    {29, "ON_END_COMBAT", false, "OnEndCombat", ""},
    {30, "ON_WIN_BATTLE", false, "OnWinBattle", ""},
    {31, "ON_POST_COMBAT", false, "OnPostCombat", ""},
    {32, "ON_ALL_COMBAT_OVER", false, "OnAllCombatOver", ""},
    {33, "ON_ENSURE_VICTIM", false, "OnEnsureVictim", ""},
    {34, "ON_ATTACK_WILL_HIT", true, "OnAttackWillHit", ""},
    {35, "ON_ATTACKED_WOULD_HIT", true, "OnAttackedWouldHit", ""},
    {36, "ON_TARGETING_ENEMY", false, "OnTargetingEnemy", ""},
    {37, "ON_STRIKE_ENEMY", false, "OnStrikeEnemy", ""},
    {38, "ON_DEAL_DAMAGE", false, "OnDealDamage", ""},
    {39, "ON_KILL", false, "OnKill", ""},
    {40, "ON_HIT_BY_ENEMY", false, "OnHitByEnemy", ""},
    {41, "ON_TAKE_DAMAGE", true, "OnTakeDamage", ""},
    {42, "ON_POST_TOOK_DAMAGE", false, "OnPostTookDamage", ""},
    {43, "ON_DYING", true, "OnDying", "OnOwnDying"},
    {44, "ON_DIES", false, "OnDies", "OnOwnDies"},
    {45, "ON_REMOVE_MINION_FROM_GAME", false, "OnRemoveMinionFromGame", "OnOwnRemoveMinionFromGame"},
    {46, "ON_STRUCTURE_CAPTURE", false, "OnStructureCapture", ""},
    {47, "ON_STRUCTURE_CHANGE_OWNER", false, "OnStructureChangeOwner", ""},
    {48, "ON_HOP_OFF_BOARD", false, "OnHopOffBoard", ""},
    {49, "ON_HOP_ON_BOARD", false, "OnHopOnBoard", ""},
    {50, "ON_KILL_ANIMATED_EFFECT", false, "OnKillAnimatedEffect", ""},
    {51, "ALTER_MELEE_WEAPON_DAMAGE", false, "AlterMeleeWeaponDamage", "AlterOwnMeleeWeaponDamage"},
    {52, "ALTER_MISSILE_WEAPON_DAMAGE", false, "AlterMissileWeaponDamage", "AlterOwnMissileWeaponDamage"},
    {53, "ALTER_MAX_HP", false, "AlterMaxHp", "AlterOwnMaxHp"},
    {54, "ALTER_ARMOR_POINTS", false, "AlterArmorPoints", "AlterOwnArmorPoints"},
    {55, "ALTER_ATTACKS_PER_TURN", false, "AlterAttacksPerTurn", "AlterOwnAttacksPerTurn"},
    {56, "ALTER_LEVEL", false, "AlterLevel", "AlterOwnLevel"},
    {57, "ALTER_TYPE", false, "AlterType", "AlterOwnType"},
    {58, "ALTER_WEAPON_FLAVOR", false, "AlterWeaponFlavor", "AlterOwnWeaponFlavor"},
    {59, "ALTER_VISIBILITY", false, "AlterVisibility", "AlterOwnVisibility"},
    {60, "ALTER_NATURAL_HEALING", false, "AlterNaturalHealing", "AlterOwnNaturalHealing"},
    {61, "ALTER_DAMAGE_TAKEN", false, "AlterDamageTaken", "AlterOwnDamageTaken"},
    {62, "ALTER_OWNER", false, "AlterOwner", ""},
    {63, "ALTER_BOT", false, "AlterBot", ""},
    {64, "ALTER_MOVE_DESCRIPT", false, "AlterMoveDescript", ""},
    {65, "ALTER_TARGET_ALGORITHM", false, "AlterTargetAlgorithm", ""},
    {66, "ALTER_PRIORITY_ALGORITHM", false, "AlterPriorityAlgorithm", ""},
    {67, "ALTER_DESERTWALK", false, "AlterDesertwalk", "AlterOwnDesertwalk"},
    {68, "ALTER_SWIMMING", false, "AlterSwimming", "AlterOwnSwimming"},
    {69, "ALTER_CLIMBING", false, "AlterClimbing", "AlterOwnClimbing"},
    {70, "ALTER_SWAMPWALK", false, "AlterSwampwalk", "AlterOwnSwampwalk"},
    {71, "ALTER_FLAMEWALK", false, "AlterFlamewalk", "AlterOwnFlamewalk"},
    {72, "ALTER_FLYING", false, "AlterFlying", "AlterOwnFlying"},
    {73, "ALTER_RECRUIT_TILE", false, "AlterRecruitTile", ""},
    {74, "ALTER_RECRUIT_INSPECTION_CARD_ID", false, "AlterRecruitInspectionCardId", "AlterOwnRecruitInspectionCardId"},
    {75, "ALTER_GROUP_BMP_STRING", false, "AlterGroupBmpString", ""},
    {76, "ALTER_MANA", false, "AlterMana", ""},
    {77, "ALTER_BASIC_STRUCTURE_MANA", false, "AlterBasicStructureMana", ""},
    {78, "ALTER_MANA2", false, "AlterMana2", ""},
    {79, "ALTER_SPELL_COST", false, "AlterSpellCost", ""},
    {80, "ALTER_NOVICE_PERIOD", false, "AlterNovicePeriod", ""},
    {81, "ALTER_NOVICE_UNTIL", false, "AlterNoviceUntil", ""},
    {82, "ALTER_NOVICE_QUANTITY", false, "AlterNoviceQuantity", ""},
    {83, "ALTER_NOVICE_NATION", false, "AlterNoviceNation", ""},
    {84, "ALTER_EDGE_PLAYER", false, "AlterEdgePlayer", ""},
    {85, "ALTER_SCENARIO_STRING", false, "AlterScenarioString", ""},
    {86, "ALTER_LABEL_STRING", false, "AlterLabelString", ""},
};
// clang-format on

TEST(SpellEventTable, MatchesTheRulesEventByEvent) {
    // The loop below sees only the rows that are present, so a row that got lost would go
    // unnoticed without this count.
    ASSERT_EQ(std::size(kEvents), 86u);
    for (const SRow& row : kEvents) {
        const SSpellEventInfo* info = FindSpellEventInfo(row.number);
        // An ASSERT and not an EXPECT, because the following lines read through the pointer.
        ASSERT_NE(info, nullptr) << row.number;
        EXPECT_STREQ(info->name, row.name);
        EXPECT_EQ(info->answers, row.answers) << row.name;
        EXPECT_STREQ(info->hook, row.hook) << row.name;
        EXPECT_STREQ(info->ownHook, row.own) << row.name;
        // The vocabulary's name table says the same.
        EXPECT_EQ(GetSpellEventName(row.number), row.name);
    }
    // The two numbers next to the valid range 1..86, so that a bound that is off by one shows at
    // either end.
    EXPECT_EQ(FindSpellEventInfo(0), nullptr);
    EXPECT_EQ(FindSpellEventInfo(87), nullptr);
}

// A spell whose hooks are all the defaults: each counts its own event number.
using CPlainSpell = TTestSpell<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>;

// Gives each test a fresh world with one swordsman on square (5, 5). The raw pointers refer to
// objects of that world and are not freed here.
class SpellEventDelivery : public ::testing::Test {
protected:
    void SetUp() override {
        m_group = m_world.PlaceGroup(0, {5, 5}, {Swordsman()});
        m_minion = m_group->GetFirstMinion();
        m_square = m_group->GetSquare();
        // A spell on the minion, on its square and on the world.
        m_minion->AppendEnchantment(new CTestMinionSpell(m_world.Red(), 900, &m_script));
        // The ids tell the lists apart in the log: 900 is the minion's spell, 901 the square's and
        // 902 the world's.
        m_square->AppendEnchantment(new CTestSquareSpell(m_world.Red(), 901, &m_script));
        m_world.Kernel().GetWorldTarget()->AppendEnchantment(
            new CTestWorldSpell(m_world.Red(), 902, &m_script));
        // Connected last, so that any hook called while the three spells are being attached leaves
        // nothing in m_log and each test starts with an empty log.
        m_script.log = &m_log;
    }

    CTestWorld m_world;
    CGroup* m_group = nullptr;
    YDCreature* m_minion = nullptr;
    CSquare* m_square = nullptr;
    // All three spells hold a pointer to this one script. An answer or a delta that a test sets
    // here therefore applies on the minion's, the square's and the world's list alike.
    STestSpellScript m_script;
    std::vector<std::string> m_log;
};

// Every event, raised with the record the rules give it, reaches a hook of its own number on every list
// along the way (the minion's, the square's and the world's, or the square's and the world's).
TEST_F(SpellEventDelivery, EveryEventReachesAHookOfItsOwnNumber) {
    // Targets for the records' pointers. The test counts the hooks that are reached and does not
    // look at what they do to these values.
    CSpellCost cost;
    std::string text;
    CStringList reasons;
    int value = 0;
    bool bot = false;
    MoveDescript descript;
    BCustomTargetAlgorithm* target = nullptr;
    BPriorityAlgorithm* priority = nullptr;
    // The spell events need a spell to be about; one taken from the minion's own list serves for
    // all of them.
    CSpell* spell = m_minion->GetFirstSpellNode(false)->GetSpell();
    for (const SRow& row : kEvents) {
        if (row.number == 50)
            continue; // never raised
        // Cleared for each event, so that the counts read below belong to this delivery alone.
        m_world.Game().Assay().ClearAssayTable();
        m_world.Game().Assay().SetOn(true);
        const int n = row.number;
        // The table's record name picks the raiser below. A record type without a branch ends in
        // FAIL, which leaves the whole test, so a new type needs a branch here before its events
        // can be checked.
        const std::string record = FindSpellEventInfo(n)->record;
        // A delivery that starts at the minion passes three spells; the branches that start at the
        // square skip the minion's list and set this to 2. Events with an SiPEvent record are
        // split by number: below 80 they are raised on the minion, from 80 on they are raised on
        // the square.
        int lists = 3;
        if (record == "SNoEvent")
            m_minion->RaiseEvent(n);
        else if (record == "SSpEvent")
            m_minion->RaiseEventWithSpell(n, spell);
        else if (record == "SSpSLEvent")
            m_minion->RaiseEventWithSpellAndList(n, spell, &reasons);
        else if (record == "SSqEvent")
            m_minion->RaiseEventWithSquare(n, m_square);
        else if (record == "SGrSqEvent")
            m_minion->RaiseEventWithGroupSquare(n, m_group, m_square);
        else if (record == "SGrGrEvent")
            m_minion->RaiseEventWithGroups(n, m_group, m_group);
        else if (record == "SStEvent")
            m_minion->RaiseEventWithStructure(n, nullptr);
        else if (record == "SCrEvent")
            m_minion->RaiseEventWithMinion(n, m_minion);
        else if (record == "SCrnEvent")
            m_minion->RaiseEventWithMinionNumber(n, m_minion, 2);
        else if (record == "SCaEvent")
            m_minion->RaiseEventWithMinions(n, m_minion, m_minion);
        else if (record == "SzEvent")
            m_minion->RaiseEventWithRound(n, 1);
        else if (record == "SiPEvent" && n < 80)
            m_minion->RaiseEventWithValue(n, &value);
        else if (record == "SiPEvent") {
            m_square->RaiseEventWithValue(n, &value); // structure and player values are raised on squares
            lists = 2;
        } else if (record == "SiPnEvent") {
            m_square->RaiseEventWithValueNumber(n, &value, 1);
            lists = 2;
        } else if (record == "SPliPnEvent") {
            m_square->RaiseEventWithPlayerValueNumber(n, m_world.Red(), &value, 1);
            lists = 2;
        } else if (record == "SPliPEvent")
            m_minion->RaiseEventWithPlayerValue(n, m_world.Red(), &value);
        else if (record == "SSEvent")
            m_minion->RaiseEventWithText(n, &text);
        else if (record == "SSCEvent")
            m_minion->RaiseEventWithCost(n, &cost);
        else if (record == "SPlSCEvent") {
            m_square->RaiseEventWithPlayerCost(n, m_world.Red(), &cost);
            lists = 2;
        } else if (record == "SSpSCEvent")
            m_minion->RaiseEventWithSpellCost(n, spell, &cost);
        else if (record == "SCriPEvent")
            m_minion->RaiseEventWithMinionValue(n, m_minion, &value);
        else if (record == "SCaiPnEvent")
            m_minion->RaiseEventWithDamage(n, m_minion, m_minion, &value, 0);
        else if (record == "SCrbEvent")
            m_minion->RaiseEventWithBot(n, m_minion, &bot);
        else if (record == "SCrMDEvent")
            m_minion->RaiseEventWithMoveDescript(n, m_minion, &descript);
        else if (record == "SCrTAEvent")
            m_minion->RaiseEventWithTargetAlgorithm(n, m_minion, &target);
        else if (record == "SCrPAEvent")
            m_minion->RaiseEventWithPriorityAlgorithm(n, m_minion, &priority);
        else
            FAIL() << "no raiser for " << record;
        const auto& table = m_world.Game().Assay().Table();
        // Stays 0 when the table holds no entry for this event, as can happen when all the hooks
        // reached were overridden ones that only log.
        int64_t counted = 0;
        for (const auto& [event, r] : table) {
            // A nonzero count under another number means that the record called a hook that
            // belongs to a different event.
            if (event != n)
                EXPECT_EQ(r.count, 0) << row.name << " reached the hook of event " << event;
            else
                counted = r.count;
        }
        // The test spells override some hooks (they log instead of counting): count those too.
        counted += static_cast<int64_t>(m_log.size());
        // The size of the whole log goes into the sum above, so lines left here would be counted
        // again for the next event.
        m_log.clear();
        // For event 43 the scripted hooks write three lines and leave the assay at 0, so 0 + 3
        // matches the three lists.
        EXPECT_EQ(counted, lists) << row.name;
    }
}

// Raises events on the minion and compares the log line by line. The order counts too: the
// minion's spell hears the event first, then the square's, then the world's.
TEST_F(SpellEventDelivery, MinionRecordsPickTheOwnHookForTheMinionsSpells) {
    // Event 43 raised on a minion: its own spells hear OnOwnDying, the square's and the world's OnDying.
    m_minion->RaiseEvent(ON_DYING);
    // RaiseEvent starts with a record that names no minion. SNoEvent is extensible for this event,
    // so the receiving minion puts a record that names itself in its place, and only then can the
    // publisher decide between the two hooks.
    EXPECT_EQ(m_log, (std::vector<std::string>{"OnOwnDying:900", "OnDying:901", "OnDying:902"}));
    m_log.clear();

    // K kills D: event 44 raised on D with K.
    YDCreature* killer = m_world.AddMinion(m_group, Archer());
    m_log.clear(); // making the archer asked for its controller
    // The record is built with the killer, but for ON_DIES the receiving minion extends it: the
    // dying minion becomes the record's minion and the killer the second. That is why spell 900,
    // which sits on the dying minion, gets the own hook.
    m_minion->RaiseEventWithMinion(ON_DIES, killer);
    EXPECT_EQ(m_log, (std::vector<std::string>{"OnOwnDies:900", "OnDies:901", "OnDies:902"}));
    m_log.clear();

    int value = 1;
    // A value record is extensible for every event, so the minion adds itself here as well.
    m_minion->RaiseEventWithValue(ALTER_MAX_HP, &value);
    EXPECT_EQ(m_log, (std::vector<std::string>{"AlterOwnMaxHp:900", "AlterMaxHp:901", "AlterMaxHp:902"}));
    m_log.clear();

    // This record carries a player but no minion until the receiver extends it. The player is Blue
    // while the spells belong to Red, which has no influence on the choice of hook.
    m_minion->RaiseEventWithPlayerValue(ALTER_VISIBILITY, m_world.Blue(), &value);
    EXPECT_EQ(m_log, (std::vector<std::string>{"AlterOwnVisibility:900", "AlterVisibility:901",
                                               "AlterVisibility:902"}));
    m_log.clear();

    // The damage record names its minion from the start, the victim first and the attacker second,
    // and is not extended for this event. With the arguments swapped, the archer would be the
    // record's minion and spell 900 would no longer match it.
    m_minion->RaiseEventWithDamage(ALTER_DAMAGE_TAKEN, m_minion, killer, &value, 0);
    EXPECT_EQ(m_log, (std::vector<std::string>{"AlterOwnDamageTaken:900", "AlterDamageTaken:901",
                                               "AlterDamageTaken:902"}));
    m_log.clear();

    // Event 62 has one hook for both.
    m_minion->RaiseEventWithMinionValue(ALTER_OWNER, m_minion, &value);
    EXPECT_EQ(m_log, (std::vector<std::string>{"AlterOwner:900", "AlterOwner:901", "AlterOwner:902"}));
}

// The join event is the one that SNoEvent refuses to extend, so who raises it and with which
// record decides whether the own hook can be reached.
TEST_F(SpellEventDelivery, JoinEventRaisedPlainReachesTheOtherHookEverywhere) {
    // The plain record stays without a minion all the way. Even the spell on the minion itself
    // therefore gets the other hook, although the minion is the publisher at that point.
    m_group->RaiseEvent(ON_PLAN_RECRUIT_JOIN_GROUP);
    EXPECT_EQ(m_log, (std::vector<std::string>{"OnPlanRecruitJoinGroup:900", "OnPlanRecruitJoinGroup:901",
                                               "OnPlanRecruitJoinGroup:902"}));
    m_log.clear();
    // Raised with a member on a recruit: the recruit's spells ask for themselves.
    m_minion->RaiseEventWithMinion(ON_PLAN_RECRUIT_JOIN_GROUP, m_minion);
    // This time the record names the recruit, and the recruit is also the publisher for spell 900;
    // for 901 and 902 the publisher is the square and the world, so they get the other hook.
    EXPECT_EQ(m_log, (std::vector<std::string>{"OnOwnPlanRecruitJoinGroup:900", "OnPlanRecruitJoinGroup:901",
                                               "OnPlanRecruitJoinGroup:902"}));
}

TEST_F(SpellEventDelivery, AlterDeliveriesAnswerFiveWhateverTheHooksDo) {
    // Set in the shared script, so each of the three spells adds 1.
    m_script.deltas[ALTER_LEVEL] = 1;
    int level = 0;
    SiPEvent record(ALTER_LEVEL, &level);
    // The record is built by hand and offered directly, without a Raise method. HandleEvent on the
    // minion still goes on to the square and the world: the level runs 0, 1, 2, 3 through the one
    // pointer, while the answer remains 5.
    EXPECT_EQ(m_minion->HandleEvent(&record), 5);
    EXPECT_EQ(level, 3); // the minion's, the square's and the world's spell each added one
}

TEST_F(SpellEventDelivery, AGroupWithoutLivingMinionReachesNoGroupHook) {
    // An answer other than the neutral 5, so that the result shows whether a hook was heard.
    m_script.answers[ON_PLAN_EXIT] = 4;
    // The control case: with the swordsman alive, the same call does reach the hooks and brings
    // back their 4.
    EXPECT_EQ(m_square->RaiseEventWithGroupSquare(ON_PLAN_EXIT, m_group, m_square), 4);
    // The swordsman is the only member of the group, so his death leaves it without a living
    // minion.
    m_minion->SetDead();
    // The first delivery has filled the log; without clearing it, the check for an empty log below
    // would fail.
    m_log.clear();
    EXPECT_EQ(m_square->RaiseEventWithGroupSquare(ON_PLAN_EXIT, m_group, m_square), 5);
    EXPECT_TRUE(m_log.empty());
    m_minion->SetAlive();
}

// A group's event goes to its minions and from each up its square's chain: a hook on any of those lists
// hears it, and with none of them hearing it the answer is the neutral one.
TEST(GroupEvents, ReachAHookOnAnyOfTheMinionsOrUpTheirChain) {
    // The order matters: the expected number of log lines is worked out with where <=
    // kSecondMinion, so the positions on a minion must stay in front of the others.
    enum EWhere { kFirstMinion, kSecondMinion, kSquare, kWorld, kNowhere };
    for (const EWhere where : {kFirstMinion, kSecondMinion, kSquare, kWorld, kNowhere}) {
        // A new world for each position, so that no spell of an earlier pass can hear the event.
        CTestWorld world;
        // Three members, so that a spell on a shared list is heard more often (3 times) than one
        // on a single minion (once).
        CGroup* group = world.PlaceGroup(0, {5, 5}, {Swordsman(), Swordsman(), Swordsman()});
        YDCreature* first = group->GetFirstMinion();
        STestSpellScript script;
        std::vector<std::string> log;
        script.log = &log;
        script.answers[ON_POST_MOVE] = 4;
        if (where == kFirstMinion)
            first->AppendEnchantment(new CTestMinionSpell(world.Red(), 900, &script));
        if (where == kSecondMinion)
            first->GetNext()->AppendEnchantment(new CTestMinionSpell(world.Red(), 900, &script));
        if (where == kSquare)
            group->GetSquare()->AppendEnchantment(new CTestSquareSpell(world.Red(), 901, &script));
        if (where == kWorld)
            world.Kernel().GetWorldTarget()->AppendEnchantment(
                new CTestWorldSpell(world.Red(), 902, &script));
        // One hook is enough to change the group's answer. With the spell on the second minion,
        // the deliveries through the first and the third meet no hook, yet the group answers 4.
        EXPECT_EQ(group->RaiseEvent(ON_POST_MOVE), where == kNowhere ? 5 : 4) << where;
        // The square's and the world's spells hear it once per minion.
        const size_t times = where == kNowhere ? 0 : where <= kSecondMinion ? 1 : 3;
        EXPECT_EQ(log.size(), times) << where;
    }
}

TEST_F(SpellEventDelivery, ARecordGivenAnEventItDoesNotCarryIsAnInternalError) {
    // Created before the delivery, so that the errors raised during it are counted.
    CInternalErrorCounter errors;
    int value = 0;
    SiPnEvent record(ALTER_LEVEL, &value, 0); // a value-and-number record has no hook for event 56
    // The square passes the record to its own spell and to the world's, and each offer fails on
    // its own, hence two errors. The answer is still 5, because an ALTER_ record returns it after
    // the dispatch whatever happened there.
    EXPECT_EQ(m_square->HandleEvent(&record), 5);
    EXPECT_EQ(errors.Count(), 2); // the square's spell and the world's
}

// Pictures: every spell of the target's own list may answer; the last answer wins.
class CArtSpell : public CTestSquareSpell {
public:
    CArtSpell(CPlayer* owner, int id, CDIB* art) : CTestSquareSpell(owner, id, nullptr), m_art(art) {}
    // Gives the same picture for whatever flags and size are asked; null means that this spell has
    // no picture to offer.
    CDIB* GetArt(int, int) override { return m_art; }

private:
    // Borrowed: the spell does not free it, and the test below points it at local variables.
    CDIB* m_art;
};

TEST_F(SpellEventDelivery, ThePictureOfTheLastAnsweringSpellWins) {
    // Only the addresses of these two variables matter. They make two distinct non-null pointers
    // that are compared but must not be read as a CDIB.
    int first = 0, second = 0;
    auto* a = reinterpret_cast<CDIB*>(&first);
    auto* b = reinterpret_cast<CDIB*>(&second);
    // A different square from the fixture's (5, 5), so that its list holds just the three art
    // spells appended here.
    CSquare* square = m_world.Square(6, 6);
    square->AppendEnchantment(new CArtSpell(m_world.Red(), 910, a));
    square->AppendEnchantment(new CArtSpell(m_world.Red(), 911, nullptr));
    square->AppendEnchantment(new CArtSpell(m_world.Red(), 912, b));
    // The spells are asked in the order they were appended: 910 offers a, 911 offers nothing and
    // 912 offers b, which replaces a.
    EXPECT_EQ(square->AskSpellArt(0, 0), b);
    EXPECT_EQ(m_world.Square(7, 7)->AskSpellArt(0, 0), nullptr);
}

// The loop over all events skips number 50, so its hook is called directly here. The assay is
// switched on first, and the default hook must then count under its own number.
TEST(SpellEventHooks, TheNeverRaisedEventStillHasACountingHook) {
    CTestWorld world;
    // Declared after the world and therefore destroyed before it, while the player who owns the
    // spell still exists.
    CPlainSpell spell(world.Red(), 1, nullptr);
    world.Game().Assay().SetOn(true);
    spell.OnKillAnimatedEffect();
    EXPECT_EQ(world.Game().Assay().Table().at(ON_KILL_ANIMATED_EFFECT).count, 1);
}

} // namespace
