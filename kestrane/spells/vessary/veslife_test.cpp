// The life cards of the second set on the test world: one scenario each, with the edges that can go wrong.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/prehelper_classes.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"

namespace {

// The bard's cries the presenter was asked to play (23 to 25), in order; the blows' own sounds left out.
std::vector<int> BardCries(SCardWorld& w) {
    std::vector<int> out;
    for (const auto& values : w.world.Presenter().ValuesOf("PlayGameSound"))
        if (values.at(0) >= 23 && values.at(0) <= 25)
            out.push_back(values.at(0));
    return out;
}

// Only on a group in a forest: a trained Life archer carrying the hero helper joins it, and the edge passes
// at once to Lienna's player and stays there whatever the kernel proposes, until she dies. Cast once, the
// card is refused to both players, its name given.
TEST(VesLifeCards, LiennaTakesTheEdgeAndKeepsItWhileSheLives) {
    SCardWorld w; // red's client: blue's edge is the one red does not hold
    w.world.Kernel().SetEdgePlayer(w.world.Red());
    CGroup* onPlains = w.world.PlaceRecruits(1, {3, 3}, 1);
    EXPECT_EQ(w.OnGroup(CardId("Lienna"), onPlains, 1), nullptr);
    EXPECT_EQ(onPlains->GetSize(), 1);
    EXPECT_TRUE(w.world.Kernel().LocalHasEdge());

    ASSERT_TRUE(SetSquareTerrain(w.world.Square(5, 5), kTerrainForest, w.world.Neutral(), 0, false));
    CGroup* g = w.world.PlaceRecruits(1, {5, 5}, 2);
    ASSERT_NE(w.OnGroup(CardId("Lienna"), g, 1), nullptr);
    ASSERT_EQ(g->GetSize(), 3);
    YDCreature* hero = NewestMinion(g);
    EXPECT_EQ(hero->GetHouse(), 8);
    EXPECT_EQ(GetMinionClassCode(hero), kClassArcher);
    EXPECT_EQ(hero->GetTrainingState(), 3);
    EXPECT_EQ(SCardWorld::SpellsOf(hero, HelperId("Lienna")), 1);
    EXPECT_EQ(RecruitTileFrom(hero, "nations\\life\\"), "nations\\heroes\\440\\");
    EXPECT_FALSE(w.world.Kernel().LocalHasEdge());
    for (CPlayer* proposed : {w.world.Red(), w.world.Neutral(), static_cast<CPlayer*>(nullptr)}) {
        w.world.Kernel().SetEdgePlayer(proposed);
        EXPECT_FALSE(w.world.Kernel().LocalHasEdge());
    }

    for (int player : {0, 1}) {
        SCOPED_TRACE(player);
        CGroup* other = w.world.PlaceRecruits(player, {player ? 7 : 3, 7}, 1);
        ASSERT_TRUE(SetSquareTerrain(other->GetSquare(), kTerrainForest, w.world.Neutral(), 0, false));
        TCountedRef<CSpell> again(w.Card(CardId("Lienna"), player));
        again->SetGame(&w.world.Game());
        SCastVerdict verdict;
        EXPECT_FALSE(other->IC(again.Get(), 0, &verdict));
        EXPECT_EQ(verdict.text, "Lienna");
    }

    hero->Kick(nullptr, nullptr, 3);
    w.world.Kernel().SetEdgePlayer(w.world.Red());
    EXPECT_TRUE(w.world.Kernel().LocalHasEdge());
}

// A Life swordsman joins the group; he deals nothing, has two more armour, and every minion of his group
// strikes one harder while he plays.
TEST(VesLifeCards, BardJoinsTheGroupAndSingsItIntoBetterBlows) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
    const auto before = SCardWorld::Minions(g);
    std::vector<int> melee;
    for (YDCreature* m : before)
        melee.push_back(m->GetMeleeDamage());
    ASSERT_NE(w.OnGroup(CardId("Bard"), g), nullptr);
    const auto after = SCardWorld::Minions(g);
    ASSERT_EQ(after.size(), 3u);
    YDCreature* bard = after.back();
    EXPECT_EQ(bard->GetHouse(), 8);
    EXPECT_EQ(GetMinionClassCode(bard), kClassSwordsman);
    ASSERT_NE(bard->FindSpell(HelperId("Bard's Harp")), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Bard's Song")), 3);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i]->GetMeleeDamage(), melee[i] + 1) << i;
    YDCreature* plain =
        CreateRecruit(w.world.Game(), w.world.Blue(), w.world.Square(8, 8), 1, 8, nullptr, -1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(bard->GetArmor(), plain->GetArmor() + 2);
    EXPECT_LE(bard->GetMeleeDamage(), 0);
    EXPECT_LE(bard->GetMissileDamage(), 0);

    // The bard leaves the game: the songs go with him.
    bard->Kick(nullptr, nullptr, 3);
    EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Bard's Song")), 0);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i]->GetMeleeDamage(), melee[i]) << i;
}

// The bard's cry tells how he was before the blow: green from five eighths of his hit points up, yellow
// from two fifths, red below; a blow without a striker makes no sound.
TEST(VesLifeCards, BardCriesByHisWoundsBeforeTheBlow) {
    struct SCase {
        const char* name;
        int threshold; // the fewest hit points whose 64ths of the maximum reach it
        bool below;    // one hit point fewer
        int blow;      // 0: the maximum, a killing blow
        bool striker;
        std::vector<int> sounds;
    } cases[] = {
        {"unhurt", 64, false, 1, true, {23}},
        {"green at the edge", 40, false, 1, true, {23}},
        {"yellow just below", 40, true, 1, true, {24}},
        {"yellow at the edge", 25, false, 1, true, {24}},
        {"red just below", 25, true, 1, true, {25}},
        {"killed unhurt by one blow", 64, false, 0, true, {23}},
        {"no striker", 64, false, 1, false, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 1);
        CGroup* enemy = w.world.PlaceRecruits(1, {6, 5}, 1);
        ASSERT_NE(w.OnGroup(CardId("Bard"), g), nullptr);
        YDCreature* bard = SCardWorld::Minions(g).back();
        const int max = bard->GetMaxHitPoints();
        ASSERT_GE(max, 3);
        int hp = 1;
        while (hp * 64 / max < c.threshold)
            ++hp;
        hp -= c.below ? 1 : 0;
        if (hp < max)
            bard->TakeDamage_(nullptr, max - hp, 9);
        ASSERT_EQ(bard->GetHitPoints(), hp);
        w.world.Presenter().ClearCalls();
        bard->TakeDamage_(c.striker ? enemy->GetFirstMinion() : nullptr, c.blow ? c.blow : max, 9);
        EXPECT_EQ(BardCries(w), c.sounds);
    }
}

struct SIncarnateCase {
    const char* name;
    int minionOwner; // whose minion the card sits on (the recruit goes to that player)
    int keepOwner;   // -2: no keep
    int groupInKeep; // -1: none, else its owner
    bool recruited;
};

// The minion dies: the card is shown where it fell, and one of its house and kind is recruited in its
// controller's keep, alone or with that player's group there; never with another player's group.
TEST(VesLifeCards, IncarnateRecruitsTheFallenInItsControllersKeep) {
    const SIncarnateCase cases[] = {
        {"empty keep", 0, 0, -1, true},
        {"own group in the keep", 0, 0, 0, true},
        {"enemy group in the keep", 0, 0, 1, false},
        {"no keep", 0, -2, -1, false},
        {"cast on the opponent's minion", 1, 1, -1, true},
    };
    for (const SIncarnateCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        w.world.Kernel().SetTurn(1);
        if (c.keepOwner != -2)
            w.world.BuildStructure(c.keepOwner, {2, 2}, kStructureKeep);
        CGroup* inKeep = c.groupInKeep >= 0 ? w.world.PlaceRecruits(c.groupInKeep, {2, 2}, 2) : nullptr;
        CGroup* g = w.world.PlaceGroup(c.minionOwner, {6, 6}, {Archer(2), Swordsman()});
        YDCreature* fallen = g->GetFirstMinion();
        ASSERT_NE(w.OnMinion(CardId("Incarnate"), fallen), nullptr);
        w.world.Presenter().ClearCalls();
        fallen->Kick(nullptr, nullptr, 3);
        CGroup* there = w.world.Square(2, 2)->GetGroup();
        const int before = inKeep ? 2 : 0;
        if (!c.recruited) {
            EXPECT_EQ(there, inKeep);
            EXPECT_EQ(there ? there->GetSize() : 0, before);
            continue;
        }
        ASSERT_NE(there, nullptr);
        if (inKeep) {
            EXPECT_EQ(there, inKeep);
        }
        EXPECT_EQ(there->GetController(), w.world.Player(c.minionOwner));
        ASSERT_EQ(there->GetSize(), before + 1);
        YDCreature* made = SCardWorld::Minions(there).back();
        EXPECT_EQ(made->GetHouse(), 2);
        EXPECT_EQ(GetMinionClassCode(made), kClassArcher);
        // Where it fell, then at the keep.
        EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 2);
    }
}

// One spell that recruits twice in a turn shows its card at the keep only the first time.
TEST(VesLifeCards, IncarnateShowsItsCardAtTheKeepOnceATurn) {
    SCardWorld w;
    w.world.Kernel().SetTurn(1);
    w.world.BuildStructure(0, {2, 2}, kStructureKeep);
    CGroup* g = w.world.PlaceRecruits(0, {6, 6}, 1);
    TCountedRef<CSpell> incarnate(w.OnMinion(CardId("Incarnate"), g->GetFirstMinion()));
    ASSERT_TRUE(incarnate);
    w.world.Presenter().ClearCalls();
    incarnate->OnOwnDies(nullptr);
    incarnate->OnOwnDies(nullptr);
    EXPECT_EQ(w.world.Square(2, 2)->GetGroup()->GetSize(), 2);
    EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 3); // twice where it stands, once at the keep
    w.world.Kernel().SetTurn(w.world.Kernel().GetTurn() + 1);
    incarnate->OnOwnDies(nullptr);
    EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 5);
}

// Bound for three turns: plains to plains, never plains to forest; then the card is shown and the bond ends.
TEST(VesLifeCards, TerrainBindKeepsTheGroupOnItsTerrainForThreeTurns) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(1, {5, 5}, 2);
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(5, 6), kTerrainForest, w.world.Neutral(), 0, false));
    CSquare* from = w.world.Square(5, 5);
    ASSERT_TRUE(g->CanStep(from, w.world.Square(5, 6)));
    TCountedRef<CSpell> bind(w.OnGroup(CardId("Terrain Bind"), g));
    ASSERT_TRUE(bind);
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_TRUE(g->CanStep(from, w.world.Square(6, 5)));
        EXPECT_FALSE(g->CanStep(from, w.world.Square(5, 6)));
        w.world.Presenter().ClearCalls();
        g->RaiseEvent(ON_COMMENCE_PHASE);
    }
    EXPECT_TRUE(bind->IsDispelled());
    EXPECT_GE(w.world.Presenter().Count("ShowSpellCard"), 1);
    EXPECT_TRUE(g->CanStep(from, w.world.Square(5, 6)));
}

// Only on water; the undine swims, cannot move, and dies at the first phase that finds its square dry.
TEST(VesLifeCards, UndineLivesOnlyOnWater) {
    SCardWorld w;
    EXPECT_EQ(w.OnSquare(CardId("Undine"), {5, 5}), nullptr);
    EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);

    struct SPhase {
        const char* name;
        int event;
    } phases[] = {{"turn start", ON_COMMENCE_PHASE},
                  {"movement phase", ON_PRE_MOVE_PHASE},
                  {"combat phase", ON_PRE_COMBAT_PHASE}};
    for (const SPhase& p : phases) {
        SCOPED_TRACE(p.name);
        SCardWorld u;
        ASSERT_TRUE(SetSquareTerrain(u.world.Square(5, 5), kTerrainWater, u.world.Neutral(), 0, false));
        ASSERT_NE(u.OnSquare(CardId("Undine"), {5, 5}), nullptr);
        CGroup* g = u.world.Square(5, 5)->GetGroup();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->GetSize(), 1);
        YDCreature* undine = g->GetFirstMinion();
        EXPECT_NE(undine->FindSpell(HelperId("Undine's Tide")), nullptr);
        EXPECT_NE(undine->FindSpell(HCantMove::kId), nullptr);
        EXPECT_FALSE(g->CanStep(u.world.Square(5, 5), u.world.Square(5, 6)));
        g->RaiseEvent(p.event); // still water: nothing happens
        EXPECT_TRUE(undine->IsAlive());
        ASSERT_TRUE(SetSquareTerrain(u.world.Square(5, 5), kTerrainPlains, u.world.Neutral(), 0, false));
        g->RaiseEvent(p.event);
        EXPECT_FALSE(undine->IsAlive());
    }
}

} // namespace
