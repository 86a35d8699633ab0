// The locus cards on the test world: every player's income, kind by kind, for the three turn starts after
// a card is cast, and the cards whose payments hang on what happens between two turns.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/player.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "orbhold/selements/houses.h"

namespace {

enum ETarget { kWorld, kRedTown, kRedKeep, kBlueTown, kSquare, kRedRecruit };
enum EOccupant { kNobody, kRedRecruits, kBlueRecruits, kBlueMonsters };

constexpr CPoint kRedTownCell{2, 2};
constexpr CPoint kRedKeepCell{2, 5};
constexpr CPoint kBlueTownCell{9, 9};
constexpr CPoint kSquareCell{5, 5};
constexpr CPoint kArmyCell{7, 3};

// Red plays Making (Order and Will), blue Mind (Will and Clarity); each side has structures making 1 of
// every kind, so a cancelled town shows as -1 of each.
struct SLocusWorld : SCardWorld {
    SLocusWorld() {
        world.Red()->SetHouse(kHouseMaking);
        world.Blue()->SetHouse(kHouseMind);
        world.BuildStructure(0, kRedTownCell, kStructureTown, 1);
        world.BuildStructure(0, kRedKeepCell, kStructureKeep, 1);
        world.BuildStructure(1, kBlueTownCell, kStructureTown, 1);
        world.Kernel().SetTurn(5);
    }
    std::vector<int> Incomes() {
        std::vector<int> out;
        for (int p = 0; p < 3; ++p)
            for (int kind = 1; kind <= 32; kind <<= 1)
                out.push_back(world.Player(p)->GetManaIncome(kind));
        return out;
    }
    // What changed against the base, as "r:O+2 b:C-1 n:W+1" (kinds Order Strife Clarity Mystery Will
    // World as O S C M W D).
    static std::string Delta(const std::vector<int>& base, const std::vector<int>& now) {
        std::string out;
        for (size_t i = 0; i < now.size(); ++i) {
            const int d = now[i] - base[i];
            if (d == 0)
                continue;
            out += out.empty() ? "" : " ";
            out +=
                std::string(1, "rbn"[i / 6]) + ":" + "OSCMWD"[i % 6] + (d > 0 ? "+" : "") + std::to_string(d);
        }
        return out;
    }
    // The phases of the kernel's turn that the mana cards hear, each player in turn.
    void MovementPhase() {
        for (int p = 0; p < 3; ++p)
            world.Player(p)->RaiseEvent(ON_PRE_MOVE_PHASE);
    }
    void CommenceTurn() {
        world.Kernel().SetTurn(world.Kernel().GetTurn() + 1);
        for (int p = 0; p < 3; ++p)
            world.Player(p)->RaiseEvent(ON_COMMENCE_PHASE);
    }
    // The income changes of the next turn starts, the cast's own movement phase first.
    std::vector<std::string> NextTurns(const std::vector<int>& base, int turns) {
        std::vector<std::string> out;
        MovementPhase();
        for (int t = 0; t < turns; ++t) {
            CommenceTurn();
            out.push_back(Delta(base, Incomes()));
            MovementPhase();
        }
        return out;
    }
    CSpell* Cast(int id, ETarget target, int player = 0) {
        switch (target) {
        case kWorld:
            return CastSpell(Card(id, player), nullptr, 0);
        case kRedTown:
            return CastSpellOnSquare(Card(id, player), world.Square(kRedTownCell), nullptr, 0);
        case kRedKeep:
            return CastSpellOnSquare(Card(id, player), world.Square(kRedKeepCell), nullptr, 0);
        case kBlueTown:
            return CastSpellOnSquare(Card(id, player), world.Square(kBlueTownCell), nullptr, 0);
        case kSquare:
            return OnSquare(id, kSquareCell, player);
        case kRedRecruit:
            return OnMinion(id, world.PlaceRecruits(0, kArmyCell, 2)->GetFirstMinion(), player);
        }
        return nullptr;
    }
    void Occupy(EOccupant who) {
        if (who == kRedRecruits)
            world.PlaceGroup(0, kSquareCell, {Monster(2, 6), Swordsman()});
        if (who == kBlueRecruits)
            world.PlaceRecruits(1, kSquareCell, 2);
        if (who == kBlueMonsters)
            world.PlaceGroup(1, kSquareCell, {Monster(2, 6), Monster(3, 8)});
    }
};

// Every locus card, cast by red in turn 5: the income changes at the starts of turns 6, 7 and 8.
TEST(LocusCards, IncomeOfTheNextThreeTurns) {
    const std::string none;
    const std::string cancelled = "r:O-1 r:S-1 r:C-1 r:M-1 r:W-1 r:D-1";
    struct SCase {
        int id;
        ETarget target;
        EOccupant occupant;
        std::vector<std::string> turns;
    } cases[] = {
        {338, kWorld, kNobody, {"r:O+2", none, none}},
        {339, kWorld, kNobody, {"r:S+2", none, none}},
        {340, kWorld, kNobody, {"r:C+2", none, none}},
        {341, kWorld, kNobody, {"r:M+2", none, none}},
        {337, kWorld, kNobody, {"r:W+2", none, none}},
        {336, kWorld, kNobody, {"r:D+2", none, none}},
        {224, kWorld, kNobody, {none, none, none}}, // nobody died
        {287, kWorld, kNobody, {"r:O+1", "r:O+1", "r:O+1"}},
        {677, kWorld, kNobody, {"r:O+1", "r:O+1", "r:O+1"}},
        {288, kWorld, kNobody, {"r:S+1", "r:S+1", "r:S+1"}},
        {673, kWorld, kNobody, {"r:S+1", "r:S+1", "r:S+1"}},
        {679, kWorld, kNobody, {"r:C+1", "r:C+1", "r:C+1"}},
        {290, kWorld, kNobody, {"r:C+1", "r:C+1", "r:C+1"}},
        {289, kWorld, kNobody, {"r:M+1", "r:M+1", "r:M+1"}},
        {674, kWorld, kNobody, {"r:M+1", "r:M+1", "r:M+1"}},
        {285, kWorld, kNobody, {"r:W+1", "r:W+1", "r:W+1"}},
        {675, kWorld, kNobody, {"r:W+1", "r:W+1", "r:W+1"}},
        {286, kWorld, kNobody, {"r:D+1", "r:D+1", "r:D+1"}},
        {678, kWorld, kNobody, {"r:D+1", "r:D+1", "r:D+1"}},
        {280, kRedTown, kNobody, {"r:O+2", "r:O+2", "r:O+2"}},
        {280, kBlueTown, kNobody, {"b:O+2", "b:O+2", "b:O+2"}}, // the town's holder is paid
        {279, kRedTown, kNobody, {"r:S+2", "r:S+2", "r:S+2"}},
        {281, kRedKeep, kNobody, {"r:C+2", "r:C+2", "r:C+2"}},
        {282, kRedTown, kNobody, {"r:M+2", "r:M+2", "r:M+2"}},
        {283, kRedTown, kNobody, {"r:W+2", "r:W+2", "r:W+2"}},
        {284, kRedTown, kNobody, {"r:D+2", "r:D+2", "r:D+2"}},
        {139, kRedTown, kNobody, {"r:W+1", "r:W+1", "r:W+1"}},
        {145, kRedTown, kNobody, {"r:O+1 r:M+1", "r:O+1 r:M+1", "r:O+1 r:M+1"}},
        {711, kRedTown, kNobody, {"r:O+6 r:W+3", cancelled, cancelled}},
        {711, kRedKeep, kNobody, {"r:O+6 r:W+3", none, none}}, // a keep keeps its mana
        {711,
         kBlueTown,
         kNobody,
         {"b:C+3 b:W+6", "b:O-1 b:S-1 b:C-1 b:M-1 b:W-1 b:D-1", "b:O-1 b:S-1 b:C-1 b:M-1 b:W-1 b:D-1"}},
        // Recruits are of Making: Order and Will for everyone, the neutral player too.
        {190,
         kRedRecruit,
         kNobody,
         {"r:O+1 r:W+1 b:O+1 b:W+1 n:O+1 n:W+1", "r:O+1 r:W+1 b:O+1 b:W+1 n:O+1 n:W+1",
          "r:O+1 r:W+1 b:O+1 b:W+1 n:O+1 n:W+1"}},
        {195, kSquare, kNobody, {none, none, none}},
        {195, kSquare, kBlueRecruits, {"b:C+1 b:W+1", "b:C+1 b:W+1", "b:C+1 b:W+1"}},
        {195, kSquare, kRedRecruits, {"r:C+1 r:W+1", "r:C+1 r:W+1", "r:C+1 r:W+1"}},
        {142, kSquare, kNobody, {none, none, none}},
        {142, kSquare, kRedRecruits, {"r:S+1", "r:S+1", "r:S+1"}},
        {142, kSquare, kBlueRecruits, {"r:S+1", "r:S+1", "r:S+1"}},
        {142, kSquare, kBlueMonsters, {none, none, none}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " target " + std::to_string(c.target) + " occupant " +
                     std::to_string(c.occupant));
        SLocusWorld w;
        const std::vector<int> base = w.Incomes();
        ASSERT_NE(w.Cast(c.id, c.target), nullptr);
        w.Occupy(c.occupant);
        EXPECT_EQ(w.NextTurns(base, 3), c.turns);
    }
}

// Two sources of the same kind pay twice; a burst pays one production only, from the turn after its cast
// to the movement phase of that turn, and it shows as a timed spell of one turn meanwhile.
TEST(LocusCards, SourcesAddUpAndBurstsLastOneTurn) {
    SLocusWorld w;
    const std::vector<int> base = w.Incomes();
    ASSERT_NE(w.Cast(287, kWorld), nullptr);
    ASSERT_NE(w.Cast(677, kWorld), nullptr);
    CSpell* burst = w.Cast(338, kWorld);
    ASSERT_NE(burst, nullptr);
    TCountedRef<CSpell> keep(burst);
    EXPECT_EQ(burst->GetSpellType(), kSpellTypeConjuration);
    EXPECT_EQ(burst->GetRemainingTurns(), 1);
    EXPECT_FALSE(burst->HasCard());
    EXPECT_EQ(w.NextTurns(base, 2), (std::vector<std::string>{"r:O+4", "r:O+2"}));
    EXPECT_TRUE(burst->IsDispelled());
    CSpellTarget* world = w.world.Kernel().GetWorldTarget();
    EXPECT_TRUE(world->FindSpell(CardId("Threshold of Order"))->IsMirageProof());
    EXPECT_TRUE(world->FindSpell(CardId("Sign of Order"))->IsMirageProof());
}

// Each side's pact counts the real deaths of its own minions until the next turn starts; the copy the
// opponent gets makes no copy of its own.
TEST(LocusCards, PactOfMysteryPaysEachSideForItsOwnDead) {
    struct SCase {
        int redDeaths;
        int blueDeaths;
        int redRemoved; // leave the game without dying
        std::string next;
    } cases[] = {{2, 3, 0, "r:M+2 b:M+3"}, {0, 1, 2, "b:M+1"}, {0, 0, 3, ""}, {1, 0, 0, "r:M+1"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.next);
        SLocusWorld w;
        const std::vector<int> base = w.Incomes();
        CGroup* red = w.world.PlaceRecruits(0, {3, 7}, 4);
        CGroup* blue = w.world.PlaceRecruits(1, {7, 7}, 4);
        ASSERT_NE(w.Cast(224, kWorld), nullptr);
        int pacts = 0;
        for (CSpellNode* n = w.world.Kernel().GetWorldTarget()->GetFirstSpellNode(true); n;
             n = n->GetNext(true, true))
            pacts += n->GetSpell()->GetId() == 224 ? 1 : 0;
        EXPECT_EQ(pacts, 2);
        std::vector<YDCreature*> reds = SCardWorld::Minions(red);
        std::vector<YDCreature*> blues = SCardWorld::Minions(blue);
        for (int i = 0; i < c.redDeaths; ++i)
            reds[static_cast<size_t>(i)]->Kick(nullptr, nullptr, kKillPreventable);
        for (int i = 0; i < c.redRemoved; ++i)
            reds[static_cast<size_t>(c.redDeaths + i)]->Kick(nullptr, nullptr, kKillRemove);
        for (int i = 0; i < c.blueDeaths; ++i)
            blues[static_cast<size_t>(i)]->Kick(nullptr, nullptr, kKillPreventable);
        EXPECT_EQ(w.NextTurns(base, 2), (std::vector<std::string>{c.next, ""}));
        EXPECT_EQ(w.world.Kernel().GetWorldTarget()->FindSpell(CardId("Pact of Mystery")), nullptr);
    }
}

// The trade's count runs out silently: no card pops up and the spell stays on the town.
TEST(LocusCards, DrachasTradeStaysWithoutShowingItsCard) {
    SLocusWorld w;
    CSpell* trade = w.Cast(711, kRedTown);
    ASSERT_NE(trade, nullptr);
    TCountedRef<CSpell> keep(trade);
    const int shown = w.world.Presenter().Count("ShowSpellCard");
    w.NextTurns(w.Incomes(), 4);
    EXPECT_FALSE(trade->IsDispelled());
    EXPECT_EQ(trade->GetRemainingTurns(), -2);
    EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), shown);
}

// Limbo makes its square Barren and takes 1 from the melee damage of whoever stands there, friend or foe,
// and of nobody elsewhere.
TEST(LocusCards, LimboLaysBarrenGroundAndBluntsTheMinionsOnIt) {
    SLocusWorld w;
    CGroup* blue = w.world.PlaceRecruits(1, kSquareCell, 1);
    CGroup* elsewhere = w.world.PlaceRecruits(1, {6, 6}, 1);
    const int before = blue->GetFirstMinion()->GetMeleeDamage();
    const int other = elsewhere->GetFirstMinion()->GetMeleeDamage();
    ASSERT_NE(w.Cast(142, kSquare), nullptr);
    EXPECT_EQ(w.world.Square(kSquareCell)->GetTerrainOverride(), 12);
    EXPECT_EQ(blue->GetFirstMinion()->GetMeleeDamage(), before - 1);
    EXPECT_EQ(elsewhere->GetFirstMinion()->GetMeleeDamage(), other);
}

} // namespace
