/*
 * Keeps one sprite queue, one repaint queue and one list of square and group pairs, shared by
 * every caller through function-local statics. Queuing never looks at the draw flags, so cells
 * queued outside a guard stay until something flushes. A flush passes each cell through a small
 * visitor to the installed drawer. The guards clear a flag when built; the one that cleared it
 * raises it again and flushes. Repaints have to be flushed before sprites, because a drawer may
 * queue sprites while it repaints.
 */
#include "kestrane/ksui/game/graphics/draw_queues.h"

#include <memory>

#include "kestrane/entities/group.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvdata/log_sentries.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/wording.h"

namespace {

IBoardDrawer* g_drawer = nullptr;

std::unique_ptr<CBoardTotem>& SpriteQueuePtr_() {
    static std::unique_ptr<CBoardTotem> queue = std::make_unique<CBoardTotem>();
    return queue;
}

std::unique_ptr<CBoardTotem>& RepaintQueuePtr_() {
    static std::unique_ptr<CBoardTotem> queue = std::make_unique<CBoardTotem>();
    return queue;
}

std::vector<std::pair<CSquare*, CGroup*>>& Anchors_() {
    static std::vector<std::pair<CSquare*, CGroup*>> anchors;
    return anchors;
}

struct SRepaintNeighbour {
    CPoint offset;
    uint32_t bit;
};
// Each bit stands for the neighbour at that offset: when (4,4) is repainted while (5,4) is queued,
// 0x200000 is dropped.
constexpr SRepaintNeighbour kRepaintNeighbours[] = {
    {{1, 0}, 0x200000},
    {{0, 1}, 0x400000},
    {{1, 1}, 0x800000},
};

// For (5,5) these give (4,5) through (7,7). The order here has no effect on drawing, since
// InsertSorted orders the cells.
constexpr CPoint kOverlapOffsets[] = {{-1, 0}, {0, -1}, {0, 0}, {0, 1}, {1, 0},
                                      {1, 1},  {1, 2},  {2, 1}, {2, 2}};

class SDrawSprite_ : public MV::IVisitor {
public:
    void Visit(CPoint cell) override {
        if (g_drawer)
            g_drawer->RedrawSpritesAt(cell);
    }
};

class SRepaint_ : public MV::IVisitor {
public:
    void Visit(CPoint cell) override {
        if (g_drawer)
            g_drawer->RepaintSquareAt(cell, RepaintMaskOf(cell));
    }
};

} // namespace

void SetBoardDrawer(IBoardDrawer* drawer) {
    g_drawer = drawer;
}

IBoardDrawer* GetBoardDrawer() {
    return g_drawer;
}

CBoardTotem& SpriteQueue() {
    return *SpriteQueuePtr_();
}

CBoardTotem& RepaintQueue() {
    return *RepaintQueuePtr_();
}

void QueueSpritesAround(CPoint cell) {
    for (CPoint offset : kOverlapOffsets) {
        const CPoint p = cell + offset;
        if (IsBoardSquareCell(p.x, p.y))
            SpriteQueue().InsertSorted(p);
    }
}

bool QueueSpritesAroundOnTop(CPoint cell, bool holdsGroup) {
    QueueSpritesAround(cell);
    if (holdsGroup) {
        // Append refuses a cell that is already a member, so without the Remove the cell would
        // keep its sorted place and not be drawn last.
        SpriteQueue().Remove(cell);
        SpriteQueue().Append(cell);
    }
    return holdsGroup;
}

int FlushSprites() {
    // An appended cell alone (the selected square's sprite) is drawn too, not left for a later flush.
    if (SpriteQueue().IsEmpty() && !SpriteQueue().HasAppended())
        return 0;
    SDrawSprite_ visitor;
    // Drain also takes sprites queued during the visits, so the queue is empty when this returns.
    return SpriteQueue().Drain(visitor);
}

// False when the cell is already waiting or lies off the grid.
bool QueueSquareRepaint(CPoint cell) {
    return RepaintQueue().InsertSorted(cell);
}

int FlushRepaints() {
    if (RepaintQueue().IsEmpty())
        return 0;
    SRepaint_ visitor;
    // The snapshot empties the queue before the first visit. Cells queued by the drawer therefore
    // wait for the next flush, and RepaintMaskOf sees just those.
    return RepaintQueue().VisitSnapshot(visitor);
}

// Starts from every neighbour bit and clears those whose square will be repainted later anyway.
// With (5,4) queued, (4,4) gets 0x00D00000.
uint32_t RepaintMaskOf(CPoint cell) {
    uint32_t mask = kRepaintNeighbourBits;
    for (const SRepaintNeighbour& n : kRepaintNeighbours)
        if (RepaintQueue().Contains(cell + n.offset))
            mask &= ~n.bit;
    if (IsBorderSquare(cell))
        mask |= kRepaintBorderBit;
    return mask;
}

SSpriteDrawSentry::SSpriteDrawSentry() : m_outermost(GetSpriteDrawFlag()) {
    if (m_outermost)
        SetSpriteDrawFlag(false);
}

SSpriteDrawSentry::~SSpriteDrawSentry() {
    if (m_outermost) {
        // The flag goes up before the flush, so drawing runs with sprites enabled.
        SetSpriteDrawFlag(true);
        FlushSprites();
    }
}

// The sentry is built before the animate flag is read because m_sentry is declared first; keep
// that member order.
SDrawLock::SDrawLock() : m_sentry(new SSpriteDrawSentry), m_cleared(GetAnimateFlag()) {
    if (m_cleared)
        SetAnimateFlag(false);
}

SDrawLock::~SDrawLock() {
    if (m_cleared) {
        SetAnimateFlag(true);
        // Runs while the sentry still lives, so sprites queued by these repaints are held until it
        // is deleted.
        FlushRepaints();
    }
    delete m_sentry; // may flush the sprites the repaints queued
}

void AnchorGroup(CSquare* square, CGroup* group) {
    Anchors_().emplace_back(square, group);
}

// Removes the first matching pair only, so a group anchored twice needs two calls; an absent pair
// is ignored.
void UnanchorGroup(CSquare* square, CGroup* group) {
    auto& anchors = Anchors_();
    for (auto it = anchors.begin(); it != anchors.end(); ++it)
        if (it->first == square && it->second == group) {
            anchors.erase(it);
            return;
        }
}

std::vector<CGroup*> GroupsAnchoredAt(const CSquare* square) {
    std::vector<CGroup*> groups;
    for (const auto& [s, g] : Anchors_())
        if (s == square)
            groups.push_back(g);
    return groups;
}

size_t AnchoredCount() {
    return Anchors_().size();
}

size_t ReportStillAnchored() {
    auto& anchors = Anchors_();
    const size_t count = anchors.size();
    if (count == 0)
        return 0;
    for (const auto& [square, group] : anchors)
        Log(kLogFailure) << "  " << TargetText(square) << ": " << TargetText(group) << std::endl;
    {
        auto squawk = MakeSquawkSentry(kLogFailure, plat::MB_OK);
        squawk << "GLITCH: ";
        WriteCountedNoun(squawk.Stream(), static_cast<int>(count), "sprite");
        squawk << " still anchored!";
    }
    anchors.clear();
    return count;
}

void ResetDrawQueues() {
    // Fresh objects rather than Clear, because a queue walked by VisitAll stays disabled for good.
    // References obtained earlier from SpriteQueue or RepaintQueue dangle after this.
    SpriteQueuePtr_() = std::make_unique<CBoardTotem>();
    RepaintQueuePtr_() = std::make_unique<CBoardTotem>();
    Anchors_().clear();
}
