/*
 * Keeps one minion's tile picture and tells the bar when to draw it or to give up its rectangle.
 * ShowIn stores the host and passes through Update, which either shows the tile for the first time
 * or repaints and places it as the flags ask. The picture is painted before the host is told to
 * draw, because the host reads it from this object. The host is a plain pointer, so ReleaseWindow
 * or Orphan has to clear it before the bar goes away.
 */
#include "kestrane/ksui/game/graphics/minion_subscriber.h"

#include "kestrane/entities/minion.h"
#include "kestrane/ksui/game/graphics/minion_tile.h"
#include "kestrane/ksui/game/graphics/spell_button.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_base/game_context.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/outline.h"
#include "orbhold/sui/common/art_paths.h"
#include "pombrel/ptlog/logstream.h"

CMinionSubscriber::CMinionSubscriber(YDCreature* minion, int kind, ISubscriberOwner* owner)
    : m_minion(minion), m_owner(owner), m_tile(std::make_unique<CDIB>()), m_kind(kind) {
    m_tile->Create(MinionTileSize(), 16);
}

// The window is released while the minion pointer and the tile rectangle are still there for the
// host; the owner is told last. After Orphan both pointers are null and nobody is called.
CMinionSubscriber::~CMinionSubscriber() {
    ReleaseWindow();
    if (m_owner)
        m_owner->ForgetSubscriber(this);
}

CRect CMinionSubscriber::GetTileRect() const {
    return m_button ? CRect(m_position, MinionTileSize()) : CRect();
}

void CMinionSubscriber::ShowIn(IMinionSubscriber* host, bool selected, unsigned flags, int variant,
                               std::optional<CPoint> point) {
    // Host and selection are set before Update because Render reads both. Without a point the tile
    // keeps its stored position.
    m_host = host;
    m_selected = selected;
    Update(flags, variant, point.value_or(m_position));
}

void CMinionSubscriber::Update(unsigned flags, int variant, CPoint point) {
    if (point == CPoint(-1, -1))
        point = m_position;
    if (!m_host)
        return;
    // The first showing paints whatever the flags say. If no position is known yet, the picture is
    // painted but the tile stays unplaced and the host is not asked to draw; the next Update comes
    // through here again.
    if (!m_button) {
        Render(variant);
        m_position = point;
        m_button = point != CPoint(-1, -1);
        if (m_button)
            m_host->DrawTile(this);
        return;
    }
    if (flags & 1)
        Render(variant);
    Place(flags, point);
}

void CMinionSubscriber::Render(int variant) {
    m_variant = variant;
    ++m_renders;
    // The art of the minion's state, marked when the local player cannot see it.
    PaintMinionTile(m_minion, m_tile.get(), m_selected, m_kind != 0, variant,
                    m_host ? m_host->GetLocalPlayer() : nullptr);
}

void CMinionSubscriber::Place(unsigned flags, CPoint point) {
    if (!m_host || m_position == CPoint(-1, -1))
        return;
    // At the same position flags 0 do nothing, while bit 0 or bit 1 has the host draw the tile
    // again. A real move is drawn whatever the flags.
    if (point == m_position) {
        if (!(flags & 3))
            return;
    } else {
        if (LogsRescribe())
            Log(kLogDetail) << "minion tile: " << m_position << " to " << point
                            << ", redraw = " << ((flags & 1) ? 't' : 'f') << std::endl;
        // The old rectangle has to be given up before the position changes, since GetTileRect is
        // worked out from m_position.
        m_host->TileGone(GetTileRect());
        m_position = point;
    }
    m_host->DrawTile(this);
}

// Without a minion, or for one that is in no game, nothing is logged.
bool CMinionSubscriber::LogsRescribe() const {
    const CGameContext* game = m_minion ? m_minion->Game() : nullptr;
    return game && game->Traces().logRescribe;
}

void CMinionSubscriber::ForgetTile() {
    if (m_host)
        m_host->OnMinionRemoved(m_minion);
}

void CMinionSubscriber::OnClick() {
    if (m_host)
        m_host->OnMinionClicked(m_minion);
}

void CMinionSubscriber::OnMiddleClick() {
    NextOutlineEffect();
    // Bit 0 repaints in variant 1, which also becomes the stored variant for later refreshes.
    Update(1, 1, CPoint(-1, -1));
}

void CMinionSubscriber::OnRightClick(unsigned keyFlags) {
    // A step sounds as the blow of that outcome: the minion's spells may give their own.
    if (m_minion)
        m_minion->PlayAttackSound(TileFacing(keyFlags));
}

void CMinionSubscriber::Refresh(int code) {
    // The minion changed: repaint in place (code 2 keeps the picture, a spell's change repaints it).
    Update(code == 2 ? 3u : 1u, m_variant, CPoint(-1, -1));
}

void CMinionSubscriber::ReleaseWindow() {
    // The bar learns first, while it can still find the minion, then the tile leaves its window.
    ForgetTile();
    // Must come before m_button is cleared: GetTileRect answers an empty rectangle once the tile
    // has no button.
    if (m_button && m_host)
        m_host->TileGone(GetTileRect());
    // m_position is kept, so a later ShowIn without a point puts the tile back where it stood.
    m_button = false;
    m_host = nullptr;
}

// Lets go of owner and host without calling either, for when they can no longer be called; later
// clicks and updates then do nothing to a bar.
void CMinionSubscriber::Orphan() {
    m_owner = nullptr;
    m_host = nullptr;
    m_button = false;
}
