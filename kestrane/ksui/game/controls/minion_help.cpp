/*
 * Shows what is known of one minion, or of a house's recruit, as a picture with text lines over
 * it. The constructors keep the subject and make the window at once; OnInitDialog then builds the
 * content, which decides the picture, which in turn decides the window's size. Lines are written
 * into label children that stay hidden unless the content marks them shown. Closing is left to the
 * host.
 */
#include "kestrane/ksui/game/controls/minion_help.h"

#include "kestrane/ksui/game/controls/game_menu.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/card/card_dialog.h"
#include "orbhold/sui/card/layout_windows.h"
#include "orbhold/sui/card/ui_fonts.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/const/card_layout.h"

namespace {

constexpr CSize kMinionHelpTemplate{170, 194};
// A face without a picture (a card without a picture file, a house's recruit picture missing) keeps the
// card's size, so that its lines stay readable and it can be clicked away.
constexpr CSize kBlankFace{230, 510};
constexpr int kLargeFont = 22;
constexpr int kNormalFont = 20;
constexpr int kTextColour = 137;

// The first label id maps to 0, so ids 191 to 199 give 0 to 8. A smaller id would wrap to a huge
// index; Label checks the range first.
size_t LabelIndex(int id) {
    return static_cast<size_t>(id - kMinionHelpArmor);
}

} // namespace

// The template size in dialog units is provisional: OnInitDialog resizes the window to its
// picture.
CMinionHelp::CMinionHelp(YDCreature* minion, IMinionHelp* host, plat::Window* parent)
    : CPaintDialog(DialogUnitsToPixels(CRect(CPoint(0, 0), kMinionHelpTemplate)).Size(), parent),
      m_host(host), m_minion(minion), m_house(0) {
    Create_(parent);
}

CMinionHelp::CMinionHelp(int house, IMinionHelp* host, plat::Window* parent)
    : CPaintDialog(DialogUnitsToPixels(CRect(CPoint(0, 0), kMinionHelpTemplate)).Size(), parent),
      m_host(host), m_minion(nullptr), m_house(house) {
    Create_(parent);
}

// The window goes while the labels and the picture still exist; members are destroyed only after
// this body.
CMinionHelp::~CMinionHelp() {
    DestroyWindow();
}

void CMinionHelp::Create_(plat::Window* parent) {
    if (parent && parent->IsCreated())
        CreateModeless(parent);
}

CColorText* CMinionHelp::Label(int id) {
    if (id < kMinionHelpArmor || id > kMinionHelpText)
        return nullptr;
    return &m_labels[LabelIndex(id)];
}

void CMinionHelp::CreateControls() {
    // The labels start empty and without WS_VISIBLE, so a line that the content leaves out never
    // appears.
    for (int id = kMinionHelpArmor; id <= kMinionHelpText; ++id) {
        CColorText& label = m_labels[LabelIndex(id)];
        label.Create(this, CRect(0, 0, 0, 0), id, plat::WS_CHILD);
        label.SetTextColor(GetX11Color(kTextColour));
    }
}

// Needs m_content filled. A card id other than 0 wins over the house: a card whose file is missing
// gets the blank face, not the recruit picture.
void CMinionHelp::LoadPicture_() {
    m_picture = std::make_unique<CDIB>();
    const int cardId = m_content.m_cardId;
    if (cardId != 0) {
        const std::string path = FindSetArt(cardId);
        if (!path.empty() && m_picture->Load(path))
            BlitDIBOpaqueRect(GetCardArtPicture(cardId), m_picture.get(), GetDefaultCardArtPlacement());
    } else if (m_content.m_house > kHouseNone && m_content.m_house < kHouseCount) {
        // Stays null if no image is delivered, which the test below relies on. The image is copied
        // into m_picture and not deleted here.
        CDIB* recruit = nullptr;
        LoadInterfaceImageInto(MakeRecruitHelpArtPath(m_content.m_house), recruit);
        if (recruit)
            m_picture->CopyFrom(recruit, CSize(0, 0), 16);
    }
    if (m_picture->IsEmpty())
        m_picture->Create(kBlankFace, 16);
}

bool CMinionHelp::OnInitDialog() {
    // The fit test is the label's own: the caption on one line of its rectangle in its font.
    auto fits = [this](int id, int variant, bool large, const std::string& text) {
        CColorText* label = Label(id);
        if (!label)
            return true;
        // Measuring moves the real label and changes its font, so after the content is built a
        // label may still stand as the last variant tried left it.
        MoveToLayoutRect(label, id, variant);
        if (const plat::Font* font = GetUIFont(large ? kLargeFont : kNormalFont))
            label->SetFont(*font);
        return CountWindowTextLines(label, text, CSize(0, 0)) == 1;
    };
    m_content = BuildMinionHelp(m_minion, m_house, fits);
    LoadPicture_();
    MoveWindow(CRect(CPoint(0, 0), m_picture->GetSize()), false);
    CenterWindow();
    for (const SMinionHelpLine& line : m_content.m_lines) {
        CColorText* label = Label(line.m_id);
        if (!label || !line.m_shown)
            continue;
        // Place and font are set again from the variant finally chosen, whatever the fit test left
        // behind.
        MoveToLayoutRect(label, line.m_id, line.m_variant);
        if (const plat::Font* font = GetUIFont(line.m_large ? kLargeFont : kNormalFont))
            label->SetFont(*font);
        label->SetWindowText(line.m_text);
        label->ShowWindow(plat::SW_SHOW);
    }
    SetFocus();
    return true;
}

void CMinionHelp::Draw(plat::DC& dc) {
    if (m_picture && !m_picture->IsEmpty())
        DrawDIB(m_picture.get(), dc, CPoint(0, 0));
}

void CMinionHelp::OnOK() {
    if (m_host)
        m_host->CloseMinionHelp();
}

void CMinionHelp::OnLButtonDown(uint32_t, CPoint) {
    if (m_host)
        m_host->CloseMinionHelp();
}
