// The odd-numbered cards on the test world.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "mirovane/mvdata/game_constants.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/sounds.h"
#include "pombrel/ptdata/config_switches.h"

namespace {

constexpr int kJesterSeed = 77;

// What the Jester on red's town says at one turn start on a client, with the draws that client made.
struct SJesterTurn {
    std::vector<std::string> texts;
    std::vector<std::vector<int>> routes;
    int draws = 0;
};

SJesterTurn JesterTurnOn(bool localIsRed, int topCard) {
    SJesterTurn out;
    SLocalManager_ options; // outlives the world that points to it
    SCardWorld w{{}, CTestWorld(localIsRed)};
    std::string error;
    EXPECT_TRUE(w.world.LoadCardSetData(&error)) << error;
    options.SetOptions(kAllCardSetsMask);
    w.world.Game().SetOptions(&options);
    w.world.Square(5, 5)->CreateTown(0);
    if (topCard != 0)
        w.world.Kernel().InsertCardInDeck(topCard, 0, 0);
    EXPECT_NE(w.OnSquare(CardId("Jester at Court"), {5, 5}), nullptr);
    w.world.Game().Random().SetSeed(kJesterSeed);
    const int before = w.world.Game().Random().GetRollCount();
    w.world.Presenter().ClearCalls();
    StartTurnOnWorld(w);
    out.draws = w.world.Game().Random().GetRollCount() - before;
    out.texts = w.world.Presenter().Texts();
    out.routes = w.world.Presenter().ValuesOf("ShowSpeech");
    w.world.Game().SetOptions(nullptr);
    return out;
}

// The card is drawn on both clients alike; only the client of the town's owner speaks, showing the words
// there and sending them to the other client; a card on top of the deck is never named.
TEST(SibNipsCards, TheJesterDrawsOnBothClientsAndSpeaksOnItsOwners) {
    const SJesterTurn red = JesterTurnOn(true, 0);
    const SJesterTurn blue = JesterTurnOn(false, 0);
    EXPECT_EQ(red.draws, 1);
    EXPECT_EQ(blue.draws, 1);
    EXPECT_TRUE(blue.texts.empty());
    ASSERT_EQ(red.texts.size(), 2u);
    EXPECT_EQ(red.texts[0], red.texts[1]);
    ASSERT_EQ(red.routes.size(), 2u);
    EXPECT_EQ(red.routes[0].back(), 4);
    EXPECT_EQ(red.routes[1].back(), 8);
    const std::string prefix = "'s top card isn't ";
    const size_t at = red.texts[0].find(prefix);
    ASSERT_NE(at, std::string::npos) << red.texts[0];
    const std::string named = red.texts[0].substr(at + prefix.size());
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(named.back(), '!');
    // The same draw with that very card on top of the deck names the next card instead.
    const int topCard = CardId(named.substr(0, named.size() - 1));
    ASSERT_NE(topCard, 0);
    const SJesterTurn onTop = JesterTurnOn(true, topCard);
    EXPECT_EQ(onTop.draws, 1);
    ASSERT_EQ(onTop.texts.size(), 2u);
    EXPECT_NE(onTop.texts[0], red.texts[0]);
    EXPECT_EQ(onTop.texts[0].find(named), std::string::npos) << onTop.texts[0];
}

// The pipes play as the battle begins, on and on for the opponent's group and once for the local player's,
// and stop as it ends, or with the group's last piper.
TEST(SibNipsCards, TheElvenPiperPlaysThroughTheBattle) {
    struct SCase {
        int player;
        bool lastPiperGoes;
        std::vector<std::vector<int>> played;
        int stopped;
    } cases[] = {{0, false, {{kSoundMusicBagpipes, 0}}, 1},
                 {1, false, {{kSoundMusicBagpipes, 1}}, 1},
                 {1, true, {{kSoundMusicBagpipes, 1}}, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.player * 10 + c.lastPiperGoes);
        SCardWorld w;
        CGroup* pipers = w.world.PlaceRecruits(c.player, {5, 5}, 2);
        ASSERT_NE(w.OnGroup(CardId("Elven Piper"), pipers, c.player), nullptr);
        CGroup* enemy = w.world.PlaceRecruits(1 - c.player, {5, 6}, 1);
        w.world.Presenter().ClearCalls();
        SCardWorld::BeginCombat(pipers, enemy);
        EXPECT_EQ(w.world.Presenter().ValuesOf("PlayGameMusic"), c.played);
        EXPECT_EQ(w.world.Presenter().Count("StopGameMusic"), 0);
        if (c.lastPiperGoes) {
            // The first piper's copy goes: the second still plays; then the second's, and the music ends.
            const std::vector<YDCreature*> minions = SCardWorld::Minions(pipers);
            minions[0]->FindSpell(CardId("Elven Piper"))->DispelFromTarget();
            EXPECT_EQ(w.world.Presenter().Count("StopGameMusic"), 0);
            minions[1]->FindSpell(CardId("Elven Piper"))->DispelFromTarget();
        } else {
            SCardWorld::EndCombat(pipers, enemy);
        }
        EXPECT_EQ(w.world.Presenter().Count("StopGameMusic"), c.stopped);
        EXPECT_EQ(w.world.Presenter().ValuesOf("PlayGameMusic"), c.played);
    }
}

TEST(SibNipsCards, EachCardPlaysAsItsRulesSay) {
    const SCardScenario scenarios[] = {
        // Five more of every mana kind for the controller's structures, none for the opponent's.
        {"Beta Mana", [](SCardWorld& w, int id) { return w.Card(id, 0); },
         [](SCardWorld& w, CSpell* card) {
             // Never cast, the card belongs to this check.
             TCountedRef<CSpell> held(card);
             card->SetGame(&w.world.Game());
             for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1) {
                 int own = 1, other = 1;
                 card->AlterMana(w.world.Red(), &own, kind);
                 card->AlterMana(w.world.Blue(), &other, kind);
                 EXPECT_EQ(own, 6) << kind;
                 EXPECT_EQ(other, 1) << kind;
             }
             EXPECT_TRUE(card->IsMirageProof());
         }},
        // An organ tune for each kill.
        {"Organ Grinder",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 1);
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             w.world.Presenter().ClearCalls();
             card->GetCreature()->RaiseEventWithMinions(ON_KILL, nullptr, card->GetCreature());
             EXPECT_EQ(w.world.Presenter().ValuesOf("PlayGameSound"),
                       (std::vector<std::vector<int>>{{kSoundMusicOrgan}}));
         }},
        // The drum roll once for the group, however many minions carry the drums.
        {"War Drums",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 3));
         },
         [](SCardWorld& w, CSpell*) {
             w.world.Presenter().ClearCalls();
             w.world.Square(5, 5)->GetGroup()->RaiseEvent(ON_WIN_BATTLE);
             EXPECT_EQ(w.world.Presenter().ValuesOf("PlayGameSound"),
                       (std::vector<std::vector<int>>{{kSoundMusicDrumroll}}));
         }},
        // The pipes play once as the battle of the local player's group begins, and stop as it ends.
        {"Elven Piper",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 2));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* pipers = w.world.Square(5, 5)->GetGroup();
             CGroup* enemy = w.world.PlaceRecruits(1, {5, 6}, 1);
             w.world.Presenter().ClearCalls();
             SCardWorld::BeginCombat(pipers, enemy);
             EXPECT_EQ(w.world.Presenter().ValuesOf("PlayGameMusic"),
                       (std::vector<std::vector<int>>{{kSoundMusicBagpipes, 0}}));
             SCardWorld::EndCombat(pipers, enemy);
             EXPECT_EQ(w.world.Presenter().Count("StopGameMusic"), 1);
         }},
        // A second Jester of the same player is refused on a town that holds one, by the first one; the
        // other player's is no concern of the first.
        {"Jester at Court",
         [](SCardWorld& w, int id) {
             w.world.Square(5, 5)->CreateTown(0);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* jester) {
             std::string reason;
             EXPECT_FALSE(CardLetsIn(w, w.world.Square(5, 5), "Jester at Court", 0, &reason));
             EXPECT_EQ(reason, "Jester at Court");
             TCountedRef<CSpell> theirs(w.Card(CardId("Jester at Court"), 1));
             CStringList reasons;
             EXPECT_EQ(jester->OnAllowEnchant(theirs.Get(), &reasons), kWalkNeutral);
             EXPECT_TRUE(reasons.empty());
         }},
    };
    PlayCardScenarios(scenarios);
}

} // namespace
