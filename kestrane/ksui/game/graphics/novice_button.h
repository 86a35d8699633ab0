// The novices of a keep or town pane as the game screen shows them: one picture button per novice waiting in
// the structure. Pressing a button marks its novice; releasing over a training target of the pane (swordsman,
// archer, or at a keep one of the six mana kinds) trains it through the structure, which records the order
// for the turn. Pressing an assigned novice takes its order back. The buttons are rectangles of the screen
// picture; the structure keeps the game state, the button only mirrors it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

class CDIB;
class CNovice;
class CNoviceButton;
class CRecruitFactory;
class YDCreature;

inline constexpr int kNoviceButtonId = 1001;
// Cursors of a press: the novice is marked, or the local player may not act.
inline constexpr int kCursorNoviceMarked = 424;
inline constexpr int kCursorNoviceRefused = 436;
// Interface images: the mark over a marked novice, the empty slot, the first novice picture.
inline constexpr int kNoviceMarkImage = 51;
inline constexpr int kNoviceSlotImage = 146;
inline constexpr int kMaxNoviceButtons = 8;

// Image 147 for kind 1 up to 158 for kind 2048; 0 for anything but one of those twelve bits.
int NoviceImageId(int kind);

// A place of the training pane a marked novice can be released on.
class TrainTarget {
public:
    TrainTarget(const CRect* rect, int picture, int value)
        : m_rect(rect), m_picture(picture), m_value(value) {}
    virtual ~TrainTarget() = default;
    virtual void Apply(CNoviceButton& button) const = 0;
    // Why the structure refused this training (the tip's text).
    virtual std::string Refusal(const CRecruitFactory& factory) const = 0;
    const CRect* GetRect() const { return m_rect; }
    int GetPicture() const { return m_picture; }
    int GetValue() const { return m_value; }

private:
    const CRect* m_rect;
    int m_picture;
    int m_value;
};

// Trains into one mana kind (its value is the mana bit); only a keep offers these.
class ManaTarget final : public TrainTarget {
public:
    using TrainTarget::TrainTarget;
    void Apply(CNoviceButton& button) const override;
    std::string Refusal(const CRecruitFactory& factory) const override;
};

// Trains into a recruit (value 1 swordsman, 2 archer).
class RecruitTarget final : public TrainTarget {
public:
    using TrainTarget::TrainTarget;
    void Apply(CNoviceButton& button) const override;
    std::string Refusal(const CRecruitFactory& factory) const override;
};

// In the order of the mana bits 1 to 32, and swordsman then archer.
const std::array<ManaTarget, 6>& ManaTargets();
const std::array<RecruitTarget, 2>& RecruitTargets();
// Null for anything but one mana bit, or a minion type other than 1 and 2.
const ManaTarget* ManaTargetOf(int manaBit);
const RecruitTarget* RecruitTargetOf(int minionType);
// The target under a window point of a structure's pane: a town's or a colony's targets stand 42 pixels
// lower, and only a keep has mana targets. Null when none is hit.
const TrainTarget* FindTrainTarget(CPoint point, int structureKind);

// Places the buttons of a pane: four in the lower row, then four in the row above, 54 pixels apart.
class NoviceSlotCursor {
public:
    explicit NoviceSlotCursor(CPoint origin);
    void Next();
    CPoint GetCurrent() const { return m_current; }
    int GetCount() const { return m_count; }

private:
    CPoint m_origin;
    int m_count = 0;
    CPoint m_current;
};

// What a novice button needs of the window that shows it.
class INoviceButtonHost {
public:
    virtual ~INoviceButtonHost() = default;
    virtual bool CanLocalAct() = 0;
    virtual void SetDragCursor(int cursorId) = 0;
    // The button's picture changed: the host redraws it at once.
    virtual void DrawNoviceButton(CNoviceButton* button) = 0;
    // What the structure's square shows changed (a novice became free, or none is left).
    virtual void RepaintStructureSquare(CRecruitFactory* factory) = 0;
    virtual void ShowMinionHelpById(int id) = 0;
    // A training the structure refused: why, beside the pointer (window point).
    virtual void ShowRefusal(const std::string& /*text*/, CPoint /*windowPoint*/) {}
};

class CNoviceButton {
public:
    // The picture is a 16-bit copy of the novice picture of the novice's nation.
    CNoviceButton(INoviceButtonHost* host, CRecruitFactory* factory, CNovice* novice);
    ~CNoviceButton();
    CNoviceButton(const CNoviceButton&) = delete;
    CNoviceButton& operator=(const CNoviceButton&) = delete;

    CRecruitFactory* GetFactory() const { return m_factory; }
    CNovice* GetNovice() const { return m_novice; }
    int GetKind() const { return m_kind; }
    int GetManaOrder() const { return m_manaOrder; }
    YDCreature* GetRecruitOrder() const { return m_recruitOrder; }
    bool IsAssigned() const { return m_recruitOrder != nullptr || m_manaOrder != 0; }
    bool IsMarked() const { return m_mark != nullptr; }
    bool IsPressed() const { return m_pressed; }
    const CDIB* GetPicture() const { return m_picture.get(); }
    CPoint GetPosition() const { return m_position; }
    void MoveTo(CPoint position) { m_position = position; }
    CRect GetRect() const;

    void ClearOverlay();
    // The mark, then the order picture (interface image; 0 for none) over the novice.
    void SetOverlay(int orderPicture);
    void SetManaOrder(int manaBit);
    void SetRecruitOrder(YDCreature* recruit);
    void AssignMana(int manaBit);
    void AssignRecruit(int minionType);
    void HitAndAssign(CPoint windowPoint);
    void Toggle();
    // After a withdrawal the square changes when a novice became free; after an assignment when none is left.
    void NotifyFactory(bool afterWithdrawal);
    // Shows the order the novice holds now (the structure changed it).
    void ShowOrders();

    // The mouse, in the host's window pixels.
    void OnLeftDown();
    void OnLeftUp(CPoint windowPoint);
    void OnDoubleClick();

private:
    // The structure trains or untrains the novice; the button then shows what the novice holds.
    bool MayTrain_() const;
    void TrainRecruit_(int delta, int minionType);
    void TrainMana_(int delta, int manaBit);

    INoviceButtonHost* m_host;
    CRecruitFactory* m_factory;
    CNovice* m_novice;
    int m_kind;
    std::unique_ptr<CDIB> m_picture;
    const CDIB* m_mark = nullptr;
    YDCreature* m_recruitOrder = nullptr;
    int m_manaOrder = 0;
    CPoint m_position;
    bool m_pressed = false;
};

// The buttons of the open pane of one structure, in the order of its novices.
class CNoviceButtons {
public:
    // One button per novice when the pane shows them (the local player's structure, or outside the spell
    // phase), placed from the structure's tile offset.
    void Build(INoviceButtonHost* host, CRecruitFactory* factory);
    void Clear();
    // Whether the buttons still stand for the novices the structure shows now, in their order.
    bool ShowsCurrentNovices() const;
    void ShowOrders();
    CRecruitFactory* GetFactory() const { return m_factory; }
    size_t Size() const { return m_buttons.size(); }
    CNoviceButton* At(size_t index) const { return m_buttons[index].get(); }
    CNoviceButton* ButtonAt(CPoint windowPoint) const;
    // The button a press started on, until its release.
    CNoviceButton* Pressed() const;
    CNoviceButton* FindNoviceButton(int kind, int manaOrder) const;
    // kind 0: any kind.
    CNoviceButton* FindFreeNoviceButton(int kind) const;
    int CountIdleNovices() const;
    // The empty slot after the last button; empty when all eight are placed.
    CRect GetEmptySlot() const { return m_emptySlot; }
    // The buttons and the empty slot with the turns until the next novice, into a picture whose top left
    // is the window point origin.
    void DrawInto(CDIB* target, CPoint origin) const;

private:
    CRecruitFactory* m_factory = nullptr;
    std::vector<std::unique_ptr<CNoviceButton>> m_buttons;
    CRect m_emptySlot;
    int m_until = 0;
};
