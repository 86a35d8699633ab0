// Acting on both groups as a battle begins, the group predicates it is tested with, and the turn check.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/begin_combat_layers.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "orbhold/selements/walk.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/registry.h"

namespace {

// What the predicates were asked and what the action was given, in order.
struct SBeginCombatLog {
    // The predicates and the action are made afresh for every call and can keep nothing
    // themselves, so what they saw goes into these function-local statics. They outlive each test,
    // so whoever reads them must clear them first.
    static std::vector<const char*>& Asked() {
        static std::vector<const char*> asked;
        return asked;
    }
    struct SActed {
        CGroup* own;
        CGroup* enemy;
        CSquare* square;
    };
    static std::vector<SActed>& Acted() {
        static std::vector<SActed> acted;
        return acted;
    }
    static void Clear() {
        Asked().clear();
        Acted().clear();
    }
};

// Logs before it judges, so a question that ends in a refusal is counted as well. No group is a
// refusal.
struct SBcIsLone {
    bool operator()(const CSpell*, CGroup* group) const {
        SBeginCombatLog::Asked().push_back("lone");
        return group && group->GetSize() == 1;
    }
};
// Accepts a group of any controller other than the spell's own; the colour itself is never looked
// at. The spell may not be null once there is a group, unlike in the predicate above, which
// ignores it.
struct SBcIsBlue {
    bool operator()(const CSpell* spell, CGroup* group) const {
        SBeginCombatLog::Asked().push_back("blue");
        return group && group->GetController() != spell->GetController();
    }
};
// Answers 4, so that a test sees the action's answer come back.
struct SBcNoteGroups {
    WalkAnswerName operator()(CSpell*, CGroup* own, CGroup* enemy, CSquare* square) const {
        SBeginCombatLog::Acted().push_back({own, enemy, square});
        return kWalkRefuse;
    }
};

// The order of the two tests matters to the expected logs: the side is asked first, the size only
// for a group of the other side, and the action runs when both hold.
class CLoneEnemyNoter final
    : public TGetOnBeginCombat<TSpGrAnd<SBcIsBlue, SBcIsLone>, SBcNoteGroups,
                               ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TGetOnBeginCombat::TGetOnBeginCombat;
    int GetId() const override { return 4947; }
};

// Members are built from top to bottom and destroyed in reverse: the group needs the world, and
// the noter is released while the world still stands.
struct SBeginCombatWorld {
    CTestWorld world;
    CGroup* own = world.PlaceRecruits(0, {5, 5}, 1);
    TCountedRef<CLoneEnemyNoter> noter{new CLoneEnemyNoter(world.Red())};

    // The log is cleared before anything can write to it. The spell is cast on the group's own
    // minion, which is how an event raised on the group later finds it.
    SBeginCombatWorld() {
        SBeginCombatLog::Clear();
        EXPECT_NE(CastSpellOnMinion(noter.Get(), own->GetFirstMinion(), nullptr, 0), nullptr);
    }
    ~SBeginCombatWorld() { SBeginCombatLog::Clear(); }
    // The start of the battle as the noter's side hears it: its answer.
    int Meet(CGroup* enemy) {
        // OnBeginCombat is given no group, so the enemy has to be set before the call. Both sides
        // name each other, as two groups in battle do.
        own->SetEnemy(enemy);
        enemy->SetEnemy(own);
        return noter->OnBeginCombat();
    }
};

TEST(GetOnBeginCombat, AnAcceptedEnemyIsActedOnWithBothGroupsAndItsSquare) {
    SBeginCombatWorld w;
    CGroup* enemy = w.world.PlaceRecruits(1, {5, 6}, 1);
    // The action answers kWalkRefuse, yet the hook answers neutral: the answer stops between
    // OnEnemyFound and OnBeginCombat. The direct call to OnEnemyFound below shows it before it is
    // dropped.
    EXPECT_EQ(w.Meet(enemy), kWalkNeutral) << "the start of the battle goes on whatever the action answers";
    // Has to be an ASSERT: the lines below index the first entry, which an empty log does not
    // have.
    ASSERT_EQ(SBeginCombatLog::Acted().size(), 1u);
    EXPECT_EQ(SBeginCombatLog::Acted()[0].own, w.own);
    EXPECT_EQ(SBeginCombatLog::Acted()[0].enemy, enemy);
    EXPECT_EQ(SBeginCombatLog::Acted()[0].square, w.world.Square(5, 6));
    EXPECT_EQ(w.noter->OnEnemyFound(w.own, enemy, enemy->GetSquare()), kWalkRefuse) << "the action's answer";

    // The direct call above added a second entry. After clearing, a count of one belongs to the
    // raised event alone; the enemy set in Meet still stands.
    SBeginCombatLog::Clear();
    w.own->RaiseEvent(ON_BEGIN_COMBAT);
    EXPECT_EQ(SBeginCombatLog::Acted().size(), 1u) << "the event reaches it on its minion";
}

TEST(GetOnBeginCombat, ARejectedEnemyIsLeftAloneAndTheSecondTestIsNotAskedInVain) {
    struct SCase {
        const char* what;
        int player;
        int size;
        std::vector<const char*> asked;
    };
    // The first group has one recruit and would pass the size test, so a lone "blue" in its log
    // proves that the second predicate was skipped. The second group passes the side test and
    // fails on size, 2 against 1, so both are logged.
    const std::vector<SCase> cases = {
        {"a group of its own side", 0, 1, {"blue"}},
        {"an enemy of two", 1, 2, {"blue", "lone"}},
    };
    for (const SCase& c : cases) {
        // A new world for each case also empties the log, so the questions of one case do not run
        // into the next.
        SBeginCombatWorld w;
        CGroup* other = w.world.PlaceRecruits(c.player, {7, 7}, c.size);
        EXPECT_EQ(w.noter->OnEnemyFound(w.own, other, other->GetSquare()), kWalkNeutral) << c.what;
        EXPECT_TRUE(SBeginCombatLog::Acted().empty()) << c.what;
        EXPECT_EQ(SBeginCombatLog::Asked(), c.asked) << c.what;
        EXPECT_EQ(other->GetSize(), c.size) << c.what;
        EXPECT_EQ(w.own->GetSize(), 1) << c.what;
    }
}

// A predicate of the owner tests' shape, asked without the spell.
struct SBcNoSpellLone {
    // A spell pointer does not convert to int, so AskGroupPredicate finds this predicate not
    // callable with a spell and takes its other branch, passing 0.
    bool operator()(int, const CGroup* group) const { return group && group->GetSize() == 1; }
};

TEST(SpGrAnd, PredicatesWithAndWithoutTheSpellJoin) {
    CTestWorld world;
    // Never cast: the side test needs nothing from the spell but its controller.
    TCountedRef<CLoneEnemyNoter> spell(new CLoneEnemyNoter(world.Red()));
    CGroup* lone = world.PlaceRecruits(1, {4, 4}, 1);
    CGroup* pair = world.PlaceRecruits(1, {6, 6}, 2);
    CGroup* own = world.PlaceRecruits(0, {8, 8}, 1);
    using CBlueAndLone = TSpGrAnd<SBcIsBlue, SBcNoSpellLone>;
    // The lone enemy passes both tests, the pair fails on size, and the last group, though of size
    // one, fails on its side.
    EXPECT_TRUE(CBlueAndLone()(spell.Get(), lone));
    EXPECT_FALSE(CBlueAndLone()(spell.Get(), pair));
    EXPECT_FALSE(CBlueAndLone()(spell.Get(), own));
    SBeginCombatLog::Clear();
}

TEST(GroupCanAddRecruit, AGroupTakesARecruitWhileItHasRoom) {
    CTestWorld world;
    CGroup* some = world.PlaceRecruits(1, {4, 4}, 3);
    CGroup* full = world.PlaceRecruits(1, {6, 6}, kMaxGroupSize);
    // The predicate ignores its spell, so null will do. Three recruits stand for a group below
    // kMaxGroupSize, the other group is exactly at it.
    EXPECT_TRUE(SGroupCanAddRecruit()(nullptr, some));
    EXPECT_FALSE(SGroupCanAddRecruit()(nullptr, full));
}

// Options of a game against another client: the developer's delta does not count there.
class CBcPeerOptions final : public PT::INinjaManager {
public:
    void SetOptions(uint32_t) override {}
    std::pair<uint32_t, uint32_t> GetDifferences() const override { return {0, 0}; }
    bool HasOptions(uint32_t) const override { return false; }
};

TEST(CheckTurnAtLeast, TheSpellIsAllowedFromTheTurnOnAndTheDeltaCountsOnlyAlone) {
    orbtest::DataEnv env;
    CTestWorld world;
    TCountedRef<CLoneEnemyNoter> spell(new CLoneEnemyNoter(world.Red()));
    // The check reaches the turn through the spell's game. This spell is not cast, so the game is
    // set by hand.
    spell->SetGame(&world.Game());
    CBcPeerOptions peer;
    struct SCase {
        int turn;
        int delta;
        bool peerGame;
        bool allowed;
    };
    // Around the limit of 26: 15 + 10 = 25 is refused and 16 + 10 = 26 allowed. Against another
    // client the same 16 stays 16 and is refused, while 26 is enough without the delta.
    const SCase cases[] = {
        {25, 0, false, false}, {26, 0, false, true},  {27, 0, false, true}, {15, 10, false, false},
        {16, 10, false, true}, {16, 10, true, false}, {26, 10, true, true},
    };
    for (const SCase& c : cases) {
        // Written for every case, zero included, so that no case inherits the delta of the one
        // before.
        SRegistry(std::string(), "Debug", SRegistry::kCreate).SetDword("GameTurnDelta", c.delta);
        world.Game().SetOptions(c.peerGame ? &peer : nullptr);
        world.Kernel().Turn().SetNumber(c.turn);
        EXPECT_EQ(TCheckTurnAtLeast<26>()(spell.Get(), nullptr), c.allowed)
            << "turn " << c.turn << ", delta " << c.delta << (c.peerGame ? " against another client" : "");
    }
    // The options object is declared after the world and is destroyed before it, so the game must
    // let go of the pointer here.
    world.Game().SetOptions(nullptr);
}

} // namespace
