// The abomination cards of the card set Vessary on the test world: one scenario per card, cast through the
// casting path, and the hero's feeding turn by turn.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/prehelper_classes.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/world/squarearray.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

// Each card cast once on a fresh world, and what the world shows afterwards.
TEST(VesAbominationCards, EachCardTakesEffect) {
    // Each entry pairs a cast, which returns the spell, with a check that reads the world
    // afterwards. The checks look the groups up again by cell, because nothing else passes from
    // the first lambda to the second.
    const SCardScenario scenarios[] = {
        {"Ostralek",
         [](SCardWorld& w, int id) {
             // Red casts on two recruits of player 1, blue. This keeps the two controllers apart:
             // the hero must belong to blue, whose group it joins, while its helper spell stays
             // with red, the caster.
             return w.OnGroup(id, w.world.PlaceRecruits(1, {5, 5}, 2));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_EQ(g->GetSize(), 3);
             YDCreature* hero = NewestMinion(g);
             EXPECT_EQ(hero->GetController(), w.world.Blue());
             EXPECT_EQ(hero->FindSpell(HelperId("Ostralek"))->GetController(), w.world.Red());
             EXPECT_EQ(hero->GetHouse(), 0x40);
             EXPECT_EQ(GetMinionClassCode(hero), kClassSwordsman);
             EXPECT_EQ(hero->GetTrainingState(), 3);
             EXPECT_EQ(SCardWorld::SpellsOf(hero, HelperId("Ostralek")), 1);
             // The card's id 400 serves twice, as the folder under the heroes' tiles and as the
             // art number, so a new id changes both expectations.
             EXPECT_EQ(RecruitTileFrom(hero, "nations\\abomination\\"), "nations\\heroes\\400\\");
             EXPECT_EQ(hero->GetArt(), 400);
         }},
        {"Entrail Eater", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             // This has to be an ASSERT, since the lines below dereference the group.
             ASSERT_NE(g, nullptr);
             EXPECT_EQ(g->GetSize(), 1);
             EXPECT_EQ(g->GetController(), w.world.Red());
             EXPECT_TRUE(MinionIsKind(g->GetFirstMinion(), kAllHousesMask, kClassMonster));
             EXPECT_EQ(SCardWorld::Carriers(g, CardId("Regenerate")), 1);
         }},
        {"Larval Imp",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             YDCreature* m = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             // Being alive would not prove much, as the hit might just have been too weak. The
             // house 0x40 and the full hit points show that the death was caught and the minion
             // remade.
             m->Ding(nullptr, nullptr, 50, 12);
             EXPECT_TRUE(m->IsAlive());
             EXPECT_EQ(m->GetHouse(), 0x40);
             EXPECT_EQ(m->GetHitPoints(), m->GetMaxHitPoints());
         }},
        {"Rogue Monster",
         [](SCardWorld& w, int id) {
             // Two monsters, so that the change of owner is seen on each member as well as on the
             // group as a whole.
             return w.OnGroup(id, w.world.PlaceGroup(0, {5, 5}, {Monster(2, 10), Monster(2, 10)}));
         },
         [](SCardWorld& w, CSpell* card) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             for (YDCreature* m : SCardWorld::Minions(g))
                 EXPECT_EQ(m->GetController(), w.world.Neutral());
             EXPECT_EQ(g->GetController(), w.world.Neutral());
             // Holds a reference across the dispels below, which may otherwise release the card
             // while the loop still runs.
             TCountedRef<CSpell> keep(card);
             // The spell sits on the monsters as copies, so each has to be dispelled. The inner
             // loop ends only because a dispelled copy is no longer found by FindSpell. With the
             // last one gone, control falls back to red, who placed the group.
             for (YDCreature* m : SCardWorld::Minions(g))
                 while (CSpell* copy = m->FindSpell(CardId("Rogue Monster")))
                     copy->Dispel();
             EXPECT_EQ(g->GetFirstMinion()->GetController(), w.world.Red());
             EXPECT_EQ(g->GetController(), w.world.Red());
         }},
    };
    PlayCardScenarios(scenarios);
}

// Cast once by red, the hero card is refused to red and blue alike, its name given.
TEST(VesAbominationCards, OstralekIsCastOnceAGame) {
    SCardWorld w;
    CGroup* red = w.world.PlaceRecruits(0, {5, 5}, 1);
    CGroup* blue = w.world.PlaceRecruits(1, {7, 7}, 1);
    ASSERT_NE(w.OnGroup(CardId("Ostralek"), red), nullptr);
    for (int player : {0, 1}) {
        SCOPED_TRACE(player);
        CGroup* g = player == 0 ? red : blue;
        // A new card for each player, so the refusal must come from the earlier cast and not from
        // the state of a used card.
        TCountedRef<CSpell> again(w.Card(CardId("Ostralek"), player));
        again->SetGame(&w.world.Game());
        SCastVerdict verdict;
        EXPECT_FALSE(g->IC(again.Get(), 0, &verdict));
        EXPECT_EQ(verdict.text, "Ostralek");
    }
    // The real casting path has to refuse as well, and leave blue's group at its one recruit.
    EXPECT_EQ(PlayerCastOnGroup(w, CardId("Ostralek"), blue, 1), nullptr);
    EXPECT_EQ(blue->GetSize(), 1);
    // Red made the cast, yet the record is found through blue's group: it is shared by both
    // players, not kept per caster.
    EXPECT_TRUE(GetOneInSetHelper(blue)->Contains(CardId("Ostralek")));
}

// Every turn start the hero eats its most wounded mate, growing one melee and two maximum hit points and
// healing two; alone it stays as it is. Cannibalism never lands on it.
TEST(VesAbominationCards, OstralekFeedsOnItsMates) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 3);
    ASSERT_NE(w.OnGroup(CardId("Ostralek"), g), nullptr);
    YDCreature* hero = NewestMinion(g);
    const int melee = hero->GetMeleeDamage();
    const int maxHp = hero->GetMaxHitPoints();
    // The hero was added last, so pop_back leaves just the three mates, in the order they were
    // placed.
    std::vector<YDCreature*> mates = SCardWorld::Minions(g);
    mates.pop_back();
    mates[1]->SetHitPoints(mates[1]->GetStoredHitPoints() - 2); // eaten first
    // The hero's wound of 5 is deeper than the mate's 2, so it would be the first choice if it
    // counted itself. It also makes the healing visible: at maximum M it stands at M - 5, the
    // growth makes that 7 wounds, and healing two brings it back to 5.
    hero->SetHitPoints(hero->GetStoredHitPoints() - 5);
    StartTurnOnWorld(w);
    EXPECT_TRUE(mates[1]->IsDead());
    EXPECT_TRUE(mates[0]->IsAlive());
    EXPECT_EQ(hero->GetMeleeDamage(), melee + 1);
    EXPECT_EQ(hero->GetMaxHitPoints(), maxHp + 2);
    EXPECT_EQ(hero->GetWounds(), 5); // two more maximum, two healed
    // Two more starts use up the two mates left. Three meals in all give 3 melee and 6 maximum hit
    // points.
    StartTurnOnWorld(w);
    StartTurnOnWorld(w);
    EXPECT_EQ(g->GetSize(), 1);
    EXPECT_EQ(hero->GetMeleeDamage(), melee + 3);
    EXPECT_EQ(hero->GetMaxHitPoints(), maxHp + 6);
    StartTurnOnWorld(w); // alone: no growth
    EXPECT_EQ(hero->GetMeleeDamage(), melee + 3);
    EXPECT_EQ(hero->GetMaxHitPoints(), maxHp + 6);
    EXPECT_TRUE(hero->IsAlive());
    EXPECT_EQ(PlayerCastOnMinion(w, CardId("Cannibalism"), hero), nullptr);
    // The counterpart to the refusal above: the same card does land on an ordinary recruit, so it
    // is the hero that turns it away.
    EXPECT_NE(CastSpellOnMinion(w.Card(CardId("Cannibalism")),
                                NewestMinion(w.world.PlaceRecruits(0, {7, 7}, 1)), nullptr,
                                kCastOnGroupSquare),
              nullptr);
}

// Rings 0 and 1 (the rim and the next) burn first, their free squares only; cast again, ring 2 burns.
TEST(VesAbominationCards, RingOfFireBurnsTheFirstRingsWithFreeSquares) {
    SCardWorld w;
    CSquare* town = nullptr;
    // Finds the first existing square of ring 1. Both loop conditions test town, so the search
    // stops at once and a single structure is built, inside the rings that the first cast covers.
    for (int y = 0; y < 12 && !town; ++y)
        for (int x = 0; x < 12 && !town; ++x)
            if (RingOfCell(x, y) == 1 && w.world.Square(x, y)) {
                w.world.BuildStructure(0, {x, y});
                town = w.world.Square(x, y);
            }
    ASSERT_NE(town, nullptr);
    // Per ring: the squares free of structures and footprints, and those of lava.
    const auto count = [&](bool lava) {
        std::vector<int> n(6, 0);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                CSquare* s = w.world.Square(x, y);
                // Cells without a square or with a negative ring are skipped, which keeps the
                // index below within 0 to 5.
                if (!s || RingOfCell(x, y) < 0)
                    continue;
                const bool counted = lava ? s->GetTerrainOverride() == kTerrainLava
                                          : SquareMatchesFilter(s, kSqNoStructure | kSqNoFootprint, nullptr);
                n[static_cast<size_t>(RingOfCell(x, y))] += counted ? 1 : 0;
            }
        return n;
    };
    const std::vector<int> free = count(false);
    // With no free square in either ring the card would pass on to ring 2, and the comparisons for
    // rings 0 and 1 would hold emptily as 0 equals 0.
    ASSERT_GT(free[0] + free[1], 0);
    ASSERT_NE(CastSpell(w.Card(CardId("Ring of Fire")), nullptr, 0), nullptr);
    std::vector<int> lava = count(true);
    EXPECT_EQ(lava[0], free[0]);
    EXPECT_EQ(lava[1], free[1]);
    EXPECT_NE(town->GetTerrainOverride(), kTerrainLava);
    EXPECT_EQ(lava[2], 0);
    // Rings 0 and 1 now have no free square that is not lava, so their gathering comes back empty
    // and the card moves on. Ring 3 staying at 0 shows that one cast burns one ring set.
    ASSERT_NE(CastSpell(w.Card(CardId("Ring of Fire")), nullptr, 0), nullptr);
    lava = count(true);
    EXPECT_EQ(lava[1], free[1]);
    EXPECT_EQ(lava[2], free[2]);
    EXPECT_EQ(lava[3], 0);
}

} // namespace
