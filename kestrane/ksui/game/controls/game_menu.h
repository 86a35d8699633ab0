// The game menu: a small picture with ten buttons, opened from the screen's menu button. It does nothing to
// the game itself: every command goes back to the screen through IMenuDialog, and the four switches store
// the player's options at once.
#pragma once

#include <array>
#include <memory>

#include "kestrane/spells/_interface/kernel_faces.h"
#include "mirovane/mvcontrols/bitmap_buttons.h"
#include "mirovane/mvdialogs/bmp_background.h"

// Control ids of the menu.
inline constexpr int kMenuConcede = 181;
inline constexpr int kMenuOfferDraw = 185;
inline constexpr int kMenuMinimize = 184;
inline constexpr int kMenuSound = 186;
inline constexpr int kMenuAnimation = 179;
inline constexpr int kMenuZooms = 187;
inline constexpr int kMenuFanfare = 182;
inline constexpr int kMenuHelp = 183;
inline constexpr int kMenuAbout = 178;
inline constexpr int kMenuClose = 180;
// The box of the game's help buttons (the menu's, the mana choice's) when no browser starts.
inline constexpr const char* kNoBrowserText =
    "Unable to launch your web browser. Please check your browser's configuration.";

struct SMenuButtonRow {
    int id;
    const char* picture;
    int top; // dialog units
};
// In the order the buttons load their pictures.
extern const std::array<SMenuButtonRow, 10> kMenuButtonRows;

struct SMenuSwitchRow {
    int id;
    const char* option;
    bool byDefault;
};
extern const std::array<SMenuSwitchRow, 4> kMenuSwitchRows;

// Dialog units of the game's dialogs in pixels (the base units of the dialogs' font: 6 x 13).
CRect DialogUnitsToPixels(const CRect& units);

// Where the menu's top-left corner goes, in the coordinates of parentRect: flush with the parent's
// bottom-right corner inside the dialog frame when the screen is larger than the game's minimum screen
// (compared height first); false otherwise (the menu is centred on the screen).
bool MenuCornerPlacement(CSize screen, const CRect& parentRect, CSize menuSize, CSize frame, CPoint* topLeft);

// The frame margin kept between the menu and the parent's corner.
inline constexpr CSize kDialogFrame{3, 3};

class CMenuDialog : public CBmpBackgroundDlg {
public:
    // Creates the menu at once as a child of parent; IsMenuShown tells whether that worked.
    CMenuDialog(IMenuDialog* host, plat::Window* parent);
    ~CMenuDialog() override;
    CMenuDialog(const CMenuDialog&) = delete;
    CMenuDialog& operator=(const CMenuDialog&) = delete;

    // False when the background picture is missing or the window cannot be made.
    bool CreateMenu(plat::Window* parent);
    bool IsMenuShown() const { return IsCreated() && !m_closing; }
    // Destroys the window once; later calls do nothing.
    void CloseOnce();
    bool IsClosing() const { return m_closing; }
    int WindowsDestroyed() const { return m_destroyed; }
    // What a click on the control does.
    bool RunCommand(int id);
    CRegCheckButton* Switch(int id);
    CBitmapButton* Button(int id);

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
    void OnDestroy() override;

private:
    IMenuDialog* m_host;
    plat::Window* m_parent;
    bool m_closing = false;
    int m_destroyed = 0;
    std::array<std::unique_ptr<CBitmapButton>, 10> m_buttons;
};
