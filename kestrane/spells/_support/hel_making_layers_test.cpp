// The alteration that comes back every K combat rounds, on small chains made for the test: which rounds of
// a combat it holds in, for a fixed first round and for the one that depends on a missile attack.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/services/battle.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/hel_making_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"

namespace {

template <int kAmount, int kRound, int kPeriod, int kId>
using TEveryKthAttacks =
    THelper<kId, 0,
            TAlterEveryKthRound<4, kAmount, kRound, kPeriod,
                                TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>;

using CFirstThenEverySecond = TEveryKthAttacks<-1000, 1, 2, 4950>;
using CFirstStrikeEverySecond = TEveryKthAttacks<-1000, -1, 2, 4951>;
using CFirstStrikeEveryTenth = TEveryKthAttacks<1, -1, 10, 4952>;
using CFirstThenEveryRound = TEveryKthAttacks<-1000, 1, 1, 4953>;

// The rounds of one combat, 1 to n, in which the minion's attacks differ from what it has outside combat.
std::vector<int> AlteredRounds(YDCreature* m, int rounds) {
    const int plain = m->GetAttacks();
    std::vector<int> out;
    m->RaiseEvent(ON_BEGIN_COMBAT);
    if (m->GetAttacks() != plain)
        out.push_back(0);
    for (int round = 1; round <= rounds; ++round) {
        m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, round);
        if (m->GetAttacks() != plain)
            out.push_back(round);
    }
    m->RaiseEvent(ON_END_COMBAT);
    return out;
}

template <class Spell> YDCreature* Carrier(CTestWorld& w, const SMinionSpec& spec) {
    YDCreature* m = w.PlaceGroup(0, {5, 5}, {spec})->GetFirstMinion();
    EXPECT_NE(CastSpellOnMinion(new Spell(w.Red()), m, nullptr, 0), nullptr);
    return m;
}

struct SKthCase {
    const char* name;
    YDCreature* (*carrier)(CTestWorld& w);
    int rounds;
    std::vector<int> altered;
};

TEST(HelMakingLayers, EveryKthRoundHoldsInItsRoundsOnly) {
    const SKthCase cases[] = {
        {"K 2 from round 1",
         [](CTestWorld& w) { return Carrier<CFirstThenEverySecond>(w, Swordsman()); },
         7,
         {1, 3, 5, 7}},
        {"K 2, a swordsman's first strike",
         [](CTestWorld& w) { return Carrier<CFirstStrikeEverySecond>(w, Swordsman()); },
         7,
         {2, 4, 6}},
        {"K 2, an archer's first strike",
         [](CTestWorld& w) { return Carrier<CFirstStrikeEverySecond>(w, Archer()); },
         6,
         {1, 3, 5}},
        {"K 10, an archer's first strike",
         [](CTestWorld& w) { return Carrier<CFirstStrikeEveryTenth>(w, Archer()); },
         25,
         {1, 11, 21}},
        {"K 10, a swordsman's first strike",
         [](CTestWorld& w) { return Carrier<CFirstStrikeEveryTenth>(w, Swordsman()); },
         25,
         {2, 12, 22}},
        {"K 1 from round 1",
         [](CTestWorld& w) { return Carrier<CFirstThenEveryRound>(w, Swordsman()); },
         4,
         {1, 2, 3, 4}},
    };
    for (const SKthCase& c : cases) {
        SCOPED_TRACE(c.name);
        SGameSpellsScope spells;
        CTestWorld w;
        YDCreature* m = c.carrier(w);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(AlteredRounds(m, c.rounds), c.altered);
        // The next combat starts again from the first round.
        EXPECT_EQ(AlteredRounds(m, c.rounds), c.altered) << "the second combat";
    }
}

// Outside combat, and after a combat, the attacks are the minion's own; a combat that ends early leaves
// nothing behind for the next one.
TEST(HelMakingLayers, EveryKthRoundRestsBetweenCombats) {
    SGameSpellsScope spells;
    CTestWorld w;
    YDCreature* m = w.PlaceGroup(0, {5, 5}, {Swordsman()})->GetFirstMinion();
    const int plain = m->GetAttacks();
    ASSERT_NE(CastSpellOnMinion(new CFirstThenEverySecond(w.Red()), m, nullptr, 0), nullptr);
    EXPECT_EQ(m->GetAttacks(), plain);
    m->RaiseEvent(ON_BEGIN_COMBAT);
    m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 1);
    m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 2);
    m->RaiseEvent(ON_END_COMBAT);
    EXPECT_EQ(m->GetAttacks(), plain);
    EXPECT_EQ(AlteredRounds(m, 5), (std::vector<int>{1, 3, 5}));
}

// A spell made in the middle of a battle: made before its first round, it holds in rounds K, 2K ... of
// that battle; made later, in none of it. The next battle starts from its first round as usual.
TEST(HelMakingLayers, EveryKthRoundMadeDuringABattle) {
    struct SCase {
        const char* name;
        int madeInRound;
        std::vector<int> thisBattle;
    } cases[] = {{"before the first round", 0, {2, 4, 6}}, {"in the second round", 2, {}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SGameSpellsScope spells;
        CTestWorld w;
        CGroup* own = w.PlaceGroup(0, {5, 5}, {Swordsman()});
        CGroup* enemy = w.PlaceGroup(1, {5, 6}, {Swordsman()});
        YDCreature* m = own->GetFirstMinion();
        const int plain = m->GetAttacks();
        CBattle battle(nullptr, own, enemy);
        w.Kernel().SetBattle(&battle);
        w.Game().SetCombatRound(c.madeInRound);
        auto* spell = new CFirstThenEverySecond(w.Red());
        w.Kernel().SetBattle(nullptr);
        ASSERT_NE(CastSpellOnMinion(spell, m, nullptr, 0), nullptr);
        std::vector<int> altered;
        for (int round = c.madeInRound + 1; round <= 6; ++round) {
            m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, round);
            if (m->GetAttacks() != plain)
                altered.push_back(round);
        }
        m->RaiseEvent(ON_END_COMBAT);
        w.Game().SetCombatRound(0);
        EXPECT_EQ(altered, c.thisBattle);
        EXPECT_EQ(AlteredRounds(m, 6), (std::vector<int>{1, 3, 5})) << "the next battle";
    }
}

} // namespace
