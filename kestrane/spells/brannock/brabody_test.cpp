// The body cards of the set Brannock on the test world: one scenario per card, then the hero's placement
// rules, the outcast's walk, the jungle's once-only strength, the plant's bite, the dancer's end, the
// animus's copies and two-kernel games of the sphere.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/services/minion_moves.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_support/recurse_cost.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/aldren/card_lockstep_testing.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/world/magedlg.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/internal_error_counter.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// These ids repeat the numbers the card file casts by, 6 here and 687 below. That file keeps its
// constants in an unnamed namespace, so a change there has to be made here as well.
constexpr int kBodyRiteOfGrowth = 6;
constexpr int kBodyFleetness = 687;
constexpr int kBodyCantMove = 4253;

// Raises one event on players 0, 1 and 2 in turn, so a card reacts whichever of them it belongs
// to.
void BodyPhase(SCardWorld& w, int event) {
    for (int i = 0; i < 3; ++i)
        w.world.Player(i)->RaiseEvent(event);
}

// As a card played from the hand is carried out: cast flags 0, not forced.
CSpell* FromHandOnSquare(SCardWorld& w, int id, CPoint cell, int player = 0) {
    CSpell* card = w.Card(id, player);
    card->SetGame(&w.world.Game());
    // The flag 0 leaves the card unforced. XOro::OnRecruitAdded asks IsForced() before it calls
    // for Vlad, so that branch is reached through this helper and not through w.OnSquare.
    return ExecuteOnSquare(card, w.world.Square(cell), 0);
}

// Counts by walking the slots of the kernel's hand. An empty slot yields null, so the pointer is
// tested before its id is read.
int BodyCardsInHand(SCardWorld& w, int id) {
    int n = 0;
    for (int slot = 0; slot < CHand::kSize; ++slot)
        if (CSpell* card = w.world.Kernel().GetHand().GetAt(slot); card && card->GetId() == id)
            ++n;
    return n;
}

// Returns the card in the lowest slot with this id, or null if there is none. A test that wants
// the copy of a played card must first take the played one out of the hand, or it may get that one
// back.
CSpell* BodyCardInHand(SCardWorld& w, int id) {
    for (int slot = 0; slot < CHand::kSize; ++slot)
        if (CSpell* card = w.world.Kernel().GetHand().GetAt(slot); card && card->GetId() == id)
            return card;
    return nullptr;
}

// The Outcast's group: three swordsmen on (5, 5) bound for (6, 5), the Outcast on the second.
struct SOutcastSetUp {
    CGroup* group = nullptr;
    YDCreature* outcast = nullptr;
    // A plain pointer that keeps nothing alive. The Outcast dispels itself in the pre-move phase,
    // so a test that reads the card afterwards must hold it in a TCountedRef first.
    CSpell* card = nullptr;
};
// Builds the group at the given size and puts the Outcast on its second minion, or on the only one
// when size is 1. Without moving, the group gets no destination and OnPreMovePhase has nothing to
// split.
SOutcastSetUp CastOutcast(SCardWorld& w, int size, bool moving) {
    SOutcastSetUp out;
    out.group = w.world.PlaceRecruits(0, {5, 5}, size);
    out.outcast = out.group->GetMinionAt(size > 1 ? 1 : 0);
    if (moving)
        out.group->GetGroupMove()->SetToSquare(w.world.Square(6, 5));
    out.card = w.OnMinion(CardId("Outcast"), out.outcast);
    return out;
}

TEST(BraBodyCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        {"Animus of World",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Monster(2, 10)});
             // Wounding the monster first tells the two effects apart: the maximum goes from 10 to
             // 13 and the current points from 4 to 7. On a whole monster both would read 13.
             g->GetFirstMinion()->SetHitPoints(4);
             return PlayerCastOnMinion(w, id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* m = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             EXPECT_EQ(m->GetMaxHitPoints(), 13);
             EXPECT_EQ(m->GetHitPoints(), 7);
             EXPECT_TRUE(card->IsMirageProof());
             CSpell* copy = BodyCardInHand(w, CardId("Animus of World"));
             ASSERT_NE(copy, nullptr) << "a copy in the caster's hand";
             // The card first played counts one token, and each copy counts one more than the card
             // it came from.
             EXPECT_EQ(dynamic_cast<IHasTokens*>(copy)->GetTokens(), 2);
         }},
        {"Carnivorous Plant", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             YDCreature* plant = LoneMinionAt(w, 5, 5);
             ASSERT_NE(plant, nullptr);
             EXPECT_TRUE(MinionIsKind(plant, kAllHousesMask, kClassMonster));
             EXPECT_EQ(plant->GetController(), w.world.Red());
             EXPECT_NE(plant->FindSpell(kBodyCantMove), nullptr);
             EXPECT_NE(plant->FindSpell(HelperId("Carnivorous Plant")), nullptr);
             // With the edge on Blue, Red's plant escapes the -5 of TOwnerHasInit, so its melee is
             // 0 of its own plus 15 hit points. With the edge on Red it would be 10.
             w.world.Kernel().SetEdgePlayer(w.world.Blue());
             EXPECT_EQ(plant->GetMeleeDamage(), 15) << "its hit points";
         }},
        {"Jungle", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell* card) {
             EXPECT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainForest);
             EXPECT_EQ(card->GetHelperId(), HelperId("Jungle"));
             // The card has to outlast its cast, because it strengthens monsters that are summoned
             // later.
             EXPECT_TRUE(card->IsInPlay());
         }},
        {"Korgian Loincloth",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             YDCreature* m = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             // Comparing against the base stats keeps the check independent of the recruit's own
             // numbers. Melee is compared too, to show that the card leaves it alone.
             CritterStats base = m->BaseStats();
             EXPECT_EQ(m->GetArmor(), base.m_armor + 1);
             EXPECT_EQ(m->GetLevel(), base.m_level + 1);
             EXPECT_EQ(m->GetMeleeDamage(), base.m_melee);
         }},
        {"Mountaindancer",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 3)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             YDCreature* dancer = g->GetFirstMinion();
             EXPECT_EQ(dancer->GetMeleeDamage(), dancer->BaseStats().m_melee + 1);
             // The extra point of melee sits on the card itself and so reaches its bearer only.
             // Climbing comes from HMountaindancer, which goes to the whole group, so the loop
             // below expects it on all three, the dancer included.
             EXPECT_EQ(g->GetMinionAt(1)->GetMeleeDamage(), g->GetMinionAt(1)->BaseStats().m_melee);
             for (YDCreature* m : SCardWorld::Minions(g))
                 EXPECT_TRUE(m->QueryFlag(kWalkClimbing));
         }},
        {"Oro and Vlad",
         [](SCardWorld& w, int id) {
             // Owner -1 makes the structure unowned. With the square empty as well, both of XOro's
             // checks pass for a cast from the hand.
             w.world.BuildStructure(-1, {5, 5});
             return FromHandOnSquare(w, id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             YDCreature* oro = LoneMinionAt(w, 5, 5);
             ASSERT_NE(oro, nullptr);
             EXPECT_TRUE(MinionIsKind(oro, kHouseBodyBit, kClassSwordsman));
             EXPECT_EQ(oro->GetController(), w.world.Red());
             CSpell* hero = oro->FindSpell(HelperId("Oro"));
             // Stops the test here if the helper is absent, since the next line reads through the
             // pointer.
             ASSERT_NE(hero, nullptr);
             EXPECT_STREQ(hero->GetHeroName(), "Oro");
             // The rite is cast on Oro before IsForced() is asked, so he gets it whether or not
             // Vlad is called.
             EXPECT_NE(oro->FindSpell(kBodyRiteOfGrowth), nullptr);
         }},
        {"Outcast", [](SCardWorld& w, int) { return CastOutcast(w, 3, false).card; },
         [](SCardWorld& w, CSpell* card) {
             EXPECT_TRUE(card->IsInPlay());
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup()->GetSize(), 3);
         }},
        {"Seedbearers",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 2));
         },
         [](SCardWorld& w, CSpell* card) {
             EXPECT_EQ(card->GetHelperId(), HForest::kId);
             // The card is infectious: cast on the group, it ends up on each of the two members.
             EXPECT_EQ(SCardWorld::Carriers(w.world.Square(5, 5)->GetGroup(), CardId("Seedbearers")), 2);
         }},
    };
    PlayCardScenarios(scenarios);
}

// The hero joins only an empty friendly or unowned structure when played from the hand; a cast by another
// spell may bring him into a group there. Only the hand's card calls Vlad, whose card this program may lack:
// then Oro comes alone, with one line in the log and no internal error.
TEST(BraBodyCards, OroAndVladPlacement) {
    struct SCase {
        const char* what;
        // The structure's owner: -1 for nobody, 0 for the side that plays the card, 1 for its
        // opponent.
        int structureOwner;
        bool occupied;
        bool fromHand;
        bool joins;
    };
    const SCase cases[] = {
        {"unowned, empty, from the hand", -1, false, true, true},
        {"own, empty, from the hand", 0, false, true, true},
        {"the opponent's", 1, false, true, false},
        {"own, occupied, from the hand", 0, true, true, false},
        {"own, occupied, cast by a spell", 0, true, false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        w.world.BuildStructure(c.structureOwner, {5, 5});
        if (c.occupied)
            w.world.PlaceRecruits(0, {5, 5}, 1);
        const int before = c.occupied ? 1 : 0;
        CInternalErrorCounter errors;
        std::vector<std::string> lines;
        {
            // The capture lasts only for this block, so its lines are copied out before the block
            // ends and checked afterwards.
            orbtest::LogCapture log(kLogInfo);
            if (c.fromHand)
                FromHandOnSquare(w, CardId("Oro and Vlad"), {5, 5});
            else
                w.OnSquare(CardId("Oro and Vlad"), {5, 5});
            lines = log.Bodies();
        }
        CGroup* g = w.world.Square(5, 5)->GetGroup();
        // A refused cast on an empty square leaves no group there at all, which counts as size 0.
        const int size = g ? g->GetSize() : 0;
        EXPECT_EQ(size, before + (c.joins ? 1 : 0));
        EXPECT_EQ(errors.Count(), 0);
        if (c.joins) {
            // On the occupied square the group already holds a recruit, so Oro has to be looked
            // for as the newest member and not as the first.
            EXPECT_NE(NewestMinion(g)->FindSpell(HelperId("Oro")), nullptr);
        }
        // Vlad is called once, by the hand's card only: that one line, the last, and nothing cast for him.
        const std::string alone = "Oro and Vlad: card 1096 cannot be made; Oro comes alone";
        // Both conditions are needed. A refused card never reaches OnRecruitAdded, and a forced
        // one returns from it before Vlad is called. Of the five cases only the first two call
        // him.
        const bool called = c.fromHand && c.joins;
        std::vector<std::string> aboutVlad;
        for (const std::string& line : lines)
            if (line.find("1096") != std::string::npos)
                aboutVlad.push_back(line);
        // Comparing the whole list checks the wording and the number of lines at once: exactly one
        // when Vlad is called, none otherwise.
        EXPECT_EQ(aboutVlad, called ? std::vector<std::string>{alone} : std::vector<std::string>{});
        if (called) {
            // Calling back() on an empty vector is undefined, so the test must stop here if
            // nothing was logged.
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(), alone);
        }
    }
}

TEST(BraBodyCards, TheOutcastGoesAheadAlone) {
    SCardWorld w;
    SOutcastSetUp s = CastOutcast(w, 3, true);
    ASSERT_NE(s.card, nullptr);
    // Holds the card through the phase below, in which it dispels itself, so that IsDispelled()
    // can still be asked at the end.
    TCountedRef<CSpell> outcastCard(s.card);
    // A group enchantment the recruit must leave behind.
    ASSERT_NE(w.OnGroup(CardId("Seedbearers"), s.group), nullptr);
    BodyPhase(w, ON_PRE_MOVE_PHASE);

    CGroup* alone = s.outcast->GetGroup();
    ASSERT_NE(alone, nullptr);
    EXPECT_NE(alone, s.group);
    EXPECT_EQ(alone->GetSize(), 1);
    // The phase only splits the group and gives the new one its destination. Nobody has walked
    // yet, so the recruit still stands on the old square.
    EXPECT_EQ(alone->GetSquare(), w.world.Square(5, 5));
    EXPECT_EQ(alone->GetGroupMove()->GetToSquare(), w.world.Square(6, 5));
    EXPECT_NE(s.outcast->FindSpell(kBodyFleetness), nullptr);
    // DispelSpellsOn strips the group enchantment from the recruit alone. The two left behind keep
    // theirs, as the count of carriers further down shows.
    EXPECT_EQ(s.outcast->FindSpell(CardId("Seedbearers")), nullptr);
    EXPECT_EQ(s.outcast->FindSpell(CardId("Outcast")), nullptr);
    EXPECT_TRUE(outcastCard->IsDispelled());

    EXPECT_EQ(s.group->GetSize(), 2);
    EXPECT_EQ(SCardWorld::Carriers(s.group, HelperId("Outcast")), 2);
    EXPECT_EQ(SCardWorld::Carriers(s.group, CardId("Seedbearers")), 2);
    EXPECT_NE(s.group->GetGroupMove()->GetToSquare(), w.world.Square(6, 5)) << "the move is cancelled";
    CSquare* east = w.world.Square(6, 5);
    // Asks the group as a planned move would. HOutcast sits on both members and answers with a
    // refusal.
    EXPECT_EQ(s.group->RaiseEventWithGroupSquare(ON_PLAN_MOVE, s.group, east), kWalkRefuse) << "held";
    // HOutcast is limited to one turn by TFinite2<1>, so the start of the next turn removes it and
    // the same question gets a neutral answer.
    StartTurnOnWorld(w);
    EXPECT_EQ(SCardWorld::Carriers(s.group, HelperId("Outcast")), 0);
    EXPECT_EQ(s.group->RaiseEventWithGroupSquare(ON_PLAN_MOVE, s.group, east), kWalkNeutral) << "free again";
}

// A group that stays changes nothing, and the Outcast waits; a recruit left alone in its group splits off
// nothing (its group would end under the helper).
TEST(BraBodyCards, TheOutcastWaitsWhileItsGroupStays) {
    struct SCase {
        const char* what;
        int size;
        bool moving;
    };
    // The two cases leave OnPreMovePhase at different points: the first because the destination is
    // still the group's own square, the second because the group has fewer than two members.
    const SCase cases[] = {{"no move", 2, false}, {"alone, moving", 1, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        // The group starts as a pair in both cases, since the card's requirement refuses a recruit
        // who is alone. The lone case is made afterwards by splitting off the companion.
        CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
        YDCreature* recruit = g->GetFirstMinion();
        CSpell* card = w.OnMinion(CardId("Outcast"), recruit);
        ASSERT_NE(card, nullptr);
        // The companion leaves: the recruit stands alone in its group.
        if (c.size == 1) {
            ASSERT_NE(SplitMinionFromGroup(g->GetMinionAt(1), nullptr), nullptr);
        }
        TCountedRef<CSpell> keep(card);
        if (c.moving)
            g->GetGroupMove()->SetToSquare(w.world.Square(6, 5));
        CInternalErrorCounter errors;
        BodyPhase(w, ON_PRE_MOVE_PHASE);
        // Had the split taken place, the recruit would now be in a new group. The same pointer
        // shows that he never left.
        EXPECT_EQ(recruit->GetGroup(), g);
        EXPECT_EQ(g->GetSize(), c.size);
        EXPECT_EQ(recruit->FindSpell(kBodyFleetness), nullptr);
        if (c.size > 1) {
            EXPECT_FALSE(card->IsDispelled());
        }
        EXPECT_EQ(errors.Count(), 0);
    }
}

TEST(BraBodyCards, TheRequirementsRefuseTheWrongTargets) {
    struct SCase {
        const char* card;
        const char* what;
        int player;
        int size;
        SMinionSpec kind;
        bool refused;
    };
    // Each refused case breaks one requirement only. The opponent's group has two members, so it
    // passes the size check and fails on ownership alone, while the single swordsman is friendly
    // and fails on size.
    const SCase cases[] = {
        {"Outcast", "one minion", 0, 1, Swordsman(), true},
        {"Outcast", "the opponent's", 1, 2, Swordsman(), true},
        {"Outcast", "a friendly pair", 0, 2, Swordsman(), false},
        {"Mountaindancer", "an archer", 0, 1, Archer(), true},
        {"Mountaindancer", "a swordsman", 0, 1, Swordsman(), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.card) + ": " + c.what);
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(c.player, {5, 5}, {c.kind});
        for (int i = 1; i < c.size; ++i)
            w.world.AddMinion(g, c.kind);
        TCountedRef<CSpell> card(w.Card(CardId(c.card)));
        // Gives the card its target without casting it, so the requirement can be asked on its
        // own.
        card->SetCreature(g->GetFirstMinion());
        // Any value below kWalkNeutral counts as a refusal, not just kWalkRefuse.
        EXPECT_EQ(card->CheckRequirement() < kWalkNeutral, c.refused);
    }
}

// Each monster summoned into the jungle gets its strength once; a recruit group gets nothing.
TEST(BraBodyCards, TheJungleStrengthensEachSummonedMonsterOnce) {
    SCardWorld w;
    // The jungle must be in play before the plant is cast, because it acts on the summoning
    // itself.
    ASSERT_NE(w.OnSquare(CardId("Jungle"), {5, 5}), nullptr);
    ASSERT_NE(w.OnSquare(CardId("Carnivorous Plant"), {5, 5}), nullptr);
    YDCreature* plant = LoneMinionAt(w, 5, 5);
    ASSERT_NE(plant, nullptr);
    // The plant's 15 hit points plus 3 from HJungle give 18, for the maximum and the current value
    // alike.
    EXPECT_EQ(plant->GetMaxHitPoints(), 18);
    EXPECT_EQ(plant->GetHitPoints(), 18);
    EXPECT_EQ(SCardWorld::SpellsOf(plant, HelperId("Jungle")), 1);
    CSquare* jungle = w.world.Square(5, 5);
    // Raises the summoning a second time by hand with the plant still on the square. SCastOnce
    // keeps it from being strengthened again.
    jungle->RaiseEventWithSquare(ON_SUMMONING, jungle);
    EXPECT_EQ(SCardWorld::SpellsOf(plant, HelperId("Jungle")), 1) << "once per creature";

    // A fresh world for the opposite case, so that the only minions on the forest square are
    // recruits, which the monster filter passes over.
    SCardWorld other;
    ASSERT_NE(other.OnSquare(CardId("Jungle"), {4, 4}), nullptr);
    CGroup* recruits = other.world.PlaceRecruits(0, {4, 4}, 2);
    CSquare* square = other.world.Square(4, 4);
    square->RaiseEventWithSquare(ON_SUMMONING, square);
    EXPECT_EQ(SCardWorld::Carriers(recruits, HelperId("Jungle")), 0);
}

// The plant's melee: its base plus its current hit points, less 5 while its side has the edge.
TEST(BraBodyCards, ThePlantBitesWithItsHitPoints) {
    struct SCase {
        const char* what;
        int hitPoints;
        bool edge;
        int melee;
    };
    // The last case adds up as 0 base melee + 7 hit points - 5 for the edge = 2. The bite follows
    // the current hit points, so it weakens as the plant is wounded.
    const SCase cases[] = {
        {"whole, without the edge", 15, false, 15},
        {"whole, with the edge", 15, true, 10},
        {"wounded to 7, without the edge", 7, false, 7},
        {"wounded to 7, with the edge", 7, true, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        ASSERT_NE(w.OnSquare(CardId("Carnivorous Plant"), {5, 5}), nullptr);
        YDCreature* plant = LoneMinionAt(w, 5, 5);
        ASSERT_NE(plant, nullptr);
        plant->SetHitPoints(c.hitPoints);
        // The edge is handed to one side in every case, so no result depends on who holds it when
        // the world is made.
        w.world.Kernel().SetEdgePlayer(c.edge ? w.world.Red() : w.world.Blue());
        EXPECT_EQ(plant->GetMeleeDamage(), plant->BaseStats().m_melee + c.melee);
    }
}

TEST(BraBodyCards, TheMountaindancerEndsWithItsLastChild) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    CSpell* dancer = w.OnMinion(CardId("Mountaindancer"), g->GetFirstMinion());
    ASSERT_NE(dancer, nullptr);
    TCountedRef<CSpell> keep(dancer);
    std::vector<CSpell*> children;
    // Walks the spells on each member and picks out those that name the dancer as their mother,
    // which finds the helpers without relying on their id.
    for (YDCreature* m : SCardWorld::Minions(g))
        for (CSpellNode* n = m->GetFirstSpellNode(true); n; n = n->GetNext(true, true))
            if (n->GetSpell()->GetMother() == dancer)
                children.push_back(n->GetSpell());
    // One child per member, the dancer's own bearer included.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_FALSE(dancer->IsDispelled());
    // Counted references keep every child valid through the loop below, where ending one may also
    // end others. For the same reason the loop skips a child that is already dispelled.
    std::vector<TCountedRef<CSpell>> held(children.begin(), children.end());
    for (CSpell* child : children)
        if (!child->IsDispelled())
            child->Dispel();
    EXPECT_TRUE(dancer->IsDispelled());
}

// Each cast from the hand leaves a copy with one more token and one more of the first costed kind; a cast
// by another spell leaves none.
TEST(BraBodyCards, AnimusOfWorldComesBackDearer) {
    SCardWorld w;
    std::string error;
    // The costs compared below come from the card set data, so it has to be loaded before a card
    // is made.
    ASSERT_TRUE(w.world.LoadCardSetData(&error)) << error;
    const int animus = CardId("Animus of World");
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Monster(2, 10)});
    // This cast counts as another spell's: the monster is strengthened to 13, but no copy goes to
    // the hand.
    ASSERT_NE(w.OnMinion(animus, g->GetFirstMinion()), nullptr);
    EXPECT_EQ(BodyCardsInHand(w, animus), 0) << "a forced cast";

    CSpell* first = w.world.Kernel().AddCardToHand(w.world.Red(), animus, 0);
    ASSERT_NE(first, nullptr);
    // Copied by value before the card is played, to serve as the yardstick for the copy's cost.
    const CSpellCost printed = first->GetCost();
    const ManaType kind = printed.GetFirstManaType();
    ASSERT_NE(kind, kNoMana);
    first->SetCreature(g->GetFirstMinion());
    ASSERT_NE(ExecuteOnMinion(first, g->GetFirstMinion(), 0), nullptr);
    // The played card was cast directly and would otherwise still be in its slot, where the lookup
    // by id could find it instead of the copy.
    w.world.Kernel().GetHand().Remove(first);
    CSpell* second = BodyCardInHand(w, animus);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(dynamic_cast<IHasTokens*>(second)->GetTokens(), 2);
    EXPECT_EQ(second->GetCost().GetRawCost(kind), printed.GetRawCost(kind) + 1);
    // One more in the first costed kind and one more in total together show that no other kind of
    // mana went up.
    EXPECT_EQ(second->GetCost().GetTotal(), printed.GetTotal() + 1);
    // 10 to begin with, 3 from the forced cast and 3 from the one out of the hand.
    EXPECT_EQ(g->GetFirstMinion()->GetMaxHitPoints(), 16) << "two animuses";
}

// The squares the group enters become forest; those it leaves stay as they were.
TEST(BraBodyCards, SeedbearersPlantForestWhereTheyGo) {
    SCardWorld w;
    // The group's start comes first, then the two squares it enters. All begin as mountain, so a
    // square left alone can be told from one turned to forest.
    CSquare* path[] = {w.world.Square(5, 5), w.world.Square(5, 6), w.world.Square(5, 7)};
    for (CSquare* square : path)
        ASSERT_TRUE(SetSquareTerrain(square, kTerrainMountain, w.world.Neutral(), 0, false));
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    ASSERT_NE(w.OnGroup(CardId("Seedbearers"), g), nullptr);
    for (int step = 1; step <= 2; ++step) {
        // Each step is acted out by setting the destination and raising ON_MOVE with the square
        // entered. The loop starts at 1, so the starting square is never entered and must stay
        // mountain.
        g->GetGroupMove()->SetToSquare(path[step]);
        g->RaiseEventWithGroupSquare(ON_MOVE, g, path[step]);
    }
    EXPECT_EQ(path[0]->GetTerrainOverride(), kTerrainMountain);
    EXPECT_EQ(path[1]->GetTerrainOverride(), kTerrainForest);
    EXPECT_EQ(path[2]->GetTerrainOverride(), kTerrainForest);
}

// Two kernels of one seed with decks of the sphere agree after every turn.
TEST(BraBodyLockstep, GamesOfTheSphereStayInStep) {
    // The ids of the eight cards registered by RegisterBraBodySpells, without the helpers. The
    // list is kept by hand, so a new body card joins these games only when it is added here.
    const std::vector<int> body = {1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015};
    const SDeckGame cases[] = {{"body", body, 7}, {"body", body, 23}, {"body", body, 61}};
    RegisterLockstepCards(); // once per process, before the scope that puts the registries back
    for (const SDeckGame& c : cases)
        ExpectDeckGameInStep(c);
}

} // namespace
