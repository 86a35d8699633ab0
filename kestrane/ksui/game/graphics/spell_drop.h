// What a card dragged over the game screen would be cast on: a square, a group or a minion of the board,
// the whirlpool or the world at their corners, or a minion (or its group) in the open side pane's tiles.
// A structure card takes the keep from any square of its footprint, and the structure whose pane is open
// from that pane. Points are the game window's pixels.
#pragma once

#include "platform/core/geometry.h"

class CCreatureBar;
class CSpell;
class CSpellTarget;
class CSquare;
class YDCreature;

// What the drop search needs of the game window.
class ISpellDropHost {
public:
    virtual ~ISpellDropHost() = default;
    // A popup pane is open over the screen: drops go to its tiles only.
    virtual bool PopupPaneOpen() = 0;
    // The bar whose tiles take drops (the board pane while one is open, else the group bar); null for none.
    virtual CCreatureBar* GetActiveBar() = 0;
    virtual CSquare* SquareAtPixel(CPoint windowPoint) = 0;
    virtual CSpellTarget* GetWhirlpool() = 0;
    virtual CSpellTarget* GetWorldTarget() = 0;
    // The square of the structure whose pane is open over the board when the point lies in that pane; null
    // otherwise.
    virtual CSquare* StructurePaneSquareAt(CPoint) { return nullptr; }
};

// The living minion whose tile in the active bar holds the point; null for none.
YDCreature* MinionInPaneAt(ISpellDropHost& host, CPoint windowPoint);
// That minion, or its group when the spell takes groups (target kinds 4 and 8); null for none.
CSpellTarget* TargetInPaneAt(ISpellDropHost& host, CPoint windowPoint, const CSpell* spell);
CSpellTarget* SpellTargetAtPoint(ISpellDropHost& host, CPoint windowPoint, const CSpell* spell);
// Binds the spell to the object it is dropped on (its minion, group or square); a special target binds
// nothing.
void BindDropTarget(CSpell* spell, CSpellTarget* target);
