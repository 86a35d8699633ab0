// The scenario spells: what each shows when it starts, how it sets its board up, and how it judges its task
// when the next turn commences (the board it names next, the retry box on failure).
#include "kestrane/tutorial/scenarios.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/tutorial/tutorial_test_screen.h"
#include "kestrane/world/squarearray.h"
#include "orbhold/selements/internal_error_counter.h"
#include "platform/loop/presenter.h"

namespace {

// A fresh game per case: the local player is blue, as in the tutorial.
class ScenarioTest : public ::testing::Test {
public:
    void SetUp() override { NewWorld(); }
    // The screen is declared after the world and so is destroyed before it; handing the kernel
    // back its own presenter here keeps it from holding a pointer to a dead screen while the world
    // is torn down.
    void TearDown() override { m_world->Kernel().SetUI(&m_world->Presenter()); }

    // Cases in one test call this again to start clean. The order matters: the old kernel lets go
    // of the screen, the screen goes, and only then is the world it was built on replaced. A
    // failed assertion here returns from this helper alone, not from the test that called it.
    void NewWorld() {
        if (m_world)
            m_world->Kernel().SetUI(&m_world->Presenter());
        m_screen.reset();
        m_world = std::make_unique<CTestWorld>(false);
        ASSERT_TRUE(m_world->LoadCardSetData());
        m_screen = std::make_unique<CTutorialPresenter>(m_world->Kernel());
        m_world->Kernel().SetUI(m_screen.get());
        // The box presenter outlives each world, so the boxes recorded for an earlier case are
        // dropped here; otherwise the checks on box texts and on no box at all would count them.
        m_boxes.Clear();
    }
    CTestWorld& World() { return *m_world; }
    CMageDlg& Kernel() { return m_world->Kernel(); }
    // Scenario cells are the board's own (the local player's view); the test world places by board view.
    CSquare* Square(int x, int y) { return Kernel().GetSquareAt(CPoint(x, y), true); }
    CGroup* GroupAt(int x, int y) { return Square(x, y)->GetGroup(); }
    // Takes the cell in the same view as Square() and gives it a half turn for the test world, so
    // Place(1, 8, 7, ...) and Square(8, 7) mean the same square. The group is placed empty and
    // filled in list order.
    CGroup* Place(int player, int x, int y, const std::vector<SMinionSpec>& minions) {
        CGroup* group = m_world->PlaceGroup(player, HalfTurn(CPoint(x, y)), {});
        for (const SMinionSpec& spec : minions)
            m_world->AddMinion(group, spec);
        return group;
    }
    // Same half turn as in Place(), so that a structure and a group given the same cell share a
    // square.
    CTestStructure* Build(int player, int x, int y, int kind, int mana) {
        return m_world->BuildStructure(player, HalfTurn(CPoint(x, y)), kind, mana);
    }
    // The scenario cast on the world for the neutral player, as a board's first turn casts it.
    BScenario* Start(int id) {
        // The cast runs the scenario's whole start, instruction pages included, before it returns;
        // boards must therefore be laid out and the screen's answer set beforehand. The cast to
        // BScenario gives null for a helper of another class, which callers assert against.
        CSpell* spell = CastSpell(CreateHelperById(id, m_world->Neutral()), nullptr, 0);
        return dynamic_cast<BScenario*>(spell);
    }
    // The next board the scenario names when a turn commences, the retry box answered as given.
    std::string Commence(int retryAnswer) {
        // The answer is scripted before asking because the retry box is answered inside
        // AskScenarioString(). A met objective shows no box and the answer goes unused.
        m_boxes.Script({retryAnswer});
        return Kernel().AskScenarioString();
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }
    // What a pre-move phase does on the neutral player's spells.
    void PreMovePhase() { m_world->Neutral()->RaiseEvent(ON_PRE_MOVE_PHASE); }

    // Declaration order is part of the set-up: the spell scope exists before the world is made and
    // ends after it is gone, and the box scope refers to m_boxes, which must come first.
    SGameSpellsScope m_spells;
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    std::unique_ptr<CTestWorld> m_world;
    std::unique_ptr<CTutorialPresenter> m_screen;
};

TEST_F(ScenarioTest, TheSevenScenarioHelpersAreRegisteredWithTheirNumbers) {
    for (int id = kFirstScenarioId; id <= kLastScenarioId; ++id) {
        SCOPED_TRACE(id);
        // These helpers are created but not cast, so the counted reference holds each one for the
        // length of its pass.
        TCountedRef<CSpell> spell(CreateHelperById(id, World().Neutral()));
        ASSERT_TRUE(spell);
        EXPECT_EQ(spell->GetId(), id);
        EXPECT_EQ(spell->GetSpellType(), 3);
        EXPECT_EQ(spell->GetTargetType(), 128);
        EXPECT_FALSE(spell->HasCard());
        auto* scenario = dynamic_cast<BScenario*>(spell.Get());
        // The range runs one past the playable scenarios: 8193 to 8198 give numbers 1 to 6, while
        // 8199 is registered but is no BScenario, so Start() on it would return null.
        if (id == kLastScenarioId) {
            EXPECT_EQ(scenario, nullptr) << "the last id has no behaviour of its own";
        } else {
            ASSERT_NE(scenario, nullptr);
            EXPECT_EQ(scenario->GetScenarioNumber(), id - kFirstScenarioId + 1);
        }
    }
}

TEST_F(ScenarioTest, StartingShowsTheObjectiveThePagesAndTheOverlayWhileTheyAreOpen) {
    // What one start should show: the number of pages rather than their text, the place of the
    // dialog, and the exact objective line.
    struct SCase {
        int id;
        size_t pages;
        CPoint offset;
        const char* objective;
    };
    const SCase cases[] = {
        {8193, 4, {278, 15}, "Objective: Group exits desert, group exits town, and group enters forest."},
        {8194,
         4,
         {278, 15},
         "Objective: Create a group of Archers in your town and move them.  Create a Swordsman in Orbhold "
         "and "
         "leave it there.  Create one Clarity mana."},
        {8195, 3, {-70, 188}, "Objective: Turn recruit in the desert into a town."},
        {8196, 2, {278, 220}, "Objective: Create World mana and empty your hand."},
        {8197, 5, {0, 200}, "Objective: Capture the center town."},
        {8198, 2, {0, 200}, "Objective: Capture opponent's Orbhold within two turns."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        // The screen's records add up over its life, so each id needs a new one for the counts of
        // exactly one below to hold.
        NewWorld();
        BScenario* scenario = Start(c.id);
        ASSERT_NE(scenario, nullptr);
        // Asserted rather than expected, since the next lines index the first entry.
        ASSERT_EQ(m_screen->shownPages.size(), 1u);
        EXPECT_EQ(m_screen->shownPages[0].size(), c.pages);
        EXPECT_EQ(m_screen->offsets[0], c.offset);
        EXPECT_EQ(m_screen->messages, std::vector<std::string>{std::string("|") + c.objective + "|2|4"});
        const int number = c.id - kFirstScenarioId + 1;
        // The label is asked for while the pages are open and recorded by the screen; asking after
        // Start() has returned can only show the closed state, which is the empty string. For 8195
        // the recorded picture is scenario3.
        EXPECT_EQ(m_screen->labelsWhileOpen,
                  std::vector<std::string>{"labels\\scenario" + std::to_string(number) + ".bm_"});
        EXPECT_EQ(Kernel().AskLabelString(World().Neutral()), "") << "the pages are closed";
        EXPECT_FALSE(scenario->IsOverlayShown());
        EXPECT_EQ(m_screen->cleared, 1);
        // One save matched by one restore shows that the board hidden by the overlay was put back
        // once.
        EXPECT_EQ(m_screen->saved, 1);
        EXPECT_EQ(m_screen->restored, 1);
    }
}

TEST_F(ScenarioTest, LeavingFromTheInstructionPagesReturnsToTheLobby) {
    // The plain OK answer is the control: it must leave the kernel's leaving flag clear, so the
    // flag is shown to follow the answer and not the start itself.
    for (int answer : {plat::IDOK, kTutorialLeave}) {
        SCOPED_TRACE(answer);
        NewWorld();
        // Set after NewWorld(), which replaces the screen, and before Start(), which reads the
        // answer while it shows the pages.
        m_screen->pageAnswer = answer;
        Start(8195);
        EXPECT_EQ((Kernel().GetStateFlags() & kKernelLeaving) != 0, answer == kTutorialLeave);
    }
}

// One scenario's task: the board before it starts, what the player did, and whether that meets it.
struct STaskCase {
    const char* what;
    int id;
    // Runs before the scenario is cast, for whatever its set-up should find on the board. May be
    // empty.
    std::function<void(ScenarioTest&)> board;
    // Runs after the cast and stands for the player's turn. May be empty, in which case the task
    // is judged on the board as the start left it.
    std::function<void(ScenarioTest&)> play;
    bool met;
};

// Self() downcasts without a check. That holds because Run() is the one that calls the table's
// functions, and it passes its own fixture.
class ScenarioTaskTest : public ScenarioTest {
protected:
    void Run(const STaskCase& c);
    // The tests' tables reach the fixture's helpers.
    static ScenarioTaskTest& Self(ScenarioTest& t) { return static_cast<ScenarioTaskTest&>(t); }
};

void ScenarioTaskTest::Run(const STaskCase& c) {
    SCOPED_TRACE(c.what);
    NewWorld();
    // An empty std::function throws when called, and many cases leave one of the two out.
    if (c.board)
        c.board(*this);
    BScenario* scenario = Start(c.id);
    ASSERT_NE(scenario, nullptr);
    if (c.play)
        c.play(*this);
    // The number gives both board names: 8197 is scenario 5, so a retry loads scenario5.map and
    // moving on loads scenario6.map.
    const int number = c.id - kFirstScenarioId + 1;
    const std::string same = "scenario" + std::to_string(number) + ".map";
    const std::string next = "scenario" + std::to_string(number + 1) + ".map";
    // Asked directly first, then again through the kernel by each Commence(), so judging must give
    // the same answer when repeated on an unchanged board.
    EXPECT_EQ(scenario->IsObjectiveMet(), c.met);
    if (c.met) {
        // Yes would mean the same board if a box were shown, so getting the next one, with no box
        // recorded, proves the question was skipped.
        EXPECT_EQ(Commence(plat::IDYES), next);
        EXPECT_TRUE(m_boxes.Boxes().empty());
        return;
    }
    // Yes tries the same board again; No moves on all the same.
    EXPECT_EQ(Commence(plat::IDYES), same);
    EXPECT_EQ(Commence(plat::IDNO), next);
    const std::string box = scenario->GetFailureText() + "  Would you like to try again?";
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{box, box}));
    // The mask keeps just the button set, so an icon or other style bits on the box do not matter
    // here.
    for (const auto& b : m_boxes.Boxes())
        EXPECT_EQ(b.style & plat::MB_TYPEMASK, plat::MB_YESNO);
}

TEST_F(ScenarioTaskTest, EachScenarioJudgesItsTask) {
    // The returned functions copy their arguments, as they run long after this call has ended.
    const auto place = [](int player, int x, int y, std::vector<SMinionSpec> minions) {
        return [=](ScenarioTest& t) { Self(t).Place(player, x, y, minions); };
    };
    // Runs a before b and nests to join three steps. The order counts where the second step relies
    // on what the first one built.
    const auto both = [](std::function<void(ScenarioTest&)> a, std::function<void(ScenarioTest&)> b) {
        return [=](ScenarioTest& t) {
            a(t);
            b(t);
        };
    };
    // Scenario 2: the keep makes one Clarity at the start; the town at (8, 6).
    const auto training = [](int keepMana) {
        // The keep starts at 1 in every case, and trained() then sets the income after the start:
        // 2 is one training and passes, 3 is two and fails, 1 is none and fails.
        return [=](ScenarioTest& t) {
            Self(t).Build(1, 8, 9, kStructureKeep, keepMana);
            Self(t).Build(1, 8, 6, kStructureTown, 0);
        };
    };
    const auto trained = [](int keepMana, std::vector<SMinionSpec> keep, std::vector<SMinionSpec> outside) {
        return [=](ScenarioTest& t) {
            // The keep's Clarity training raises what it makes each turn.
            CSquare* keepSquare = Self(t).Square(8, 9);
            // The downcast is valid because training() put a CTestStructure on this square; a case
            // using trained() without it would find no such structure.
            static_cast<CTestStructure*>(keepSquare->GetStructure())->SetMana(keepMana);
            Self(t).Place(1, 8, 9, keep);
            Self(t).Place(1, 7, 6, outside);
        };
    };
    // Scenario 1: the town at (8, 6), a forest at (6, 9) and (5, 9), a desert at (9, 6) and (9, 5).
    const auto movement = [both](std::function<void(ScenarioTest&)> groups) {
        // Town and terrain go down before the groups. Each array is x, y, spell id and terrain
        // kind, so the first puts a forest at (6, 9).
        return both(
            [](ScenarioTest& t) {
                Self(t).Build(1, 8, 6, kStructureTown, 0);
                for (auto [x, y, id, kind] : {std::array{6, 9, 4104, 1}, std::array{5, 9, 4104, 1},
                                              std::array{9, 6, 4118, 4}, std::array{9, 5, 4118, 4}})
                    Self(t).Square(x, y)->AppendEnchantment(
                        new CTestTerrainSpell(t.World().Neutral(), id, kind));
            },
            groups);
    };
    const auto three = std::vector<SMinionSpec>{Swordsman(), Swordsman(), Swordsman()};
    const auto two = std::vector<SMinionSpec>{Swordsman(), Swordsman()};
    // Each failing case departs from a passing one in as few points as it can, so a failure points
    // at one condition. For movement, the passing boards have a player 1 group in the forest and
    // none on the town or the desert; a player 0 group in the forest does not count. The archers'
    // cases likewise change one of income, number or kind of minion at a time.
    const STaskCase cases[] = {
        {"movement done", 8193, movement(both(place(1, 6, 9, two), place(1, 8, 7, three))), {}, true},
        {"the groups on other squares that do the same",
         8193,
         movement(both(both(place(1, 5, 9, two), place(1, 7, 6, three)), place(1, 10, 6, three))),
         {},
         true},
        {"a group still in the town",
         8193,
         movement(both(both(place(1, 6, 9, two), place(1, 8, 7, {Swordsman()})), place(1, 8, 6, three))),
         {},
         false},
        {"a group still in the desert",
         8193,
         movement(both(both(place(1, 6, 9, two), place(1, 8, 7, three)), place(1, 9, 5, three))),
         {},
         false},
        {"no group entered the forest", 8193, movement(place(1, 8, 7, three)), {}, false},
        {"only the opponent in the forest",
         8193,
         movement(both(place(0, 6, 9, two), place(1, 8, 7, three))),
         {},
         false},
        {"archers out, a swordsman at home, one Clarity", 8194, training(1),
         trained(2, {Swordsman()}, {Archer(), Archer(), Archer(), Archer()}), true},
        {"two Clarity trainings", 8194, training(1),
         trained(3, {Swordsman()}, {Archer(), Archer(), Archer(), Archer()}), false},
        {"no Clarity training", 8194, training(1),
         trained(1, {Swordsman()}, {Archer(), Archer(), Archer(), Archer()}), false},
        {"three archers out", 8194, training(1), trained(2, {Swordsman()}, {Archer(), Archer(), Archer()}),
         false},
        {"a swordsman among the archers", 8194, training(1),
         trained(2, {Swordsman()}, {Archer(), Archer(), Archer(), Archer(), Swordsman()}), false},
        {"an archer left at home", 8194, training(1),
         trained(2, {Archer()}, {Archer(), Archer(), Archer(), Archer()}), false},
        {"the recruit became a town",
         8195,
         {},
         [](ScenarioTest& t) { Self(t).Build(1, 6, 11, kStructureTown, 1); },
         true},
        {"the recruit left in the desert", 8195, place(1, 6, 11, {Swordsman()}), {}, false},
        {"the hand emptied", 8196, {}, {}, true},
        {"a card left in the hand",
         8196,
         {},
         [](ScenarioTest&
                t) { ASSERT_NE(Self(t).Kernel().AddCardToHand(Self(t).World().Blue(), 212, 0), nullptr); },
         false},
        {"the centre town taken", 8197, {}, place(1, 6, 5, {Swordsman()}), true},
        {"the centre town not taken", 8197, {}, {}, false},
    };
    for (const STaskCase& c : cases)
        Run(c);
}

TEST_F(ScenarioTest, TheBattleScenarioArmsBothSidesAndMovesTheOpponentBeforeEveryMovement) {
    // The set-up looks for groups at fixed cells, so these positions matter. Three minions are
    // needed because the checks below reach index 2.
    CGroup* own = Place(1, 6, 6, {Swordsman(), Swordsman(), Swordsman()});
    CGroup* enemy = Place(0, 4, 5, {Swordsman(), Archer()});
    CGroup* flank = Place(0, 6, 2, {Archer()});
    Start(8197);
    EXPECT_NE(own->GetMinionAt(2)->FindSpell(212), nullptr) << "on every minion of the group";
    EXPECT_NE(own->GetMinionAt(1)->FindSpell(708), nullptr);
    EXPECT_EQ(own->GetMinionAt(0)->FindSpell(708), nullptr);
    // The opponent's spell waits among its orders for the turn, on its group.
    COrders& orders = World().Red()->GetOrders();
    // Asserted because the next line follows the first entry without a check.
    ASSERT_EQ(orders.CountPotents(), 1);
    CSpell* gift = orders.GetPotents()->GetSpell();
    EXPECT_EQ(gift->GetId(), 136);
    EXPECT_EQ(gift->GetBoundGroup(), enemy);
    EXPECT_EQ(gift->GetSquare(), Square(4, 5));
    // The phase gives both enemy groups a move of one column up in x: (4, 5) to (5, 5) and (6, 2)
    // to (7, 2). The move has to appear on the group and also in its owner's orders, while the
    // local player's group gets none.
    PreMovePhase();
    EXPECT_EQ(enemy->GetGroupMove()->GetToSquare(), Square(5, 5));
    EXPECT_EQ(flank->GetGroupMove()->GetToSquare(), Square(7, 2));
    EXPECT_TRUE(orders.HasMove(enemy));
    EXPECT_TRUE(orders.HasMove(flank));
    EXPECT_FALSE(World().Blue()->GetOrders().HasMove(own));
}

TEST_F(ScenarioTest, AMissingSetUpGroupIsReportedAndTheInstructionsStillShow) {
    for (int id : {8197, 8198}) {
        SCOPED_TRACE(id);
        NewWorld();
        // Created after NewWorld() so that it counts only what the start reports. The new board
        // has no groups at all, which gives two reports for each id; the pages must still be shown
        // after them.
        CInternalErrorCounter errors;
        Start(id);
        EXPECT_EQ(errors.Count(), 2);
        EXPECT_EQ(m_screen->shownPages.size(), 1u);
    }
}

TEST_F(ScenarioTest, TheLevelsScenarioIsJudgedOnlyAfterItsSecondTurn) {
    // Both minions are put in training state 1 before the start, which is expected to bring them
    // to state 3.
    CGroup* own = Place(1, 2, 3, {Swordsman(), Archer()});
    for (YDCreature* m = own->GetFirstMinion(); m; m = m->GetNext())
        m->SetTrainingState(1);
    CGroup* enemy = Place(0, 6, 2, {Swordsman(), Swordsman(), Swordsman(), Archer(), Archer()});
    BScenario* scenario = Start(8198);
    // Their training completed at once: level two.
    for (YDCreature* m = own->GetFirstMinion(); m; m = m->GetNext())
        EXPECT_EQ(m->GetTrainingState(), 3);
    // Indexed by the minion's place in the enemy group, with 0 for no spell. The inner loop tries
    // all four ids on each minion, so it also catches a spell given to the wrong one: place 3 must
    // have none of them.
    const int spells[] = {82, 694, 701, 0, 137};
    for (int place = 0; place < 5; ++place) {
        SCOPED_TRACE(place);
        for (int id : {82, 694, 701, 137})
            EXPECT_EQ(enemy->GetMinionAt(place)->FindSpell(id) != nullptr, id == spells[place]);
    }
    // First turn: the enemy steps west; nothing is judged when the second turn commences.
    PreMovePhase();
    EXPECT_EQ(enemy->GetGroupMove()->GetToSquare(), Square(5, 2));
    // An empty string names no board to load, so play goes on with the current one.
    EXPECT_EQ(Kernel().AskScenarioString(), "");
    // Stands in for the movement itself: the group is put on its target square and its old move
    // cleared, so that the next phase starts from (5, 2) and the move to (4, 2) is a new one.
    enemy->AdvanceToToSquare();
    enemy->CancelMove();
    ASSERT_EQ(GroupAt(5, 2), enemy);
    // Second turn: on again; the third turn commences unjudged (a capture now ends the game instead).
    PreMovePhase();
    EXPECT_EQ(enemy->GetGroupMove()->GetToSquare(), Square(4, 2));
    EXPECT_EQ(Kernel().AskScenarioString(), "");
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // Met but not yet over: the objective already holds here, yet the kernel was given no board
    // just above. Whether the scenario is over and whether its task is met are separate questions.
    EXPECT_TRUE(scenario->IsObjectiveMet());
    // Third turn: nothing moves; then it is over and failed.
    enemy->CancelMove();
    // The second move was cancelled, not carried out, so the group is still at (5, 2). A
    // stationary group after this phase therefore shows that no third move was given, and no group
    // has changed square since the objective last held.
    PreMovePhase();
    EXPECT_TRUE(enemy->GetGroupMove()->IsStationary());
    EXPECT_FALSE(scenario->IsObjectiveMet());
    // Now the scenario is over, so each commencement asks: 8198 is number 6, Yes repeats
    // scenario6.map and No goes on to scenario7.map, one box each.
    EXPECT_EQ(Commence(plat::IDYES), "scenario6.map");
    EXPECT_EQ(Commence(plat::IDNO), "scenario7.map");
    EXPECT_EQ(BoxTexts().size(), 2u);
}

} // namespace
