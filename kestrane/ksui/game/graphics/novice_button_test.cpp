/*
 * Checks the novice pane in two layers: the table tests run the image, target and slot lookups
 * without a world, and the fixture tests play presses and releases on buttons built over a real
 * keep or town with generated art. A fake host takes the window's place and records the calls, so
 * repaints, cursors and refusal texts can be compared. Orders are checked both in the button and
 * in the structure or the player's training orders. A structure gets its novices before Build is
 * called, because Build makes buttons for those present at that moment.
 */
#include "kestrane/ksui/game/graphics/novice_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/keep.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/town.h"
#include "kestrane/entities/train_orders.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "tools/assetgen/testing/art_testing.h"

namespace {

using orbtest::SamePicture;

TEST(NoviceTablesTest, NovicePicturesFollowTheTwelveKindBits) {
    // Kind 64 is bit 6 and gives 147 + 6 = 153. Of the values that give 0, 3 has two bits, 4096 is
    // one bit past the twelfth, and -1 equals no single bit.
    const std::pair<int, int> cases[] = {{1, 147},    {2, 148}, {4, 149}, {64, 153}, {1024, 157},
                                         {2048, 158}, {0, 0},   {3, 0},   {4096, 0}, {-1, 0}};
    for (const auto& [kind, image] : cases)
        EXPECT_EQ(NoviceImageId(kind), image) << kind;
}

TEST(NoviceTablesTest, TargetsByValueFollowTheBitOrderNotTheScreenOrder) {
    // On the screen bit 2 stands to the left of bit 1 (x 571 against 610), so a table sorted by
    // position would swap their pictures.
    const struct {
        int bit;
        int picture;
        CRect rect;
    } mana[] = {{1, 161, {610, 570, 640, 599}},
                {2, 162, {571, 570, 601, 599}},
                {4, 163, {649, 570, 679, 599}},
                {32, 166, {766, 570, 796, 599}}};
    for (const auto& c : mana) {
        const ManaTarget* target = ManaTargetOf(c.bit);
        ASSERT_NE(target, nullptr) << c.bit;
        EXPECT_EQ(target->GetPicture(), c.picture);
        EXPECT_EQ(*target->GetRect(), c.rect);
        EXPECT_EQ(target->GetValue(), c.bit);
    }
    // 3 is two mana bits at once, and 64 is the first bit past the six.
    for (int bad : {0, 3, 64, -1})
        EXPECT_EQ(ManaTargetOf(bad), nullptr) << bad;
    ASSERT_NE(RecruitTargetOf(1), nullptr);
    EXPECT_EQ(RecruitTargetOf(1)->GetPicture(), 159);
    EXPECT_EQ(*RecruitTargetOf(2)->GetRect(), CRect(685, 534, 797, 559));
    EXPECT_EQ(RecruitTargetOf(0), nullptr);
    EXPECT_EQ(RecruitTargetOf(3), nullptr);
}

// Several points sit on edges. At a keep x 681 is the last column of the swordsman's rectangle and
// 682 misses it. At a town (700, 600) is tested as y 558, the last row inside, and 601 as 559,
// which is outside.
TEST(NoviceTablesTest, TrainingTargetsUnderAPoint) {
    // Value 0 for no target; mana answers are marked negative.
    const struct {
        CPoint point;
        int kind;
        int expected;
    } cases[] = {
        {{570, 534}, kStructureKeep, 1},
        {{681, 558}, kStructureKeep, 1},
        {{682, 540}, kStructureKeep, 0},
        {{685, 540}, kStructureKeep, 2},
        {{700, 580}, kStructureKeep, -8},
        {{615, 575}, kStructureKeep, -1},
        {{575, 575}, kStructureKeep, -2},
        {{796, 580}, kStructureKeep, 0},
        {{770, 598}, kStructureKeep, -32},
        // A town's targets stand 42 pixels lower, and it has no mana targets.
        {{700, 540}, kStructureTown, 0},
        {{700, 580}, kStructureTown, 2},
        {{600, 576}, kStructureTown, 1},
        {{615, 575}, kStructureTown, 0},
        {{700, 600}, kStructureTown, 2},
        {{700, 601}, kStructureTown, 0},
        // A colony's pane is a town's: the same shift.
        {{700, 540}, kStructureColony, 0},
        {{700, 580}, kStructureColony, 2},
        {{615, 575}, kStructureColony, 0},
        {{10, 10}, kStructureKeep, 0},
    };
    for (const auto& c : cases) {
        const TrainTarget* target = FindTrainTarget(c.point, c.kind);
        // A dynamic_cast of null gives null, so a miss passes both branches and stays 0.
        int got = 0;
        if (dynamic_cast<const ManaTarget*>(target))
            got = -target->GetValue();
        else if (target)
            got = target->GetValue();
        EXPECT_EQ(got, c.expected) << c.point.x << "," << c.point.y << " kind " << c.kind;
    }
}

TEST(NoviceTablesTest, SlotsFillTheLowerRowThenTheUpperOne) {
    // The ninth place, at x 793, is one more than a pane uses: the cursor neither stops nor wraps
    // after eight.
    const CPoint expected[] = {{577, 459}, {631, 459}, {685, 459}, {739, 459}, {577, 395},
                               {631, 395}, {685, 395}, {739, 395}, {793, 395}};
    NoviceSlotCursor cursor(CPoint(0, 0));
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(cursor.GetCount(), i);
        EXPECT_EQ(cursor.GetCurrent(), expected[i]) << i;
        cursor.Next();
    }
    // An origin 42 lower moves both rows: 459 + 42 = 501 for the first slot, and 395 + 42 = 437
    // after four steps.
    NoviceSlotCursor town(CPoint(0, 42));
    EXPECT_EQ(town.GetCurrent(), CPoint(577, 501));
    for (int i = 0; i < 4; ++i)
        town.Next();
    EXPECT_EQ(town.GetCurrent(), CPoint(577, 437));
}

// Draws nothing. The answer to CanLocalAct is the canAct field, so a test can take the right to
// act away between a press and its release.
class CFakeNoviceHost : public INoviceButtonHost {
public:
    bool CanLocalAct() override { return canAct; }
    void SetDragCursor(int cursorId) override { cursors.push_back(cursorId); }
    void DrawNoviceButton(CNoviceButton*) override { ++draws; }
    void RepaintStructureSquare(CRecruitFactory*) override { ++repaints; }
    void ShowMinionHelpById(int id) override { helps.push_back(id); }
    void ShowRefusal(const std::string& text, CPoint) override { refusals.push_back(text); }

    bool canAct = true;
    std::vector<std::string> refusals;
    std::vector<int> cursors;
    int draws = 0;
    int repaints = 0;
    std::vector<int> helps;
};

// Red's real keep with novices of red's house, over the build's generated art.
class NoviceButtonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    // A failed assertion in here skips the test's body, but TearDown still runs, so it has to cope
    // with buttons that were never built.
    void SetUp() override {
        const std::string home = orbtest::SetUpGameHome(m_env);
        ASSERT_FALSE(home.empty());
        // The image ranges follow the button code: 23 to 32 for the digits, 51 for the mark, and
        // 146 to 166 for the empty slot, the twelve novices up to 158 and the eight target
        // pictures from 159.
        ASSERT_TRUE(orbtest::LoadGeneratedArt(
            home, {"bin/bitmaps/novices/", "bin/bitmaps/cards/", "bin/bitmaps/mana/"},
            {{23, 32}, {51, 51}, {146, 166}}));
        // Under live orders the other player's structure shows no novices; the pane test switches
        // to Replayed to see them.
        m_world.Kernel().SetOrdersMode(EOrdersMode::Live);
    }
    void TearDown() override {
        // A marked button points at an interface image, so the buttons go before the images are
        // reset.
        m_buttons.Clear();
        // ADD_FAILURE records the failure without leaving the function, so the resets below still
        // run.
        for (const plat::ScriptedPresenter::Box& box : m_boxes.Boxes())
            ADD_FAILURE() << "a box was raised: " << box.text;
        ResetUIImagesForTest();
        FlushImages();
    }
    CKeep* Keep(int player, CPoint cell, int novices) {
        CSquare* square = m_world.Square(cell);
        CPlayer* owner = m_world.Player(player);
        auto keep = std::make_unique<CKeep>(square, owner, 0, 0);
        keep->SetManaKinds(owner->GetHouse());
        // Taken before the move, which leaves the unique_ptr null. The square owns the keep from
        // then on, and the tests use this plain pointer.
        CKeep* made = keep.get();
        square->InstallStructure(std::move(keep));
        // The owner's house mask becomes the novices' kind, which is what GetKind and the help id
        // are compared with.
        made->AddNovices(novices, owner->GetHouseMask(), false);
        return made;
    }
    CNoviceButton* Button(size_t index) { return m_buttons.At(index); }
    // Press on the button, release at the window point.
    void PressAndRelease(CNoviceButton* button, CPoint at) {
        button->OnLeftDown();
        button->OnLeftUp(at);
    }
    // Counts on the player's side, so a test sees whether an order got past the button and the
    // structure.
    int RedTrainees() { return m_world.Red()->GetTrainingOrders().CountPending(); }

    orbtest::DataEnv m_env;
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    CTestWorld m_world;
    CFakeNoviceHost m_host;
    // Declared last and so destroyed first, before the host and the world its buttons point to.
    CNoviceButtons m_buttons;
};

// Window points for a keep's pane. A town needs them 42 pixels lower, while the third one hits no
// target at either.
const CPoint kSwordsman(620, 545);
const CPoint kArcher(740, 545);
const CPoint kNowhere(400, 300);

TEST_F(NoviceButtonTest, ReleasingAMarkedNoviceOverARecruitTargetTrainsIt) {
    CKeep* keep = Keep(0, {4, 4}, 3);
    m_buttons.Build(&m_host, keep);
    ASSERT_EQ(m_buttons.Size(), 3u);
    CNoviceButton* button = Button(1);
    const int kind = m_world.Red()->GetHouseMask();
    EXPECT_EQ(button->GetKind(), kind);
    ASSERT_NE(button->GetPicture(), nullptr);
    // Made the same way as ClearOverlay makes the button's picture, so equality means that no
    // overlay is drawn.
    const auto plain = std::make_unique<CDIB>();
    plain->CopyFrom(GetUIImage(NoviceImageId(kind)), CSize(0, 0), 16);
    EXPECT_TRUE(SamePicture(*button->GetPicture(), *plain));

    button->OnLeftDown();
    EXPECT_TRUE(button->IsMarked());
    EXPECT_FALSE(button->IsAssigned());
    EXPECT_EQ(m_host.cursors, std::vector<int>{kCursorNoviceMarked});
    EXPECT_FALSE(SamePicture(*button->GetPicture(), *plain));
    button->OnLeftUp(kArcher);
    ASSERT_TRUE(button->IsAssigned());
    ASSERT_NE(button->GetRecruitOrder(), nullptr);
    EXPECT_EQ(button->GetRecruitOrder()->GetMinionType(), 2);
    // The button holds the novice's own recruit pointer: it mirrors the order and creates none
    // itself.
    EXPECT_EQ(keep->GetNoviceAt(1)->GetRecruit(), button->GetRecruitOrder());
    EXPECT_TRUE(m_world.Red()->GetTrainingOrders().Contains(button->GetRecruitOrder()));
    // The order picture is drawn together with the mark, so an assigned novice still counts as
    // marked.
    EXPECT_TRUE(button->IsMarked());
    EXPECT_EQ(m_buttons.CountIdleNovices(), 2);
    // Button 1 has the archer, so the search in novice order stops at button 0.
    EXPECT_EQ(m_buttons.FindFreeNoviceButton(kind), Button(0));
    EXPECT_EQ(m_host.repaints, 0) << "idle novices are left";
    // The archer's picture differs from the swordsman's.
    CNoviceButton* other = Button(0);
    // The second of three orders still leaves one novice free.
    PressAndRelease(other, kSwordsman);
    ASSERT_NE(other->GetRecruitOrder(), nullptr);
    EXPECT_EQ(other->GetRecruitOrder()->GetMinionType(), 1);
    EXPECT_FALSE(SamePicture(*button->GetPicture(), *other->GetPicture()));
    EXPECT_EQ(RedTrainees(), 2);
}

TEST_F(NoviceButtonTest, PressingAnAssignedNoviceWithdrawsItsOrderWithoutMarkingIt) {
    CKeep* keep = Keep(0, {4, 4}, 1);
    m_buttons.Build(&m_host, keep);
    ASSERT_EQ(m_buttons.Size(), 1u);
    CNoviceButton* button = Button(0);
    PressAndRelease(button, kSwordsman);
    ASSERT_TRUE(button->IsAssigned());
    // With a single novice the assignment brings the free count to 0, which is when
    // NotifyFactory(false) repaints.
    EXPECT_EQ(m_host.repaints, 1) << "no idle novice is left";
    EXPECT_EQ(RedTrainees(), 1);

    // The order is taken back on the press itself, and the picture is drawn afresh without the
    // mark. The press still counts for the release: over a target it would train the novice again,
    // so the release below goes to an empty place.
    button->OnLeftDown();
    EXPECT_FALSE(button->IsAssigned());
    EXPECT_FALSE(button->IsMarked());
    EXPECT_EQ(keep->GetNoviceAt(0)->GetRecruit(), nullptr);
    EXPECT_EQ(RedTrainees(), 0);
    EXPECT_EQ(m_host.repaints, 2) << "a novice is idle again";
    // The release that follows finds no target and leaves it idle.
    button->OnLeftUp(kNowhere);
    EXPECT_FALSE(button->IsAssigned());
    EXPECT_FALSE(button->IsMarked());
    EXPECT_EQ(RedTrainees(), 0);
}

TEST_F(NoviceButtonTest, AReleaseOutsideEveryTargetLeavesTheNoviceIdle) {
    CKeep* keep = Keep(0, {4, 4}, 2);
    m_buttons.Build(&m_host, keep);
    CNoviceButton* button = Button(0);
    // A copy is needed because the button redraws its own picture in place.
    const auto before = std::make_unique<CDIB>();
    before->CopyFrom(button->GetPicture(), CSize(0, 0), 16);
    PressAndRelease(button, kNowhere);
    EXPECT_FALSE(button->IsAssigned());
    EXPECT_FALSE(button->IsMarked());
    EXPECT_TRUE(SamePicture(*button->GetPicture(), *before));
    EXPECT_EQ(RedTrainees(), 0);
    EXPECT_EQ(keep->CountFreeNovices(), 2);
}

TEST_F(NoviceButtonTest, WhileTheLocalPlayerMayNotActPressesOnlyShowTheRefusal) {
    CKeep* keep = Keep(0, {4, 4}, 2);
    m_buttons.Build(&m_host, keep);
    m_host.canAct = false;
    CNoviceButton* button = Button(0);
    PressAndRelease(button, kSwordsman);
    // One cursor for a press and a release: the refused press does not set the pressed flag, so
    // the release returns before doing anything.
    EXPECT_EQ(m_host.cursors, std::vector<int>{kCursorNoviceRefused});
    EXPECT_FALSE(button->IsMarked());
    EXPECT_FALSE(button->IsAssigned());
    EXPECT_EQ(RedTrainees(), 0);
    // A press that could act, released after acting ended, trains nothing either.
    m_host.canAct = true;
    button->OnLeftDown();
    // The release asks MayTrain_ again, so having been allowed at the press is not enough.
    m_host.canAct = false;
    button->OnLeftUp(kSwordsman);
    EXPECT_FALSE(button->IsAssigned());
    EXPECT_EQ(RedTrainees(), 0);
}

TEST_F(NoviceButtonTest, AKeepTrainsOneNoviceATurnIntoOneOfItsManaKinds) {
    CKeep* keep = Keep(0, {4, 4}, 3);
    m_buttons.Build(&m_host, keep);
    const int first = keep->GetFirstManaKind();
    const int second = keep->GetSecondManaKind();
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    int foreign = 1;
    // Finds the lowest mana bit that is neither of the keep's kinds. Two kinds allow at most two
    // shifts, so the result is 4 at most and ManaTargetOf has an entry for it.
    while (foreign == first || foreign == second)
        foreign <<= 1;
    const CPoint foreignAt = ManaTargetOf(foreign)->GetRect()->CenterPoint();
    // Read before any order: an accepted mana order adds 1 at once, and its withdrawal has to
    // bring back exactly this value.
    const int pool = m_world.Red()->GetManaPool().GetCost(first);

    PressAndRelease(Button(0), foreignAt);
    EXPECT_FALSE(Button(0)->IsAssigned()) << "not a mana kind of this keep";
    EXPECT_FALSE(Button(0)->IsMarked());
    EXPECT_EQ(m_host.refusals,
              std::vector<std::string>{"Blocked by: the Orbhold makes only the mana of its House"});

    PressAndRelease(Button(0), ManaTargetOf(first)->GetRect()->CenterPoint());
    EXPECT_EQ(Button(0)->GetManaOrder(), first);
    EXPECT_EQ(keep->GetNoviceAt(0)->GetManaOrder(), first);
    EXPECT_EQ(m_world.Red()->GetManaPool().GetCost(first), pool + 1);
    EXPECT_EQ(m_buttons.FindNoviceButton(Button(0)->GetKind(), first), Button(0));

    // The second kind is one this keep makes, so the turn's limit is the only reason to refuse it.
    PressAndRelease(Button(1), ManaTargetOf(second)->GetRect()->CenterPoint());
    EXPECT_FALSE(Button(1)->IsAssigned()) << "one novice a turn";
    // Three releases over targets but two texts: the accepted one in the middle added none.
    ASSERT_EQ(m_host.refusals.size(), 2u) << "the training taken says nothing";
    EXPECT_EQ(m_host.refusals[1], "Blocked by: one novice a turn becomes mana");

    // Withdrawing gives the mana back and frees the turn's mana training.
    Button(0)->OnLeftDown();
    Button(0)->OnLeftUp(kNowhere);
    EXPECT_EQ(Button(0)->GetManaOrder(), 0);
    EXPECT_EQ(m_world.Red()->GetManaPool().GetCost(first), pool);
    // The same request that was refused above, now taken because the first order is gone.
    PressAndRelease(Button(1), ManaTargetOf(second)->GetRect()->CenterPoint());
    EXPECT_EQ(Button(1)->GetManaOrder(), second);
}

// A recruit for a full group is refused, and the player is told why; a release over nothing says nothing.
TEST_F(NoviceButtonTest, ARecruitForAFullGroupIsRefusedWithAWord) {
    CKeep* keep = Keep(0, {4, 4}, 2);
    // Placed on the keep's own cell, since the refusal text looks at the group on the structure's
    // square.
    CGroup* full = m_world.PlaceGroup(0, {4, 4}, {});
    for (int i = 0; i < kMaxGroupSize; ++i)
        m_world.AddMinion(full, Swordsman());
    m_buttons.Build(&m_host, keep);
    PressAndRelease(Button(0), kNowhere);
    EXPECT_TRUE(m_host.refusals.empty());
    PressAndRelease(Button(0), kSwordsman);
    EXPECT_FALSE(Button(0)->IsAssigned());
    EXPECT_EQ(m_host.refusals, std::vector<std::string>{"Blocked by: the group here is full (" +
                                                        std::to_string(kMaxGroupSize) + " minions)"});
}

TEST_F(NoviceButtonTest, ATownTrainsAtItsLowerTargetsAndNeverIntoMana) {
    CSquare* square = m_world.Square(6, 2);
    CRecruitFactory* town = square->CreateTown(0);
    ASSERT_NE(town, nullptr);
    town->AddNovices(2, m_world.Red()->GetHouseMask(), false);
    m_buttons.Build(&m_host, town);
    ASSERT_EQ(m_buttons.Size(), 2u);
    // The town's tile offset moves the slots by the same 42 pixels as its targets: 459 + 42 = 501.
    EXPECT_EQ(Button(0)->GetPosition(), CPoint(577, 501));
    // At a town y 545 is tested as 503, above the recruit rectangles that start at 534. With 42
    // added, the next release is tested as 545 again and hits.
    PressAndRelease(Button(0), kArcher);
    EXPECT_FALSE(Button(0)->IsAssigned()) << "the keep's archer point is above a town's target";
    PressAndRelease(Button(0), CPoint(kArcher.x, kArcher.y + 42));
    ASSERT_NE(Button(0)->GetRecruitOrder(), nullptr);
    EXPECT_EQ(Button(0)->GetRecruitOrder()->GetMinionType(), 2);
    // The top of a keep's mana target: nothing at a town (lower down it is the town's recruit target).
    const CPoint manaTop(625, 572);
    // At a town y 572 is tested as 530, four pixels above the swordsman's rectangle; from y 576 on
    // the same x would hit it.
    ASSERT_EQ(FindTrainTarget(manaTop, kStructureKeep), ManaTargetOf(1));
    PressAndRelease(Button(1), manaTop);
    EXPECT_FALSE(Button(1)->IsAssigned());
    EXPECT_EQ(town->CountFreeNovices(), 1);
}

TEST_F(NoviceButtonTest, ThePaneShowsItsNovicesAndTheNextEmptySlot) {
    struct Case {
        CPoint cell;
        int novices;
        size_t buttons;
        CRect emptySlot;
    };
    // Four novices fill the lower row and push the empty slot to the start of the upper one; eight
    // leave no slot, so the rectangle stays empty.
    const Case cases[] = {
        {{4, 4}, 1, 1, CRect(CPoint(631, 459), CSize(50, 60))},
        {{5, 5}, 4, 4, CRect(CPoint(577, 395), CSize(50, 60))},
        {{8, 8}, 5, 5, CRect(CPoint(631, 395), CSize(50, 60))},
        {{3, 3}, 8, 8, CRect()},
    };
    for (const Case& c : cases) {
        CKeep* keep = Keep(0, c.cell, c.novices);
        m_buttons.Build(&m_host, keep);
        ASSERT_EQ(m_buttons.Size(), c.buttons) << c.novices;
        // Works out the last button's place by hand: four novices give 577 + 54 * 3 = 739 in the
        // lower row, and the fifth starts again at 577 in the upper row.
        EXPECT_EQ(m_buttons.At(c.buttons - 1)->GetPosition(), c.novices > 4
                                                                  ? CPoint(577 + 54 * (c.novices - 5), 395)
                                                                  : CPoint(577 + 54 * (c.novices - 1), 459));
        EXPECT_EQ(m_buttons.GetEmptySlot(), c.emptySlot) << c.novices;
        EXPECT_EQ(m_buttons.ButtonAt(m_buttons.At(0)->GetRect().CenterPoint()), m_buttons.At(0));
        m_buttons.Clear();
    }
    // The opponent's structure shows no novices while orders are given live, but does in a replayed log.
    CKeep* blue = Keep(1, {6, 3}, 3);
    m_buttons.Build(&m_host, blue);
    EXPECT_EQ(m_buttons.Size(), 0u);
    // Changing the mode alone makes no buttons; Build has to ask the structure again whether it
    // shows its novices.
    m_world.Kernel().SetOrdersMode(EOrdersMode::Replayed);
    m_buttons.Build(&m_host, blue);
    ASSERT_EQ(m_buttons.Size(), 3u);
    // Shown, but never trained by the local player: the order would be the other player's.
    PressAndRelease(m_buttons.At(0), kSwordsman);
    // The host still allows acting here, so it is the owner test in MayTrain_ that refuses the
    // press.
    EXPECT_FALSE(m_buttons.At(0)->IsAssigned());
    EXPECT_FALSE(m_buttons.At(0)->IsMarked());
    EXPECT_EQ(blue->CountFreeNovices(), 3);
    EXPECT_EQ(m_host.cursors.back(), kCursorNoviceRefused);
}

TEST_F(NoviceButtonTest, DrawingPutsEachButtonAndTheEmptySlotIntoThePanePicture) {
    CKeep* keep = Keep(0, {4, 4}, 2);
    m_buttons.Build(&m_host, keep);
    PressAndRelease(Button(1), kSwordsman);
    CDIB pane;
    // 16 bits deep like the button pictures, so pixels compare directly. From the origin below,
    // the picture spans window x 566 to 793 and y 162 to 599, which holds both rows of a keep.
    ASSERT_TRUE(pane.Create(CSize(228, 438), 16));
    const CPoint origin(566, 162);
    m_buttons.DrawInto(&pane, origin);
    for (size_t i = 0; i < 2; ++i) {
        const CPoint at = Button(i)->GetPosition() - origin;
        // The first, middle and last pixel of a 50 by 60 slot, so a picture that is shifted or cut
        // short can show at either corner.
        for (CPoint p : {CPoint(0, 0), CPoint(25, 30), CPoint(49, 59)})
            EXPECT_EQ(pane.GetPixel(at + p), Button(i)->GetPicture()->GetPixel(p)) << i;
    }
    // After two buttons the empty slot is the third of the lower row: (685, 459) in the window,
    // (119, 297) in the pane picture.
    const CPoint slot = m_buttons.GetEmptySlot().TopLeft() - origin;
    EXPECT_EQ(pane.GetPixel(slot), GetUIImage(kNoviceSlotImage)->GetPixel(CPoint(0, 0)));
}

TEST_F(NoviceButtonTest, ADoubleClickOpensTheHelpOfTheNovicesKind) {
    CKeep* keep = Keep(0, {4, 4}, 1);
    m_buttons.Build(&m_host, keep);
    // No press comes first: the double click does not depend on the pressed flag or on an order.
    Button(0)->OnDoubleClick();
    EXPECT_EQ(m_host.helps, std::vector<int>{m_world.Red()->GetHouseMask()});
}

} // namespace
