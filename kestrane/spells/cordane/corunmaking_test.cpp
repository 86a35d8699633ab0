// The unmaking cards of the third set on the test world: one scenario each, with the edges that can go
// wrong.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"

namespace corunmaking_test {

// The count of chaos features a minion has received, kept by a helper of the Chaos Feature card.
constexpr int kChaosCounterId = 4199;

// The count a quantity spell of the id on the minion shows (0 without one).
int CountOf(YDCreature* minion, int id) {
    CSpell* spell = minion ? minion->FindSpell(id) : nullptr;
    if (!spell)
        return 0;
    int value = 0;
    spell->GetQuantityLabel(value);
    return value;
}

SMinionSpec Recruit(int type, int houseBit, int melee, int hitPoints, int armor = 0) {
    return {type,
            CritterStats{type == 2 ? 0 : melee, type == 2 ? melee : 0, hitPoints, armor, 1, 1, houseBit},
            0,
            {}};
}

// One scenario per card, in the order of the data rows.
TEST(CorUnmakingCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        // One cockatrice with its gaze; a strike counts one on the victim, its weapon one lower and its
        // armour
        // one higher.
        {"Cockatrice", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             YDCreature* cockatrice = LoneMinionAt(w, 5, 5);
             ASSERT_NE(cockatrice, nullptr);
             EXPECT_EQ(SCardWorld::SpellsOf(cockatrice, HelperId("Cockatrice's Gaze")), 1);
             YDCreature* victim =
                 w.world.PlaceGroup(1, {5, 6}, {Recruit(1, kHouseLifeBit, 5, 30, 1)})->GetFirstMinion();
             const int melee = victim->GetMeleeDamage();
             const int armor = victim->GetArmor();
             cockatrice->RaiseEventWithMinion(ON_STRIKE_ENEMY, victim);
             EXPECT_TRUE(victim->IsAlive());
             EXPECT_EQ(CountOf(victim, HelperId("Cockatrice")), 1);
             EXPECT_EQ(victim->GetMeleeDamage(), melee - 1);
             EXPECT_EQ(victim->GetArmor(), armor + 1);
         }},
        // Two to eight monsters of the caster's, each with the group's chaos touch.
        {"Gnax", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             EXPECT_EQ(g->GetController(), w.world.Red());
             EXPECT_GE(g->GetSize(), 2);
             EXPECT_LE(g->GetSize(), 8);
             for (YDCreature* m : SCardWorld::Minions(g)) {
                 EXPECT_TRUE(MinionIsKind(m, kAllHousesMask, kClassMonster));
                 EXPECT_EQ(SCardWorld::SpellsOf(m, HelperId("Gnax")), 1);
             }
         }},
        // The enemy's group standing on the square gets a Chaos Feature on each minion at the turn's start.
        {"Bedlam", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             CGroup* enemy = w.world.PlaceGroup(1, {5, 5}, {Monster(2, 40), Monster(2, 40)});
             for (YDCreature* m : SCardWorld::Minions(enemy))
                 EXPECT_EQ(CountOf(m, kChaosCounterId), 0);
             StartTurnOnWorld(w);
             for (YDCreature* m : SCardWorld::Minions(enemy))
                 EXPECT_EQ(CountOf(m, kChaosCounterId), 1);
         }},
        // A melee blow on the wearer of armour 3 wounds it six more than its twin without the armour.
        {"Treacherous Armor",
         [](SCardWorld& w, int id) {
             w.world.PlaceGroup(0, {4, 5}, {Recruit(1, kHouseWarBit, 2, 40, 3)});
             return w.OnMinion(
                 id, w.world.PlaceGroup(0, {5, 5}, {Recruit(1, kHouseWarBit, 2, 40, 3)})->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* wearer = card->GetCreature();
             YDCreature* twin = w.world.Square(4, 5)->GetGroup()->GetFirstMinion();
             ASSERT_NE(wearer, nullptr);
             YDCreature* striker =
                 w.world.PlaceGroup(1, {5, 6}, {Recruit(1, kHouseWarBit, 2, 40)})->GetFirstMinion();
             for (YDCreature* m : {wearer, twin})
                 m->TakeDamage_(striker, 5, kWeaponHand);
             EXPECT_EQ((wearer->GetMaxHitPoints() - wearer->GetHitPoints()) -
                           (twin->GetMaxHitPoints() - twin->GetHitPoints()),
                       6);
         }},
        // The structure's card enchantments go; a spell without a card stays; afterwards every structure
        // spell is refused there, in Entropia's name.
        {"Entropia",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(1, {5, 5}, kStructureTown);
             CSquare* town = w.world.Square(5, 5);
             TCountedRef<CSpell> fortify(w.OnSquare(CardId("Fortify"), {5, 5}, 1));
             TCountedRef<CSpell> panopticon(w.OnSquare(CardId("Panopticon"), {5, 5}, 1));
             CSpell* plain = w.Card(CardId("Fortify"), 1);
             plain->SetHasCard(false);
             TCountedRef<CSpell> cardless(CastSpellOnSquare(plain, town, nullptr, 0));
             EXPECT_TRUE(fortify && panopticon && cardless);
             CSpell* entropia = w.OnSquare(id, {5, 5});
             // Read here, where they are held: a reference kept for the check would outlive a world whose
             // cast failed.
             EXPECT_FALSE(fortify && fortify->IsInPlay());
             EXPECT_FALSE(panopticon && panopticon->IsInPlay());
             EXPECT_TRUE(cardless && cardless->IsInPlay());
             return entropia;
         },
         [](SCardWorld& w, CSpell*) {
             CSquare* town = w.world.Square(5, 5);
             for (int player : {0, 1}) {
                 SCOPED_TRACE(player);
                 TCountedRef<CSpell> again(w.Card(CardId("Fortify"), player));
                 again->SetGame(&w.world.Game());
                 SCastVerdict verdict;
                 EXPECT_FALSE(town->IC(again.Get(), 0, &verdict));
                 EXPECT_EQ(verdict.text, "Entropia");
             }
             // A minion spell on the group standing there is not a structure spell.
             CGroup* g = w.world.PlaceRecruits(1, {5, 5}, 1);
             EXPECT_NE(PlayerCastOnMinion(w, CardId("Carapace"), g->GetFirstMinion(), 1), nullptr);
         }},
        // A swordsman beside an archer of another house strikes two harder.
        {"Erisian Blade",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(kHouseUnmakingBit), Archer(kHouseLifeBit)});
             w.world.PlaceGroup(0, {4, 5}, {Swordsman(kHouseUnmakingBit)});
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* bearer = card->GetCreature();
             ASSERT_NE(bearer, nullptr);
             YDCreature* plain = w.world.Square(4, 5)->GetGroup()->GetFirstMinion();
             EXPECT_EQ(bearer->GetMeleeDamage(), plain->GetMeleeDamage() + 2);
         }},
        // A blow on a Making recruit strips the card enchantments of its whole group, its card shown.
        {"Iron Shillelagh",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* clubber = card->GetCreature();
             ASSERT_NE(clubber, nullptr);
             CGroup* g = w.world.PlaceGroup(1, {5, 6}, {Swordsman(kHouseMakingBit), Archer(kHouseLifeBit)});
             const std::vector<YDCreature*> m = SCardWorld::Minions(g);
             ASSERT_NE(w.OnMinion(CardId("Carapace"), m[1], 1), nullptr);
             ASSERT_NE(w.OnGroup(CardId("Shieldbearers"), g, 1), nullptr);
             const int shown = w.world.Presenter().Count("ShowSpellCard");
             clubber->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, m[0], 1);
             EXPECT_EQ(m[1]->FindSpell(CardId("Carapace")), nullptr);
             EXPECT_EQ(SCardWorld::Carriers(g, CardId("Shieldbearers")), 0);
             EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), shown + 1);
         }},
    };
    PlayCardScenarios(scenarios);
}

// Whoever's group stands on the square gets a Chaos Feature on each living minion at each turn's start;
// an empty square gets nothing and shows nothing.
TEST(CorUnmakingCards, BedlamSpreadsChaosOverTheSquare) {
    SCardWorld w;
    ASSERT_NE(w.OnSquare(CardId("Bedlam"), {5, 5}), nullptr);
    const int cardsBefore = w.world.Presenter().Count("ShowSpellCard");
    StartTurnOnWorld(w);
    EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), cardsBefore);
    CGroup* enemy = w.world.PlaceGroup(1, {5, 5}, {Monster(2, 40), Monster(2, 40), Monster(2, 40)});
    StartTurnOnWorld(w);
    StartTurnOnWorld(w);
    for (YDCreature* m : SCardWorld::Minions(enemy))
        EXPECT_EQ(CountOf(m, kChaosCounterId), 2);
    // A dead minion is passed over.
    const std::vector<YDCreature*> before = SCardWorld::Minions(enemy);
    before[1]->SetDying();
    StartTurnOnWorld(w);
    EXPECT_EQ(CountOf(before[0], kChaosCounterId), 3);
    EXPECT_EQ(CountOf(before[1], kChaosCounterId), 2);
    EXPECT_EQ(CountOf(before[2], kChaosCounterId), 3);
    // The group leaves and a friendly one stands there.
    for (YDCreature* m : before)
        m->Kick(nullptr, nullptr, kKillRemove);
    ASSERT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
    CGroup* own = w.world.PlaceRecruits(0, {5, 5}, 2);
    StartTurnOnWorld(w);
    for (YDCreature* m : SCardWorld::Minions(own))
        EXPECT_EQ(CountOf(m, kChaosCounterId), 1);
}

struct SCockatriceScene {
    SCardWorld w;
    YDCreature* cockatrice = nullptr;

    void Summon() {
        ASSERT_NE(w.OnSquare(CardId("Cockatrice"), {5, 5}), nullptr);
        CGroup* g = w.world.Square(5, 5)->GetGroup();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->GetSize(), 1);
        cockatrice = g->GetFirstMinion();
        ASSERT_EQ(SCardWorld::SpellsOf(cockatrice, HelperId("Cockatrice's Gaze")), 1);
    }
    void Strike(YDCreature* victim) { cockatrice->RaiseEventWithMinion(ON_STRIKE_ENEMY, victim); }
};

// Each strike counts one more on the victim: weapons one lower and armour one higher per count, and the
// third strike kills.
TEST(CorUnmakingCards, CockatricePetrifiesOnTheThirdStrike) {
    SCockatriceScene s;
    ASSERT_NO_FATAL_FAILURE(s.Summon());
    YDCreature* victim =
        s.w.world.PlaceGroup(1, {5, 6}, {Recruit(1, kHouseLifeBit, 5, 30, 1)})->GetFirstMinion();
    const int melee = victim->GetMeleeDamage();
    const int armor = victim->GetArmor();
    const int counterId = HelperId("Cockatrice");
    for (int strike = 1; strike <= 2; ++strike) {
        SCOPED_TRACE(strike);
        s.Strike(victim);
        ASSERT_TRUE(victim->IsAlive());
        EXPECT_EQ(CountOf(victim, counterId), strike);
        EXPECT_EQ(SCardWorld::SpellsOf(victim, counterId), 1);
        EXPECT_EQ(victim->GetMeleeDamage(), melee - strike);
        EXPECT_EQ(victim->GetArmor(), armor + strike);
    }
    s.Strike(victim);
    EXPECT_FALSE(victim->IsAlive());
    EXPECT_TRUE(s.cockatrice->IsAlive());
}

// A victim in Mirrored Armor turns the gaze back: the cockatrice dies and the victim carries no count.
TEST(CorUnmakingCards, CockatriceDiesOnMirroredArmor) {
    SCockatriceScene s;
    ASSERT_NO_FATAL_FAILURE(s.Summon());
    YDCreature* victim =
        s.w.world.PlaceGroup(1, {5, 6}, {Recruit(1, kHouseMindBit, 3, 30)})->GetFirstMinion();
    ASSERT_NE(s.w.OnMinion(CardId("Mirrored Armor"), victim, 1), nullptr);
    s.Strike(victim);
    EXPECT_FALSE(s.cockatrice->IsAlive());
    EXPECT_TRUE(victim->IsAlive());
    EXPECT_EQ(victim->FindSpell(HelperId("Cockatrice")), nullptr);
}

// Only on a swordsman: its melee damage grows by the number of houses of its group's living minions.
TEST(CorUnmakingCards, ErisianBladeCountsTheHouses) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5},
                                   {Swordsman(kHouseDeathBit), Swordsman(kHouseDeathBit),
                                    Archer(kHouseLifeBit), Swordsman(kHouseWarBit)});
    YDCreature* bearer = g->GetFirstMinion();
    const int melee = bearer->GetMeleeDamage();
    const int missile = bearer->GetMissileDamage();
    ASSERT_NE(w.OnMinion(CardId("Erisian Blade"), bearer), nullptr);
    EXPECT_EQ(bearer->GetMeleeDamage(), melee + 3);
    EXPECT_EQ(bearer->GetMissileDamage(), missile);
    SCardWorld::Minions(g)[3]->SetDying();
    EXPECT_EQ(bearer->GetMeleeDamage(), melee + 2);
    // Refused on an archer and on a monster.
    CGroup* archers = w.world.PlaceGroup(0, {6, 6}, {Archer(kHouseLifeBit)});
    CGroup* monsters = w.world.PlaceGroup(0, {7, 7}, {Monster(2, 10)});
    EXPECT_EQ(w.OnMinion(CardId("Erisian Blade"), archers->GetFirstMinion()), nullptr);
    EXPECT_EQ(w.OnMinion(CardId("Erisian Blade"), monsters->GetFirstMinion()), nullptr);
}

// 2 to 8 monsters, every count reached over the seeds, each monster with the group's chaos touch.
TEST(CorUnmakingCards, GnaxComeInTwosToEights) {
    std::set<int> sizes;
    for (int seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        SCardWorld w;
        w.world.Game().SeedRandom(static_cast<uint32_t>(seed));
        ASSERT_NE(w.OnSquare(CardId("Gnax"), {5, 5}), nullptr);
        CGroup* g = w.world.Square(5, 5)->GetGroup();
        ASSERT_NE(g, nullptr);
        sizes.insert(g->GetSize());
        int touches = 0;
        for (YDCreature* m : SCardWorld::Minions(g))
            touches += SCardWorld::SpellsOf(m, HelperId("Gnax"));
        EXPECT_EQ(touches, g->GetSize());
    }
    EXPECT_EQ(*sizes.begin(), 2);
    EXPECT_EQ(*sizes.rbegin(), 8);
    EXPECT_EQ(sizes.size(), 7u);
}

// Both clients summon the same number: the draw is the game's, whichever side looks at the board.
TEST(CorUnmakingCards, GnaxCountAgreesOnBothClients) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        std::vector<int> sizes;
        for (const bool localIsRed : {true, false}) {
            SGameSpellsScope spells;
            CTestWorld world(localIsRed);
            world.Game().SeedRandom(seed);
            ASSERT_NE(CastSpellOnSquare(CreateSpellById(CardId("Gnax"), world.Red()), world.Square(4, 6),
                                        nullptr, 0),
                      nullptr);
            CGroup* g = world.Square(4, 6)->GetGroup();
            ASSERT_NE(g, nullptr);
            sizes.push_back(g->GetSize());
        }
        EXPECT_EQ(sizes[0], sizes[1]);
    }
}

// The touch gives a Chaos Feature to every Making recruit it damages, each time, and to nothing else.
TEST(CorUnmakingCards, GnaxTouchFeaturesMakingRecruits) {
    SCardWorld w;
    ASSERT_NE(w.OnSquare(CardId("Gnax"), {5, 5}), nullptr);
    YDCreature* toucher = nullptr;
    for (YDCreature* m : SCardWorld::Minions(w.world.Square(5, 5)->GetGroup()))
        if (m->FindSpell(HelperId("Gnax")))
            toucher = m;
    ASSERT_NE(toucher, nullptr);
    CGroup* victims = w.world.PlaceGroup(
        1, {5, 6},
        {Swordsman(kHouseMakingBit), Archer(kHouseMakingBit), Swordsman(kHouseLifeBit), Monster(2, 20)});
    const std::vector<YDCreature*> m = SCardWorld::Minions(victims);
    for (YDCreature* victim : m)
        toucher->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, victim, 1);
    toucher->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, m[0], 1);
    EXPECT_EQ(CountOf(m[0], kChaosCounterId), 2);
    EXPECT_EQ(CountOf(m[1], kChaosCounterId), 1);
    EXPECT_EQ(CountOf(m[2], kChaosCounterId), 0);
    EXPECT_EQ(CountOf(m[3], kChaosCounterId), 0);
}

// A blow on a Making recruit strips the card enchantments of its whole group, group spells included; a blow
// on any other minion strips only that minion's own minion enchantments; a blow that strips nothing shows
// no card. The club lasts four turns.
TEST(CorUnmakingCards, IronShillelaghStripsEnchantments) {
    struct SCase {
        const char* name;
        int victimHouse;
        bool groupStripped;
    } cases[] = {{"a Making recruit", kHouseMakingBit, true}, {"a Life recruit", kHouseLifeBit, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        YDCreature* clubber = w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
        CSpell* club = w.OnMinion(CardId("Iron Shillelagh"), clubber);
        ASSERT_NE(club, nullptr);
        CGroup* g = w.world.PlaceGroup(1, {5, 6}, {Swordsman(c.victimHouse), Swordsman(kHouseLifeBit)});
        const std::vector<YDCreature*> m = SCardWorld::Minions(g);
        ASSERT_NE(w.OnMinion(CardId("Carapace"), m[0], 1), nullptr);
        ASSERT_NE(w.OnMinion(CardId("Carapace"), m[1], 1), nullptr);
        ASSERT_NE(w.OnGroup(CardId("Shieldbearers"), g, 1), nullptr);
        ASSERT_EQ(SCardWorld::Carriers(g, CardId("Shieldbearers")), 2);
        const int cardsBefore = w.world.Presenter().Count("ShowSpellCard");
        clubber->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, m[0], 1);
        EXPECT_EQ(m[0]->FindSpell(CardId("Carapace")), nullptr);
        EXPECT_EQ(m[1]->FindSpell(CardId("Carapace")) == nullptr, c.groupStripped);
        EXPECT_EQ(SCardWorld::Carriers(g, CardId("Shieldbearers")), c.groupStripped ? 0 : 2);
        EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), cardsBefore + 1);
        // Nothing left to strip on the victim's own minion spells: no card.
        if (!c.groupStripped) {
            clubber->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, m[0], 1);
            EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), cardsBefore + 1);
        }
        TCountedRef<CSpell> held(club);
        StartTurnOnWorld(w, 3);
        EXPECT_TRUE(held->IsInPlay());
        StartTurnOnWorld(w);
        EXPECT_FALSE(held->IsInPlay());
    }
}

// Melee and missile blows on the wearer grow by twice its armour; other damage does not.
TEST(CorUnmakingCards, TreacherousArmorTurnsArmourAgainstItsWearer) {
    struct SCase {
        const char* name;
        int flags;
        int extra;
    } cases[] = {{"melee", 1, 6}, {"missile", 2, 6}, {"neither", 4, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        int wounds[2] = {0, 0};
        for (const bool worn : {false, true}) {
            SCardWorld w;
            YDCreature* wearer =
                w.world.PlaceGroup(0, {5, 5}, {Recruit(1, kHouseWarBit, 2, 40, 3)})->GetFirstMinion();
            YDCreature* striker =
                w.world.PlaceGroup(1, {5, 6}, {Recruit(1, kHouseWarBit, 2, 40)})->GetFirstMinion();
            ASSERT_EQ(wearer->GetArmor(), 3);
            if (worn) {
                ASSERT_NE(w.OnMinion(CardId("Treacherous Armor"), wearer), nullptr);
            }
            wearer->TakeDamage_(striker, 5, c.flags);
            wounds[worn ? 1 : 0] = wearer->GetMaxHitPoints() - wearer->GetHitPoints();
        }
        EXPECT_EQ(wounds[1] - wounds[0], c.extra);
    }
}

} // namespace corunmaking_test
