// The were-form, one-child, funeral, call-on-damage, paving-on-move and cast-on-each-minion layers, each on
// a small chain made for the test.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/damage_sweep_pave_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/novice_summoning_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/were_layers.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

// Casts a fresh T, without a card, on the minion for the given player. Returns null when the cast
// is refused, so callers assert the result before they use it. The spell gets its game before the
// cast.
template <class T> T* CastOnMinionOf(CTestWorld& world, YDCreature* m, int player = 0) {
    auto* spell = new T(world.Player(player));
    spell->SetGame(&world.Game());
    spell->SetHasCard(false);
    return CastSpellOnMinion(spell, m, nullptr, 0) ? spell : nullptr;
}

// Walks the target's whole spell list and counts each node with this id, so a duplicate shows up
// as 2 where a mere search would only tell that one is there.
int CountOnTarget(const CSpellTarget* target, int id) {
    int n = 0;
    for (CSpellNode* node = target->GetFirstSpellNode(true); node; node = node->GetNext(true, true))
        n += node->GetSpell()->GetId() == id ? 1 : 0;
    return n;
}

// A were-form without a row in the table, switching at every turn start; it records each change.
class CWereWithoutRow final
    : public THelper<4970, 0, TWereForm<1, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>> {
public:
    using THelper::THelper;
    // The form left at each change, not the one entered: 0 stands for a step into the were-form,
    // 4970 for a step back to the natural one.
    std::vector<int> changedFrom;
    std::string GetTileFolder() override { return "wererat"; }
    // Toggle calls this after the new form is set, and not at all when the target form equals the
    // current one.
    void OnFormChanged(int old) override { changedFrom.push_back(old); }
};

// Each call starts from the same natural path and lets the minion's spells rewrite it in place. An
// unchanged result therefore means that no spell altered the tile.
std::string TileOfMinion(YDCreature* m) {
    std::string name = "nations\\life\\";
    m->RaiseEventWithText(ALTER_RECRUIT_TILE, &name);
    return name;
}

// Asks the minion anew on each call, which matters because a switch of form raises no event.
std::vector<int> StatsOfMinion(YDCreature* m) {
    return {m->GetMeleeDamage(), m->GetMissileDamage(), m->GetMaxHitPoints(),
            m->GetArmor(),       m->GetAttacks(),       m->GetLevel()};
}

// A chance of 1 in 1 makes each turn start switch the form, so the sequence below does not depend
// on the seed.
TEST(WereForm, WithoutARowItSwitchesPicturesButNoStat) {
    SGameSpellsScope spells;
    CTestWorld world;
    YDCreature* m = world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    const std::vector<int> natural = StatsOfMinion(m);
    CWereWithoutRow* were = CastOnMinionOf<CWereWithoutRow>(world, m);
    ASSERT_NE(were, nullptr);
    EXPECT_EQ(TileOfMinion(m), "nations\\wererat\\");
    EXPECT_EQ(StatsOfMinion(m), natural);
    were->OnCommencePhase();
    EXPECT_EQ(TileOfMinion(m), "nations\\life\\");
    were->OnCommencePhase();
    EXPECT_EQ(TileOfMinion(m), "nations\\wererat\\");
    EXPECT_EQ(StatsOfMinion(m), natural);
    // Entering play goes from 0 to 4970 and records 0, the first turn start goes back and records
    // 4970, the second goes to 4970 again and records 0.
    EXPECT_EQ(were->changedFrom, (std::vector<int>{0, 4970, 0}));
    // Dispelled in were-form, it changes back once; nothing more afterwards.
    TCountedRef<CSpell> keep(were);
    // The counted reference taken above keeps the spell alive, since its record is still read
    // after it has left play.
    were->Dispel();
    EXPECT_EQ(were->changedFrom, (std::vector<int>{0, 4970, 0, 4970}));
    EXPECT_EQ(TileOfMinion(m), "nations\\life\\");
}

// Mother and child name each other as template arguments, so one has to be declared ahead. The
// child touches the mother's members only in a template member body, which is instantiated once
// the mother is complete.
template <PlayerMatchName kRelation, MinionClassName kClassMask> class CFuneralMother;

// A world rule that tells its mother of the deaths it accepts.
template <PlayerMatchName kRelation, MinionClassName kClassMask>
class CFuneralChild final
    : public THelper<4971, 0,
                     TTellsMother<CFuneralMother<kRelation, kClassMask>,
                                  TFuneral<kRelation, kAllHousesMask, kClassMask, SIsTrue,
                                           ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>> {
public:
    using CFuneralChild::THelper::THelper;
    // A death is dropped when there is no mother to tell.
    void OnFuneral(YDCreature*, YDCreature* dead) override {
        if (auto* mother = this->GetTypedMother())
            mother->deaths.push_back(dead);
    }
};

// Does no filtering itself: relation and class mask are handed on to the child, whose funeral
// layer applies them.
template <PlayerMatchName kRelation, MinionClassName kClassMask>
class CFuneralMother final
    : public THelper<4972, 0,
                     TOneChild<CFuneralChild<kRelation, kClassMask>,
                               ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>> {
public:
    using CFuneralMother::THelper::THelper;
    // In the order of dying. The pointers are only compared, never followed.
    std::vector<YDCreature*> deaths;
};

// The child stands on the world while the mother is in play, and goes with her, once.
TEST(OneChild, TheChildLivesAsLongAsItsMother) {
    SGameSpellsScope spells;
    CTestWorld world;
    YDCreature* m = world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    using CMother = CFuneralMother<kDeadOfAnyPlayer, kClassAnyMinion>;
    CMother* mother = CastOnMinionOf<CMother>(world, m);
    ASSERT_NE(mother, nullptr);
    CSpellTarget* rules = world.Kernel().GetWorldTarget();
    // The mother was cast on a minion, yet her child is found on the world target, and casting her
    // was enough to put it there.
    EXPECT_EQ(CountOnTarget(rules, 4971), 1);
    ASSERT_NE(mother->GetChild(), nullptr);
    EXPECT_EQ(mother->GetChild()->GetController(), world.Red());
    EXPECT_EQ(mother->GetChild()->GetMother(), mother);
    TCountedRef<CSpell> keep(mother);
    mother->Dispel();
    EXPECT_EQ(CountOnTarget(rules, 4971), 0);
    EXPECT_EQ(mother->GetChild(), nullptr);
    mother->Deactivate(); // a second time: nothing left to remove
    EXPECT_EQ(CountOnTarget(rules, 4971), 0);
}

// Which deaths reach the funeral: any side and kind, or only the other player's recruits.
TEST(Funeral, TheRelationAndClassChooseTheDeaths) {
    SGameSpellsScope spells;
    CTestWorld world;
    YDCreature* host = world.PlaceRecruits(0, {1, 5}, 1)->GetFirstMinion();
    // Both mothers share one host and the same helper ids, but their types differ, so each keeps a
    // record of its own. The host is not among the victims.
    auto* any = CastOnMinionOf<CFuneralMother<kDeadOfAnyPlayer, kClassAnyMinion>>(world, host);
    auto* enemyRecruits = CastOnMinionOf<CFuneralMother<kMatchOther, kClassAnyRecruit>>(world, host);
    ASSERT_NE(any, nullptr);
    ASSERT_NE(enemyRecruits, nullptr);
    YDCreature* ownRecruit = world.PlaceRecruits(0, {3, 3}, 1)->GetFirstMinion();
    YDCreature* enemyMonster = world.PlaceGroup(1, {5, 5}, {Monster(2, 5)})->GetFirstMinion();
    YDCreature* enemyArcher = world.PlaceGroup(1, {7, 7}, {Archer(4)})->GetFirstMinion();
    for (YDCreature* victim : {ownRecruit, enemyMonster, enemyArcher})
        victim->Kick(nullptr, nullptr, 3);
    EXPECT_EQ(any->deaths, (std::vector<YDCreature*>{ownRecruit, enemyMonster, enemyArcher}));
    // The watcher belongs to player 0. Its own recruit fails the relation, the enemy monster
    // passes it but fails the class mask, and the archer passes both.
    EXPECT_EQ(enemyRecruits->deaths, (std::vector<YDCreature*>{enemyArcher}));
}

// Only what the predicate accepts is called on: damaged monsters die, damaged recruits do not.
using CKillsMonstersItHits =
    THelper<4973, 0,
            TCallOnDealDamage<TMinionHouse<kAllHousesMask, kClassMonster>, SModalKill,
                              ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>;

TEST(CallOnDealDamage, ThePredicateChoosesWhoIsKilled) {
    SGameSpellsScope spells;
    CTestWorld world;
    YDCreature* dealer = world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    ASSERT_NE(CastOnMinionOf<CKillsMonstersItHits>(world, dealer), nullptr);
    YDCreature* recruit = world.PlaceRecruits(1, {5, 6}, 1)->GetFirstMinion();
    YDCreature* monster = world.PlaceGroup(1, {6, 5}, {Monster(2, 20)})->GetFirstMinion();
    // The event is raised by hand and no blow is struck, so a death here comes from the layer's
    // kill and not from the 3 points reported.
    dealer->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, recruit, 3);
    dealer->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, monster, 3);
    EXPECT_TRUE(recruit->IsAlive());
    EXPECT_TRUE(monster->IsDead());
}

// The square left gets the first terrain and the square entered the second, each once.
using CSwampToDesert = THelper<
    4974, 0,
    TPaveOnMove<kTerrainSwamp, kTerrainDesert, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>;

TEST(PaveOnMove, TheLeftAndTheEnteredSquaresArePaved) {
    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* g = world.PlaceRecruits(0, {5, 5}, 1);
    ASSERT_NE(CastOnMinionOf<CSwampToDesert>(world, g->GetFirstMinion()), nullptr);
    CSquare* from = world.Square(5, 5);
    CSquare* to = world.Square(5, 6);
    // The event names only the group and the square entered. The square left is known from the
    // group's move, which must be set up first.
    g->GetGroupMove()->SetToSquare(to);
    ASSERT_EQ(g->PeekGroupMove()->GetFromSquare(), from);
    g->RaiseEventWithGroupSquare(ON_MOVE, g, to);
    EXPECT_EQ(from->GetTerrainOverride(), kTerrainSwamp);
    EXPECT_EQ(to->GetTerrainOverride(), kTerrainDesert);
    EXPECT_EQ(to->FindSpell(4118)->GetController(), world.Red());
    // The same move reported again must not lay a second paving spell on the square entered.
    g->RaiseEventWithGroupSquare(ON_MOVE, g, to);
    EXPECT_EQ(CountOnTarget(to, 4118), 1);
}

// Counts the spells it makes.
struct SCountedRite {
    static constexpr int kMadeId = 6;
    // Static because the applier is given this functor as a type, which leaves the test no
    // instance to ask. It has to be reset before each use.
    static int made;
    CSpell* operator()(CPlayer* player) const {
        ++made;
        return MakeSpell(kMadeId, player, kOwnTargetType);
    }
};
int SCountedRite::made = 0;

// Each accepted living minion gets one, a minion that has one is passed over, and a group whose minions are
// all dead makes nothing.
TEST(CastEachMinion, OneSpellForEachAcceptedLivingMinion) {
    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* g = world.PlaceGroup(1, {5, 5}, {Swordsman(1), Archer(1), Swordsman(4), Swordsman(1)});
    CGroup* dead = world.PlaceGroup(1, {7, 7}, {Swordsman(1)});
    std::vector<YDCreature*> m;
    for (YDCreature* x = g->GetFirstMinion(); x; x = x->GetNext())
        m.push_back(x);
    // Never cast itself: it supplies the applier with a game and a controller.
    TCountedRef<CSpell> source(CreateSpellById(6, world.Red()));
    source->SetGame(&world.Game());
    // The last minion passes the predicate but already carries the spell, and from the other
    // player, so it must be passed over all the same.
    ASSERT_NE(CastSpellOnMinion(CreateSpellById(6, world.Blue()), m[3], nullptr, 0), nullptr);
    dead->GetFirstMinion()->Kick(nullptr, nullptr, 3);
    SCountedRite::made = 0;
    TCastEachMinion<TMinionHouse<kHouseBodyBit, kClassAnyRecruit>, SCastOnce, SCountedRite> applier(
        source.Get());
    applier.ApplyToGroup(dead);
    EXPECT_EQ(SCountedRite::made, 0);
    applier.ApplyToGroup(g);
    // Of four living minions the third fails the house mask and the fourth has its spell already,
    // which leaves two to make. The fourth still counts 1 below, from the earlier cast.
    EXPECT_EQ(SCountedRite::made, 2);
    const std::vector<int> expected = {1, 1, 0, 1};
    for (size_t i = 0; i < m.size(); ++i)
        EXPECT_EQ(CountOnTarget(m[i], 6), expected[i]) << i;
    // The new spell belongs to the source's controller, not to the player who owns the minion.
    EXPECT_EQ(m[0]->FindSpell(6)->GetController(), world.Red());
}

} // namespace
