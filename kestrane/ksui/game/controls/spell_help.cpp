#include "kestrane/ksui/game/controls/spell_help.h"

#include "kestrane/spells/_base/spell.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "orbhold/sui/card/layout_windows.h"
#include "orbhold/sui/card/ui_fonts.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/const/card_layout.h"
#include "platform/core/debug.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/log_levels.h"

namespace {

constexpr int kQuantityFont = 20;
// Without basics the texts are light on black.
constexpr int kPlainTextColour = 137;
// How long a card without basics stays open by itself.
constexpr uint32_t kPlainCardMs = 1300;

} // namespace

CSpellHelp::CSpellHelp(CSpell* spell, int mode, ISpellHelp* host, CPoint origin, plat::Window* parent)
    : CCardDlg(spell ? spell->GetArtId() : 0, parent), m_host(host), m_origin(origin), m_spell(spell),
      m_mode(mode) {
    if (!spell)
        plat::LogLine(kLogFailure, "Assertion failed in CSpellHelp: no spell");
    if (IsModeless() && parent && parent->IsCreated())
        CreateModeless(parent);
}

CSpellHelp::~CSpellHelp() {
    DestroyWindow();
}

void CSpellHelp::CreateControls() {
    CCardDlg::CreateControls();
    m_quantity.Create(this, CRect(0, 0, 0, 0), kSpellQuantityText, plat::WS_CHILD);
    m_quantity.SetColors(GetX11Color(kX11Black), plat::CLR_NONE);
    if (!ShowsBasics())
        for (plat::StaticText* text : {&NameText(), &KindText(), &CardText(), &m_quantity})
            text->SetColors(GetX11Color(kPlainTextColour), GetX11Color(kX11Black));
}

bool CSpellHelp::OnInitDialog() {
    CCardDlg::OnInitDialog();
    UpdateQuantityLine();
    if (SpellHelpIsZoom(m_mode)) {
        ShowControls(false);
        if (!ShowsBasics())
            CloseAfter(kPlainCardMs);
        ZoomFrom(m_origin);
    } else {
        ShowControls(true);
        ShowWindow(plat::SW_SHOW);
        SetFocus();
    }
    return true;
}

void CSpellHelp::ShowControls(bool show) {
    const int cmd = show ? plat::SW_SHOW : plat::SW_HIDE;
    NameText().ShowWindow(cmd);
    // Without basics the face buttons, the kind line and the text stay hidden.
    const int basics = show && ShowsBasics() ? plat::SW_SHOW : plat::SW_HIDE;
    ShowFaceButtons(show && ShowsBasics());
    KindText().ShowWindow(basics);
    CardText().ShowWindow(basics);
    m_quantity.ShowWindow(show && !m_quantity.GetWindowText().empty() ? plat::SW_SHOW : plat::SW_HIDE);
}

void CSpellHelp::UpdateQuantityLine() {
    m_quantity.SetWindowText(SpellQuantityLine(m_spell, m_mode));
}

void CSpellHelp::ShowCard(int face, int textField) {
    CCardDlg::ShowCard(face, textField);
    UpdateQuantityLine();
}

void CSpellHelp::Close() {
    if (MarkClosing())
        return;
    ShowControls(false);
    if (IsModeless())
        DestroyWindow();
    else if (SpellHelpIsZoom(m_mode))
        StartZoomOut();
    else
        EndDialog(1);
}

void CSpellHelp::OnOK() {
    if (m_host)
        m_host->CloseSpellHelp();
}

void CSpellHelp::OnLButtonDown(uint32_t, CPoint) {
    if (m_host)
        m_host->CloseSpellHelp();
}

void CSpellHelp::OnZoomedIn() {
    ShowControls(true);
    // The player may look at the card only while nobody waits and zooms are wanted; a replay shows it
    // and goes on.
    const bool waited = m_host && m_host->WaitStateAtLeast(1);
    if (waited || !IsOptionSet("Options", "Zooms", 1) || (m_host && m_host->IsReplay())) {
        Close();
        return;
    }
    // The card waits for the player: Enter closes it.
    SetFocus();
}

const CSpellCost& CSpellHelp::GetCardCost() const {
    if (!m_spell)
        return CCardDlg::GetCardCost();
    m_cost = m_spell->GetCurrentCost();
    return m_cost;
}

std::string CSpellHelp::GetNameText() const {
    if (m_spell && GetShownFace() == 0)
        return m_spell->GetName();
    return CCardDlg::GetNameText();
}

SBlitRect CSpellHelp::GetArtPlacement() const {
    return GetCardArtPlacement(m_mode);
}

bool CSpellHelp::LoadCardPicture(int cardId) {
    const int image = SpellHelpPictureImage(m_mode);
    if (image == 0)
        return CCardDlg::LoadCardPicture(cardId);
    const CDIB* face = GetUIImage(image);
    return face && GetPicture() && GetPicture()->CopyFrom(face, CSize(0, 0), 16);
}

bool CSpellHelp::DrawCardArt(int cardId) {
    if (ShowsBasics())
        return CCardDlg::DrawCardArt(cardId);
    // The reduced card takes its art at half size, as a small card does: the half-size source rectangle
    // of the placement would otherwise cut the top-left quarter out of the full art.
    const CardArtSource source = GetArtSource();
    if (!source)
        return false;
    const CDIB* art = source(cardId);
    CDIB half;
    if (art && !art->IsEmpty() &&
        half.Create(CSize(art->Width() / 2, art->Height() / 2), art->GetBitCount()) && art->Shrink(&half, 2))
        BlitDIBOpaqueRect(&half, GetPicture(), GetArtPlacement());
    return true;
}

void CSpellHelp::PlaceNameText(int) {
    if (ShowsBasics()) {
        CCardDlg::PlaceNameText(ShowsDetails() ? 0 : 1);
        return;
    }
    FitWindowFont(&NameText(), GetNameText(), kCardNameText, ShowsDetails() ? 2 : 3, 1);
}

void CSpellHelp::PlaceKindText(int) {
    CCardDlg::PlaceKindText(ShowsDetails() ? 0 : 1);
}

void CSpellHelp::PlaceCardText(int variant) {
    // A kind line on two lines moves the text down (variant 2) only on the full card.
    const int quantityVariant = ShowsDetails() ? 0 : 1;
    CCardDlg::PlaceCardText(ShowsDetails() ? variant : 1);
    MoveToLayoutRect(&m_quantity, kSpellQuantityText, quantityVariant);
    if (const plat::Font* font = GetUIFont(kQuantityFont))
        m_quantity.SetFont(*font);
}
