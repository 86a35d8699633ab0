// The hope cards of the third set on the test world: one scenario each, with the edges that can go wrong.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/card_pools.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/prehelper_classes.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/spells/cordane/every_card_set_testing.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvdata/game_constants.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"
#include "pombrel/ptdata/config_switches.h"

namespace {

constexpr int kFlightCardId = 371;

int CardsInHand(CMageDlg& kernel) {
    int cards = 0;
    for (int slot = 0; slot < CHand::kSize; ++slot)
        cards += kernel.GetHand().GetAt(slot) != nullptr ? 1 : 0;
    return cards;
}

void FillLocalHand(SCardWorld& w, int cards) {
    CMageDlg& kernel = w.world.Kernel();
    const int ids[] = {12, 11, 80};
    for (int i = 0; i < cards; ++i)
        ASSERT_NE(kernel.AddCardToHand(kernel.GetLocalPlayer(), ids[i % 3], 0), nullptr);
}

// One scenario per card, in the order of the data rows.
TEST(CorHopeCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        // Summoned beside a mountain only: one griffin with ground armour, its own helper and twelve turns of
        // flight. Despair minion spells cannot reach it (the helper named), other spells can; against a
        // Despair recruit its blows pass armour.
        {"Griffin",
         [](SCardWorld& w, int id) {
             std::string error;
             EXPECT_TRUE(w.world.LoadCardSetData(&error)) << error;
             EXPECT_EQ(w.OnSquare(id, {5, 5}), nullptr) << "no mountain beside it";
             EXPECT_TRUE(
                 SetSquareTerrain(w.world.Square(5, 4), kTerrainMountain, w.world.Neutral(), 0, false));
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* group = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(group, nullptr);
             ASSERT_EQ(group->GetSize(), 1);
             YDCreature* griffin = group->GetFirstMinion();
             EXPECT_EQ(griffin->GetName(), "Griffin");
             const int helper = HelperId("Griffin");
             for (const int id : {static_cast<int>(HGroundArmor::kId), helper, kFlightCardId})
                 EXPECT_EQ(SCardWorld::SpellsOf(griffin, id), 1) << id;
             EXPECT_TRUE(griffin->QueryFlag(kWalkFlying));

             // Despair spells on minions are refused, with the helper named; others pass.
             const struct {
                 const char* card;
                 int answer;
             } spells[] = {{"Blindness", kWalkRefuse}, {"Power", kWalkNeutral}, {"Freeze", kWalkNeutral}};
             for (const auto& c : spells) {
                 SCOPED_TRACE(c.card);
                 CStringList reasons;
                 TCountedRef<CSpell> spell(w.Card(CardId(c.card), 1));
                 EXPECT_EQ(griffin->FindSpell(helper)->OnAllowEnchant(spell.Get(), &reasons), c.answer);
                 EXPECT_EQ(reasons.size(), c.answer == kWalkRefuse ? 1u : 0u);
             }
             SCastVerdict verdict;
             TCountedRef<CSpell> blindness(w.Card(CardId("Blindness"), 1));
             blindness->SetGame(&w.world.Game());
             EXPECT_FALSE(griffin->IC(blindness.Get(), 0, &verdict));
             EXPECT_NE(verdict.text.find("Griffin"), std::string::npos) << verdict.text;

             YDCreature* despair =
                 w.world.PlaceGroup(1, {5, 6}, {Swordsman(kHouseDespairBit)})->GetFirstMinion();
             YDCreature* hope = w.world.PlaceGroup(1, {6, 6}, {Swordsman(kHouseHopeBit)})->GetFirstMinion();
             griffin->SetVictim(despair);
             EXPECT_EQ(griffin->GetWeaponFlavor(2) & 12, 12);
             griffin->SetVictim(hope);
             EXPECT_EQ(griffin->GetWeaponFlavor(2) & 12, 0);
         }},
        // Two archer monsters with a bow, in a forest only.
        {"Centaurs",
         [](SCardWorld& w, int id) {
             EXPECT_EQ(w.OnSquare(id, {5, 5}), nullptr) << "no forest";
             EXPECT_TRUE(SetSquareTerrain(w.world.Square(5, 5), kTerrainForest, w.world.Neutral(), 0, false));
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* group = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(group, nullptr);
             ASSERT_EQ(group->GetSize(), 2);
             EXPECT_EQ(SCardWorld::Carriers(group, HBow::kId), 2);
             for (YDCreature* m : SCardWorld::Minions(group)) {
                 EXPECT_TRUE(MinionIsKind(m, kAllHousesMask, kClassMonster));
                 EXPECT_EQ(m->GetMissileDamage(), 2);
             }
         }},
        // The one original card the card data knows goes on top of the caster's deck.
        {"Inspiration",
         [](SCardWorld& w, int id) {
             PlayEveryCardSet(w);
             w.world.DefineCard(12, "Twelve");
             return CastSpell(w.Card(id), nullptr, 0);
         },
         [](SCardWorld& w, CSpell*) { EXPECT_EQ(PeekDeckCards(w.world.Kernel(), 5), std::vector<int>{12}); }},
        // The caster's full hand is emptied.
        {"Leap of Faith",
         [](SCardWorld& w, int id) {
             FillLocalHand(w, 3);
             EXPECT_EQ(CardsInHand(w.world.Kernel()), 3);
             return CastSpell(w.Card(id), nullptr, 0);
         },
         [](SCardWorld& w, CSpell*) { EXPECT_EQ(CardsInHand(w.world.Kernel()), 0); }},
        // One more missile damage than a plain archer's, and its first attack hits a victim five levels up.
        {"Unerring Focus",
         [](SCardWorld& w, int id) {
             YDCreature* archer = w.world.PlaceGroup(0, {5, 5}, {Archer(kHouseHopeBit)})->GetFirstMinion();
             archer->SetLevel(0);
             return w.OnMinion(id, archer);
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* focused = card->GetCreature();
             ASSERT_NE(focused, nullptr);
             YDCreature* plain = w.world.PlaceGroup(0, {4, 5}, {Archer(kHouseHopeBit)})->GetFirstMinion();
             plain->SetLevel(0);
             EXPECT_EQ(focused->GetMissileDamage(), plain->GetMissileDamage() + 1);
             YDCreature* victim = w.world.PlaceGroup(1, {5, 6}, {Swordsman()})->GetFirstMinion();
             victim->SetLevel(5);
             for (YDCreature* archer : {plain, focused}) {
                 archer->SetMissCount(0);
                 archer->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 1);
             }
             EXPECT_TRUE(focused->AttackWillHit(victim));
             EXPECT_FALSE(plain->AttackWillHit(victim));
         }},
        // One more missile damage on a Hope archer; three while it shoots at a Despair recruit, one again
        // after.
        {"Piercing Rays",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceGroup(0, {5, 5}, {Archer(kHouseHopeBit)})->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* shooter = card->GetCreature();
             ASSERT_NE(shooter, nullptr);
             YDCreature* plain = w.world.PlaceGroup(0, {4, 5}, {Archer(kHouseHopeBit)})->GetFirstMinion();
             EXPECT_EQ(shooter->GetMissileDamage(), plain->GetMissileDamage() + 1);
             YDCreature* despair =
                 w.world.PlaceGroup(1, {5, 6}, {Swordsman(kHouseDespairBit)})->GetFirstMinion();
             shooter->SetVictim(despair);
             plain->SetVictim(despair);
             EXPECT_EQ(shooter->GetMissileDamage(), plain->GetMissileDamage() + 3);
             shooter->SetVictim(nullptr);
             plain->SetVictim(nullptr);
             EXPECT_EQ(shooter->GetMissileDamage(), plain->GetMissileDamage() + 1);
         }},
        // Blue's Atonement on blue's recruit, killed by red's recruit: the killer carries it on, still
        // blue's,
        // and red's hand is emptied on red's client.
        {"Atonement",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(1, {4, 4}, 1)->GetFirstMinion(), 1);
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* victim = card->GetCreature();
             ASSERT_NE(victim, nullptr);
             YDCreature* killer = w.world.PlaceRecruits(0, {4, 5}, 1)->GetFirstMinion();
             FillLocalHand(w, 3);
             victim->Kick(killer, nullptr, kKillInCombat);
             EXPECT_FALSE(victim->IsAlive());
             ASSERT_EQ(SCardWorld::SpellsOf(killer, CardId("Atonement")), 1);
             EXPECT_EQ(killer->FindSpell(CardId("Atonement"))->GetController(), w.world.Blue());
             EXPECT_EQ(CardsInHand(w.world.Kernel()), 0);
         }},
    };
    PlayCardScenarios(scenarios);
}

// The caster's hand is emptied, on his own client only; the opponent's client keeps its hand.
TEST(CorHopeCards, LeapOfFaithEmptiesOnlyTheCastersHand) {
    struct SCase {
        const char* what;
        int caster;
        int handBefore;
        int handAfter;
    };
    const SCase cases[] = {
        {"the local player casts with a full hand", 0, 3, 0},
        {"the local player casts with an empty hand", 0, 0, 0},
        {"the opponent casts", 1, 3, 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        FillLocalHand(w, c.handBefore);
        ASSERT_EQ(CardsInHand(w.world.Kernel()), c.handBefore);
        TCountedRef<CSpell> leap(CastSpell(w.Card(CardId("Leap of Faith"), c.caster), nullptr, 0));
        ASSERT_TRUE(leap);
        EXPECT_EQ(CardsInHand(w.world.Kernel()), c.handAfter);
    }
}

// The archer's attacks pass the level test from the first attack of every round, a plain archer's only
// after its misses; its missile damage is one higher.
TEST(CorHopeCards, UnerringFocusHitsFromTheFirstAttackOfEveryRound) {
    SCardWorld w;
    YDCreature* victim = w.world.PlaceGroup(1, {5, 6}, {Swordsman()})->GetFirstMinion();
    victim->SetLevel(5);
    YDCreature* plain = w.world.PlaceGroup(0, {4, 5}, {Archer(kHouseHopeBit)})->GetFirstMinion();
    YDCreature* focused = w.world.PlaceGroup(0, {5, 5}, {Archer(kHouseHopeBit)})->GetFirstMinion();
    for (YDCreature* archer : {plain, focused})
        archer->SetLevel(0);
    const int missile = focused->GetMissileDamage();
    ASSERT_NE(w.OnMinion(CardId("Unerring Focus"), focused), nullptr);
    EXPECT_EQ(focused->GetMissileDamage(), missile + 1);

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        for (YDCreature* archer : {plain, focused}) {
            archer->SetMissCount(0);
            archer->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, round);
        }
        for (int attack = 0; attack < 4; ++attack) {
            EXPECT_TRUE(focused->AttackWillHit(victim)) << attack;
            EXPECT_FALSE(plain->AttackWillHit(victim)) << attack;
        }
    }
}

// A passes its Atonement to its recruit killer B, B to C; each killing empties the hand of the killer's
// controller on that player's client alone. A killer that carries one already gets no second, a monster
// none, and each still loses his hand.
TEST(CorHopeCards, AtonementPassesFromVictimToKiller) {
    SCardWorld w;
    CMageDlg& kernel = w.world.Kernel();
    ASSERT_EQ(kernel.GetLocalPlayer(), w.world.Red());
    const int atonement = CardId("Atonement");
    YDCreature* a = w.world.PlaceRecruits(0, {2, 2}, 1)->GetFirstMinion();
    YDCreature* b = w.world.PlaceRecruits(1, {2, 3}, 1)->GetFirstMinion();
    YDCreature* c = w.world.PlaceRecruits(0, {3, 3}, 1)->GetFirstMinion();
    ASSERT_NE(w.OnMinion(atonement, a), nullptr);
    FillLocalHand(w, 3);

    const int shown = w.world.Presenter().Count("ShowSpellCard");
    a->Kick(b, nullptr, kKillInCombat);
    ASSERT_EQ(SCardWorld::SpellsOf(b, atonement), 1);
    EXPECT_EQ(b->FindSpell(atonement)->GetController(), w.world.Red());
    EXPECT_TRUE(b->FindSpell(atonement)->HasCard());
    EXPECT_GT(w.world.Presenter().Count("ShowSpellCard"), shown);
    EXPECT_EQ(CardsInHand(kernel), 3) << "blue's hand is emptied on blue's client";

    b->Kick(c, nullptr, kKillInCombat);
    EXPECT_EQ(SCardWorld::SpellsOf(c, atonement), 1);
    EXPECT_EQ(CardsInHand(kernel), 0) << "red killed: red's hand";

    // c carries one already; a monster takes none.
    YDCreature* d = w.world.PlaceRecruits(1, {4, 4}, 1)->GetFirstMinion();
    ASSERT_NE(w.OnMinion(atonement, d, 1), nullptr);
    FillLocalHand(w, 2);
    d->Kick(c, nullptr, kKillInCombat);
    EXPECT_EQ(SCardWorld::SpellsOf(c, atonement), 1);
    EXPECT_EQ(CardsInHand(kernel), 0);
    YDCreature* monster = w.world.PlaceGroup(0, {6, 6}, {Monster(1, 5)})->GetFirstMinion();
    YDCreature* e = w.world.PlaceRecruits(1, {6, 7}, 1)->GetFirstMinion();
    ASSERT_NE(w.OnMinion(atonement, e, 1), nullptr);
    FillLocalHand(w, 2);
    e->Kick(monster, nullptr, kKillInCombat);
    EXPECT_EQ(monster->FindSpell(atonement), nullptr);
    EXPECT_EQ(CardsInHand(kernel), 0);

    YDCreature* f = w.world.PlaceRecruits(1, {8, 8}, 1)->GetFirstMinion();
    ASSERT_NE(w.OnMinion(atonement, f, 1), nullptr);
    FillLocalHand(w, 2);
    f->Kick(nullptr, nullptr, kKillInCombat);
    EXPECT_EQ(CardsInHand(kernel), 2) << "no killer, no loss";
}

// A card of the original printings (or the other printing of one of the five pairs) goes on top of the
// caster's deck, on his client only; both clients draw alike. A card the build cannot make, a reprint and
// an id above the cards never come.
TEST(CorHopeCards, InspirationPutsAMakeableOriginalOnTheCastersDeck) {
    constexpr int kReprint = 1091;
    constexpr int kBeyond = 1200;
    std::vector<int> draws;
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed);
        SGameSpellsScope spells;
        CTestWorld world(localIsRed);
        SLocalManager_ options;
        options.SetOptions(kAllCardSetsMask);
        world.Game().SetOptions(&options);
        // A card id that the card data may know but no class of this build makes.
        int unmade = 0;
        for (int id = kLastCardId; id > 0 && unmade == 0; --id)
            if (id != kReprint && id != 615 && !TCountedRef<CSpell>(CreateSpellById(id, world.Red())))
                unmade = id;
        ASSERT_NE(unmade, 0);
        world.DefineCard(12, "Twelve");
        world.DefineCard(22, "Twenty-two");
        world.DefineCard(615, "Twin", 22);
        world.DefineCard(unmade, "Unmade");
        world.DefineCard(kReprint, "Reprint", 12);
        world.DefineCard(kBeyond, "Beyond");
        const CardPool& pool = CardPoolsOf(world.Game()).Get(world.Game(), kPoolOriginals, 0);
        ASSERT_EQ(pool, (CardPool{12, 22, unmade}));
        for (int i = 0; i < 60; ++i) {
            TCountedRef<CSpell> card(
                CastSpell(CreateSpellById(CardId("Inspiration"), world.Red()), nullptr, 0));
            ASSERT_TRUE(card);
        }
        const std::vector<int> deck = PeekDeckCards(world.Kernel(), 100);
        const std::set<int> seen(deck.begin(), deck.end());
        if (localIsRed)
            EXPECT_EQ(seen, (std::set<int>{12, 22, 615}))
                << "615, 22's other printing, comes in one draw of two";
        else
            EXPECT_TRUE(seen.empty() || seen == std::set<int>{0}) << "blue's client holds no deck of red's";
        draws.push_back(RandomIndex(world.Game(), 1 << 30));
        world.Game().SetOptions(nullptr);
    }
    EXPECT_EQ(draws[0], draws[1]);
}

// One more missile damage on any archer, two more while a Hope archer's victim is a Despair recruit; never
// on a swordsman.
TEST(CorHopeCards, PiercingRaysStrikeDespairHarder) {
    struct SCase {
        const char* what;
        SMinionSpec archer;
        SMinionSpec victim;
        int added; // -1: the card is refused
    };
    const SCase cases[] = {
        {"a Hope archer on a Despair swordsman", Archer(kHouseHopeBit), Swordsman(kHouseDespairBit), 3},
        {"a Hope archer on a Despair archer", Archer(kHouseHopeBit), Archer(kHouseDespairBit), 3},
        {"a Hope archer on a Hope swordsman", Archer(kHouseHopeBit), Swordsman(kHouseHopeBit), 1},
        {"a Hope archer on a monster", Archer(kHouseHopeBit), Monster(1, 5), 1},
        {"a Mind archer on a Despair swordsman", Archer(kHouseMindBit), Swordsman(kHouseDespairBit), 1},
        {"a swordsman", Swordsman(kHouseHopeBit), Swordsman(kHouseDespairBit), -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        YDCreature* shooter = w.world.PlaceGroup(0, {5, 5}, {c.archer})->GetFirstMinion();
        YDCreature* victim = w.world.PlaceGroup(1, {5, 6}, {c.victim})->GetFirstMinion();
        shooter->SetVictim(victim);
        const int before = shooter->GetMissileDamage();
        CSpell* rays = PlayerCastOnMinion(w, CardId("Piercing Rays"), shooter);
        EXPECT_EQ(rays != nullptr, c.added >= 0);
        if (c.added >= 0) {
            EXPECT_EQ(shooter->GetMissileDamage(), before + c.added);
        }
    }
}

} // namespace
