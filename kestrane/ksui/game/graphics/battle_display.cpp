#include "kestrane/ksui/game/graphics/battle_display.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/ksui/game/graphics/minion_tile.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/world/player.h"
#include "mirovane/mvgraphics/dib.h"
#include "pombrel/ptlog/logstream.h"

namespace {

constexpr int kTileBarRows = 64;

bool HoldsEdge(CGroup* group) {
    CPlayer* controller = group ? group->GetController() : nullptr;
    return controller && controller->HasEdge();
}

bool IsLocal(CGroup* group, int localIndex) {
    CPlayer* controller = group ? group->GetController() : nullptr;
    return controller && controller->GetIndex() == localIndex;
}

} // namespace

SBattleSides OrderBattleSides(CGroup* a, CGroup* b, int localIndex) {
    SBattleSides sides;
    if (IsLocal(b, localIndex)) {
        sides.local = b;
        sides.other = a;
    } else {
        sides.local = a;
        sides.other = b;
    }
    CSquare* squareA = a ? a->GetSquare() : nullptr;
    CSquare* squareB = b ? b->GetSquare() : nullptr;
    if (!squareA || !squareB) {
        sides.openAt = squareA ? squareA : squareB;
        return sides;
    }
    const int xa = SquarePixel(squareA->GetLocalViewPos()).x;
    const int xb = SquarePixel(squareB->GetLocalViewPos()).x;
    if (xa != xb)
        sides.openAt = xa > xb ? squareA : squareB;
    else if (HoldsEdge(b))
        sides.openAt = squareA;
    else
        sides.openAt = squareB;
    return sides;
}

CBattlePane::CBattlePane(ISideBar* host, CGroup* group)
    : CSideBar(host, RightGroupPaneRect()), m_group(group) {}

bool CBattlePane::BuildImage() {
    const CRect rect = *GetPaneRect();
    auto image = std::make_unique<CDIB>();
    if (!image->Create(rect.Size(), 16))
        return false;
    CDIB tile;
    tile.Create(MinionTileSize(), 16);
    const std::vector<YDCreature*> minions = GroupMinionVector(m_group);
    for (size_t i = 0; i < minions.size(); ++i) {
        YDCreature* minion = minions[i];
        DrawTileFrame(&tile, false);
        // Painting reads the hit points without settling them.
        const auto [full, now] = minion ? minion->PeekHitPointRange() : std::pair<int, int>(0, 0);
        DrawHitPointBar(&tile, 0, full > 0 ? kTileBarRows * std::clamp(now, 0, full) / full : 0);
        DrawLevelPips(minion, &tile, false);
        const CSize step(MinionTileSize().cx + 4, MinionTileSize().cy + 2);
        const CPoint at(4 + static_cast<int>(i % 2) * step.cx, 4 + static_cast<int>(i / 2) * step.cy);
        tile.Blit(image.get(), at, CPoint(0, 0), CSize(0, 0), 0x04000000);
    }
    SetImage(std::move(image));
    return true;
}

CBattleDisplay::~CBattleDisplay() {
    Close();
}

bool CBattleDisplay::Open(CGroup* a, CGroup* b, int localIndex) {
    if (m_pane)
        return false;
    m_sides = OrderBattleSides(a, b, localIndex);
    m_openPoint = m_sides.openAt ? SquarePixel(m_sides.openAt->GetLocalViewPos()) : OffBoardPoint();
    m_pane = std::make_unique<CBattlePane>(m_host, m_sides.other);
    Log(5) << "{ // CMD: open right bar: " << m_openPoint.x << "," << m_openPoint.y << std::endl;
    m_pane->Open(m_openPoint);
    Log(5) << "} // CMD: open right bar: done" << std::endl;
    ++m_shown;
    return true;
}

void CBattleDisplay::Close() {
    if (!m_pane)
        return;
    Log(5) << "{ // CMD: close right bar" << std::endl;
    if (m_pane->IsOpen())
        m_pane->Close();
    m_pane.reset();
    m_sides = {};
    m_timerRunning = false;
    Log(5) << "} // CMD: close right bar" << std::endl;
}

void CBattleDisplay::Repaint() {
    if (m_pane && m_pane->IsOpen())
        m_pane->BuildImage();
}
