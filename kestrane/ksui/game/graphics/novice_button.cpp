/*
 * Turns presses and releases on a structure's pane into training orders, and keeps one picture per
 * novice in step with the order that novice holds. A press marks an idle novice or takes an order
 * back. The release looks up a target by window point, and the target calls back into the button,
 * which asks the structure for the training. The button then rereads the novice instead of
 * assuming success, so a refusal shows as a novice still without an order. Buttons hold plain
 * pointers to host, structure and novice, and must be cleared or rebuilt before those go away.
 */
#include "kestrane/ksui/game/graphics/novice_button.h"

#include <algorithm>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/keep.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "orbhold/sui/common/art_paths.h"
#include "pombrel/ptlog/logstream.h"

namespace {

constexpr int kFirstNoviceImage = 147;
constexpr int kNoviceKinds = 12;
// Taken off the point rather than added to the rectangles, so one table serves both kinds of pane.
constexpr int kTownTargetShift = 42;
// Digit n is this image plus n, so 1 to 9 use images 24 to 32.
constexpr int kBlackDigitImage = 23;

// The hit rectangles, in the order of the mana bits 1, 2, 4, 8, 16, 32 and swordsman, archer.
constexpr CRect kManaTargetRects[6] = {CRect(610, 570, 640, 599), CRect(571, 570, 601, 599),
                                       CRect(649, 570, 679, 599), CRect(688, 570, 718, 599),
                                       CRect(727, 570, 757, 599), CRect(766, 570, 796, 599)};
// The right and bottom edges are outside a rectangle, so x 682 to 684 between these two hits
// neither.
constexpr CRect kRecruitTargetRects[2] = {CRect(570, 534, 682, 559), CRect(685, 534, 797, 559)};

// The bit's position 0 to count - 1; -1 for anything but one of those bits.
int SingleBitIndex(int value, int count) {
    // With count 6, value 8 matches at i = 3; 0, 3 and 64 match no step and fall out to -1.
    for (int i = 0; i < count; ++i)
        if (value == 1 << i)
            return i;
    return -1;
}

// An id of 0 means no picture, so the 0 of NoviceImageId or of a missing order picture can be
// passed straight in.
const CDIB* Image(int id) {
    return id > 0 ? GetUIImage(id) : nullptr;
}

} // namespace

int NoviceImageId(int kind) {
    const int index = SingleBitIndex(kind, kNoviceKinds);
    return index < 0 ? 0 : kFirstNoviceImage + index;
}

// --- the training targets ---

void ManaTarget::Apply(CNoviceButton& button) const {
    // The target knows which kind of order it stands for, so HitAndAssign needs no test of its
    // type.
    button.AssignMana(GetValue());
}

void RecruitTarget::Apply(CNoviceButton& button) const {
    button.AssignRecruit(GetValue());
}

std::string ManaTarget::Refusal(const CRecruitFactory& factory) const {
    // The turn's limit is tested first, so it is the reason given even when the kind is also
    // foreign to the keep.
    const auto* keep = dynamic_cast<const CKeep*>(&factory);
    if (keep && keep->IsManaTrained())
        return "Blocked by: one novice a turn becomes mana";
    return "Blocked by: the Orbhold makes only the mana of its House";
}

std::string RecruitTarget::Refusal(const CRecruitFactory& factory) const {
    const CSquare* square = factory.GetSquare();
    const CGroup* group = square ? square->GetGroup() : nullptr;
    if (group && !group->HasRoom())
        return "Blocked by: the group here is full (" + std::to_string(kMaxGroupSize) + " minions)";
    return "Blocked by: a spell on the group here";
}

const std::array<ManaTarget, 6>& ManaTargets() {
    // Built on the first call and kept from then on, so the pointers ManaTargetOf and
    // FindTrainTarget hand out stay valid.
    static const std::array<ManaTarget, 6> targets{
        ManaTarget(&kManaTargetRects[0], 161, 1),  ManaTarget(&kManaTargetRects[1], 162, 2),
        ManaTarget(&kManaTargetRects[2], 163, 4),  ManaTarget(&kManaTargetRects[3], 164, 8),
        ManaTarget(&kManaTargetRects[4], 165, 16), ManaTarget(&kManaTargetRects[5], 166, 32)};
    return targets;
}

const std::array<RecruitTarget, 2>& RecruitTargets() {
    static const std::array<RecruitTarget, 2> targets{RecruitTarget(&kRecruitTargetRects[0], 159, 1),
                                                      RecruitTarget(&kRecruitTargetRects[1], 160, 2)};
    return targets;
}

const ManaTarget* ManaTargetOf(int manaBit) {
    // The 6 is the table's size, so the index cannot run past it: bit 8 gives entry 3 with picture
    // 164, and 64 gives null.
    const int index = SingleBitIndex(manaBit, 6);
    return index < 0 ? nullptr : &ManaTargets()[static_cast<size_t>(index)];
}

const RecruitTarget* RecruitTargetOf(int minionType) {
    return minionType == 1 || minionType == 2 ? &RecruitTargets()[static_cast<size_t>(minionType - 1)]
                                              : nullptr;
}

// A town click at (700, 580) is tested as (700, 538) and hits the archer; at a keep the same point
// is not shifted and hits the mana target of bit 8.
const TrainTarget* FindTrainTarget(CPoint point, int structureKind) {
    // A town's pane shows its targets lower down; a colony's pane is a town's (a colony moved to another
    // square leaves its square with the colony's kind).
    if (structureKind & kStructureAnyTown)
        point.y -= kTownTargetShift;
    for (const RecruitTarget& target : RecruitTargets())
        if (target.GetRect()->PtInRect(point))
            return &target;
    if (structureKind == kStructureKeep)
        for (const ManaTarget& target : ManaTargets())
            if (target.GetRect()->PtInRect(point))
                return &target;
    return nullptr;
}

// --- placing ---

NoviceSlotCursor::NoviceSlotCursor(CPoint origin) : m_origin(origin) {
    // The slot origin is the left end of the upper row, and the buttons start one row step below
    // it: (577, 459) against (577, 395) for an origin of (0, 0).
    m_current = origin + kNoviceSlotOrigin + CPoint(kNoviceRowStep.cx, kNoviceRowStep.cy);
}

void NoviceSlotCursor::Next() {
    // The test sees the count before this step, so the fourth call jumps to the upper row. That
    // happens once: further calls run on to the right, and Build does the limiting.
    if (m_count++ == 3)
        m_current = m_origin + kNoviceSlotOrigin;
    else
        m_current.x += kNoviceSlotStep.cx;
}

// --- the button ---

CNoviceButton::CNoviceButton(INoviceButtonHost* host, CRecruitFactory* factory, CNovice* novice)
    : m_host(host), m_factory(factory), m_novice(novice), m_kind(novice ? novice->GetNation() : 0),
      m_picture(std::make_unique<CDIB>()) {
    // The initialiser list runs before this check, which is why it tests the novice for null
    // itself.
    KS_CHECK(factory != nullptr && novice != nullptr);
    // Has to come before ShowOrders, which returns without drawing when the novice holds no order.
    ClearOverlay();
    ShowOrders();
}

// Defined here because the unique_ptr needs the complete CDIB to delete it, and the header only
// declares that class.
CNoviceButton::~CNoviceButton() = default;

CRect CNoviceButton::GetRect() const {
    return CRect(m_position, kNoviceSlotSize);
}

void CNoviceButton::ClearOverlay() {
    // A blit cannot be undone, so an overlay is removed by copying the novice picture afresh. A
    // kind without a picture leaves this one empty, which SetOverlay checks for.
    m_picture->Free();
    if (const CDIB* novice = Image(NoviceImageId(m_kind)))
        m_picture->CopyFrom(novice, CSize(0, 0), 16);
    m_mark = nullptr;
}

void CNoviceButton::SetOverlay(int orderPicture) {
    // This pointer is also the flag IsMarked reads. The loop draws it first so that the order
    // picture lies on top, and skips a null entry.
    m_mark = Image(kNoviceMarkImage);
    for (const CDIB* over : {m_mark, Image(orderPicture)})
        if (over && !m_picture->IsEmpty())
            BlitDIBTransparent(over, m_picture.get(), CPoint(0, 0), CPoint(0, 0), over->GetSize());
}

void CNoviceButton::SetManaOrder(int manaBit) {
    // Changes only the button's copy of the order; TrainMana_ is the way to change the
    // structure's.
    m_manaOrder = manaBit;
    const ManaTarget* target = ManaTargetOf(manaBit);
    if (manaBit != 0 && target)
        SetOverlay(target->GetPicture());
    else
        ClearOverlay();
}

void CNoviceButton::SetRecruitOrder(YDCreature* recruit) {
    m_recruitOrder = recruit;
    if (!recruit) {
        ClearOverlay();
        return;
    }
    const RecruitTarget* target = RecruitTargetOf(recruit->GetMinionType());
    SetOverlay(target ? target->GetPicture() : 0);
}

void CNoviceButton::AssignMana(int manaBit) {
    TrainMana_(1, manaBit);
}

void CNoviceButton::AssignRecruit(int minionType) {
    TrainRecruit_(1, minionType);
}

// The structure may refuse, and nothing is returned here: ShowOrders finds the outcome in the
// novice. The index is looked up for each order, so the button keeps none that could go stale.
void CNoviceButton::TrainRecruit_(int delta, int minionType) {
    if (m_factory && m_novice)
        m_factory->OrderTrainingAt(m_factory->IndexOfNovice(m_novice), m_kind, delta, minionType);
    ShowOrders();
}

void CNoviceButton::TrainMana_(int delta, int manaBit) {
    if (m_factory && m_novice)
        m_factory->OrderManaTrainingAt(m_factory->IndexOfNovice(m_novice), m_kind, delta, manaBit);
    ShowOrders();
}

void CNoviceButton::ShowOrders() {
    YDCreature* recruit = m_novice ? m_novice->GetRecruit() : nullptr;
    const int mana = m_novice ? m_novice->GetManaOrder() : 0;
    // Returning here also leaves a bare mark in place, so after a refused training HitAndAssign
    // has to clear it.
    if (recruit == m_recruitOrder && mana == m_manaOrder)
        return;
    // The overlay is drawn afresh for the order the structure now holds.
    m_manaOrder = 0;
    // With both fields emptied, a novice that lost its order passes both branches below and ends
    // up unassigned.
    m_recruitOrder = nullptr;
    ClearOverlay();
    if (recruit)
        SetRecruitOrder(recruit);
    else if (mana)
        SetManaOrder(mana);
}

void CNoviceButton::HitAndAssign(CPoint windowPoint) {
    const CSquare* square = m_factory ? m_factory->GetSquare() : nullptr;
    const int kind = square ? square->GetStructureKind() : kStructureNone;
    const TrainTarget* target = FindTrainTarget(windowPoint, kind);
    // When Apply returns, the button already shows what the novice holds, so IsAssigned tells
    // whether the structure took the training.
    if (target)
        target->Apply(*this);
    if (!IsAssigned()) {
        ClearOverlay();
        // Released over a target that would not take it: the player is told why.
        if (target && m_host && m_factory)
            m_host->ShowRefusal(target->Refusal(*m_factory), windowPoint);
    }
    if (m_host)
        m_host->DrawNoviceButton(this);
    NotifyFactory(false);
}

void CNoviceButton::Toggle() {
    // An idle novice is only marked; no order goes out until the release finds a target.
    if (!IsAssigned()) {
        SetOverlay(0);
        if (m_host)
            m_host->DrawNoviceButton(this);
        return;
    }
    if (m_recruitOrder)
        TrainRecruit_(-1, m_recruitOrder->GetMinionType());
    else
        TrainMana_(-1, m_manaOrder);
    if (m_host)
        m_host->DrawNoviceButton(this);
    NotifyFactory(true);
}

void CNoviceButton::NotifyFactory(bool afterWithdrawal) {
    if (!m_factory)
        return;
    const bool noneIdle = m_factory->CountFreeNovices() == 0;
    // With one novice, assigning leaves 0 free (false against true) and withdrawing leaves 1 (true
    // against false): both repaint. Assigning one of three leaves 2, false equals false, and
    // nothing is repainted.
    if (afterWithdrawal == noneIdle)
        return;
    if (m_host)
        m_host->RepaintStructureSquare(m_factory);
}

bool CNoviceButton::MayTrain_() const {
    // Only the local player's own structure takes its orders: the other's novices are shown, not trained.
    const CSquare* square = m_factory ? m_factory->GetSquare() : nullptr;
    IKSKernel* kernel = square ? square->Kernel() : nullptr;
    CPlayer* owner = m_factory ? m_factory->GetOwner() : nullptr;
    // A missing square, kernel or owner means no, while a missing host only drops the CanLocalAct
    // question.
    return (!m_host || m_host->CanLocalAct()) && kernel && owner && kernel->IsLocalPlayer(owner);
}

void CNoviceButton::OnLeftDown() {
    if (!MayTrain_()) {
        if (m_host)
            m_host->SetDragCursor(kCursorNoviceRefused);
        return;
    }
    if (m_host)
        m_host->SetDragCursor(kCursorNoviceMarked);
    // Set only for an allowed press, so the release after a refused one does nothing.
    m_pressed = true;
    Toggle();
}

void CNoviceButton::OnLeftUp(CPoint windowPoint) {
    const bool pressed = m_pressed;
    // Cleared before MayTrain_ is asked, so Pressed stops reporting this button even if the right
    // to act has lapsed meanwhile.
    m_pressed = false;
    if (!pressed || !MayTrain_())
        return;
    HitAndAssign(windowPoint);
}

void CNoviceButton::OnDoubleClick() {
    Log(kLogInfo) << "{ // CNB:: left double-click" << std::endl;
    // MayTrain_ is not asked, so help also opens for the other player's novices.
    if (m_host)
        m_host->ShowMinionHelpById(m_kind);
    Log(kLogInfo) << "} // CNB:: left double-click" << std::endl;
}

// --- the buttons of a pane ---

void CNoviceButtons::Build(INoviceButtonHost* host, CRecruitFactory* factory) {
    Clear();
    // Kept even when no novices are shown, so ShowsCurrentNovices can notice once the structure
    // begins to show them.
    m_factory = factory;
    if (!factory || !factory->ShowsNovices())
        return;
    NoviceSlotCursor cursor(factory->GetTileOffset());
    for (const auto& novice : factory->GetNovices()) {
        if (cursor.GetCount() >= kMaxNoviceButtons)
            break;
        auto button = std::make_unique<CNoviceButton>(host, factory, novice.get());
        button->MoveTo(cursor.GetCurrent());
        m_buttons.push_back(std::move(button));
        cursor.Next();
    }
    // The cursor already stands on the slot after the last button: one novice leaves it at x 631.
    // With eight, the empty rectangle from Clear remains and DrawInto draws neither slot nor
    // digit.
    if (cursor.GetCount() < kMaxNoviceButtons) {
        m_emptySlot = CRect(cursor.GetCurrent(), kNoviceSlotSize);
        m_until = factory->GetNoviceUntil(0);
    }
}

void CNoviceButtons::Clear() {
    // Destroys the buttons, so pointers from At, ButtonAt or Pressed must not be used afterwards.
    m_buttons.clear();
    m_factory = nullptr;
    m_emptySlot = CRect();
    m_until = 0;
}

bool CNoviceButtons::ShowsCurrentNovices() const {
    if (!m_factory || !m_factory->ShowsNovices())
        return m_buttons.empty();
    const auto& novices = m_factory->GetNovices();
    // Needs the same cap as Build; otherwise a ninth novice would make the pane look outdated
    // after each rebuild.
    if (m_buttons.size() != std::min(novices.size(), static_cast<size_t>(kMaxNoviceButtons)))
        return false;
    // Novices are compared by identity, so another one of the same kind counts as a change.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->GetNovice() != novices[i].get())
            return false;
    return true;
}

void CNoviceButtons::ShowOrders() {
    for (const auto& button : m_buttons)
        button->ShowOrders();
}

CNoviceButton* CNoviceButtons::ButtonAt(CPoint windowPoint) const {
    for (const auto& button : m_buttons)
        if (button->GetRect().PtInRect(windowPoint))
            return button.get();
    return nullptr;
}

CNoviceButton* CNoviceButtons::Pressed() const {
    // Found by its flag and not by the pointer, which is over a target by the time of the release.
    for (const auto& button : m_buttons)
        if (button->IsPressed())
            return button.get();
    return nullptr;
}

CNoviceButton* CNoviceButtons::FindNoviceButton(int kind, int manaOrder) const {
    // A manaOrder of 0 also matches a novice with a recruit order, since its mana order is 0 too.
    for (const auto& button : m_buttons)
        if (button->GetKind() == kind && button->GetManaOrder() == manaOrder)
            return button.get();
    return nullptr;
}

CNoviceButton* CNoviceButtons::FindFreeNoviceButton(int kind) const {
    for (const auto& button : m_buttons)
        if (!button->IsAssigned() && (kind == 0 || button->GetKind() == kind))
            return button.get();
    return nullptr;
}

int CNoviceButtons::CountIdleNovices() const {
    int idle = 0;
    for (const auto& button : m_buttons)
        idle += button->IsAssigned() ? 0 : 1;
    return idle;
}

void CNoviceButtons::DrawInto(CDIB* target, CPoint origin) const {
    if (!target)
        return;
    // Window points become pixels of the target: a button at (577, 459) with origin (566, 162)
    // lands at (11, 297).
    for (const auto& button : m_buttons)
        BlitDIBOpaque(button->GetPicture(), target, button->GetPosition() - origin, CPoint(0, 0),
                      kNoviceSlotSize);
    if (m_emptySlot.IsRectEmpty())
        return;
    const CPoint slot = m_emptySlot.TopLeft() - origin;
    BlitDIBOpaque(Image(kNoviceSlotImage), target, slot, CPoint(0, 0), kNoviceSlotSize);
    if (m_until >= 1 && m_until <= 9)
        if (const CDIB* digit = Image(kBlackDigitImage + m_until))
            BlitDIBTransparent(digit, target, slot + kNoviceSlotMarkPos, CPoint(0, 0), digit->GetSize());
}
