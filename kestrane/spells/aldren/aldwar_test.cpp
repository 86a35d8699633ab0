// The war cards and their layers on the test world: one scenario per card, with the edges that can go wrong.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/battle.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_support/combat_counts.h"
#include "kestrane/spells/_support/recast_layers.h"
#include "kestrane/spells/aldren/aldren.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/testing/combat_test_support.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// Plays the war cards and their reusable layers on a small test world and compares the stats,
// wounds, groups, terrain and journal lines that result. The table-driven card tests build a fresh
// SCardWorld for each case, so one case's spells never stack on the next. Cards are cast by id or
// by name through OnMinion, OnGroup and OnSquare, and a null return is how a refused target shows.
// Combat scenarios put their blows between BeginCombat and EndCombat, which link the two groups
// and raise the start and end events. The layers are tried through small spell classes defined
// beside their tests.
int CardsShown(SCardWorld& w, int id) {
    int n = 0;
    // Each entry holds the values of one ShowSpellCard call with the card's id first; an empty
    // entry is skipped before values[0] is read.
    for (const std::vector<int>& values : w.world.Presenter().ValuesOf("ShowSpellCard"))
        n += !values.empty() && values[0] == id ? 1 : 0;
    return n;
}

// The spell that gives the square its terrain.
const CSpell* TerrainSpellOf(const CSquare* square) {
    // A negative GetTerrain marks a spell that lays no terrain. The first match wins, and null
    // means that no spell on the square sets its terrain.
    for (CSpellNode* node = square->GetFirstSpellNode(false); node; node = node->GetNext(true, false))
        if (node->GetSpell() && node->GetSpell()->GetTerrain() >= 0)
            return node->GetSpell();
    return nullptr;
}

// The spells of that id on the minion or its group.
std::vector<CSpell*> SpellsOf(CSpellTarget* target, int id) {
    std::vector<CSpell*> out;
    // The pointers collected are plain ones: they hold no reference, so use them only while the
    // target still carries the spells.
    for (CSpellNode* node = target->GetFirstSpellNode(true); node; node = node->GetNext(true, true))
        if (node->GetSpell() && node->GetSpell()->GetId() == id)
            out.push_back(node->GetSpell());
    return out;
}

// One minion's stats after the card; a refused target where the card has a requirement.
TEST(WarCards, MinionAlterations) {
    using Getter = int (YDCreature::*)();
    // stat is a member pointer, so one loop can read a different stat per row; delta is the change
    // expected on the swordsman.
    struct SCase {
        int id;
        Getter stat;
        int delta;
        bool archerRefused;
    };
    // A card that changes several stats has one row for each, as 8 does. The row for 222 expects a
    // change of 0: it checks that the cast lands on the swordsman, leaves his melee alone and is
    // refused on the archer.
    for (const SCase& c :
         {SCase{8, &YDCreature::GetMeleeDamage, 1, false}, SCase{8, &YDCreature::GetArmor, 1, false},
          SCase{8, &YDCreature::GetMaxHitPoints, 4, false}, SCase{94, &YDCreature::GetMeleeDamage, 2, true},
          SCase{222, &YDCreature::GetMeleeDamage, 0, true}}) {
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(32), Archer(32)});
        YDCreature* fighter = g->GetFirstMinion();
        const int before = (fighter->*c.stat)();
        ASSERT_NE(w.OnMinion(c.id, fighter), nullptr) << c.id;
        EXPECT_EQ((fighter->*c.stat)(), before + c.delta) << c.id;
        // The archer stands second in the group. Comparing the null test with archerRefused checks
        // both ways: card 8 must land on him, 94 and 222 must not.
        EXPECT_EQ(w.OnMinion(c.id, fighter->GetNext()) == nullptr, c.archerRefused) << c.id;
    }
}

// Veteran heals the minion by the hit points it adds.
TEST(WarCards, VeteranHealsByTheHitPointsItAdds) {
    SCardWorld w;
    YDCreature* m = w.world.PlaceGroup(0, {5, 5}, {Swordsman()})->GetFirstMinion();
    const int full = m->GetMaxHitPoints();
    // The wound of three tells the outcomes apart. With a maximum of 10, the minion goes from 7 of
    // 10 to 11 of 14; a card that healed nothing would leave 7, one that healed fully would give
    // 14.
    m->SetHitPoints(full - 3);
    ASSERT_NE(w.OnMinion(CardId("Veteran"), m), nullptr);
    EXPECT_EQ(m->GetMaxHitPoints(), full + 4);
    EXPECT_EQ(m->GetHitPoints(), full + 1);
}

// The group cards: which minions of a mixed group change, and by how much.
TEST(WarCards, GroupAlterations) {
    using Getter = int (YDCreature::*)();
    struct SCase {
        int id;
        Getter stat;
        std::vector<int> deltas; // swordsman, archer, swordsman
    };
    // The three rows cover the three patterns: melee for the swordsmen only, level for everyone,
    // attacks for the archer only.
    for (const SCase& c :
         {SCase{105, &YDCreature::GetMeleeDamage, {1, 0, 1}}, SCase{99, &YDCreature::GetLevel, {1, 1, 1}},
          SCase{51, &YDCreature::GetAttacks, {0, 1, 0}}}) {
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer(), Swordsman()});
        std::vector<int> before;
        for (YDCreature* m : SCardWorld::Minions(g))
            before.push_back((m->*c.stat)());
        ASSERT_NE(w.OnGroup(c.id, g), nullptr) << c.id;
        std::vector<int> deltas;
        // deltas.size() is read before push_back appends, so it doubles as the index of the
        // current minion: 0 for the first, then 1, then 2. This relies on the group keeping its
        // order and size through the cast.
        for (YDCreature* m : SCardWorld::Minions(g))
            deltas.push_back((m->*c.stat)() - before[deltas.size()]);
        EXPECT_EQ(deltas, c.deltas) << c.id;
    }
}

// The third monster has only 4 hit points, so 5 damage kills it and it leaves the group. That is
// why Wounds gives two entries, not three.
TEST(WarCards, FireballBurnsTheWholeGroup) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Monster(3, 20), Monster(3, 20), Monster(3, 4)});
    w.OnGroup(CardId("Fireball"), g);
    EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{5, 5}));
    EXPECT_EQ(g->GetSize(), 2);
}

// Each blow from an attacker in the combat adds one; a spell's damage does not; the combat's end clears it.
TEST(WarCards, BerserkerBladeGrowsWithEveryBlowOfTheCombat) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman()});
    CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Monster(3, 30)});
    YDCreature* m = g->GetFirstMinion();
    ASSERT_NE(w.OnMinion(CardId("Berserker Blade"), m), nullptr);
    // Read after the card has landed, so the steps below measure only what the blows add.
    const int base = m->GetMeleeDamage();
    SCardWorld::BeginCombat(g, enemy);
    // bonus is the running total after the step, not what the step adds.
    struct SStep {
        bool attacker;
        int bonus;
    };
    for (const SStep& s :
         {SStep{true, 1}, SStep{false, 1}, SStep{true, 2}, SStep{true, 3}, SStep{true, 4}, SStep{true, 5}}) {
        // Both kinds of hit carry 0 damage, so the minion lives through all six steps. What
        // differs is the attacker: after the first blow gives 1, the Ding without one must leave
        // it at 1, and the next blow makes it 2.
        if (s.attacker)
            m->TakeDamage_(enemy->GetFirstMinion(), 0, 1);
        else
            m->Ding(nullptr, nullptr, 0, 12);
        EXPECT_EQ(m->GetMeleeDamage(), base + s.bonus);
    }
    SCardWorld::EndCombat(g, enemy);
    EXPECT_EQ(m->GetMeleeDamage(), base);
}

// The layer's reports: 1, 2, 3 for blows, nothing for damage without an attacker, 0 at either end.
class CStruckCounter final
    : public TCountStruckBy<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TCountStruckBy::TCountStruckBy;
    // 222 is also an id that MinionAlterations casts through the factory; this class is made with
    // new, so the two don't meet.
    KS_CARD_IDENTITY(222, "Struck Counter")
    void OnStruckCountChanged(int count) override { m_reports.push_back(count); }
    // Every report in the order it came, so the test compares the whole history and would notice a
    // repeated or missing one.
    std::vector<int> m_reports;
};

TEST(WarLayers, TheStruckCountReportsEachBlow) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman()});
    CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Monster(3, 50)});
    auto* counter = new CStruckCounter(w.world.Red());
    // A spell made with new rather than by CreateSpellById is given its game here, before the
    // cast.
    counter->SetGame(&w.world.Game());
    // The reference keeps the counter alive to the end of the test, so m_reports can still be read
    // through the plain pointer after the combat. It is null if the cast was refused.
    TCountedRef<CSpell> keep(CastSpellOnMinion(counter, g->GetFirstMinion(), nullptr, 0));
    ASSERT_TRUE(keep);
    SCardWorld::BeginCombat(g, enemy);
    YDCreature* m = g->GetFirstMinion();
    m->TakeDamage_(enemy->GetFirstMinion(), 1, 1);
    m->Ding(nullptr, nullptr, 1, 12);
    m->TakeDamage_(enemy->GetFirstMinion(), 1, 1);
    m->TakeDamage_(enemy->GetFirstMinion(), 0, 1); // a blow that does no harm still counts
    SCardWorld::EndCombat(g, enemy);
    // The start gives 0 and the three blows 1, 2, 3. The Ding between the first two adds no entry,
    // not even a second 1, and the end gives the last 0.
    EXPECT_EQ(counter->m_reports, (std::vector<int>{0, 1, 2, 3, 0}));
}

// SAddBerserk_ accepts any spell type with a GetValue, so this one can feed it a chosen count
// without a world or a cast.
struct SDatumSpell {
    unsigned int value;
    unsigned int GetValue() const { return value; }
};

TEST(WarLayers, TheBerserkBonusIsCappedAtThree) {
    struct SCase {
        unsigned int datum;
        int added;
    };
    // 3 is the boundary: 2 and 3 pass through whole, while 7 is cut to 3 and gives 4 + 3 = 7.
    for (const SCase& c : {SCase{0, 0}, SCase{2, 2}, SCase{3, 3}, SCase{7, 3}}) {
        const SDatumSpell spell{c.datum};
        // Starting from 4 rather than 0 shows that the functor adds to the value in place and
        // doesn't overwrite it.
        int value = 4;
        SAddBerserk_()(&spell, value);
        EXPECT_EQ(value, 4 + c.added) << c.datum;
    }
}

// The group's dead of the combat, at most three, add to the living; the next combat starts at 0.
TEST(WarCards, BerserkersStopAtThree) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(
        0, {5, 5}, {Swordsman(), Swordsman(), Swordsman(), Swordsman(), Swordsman(), Swordsman()});
    CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Monster(3, 50)});
    // The last minion is the one measured because the loop kills from the front; with four of six
    // dead he is still alive.
    YDCreature* last = SCardWorld::Minions(g).back();
    const int base = last->GetMeleeDamage();
    ASSERT_NE(w.OnGroup(CardId("Berserkers"), g), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Berserkers")), 6);
    EXPECT_EQ(last->GetMeleeDamage(), base);
    SCardWorld::BeginCombat(g, enemy);
    // Taken once, before the deaths, so that index dead - 1 names the next living minion although
    // the group itself shrinks. Entries already killed are not touched again.
    std::vector<YDCreature*> minions = SCardWorld::Minions(g);
    // Four deaths against a limit of three: the bonus goes 1, 2, 3 and stays 3.
    for (int dead = 1; dead <= 4; ++dead) {
        minions[static_cast<size_t>(dead - 1)]->Ding(enemy, nullptr, 100, 1);
        EXPECT_EQ(last->GetMeleeDamage(), base + (dead < 3 ? dead : 3)) << dead;
    }
    SCardWorld::EndCombat(g, enemy);
    EXPECT_EQ(last->GetMeleeDamage(), base);
    // Nobody dies in this second combat, so any bonus here would have to come from the dead of the
    // first.
    SCardWorld::BeginCombat(g, enemy);
    EXPECT_EQ(last->GetMeleeDamage(), base);
    SCardWorld::EndCombat(g, enemy);
}

TEST(WarCards, BrimstoneDragonOnlyOnMountainOrVolcano) {
    struct SCase {
        int terrain;
        bool allowed;
    };
    // 0 is Plains and 5 the terrain that Volcano lays, as PlainsAndVolcanoLayTheirTerrain shows.
    for (const SCase& c : {SCase{1, false}, SCase{0, false}, SCase{3, true}, SCase{5, true}}) {
        SCardWorld w;
        SetSquareTerrain(w.world.Square(5, 5), c.terrain, w.world.Red(), 0, true);
        // The returned spell and the square are checked apart: a refused cast must give null and
        // also leave no group behind.
        EXPECT_EQ(w.OnSquare(CardId("Brimstone Dragon"), {5, 5}) != nullptr, c.allowed) << c.terrain;
        CGroup* g = w.world.Square(5, 5)->GetGroup();
        EXPECT_EQ(g != nullptr, c.allowed) << c.terrain;
        if (g) {
            EXPECT_EQ(g->GetSize(), 1);
            // The fire is a helper spell that the dragon itself carries.
            EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Brimstone Dragon's Fire")), 1);
        }
    }
}

// The dragon's fire falls on the whole enemy group as the combat begins.
TEST(WarCards, BrimstoneDragonBreathesFireAtTheStart) {
    SCardWorld w;
    // The terrain has to be there first, or the card is refused on the bare square.
    SetSquareTerrain(w.world.Square(5, 5), 3, w.world.Red(), 0, true);
    ASSERT_NE(w.OnSquare(CardId("Brimstone Dragon"), {5, 5}), nullptr);
    CGroup* dragon = w.world.Square(5, 5)->GetGroup();
    CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Monster(3, 20), Monster(3, 20)});
    // Cleared after the dragon's arrival, so the count below sees only what the combat's start
    // shows.
    w.world.Presenter().ClearCalls();
    SCardWorld::BeginCombat(dragon, enemy);
    EXPECT_EQ(SCardWorld::Wounds(enemy), (std::vector<int>{5, 5}));
    // The whole group burns, yet the card pops up once, not once per monster. 76 is also the id
    // that CTripleFire recasts.
    EXPECT_EQ(CardsShown(w, 76), 1);
    SCardWorld::EndCombat(dragon, enemy);
}

// Recruits join the group on the structure while it has room (7 takes one more, 8 is refused); without a
// group they found one for the structure's owner.
TEST(WarCards, DragonsTeethAndWarlordAddRecruitsAtOwnStructures) {
    // The caster is player 0 in every case, so structureOwner 1 means a structure that isn't his.
    struct SCase {
        int id;
        int groupSize; // 0: no group on the structure
        int structureOwner;
        bool allowed;
        int sizeAfter;
    };
    // Card 116 brings two recruits: 0 becomes 2, 5 becomes 7, but 7 becomes 8 because only one
    // fits. Card 705 brings one. Where the cast is refused, the size must stay as it was.
    for (const SCase& c :
         {SCase{116, 0, 0, true, 2}, SCase{116, 5, 0, true, 7}, SCase{116, 7, 0, true, 8},
          SCase{116, 8, 0, false, 8}, SCase{116, 3, 1, false, 3}, SCase{705, 0, 0, true, 1},
          SCase{705, 7, 0, true, 8}, SCase{705, 8, 0, false, 8}, SCase{705, 2, 1, false, 2}}) {
        SCardWorld w;
        w.world.BuildStructure(c.structureOwner, {5, 5}, kStructureTown);
        if (c.groupSize > 0)
            w.world.PlaceRecruits(c.structureOwner, {5, 5}, c.groupSize);
        SCOPED_TRACE(std::to_string(c.id) + " on " + std::to_string(c.groupSize));
        EXPECT_EQ(w.OnSquare(c.id, {5, 5}) != nullptr, c.allowed);
        CGroup* g = w.world.Square(5, 5)->GetGroup();
        // A group stands here in every case, either founded by the card or placed before it, and g
        // is used right below.
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetSize(), c.sizeAfter);
        // On a refused cast this also checks that the group still belongs to the structure's
        // owner.
        EXPECT_EQ(g->GetController(), w.world.Player(c.structureOwner));
    }
}

// The Warlord: a trained War swordsman with +2 melee of his own and +1 as his group mates have; his call.
TEST(WarCards, WarlordLeadsHisGroup) {
    SCardWorld w;
    w.world.BuildStructure(0, {5, 5}, kStructureTown);
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    std::vector<int> before;
    for (YDCreature* m : SCardWorld::Minions(g))
        before.push_back(m->GetMeleeDamage());
    // Cleared just before the cast, so that the texts compared at the end are those of the cast
    // alone.
    w.world.Presenter().ClearCalls();
    ASSERT_NE(w.OnSquare(CardId("Warlord"), {5, 5}), nullptr);
    // Read again after the cast because the group has grown; the newcomer stands last, and the
    // first two keep their places in before.
    std::vector<YDCreature*> minions = SCardWorld::Minions(g);
    ASSERT_EQ(minions.size(), 3u);
    YDCreature* warlord = minions.back();
    EXPECT_EQ(warlord->GetHouse(), 32);
    EXPECT_NE(warlord->FindSpell(HelperId("Warlord's Command")), nullptr);
    EXPECT_EQ(warlord->GetTrainingState(), 3);
    // He has no reading from before the cast, so he is measured against the plain recruit stats: 2
    // of his own and 1 shared make 3.
    EXPECT_EQ(warlord->GetMeleeDamage(), RecruitStats(1, 32).m_melee + 3);
    EXPECT_EQ(minions[0]->GetMeleeDamage(), before[0] + 1);
    EXPECT_EQ(minions[1]->GetMeleeDamage(), before[1] + 1);
    EXPECT_EQ(w.world.Presenter().Texts(), (std::vector<std::string>{"Follow me!"}));
}

TEST(WarCards, PlainsAndVolcanoLayTheirTerrain) {
    struct SCase {
        int id;
        int before;
        int after;
        int helper;
    };
    // Each card is played twice, once over another terrain and once over the very terrain it lays.
    for (const SCase& c :
         {SCase{86, 1, 0, 0}, SCase{86, 0, 0, 0}, SCase{92, 1, 5, 4255}, SCase{92, 5, 5, 4255}}) {
        SCardWorld w;
        CSquare* square = w.world.Square(4, 4);
        SetSquareTerrain(square, c.before, w.world.Red(), 0, true);
        const CSpell* terrainBefore = TerrainSpellOf(square); // none on a bare square: Plains
        TCountedRef<CSpell> spell(w.OnSquare(c.id, {4, 4}));
        ASSERT_TRUE(spell) << c.id;
        EXPECT_EQ(square->GetTerrainOverride(), c.after) << c.id;
        EXPECT_EQ(spell->GetHelperId(), c.helper) << c.id;
        // The same terrain again casts no new terrain spell.
        EXPECT_EQ(square->FindSpell(c.before == 0   ? 4101
                                    : c.before == 1 ? 4104
                                                    : 4255) == terrainBefore,
                  c.before == c.after)
            << c.id;
    }
}

TEST(WarCards, ForcedMarchLastsTwoTurnsAndItsCopiesToo) {
    SCardWorld w;
    TCountedRef<CSpell> march(w.Card(CardId("Forced March")));
    EXPECT_EQ(march->GetRemainingTurns(), 2);
    // Moved off the starting value of 2, so the copy can show that it takes over the turns left
    // and doesn't start afresh.
    march->SetRemainingTurns(1);
    TCountedRef<CSpell> copy(dynamic_cast<CInfectiousCreatureSpell*>(march.Get())->Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetId(), 5);
    EXPECT_EQ(copy->GetRemainingTurns(), 1);
}

// A battle of two sturdy groups: rounds 1 and 2 are fought, round 3 ends it, the card pops up once.
TEST(WarCards, SkirmishEndsAfterRoundTwo) {
    // Strong enough that the fight goes past round 3 when nothing stops it. The run without the
    // card checks this; otherwise ending at round 3 would prove nothing about Skirmish.
    const SMinionSpec sturdy{1, CritterStats{1, 0, 60, 0, 1, 1, 4}, 0, {}};
    for (const bool skirmish : {false, true}) {
        SCardWorld w;
        w.world.Kernel().SetEdgePlayer(w.world.Red());
        CGroup* a = w.world.PlaceGroup(0, {5, 5}, {sturdy, sturdy});
        CGroup* b = w.world.PlaceGroup(2, {5, 6}, {sturdy});
        if (skirmish) {
            ASSERT_NE(w.OnGroup(CardId("Skirmish"), a), nullptr);
            EXPECT_EQ(SCardWorld::Carriers(a, CardId("Skirmish")), 2);
        }
        w.world.Presenter().ClearCalls();
        // Only the enemy links are set here. BeginCombat would raise the start event as well, and
        // in this test the CBattle object runs the combat.
        a->SetEnemy(b);
        b->SetEnemy(a);
        CTestBattleHost host(true);
        CBattle battle(&host, a, b);
        battle.Begin();
        int rounds = battle.GetRound();
        // The limit of 1000 runs keeps a battle that never finishes from hanging the test; the
        // state check after the loop then fails instead.
        for (int runs = 0; battle.GetState() != CBattle::kFinished && runs < 1000; ++runs) {
            battle.Run();
            // The highest round seen is kept, so the result doesn't depend on what the counter
            // reads once the battle is over.
            rounds = std::max(rounds, battle.GetRound());
        }
        EXPECT_EQ(battle.GetState(), CBattle::kFinished);
        if (skirmish) {
            EXPECT_EQ(rounds, 3);
            EXPECT_EQ(CardsShown(w, 344), 1);
            // Both copies counted before the battle must be gone after it.
            EXPECT_EQ(SCardWorld::Carriers(a, CardId("Skirmish")), 0);
        } else {
            EXPECT_GT(rounds, 3);
        }
    }
}

// Amok makes the random move, then the forced march, each once for the whole group (its later copy recasts
// nothing), before its own copies spread.
TEST(WarCards, AmokRecastsOnceInOrder) {
    SCardWorld w;
    // Amok makes a random move, so a fixed seed keeps the run repeatable.
    w.world.Game().Random().SetSeed(4);
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Swordsman(), Swordsman()});
    // The capture has to exist before the cast, or the cast's journal lines would be missed.
    orbtest::LogCapture capture;
    CastSpellOnGroup(w.Card(CardId("Amok")), g, nullptr, 0);
    std::vector<std::string> executed;
    // Each line is cut from its marker onward, so whatever the journal writes in front doesn't
    // enter the comparison.
    for (const std::string& line : capture.Bodies())
        if (const size_t at = line.find("SPELLEXECUTE"); at != std::string::npos)
            executed.push_back(line.substr(at));
    // Each cast journals once per minion it lands on: runs of one spell stand for one cast.
    executed.erase(std::unique(executed.begin(), executed.end()), executed.end());
    // std::unique merges only neighbours, so Amok stays twice: first the cast itself, then, after
    // both recasts, the run of its spreading copies. A recast made again by a copy would show as a
    // further entry.
    EXPECT_EQ(executed, (std::vector<std::string>{"SPELLEXECUTE :[Amok]", "SPELLEXECUTE :[<4271>]",
                                                  "SPELLEXECUTE :[Forced March]", "SPELLEXECUTE :[Amok]"}));
}

// Stacked layers recast the outer id first, each with the carrier as source, before the carrier's own
// activation.
class CDrill final
    : public TRecast<
          99, SCopyGroup, TZoomDup<0, 1>,
          TRecast<105, SCopyGroup, TZoomDup<0, 1>,
                  ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetRecruitGroup>>> {
public:
    // TRecast names the outer layer here, whose own name hides that of the layer inside it.
    explicit CDrill(CPlayer* owner) : TRecast(owner) { SetInfectiousFlag(true); }
    KS_CARD_IDENTITY(900, "Drill")
    KS_CARD_CLONE(CDrill)
};

TEST(WarLayers, StackedRecastsGoOuterFirst) {
    struct SCase {
        int flags;
        bool recasts;
    };
    // 0x20 alone holds the recasts back; with 0x40 beside it, as in 0x60, they go ahead, as they
    // do with no flags at all.
    for (const SCase& c : {SCase{0x60, true}, SCase{0x20, false}, SCase{0, true}}) {
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Swordsman()});
        TCountedRef<CSpell> drill(new CDrill(w.world.Red()));
        drill->SetGame(&w.world.Game());
        // The carrier and flags are set by hand and Activate is called directly, so that each flag
        // value can be tried without one of the cast functions in between.
        drill->SetCreature(g->GetFirstMinion());
        drill->SetCastFlags(c.flags);
        drill->Activate();
        YDCreature* m = g->GetFirstMinion();
        const std::vector<CSpell*> way = SpellsOf(m, CardId("Ngozi's Way"));
        const std::vector<CSpell*> legion = SpellsOf(m, CardId("Legionnaires"));
        EXPECT_EQ(way.size(), c.recasts ? 1u : 0u) << c.flags;
        EXPECT_EQ(legion.size(), c.recasts ? 1u : 0u) << c.flags;
        // Guards the index 0 below: in the 0x20 case both lists are empty. The lower cast number
        // belongs to the earlier cast, so the outer layer's spell must have the smaller one.
        if (!way.empty() && !legion.empty()) {
            EXPECT_LT(way[0]->GetCastNumber(), legion[0]->GetCastNumber());
        }
    }
}

// A recast layer of three copies makes three spells; zoom 1 pops each card up, zoom 0 none.
template <int kZoom>
class CTripleFire final
    : public TRecast<76, SCopyGroup, TZoomDup<kZoom, 3>,
                     ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup>> {
public:
    using TRecast<76, SCopyGroup, TZoomDup<kZoom, 3>,
                  ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup>>::TRecast;
    KS_CARD_IDENTITY(901, "Triple Fire")
    KS_CARD_CLONE(CTripleFire)
};

// The zoom is a template argument of the spell class, so it has to be one here too; only the
// number of cards shown is expected to vary with it.
template <int kZoom> void CastTripleFire(int expectedCards) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Monster(3, 40), Monster(3, 40)});
    auto* spell = new CTripleFire<kZoom>(w.world.Red());
    spell->SetGame(&w.world.Game());
    w.world.Presenter().ClearCalls();
    CastSpellOnGroup(spell, g, nullptr, 0);
    // Three copies of 5 damage make 15 on each monster; with 40 hit points both survive and both
    // appear in the list.
    EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{15, 15}));
    EXPECT_EQ(CardsShown(w, 76), expectedCards);
}

TEST(WarLayers, RecastMakesEachCopyAndShowsItsCardOnlyWithZoom) {
    // Both calls expect the same wounds, so zoom changes what is shown and not what is cast: 0
    // cards against 3.
    CastTripleFire<0>(0);
    CastTripleFire<1>(3);
}

} // namespace
