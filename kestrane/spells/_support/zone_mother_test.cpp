// Zones: one child on each square around the mother's minion, gathered anew as its group moves or hops.
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/zone_mother.h"
#include "kestrane/testing/test_world.h"

namespace {

class CTestZone;
using CZoneChild =
    THelper<4932, 0, TTellsMother<CTestZone, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>;

class CTestZone
    : public THelper<4933, 0,
                     TZoneMother<CZoneChild, kGatherAdjacent, 0,
                                 ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetMonster>>> {
public:
    using THelper::THelper;
    void OnLastChildRemoved() override {
        ++m_lastChildCalls;
        THelper::OnLastChildRemoved();
    }
    // Fails to make the child with this number (counted from 0 over the zone's life), as an allocation may.
    CZoneChild* MakeChild() override { return m_made++ == m_failAt ? nullptr : THelper::MakeChild(); }

    int m_lastChildCalls = 0;
    int m_made = 0;
    int m_failAt = -1;
};

using CCells = std::set<std::pair<int, int>>;

CCells ChildCells(const CTestZone& zone) {
    CCells cells;
    for (const CSpell* child : zone.GetChildren()) {
        EXPECT_EQ(child->GetMother(), &zone);
        const CPoint p = GetSpellTargetSquare(child)->GetPos();
        cells.insert({p.x, p.y});
    }
    return cells;
}

// The squares beside a square (gather type 4: the four that share a side).
CCells Around(int x, int y) {
    return {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
}

struct SZoneWorld {
    explicit SZoneWorld(CPoint cell = {5, 5}, int failAt = -1) {
        group = world.PlaceGroup(0, cell, {Monster(2, 8)});
        zone->m_failAt = failAt;
        EXPECT_TRUE(CastSpellOnMinion(zone.Get(), group->GetFirstMinion(), nullptr, 0));
    }
    void Move(CPoint to) {
        CSquare* from = group->GetSquare();
        CSquare* square = world.Square(to);
        from->RemoveGroup(group);
        square->AddGroup(group);
        group->SetSquare(square);
        group->RaiseEventWithGroupSquare(ON_MOVE, group, square);
    }

    CTestWorld world;
    CGroup* group = nullptr;
    TCountedRef<CTestZone> zone{new CTestZone(world.Red())};
};

TEST(ZoneMother, ItsChildrenFollowItsMinionsSquare) {
    SZoneWorld w;
    EXPECT_EQ(ChildCells(*w.zone), Around(5, 5));
    std::vector<TCountedRef<CSpell>> before(w.zone->GetChildren().begin(), w.zone->GetChildren().end());

    w.Move({6, 7});
    EXPECT_FALSE(w.zone->IsDispelled()) << "the zone survives its own re-gathering";
    EXPECT_EQ(w.zone->m_lastChildCalls, 0);
    EXPECT_EQ(ChildCells(*w.zone), Around(6, 7));
    for (const auto& old : before)
        EXPECT_TRUE(old->IsDispelled());
    EXPECT_EQ(w.world.Square(4, 4)->FindSpell(4932), nullptr);
}

TEST(ZoneMother, HoppingOffTakesTheChildrenAwayAndHoppingOnBringsThemBack) {
    SZoneWorld w;
    w.group->RaiseEvent(ON_HOP_OFF_BOARD);
    EXPECT_TRUE(w.zone->GetChildren().empty());
    EXPECT_FALSE(w.zone->IsDispelled());
    for (const auto& [x, y] : Around(5, 5))
        EXPECT_EQ(w.world.Square(x, y)->FindSpell(4932), nullptr);
    w.group->RaiseEvent(ON_HOP_ON_BOARD);
    EXPECT_EQ(ChildCells(*w.zone), Around(5, 5));
    EXPECT_EQ(w.zone->m_lastChildCalls, 0);
}

// Children taken away by anything else: the last one ends the zone, once.
TEST(ZoneMother, TheLastChildGoneOtherwiseEndsTheZone) {
    SZoneWorld w;
    std::vector<CSpell*> children = w.zone->GetChildren();
    for (CSpell* child : children) {
        EXPECT_FALSE(w.zone->IsDispelled());
        child->Dispel();
    }
    EXPECT_EQ(w.zone->m_lastChildCalls, 1);
    EXPECT_TRUE(w.zone->IsDispelled());
}

// A child that could not be made leaves its square out; the next gathering tries every square again.
TEST(ZoneMother, ASquareWithoutAChildIsPassedOver) {
    SZoneWorld w({5, 5}, 2);
    EXPECT_EQ(w.zone->GetChildren().size(), 3u);
    EXPECT_FALSE(w.zone->IsDispelled());
    w.Move({5, 6});
    EXPECT_EQ(ChildCells(*w.zone), Around(5, 6));
}

} // namespace
