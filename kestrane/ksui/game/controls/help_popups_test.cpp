#include "orb_test_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/ksui/game/controls/game_menu.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/controls/minion_help.h"
#include "kestrane/ksui/game/controls/screen_art_testing.h"
#include "kestrane/ksui/game/controls/spell_help.h"
#include "kestrane/ksui/game/graphics/minion_subscriber.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/espell.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvdialogs/dialog_testing.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "pombrel/ptdata/registry.h"

namespace {

// A summoning-type spell (type 4) that counts as in play and has a quantity label.
class CountedSpell : public TTestSpell<ESpell<CSpell, 4, 16>> {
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
        m_screen->RedrawAll();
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
    m_screen->ShowInGroupBar(m_group->GetSquare(), 1);
    YDCreature* archer = m_group->GetMinionAt(1);
    const CPoint tile = TileOf(archer);
    ASSERT_NE(tile, CPoint(-1, -1));
    m_screen->OnLButtonDblClk(0, tile);
    CMinionHelp* help = m_screen->GetMinionHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(m_screen->Popups().Slot(EPopup::MinionHelp), help);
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
    EXPECT_EQ(m_screen->GetMinionHelp(), nullptr);
    EXPECT_EQ(m_screen->Popups().Slot(EPopup::MinionHelp), nullptr);

    // A double click beside the tiles opens nothing.
    m_screen->OnLButtonDblClk(0, CPoint(tile.x, 5));
    EXPECT_EQ(m_screen->GetMinionHelp(), nullptr);
}

// At most one help at a time: a new help closes the one before, a minion kind shows the house's sample
// recruit, Enter closes it, and a null minion changes nothing.
TEST_F(ScreenHelpTest, OneHelpAtATime) {
    m_world.DefineCard(500, "Card Five Hundred");
    TCountedRef<CountedSpell> spell(new CountedSpell(m_world.Red(), 500, "Minions"));
    m_screen->ShowSpellPopup(spell.Get());
    ASSERT_NE(m_screen->GetSpellHelp(), nullptr);
    m_screen->ShowMinionHelpById(5);
    EXPECT_EQ(m_screen->GetSpellHelp(), nullptr);
    EXPECT_EQ(m_screen->Popups().Slot(EPopup::SpellHelp), nullptr);
    CMinionHelp* help = m_screen->GetMinionHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Content().m_minion, GetSampleRecruit(5));
    EXPECT_EQ(help->Label(kMinionHelpText)->GetWindowText(), GetHouseDescription(5));
    m_screen->ShowMinionHelp(nullptr);
    EXPECT_EQ(m_screen->GetMinionHelp(), help);
    m_screen->ShowMinionHelp(m_group->GetMinionAt(0));
    ASSERT_NE(m_screen->GetMinionHelp(), nullptr);
    EXPECT_EQ(m_screen->GetMinionHelp()->Content().m_minion, m_group->GetMinionAt(0));
    m_screen->GetMinionHelp()->SendMessage(plat::WM_COMMAND, 1, 0);
    EXPECT_EQ(m_screen->GetMinionHelp(), nullptr);
    // The wait handling closes the level-1 popups, the spell popup among them.
    m_screen->ShowSpellPopup(spell.Get());
    ASSERT_NE(m_screen->GetSpellHelp(), nullptr);
    m_screen->Popups().ClosePopups(1);
    EXPECT_EQ(m_screen->GetSpellHelp(), nullptr);
}

// The spell popup is the full card of the live spell: its own name, its quantity, shown at once; a click
// closes it.
TEST_F(ScreenHelpTest, TheSpellPopupShowsTheLiveSpellAndAClickClosesIt) {
    m_world.DefineCard(12, "Card Twelve");
    TCountedRef<CountedSpell> spell(new CountedSpell(m_world.Red(), 12, "Minions"));
    m_screen->ShowSpellPopup(spell.Get());
    CSpellHelp* help = m_screen->GetSpellHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(m_screen->Popups().Slot(EPopup::SpellHelp), help);
    EXPECT_TRUE(help->IsModeless());
    EXPECT_TRUE(help->IsWindowVisible());
    EXPECT_EQ(help->NameText().GetWindowText(), "Own Name");
    EXPECT_TRUE(help->CardText().IsWindowVisible());
    EXPECT_EQ(help->QuantityText().GetWindowText(), "Minions: 3");
    EXPECT_TRUE(help->QuantityText().IsWindowVisible());
    EXPECT_EQ(help->GetWindowRect().Size(), CSize(230, 510));
    help->OnLButtonDown(plat::MK_LBUTTON, CPoint(5, 5));
    EXPECT_EQ(m_screen->GetSpellHelp(), nullptr);
    EXPECT_EQ(m_screen->Popups().Slot(EPopup::SpellHelp), nullptr);
}

// A double click on a card of the hand opens its spell popup.
TEST_F(HelpPopupsTest, ACardDoubleClickOpensItsSpellPopup) {
    CLockstepGame game(7);
    CGameScreen screen(game.RedKernel());
    screen.Attach();
    ASSERT_TRUE(screen.CreateScreen());
    screen.RedrawAll();
    CSpell* card = nullptr;
    for (int slot = 0; slot < CHand::kSize && !card; ++slot)
        card = game.RedKernel().GetHand().GetAt(slot);
    ASSERT_NE(card, nullptr);
    CSpellButton* button = screen.CardButtonOf(card);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(screen.CardButtonAt(button->GetRect().CenterPoint()), button);
    screen.OnLButtonDblClk(0, button->GetRect().CenterPoint());
    ASSERT_NE(screen.GetSpellHelp(), nullptr);
    EXPECT_EQ(screen.GetSpellHelp()->GetSpell(), card);
    EXPECT_EQ(screen.GetSpellHelp()->NameText().GetWindowText(), card->GetName());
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
