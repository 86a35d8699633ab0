#include "orb_test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/ksui/game/controls/choose_minion_dialog.h"
#include "kestrane/ksui/game/controls/game_menu.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/controls/mana_dialog.h"
#include "kestrane/ksui/game/controls/minion_help.h"
#include "kestrane/ksui/game/controls/spell_help.h"
#include "kestrane/ksui/game/graphics/minion_subscriber.h"
#include "kestrane/ksui/game/graphics/spell_list_text.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/turn_clocks.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvdialogs/dialog_testing.h"
#include "mirovane/mvdialogs/message_dialog.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/const/card_layout.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/modal_trace.h"
#include "tools/assetgen/testing/screen_art_testing.h"

namespace {

// A summoning-type spell (type 4) that counts as in play and has a quantity label.
class CountedSpell : public TTestSpell<ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>> {
public:
    CountedSpell(CPlayer* owner, int id, std::string label)
        : TTestSpell(owner, id, nullptr), m_label(std::move(label)) {}
    std::string GetQuantityLabel(int& value) const override {
        value = 3;
        return m_label;
    }
    bool CountsAsInPlay() const override { return true; }
    std::string GetName() const override { return "Own Name"; }
    std::string m_label;
};

class RecordingHelpHost : public ISpellHelp {
public:
    IPane* GetPopupParent() override { return nullptr; }
    void CloseSpellHelp() override { ++closes; }
    bool WaitStateAtLeast(int level) override { return wait >= level; }
    int wait = 0;
    int closes = 0;
};

bool CentredIn(const CRect& inner, const CRect& outer) {
    const CPoint a = inner.CenterPoint();
    const CPoint b = outer.CenterPoint();
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

// The build's generated art for the screen, the cards and the popups; a box raised fails the test.
class HelpPopupsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        const std::string home = orbtest::SetUpGameHome(m_env);
        ASSERT_FALSE(home.empty());
        ASSERT_TRUE(orbtest::LoadGeneratedArt(
            home,
            {"bin/bitmaps/squares/", "bin/bitmaps/intrface/game/", "bin/bitmaps/mana/", "bin/bitmaps/groups/",
             "bin/bitmaps/sidebars/", "bin/bitmaps/nations/", "bin/bitmaps/monsters/", "bin/bitmaps/buttons/",
             "bin/bitmaps/cards/"},
            {{2, 2}, {22, 82}, {88, 145}, {206, 211}, {223, 236}}));
        ASSERT_TRUE(RegisterScreenLayout() || FindLayoutRect(kMinionHelpHand, 0));
        ASSERT_TRUE(m_parent.Create(nullptr, CRect(0, 0, 800, 600), 0, plat::WS_POPUP | plat::WS_VISIBLE));
    }
    void TearDown() override {
        m_parent.DestroyWindow();
        orbtest::FailOnBoxes(m_boxes);
        orbtest::ReleaseArt();
    }

    orbtest::DataEnv m_env;
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    plat::Window m_parent;
    orbtest::PostedActions m_posted;
};

class ScreenHelpTest : public HelpPopupsTest {
protected:
    void SetUp() override {
        HelpPopupsTest::SetUp();
        m_group = m_world.PlaceGroup(0, {5, 5}, {Swordsman(4), Archer(4)});
        m_screen = std::make_unique<CGameScreen>(m_world.Kernel());
        m_screen->Attach();
        ASSERT_TRUE(m_screen->CreateScreen());
        m_screen->Board().RedrawAll();
    }
    void TearDown() override {
        if (m_screen)
            m_screen->Detach();
        m_screen.reset();
        HelpPopupsTest::TearDown();
    }
    // The centre of the minion's tile in the group bar.
    CPoint TileOf(YDCreature* minion) {
        auto* tile = dynamic_cast<CMinionSubscriber*>(minion->PeekSubscriber());
        return tile ? tile->GetTileRect().CenterPoint() : CPoint(-1, -1);
    }
    CTestWorld m_world;
    CGroup* m_group = nullptr;
    std::unique_ptr<CGameScreen> m_screen;
};

} // namespace

// A double click on a tile of the group bar opens the minion's help in the middle of the screen with the
// minion's lines; a click on it closes it.
TEST_F(ScreenHelpTest, ATileDoubleClickOpensTheMinionHelpAndAClickClosesIt) {
    m_screen->Pointer().ShowInGroupBar(m_group->GetSquare(), 1);
    YDCreature* archer = m_group->GetMinionAt(1);
    const CPoint tile = TileOf(archer);
    ASSERT_NE(tile, CPoint(-1, -1));
    m_screen->OnLButtonDblClk(0, tile);
    CMinionHelp* help = m_screen->Dialogs().GetMinionHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(m_screen->Dialogs().Popups().Slot(EPopup::MinionHelp), help);
    EXPECT_TRUE(help->IsWindowVisible());
    EXPECT_EQ(help->Content().m_minion, archer);
    EXPECT_TRUE(CentredIn(help->GetWindowRect(), m_screen->GetWindowRect()));
    EXPECT_GT(help->GetWindowRect().Width(), 100);
    // A plain recruit: its house's text and its stats; no name or nation.
    struct Line {
        int id;
        bool shown;
    };
    for (Line line : {Line{kMinionHelpText, true}, Line{kMinionHelpHand, true},
                      Line{kMinionHelpMissile, true}, Line{kMinionHelpHp, true}, Line{kMinionHelpName, false},
                      Line{kMinionHelpNation, false}, Line{kMinionHelpDuration, false}}) {
        CColorText* label = help->Label(line.id);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->IsWindowVisible(), line.shown) << line.id;
        if (line.shown) {
            EXPECT_EQ(label->GetWindowText(), help->Content().Line(line.id)->m_text) << line.id;
        }
    }
    EXPECT_EQ(help->Label(kMinionHelpText)->GetWindowText(), GetHouseDescription(MaskToHouse(4)));
    // Each label stands in its layout rectangle.
    for (const SMinionHelpLine& line : help->Content().m_lines) {
        if (!line.m_shown)
            continue;
        CRect expected = *FindLayoutRect(line.m_id, line.m_variant);
        help->ClientToScreen(expected);
        EXPECT_EQ(help->Label(line.m_id)->GetWindowRect(), expected) << line.m_id;
    }

    help->OnLButtonDown(plat::MK_LBUTTON, CPoint(5, 5));
    EXPECT_EQ(m_screen->Dialogs().GetMinionHelp(), nullptr);
    EXPECT_EQ(m_screen->Dialogs().Popups().Slot(EPopup::MinionHelp), nullptr);

    // A double click beside the tiles opens nothing.
    m_screen->OnLButtonDblClk(0, CPoint(tile.x, 5));
    EXPECT_EQ(m_screen->Dialogs().GetMinionHelp(), nullptr);
}

// A recruit's help stands on its house's recruit picture, whether it is opened from a recruit on the board or
// for a house; the window takes the picture's size.
TEST_F(ScreenHelpTest, ARecruitsHelpShowsItsHousesPicture) {
    m_screen->Pointer().ShowInGroupBar(m_group->GetSquare(), 1);
    struct Case {
        const char* what;
        std::function<void()> open;
        int house;
    };
    const Case cases[] = {
        {"a recruit's tile", [&] { m_screen->OnLButtonDblClk(0, TileOf(m_group->GetMinionAt(1))); },
         MaskToHouse(4)},
        {"a house's recruit", [&] { m_screen->Presenter().ShowMinionHelpById(kHouseWar); }, kHouseWar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CDIB* recruit = GetInterfaceImage(MakeRecruitHelpArtPath(c.house));
        ASSERT_NE(recruit, nullptr);
        c.open();
        CMinionHelp* help = m_screen->Dialogs().GetMinionHelp();
        ASSERT_NE(help, nullptr);
        ASSERT_NE(help->GetPicture(), nullptr);
        ASSERT_EQ(help->GetPicture()->GetSize(), recruit->GetSize());
        EXPECT_EQ(help->GetWindowRect().Size(), recruit->GetSize());
        int differ = 0;
        for (int y = 0; y < recruit->Height(); y += 3)
            for (int x = 0; x < recruit->Width(); x += 3)
                differ += help->GetPicture()->GetPixel(CPoint(x, y)) != recruit->GetPixel(CPoint(x, y));
        EXPECT_EQ(differ, 0);
        m_screen->Dialogs().CloseMinionHelp();
    }
}

// The game's own popups and boxes are titled as the game window, so that window lists and task bars name
// them: the minion help, the card pop-up, the mana choice and the message box (the question of a concession,
// the sound device's box).
TEST_F(ScreenHelpTest, TheGamesPopupsAndBoxesAreTitledAsTheGameWindow) {
    const std::string title = "Orbhold - red";
    m_screen->SetWindowText(title);
    m_screen->Presenter().ShowMinionHelpById(5);
    ASSERT_NE(m_screen->Dialogs().GetMinionHelp(), nullptr);
    EXPECT_EQ(m_screen->Dialogs().GetMinionHelp()->GetWindowText(), title) << "minion help";
    m_world.DefineCard(500, "Card Five Hundred");
    TCountedRef<CountedSpell> spell(new CountedSpell(m_world.Red(), 500, "Minions"));
    m_screen->Pointer().ShowSpellPopup(spell.Get());
    ASSERT_NE(m_screen->Dialogs().GetSpellHelp(), nullptr);
    EXPECT_EQ(m_screen->Dialogs().GetSpellHelp()->GetWindowText(), title) << "card pop-up";
    m_screen->Dialogs().CloseSpellHelp();
    std::string manaTitle = "(not shown)";
    m_posted.Post([&] {
        CManaDialog* dialog = m_screen->Dialogs().GetManaDialog();
        ASSERT_NE(dialog, nullptr);
        manaTitle = dialog->GetWindowText();
        dialog->Confirm();
    });
    m_screen->Presenter().AskManaKind(m_group->GetSquare(), 0);
    EXPECT_EQ(manaTitle, title) << "mana choice";
    CJustMessageDlg box("Do you want to concede?", kJmdSmall, kJmdButtonsYesNo, m_screen.get(), plat::IDNO);
    std::string boxTitle = "(not shown)";
    m_posted.Post([&] {
        boxTitle = box.GetWindowText();
        box.EndDialog(plat::IDNO);
    });
    box.DoModal();
    EXPECT_EQ(boxTitle, title) << "message box";
}

// At most one help at a time: a new help closes the one before, a minion kind shows the house's sample
// recruit, Enter closes it, and a null minion changes nothing.
TEST_F(ScreenHelpTest, OneHelpAtATime) {
    m_world.DefineCard(500, "Card Five Hundred");
    TCountedRef<CountedSpell> spell(new CountedSpell(m_world.Red(), 500, "Minions"));
    m_screen->Pointer().ShowSpellPopup(spell.Get());
    ASSERT_NE(m_screen->Dialogs().GetSpellHelp(), nullptr);
    m_screen->Presenter().ShowMinionHelpById(5);
    EXPECT_EQ(m_screen->Dialogs().GetSpellHelp(), nullptr);
    EXPECT_EQ(m_screen->Dialogs().Popups().Slot(EPopup::SpellHelp), nullptr);
    CMinionHelp* help = m_screen->Dialogs().GetMinionHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Content().m_minion, GetSampleRecruit(5));
    EXPECT_EQ(help->Label(kMinionHelpText)->GetWindowText(), GetHouseDescription(5));
    m_screen->Presenter().ShowMinionHelp(nullptr);
    EXPECT_EQ(m_screen->Dialogs().GetMinionHelp(), help);
    m_screen->Presenter().ShowMinionHelp(m_group->GetMinionAt(0));
    ASSERT_NE(m_screen->Dialogs().GetMinionHelp(), nullptr);
    EXPECT_EQ(m_screen->Dialogs().GetMinionHelp()->Content().m_minion, m_group->GetMinionAt(0));
    m_screen->Dialogs().GetMinionHelp()->SendMessage(plat::WM_COMMAND, 1, 0);
    EXPECT_EQ(m_screen->Dialogs().GetMinionHelp(), nullptr);
    // The wait handling closes the level-1 popups, the spell popup among them.
    m_screen->Pointer().ShowSpellPopup(spell.Get());
    ASSERT_NE(m_screen->Dialogs().GetSpellHelp(), nullptr);
    m_screen->Dialogs().Popups().ClosePopups(1);
    EXPECT_EQ(m_screen->Dialogs().GetSpellHelp(), nullptr);
}

// The spell popup is the full card of the live spell: its own name, its quantity, shown at once; a click
// closes it.
TEST_F(ScreenHelpTest, TheSpellPopupShowsTheLiveSpellAndAClickClosesIt) {
    m_world.DefineCard(12, "Card Twelve");
    TCountedRef<CountedSpell> spell(new CountedSpell(m_world.Red(), 12, "Minions"));
    m_screen->Pointer().ShowSpellPopup(spell.Get());
    CSpellHelp* help = m_screen->Dialogs().GetSpellHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(m_screen->Dialogs().Popups().Slot(EPopup::SpellHelp), help);
    EXPECT_TRUE(help->IsModeless());
    EXPECT_TRUE(help->IsWindowVisible());
    EXPECT_EQ(help->NameText().GetWindowText(), "Own Name");
    EXPECT_TRUE(help->CardText().IsWindowVisible());
    EXPECT_EQ(help->QuantityText().GetWindowText(), "Minions: 3");
    EXPECT_TRUE(help->QuantityText().IsWindowVisible());
    EXPECT_EQ(help->GetWindowRect().Size(), CSize(230, 510));
    help->OnLButtonDown(plat::MK_LBUTTON, CPoint(5, 5));
    EXPECT_EQ(m_screen->Dialogs().GetSpellHelp(), nullptr);
    EXPECT_EQ(m_screen->Dialogs().Popups().Slot(EPopup::SpellHelp), nullptr);
}

// A double click on a card of the hand opens its spell popup.
TEST_F(HelpPopupsTest, ACardDoubleClickOpensItsSpellPopup) {
    CLockstepGame game(7);
    CGameScreen screen(game.RedKernel());
    screen.Attach();
    ASSERT_TRUE(screen.CreateScreen());
    screen.Board().RedrawAll();
    CSpell* card = nullptr;
    for (int slot = 0; slot < CHand::kSize && !card; ++slot)
        card = game.RedKernel().Cards().Hand().GetAt(slot);
    ASSERT_NE(card, nullptr);
    CSpellButton* button = screen.Pointer().CardButtonOf(card);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(screen.Pointer().CardButtonAt(button->GetRect().CenterPoint()), button);
    screen.OnLButtonDblClk(0, button->GetRect().CenterPoint());
    ASSERT_NE(screen.Dialogs().GetSpellHelp(), nullptr);
    EXPECT_EQ(screen.Dialogs().GetSpellHelp()->GetSpell(), card);
    EXPECT_EQ(screen.Dialogs().GetSpellHelp()->NameText().GetWindowText(), card->GetName());
    screen.Detach();
}

// The card by its mode: which picture, which texts, and whether the modal card stays open after zooming in.
TEST_F(HelpPopupsTest, TheSpellCardByItsMode) {
    CTestWorld world;
    world.DefineCard(12, "Card Twelve");
    TCountedRef<CountedSpell> spell(new CountedSpell(world.Red(), 12, "Minions"));
    struct Case {
        int mode;
        int wait;
        bool zooms;
        CSize size;        // of the card's picture
        bool texts;        // kind line and card text
        const char* count; // the quantity line
        bool staysOpen;    // a modal card: still open after zooming in
    };
    const CSize card(230, 510);
    const Case cases[] = {
        {kBoardCardPopMode, 0, true, GetUIImage(52)->GetSize(), false, "Minions: 2", true},
        {kBoardCardPopMode, 1, true, GetUIImage(52)->GetSize(), false, "Minions: 2", false},
        {kBoardCardPopMode, 0, false, GetUIImage(52)->GetSize(), false, "Minions: 2", false},
        {3, 0, true, card, true, "Minions: 2", true},
        {1 | 2 | 4, 0, true, GetUIImage(54)->GetSize(), false, "Minions: 2", true},
        {1 | 2 | 8, 0, true, GetUIImage(53)->GetSize(), true, "Minions: 2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " wait " << c.wait << " zooms " << c.zooms);
        SetOptionFlag("Options", "Zooms", c.zooms);
        RecordingHelpHost host;
        host.wait = c.wait;
        CSpellHelp help(spell.Get(), c.mode, &host, CPoint(300, 200), &m_parent);
        bool openAfterZoom = false;
        m_posted.Post([&] {
            // Looks every 50 ms until the card has grown to its full size (it has then been told) or closes.
            help.SetTimer(77, 50, [&](plat::MessageTarget*, plat::TimerId id) {
                if (!help.IsClosing() && help.GetCurrentSize() != help.GetFullSize())
                    return;
                help.KillTimer(id);
                openAfterZoom = help.IsCreated() && !help.IsClosing();
                if (!openAfterZoom)
                    return;
                EXPECT_EQ(help.GetPicture() ? help.GetPicture()->GetSize() : CSize(), c.size);
                EXPECT_EQ(help.CardText().IsWindowVisible(), c.texts);
                EXPECT_EQ(help.KindText().IsWindowVisible(), c.texts);
                EXPECT_EQ(help.QuantityText().GetWindowText(), c.count);
                EXPECT_TRUE(help.NameText().IsWindowVisible());
                help.Close();
                help.Close();
            });
        });
        EXPECT_EQ(help.DoModal(), plat::IDOK);
        EXPECT_EQ(openAfterZoom, c.staysOpen);
    }
    SetOptionFlag("Options", "Zooms", true);
}

// A card without its basics shows the whole art at half size in the half-size rectangle, not the top-left
// quarter of the full art.
TEST_F(HelpPopupsTest, TheReducedCardShowsItsWholeArtAtHalfSize) {
    CTestWorld world;
    world.DefineCard(12, "Card Twelve");
    TCountedRef<CountedSpell> spell(new CountedSpell(world.Red(), 12, "Minions"));
    const CDIB* art = GetCardArtPicture(12);
    ASSERT_NE(art, nullptr);
    CDIB half;
    ASSERT_TRUE(half.Create(CSize(art->Width() / 2, art->Height() / 2), art->GetBitCount()));
    ASSERT_TRUE(art->Shrink(&half, 2));
    // Compared in the card picture's format.
    CDIB half16;
    ASSERT_TRUE(half16.CopyFrom(&half, CSize(0, 0), 16));
    for (int mode : {4 | 16, 4 | 8}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        RecordingHelpHost host;
        CSpellHelp help(spell.Get(), mode, &host, CPoint(300, 200), &m_parent);
        ASSERT_TRUE(help.IsCreated());
        ASSERT_NE(help.GetPicture(), nullptr);
        const SBlitRect placed = GetCardArtPlacement(mode);
        ASSERT_EQ(placed.rect.Size(), half.GetSize());
        // The part of the rectangle that lies on the card's picture (a small card is narrower).
        const CSize picture = help.GetPicture()->GetSize();
        const int w = std::min(placed.rect.Width(), picture.cx - placed.point.x);
        const int h = std::min(placed.rect.Height(), picture.cy - placed.point.y);
        ASSERT_GT(w * h, 1000);
        int differ = 0, quarterDiffers = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const COLORREF shown = help.GetPicture()->GetPixel(placed.point + CPoint(x, y));
                differ += shown != half16.GetPixel(CPoint(x, y));
                quarterDiffers += art->GetPixel(CPoint(x, y)) != half.GetPixel(CPoint(x, y));
            }
        EXPECT_EQ(differ, 0);
        // The fixture tells the two apart: the art's top-left quarter is not its half-size copy.
        EXPECT_GT(quarterDiffers, 0);
    }
}

// The card over the board while a spell takes effect: it runs modally in the spell-help slot, zooms from the
// square of its object (the board's middle without one), holds the battle step while it is open, and ends
// by itself, by a click or when the opponent starts to wait, as its mode and the "Zooms" option say.
TEST_F(ScreenHelpTest, TheBoardsCardRunsModallyFromItsObjectAndClosesByItsRule) {
    m_world.DefineCard(12, "Card Twelve");
    GetCardManager().GetOrAddCardData(12).texts = {"What it does.", "How it looks.", ""};
    TCountedRef<CountedSpell> spell(new CountedSpell(m_world.Red(), 12, "Minions"));
    CGroup* enemy = m_world.PlaceGroup(1, {6, 5}, {Swordsman(4)});
    m_screen->Presenter().BeginBattle(m_group, enemy, nullptr);
    ASSERT_TRUE(m_screen->Presenter().StartBattleTimer());
    const int steps = m_screen->Board().BattleSteps();
    enum class EClose { ByItself, Click, Wait };
    struct Case {
        const char* what;
        int mode;
        bool zooms;
        CSpellTarget* object;
        CPoint cell; // the board cell the card zooms from; (-1, -1) for the middle of the board
        EClose close;
        bool openAfterZoom;
        bool replay = false; // a recorded game replayed: nobody is there to close the card
    };
    YDCreature* archer = m_group->GetMinionAt(1);
    const Case cases[] = {
        {"effect card at a square",
         kBoardCardPopMode,
         true,
         m_group->GetSquare(),
         {5, 5},
         EClose::ByItself,
         true},
        {"effect card at a minion", kBoardCardPopMode, false, archer, {5, 5}, EClose::ByItself, false},
        {"enemy's cast card, nowhere", 3, true, nullptr, {-1, -1}, EClose::Click, true},
        {"own cast card waited for", 7, true, enemy, {6, 5}, EClose::Wait, true},
        {"squandered card, no zooms", 15, false, enemy->GetSquare(), {6, 5}, EClose::ByItself, false},
        {"enemy's cast card in a replay", 3, true, nullptr, {-1, -1}, EClose::ByItself, false, true},
    };
    m_world.Kernel().Turn().SetOrdering(false);
    const int violations = PT::ModalViolationCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetOptionFlag("Options", "Zooms", c.zooms);
        m_world.Kernel().Turn().Clocks().SetWaitState(0);
        const EPlayMode playMode = m_world.Kernel().GetPlayMode();
        if (c.replay)
            m_world.Kernel().SetPlayMode(EPlayMode::Replay);
        CPoint origin = c.cell.x < 0 ? BoardViewRect().CenterPoint() : SquareToWindow(c.cell);
        m_screen->ClientToScreen(origin);
        CSpellHelp* card = nullptr;
        CRect firstShown;
        bool openAfterZoom = false;
        bool battleHeld = false;
        m_posted.Post([&] {
            card = m_screen->Dialogs().GetSpellCard();
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(m_screen->Dialogs().Popups().Slot(EPopup::SpellHelp), card);
            EXPECT_EQ(card->GetSpell(), spell.Get());
            EXPECT_EQ(card->GetMode(), c.mode);
            battleHeld = !m_screen->Board().Battle().TimerRunning();
            m_screen->SetTimer(78, 20, [&](plat::MessageTarget*, plat::TimerId id) {
                if (m_screen->Dialogs().GetSpellCard() != card) {
                    m_screen->KillTimer(id);
                    return;
                }
                if (firstShown.IsRectEmpty())
                    firstShown = card->GetShownRect();
                if (!card->IsClosing() && card->GetCurrentSize() != card->GetFullSize())
                    return;
                m_screen->KillTimer(id);
                openAfterZoom = !card->IsClosing();
                if (!openAfterZoom)
                    return;
                // The full card offers the texts the card has; the plain one none.
                const bool basics = !SpellHelpWithoutBasics(c.mode);
                for (int i = 0; i < kCardFaceButtons; ++i)
                    EXPECT_EQ(card->FaceButton(i).IsWindowVisible(), basics && i < 2) << i;
                if (c.close == EClose::Click)
                    card->OnLButtonDown(plat::MK_LBUTTON, CPoint(5, 5));
                else if (c.close == EClose::Wait)
                    m_screen->Dialogs().SetWaitState(1);
            });
        });
        if (c.mode == kBoardCardPopMode)
            ShowSpellCard(spell.Get(), c.object); // as the cards call it
        else
            m_screen->Presenter().ShowSpellCard(spell.Get(), c.object, c.mode);
        EXPECT_NE(card, nullptr);
        EXPECT_EQ(m_screen->Dialogs().GetSpellCard(), nullptr);
        EXPECT_EQ(m_screen->Dialogs().Popups().Slot(EPopup::SpellHelp), nullptr);
        EXPECT_EQ(openAfterZoom, c.openAfterZoom);
        EXPECT_TRUE(battleHeld);
        EXPECT_TRUE(m_screen->Board().Battle().TimerRunning());
        EXPECT_EQ(m_screen->Board().BattleSteps(), steps);
        EXPECT_LE(std::abs(firstShown.CenterPoint().x - origin.x), 1) << firstShown.CenterPoint().x;
        EXPECT_LE(std::abs(firstShown.CenterPoint().y - origin.y), 1) << firstShown.CenterPoint().y;
        // Closing the card from outside leaves its slot to its run.
        EXPECT_EQ(PT::ModalViolationCount(), violations);
        m_world.Kernel().SetPlayMode(playMode);
    }
    SetOptionFlag("Options", "Zooms", true);
    m_world.Kernel().Turn().Clocks().SetWaitState(0);
}

// The choose-minion dialog lists the spells of what it shows: the square's while no minion is selected, the
// selected minion's after that, each line in its controller's colour on the dialog's picture. A click on a
// line selects it; a double click opens that spell's popup.
TEST_F(ScreenHelpTest, TheChooseMinionSpellListFollowsTheSelection) {
    CSquare* square = m_group->GetSquare();
    YDCreature* archer = m_group->GetMinionAt(1);
    const char* names[] = {"Ward", "Blessing", "Curse"};
    for (int i = 0; i < 3; ++i)
        m_world.DefineCard(700 + i, names[i]);
    TCountedRef<CSpell> ward(new CTestSquareSpell(m_world.Red(), 700, nullptr));
    TCountedRef<CSpell> blessing(new CTestMinionSpell(m_world.Red(), 701, nullptr));
    TCountedRef<CSpell> curse(new CTestMinionSpell(m_world.Blue(), 702, nullptr));
    for (CSpell* spell : {ward.Get(), blessing.Get(), curse.Get()})
        spell->SetState(8);
    archer->AppendEnchantment(blessing.Get());
    archer->AppendEnchantment(curse.Get());
    TCountedRef<CSpell> cast(new CTestMinionSpell(m_world.Red(), 41, nullptr));

    const CRect list = ChooseMinionSpellListRect();
    EXPECT_EQ(list.TopLeft(), ChooseMinionGroupRect().TopLeft() + SpellListRect().TopLeft());
    EXPECT_EQ(ChooseMinionTileAt(list.TopLeft(), 8), -1) << "the list lies under the tiles";
    auto row = [&](int n) {
        return CRect(CPoint(list.left, list.top + CSpellListBox::kLineHeight * n),
                     CSize(list.Width(), CSpellListBox::kLineHeight));
    };
    const COLORREF red = PlayerTextColour(m_world.Red());
    const COLORREF blue = PlayerTextColour(m_world.Blue());
    struct Step {
        const char* what;
        std::function<void(CChooseMinionDialog&)> act;
        std::vector<std::string> lines;
        int selected;
        CSpell* popup; // the spell popup open after the step
    };
    const Step steps[] = {
        {"opened on a bare square", [](CChooseMinionDialog&) {}, {}, -1, nullptr},
        {"the archer selected",
         [](CChooseMinionDialog& d) { d.Select(1); },
         {"Blessing", "Curse"},
         -1,
         nullptr},
        {"a click on the second line",
         [&](CChooseMinionDialog& d) { d.OnLButtonDown(plat::MK_LBUTTON, row(1).CenterPoint()); },
         {"Blessing", "Curse"},
         1,
         nullptr},
        {"a double click on the first line",
         [&](CChooseMinionDialog& d) { d.OnLButtonDblClk(plat::MK_LBUTTON, row(0).CenterPoint()); },
         {"Blessing", "Curse"},
         0,
         blessing.Get()},
        {"a double click under the lines",
         [&](CChooseMinionDialog& d) { d.OnLButtonDblClk(plat::MK_LBUTTON, row(2).CenterPoint()); },
         {"Blessing", "Curse"},
         0,
         blessing.Get()},
        {"the swordsman selected", [](CChooseMinionDialog& d) { d.Select(0); }, {}, -1, blessing.Get()},
        {"no minion, the square enchanted",
         [&](CChooseMinionDialog& d) {
             square->AppendEnchantment(ward.Get());
             d.Select(-1);
         },
         {"Ward"},
         -1,
         blessing.Get()},
    };
    bool ran = false;
    m_posted.Post([&] {
        CChooseMinionDialog* dialog = m_screen->Dialogs().GetChooseMinionDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->GetPicture(), nullptr);
        CDIB bare;
        bare.CopyFrom(dialog->GetPicture(), CSize(0, 0), 16);
        // Pixels of the list's row that the lines changed to the colour.
        auto ink = [&](int n, COLORREF colour) {
            int count = 0;
            const CRect r = row(n);
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    const COLORREF shown = dialog->GetPicture()->GetPixel(CPoint(x, y));
                    count += shown != bare.GetPixel(CPoint(x, y)) &&
                                     std::abs(GetRValue(shown) - GetRValue(colour)) < 48 &&
                                     std::abs(GetGValue(shown) - GetGValue(colour)) < 48 &&
                                     std::abs(GetBValue(shown) - GetBValue(colour)) < 48
                                 ? 1
                                 : 0;
                }
            return count;
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            s.act(*dialog);
            const CSpellListBox& spells = dialog->SpellList();
            std::vector<std::string> lines;
            for (const SSpellLine& line : spells.Lines())
                lines.push_back(line.text);
            EXPECT_EQ(lines, s.lines);
            EXPECT_EQ(spells.GetCurSel(), s.selected);
            EXPECT_EQ(m_screen->Dialogs().GetSpellHelp() ? m_screen->Dialogs().GetSpellHelp()->GetSpell()
                                                         : nullptr,
                      s.popup);
            // Each line in its controller's colour: the blessing and the ward red, the curse blue.
            for (size_t n = 0; n < 2; ++n) {
                const bool isRed = n < s.lines.size() && s.lines[n] != "Curse";
                const bool isBlue = n < s.lines.size() && s.lines[n] == "Curse";
                EXPECT_EQ(ink(static_cast<int>(n), red) > 5, isRed) << n;
                EXPECT_EQ(ink(static_cast<int>(n), blue) > 5, isBlue) << n;
            }
        }
        ran = true;
        dialog->Cancel();
    });
    EXPECT_FALSE(m_screen->Presenter().ChooseMinion(square, cast.Get()));
    EXPECT_TRUE(ran);
    m_screen->Dialogs().Popups().ClosePopups(1);
    square->DetachSpell(ward.Get());
    archer->DetachSpell(blessing.Get());
    archer->DetachSpell(curse.Get());
}

// A double click on the spell's card in the choose-minion dialog opens that spell's popup over the dialog,
// as one on a card of the hand does; one beside the card opens none. The click pair before the double
// click is the mouse's own.
TEST_F(ScreenHelpTest, ACardDoubleClickInTheChooseMinionDialogOpensItsSpellPopup) {
    m_world.DefineCard(42, "Card Forty-Two");
    TCountedRef<CSpell> cast(new CTestMinionSpell(m_world.Red(), 42, nullptr));
    struct Case {
        const char* what;
        std::function<CPoint(const CRect& card)> at;
        bool opens;
    };
    const Case cases[] = {
        {"on the card's middle", [](const CRect& card) { return card.CenterPoint(); }, true},
        {"on the card's corner", [](const CRect& card) { return card.TopLeft() + CPoint(2, 2); }, true},
        {"just left of the card", [](const CRect& card) { return CPoint(card.left - 2, card.top + 20); },
         false},
        {"on a minion's tile", [](const CRect&) { return ChooseMinionTileRect(0).CenterPoint(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool ran = false;
        m_posted.Post([&] {
            CChooseMinionDialog* dialog = m_screen->Dialogs().GetChooseMinionDialog();
            ASSERT_NE(dialog, nullptr);
            CSpellButton* card = dialog->GetCardButton();
            ASSERT_NE(card, nullptr) << "the card did not come into the dialog";
            const CPoint pt = c.at(card->GetRect());
            EXPECT_EQ(m_screen->Dialogs().GetSpellHelp(), nullptr);
            dialog->OnLButtonDown(plat::MK_LBUTTON, pt);
            dialog->OnLButtonUp(0, pt);
            dialog->OnLButtonDblClk(plat::MK_LBUTTON, pt);
            dialog->OnLButtonUp(0, pt);
            CSpellHelp* help = m_screen->Dialogs().GetSpellHelp();
            EXPECT_EQ(help != nullptr, c.opens);
            if (help) {
                EXPECT_EQ(help->GetSpell(), cast.Get());
                EXPECT_EQ(m_screen->Dialogs().Popups().Slot(EPopup::SpellHelp), help);
                EXPECT_EQ(help->GetParent(), static_cast<plat::Window*>(dialog))
                    << "the popup belongs to the dialog";
                EXPECT_TRUE(help->IsWindowVisible());
                EXPECT_EQ(help->NameText().GetWindowText(), cast->GetName());
                // A click on the popup closes it and leaves the dialog asking.
                help->OnLButtonDown(plat::MK_LBUTTON, CPoint(5, 5));
                EXPECT_EQ(m_screen->Dialogs().GetSpellHelp(), nullptr);
            }
            EXPECT_EQ(m_screen->Dialogs().GetChooseMinionDialog(), dialog);
            EXPECT_EQ(dialog->GetCardButton(), card) << "the double click moved the card";
            ran = true;
            dialog->Cancel();
        });
        EXPECT_FALSE(m_screen->Presenter().ChooseMinion(m_group->GetSquare(), cast.Get()));
        EXPECT_TRUE(ran);
        m_screen->Dialogs().Popups().ClosePopups(1);
    }
}
