/*
 * Runs two modal dialogs drawn over background pictures. The house dialog hit-tests clicks against
 * fixed rectangles and the shared house table, then redraws from the chosen house number. The card
 * removal dialog fills a list from an edict and turns its buttons into a dialog result. Both
 * follow the same order: the constructor picks the pictures, CreateControls makes the child
 * windows, and OnInitDialog fills them once the base class has done its part.
 */
#include "orbhold/sui/dialogs/deck_dialogs.h"

#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "orbhold/sconstraint/coll_constraint.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/card/layout_windows.h"
#include "orbhold/sui/card/ui_fonts.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/common/house_table.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptinfoservice/web_links.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// The templates' sizes before (or without) their pictures.
constexpr CSize kHouseTemplateSize(405, 283);
constexpr CSize kRemoveTemplateSize(302, 276);

// String resource 790.
constexpr const char* kNoBrowserText =
    "Unable to launch your web browser. Please check your browser's configuration.";

// The count is logged only when something was loaded, so a call that loads nothing stays silent.
int LoadHousePictures() {
    const int loaded = LoadHouseImages();
    if (loaded > 0)
        Log(kLogMilestone) << "CDSHD::ctor: Loaded " << loaded << " house images!" << std::endl;
    return loaded;
}

// The edict's text into the card list (bold titles, plain lines, in the faces of the interface fonts).
class CDisplaySink : public IRichTextSink {
public:
    // Holds only a reference, so the display must outlive the sink.
    explicit CDisplaySink(CChatDisplay& display) : m_display(display) {}
    // The face is set before the insertion, so that it applies to this text. With font id 0, or an
    // id without a font, the face isn't touched and the one set earlier stays in force.
    void Append(const std::string& text, unsigned effects, COLORREF colour, int fontId) override {
        if (fontId != 0) {
            if (const plat::Font* f = GetUIFont(fontId))
                m_display.SetCharFace(f->GetLogFont().lfFaceName);
        }
        m_display.InsertText(text, (effects & kBold) ? kEffectBold : 0,
                             colour == kKeepTextColour ? plat::CLR_NONE : colour, 0);
    }

private:
    CChatDisplay& m_display;
};

} // namespace

// The comma expression loads the house pictures before the base class is constructed, so they are
// there before anything can be drawn.
CDeckSelectHouseDlg::CDeckSelectHouseDlg(int house, std::string deckName, plat::Window* parent)
    : CBmpBackgroundDlg((LoadHousePictures(), FindDeckArt("house\\SelectHouseDlg", "jpg")),
                        kHouseTemplateSize, parent, false),
      m_house(house), m_deckName(std::move(deckName)) {}

// The window is destroyed here, while m_name and this class's overrides still exist. By the time
// the base destructor runs, both are gone.
CDeckSelectHouseDlg::~CDeckSelectHouseDlg() {
    DestroyWindow();
}

// House 0 and numbers from kHouseCount up are ignored. The flag sits in the shared house table,
// not in a dialog, so it applies to every instance.
void CDeckSelectHouseDlg::DisableHouse(int house) {
    if (house > 0 && house < kHouseCount)
        GetHouseEntry(house).selectable = false;
}

void CDeckSelectHouseDlg::CreateControls() {
    m_name.Create(this, kNameRect, kHouseNameField, plat::WS_CHILD | plat::WS_VISIBLE);
}

bool CDeckSelectHouseDlg::OnInitDialog() {
    CBmpBackgroundDlg::OnInitDialog();
    m_name.MoveWindow(kNameRect, false);
    if (const plat::Font* f = GetUIFont(1))
        m_name.SetFont(*f);
    // The mask goes in ahead of the text, so that the initial name is filtered like typed input.
    m_name.SetMask(kDeckNameRefused);
    m_name.SetText(m_deckName);
    return true;
}

// The name is copied out of the field before the base class ends the dialog, because GetDeckName
// reads the member and not the control. Cancel skips this copy and leaves the constructor's name.
void CDeckSelectHouseDlg::OnOK() {
    m_deckName = m_name.GetWindowText();
    CBmpBackgroundDlg::OnOK();
}

void CDeckSelectHouseDlg::OnLButtonDown(uint32_t flags, CPoint pt) {
    CBmpBackgroundDlg::OnLButtonDown(flags, pt);
    OnClickAt(pt);
}

// OK and Cancel are tested before the houses, and the first hit ends the search. A click on a
// greyed house or between the areas keeps the current choice.
void CDeckSelectHouseDlg::OnClickAt(CPoint point) {
    if (kOkRect.PtInRect(point)) {
        OnOK();
        return;
    }
    if (kCancelRect.PtInRect(point)) {
        OnCancel();
        return;
    }
    for (int h = 1; h < kHouseCount; ++h) {
        const SHouseEntry& e = GetHouseEntry(h);
        if (e.selectable && e.hot.PtInRect(point)) {
            m_house = h;
            Redraw();
            return;
        }
    }
}

// Order matters: the grey fill comes after the chosen house's pictures, so a disabled house is
// covered even when it was preselected. House 0 means no choice and draws neither portrait nor
// assignment picture.
void CDeckSelectHouseDlg::DrawForeground(plat::DC& dc) {
    if (m_house > 0 && m_house < kHouseCount) {
        const SHouseEntry& e = GetHouseEntry(m_house);
        DrawDIB(e.assignment.get(), dc, e.hot.TopLeft());
        DrawDIB(e.portrait.get(), dc, kPortraitPos);
    }
    for (int h = 1; h < kHouseCount; ++h) {
        const SHouseEntry& e = GetHouseEntry(h);
        if (!e.selectable)
            dc.FillRect(e.hot, plat::GetSysColor(plat::COLOR_BTNSHADOW));
    }
    // Without the transparent mode the text would be drawn on boxes of background colour over the
    // picture.
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(GetX11Color(kX11LightGoldenrodYellow));
    if (const plat::Font* f = GetUIFont(1))
        dc.SelectFont(*f);
    CRect r = kDescriptionRect;
    dc.DrawText(GetHouseDescription(m_house), r, plat::DT_LEFT | plat::DT_WORDBREAK | plat::DT_NOPREFIX);
}

// ---------------------------------------------------------------------------------------------------

CDeckRemoveCardsDlg::CDeckRemoveCardsDlg(const CCollEdict& edict, int mode, plat::Window* parent)
    : CBmpBackgroundDlg(FindDeckArt("usage\\RemoveCardsDlg", "jpg"), kRemoveTemplateSize, parent, false),
      m_edict(edict), m_mode(mode), m_list(std::make_unique<CChatDisplay>(0)) {
    // Mode 1 loads usage\RemCardsEditText.bmp, any other mode usage\RemCardsPlayText.bmp. The
    // edict is kept by reference and read only in OnInitDialog, so it must live at least until
    // then.
    LoadInterfaceImageInto(
        MakeDeckArtPath(std::string("usage\\RemCards") + (mode == 1 ? "Edit" : "Play") + "Text", "bmp"),
        m_textPicture);
}

CDeckRemoveCardsDlg::~CDeckRemoveCardsDlg() {
    DestroyWindow();
}

// An unknown id yields the help button, not an error.
CBitmapButton& CDeckRemoveCardsDlg::Button(int id) {
    switch (id) {
    case kRemoveEdit:
        return m_edit;
    case kRemovePlay:
        return m_play;
    case kRemoveChoose:
        return m_choose;
    default:
        return m_help;
    }
}

void CDeckRemoveCardsDlg::CreateControls() {
    // The template's buttons: the edit and play buttons start hidden.
    m_choose.Create(this, CRect(0, 0, 0, 0), kRemoveChoose, plat::WS_CHILD | plat::WS_VISIBLE, "RC_CHOOSE");
    // Edit and play have the same rectangle in the layout table (keys 724 and 725), so only one of
    // them may be shown; OnInitDialog picks it by mode.
    m_edit.Create(this, CRect(0, 0, 0, 0), kRemoveEdit, plat::WS_CHILD, "RC_EDIT");
    m_help.Create(this, CRect(0, 0, 0, 0), kRemoveHelp, plat::WS_CHILD | plat::WS_VISIBLE, "RC_HELP");
    m_play.Create(this, CRect(0, 0, 0, 0), kRemovePlay, plat::WS_CHILD, "RC_PLAY");
}

// The list is created, placed and given its format before the edict writes into it. The sink is
// needed only during that call and can live on the stack.
bool CDeckRemoveCardsDlg::OnInitDialog() {
    CBmpBackgroundDlg::OnInitDialog();
    for (int id : {kRemoveHelp, kRemoveEdit, kRemovePlay, kRemoveChoose})
        LoadBitmapButton(Button(id), id, this);
    m_list->Create(this, kRemoveCardsList);
    MoveToLayoutRect(m_list.get(), kRemoveCardsList, 0);
    m_list->SetupFormat(-13, 0, RGB(255, 255, 255), GetX11Color(kX11Black));
    (m_mode == 1 ? m_edit : m_play).ShowWindow(plat::SW_SHOW);
    CDisplaySink sink(*m_list);
    m_edict.FillRichEdit(sink);
    return true;
}

void CDeckRemoveCardsDlg::DrawForeground(plat::DC& dc) {
    DrawDIB(m_textPicture, dc, kTextPicturePos);
}

// Edit and play both end with IDOK, since only one is visible and the caller already knows the
// mode. Choose ends with IDCANCEL, and help leaves the dialog open. Anything else, including
// notifications other than clicks, goes to the base class.
bool CDeckRemoveCardsDlg::OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) {
    if (plat::HIWORD(wParam) == plat::BN_CLICKED) {
        switch (plat::LOWORD(wParam)) {
        case kRemoveChoose:
            EndDialog(plat::IDCANCEL);
            return true;
        case kRemoveEdit:
        case kRemovePlay:
            EndDialog(plat::IDOK);
            return true;
        case kRemoveHelp:
            PT::OpenWebLinkOrTell("HelpRemCards", 2, kNoBrowserText);
            return true;
        default:
            break;
        }
    }
    return CBmpBackgroundDlg::OnCommand(wParam, lParam);
}
