#include "kestrane/ksui/game/graphics/spell_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/graphics/hand_bar.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/sui/common/art_paths.h"

namespace {

// A window that shows card buttons: the player's right to act, the mouse button and the target under the
// mouse are the test's; what the buttons ask of it is counted.
class CFakeCardHost : public ISpellButtonHost {
public:
    bool CanLocalAct() override { return canAct; }
    CSpellTarget* SpellTargetAt(CPoint, CSpell*) override { return target; }
    bool IsLeftButtonDown() override { return leftDown; }
    void SetDragCursor(int id) override { cursors.push_back(id); }
    void ShowTooltip(const std::string& text, CPoint) override { tooltip = text; }
    void ShowSpellPopup(CSpell* spell) override { popups.push_back(spell); }
    bool AcceptsSpell(CSpell*) override { return true; }
    void DrawCardButton(CSpellButton*) override { ++draws; }
    void CardButtonGone(const CRect& rect) override { gone.push_back(rect); }
    void UpdateWindowNow() override { ++updates; }

    bool canAct = true;
    bool leftDown = true;
    CSpellTarget* target = nullptr;
    std::vector<int> cursors;
    std::string tooltip;
    std::vector<CSpell*> popups;
    int draws = 0;
    int updates = 0;
    std::vector<CRect> gone;
};

CPoint CountingPainter(const CSpellCost&, CDIB*, CPoint position, CSize) {
    return position;
}

class SpellButtonTest : public ::testing::Test {
protected:
    static constexpr uint32_t kFace = 0x2108, kBand = 0x7FE0;
    void SetUp() override {
        ResetUIImagesForTest();
        auto face = std::make_unique<CDIB>();
        face->Create(CSize(105, 149), 16);
        for (int y = 0; y < 149; ++y)
            for (int x = 0; x < 105; ++x)
                orbtest::SetRaw(*face, x, y, kFace);
        MV::ArtCache().Adopt(GetUIImageRecordPath(2), std::move(face));
        // The cast mark: a band around a keyed middle.
        auto mark = std::make_unique<CDIB>();
        mark->Create(CSize(71, 124), 16);
        for (int y = 0; y < 124; ++y)
            for (int x = 0; x < 71; ++x)
                orbtest::SetRaw(*mark, x, y, std::min({x, y, 70 - x, 123 - y}) == 2 ? kBand : 0);
        MV::ArtCache().Adopt(GetUIImageRecordPath(51), std::move(mark));
        ASSERT_EQ(PreloadUIImages(2, 2) + PreloadUIImages(51, 51), 0);
        m_world.DefineCard(501, "Firebolt");
        m_group = m_world.PlaceGroup(0, {4, 4}, {Swordsman()});
    }
    void TearDown() override {
        m_spells.clear();
        ResetUIImagesForTest();
        FlushImages();
    }
    // A free minion card with its subscriber, shown in the fake host at the hand's first cell.
    CSpellSubscriber* NewCard(CPlayer* owner) {
        m_spells.emplace_back(new CTestMinionSpell(owner, 501, nullptr));
        CSpell* spell = m_spells.back().Get();
        auto* subscriber = new CSpellSubscriber(spell, nullptr, &CountingPainter, nullptr);
        spell->SetSubscriber(subscriber);
        m_hand.AddCard(spell, 0, &m_host);
        return subscriber;
    }
    YDCreature* Minion() { return m_group->GetFirstMinion(); }

    CFakeCardHost m_host;
    CTestWorld m_world;
    CGroup* m_group = nullptr;
    CHandBar m_hand;
    std::vector<TCountedRef<CSpell>> m_spells;
};

TEST_F(SpellButtonTest, ADragEndsAsTheReleaseFindsTheTargetAndThePlayer) {
    struct Case {
        const char* name;
        bool onMinion; // released over the minion (else over nothing)
        bool actAtUp;  // the player may still act at the release
        bool cast;     // the spell is cast as a potent
    };
    const Case cases[] = {
        {"dropped on the minion", true, true, true},
        {"dropped on nothing", false, true, false},
        {"the orders closed during the drag", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSpellSubscriber* card = NewCard(m_world.Red());
        CSpellButton* button = card->GetButton();
        ASSERT_NE(button, nullptr);
        m_host.canAct = true;
        m_host.target = nullptr;
        EXPECT_TRUE(button->OnLeftDown(CPoint(240, 20)));
        EXPECT_EQ(CSpellButton::GetDragged(), button);
        EXPECT_TRUE(card->GetSpell()->IsPublished()); // the card shows its cast picture while dragged
        m_host.target = c.onMinion ? static_cast<CSpellTarget*>(Minion()) : nullptr;
        button->OnDragMove(CPoint(400, 300));
        m_host.canAct = c.actAtUp;
        m_host.leftDown = false;
        button->OnLeftUp(CPoint(400, 300));
        m_host.leftDown = true;
        EXPECT_EQ(CSpellButton::GetDragged(), nullptr);
        EXPECT_EQ(card->GetSpell()->IsPublished(), c.cast);
        EXPECT_EQ(Minion()->FindPotent(501) == card->GetSpell(), c.cast);
        EXPECT_EQ(button->GetCurrentTarget(), nullptr);
    }
}

TEST_F(SpellButtonTest, WithoutTheRightToActAPressStartsNoDragAndAReleaseDoesNothing) {
    CSpellSubscriber* card = NewCard(m_world.Red());
    m_host.canAct = false;
    EXPECT_TRUE(card->GetButton()->OnLeftDown(CPoint(240, 20)));
    EXPECT_EQ(CSpellButton::GetDragged(), nullptr);
    EXPECT_FALSE(card->GetSpell()->IsPublished());
    EXPECT_EQ(card->GetButton()->UpdateDragTarget(CPoint(400, 300)), kCursorMayNotAct);
}

TEST_F(SpellButtonTest, AButtonFoundUpDuringTheDragCancelsIt) {
    CSpellSubscriber* card = NewCard(m_world.Red());
    CSpellButton* button = card->GetButton();
    button->OnLeftDown(CPoint(240, 20));
    m_host.leftDown = false;
    m_host.target = Minion();
    EXPECT_FALSE(button->OnDragMove(CPoint(400, 300)));
    EXPECT_EQ(CSpellButton::GetDragged(), nullptr);
    EXPECT_FALSE(card->GetSpell()->IsPublished());
    // A press with the button already up again swallows the click and drags nothing.
    EXPECT_FALSE(button->OnLeftDown(CPoint(240, 20)));
    EXPECT_EQ(CSpellButton::GetDragged(), nullptr);
}

TEST_F(SpellButtonTest, TheSameTargetTwiceChangesNothingAndACardWithoutControllerNeverDoes) {
    CSpellSubscriber* card = NewCard(m_world.Red());
    CSpellButton* button = card->GetButton();
    button->OnLeftDown(CPoint(240, 20));
    m_host.target = Minion();
    const int first = button->UpdateDragTarget(CPoint(400, 300));
    EXPECT_NE(first, 0);
    EXPECT_EQ(button->GetVerdict().code, 1);
    EXPECT_EQ(button->UpdateDragTarget(CPoint(401, 300)), 0);
    m_host.target = nullptr;
    EXPECT_NE(button->UpdateDragTarget(CPoint(100, 100)), 0);
    button->OnLoseFocus();
    EXPECT_EQ(CSpellButton::GetDragged(), nullptr);

    CSpellSubscriber* stray = NewCard(nullptr);
    m_host.target = Minion();
    EXPECT_EQ(stray->GetButton()->UpdateDragTarget(CPoint(400, 300)), 0);
}

TEST_F(SpellButtonTest, PressingACastCardTakesTheCastBackFirst) {
    CSpellSubscriber* card = NewCard(m_world.Red());
    CSpellButton* button = card->GetButton();
    button->OnLeftDown(CPoint(240, 20));
    m_host.target = Minion();
    button->OnDragMove(CPoint(400, 300));
    button->OnLeftUp(CPoint(400, 300));
    ASSERT_EQ(Minion()->FindPotent(501), card->GetSpell());
    // Even a press that starts no drag (the button is up already) takes it back.
    m_host.leftDown = false;
    button->OnLeftDown(CPoint(240, 20));
    EXPECT_EQ(Minion()->FindPotent(501), nullptr);
    EXPECT_EQ(m_world.Kernel().StandInCalls().back(), "UncastPotent 501");
}

TEST_F(SpellButtonTest, ACardGoingDuringItsDragEndsTheDrag) {
    CSpellSubscriber* card = NewCard(m_world.Red());
    const CRect rect = card->GetButton()->GetRect();
    card->GetButton()->OnLeftDown(CPoint(240, 20));
    ASSERT_NE(CSpellButton::GetDragged(), nullptr);
    card->GetSpell()->Unpublish(); // the card leaves the hand: its subscriber and button go
    EXPECT_EQ(CSpellButton::GetDragged(), nullptr);
    ASSERT_EQ(m_host.gone.size(), 1u);
    EXPECT_EQ(m_host.gone[0], rect);
}

TEST_F(SpellButtonTest, TheHandBarPlacesCardsByCellAndRedrawsThemWhereTheyStand) {
    struct Case {
        int position;
        CPoint expected;
    };
    for (const Case& c : {Case{0, {233, 6}}, Case{1, {347, 6}}, Case{4, {689, 6}}}) {
        SCOPED_TRACE(c.position);
        m_spells.emplace_back(new CTestMinionSpell(m_world.Red(), 501, nullptr));
        CSpell* spell = m_spells.back().Get();
        auto* subscriber = new CSpellSubscriber(spell, nullptr, &CountingPainter, nullptr);
        spell->SetSubscriber(subscriber);
        const int updates = m_host.updates;
        m_hand.AddCard(spell, c.position, &m_host);
        ASSERT_NE(subscriber->GetButton(), nullptr);
        EXPECT_EQ(subscriber->GetButton()->GetRect(), CRect(c.expected, CSize(105, 149)));
        EXPECT_EQ(m_host.updates, updates + 1);
        const int draws = m_host.draws;
        m_hand.RemoveCard(spell, &m_host);
        EXPECT_EQ(subscriber->GetButton()->GetPosition(), c.expected);
        EXPECT_EQ(m_host.draws, draws + 1); // redrawn with its cost, not moved
        // An update without the repaint flag only stores a new position; the button stays.
        subscriber->Update(0, 0, CPoint(10, 10));
        EXPECT_EQ(subscriber->GetPosition(), CPoint(10, 10));
        EXPECT_EQ(subscriber->GetButton()->GetPosition(), c.expected);
        EXPECT_EQ(m_host.draws, draws + 1);
    }
}

// A card without its art shows its face; cast, the mark's band lies over the face and the face shows
// through the mark's middle.
TEST_F(SpellButtonTest, ACastCardWithoutArtShowsTheMarkOverItsFace) {
    CSpellSubscriber* card = NewCard(m_world.Red());
    CDIB screen;
    screen.Create(CSize(800, 600), 16);
    const CPoint picture = card->GetButton()->GetPosition() + kCardPictureRect.TopLeft();
    struct Case {
        bool cast;
        uint32_t band; // at the mark's band
    };
    for (const Case& c : {Case{false, kFace}, Case{true, kBand}, Case{false, kFace}}) {
        SCOPED_TRACE(c.cast);
        card->GetSpell()->SetPublished(c.cast);
        card->GetButton()->Draw(&screen);
        EXPECT_EQ(orbtest::RawAt(screen, picture.x + 2, picture.y + 40), c.band);
        EXPECT_EQ(orbtest::RawAt(screen, picture.x + 35, picture.y + 60), kFace);
        EXPECT_EQ(orbtest::RawAt(screen, picture.x + 10, picture.y + 10), kFace);
    }
}

TEST_F(SpellButtonTest, ADoubleClickOpensTheSpellPopup) {
    CSpellSubscriber* card = NewCard(m_world.Red());
    card->GetButton()->OnDoubleClick();
    EXPECT_EQ(m_host.popups, std::vector<CSpell*>{card->GetSpell()});
}

} // namespace

namespace {

// Every target that refuses the dragged card says why in the tip beside the pointer, also when its own test
// names no spell that refuses it; a target that takes the card shows no tip.
TEST_F(SpellButtonTest, EveryRefusingTargetSaysWhyInTheTip) {
    CSpellSubscriber* card = NewCard(m_world.Red());
    CSpellButton* button = card->GetButton();
    ASSERT_NE(button, nullptr);
    m_host.target = nullptr;
    ASSERT_TRUE(button->OnLeftDown(CPoint(240, 20)));
    struct Case {
        const char* what;
        CSpellTarget* target;
        bool refused;
    };
    const Case cases[] = {
        {"over the minion", Minion(), false},
        {"over the minion's square", m_group->GetSquare(), true},
        {"over nothing", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_host.target = c.target;
        button->OnDragMove(CPoint(400, 300));
        EXPECT_EQ(button->GetVerdict().code != 1 && c.target != nullptr, c.refused);
        if (c.refused) {
            // The square's test names no spell: the tip says what the card is cast on.
            EXPECT_EQ(m_host.tooltip,
                      "Blocked by: " + RefusalReason(card->GetSpell(), button->GetVerdict().code));
            EXPECT_EQ(m_host.tooltip.rfind("Blocked by: ", 0), 0u) << m_host.tooltip;
            EXPECT_GT(m_host.tooltip.size(), std::string("Blocked by: ").size());
        } else {
            EXPECT_EQ(m_host.tooltip, "");
        }
    }
    m_host.leftDown = false;
    button->OnLeftUp(CPoint(400, 300));
    m_host.leftDown = true;
    // The reasons by the verdict's code.
    EXPECT_EQ(RefusalReason(card->GetSpell(), 8), "not enough mana");
    EXPECT_EQ(RefusalReason(card->GetSpell(), 4), "the same card already there");
}

} // namespace
