// The hope cards of the set Brannock on the test world: one scenario each, with the edges that can go wrong.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/headless/orders_driver.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/prehelper_classes.h"
#include "kestrane/spells/aldren/card_lockstep_testing.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/walk.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/registry.h"

namespace {

// The armour of each minion of the group, in order.
std::vector<int> ArmorOf(CGroup* g) {
    // The armour is read afresh on every call, so a vector taken before a cast can serve as the
    // baseline for one taken after it. Index i is the minion at place i, so two vectors compare
    // well as long as nobody joins or leaves the group in between.
    std::vector<int> out;
    for (YDCreature* m : SCardWorld::Minions(g))
        out.push_back(m->GetArmor());
    return out;
}

// The Heliad card Heartsong lays on its hero's group.
constexpr int kScarsId = 808;

// A row holds the card's name, a function that prepares the world and casts the card by its id,
// and a function that checks the outcome. The first returns the cast spell and the second receives
// it. Cards on the world are cast with a null target; the others go through OnMinion, OnSquare or
// OnGroup.
const SCardScenario kBraHopeScenarios[] = {
    {"Abstention", [](SCardWorld& w, int id) { return CastSpell(w.Card(id), nullptr, 0); },
     [](SCardWorld& w, CSpell* card) {
         // No turn has started since the cast, so the full count of kAbstentionTurns is still
         // there.
         EXPECT_EQ(card->GetRemainingTurns(), 3);
         EXPECT_EQ(w.world.Presenter().ValuesOf("PushBoardArt"), (std::vector<std::vector<int>>{{2}, {3}}));
         std::string reason;
         // Aurora is itself a spell on the world and belongs to the same player, so both halves of
         // the TSquander test match. The reason handed back is the name of the spell that refuses,
         // not of the one refused.
         EXPECT_FALSE(CardLetsIn(w, w.world.Kernel().GetWorldTarget(), "Aurora", 0, &reason));
         EXPECT_EQ(reason, "Abstention");
     }},
    {"Aurora",
     [](SCardWorld& w, int id) {
         // The three groups differ in what kOwnRecruitGroupSquares asks: the first fits, the
         // second is the caster's but led by a monster, the third is led by a recruit but is the
         // opponent's. The two recruits in the first show that the spell goes minion by minion,
         // not just to the leader.
         w.world.PlaceRecruits(0, {3, 3}, 2);
         w.world.PlaceGroup(0, {4, 4}, {Monster(1, 5)});
         w.world.PlaceRecruits(1, {7, 7}, 1);
         return CastSpell(w.Card(id), nullptr, 0);
     },
     [](SCardWorld& w, CSpell*) {
         const int glow = HelperId("Aurora");
         CGroup* own = w.world.Square(3, 3)->GetGroup();
         EXPECT_EQ(SCardWorld::Carriers(own, glow), 2);
         EXPECT_EQ(SCardWorld::Carriers(w.world.Square(4, 4)->GetGroup(), glow), 0) << "monsters";
         EXPECT_EQ(SCardWorld::Carriers(w.world.Square(7, 7)->GetGroup(), glow), 0) << "the opponent's";
         EXPECT_TRUE(own->GetFirstMinion()->FindSpell(glow)->HasCard());
     }},
    {"Spiritual Advisers",
     [](SCardWorld& w, int id) {
         w.world.PlaceRecruits(0, {3, 3}, 2);
         w.world.PlaceRecruits(1, {7, 7}, 1);
         w.world.PlaceGroup(0, {4, 4}, {Monster(1, 5)});
         // This group starts at the size limit, so the archer has no place and the cast must leave
         // it as it was, without failing for the other groups.
         w.world.PlaceRecruits(1, {8, 8}, kMaxGroupSize);
         return CastSpell(w.Card(id), nullptr, 0);
     },
     [](SCardWorld& w, CSpell*) {
         struct SGrown {
             CPoint cell;
             int size;
             CPlayer* controller;
         };
         // The sizes are the starting ones plus one archer: 2 + 1 = 3 for red and 1 + 1 = 2 for
         // blue. Blue's archer must belong to blue although red cast the card, which is what
         // kChooseTargetController in the helper brings about.
         for (const SGrown& g : {SGrown{{3, 3}, 3, w.world.Red()}, SGrown{{7, 7}, 2, w.world.Blue()}}) {
             CGroup* group = w.world.Square(g.cell)->GetGroup();
             EXPECT_EQ(group->GetSize(), g.size) << g.cell.x;
             YDCreature* archer = NewestMinion(group);
             EXPECT_EQ(GetMinionClassCode(archer), kClassArcher) << g.cell.x;
             EXPECT_EQ(archer->GetHouse(), kHouseHopeBit) << g.cell.x;
             EXPECT_EQ(archer->GetController(), g.controller) << g.cell.x;
         }
         EXPECT_EQ(w.world.Square(4, 4)->GetGroup()->GetSize(), 1) << "monsters";
         EXPECT_EQ(w.world.Square(8, 8)->GetGroup()->GetSize(), kMaxGroupSize) << "a full group";
     }},
    {"Charmed Existence",
     [](SCardWorld& w, int id) {
         return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion());
     },
     [](SCardWorld& w, CSpell*) {
         YDCreature* charmed = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
         YDCreature* attacker = w.world.PlaceRecruits(1, {5, 6}, 1)->GetFirstMinion();
         // AttackWillHit changes state here: the first call uses up the one duck of the round, so
         // the same question asked again gets the opposite answer. Adding or reordering calls
         // would shift the results; the new round then restores the duck.
         EXPECT_FALSE(attacker->AttackWillHit(charmed));
         EXPECT_TRUE(attacker->AttackWillHit(charmed));
         charmed->BeginCombatRound(2);
         EXPECT_FALSE(attacker->AttackWillHit(charmed)) << "every round anew";
     }},
    {"Heartsong",
     [](SCardWorld& w, int id) {
         // The turn has to be set before the cast, because kHeartsongFirstTurn makes the card
         // refuse any turn below 26.
         w.world.Kernel().SetTurn(26);
         return w.OnSquare(id, {5, 5});
     },
     [](SCardWorld& w, CSpell*) {
         YDCreature* hero = LoneMinionAt(w, 5, 5);
         ASSERT_NE(hero, nullptr);
         EXPECT_EQ(hero->GetController(), w.world.Red());
         EXPECT_EQ(hero->GetHouse(), kHouseAbominationBit);
         EXPECT_EQ(GetMinionClassCode(hero), kClassSwordsman);
         EXPECT_EQ(hero->GetTrainingState(), 3);
         EXPECT_EQ(SCardWorld::SpellsOf(hero, HelperId("Heartsong")), 1);
         // The hero's tile comes from a folder named after the card's id, 1035, in place of the
         // folder of his house.
         EXPECT_EQ(RecruitTileFrom(hero, "nations\\abomination\\"), "nations\\heroes\\1035\\");
         EXPECT_NE(hero->FindSpell(kScarsId), nullptr) << "the group carries the scars";
         EXPECT_TRUE(GetOneInSetHelper(hero->GetGroup())->Contains(CardId("Heartsong")));
     }},
    {"Master Armorer",
     [](SCardWorld& w, int id) {
         // The structure must stand before the cast, since the card targets one, and it must be
         // red's to pass TCheckIsFriendly<1>.
         w.world.BuildStructure(0, {5, 5}, kStructureKeep);
         return w.OnSquare(id, {5, 5});
     },
     [](SCardWorld& w, CSpell* card) {
         EXPECT_EQ(card->GetHelperId(), HelperId("Master Armorer"));
         // The recruit is trained at the very square that carries the spell. Its house is not
         // Hope, which shows that the filter's kAllHousesMask lets other houses through.
         YDCreature* r =
             CreateRecruit(w.world.Game(), w.world.Red(), w.world.Square(5, 5), 2, kHouseWarBit, nullptr, -1);
         ASSERT_NE(r, nullptr);
         CSpell* plate = r->FindSpell(HelperId("Master Armorer"));
         ASSERT_NE(plate, nullptr);
         EXPECT_TRUE(plate->HasCard());
     }},
    {"Recall",
     [](SCardWorld& w, int id) {
         // OnGroupDied looks for the controller's keep and adds nothing when there is none, so the
         // scenario needs this one to have novices to count.
         w.world.BuildStructure(0, {9, 9}, kStructureKeep);
         return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 3));
     },
     [](SCardWorld& w, CSpell*) {
         EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
         EXPECT_EQ(w.world.Red()->GetKeep()->GetNoviceCount(), 3);
     }},
    {"Zana's Escape", [](SCardWorld& w, int id) { return CastSpell(w.Card(id), nullptr, 0); },
     [](SCardWorld& w, CSpell* card) {
         // Casting alone saves nobody; the spell waits in play until a friendly recruit is about
         // to die.
         EXPECT_TRUE(card->IsInPlay());
         YDCreature* m = w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
         // Cause 3 is a kick whose dying the spell is told of, unlike the cause 4 that Recall
         // uses. The recruit survives, and OnDeathCancelled dispels the spell in the same step.
         m->Kick(nullptr, nullptr, 3);
         EXPECT_TRUE(m->IsAlive());
         EXPECT_FALSE(card->IsInPlay());
     }},
};

TEST(BraHopeCards, EachCardOnTheTestWorld) {
    PlayCardScenarios(kBraHopeScenarios);
}

TEST(BraHopeCards, AuroraArmoursOnceAndTheFirstEnemyHitTakesItQuietly) {
    SCardWorld w;
    CGroup* own = w.world.PlaceRecruits(0, {3, 3}, 2);
    // The bare armour is measured before the casts so that the later checks speak of differences
    // and do not depend on what a recruit starts with.
    const std::vector<int> bare = ArmorOf(own);
    ASSERT_NE(CastSpell(w.Card(CardId("Aurora")), nullptr, 0), nullptr);
    ASSERT_NE(CastSpell(w.Card(CardId("Aurora")), nullptr, 0), nullptr);
    const int glow = HelperId("Aurora");
    for (YDCreature* m : SCardWorld::Minions(own))
        EXPECT_EQ(SCardWorld::SpellsOf(m, glow), 1) << "the second cast passes a carrier by";
    // One helper gives one point, so two casts still make it bare + 1 and not bare + 2. If
    // SCastOnce gave way to a plain cast, this would be the check on the stat itself.
    EXPECT_EQ(ArmorOf(own), (std::vector<int>{bare[0] + 1, bare[1] + 1}));

    YDCreature* struck = own->GetFirstMinion();
    YDCreature* enemy = w.world.PlaceRecruits(1, {3, 4}, 1)->GetFirstMinion();
    // Both casts may have shown cards of their own. Clearing the record here makes the final count
    // of zero speak of the helper's end alone.
    w.world.Presenter().ClearCalls();
    // The enemy is passed as the source because the helper ends at an enemy's hit. It sits on the
    // minion and not on the group, so the neighbour keeps its extra point.
    struck->TakeDamage_(enemy, 0, 0);
    EXPECT_EQ(struck->FindSpell(glow), nullptr);
    EXPECT_EQ(ArmorOf(own), (std::vector<int>{bare[0], bare[1] + 1}));
    EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 0);
}

TEST(BraHopeCards, MasterArmorerEquipsOnlyRecruitsTrainedAfterIt) {
    SCardWorld w;
    w.world.BuildStructure(0, {5, 5}, kStructureKeep);
    CSquare* keep = w.world.Square(5, 5);
    // This recruit is trained before the card is cast. It proves that the spell does not reach
    // back, and later it is the unequipped measure for the armour of the next one.
    YDCreature* before = CreateRecruit(w.world.Game(), w.world.Red(), keep, 1, kHouseHopeBit, nullptr, -1);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(w.OnSquare(CardId("Master Armorer"), {5, 5}), nullptr);
    const int plate = HelperId("Master Armorer");
    EXPECT_EQ(before->FindSpell(plate), nullptr);

    YDCreature* swordsman =
        CreateRecruit(w.world.Game(), w.world.Red(), keep, 1, kHouseDeathBit, nullptr, -1);
    ASSERT_NE(swordsman, nullptr);
    EXPECT_NE(swordsman->FindSpell(plate), nullptr);
    // Both recruits are made with the same class code, 1, so the one point between them comes from
    // the helper.
    EXPECT_EQ(swordsman->GetArmor(), before->GetArmor() + 1);

    CGroup* monsters = w.world.PlaceGroup(0, {7, 7}, {Monster(1, 5)});
    // The event is raised by hand for a monster standing elsewhere, which puts it straight before
    // the spell's class filter. kClassAnyRecruit must turn it away even though the monster is
    // red's and the event is the one for training.
    keep->RaiseEventWithMinion(ON_CREATE_RECRUIT, monsters->GetFirstMinion());
    EXPECT_EQ(monsters->GetFirstMinion()->FindSpell(plate), nullptr) << "a monster gets nothing";
}

TEST(BraHopeCards, MasterArmorerAndRecallAskForAFriendlyTarget) {
    SCardWorld w;
    w.world.BuildStructure(1, {5, 5}, kStructureTown);
    w.world.BuildStructure(2, {7, 7}, kStructureTown);
    CGroup* theirs = w.world.PlaceRecruits(1, {3, 3}, 2);
    // The card and the square stay the same in both rounds and just the player changes, so the
    // answer rests on whose town it is: red is refused at blue's town and blue is let in.
    for (const auto& [player, allowed] : {std::pair{0, false}, std::pair{1, true}}) {
        TCountedRef<CSpell> armorer(w.Card(CardId("Master Armorer"), player));
        // ExecuteOnSquare is called on the card directly, so the test gives the card its game
        // first.
        armorer->SetGame(&w.world.Game());
        EXPECT_EQ(ExecuteOnSquare(armorer.Get(), w.world.Square(5, 5), 0) != nullptr, allowed) << player;
    }
    TCountedRef<CSpell> recall(w.Card(CardId("Recall")));
    recall->SetGame(&w.world.Game());
    EXPECT_EQ(ExecuteOnGroup(recall.Get(), theirs, 0), nullptr);
    // A refusal has to come before anybody is kicked; the group keeps both of its minions.
    EXPECT_EQ(theirs->GetSize(), 2);
}

// Fewer novices than minions when the keep is nearly full; a dead minion brings none.
TEST(BraHopeCards, RecallGivesNovicesUpToTheKeepsLimit) {
    struct SCase {
        const char* what;
        int novicesBefore;
        int minions;
        int dead;
        int novicesAfter;
    };
    // The second row counts 3 - 1 = 2, since the dead minion yields nothing. The third starts two
    // below the limit and adds three, which would be one too many, so the count must stop at
    // kMaxNovices.
    const SCase cases[] = {
        {"three living minions", 0, 3, 0, 3},
        {"a dead one among them", 0, 3, 1, 2},
        {"the keep's limit", CRecruitFactory::kMaxNovices - 2, 3, 0, CRecruitFactory::kMaxNovices},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        w.world.BuildStructure(0, {9, 9}, kStructureKeep);
        CRecruitFactory* keep = w.world.Red()->GetKeep();
        ASSERT_NE(keep, nullptr);
        keep->AddNovices(c.novicesBefore, 0, false);
        CGroup* g = w.world.PlaceRecruits(0, {5, 5}, c.minions);
        // The kicks go from the back of the group: with three minions and one dead, index 2 is
        // hit. The first minion stays alive, and Recall still has a living leader to target.
        for (int i = 0; i < c.dead; ++i)
            g->GetMinionAt(c.minions - 1 - i)->Kick(nullptr, nullptr, 3);
        ASSERT_NE(w.OnGroup(CardId("Recall"), g), nullptr);
        EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
        EXPECT_EQ(keep->GetNoviceCount(), c.novicesAfter);
    }
}

// What every player's spells answer to a discard of a red card, combined.
std::pair<int, std::vector<std::string>> BraHopeDiscardAnswer(SCardWorld& w) {
    TCountedRef<CSpell> card(w.Card(CardId("Aurora")));
    std::pair<int, std::vector<std::string>> out{kWalkNeutral, {}};
    // The answer starts out neutral and the three players' spell lists are folded into it one
    // after the other. The same reasons vector is passed each time, so names from different
    // players would gather in it.
    for (int i = 0; i < 3; ++i)
        CombineWalkInto(out.first,
                        w.world.Player(i)->RaiseSpellListEvent(ON_ALLOW_DISCARD, card.Get(), &out.second));
    return out;
}

// On red's client: red's Abstention binds red, blue's binds blue and is not seen here.
TEST(BraHopeCards, AbstentionBindsOnlyItsController) {
    struct SCase {
        const char* what;
        int caster;
        bool worldSpellLetIn;
        int discardAnswer;
        int cornerPushes;
    };
    // Blue's Abstention, seen from red's client, answers kWalkAllow and not neutral: the spell is
    // asked and agrees. The two corner pushes are the upper and lower right art, and both are kept
    // from the opponent's client.
    const SCase cases[] = {
        {"the controller's own client", 0, false, kWalkRefuse, 2},
        {"the opponent's Abstention", 1, true, kWalkAllow, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        ASSERT_NE(CastSpell(w.Card(CardId("Abstention"), c.caster), nullptr, 0), nullptr);
        EXPECT_EQ(CardLetsIn(w, w.world.Kernel().GetWorldTarget(), "Aurora", 0), c.worldSpellLetIn);
        // This holds in both rows. It shows that blue's Abstention is at work in the second row,
        // so red's Aurora was let in because of who plays it and not because the spell is idle.
        EXPECT_FALSE(CardLetsIn(w, w.world.Kernel().GetWorldTarget(), "Aurora", c.caster))
            << "the caster's own";
        YDCreature* m = w.world.PlaceRecruits(c.caster, {5, 5}, 1)->GetFirstMinion();
        // Charmed Existence targets a recruit, so it fails the kTargetWorld half of the test and
        // is let in even for the bound player.
        EXPECT_TRUE(CardLetsIn(w, m, "Charmed Existence", c.caster)) << "a spell not on the world";
        const auto [answer, reasons] = BraHopeDiscardAnswer(w);
        EXPECT_EQ(answer, c.discardAnswer);
        EXPECT_EQ(reasons, c.discardAnswer == kWalkRefuse ? std::vector<std::string>{"Abstention"}
                                                          : std::vector<std::string>{});
        EXPECT_EQ(w.world.Presenter().Count("PushBoardArt"), c.cornerPushes);
    }
}

// After three turns the helper takes its place, its card shown and not Abstention's; each of the controller's
// structures then counts two more Clarity. Cast for one member of a group but not the first, nothing follows.
TEST(BraHopeCards, AbstentionLeavesItsHelperAfterThreeTurns) {
    // The second round casts with flag 0x20, the case of a member who is not the first. The spell
    // must run its three turns as before but leave no helper and show no card.
    for (const unsigned flags : {0u, 0x20u}) {
        SCOPED_TRACE(flags);
        SCardWorld w;
        // The counted reference keeps the spell readable after it has left play, which the checks
        // on IsInPlay below depend on.
        TCountedRef<CSpell> card(CastSpell(w.Card(CardId("Abstention")), nullptr, flags));
        ASSERT_TRUE(card);
        // Two of the three turns pass here, leaving one; the single turn further down brings the
        // count to its end. The record is cleared between them so that it holds just what the
        // expiry does.
        StartTurnOnWorld(w, 2);
        EXPECT_TRUE(card->IsInPlay());
        w.world.Presenter().ClearCalls();
        StartTurnOnWorld(w, 1);
        EXPECT_FALSE(card->IsInPlay());
        EXPECT_EQ(w.world.Presenter().Count("PopBoardArt"), 2);
        CSpell* helper = w.world.Kernel().GetWorldTarget()->FindSpell(HelperId("Abstention"));
        // The first value of each call is the id of the card shown; the other values are dropped
        // because this test does not compare them.
        std::vector<std::vector<int>> shown;
        for (const std::vector<int>& values : w.world.Presenter().ValuesOf("ShowSpellCard"))
            shown.push_back({values.front()});
        if (flags != 0) {
            EXPECT_EQ(helper, nullptr);
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_NE(helper, nullptr);
        EXPECT_EQ(shown, (std::vector<std::vector<int>>{{HelperId("Abstention")}}));
        // The helper has its own id, 4354, but takes its name from 1032, the second argument of
        // its THelper.
        EXPECT_EQ(helper->GetNameId(), CardId("Abstention")) << "it shows the card's name";
        EXPECT_FALSE(helper->IsForced());
        struct SMana {
            int player;
            int kind;
            int gain;
        };
        // The first row matches player and kind, so 1 becomes 3. Each of the others misses one of
        // the two, the kind or the player, and the amount must stay 1.
        for (const SMana& m :
             {SMana{0, kManaClarity, 2}, SMana{0, kManaOrder, 0}, SMana{1, kManaClarity, 0}}) {
            int amount = 1;
            // The amount goes in by address and listening spells change it in place, so it has to
            // be set anew for each question.
            w.world.Kernel().GetWorldTarget()->RaiseEventWithPlayerValueNumber(
                ALTER_MANA, w.world.Player(m.player), &amount, m.kind);
            EXPECT_EQ(amount, 1 + m.gain) << m.player << " " << m.kind;
        }
    }
}

// One case of the return: ownTown decides whether red gets a free town at {2, 2}, and back is the
// cell where the saved recruit must reappear.
struct SEscapeCase {
    const char* what;
    bool ownTown;
    CPoint back;
};

// The first friendly recruit dying with hit points left leaves the board for a turn and comes back at a free
// town of its player's, else at the keep; the spell is spent on it.
TEST(BraHopeCards, ZanasEscapeSavesTheFirstFriendlyRecruitOnce) {
    const SEscapeCase cases[] = {
        {"to its player's free town", true, {2, 2}},
        {"to the keep without one", false, {9, 9}},
    };
    for (const SEscapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        w.world.BuildStructure(0, {9, 9}, kStructureKeep);
        // Blue's town is there in both cases. It is free but not red's, so it must not be drawn.
        // Red has at most one free town, which leaves the random draw a single outcome and the
        // expected cell certain.
        w.world.BuildStructure(1, {3, 8}, kStructureTown);
        if (c.ownTown)
            w.world.BuildStructure(0, {2, 2}, kStructureTown);
        TCountedRef<CSpell> escape(CastSpell(w.Card(CardId("Zana's Escape")), nullptr, 0));
        ASSERT_TRUE(escape);
        EXPECT_FALSE(CardLetsIn(w, w.world.Kernel().GetWorldTarget(), "Zana's Escape", 0)) << "one at a time";

        YDCreature* monster = w.world.PlaceGroup(0, {4, 4}, {Monster(1, 5)})->GetFirstMinion();
        YDCreature* theirs = w.world.PlaceRecruits(1, {6, 6}, 1)->GetFirstMinion();
        // The monster is red's but no recruit, and the other is a recruit but blue's, so each
        // fails one half of the filter. Both must die while the spell is still in play, or their
        // deaths would prove nothing.
        for (YDCreature* unsaved : {monster, theirs}) {
            unsaved->Kick(nullptr, nullptr, 3);
            EXPECT_TRUE(unsaved->IsDead());
        }
        // This recruit is friendly and would be saved from an ordinary kick, but Recall kicks with
        // cause 4.
        CGroup* recalled = w.world.PlaceRecruits(0, {7, 4}, 1);
        ASSERT_NE(w.OnGroup(CardId("Recall"), recalled), nullptr);
        EXPECT_TRUE(escape->IsInPlay()) << "a kick without death throes is not told";

        // Two recruits are placed so that the group outlives the first one's departure; its size
        // is read afterwards, and the second is left to show that the spell is spent.
        CGroup* own = w.world.PlaceRecruits(0, {5, 5}, 2);
        YDCreature* saved = own->GetFirstMinion();
        YDCreature* next = NewestMinion(own);
        w.world.Presenter().ClearCalls();
        saved->Kick(nullptr, nullptr, 3);
        EXPECT_TRUE(saved->IsAlive());
        EXPECT_NE(saved->GetGroup(), own);
        EXPECT_EQ(own->GetSize(), 1);
        EXPECT_FALSE(escape->IsInPlay());
        EXPECT_EQ(w.world.Presenter().ValuesOf("ShowSpellCard").size(), 1u)
            << "its card, once, where it is spent";
        next->Kick(nullptr, nullptr, 3);
        EXPECT_TRUE(next->IsDead()) << "the next one dies";

        // One turn is kEscapeTurns, after which the hop ends and PickEscapeReturnSquare chooses
        // the square.
        StartTurnOnWorld(w, 1);
        ASSERT_NE(saved->GetGroup(), nullptr);
        EXPECT_EQ(saved->GetGroup()->GetSquare(), w.world.Square(c.back));
        EXPECT_TRUE(saved->IsAlive());
    }
}

// Options of a game against another client.
class CBraHopePeerOptions final : public PT::INinjaManager {
public:
    // Nothing is stored and no option differs. The test needs just a manager that is not null,
    // which makes the game count as one against another client.
    void SetOptions(uint32_t) override {}
    std::pair<uint32_t, uint32_t> GetDifferences() const override { return {0, 0}; }
    bool HasOptions(uint32_t) const override { return false; }
};

TEST(BraHopeCards, HeartsongComesLateAndAwayFromEveryStructure) {
    orbtest::DataEnv env;
    struct SCase {
        const char* what;
        int turn;
        int delta;
        bool peerGame;
        CPoint cell;
        int groupThere;
        bool allowed;
    };
    // The delta counts towards the turn, 16 + 10 = 26, but not against another client, where 16
    // stays 16 and is refused. With the town at {5, 5}, the cell {5, 6} shares a side and is
    // refused, while {6, 6} touches at a corner and passes. Seven recruits leave room for the
    // hero; eight do not.
    const SCase cases[] = {
        {"turn 25", 25, 0, false, {3, 3}, 0, false},
        {"turn 26", 26, 0, false, {3, 3}, 0, true},
        {"the developer's delta alone", 16, 10, false, {3, 3}, 0, true},
        {"the delta in a game against another client", 16, 10, true, {3, 3}, 0, false},
        {"beside a town", 26, 0, false, {5, 6}, 0, false},
        {"beside a keep", 26, 0, false, {8, 7}, 0, false},
        {"diagonal to the town", 26, 0, false, {6, 6}, 0, true},
        {"a group with room", 26, 0, false, {3, 3}, 7, true},
        {"a full group", 26, 0, false, {3, 3}, 8, false},
    };
    CBraHopePeerOptions peer;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        // The value is written for every case, zero included, so the delta of one case does not
        // carry over into the next.
        SRegistry(std::string(), "Debug", SRegistry::kCreate).SetDword("GameTurnDelta", c.delta);
        w.world.Game().SetOptions(c.peerGame ? &peer : nullptr);
        // The town and the keep belong to players other than the caster, so the refusals beside
        // them show that the owner of a structure does not matter.
        w.world.BuildStructure(2, {5, 5}, kStructureTown);
        w.world.BuildStructure(1, {8, 8}, kStructureKeep);
        if (c.groupThere > 0)
            w.world.PlaceRecruits(0, c.cell, c.groupThere);
        w.world.Kernel().SetTurn(c.turn);
        TCountedRef<CSpell> card(w.Card(CardId("Heartsong")));
        card->SetGame(&w.world.Game());
        // Whether a square card may land on a group's square is the square's rule; here the card's own is
        // asked.
        EXPECT_EQ(ExecuteOnSquare(card.Get(), w.world.Square(c.cell), kCastOnGroupSquare) != nullptr,
                  c.allowed);
        w.world.Game().SetOptions(nullptr);
    }
    // The registry value outlasts the worlds of the loop, so it is put back to zero once the cases
    // are done.
    SRegistry(std::string(), "Debug", SRegistry::kCreate).SetDword("GameTurnDelta", 0);
}

// The hero's group and the groups it meets: only a lone enemy recruit joins it, and only while it has room.
TEST(BraHopeCards, HeartsongWinsOverALoneEnemyRecruit) {
    struct SCase {
        const char* what;
        int enemyPlayer;
        std::vector<SMinionSpec> enemy;
        int heroGroupBefore;
        bool joins;
    };
    // Each refused row breaks one condition: the enemy's size, its class, its side, or the room in
    // the hero's group, where 7 recruits and the hero fill all eight places. The neutral player's
    // archer counts as an enemy, because kMatchOther asks just for another controller.
    const std::vector<SCase> cases = {
        {"a lone swordsman", 1, {Swordsman()}, 0, true},
        {"a lone archer of the neutral player", 2, {Archer()}, 0, true},
        {"two recruits", 1, {Swordsman(), Archer()}, 0, false},
        {"a monster", 1, {Monster(1, 5)}, 0, false},
        {"a recruit of the hero's own side", 0, {Swordsman()}, 0, false},
        {"a full hero group", 1, {Swordsman()}, 7, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        w.world.Kernel().SetTurn(26);
        if (c.heroGroupBefore > 0)
            w.world.PlaceRecruits(0, {5, 5}, c.heroGroupBefore);
        ASSERT_NE(w.OnSquare(CardId("Heartsong"), {5, 5}), nullptr);
        CGroup* heroes = w.world.Square(5, 5)->GetGroup();
        // The size is taken after the cast, so the hero is already counted and a convert adds
        // exactly one.
        const int size = heroes->GetSize();
        CGroup* enemy = w.world.PlaceGroup(c.enemyPlayer, {5, 6}, {c.enemy.front()});
        for (size_t i = 1; i < c.enemy.size(); ++i)
            w.world.AddMinion(enemy, c.enemy[i]);
        // The recruit is remembered on its own because its group is removed when it changes sides.
        // After the fight begins, the checks go through this pointer and the square and leave the
        // old group's pointer alone.
        YDCreature* first = enemy->GetFirstMinion();
        w.world.Presenter().ClearCalls();
        SCardWorld::BeginCombat(heroes, enemy);
        EXPECT_EQ(heroes->GetSize(), size + (c.joins ? 1 : 0));
        EXPECT_EQ(w.world.Square(5, 6)->GetGroup() == nullptr, c.joins) << "the emptied group is gone";
        EXPECT_EQ(first->GetGroup() == heroes, c.joins);
        EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), c.joins ? 1 : 0);
        if (c.joins) {
            EXPECT_EQ(first->GetController(), w.world.Red());
            // JoinGroup is called with -1 for the place, and the convert ends up as the newest
            // member of the hero's group.
            EXPECT_EQ(NewestMinion(heroes), first);
        }
    }
}

// Two-kernel games of the sphere's cards stay in step, and every card is cast; the hero comes from turn 26.
TEST(BraHopeLockstep, GamesOfTheSphereStayInStep) {
    // These are the ids from the KS_CARD_IDENTITY lines of the cards. The helpers' ids are left
    // out, as they come into play through their cards. A card added to the set has to be added
    // here too, or these games will not ask for it.
    const std::vector<int> hope = {1032, 1033, 1034, 1035, 1036, 1037, 1038, 1039};
    ExpectSeededGamesCastInStep(hope, {5u, 23u, 61u, 97u}, 32);
}

} // namespace
