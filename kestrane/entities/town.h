// CTown: the structure players fight over. A group standing on a town at the start of a turn takes it for
// its controller; the town then breeds a novice every second turn and makes the mana its owner chose. A
// town founded by a spell is a colony: the same class, marked by the colony helper on its square.
//
// CWhirlpool: the spell target that stands for discarding a card: a card dropped on it becomes the hand's
// discard choice.
#pragma once

#include <memory>
#include <string>

#include "kestrane/entities/recruit_factory.h"
#include "kestrane/spells/_base/spell_target.h"

class IWhirlpool;

class CTown : public CRecruitFactory {
public:
    static constexpr const char* kClassName = "CTown";
    static constexpr int kNovicePeriod = 2;

    CTown();
    // Pane art 0 and tile art 0 take the town's pictures; the owner is set asking for the mana kind.
    CTown(CSquare* square, CPlayer* owner, int paneArt, int tileArt);
    ~CTown() override;

    const char* ClassName() const override { return kClassName; }

    // The pane keeps the production it shows while it is open.
    bool Show() override;
    void Hide() override;
    void OnRecruitCommand(int delta) override;
    SPaneStrip GetPaneArt(int paneWidth) const override;
    CPoint GetBannerSource() const override;
    SPaneStrip GetPaneRect() const override;
    CPoint GetTileOffset() const override;
    void SetOwner(CPlayer* owner, bool ask) override;
    // The capture comes first; a town taken this turn skips the novice step.
    void OnTurn(int phase) override;
    int GetStructureKind() const override { return IsSpecial() ? kStructureColony : kStructureTown; }
    // The town's square carries the colony helper.
    bool IsSpecial() const override;
    void UpdateArt() override;

    // A group of another controller standing on the town takes it (not at the game's first commence).
    bool TryCapture(int phase);
    // The production of every kind as the pane shows it: each kind altered by event 76 on the spells of the
    // town's own square only.
    void ComputeManaDisplay(CSpellCost& out);
    // The pane shows the production (DrawManaDisplay); RedrawManaDisplay also clears what the pane showed
    // of it before and shows the change at once. Only while the pane is shown.
    void DrawManaDisplay(const CSpellCost& cost);
    void RedrawManaDisplay(const CSpellCost& cost);
    // What the open pane shows (null while it is closed).
    const CSpellCost* GetManaDisplay() const { return m_manaDisplay.get(); }

private:
    void Init_();

    std::unique_ptr<CSpellCost> m_manaDisplay;
};

class CWhirlpool : public CSpellTarget {
public:
    explicit CWhirlpool(IWhirlpool* host) : m_host(host) {}

    // The card becomes the hand's discard choice and keeps no target; it is never held here.
    bool AddSpell(CSpell* spell) override;
    bool IsWhirlpool() const override { return true; }
    // Allowed (1) when the players' spells allow the discard, else 2 with their reason.
    void TryCast(CSpell* spell, SCastVerdict* out) override;
    std::ostream& Print(std::ostream& os) const override;

private:
    IWhirlpool* m_host;
};
