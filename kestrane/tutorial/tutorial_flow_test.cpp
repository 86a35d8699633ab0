// The tutorial played through the trainer launch: the authored boards are read from the installation's
// maps folder, each scenario starts on its first turn, the player's orders and the opponent's scripted
// moves run as real turns, and the next turn's commencement judges the task and loads the next board (or
// the same one again).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/town.h"
#include "kestrane/facades/spellcursor_ui.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/services/potents.h"
#include "kestrane/services/turn_rules.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/tutorial/scenarios.h"
#include "kestrane/tutorial/trainer_test_shell.h"
#include "kestrane/tutorial/tutorial_test_screen.h"
#include "kestrane/world/magedlg_start.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/internal_error_counter.h"
#include "orbhold/selements/mana.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/data_testing.h"
#include "tools/scenarioboards/scenario_boards.h"

namespace {

// The cards of the tutorial's decks, and those its pages name.
constexpr int kDryadsFavors = 25;
constexpr int kAccursedMinion = 114;
constexpr int kCleansingLight = 148;
constexpr int kFountainOfYouth = 175;
constexpr int kCaravan = 199;
constexpr int kFortitude = 212;
constexpr int kSettlement = 301;
constexpr int kFleetness = 687;
constexpr int kFaerieKnight = 708;
constexpr int kLastCardId = 1096;

// The cards whose names stand in the text as words of their own.
std::set<int> CardsNamedIn(const std::string& text) {
    const auto wordEdge = [&text](size_t at) {
        return at == 0 || at >= text.size() || !std::isalnum(static_cast<unsigned char>(text[at]));
    };
    std::set<int> ids;
    for (int id = 1; id <= kLastCardId; ++id) {
        const std::string& name = GetCardManager().GetCardName(id);
        if (name.empty())
            continue;
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
            if ((at == 0 || wordEdge(at - 1)) && wordEdge(at + name.size())) {
                ids.insert(id);
                break;
            }
    }
    return ids;
}

class TutorialFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The installation with the game's folder kinds, the tutorial's boards among them (bin/maps).
        m_home = m_env.MakeTree("home", {"bin", "bin/maps", "Cache", "Decks"});
        const RDataDirSeed kinds[] = {{6, "sidebars\\castles", 1, 0},
                                      {6, "groups\\sprites", 1, 0},
                                      {5, "maps", 1, 0},
                                      {1, "Decks", 2, 1}};
        AddDataKinds(9, kinds);
        ASSERT_TRUE(orbtest::UseGameHome(m_home));
        m_maps = m_home + "/bin/maps";
        std::string error;
        ASSERT_TRUE(WriteScenarioBoards(m_maps, &error)) << error;
        MessageDictionary().Set("CantFindTrainerScenario") = "CantFindTrainerScenario";
        ASSERT_TRUE(m_world.LoadCardSetData());
        m_world.Kernel().SetUI(&m_screen);
        m_world.Kernel().SetArrivalRules(&m_rules);
    }
    void TearDown() override {
        m_start.reset();
        m_world.Kernel().SetArrivalRules(nullptr);
        m_world.Kernel().SetUI(&m_world.Presenter());
        MessageDictionary().GetEntries().erase("CantFindTrainerScenario");
    }

    CMageDlg& Kernel() { return m_world.Kernel(); }
    // The trainer launch of board n.
    void Launch(int n) {
        Kernel().Reset(); // the game screen of each launch starts empty
        m_launch = SLaunchData{
            kLaunchTrainer, "Ann", "ann", "pw", true, m_maps + "/scenario" + std::to_string(n) + ".map",
            false,          "",    "",    "",   ""};
        m_start = std::make_unique<CGameStart>(Kernel(), Kernel().GetDeck(),
                                               SGameStartSeams{&m_shell, nullptr, nullptr, nullptr, nullptr});
        m_start->SetLaunch(&m_launch);
        m_start->OnStartGame();
    }
    int Scenario() { return Kernel().GetBoard() ? Kernel().GetBoard()->GetScenarioId() : -1; }
    CSquare* Square(int x, int y) { return Kernel().GetSquareAt(CPoint(x, y), true); }
    CGroup* GroupAt(int x, int y) { return Square(x, y) ? Square(x, y)->GetGroup() : nullptr; }
    // The player's move order, as the board's drag and drop gives it.
    void Move(CPoint from, CPoint to) {
        CGroup* group = GroupAt(from.x, from.y);
        ASSERT_NE(group, nullptr) << from.x << "," << from.y;
        MoveGroupTo(group, Square(to.x, to.y));
    }
    // A card of the hand not cast yet, by id; null when there is none.
    CSpell* HandCard(int cardId) {
        CHand& hand = Kernel().GetHand();
        for (int slot = 0; slot < CHand::kSize; ++slot)
            if (CSpell* card = hand.GetAt(slot);
                card && card->GetId() == cardId && !Kernel().GetLocalPlayer()->GetOrders().HasPotent(card))
                return card;
        return nullptr;
    }
    // The card dropped on a target as the board's drag and drop does: only where the cursor says it may
    // go, bound to the target, then cast (and paid for). False when any step refuses.
    bool Cast(int cardId, CSpellTarget* target) {
        CSpell* card = HandCard(cardId);
        if (!card || !target)
            return false;
        int reason = 0;
        ChooseSpellCursor(card, target, &reason);
        if (reason != 1)
            return false;
        if (auto* minion = dynamic_cast<YDCreature*>(target))
            card->SetCreature(minion);
        else if (auto* group = dynamic_cast<CGroup*>(target))
            card->SetGroup(group);
        else if (auto* square = dynamic_cast<CSquare*>(target))
            card->SetSquare(square);
        return sp_CastPotent(card, target);
    }
    // A novice of the player's keep trained to a mana kind.
    bool TrainMana(int manaKind) {
        CRecruitFactory* keep = Kernel().GetLocalPlayer()->GetKeep();
        return keep && keep->OrderManaTrainingAt(-1, Kernel().GetLocalPlayer()->GetNation(), 1, manaKind);
    }
    int Mana(int manaKind) { return Kernel().GetLocalPlayer()->GetAvailableMana().GetCost(manaKind); }
    // Confirm Orders: both players' orders go in (the opponent's from this machine) and the turn runs, by
    // the game's rules without an internal fault (unless the turn is to fail).
    void EndTurn(int retryAnswer = 0, bool clean = true) {
        if (retryAnswer != 0)
            m_boxes.Script({retryAnswer});
        CInternalErrorCounter errors;
        ASSERT_TRUE(Kernel().SubmitOrders());
        ASSERT_TRUE(Kernel().SubmitOpponentOrders());
        m_loop.DrainPosted();
        if (clean) {
            EXPECT_EQ(errors.Count(), 0);
        }
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    orbtest::DataEnv m_env;
    std::string m_home, m_maps;
    plat::ManualEventLoop m_loop;
    plat::EventLoopScope m_loopScope{m_loop};
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    SGameSpellsScope m_spells;
    CBoardTurnRules m_rules{0};
    CTestWorld m_world{false};
    CTutorialPresenter m_screen{m_world.Kernel()};
    CTrainerTestShell m_shell;
    SLaunchData m_launch;
    std::unique_ptr<CGameStart> m_start;
};

TEST_F(TutorialFlowTest, EveryBoardLoadsAndStartsItsScenarioWithoutAFault) {
    for (int n = 1; n <= kScenarioBoards; ++n) {
        SCOPED_TRACE(n);
        m_screen.Forget();
        CInternalErrorCounter errors;
        Launch(n);
        EXPECT_EQ(errors.Count(), 0);
        EXPECT_EQ(Scenario(), 8192 + n);
        EXPECT_FALSE(Kernel().IsLocalRed()) << "the player is blue";
        EXPECT_EQ(Kernel().GetTurn(), 0) << "a scenario's first turn is no new turn";
        EXPECT_EQ(Kernel().GetPhase(), ETurnPhase::Orders);
        EXPECT_EQ(m_screen.shownPages.size(), n < kScenarioBoards ? 1u : 0u);
        EXPECT_EQ(m_shell.leaves, 0);
        EXPECT_TRUE(m_boxes.Boxes().empty());
        EXPECT_FALSE(Kernel().IsHandEmpty()) << "the board's deck deals the hand";
    }
}

TEST_F(TutorialFlowTest, MovingAsInstructedLoadsTheNextBoard) {
    Launch(1);
    Move({8, 6}, {8, 7});
    Move({6, 8}, {6, 9});
    Move({9, 6}, {9, 7});
    EndTurn();
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(Scenario(), 8194);
    EXPECT_EQ(m_screen.shownPages.size(), 2u) << "the second scenario's pages";
    EXPECT_EQ(Kernel().GetPhase(), ETurnPhase::Orders);
}

TEST_F(TutorialFlowTest, AFailedTaskOffersARetryYesReloadsNoMovesOn) {
    Launch(1);
    Move({6, 8}, {6, 9}); // the town's group stays
    EndTurn(plat::IDYES);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "You didn't move your groups as instructed.  Would you like to try again?"});
    EXPECT_EQ(Scenario(), 8193);
    ASSERT_NE(GroupAt(8, 6), nullptr) << "the board as it was authored";
    EXPECT_EQ(GroupAt(6, 9), nullptr);
    EndTurn(plat::IDNO);
    EXPECT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_EQ(Scenario(), 8194);
    EXPECT_EQ(m_screen.shownPages.size(), 3u);
}

// The movement task is what its pages ask, whichever square beside it each group takes: the three out of
// the town, the two into the forest, the five off the desert.
TEST_F(TutorialFlowTest, TheMovementScenarioTakesEveryMoveThatDoesWhatItsPagesAsk) {
    struct Case {
        const char* what;
        std::vector<std::pair<CPoint, CPoint>> moves;
        bool met;
    };
    const Case cases[] = {
        {"each group down the board", {{{8, 6}, {8, 7}}, {{6, 8}, {6, 9}}, {{9, 6}, {9, 7}}}, true},
        {"the three west, the five east", {{{8, 6}, {7, 6}}, {{6, 8}, {6, 9}}, {{9, 6}, {10, 6}}}, true},
        {"the three up the board", {{{8, 6}, {8, 5}}, {{6, 8}, {6, 9}}, {{9, 6}, {9, 7}}}, true},
        {"the five still in the desert", {{{8, 6}, {8, 7}}, {{6, 8}, {6, 9}}}, false},
        {"the five deeper into the desert", {{{8, 6}, {8, 7}}, {{6, 8}, {6, 9}}, {{9, 6}, {9, 5}}}, false},
        {"the two beside the forest", {{{8, 6}, {8, 7}}, {{6, 8}, {5, 8}}, {{9, 6}, {9, 7}}}, false},
        {"the three still in the town", {{{6, 8}, {6, 9}}, {{9, 6}, {9, 7}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_boxes.Clear();
        Launch(1);
        for (const auto& [from, to] : c.moves)
            Move(from, to);
        EndTurn(plat::IDNO);
        EXPECT_EQ(BoxTexts().size(), c.met ? 0u : 1u);
        EXPECT_EQ(Scenario(), 8194) << "on to the second scenario either way";
    }
}

TEST_F(TutorialFlowTest, TrainingAsInstructedPassesAndArchersLeftInTheTownFail) {
    for (bool moveOut : {true, false}) {
        SCOPED_TRACE(moveOut);
        m_boxes.Clear();
        Launch(2);
        const int nation = Kernel().GetLocalPlayer()->GetNation();
        CRecruitFactory* town = Square(8, 6)->GetStructure();
        CRecruitFactory* keep = Square(8, 9)->GetStructure();
        ASSERT_NE(town, nullptr);
        ASSERT_NE(keep, nullptr);
        // Every novice of the town an archer, one of the keep a swordsman, the other Clarity.
        for (int i = 0; i < 4; ++i)
            ASSERT_NE(town->OrderTrainingAt(-1, nation, 1, 2), nullptr) << i;
        ASSERT_NE(keep->OrderTrainingAt(-1, nation, 1, 1), nullptr);
        ASSERT_TRUE(keep->OrderManaTrainingAt(-1, nation, 1, 4));
        if (moveOut)
            Move({8, 6}, {8, 7});
        EndTurn(plat::IDNO);
        EXPECT_EQ(BoxTexts().size(), moveOut ? 0u : 1u);
        EXPECT_EQ(Scenario(), 8195) << "on to the third scenario either way";
    }
}

// The spells scenario (3) and the hand scenario (4), each played through its turn: the player's training and
// cards, then the commencement's verdict and the board that follows.
TEST_F(TutorialFlowTest, TheSpellsAndHandScenariosPassWhenPlayedAsInstructedAndOfferARetryOtherwise) {
    const auto settle = [this] {
        ASSERT_TRUE(TrainMana(kManaClarity));
        ASSERT_NE(GroupAt(6, 11), nullptr);
        EXPECT_TRUE(Cast(kSettlement, GroupAt(6, 11)));
    };
    // Every card of the scenario's hand but Settlement cast on the group; Settlement dropped on the
    // whirlpool.
    const auto emptyHand = [this](bool trainWorld, int castable) {
        return [this, trainWorld, castable] {
            if (trainWorld) {
                ASSERT_TRUE(TrainMana(kManaWorld));
            }
            CGroup* group = GroupAt(8, 7);
            ASSERT_NE(group, nullptr);
            const std::pair<int, CSpellTarget*> casts[] = {{kFaerieKnight, group->GetMinionAt(0)},
                                                           {kFaerieKnight, group->GetMinionAt(1)},
                                                           {kFortitude, group},
                                                           {kCaravan, group}};
            int cast = 0;
            for (const auto& [id, target] : casts)
                cast += Cast(id, target) ? 1 : 0;
            EXPECT_EQ(cast, castable);
            EXPECT_FALSE(Cast(kSettlement, group)) << "no Order mana on this board";
            EXPECT_TRUE(Cast(kSettlement, Kernel().GetWhirlpool()));
            if (castable == 4) { // as the pages say: one Clarity is left (the whirlpool costs nothing)
                for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1)
                    EXPECT_EQ(Mana(kind), kind == kManaClarity ? 1 : 0) << kind;
            }
        };
    };
    struct SCase {
        const char* what;
        int board;
        std::function<void()> play;
        int retryAnswer; // 0: no box expected
        const char* failure;
        int scenarioAfter;
        std::function<void()> after; // what the board that follows holds
    };
    // Tried again: the board as it was authored.
    const auto recruitInTheDesert = [this] {
        EXPECT_NE(GroupAt(6, 11), nullptr);
        EXPECT_FALSE(Square(6, 11)->HasStructure());
    };
    const auto handBoardMana = [this] {
        EXPECT_EQ(Mana(kManaClarity), 6);
        EXPECT_EQ(Mana(kManaWorld), 2);
        EXPECT_EQ(Mana(kManaMystery), 1);
    };
    const SCase cases[] = {
        {"3: a novice trained to Clarity pays for Settlement on the recruit",
         3,
         settle,
         0,
         nullptr,
         8196,
         {}},
        {"3: without the Clarity the card cannot be paid for; Yes tries again", 3,
         [this] { EXPECT_FALSE(Cast(kSettlement, GroupAt(6, 11))); }, plat::IDYES,
         "You let the recruit die a painful death.", 8195, recruitInTheDesert},
        {"3: nothing done; No moves on",
         3,
         [] {},
         plat::IDNO,
         "You let the recruit die a painful death.",
         8196,
         {}},
        {"4: World made, Settlement thrown away and the rest cast",
         4,
         emptyHand(true, 4),
         0,
         nullptr,
         8197,
         {}},
        {"4: without the World, Fortitude stays in the hand; Yes tries again", 4, emptyHand(false, 3),
         plat::IDYES, "You didn't empty your hand.", 8196, handBoardMana},
        {"4: all cast but nothing thrown away; No moves on",
         4,
         [this] {
             ASSERT_TRUE(TrainMana(kManaWorld));
             CGroup* group = GroupAt(8, 7);
             EXPECT_TRUE(Cast(kFaerieKnight, group->GetMinionAt(0)));
             EXPECT_TRUE(Cast(kFaerieKnight, group->GetMinionAt(1)));
             EXPECT_TRUE(Cast(kFortitude, group));
             EXPECT_TRUE(Cast(kCaravan, group));
         },
         plat::IDNO,
         "You didn't empty your hand.",
         8197,
         {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_boxes.Clear();
        m_screen.Forget();
        Launch(c.board);
        ASSERT_EQ(Scenario(), 8192 + c.board);
        c.play();
        EndTurn(c.retryAnswer);
        if (c.failure)
            EXPECT_EQ(BoxTexts(),
                      std::vector<std::string>{std::string(c.failure) + "  Would you like to try again?"});
        else
            EXPECT_TRUE(m_boxes.Boxes().empty());
        EXPECT_EQ(Scenario(), c.scenarioAfter);
        EXPECT_EQ(m_screen.shownPages.size(), 2u) << "the pages of the board that was loaded";
        EXPECT_EQ(Kernel().GetPhase(), ETurnPhase::Orders);
        EXPECT_EQ(Kernel().CountBadOrders(), 0);
        EXPECT_EQ(Kernel().GetHand().CountCards(), CHand::kSize) << "the new board's deck deals afresh";
        if (c.after)
            c.after();
    }
}

// Each scenario as its pages teach it: every card the pages name is where they say (in the hand, or on the
// group they speak of), and every step they ask for can be taken when it is asked (the card at hand, the
// mana of its kinds there), so the task is met.
TEST_F(TutorialFlowTest, EveryScenarioCanBePlayedAsItsPagesTeach) {
    enum class EWhere { Hand, Group };
    struct SNamed {
        int id;
        EWhere where;
        CPoint cell; // the group that carries it
    };
    struct SLesson {
        int board;
        std::vector<SNamed> named;
        std::function<void()> play; // the turns, orders and Confirm Orders
    };
    const auto training = [this] {
        const int nation = Kernel().GetLocalPlayer()->GetNation();
        CRecruitFactory* town = Square(8, 6)->GetStructure();
        CRecruitFactory* keep = Square(8, 9)->GetStructure();
        ASSERT_TRUE(town && keep);
        for (int i = 0; i < 4; ++i)
            ASSERT_NE(town->OrderTrainingAt(-1, nation, 1, 2), nullptr) << i;
        ASSERT_NE(keep->OrderTrainingAt(-1, nation, 1, 1), nullptr);
        ASSERT_TRUE(TrainMana(kManaClarity));
        Move({8, 6}, {8, 7});
        EndTurn();
    };
    const SLesson lessons[] = {
        {1,
         {},
         [this] {
             Move({8, 6}, {8, 7});
             Move({6, 8}, {6, 9});
             Move({9, 6}, {9, 7});
             EndTurn();
         }},
        {2, {}, training},
        {3,
         {},
         [this] {
             ASSERT_TRUE(TrainMana(kManaClarity));
             ASSERT_TRUE(Cast(kSettlement, GroupAt(6, 11)));
             EndTurn();
         }},
        {4,
         {},
         [this] {
             ASSERT_TRUE(TrainMana(kManaWorld));
             CGroup* group = GroupAt(8, 7);
             ASSERT_NE(group, nullptr);
             ASSERT_TRUE(Cast(kFaerieKnight, group->GetMinionAt(0)));
             ASSERT_TRUE(Cast(kFaerieKnight, group->GetMinionAt(1)));
             ASSERT_TRUE(Cast(kFortitude, group));
             ASSERT_TRUE(Cast(kCaravan, group));
             ASSERT_TRUE(Cast(kSettlement, Kernel().GetWhirlpool()));
             EndTurn();
         }},
        {5,
         {{kDryadsFavors, EWhere::Hand, {}},
          {kFleetness, EWhere::Hand, {}},
          {kAccursedMinion, EWhere::Group, {4, 5}},
          {kCleansingLight, EWhere::Hand, {}},
          {kFaerieKnight, EWhere::Group, {6, 6}}},
         [this] {
             ASSERT_TRUE(Cast(kCleansingLight, GroupAt(4, 5)));
             Move({6, 6}, {6, 5});
             EndTurn();
         }},
        {6,
         {{kFountainOfYouth, EWhere::Hand, {}}},
         [this] {
             // The fountain where the opponent steps first; a step a turn, beside the Orbhold, then onto it.
             ASSERT_TRUE(Cast(kFountainOfYouth, Square(5, 2)));
             Move({2, 3}, {3, 3});
             EndTurn();
             ASSERT_EQ(Kernel().GetGameResult(), 0);
             Move({3, 3}, {3, 2});
             EndTurn();
         }},
    };
    for (const SLesson& lesson : lessons) {
        SCOPED_TRACE("scenario " + std::to_string(lesson.board));
        m_boxes.Clear();
        m_screen.Forget();
        Launch(lesson.board);
        ASSERT_EQ(m_screen.shownPages.size(), 1u);
        std::string text;
        for (const std::string& page : m_screen.shownPages[0])
            text += page + "\n";
        std::set<int> listed;
        for (const SNamed& card : lesson.named)
            listed.insert(card.id);
        EXPECT_EQ(CardsNamedIn(text), listed) << "the cards the pages name";
        for (const SNamed& card : lesson.named) {
            SCOPED_TRACE("card " + std::to_string(card.id));
            if (card.where == EWhere::Hand) {
                EXPECT_NE(HandCard(card.id), nullptr);
                continue;
            }
            CGroup* group = GroupAt(card.cell.x, card.cell.y);
            ASSERT_NE(group, nullptr);
            bool carried = group->FindSpell(card.id) != nullptr;
            for (YDCreature* minion = group->GetFirstMinion(); minion; minion = minion->GetNext())
                carried = carried || minion->FindSpell(card.id) != nullptr;
            EXPECT_TRUE(carried);
        }
        lesson.play();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{}) << "no retry: the task is met";
        if (lesson.board < 6) {
            EXPECT_EQ(Scenario(), 8193 + lesson.board) << "on to the next scenario";
        } else {
            EXPECT_EQ(Kernel().GetGameResult(), 40) << "the opponent's Orbhold taken";
        }
    }
}

// The battle scenario without Cleansing Light: the opponent's Accursed Minion takes the player's group with
// it, and the centre town is not taken.
TEST_F(TutorialFlowTest, WithoutCleansingLightTheBattleScenarioIsLost) {
    Launch(5);
    Move({6, 6}, {6, 5});
    EndTurn(plat::IDNO);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"You didn't capture the center town.  Would you like to try again?"});
    EXPECT_EQ(Scenario(), 8198);
}

TEST_F(TutorialFlowTest, ANextBoardThatIsMissingLeavesTheGameRunning) {
    std::filesystem::remove(m_maps + "/scenario2.map");
    Launch(1);
    Move({8, 6}, {8, 7});
    Move({6, 8}, {6, 9});
    Move({9, 6}, {9, 7});
    EndTurn();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"CantFindTrainerScenario scenario2.map!"});
    EXPECT_EQ(Scenario(), 8193);
    EXPECT_EQ(Kernel().GetTurn(), 1);
    EXPECT_EQ(Kernel().GetPhase(), ETurnPhase::Orders);
    EXPECT_EQ(Kernel().GetStateFlags() & kKernelLeaving, 0u);
}

TEST_F(TutorialFlowTest, ANextBoardThatCannotBeReadReturnsToTheLobby) {
    orbtest::DataEnv::WriteFile(m_maps + "/scenario2.map", "not a board");
    Launch(1);
    Move({8, 6}, {8, 7});
    Move({6, 8}, {6, 9});
    Move({9, 6}, {9, 7});
    EndTurn(0, false);
    EXPECT_NE(Kernel().GetStateFlags() & kKernelLeaving, 0u);
}

TEST_F(TutorialFlowTest, TheBattleScenarioCastsTheOpponentsSpellWithItsTurn) {
    Launch(5);
    CGroup* enemy = GroupAt(4, 5);
    ASSERT_NE(enemy, nullptr);
    EXPECT_NE(GroupAt(6, 6)->GetFirstMinion()->FindSpell(212), nullptr);
    EXPECT_NE(GroupAt(6, 6)->GetMinionAt(1)->FindSpell(708), nullptr);
    // The centre town is not taken: while the retry box is open, the turn's board is still there.
    bool seen = false;
    m_boxes.OnShow([&](const plat::ScriptedPresenter::Box&) {
        seen = true;
        CGroup* moved = GroupAt(5, 5);
        ASSERT_EQ(moved, enemy) << "the opponent's scripted step";
        EXPECT_NE(moved->GetFirstMinion()->FindSpell(136), nullptr) << "the opponent's order was carried out";
        EXPECT_EQ(GroupAt(6, 5), nullptr);
    });
    EndTurn(plat::IDNO);
    EXPECT_TRUE(seen);
    EXPECT_EQ(Kernel().CountBadOrders(), 0);
    EXPECT_EQ(Scenario(), 8198);
}

TEST_F(TutorialFlowTest, TheLevelsScenarioIsJudgedOnlyAfterItsSecondTurn) {
    Launch(6);
    CGroup* enemy = GroupAt(6, 2);
    ASSERT_NE(enemy, nullptr);
    EndTurn();
    EXPECT_EQ(GroupAt(5, 2), enemy) << "the opponent's first scripted step";
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EndTurn();
    EXPECT_EQ(GroupAt(4, 2), enemy) << "the second";
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "not judged after the first or the second turn";
    EXPECT_EQ(Scenario(), 8198);
    EndTurn(plat::IDNO);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "You didn't capture your opponent's Orbhold.  Would you like to try again?"});
    EXPECT_EQ(Scenario(), 8199);
    EXPECT_EQ(m_screen.shownPages.size(), 1u) << "the closing board has no pages";
}

// Scenario 6 is won by the ordinary rules: the opponent's Orbhold taken before the scenario judges itself.
TEST_F(TutorialFlowTest, TakingTheOrbholdInTheLevelsScenarioWinsTheGameWithoutAVerdict) {
    Launch(6);
    Move({2, 3}, {3, 2});
    EndTurn();
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(Scenario(), 8198);
    EXPECT_EQ(Kernel().GetGameResult(), 40) << "victory";
}

TEST_F(TutorialFlowTest, TheLevelsScenarioFailedAfterItsSecondTurnStartsOverOnYes) {
    Launch(6);
    CGroup* enemy = GroupAt(6, 2);
    ASSERT_NE(enemy, nullptr);
    EndTurn();
    EndTurn();
    EndTurn(plat::IDYES);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "You didn't capture your opponent's Orbhold.  Would you like to try again?"});
    EXPECT_EQ(Scenario(), 8198);
    EXPECT_EQ(m_screen.shownPages.size(), 2u);
    EXPECT_NE(GroupAt(6, 2), nullptr) << "the opponent back where the board has it";
    EXPECT_EQ(GroupAt(4, 2), nullptr);
    // Judged again only after the second turn of the new start.
    EndTurn();
    EndTurn();
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
    EndTurn(plat::IDNO);
    EXPECT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_EQ(Scenario(), 8199);
}

// The closing board (scenario 7) has no task: whatever the player does, its turns run on and nothing is
// judged or loaded.
TEST_F(TutorialFlowTest, TheClosingBoardRunsItsTurnsWithoutAVerdict) {
    Launch(7);
    ASSERT_EQ(Scenario(), 8199);
    EXPECT_TRUE(m_screen.shownPages.empty());
    for (int turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE(turn);
        EndTurn();
        EXPECT_TRUE(m_boxes.Boxes().empty());
        EXPECT_EQ(Scenario(), 8199);
        EXPECT_EQ(Kernel().GetTurn(), turn);
        EXPECT_EQ(Kernel().GetPhase(), ETurnPhase::Orders);
        EXPECT_TRUE(m_screen.shownPages.empty());
    }
    EXPECT_EQ(Kernel().GetGameResult(), 0);
}

// The whirlpool of the game screen: the card dropped there leaves the hand with the turn, unpaid, and the
// next turn takes another.
TEST_F(TutorialFlowTest, ACardDroppedOnTheWhirlpoolIsDiscardedWithTheTurn) {
    Launch(7);
    CSpell* card = HandCard(kSettlement);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(Cast(kSettlement, Kernel().GetWhirlpool()));
    EXPECT_FALSE(Cast(kFortitude, Kernel().GetWhirlpool())) << "one card a turn";
    EXPECT_EQ(Kernel().GetLocalPlayer()->GetOrders().CountPotents(), 0);
    EndTurn();
    EXPECT_EQ(HandCard(kSettlement), nullptr);
    EXPECT_EQ(Kernel().GetHand().CountCards(), CHand::kSize - 1) << "the deck had no more";
    EXPECT_EQ(Kernel().GetHandActiveSpell(), nullptr);
    EXPECT_EQ(Kernel().GetHandPending().first.cardId, kSettlement);
    EXPECT_TRUE(Cast(kFortitude, Kernel().GetWhirlpool()));
}

} // namespace
