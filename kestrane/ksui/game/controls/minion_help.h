// The minion help popup: a minion's card picture with its name, nation, attacks, armour, hit points, level,
// card text and remaining turns over it (a plain recruit shows its house's description). Modeless, read
// once when it opens; a left click or Enter asks the host to close it.
#pragma once

#include <array>
#include <memory>

#include "kestrane/ksui/game/graphics/minion_help_model.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "mirovane/mvcontrols/timer_texts.h"
#include "mirovane/mvdialogs/zoom_dialog.h"

class CMinionHelp : public CPaintDialog {
public:
    // A minion on the board, or (house form) the sample recruit of a house; the window is made at once as a
    // child of parent.
    CMinionHelp(YDCreature* minion, IMinionHelp* host, plat::Window* parent);
    CMinionHelp(int house, IMinionHelp* host, plat::Window* parent);
    ~CMinionHelp() override;
    CMinionHelp(const CMinionHelp&) = delete;
    CMinionHelp& operator=(const CMinionHelp&) = delete;

    const SMinionHelpContent& Content() const { return m_content; }
    CColorText* Label(int id);
    const CDIB* GetPicture() const { return m_picture.get(); }

    void Draw(plat::DC& dc) override;
    // A left click anywhere asks the host to close the popup.
    void OnLButtonDown(uint32_t flags, CPoint pt) override;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override {}

private:
    void Create_(plat::Window* parent);
    void LoadPicture_();

    IMinionHelp* m_host;
    YDCreature* m_minion;
    int m_house;
    SMinionHelpContent m_content;
    std::unique_ptr<CDIB> m_picture;
    // By the label ids 191-199.
    std::array<CColorText, 9> m_labels;
};
