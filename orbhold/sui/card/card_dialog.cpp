/*
 * Composes the enlarged card and keeps its text controls in step with the face and text field
 * being shown. OnInitDialog builds the picture once, places the texts and makes the first ShowCard
 * call; later changes come from a face button through OnCommand and SelectTextField to ShowCard.
 * m_shownFace and m_shownField are the shared state that the text getters read, so they are set
 * before any text is fetched. The free functions at the end choose a font by measuring the text
 * against a rectangle.
 */
#include "orbhold/sui/card/card_dialog.h"

#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/sui/card/card_face.h"
#include "orbhold/sui/card/layout_windows.h"
#include "orbhold/sui/card/ui_fonts.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/const/card_layout.h"
#include "orbhold/sui/const/layout_rects.h"
#include "platform/core/debug.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// The template's size before the picture is known.
constexpr CSize kTemplateSize(230, 510);

// Only logs; execution goes on, so each caller has to supply its own fallback after it.
void Assert(const char* what) {
    plat::LogLine(kLogFailure, std::string("Assertion failed in CCardDlg: ") + what);
}

// The order is shared with the button ids (kCardFaceButton + i) and with the fields table in
// SelectTextField.
const char* const kFaceLetters[kCardFaceButtons] = {"T", "F", "M", "H"};

// A face button: its letter framed, light on black; the checked one the other way round.
void DrawFaceButton(plat::DC& dc, const plat::DrawItemInfo& info, const char* letter) {
    const bool checked = (info.state & plat::ODS_CHECKED) != 0;
    const COLORREF light = GetX11Color(kX11White);
    const COLORREF dark = GetX11Color(kX11Black);
    dc.FillSolidRect(info.rect, checked ? light : dark);
    dc.FrameRect(info.rect, light);
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(checked ? dark : light);
    if (const plat::Font* font = GetUIFont(19))
        dc.SelectFont(*font);
    CRect r = info.rect;
    dc.DrawText(letter, r, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
}

const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

} // namespace

CRect CardFaceButtonRect(int index) {
    // A step of 22 leaves 2 pixels between buttons 20 wide; the last one (index 3) spans x 206 to
    // 226, inside the template width of 230.
    return CRect(CPoint(140 + 22 * index, 4), CSize(20, 14));
}

CDIB* GetCardArtPicture(int cardId) {
    return GetCardManager().GetCardArt(cardId);
}

CCardDlg::CCardDlg(int cardId, plat::Window* parent, int secondId) : CZoomDialog(kTemplateSize, parent) {
    SetCard(cardId, secondId);
}

CCardDlg::~CCardDlg() {
    // Done here, while the control members still exist; they are destroyed only after this body
    // ends.
    DestroyWindow();
}

// Stores pointers to the records, which must outlive their use here. It neither rebuilds the
// picture nor refreshes the texts.
void CCardDlg::SetCard(int cardId, int secondId) {
    m_faces[0] = &GetCardRecord(cardId);
    m_faces[1] = secondId != 0 ? &GetCardRecord(secondId) : &GetEquivalentCardRecord(cardId);
}

int CCardDlg::GetShownFace() const {
    // -1 means nothing has been shown yet and reads as the first face, so texts can be fetched
    // before the first ShowCard.
    if (m_shownFace == -1)
        return 0;
    if (m_shownFace == 0 || m_shownFace == 1)
        return m_shownFace;
    Assert("shown face");
    return 0;
}

const CCardData* CCardDlg::Shown_() const {
    return m_faces[GetShownFace()];
}

const CSpellCost& CCardDlg::GetCardCost() const {
    if (!m_faces[0]) {
        Assert("no card");
        return GetEmptySpellCost();
    }
    // The cost stays that of the first face even while the second is shown.
    return m_faces[0]->cost;
}

std::string CCardDlg::GetNameText() const {
    if (!Shown_()) {
        Assert("no face");
        return EmptyText();
    }
    return Shown_()->defn.name;
}

// Not a plain getter: it also moves the card text control to suit the number of kind lines. The
// lines are counted for m_kind, so OnInitDialog places that control first.
std::string CCardDlg::GetKindText() {
    if (!Shown_()) {
        Assert("no face");
        return EmptyText();
    }
    const std::string text = Shown_()->defn.Describe(GetCardCost().GetHouse());
    // A kind line on two lines pushes the card text down.
    const bool twoLines = CountWindowTextLines(&m_kind, text, CSize(0, 0)) >= 2;
    PlaceCardText(twoLines ? 2 : 0);
    return text;
}

std::string CCardDlg::GetCardText() const {
    if (!Shown_()) {
        Assert("no face");
        return EmptyText();
    }
    // The field is -1 until the first ShowCard and then reads as field 0.
    return GetCardManager().GetCardText(*Shown_(), m_shownField < 0 ? 0 : m_shownField);
}

SBlitRect CCardDlg::GetArtPlacement() const {
    return GetDefaultCardArtPlacement();
}

void CCardDlg::PlaceNameText(int variant) {
    MoveToLayoutRect(&m_name, kCardNameText, variant);
    if (const plat::Font* f = GetUIFont(25))
        m_name.SetFont(*f);
}

void CCardDlg::PlaceKindText(int variant) {
    MoveToLayoutRect(&m_kind, kCardKindText, variant);
    if (const plat::Font* f = GetUIFont(19))
        m_kind.SetFont(*f);
}

void CCardDlg::PlaceCardText(int variant) {
    MoveToLayoutRect(&m_text, kCardTextText, variant);
    if (const plat::Font* f = GetUIFont(20))
        m_text.SetFont(*f);
}

void CCardDlg::CreateControls() {
    for (plat::StaticText* t : {&m_name, &m_kind, &m_text}) {
        const int id = t == &m_name ? kCardNameText : t == &m_kind ? kCardKindText : kCardTextText;
        // Created with empty rectangles; the Place... methods give them their position and font
        // later.
        t->Create(this, CRect(0, 0, 0, 0), id, plat::WS_CHILD | plat::WS_VISIBLE);
        t->SetColors(GetX11Color(kX11Black), plat::CLR_NONE);
    }
    m_name.SetAlignment(plat::DT_CENTER);
    m_kind.SetAlignment(plat::DT_CENTER);
    for (int i = 0; i < kCardFaceButtons; ++i) {
        plat::OwnerDrawButton& button = m_faceButtons[i];
        // Created without WS_VISIBLE, so the buttons stay hidden until ShowFaceButtons shows them.
        button.Create(this, CardFaceButtonRect(i), kCardFaceButton + i, plat::WS_CHILD, kFaceLetters[i]);
        // i is captured by value because the handler is called long after the loop variable is
        // gone.
        button.SetDrawHandler(
            [i](plat::DC& dc, const plat::DrawItemInfo& info) { DrawFaceButton(dc, info, kFaceLetters[i]); });
        button.SetChecked(i == 0);
    }
}

bool CCardDlg::OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) {
    const int id = plat::LOWORD(wParam);
    // Ids 266 to 269 become choices 0 to 3, so a click on 268 selects choice 2; everything else
    // goes to the base class.
    if (plat::HIWORD(wParam) == plat::BN_CLICKED && id >= kCardFaceButton &&
        id < kCardFaceButton + kCardFaceButtons) {
        SelectTextField(id - kCardFaceButton);
        return true;
    }
    return CZoomDialog::OnCommand(wParam, lParam);
}

bool CCardDlg::LoadCardPicture(int cardId) {
    const std::string path = FindSetArt(cardId);
    // A false answer makes BuildPicture_ skip both the art and the cost.
    if (path.empty() || !GetPicture() || !GetPicture()->Load(path))
        return false;
    if (ShowsCredit())
        DrawCreditRule(cardId, GetPicture());
    return true;
}

bool CCardDlg::DrawCardArt(int cardId) {
    const CardArtSource source = GetArtSource();
    if (!source)
        return false;
    BlitDIBOpaqueRect(source(cardId), GetPicture(), GetArtPlacement());
    return true;
}

void CCardDlg::BuildPicture_() {
    const int id = m_faces[0] ? m_faces[0]->defn.id : 0;
    if (id == 0)
        return;
    // The order is the layering: the loaded picture first, the art on it, the cost last. A failed
    // step stops the later ones, but FitToPicture still runs.
    if (LoadCardPicture(id) && DrawCardArt(id) && ShowsCost())
        DrawCardCost(GetCardCost(), GetPicture(), kCardDialogCostPos, CSize(0, 0));
    FitToPicture();
}

bool CCardDlg::OnInitDialog() {
    CZoomDialog::OnInitDialog();
    BuildPicture_();
    if (ShowsName()) {
        PlaceNameText(0);
        m_name.SetWindowText(GetNameText());
    }
    if (ShowsKindLine()) {
        PlaceKindText(0);
        m_kind.SetWindowText(GetKindText());
    }
    if (ShowsCardText()) {
        PlaceCardText(0);
        // Needed after PlaceCardText(0), which has just undone any shift made by GetKindText. The
        // face changes from -1 to 0 here, so ShowCard fetches the kind line again and the shift
        // for two lines is restored.
        ShowCard(0, 0);
    }
    return true;
}

void CCardDlg::ShowCard(int face, int textField) {
    if (face == m_shownFace && textField == m_shownField)
        return;
    // Both members are set before the getters below run, since those read the state and not the
    // arguments. With an unchanged face only the card text is fetched again.
    m_shownField = textField;
    if (face != m_shownFace) {
        m_shownFace = face;
        if (ShowsName())
            m_name.SetWindowText(GetNameText());
        if (ShowsKindLine())
            m_kind.SetWindowText(GetKindText());
    }
    if (ShowsCardText())
        m_text.SetWindowText(GetCardText());
    ++m_redraws;
    Invalidate(true);
    UpdateWindow();
}

void CCardDlg::SelectTextField(int index) {
    // Entry 5 stands for the second face and is no field number: index 2 gives ShowCard(0, 2),
    // index 3 gives ShowCard(1, 0).
    static const int fields[] = {0, 1, 2, 5};
    if (index < 0 || index > 3) {
        Assert("text field choice");
        return;
    }
    // Only buttons whose state changes are repainted, normally the old and the new choice.
    for (int i = 0; i < kCardFaceButtons; ++i)
        if (m_faceButtons[i].IsChecked() != (i == index)) {
            m_faceButtons[i].SetChecked(i == index);
            m_faceButtons[i].Invalidate(false);
        }
    const int v = fields[index];
    if (v == 5)
        ShowCard(1, 0);
    else
        ShowCard(0, v);
}

int CCardDlg::ShowTextChoices(int id1, int id2, int id3) {
    const CCardData* card = m_faces[0];
    // Judged by the first face, whichever is shown. With texts[1] filled, texts[2] empty and a
    // helper card, the first and third controls appear and the answer is 2.
    const bool has[3] = {card && !card->texts[1].empty(), card && !card->texts[2].empty(),
                         card && card->helperId != 0};
    const int ids[3] = {id1, id2, id3};
    int shown = 0;
    for (int i = 0; i < 3; ++i) {
        plat::Window* item = GetDlgItem(ids[i]);
        // A dialog may lack some of the controls; a missing one is not counted even if the card
        // has that text.
        if (!item)
            continue;
        item->EnableWindow(has[i]);
        item->ShowWindow(has[i] ? plat::SW_SHOW : plat::SW_HIDE);
        shown += has[i] ? 1 : 0;
    }
    return shown;
}

void CCardDlg::ShowFaceButtons(bool show) {
    const int others =
        show ? ShowTextChoices(kCardFaceButton + 1, kCardFaceButton + 2, kCardFaceButton + 3) : 0;
    if (!show)
        for (int i = 1; i < kCardFaceButtons; ++i)
            m_faceButtons[i].ShowWindow(plat::SW_HIDE);
    // "T" depends on the others: with none of them shown there is nothing to come back from, so it
    // is disabled and hidden too.
    m_faceButtons[0].EnableWindow(others > 0);
    m_faceButtons[0].ShowWindow(others > 0 ? plat::SW_SHOW : plat::SW_HIDE);
}

void CCardDlg::Draw(plat::DC& dc) {
    // The base class draws first so that the credit and rarity lines end up on top. Both describe
    // the first face.
    CZoomDialog::Draw(dc);
    if (ShowsCredit())
        DrawCreditLine(m_faces[0], dc);
    if (m_text.IsWindowVisible())
        DrawRarityLine(m_faces[0], dc);
}

// --- text fitting ---------------------------------------------------------------------------------------

const std::vector<const plat::Font*>& GetFitFontList() {
    // Built on the first call and kept, so the interface fonts must be available by then. The
    // closing null is the entry reached when no font fits.
    static const std::vector<const plat::Font*> list = {
        GetUIFont(20), GetUIFont(19), GetUIFont(18), GetUIFont(8), GetUIFont(12), GetUIFont(7), nullptr};
    return list;
}

void DrawFittedText(plat::DC& dc, const std::string& text, const CRect& rect, int maxLines, uint32_t format) {
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(GetX11Color(kX11White));
    // The font is not selected here: the drawing below relies on ChooseFittingFont leaving its
    // choice in the dc. The text is drawn before the result is checked, so it appears even when
    // nothing fits.
    const plat::Font* font = ChooseFittingFont(dc, text, rect.Size(), GetFitFontList(), maxLines);
    CRect r = rect;
    dc.DrawText(text, r, format);
    if (!font) {
        Assert("no font fits the text");
        return;
    }
    if (text != "0 " && IsOptionSet("Debug", "_LogFitText", 0)) {
        const plat::LogFont& lf = font->GetLogFont();
        Log(kLogInfo) << "DrawFittedText: " << rect.Width() << "x" << rect.Height() << " font "
                      << lf.lfFaceName << " " << lf.lfHeight << "/" << lf.lfWeight << " \"" << text << "\""
                      << std::endl;
    }
}

void DrawFittedPair(plat::DC& dc, const std::string& left, const std::string& right, const CRect& rect,
                    COLORREF colour, int maxLines, const std::string& separator) {
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(colour);
    // The separator is measured but not drawn; it reserves a gap between the two halves. The
    // result is ignored, so a pair that does not fit is drawn without an assertion.
    ChooseFittingFont(dc, left + separator + right, rect.Size(), GetFitFontList(), maxLines);
    CRect l = rect, r = rect;
    dc.DrawText(left, l, plat::DT_LEFT | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
    dc.DrawText(right, r, plat::DT_RIGHT | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
}

bool FitWindowFont(plat::Window* window, const std::string& text, int layoutId, int variant, int maxLines) {
    const CRect* rect = FindLayoutRect(layoutId, variant);
    MoveToLayoutRect(window, layoutId, variant);
    if (!rect || !window)
        return false;
    // A one-pixel image serves only as a context for measuring; nothing is drawn on it.
    plat::ImageDC dc(CSize(1, 1));
    // When no font fits, the window keeps its present font and the answer is still true.
    if (const plat::Font* font = ChooseFittingFont(dc, text, rect->Size(), GetFitFontList(), maxLines))
        window->SetFont(*font);
    return true;
}
