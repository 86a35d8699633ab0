// The unmaking cards of the second set on the test world, and two-kernel games of the ones that draw.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/state_digest.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "platform/loop/presenter.h"

namespace {

void RaiseOnPlayers(SCardWorld& w, int event) {
    for (int i = 0; i < 3; ++i)
        w.world.Player(i)->RaiseEvent(event);
}

// Every group beside the hero, friend or foe, is sent wandering at the movement phase; her own group and a
// group two squares away are not.
TEST(VesUnmakingCards, FingleScattersTheGroupsBesideHim) {
    SCardWorld w;
    CGroup* own = w.world.PlaceRecruits(0, {5, 5}, 1);
    ASSERT_NE(w.OnGroup(CardId("Fingle"), own), nullptr);
    YDCreature* hero = NewestMinion(own);
    EXPECT_EQ(hero->GetHouse(), kHouseUnmakingBit);
    EXPECT_EQ(GetMinionClassCode(hero), kClassSwordsman);
    EXPECT_EQ(RecruitTileFrom(hero, "nations\\unmaking\\"), "nations\\heroes\\427\\");
    for (int player : {0, 1}) {
        SCOPED_TRACE(player);
        CGroup* other = w.world.PlaceRecruits(player, {player ? 7 : 3, 7}, 1);
        TCountedRef<CSpell> again(w.Card(CardId("Fingle"), player));
        again->SetGame(&w.world.Game());
        SCastVerdict verdict;
        EXPECT_FALSE(other->IC(again.Get(), 0, &verdict));
        EXPECT_EQ(verdict.text, "Fingle");
    }
    CGroup* friendly = w.world.PlaceRecruits(0, {6, 6}, 1);
    CGroup* enemy = w.world.PlaceRecruits(1, {5, 4}, 1);
    CGroup* far = w.world.PlaceRecruits(1, {7, 5}, 1);
    ASSERT_EQ(w.world.Red()->GetOrders().CountMoves(), 0);
    ASSERT_EQ(w.world.Blue()->GetOrders().CountMoves(), 0);
    own->RaiseEvent(ON_PRE_MOVE_PHASE);
    // One order for the friendly group (none for the hero's own), one for the enemy beside him (none for
    // the one further off).
    EXPECT_EQ(w.world.Red()->GetOrders().CountMoves(), 1);
    EXPECT_EQ(w.world.Blue()->GetOrders().CountMoves(), 1);
    EXPECT_NE(friendly->GetGroupMove()->GetToSquare(), w.world.Square(6, 6));
    EXPECT_NE(enemy->GetGroupMove()->GetToSquare(), w.world.Square(5, 4));
    EXPECT_EQ(far->GetGroupMove()->GetToSquare(), w.world.Square(7, 5));
}

// The square's terrain is redrawn at every turn start: never Void at the cast or at the first turn start;
// later every terrain of the table may come, Void included.
TEST(VesUnmakingCards, ChangingLandsNeverVoidAtFirst) {
    SCardWorld w;
    std::vector<CPoint> cells;
    for (int x = 2; x <= 9; ++x)
        for (int y = 3; y <= 8; ++y)
            if (w.world.Square(x, y) && w.world.Square(x, y)->IsOnBoard())
                cells.push_back({x, y});
    ASSERT_GE(cells.size(), 30u);
    auto terrains = [&] {
        std::set<int> seen;
        for (CPoint cell : cells)
            seen.insert(w.world.Square(cell)->GetTerrainOverride());
        return seen;
    };
    for (CPoint cell : cells)
        ASSERT_NE(w.OnSquare(CardId("Changing Lands"), cell), nullptr);
    std::set<int> early = terrains();
    StartTurnOnWorld(w);
    const std::set<int> first = terrains();
    early.insert(first.begin(), first.end());
    EXPECT_EQ(early.count(kTerrainVoid), 0u);
    EXPECT_GE(early.size(), 6u);
    std::set<int> later;
    for (int turn = 0; turn < 4; ++turn) {
        StartTurnOnWorld(w);
        const std::set<int> seen = terrains();
        later.insert(seen.begin(), seen.end());
    }
    EXPECT_EQ(later.count(kTerrainVoid), 1u);
}

// The monster belongs to nobody; when it dies in a battle it hurls a Fireball at its killer, else at the
// first minion of the group it fought; without an enemy nothing is thrown.
TEST(VesUnmakingCards, FinglesFollyThrowsItsFireballAtTheKiller) {
    struct SCase {
        const char* name;
        bool enemy;
        bool killer;
    } cases[] = {
        {"killed in battle", true, true}, {"dies in battle", true, false}, {"no battle", false, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        ASSERT_NE(w.OnSquare(CardId("Fingle's Folly"), {5, 5}), nullptr);
        CGroup* folly = w.world.Square(5, 5)->GetGroup();
        ASSERT_NE(folly, nullptr);
        EXPECT_EQ(folly->GetController(), w.world.Neutral());
        EXPECT_EQ(folly->GetSize(), 1);
        YDCreature* monster = folly->GetFirstMinion();
        EXPECT_EQ(SCardWorld::SpellsOf(monster, HelperId("Fingle's Fireball")), 1);
        CGroup* enemy = w.world.PlaceGroup(0, {5, 6}, {Monster(1, 60), Monster(1, 60)});
        const std::vector<YDCreature*> foes = SCardWorld::Minions(enemy);
        if (c.enemy)
            SCardWorld::BeginCombat(folly, enemy);
        monster->Kick(c.killer ? foes[1] : nullptr, nullptr, 3);
        int wounded = 0;
        for (YDCreature* foe : foes)
            wounded += foe->GetHitPoints() < 60 ? 1 : 0;
        // The Fireball burns the whole group of the minion it is thrown at.
        EXPECT_EQ(wounded, c.enemy ? 2 : 0);
    }
}

// A jumping mountain crushes the group on the square it lands on, carries its own group there, leaves
// plains behind and lives on only as the new mountain's spell.
TEST(VesUnmakingCards, JumpingLandCrushesAndCarries) {
    SCardWorld w;
    EXPECT_EQ(w.OnSquare(CardId("Jumping Land"), {5, 5}), nullptr); // plains refuse it
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(5, 5), kTerrainMountain, w.world.Neutral(), 0, false));
    CGroup* carried = w.world.PlaceRecruits(0, {5, 5}, 2);
    std::vector<CGroup*> crowd;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0)
                crowd.push_back(w.world.PlaceRecruits(1, {5 + dx, 5 + dy}, 1));
    ASSERT_NE(w.OnSquare(CardId("Jumping Land"), {5, 5}), nullptr);
    bool jumped = false;
    for (int turn = 0; turn < 30 && !jumped; ++turn) {
        StartTurnOnWorld(w);
        RaiseOnPlayers(w, ON_PRE_COMBAT_PHASE);
        jumped = carried->GetSquare() != w.world.Square(5, 5);
    }
    ASSERT_TRUE(jumped);
    CSquare* landing = carried->GetSquare();
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ(landing->GetTerrainOverride(), kTerrainMountain);
    EXPECT_EQ(SCardWorld::SpellsOf(landing, CardId("Jumping Land")), 1);
    EXPECT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainPlains);
    EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(5, 5), CardId("Jumping Land")), 0);
    int crushed = 0;
    for (CGroup* g : crowd)
        crushed += g->GetFirstMinion() == nullptr || g->GetFirstMinion()->IsDead() ? 1 : 0;
    EXPECT_EQ(crushed, 1);
    EXPECT_EQ(carried->GetSize(), 2);
}

// A mountain that jumps into the Void lives on nowhere: its old square turns to plains and the group it
// carries meets the Void's effect, which walkers do not survive.
TEST(VesUnmakingCards, JumpingLandIntoTheVoidLeavesNoLandAndTheCarriedGroupFalls) {
    SCardWorld w;
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(5, 5), kTerrainMountain, w.world.Neutral(), 0, false));
    std::vector<CSquare*> around;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0) {
                around.push_back(w.world.Square(5 + dx, 5 + dy));
                ASSERT_TRUE(SetSquareTerrain(around.back(), kTerrainVoid, w.world.Neutral(), 0, false));
            }
    w.world.PlaceRecruits(0, {5, 5}, 2);
    ASSERT_NE(w.OnSquare(CardId("Jumping Land"), {5, 5}), nullptr);
    for (int turn = 0; turn < 30 && w.world.Square(5, 5)->GetTerrainOverride() == kTerrainMountain; ++turn) {
        StartTurnOnWorld(w);
        RaiseOnPlayers(w, ON_PRE_COMBAT_PHASE);
    }
    ASSERT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainPlains) << "it never jumped";
    EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
    EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(5, 5), CardId("Jumping Land")), 0);
    int living = 0;
    for (CSquare* square : around) {
        EXPECT_EQ(square->GetTerrainOverride(), kTerrainVoid);
        EXPECT_EQ(SCardWorld::SpellsOf(square, CardId("Jumping Land")), 0);
        if (CGroup* g = square->GetGroup())
            for (YDCreature* m : SCardWorld::Minions(g))
                living += m->IsDead() ? 0 : 1;
    }
    EXPECT_EQ(living, 0);
}

// A Jumping Land whose square is no longer a mountain goes at the next pre-combat phase.
TEST(VesUnmakingCards, JumpingLandEndsOffTheMountain) {
    SCardWorld w;
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(5, 5), kTerrainMountain, w.world.Neutral(), 0, false));
    TCountedRef<CSpell> land(w.OnSquare(CardId("Jumping Land"), {5, 5}));
    ASSERT_TRUE(land);
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(5, 5), kTerrainSwamp, w.world.Neutral(), 0, false));
    RaiseOnPlayers(w, ON_PRE_COMBAT_PHASE);
    EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(5, 5), CardId("Jumping Land")), 0);
    EXPECT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainSwamp);
}

// The wood covers the connected forest; a group standing in it loses its card enchantments at once, its
// summoning spells and card-less helpers stay; the wood ends with its last square, and its squares end
// with it.
TEST(VesUnmakingCards, LeechwoodStripsTheGroupsInIt) {
    const std::vector<CPoint> wood = {{5, 5}, {5, 6}, {6, 6}};
    for (const bool dispelMother : {true, false}) {
        SCOPED_TRACE(dispelMother ? "the card goes" : "the squares go");
        SCardWorld w;
        for (CPoint cell : wood)
            ASSERT_TRUE(SetSquareTerrain(w.world.Square(cell), kTerrainForest, w.world.Neutral(), 0, false));
        CGroup* g = w.world.PlaceGroup(1, {6, 6}, {Archer(), Swordsman()});
        YDCreature* archer = g->GetFirstMinion();
        ASSERT_NE(w.OnMinion(CardId("Karillian Arrows"), archer, 1), nullptr);
        EXPECT_EQ(w.OnSquare(CardId("Leechwood"), {7, 7}), nullptr); // not a forest
        TCountedRef<CSpell> card(w.OnSquare(CardId("Leechwood"), {5, 5}));
        ASSERT_TRUE(card);
        for (CPoint cell : wood)
            EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(cell), HelperId("Leechwood")), 1);
        EXPECT_EQ(SCardWorld::SpellsOf(archer, CardId("Karillian Arrows")), 0);
        EXPECT_FALSE(card->HasCard());
        // A new enchantment goes at the next turn start.
        ASSERT_NE(w.OnMinion(CardId("Karillian Arrows"), archer, 1), nullptr);
        StartTurnOnWorld(w);
        EXPECT_EQ(SCardWorld::SpellsOf(archer, CardId("Karillian Arrows")), 0);
        if (dispelMother) {
            card->Dispel();
            EXPECT_TRUE(card->IsDispelled());
        } else {
            for (CPoint cell : wood)
                if (CSpell* child = w.world.Square(cell)->FindSpell(HelperId("Leechwood")))
                    child->Dispel();
            EXPECT_TRUE(card->IsDispelled());
        }
        for (CPoint cell : wood)
            EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(cell), HelperId("Leechwood")), 0);
    }
}

// Two kernels with the drawing cards in play stay in step turn after turn, terrain included (the blue
// kernel keeps its board turned by half a turn).
TEST(VesUnmakingCards, DrawingCardsStayInStepOnBothKernels) {
    const std::vector<int> terrainOnly = {460, 419};
    const std::vector<int> all = {460, 419, 430, 427, 429, 428};
    struct SCase {
        const std::vector<int>* deck;
        uint32_t seed;
    } cases[] = {{&terrainOnly, 5}, {&terrainOnly, 23}, {&terrainOnly, 41}, {&all, 61}, {&all, 77}};
    RegisterLockstepCards();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.seed);
        SGameSpellsScope spells;
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CLockstepGame game(c.seed, 10, *c.deck);
        std::string error;
        ASSERT_TRUE(game.Red().LoadCardSetData(&error)) << error;
        // Long enough for the mana of the cards' houses to come in.
        const int turns = 40;
        EXPECT_EQ(game.Play(turns), turns) << game.DigestDifference();
        int casts = 0;
        for (const SLockstepTurn& t : game.Turns())
            casts += t.casts;
        EXPECT_GE(casts, 3) << "the drivers hardly played";
        EXPECT_EQ(StateDigestText(game.RedKernel()), StateDigestText(game.BlueKernel()));
    }
}

} // namespace
