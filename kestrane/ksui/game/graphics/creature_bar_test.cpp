#include "kestrane/ksui/game/graphics/creature_bar.h"
#include "kestrane/ksui/game/graphics/spell_drop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "tools/assetgen/testing/art_testing.h"

namespace {

TEST(TilePositionTest, FourRowsColumnByColumnWithTheColumnsSwappedBesideTheBoard) {
    struct Case {
        int index;
        bool boardPane;
        CPoint expected;
    };
    const Case cases[] = {
        {0, true, {7, 8}},    {3, true, {7, 272}},    {4, true, {113, 8}}, {7, true, {113, 272}},
        {0, false, {113, 8}}, {3, false, {113, 272}}, {4, false, {7, 8}},  {5, false, {7, 96}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TilePosition(c.index, c.boardPane), c.expected) << c.index << " " << c.boardPane;
}

// The game window behind a group bar: tiles are made for the minions as the screen makes them.
class CFakeBarHost : public IGroupBarHost {
public:
    CPlayer* GetLocalPlayer() override { return nullptr; }
    bool InBattle() override { return inBattle; }
    int MapMoveCode(int code) override { return code == kPlaceWorld ? worldPicture : code; }
    CSpellTarget* ResetMapAndDrag(int code) override { return SpecialTarget(code); }
    CSpellTarget* SpecialTarget(int code) override { return code == kPlaceWhirlpool ? whirlpool : nullptr; }
    CSpell* ActiveSpellFor(CSpellTarget* object) override { return object == whirlpool ? active : nullptr; }
    void ShowSpellPopup(CSpell* spell) override { popups.push_back(spell); }
    CMinionSubscriber* EnsureTile(YDCreature* minion, int kind) override {
        if (auto* tile = dynamic_cast<CMinionSubscriber*>(minion->PeekSubscriber());
            tile && tile->GetKind() == kind)
            return tile;
        minion->Unpublish();
        auto* tile = new CMinionSubscriber(minion, kind, nullptr);
        minion->SetSubscriber(tile);
        return tile;
    }
    void InvalidateBar(const CRect&) override { ++invalidations; }

    bool inBattle = false;
    int worldPicture = kPlaceWorld;
    CSpellTarget* whirlpool = nullptr;
    CSpell* active = nullptr;
    std::vector<CSpell*> popups;
    int invalidations = 0;
};

class CreatureBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        const std::string home = orbtest::SetUpGameHome(m_env);
        ASSERT_FALSE(home.empty());
        ASSERT_TRUE(
            orbtest::LoadGeneratedArt(home, {"bin/bitmaps/sidebars/", "bin/bitmaps/nations/"}, {{56, 82}}));
        m_group = m_world.PlaceGroup(0, {4, 4}, {Swordsman(), Archer(), Swordsman(), Archer()});
        m_bar = std::make_unique<CGroupBar>(&m_host, nullptr, GroupPaneRect(), 0);
    }
    void TearDown() override {
        m_bar.reset();
        for (const plat::ScriptedPresenter::Box& box : m_boxes.Boxes())
            ADD_FAILURE() << "a box was raised: " << box.text;
        ResetUIImagesForTest();
        FlushImages();
    }
    YDCreature* At(int n) { return m_group->GetMinionAt(n); }
    CSquare* Square() { return m_group->GetSquare(); }

    orbtest::DataEnv m_env;
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    CFakeBarHost m_host;
    CTestWorld m_world;
    CGroup* m_group = nullptr;
    std::unique_ptr<CGroupBar> m_bar;
};

TEST_F(CreatureBarTest, ShowingASquareTilesItsGroupOverItsTerrain) {
    m_bar->ShowSquare(Square());
    EXPECT_TRUE(m_bar->IsOpen()); // a bar beside the board is always open
    EXPECT_EQ(m_bar->GetShownGroup(), m_group);
    EXPECT_EQ(m_bar->GetPlace(), Square()->GetTerrainOverride());
    ASSERT_NE(m_bar->GetImage(), nullptr);
    ASSERT_EQ(m_bar->GetTiles().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        auto* tile = dynamic_cast<CMinionSubscriber*>(At(i)->PeekSubscriber());
        ASSERT_NE(tile, nullptr) << i;
        EXPECT_EQ(tile->GetPosition(), GroupPaneRect().TopLeft() + TilePosition(i, false)) << i;
        EXPECT_EQ(m_bar->MinionAt(tile->GetTileRect().CenterPoint()), At(i));
    }
    // The tile's picture lands in the bar's picture at its place (the frame's top-left pixel).
    const CPoint inBar = TilePosition(0, false);
    EXPECT_EQ(m_bar->GetImage()->GetPixel(inBar), GetUIImage(56)->GetPixel(CPoint(0, 0)));
    EXPECT_EQ(m_bar->GetShownObject(), Square());
    // Showing the same square again does nothing; the same place again builds no picture.
    const int builds = m_bar->GetImageBuilds();
    m_bar->ShowSquare(Square());
    EXPECT_FALSE(m_bar->SetPlace(m_bar->GetPlace()));
    EXPECT_EQ(m_bar->GetImageBuilds(), builds);
}

// The world's entry selected again shows the picture the game window now gives it (a card may hide the
// world behind a terrain's picture, and lift it again); the same picture builds nothing.
TEST_F(CreatureBarTest, SelectingThePlaceAgainShowsItsPictureOfNow) {
    m_bar->SelectPlace(kPlaceWorld);
    const std::string world = m_bar->GetArtPath();
    const int builds = m_bar->GetImageBuilds();
    m_bar->SelectPlace(kPlaceWorld);
    EXPECT_EQ(m_bar->GetImageBuilds(), builds);
    m_host.worldPicture = 6;
    m_bar->SelectPlace(kPlaceWorld);
    EXPECT_NE(m_bar->GetArtPath(), world);
    EXPECT_EQ(m_bar->GetPlace(), kPlaceWorld);
    m_host.worldPicture = kPlaceWorld;
    m_bar->SelectPlace(kPlaceWorld);
    EXPECT_EQ(m_bar->GetArtPath(), world);
}

TEST_F(CreatureBarTest, SelectingAgainRepaintsNothing) {
    m_bar->ShowSquare(Square());
    ASSERT_TRUE(m_bar->SelectIndex(1));
    EXPECT_EQ(m_bar->GetSelectedMinion(), At(1));
    EXPECT_EQ(m_bar->GetShownObject(), At(1));
    auto* tile = dynamic_cast<CMinionSubscriber*>(At(1)->PeekSubscriber());
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->IsSelected());
    const int renders = tile->GetRenderCount();
    EXPECT_FALSE(m_bar->SelectIndex(1));
    EXPECT_EQ(tile->GetRenderCount(), renders);
    // A click while a battle shows changes nothing; otherwise it selects the clicked tile.
    m_host.inBattle = true;
    EXPECT_TRUE(m_bar->OnClick(GroupPaneRect().TopLeft() + TilePosition(3, false) + CPoint(5, 5)));
    EXPECT_EQ(m_bar->GetSelectedIndex(), 1);
    m_host.inBattle = false;
    m_bar->OnClick(GroupPaneRect().TopLeft() + TilePosition(3, false) + CPoint(5, 5));
    EXPECT_EQ(m_bar->GetSelectedMinion(), At(3));
    EXPECT_FALSE(tile->IsSelected());
}

// Minions that die or leave keep the selection on the same minion, whatever dead ones the group still holds.
TEST_F(CreatureBarTest, TheSelectionFollowsItsMinionWhenOthersGo) {
    YDCreature* first = At(0);
    YDCreature* second = At(1);
    YDCreature* third = At(2);
    YDCreature* fourth = At(3);
    m_bar->ShowSquare(Square());
    m_bar->SelectIndex(3);
    first->Kick(nullptr, nullptr, kKillInCombat); // before the selection
    EXPECT_EQ(m_bar->GetSelectedIndex(), 2);
    EXPECT_EQ(m_bar->GetSelectedMinion(), fourth);
    m_group->RemoveMinion(third);
    EXPECT_EQ(m_bar->GetSelectedMinion(), fourth);
    m_group->RemoveMinion(fourth); // the selected one: nothing is selected, the list shows the square
    EXPECT_FALSE(m_bar->HasSelection());
    EXPECT_EQ(m_bar->GetShownObject(), Square());
    EXPECT_EQ(m_bar->GetTiles(), std::vector<YDCreature*>{second});
    delete third;
    delete fourth;
}

TEST_F(CreatureBarTest, TheSpellListFollowsTheShownObject) {
    CTestWorld& world = m_world;
    TCountedRef<CSpell> onMinion(new CTestMinionSpell(world.Red(), 501, nullptr));
    TCountedRef<CSpell> onSquare(new CTestSquareSpell(world.Red(), 502, nullptr));
    m_bar->ShowSquare(Square());
    m_bar->SelectIndex(0);
    EXPECT_TRUE(m_bar->AddSpellIfShown(At(0), onMinion.Get()));
    EXPECT_FALSE(m_bar->AddSpellIfShown(Square(), onSquare.Get())); // not what is shown
    EXPECT_EQ(m_bar->GetSpellLines(), std::vector<CSpell*>{onMinion.Get()});
    EXPECT_EQ(m_bar->GetSelectedLine(), 0);
    // A spell of the minion's group goes from the list of a minion of that group.
    EXPECT_TRUE(m_bar->RemoveSpellIfShown(m_group, onMinion.Get()));
    EXPECT_FALSE(m_bar->RemoveSpellIfShown(m_group, onMinion.Get()));
    EXPECT_TRUE(m_bar->GetSpellLines().empty());
    // The whirlpool's place shows its card alone, selected; a double click opens its popup.
    m_host.whirlpool = Square();
    m_host.active = onSquare.Get();
    m_bar->ClearSquare(nullptr);
    m_bar->SelectPlace(kPlaceWhirlpool);
    EXPECT_EQ(m_bar->GetSpellLines(), std::vector<CSpell*>{onSquare.Get()});
    EXPECT_EQ(m_bar->GetSelectedLine(), 0);
    m_bar->OnSpellDoubleClick();
    EXPECT_EQ(m_host.popups, std::vector<CSpell*>{onSquare.Get()});
    m_bar->SelectPlace(3);
    EXPECT_TRUE(m_bar->GetSpellLines().empty());
}

// The list under the tiles scrolls under the wheel; it takes the keys once clicked, and gives them back to
// the window after a double click or a click elsewhere.
TEST_F(CreatureBarTest, TheSpellListScrollsByWheelAndTakesKeysOnceClicked) {
    std::vector<TCountedRef<CSpell>> spells;
    for (int i = 0; i < 7; ++i) {
        m_world.DefineCard(510 + i, "Card " + std::to_string(i));
        spells.emplace_back(new CTestSquareSpell(m_world.Red(), 510 + i, nullptr));
        spells.back()->SetState(8); // in play
        Square()->AppendEnchantment(spells.back().Get());
    }
    m_bar->ShowSquare(Square());
    ASSERT_EQ(m_bar->GetSpellLines().size(), 7u);
    const CRect list = m_bar->GetSpellListRect();
    const CPoint inList = list.TopLeft() + CPoint(4, 2);
    const CPoint onTiles = GroupPaneRect().TopLeft() + TilePosition(0, false) + CPoint(5, 5);
    const CSpellListBox& box = m_bar->GetSpellList();

    // The wheel: only over the list.
    EXPECT_FALSE(m_bar->OnListWheel(onTiles, -120));
    EXPECT_EQ(box.GetTopIndex(), 0);
    EXPECT_TRUE(m_bar->OnListWheel(inList, -120));
    EXPECT_EQ(box.GetTopIndex(), 3);
    EXPECT_TRUE(m_bar->OnListWheel(list.BottomRight() - CPoint(1, 1), 120));
    EXPECT_EQ(box.GetTopIndex(), 0);

    // Keys: the list has them only after a click in it.
    EXPECT_FALSE(m_bar->OnListKey(EListKey::Down));
    EXPECT_EQ(m_bar->GetSelectedLine(), -1);
    ASSERT_TRUE(m_bar->OnListClick(inList + CPoint(0, CSpellListBox::kLineHeight)));
    EXPECT_TRUE(m_bar->HasListFocus());
    EXPECT_EQ(m_bar->GetSelectedLine(), 1);
    struct Case {
        EListKey key;
        int selected;
        int top;
    };
    const Case cases[] = {
        {EListKey::End, 6, 4}, {EListKey::PageUp, 4, 4}, {EListKey::Up, 3, 3}, {EListKey::Home, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_TRUE(m_bar->OnListKey(c.key));
        EXPECT_EQ(m_bar->GetSelectedLine(), c.selected);
        EXPECT_EQ(box.GetTopIndex(), c.top);
    }
    // A double click opens the selected spell's popup and gives the keys back.
    m_bar->OnSpellDoubleClick();
    EXPECT_EQ(m_host.popups, std::vector<CSpell*>{spells[0].Get()});
    EXPECT_FALSE(m_bar->HasListFocus());
    EXPECT_FALSE(m_bar->OnListKey(EListKey::Down));
    EXPECT_EQ(m_bar->GetSelectedLine(), 0);
    // So does a click outside the list.
    ASSERT_TRUE(m_bar->OnListClick(inList));
    EXPECT_FALSE(m_bar->OnListClick(onTiles));
    EXPECT_FALSE(m_bar->HasListFocus());
    EXPECT_FALSE(m_bar->OnListKey(EListKey::End));
    EXPECT_EQ(m_bar->GetSelectedLine(), 0);
}

// Cards dropped on the bar's tiles: the minion, or its group for a group card.
class CBarDropHost : public ISpellDropHost {
public:
    explicit CBarDropHost(CCreatureBar* bar) : m_bar(bar) {}
    bool PopupPaneOpen() override { return false; }
    CCreatureBar* GetActiveBar() override { return m_bar; }
    CSquare* SquareAtPixel(CPoint) override { return nullptr; }
    CSpellTarget* GetWhirlpool() override { return nullptr; }
    CSpellTarget* GetWorldTarget() override { return nullptr; }

private:
    CCreatureBar* m_bar;
};

TEST_F(CreatureBarTest, CardsDroppedOnTheTilesTakeTheMinionOrItsGroup) {
    TCountedRef<CSpell> minionSpell(new CTestMinionSpell(m_world.Red(), 501, nullptr));
    TCountedRef<CSpell> groupSpell(new CTestGroupSpell(m_world.Red(), 502, nullptr));
    m_bar->ShowSquare(Square());
    CBarDropHost host(m_bar.get());
    const CPoint second = GroupPaneRect().TopLeft() + TilePosition(1, false) + CPoint(40, 40);
    const CPoint gap = GroupPaneRect().TopLeft() + CPoint(2, 2); // in the bar, on no tile
    EXPECT_EQ(MinionInPaneAt(host, second), At(1));
    EXPECT_EQ(SpellTargetAtPoint(host, second, minionSpell.Get()), At(1));
    EXPECT_EQ(SpellTargetAtPoint(host, second, groupSpell.Get()), m_group);
    EXPECT_EQ(SpellTargetAtPoint(host, gap, minionSpell.Get()), nullptr);
    EXPECT_EQ(TargetInPaneAt(host, second, nullptr), nullptr);
}

TEST(TargetMatchesTest, SameObjectOrAGroupAndItsMinion) {
    CTestWorld world;
    CGroup* group = world.PlaceGroup(0, {4, 4}, {Swordsman()});
    CGroup* other = world.PlaceGroup(1, {6, 6}, {Swordsman()});
    YDCreature* minion = group->GetFirstMinion();
    struct Case {
        CSpellTarget* a;
        CSpellTarget* b;
        bool expected;
    };
    const Case cases[] = {
        {group, group, true},   {group, minion, true},    {minion, group, false},
        {other, minion, false}, {nullptr, minion, false}, {minion, minion, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TargetMatches(c.a, c.b), c.expected);
}

} // namespace
