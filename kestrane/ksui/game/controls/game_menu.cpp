/*
 * Builds the menu window from two constant tables, places it against the game window and turns
 * clicks into commands. The constructor makes one button per kMenuButtonRows row, and the row's
 * index is also its index in m_buttons for creating, loading and finding it. A click passes from
 * OnCommand to RunCommand, which toggles a switch or acts through m_host. m_closing goes up before
 * the window is destroyed and is never cleared.
 */
#include "kestrane/ksui/game/controls/game_menu.h"

#include "mirovane/mvdata/game_dirs.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/core/machine.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptinfoservice/web_links.h"

const std::array<SMenuButtonRow, 10> kMenuButtonRows = {{
    {kMenuConcede, "MENU_CONCEDE", 10},
    {kMenuOfferDraw, "MENU_OFFERDRAW", 22},
    {kMenuMinimize, "MENU_MINIMIZE", 35},
    {kMenuSound, "MENU_SWITCH", 48},
    {kMenuAnimation, "MENU_SWITCH", 61},
    {kMenuZooms, "MENU_SWITCH", 74},
    {kMenuFanfare, "MENU_SWITCH", 87},
    {kMenuHelp, "MENU_HELP", 103},
    {kMenuAbout, "MENU_ABOUT", 116},
    {kMenuClose, "MENU_CLOSEMENU", 128},
}};

// Each id here also needs a row in kMenuButtonRows, since buttons are made only from that table.
const std::array<SMenuSwitchRow, 4> kMenuSwitchRows = {{
    {kMenuSound, "Sound", false},
    {kMenuAnimation, "Animation", false},
    {kMenuZooms, "Zooms", true},
    {kMenuFanfare, "Fanfare", true},
}};

namespace {

constexpr CSize kMenuTemplate{121, 149};
constexpr int kButtonLeft = 9;
constexpr CSize kButtonSize{101, 12};

const SMenuSwitchRow* SwitchRowOf(int id) {
    for (const SMenuSwitchRow& row : kMenuSwitchRows)
        if (row.id == id)
            return &row;
    return nullptr;
}

// A screen is larger only when it is wider and taller: a wide screen of the game's height has no room for
// the framed window below the corner.
bool LargerInBoth(CSize screen, CSize minimum) {
    return screen.cx > minimum.cx && screen.cy > minimum.cy;
}

plat::Window* TopLevelOf(plat::Window* window) {
    while (window && window->GetParent())
        window = window->GetParent();
    return window;
}

} // namespace

// Integer division cuts each edge, not the size: a button at 10 units spans pixels 16 to 35 and
// the next, at 22, spans 35 to 55, so heights differ by one but the two still meet. The whole 121
// x 149 template gives 181 x 242.
CRect DialogUnitsToPixels(const CRect& units) {
    return CRect(units.left * 6 / 4, units.top * 13 / 8, units.right * 6 / 4, units.bottom * 13 / 8);
}

// On false, topLeft is left untouched. With a parent ending at (800, 600), a 181 x 242 menu and a
// 3 x 3 frame, the corner is (616, 355).
bool MenuCornerPlacement(CSize screen, const CRect& parentRect, CSize menuSize, CSize frame,
                         CPoint* topLeft) {
    if (!LargerInBoth(screen, MinimumScreenSize()))
        return false;
    *topLeft =
        CPoint(parentRect.right - (menuSize.cx + frame.cx), parentRect.bottom - (menuSize.cy + frame.cy));
    return true;
}

CMenuDialog::CMenuDialog(IMenuDialog* host, plat::Window* parent) : m_host(host), m_parent(parent) {
    // Every slot must be filled before CreateMenu, because CreateControls and OnInitDialog
    // dereference them without a check.
    for (size_t i = 0; i < kMenuButtonRows.size(); ++i) {
        const SMenuSwitchRow* row = SwitchRowOf(kMenuButtonRows[i].id);
        if (row)
            m_buttons[i] = std::make_unique<CRegCheckButton>(row->option, row->byDefault);
        else
            m_buttons[i] = std::make_unique<CBitmapButton>();
    }
    CreateMenu(parent);
}

CMenuDialog::~CMenuDialog() {
    m_closing = true;
    DestroyWindow();
}

bool CMenuDialog::CreateMenu(plat::Window* parent) {
    const std::string picture = FindUIImagePath("game\\MenuDlg", "jpg");
    if (picture.empty())
        return false;
    const CRect units(0, 0, kMenuTemplate.cx, kMenuTemplate.cy);
    if (!parent || !parent->IsCreated() ||
        !Create(picture, DialogUnitsToPixels(units).Size(), parent, false, CPoint(0, 0)))
        return false;
    const CSize screen = plat::GetScreenSize();
    const CSize size = GetWindowRect().Size();
    // The menu is a window of its own: placed in screen coordinates, against the game window's rectangle.
    CPoint corner((screen.cx - size.cx) / 2, (screen.cy - size.cy) / 2);
    // A false result needs no branch: corner then keeps the centred position computed above.
    MenuCornerPlacement(screen, parent->GetWindowRect(), size, kDialogFrame, &corner);
    MoveWindow(CRect(corner, size), false);
    ShowWindow(plat::SW_SHOW);
    return true;
}

void CMenuDialog::CreateControls() {
    for (size_t i = 0; i < kMenuButtonRows.size(); ++i) {
        const SMenuButtonRow& row = kMenuButtonRows[i];
        const CRect rect = DialogUnitsToPixels(
            CRect(kButtonLeft, row.top, kButtonLeft + kButtonSize.cx, row.top + kButtonSize.cy));
        m_buttons[i]->Create(this, rect, row.id, plat::WS_CHILD | plat::WS_VISIBLE, row.picture);
    }
}

bool CMenuDialog::OnInitDialog() {
    CBmpBackgroundDlg::OnInitDialog();
    for (size_t i = 0; i < kMenuButtonRows.size(); ++i)
        m_buttons[i]->LoadBitmaps(kMenuButtonRows[i].picture, false);
    return true;
}

CBitmapButton* CMenuDialog::Button(int id) {
    for (size_t i = 0; i < kMenuButtonRows.size(); ++i)
        if (kMenuButtonRows[i].id == id)
            return m_buttons[i].get();
    return nullptr;
}

CRegCheckButton* CMenuDialog::Switch(int id) {
    // The cast holds because the constructor made a CRegCheckButton for exactly those rows whose
    // id SwitchRowOf finds.
    return SwitchRowOf(id) ? static_cast<CRegCheckButton*>(Button(id)) : nullptr;
}

bool CMenuDialog::RunCommand(int id) {
    if (CRegCheckButton* option = Switch(id)) {
        option->Toggle();
        return true;
    }
    switch (id) {
    case kMenuConcede:
        m_host->MenuConcede();
        return true;
    case kMenuOfferDraw:
        m_host->MenuOfferDraw();
        return true;
    case kMenuMinimize:
        // m_parent may itself be a child, so the outermost ancestor is minimized; the menu is
        // closed even if there is none.
        if (plat::Window* top = TopLevelOf(m_parent); top && top->IsCreated())
            top->ShowWindow(plat::SW_MINIMIZE);
        m_host->CloseMenu();
        return true;
    case kMenuHelp:
        PT::OpenWebLinkOrTell("HelpGamePlay", 2, kNoBrowserText);
        m_host->CloseMenu();
        return true;
    case kMenuAbout:
        m_host->ShowPonderDialog();
        return true;
    case kMenuClose:
        m_host->CloseMenu();
        return true;
    default:
        return false;
    }
}

bool CMenuDialog::OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) {
    // The high word carries the notification code, the low word the control id. Anything
    // RunCommand does not know goes on to the base class.
    if (plat::HIWORD(wParam) == plat::BN_CLICKED && RunCommand(plat::LOWORD(wParam)))
        return true;
    return CBmpBackgroundDlg::OnCommand(wParam, lParam);
}

void CMenuDialog::CloseOnce() {
    if (m_closing)
        return;
    // Raised before DestroyWindow so that a nested call returns at the check above.
    m_closing = true;
    DestroyWindow();
}

void CMenuDialog::OnDestroy() {
    ++m_destroyed;
    CBmpBackgroundDlg::OnDestroy();
}
