// The mana dialog: which kind of mana a spell takes. Six mana buttons and OK on a picture that zooms open
// from the point of the request; at most one button is down, and the caller's mana variable always holds
// the bit of the one that is. When the opponent already waits urgently it answers at once.
#pragma once

#include <array>
#include <memory>

#include "kestrane/spells/_interface/kernel_faces.h"
#include "mirovane/mvcontrols/bitmap_buttons.h"
#include "mirovane/mvdialogs/zoom_dialog.h"

inline constexpr int kManaFirstButton = 171; // 171-176: the kinds by index 1-6
inline constexpr int kManaOk = 177;
inline constexpr int kManaHelp = 263;

class CManaDialog : public CZoomDialog {
public:
    // overlay 0 draws the type picture over the dialog's; mana holds the kind chosen so far (in and out).
    CManaDialog(CPoint origin, int overlay, int* mana, ISpellHelp* host, plat::Window* parent);
    ~CManaDialog() override;
    CManaDialog(const CManaDialog&) = delete;
    CManaDialog& operator=(const CManaDialog&) = delete;

    // Index 1-6 presses that kind's button and releases the one down before; 0 selects nothing.
    void SelectKind(int index);
    void ShowButtons(bool show);
    // OK: the buttons hide and the dialog zooms shut and ends, once.
    void Confirm();
    CBmpCheckButton* KindButton(int index);
    CBitmapButton* OkButton() { return &m_ok; }
    int ZoomOuts() const { return m_zoomOuts; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
    void OnZoomedIn() override;
    void OnOK() override { Confirm(); }
    void OnCancel() override {}

private:
    ISpellHelp* m_host;
    CPoint m_origin;
    int m_overlay;
    int* m_mana;
    std::array<CBmpCheckButton, 7> m_kinds; // indexes 1-6 used
    CBitmapButton m_help;
    CBitmapButton m_ok;
    int m_zoomOuts = 0;
};
