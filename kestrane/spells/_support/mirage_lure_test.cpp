// The mirage lure on the test world: where it may be laid, whom it orders onto its square, and its end.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/mirage_lure.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/internal_error_counter.h"

namespace {

class CPlainMirage final : public BMirageMother_ {
public:
    using BMirageMother_::BMirageMother_;
    int GetId() const override { return 4940; }
};

// One that also takes Ice, and one that takes Desert only.
class CIceMirage final : public BMirageMother_ {
public:
    using BMirageMother_::BMirageMother_;
    int GetId() const override { return 4941; }
    bool AcceptsTerrain(int terrain) override {
        return terrain == kTerrainIce || BMirageMother_::AcceptsTerrain(terrain);
    }
};
// Its accepted terrains can be switched off while it stands.
class CFickleMirage final : public BMirageMother_ {
public:
    using BMirageMother_::BMirageMother_;
    int GetId() const override { return 4943; }
    bool AcceptsTerrain(int terrain) override { return m_accepts && BMirageMother_::AcceptsTerrain(terrain); }
    bool m_accepts = true;
};
class CDesertMirage final : public BMirageMother_ {
public:
    using BMirageMother_::BMirageMother_;
    int GetId() const override { return 4942; }
    bool AcceptsTerrain(int terrain) override { return terrain == kTerrainDesert; }
};

class MirageLure : public ::testing::Test {
protected:
    template <class T> TCountedRef<CSpell> Make(bool card = true) {
        TCountedRef<CSpell> spell(new T(m_world.Red()));
        spell->SetGame(&m_world.Game());
        spell->SetHasCard(card);
        return spell;
    }
    void Lay(CPoint cell, int kind) {
        ASSERT_TRUE(SetSquareTerrain(m_world.Square(cell), kind, m_world.Neutral(), 0, false));
    }
    void MovePhase() { m_world.Red()->RaiseEvent(ON_PRE_MOVE_PHASE); }
    static int Watchers(const CSquare* square) { return square->FindSpell(4125) ? 1 : 0; }

    SGameSpellsScope m_spells;
    CTestWorld m_world;
};

TEST_F(MirageLure, EachMirageIsLaidOnlyOnTheTerrainsItAccepts) {
    struct SCase {
        int terrain;
        int plain;
        int ice;
        int desert;
    };
    const SCase cases[] = {
        {kTerrainPlains, 5, 5, 4}, {kTerrainForest, 5, 5, 4},   {kTerrainDesert, 5, 5, 5},
        {kTerrainBarren, 5, 5, 4}, {kTerrainWater, 4, 4, 4},    {kTerrainIce, 4, 5, 4},
        {kTerrainSwamp, 4, 4, 4},  {kTerrainMountain, 4, 4, 4},
    };
    for (const SCase& c : cases) {
        Lay({5, 5}, c.terrain);
        CSquare* square = m_world.Square(5, 5);
        EXPECT_EQ(Make<CPlainMirage>()->CheckRequirementOn(square), c.plain) << c.terrain;
        EXPECT_EQ(Make<CIceMirage>()->CheckRequirementOn(square), c.ice) << c.terrain;
        EXPECT_EQ(Make<CDesertMirage>()->CheckRequirementOn(square), c.desert) << c.terrain;
        // Not a card: anywhere.
        EXPECT_EQ(Make<CDesertMirage>(false)->CheckRequirementOn(square), kWalkNeutral) << c.terrain;
    }
}

// A square that no terrain spell names counts as Plains, so it takes the mirages that take Plains.
TEST_F(MirageLure, ASquareWithoutATerrainSpellIsPlains) {
    CSquare* square = m_world.Square(6, 6);
    ASSERT_EQ(square->GetFirstSpellNode(false), nullptr);
    ASSERT_EQ(square->GetTerrainOverride(), kTerrainPlains);
    EXPECT_EQ(Make<CPlainMirage>()->CheckRequirementOn(square), kWalkNeutral);
    EXPECT_EQ(Make<CIceMirage>()->CheckRequirementOn(square), kWalkNeutral);
    EXPECT_EQ(Make<CDesertMirage>()->CheckRequirementOn(square), kWalkRefuse);
}

TEST_F(MirageLure, WithoutATargetTheCheckRefusesAndReports) {
    CInternalErrorCounter errors;
    EXPECT_EQ(Make<CPlainMirage>()->CheckRequirementOn(nullptr), kWalkRefuse);
    EXPECT_EQ(errors.Count(), 1);
}

// Groups beside the mirage are ordered onto it at the start of the movement phase, whoever owns them; groups
// farther off are not; the first to arrive ends the mirage and its watchers.
TEST_F(MirageLure, GroupsBesideItAreLuredAndTheFirstArrivalEndsIt) {
    CGroup* west = m_world.PlaceRecruits(0, {4, 5}, 1);
    CGroup* south = m_world.PlaceRecruits(1, {5, 6}, 2);
    CGroup* far = m_world.PlaceRecruits(1, {7, 5}, 1);
    CGroup* diagonal = m_world.PlaceRecruits(1, {6, 6}, 1);
    TCountedRef<CSpell> mirage(
        CastSpellOnSquare(Make<CPlainMirage>().Get(), m_world.Square(5, 5), nullptr, 0));
    ASSERT_TRUE(mirage);
    for (CPoint cell : {CPoint(4, 5), CPoint(6, 5), CPoint(5, 4), CPoint(5, 6)})
        EXPECT_EQ(Watchers(m_world.Square(cell)), 1) << cell.x << "," << cell.y;
    EXPECT_EQ(Watchers(m_world.Square(6, 6)), 0);
    EXPECT_EQ(Watchers(m_world.Square(5, 5)), 0);

    MovePhase();
    CSquare* target = m_world.Square(5, 5);
    EXPECT_EQ(west->GetGroupMove()->GetToSquare(), target);
    EXPECT_EQ(south->GetGroupMove()->GetToSquare(), target);
    EXPECT_NE(far->GetGroupMove()->GetToSquare(), target);
    EXPECT_NE(diagonal->GetGroupMove()->GetToSquare(), target);

    TCountedRef<CSpell> watcher(m_world.Square(4, 5)->FindSpell(4125));
    ASSERT_TRUE(watcher);
    target->RaiseEventWithGroupSquare(ON_ENTER, west, m_world.Square(4, 5));
    EXPECT_TRUE(mirage->IsDispelled());
    EXPECT_TRUE(watcher->IsDispelled());
    for (CPoint cell : {CPoint(4, 5), CPoint(6, 5), CPoint(5, 4), CPoint(5, 6)})
        EXPECT_EQ(Watchers(m_world.Square(cell)), 0) << cell.x << "," << cell.y;
}

// A mirage that is no card stays when a group arrives; one whose own square no longer has a terrain it
// accepts keeps its watchers but lures nobody.
TEST_F(MirageLure, TheEdgesOfItsLife) {
    CGroup* west = m_world.PlaceRecruits(0, {4, 5}, 1);
    TCountedRef<CSpell> copy(
        CastSpellOnSquare(Make<CPlainMirage>(false).Get(), m_world.Square(5, 5), nullptr, 0));
    ASSERT_TRUE(copy);
    m_world.Square(5, 5)->RaiseEventWithGroupSquare(ON_ENTER, west, m_world.Square(4, 5));
    EXPECT_FALSE(copy->IsDispelled());
    copy->Dispel();
    EXPECT_EQ(Watchers(m_world.Square(4, 5)), 0);

    TCountedRef<CSpell> fickle(
        CastSpellOnSquare(Make<CFickleMirage>().Get(), m_world.Square(8, 5), nullptr, 0));
    ASSERT_TRUE(fickle);
    CGroup* east = m_world.PlaceRecruits(0, {9, 5}, 1);
    CSquare* before = east->GetGroupMove()->GetToSquare();
    static_cast<CFickleMirage*>(fickle.Get())->m_accepts = false;
    MovePhase();
    EXPECT_EQ(east->GetGroupMove()->GetToSquare(), before);
    EXPECT_EQ(Watchers(m_world.Square(9, 5)), 1);
    EXPECT_FALSE(fickle->IsDispelled());
}

// Water laid on its square fails its requirement: the mirage leaves with its watchers.
TEST_F(MirageLure, WaterUnderItEndsIt) {
    TCountedRef<CSpell> mirage(
        CastSpellOnSquare(Make<CPlainMirage>().Get(), m_world.Square(8, 5), nullptr, 0));
    ASSERT_TRUE(mirage);
    Lay({8, 5}, kTerrainWater);
    EXPECT_TRUE(mirage->IsDispelled());
    EXPECT_EQ(Watchers(m_world.Square(9, 5)), 0);
}

} // namespace
