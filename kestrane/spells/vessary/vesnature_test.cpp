// The nature cards of the second set on the test world: one scenario each, with the edges that can go wrong.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_support/prehelper_classes.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

constexpr int kTankard = 4176;

// The hero joins without armour of her own; her group drinks at once; a full group refuses her.
TEST(VesNatureCards, DiomesiaJoinsWithoutArmourAndHerGroupDrinks) {
    struct SCase {
        const char* name;
        int groupSize;
        bool cast;
    } cases[] = {{"a small group", 2, true}, {"a full group", 8, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        CGroup* g = w.world.PlaceRecruits(0, {5, 5}, c.groupSize);
        CSpell* card = w.OnGroup(CardId("Diomesia"), g);
        if (!c.cast) {
            EXPECT_EQ(card, nullptr);
            EXPECT_EQ(g->GetSize(), c.groupSize);
            continue;
        }
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(g->GetSize(), c.groupSize + 1);
        YDCreature* hero = NewestMinion(g);
        EXPECT_EQ(hero->GetHouse(), kHouseNatureBit);
        EXPECT_EQ(GetMinionClassCode(hero), kClassSwordsman);
        EXPECT_EQ(hero->GetArmor(), 0);
        CSpell* helper = hero->FindSpell(HelperId("Diomesia"));
        ASSERT_NE(helper, nullptr);
        EXPECT_EQ(helper->GetSpellType(), kSpellTypeHero);
        EXPECT_EQ(RecruitTileFrom(hero, "nations\\nature\\"), "nations\\heroes\\450\\");
        EXPECT_TRUE(GetOneInSetHelper(g)->Contains(CardId("Diomesia")));
        // Cast once, the card is refused to both players, its name given.
        for (int player : {0, 1}) {
            SCOPED_TRACE(player);
            CGroup* other = w.world.PlaceRecruits(player, {player ? 7 : 3, 7}, 1);
            TCountedRef<CSpell> again(w.Card(CardId("Diomesia"), player));
            again->SetGame(&w.world.Game());
            SCastVerdict verdict;
            EXPECT_FALSE(other->IC(again.Get(), 0, &verdict));
            EXPECT_EQ(verdict.text, "Diomesia");
        }
        // Every swordsman of her group holds a tankard and strikes no melee blow to speak of.
        for (YDCreature* m : SCardWorld::Minions(g)) {
            EXPECT_EQ(SCardWorld::SpellsOf(m, kTankard), 1);
            EXPECT_LE(m->GetMeleeDamage(), 0);
        }
    }
}

// At each combat start the enemy group gets tankards for that combat only; an enemy without a living
// minion gets none.
TEST(VesNatureCards, DiomesiaHandsTheEnemyTankardsForOneCombat) {
    SCardWorld w;
    CGroup* own = w.world.PlaceRecruits(0, {5, 5}, 1);
    ASSERT_NE(w.OnGroup(CardId("Diomesia"), own), nullptr);
    CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Swordsman(), Swordsman()});
    const int before = enemy->GetFirstMinion()->GetMeleeDamage();
    ASSERT_GT(before, 0);
    SCardWorld::BeginCombat(own, enemy);
    for (YDCreature* m : SCardWorld::Minions(enemy)) {
        EXPECT_EQ(SCardWorld::SpellsOf(m, kTankard), 1);
        EXPECT_LE(m->GetMeleeDamage(), 0);
    }
    SCardWorld::EndCombat(own, enemy);
    for (YDCreature* m : SCardWorld::Minions(enemy)) {
        EXPECT_EQ(SCardWorld::SpellsOf(m, kTankard), 0);
        EXPECT_EQ(m->GetMeleeDamage(), before);
    }
    // The own group keeps its tankards through it all.
    for (YDCreature* m : SCardWorld::Minions(own))
        EXPECT_EQ(SCardWorld::SpellsOf(m, kTankard), 1);

    // A fallen enemy: nothing is handed out.
    CGroup* fallen = w.world.PlaceGroup(1, {6, 6}, {Swordsman()});
    fallen->GetFirstMinion()->Kick(nullptr, nullptr, 3);
    YDCreature* hero = NewestMinion(own);
    own->SetEnemy(fallen);
    own->RaiseEvent(ON_BEGIN_COMBAT);
    EXPECT_EQ(SCardWorld::SpellsOf(hero, 4279), 0);
    own->SetEnemy(nullptr);
}

// Only on an archer. Each wounding hit raises the victim's poison by one a round within the combat; a
// killed victim gets none; the venom ends with the combat.
TEST(VesNatureCards, KarillianVenomStacksWithinOneCombat) {
    SCardWorld w;
    CGroup* own = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
    YDCreature* archer = SCardWorld::Minions(own).back();
    EXPECT_EQ(w.OnMinion(CardId("Karillian Arrows"), own->GetFirstMinion()), nullptr);
    ASSERT_NE(w.OnMinion(CardId("Karillian Arrows"), archer), nullptr);
    CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Monster(1, 40), Monster(1, 5)});
    YDCreature* victim = enemy->GetFirstMinion();
    YDCreature* dead = SCardWorld::Minions(enemy).back();
    SCardWorld::BeginCombat(own, enemy);
    for (int hit = 0; hit < 3; ++hit)
        archer->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, victim, 1);
    ASSERT_EQ(SCardWorld::SpellsOf(victim, HelperId("Karillian Venom")), 1);
    const int hp = victim->GetHitPoints();
    victim->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 2);
    EXPECT_EQ(victim->GetHitPoints(), hp - 3);
    dead->Kick(nullptr, nullptr, 3);
    archer->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, dead, 5);
    EXPECT_EQ(SCardWorld::SpellsOf(dead, HelperId("Karillian Venom")), 0);
    SCardWorld::EndCombat(own, enemy);
    EXPECT_EQ(SCardWorld::SpellsOf(victim, HelperId("Karillian Venom")), 0);
}

// Three creatures of three kinds that share the card's tile number, each marked by its own letter.
TEST(VesNatureCards, SimianWarriorsAreThreeKindsWithTheirOwnTiles) {
    SCardWorld w;
    for (const int kind : {451, 461, 471})
        ASSERT_NE(FindMonsterDefn(kind), nullptr) << kind;
    ASSERT_NE(w.OnSquare(CardId("Simian Warriors"), {5, 5}), nullptr);
    CGroup* g = w.world.Square(5, 5)->GetGroup();
    ASSERT_NE(g, nullptr);
    const std::vector<YDCreature*> warriors = SCardWorld::Minions(g);
    ASSERT_EQ(warriors.size(), 3u);
    const char* letters = "bac";
    const int hitPoints[] = {7, 3, 5};
    for (size_t i = 0; i < warriors.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(warriors[i]->GetMaxHitPoints(), hitPoints[i]);
        EXPECT_EQ(RecruitTileFrom(warriors[i], "nations\\monsters\\451.bmp"),
                  std::string("nations\\monsters\\451") + letters[i] + ".bmp");
    }
    // A name without the extension gets the letter in front.
    EXPECT_EQ(RecruitTileFrom(warriors[0], "tile"), "btile");
}

// Whoever stands in the circle counts one level higher (never above 5), and neither player's minion spells
// reach them.
TEST(VesNatureCards, StoneCircleRaisesLevelsAndTurnsSpellsAway) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Archer(), Monster(5, 10), Monster(2, 10)});
    const std::vector<YDCreature*> minions = SCardWorld::Minions(g);
    std::vector<int> levels;
    for (YDCreature* m : minions)
        levels.push_back(m->GetLevel());
    ASSERT_NE(w.OnSquare(CardId("Stone Circle"), {5, 5}, 1), nullptr);
    for (size_t i = 0; i < minions.size(); ++i)
        EXPECT_EQ(minions[i]->GetLevel(), std::min(levels[i] + 1, 5)) << i;
    for (const int player : {0, 1}) {
        SCOPED_TRACE(player);
        EXPECT_EQ(PlayerCastOnMinion(w, CardId("Karillian Arrows"), minions[0], player), nullptr);
    }
    EXPECT_EQ(SCardWorld::SpellsOf(minions[0], CardId("Karillian Arrows")), 0);
    // Elsewhere the card may be cast.
    CGroup* other = w.world.PlaceGroup(0, {7, 7}, {Archer()});
    EXPECT_NE(PlayerCastOnMinion(w, CardId("Karillian Arrows"), other->GetFirstMinion(), 0), nullptr);
}

// The whole board draws its terrain again: structure squares stay plains, the rest changes.
TEST(VesNatureCards, GeomancyDrawsTheBoardsTerrainAgain) {
    SCardWorld w;
    w.world.BuildStructure(1, {5, 5}, kStructureTown);
    w.world.Board().SetTerrainTemplate(1);
    std::vector<int> before;
    for (SBoardCursor c(&w.world.Board(), true); c.Next();)
        before.push_back((*c)->GetTerrainOverride());
    TCountedRef<CSpell> card(w.Card(CardId("Geomancy")));
    ASSERT_TRUE(w.world.Kernel().ExecuteSpell(card.Get(), 0, nullptr));
    int changed = 0;
    size_t i = 0;
    for (SBoardCursor c(&w.world.Board(), true); c.Next(); ++i)
        changed += (*c)->GetTerrainOverride() != before[i] ? 1 : 0;
    EXPECT_GT(changed, 10);
    EXPECT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainPlains);
}

} // namespace
