// The deck dialogs: the house selection of the automatic deck builder (twelve house pictures to click, the
// chosen house's portrait and description, the deck's name) and the list of cards that must leave a deck
// before it can be played or edited.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "mirovane/mvcontrols/bitmap_buttons.h"
#include "mirovane/mvcontrols/chat_controls.h"
#include "mirovane/mvdialogs/bmp_background.h"

class CCollEdict;
class CDIB;

inline constexpr int kHouseNameField = 731;
inline constexpr int kRemoveCardsList = 721;
inline constexpr int kRemoveChoose = 722;
inline constexpr int kRemoveHelp = 723;
inline constexpr int kRemoveEdit = 724;
inline constexpr int kRemovePlay = 725;
// The characters a deck name refuses.
inline constexpr const char* kDeckNameRefused = "/\\:?*";

class CDeckSelectHouseDlg : public CBmpBackgroundDlg {
public:
    static constexpr CRect kOkRect{585, 530, 760, 559};
    static constexpr CRect kCancelRect{585, 565, 760, 594};
    static constexpr CRect kNameRect{586, 488, 757, 525};
    static constexpr CPoint kPortraitPos{43, 464};
    static constexpr CRect kDescriptionRect{140, 470, 565, 590};

    CDeckSelectHouseDlg(int house, std::string deckName, plat::Window* parent);
    ~CDeckSelectHouseDlg() override;

    int GetSelectedHouse() const { return m_house; }
    const std::string& GetDeckName() const { return m_deckName; }
    CMaskedEdit& NameField() { return m_name; }
    // Greys the house out for the rest of the run.
    static void DisableHouse(int house);
    // A left button press at the point (dialog pixels).
    virtual void OnClickAt(CPoint point);
    void DrawForeground(plat::DC& dc) override;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnLButtonDown(uint32_t flags, CPoint pt) override;

private:
    int m_house;
    std::string m_deckName;
    CMaskedEdit m_name;
};

class CDeckRemoveCardsDlg : public CBmpBackgroundDlg {
public:
    static constexpr CPoint kTextPicturePos{39, 282};

    // mode 1: the deck is to be edited ("Edit"); otherwise played ("Play").
    CDeckRemoveCardsDlg(const CCollEdict& edict, int mode, plat::Window* parent);
    ~CDeckRemoveCardsDlg() override;

    CChatDisplay& CardList() { return *m_list; }
    CBitmapButton& Button(int id);
    const CDIB* GetTextPicture() const { return m_textPicture; }
    void DrawForeground(plat::DC& dc) override;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    const CCollEdict& m_edict;
    int m_mode;
    std::unique_ptr<CChatDisplay> m_list;
    CDIB* m_textPicture = nullptr; // the image cache's
    CBitmapButton m_edit, m_play, m_choose, m_help;
};
