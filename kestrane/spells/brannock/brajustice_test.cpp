// The justice cards of the set Brannock on the test world: one scenario per card, then Trump's choice,
// Rule by Example's schedule, Summoning Licensure's single refusal and the guardian's hops.
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"

namespace brajustice_test {

// These ids repeat kRetributionCard and kJusticarsCard from brajustice.cpp, which sit in an
// unnamed namespace there and can't be reached from here. Change both places together, or the
// Ozande tests look for the wrong spells.
constexpr int kRetribution = 115;
constexpr int kJusticars = 538;
constexpr int kTown = 2;

CSpell* CastOnWorld(SCardWorld& w, int id, int player = 0) {
    return CastSpell(w.Card(id, player), nullptr, 0);
}
// A world spell as a player's card is played: not forced.
CSpell* PlayOnWorld(SCardWorld& w, int id, int player = 0) {
    CSpell* card = w.Card(id, player);
    card->SetGame(&w.world.Game());
    // ExecuteSpell's bool becomes a pointer, the card on success and null when the play does not
    // go through, so a test can assert on it just as it does on the result of CastOnWorld.
    return w.world.Kernel().ExecuteSpell(card, 0, nullptr) ? card : nullptr;
}
CSpell* PlayOnSquare(SCardWorld& w, int id, CPoint cell, int player) {
    CSpell* card = w.Card(id, player);
    card->SetGame(&w.world.Game());
    return ExecuteOnSquare(card, w.world.Square(cell), 0);
}
// A test alteration of the player's on the minion, standing for a card.
CSpell* EnchantMinion(SCardWorld& w, YDCreature* m, int player, int id, bool forced) {
    // The id is the caller's choice and serves later as the key for FindSpell, so spells put on
    // the same minion need different ids.
    CSpell* spell = new CTestMinionSpell(w.world.Player(player), id, nullptr);
    spell->SetGame(&w.world.Game());
    // This flag is what sets a played enchantment apart from a forced one, and Trump's test
    // depends on it.
    return ExecuteOnMinion(spell, m, forced ? kCastForced : 0);
}
// Players 0 and 1 are the two opponents and 2 is the neutral one. All three get the event, so a
// test need not know which player a card listens on.
void RaiseOnPlayers(SCardWorld& w, int event) {
    for (int i = 0; i < 3; ++i)
        w.world.Player(i)->RaiseEvent(event);
}
// The group of the guardian's monster wherever it stands on the board, or null.
CGroup* GuardianOnBoard(SCardWorld& w) {
    // Returns the first group led by a monster, whoever controls it, so a test that uses this must
    // put no other monster on the board. Coordinates that yield no square are skipped.
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y)
            if (CSquare* s = w.world.Square(x, y))
                if (CGroup* g = s->GetGroup(); g && g->GetFirstMinion() && g->GetFirstMinion()->IsMonster())
                    return g;
    return nullptr;
}

TEST(BraJusticeCards, EachCardTakesEffect) {
    // Each scenario holds the card's name, a function that sets up the board and plays the card by
    // the id it is given, and a function that checks the world and the card the first one
    // returned.
    const SCardScenario scenarios[] = {
        // Only the other players' enchantments on the friendly minion go.
        {"Breaking the Chains",
         [](SCardWorld& w, int id) -> CSpell* {
             YDCreature* m = w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
             EnchantMinion(w, m, 1, 9001, false);
             EnchantMinion(w, m, 0, 9002, false);
             EnchantMinion(w, m, 2, 9003, false);
             // This one comes from the opponent and so matches by caster. Turned into a
             // manifestation once it is in place, it can survive only by its type, which keeps
             // that condition apart from the caster's.
             EnchantMinion(w, m, 1, 9004, false)->SetSpellType(kSpellTypeManifestation);
             return w.OnMinion(id, m);
         },
         [](SCardWorld& w, CSpell*) {
             YDCreature* m = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             EXPECT_EQ(m->FindSpell(9001), nullptr) << "the opponent's alteration";
             EXPECT_NE(m->FindSpell(9002), nullptr) << "its own";
             EXPECT_EQ(m->FindSpell(9003), nullptr) << "the neutral player's";
             EXPECT_NE(m->FindSpell(9004), nullptr) << "no manifestation";
         }},
        // Off the board until a combat phase finds an enemy beside one of its player's towns.
        {"Granite Guardian", [](SCardWorld& w, int id) { return CastOnWorld(w, id); },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             // The card itself is no summoning, although the template that creates its monster is
             // built on a summoning spell.
             EXPECT_EQ(card->GetSpellType(), kSpellTypeConjuration);
             EXPECT_EQ(GuardianOnBoard(w), nullptr);
             // Both pieces must stand before the combat event, since the guardian's squares are
             // found from them: the structure at (5,5), the enemy group beside it at (5,6), then
             // open ground beside that group. The structure's own square also touches the enemy
             // but is ruled out by kSqNoStructure.
             w.world.BuildStructure(0, {5, 5}, kTown);
             w.world.PlaceRecruits(1, {5, 6}, 2);
             RaiseOnPlayers(w, ON_PRE_COMBAT_PHASE);
             CGroup* guardian = GuardianOnBoard(w);
             ASSERT_NE(guardian, nullptr);
             EXPECT_EQ(guardian->GetController(), w.world.Red());
             const CPoint at = guardian->GetSquare()->GetBoardViewPos();
             EXPECT_EQ(std::abs(at.x - 5) + std::abs(at.y - 6), 1) << "beside the enemy";
             EXPECT_EQ(guardian->GetFirstMinion()->GetMaxHitPoints(), 15);
             // The end of combat takes the guardian off the board but leaves the card in play,
             // ready for another combat.
             RaiseOnPlayers(w, ON_ALL_COMBAT_OVER);
             EXPECT_EQ(GuardianOnBoard(w), nullptr);
             EXPECT_FALSE(card->IsDispelled());
         }},
        // The hero with Retribution joins the friendly group; the group gets the Justicars once.
        {"Ozande",
         [](SCardWorld& w, int id) {
             return PlayerCastOnGroup(w, id, w.world.PlaceRecruits(0, {5, 5}, 2));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_EQ(g->GetSize(), 3);
             YDCreature* hero = NewestMinion(g);
             EXPECT_NE(hero->FindSpell(HelperId("Ozande")), nullptr);
             EXPECT_NE(hero->FindSpell(kRetribution), nullptr);
             // Three carriers means the new hero is covered as well as the two recruits who were
             // there before.
             EXPECT_EQ(SCardWorld::Carriers(g, kJusticars), 3);
         }},
        // Paved squares take no square spell of anyone; the mother goes with its last road.
        // For three turns its player's square and structure spells are refused; then it leaves a helper for
        // good that raises each Justice mana of its player's structures by one.
        {"Preservation",
         [](SCardWorld& w, int id) {
             std::string error;
             EXPECT_TRUE(w.world.LoadCardSetData(&error)) << error;
             return PlayOnWorld(w, id);
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             // The structure is the opponent's on purpose: the refusal goes by who casts, not by
             // who owns the target, so player 0 is kept off it too.
             w.world.BuildStructure(1, {5, 5}, kTown);
             std::string reason;
             EXPECT_FALSE(CardLetsIn(w, w.world.Square(6, 6), "Ebon Guardian", 0, &reason));
             // The reason names the card that refused, which proves that Preservation and not some
             // other rule kept the spell out.
             EXPECT_EQ(reason, "Preservation");
             EXPECT_FALSE(CardLetsIn(w, w.world.Square(5, 5), "Spy at Court", 0));
             EXPECT_TRUE(CardLetsIn(w, w.world.Square(6, 6), "Ebon Guardian", 1)) << "the opponent's";
             // Two of the three turns pass, leaving a countdown of 1, so the card must still be
             // there. The next start of turn ends it.
             StartTurnOnWorld(w, 2);
             EXPECT_FALSE(card->IsDispelled());
             // Cleared just before the last turn, so that the one ShowSpellCard call counted below
             // can only come from the helper's recast.
             w.world.Presenter().ClearCalls();
             StartTurnOnWorld(w);
             EXPECT_TRUE(card->IsDispelled());
             EXPECT_EQ(w.world.Presenter().ValuesOf("ShowSpellCard").size(), 1u);
             CSpell* helper = w.world.Kernel().GetWorldTarget()->FindSpell(HelperId("Preservation"));
             ASSERT_NE(helper, nullptr);
             EXPECT_EQ(w.world.Presenter().ValuesOf("ShowSpellCard")[0][0], helper->GetId());
             EXPECT_FALSE(helper->IsForced());
             EXPECT_TRUE(CardLetsIn(w, w.world.Square(6, 6), "Ebon Guardian", 0));
             const int justice = GetHouseManaMask(kHouseJustice);
             // Walks the six mana kinds one bit at a time, 1, 2, 4 up to 32. From 3, the amount
             // becomes 4 only for player 0 and a kind in the Justice mask; the opponent and the
             // other kinds stay at 3.
             for (int kind = 1; kind <= 32; kind <<= 1) {
                 SCOPED_TRACE(kind);
                 for (int player : {0, 1}) {
                     int amount = 3;
                     helper->AlterMana(w.world.Player(player), &amount, kind);
                     EXPECT_EQ(amount, 3 + ((player == 0 && (kind & justice) != 0) ? 1 : 0)) << player;
                 }
             }
         }},
        {"Road Building", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             std::string error;
             ASSERT_TRUE(w.world.LoadCardSetData(&error)) << error; // the helpers' names
             const int road = HelperId("Road Building");
             EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(5, 5), road), 1);
             EXPECT_FALSE(card->HasCard()) << "hidden once it has acted";
             std::string reason;
             EXPECT_FALSE(CardLetsIn(w, w.world.Square(5, 5), "Ebon Guardian", 1, &reason));
             // The refusal comes from the helper on the square, yet the reason reads as the card's
             // name.
             EXPECT_EQ(reason, "Road Building");
             EXPECT_TRUE(CardLetsIn(w, w.world.Square(8, 8), "Ebon Guardian", 1)) << "off the road";
             card->Dispel();
             EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(5, 5), road), 0);
         }},
        {"Rule by Example", [](SCardWorld& w, int id) { return PlayOnWorld(w, id); },
         [](SCardWorld&, CSpell* card) { EXPECT_EQ(card->GetRemainingTurns(), 4); }},
        {"Summoning Licensure", [](SCardWorld& w, int id) { return PlayOnWorld(w, id); },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             // The opponent's summoning is stopped, since the card asks only for a played
             // summoning and not for its caster. OnSquandered then expires the card, which is why
             // the second summoning gets through.
             EXPECT_EQ(PlayOnSquare(w, CardId("Ebon Guardian"), {6, 6}, 1), nullptr)
                 << "the summoning is stopped";
             EXPECT_TRUE(card->IsDispelled());
             EXPECT_NE(PlayOnSquare(w, CardId("Ebon Guardian"), {7, 7}, 0), nullptr) << "the next passes";
         }},
        {"Trump",
         [](SCardWorld& w, int id) {
             YDCreature* m = w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
             EnchantMinion(w, m, 1, 9021, false);
             return PlayOnWorld(w, id);
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup()->GetFirstMinion()->FindSpell(9021), nullptr);
         }},
    };
    PlayCardScenarios(scenarios);
}

// The newer of two played enchantments goes, by the order they were carried out; forced spells,
// manifestations and summonings are never taken.
TEST(BraJusticeCards, TrumpTakesTheLatestPlayedEnchantment) {
    SCardWorld w;
    YDCreature* red = w.world.PlaceRecruits(0, {3, 3}, 1)->GetFirstMinion();
    YDCreature* blue = w.world.PlaceRecruits(1, {8, 8}, 1)->GetFirstMinion();
    TCountedRef<CSpell> older(EnchantMinion(w, blue, 1, 9031, false));
    TCountedRef<CSpell> newer(EnchantMinion(w, red, 0, 9032, false));
    // The forced spell and the summoning below are both carried out after the newer enchantment.
    // Going by order alone, Trump would take one of them first, so their survival shows that they
    // are filtered out.
    TCountedRef<CSpell> forced(EnchantMinion(w, blue, 1, 9033, true));
    TCountedRef<CSpell> summoning(PlayOnWorld(w, CardId("Summoning Licensure"), 1));
    ASSERT_TRUE(older && newer && forced && summoning);
    // The type is changed only once the card is in play. It still refuses played summonings, but
    // Trump is a manifestation and passes it.
    summoning->SetSpellType(kSpellTypeSummoning);
    w.world.Kernel().SetEdgePlayer(w.world.Blue());
    TCountedRef<CSpell> trump(PlayOnWorld(w, CardId("Trump"), 1));
    ASSERT_TRUE(trump);
    EXPECT_TRUE(newer->IsDispelled());
    EXPECT_FALSE(older->IsDispelled());
    EXPECT_FALSE(forced->IsDispelled());
    EXPECT_FALSE(summoning->IsDispelled());
    // The first Trump, from player 1, took player 0's enchantment, and this one, from player 0,
    // takes player 1's. Neither the caster nor the owner sways the choice.
    PlayOnWorld(w, CardId("Trump"), 0);
    EXPECT_TRUE(older->IsDispelled()) << "then the one before";
    EXPECT_FALSE(forced->IsDispelled());
    EXPECT_FALSE(summoning->IsDispelled());
    // Nothing trumpable left: nothing happens.
    const int shown = w.world.Presenter().Count("ShowSpellCard");
    // With no candidate held, GetHeld gives null and OnAppliedAll dispels nothing.
    PlayOnWorld(w, CardId("Trump"), 0);
    EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), shown + 1) << "only Trump's own card";
}

// Turn of casting: nothing; the next: only its controller; the two after: only the others; then it goes.
TEST(BraJusticeCards, RuleByExampleRefusesByItsTurnsLeft) {
    SCardWorld w;
    // The minion is the neutral player's, so the same target serves to test both players' casts.
    CGroup* g = w.world.PlaceRecruits(2, {5, 5}, 1);
    TCountedRef<CSpell> card(PlayOnWorld(w, CardId("Rule by Example")));
    ASSERT_TRUE(card);
    struct SCase {
        bool redRefused, blueRefused;
    };
    // The rows stand for 4, 3, 2 and 1 turns left. 4 matches neither branch, 3 meets TCmpDur_eq<3>
    // and binds the card's own player, and 2 and 1 meet TCmpDur_leq<2> and bind the opponent.
    const SCase turns[] = {{false, false}, {true, false}, {false, true}, {false, true}};
    for (size_t t = 0; t < std::size(turns); ++t) {
        SCOPED_TRACE(t);
        for (int player : {0, 1}) {
            std::string reason;
            const bool in = CardLetsIn(w, g->GetFirstMinion(), "Filigreed Armor", player, &reason);
            EXPECT_EQ(!in, player == 0 ? turns[t].redRefused : turns[t].blueRefused) << player;
            if (!in) {
                EXPECT_EQ(reason, "Rule by Example");
            }
        }
        // The turn advances only after both players have been tried, so each row sees a single
        // countdown. The fourth call brings it to its end.
        StartTurnOnWorld(w);
    }
    EXPECT_TRUE(card->IsDispelled());
    // Blue was refused in the last row. A countdown of 0 would still satisfy TCmpDur_leq<2>, so it
    // is the card's departure that lets the spell in.
    EXPECT_TRUE(CardLetsIn(w, g->GetFirstMinion(), "Filigreed Armor", 1));
}

// The guardian that dies leaves the card dispelled; nothing stays off the board.
TEST(BraJusticeCards, GraniteGuardianEndsWithItsMonster) {
    SCardWorld w;
    TCountedRef<CSpell> card(CastOnWorld(w, CardId("Granite Guardian")));
    ASSERT_TRUE(card);
    w.world.BuildStructure(0, {5, 5}, kTown);
    w.world.PlaceRecruits(1, {5, 6}, 1);
    RaiseOnPlayers(w, ON_PRE_COMBAT_PHASE);
    CGroup* guardian = GuardianOnBoard(w);
    ASSERT_NE(guardian, nullptr);
    // The monster is the only one in its group, so the guardian pointer is not used again after
    // this.
    guardian->GetFirstMinion()->Kick(nullptr, nullptr, 1);
    EXPECT_TRUE(card->IsDispelled());
    // The event that normally takes a living guardian off the board must not bring anything back
    // once its card is gone.
    RaiseOnPlayers(w, ON_ALL_COMBAT_OVER);
    EXPECT_EQ(GuardianOnBoard(w), nullptr);
}

// The roads go with their mother, and the mother with its last road; an enemy minion is no target for
// Breaking the Chains.
TEST(BraJusticeCards, RoadBuildingEndsWithItsLastRoad) {
    SCardWorld w;
    TCountedRef<CSpell> mother(w.OnSquare(CardId("Road Building"), {5, 5}));
    ASSERT_TRUE(mother);
    // The references keep every road object valid while the loop below dispels them one after
    // another.
    std::vector<TCountedRef<CSpell>> roads;
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y)
            if (CSquare* s = w.world.Square(x, y))
                if (CSpell* road = s->FindSpell(HelperId("Road Building"))) {
                    EXPECT_EQ(road->GetMother(), mother.Get());
                    // Checks that no road lies off the cross through (5,5), not that every square
                    // of the cross is paved.
                    EXPECT_TRUE(x == 5 || y == 5) << x << "," << y;
                    roads.emplace_back(road);
                }
    // With a single road the loop below could not show that the mother outlives the loss of one.
    ASSERT_GE(roads.size(), 2u);
    for (size_t i = 0; i < roads.size(); ++i) {
        // Checked before each dispel, while at least one road is left: with n roads, n - i remain
        // at step i. Only after the last may the mother go.
        EXPECT_FALSE(mother->IsDispelled()) << i;
        roads[i]->Dispel();
    }
    EXPECT_TRUE(mother->IsDispelled());

    YDCreature* enemy = w.world.PlaceRecruits(1, {8, 8}, 1)->GetFirstMinion();
    EXPECT_FALSE(CardLetsIn(w, enemy, "Breaking the Chains", 0));
    // The same minion is friendly to player 1, so the refusal above comes from who casts and not
    // from the minion.
    EXPECT_TRUE(CardLetsIn(w, enemy, "Breaking the Chains", 1));
}

// A second hero card on the group brings no second Justicars; enemy groups are refused.
TEST(BraJusticeCards, OzandeLeadsAGroupOnce) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 1);
    // The group gets the Justicars on their own first, so that Ozande meets a group that already
    // carries them.
    ASSERT_NE(w.OnGroup(kJusticars, g), nullptr);
    ASSERT_EQ(SCardWorld::Carriers(g, kJusticars), 1);
    ASSERT_NE(PlayerCastOnGroup(w, CardId("Ozande"), g), nullptr);
    EXPECT_EQ(g->GetSize(), 2);
    EXPECT_EQ(SCardWorld::SpellsOf(g->GetFirstMinion(), kJusticars), 1);
    // Retribution is cast from OnRecruitAdded, apart from the once-only group spell, so the hero
    // bears it even when the Justicars are not cast again.
    EXPECT_NE(NewestMinion(g)->FindSpell(kRetribution), nullptr);
    CGroup* enemy = w.world.PlaceRecruits(1, {8, 8}, 1);
    EXPECT_FALSE(CardLetsIn(w, enemy, "Ozande", 0));
}

} // namespace brajustice_test
