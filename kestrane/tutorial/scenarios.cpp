/*
 * Runs the tutorial, a chain of one-board lessons that are each a world spell without a card.
 * Activate of a scenario arranges the board where needed and shows the instruction pages. Once the
 * scenario is over, AlterScenarioString asks IsObjectiveMet and names the map to load next, after
 * a question to the player if the task failed. The id that a class returns must be the one it is
 * registered under in RegisterScenarios.
 */
#include "kestrane/tutorial/scenarios.h"

#include <array>
#include <cstdio>
#include <utility>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/tutorial/tutorial_screen.h"
#include "kestrane/world/board_neighbor.h"
#include "kestrane/world/squarearray.h"
#include "orbhold/selements/board.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"
#include "yd/ydnode/ydnode.h"

namespace {

constexpr int kSpellKindScenario = 3;
constexpr int kClarity = 4;
constexpr int kSwordsman = 1;
constexpr int kArcher = 2;

std::string Formatted(const char* format, int number) {
    // snprintf cuts the text at 63 characters and always ends it, so a longer format loses its
    // tail but never overruns the buffer.
    char text[64];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

} // namespace

int LocalManaIncome(IKSKernel* kernel, int manaKind) {
    // With no kernel or no local player the income counts as 0, so callers need no check of their
    // own.
    CPlayer* local = kernel ? kernel->GetLocalPlayer() : nullptr;
    return local ? local->GetManaIncome(manaKind) : 0;
}

CPoint ScenarioDialogOffset(int number) {
    static constexpr std::array<CPoint, 7> kOffsets = {CPoint{0, 0},     CPoint{278, 15},  CPoint{278, 15},
                                                       CPoint{-70, 188}, CPoint{278, 220}, CPoint{0, 200},
                                                       CPoint{0, 200}};
    // The scenario number is the index itself: 3 gives {-70, 188}. Entry 0 belongs to no scenario
    // from 1 to 6, and a number outside the table gets the same zero offset.
    return number >= 0 && number < static_cast<int>(kOffsets.size()) ? kOffsets[number] : CPoint{0, 0};
}

BScenario::BScenario(CPlayer* owner) : CSpell(kSpellKindScenario, owner, kTargetWorld, GameOf(owner)) {
    SetHasCard(false);
}

BScenario::~BScenario() = default;

// Leaves the text alone until the scenario is over. After that, a call on a failed scenario opens
// the question box, so asking for the string is not free of side effects.
void BScenario::AlterScenarioString(std::string* text) {
    if (!text || !IsScenarioOver())
        return;
    // RetryOrNext_ gives a step of 0 or 1. In scenario 2, success gives "scenario3.map" and a
    // retry gives "scenario2.map" again.
    const int next = RetryOrNext_();
    *text = Formatted("scenario%d.map", next + GetScenarioNumber());
}

void BScenario::AlterLabelString(std::string* text) {
    // The scenario's own label applies only between ShowOverlay_ and RestoreBoard_, while the
    // pages are up; at other times the caller's text stays.
    if (text && m_boardSaved)
        *text = Formatted("labels\\scenario%d.bm_", GetScenarioNumber());
}

int BScenario::RetryOrNext_() {
    // A met objective moves on without a box; the question below is for failures alone.
    if (IsObjectiveMet())
        return 1;
    Log(kLogTrace) << "BSc::SRD_()" << std::endl;
    const int answer =
        plat::ThePresenter().AppBox(m_failure + "  Would you like to try again?", plat::MB_YESNO);
    // The tutorial moves on after a failure unless the player asks to try again.
    return answer == plat::IDYES ? 0 : 1;
}

// Shows the objective, keeps the failure text for RetryOrNext_, and puts the pages up between
// ShowOverlay_ and RestoreBoard_. Those two must stay paired, or the label and the saved board
// picture would remain in use after the pages have closed.
void BScenario::ShowInstructions(const std::vector<std::string>& pages, const std::string& objective,
                                 const std::string& failure) {
    IKSUI* ui = UI();
    if (ui)
        ui->ShowMessage("", objective, 2, 4);
    m_failure = failure;
    // A dynamic_cast of a null pointer gives null, so this covers both a missing user interface
    // and one that has no tutorial screen.
    auto* screen = dynamic_cast<ITutorialScreen*>(ui);
    ShowOverlay_();
    // The value that stands when there is no screen to show the pages, so that such a run is not
    // taken for a player who wants to leave.
    int answer = plat::IDOK;
    if (screen) {
        Log(kLogTrace) << "BS::CM_()" << std::endl;
        answer = screen->ShowInstructionPages(pages, ScenarioDialogOffset(GetScenarioNumber()));
    }
    // Done before the answer is looked at, so the board is put back even when the player leaves
    // for the lobby.
    RestoreBoard_();
    if (answer == kTutorialLeave)
        if (IKSKernel* kernel = Kernel())
            kernel->ReturnToLobby();
}

void BScenario::ShowOverlay_() {
    IKSUI* ui = UI();
    if (ui)
        ui->ChatDisplayOp(kChatDisplayClear);
    // The picture is taken before the window is invalidated, so it holds the board as it was
    // without the overlay.
    if (auto* screen = dynamic_cast<ITutorialScreen*>(ui))
        screen->SaveBoardPicture();
    // Set before the repaint, so a label asked for during it is already the scenario's. It is set
    // without a tutorial screen too, and RestoreBoard_ clears it in the same way.
    m_boardSaved = true;
    if (ui) {
        ui->UiInvalidate(false);
        ui->UiUpdateWindow();
    }
}

void BScenario::RestoreBoard_() {
    IKSUI* ui = UI();
    if (auto* screen = dynamic_cast<ITutorialScreen*>(ui))
        screen->RestoreBoardPicture();
    // Cleared before the repaint for the same reason: from here on AlterLabelString no longer
    // changes the label.
    m_boardSaved = false;
    if (ui) {
        ui->UiInvalidate(false);
        ui->UiUpdateWindow();
    }
}

CSquare* BScenario::SquareAt(CPoint cell) const {
    IKSKernel* kernel = Kernel();
    // Null when there is no kernel. GroupAt passes that on, so scenario code can test one pointer
    // for a missing kernel, square or group.
    return kernel ? kernel->GetSquareAt(cell, true) : nullptr;
}

CGroup* BScenario::GroupAt(CPoint cell) const {
    CSquare* square = SquareAt(cell);
    return square ? square->GetGroup() : nullptr;
}

CGroup* BScenario::SetUpGroupAt(CPoint cell) const {
    CGroup* group = GroupAt(cell);
    // For groups that the scenario's map must supply. A missing one is reported here, at set-up,
    // and the pointer is still returned, which is why callers test it as well.
    KS_CHECK(group != nullptr);
    return group;
}

namespace {

// The movement task as its pages put it, whichever squares the groups chose: none of the player's groups
// is left in a town or on a desert, and one stands in a forest.
bool MovedAsInstructed(IKSKernel* kernel) {
    CPlayer* local = kernel ? kernel->GetLocalPlayer() : nullptr;
    if (!local)
        return false;
    // Gathered over the whole board, because a later square can still fail the task: a group in a
    // forest does not help while another stands on a desert.
    bool inForest = false;
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) {
            CSquare* square = kernel->GetSquareAt({x, y}, true);
            CGroup* group = square ? square->GetGroup() : nullptr;
            // Empty squares and the opponent's groups have no say in the result.
            if (!group || group->GetOwner() != local)
                continue;
            // The kind is asked for only where a structure stands. One group left in a town
            // settles the answer, so the scan can stop here.
            if (square->HasStructure() && square->GetStructureKind() == kStructureTown)
                return false;
            const int terrain = square->GetTerrainOverride();
            if (terrain == kTerrainDesert)
                return false;
            inForest = inForest || terrain == kTerrainForest;
        }
    return inForest;
}

// The simplest form of a scenario: the map supplies the whole board, Activate only shows the
// pages, and the judgement reads the final position without any state of its own.
class SScenario1 final : public BScenario {
public:
    using BScenario::BScenario;
    int GetId() const override { return 8193; }
    int GetScenarioNumber() const override { return 1; }
    void Activate() override {
        ShowInstructions(
            {"Movement orders are given by dragging and dropping your groups to adjacent squares.  You can "
             "give move orders each turn, to every group you have on the board.  An arrow will appear on the "
             "ground showing where the group intends to move.  Note that you must click and hold the square "
             "in which the unit is standing, and not the unit itself.",
             "In this scenario you have three groups of recruits.  You can tell how big your groups are by "
             "the "
             "number of blue dots underneath the unit on the board.",
             "Note that your opponent's groups are indicated by red dots.  In the game itself, the color of "
             "the unit markers and towns are randomly assigned - you will not always play the blue team.",
             "Move the group of three out of the town they are in.  Move the group of two into the forest "
             "near "
             "them.  Move the group of 5 out of the desert they are currently occupying.  When you have done "
             "this, click Confirm Orders."},
            "Objective: Group exits desert, group exits town, and group enters forest.",
            "You didn't move your groups as instructed.");
    }
    // Judged by where the groups stand and not by the orders given, so any route that ends in a
    // fitting position counts.
    bool IsObjectiveMet() override { return MovedAsInstructed(Kernel()); }
};

// Among the squares next to the town, the first with a group holds at least four archers and nothing else.
bool ArchersLeftTown(CSquare* town) {
    // SquareAt may have found no square; the task then counts as not done.
    if (!town)
        return false;
    YDNode<CSquare> adjacent;
    AddAdjacentSquares(town, &adjacent);
    for (YDNode<CSquare>* node = &adjacent; node; node = node->GetNext()) {
        // A node in the list may hold no square, so its value is tested before the group is asked
        // for.
        CGroup* group = node->GetValue() ? node->GetValue()->GetGroup() : nullptr;
        if (!group)
            continue;
        int archers = 0;
        for (YDCreature* minion = group->GetFirstMinion(); minion; minion = minion->GetNext()) {
            // One minion of another type is enough to fail, however many archers are with it.
            if (minion->GetMinionType() != kArcher)
                return false;
            ++archers;
        }
        // The first group found decides. Four archers pass without a look at the remaining
        // squares, three fail, and so does a group with no minions, which counts 0.
        return archers >= 4;
    }
    return false;
}

class SScenario2 final : public BScenario {
public:
    using BScenario::BScenario;
    int GetId() const override { return 8194; }
    int GetScenarioNumber() const override { return 2; }
    void Activate() override {
        // Taken before the pages are shown, so it is the income from before the player has trained
        // anyone. IsObjectiveMet measures against it.
        m_startIncome = LocalManaIncome(Kernel(), kClarity);
        ShowInstructions(
            {"Training is how you bring new recruits into the game.  It is also one way of generating mana.  "
             "It is done in friendly towns and in your Orbhold.  If the town or Orbhold is outlined in "
             "color, "
             "you know there are novices waiting to be trained there.  New novices will appear in friendly "
             "towns every two turns and will appear in your Orbhold every four turns.",
             "To turn your novices into recruits, click on a friendly town.  The town bar will pop out on "
             "the "
             "right.  Drag the novice tiles to the sword or arrow to create a Swordsman or an Archer, "
             "respectively.",
             "The same process is used to train novices as recruits in a Orbhold.  Each turn, you can also "
             "train one novice in the Orbhold to generate one point of mana.  To do this, drag a novice tile "
             "to "
             "one of the colored mana symbols on the bottom of the Orbhold bar.  You will have two choices: "
             "Clarity (the yellow circle) or World (the green leaf).",
             "In this scenario the blue towns are yours.  In one of your towns and Orbhold you have novices "
             "waiting to be trained.  Train all the novices in your town as Archers and move them out of the "
             "town.  Train one of the novices in your Orbhold to be a Swordsman and leave him there.  Train "
             "the "
             "other novice to be a Clarity mana.  Click Confirm Orders when you are ready to proceed."},
            "Objective: Create a group of Archers in your town and move them.  Create a Swordsman in Orbhold "
            "and leave it there.  Create one Clarity mana.",
            "You didn't train and move the novices as instructed.");
    }
    bool IsObjectiveMet() override {
        // Exactly one more is asked for: from a start of 2, an income of 3 passes while 2 and 4
        // both fail. Without a local player both readings are 0, and 0 is not 1, so the task
        // fails.
        if (LocalManaIncome(Kernel(), kClarity) != m_startIncome + 1)
            return false;
        CGroup* keep = GroupAt({8, 9});
        // The first minion stands for the group here. The order of the tests matters, as each one
        // guards the pointer that the next one uses.
        if (!keep || !keep->GetFirstMinion() || keep->GetFirstMinion()->GetMinionType() != kSwordsman)
            return false;
        return ArchersLeftTown(SquareAt({8, 6}));
    }

private:
    // Clarity income of the local player at Activate, the base for the "one more" test.
    int m_startIncome = 0;
};

class SScenario3 final : public BScenario {
public:
    using BScenario::BScenario;
    int GetId() const override { return 8195; }
    int GetScenarioNumber() const override { return 3; }
    void Activate() override {
        ShowInstructions(
            {"The five rectangular pictures across the top of the board are your spells.  You can double "
             "click "
             "on them to find out what they do.  The colorful symbols running down the side of the cards "
             "represent how much mana it costs to cast that spell.  You cast a spell which you have enough "
             "mana to cast, by simply dragging the spell to its target on the board.",
             "The colored bars in the upper left hand corner of the screen tell you how much mana you have "
             "available to cast spells.  You get mana for taking a town.  You also get mana by dedicating "
             "novices in your orbhold to that kind of power.  This can be done once per turn.",
             "In this scenario, you have an injured recruit in the middle of the desert.  You need to turn "
             "him "
             "into a town, or he will surely die before you can get him out of the desert.  Find the spell "
             "that will turn your recruit into a town, and cast it on him.  You will need to create more "
             "mana "
             "in your Orbhold to cast the spell.  Good luck.  Click Confirm Orders when you are ready."},
            "Objective: Turn recruit in the desert into a town.", "You let the recruit die a painful death.");
    }
    bool IsObjectiveMet() override {
        // The desert square where the recruit stands at the start. A structure of any kind on it
        // counts, so the spell that put it there is not checked.
        CSquare* square = SquareAt({6, 11});
        return square && square->HasStructure();
    }
};

class SScenario4 final : public BScenario {
public:
    using BScenario::BScenario;
    int GetId() const override { return 8196; }
    int GetScenarioNumber() const override { return 4; }
    void Activate() override {
        ShowInstructions(
            {"You always have five cards in your hand, so for every spell you cast, you get to draw another "
             "card next turn.  You can also discard one card by dropping it in the whirlpool, pictured just "
             "above the Confirm Orders button, each turn.",
             "Your goal this turn is to empty your hand.  Do not move your group.  You should throw away one "
             "card and cast all the others.  You will need to make World mana to do this, and you will be "
             "left "
             "with one Clarity.  Good luck.  Click Confirm Orders when ready."},
            "Objective: Create World mana and empty your hand.", "You didn't empty your hand.");
    }
    bool IsObjectiveMet() override {
        IKSKernel* kernel = Kernel();
        // Without a kernel there is no hand to look at, and the answer is no rather than an empty
        // hand.
        return kernel && kernel->Cards().IsHandEmpty();
    }
};

// Unlike the scenarios before it, this one changes the board before the pages appear, since the
// pages describe spells that are already in place. It also moves groups itself in OnPreMovePhase.
class SScenario5 final : public BScenario {
public:
    using BScenario::BScenario;
    int GetId() const override { return 8197; }
    int GetScenarioNumber() const override { return 5; }
    void Activate() override {
        IKSKernel* kernel = Kernel();
        CPlayer* local = kernel ? kernel->GetLocalPlayer() : nullptr;
        CPlayer* remote = kernel ? kernel->GetRemotePlayer() : nullptr;
        // The group spell and the minion spell belong to the local player and are cast at once, so
        // they already work while the player reads. A missing group skips both.
        if (CGroup* own = SetUpGroupAt({6, 6})) {
            CastOnGroup(CreateSpellById(212, local), own, nullptr, 0);
            if (YDCreature* minion = own->GetMinionAt(1))
                CastOnMinion(CreateSpellById(708, local), minion, nullptr, 0);
        }
        if (CGroup* enemy = SetUpGroupAt({4, 5}); enemy && remote) {
            // The opponent's spell is one of its orders for the turn, carried out with the player's.
            if (CSpell* gift = CreateSpellById(136, remote)) {
                // No cast call supplies the target here, so the spell is given its group and
                // square by hand before it joins the remote player's orders. Both name the same
                // cell, {4, 5}, where the enemy group stands.
                gift->SetGroup(enemy);
                gift->SetSquare(SquareAt({4, 5}));
                remote->GetOrders().AddPotent(gift);
            }
        }
        ShowInstructions(
            {"At the bottom left corner of the board is an indicator showing who has the Initiative.  "
             "Initiative determines which player's spells, movement, and combat attacks happen first.  "
             "Initiative is determined randomly at the beginning of the game, then the player who takes the "
             "most towns on a given turn takes the initiative.",
             "In addition to giving you the advantage, taking a town will allow you to choose mana types not "
             "supported by your Orbhold.  Your Orbhold generates the two types of mana associated with your "
             "House (in this case, Life), but if you need mana to cast spells such as Dryad's Favors (which "
             "requires Order) or Fleetness (which requires Mystery), you will need to take towns in order to "
             "generate the mana.",
             "In this turn you're battling with your opponent for the center town.  If you examine your "
             "opponent's group, you'll see it has quite a few powerful spells.  In particular, one of the "
             "enemy "
             "recruits is enchanted with Accursed Minion, which will destroy your group if something isn't "
             "done.",
             "In order to win the battle you'll need to cast Cleansing Light on your opponent's group.  "
             "Cleansing Light will remove all your opponent's spells, and in combination Faerie Knight, "
             "which "
             "is already cast upon one of your recruits, will enable you to win the battle.",
             "Your opponent will cast a spell on his own group.  Opponent's spells appear in a large dialog "
             "with a description of the spell's effect."},
            "Objective: Capture the center town.", "You didn't capture the center town.");
    }
    // The moves are given by cell and not by a remembered group: whatever stands at {4, 5} goes
    // one square to {5, 5}, and from {6, 2} to {7, 2}. An empty cell gives no move, so a group
    // destroyed earlier needs no special case.
    void OnPreMovePhase() override {
        if (CGroup* group = GroupAt({4, 5}))
            MoveGroupTo(group, SquareAt({5, 5}));
        if (CGroup* group = GroupAt({6, 2}))
            MoveGroupTo(group, SquareAt({7, 2}));
    }
    bool IsObjectiveMet() override { return GroupAt({6, 5}) != nullptr; }
};

// The opponent's minions (by place in the group) and the spells they start with.
constexpr std::pair<int, int> kEnemySpells[] = {{0, 82}, {1, 694}, {2, 701}, {4, 137}};

// The one scenario here that runs over several turns. m_phases counts them and drives both the
// scripted moves and the judgement.
class SScenario6 final : public BScenario {
public:
    using BScenario::BScenario;
    int GetId() const override { return 8198; }
    int GetScenarioNumber() const override { return 6; }
    void Activate() override {
        IKSKernel* kernel = Kernel();
        CPlayer* remote = kernel ? kernel->GetRemotePlayer() : nullptr;
        // Training is completed for each minion of the player's group before the pages appear,
        // because their first sentence tells the player to notice the new level.
        if (CGroup* own = SetUpGroupAt({2, 3}))
            for (YDCreature* minion = own->GetFirstMinion(); minion; minion = minion->GetNext())
                minion->CompleteTraining();
        // Each pair names a place in the group and a spell id. Place 3 is not in the table and
        // gets nothing, and a place without a minion is passed over.
        if (CGroup* enemy = SetUpGroupAt({6, 2}))
            for (const auto& [place, id] : kEnemySpells)
                if (YDCreature* minion = enemy->GetMinionAt(place))
                    CastOnMinion(CreateSpellById(id, remote), minion, nullptr, 0);
        ShowInstructions(
            {"Notice that your minions are now level two.  A second star on the recruit tile in the sidebar "
             "indicates this, if you examine the group.  The first time a recruit lands the killing blow on "
             "an "
             "opponent, the recruit goes up one level.  The only other way to change the level is via a "
             "spell.  Levels allow your recruits to dodge attacks by minions of lower level.",
             "In this final scenario, try to take your opponent's Orbhold within two turns.  In order to do "
             "this, you'll need to use your knowledge of levels (and the Fountain of Youth spell)."},
            "Objective: Capture opponent's Orbhold within two turns.",
            "You didn't capture your opponent's Orbhold.");
    }
    void OnPreMovePhase() override {
        // Counted before the tests, so the first call sees 1 and the second sees 2. Later calls
        // only count on and move nothing.
        ++m_phases;
        if (m_phases == 1) {
            // The group walks one square per turn: {6, 2} to {5, 2} in the first phase, {5, 2} to
            // {4, 2} in the second.
            if (CGroup* group = GroupAt({6, 2}))
                MoveGroupTo(group, SquareAt({5, 2}));
        } else if (m_phases == 2) {
            // Looks where the first move should have brought the group. If it did not arrive or is
            // gone, the cell is empty and no move is given.
            if (CGroup* group = GroupAt({5, 2}))
                MoveGroupTo(group, SquareAt({4, 2}));
        }
    }
    // Judged once a third turn has been played: a capture in the second turn ends the game by the ordinary
    // rules at the start of the third.
    bool IsScenarioOver() const override { return m_phases > 2; }
    // Never true once IsScenarioOver is: with two phases the scenario still runs, with three it is
    // over and this is false. AlterScenarioString therefore always asks the player here: yes loads
    // "scenario6.map" again, any other answer "scenario7.map".
    bool IsObjectiveMet() override { return m_phases < 3; }

private:
    // Calls of OnPreMovePhase so far, one for each turn's move phase.
    int m_phases = 0;
};

// The spell after the last scenario: it only gives the last board its id.
class SScenario7 final : public CSpell {
public:
    // Built like a BScenario, with the same kind, target and no card, but derived from CSpell
    // directly. It has no pages and no objective, and it never changes the name of the next map.
    explicit SScenario7(CPlayer* owner) : CSpell(kSpellKindScenario, owner, kTargetWorld, GameOf(owner)) {
        SetHasCard(false);
    }
    int GetId() const override { return 8199; }
};

} // namespace

// Must run before a scenario's map asks for its spell by id. Each number repeats the GetId of the
// class beside it and the two have to be changed together; scenario n has the id 8192 + n, so
// scenario 5 is 8197.
void RegisterScenarios() {
    RegisterHelperCreator(8193, &CreateSpellOf<SScenario1>);
    RegisterHelperCreator(8194, &CreateSpellOf<SScenario2>);
    RegisterHelperCreator(8195, &CreateSpellOf<SScenario3>);
    RegisterHelperCreator(8196, &CreateSpellOf<SScenario4>);
    RegisterHelperCreator(8197, &CreateSpellOf<SScenario5>);
    RegisterHelperCreator(8198, &CreateSpellOf<SScenario6>);
    RegisterHelperCreator(8199, &CreateSpellOf<SScenario7>);
}
