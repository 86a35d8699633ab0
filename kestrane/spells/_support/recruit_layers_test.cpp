// The recruit family, the conditional trainee equipment, the concealment by caster and the reveal layer,
// each on a small chain made for the test.
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/cast_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/reveal_layers.h"
#include "kestrane/spells/_support/terrain_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"

namespace {

// What the chain saw when it was activated, and what Promote saw.
int g_groupSizeAtChainActivate = -1;
// Starts false, so it turns true solely through SProbePromote finding the helper on the recruit.
// AVeteranGetsItsHelperThenItsTraining resets it, with g_promotions, because these globals outlive
// a single test.
bool g_helperBeforePromote = false;
int g_promotions = 0;

// Sits below the recruit layer in a chain, where the layer's closing Chain::Activate reaches it,
// so whatever it measures is the state after AddRecruit has run.
template <class Chain> class TActivateProbe : public Chain {
public:
    using Chain::Chain;
    void Activate() override {
        CSquare* square = this->GetSquare();
        // A missing square or an empty one records 0, which stays distinct from the initial -1
        // that means the chain was never activated.
        CGroup* group = square ? square->GetGroup() : nullptr;
        g_groupSizeAtChainActivate = group ? group->GetSize() : 0;
        Chain::Activate();
    }
};

// Takes the place of SCreaturePromote as the Promote argument of TAddVeteran. It does the same
// training but first notes what state the recruit was in.
struct SProbePromote {
    void operator()(YDCreature* recruit) const {
        // TAddVeteran casts its helper and then calls Promote, so the lookup succeeds here. With
        // the two steps swapped it would find nothing and the flag would stay false.
        g_helperBeforePromote = recruit->FindSpell(4239) != nullptr;
        ++g_promotions;
        recruit->CompleteTraining();
    }
};

// A Making archer on a square.
using CSquareRecruit =
    THelper<4940, 0,
            TAddRecruit<kHouseMakingBit, kClassArcher,
                        TActivateProbe<ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>>>;
// A world recruit: on a random square, its card shown there.
using CWorldRecruit = THelper<
    4941, 0,
    TAddRecruit<kHouseMakingBit, kClassSwordsman, ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>>>;
// A copy of the minion it is cast on, on a group: one recruit, not one per minion.
using CCopyRecruit =
    THelper<4942, 0,
            TAddRecruit<kHostHouse, kHostClass,
                        ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetRecruitGroup>>>;
// A veteran with a registered helper of the card set (4239).
using CVeteran = THelper<4943, 0,
                         TAddVeteran<kHouseMakingBit, kClassSwordsman, 4239,
                                     ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>, SProbePromote>>;

// Only into the chosen player's own group.
class COwnGroupRecruit final
    : public THelper<4944, 0,
                     TAddRecruit<kHouseMakingBit, kClassSwordsman,
                                 ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>> {
public:
    using THelper::THelper;
    // AddRecruitOfKind compares the controller of a standing group with the chosen player under
    // this choice, and returns before CreateRecruit when they do not match. The default choice, 7,
    // lets a red recruit join a blue group, as the first test shows.
    int GroupOwnerChoice() override { return 1; }
};

using CArcherTrainer = THelper<4945, 0,
                               TEquipTraineeIf<4239, TMinionHouse<kAllHousesMask, kClassArcher>,
                                               ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>>;
using CBlindByCaster =
    THelper<4946, 0, TConcealByCaster<kMatchOther, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>;
using CHidden =
    THelper<4947, 0, TConceal<kMatchOther, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>;
// The mode is a template argument, so a test that wants several modes must name each
// instantiation; it cannot pass a mode from a table at run time.
template <int kMode>
using CRevealAll = THelper<4948, 0, TReveal<kMode, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>>;

// Reveals to its controller only.
class CRevealToCaster final
    : public THelper<4949, 0, TReveal<8, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>> {
public:
    using THelper::THelper;
    // Compares with the spell's own controller, so a null viewer is refused as well as the other
    // player.
    bool RevealsTo(CPlayer* viewer, YDCreature*) override { return viewer == GetController(); }
};

// Spells of the test that act on a minion.
using CProbeOnMinion = THelper<4950, 0, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>;

// Makes a spell of any type that can be built from its owner alone. Player 0 is red and player 1
// is blue, so a call without a player gives red's spell.
template <class T> CSpell* Make(CTestWorld& world, int player = 0) {
    CSpell* spell = new T(world.Player(player));
    // The game has to be set before the cast: AddRecruitOfKind gives up without a recruit when
    // Game() is null.
    spell->SetGame(&world.Game());
    return spell;
}

// Finds the newest recruit, since a recruit added at position -1 goes to the end of the list. An
// empty group gives null.
YDCreature* LastMinion(CGroup* g) {
    YDCreature* last = nullptr;
    for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
        last = m;
    return last;
}

// Collects the groups row by row, so their order depends on where they stand and not on when they
// were made.
std::vector<CGroup*> GroupsOnBoard(CTestWorld& world) {
    std::vector<CGroup*> groups;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (CSquare* s = world.Square(x, y); s && s->GetGroup())
                groups.push_back(s->GetGroup());
    return groups;
}

TEST(RecruitLayers, TheRequirementCountsTheGroupOnTheSquare) {
    // The code is the requirement's answer: 5 is kWalkNeutral, the answer that lets the cast go
    // on, and 4 the refusal. The sizes 7 and 8 sit on either side of the limit, and both owners
    // appear at each to show that the limit does not depend on whose group it is.
    struct SCase {
        int groupSize;
        int owner;
        int code;
    } cases[] = {{0, 0, 5}, {1, 0, 5}, {7, 0, 5}, {7, 1, 5}, {8, 0, 4}, {8, 1, 4}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.groupSize);
        SGameSpellsScope spells;
        CTestWorld world;
        if (c.groupSize)
            world.PlaceRecruits(c.owner, {5, 5}, c.groupSize);
        // One spell is only asked for its requirement, and a second one is made for the cast, so
        // the question cannot affect the cast that follows.
        TCountedRef<CSpell> spell(Make<CSquareRecruit>(world));
        EXPECT_EQ(spell->CheckRequirementOn(world.Square(5, 5)), c.code);
        TCountedRef<CSpell> cast(
            CastSpellOnSquare(Make<CSquareRecruit>(world), world.Square(5, 5), nullptr, 0));
        // A refused requirement shows up as a null result from the cast; the spell is then never
        // activated.
        EXPECT_EQ(cast.Get() != nullptr, c.code == 5);
        CGroup* g = world.Square(5, 5)->GetGroup();
        ASSERT_NE(g, nullptr);
        // The recruit joins whoever stands there, and only while there is room.
        EXPECT_EQ(g->GetSize(), c.groupSize == 8 ? 8 : c.groupSize + 1);
        // Red casts in every row. On an empty square the new group is red's, while a standing
        // group keeps its controller, so in row {7, 1} red's recruit ends up in blue's group.
        EXPECT_EQ(g->GetController(), world.Player(c.groupSize ? c.owner : 0));
        YDCreature* last = LastMinion(g);
        // The placed recruits and the new one share house 4, so the house holds in the refused
        // rows too. The class on the next line is what tells them apart: the placed ones are
        // swordsmen, the new one an archer.
        EXPECT_EQ(last->GetHouse(), 4);
        EXPECT_EQ(GetMinionClassCode(last), c.groupSize == 8 ? kClassSwordsman : kClassArcher);
        // The chain's activation comes after the recruit.
        EXPECT_EQ(g_groupSizeAtChainActivate, c.code == 5 ? c.groupSize + 1 : -1);
        // The next row needs a fresh marker. Row {7, 1} leaves 7 + 1 = 8 behind, and the refused
        // row {8, 0} after it expects -1.
        g_groupSizeAtChainActivate = -1;
    }
}

TEST(RecruitLayers, AWorldRecruitLandsOnAFreeSquareAndShowsItsCard) {
    SGameSpellsScope spells;
    CTestWorld world;
    // Blue's group gives the recruit a group it could wrongly join; finding two groups afterwards
    // proves that it started its own.
    world.PlaceRecruits(1, {5, 5}, 2);
    world.Presenter().ClearCalls();
    ASSERT_NE(CastSpell(Make<CWorldRecruit>(world), nullptr, 0), nullptr);
    std::vector<CGroup*> groups = GroupsOnBoard(world);
    ASSERT_EQ(groups.size(), 2u);
    // The landing square is random and may come before or after {5, 5} in the scan, so the new
    // group is picked by its controller and not by its index.
    CGroup* fresh = groups[0]->GetController() == world.Red() ? groups[0] : groups[1];
    EXPECT_EQ(fresh->GetController(), world.Red());
    EXPECT_EQ(fresh->GetSize(), 1);
    // ShowCardAt hands back the landing square for a spell with the world target, and that is what
    // makes AddRecruitOfKind show the card.
    EXPECT_EQ(world.Presenter().Count("ShowSpellCard"), 1);

    // A square recruit shows no card.
    world.Presenter().ClearCalls();
    // Without the world target ShowCardAt returns null, so the recruit arrives but the card call
    // is skipped.
    ASSERT_NE(CastSpellOnSquare(Make<CSquareRecruit>(world), world.Square(2, 2), nullptr, 0), nullptr);
    EXPECT_EQ(world.Presenter().Count("ShowSpellCard"), 0);
}

// House 0 and class 0 copy the minion the spell lands on; cast on a group it adds one recruit only.
TEST(RecruitLayers, ACopyRecruitTakesTheHostsKind) {
    SGameSpellsScope spells;
    CTestWorld world;
    // The two minions differ in house and class, so the kind of the recruit tells which of them
    // was the host.
    CGroup* g = world.PlaceGroup(1, {5, 5}, {Archer(32), Swordsman(4)});
    // TAddRecruit sets the infectious flag, which ends the cast on the group at the first copy.
    // The size goes from 2 to 3; a recruit for each member would make it at least 4.
    ASSERT_NE(CastSpellOnGroup(Make<CCopyRecruit>(world), g, nullptr, 0), nullptr);
    ASSERT_EQ(g->GetSize(), 3);
    YDCreature* last = LastMinion(g);
    EXPECT_EQ(last->GetHouse(), 32);
    EXPECT_EQ(GetMinionClassCode(last), kClassArcher);
    // The spell is red's, yet the recruit belongs to blue, the controller of the group it joined.
    EXPECT_EQ(last->GetController(), world.Blue());
}

// A group whose controller fails the owner choice takes nobody; the spell still takes effect.
TEST(RecruitLayers, TheGroupOwnerChoiceCanRefuseTheJoin) {
    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* blue = world.PlaceRecruits(1, {5, 5}, 2);
    CGroup* red = world.PlaceRecruits(0, {6, 6}, 2);
    // The requirement looks at room and not at the owner choice, so the cast passes with two
    // minions on the square. The owner check comes later, in AddRecruit, whose null result
    // Activate ignores before it goes on to the chain.
    ASSERT_NE(CastSpellOnSquare(Make<COwnGroupRecruit>(world), world.Square(5, 5), nullptr, 0), nullptr);
    EXPECT_EQ(blue->GetSize(), 2);
    ASSERT_NE(CastSpellOnSquare(Make<COwnGroupRecruit>(world), world.Square(6, 6), nullptr, 0), nullptr);
    EXPECT_EQ(red->GetSize(), 3);
}

// The helper is on the recruit before Promote runs, and Promote trains it; no recruit, neither happens.
TEST(RecruitLayers, AVeteranGetsItsHelperThenItsTraining) {
    SGameSpellsScope spells;
    CTestWorld world;
    g_helperBeforePromote = false;
    g_promotions = 0;
    ASSERT_NE(CastSpellOnSquare(Make<CVeteran>(world), world.Square(4, 4), nullptr, 0), nullptr);
    CGroup* g = world.Square(4, 4)->GetGroup();
    ASSERT_NE(g, nullptr);
    // The square was empty before the cast, so the first minion of its group is the veteran
    // itself.
    YDCreature* veteran = g->GetFirstMinion();
    EXPECT_TRUE(g_helperBeforePromote);
    CSpell* helper = veteran->FindSpell(4239);
    ASSERT_NE(helper, nullptr);
    // The helper is created for the controller of the recruit spell, which is red here.
    EXPECT_EQ(helper->GetController(), world.Red());
    // State 3 comes from the CompleteTraining call in SProbePromote.
    EXPECT_EQ(veteran->GetTrainingState(), 3);

    EXPECT_EQ(g_promotions, 1);

    // With eight minions the requirement refuses the cast, so neither OnRecruitAdded nor Promote
    // is reached and the promotion count stays at 1.
    CGroup* full = world.PlaceRecruits(0, {7, 7}, 8);
    EXPECT_EQ(CastSpellOnSquare(Make<CVeteran>(world), world.Square(7, 7), nullptr, 0), nullptr);
    EXPECT_EQ(g_promotions, 1);
    for (YDCreature* m = full->GetFirstMinion(); m; m = m->GetNext())
        EXPECT_EQ(m->FindSpell(4239), nullptr);
}

TEST(RecruitLayers, ASpellCastWithoutCardStandsForNone) {
    SGameSpellsScope spells;
    CTestWorld world;
    YDCreature* m = world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    CSpell* spell = Make<CProbeOnMinion>(world);
    // The flag is set first so that the check below can tell a cleared flag from one that was
    // never set.
    spell->SetHasCard(true);
    CSpell* cast = CastOnMinionWithoutCard(spell, m, nullptr);
    ASSERT_EQ(cast, spell);
    EXPECT_FALSE(cast->HasCard());
    EXPECT_EQ(m->FindSpell(4950), spell);
    // A null spell is passed through as a null result, so a caller may hand over a spell that
    // could not be created.
    EXPECT_EQ(CastOnMinionWithoutCard(nullptr, m, nullptr), nullptr);
}

// Archers and ziggies made at the structure are equipped, swordsmen and monsters not.
TEST(RecruitLayers, ConditionalTraineeEquipment) {
    SGameSpellsScope spells;
    CTestWorld world;
    world.BuildStructure(1, {5, 5}, kStructureKeep);
    // Red casts on the square of blue's keep, so the caster and the structure's controller differ
    // and the helper's controller shows which of the two counts.
    ASSERT_NE(CastSpellOnSquare(Make<CArcherTrainer>(world), world.Square(5, 5), nullptr, 0), nullptr);
    struct SCase {
        // The unit type as CreateRecruit takes it, the number AddRecruitOfKind gets by shifting a
        // class code right by 12 bits. Type 1 is the swordsman.
        int type;
        bool equipped;
    } cases[] = {{2, true}, {3, true}, {1, false}};
    for (const SCase& c : cases) {
        // House 8 is accepted because the filter names all houses; the class part of the filter
        // decides alone.
        YDCreature* r = CreateRecruit(world.Game(), world.Blue(), world.Square(5, 5), c.type, 8, nullptr, -1);
        ASSERT_NE(r, nullptr);
        CSpell* helper = r->FindSpell(4239);
        EXPECT_EQ(helper != nullptr, c.equipped) << c.type;
        // For the controller of the structure the spell is on.
        if (helper) {
            EXPECT_EQ(helper->GetController(), world.Blue());
        }
    }
}

// Who sees whom: rows are minions (red's, blue's), columns viewers (red, blue, none).
TEST(VisibilityLayers, ConcealAndRevealMatrix) {
    // The six answers in seen are one row of three viewers after the other. In "blinded by red",
    // {true, false, false} for red's minion and the same for blue's mean that red sees both while
    // blue and the null viewer see neither.
    struct SCase {
        const char* name;
        int blinder;  // player who casts the concealment by caster, -1 none
        bool hideRed; // a concealment (all but its controller) on red's minion
        int reveal;   // 0 none, 1 or 8 reveal-all of that mode, 9 reveal to its caster (blue)
        std::vector<bool> seen;
    } cases[] = {
        {"nothing", -1, false, 0, {true, true, true, true, true, true}},
        {"blinded by red", 0, false, 0, {true, false, false, true, false, false}},
        {"blinded by blue", 1, false, 0, {false, true, false, false, true, false}},
        {"hidden", -1, true, 0, {true, false, false, true, true, true}},
        {"hidden, revealed to all", -1, true, 8, {true, true, true, true, true, true}},
        {"hidden, revealed without viewer", -1, true, 1, {true, false, true, true, true, true}},
        {"hidden, revealed to blue", -1, true, 9, {true, true, false, true, true, true}},
        {"hidden, mode 5 reveals nothing", -1, true, 5, {true, false, false, true, true, true}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SGameSpellsScope spells;
        // A fresh world for each row keeps the concealments and reveals of one row from reaching
        // the next.
        CTestWorld world;
        YDCreature* red = world.PlaceRecruits(0, {3, 3}, 1)->GetFirstMinion();
        YDCreature* blue = world.PlaceRecruits(1, {8, 8}, 1)->GetFirstMinion();
        if (c.blinder >= 0) {
            ASSERT_NE(CastSpell(Make<CBlindByCaster>(world, c.blinder), nullptr, 0), nullptr);
        }
        if (c.hideRed) {
            // Red casts the concealment on its own minion, so red still sees it. Blue's minion is
            // not the target, and its three answers stay true in every hidden row.
            ASSERT_NE(CastSpellOnMinion(Make<CHidden>(world), red, nullptr, 0), nullptr);
        }
        CSpell* reveal = nullptr;
        // Mode 1 opens red's hidden minion to the null viewer but not to blue, mode 8 to both, and
        // mode 5 to neither. With reveal 0 the pointer stays null and nothing is cast.
        if (c.reveal == 1)
            reveal = Make<CRevealAll<1>>(world);
        else if (c.reveal == 8)
            reveal = Make<CRevealAll<8>>(world);
        else if (c.reveal == 5)
            reveal = Make<CRevealAll<5>>(world);
        else if (c.reveal == 9)
            reveal = Make<CRevealToCaster>(world, 1);
        if (reveal) {
            ASSERT_NE(CastSpell(reveal, nullptr, 0), nullptr);
        }
        std::vector<bool> seen;
        // The order of both loops must match the layout of seen in the table: minions outside,
        // viewers inside, the null viewer last.
        for (YDCreature* m : {red, blue})
            for (CPlayer* viewer : {world.Red(), world.Blue(), static_cast<CPlayer*>(nullptr)})
                seen.push_back(m->IsVisibleTo(viewer));
        EXPECT_EQ(seen, c.seen);
    }
}

TEST(VisibilityLayers, HostAndCandidatePredicates) {
    SGameSpellsScope spells;
    CTestWorld world;
    YDCreature* recruit = world.PlaceRecruits(0, {3, 3}, 1)->GetFirstMinion();
    YDCreature* monster = world.PlaceGroup(1, {8, 8}, {Monster(2, 10)})->GetFirstMinion();
    CSpell* onRecruit = CastSpellOnMinion(Make<CProbeOnMinion>(world), recruit, nullptr, 0);
    CSpell* onMonster = CastSpellOnMinion(Make<CProbeOnMinion>(world), monster, nullptr, 0);
    ASSERT_NE(onRecruit, nullptr);
    ASSERT_NE(onMonster, nullptr);
    // Never cast, so it sits on no minion; the host predicate must answer false for it.
    TCountedRef<CSpell> loose(Make<CProbeOnMinion>(world));
    using HostRecruit = THostMinionHouse<kAllHousesMask, kClassAnyRecruit>;
    using HostMonster = THostMinionHouse<kAllHousesMask, kClassMonster>;
    EXPECT_TRUE(HostRecruit()(onRecruit));
    EXPECT_FALSE(HostRecruit()(onMonster));
    EXPECT_FALSE(HostRecruit()(loose.Get()));
    EXPECT_TRUE(HostMonster()(onMonster));
    using MonsterFromRecruit = TMinionAndHost<TMinionHouse<kAllHousesMask, kClassMonster>, HostRecruit>;
    // The first argument is the spell whose host is tested, the second the candidate minion. Both
    // parts hold here; the next check fails on the candidate and the last one on the host.
    EXPECT_TRUE(MonsterFromRecruit()(onRecruit, monster));
    EXPECT_FALSE(MonsterFromRecruit()(onRecruit, recruit));
    EXPECT_FALSE(MonsterFromRecruit()(onMonster, monster));
}

} // namespace
