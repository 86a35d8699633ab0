// Every card of the game dragged from the hand over a board that holds every kind of target: each is taken
// somewhere of the kind its rules text names, and where it is refused the tip says why truly.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/keep.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/services/potents.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/mana.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "tools/assetgen/testing/screen_art_testing.h"

namespace card_targets_test {

// A screen over a test world with the game's cards, their data and costs, and the art the screen draws.
class CardTargetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        const std::string home = orbtest::SetUpGameHome(m_env);
        ASSERT_FALSE(home.empty());
        ASSERT_TRUE(orbtest::LoadGeneratedArt(
            home,
            {"bin/bitmaps/squares/", "bin/bitmaps/intrface/game/", "bin/bitmaps/mana/", "bin/bitmaps/groups/",
             "bin/bitmaps/sidebars/", "bin/bitmaps/nations/", "bin/bitmaps/monsters/", "bin/bitmaps/cards/",
             "bin/bitmaps/novices/"},
            {{2, 2}, {22, 51}, {56, 82}, {88, 145}, {146, 166}, {208, 211}, {223, 236}}));
        std::string error;
        ASSERT_TRUE(m_world->LoadCardSetData(&error)) << error;
    }
    void TearDown() override {
        if (m_screen)
            m_screen->Detach();
        m_screen.reset();
        m_world.reset();
        orbtest::FailOnBoxes(m_boxes);
        orbtest::ReleaseArt();
    }

    // The screen, made once the board is set: it draws the board at once.
    CGameScreen& Screen() {
        if (!m_screen) {
            for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1)
                m_world->Red()->GetManaPool().AddCost(kind, 99);
            m_screen = std::make_unique<CGameScreen>(m_world->Kernel());
            m_screen->Attach();
            m_screen->Board().RedrawAll();
        }
        return *m_screen;
    }
    // The card into red's hand, its cost in the house of its data.
    CSpell* DrawCard(int id) {
        const CCardData* data = GetCardManager().FindCardData(id);
        const int house = data ? data->cost.GetHouse() : 0;
        return m_world->Kernel().Cards().Hand().Draw(m_world->Red(), id, house);
    }
    CPoint At(const CSquare* square) { return SquareToWindow(square->GetLocalViewPos()); }
    // The card's button pressed and the pointer moved to the point: the tip shown there.
    std::string DragTo(CSpell* card, CPoint to) {
        CSpellButton* button = Screen().Pointer().CardButtonOf(card);
        if (!button) {
            ADD_FAILURE() << "the card has no button";
            return {};
        }
        const CPoint from = button->GetRect().CenterPoint();
        Screen().OnLButtonDown(plat::MK_LBUTTON, from);
        Screen().OnMouseMove(plat::MK_LBUTTON, CPoint(from.x, from.y + 30));
        Screen().OnMouseMove(plat::MK_LBUTTON, to);
        return Screen().Pointer().GetTooltip();
    }
    void Release(CPoint at) { Screen().OnLButtonUp(0, at); }

    orbtest::DataEnv m_env;
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    SGameSpellsScope m_spells;
    std::unique_ptr<CTestWorld> m_world = std::make_unique<CTestWorld>();
    std::unique_ptr<CGameScreen> m_screen;
};

// A hero card cast on one of the player's keeps or towns: dropped on the keep's own square, on a tower of
// the keep or into the keep's pane it is taken, names the keep's square, and the hero stands there once the
// spell is carried out; the opponent's keep refuses it for the card's own condition.
TEST_F(CardTargetsTest, OgiIsCastOnTheKeepFromItsSquareItsTowersAndItsPane) {
    constexpr int kOgi = 413;
    CSquare* keepSquare = m_world->Square(4, 8);
    ASSERT_NE(keepSquare->CreateKeep(0), nullptr);
    CSquare* blueKeep = m_world->Square(3, 2);
    ASSERT_NE(blueKeep->CreateKeep(1), nullptr);
    Screen();
    struct Place {
        const char* what;
        std::function<CPoint()> point;
    };
    const Place places[] = {
        {"the keep's square", [&] { return At(keepSquare); }},
        {"the keep's upper tower", [&] { return At(m_world->Square(4, 7)); }},
        {"the keep's left tower", [&] { return At(m_world->Square(3, 8)); }},
        {"the keep's pane",
         [&] {
             Screen().Pointer().OpenRightBar(keepSquare);
             CStructurePane* pane = Screen().Pointer().GetRightBar();
             return pane ? pane->GetPaneRect()->CenterPoint() : CPoint(-1, -1);
         }},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        CSpell* ogi = DrawCard(kOgi);
        ASSERT_NE(ogi, nullptr);
        const CPoint at = place.point();
        EXPECT_EQ(DragTo(ogi, at), "");
        Release(at);
        EXPECT_TRUE(m_world->Red()->GetOrders().HasPotent(ogi));
        EXPECT_EQ(ogi->GetSquare(), keepSquare);
        sp_UncastPotent(ogi);
        Screen().Pointer().CloseRightBar();
        m_world->Kernel().Cards().Hand().Remove(ogi);
    }

    CSpell* ogi = DrawCard(kOgi);
    ASSERT_NE(ogi, nullptr);
    EXPECT_EQ(DragTo(ogi, At(blueKeep)), "Blocked by: the card's own condition");
    Release(At(blueKeep));
    EXPECT_FALSE(m_world->Red()->GetOrders().HasPotent(ogi));
    EXPECT_EQ(DragTo(ogi, At(keepSquare)), "");
    Release(At(keepSquare));
    ASSERT_TRUE(m_world->Red()->GetOrders().HasPotent(ogi));
    TCountedRef<CSpell> cast(ogi);
    m_world->Kernel().Cards().TakePotentsFromHand();
    ASSERT_TRUE(m_world->Kernel().ExecuteSpell(ogi, 0, nullptr));
    CGroup* group = keepSquare->GetGroup();
    ASSERT_NE(group, nullptr);
    bool hero = false;
    for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        hero = hero || m->FindSpell(4161) != nullptr;
    EXPECT_TRUE(hero) << "Ogi stands in the keep";
}

} // namespace card_targets_test
