#include "orb_test_paths.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/ksui/game/controls/choose_minion_dialog.h"
#include "kestrane/ksui/game/controls/game_menu.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/controls/mana_dialog.h"
#include "kestrane/ksui/game/graphics/minion_subscriber.h"
#include "kestrane/ksui/game/graphics/minion_tile.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/services/potents.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/turn_clocks.h"
#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvdialogs/dialog_testing.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/const/card_layout.h"
#include "platform/core/files.h"
#include "platform/core/machine.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "platform/net/desktop_open.h"
#include "platform/ui/ui_testing.h"
#include "pombrel/ptdata/registry.h"
#include "tools/assetgen/testing/screen_art_testing.h"

namespace {

// Texts of the shipped dictionary in the program's dictionary while the test runs.
class SDictionaryEntries {
public:
    SDictionaryEntries(std::vector<std::string> ids, const MV::CTextDictionary& from)
        : m_ids(std::move(ids)) {
        for (const std::string& id : m_ids) {
            const std::string* text = from.Find(id);
            EXPECT_TRUE(text && !text->empty()) << id;
            MessageDictionary().Set(id) = text ? *text : std::string();
        }
    }
    ~SDictionaryEntries() {
        for (const std::string& id : m_ids)
            MessageDictionary().GetEntries().erase(id);
    }

private:
    std::vector<std::string> m_ids;
};

void Click(plat::Window& dialog, int id) {
    dialog.SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(static_cast<uint16_t>(id), plat::BN_CLICKED), 0);
}

// The build's generated art for the dialogs and the board; a box raised by missing art fails the test
// unless the test expects it.
class GameDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        const std::string home = orbtest::SetUpGameHome(m_env);
        ASSERT_FALSE(home.empty());
        m_home = home;
        ASSERT_TRUE(orbtest::LoadGeneratedArt(
            home,
            {"bin/bitmaps/squares/", "bin/bitmaps/intrface/game/", "bin/bitmaps/mana/", "bin/bitmaps/groups/",
             "bin/bitmaps/sidebars/", "bin/bitmaps/nations/", "bin/bitmaps/monsters/", "bin/bitmaps/buttons/",
             "bin/bitmaps/cards/"},
            {{2, 2}, {22, 51}, {88, 145}, {206, 211}, {223, 236}}));
        ASSERT_TRUE(m_parent.Create(nullptr, CRect(0, 0, 800, 600), 0, plat::WS_POPUP | plat::WS_VISIBLE));
    }
    void TearDown() override {
        m_parent.DestroyWindow();
        if (!m_boxesExpected)
            orbtest::FailOnBoxes(m_boxes);
        orbtest::ReleaseArt();
    }

    orbtest::DataEnv m_env;
    std::string m_home;
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    plat::Window m_parent;
    bool m_boxesExpected = false;
};

// --- the game menu ---

class RecordingMenuHost : public IMenuDialog {
public:
    IPane* GetPopupParent() override { return nullptr; }
    void CloseMenu() override { calls.push_back("close"); }
    void ShowPonderDialog() override { calls.push_back("ponder"); }
    void MenuConcede() override { calls.push_back("concede"); }
    void MenuOfferDraw() override { calls.push_back("draw"); }
    std::vector<std::string> calls;
};

TEST(GameMenuPlacement, FlushWithTheCornerOnlyOnAScreenLargerThanTheGame) {
    const CRect parent(0, 0, 800, 600);
    const CSize menu(181, 242);
    struct Case {
        CSize screen;
        bool corner;
    };
    // Wider and taller, both: a wide screen of the game's height, or a tall narrow one, centres the menu.
    const Case cases[] = {
        {{800, 600}, false},  {{1024, 768}, true}, {{1000, 600}, false}, {{800, 601}, false},
        {{2000, 599}, false}, {{700, 800}, false}, {{801, 601}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.cx << "x" << c.screen.cy);
        CPoint at(-1, -1);
        EXPECT_EQ(MenuCornerPlacement(c.screen, parent, menu, kDialogFrame, &at), c.corner);
        if (c.corner) {
            EXPECT_EQ(at, CPoint(800 - 181 - kDialogFrame.cx, 600 - 242 - kDialogFrame.cy));
        }
    }
}

// Wherever the game window stands, the menu opens flush with its bottom-right corner on a screen larger
// than the game, else centred on the screen. The ordinary runs have a screen of the game's size; the test
// game_menu_on_a_large_screen runs this again on a larger one.
TEST_F(GameDialogsTest, TheMenuOpensAtTheGameWindowsCornerWhereverTheWindowStands) {
    RecordingMenuHost host;
    for (CPoint at : {CPoint(0, 0), CPoint(120, 80), CPoint(500, 400)}) {
        SCOPED_TRACE(testing::Message() << "the game window at " << at.x << "," << at.y);
        m_parent.MoveWindow(CRect(at, CSize(800, 600)));
        CMenuDialog menu(&host, &m_parent);
        ASSERT_TRUE(menu.IsMenuShown());
        const CRect game = m_parent.GetWindowRect();
        ASSERT_EQ(game.TopLeft(), at);
        const CRect placed = menu.GetWindowRect();
        const CSize screen = plat::GetScreenSize();
        const CSize minimum = MinimumScreenSize();
        const bool larger = screen.cx > minimum.cx && screen.cy > minimum.cy;
        const CPoint expected =
            larger ? CPoint(game.right - placed.Width() - kDialogFrame.cx,
                            game.bottom - placed.Height() - kDialogFrame.cy)
                   : CPoint((screen.cx - placed.Width()) / 2, (screen.cy - placed.Height()) / 2);
        EXPECT_EQ(placed.TopLeft(), expected) << "screen " << screen.cx << "x" << screen.cy;
    }
}

TEST_F(GameDialogsTest, AFreshRegistryShowsTheDefaultSwitchesAndAClickStoresAtOnce) {
    RecordingMenuHost host;
    CMenuDialog menu(&host, &m_parent);
    ASSERT_TRUE(menu.IsMenuShown());
    struct Case {
        int id;
        const char* option;
        bool shown;
    };
    const Case cases[] = {{kMenuSound, "Sound", false},
                          {kMenuAnimation, "Animation", false},
                          {kMenuZooms, "Zooms", true},
                          {kMenuFanfare, "Fanfare", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        ASSERT_NE(menu.Switch(c.id), nullptr);
        EXPECT_EQ(menu.Switch(c.id)->GetCheck(), c.shown);
        Click(menu, c.id);
        EXPECT_EQ(menu.Switch(c.id)->GetCheck(), !c.shown);
        EXPECT_EQ(IsOptionsOptionSet(c.option, c.shown ? 1 : 0), !c.shown);
    }
    EXPECT_TRUE(host.calls.empty()); // the switches do nothing to the game
    EXPECT_EQ(menu.Switch(kMenuConcede), nullptr);
}

TEST_F(GameDialogsTest, EachMenuButtonGoesBackToTheScreen) {
    struct Case {
        int id;
        std::vector<std::string> calls;
        bool stillShown;
    };
    const Case cases[] = {
        {kMenuConcede, {"concede"}, true}, {kMenuOfferDraw, {"draw"}, true}, {kMenuAbout, {"ponder"}, true},
        {kMenuClose, {"close"}, true},     {kMenuMinimize, {"close"}, true}, {kMenuSound, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RecordingMenuHost host;
        CMenuDialog menu(&host, &m_parent);
        ASSERT_TRUE(menu.IsMenuShown());
        Click(menu, c.id);
        EXPECT_EQ(host.calls, c.calls);
        // The menu leaves closing to the screen.
        EXPECT_EQ(menu.IsMenuShown(), c.stillShown);
    }
}

TEST_F(GameDialogsTest, HelpWithoutABrowserSaysSoAndClosesTheMenu) {
    m_boxesExpected = true;
    const plat::DesktopOpener before =
        plat::SetDesktopOpener([](const std::string&, plat::OpenKind) { return false; });
    RecordingMenuHost host;
    CMenuDialog menu(&host, &m_parent);
    ASSERT_TRUE(menu.IsMenuShown());
    Click(menu, kMenuHelp);
    plat::SetDesktopOpener(before);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_NE(m_boxes.Boxes()[0].text.find("Unable to launch your web browser"), std::string::npos);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"close"}));
}

TEST_F(GameDialogsTest, TheMenuIsDestroyedOnceAndNeverWithoutItsPicture) {
    RecordingMenuHost host;
    {
        CMenuDialog menu(&host, &m_parent);
        ASSERT_TRUE(menu.IsMenuShown());
        menu.CloseOnce();
        menu.CloseOnce();
        EXPECT_FALSE(menu.IsCreated());
        EXPECT_EQ(menu.WindowsDestroyed(), 1);
    }
    m_boxesExpected = true;
    ASSERT_TRUE(plat::DeleteFile(m_home + "/bin/bitmaps/intrface/game/MenuDlg.jpg"));
    CMenuDialog missing(&host, &m_parent);
    EXPECT_FALSE(missing.IsMenuShown());
    EXPECT_FALSE(missing.IsCreated());
}

// --- the mana dialog ---

class FakeSpellHelp : public ISpellHelp {
public:
    IPane* GetPopupParent() override { return nullptr; }
    void CloseSpellHelp() override {}
    bool WaitStateAtLeast(int level) override { return wait >= level; }
    int wait = 0;
};

TEST_F(GameDialogsTest, ManaButtonsPressOneAtATimeAndOkZoomsShutOnce) {
    FakeSpellHelp help;
    int mana = kManaStrife;
    CManaDialog dialog(CPoint(400, 300), 0, &mana, &help, &m_parent);
    orbtest::PostedActions posted;
    std::vector<int> downAfter;
    auto downButtons = [&dialog] {
        int down = 0;
        for (int i = 1; i <= 6; ++i)
            if (dialog.KindButton(i)->GetCheck())
                down = down * 10 + i;
        return down;
    };
    posted.Post([&] {
        downAfter.push_back(downButtons()); // the caller's kind, pressed from the start
        Click(dialog, kManaFirstButton + 3);
        downAfter.push_back(downButtons());
        EXPECT_EQ(mana, kManaMystery);
        Click(dialog, kManaFirstButton);
        downAfter.push_back(downButtons());
        EXPECT_EQ(mana, kManaOrder);
        Click(dialog, kManaOk);
        dialog.Confirm();
    });
    EXPECT_EQ(dialog.DoModal(), plat::IDOK);
    EXPECT_EQ(downAfter, (std::vector<int>{2, 4, 1}));
    EXPECT_EQ(mana, kManaOrder);
    EXPECT_EQ(dialog.ZoomOuts(), 1);
}

TEST_F(GameDialogsTest, AManaDialogWaitedForUrgentlyAnswersByItself) {
    FakeSpellHelp help;
    help.wait = 2;
    int mana = kManaWill;
    CManaDialog dialog(CPoint(400, 300), 1, &mana, &help, &m_parent);
    EXPECT_EQ(dialog.DoModal(), plat::IDOK);
    EXPECT_EQ(mana, kManaWill);
    EXPECT_EQ(dialog.ZoomOuts(), 1);
}

// --- the choose-minion dialog ---

TEST(ChooseMinionTiles, ClicksFindTheTileOfTheMinion) {
    const CRect first = ChooseMinionTileRect(0);
    EXPECT_EQ(first.TopLeft(), ChooseMinionGroupRect().TopLeft());
    struct Case {
        CPoint point;
        int count;
        int index;
    };
    const CRect second = ChooseMinionTileRect(1);
    const CRect fourth = ChooseMinionTileRect(3);
    const Case cases[] = {
        {first.TopLeft(), 4, 0},
        {CPoint(first.right - 1, first.bottom - 1), 4, 0},
        {second.TopLeft(), 4, 1},
        {fourth.CenterPoint(), 4, 3},
        {fourth.CenterPoint(), 3, -1},                   // no fourth minion
        {CPoint(first.right + 1, first.top + 5), 4, -1}, // the gap between the columns
        {CPoint(0, 0), 4, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseMinionTileAt(c.point, c.count), c.index) << c.point.x << "," << c.point.y;
    EXPECT_GT(second.left, first.right);
    EXPECT_EQ(fourth.top, second.bottom + (fourth.top - second.bottom)); // rows below each other
    EXPECT_GT(fourth.top, second.top);
}

// --- the screen's popups, wait state and chat ---

// The game's help buttons without a browser: the box reads as plain words, with no escape left in them.
TEST_F(GameDialogsTest, TheHelpButtonsBoxWithoutABrowserReadsPlainly) {
    m_boxesExpected = true;
    const plat::DesktopOpener before =
        plat::SetDesktopOpener([](const std::string&, plat::OpenKind) { return false; });
    FakeSpellHelp help;
    int mana = kManaStrife;
    CManaDialog manaDialog(CPoint(400, 300), 0, &mana, &help, &m_parent);
    orbtest::PostedActions posted;
    posted.Post([&] {
        Click(manaDialog, kManaHelp);
        manaDialog.Confirm();
    });
    manaDialog.DoModal();
    RecordingMenuHost host;
    CMenuDialog menu(&host, &m_parent);
    ASSERT_TRUE(menu.IsMenuShown());
    Click(menu, kMenuHelp);
    plat::SetDesktopOpener(before);
    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    for (const auto& box : m_boxes.Boxes())
        EXPECT_EQ(box.text.substr(0, box.text.find('\n')),
                  "Unable to launch your web browser. Please check your browser's configuration.");
}

// The choose-minion dialog's words stand clear of what is drawn over its picture: the tiles of a full
// group, the spell list under them, the spell's card and the two buttons.
TEST_F(GameDialogsTest, TheChooseMinionWordsStandClearOfTheTilesTheCardAndTheButtons) {
    const std::string path = FindGameFile(6, "intrface\\game\\ChooseMinionDlg.bm_", "CantFindChooseMinion");
    CDIB picture;
    ASSERT_TRUE(picture.Load(path)) << path;
    std::vector<CRect> covered = {ChooseMinionSpellListRect(), CRect(kChooseMinionCardAt, CSize(105, 149)),
                                  ChooseMinionButtonRect(kChooseMinionHelp),
                                  ChooseMinionButtonRect(kChooseMinionCancel)};
    for (int i = 0; i < kMaxGroupSize; ++i)
        covered.push_back(ChooseMinionTileRect(i));
    int words = 0;
    int hidden = 0;
    for (int y = 0; y < picture.GetSize().cy; ++y)
        for (int x = 0; x < picture.GetSize().cx; ++x) {
            const COLORREF c = picture.GetPixel(CPoint(x, y));
            // The words' light ink on the dark ground.
            if (GetRValue(c) < 200 || GetGValue(c) < 180 || GetBValue(c) < 130)
                continue;
            ++words;
            hidden += std::any_of(covered.begin(), covered.end(),
                                  [x, y](const CRect& r) { return r.PtInRect(CPoint(x, y)); });
        }
    EXPECT_GT(words, 300);
    EXPECT_EQ(hidden, 0) << "of " << words << " pixels of the words";
}

class ScreenDialogsTest : public GameDialogsTest {
protected:
    void SetUp() override {
        GameDialogsTest::SetUp();
        m_group = m_world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer(), Swordsman()});
        m_screen = std::make_unique<CGameScreen>(m_world.Kernel());
        m_screen->Attach();
        ASSERT_TRUE(m_screen->CreateScreen());
        m_screen->Board().RedrawAll();
    }
    void TearDown() override {
        if (m_screen)
            m_screen->Detach();
        m_screen.reset();
        GameDialogsTest::TearDown();
    }
    CTestWorld m_world;
    CGroup* m_group = nullptr;
    std::unique_ptr<CGameScreen> m_screen;
    orbtest::PostedActions m_posted;
};

TEST_F(ScreenDialogsTest, TheChosenMinionTakesTheSpellAndACancelTakesNothing) {
    struct Case {
        const char* name;
        std::function<void(CChooseMinionDialog&)> answer;
        int chosen; // -1: nobody
    };
    const Case cases[] = {
        {"select and drop the card", [](CChooseMinionDialog& d) { d.Select(2), d.Confirm(); }, 2},
        {"drop without a selection", [](CChooseMinionDialog& d) { d.Confirm(); }, -1},
        {"select, then cancel", [](CChooseMinionDialog& d) { d.Select(1), Click(d, kChooseMinionCancel); },
         -1},
        {"a click on a tile",
         [](CChooseMinionDialog& d) {
             d.OnLButtonDown(plat::MK_LBUTTON, ChooseMinionTileRect(1).CenterPoint());
             d.Confirm();
         },
         1},
    };
    int id = 41;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCountedRef<CSpell> spell(new CTestMinionSpell(m_world.Red(), id++, nullptr));
        m_posted.Post([&] {
            CChooseMinionDialog* dialog = m_screen->Dialogs().GetChooseMinionDialog();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(m_screen->Dialogs().Popups().CurrentPopup(), dialog);
            EXPECT_EQ(dialog->MinionCount(), 3);
            c.answer(*dialog);
        });
        EXPECT_EQ(m_group->AddSpell(spell.Get()), c.chosen >= 0);
        EXPECT_EQ(m_screen->Dialogs().GetChooseMinionDialog(), nullptr);
        EXPECT_EQ(m_screen->Dialogs().Popups().Slot(EPopup::ChooseMinion), nullptr);
        for (int i = 0; i < 3; ++i) {
            CSpellNode* potent = m_group->GetMinionAt(i)->GetFirstPotentNode();
            const bool holds = potent && potent->GetSpell() == spell.Get();
            EXPECT_EQ(holds, i == c.chosen) << "minion " << i;
        }
    }
}

// The screen's group bar after the question: the chosen minion selected on the group's square; without a
// choice the selection it had before, when it showed that square, else what it showed. Set up and answered
// through the screen's and the dialog's own mouse handlers.
TEST_F(ScreenDialogsTest, TheGroupBarSelectsTheChosenMinionOrKeepsItsSelection) {
    CGroup* other = m_world.PlaceGroup(0, {7, 3}, {Archer(), Swordsman()});
    CGroupBar* bar = m_screen->Presenter().GetGroupBar();
    ASSERT_NE(bar, nullptr);
    auto clickAt = [&](CPoint pt) {
        m_screen->OnLButtonDown(plat::MK_LBUTTON, pt);
        m_screen->OnLButtonUp(0, pt);
    };
    auto tileOf = [](YDCreature* minion) {
        auto* tile = dynamic_cast<CMinionSubscriber*>(minion->PeekSubscriber());
        return tile ? tile->GetTileRect().CenterPoint() : CPoint(-1, -1);
    };
    struct Case {
        const char* name;
        CGroup* shown; // the group whose square the bar shows before
        int selected;  // its selected minion before; -1 none
        std::function<void(CChooseMinionDialog&)> answer;
        CGroup* after; // the group whose square the bar shows after
        int selectedAfter;
    };
    auto tile = [](int i) { return ChooseMinionTileRect(i).CenterPoint(); };
    const Case cases[] = {
        {"a tile clicked, then confirmed", m_group, 2,
         [&](CChooseMinionDialog& d) {
             d.OnLButtonDown(plat::MK_LBUTTON, tile(1));
             d.OnLButtonUp(0, tile(1));
             d.Confirm();
         },
         m_group, 1},
        {"chosen while the bar showed no minion", m_group, -1,
         [&](CChooseMinionDialog& d) {
             d.OnLButtonDown(plat::MK_LBUTTON, tile(2));
             d.Confirm();
         },
         m_group, 2},
        {"chosen while the bar showed another square", other, 1,
         [&](CChooseMinionDialog& d) {
             d.OnLButtonDown(plat::MK_LBUTTON, tile(0));
             d.Confirm();
         },
         m_group, 0},
        {"a tile clicked, then cancelled", m_group, 2,
         [&](CChooseMinionDialog& d) {
             d.OnLButtonDown(plat::MK_LBUTTON, tile(0));
             Click(d, kChooseMinionCancel);
         },
         m_group, 2},
        {"confirmed with no tile selected", m_group, 1, [](CChooseMinionDialog& d) { d.Confirm(); }, m_group,
         1},
        {"cancelled while the bar showed another square", other, 1,
         [](CChooseMinionDialog& d) { Click(d, kChooseMinionCancel); }, other, 1},
    };
    int id = 61;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clickAt(SquareToWindow(CPoint(3, 8))); // an empty square first: the next click selects afresh
        clickAt(SquareToWindow(c.shown->GetSquare()->GetLocalViewPos()));
        ASSERT_EQ(bar->GetSquare(), c.shown->GetSquare());
        if (c.selected >= 0) {
            clickAt(tileOf(c.shown->GetMinionAt(c.selected)));
        }
        ASSERT_EQ(bar->GetSelectedIndex(), c.selected) << "the set-up click missed the tile";
        TCountedRef<CSpell> spell(new CTestMinionSpell(m_world.Red(), id++, nullptr));
        bool asked = false;
        m_posted.Post([&] {
            CChooseMinionDialog* dialog = m_screen->Dialogs().GetChooseMinionDialog();
            ASSERT_NE(dialog, nullptr);
            asked = true;
            c.answer(*dialog);
        });
        m_group->AddSpell(spell.Get());
        EXPECT_TRUE(asked);
        EXPECT_EQ(bar->GetSquare(), c.after->GetSquare());
        EXPECT_EQ(m_screen->Board().Map().GetSelectedSquare(), c.after->GetSquare());
        EXPECT_EQ(bar->GetSelectedIndex(), c.selectedAfter);
        EXPECT_EQ(bar->GetSelectedMinion(),
                  c.selectedAfter >= 0 ? c.after->GetMinionAt(c.selectedAfter) : nullptr);
        // The bar lists the spells of what it selects: the chosen minion's hold the new spell.
        EXPECT_EQ(bar->GetShownObject(),
                  c.selectedAfter >= 0 ? static_cast<CSpellTarget*>(c.after->GetMinionAt(c.selectedAfter))
                                       : c.after->GetSquare());
    }
}

// While the choose-minion dialog runs it is the screen's popup host and its active pane: a spell that lands
// on or leaves the minion it shows changes its list, not the group bar's; once it is gone the bar is the
// active pane again.
TEST_F(ScreenDialogsTest, PaneUpdatesGoToTheChooseMinionDialogWhileItRuns) {
    CGroupBar* bar = m_screen->Presenter().GetGroupBar();
    ASSERT_NE(bar, nullptr);
    const CPoint square = SquareToWindow(m_group->GetSquare()->GetLocalViewPos());
    m_screen->OnLButtonDown(plat::MK_LBUTTON, square);
    m_screen->OnLButtonUp(0, square);
    ASSERT_EQ(bar->GetSquare(), m_group->GetSquare());
    YDCreature* second = m_group->GetMinionAt(1);
    // The bar shows the same minion: only the active pane may take the spell.
    auto* tile = dynamic_cast<CMinionSubscriber*>(second->PeekSubscriber());
    ASSERT_NE(tile, nullptr);
    m_screen->OnLButtonDown(plat::MK_LBUTTON, tile->GetTileRect().CenterPoint());
    m_screen->OnLButtonUp(0, tile->GetTileRect().CenterPoint());
    ASSERT_EQ(bar->GetShownObject(), second);
    TCountedRef<CSpell> asked(new CTestMinionSpell(m_world.Red(), 81, nullptr));
    TCountedRef<CSpell> landing(new CTestMinionSpell(m_world.Red(), 82, nullptr));
    auto lists = [](const CSpellListBox& list, CSpell* spell) { return list.IndexOf(spell) >= 0; };
    bool ran = false;
    m_posted.Post([&] {
        CChooseMinionDialog* dialog = m_screen->Dialogs().GetChooseMinionDialog();
        ASSERT_NE(dialog, nullptr);
        ran = true;
        EXPECT_EQ(m_screen->Presenter().GetPopupHost(), static_cast<IPane*>(dialog));
        EXPECT_EQ(m_screen->Presenter().GetPaneGroup(), m_group);
        // The kernel shows a minion in the bar: the dialog selects its tile.
        m_screen->Presenter().ShowMinionInBar(second);
        EXPECT_EQ(dialog->GetSelected(), 1);
        EXPECT_EQ(dialog->GetShownObject(), second);
        second->CSpellTarget::AddSpell(landing.Get());
        EXPECT_TRUE(lists(dialog->SpellList(), landing.Get()));
        EXPECT_FALSE(lists(bar->GetSpellList(), landing.Get()));
        EXPECT_TRUE(m_screen->Presenter().RemoveSpellFromPane(m_group, landing.Get()))
            << "a minion of the group is shown";
        EXPECT_FALSE(lists(dialog->SpellList(), landing.Get()));
        // A spell on another minion changes nothing shown.
        m_group->GetMinionAt(0)->CSpellTarget::AddSpell(landing.Get());
        EXPECT_FALSE(lists(dialog->SpellList(), landing.Get()));
        dialog->Cancel();
    });
    EXPECT_FALSE(m_group->AddSpell(asked.Get()));
    EXPECT_TRUE(ran);
    EXPECT_EQ(m_screen->Presenter().GetPopupHost(), nullptr);
    EXPECT_EQ(m_screen->Presenter().GetPaneGroup(), m_group);
}

// A spell that lands on a minion while no choose-minion dialog runs shows the minion: the map selects its
// group's square and the group bar selects its tile, whatever the map and the bar showed before.
TEST_F(ScreenDialogsTest, AMinionShownInTheBarIsSelectedOnTheMapAndInTheBar) {
    CGroup* other = m_world.PlaceGroup(0, {2, 2}, {Archer(), Archer()});
    CGroupBar* bar = m_screen->Presenter().GetGroupBar();
    ASSERT_NE(bar, nullptr);
    CStrategicMap* map = m_screen->Presenter().GetStrategicMap();
    struct Case {
        const char* name;
        CSquare* selectedBefore; // null: nothing selected
        int minion;
    };
    const Case cases[] = {
        {"nothing selected", nullptr, 1},
        {"another group's square", other->GetSquare(), 2},
        {"the group's own square", m_group->GetSquare(), 1},
    };
    int id = 91;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map->SelectSquare(c.selectedBefore, 1);
        if (c.selectedBefore == m_group->GetSquare())
            bar->Select(0);
        YDCreature* minion = m_group->GetMinionAt(c.minion);
        TCountedRef<CSpell> spell(new CTestMinionSpell(m_world.Red(), id++, nullptr));
        ASSERT_TRUE(minion->AddSpell(spell.Get()));
        EXPECT_EQ(map->GetSelectedSquare(), m_group->GetSquare());
        EXPECT_EQ(bar->GetSquare(), m_group->GetSquare());
        EXPECT_EQ(bar->GetSelectedMinion(), minion);
        EXPECT_EQ(bar->GetShownObject(), minion);
        EXPECT_GE(bar->GetSpellList().IndexOf(spell.Get()), 0) << "the bar lists the minion's spells";
        minion->CSpellTarget::RemoveSpell(spell.Get());
    }
}

// A minion card dragged from the hand onto a group asks which minion: the card moves into the dialog, and
// dragged there onto a tile it casts the spell on that minion (once, paid once), whatever was selected.
// Afterwards the hand shows the same card button again, cast or not.
TEST_F(ScreenDialogsTest, TheCardMovesIntoTheChooseMinionDialogAndCastsOnTheTileItIsDroppedOn) {
    RegisterLockstepCards();
    CMageDlg& kernel = m_world.Kernel();
    kernel.SetOrdersMode(EOrdersMode::Live);
    kernel.Turn().SetOrdering(true);
    struct Case {
        const char* name;
        int selected; // before the drag; -1 none
        int dropOn;   // the tile the card is dropped on; -1 beside the tiles, then Cancel
        int answer;
        int barSelected; // the screen's group bar on the group's square before the drag; -1 none
    };
    const Case cases[] = {
        {"dropped on the second tile", -1, 1, 1, 2},
        {"dropped on the third tile with the first selected", 0, 2, 2, -1},
        {"dropped beside the tiles, then cancelled", 1, -1, -1, 2},
    };
    const CDIB* face = GetUIImage(2);
    ASSERT_NE(face, nullptr);
    auto clickAt = [&](CPoint pt) {
        m_screen->OnLButtonDown(plat::MK_LBUTTON, pt);
        m_screen->OnLButtonUp(0, pt);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSpell* card = kernel.Cards().Hand().Draw(m_world.Red(), kCardWound, m_world.Red()->GetHouse());
        ASSERT_NE(card, nullptr);
        m_screen->Board().RedrawAll();
        clickAt(SquareToWindow(CPoint(3, 8)));
        clickAt(SquareToWindow(m_group->GetSquare()->GetLocalViewPos()));
        if (c.barSelected >= 0) {
            auto* tile =
                dynamic_cast<CMinionSubscriber*>(m_group->GetMinionAt(c.barSelected)->PeekSubscriber());
            ASSERT_NE(tile, nullptr);
            clickAt(tile->GetTileRect().CenterPoint());
        }
        ASSERT_EQ(m_screen->Presenter().GetGroupBar()->GetSelectedIndex(), c.barSelected);
        CSpellButton* handButton = m_screen->Pointer().CardButtonOf(card);
        ASSERT_NE(handButton, nullptr);
        BSubscriber* home = card->PeekSubscriber();
        const auto total = [](const CSpellCost& cost) {
            int n = 0;
            for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1)
                n += cost.GetCost(kind);
            return n;
        };
        const int before = total(m_world.Red()->GetAvailableMana());
        bool asked = false;
        m_posted.Post([&] {
            CChooseMinionDialog* dialog = m_screen->Dialogs().GetChooseMinionDialog();
            ASSERT_NE(dialog, nullptr);
            asked = true;
            CSpellButton* inDialog = dialog->GetCardButton();
            ASSERT_NE(inDialog, nullptr) << "the card did not come into the dialog";
            EXPECT_EQ(inDialog->GetPosition(), kChooseMinionCardAt);
            EXPECT_NE(card->PeekSubscriber(), home);
            EXPECT_FALSE(card->IsPublished());
            // The card's face is on the dialog's picture.
            const CRect rect = inDialog->GetRect();
            int shown = 0;
            for (int y = 0; y < rect.Height(); ++y)
                for (int x = 0; x < rect.Width(); ++x)
                    shown += dialog->GetPicture()->GetPixel(rect.TopLeft() + CPoint(x, y)) ==
                                     face->GetPixel(CPoint(x, y))
                                 ? 1
                                 : 0;
            EXPECT_GT(shown, rect.Width() * rect.Height() / 5);
            if (c.selected >= 0)
                dialog->Select(c.selected);
            const CPoint from = rect.CenterPoint();
            const CPoint to = c.dropOn >= 0 ? ChooseMinionTileRect(c.dropOn).CenterPoint()
                                            : CPoint(from.x + 40, from.y + 250);
            dialog->OnLButtonDown(plat::MK_LBUTTON, from);
            EXPECT_EQ(CSpellButton::GetDragged(), inDialog);
            dialog->OnMouseMove(plat::MK_LBUTTON, CPoint(from.x, from.y + 30));
            dialog->OnMouseMove(plat::MK_LBUTTON, to);
            dialog->OnLButtonUp(0, to);
            if (c.dropOn < 0) {
                ASSERT_EQ(m_screen->Dialogs().GetChooseMinionDialog(), dialog);
                EXPECT_FALSE(dialog->EndRequested());
                EXPECT_EQ(dialog->GetCardButton(), inDialog)
                    << "a drop that casts nothing keeps the card here";
                Click(*dialog, kChooseMinionCancel);
            }
        });
        // The drag from the hand onto the group's square.
        const CPoint from = handButton->GetRect().CenterPoint();
        const CPoint at = SquareToWindow(m_group->GetSquare()->GetLocalViewPos());
        m_screen->OnLButtonDown(plat::MK_LBUTTON, from);
        m_screen->OnMouseMove(plat::MK_LBUTTON, CPoint(from.x, from.y - 30));
        m_screen->OnMouseMove(plat::MK_LBUTTON, at);
        m_screen->OnLButtonUp(0, at);
        EXPECT_TRUE(asked) << "no dialog asked which minion";
        EXPECT_EQ(m_screen->Dialogs().GetChooseMinionDialog(), nullptr);
        EXPECT_EQ(CSpellButton::GetDragged(), nullptr);
        // The hand's own card is back, shown by the screen, cast when a minion took the spell.
        EXPECT_EQ(card->PeekSubscriber(), home);
        EXPECT_EQ(m_screen->Pointer().CardButtonOf(card), handButton);
        EXPECT_EQ(static_cast<CSpellSubscriber*>(home)->GetHost(),
                  static_cast<ISpellButtonHost*>(&m_screen->Pointer()));
        EXPECT_EQ(card->IsPublished(), c.answer >= 0);
        EXPECT_EQ(m_world.Red()->GetOrders().HasPotent(card), c.answer >= 0);
        for (int i = 0; i < 3; ++i) {
            int held = 0;
            for (CSpellNode* n = m_group->GetMinionAt(i)->GetFirstPotentNode(); n; n = n->GetNextRaw())
                held += n->GetSpell() == card ? 1 : 0;
            EXPECT_EQ(held, i == c.answer ? 1 : 0) << "minion " << i;
        }
        EXPECT_EQ(total(m_world.Red()->GetAvailableMana()),
                  before - (c.answer >= 0 ? total(card->GetCurrentCost()) : 0))
            << "paid once";
        // The screen's bar shows the group with the minion that took the card, else as it was.
        EXPECT_EQ(m_screen->Presenter().GetGroupBar()->GetSquare(), m_group->GetSquare());
        EXPECT_EQ(m_screen->Presenter().GetGroupBar()->GetSelectedIndex(),
                  c.answer >= 0 ? c.answer : c.barSelected);
        // Taken back, so that the next case's minions are free to take a wound again.
        if (c.answer >= 0)
            sp_UncastPotent(card);
        EXPECT_EQ(m_group->GetMinionAt(std::max(c.answer, 0))->GetFirstPotentNode(), nullptr);
    }
}

// The dialog's tiles are the group bar's: each minion's art (its bottom 63 rows at (13, 3)) on its tile.
TEST_F(ScreenDialogsTest, TheChooseMinionTilesShowTheMinionsArt) {
    TCountedRef<CSpell> spell(new CTestMinionSpell(m_world.Red(), 41, nullptr));
    int checked = 0;
    m_posted.Post([&] {
        CChooseMinionDialog* dialog = m_screen->Dialogs().GetChooseMinionDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->Select(1);
        const CDIB* picture = dialog->GetPicture();
        ASSERT_NE(picture, nullptr);
        for (int i = 0; i < dialog->MinionCount(); ++i) {
            SCOPED_TRACE(i);
            const CDIB* art = GetArtImage(MinionTileArtPath(m_group->GetMinionAt(i), 0), MV::kReportSilent);
            ASSERT_NE(art, nullptr);
            const CPoint at = ChooseMinionTileRect(i).TopLeft() + CPoint(13, 3);
            for (CPoint p : {CPoint(36, 38), CPoint(5, 20), CPoint(60, 60)}) {
                EXPECT_EQ(picture->GetPixel(at + p), art->GetPixel(p + CPoint(0, 7))) << p.x << "," << p.y;
                ++checked;
            }
        }
        dialog->Cancel();
    });
    EXPECT_FALSE(m_group->AddSpell(spell.Get()));
    EXPECT_EQ(checked, 9);
}

// Once the orders are in, an urgent wait closes the mana and choose-minion dialogs; a mild one leaves
// them to the player.
TEST_F(ScreenDialogsTest, AnUrgentWaitClosesTheModalDialogsOnceTheOrdersAreIn) {
    m_world.Kernel().Turn().SetOrdering(false);
    struct Case {
        int level;
        bool closedByWait;
    };
    for (const Case& c : {Case{2, true}, Case{1, false}}) {
        SCOPED_TRACE(c.level);
        m_world.Kernel().Turn().Clocks().SetWaitState(0);
        // The mana dialog: an urgent wait answers the house's kind; a mild one leaves the choice open.
        const int house = m_world.Red()->GetHouse();
        m_posted.Post([&] {
            ASSERT_NE(m_screen->Dialogs().GetManaDialog(), nullptr);
            m_screen->Dialogs().Popups().SetWaitState(c.level);
            CManaDialog* dialog = m_screen->Dialogs().GetManaDialog();
            EXPECT_EQ(dialog->IsClosing(), c.closedByWait);
            if (!dialog->IsClosing()) {
                Click(*dialog, kManaFirstButton + 2);
                dialog->Confirm();
            }
        });
        const int mana = m_screen->Presenter().AskManaKind(m_group->GetSquare(), 0);
        EXPECT_EQ(mana, c.closedByWait ? GetHouseManaPair(house).first : kManaClarity);
        EXPECT_EQ(m_screen->Dialogs().GetManaDialog(), nullptr);

        m_world.Kernel().Turn().Clocks().SetWaitState(0);
        TCountedRef<CSpell> spell(new CTestMinionSpell(m_world.Red(), 50 + c.level, nullptr));
        m_posted.Post([&] {
            CChooseMinionDialog* dialog = m_screen->Dialogs().GetChooseMinionDialog();
            ASSERT_NE(dialog, nullptr);
            dialog->Select(0);
            m_screen->Dialogs().Popups().SetWaitState(c.level);
            EXPECT_EQ(dialog->EndRequested(), c.closedByWait);
            if (!dialog->EndRequested())
                dialog->Confirm();
        });
        EXPECT_EQ(m_group->AddSpell(spell.Get()), !c.closedByWait);
        EXPECT_EQ(m_world.Kernel().Turn().Clocks().GetWaitState(), c.level);
    }
}

TEST_F(ScreenDialogsTest, TheEndTurnButtonEndsOnlyOpenOrdersAndTheMenuButtonTogglesTheMenu) {
    CBitmapButton* endTurn = m_screen->Dialogs().GetEndTurnButton();
    CBitmapButton* menu = m_screen->Dialogs().GetMenuButton();
    ASSERT_NE(endTurn, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(endTurn->GetDlgCtrlID(), kEndTurnButton);
    EXPECT_EQ(menu->GetDlgCtrlID(), kMenuButton);
    EXPECT_NE(endTurn->GetBitmap(0), nullptr) << "the end-turn picture did not load";
    CRect overlap;
    EXPECT_FALSE(overlap.IntersectRect(EndTurnButtonRect(), MenuButtonRect()));
    CMageDlg& kernel = m_world.Kernel();
    kernel.SetOrdersMode(EOrdersMode::Live);
    struct Case {
        const char* name;
        bool ordering;
        int clicks;
    };
    for (const Case& c :
         {Case{"open orders", true, 1}, Case{"closed orders", false, 1}, Case{"a second click", true, 2}}) {
        SCOPED_TRACE(c.name);
        kernel.Turn().SetOrdering(c.ordering);
        m_screen->Dialogs().EnableEndTurn(c.ordering);
        EXPECT_EQ(endTurn->IsWindowEnabled(), c.ordering);
        for (int i = 0; i < c.clicks; ++i)
            Click(*m_screen, kEndTurnButton);
        // The orders close and the kernel takes the button with them.
        EXPECT_FALSE(kernel.Turn().IsOrdering());
        EXPECT_FALSE(endTurn->IsWindowEnabled());
    }
    kernel.Turn().SetOrdering(false);
    Click(*m_screen, kMenuButton);
    ASSERT_NE(m_screen->Dialogs().GetMenu(), nullptr);
    Click(*m_screen, kMenuButton);
    EXPECT_EQ(m_screen->Dialogs().GetMenu(), nullptr);
}

// Where a control of the screen stands and whether it shows.
struct SControlShown {
    CRect rect;
    bool visible = false;
    bool operator==(const SControlShown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SControlShown& shown) {
    return out << "(" << shown.rect.left << "," << shown.rect.top << "," << shown.rect.right << ","
               << shown.rect.bottom << (shown.visible ? ") shown" : ") hidden");
}

SControlShown ShownOf(const CGameScreen& screen, const plat::Window* control) {
    if (!control)
        return {};
    CRect rect = control->GetWindowRect();
    screen.ScreenToClient(rect);
    return {rect, control->IsWindowVisible()};
}

// The screen's four buttons start at their layout places with their pictures; the close-town and exit
// buttons are hidden until wanted.
TEST_F(ScreenDialogsTest, TheFourButtonsStartAtTheirLayoutPlaces) {
    struct Case {
        CBitmapButton* button;
        int id;
        SControlShown shown;
    };
    const Case cases[] = {
        {m_screen->Dialogs().GetCloseTownButton(), kCloseTownButton, {CRect(769, 163, 791, 184), false}},
        {m_screen->Dialogs().GetEndTurnButton(), kEndTurnButton, {CRect(682, 526, 799, 574), true}},
        {m_screen->Dialogs().GetExitButton(), kExitButton, {CRect(682, 574, 799, 598), false}},
        {m_screen->Dialogs().GetMenuButton(), kMenuButton, {CRect(682, 574, 799, 598), true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_NE(c.button, nullptr);
        EXPECT_EQ(c.button->GetDlgCtrlID(), c.id);
        EXPECT_EQ(c.button->CountBitmaps(), 4) << "a picture of the button did not load";
        EXPECT_EQ(ShownOf(*m_screen, c.button), c.shown);
    }
    // The exit button leaves the game screen.
    EXPECT_EQ(m_world.Kernel().GetStateFlags() & kKernelLeaving, 0u);
    Click(*m_screen, kExitButton);
    EXPECT_NE(m_world.Kernel().GetStateFlags() & kKernelLeaving, 0u);
}

// A structure's pane, or the battle bar, covers the right end of the board and the menu's place: while it is
// open the chat display and the menu button (or the exit button standing in its place) are hidden and the
// end-turn and close-town buttons and the chat edit end just left of the pane, clear of it. A battle closes
// an open structure's pane first. The close-town button closes a structure's pane, the battle's end its bar,
// and every control is back where and as it was.
TEST_F(ScreenDialogsTest, ARightPaneMovesTheButtonsBesideItAndClosingItPutsThemBack) {
    m_world.BuildStructure(0, {8, 8}, kStructureKeep, 1);
    m_world.BuildStructure(0, {6, 3}, kStructureTown);
    CGroup* enemy = m_world.PlaceGroup(1, {4, 4}, {Monster(3, 10)});
    m_world.Kernel().SetOrdersMode(EOrdersMode::Live);
    m_world.Kernel().Turn().SetOrdering(true);
    m_screen->Board().RedrawAll();
    constexpr CPoint kNoStructure(-1, -1);
    // Where the end-turn and close-town buttons and the chat edit (short of the pane's mana targets) stand
    // beside each pane.
    struct SBeside {
        CRect endTurn;
        CRect closeTown;
        CRect chatEdit;
    };
    const SBeside besideStructure{CRect(448, 526, 565, 574), CRect(543, 163, 565, 184),
                                  CRect(233, 579, 565, 595)};
    const SBeside besideBattle{CRect(458, 526, 575, 574), CRect(553, 163, 575, 184),
                               CRect(233, 579, 575, 595)};
    struct Case {
        const char* name;
        CPoint structure; // the square whose pane a click opens first
        bool battle;      // then a battle shown
        bool menuShown;
        bool exitShown;
        int hidden; // the button the pane hides
    };
    const Case cases[] = {
        {"keep", {8, 8}, false, true, false, kMenuButton},
        {"town", {6, 3}, false, true, false, kMenuButton},
        {"keep with the exit button in the menu's place", {8, 8}, false, false, true, kExitButton},
        {"keep with neither button", {8, 8}, false, false, false, 0},
        {"battle", kNoStructure, true, true, false, kMenuButton},
        {"battle with the exit button in the menu's place", kNoStructure, true, false, true, kExitButton},
        {"battle over a keep's pane", {8, 8}, true, true, false, kMenuButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_screen->Dialogs().GetMenuButton()->ShowWindow(c.menuShown ? plat::SW_SHOW : plat::SW_HIDE);
        m_screen->Dialogs().GetExitButton()->ShowWindow(c.exitShown ? plat::SW_SHOW : plat::SW_HIDE);
        const std::vector<const plat::Window*> controls = {
            m_screen->Dialogs().GetCloseTownButton(), m_screen->Dialogs().GetEndTurnButton(),
            m_screen->Dialogs().GetExitButton(),      m_screen->Dialogs().GetMenuButton(),
            m_screen->Chat().GetChatDisplay(),        m_screen->Chat().GetChatEdit()};
        std::vector<SControlShown> before;
        for (const plat::Window* control : controls)
            before.push_back(ShownOf(*m_screen, control));

        if (c.structure != kNoStructure) {
            const CPoint at = SquareToWindow(c.structure);
            m_screen->OnLButtonDown(plat::MK_LBUTTON, at);
            m_screen->OnLButtonUp(0, at);
            ASSERT_NE(m_screen->Pointer().GetRightBar(), nullptr);
        }
        if (c.battle) {
            m_screen->Presenter().BeginBattle(enemy, m_group, nullptr);
            ASSERT_TRUE(m_screen->Board().Battle().IsShown());
            EXPECT_EQ(m_screen->Pointer().GetRightBar(), nullptr)
                << "the structure's pane stays open under the battle";
        }
        const CRect pane = c.battle ? *m_screen->Board().Battle().GetPane()->GetPaneRect()
                                    : *m_screen->Pointer().GetRightBar()->GetPaneRect();
        EXPECT_EQ(pane, c.battle ? RightGroupPaneRect() : RecruitPaneRect());
        const SBeside& beside = c.battle ? besideBattle : besideStructure;
        const SControlShown open[] = {
            {beside.closeTown, !c.battle}, // the battle has no town to close
            {beside.endTurn, true},
            {before[2].rect, c.exitShown && c.hidden != kExitButton},
            {before[3].rect, c.menuShown && c.hidden != kMenuButton},
            {before[4].rect, false},
            {beside.chatEdit, true},
        };
        for (size_t i = 0; i < controls.size(); ++i) {
            const SControlShown shown = ShownOf(*m_screen, controls[i]);
            EXPECT_EQ(shown, open[i]) << "control " << controls[i]->GetDlgCtrlID();
            CRect overlap;
            EXPECT_FALSE(shown.visible && overlap.IntersectRect(shown.rect, pane))
                << "control " << controls[i]->GetDlgCtrlID() << " lies over the pane";
        }

        if (c.battle) {
            m_screen->Presenter().EndBattleDisplay();
            EXPECT_FALSE(m_screen->Board().Battle().IsShown());
        } else {
            Click(*m_screen, kCloseTownButton);
        }
        EXPECT_EQ(m_screen->Pointer().GetRightBar(), nullptr);
        EXPECT_EQ(GetCurrentPane(), nullptr);
        for (size_t i = 0; i < controls.size(); ++i)
            EXPECT_EQ(ShownOf(*m_screen, controls[i]), before[i])
                << "control " << controls[i]->GetDlgCtrlID();
    }
}

// A battle shows our group in the group bar and the enemy in the battle bar, whichever side attacked, with
// nothing selected on the board; once it is over the group bar shows no group.
TEST_F(ScreenDialogsTest, ABattleShowsOurGroupInTheGroupBarAndNoGroupAfterIt) {
    CGroup* enemy = m_world.PlaceGroup(1, {4, 4}, {Monster(3, 10)});
    const std::pair<CGroup*, CGroup*> orders[] = {{enemy, m_group}, {m_group, enemy}};
    for (auto [first, second] : orders) {
        m_screen->Presenter().GetStrategicMap()->SelectSquare(enemy->GetSquare(), 1);
        m_screen->Presenter().BeginBattle(first, second, nullptr);
        ASSERT_TRUE(m_screen->Board().Battle().IsShown());
        EXPECT_EQ(m_screen->Presenter().GetStrategicMap()->GetSelectedSquare(), nullptr);
        EXPECT_EQ(m_screen->Presenter().GetGroupBar()->GetSquare(), m_group->GetSquare());
        EXPECT_EQ(m_screen->Board().Battle().Sides().other, enemy);
        m_screen->Presenter().EndBattleDisplay();
        EXPECT_EQ(m_screen->Presenter().GetGroupBar()->GetSquare(), nullptr);
    }
}

// The right button on a tile of the battle pane or of the choose-minion dialog sounds the minion's step, as
// on the group bar's tiles: the keys held choose the step.
TEST_F(ScreenDialogsTest, TheRightButtonOnABattleOrChooseMinionTilePlaysTheStepSound) {
    ASSERT_TRUE(SetOptionsOptionFlag("Sound", true));
    // What the screen played for a right click, and what the minion's own step played.
    const auto stepOf = [this](const std::function<void()>& click, YDCreature* minion, uint32_t keys) {
        const size_t before = m_screen->Presenter().SoundsPlayed().size();
        click();
        const std::vector<int> clicked(m_screen->Presenter().SoundsPlayed().begin() +
                                           static_cast<long>(before),
                                       m_screen->Presenter().SoundsPlayed().end());
        const size_t between = m_screen->Presenter().SoundsPlayed().size();
        minion->PlayAttackSound(TileFacing(keys));
        const std::vector<int> own(m_screen->Presenter().SoundsPlayed().begin() + static_cast<long>(between),
                                   m_screen->Presenter().SoundsPlayed().end());
        EXPECT_FALSE(clicked.empty());
        EXPECT_EQ(clicked, own);
    };
    const uint32_t keys[] = {0, plat::MK_CONTROL, plat::MK_SHIFT};
    CGroup* enemy = m_world.PlaceGroup(1, {4, 4}, {Monster(3, 10), Monster(3, 10)});
    m_screen->Presenter().BeginBattle(enemy, m_group, nullptr);
    CBattlePane* pane = m_screen->Board().Battle().GetPane();
    ASSERT_NE(pane, nullptr);
    for (const uint32_t k : keys) {
        SCOPED_TRACE(k);
        const CPoint second = pane->GetOrigin() + TilePosition(1, true) + CPoint(10, 10);
        ASSERT_EQ(pane->MinionAt(second), enemy->GetMinionAt(1));
        stepOf([&] { m_screen->OnRButtonDown(k, second); }, enemy->GetMinionAt(1), k);
    }
    m_screen->Presenter().EndBattleDisplay();
    bool ran = false;
    m_posted.Post([&] {
        CChooseMinionDialog* dialog = m_screen->Dialogs().GetChooseMinionDialog();
        ASSERT_NE(dialog, nullptr);
        ran = true;
        for (const uint32_t k : keys) {
            SCOPED_TRACE(k);
            stepOf([&] { dialog->OnRButtonDown(k, ChooseMinionTileRect(2).CenterPoint()); },
                   m_group->GetMinionAt(2), k);
        }
        dialog->Cancel();
    });
    TCountedRef<CSpell> asked(new CTestMinionSpell(m_world.Red(), 85, nullptr));
    EXPECT_FALSE(m_group->AddSpell(asked.Get()));
    EXPECT_TRUE(ran);
    ASSERT_TRUE(SetOptionsOptionFlag("Sound", false));
}

TEST_F(ScreenDialogsTest, TheMenuButtonOpensAndClosesTheMenuAndAnUrgentWaitClosesIt) {
    m_world.Kernel().Turn().SetOrdering(false);
    m_screen->Dialogs().OnMenuButton();
    ASSERT_NE(m_screen->Dialogs().GetMenu(), nullptr);
    EXPECT_TRUE(m_screen->Dialogs().GetMenu()->IsMenuShown());
    EXPECT_EQ(m_screen->Dialogs().Popups().Slot(EPopup::Menu), m_screen->Dialogs().GetMenu());
    m_screen->Dialogs().OnMenuButton();
    EXPECT_EQ(m_screen->Dialogs().GetMenu(), nullptr);
    EXPECT_EQ(m_screen->Dialogs().Popups().Slot(EPopup::Menu), nullptr);
    // Closed from its own button: the menu goes at once, the screen survives its handler.
    m_screen->Dialogs().OnMenuButton();
    ASSERT_NE(m_screen->Dialogs().GetMenu(), nullptr);
    Click(*m_screen->Dialogs().GetMenu(), kMenuClose);
    EXPECT_EQ(m_screen->Dialogs().GetMenu(), nullptr);
    m_screen->Dialogs().OnMenuButton();
    ASSERT_NE(m_screen->Dialogs().GetMenu(), nullptr);
    m_screen->Dialogs().Popups().SetWaitState(1);
    EXPECT_EQ(m_screen->Dialogs().GetMenu(), nullptr);
    // While the end of the game is asked about, the button does nothing.
    m_world.Kernel().SetStateFlags(m_world.Kernel().GetStateFlags() | kKernelPondering);
    m_screen->Dialogs().OnMenuButton();
    EXPECT_EQ(m_screen->Dialogs().GetMenu(), nullptr);
}

// The menu's questions, with their texts from the shipped dictionary: a question without a text shows no box
// and would be taken as Yes.
// The menu's concession and the window's close alike: No plays on, Yes sends the concession.
TEST_F(ScreenDialogsTest, ConcedingFromTheMenuOrClosingTheWindowInAnOnlineGameSendsTheConcession) {
    const std::string cache = m_home + "/Cache";
    std::filesystem::create_directories(cache);
    std::filesystem::copy_file(std::string(ORB_SOURCE_DIR) + "/data/Orbhold Messages.xml",
                               cache + "/Orbhold Messages.xml",
                               std::filesystem::copy_options::overwrite_existing);
    MV::CTextDictionary shipped;
    ASSERT_TRUE(shipped.Load(4, "Orbhold Messages.xml", kReportSquawk));
    SDictionaryEntries entries({"MenuConcede", "MenuOfferDraw", "MenuOfferedDraw"}, shipped);
    m_world.Kernel().SetPlayMode(EPlayMode::Online);
    struct Case {
        bool byClose; // the window's close button, as the window manager asks for it
        int answer;
        std::vector<std::string> sent;
    };
    for (const Case& c : {Case{false, plat::IDNO, {}}, Case{false, plat::IDYES, {"42"}},
                          Case{true, plat::IDNO, {}}, Case{true, plat::IDYES, {"42"}}}) {
        SCOPED_TRACE(testing::Message() << (c.byClose ? "close " : "menu ") << c.answer);
        m_boxesExpected = true;
        m_screen->Dialogs().OnMenuButton();
        ASSERT_NE(m_screen->Dialogs().GetMenu(), nullptr);
        m_boxes.Answer(c.answer);
        const size_t before = m_screen->Dialogs().GameMessagesSent().size();
        if (c.byClose)
            m_screen->Widget()->close();
        else
            Click(*m_screen->Dialogs().GetMenu(), kMenuConcede);
        const std::vector<std::string> sent(m_screen->Dialogs().GameMessagesSent().begin() +
                                                static_cast<long>(before),
                                            m_screen->Dialogs().GameMessagesSent().end());
        EXPECT_EQ(sent, c.sent);
        ASSERT_FALSE(m_boxes.Boxes().empty());
        EXPECT_EQ(m_boxes.Boxes().back().text, *shipped.Find("MenuConcede"));
        EXPECT_EQ(m_screen->Dialogs().GetMenu() == nullptr, c.answer == plat::IDYES);
        if (m_screen->Dialogs().GetMenu())
            m_screen->Dialogs().OnMenuButton();
    }
}

// The chat display and edit stand at their layout places below the board, clear of the hand's five cards,
// the board and the screen's buttons.
TEST_F(ScreenDialogsTest, TheChatControlsStandBelowTheBoardClearOfTheHand) {
    struct Case {
        plat::Window* window;
        CRect expected;
    };
    const Case cases[] = {
        {m_screen->Chat().GetChatDisplay(), CRect(233, 530, 673, 571)},
        {m_screen->Chat().GetChatEdit(), CRect(233, 579, 673, 595)},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.window, nullptr);
        CRect shown = c.window->GetWindowRect();
        m_screen->ScreenToClient(shown);
        EXPECT_EQ(shown, c.expected);
        std::vector<CRect> others = {BoardViewRect(), EndTurnButtonRect(), MenuButtonRect()};
        for (int card = 0; card < CHand::kSize; ++card)
            others.emplace_back(GetHandCardPos(card), CSize(105, 149));
        for (const CRect& other : others) {
            CRect overlap;
            EXPECT_FALSE(overlap.IntersectRect(shown, other))
                << other.left << "," << other.top << "," << other.right << "," << other.bottom;
        }
    }
}

TEST_F(ScreenDialogsTest, ALineTypedInTheChatEditIsShownSentAndSilent) {
    CChatEdit* edit = m_screen->Chat().GetChatEdit();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->IsCreated());
    ASSERT_NE(m_screen->Chat().GetChatDisplay(), nullptr);
    EXPECT_EQ(m_screen->Chat().GetChatDisplay()->GetDlgCtrlID(), kGameChatDisplay);
    EXPECT_EQ(edit->GetDlgCtrlID(), kGameChatEdit);
    edit->SetWindowText("well met");
    edit->SendMessage(plat::WM_CHAR, '\r', 0);
    EXPECT_EQ(edit->GetWindowText(), "");
    ASSERT_FALSE(m_screen->Chat().ChatShown().empty());
    EXPECT_EQ(m_screen->Chat().ChatShown().back().text, "well met");
    EXPECT_EQ(m_screen->Chat().ChatShown().back().speaker, m_world.Red()->GetName());
    ASSERT_EQ(m_screen->Chat().ChatSent().size(), 1u);
    EXPECT_NE(m_screen->Chat().ChatSent()[0].find("well met"), std::string::npos);
    EXPECT_TRUE(m_screen->Presenter().SoundsPlayed().empty()); // own lines play nothing
    EXPECT_NE(m_screen->Chat().GetChatDisplay()->GetPlainText().find("well met"), std::string::npos);
    // An empty line is not sent.
    edit->SendMessage(plat::WM_CHAR, '\r', 0);
    EXPECT_EQ(m_screen->Chat().ChatSent().size(), 1u);
    // The tutorial's pages start on an empty chat.
    m_screen->Presenter().ChatDisplayOp(kChatDisplayClear);
    EXPECT_EQ(m_screen->Chat().GetChatDisplay()->GetPlainText().find("well met"), std::string::npos);
}

} // namespace
