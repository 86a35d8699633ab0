/*
 * Plays small scripted games on the kernel of a CTestWorld and checks what each call leaves
 * behind. The fixture's test spells write the events they hear into one string log through a
 * shared script, so a case clears that log, casts, and looks for entries such as "OnSummoning:20".
 * What the player would see is read from the calls the world's presenter recorded, and what is
 * journalled from a log capture opened before the step it watches. Cases that end a game call
 * Reset and then CreateWorld, in that order, before they place anything again.
 */
#include "kestrane/world/magedlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvgraphics/dib.h"
#include "orbhold/selements/internal_error_counter.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// Members go down in reverse order of declaration, so m_world ends before m_script and m_log.
// Spells the world still holds therefore keep valid pointers to their script and its log; moving
// m_world up would break that.
class KernelTest : public ::testing::Test {
protected:
    void SetUp() override { m_script.log = &m_log; }
    CMageDlg& Kernel() { return m_world.Kernel(); }
    // Matches a whole entry, event name and spell id together, so "OnPostSquander:1" would not be
    // found in "OnPostSquander:10".
    bool Has(const std::string& entry) const {
        return std::find(m_log.begin(), m_log.end(), entry) != m_log.end();
    }

    std::vector<std::string> m_log;
    STestSpellScript m_script;
    CTestWorld m_world;
};

TEST_F(KernelTest, PlayersByIndexSideAndTurnOrder) {
    CInternalErrorCounter errors;
    // Indices 0 to 2 are the players, so 3 and -1 lie just outside either end. Each miss gives
    // null and also counts one internal error, which makes the 2 below.
    EXPECT_EQ(Kernel().GetPlayer(3), nullptr);
    EXPECT_EQ(Kernel().GetPlayer(-1), nullptr);
    EXPECT_EQ(errors.Count(), 2);
    EXPECT_EQ(Kernel().GetPlayerIndex(nullptr), -1);
    EXPECT_EQ(Kernel().GetPlayerIndex(m_world.Neutral()), 2);
    // A relation is not the index plus one: the neutral player, at index 2, answers 4.
    EXPECT_EQ(Kernel().GetPlayerRelation(m_world.Red()), 1);
    EXPECT_EQ(Kernel().GetPlayerRelation(m_world.Blue()), 2);
    EXPECT_EQ(Kernel().GetPlayerRelation(m_world.Neutral()), 4);
    for (bool localHasEdge : {true, false}) {
        // The edge swaps the first two places and leaves the neutral player last. Red is the local
        // player of this world, so true puts red first.
        Kernel().SetLocalHasEdge(localHasEdge);
        std::vector<CPlayer*> order;
        Kernel().GetPlayersInTurnOrder(order);
        EXPECT_EQ(order, localHasEdge
                             ? (std::vector<CPlayer*>{m_world.Red(), m_world.Blue(), m_world.Neutral()})
                             : (std::vector<CPlayer*>{m_world.Blue(), m_world.Red(), m_world.Neutral()}));
    }
    CGroup* group = m_world.PlaceGroup(1, {5, 5}, {Swordsman()});
    ASSERT_TRUE(m_world.Blue()->OwnsGroup(group));
    // Takes the group off its owner's list; it is given back at the end so that blue owns it again
    // when the fixture tears the world down.
    Kernel().ForgetGroup(group);
    EXPECT_FALSE(m_world.Blue()->OwnsGroup(group));
    m_world.Blue()->AddGroup(group);
}

// The edge goes to the player given (none: red) and the presenter's marker shows it from the local side; the
// neutral player never takes it, and then the marker is not told.
TEST(KernelEdgeTest, EachDecidedEdgeReachesThePresentersMarker) {
    struct Case {
        const char* name;
        bool localIsRed;
        int given; // the player's index, -1 for none
        bool before;
        bool after; // the local player holds the edge
        bool told;
    };
    // Four rows start from the opposite of their outcome, so the edge has to move. "red kept by
    // red" starts where it ends and shows that the marker is told even when nothing changes.
    const Case cases[] = {
        {"none on the red client", true, -1, false, true, true},
        {"none on the blue client", false, -1, true, false, true},
        {"blue on the blue client", false, 1, false, true, true},
        {"blue on the red client", true, 1, true, false, true},
        {"red kept by red", true, 0, true, true, true},
        {"the neutral player", true, 2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestWorld world(c.localIsRed);
        CMageDlg& kernel = world.Kernel();
        kernel.SetLocalHasEdge(c.before);
        // Drops whatever making the world and setting the starting edge may have shown, so that
        // the calls compared below come from ApplyEdgePlayer alone.
        world.Presenter().ClearCalls();
        kernel.ApplyEdgePlayer(c.given < 0 ? nullptr : kernel.GetPlayer(c.given));
        EXPECT_EQ(kernel.LocalHasEdge(), c.after);
        // One inner list per call, so this also demands exactly one call. Its values are whether
        // the local player holds the edge and whether he is red: "blue on the red client" gives
        // {0, 1}.
        const std::vector<std::vector<int>> told{{c.after ? 1 : 0, c.localIsRed ? 1 : 0}};
        EXPECT_EQ(world.Presenter().ValuesOf("ShowEdgeMarker"),
                  c.told ? told : std::vector<std::vector<int>>{});
    }
}

TEST_F(KernelTest, ACastIsJournalledAndTheCardShownForItsSide) {
    orbtest::LogCapture log;
    CSquare* square = m_world.Square(3, 3);
    auto* mine = new CTestSquareSpell(m_world.Red(), 7, &m_script);
    mine->SetSquare(square);
    ASSERT_TRUE(Kernel().ExecuteSpell(mine, 0, nullptr));
    auto* theirs = new CTestSquareSpell(m_world.Blue(), 8, &m_script);
    theirs->SetSquare(square);
    // Both spells share the script, so this must come after the first cast; set earlier, it would
    // refuse that one too.
    m_script.requirement = 4; // refused
    // Holds a reference across the refusal, because the spell is read again at the end for its
    // cast number.
    TCountedRef<CSpell> keep(theirs);
    EXPECT_FALSE(Kernel().ExecuteSpell(theirs, 0, nullptr));
    // Mode 3, plus 4 for the local player's spell, plus 8 for a refused one.
    EXPECT_EQ(m_world.Presenter().ValuesOf("ShowSpellCard"),
              (std::vector<std::vector<int>>{{7, 7}, {8, 11}}));
    const std::vector<std::string> lines = log.Bodies();
    // Looks for the text anywhere in a line, so whatever the journal writes around it does not
    // matter.
    auto logged = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged(":kernel SPELLACTIVE :[<7>] &"));
    EXPECT_TRUE(logged(":kernel SPELLEXECUTE :[<7>]"));
    EXPECT_TRUE(logged(":kernel SPELLSQUANDER :[<8>]"));
    EXPECT_NE(mine->GetCastNumber(), theirs->GetCastNumber());
    EXPECT_TRUE(mine->IsInPlay());
    EXPECT_EQ(square->FindSpell(7), mine);
    EXPECT_EQ(m_script.activations, 1);
}

TEST_F(KernelTest, ARefusedSpellIsHeardOnItsTargetOnlyWhileTheTargetStandsOnTheBoard) {
    CGroup* group = m_world.PlaceGroup(0, {4, 4}, {Swordsman()});
    // Spell 9 listens on the group's square and spell 10 on the world; they are the two places
    // where the refusal may be heard.
    ASSERT_TRUE(CastSpellOnSquare(new CTestSquareSpell(m_world.Red(), 9, &m_script), group->GetSquare(),
                                  nullptr, kCastOnGroupSquare));
    ASSERT_TRUE(CastSpell(new CTestWorldSpell(m_world.Red(), 10, &m_script), nullptr, 0));
    // A script of its own keeps the refusal away from spells 9 and 10. No log is set on it, so the
    // entries checked below come from the listeners.
    STestSpellScript refusing;
    refusing.requirement = 4;
    for (bool onBoard : {true, false}) {
        // Fetched while the group still stands there, so that the same square can take it back at
        // the end of the pass.
        CSquare* square = group->GetSquare();
        if (!onBoard)
            square->RemoveGroup(group); // off its square: the world hears instead
        // Cleared after the group is moved, so that neither the removal nor the pass before can
        // supply an entry.
        m_log.clear();
        EXPECT_FALSE(CastSpellOnMinion(new CTestMinionSpell(m_world.Red(), 11, &refusing),
                                       group->GetFirstMinion(), nullptr, 0));
        EXPECT_EQ(Has("OnPostSquander:9"), onBoard);
        EXPECT_TRUE(Has("OnPostSquander:10"));
        if (!onBoard)
            square->AddGroup(group);
    }
}

TEST_F(KernelTest, ASpellWithoutTargetIsAnOutOfSyncReport) {
    // This presenter is put in scope over the world's, so the error box is read from here.
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    // No minion is ever set on the spell, and it is handed straight to ExecuteSpell, past the cast
    // helpers that take a target. With no target to hold it, the reference here does.
    TCountedRef<CTestMinionSpell> spell(new CTestMinionSpell(m_world.Red(), 12, &m_script));
    EXPECT_FALSE(Kernel().ExecuteSpell(spell.Get(), 0, nullptr));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_NE(presenter.Boxes()[0].text.find("Target is null!"), std::string::npos)
        << presenter.Boxes()[0].text;
    EXPECT_EQ(m_script.activations, 0);
}

TEST_F(KernelTest, AForcedCastTakesTheIdentityOfItsSource) {
    TCountedRef<CTestWorldSpell> source(new CTestWorldSpell(m_world.Red(), 13, nullptr));
    source->SetArtId(77);
    source->SetNameId(300);
    auto* forced = new CTestSquareSpell(m_world.Red(), 14, &m_script);
    forced->SetSquare(m_world.Square(2, 2));
    // The flag makes the difference, not the source: the second cast below passes the same source
    // without kCastForced and keeps its own name id, which for a test spell is its id, 15.
    ASSERT_TRUE(Kernel().ExecuteSpell(forced, kCastForced, source.Get()));
    EXPECT_EQ(forced->GetArtId(), 77);
    EXPECT_EQ(forced->GetNameId(), 300);
    EXPECT_TRUE(forced->IsForced());
    auto* free = new CTestSquareSpell(m_world.Red(), 15, &m_script);
    free->SetSquare(m_world.Square(2, 3));
    ASSERT_TRUE(Kernel().ExecuteSpell(free, 0, source.Get()));
    EXPECT_EQ(free->GetNameId(), 15);
    EXPECT_FALSE(free->IsForced());
}

TEST_F(KernelTest, SpellsThatActOnceLeaveTheirTargetAfterActivation) {
    struct Case {
        int spellType;
        bool hasCard;
        bool stays;
    };
    // Types 1, 2 and 5 leave the square once they have acted, and type 3 stays. The last two rows
    // differ only in the card: a type 5 spell without one stays.
    const Case cases[] = {
        {1, true, false}, {2, true, false}, {3, true, true}, {5, true, false}, {5, false, true},
    };
    // A listener on the world that lasts through all the rows; it hears OnSummoning for type 1 and
    // for no other type here.
    ASSERT_TRUE(CastSpell(new CTestWorldSpell(m_world.Red(), 20, &m_script), nullptr, 0));
    int id = 30;
    for (const Case& c : cases) {
        CSquare* square = m_world.Square(5, 5);
        // Each row takes a new id, 31 to 35, so FindSpell cannot find a spell of an earlier row.
        auto* spell = new CTestSquareSpell(m_world.Red(), ++id, &m_script);
        spell->SetSpellType(c.spellType);
        spell->SetHasCard(c.hasCard);
        m_log.clear();
        TCountedRef<CSpell> keep(spell);
        ASSERT_TRUE(CastSpellOnSquare(spell, square, nullptr, 0)) << c.spellType;
        EXPECT_EQ(square->FindSpell(id) != nullptr, c.stays) << c.spellType << " " << c.hasCard;
        EXPECT_EQ(Has("OnSummoning:20"), c.spellType == 1) << c.spellType;
        // Clears the square for the next row; ids 33 and 35 are the ones that stay.
        if (c.stays)
            square->FindSpell(id)->DispelFromTarget();
    }
}

// A spell that leaves its target as it takes effect.
class CSelfDispelling : public CTestSquareSpell {
public:
    using CTestSquareSpell::CTestSquareSpell;
    // The base runs first, so the activation is recorded as usual. The spell then leaves while the
    // kernel is still inside the cast, which must notice this before it goes on.
    void Activate() override {
        CTestSquareSpell::Activate();
        DispelFromTarget();
    }
};

TEST_F(KernelTest, ASpellThatDispelsItselfWhileTakingEffectStaysDispelled) {
    CSquare* square = m_world.Square(3, 3);
    auto* spell = new CSelfDispelling(m_world.Red(), 50, &m_script);
    // The spell has left its square by the time the cast returns, so this reference keeps it alive
    // for the checks below.
    TCountedRef<CSpell> keep(spell);
    ASSERT_TRUE(CastSpellOnSquare(spell, square, nullptr, 0));
    EXPECT_TRUE(spell->IsDispelled());
    EXPECT_FALSE(spell->IsInPlay());
    EXPECT_EQ(square->FindSpell(50), nullptr);
    // The pane must not gain a spell that is already gone.
    EXPECT_EQ(m_world.Presenter().Count("AddSpellToPane"), 0);
}

TEST_F(KernelTest, ASecondGameStartsItsCountsAgainAndTheFirstLeavesNothingBehind) {
    CGroup* group = m_world.PlaceGroup(0, {4, 4}, {Swordsman(), Archer()});
    m_world.BuildStructure(0, {6, 6});
    ASSERT_TRUE(CastSpellOnMinion(new CTestMinionSpell(m_world.Red(), 40, nullptr), group->GetFirstMinion(),
                                  nullptr, 0));
    ASSERT_TRUE(CastSpell(new CTestWorldSpell(m_world.Blue(), 41, nullptr), nullptr, 0));
    // Kept as a plain number, since the group belongs to the game that Reset ends. The swordsman
    // is the first minion placed in both games, so the numbers agree only if the count starts
    // again.
    const int firstNumber = group->GetFirstMinion()->GetIndex();
    // Between Reset and CreateWorld there is neither a board nor a world target; both are null.
    Kernel().Reset();
    EXPECT_EQ(Kernel().GetBoard(), nullptr);
    EXPECT_EQ(Kernel().GetWorldTarget(), nullptr);
    Kernel().CreateWorld();
    m_world.Kernel().SetPlayerInfo(0, "Red", 1);
    CGroup* again = m_world.PlaceGroup(0, {4, 4}, {Swordsman()});
    EXPECT_EQ(again->GetFirstMinion()->GetIndex(), firstNumber);
    EXPECT_EQ(m_world.Red()->GetSpellNode(), nullptr);
    EXPECT_EQ(m_world.Kernel().GetWorldTarget()->FindSpell(41), nullptr);
}

// The picture trace follows the developer switch each time a game's world is made.
TEST_F(KernelTest, ANewWorldHandsThePictureTraceSwitchToThePictures) {
    // On, off and on again shows that the switch is taken over in both directions.
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        ASSERT_TRUE(SetOptionFlag("Debug", "_LogDIB", on));
        // Setting the option is not enough; the pictures learn of it when the world is made.
        Kernel().Reset();
        Kernel().CreateWorld();
        // Opened after the world is made, so that pictures created on the way are not counted.
        orbtest::LogCapture log;
        {
            // The inner block ends the picture's life before the lines are read, so its whole life
            // is in the capture, and it must still give just one matching line.
            CDIB picture;
            ASSERT_TRUE(picture.Create(CSize(4, 4), 16));
        }
        int traced = 0;
        for (const std::string& line : log.Bodies())
            traced += line.find(": +D(") != std::string::npos ? 1 : 0;
        EXPECT_EQ(traced, on ? 1 : 0);
    }
    // Switches the trace off and makes the world once more, so that the pictures take the change
    // over and later cases run untraced.
    SetOptionFlag("Debug", "_LogDIB", false);
    Kernel().Reset();
    Kernel().CreateWorld();
}

} // namespace
