// The abomination cards of the card set Heliad on the test world: one scenario per card, then the Fiend's
// strength and square, the feast of Devouring, the implosion's blast, the scars passing on, the monkeys'
// carry, and the set's cards in two-kernel games.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/headless/orders_driver.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/aldren/card_lockstep_testing.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_spells.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/internal_error_counter.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/sounds.h"
#include "platform/loop/presenter.h"

namespace {

constexpr int kFiendMonster = 805;
constexpr int kMonkeyMonster = 810;
constexpr int kForcedMarchCard = 5;
constexpr int kFlightCard = 371;
constexpr int kMaxHpHelper = 4256;
constexpr int kWithdrawHelper = 4266;
constexpr int kDevouringHelper = 4290; // made only by its card, so the factory does not know it

// The groups on the board whose first minion is a monster of the art id, in board order.
std::vector<CGroup*> AbomGroupsOf(SCardWorld& w, int art) {
    std::vector<CGroup*> found;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (CSquare* square = w.world.Square(x, y))
                if (CGroup* g = square->GetGroup();
                    g && g->GetFirstMinion() && g->GetFirstMinion()->GetBaseArt() == art)
                    found.push_back(g);
    return found;
}

// A cost of the sphere's house in one kind, as a card in the hand holds it.
void AbomSetCost(CSpell* card, int cost) {
    card->GetMutableCost().SetHouse(kHouseAbomination);
    card->GetMutableCost().SetCost(kManaOrder, cost);
}

// The Fiend card with the cost it would have in the hand, cast on the world.
CSpell* AbomCastFiend(SCardWorld& w, int cost, int player = 0) {
    CSpell* card = w.Card(CardId("Fiend"), player);
    AbomSetCost(card, cost);
    return CastSpell(card, nullptr, 0);
}

void AbomWound(YDCreature* m, int wounds) {
    m->SetHitPoints(m->GetMaxHitPoints() - wounds);
}

TEST(HelAbominationCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        // 3 to its mates and to every enemy, then the bearer dies.
        {"Carbuncle",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Monster(1, 10), Monster(1, 10)});
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Monster(1, 10), Monster(1, 10)});
             YDCreature* bearer = g->GetFirstMinion();
             SCardWorld::BeginCombat(g, enemy);
             EXPECT_TRUE(bearer->IsDead());
             EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{3, 3}));
             EXPECT_EQ(SCardWorld::Wounds(enemy), (std::vector<int>{3, 3}));
             EXPECT_GE(w.world.Presenter().Count("ShowSpellCard"), 1);
             SCardWorld::EndCombat(g, enemy);
         }},
        // The mates are eaten: armour + 1, their maxima on top, their hit points healed.
        {"Devouring",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Monster(1, 4), Monster(1, 5)});
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_EQ(g->GetSize(), 1);
             YDCreature* eater = g->GetFirstMinion();
             const CritterStats base = RecruitStats(1, 4);
             EXPECT_EQ(eater->GetMaxHitPoints(), base.m_maxHitPoints + 9);
             EXPECT_EQ(eater->GetArmor(), base.m_armor + 1);
             EXPECT_EQ(eater->GetWounds(), 0);
             CSpell* feast = eater->FindSpell(kDevouringHelper);
             ASSERT_NE(feast, nullptr);
             EXPECT_FALSE(feast->HasCard());
             EXPECT_EQ(feast->GetArtId(), CardId("Devouring"));
         }},
        // Its mates take as much as the target deals in combat.
        {"Dissention",
         [](SCardWorld& w, int id) {
             CGroup* g =
                 w.world.PlaceGroup(0, {5, 5}, {Monster(2, 20, 8, 4), Monster(1, 10), Monster(1, 10)});
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             const int dealt = g->GetFirstMinion()->GetCombatDamage();
             EXPECT_GT(dealt, 0);
             EXPECT_EQ(card->GetQuantity(), dealt);
             EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{0, dealt, dealt}));
         }},
        // The most wounded mate is eaten with its sound, and the group is on a forced march.
        {"Eat And Run",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Swordsman(), Swordsman()});
             AbomWound(SCardWorld::Minions(g)[2], 2);
             AbomWound(SCardWorld::Minions(g)[1], 1);
             w.world.Presenter().ClearCalls();
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{0, 1}));
             EXPECT_EQ(w.world.Presenter().ValuesOf("PlayGameSound"),
                       (std::vector<std::vector<int>>{{kSoundAbominationEats}}));
             EXPECT_EQ(SCardWorld::Carriers(g, kForcedMarchCard), 2);
         }},
        // One flying Fiend somewhere free, its melee and hit points times the cost.
        {"Fiend", [](SCardWorld& w, int) { return AbomCastFiend(w, 3); },
         [](SCardWorld& w, CSpell*) {
             const std::vector<CGroup*> fiends = AbomGroupsOf(w, kFiendMonster);
             ASSERT_EQ(fiends.size(), 1u);
             CGroup* g = fiends[0];
             ASSERT_EQ(g->GetSize(), 1);
             YDCreature* fiend = g->GetFirstMinion();
             EXPECT_EQ(g->GetController(), w.world.Red());
             EXPECT_TRUE(MinionIsKind(fiend, kHouseAbominationBit, kClassMonster));
             EXPECT_EQ(fiend->GetMeleeDamage(), 3);
             EXPECT_EQ(fiend->GetMaxHitPoints(), 6);
             EXPECT_EQ(fiend->GetArmor(), 1);
             EXPECT_EQ(SCardWorld::Carriers(g, kFlightCard), 1);
         }},
        // At the combat phase the group of four dies and the block around it takes 8.
        {"Implosion",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5},
                                            {Monster(1, 10), Monster(1, 10), Monster(1, 10), Monster(1, 10)});
             return w.OnGroup(id, g);
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* beside = w.world.PlaceGroup(1, {5, 6}, {Monster(1, 20), Monster(1, 20)});
             CGroup* corner = w.world.PlaceGroup(0, {4, 4}, {Monster(1, 20)});
             CGroup* far = w.world.PlaceGroup(1, {5, 7}, {Monster(1, 20)});
             w.world.Presenter().ClearCalls();
             for (int i = 0; i < 3; ++i)
                 w.world.Player(i)->RaiseEvent(ON_PRE_COMBAT_PHASE);
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
             EXPECT_EQ(SCardWorld::Wounds(beside), (std::vector<int>{8, 8}));
             EXPECT_EQ(SCardWorld::Wounds(corner), (std::vector<int>{8}));
             EXPECT_EQ(SCardWorld::Wounds(far), (std::vector<int>{0}));
             EXPECT_EQ(w.world.Presenter().ValuesOf("PlayGameSound"),
                       (std::vector<std::vector<int>>{{kSoundAbominationImplodes}}));
         }},
        // Only the wounded minion loses its wounds from its maximum.
        {"Salted Wounds",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Monster(1, 10), Monster(1, 10)});
             AbomWound(g->GetFirstMinion(), 3);
             return w.OnGroup(id, g);
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             std::vector<YDCreature*> m = SCardWorld::Minions(g);
             CSpell* salt = m[0]->FindSpell(kMaxHpHelper);
             ASSERT_NE(salt, nullptr);
             EXPECT_EQ(salt->GetQuantity(), -3);
             EXPECT_EQ(m[0]->GetMaxHitPoints(), 7);
             EXPECT_EQ(m[0]->GetWounds(), 0);
             EXPECT_EQ(m[1]->FindSpell(kMaxHpHelper), nullptr);
             EXPECT_EQ(m[1]->GetMaxHitPoints(), 10);
         }},
        // Melee and missile damage - 1 on every minion of the group.
        {"Scars of Kolekh",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()}));
         },
         [](SCardWorld& w, CSpell*) {
             std::vector<YDCreature*> m = SCardWorld::Minions(w.world.Square(5, 5)->GetGroup());
             EXPECT_EQ(m[0]->GetMeleeDamage(), RecruitStats(1, 4).m_melee - 1);
             EXPECT_EQ(m[1]->GetMissileDamage(), RecruitStats(2, 4).m_missile - 1);
         }},
        // + 1 melee; each turn a maximum hit point and a hit point go; what it deals comes back.
        {"Soul Eater",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceGroup(0, {5, 5}, {Swordsman()})->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             YDCreature* eater = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             const CritterStats base = RecruitStats(1, 4);
             EXPECT_EQ(eater->GetMeleeDamage(), base.m_melee + 1);
             EXPECT_EQ(eater->GetMaxHitPoints(), base.m_maxHitPoints);
             StartTurnOnWorld(w);
             EXPECT_EQ(eater->GetMaxHitPoints(), base.m_maxHitPoints - 1);
             EXPECT_EQ(eater->GetHitPoints(), base.m_maxHitPoints - 1);
             YDCreature* victim = w.world.PlaceGroup(1, {5, 6}, {Monster(1, 20)})->GetFirstMinion();
             eater->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, victim, 3);
             EXPECT_EQ(eater->GetMaxHitPoints(), base.m_maxHitPoints + 2);
             EXPECT_EQ(eater->GetHitPoints(), base.m_maxHitPoints + 2);
         }},
        // Three monkeys that fly, carry, and withdraw in round 3.
        {"Winged Monkeys", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             ASSERT_EQ(g->GetSize(), 3);
             for (YDCreature* m : SCardWorld::Minions(g)) {
                 EXPECT_EQ(m->GetBaseArt(), kMonkeyMonster);
                 EXPECT_EQ(m->GetMeleeDamage(), 3);
                 EXPECT_EQ(m->GetMaxHitPoints(), 2);
             }
             EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Winged Monkeys' Carry")), 3);
             EXPECT_EQ(SCardWorld::Carriers(g, kFlightCard), 3);
             EXPECT_EQ(SCardWorld::Carriers(g, kWithdrawHelper), 3);
         }},
    };
    PlayCardScenarios(scenarios);
}

// The Fiend's melee damage and hit points are those of its row times the cost the card had when cast.
TEST(HelAbominationCards, TheFiendIsAsStrongAsItsCost) {
    struct Case {
        int cost;
        int melee, hitPoints;
    } cases[] = {{1, 1, 2}, {4, 4, 8}, {10, 10, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost);
        SCardWorld w;
        TCountedRef<CSpell> card(AbomCastFiend(w, c.cost));
        ASSERT_TRUE(card);
        const std::vector<CGroup*> fiends = AbomGroupsOf(w, kFiendMonster);
        ASSERT_EQ(fiends.size(), 1u);
        YDCreature* fiend = fiends[0]->GetFirstMinion();
        EXPECT_EQ(fiend->GetMeleeDamage(), c.melee);
        EXPECT_EQ(fiend->GetMaxHitPoints(), c.hitPoints);
        EXPECT_EQ(fiend->GetLevel(), 2);
    }
}

// A card that revolved in the hand from 10 to 1 and on to 2 raises a Fiend of cost 2; the monster's row
// stays as it is for the next one.
TEST(HelAbominationCards, TheFiendTakesTheCostTheCardRevolvedTo) {
    SCardWorld w;
    CSpell* card = w.Card(CardId("Fiend"));
    AbomSetCost(card, 10);
    ASSERT_TRUE(card->UpdateCostInHand());
    ASSERT_TRUE(card->UpdateCostInHand());
    EXPECT_EQ(card->GetCost().GetCost(kManaOrder), 2);
    ASSERT_TRUE(CastSpell(card, nullptr, 0));
    std::vector<CGroup*> fiends = AbomGroupsOf(w, kFiendMonster);
    ASSERT_EQ(fiends.size(), 1u);
    EXPECT_EQ(fiends[0]->GetFirstMinion()->GetMaxHitPoints(), 4);
    ASSERT_TRUE(AbomCastFiend(w, 5));
    fiends = AbomGroupsOf(w, kFiendMonster);
    ASSERT_EQ(fiends.size(), 2u);
    int hitPoints = 0;
    for (CGroup* g : fiends)
        hitPoints += g->GetFirstMinion()->GetMaxHitPoints();
    EXPECT_EQ(hitPoints, 4 + 10);
}

// A Fiend card that never held a cost of its own (made by another spell) is as strong as its printed
// cost, which is also what its cast order tells the other client.
TEST(HelAbominationCards, AFiendWithoutACostOfItsOwnTakesItsPrintedOne) {
    SCardWorld w;
    std::string error;
    ASSERT_TRUE(w.world.LoadCardSetData(&error)) << error;
    CSpell* card = w.Card(CardId("Fiend"));
    ASSERT_EQ(card->GetCost().GetHouse(), 0);
    const int printed = card->GetBaseCost().GetTotal();
    ASSERT_GT(printed, 0);
    ASSERT_TRUE(CastSpell(card, nullptr, 0));
    const std::vector<CGroup*> fiends = AbomGroupsOf(w, kFiendMonster);
    ASSERT_EQ(fiends.size(), 1u);
    EXPECT_EQ(fiends[0]->GetFirstMinion()->GetMaxHitPoints(), 2 * printed);
}

// Every square taken: the card goes through and nothing is summoned; with one square left, the Fiend
// stands there.
TEST(HelAbominationCards, TheFiendNeedsAFreeSquare) {
    SCardWorld w;
    CPoint left(-1, -1);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (CSquare* square = w.world.Square(x, y); square && !square->GetGroup()) {
                if (left.x < 0 && !square->HasStructure()) {
                    left = CPoint(x, y);
                    continue;
                }
                w.world.PlaceGroup(1, {x, y}, {Monster(1, 10)});
            }
    ASSERT_GE(left.x, 0);
    w.world.PlaceGroup(1, left, {Monster(1, 10)});
    const int draws = w.world.Game().Random().GetRollCount();
    TCountedRef<CSpell> card(AbomCastFiend(w, 4));
    EXPECT_TRUE(card);
    EXPECT_TRUE(AbomGroupsOf(w, kFiendMonster).empty());
    EXPECT_EQ(w.world.Game().Random().GetRollCount(), draws);

    w.world.Square(left)->GetGroup()->KickAll(nullptr, nullptr, 4, nullptr);
    ASSERT_EQ(w.world.Square(left)->GetGroup(), nullptr);
    ASSERT_TRUE(AbomCastFiend(w, 4));
    const std::vector<CGroup*> fiends = AbomGroupsOf(w, kFiendMonster);
    ASSERT_EQ(fiends.size(), 1u);
    EXPECT_EQ(fiends[0]->GetSquare(), w.world.Square(left));
}

// Devouring a group with mates of maxima 4, 5 and 6 and hit points 1, 5 and 6: + 15 maximum and 12 hit
// points healed. Alone, it eats nobody, gains nothing but armour and heals nothing.
TEST(HelAbominationCards, DevouringTakesTheMatesMaximaAndHitPoints) {
    struct Case {
        const char* what;
        std::vector<int> maxima, current;
        int gained, healed;
    } cases[] = {
        {"three mates, one hurt", {4, 5, 6}, {1, 5, 6}, 15, 12},
        {"three mates, unhurt", {4, 5, 6}, {4, 5, 6}, 15, 15},
        {"alone", {}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman()});
        YDCreature* eater = g->GetFirstMinion();
        for (size_t i = 0; i < c.maxima.size(); ++i)
            w.world.AddMinion(g, Monster(1, c.maxima[i]))->SetHitPoints(c.current[i]);
        const int maximum = eater->GetMaxHitPoints();
        const int armor = eater->GetArmor();
        eater->SetHitPoints(1);
        ASSERT_TRUE(w.OnMinion(CardId("Devouring"), eater));
        EXPECT_EQ(g->GetSize(), 1);
        EXPECT_EQ(eater->GetMaxHitPoints(), maximum + c.gained);
        EXPECT_EQ(eater->GetArmor(), armor + 1);
        EXPECT_EQ(eater->GetHitPoints(), 1 + c.healed);
    }
}

// Refused on an enemy's recruit; Eat And Run also on a recruit alone in its group, and with every mate
// unhurt it eats the first of them.
TEST(HelAbominationCards, TheFeastsNeedAFriendlyGroup) {
    SCardWorld w;
    CGroup* enemy = w.world.PlaceGroup(1, {3, 3}, {Swordsman(), Monster(1, 10)});
    for (const char* card : {"Devouring", "Eat And Run", "Carbuncle"}) {
        SCOPED_TRACE(card);
        EXPECT_EQ(w.OnMinion(CardId(card), enemy->GetFirstMinion()), nullptr);
    }
    EXPECT_EQ(enemy->GetSize(), 2);
    CGroup* lone = w.world.PlaceGroup(0, {7, 7}, {Swordsman()});
    EXPECT_EQ(w.OnMinion(CardId("Eat And Run"), lone->GetFirstMinion()), nullptr);
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Monster(1, 10), Monster(1, 10)});
    std::vector<YDCreature*> m = SCardWorld::Minions(g);
    ASSERT_TRUE(w.OnMinion(CardId("Eat And Run"), m[0]));
    EXPECT_TRUE(m[1]->IsDead());
    EXPECT_FALSE(m[2]->IsDead());
}

// Alone in its group the carbuncle hurts only the enemy; a dissenter alone, or one that deals nothing,
// hurts nobody.
TEST(HelAbominationCards, GroupDamageSparesTheBearer) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman()});
    ASSERT_TRUE(w.OnMinion(CardId("Carbuncle"), g->GetFirstMinion()));
    CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Monster(1, 10)});
    YDCreature* bearer = g->GetFirstMinion();
    SCardWorld::BeginCombat(g, enemy);
    EXPECT_TRUE(bearer->IsDead());
    EXPECT_EQ(SCardWorld::Wounds(enemy), (std::vector<int>{3}));

    CGroup* lone = w.world.PlaceGroup(0, {2, 2}, {Monster(1, 10)});
    EXPECT_TRUE(w.OnMinion(CardId("Dissention"), lone->GetFirstMinion()));
    EXPECT_EQ(SCardWorld::Wounds(lone), (std::vector<int>{0}));
    CGroup* harmless = w.world.PlaceGroup(0, {8, 8}, {Monster(1, 10, 8, 0), Monster(1, 10)});
    ASSERT_EQ(harmless->GetFirstMinion()->GetCombatDamage(), 0);
    EXPECT_TRUE(w.OnMinion(CardId("Dissention"), harmless->GetFirstMinion()));
    EXPECT_EQ(SCardWorld::Wounds(harmless), (std::vector<int>{0, 0}));
}

// A second Implosion card on the group is refused by the first; a second one that is no card (a copy another
// spell casts) lands beside it, and still the group implodes once: one blast of twice its size, one sound,
// and both go with the group.
TEST(HelAbominationCards, ImplosionActsOncePerGroup) {
    enum ESecond { kNone, kCard, kNoCard };
    struct SCase {
        const char* what;
        ESecond second;
        bool lands;
    };
    const SCase cases[] = {
        {"one card", kNone, false},
        {"a second card from the hand", kCard, false},
        {"a second one that is no card", kNoCard, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        CGroup* g =
            w.world.PlaceGroup(0, {5, 5}, {Monster(1, 10), Monster(1, 10), Monster(1, 10), Monster(1, 10)});
        std::vector<TCountedRef<CSpell>> cast;
        cast.emplace_back(PlayerCastOnGroup(w, CardId("Implosion"), g));
        ASSERT_TRUE(cast.back());
        if (c.second == kCard) {
            EXPECT_EQ(PlayerCastOnGroup(w, CardId("Implosion"), g), nullptr);
        } else if (c.second == kNoCard) {
            CSpell* copy = w.Card(CardId("Implosion"));
            copy->SetHasCard(false);
            cast.emplace_back(CastSpellOnGroup(copy, g, cast.front().Get(), 0));
            EXPECT_TRUE(cast.back());
        }
        EXPECT_EQ(SCardWorld::SpellsOf(g->GetFirstMinion(), CardId("Implosion")), c.lands ? 2 : 1);
        CGroup* beside = w.world.PlaceGroup(1, {5, 6}, {Monster(1, 40), Monster(1, 40)});
        CInternalErrorCounter errors;
        w.world.Presenter().ClearCalls();
        for (int i = 0; i < 3; ++i)
            w.world.Player(i)->RaiseEvent(ON_PRE_COMBAT_PHASE);
        EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
        EXPECT_EQ(SCardWorld::Wounds(beside), (std::vector<int>{8, 8}));
        EXPECT_EQ(w.world.Presenter().ValuesOf("PlayGameSound"),
                  (std::vector<std::vector<int>>{{kSoundAbominationImplodes}}));
        for (const TCountedRef<CSpell>& spell : cast)
            EXPECT_TRUE(!spell || spell->IsDispelled());
        // A later combat phase finds nothing left to implode.
        for (int i = 0; i < 3; ++i)
            w.world.Player(i)->RaiseEvent(ON_PRE_COMBAT_PHASE);
        EXPECT_EQ(SCardWorld::Wounds(beside), (std::vector<int>{8, 8}));
        EXPECT_EQ(errors.Count(), 0);
    }
}

// The card is refused on an enemy's group. The scars pass on only when the last bearer dies in a combat,
// to the group it fought, for that group's controller.
TEST(HelAbominationCards, ScarsPassToTheGroupThatKilledTheLastBearer) {
    SCardWorld w;
    CGroup* refused = w.world.PlaceGroup(1, {2, 2}, {Monster(1, 10)});
    EXPECT_EQ(w.OnGroup(CardId("Scars of Kolekh"), refused), nullptr);
    CGroup* bearers = w.world.PlaceGroup(0, {5, 5}, {Monster(1, 10), Monster(1, 10)});
    ASSERT_TRUE(w.OnGroup(CardId("Scars of Kolekh"), bearers));
    CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Monster(1, 10, 8, 4), Monster(1, 10, 8, 4)});
    const int scarsId = CardId("Scars of Kolekh");
    std::vector<YDCreature*> m = SCardWorld::Minions(bearers);
    SCardWorld::BeginCombat(bearers, enemy);
    m[0]->Kick(enemy->GetFirstMinion(), nullptr, kKillInCombat);
    EXPECT_EQ(SCardWorld::Carriers(enemy, scarsId), 0);
    w.world.Presenter().ClearCalls();
    m[1]->Kick(enemy->GetFirstMinion(), nullptr, kKillInCombat);
    EXPECT_EQ(SCardWorld::Carriers(enemy, scarsId), 2);
    for (YDCreature* foe : SCardWorld::Minions(enemy)) {
        CSpell* scars = foe->FindSpell(scarsId);
        ASSERT_NE(scars, nullptr);
        EXPECT_EQ(scars->GetController(), w.world.Blue());
        EXPECT_EQ(foe->GetMeleeDamage(), 3);
    }
    EXPECT_GE(w.world.Presenter().Count("ShowSpellCard"), 1);
    SCardWorld::EndCombat(bearers, enemy);

    // Outside a combat the last bearer takes the scars with it.
    CGroup* more = w.world.PlaceGroup(1, {8, 8}, {Monster(1, 10)});
    ASSERT_TRUE(w.OnGroup(scarsId, more, 1));
    CGroup* bystander = w.world.PlaceGroup(0, {8, 9}, {Monster(1, 10)});
    more->GetFirstMinion()->Kick(nullptr, nullptr, kKillInCombat);
    EXPECT_EQ(SCardWorld::Carriers(bystander, scarsId), 0);
}

// After the combat the monkeys drop the enemy beside its square and die; with no free square beside it,
// nothing happens.
TEST(HelAbominationCards, WingedMonkeysCarryTheEnemyOff) {
    SCardWorld w;
    ASSERT_TRUE(w.OnSquare(CardId("Winged Monkeys"), {5, 5}));
    CGroup* monkeys = w.world.Square(5, 5)->GetGroup();
    CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Monster(1, 10)});
    SCardWorld::BeginCombat(monkeys, enemy);
    w.world.Presenter().ClearCalls();
    SCardWorld::EndCombat(monkeys, enemy);
    EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
    CSquare* now = enemy->GetSquare();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, w.world.Square(5, 6));
    EXPECT_TRUE(SquaresAreAdjacent(now, w.world.Square(5, 6)));
    EXPECT_EQ(enemy->GetSize(), 1);
    EXPECT_GE(w.world.Presenter().Count("ShowSpellCard"), 1);

    SCardWorld boxed;
    ASSERT_TRUE(boxed.OnSquare(CardId("Winged Monkeys"), {5, 5}));
    CGroup* stuck = boxed.world.PlaceGroup(1, {5, 6}, {Monster(1, 10)});
    for (CPoint beside : {CPoint(5, 7), CPoint(4, 6), CPoint(6, 6)})
        if (boxed.world.Square(beside))
            boxed.world.PlaceGroup(1, beside, {Monster(1, 10)});
    CGroup* flock = boxed.world.Square(5, 5)->GetGroup();
    SCardWorld::BeginCombat(flock, stuck);
    SCardWorld::EndCombat(flock, stuck);
    EXPECT_EQ(stuck->GetSquare(), boxed.world.Square(5, 6));
    EXPECT_EQ(flock->GetSize(), 3);
}

// Games of two kernels whose decks hold the sphere's cards, the Fiend most: both kernels draw the same
// squares and stay in step, and the Fiend is cast.
TEST(HelAbominationLockstep, TheCardsAreCastInStep) {
    RegisterLockstepCards(); // once per process, before the scope that puts the registries back
    const std::vector<int> deck = {801, 802, 803, 804, 805, 805, 805, 805, 806, 807, 808, 809, 810};
    int fiends = 0;
    for (uint32_t seed : {3u, 11u, 29u}) {
        SCOPED_TRACE(seed);
        SGameSpellsScope spells;
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CLockstepGame game(seed, 10, deck);
        std::string error;
        ASSERT_TRUE(game.Red().LoadCardSetData(&error)) << error;
        const int turns = 20;
        const int played = game.Play(turns);
        ASSERT_TRUE(played == turns || game.Over()) << game.DigestDifference();
        EXPECT_EQ(game.RedKernel().CountBadOrders() + game.BlueKernel().CountBadOrders(), 0);
        EXPECT_EQ(game.RedKernel().Game().Random().GetRollCount(),
                  game.BlueKernel().Game().Random().GetRollCount());
        for (COrdersDriver* driver : {&game.RedDriver(), &game.BlueDriver()})
            if (const auto it = driver->CastsByCard().find(805); it != driver->CastsByCard().end())
                fiends += it->second;
    }
    EXPECT_GT(fiends, 0) << "no Fiend was cast";
}

} // namespace
