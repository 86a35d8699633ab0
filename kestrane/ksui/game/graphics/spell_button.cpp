/*
 * Turns mouse events on a hand card into a cast, and keeps the pictures that the card is drawn
 * from. A press publishes the spell and marks its button as the one dragged, moves judge the
 * target under the mouse, and the release casts on the target judged last or unpublishes the
 * spell. CSpellSubscriber owns the face, the cast picture and the button, which holds plain
 * pointers to those pictures, so they must outlive it. Drag state is shared through one file-level
 * pointer that each way of ending a drag has to clear.
 */
#include "kestrane/ksui/game/graphics/spell_button.h"

#include <algorithm>

#include "kestrane/facades/spellcursor_ui.h"
#include "kestrane/ksui/game/graphics/spell_drop.h"
#include "kestrane/services/potents.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_trace.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/sui/common/art_paths.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// Not owned. At most one button is dragged at a time, and the destructor clears this pointer so
// that it never outlives its button.
CSpellButton* g_dragged = nullptr;

std::string Described(const CSpell* spell) {
    return DescribeSpell(spell, nullptr);
}

} // namespace

// Only the wrong-kind answer looks at the spell, and a null spell is described there as target
// type 0.
std::string RefusalReason(const CSpell* spell, ECastVerdict verdict) {
    switch (verdict) {
    case ECastVerdict::WrongKind:
        return "the card is cast on a " + GetTargetTypeName(spell ? spell->GetTargetType() : 0);
    case ECastVerdict::Requirement:
        return "the card's own condition";
    case ECastVerdict::SameCard:
        return "the same card already there";
    case ECastVerdict::Refused:
        return "a spell on the target";
    case ECastVerdict::Concealed:
        return "the minion is hidden from the card";
    case ECastVerdict::CannotPay:
        return "not enough mana";
    default:
        return "the target";
    }
}

// --- the button ---

CSpellButton::CSpellButton(ISpellButtonHost* host, CSpell* spell, const CDIB* face, const CDIB* plain,
                           const CDIB* published, CPoint position)
    : m_host(host), m_spell(spell), m_face(face), m_plain(plain), m_published(published),
      m_position(position) {
    // Starts as a refusal, so the button holds no permission to cast before a target has been
    // judged.
    m_verdict.code = ECastVerdict::WrongKind;
}

CSpellButton::~CSpellButton() {
    if (g_dragged == this)
        g_dragged = nullptr;
}

CSpellButton* CSpellButton::GetDragged() {
    return g_dragged;
}

CRect CSpellButton::GetRect() const {
    return CRect(m_position, m_face ? m_face->GetSize() : CSize(0, 0));
}

void CSpellButton::Draw(CDIB* target) const {
    if (!target || !m_face)
        return;
    BlitDIBOpaque(m_face, target, m_position, CPoint(0, 0), m_face->GetSize());
    const bool published = m_spell && m_spell->IsPublished();
    const CDIB* picture = published ? m_published : m_plain;
    if (picture && !picture->IsEmpty()) {
        // Cuts the picture to the card's picture area, 103 - 32 = 71 wide and 147 - 23 = 124 high,
        // so larger art cannot spill over the frame.
        const CSize room(std::min(picture->Width(), kCardPictureRect.Width()),
                         std::min(picture->Height(), kCardPictureRect.Height()));
        // Without its art a cast card shows the cast mark alone, keyed over its face.
        if (published && (!m_plain || m_plain->IsEmpty()))
            BlitDIBTransparent(picture, target, m_position + kCardPictureRect.TopLeft(), CPoint(0, 0), room);
        else
            BlitDIBOpaque(picture, target, m_position + kCardPictureRect.TopLeft(), CPoint(0, 0), room);
    }
}

bool CSpellButton::OnLeftDown(CPoint point) {
    if (!m_host->CanLocalAct())
        return true;
    Log(kLogInfo) << Described(m_spell) << ": left down" << std::endl;
    // Comes before the mouse button check, so a press that starts no drag still takes the cast
    // back.
    if (m_spell->IsPublished())
        sp_UncastPotent(m_spell);
    if (!m_host->IsLeftButtonDown()) {
        Log(kLogFailure) << "CSB::LBDn_: left button isn't down!" << std::endl;
        return false;
    }
    SetDragging(true);
    // Nothing is under the card yet, so it is judged against no target, and only the code is taken
    // over, not the text.
    m_verdict.code = JudgeCast(m_spell, nullptr).code;
    m_host->SetDragCursor(SpellCursorFor(m_spell, nullptr, m_verdict.code));
    ShowDragTooltip(point);
    return true;
}

bool CSpellButton::OnDragMove(CPoint point) {
    if (g_dragged != this)
        return true;
    const int cursor = UpdateDragTarget(point);
    // Zero means that the target is unchanged or the spell cannot be judged. The cursor and tip
    // then stay as they are, and the button check below is not reached.
    if (cursor == 0)
        return true;
    if (m_host->CanLocalAct() && !m_host->IsLeftButtonDown()) {
        Log(kLogFailure) << "CSB::LBDr_: left button isn't down!" << std::endl;
        Log(kLogInfo) << Described(m_spell) << ": drag cancelled!" << std::endl;
        SetDragging(false);
        return false;
    }
    m_host->SetDragCursor(cursor);
    ShowDragTooltip(point);
    return true;
}

int CSpellButton::UpdateDragTarget(CPoint point) {
    if (!m_spell || !m_spell->GetController())
        return 0;
    // Returns before m_target and the verdict are touched, so both still describe the last target
    // judged. OnLeftUp asks for the right to act again before it casts.
    if (!m_host->CanLocalAct())
        return kCursorMayNotAct;
    CSpellTarget* target = m_host->SpellTargetAt(point, m_spell);
    // m_target starts out null, so moving over empty space right after a press also counts as no
    // change.
    if (target == m_target)
        return 0;
    m_target = target;
    m_verdict = JudgeCast(m_spell, target);
    const int cursor = SpellCursorFor(m_spell, target, m_verdict.code);
    // Every refusal over a target says why, also where the test gives no text of its own.
    if (target && !m_verdict.Allowed() && m_verdict.text.empty())
        m_verdict.text = RefusalReason(m_spell, m_verdict.code);
    Log(kLogTrace) << "(" << point.x << ", " << point.y << "): " << TargetText(target) << ": {" << cursor
                   << ", " << static_cast<int>(m_verdict.code) << "}" << std::endl;
    return cursor;
}

void CSpellButton::ShowDragTooltip(CPoint point) {
    m_host->ShowTooltip(m_verdict.text.empty() ? std::string() : "Blocked by: " + m_verdict.text, point);
}

// Leaves m_target alone; code that ends a drag clears it separately.
void CSpellButton::ResetDragStatus() {
    m_verdict.code = ECastVerdict::WrongKind;
    m_verdict.text.clear();
    ShowDragTooltip(CPoint(0, 0));
}

// Keeps the published flag in step with the drag: the card shows its cast picture while dragged,
// and ending the drag here unpublishes the spell. A successful cast must therefore not end its
// drag through this method. The spell must not be null.
void CSpellButton::SetDragging(bool on) {
    if (on)
        g_dragged = this;
    else if (g_dragged == this)
        g_dragged = nullptr;
    m_spell->SetPublished(on);
    if (!on) {
        m_target = nullptr;
        ResetDragStatus();
    }
}

bool CSpellButton::Drop() {
    if (!KS_CHECK(m_spell != nullptr))
        return false;
    // Relies on the verdict stored by the last target change; the target is not judged again here.
    if (!m_target || !m_verdict.Allowed())
        return false;
    // The order names its target through the spell.
    BindDropTarget(m_spell, m_target);
    // A failed cast looks the same to OnLeftUp as a refused target: the spell is unpublished and
    // the card stays in the hand.
    return sp_CastPotent(m_spell, m_target);
}

bool CSpellButton::OnLeftUp(CPoint) {
    const bool dragging = g_dragged == this;
    if (!m_host->CanLocalAct()) {
        // The orders closed during the drag: the card goes back unpublished and nothing is cast.
        if (dragging)
            SetDragging(false);
        return true;
    }
    Log(kLogInfo) << Described(m_spell) << ": left up" << std::endl;
    if (dragging) {
        if (Drop()) {
            // The drag is over; the spell stays published (cast).
            g_dragged = nullptr;
            m_target = nullptr;
            // Must run before AcceptsSpell, after which this object may no longer exist.
            ResetDragStatus();
            // A host that gives the card back elsewhere has deleted this button by now.
            return m_host->AcceptsSpell(m_spell);
        }
        SetDragging(false);
    }
    ResetDragStatus();
    return true;
}

void CSpellButton::OnLoseFocus() {
    if (g_dragged != this)
        return;
    Log(kLogInfo) << Described(m_spell) << ": lost focus!" << std::endl;
    SetDragging(false);
}

void CSpellButton::OnDoubleClick() {
    // The braces in the log enclose whatever is logged while the popup call runs.
    Log(kLogInfo) << "{ // " << Described(m_spell) << ": left double-click" << std::endl;
    m_host->ShowSpellPopup(m_spell);
    Log(kLogInfo) << "} // " << Described(m_spell) << ": left double-click" << std::endl;
}

// --- the subscriber ---

CSpellSubscriber::CSpellSubscriber(CSpell* spell, const CDIB* cardPicture, CardCostPainter costPainter,
                                   ISubscriberOwner* owner)
    : m_spell(spell), m_costPainter(costPainter), m_owner(owner), m_face(std::make_unique<CDIB>()),
      m_picture(cardPicture), m_published(std::make_unique<CDIB>()) {
    RenderCost();
    const CDIB* mark = GetUIImage(51);
    if (m_picture && !m_picture->IsEmpty()) {
        // The mark goes onto a copy, since the card picture belongs to the art cache. This picture
        // is built once; later cost changes repaint only the face.
        m_published->CopyFrom(m_picture, m_picture->GetSize(), 16);
        BlitDIBTransparent(mark, m_published.get(), CPoint(0, 0), CPoint(0, 0), CSize(0, 0));
    } else if (mark && !mark->IsEmpty()) {
        // Without its art a cast card still shows that it is cast.
        m_published->CopyFrom(mark, mark->GetSize(), 16);
    }
}

CSpellSubscriber::~CSpellSubscriber() {
    // The button goes first, while the host can still be told which area to redraw. After Orphan
    // both pointers are null and neither is told.
    ReleaseWindow();
    if (m_owner)
        m_owner->ForgetSubscriber(this);
}

void CSpellSubscriber::ShowIn(ISpellButtonHost* host, unsigned flags, int variant,
                              std::optional<CPoint> point) {
    m_host = host;
    Update(flags, variant, point.value_or(m_position));
}

void CSpellSubscriber::Update(unsigned flags, int, CPoint point) {
    if (!m_host)
        return;
    // (-1, -1) is a marker, not a place. Without a host the method has already returned, so a
    // point given then is not stored.
    if (point != CPoint(-1, -1))
        m_position = point;
    // The first call makes and draws the button whatever the flags say. Afterwards Update(0, 0,
    // CPoint(10, 10)) changes only the stored position, and the button stays where it was made.
    if (!m_button) {
        m_button = std::make_unique<CSpellButton>(m_host, m_spell, m_face.get(), m_picture, m_published.get(),
                                                  m_position);
        m_host->DrawCardButton(m_button.get());
        return;
    }
    if (flags & 1) {
        RenderCost();
        m_host->DrawCardButton(m_button.get());
    }
}

void CSpellSubscriber::RenderCost() {
    const CDIB* blank = GetUIImage(2);
    if (!blank || blank->IsEmpty())
        return;
    // Starting from the blank face wipes the old cost before the new one is painted. The same CDIB
    // is refilled, so the button's pointer to it stays valid. If the blank is not available, the
    // face keeps its former content.
    m_face->CopyFrom(blank, blank->GetSize(), 16);
    if (m_spell && m_costPainter)
        m_costPainter(m_spell->GetCurrentCost(), m_face.get(), kCardCostPoint, CSize(0, 0));
}

void CSpellSubscriber::RedrawButton() {
    if (m_host && m_button)
        m_host->DrawCardButton(m_button.get());
}

// Draws the button from the pictures as they stand, whatever the code; a changed cost needs Update
// with flag bit 0.
void CSpellSubscriber::Refresh(int) {
    RedrawButton();
}

void CSpellSubscriber::ReleaseWindow() {
    if (!m_button)
        return;
    // Read before the button is destroyed, because the host needs the area afterwards. Destroying
    // the button also ends a drag that it was in.
    const CRect rect = m_button->GetRect();
    m_button.reset();
    if (m_host)
        m_host->CardButtonGone(rect);
}

void CSpellSubscriber::Orphan() {
    // Dropping the owner here keeps the destructor from calling back into a screen that is
    // closing.
    m_owner = nullptr;
    m_host = nullptr;
    m_button.reset();
}
