/*
 * Lets the player pick one of six mana kinds in a dialog that zooms open from a point and zooms
 * shut again. Each click writes the choice straight through the caller's pointer, so confirming
 * only closes the dialog. The buttons are created hidden, shown once the zoom has ended and hidden
 * again before the closing zoom. The row table ties button ids, pictures and positions to kinds 1
 * to 6, and the kind bits are converted to and from those indices.
 */
#include "kestrane/ksui/game/controls/mana_dialog.h"

#include "kestrane/ksui/game/controls/game_menu.h"
#include "orbhold/selements/mana.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/const/layout_rects.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptinfoservice/web_links.h"

namespace {

constexpr CSize kManaTemplate{170, 90};
constexpr CSize kManaButton{70, 14};
constexpr int kManaDialogImage = 207;
constexpr int kManaTypeImage = 206;

struct SManaButtonRow {
    int id;
    const char* picture;
    CPoint at; // dialog units
};
// Order matters: rows 0 to 5 are kinds 1 to 6, with ids in an unbroken run, while rows 6 and 7 are
// fetched by position as help and OK.
constexpr std::array<SManaButtonRow, 8> kManaRows = {{
    {171, "MANA_ORDER", {10, 10}},
    {172, "MANA_STRIFE", {90, 10}},
    {173, "MANA_CLARITY", {10, 30}},
    {174, "MANA_MYSTERY", {90, 30}},
    {175, "MANA_WILL", {10, 50}},
    {176, "MANA_WORLD", {90, 50}},
    {kManaHelp, "MANA_HELP", {10, 70}},
    {kManaOk, "MANA_OK", {90, 70}},
}};

CRect ButtonRect(const SManaButtonRow& row) {
    return DialogUnitsToPixels(CRect(row.at, kManaButton));
}

// Inverse of ManaTypeToBit by search. Gives 0 for a value that is not exactly one kind's bit, such
// as no mana or a combination.
int IndexOfBit(int mana) {
    for (int index = 1; index <= 6; ++index)
        if (ManaTypeToBit(index) == mana)
            return index;
    return 0;
}

} // namespace

// The mana pointer is kept and written through later, so its target must outlive the dialog. Null
// is accepted, and then clicks select nothing.
CManaDialog::CManaDialog(CPoint origin, int overlay, int* mana, ISpellHelp* host, plat::Window* parent)
    : CZoomDialog(DialogUnitsToPixels(CRect(CPoint(0, 0), kManaTemplate)).Size(), parent), m_host(host),
      m_origin(origin), m_overlay(overlay), m_mana(mana) {}

CManaDialog::~CManaDialog() {
    DestroyWindow();
}

// Slot 0 of the array is not used, so an index outside 1 to 6 gives null and callers can pass 0
// for "none".
CBmpCheckButton* CManaDialog::KindButton(int index) {
    return index >= 1 && index <= 6 ? &m_kinds[static_cast<size_t>(index)] : nullptr;
}

void CManaDialog::CreateControls() {
    // Hidden until the dialog has zoomed open.
    for (int index = 1; index <= 6; ++index) {
        const SManaButtonRow& row = kManaRows[static_cast<size_t>(index - 1)];
        m_kinds[static_cast<size_t>(index)].Create(this, ButtonRect(row), row.id, plat::WS_CHILD,
                                                   row.picture);
    }
    m_help.Create(this, ButtonRect(kManaRows[6]), kManaHelp, plat::WS_CHILD, kManaRows[6].picture);
    m_ok.Create(this, ButtonRect(kManaRows[7]), kManaOk, plat::WS_CHILD, kManaRows[7].picture);
}

bool CManaDialog::OnInitDialog() {
    CZoomDialog::OnInitDialog();
    CDIB* picture = PictureSlot().get();
    if (const CDIB* face = GetUIImage(kManaDialogImage))
        picture->CopyFrom(face, CSize(0, 0), 16);
    if (m_overlay == 0)
        if (const CDIB* type = GetUIImage(kManaTypeImage))
            type->Blit(picture, GetManaDlgOrigin(), CPoint(0, 0), CSize(0, 0), 0x04000000);
    for (int index = 1; index <= 6; ++index)
        m_kinds[static_cast<size_t>(index)].LoadBitmaps(kManaRows[static_cast<size_t>(index - 1)].picture,
                                                        false);
    m_help.LoadBitmaps(kManaRows[6].picture, false);
    m_ok.LoadBitmaps(kManaRows[7].picture, false);
    // Shows the caller's current value as checked. A value that matches no single kind is
    // overwritten with kNoMana here, before any click.
    SelectKind(m_mana ? IndexOfBit(*m_mana) : 0);
    FitToPicture();
    ZoomFrom(m_origin);
    return true;
}

void CManaDialog::SelectKind(int index) {
    if (!m_mana)
        return;
    // The old button is found from the stored value, so it must be released before that value
    // changes. Going from kind 1 to kind 3 unchecks 1, checks 3 and stores the bit of 3; clicking
    // the same kind again leaves it checked.
    if (CBmpCheckButton* down = KindButton(IndexOfBit(*m_mana)))
        down->SetCheck(false);
    if (CBmpCheckButton* up = KindButton(index))
        up->SetCheck(true);
    *m_mana = index >= 1 && index <= 6 ? ManaTypeToBit(index) : kNoMana;
}

void CManaDialog::ShowButtons(bool show) {
    const int cmd = show ? plat::SW_SHOW : plat::SW_HIDE;
    for (int index = 1; index <= 6; ++index)
        m_kinds[static_cast<size_t>(index)].ShowWindow(cmd);
    m_help.ShowWindow(cmd);
    m_ok.ShowWindow(cmd);
}

void CManaDialog::OnZoomedIn() {
    ShowButtons(true);
    // Waited for urgently: answer what is chosen so far.
    if (m_host && m_host->WaitStateAtLeast(2))
        Confirm();
}

void CManaDialog::Confirm() {
    // A second confirm, for instance a click after the automatic one, stops here, so the closing
    // zoom starts and is counted once.
    if (MarkClosing())
        return;
    ++m_zoomOuts;
    ShowButtons(false);
    StartZoomOut();
}

bool CManaDialog::OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) {
    const int id = plat::LOWORD(wParam);
    if (plat::HIWORD(wParam) == plat::BN_CLICKED) {
        if (id >= kManaFirstButton && id < kManaFirstButton + 6) {
            // Turns the id into a kind: with a first id of 171, button 173 gives 173 - 171 + 1 =
            // 3.
            SelectKind(id - kManaFirstButton + 1);
            return true;
        }
        if (id == kManaOk) {
            Confirm();
            return true;
        }
        // Help leaves the dialog open and the choice untouched.
        if (id == kManaHelp) {
            PT::OpenWebLinkOrTell("HelpChooseMana", 2, kNoBrowserText);
            return true;
        }
    }
    return CZoomDialog::OnCommand(wParam, lParam);
}
