// A minion shown as a tile of a group or creature bar: the minion's subscriber owns the 98 x 81 tile picture,
// paints it with the tile painters, places it in the bar's window and passes clicks on to the bar.
#pragma once

#include <memory>
#include <optional>

#include "kestrane/spells/_base/spell_target.h"
#include "platform/core/geometry.h"

class CDIB;
class CPlayer;
class CMinionSubscriber;
class ISubscriberOwner;
class YDCreature;

// The bar that shows a minion's tile.
class IMinionSubscriber {
public:
    virtual ~IMinionSubscriber() = default;
    virtual CPlayer* GetLocalPlayer() = 0;
    virtual void OnMinionClicked(YDCreature* minion) = 0;
    virtual void OnMinionRemoved(YDCreature* minion) = 0;
    // The tile's picture changed or moved: the bar's window draws it; a tile that went leaves its rectangle.
    virtual void DrawTile(CMinionSubscriber* tile) = 0;
    virtual void TileGone(const CRect& rect) = 0;
};

class CMinionSubscriber : public BSubscriber {
public:
    // kind: the bar's board-pane flag (a board bar's tiles are mirrored).
    CMinionSubscriber(YDCreature* minion, int kind, ISubscriberOwner* owner);
    ~CMinionSubscriber() override;

    YDCreature* GetMinion() const { return m_minion; }
    IMinionSubscriber* GetHost() const { return m_host; }
    int GetKind() const { return m_kind; }
    bool IsSelected() const { return m_selected; }
    int GetVariant() const { return m_variant; }
    CPoint GetPosition() const { return m_position; }
    bool HasButton() const { return m_button; }
    // The tile's rectangle in the bar's window; empty before it was placed.
    CRect GetTileRect() const;
    const CDIB* GetTile() const { return m_tile.get(); }
    int GetRenderCount() const { return m_renders; }

    void ShowIn(IMinionSubscriber* host, bool selected, unsigned flags, int variant,
                std::optional<CPoint> point = {});
    // Flags bit 0 repaints the tile, bit 1 places it even where it stands; (-1, -1) is the stored position.
    void Update(unsigned flags, int variant, CPoint point);
    void Render(int variant);
    void Place(unsigned flags, CPoint point);
    void ForgetTile();
    void OnClick();
    // The middle button: the next style of marking hidden minions, shown on this tile at once.
    void OnMiddleClick();
    // The right button: the minion's step sound, the step chosen by the keys held (TileFacing).
    void OnRightClick(unsigned keyFlags);
    void Orphan();

    // --- BSubscriber ---
    void Refresh(int code) override;
    void ReleaseWindow() override;

private:
    bool LogsRescribe() const;

    YDCreature* m_minion;
    ISubscriberOwner* m_owner;
    IMinionSubscriber* m_host = nullptr;
    std::unique_ptr<CDIB> m_tile;
    bool m_button = false;
    CPoint m_position{-1, -1};
    int m_kind;
    bool m_selected = false;
    int m_variant = 1;
    int m_renders = 0;
};
