// The body cards on the test world: one scenario per card, cast through the casting path.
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
#include "kestrane/services/group_movement.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/internal_error_counter.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

class BodyCards : public ::testing::Test {
protected:
    CSpell* Make(int id, CPlayer* caster = nullptr) {
        CSpell* spell = CreateSpellOrHelper(id, caster ? caster : w.Red());
        if (spell)
            spell->SetGame(&w.Game());
        return spell;
    }
    CSpell* OnMinion(int id, YDCreature* m, unsigned flags = 0) {
        return CastSpellOnMinion(Make(id), m, nullptr, flags);
    }
    CSpell* OnGroup(int id, CGroup* g, unsigned flags = 0) {
        return CastSpellOnGroup(Make(id), g, nullptr, flags);
    }
    void Commence(int turns = 1) {
        for (int t = 0; t < turns; ++t)
            for (int i = 0; i < 3; ++i)
                w.Player(i)->RaiseEvent(ON_COMMENCE_PHASE);
    }
    static std::vector<YDCreature*> Minions(CGroup* g) {
        std::vector<YDCreature*> minions;
        for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
            minions.push_back(m);
        return minions;
    }
    static void Wound(YDCreature* m, int wounds) { m->SetHitPoints(m->GetStoredHitPoints() - wounds); }
    static int NaturalHealing(YDCreature* m) {
        int value = 0;
        m->RaiseEventWithValue(ALTER_NATURAL_HEALING, &value);
        return value;
    }

    SGameSpellsScope spells;
    CTestWorld w;
};

// Pinned for three turns: the planned move goes, every plan is refused, then moves are allowed again.
TEST_F(BodyCards, Complacency) {
    CGroup* planned = w.PlaceRecruits(0, {3, 4}, 2);
    CSquare* next = w.Square(3, 5);
    planned->GetGroupMove()->SetToSquare(next);
    ASSERT_TRUE(OnGroup(CardId("Complacency"), planned));
    EXPECT_EQ(planned->PeekGroupMove(), nullptr);
    EXPECT_EQ(planned->GetFirstMinion()->RaiseEventWithGroupSquare(ON_PLAN_MOVE, planned, next), kWalkRefuse);

    CGroup* g = w.PlaceRecruits(0, {7, 7}, 2);
    ASSERT_TRUE(OnGroup(CardId("Complacency"), g));
    Commence(2);
    EXPECT_NE(g->GetFirstMinion()->FindSpell(CardId("Complacency")), nullptr);
    Commence();
    EXPECT_EQ(g->GetFirstMinion()->FindSpell(CardId("Complacency")), nullptr);
    EXPECT_EQ(g->GetFirstMinion()->RaiseEventWithGroupSquare(ON_PLAN_MOVE, g, w.Square(7, 8)), kWalkNeutral);
    // Not on a group in a structure.
    w.BuildStructure(0, {5, 7}, kStructureKeep, 1);
    CGroup* inside = w.PlaceRecruits(0, {5, 7}, 1);
    EXPECT_EQ(OnGroup(CardId("Complacency"), inside), nullptr);
}

// A second step by the same delta in the post-move pass, for one copy of the group; gone when the combat
// phase of its turn begins.
TEST_F(BodyCards, Fleetness) {
    w.Kernel().SetTurn(7);
    CGroup* g = w.PlaceRecruits(0, {5, 5}, 3);
    ASSERT_TRUE(OnGroup(CardId("Fleetness"), g));
    CSpell* card = g->GetFirstMinion()->FindSpell(CardId("Fleetness"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetSpellType(), kSpellTypeConjuration);
    EXPECT_FALSE(card->HasCard());
    EXPECT_TRUE(card->IsForced());
    g->SetMoveDelta(CPoint(1, 0));
    EXPECT_EQ(g->GetFirstMinion()->RaiseEvent(ON_POST_MOVE), kWalkAllow);
    ASSERT_NE(g->PeekGroupMove(), nullptr);
    EXPECT_EQ(g->PeekGroupMove()->GetToSquare(), w.Square(6, 5));
    g->SetMoveDelta(CPoint(0, 0));
    CGroup* still = w.PlaceRecruits(0, {4, 7}, 1);
    ASSERT_TRUE(OnGroup(CardId("Fleetness"), still));
    EXPECT_EQ(still->GetFirstMinion()->RaiseEvent(ON_POST_MOVE), kWalkNeutral);

    YDCreature* m = g->GetFirstMinion();
    m->RaiseEvent(ON_PRE_MOVE_PHASE);
    EXPECT_NE(m->FindSpell(CardId("Fleetness")), nullptr);
    m->RaiseEvent(ON_PRE_COMBAT_PHASE);
    EXPECT_EQ(m->FindSpell(CardId("Fleetness")), nullptr);
}

// Maximum hit points and current ones: the minion is healed by what the maximum rose.
TEST_F(BodyCards, GrowthHealsWhatItAdds) {
    struct SCase {
        int id;
        bool group;
        int wounds;
        int maxRise;
        int meleeRise;
    } cases[] = {{6, false, 0, 4, 1}, {6, false, 7, 4, 1}, {212, true, 0, 2, 0}, {212, true, 5, 2, 0}};
    int x = 3;
    for (const SCase& c : cases) {
        CGroup* g = w.PlaceRecruits(0, {x++, 3}, 2);
        YDCreature* m = g->GetFirstMinion();
        Wound(m, c.wounds);
        const int max = m->GetMaxHitPoints();
        const int hp = m->GetHitPoints();
        const int melee = m->GetMeleeDamage();
        ASSERT_TRUE(c.group ? OnGroup(c.id, g) : OnMinion(c.id, m));
        EXPECT_EQ(m->GetMaxHitPoints(), max + c.maxRise) << c.id;
        EXPECT_EQ(m->GetHitPoints(), hp + c.maxRise) << c.id;
        EXPECT_EQ(m->GetMeleeDamage(), melee + c.meleeRise) << c.id;
    }
}

// Healing Balm adds to natural healing; Regenerate heals fully at every turn start.
TEST_F(BodyCards, HealingBalmAndRegenerate) {
    CGroup* g = w.PlaceRecruits(0, {4, 4}, 2);
    YDCreature* balm = g->GetFirstMinion();
    YDCreature* regen = balm->GetNext();
    const int natural = NaturalHealing(balm);
    ASSERT_TRUE(OnMinion(CardId("Healing Balm"), balm));
    EXPECT_EQ(NaturalHealing(balm), natural + 1);
    EXPECT_EQ(NaturalHealing(regen), natural);
    ASSERT_TRUE(OnMinion(CardId("Regenerate"), regen));
    Wound(regen, 4);
    const int max = regen->GetMaxHitPoints();
    regen->RaiseEvent(ON_COMMENCE_PHASE);
    EXPECT_EQ(regen->GetHitPoints(), max);
}

// Summoned for the caster, with its axe helper's id on the card.
TEST_F(BodyCards, Minotaur) {
    CSquare* square = w.Square(6, 6);
    CSpell* card = CastSpellOnSquare(Make(312), square, nullptr, 0);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetHelperId(), 4142);
    ASSERT_NE(square->GetGroup(), nullptr);
    EXPECT_EQ(square->GetGroup()->GetOwner(), w.Red());
    EXPECT_EQ(square->GetGroup()->GetSize(), 1);
    // The axe: only on a swordsman, +1 melee.
    CGroup* g = w.PlaceGroup(1, {4, 4}, {Swordsman(), Archer()});
    YDCreature* swordsman = g->GetFirstMinion();
    const int melee = swordsman->GetMeleeDamage();
    ASSERT_TRUE(OnMinion(HelperId("Minotaur's Axe"), swordsman));
    EXPECT_EQ(swordsman->GetMeleeDamage(), melee + 1);
    EXPECT_EQ(OnMinion(HelperId("Minotaur's Axe"), swordsman->GetNext()), nullptr);
}

// Climbing for the whole group, flight for the shaman's group while the shaman's card lasts.
TEST_F(BodyCards, WalksOfTheGroup) {
    CGroup* climbers = w.PlaceRecruits(0, {3, 5}, 3);
    ASSERT_TRUE(OnGroup(CardId("Mountain Climb"), climbers));
    for (YDCreature* m : Minions(climbers))
        EXPECT_TRUE(m->QueryFlag(4));

    CGroup* flock = w.PlaceRecruits(0, {6, 5}, 3);
    std::vector<YDCreature*> m = Minions(flock);
    EXPECT_FALSE(m[2]->QueryFlag(32));
    CSpell* shaman = OnMinion(CardId("Shaman's Walk"), m[0]);
    ASSERT_TRUE(shaman);
    for (YDCreature* x : m)
        EXPECT_TRUE(x->QueryFlag(32));
    shaman->Dispel();
    for (YDCreature* x : m)
        EXPECT_FALSE(x->QueryFlag(32));
}

// A recruit at the first run-out (three turn starts), then at every second one; a swordsman below four,
// else an archer; nothing for a full group.
TEST_F(BodyCards, NomadicTribe) {
    struct SCase {
        int size;
        int classCode;          // of the first recruit added, 0 for none
        std::vector<int> sizes; // after turn starts 1 to 5
    } cases[] = {
        {3, kClassSwordsman, {3, 3, 4, 4, 5}}, {4, kClassArcher, {4, 4, 5, 5, 6}}, {8, 0, {8, 8, 8, 8, 8}}};
    int x = 3;
    for (const SCase& c : cases) {
        CGroup* g = w.PlaceRecruits(0, {x, 6}, c.size);
        x += 2;
        ASSERT_TRUE(OnGroup(CardId("Nomadic Tribe"), g));
        std::vector<int> sizes;
        for (int turn = 0; turn < 5; ++turn) {
            Commence();
            sizes.push_back(g->GetSize());
        }
        EXPECT_EQ(sizes, c.sizes) << c.size;
        if (c.classCode != 0) {
            EXPECT_EQ(g->GetMinionAt(c.size)->GetMinionType() << 12, c.classCode);
            EXPECT_EQ(g->GetMinionAt(c.size)->GetHouse(), 1);
        }
    }
}

// Minion card enchantments of the recruit go; group spells and helpers stay.
TEST_F(BodyCards, RitualCleansing) {
    CGroup* g = w.PlaceRecruits(0, {4, 4}, 2);
    YDCreature* m = g->GetFirstMinion();
    ASSERT_TRUE(OnMinion(CardId("Strength of Body"), m));
    ASSERT_TRUE(OnMinion(CardId("Healing Balm"), m));
    ASSERT_TRUE(OnGroup(CardId("Mountain Climb"), g));
    ASSERT_NE(CastTestHelper(m, 4950, nullptr), nullptr);
    ASSERT_TRUE(OnMinion(CardId("Ritual Cleansing"), m));
    EXPECT_EQ(m->FindSpell(CardId("Strength of Body")), nullptr);
    EXPECT_EQ(m->FindSpell(CardId("Healing Balm")), nullptr);
    EXPECT_NE(m->FindSpell(CardId("Mountain Climb")), nullptr);
    EXPECT_NE(m->FindSpell(4950), nullptr);
}

// Only a swordsman: its melee rises by 1.
TEST_F(BodyCards, StrengthOfBody) {
    CGroup* g = w.PlaceGroup(0, {4, 4}, {Swordsman(), Archer()});
    YDCreature* swordsman = g->GetFirstMinion();
    const int melee = swordsman->GetMeleeDamage();
    ASSERT_TRUE(OnMinion(CardId("Strength of Body"), swordsman));
    EXPECT_EQ(swordsman->GetMeleeDamage(), melee + 1);
    EXPECT_EQ(OnMinion(CardId("Strength of Body"), swordsman->GetNext()), nullptr);
}

// The giant's helper hits one living enemy for 5 at each combat start, after its sound and card.
TEST_F(BodyCards, GiantStrikesAtCombatStart) {
    CGroup* giant = w.PlaceGroup(0, {5, 5}, {Monster(3, 16)});
    CGroup* enemy = w.PlaceRecruits(1, {5, 6}, 3);
    ASSERT_TRUE(OnMinion(HelperId("Giant's Stride"), giant->GetFirstMinion()));
    EXPECT_TRUE(giant->GetFirstMinion()->QueryFlag(4));
    giant->SetEnemy(enemy);
    enemy->SetEnemy(giant);
    int before = 0;
    for (YDCreature* m : Minions(enemy))
        before += m->GetHitPoints();
    w.Presenter().ClearCalls();
    giant->GetFirstMinion()->RaiseEvent(ON_BEGIN_COMBAT);
    int after = 0;
    for (YDCreature* m : Minions(enemy))
        after += m->IsAlive() ? m->GetHitPoints() : 0;
    EXPECT_EQ(before - after, 5);
    EXPECT_EQ(w.Presenter().ValuesOf("PlayGameSound"), (std::vector<std::vector<int>>{{26}}));
    EXPECT_EQ(w.Presenter().Count("ShowSpellCard"), 1);
}

// Unseen by the other players for five turns.
TEST_F(BodyCards, XiasWalk) {
    CGroup* g = w.PlaceRecruits(0, {4, 4}, 2);
    YDCreature* walker = g->GetFirstMinion();
    ASSERT_TRUE(OnMinion(CardId("Xia's Walk"), walker));
    EXPECT_TRUE(walker->IsVisibleTo(w.Red()));
    EXPECT_FALSE(walker->IsVisibleTo(w.Blue()));
    EXPECT_FALSE(walker->IsVisibleTo(w.Neutral()));
    EXPECT_TRUE(walker->GetNext()->IsVisibleTo(w.Blue()));
    Commence(4);
    EXPECT_FALSE(walker->IsVisibleTo(w.Blue()));
    Commence();
    EXPECT_TRUE(walker->IsVisibleTo(w.Blue()));
}

// Recruits become wolves for their owner, whoever cast it; the wolves take over the ordered move; when the
// wolves' group spell goes, the living wolves that still carry their helper come back as their recruits with
// their wounds.
TEST_F(BodyCards, LycanthropyRoundTrip) {
    CInternalErrorCounter errors;
    CSquare* square = w.Square(5, 5);
    CGroup* recruits = w.PlaceGroup(0, {5, 5}, {Swordsman(), Swordsman(), Archer(4)});
    recruits->GetGroupMove()->SetToSquare(w.Square(5, 6));
    const std::vector<YDCreature*> before = Minions(recruits);
    ASSERT_TRUE(CastSpellOnGroup(Make(314, w.Blue()), recruits, nullptr, 0));
    for (YDCreature* m : before)
        EXPECT_FALSE(m->IsAlive());
    CGroup* wolves = square->GetGroup();
    ASSERT_NE(wolves, nullptr);
    ASSERT_NE(wolves, recruits);
    EXPECT_EQ(wolves->GetOwner(), w.Red());
    const std::vector<YDCreature*> pack = Minions(wolves);
    ASSERT_EQ(pack.size(), 3u);
    for (YDCreature* wolf : pack) {
        EXPECT_EQ(wolf->GetMinionType(), 4);
        ASSERT_NE(wolf->FindSpell(HelperId("Wolf")), nullptr);
        EXPECT_EQ(wolf->FindSpell(HelperId("Wolf"))->GetController(), w.Blue());
        ASSERT_NE(wolf->FindSpell(HelperId("Wolf Pack")), nullptr);
        EXPECT_EQ(wolf->FindSpell(HelperId("Wolf Pack"))->GetController(), w.Blue());
    }
    ASSERT_NE(wolves->PeekGroupMove(), nullptr);
    EXPECT_EQ(wolves->PeekGroupMove()->GetToSquare(), w.Square(5, 6));

    // The first wolf (a swordsman) takes 3 wounds, the second dies, the third (the archer) is whole.
    pack[0]->Ding(nullptr, nullptr, 3, 12);
    pack[1]->Kick(nullptr, nullptr, 4);
    pack[2]->FindSpell(HelperId("Wolf Pack"))->Dispel();
    for (YDCreature* wolf : pack)
        EXPECT_FALSE(wolf->IsAlive());
    CGroup* back = square->GetGroup();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetOwner(), w.Red());
    const std::vector<YDCreature*> restored = Minions(back);
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[0]->GetMinionType(), 1);
    EXPECT_EQ(restored[0]->GetWounds(), 3);
    EXPECT_EQ(restored[1]->GetMinionType(), 2);
    EXPECT_EQ(restored[1]->GetWounds(), 0);
    EXPECT_EQ(errors.Count(), 0);
}

// The recruits' ordered move becomes the wolves' order: in their controller's move list, in the journal.
TEST(BodyCardMoves, LycanthropyWolvesTakeOverTheOrderedMove) {
    struct SCase {
        const char* name;
        bool ordered;
        std::vector<std::string> journal;
    } cases[] = {
        {"ordered", true, {":kernel MOVE :<05, 05> to <05, 06>.", ":kernel MOVE :<05, 05> to <05, 06>."}},
        // Standing still: the journal says so, and no order is added.
        {"standing", false, {":kernel MOVE :<05, 05> to <05, 05>."}},
    };
    for (const SCase& c : cases) {
        SGameSpellsScope scope;
        CTestWorld world;
        orbtest::LogCapture log(kLogInfo);
        CGroup* recruits = world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer(4)});
        world.PlaceRecruits(0, {2, 2}, 1);
        if (c.ordered)
            MoveGroupTo(recruits, world.Square(5, 6));
        CSpell* card = CreateSpellOrHelper(CardId("Lycanthropy"), world.Blue());
        ASSERT_NE(card, nullptr);
        card->SetGame(&world.Game());
        ASSERT_TRUE(CastSpellOnGroup(card, recruits, nullptr, 0)) << c.name;
        CGroup* wolves = world.Square(5, 5)->GetGroup();
        ASSERT_NE(wolves, nullptr) << c.name;
        ASSERT_NE(wolves, recruits) << c.name;
        std::vector<CGroup*> orders;
        for (YDNode<CGroup>* n = world.Red()->GetMoveOrders(); n; n = n->GetNext())
            if (n->GetValue())
                orders.push_back(n->GetValue());
        EXPECT_EQ(orders, c.ordered ? std::vector<CGroup*>{wolves} : std::vector<CGroup*>{}) << c.name;
        ASSERT_NE(wolves->PeekGroupMove(), nullptr) << c.name;
        EXPECT_EQ(wolves->PeekGroupMove()->GetToSquare(),
                  world.Square(c.ordered ? CPoint(5, 6) : CPoint(5, 5)))
            << c.name;
        std::vector<std::string> moves;
        for (const std::string& line : log.Bodies())
            if (line.rfind(":kernel MOVE", 0) == 0)
                moves.push_back(line);
        EXPECT_EQ(moves, c.journal) << c.name;
    }
}

TEST_F(BodyCards, LycanthropyLeavesWhatItCannotTurnBack) {
    // A wolf without its helper stays a wolf's loss: it is not turned back.
    CGroup* recruits = w.PlaceRecruits(0, {4, 4}, 2);
    ASSERT_TRUE(OnGroup(CardId("Lycanthropy"), recruits));
    CGroup* wolves = w.Square(4, 4)->GetGroup();
    ASSERT_NE(wolves, nullptr);
    const std::vector<YDCreature*> pack = Minions(wolves);
    ASSERT_EQ(pack.size(), 2u);
    pack[0]->FindSpell(HelperId("Wolf"))->Dispel();
    pack[1]->FindSpell(HelperId("Wolf Pack"))->Dispel();
    ASSERT_NE(w.Square(4, 4)->GetGroup(), nullptr);
    EXPECT_EQ(w.Square(4, 4)->GetGroup()->GetSize(), 1);

    // Not on a group in a structure.
    w.BuildStructure(0, {6, 6}, kStructureKeep, 1);
    CGroup* inside = w.PlaceRecruits(0, {6, 6}, 2);
    EXPECT_EQ(OnGroup(CardId("Lycanthropy"), inside), nullptr);
    EXPECT_EQ(inside->GetSize(), 2);
}

} // namespace

namespace {

// Only on the caster's own or an uncontrolled group; every card enchantment of a minion or group goes, and
// spells that are no cards stay.
TEST_F(BodyCards, CircleOfWisdom) {
    CGroup* blue = w.PlaceRecruits(1, {7, 7}, 2);
    EXPECT_EQ(OnGroup(CardId("Circle of Wisdom"), blue), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(blue, CardId("Circle of Wisdom")), 0);

    CGroup* g = w.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
    YDCreature* sword = g->GetFirstMinion();
    YDCreature* archer = sword->GetNext();
    ASSERT_TRUE(OnGroup(CardId("Fortitude"), g));        // a group card, a copy on each minion
    ASSERT_TRUE(OnMinion(CardId("Xia's Walk"), archer)); // a minion conjuration
    ASSERT_TRUE(OnMinion(4121, sword));                  // a helper, no card
    const int fortified = archer->GetMaxHitPoints();
    ASSERT_TRUE(OnGroup(CardId("Circle of Wisdom"), g));
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Fortitude")), 0);
    EXPECT_EQ(archer->FindSpell(CardId("Xia's Walk")), nullptr);
    EXPECT_NE(sword->FindSpell(4121), nullptr);
    EXPECT_EQ(archer->GetMaxHitPoints(), fortified - 2);
}

// The Giant may come down only where a Mountain is the square itself or one of its neighbours.
TEST_F(BodyCards, GiantNeedsAMountainNearby) {
    struct SCase {
        CPoint mountain; // (-1, -1): none
        CPoint candidate;
        int code;
    };
    const SCase cases[] = {
        {{5, 5}, {5, 5}, 5},   {{6, 6}, {5, 5}, 5}, {{4, 5}, {5, 5}, 5}, {{7, 5}, {5, 5}, 4},
        {{-1, -1}, {5, 5}, 4}, {{5, 1}, {4, 0}, 5}, {{6, 0}, {4, 0}, 4},
    };
    for (const SCase& c : cases) {
        SCardWorld cw;
        if (c.mountain.x >= 0) {
            ASSERT_TRUE(SetSquareTerrain(cw.world.Square(c.mountain), kTerrainMountain, cw.world.Neutral(), 0,
                                         false));
        }
        TCountedRef<CSpell> giant(cw.Card(CardId("Giant")));
        giant->SetGame(&cw.world.Game());
        EXPECT_EQ(giant->CheckRequirementOn(cw.world.Square(c.candidate)), c.code)
            << c.mountain.x << "," << c.mountain.y << " for " << c.candidate.x << "," << c.candidate.y;
        EXPECT_EQ(giant->CheckRequirementOn(nullptr), kWalkNeutral);
    }
}

// It summons one climbing giant with its helper, speaks on its own side only, and stays unbound.
TEST_F(BodyCards, GiantIsSummonedAndSpeaks) {
    for (const bool redIsLocal : {true, false}) {
        SGameSpellsScope scope;
        CTestWorld world(redIsLocal);
        ASSERT_TRUE(SetSquareTerrain(world.Square(6, 5), kTerrainMountain, world.Neutral(), 0, false));
        CSpell* card = CreateSpellById(CardId("Giant"), world.Red());
        card->SetGame(&world.Game());
        ASSERT_TRUE(CastSpellOnSquare(card, world.Square(5, 5), nullptr, 0));
        CGroup* g = world.Square(5, 5)->GetGroup();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetSize(), 1);
        EXPECT_EQ(g->GetOwner(), world.Red());
        EXPECT_NE(g->GetFirstMinion()->FindSpell(HelperId("Giant's Stride")), nullptr);
        EXPECT_TRUE(g->GetFirstMinion()->QueryFlag(4));
        EXPECT_EQ(card->GetGroup(), nullptr);
        EXPECT_EQ(world.Presenter().Texts(),
                  std::vector<std::string>{redIsLocal ? "I grind him to dust!" : "I grind you to dust!"});
        EXPECT_EQ(world.Presenter().ValuesOf("ShowSpeech"), (std::vector<std::vector<int>>{{2, 20}}));
    }
}

// Swimmers that heal one more on Water and take one damage a turn anywhere else.
TEST_F(BodyCards, NereidsCurse) {
    CGroup* g = w.PlaceRecruits(0, {5, 5}, 2);
    ASSERT_TRUE(OnGroup(CardId("Nereid's Curse"), g));
    for (YDCreature* m : Minions(g))
        EXPECT_TRUE(m->QueryFlag(2));
    // Swimmers survive the square turning to Water.
    ASSERT_TRUE(SetSquareTerrain(w.Square(5, 5), kTerrainWater, w.Neutral(), 0, false));
    for (YDCreature* m : Minions(g)) {
        ASSERT_TRUE(m->IsAlive());
        Wound(m, 2);
        EXPECT_EQ(NaturalHealing(m), 1);
    }
    Commence();
    EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{2, 2}));
    ASSERT_TRUE(SetSquareTerrain(w.Square(5, 5), kTerrainPlains, w.Neutral(), 0, false));
    for (YDCreature* m : Minions(g))
        EXPECT_EQ(NaturalHealing(m), 0);
    Commence();
    EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{3, 3}));
}

// The minotaur's death arms a recruit killer's first swordsman that has no axe yet.
TEST_F(BodyCards, MinotaursDeathArmsItsKiller) {
    struct SCase {
        std::vector<SMinionSpec> enemy;
        int killer;            // index in the enemy group, -1: none
        int armedBefore;       // swordsmen (from the front) that carry the axe already
        std::vector<int> axes; // carriers of the axe afterwards, per enemy minion
    };
    const SCase cases[] = {
        {{Monster(2, 8), Swordsman()}, 0, 0, {0, 0}},
        {{Archer(), Swordsman(), Swordsman()}, 0, 0, {0, 1, 0}},
        {{Archer(), Swordsman(), Swordsman()}, 0, 1, {0, 1, 1}},
        {{Archer(), Swordsman(), Swordsman()}, 0, 2, {0, 1, 1}},
        {{Swordsman(), Archer()}, -1, 0, {1, 0}}, // no killer: the enemy's first minion counts
    };
    for (const SCase& c : cases) {
        SGameSpellsScope scope;
        CTestWorld world;
        CSpell* card = CreateSpellById(CardId("Minotaur"), world.Red());
        card->SetGame(&world.Game());
        ASSERT_TRUE(CastSpellOnSquare(card, world.Square(5, 5), nullptr, 0));
        CGroup* minotaurs = world.Square(5, 5)->GetGroup();
        ASSERT_NE(minotaurs, nullptr);
        YDCreature* minotaur = minotaurs->GetFirstMinion();
        ASSERT_NE(minotaur->FindSpell(HelperId("Minotaur's Hide")), nullptr);
        CGroup* enemy = world.PlaceGroup(1, {5, 6}, {c.enemy.front()});
        for (size_t i = 1; i < c.enemy.size(); ++i)
            world.AddMinion(enemy, c.enemy[i]);
        int armed = 0;
        for (YDCreature* m = enemy->GetFirstMinion(); m && armed < c.armedBefore; m = m->GetNext())
            if (MinionIsKind(m, kAllHousesMask, kClassSwordsman)) {
                CSpell* axe = CreateHelperById(HelperId("Minotaur's Axe"), world.Blue());
                axe->SetGame(&world.Game());
                ASSERT_TRUE(CastSpellOnMinion(axe, m, nullptr, 0));
                ++armed;
            }
        minotaurs->SetEnemy(enemy);
        enemy->SetEnemy(minotaurs);
        minotaur->Kick(c.killer < 0 ? nullptr : enemy->GetMinionAt(c.killer), nullptr, 3);
        ASSERT_TRUE(minotaur->IsDead());
        std::vector<int> axes;
        for (YDCreature* m = enemy->GetFirstMinion(); m; m = m->GetNext())
            axes.push_back(SCardWorld::SpellsOf(m, HelperId("Minotaur's Axe")));
        EXPECT_EQ(axes, c.axes) << c.killer << " " << c.armedBefore;
    }
}

} // namespace
