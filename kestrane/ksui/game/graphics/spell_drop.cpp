/*
 * Turns a window point and the dragged card's target kind into the object the card would be cast
 * on, and binds a spell to such an object. SpellTargetAtPoint asks the layers from front to back:
 * popup or bar pane, structure pane, the board's corners, then the square under the point. The
 * first layer that holds the point decides even when its answer is null, so the order of the tests
 * is part of the result. Nothing is kept between calls.
 */
#include "kestrane/ksui/game/graphics/spell_drop.h"

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/graphics/creature_bar.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/spells/_base/spell.h"

namespace {

// The target kinds a card names (a bit set).
constexpr int kMinionKinds = 3;
constexpr int kGroupKinds = 12;
constexpr int kStructureKind = 64;

// A point in the pane that hits no living minion must give null, not the board square behind it,
// so the whole pane counts here.
bool InSidePaneArea(CCreatureBar* bar, CPoint point) {
    return bar && bar->IsOpen() && bar->GetPaneRect()->PtInRect(point);
}

} // namespace

YDCreature* MinionInPaneAt(ISpellDropHost& host, CPoint windowPoint) {
    CCreatureBar* bar = host.GetActiveBar();
    if (!bar)
        return nullptr;
    YDCreature* minion = bar->MinionAt(windowPoint);
    return minion && minion->IsAlive() ? minion : nullptr;
}

CSpellTarget* TargetInPaneAt(ISpellDropHost& host, CPoint windowPoint, const CSpell* spell) {
    YDCreature* minion = MinionInPaneAt(host, windowPoint);
    if (!minion || !spell)
        return nullptr;
    // One shared bit is enough: a mixed kind such as 5 (1 + 4) gives the group here, while over a
    // board square it matches no case and gives null.
    if (spell->GetTargetType() & kGroupKinds)
        return minion->GetGroup();
    return minion;
}

CSpellTarget* SpellTargetAtPoint(ISpellDropHost& host, CPoint windowPoint, const CSpell* spell) {
    if (!spell)
        return nullptr;
    if (host.PopupPaneOpen() || InSidePaneArea(host.GetActiveBar(), windowPoint))
        return TargetInPaneAt(host, windowPoint, spell);
    const int kind = spell->GetTargetType();
    // The structure's pane stands for its square; the squares it covers take nothing.
    if (CSquare* shown = host.StructurePaneSquareAt(windowPoint))
        return kind == kStructureKind ? shown : nullptr;
    if (!GetVisibleBoardRect().PtInRect(windowPoint))
        return nullptr;
    // The corners answer before the kind is looked at, so a card of any kind gets them.
    if (IsWhirlpoolAtWindowPoint(windowPoint))
        return host.GetWhirlpool();
    if (IsGlobeAtWindowPoint(windowPoint))
        return host.GetWorldTarget();
    CSquare* square = host.SquareAtPixel(windowPoint);
    if (!square)
        return nullptr;
    // A keep's towers are the keep's.
    if (kind == kStructureKind)
        if (CSquare* keep = square->GetFootprintKeepSquare())
            return keep;
    if (kind >= 1 && kind <= kMinionKinds) {
        CGroup* group = square->GetGroup();
        if (!group)
            return nullptr;
        // The two arms of the choice below have different pointer types, so one is cast to the
        // common base.
        YDCreature* only = group->GetSize() == 1 ? group->GetMinionAt(0) : nullptr;
        return only ? static_cast<CSpellTarget*>(only) : group;
    }
    if (kind == 4 || kind == 8 || kind == kGroupKinds)
        return square->GetGroup();
    // A structure card gets this far only when the square has no keep to stand for it.
    if (kind == 16 || kind == 32 || kind == kStructureKind)
        return square;
    return nullptr;
}

void BindDropTarget(CSpell* spell, CSpellTarget* target) {
    if (!spell || !target)
        return;
    if (auto* minion = dynamic_cast<YDCreature*>(target))
        spell->SetCreature(minion);
    else if (auto* group = dynamic_cast<CGroup*>(target))
        spell->SetGroup(group);
    else if (auto* square = dynamic_cast<CSquare*>(target))
        spell->SetSquare(square);
}
