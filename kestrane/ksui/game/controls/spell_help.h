// The spell help card: the card zoom filled from a live spell (its present cost, its own name, its
// quantity) rather than from the card data. Mode 0 is the modeless popup a double click opens; the board's
// card pop (mode 23) runs modally, zooms open from the spell's target and closes by itself unless the
// player may look at it. A left click anywhere on it, Enter or Escape asks the host to close it; a replay
// holds no card.
#pragma once

#include "kestrane/ksui/game/graphics/spell_help_text.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/sui/card/card_dialog.h"

inline constexpr int kSpellQuantityText = 714;

class CSpellHelp : public CCardDlg {
public:
    // Without mode bit 1 the window is made at once as a modeless child of parent; origin is the screen
    // point the card zooms from.
    CSpellHelp(CSpell* spell, int mode, ISpellHelp* host, CPoint origin, plat::Window* parent);
    ~CSpellHelp() override;
    CSpellHelp(const CSpellHelp&) = delete;
    CSpellHelp& operator=(const CSpellHelp&) = delete;

    // Once: a modeless popup destroys its window, a zooming card shrinks away, a modal one ends with OK.
    void Close();
    void ShowControls(bool show);
    void UpdateQuantityLine();
    bool ShowsBasics() const { return !SpellHelpWithoutBasics(m_mode); }
    bool ShowsDetails() const { return !SpellHelpWithoutDetails(m_mode); }
    bool IsModeless() const { return !SpellHelpIsModal(m_mode); }
    CSpell* GetSpell() const { return m_spell; }
    int GetMode() const { return m_mode; }
    plat::StaticText& QuantityText() { return m_quantity; }

    void ShowCard(int face, int textField) override;
    // A left click anywhere asks the host to close the card.
    void OnLButtonDown(uint32_t flags, CPoint pt) override;

protected:
    const CSpellCost& GetCardCost() const override;
    std::string GetNameText() const override;
    SBlitRect GetArtPlacement() const override;
    bool ShowsCredit() const override { return ShowsBasics() && ShowsDetails(); }
    bool ShowsCost() const override { return ShowsBasics() && ShowsDetails(); }
    bool ShowsKindLine() const override { return ShowsBasics(); }
    bool ShowsCardText() const override { return ShowsBasics(); }
    bool LoadCardPicture(int cardId) override;
    bool DrawCardArt(int cardId) override;
    void PlaceNameText(int variant) override;
    void PlaceKindText(int variant) override;
    void PlaceCardText(int variant) override;

    void CreateControls() override;
    bool OnInitDialog() override;
    void OnOK() override;
    // Escape closes the card as Enter does.
    void OnCancel() override { OnOK(); }
    void OnZoomedIn() override;
    void OnZoomOutUnasked() override { Close(); }

private:
    ISpellHelp* m_host;
    CPoint m_origin;
    CSpell* m_spell;
    int m_mode;
    plat::StaticText m_quantity;
    mutable CSpellCost m_cost;
};
