// The mind cards on the test world: one scenario each, with the edges that can go wrong.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

TEST(MindCards, RegisteredInTheFilesOrder) {
    SGameSpellsScope spells;
    const std::vector<int> expected = {126, 33,  324, 20,  19,  697, 166, 310,  135,  120,
                                       134, 170, 123, 149, 694, 59,  317, 4108, 4130, 4145};
    const auto& log = GetSpellRegistrations();
    auto first =
        std::find_if(log.begin(), log.end(), [](const SSpellRegistration& r) { return r.id == 126; });
    ASSERT_NE(first, log.end());
    ASSERT_GE(static_cast<size_t>(log.end() - first), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(first[i].id, expected[i]) << i;
        EXPECT_EQ(first[i].helper, expected[i] > kLastCardId) << i;
    }
}

// Who sees red's minion (standing on (3,3)) and blue's (on (8,8)): columns red, blue per minion.
TEST(MindCards, VisibilityMatrix) {
    struct SCase {
        const char* name;
        bool forestUnderRed;
        bool inscrutableRed;
        std::vector<int> insightBy; // players who cast Insight
        std::vector<bool> seen;     // red's minion by red, by blue; blue's minion by red, by blue
    } cases[] = {
        {"plain", false, false, {}, {true, true, true, true}},
        {"forest", true, false, {}, {true, false, true, true}},
        {"inscrutable", false, true, {}, {true, false, true, true}},
        {"inscrutable, red's insight", false, true, {0}, {true, false, true, true}},
        {"inscrutable, blue's insight", false, true, {1}, {true, true, true, true}},
        {"forest, blue's insight", true, false, {1}, {true, true, true, true}},
        {"forest and inscrutable, two insights of blue", true, true, {1, 1}, {true, true, true, true}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        if (c.forestUnderRed) {
            ASSERT_TRUE(SetSquareTerrain(w.world.Square(3, 3), 1, w.world.Neutral(), 0, true));
        }
        CGroup* redGroup = w.world.PlaceRecruits(0, {3, 3}, 2);
        YDCreature* red = redGroup->GetFirstMinion();
        YDCreature* blue = w.world.PlaceRecruits(1, {8, 8}, 1)->GetFirstMinion();
        if (c.inscrutableRed) {
            ASSERT_NE(w.OnGroup(CardId("Inscrutability"), redGroup), nullptr);
            EXPECT_EQ(SCardWorld::Carriers(redGroup, CardId("Inscrutability")), 2);
        }
        for (int player : c.insightBy)
            ASSERT_NE(CastSpell(w.Card(CardId("Insight"), player), nullptr, 0), nullptr);
        std::vector<bool> seen;
        for (YDCreature* m : {red, blue})
            for (CPlayer* viewer : {w.world.Red(), w.world.Blue()})
                seen.push_back(m->IsVisibleTo(viewer));
        EXPECT_EQ(seen, c.seen);
    }
}

// The caster holds the group while the spell lasts; the group goes back to its owner when it goes. The
// domesticated group stops moving by itself; a group of the caster changes no owner.
TEST(MindCards, OwnerChangeRevertsWhenTheSpellGoes) {
    for (const int id : {126, 19}) {
        SCOPED_TRACE(id);
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Monster(2, 10), Monster(2, 10)});
        g->SetBotFlag(true);
        CSpell* card = w.Card(id);
        card->SetGame(&w.world.Game());
        ASSERT_NE(CastSpellOnGroup(card, g, nullptr, 0), nullptr);
        ASSERT_EQ(SCardWorld::Carriers(g, id), 2);
        EXPECT_EQ(g->GetController(), w.world.Red());
        const auto m = SCardWorld::Minions(g);
        for (YDCreature* minion : m)
            EXPECT_EQ(minion->GetController(), w.world.Red());
        EXPECT_EQ(g->IsBot(), id != 19);
        m[1]->FindSpell(id)->Dispel();
        EXPECT_EQ(SCardWorld::Carriers(g, id), 0);
        EXPECT_EQ(g->GetController(), w.world.Blue());
        for (YDCreature* minion : m)
            EXPECT_EQ(minion->GetController(), w.world.Blue());
        EXPECT_TRUE(g->IsBot());
    }
    SCardWorld w;
    CGroup* own = w.world.PlaceGroup(0, {6, 6}, {Monster(2, 10)});
    CSpell* card = w.Card(CardId("Betrayal"));
    card->SetGame(&w.world.Game());
    ASSERT_NE(CastSpellOnGroup(card, own, nullptr, 0), nullptr);
    EXPECT_EQ(own->GetController(), w.world.Red());
    own->GetFirstMinion()->FindSpell(CardId("Betrayal"))->Dispel();
    EXPECT_EQ(own->GetController(), w.world.Red());
}

// The minion alterations: stat change on the fitting minion, and who is refused.
TEST(MindCards, MinionAlterations) {
    using Getter = int (YDCreature::*)();
    struct SCase {
        int id;
        Getter stat;
        int delta;
        bool refusesSwordsman;
    } cases[] = {{135, &YDCreature::GetMissileDamage, 2, true}, {694, &YDCreature::GetMeleeDamage, 1, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
        YDCreature* swordsman = g->GetFirstMinion();
        YDCreature* target = c.refusesSwordsman ? swordsman->GetNext() : swordsman;
        const int before = (target->*c.stat)();
        if (c.refusesSwordsman) {
            EXPECT_EQ(w.OnMinion(c.id, swordsman), nullptr);
        }
        ASSERT_NE(w.OnMinion(c.id, target), nullptr);
        EXPECT_EQ((target->*c.stat)() - before, c.delta);
    }
}

// A minion-target spell on the entranced recruit is refused, naming the trance; a group spell on its group
// is not, nor a minion spell on a group-mate.
TEST(MindCards, KumatruTranceRefusesMinionSpells) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(1, {5, 5}, 2);
    YDCreature* m = g->GetFirstMinion();
    ASSERT_NE(w.OnMinion(CardId("Kumatru Trance"), m, 1), nullptr);
    struct SCase {
        int id;
        int caster;
        YDCreature* target;
        bool allowed;
    } cases[] = {{694, 0, m, false}, {93, 1, m, false}, {694, 0, m->GetNext(), true}};
    for (const SCase& c : cases) {
        TCountedRef<CSpell> spell(w.Card(c.id, c.caster));
        spell->SetGame(&w.world.Game());
        spell->SetCreature(c.target);
        SCastVerdict verdict;
        EXPECT_EQ(c.target->IC(spell.Get(), 0, &verdict), c.allowed) << c.id;
        EXPECT_EQ(verdict.text, c.allowed ? "" : "Kumatru Trance") << c.id;
    }
    ASSERT_NE(w.OnGroup(CardId("Shieldbearers"), g), nullptr);
    EXPECT_NE(m->FindSpell(CardId("Shieldbearers")), nullptr);
}

// Three turns without planning a move; refused inside a keep or town.
TEST(MindCards, BindingCubeHoldsTheGroupThreeTurns) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(1, {5, 5}, 2);
    ASSERT_NE(w.OnGroup(CardId("Binding Cube"), g), nullptr);
    CSquare* next = w.world.Square(5, 6);
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_EQ(g->GetFirstMinion()->RaiseEventWithGroupSquare(ON_PLAN_MOVE, g, next), kWalkRefuse) << turn;
        for (int i = 0; i < 3; ++i)
            w.world.Player(i)->RaiseEvent(ON_COMMENCE_PHASE);
    }
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Binding Cube")), 0);
    EXPECT_EQ(g->GetFirstMinion()->RaiseEventWithGroupSquare(ON_PLAN_MOVE, g, next), kWalkNeutral);
    w.world.BuildStructure(1, {7, 7}, kStructureKeep);
    EXPECT_EQ(w.OnGroup(CardId("Binding Cube"), w.world.PlaceRecruits(1, {7, 7}, 1)), nullptr);
}

// The bowyer's string for archers and ziggies made at its structure: one more missile damage.
TEST(MindCards, MasterBowyerEquipsArchersOnly) {
    SCardWorld w;
    w.world.BuildStructure(0, {5, 5}, kStructureKeep);
    ASSERT_NE(w.OnSquare(CardId("Master Bowyer"), {5, 5}), nullptr);
    EXPECT_EQ(w.world.Square(5, 5)->FindSpell(CardId("Master Bowyer"))->GetHelperId(), 4130);
    struct SCase {
        int type;
        bool equipped;
    } cases[] = {{2, true}, {3, true}, {1, false}};
    for (const SCase& c : cases) {
        YDCreature* r =
            CreateRecruit(w.world.Game(), w.world.Red(), w.world.Square(5, 5), c.type, 2, nullptr, -1);
        ASSERT_NE(r, nullptr);
        YDCreature* plain =
            CreateRecruit(w.world.Game(), w.world.Blue(), w.world.Square(9, 9), c.type, 2, nullptr, -1);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(r->FindSpell(HelperId("Master Bowyer's String")) != nullptr, c.equipped) << c.type;
        EXPECT_EQ(r->GetMissileDamage() - plain->GetMissileDamage(), c.equipped ? 1 : 0) << c.type;
    }
}

// Nullify strips the square's card spells, not those standing for no card.
TEST(MindCards, NullifyDispelsTheSquaresCardSpells) {
    using CSquareCardSpell = THelper<4962, 134, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>;
    using CSquareHelper = THelper<4963, 0, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>;
    SCardWorld w;
    CSquare* s = w.world.Square(5, 5);
    for (CSpell* spell : {static_cast<CSpell*>(new CSquareCardSpell(w.world.Blue())),
                          static_cast<CSpell*>(new CSquareHelper(w.world.Blue()))}) {
        spell->SetGame(&w.world.Game());
        ASSERT_NE(CastSpellOnSquare(spell, s, nullptr, 0), nullptr);
    }
    ASSERT_NE(w.OnSquare(CardId("Nullify"), {5, 5}), nullptr);
    EXPECT_EQ(s->FindSpell(4962), nullptr);
    EXPECT_NE(s->FindSpell(4963), nullptr);
}

// On recruits the trance moves, once, to the monsters they fight and leaves the recruits; on monsters it
// lowers their level and stays.
TEST(MindCards, HypnoticTrancePassesFromRecruitsToMonsters) {
    struct SCase {
        const char* name;
        bool enemyMonsters;
        bool enemyEntranced;
        bool moves;
    } cases[] = {{"monsters", true, false, true},
                 {"recruits", false, false, false},
                 {"entranced monsters", true, true, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        CGroup* recruits = w.world.PlaceRecruits(0, {5, 5}, 2);
        CGroup* enemy = c.enemyMonsters ? w.world.PlaceGroup(1, {5, 6}, {Monster(3, 10), Monster(3, 10)})
                                        : w.world.PlaceRecruits(1, {5, 6}, 2);
        if (c.enemyEntranced) {
            ASSERT_NE(w.OnGroup(CardId("Hypnotic Trance"), enemy), nullptr);
        }
        ASSERT_NE(w.OnGroup(CardId("Hypnotic Trance"), recruits), nullptr);
        ASSERT_EQ(SCardWorld::Carriers(recruits, CardId("Hypnotic Trance")), 2);
        const int recruitLevel = recruits->GetFirstMinion()->GetLevel();
        SCardWorld::BeginCombat(recruits, enemy);
        EXPECT_EQ(SCardWorld::Carriers(recruits, CardId("Hypnotic Trance")), c.moves ? 0 : 2);
        EXPECT_EQ(SCardWorld::Carriers(enemy, CardId("Hypnotic Trance")), c.enemyMonsters ? 2 : 0);
        EXPECT_EQ(recruits->GetFirstMinion()->GetLevel(), recruitLevel);
        for (YDCreature* m : SCardWorld::Minions(enemy))
            EXPECT_EQ(m->GetLevel(), c.enemyMonsters ? 0 : recruitLevel);
        SCardWorld::EndCombat(recruits, enemy);
    }
}

// A trance cast on monsters lowers their level and never moves on.
TEST(MindCards, HypnoticTranceOnMonstersStays) {
    SCardWorld w;
    CGroup* monsters = w.world.PlaceGroup(1, {5, 5}, {Monster(3, 10)});
    CGroup* enemy = w.world.PlaceGroup(0, {5, 6}, {Monster(3, 10)});
    EXPECT_EQ(monsters->GetFirstMinion()->GetLevel(), 3);
    ASSERT_NE(w.OnGroup(CardId("Hypnotic Trance"), monsters), nullptr);
    EXPECT_EQ(monsters->GetFirstMinion()->GetLevel(), 0);
    SCardWorld::BeginCombat(monsters, enemy);
    EXPECT_EQ(SCardWorld::Carriers(monsters, CardId("Hypnotic Trance")), 1);
    EXPECT_EQ(SCardWorld::Carriers(enemy, CardId("Hypnotic Trance")), 0);
    SCardWorld::EndCombat(monsters, enemy);
}

// The summonings: one monster each; the yfreet carries its helper and speaks one of its sayings, drawn
// from the game's seeded randomizer, and all three come up.
TEST(MindCards, Summonings) {
    for (const int id : {59, 324, 317}) {
        SCOPED_TRACE(id);
        SCardWorld w;
        ASSERT_NE(w.OnSquare(id, {4, 4}), nullptr);
        CGroup* g = w.world.Square(4, 4)->GetGroup();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->GetSize(), 1);
        EXPECT_TRUE(g->GetFirstMinion()->IsMonster());
        EXPECT_EQ(g->GetFirstMinion()->FindSpell(HelperId("Yfreet's Light")) != nullptr, id == 317);
    }
    SCardWorld w;
    std::set<std::string> said;
    for (int x = 0; x < 12 && said.size() < 3; ++x)
        for (int y = 0; y < 12 && said.size() < 3; ++y)
            if (CSquare* s = w.world.Square(x, y);
                s && !s->GetGroup() && w.OnSquare(CardId("Yfreet"), {x, y}))
                said.insert(w.world.Presenter().Texts().back());
    EXPECT_EQ(said, (std::set<std::string>{
                        "From all bonds ye shall be freed, of all gifts robbed!", "Shalaballa, shalaboo!",
                        "As the Merciful is my shield, your enchantments shall not stand!"}));
}

// The monsters leave the game without dying; a neutral town that adds no novice stands in their place.
TEST(MindCards, CivilizeTurnsMonstersIntoATown) {
    SCardWorld w;
    CGroup* monsters = w.world.PlaceGroup(1, {5, 5}, {Monster(2, 10), Monster(2, 10), Monster(2, 10)});
    CSquare* s = w.world.Square(5, 5);
    ASSERT_NE(w.OnGroup(CardId("Civilize"), monsters), nullptr);
    EXPECT_EQ(s->GetGroup(), nullptr);
    ASSERT_NE(s->GetStructure(), nullptr);
    EXPECT_EQ(s->GetStructure()->GetOwner(), w.world.Neutral());
    EXPECT_NE(s->FindSpell(HelperId("Civilized Town")), nullptr);
    EXPECT_EQ(s->RaiseEvent(ON_STRUCTURE_ADD_NOVICE), kWalkRefuse);
    w.world.BuildStructure(1, {8, 8}, kStructureTown);
    EXPECT_EQ(w.world.Square(8, 8)->RaiseEvent(ON_STRUCTURE_ADD_NOVICE), kWalkNeutral);
    // Not on monsters inside a keep or town.
    CGroup* inside = w.world.PlaceGroup(1, {8, 8}, {Monster(2, 10)});
    EXPECT_EQ(w.OnGroup(CardId("Civilize"), inside), nullptr);
    EXPECT_EQ(w.world.Square(8, 8)->GetGroup(), inside);
}

// Blows and shots of any minion are absorbed, spell damage and damage without an attacker pass; the armor
// breaks at random, absorbing the breaking blow too.
TEST(MindCards, MirroredArmorAbsorbsUntilItBreaks) {
    SCardWorld w;
    YDCreature* m = w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    YDCreature* attacker = w.world.PlaceGroup(1, {5, 6}, {Monster(2, 10)})->GetFirstMinion();
    ASSERT_NE(w.OnMinion(CardId("Mirrored Armor"), m), nullptr);
    struct SCase {
        YDCreature* attacker;
        int flags;
        int taken;
    } cases[] = {{nullptr, 1, 3}, {attacker, 4, 3}, {attacker, 5, 3}};
    for (const SCase& c : cases) {
        int amount = 3;
        m->RaiseEventWithDamage(ALTER_DAMAGE_TAKEN, m, c.attacker, &amount, c.flags);
        EXPECT_EQ(amount, c.taken) << c.flags;
    }
    int hits = 0;
    while (m->FindSpell(CardId("Mirrored Armor")) && hits < 500) {
        int amount = 3;
        m->RaiseEventWithDamage(ALTER_DAMAGE_TAKEN, m, attacker, &amount, hits % 2 ? 1 : 2);
        EXPECT_EQ(amount, 0) << hits;
        ++hits;
    }
    EXPECT_EQ(m->FindSpell(CardId("Mirrored Armor")), nullptr);
    EXPECT_LT(hits, 500);
    int amount = 3;
    m->RaiseEventWithDamage(ALTER_DAMAGE_TAKEN, m, attacker, &amount, 1);
    EXPECT_EQ(amount, 3);
}

// Where a mirage may stand, and what it does: a lure on each neighbouring square orders the group standing
// there (the caster's too) onto the mirage; the first group entering ends it and its lures.
TEST(MindCards, Mirage) {
    struct SCase {
        int terrain;
        bool allowed;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}, {10, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.terrain);
        SCardWorld w;
        if (c.terrain != 0) {
            ASSERT_TRUE(SetSquareTerrain(w.world.Square(5, 5), c.terrain, w.world.Neutral(), 0, true));
        }
        EXPECT_EQ(w.OnSquare(CardId("Mirage"), {5, 5}) != nullptr, c.allowed);
    }
    SCardWorld w;
    TCountedRef<CSpell> mirage(w.OnSquare(CardId("Mirage"), {5, 5}));
    ASSERT_TRUE(mirage);
    CSquare* own = w.world.Square(5, 5);
    int lures = 0;
    for (CPoint cell : {CPoint{4, 5}, CPoint{6, 5}, CPoint{5, 4}, CPoint{5, 6}, CPoint{6, 6}})
        lures += w.world.Square(cell)->FindSpell(HelperId("Mirage's Lure")) ? 1 : 0;
    EXPECT_EQ(lures, 4);
    CGroup* enemy = w.world.PlaceRecruits(1, {4, 5}, 1);
    CGroup* mine = w.world.PlaceRecruits(0, {5, 6}, 1);
    CGroup* away = w.world.PlaceRecruits(1, {8, 8}, 1);
    for (CPoint cell : {CPoint{4, 5}, CPoint{5, 6}, CPoint{8, 8}})
        w.world.Square(cell)->RaiseEvent(ON_PRE_MOVE_PHASE);
    for (CGroup* g : {enemy, mine}) {
        ASSERT_NE(g->PeekGroupMove(), nullptr);
        EXPECT_EQ(g->PeekGroupMove()->GetToSquare(), own);
    }
    EXPECT_EQ(away->PeekGroupMove(), nullptr);
    own->RaiseEventWithGroupSquare(ON_ENTER, enemy, own);
    EXPECT_TRUE(mirage->IsDispelled());
    EXPECT_EQ(w.world.Square(4, 5)->FindSpell(HelperId("Mirage's Lure")), nullptr);

    // The lures going one by one end the mirage with the last.
    TCountedRef<CSpell> second(w.OnSquare(CardId("Mirage"), {8, 3}));
    ASSERT_TRUE(second);
    for (CPoint cell : {CPoint{7, 3}, CPoint{9, 3}, CPoint{8, 2}}) {
        ASSERT_NE(w.world.Square(cell)->FindSpell(HelperId("Mirage's Lure")), nullptr);
        w.world.Square(cell)->FindSpell(HelperId("Mirage's Lure"))->Dispel();
        EXPECT_FALSE(second->IsDispelled());
    }
    w.world.Square(8, 4)->FindSpell(HelperId("Mirage's Lure"))->Dispel();
    EXPECT_TRUE(second->IsDispelled());
}

} // namespace
