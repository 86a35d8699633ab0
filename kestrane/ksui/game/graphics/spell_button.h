// A card of the local hand as the game screen shows it: the spell's subscriber paints the card's pictures
// and keeps its button, a rectangle of the screen picture that the player drags onto the board or a pane to
// cast the spell as a potent. Pressing a cast card takes the cast back. The button never judges a target
// itself: the target under the mouse and the cursor come from the casting services, the verdict from the
// target's own cast test.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kestrane/spells/_base/spell_target.h"
#include "orbhold/sui/const/card_layout.h"
#include "platform/core/geometry.h"

class CDIB;
class CSpell;
class CSpellButton;
class CSpellCost;
class CSpellSubscriber;

// Where the parts of a card go on its button.
inline constexpr CPoint kCardCostPoint = kCardCostPosIndented;
inline constexpr CRect kCardPictureRect(32, 23, 103, 147);
inline constexpr CRect kCardNameRect = kSpellButtonTextRect;

// Cursors of a drag: a target the local player may not act on, and no change.
inline constexpr int kCursorMayNotAct = 436;

// What a card button needs of the window that shows it (the game screen, a dialog).
class ISpellButtonHost {
public:
    virtual ~ISpellButtonHost() = default;
    virtual bool CanLocalAct() = 0;
    // The object a card dropped at the window point would be cast on; null for none.
    virtual CSpellTarget* SpellTargetAt(CPoint windowPoint, CSpell* spell) = 0;
    // Whether the left mouse button is down now (the logical left one).
    virtual bool IsLeftButtonDown() = 0;
    virtual void SetDragCursor(int cursorId) = 0;
    // An empty text hides the tooltip.
    virtual void ShowTooltip(const std::string& text, CPoint windowPoint) = 0;
    virtual void ShowSpellPopup(CSpell* spell) = 0;
    // After a successful drop: true keeps the button as it is; a host that gives the card back elsewhere
    // answers false and the button must not be used any more.
    virtual bool AcceptsSpell(CSpell* spell) = 0;
    // The button's look changed, or it went: the host redraws that part of its picture.
    virtual void DrawCardButton(CSpellButton* button) = 0;
    virtual void CardButtonGone(const CRect& rect) = 0;
    // Paints what was invalidated at once.
    virtual void UpdateWindowNow() = 0;
};

// Why a target refuses the card, for the drag's tip where the target's own test gives no text: by the
// verdict.
std::string RefusalReason(const CSpell* spell, ECastVerdict verdict);

class CSpellButton {
public:
    CSpellButton(ISpellButtonHost* host, CSpell* spell, const CDIB* face, const CDIB* plain,
                 const CDIB* published, CPoint position);
    // The drag ends with the button.
    ~CSpellButton();
    CSpellButton(const CSpellButton&) = delete;
    CSpellButton& operator=(const CSpellButton&) = delete;

    // The one button being dragged; null when no drag runs.
    static CSpellButton* GetDragged();

    CSpell* GetSpell() const { return m_spell; }
    CRect GetRect() const;
    CPoint GetPosition() const { return m_position; }
    void MoveTo(CPoint position) { m_position = position; }
    CSpellTarget* GetCurrentTarget() const { return m_target; }
    const SCastVerdict& GetVerdict() const { return m_verdict; }
    // Face, then the published or the plain picture, into the target picture at the button's place (the
    // name is the host's: text needs its fonts).
    void Draw(CDIB* target) const;

    // The mouse, in the host's window pixels. Each answers whether the host's own handling goes on.
    bool OnLeftDown(CPoint point);
    bool OnDragMove(CPoint point);
    bool OnLeftUp(CPoint point);
    void OnLoseFocus();
    void OnDoubleClick();

    // The cursor for the target under the point; 0 when nothing changed.
    int UpdateDragTarget(CPoint point);
    void SetDragging(bool on);
    void ResetDragStatus();
    void ShowDragTooltip(CPoint point);
    // Casts the spell on the current target when its verdict allows it.
    bool Drop();

private:
    ISpellButtonHost* m_host;
    CSpell* m_spell;
    CSpellTarget* m_target = nullptr;
    SCastVerdict m_verdict;
    const CDIB* m_face;
    const CDIB* m_plain;
    const CDIB* m_published;
    CPoint m_position;
};

// Told when a subscriber it made goes, so that it never names a deleted one.
class ISubscriberOwner {
public:
    virtual ~ISubscriberOwner() = default;
    virtual void ForgetSubscriber(BSubscriber* subscriber) = 0;
};

// Draws a cost onto a card face from a point (the card library's painter; it needs the screen's fonts).
using CardCostPainter = CPoint (*)(const CSpellCost& cost, CDIB* picture, CPoint position, CSize step);

class CSpellSubscriber : public BSubscriber {
public:
    // The card picture belongs to the art cache (null: the card shows its face only).
    CSpellSubscriber(CSpell* spell, const CDIB* cardPicture, CardCostPainter costPainter,
                     ISubscriberOwner* owner);
    ~CSpellSubscriber() override;

    CSpell* GetSpell() const { return m_spell; }
    ISpellButtonHost* GetHost() const { return m_host; }
    CSpellButton* GetButton() const { return m_button.get(); }
    CPoint GetPosition() const { return m_position; }
    const CDIB* GetCardFace() const { return m_face.get(); }
    const CDIB* GetPublishedPicture() const { return m_published.get(); }
    const CDIB* GetCardPicture() const { return m_picture; }

    // Sets the host, then updates with the point, or the stored position when none is given.
    void ShowIn(ISpellButtonHost* host, unsigned flags, int variant, std::optional<CPoint> point = {});
    // Flags bit 0 repaints an existing button. The point (-1, -1) keeps the stored position; the first update
    // with a host makes the button there, later ones never move it.
    void Update(unsigned flags, int variant, CPoint point);
    // Face: a 16-bit copy of interface image 2 with the spell's current cost.
    void RenderCost();
    void RedrawButton();
    // The owner goes (the screen closes): the button goes without drawing, nothing is told any more.
    void Orphan();

    // --- BSubscriber ---
    void Refresh(int code) override;
    void ReleaseWindow() override;

private:
    CSpell* m_spell;
    CardCostPainter m_costPainter;
    ISubscriberOwner* m_owner;
    ISpellButtonHost* m_host = nullptr;
    std::unique_ptr<CDIB> m_face;
    const CDIB* m_picture;
    std::unique_ptr<CDIB> m_published;
    std::unique_ptr<CSpellButton> m_button;
    CPoint m_position{0, 0};
};
