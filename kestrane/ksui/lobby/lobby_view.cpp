/*
 * Runs the lobby page, where the players of a realm are listed, chat and challenge each other. The
 * view owns two engines, a mediator for the connection and a challenge machine for the state of a
 * challenge, and both call back into it. User commands go to an engine, which changes its state;
 * Redraw then recomputes the controls from that state and repaints. Initialize builds the engines
 * and Destroy takes them down. Because modal dialogs run while the engines are live, handlers
 * check the engine pointers for null, and leaving after a lost session waits for open dialogs.
 */
#include "kestrane/ksui/lobby/lobby_view.h"

#include <chrono>
#include <sstream>

#include "kestrane/ksapp/ks_app.h"
#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksui/lobby/challenge_dialogs.h"
#include "kestrane/ksui/lobby/lobby_rules.h"
#include "kestrane/netgame/game_log.h"
#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvdialogs/edit_dialog.h"
#include "mirovane/mvdialogs/window_ops.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/sui/card/layout_windows.h"
#include "orbhold/sui/card/ui_fonts.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/common/interface_caches.h"
#include "orbhold/sui/common/ui_sounds.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptcommservice/irc_reconn.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptinfoservice/web_links.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptlog/modal_trace.h"

namespace {

// The chat display's ground; the lines are shown in colours that read on it.
constexpr COLORREF kChatBackground = RGB(255, 255, 255);

// How long after a client stopped in the middle of a game its player is offered to go back to it.
constexpr std::chrono::minutes kResumeWindow{60};

// Draws picture `index` of the image list scaled into the box; false when there is no such picture.
bool DrawListPicture(plat::DC& dc, const MVUI::CImageList* list, int index, const CRect& box) {
    // An empty box is refused here because the scaling below divides by its width and height.
    if (!list || box.Width() <= 0 || box.Height() <= 0)
        return false;
    const CSize size = list->GetImageSize();
    if (index < 0 || index >= list->GetImageCount() || size.cx <= 0 || size.cy <= 0)
        return false;
    // Four bytes per pixel in the order blue, green, red, alpha, rows from the top without
    // padding.
    const std::vector<uint8_t>& pixels = list->Pixels(index);
    for (int y = 0; y < box.Height(); ++y) {
        for (int x = 0; x < box.Width(); ++x) {
            // Nearest-neighbour scaling: each box pixel maps back to one source pixel. With a
            // picture 32 wide in a box 16 wide, x = 5 reads source column 5 * 32 / 16 = 10.
            const size_t at = (static_cast<size_t>(y * size.cy / box.Height()) * size.cx +
                               static_cast<size_t>(x * size.cx / box.Width())) *
                              4;
            // Alpha is a plain on/off mask: from 128 up the pixel is painted opaque, below that
            // the ground already drawn stays. Nothing is blended.
            if (at + 3 < pixels.size() && pixels[at + 3] >= 128)
                dc.SetPixel(box.left + x, box.top + y, RGB(pixels[at + 2], pixels[at + 1], pixels[at]));
        }
    }
    // True means the picture exists and its room is taken, even if all its pixels were
    // transparent; DrawRow_ sets the text's left edge by it.
    return true;
}

// The six toggles in the order of their members.
constexpr int kToggleIds[6] = {149, 148, 151, 150, 152, 153};

// Returns the position in m_toggles for a control id, or -1 for an id that is no toggle, so 151
// gives 2. OnCommand uses the -1 to tell toggle commands from foreign ones.
int ToggleIndex(int control) {
    for (int i = 0; i < 6; ++i)
        if (kToggleIds[i] == control)
            return i;
    return -1;
}

// Turns a layout entry from position and size into edges: left 10 and width 100 give a right edge
// of 110.
CRect LobbyRect(int index) {
    const SLobbyRect& r = LobbyLayoutRect(index);
    return CRect(r.left, r.top, r.left + r.width, r.top + r.height);
}

// When there is no font of that number, the one already selected stays in use.
void SelectFont(plat::DC& dc, int number) {
    if (const plat::Font* font = GetUIFont(number))
        dc.SelectFont(*font);
}

// A modal dialog for the runner: the real dialogs of the lobby.
template <class Dialog>
int RunRealDialog(MV::SChallengeData& record, CKSLobbyView::SOpenDialog& open, SStatsPair stats,
                  plat::Window* parent, const char* trace) {
    // The dialog lives on this stack frame, and open.end refers to it. While the modal loop runs,
    // OnSessionEnded and iWithdrawn may close it through that function, so it must be cleared
    // before the dialog goes out of scope.
    Dialog dialog(record, stats, parent);
    open.end = [&dialog](int code) { dialog.EndDialog(code); };
    const int result = static_cast<int>(PT::LoggedDoModal(dialog, trace));
    open.end = nullptr;
    return result;
}

} // namespace

// ---------------------------------------------------------------------------------------------------

void CLobbyListCtrl::Initialise() {
    // Call this once the list window has been created. The person pointers are kept as item data
    // and the rows are drawn by DrawRow_, so a row's look is worked out at paint time and not
    // stored.
    SetBackgroundColor(GetX11Color(0));
    SetOwnerDraw(18, [this](plat::DC& dc, const plat::DrawItemInfo& info) { DrawRow_(dc, info); });
    const MVUI::CImageArk* ark = LobbyImageArk();
    m_images = ark ? ark->GetTrio() : MVUI::SImageListTrio();
}

void CLobbyListCtrl::ReleaseImages() {
    m_images = MVUI::SImageListTrio();
}

// Searches by pointer, not by name. A null person finds nothing and gives -1.
int CLobbyListCtrl::FindPerson(const PT::CPerson* person) const {
    for (int row = 0; person && row < GetCount(); ++row)
        if (GetPerson(row) == person)
            return row;
    return -1;
}

PT::CPerson* CLobbyListCtrl::GetPerson(int row) const {
    if (row < 0 || row >= GetCount())
        return nullptr;
    return static_cast<PT::CPerson*>(GetItemDataPtr(row));
}

int CLobbyListCtrl::AddPerson(PT::CPerson* person) {
    if (!person)
        return -1;
    // Removing first keeps a person to one row even when added twice. If that person was selected,
    // the removal also clears the selection, and the new row does not restore it.
    RemovePerson(person);
    // New arrivals go in at the top, so the row numbers of everyone already listed move down by
    // one. Don't hold on to a row number across an add.
    const int row = InsertString(0, person->GetName());
    SetItemData(row, reinterpret_cast<uintptr_t>(person));
    UpdatePersonState(person);
    return row;
}

void CLobbyListCtrl::RemovePerson(PT::CPerson* person) {
    const int row = FindPerson(person);
    if (row < 0)
        return;
    // The selection is cleared through the callback while the row is still there, so the mediator
    // stops using this person before the list forgets it.
    if (row == GetCurSel() && m_callback)
        m_callback->SelectPerson(nullptr);
    DeleteString(row);
}

// Nothing is copied into the row: the whole list is invalidated, and DrawRow_ reads the person's
// current state when it paints. Persons that are not listed are ignored.
void CLobbyListCtrl::UpdatePersonState(PT::CPerson* person) {
    if (FindPerson(person) >= 0 && IsCreated())
        Invalidate(true);
}

void CLobbyListCtrl::SelectRow(int row) {
    // A row that cannot be selected leaves the callback untold, so the mediator keeps its former
    // selection.
    if (SetCurSel(row) == plat::LB_ERR)
        return;
    if (m_callback)
        m_callback->SelectPerson(GetPerson(row));
}

void CLobbyListCtrl::OnReflect(uint16_t code) {
    if (code == plat::LBN_SELCHANGE && m_callback)
        m_callback->SelectPerson(GetSelectedPerson());
}

void CLobbyListCtrl::DrawRow_(plat::DC& dc, const plat::DrawItemInfo& info) {
    PT::CPerson* person = reinterpret_cast<PT::CPerson*>(info.itemData);
    const bool selected = (info.state & plat::ODS_SELECTED) != 0;
    // The ground is filled even for a row without a person, so that no old pixels show through.
    dc.FillSolidRect(info.rect, selected ? GetX11Color(5) : GetX11Color(0));
    if (!person)
        return;
    // The state icon: state n is picture n - 1 of the state list; state 0 shows none.
    const int state = PersonStateIcon(person->GetStateBits(), person->GetLocalFlags());
    // The state list has no picture for state 0, so its number is shifted by one: state 3 draws
    // picture 2.
    if (state > 0)
        DrawListPicture(dc, m_images.third, state - 1, PersonStateIconRect(info.rect));
    const int picture = PersonPictureNumber(person->GetBadge(), person->GetStats());
    const int height = info.rect.Height();
    // A square as high as the row, starting 16 pixels in.
    const CRect pictureBox(info.rect.left + 16, info.rect.top, info.rect.left + 16 + height,
                           info.rect.bottom);
    const int pictureWidth =
        DrawListPicture(dc, m_images.normal, PersonPictureIndex(person->GetBadge(), person->GetStats()),
                        pictureBox)
            ? height
            : 0;
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(GetX11Color(137));
    SelectFont(dc, 27);
    // The text moves left when there is no picture. In a row 18 high it starts at 16 + 18 + 2 = 36
    // pixels with a picture and at 16 without.
    CRect text(info.rect.left + 16 + (pictureWidth ? pictureWidth + 2 : 0), info.rect.top,
               info.rect.right - 2, info.rect.bottom);
    std::string label = person->GetName();
    // Pictures 394 to 405 carry a rank in their number, which is added to the name: 394 shows as
    // "#1" and 405 as "#12".
    if (picture >= 394 && picture <= 405)
        label += "  #" + std::to_string(picture - 393);
    dc.DrawText(label, text, plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
}

// ---------------------------------------------------------------------------------------------------

void CChallengeButton::SetChallengeState(int fsmState, bool challengeable, const std::string& name) {
    const int look = ChallengeLook(fsmState, challengeable, name);
    // UpdateControls calls this on each redraw, so an unchanged look and name end here, and the
    // button is neither enabled anew nor counted as changed.
    if (look == m_look && name == m_name)
        return;
    SChallengeLookStyle style;
    // A look without a style leaves the button entirely as it was. The members are set only after
    // this test, so look, name and caption always belong together.
    if (!ChallengeLookStyle(look, name, style))
        return;
    m_look = look;
    m_name = name;
    m_caption = style.caption;
    m_font = style.font;
    ++m_changes;
    Enable(style.windowEnabled, style.enabledLook);
}

void CChallengeButton::DrawOverlay(plat::DC& dc) {
    // Look 0 has no label; the button then shows its picture alone.
    if (m_look == 0)
        return;
    DrawLabel(&dc, m_caption, m_font ? GetUIFont(m_font) : nullptr, GetUIColor(5), GetClientRect());
}

// ---------------------------------------------------------------------------------------------------

CKSLobbyView::CKSLobbyView()
    : CKSSwapView(std::string(), 107, FindGameFile(6, "intrface\\Lobby\\LobbyView.jpg", "CantFindView"),
                  true),
      m_persons(this), m_chatEdit(this) {}

CKSLobbyView::~CKSLobbyView() {
    // The engines go before the window, because their last callbacks still reach the list, the
    // chat display and the other child controls.
    Destroy();
    DestroyWindow();
}

CBmpCheckButton& CKSLobbyView::GetToggle(int control) {
    const int i = ToggleIndex(control);
    // An id that is no toggle yields the first one, so the result is always a valid reference.
    // OnCommand tests ToggleIndex before it passes an id on to OnToggle.
    return m_toggles[i < 0 ? 0 : i];
}

bool CKSLobbyView::Initialize() {
    if (m_fsm || m_mediator)
        Log(kLogSystem) << "Assertion failed: CKSLV::Initialize with the lobby still running" << std::endl;
    // Clears away whatever a former run left, so Initialize can be called again after a failed or
    // finished session.
    Destroy();
    // The machine must exist before the mediator connects: callbacks such as ClearPersons and
    // OnEnterPlace move it between its connecting and idle states.
    m_fsm = std::make_unique<MV::CChallengeFsm>(this);
    m_fsm->ResetToConnecting();
    m_mediator = std::make_unique<PT::CLobbyMediator>(this);
    CKestraneDoc* doc = GetDoc();
    const PT::SIrcLoginInfo login = doc ? doc->GetIrcLogin() : PT::SIrcLoginInfo{};
    // Without a document no connection is tried. Either failure frees both engines again, so a
    // false return leaves no half-built lobby behind.
    if (!doc || !m_mediator->Connect(login)) {
        Destroy();
        return false;
    }
    m_mediator->ShowBillboard();
    // Posted, not called, so that the question about an unfinished game comes up from the message
    // loop after Initialize has returned.
    PostMessage(plat::WM_COMMAND, kOfferResume);
    return true;
}

bool CKSLobbyView::Destroy() {
    // The mediator goes first: while it disconnects it may still call back into the machine.
    if (m_mediator) {
        // m_mediator is still set during the disconnect, so the view's methods that use it go on
        // working for callbacks made from here.
        m_mediator->Disconnect();
        Log(kLogInfo) << "Lobby: destroying Mediator." << std::endl;
        // Moving the pointer out makes m_mediator null before the destructor runs, so a callback
        // made from the destructor takes the "no mediator" path and does not reach a
        // half-destroyed object. The machine below is treated the same way. With both null, a
        // second call does nothing, which matters as Initialize, OnDestroy and the destructor all
        // call this.
        std::unique_ptr<PT::CLobbyMediator> mediator = std::move(m_mediator);
        mediator.reset();
    }
    std::unique_ptr<MV::CChallengeFsm> fsm = std::move(m_fsm);
    fsm.reset();
    return true;
}

void CKSLobbyView::OnOK() {
    m_chatEdit.SendLine();
}

void CKSLobbyView::OnDestroy() {
    Destroy();
    // The list lets go of its pictures before the shared interface caches are released.
    m_persons.ReleaseImages();
    ReleaseInterfaceCaches();
    OUI::ReleaseSounds();
    CKSSwapView::OnDestroy();
}

void CKSLobbyView::OnInitialUpdate() {
    CKSSwapView::OnInitialUpdate();
    // The controls are created with an empty rectangle and then moved to the place the layout
    // holds for their id, so positions are changed in the layout and not here.
    m_realms.Create(this, CRect(0, 0, 0, 0), kRealms,
                    plat::WS_CHILD | plat::WS_VISIBLE | plat::CBS_DROPDOWNLIST);
    MoveChooserToLayoutRect(m_realms, kRealms, this);
    m_persons.Create(this, CRect(0, 0, 0, 0), kPersons, plat::WS_CHILD | plat::WS_VISIBLE);
    MoveToLayoutRect(&m_persons, kPersons, 0);
    m_persons.Initialise();
    auto button = [this](CBitmapButton& b, int id, const char* picture, bool visible) {
        b.Create(this, CRect(0, 0, 0, 0), id, plat::WS_CHILD | (visible ? plat::WS_VISIBLE : 0), picture);
        LoadBitmapButton(b, id, this);
        if (!visible)
            b.ShowWindow(plat::SW_HIDE);
    };
    button(m_challenge, kChallenge, "VY_CHALLENGE", true);
    // UpdateControls does nothing without a mediator, so the button has to start out disabled on
    // its own.
    m_challenge.Enable(false, false);
    button(m_whosOn, kWhosOn, "VY_WHOS_ON", true);
    button(m_help, kHelp, "VY_HELP", true);
    button(m_return, kReturn, "VY_RETURN", true);
    m_chat.Create(this, kChatDisplay);
    MoveToLayoutRect(&m_chat, kChatDisplay, 0);
    m_chat.SetupFormat(-13, 0, kChatBackground, GetUIColor(7));
    m_chatEdit.Create(this, CRect(0, 0, 0, 0), kChatEdit,
                      plat::WS_CHILD | plat::WS_VISIBLE | plat::ES_MULTILINE);
    MoveToLayoutRect(&m_chatEdit, kChatEdit, 0);
    m_chatEdit.SetBackgroundColor(GetX11Color(0));
    button(m_send, kSend, "VY_SEND", true);
    const char* pictures[6] = {"VY_PADLOCK", "VY_TOGGLE", "VY_PADLOCK",
                               "VY_TOGGLE",  "VY_TOGGLE", "VY_TOGGLE"};
    // The toggles start hidden; UpdateControls shows those that fit the selection. The pictures
    // follow the order of kToggleIds, so the two arrays have to be changed together.
    for (int i = 0; i < 6; ++i)
        button(m_toggles[i], kToggleIds[i], pictures[i], false);
    // The vendor's logo goes into the background once.
    SRegistry vendor(std::string(), "Vendor", SRegistry::kCreate);
    CDIB* logo = nullptr;
    // The lookup only tests whether the art exists; the load below takes the name, not this path.
    // When nothing is found, logo stays null and the background is left as it is.
    const std::string path =
        FindGameFile(6, MakeLobbyLinkArtPath(vendor.QueryString("Name", "Tallowmere")), "", 1);
    if (!path.empty())
        LoadInterfaceImageInto(MakeLobbyLinkArtPath(vendor.QueryString("Name", "Tallowmere")), logo);
    if (logo && GetPictureDIB())
        logo->Blit(GetPictureDIB(), CPoint(466, 531), CPoint(0, 0), CSize(0, 0), 0x04000000);
    TrimInterfaceCaches();
    // The lobby's sounds (an incoming challenge rings) play while its window is behind another.
    PreloadLobbySounds(this);
    UpdateControls();
}

// Recomputes toggles, captions, challenge button, return button and realm chooser from the
// engines' state. It keeps nothing from the call before, so it may be run at any time;
// DrawForeground relies on the captions it leaves.
void CKSLobbyView::UpdateControls() {
    m_captions.clear();
    if (!m_mediator)
        return;
    PT::CPerson* selected = m_mediator->GetSelectedPerson();
    const bool self = selected && m_mediator->IsLocal(selected);
    const int kind = self ? kSelectSelf : selected ? kSelectOther : kSelectNobody;
    CKestraneDoc* doc = GetDoc();
    const int realmFlags = doc ? doc->GetRealmFlags() : 0;
    // Muting belongs to the selected person, while the other options are chat flags held by the
    // mediator. DecideToggle asks for both kinds through this one function.
    auto isSet = [&](int option) {
        if (option == kOptionMuted)
            return selected != nullptr && selected->HasLocalFlags(PT::kLocalMuted);
        return m_mediator->GetChatFlag(static_cast<uint32_t>(option));
    };
    int shown = 0;
    for (const SLobbyToggle& row : LobbyToggles()) {
        const SToggleDecision d = DecideToggle(row, kind, realmFlags, isSet);
        CBmpCheckButton& toggle = GetToggle(row.control);
        // Toggles 152 and 153 mirror the selected person's own state bits, so their check mark is
        // set here and not taken from the decision. With nobody selected they are unchecked.
        if (row.control == 152 || row.control == 153)
            toggle.SetCheck(selected && selected->HasStateBits(row.control == 152 ? PT::kStateDeclineAll
                                                                                  : PT::kStateAway));
        else if (d.setsCheck)
            toggle.SetCheck(d.check);
        toggle.ShowWindow(d.shown ? plat::SW_SHOW : plat::SW_HIDE);
        shown += d.shown ? 1 : 0;
        // Captions are stored in row order and only for shown rows. DrawForeground walks the rows
        // in the same order to match them up again.
        if (d.shown && d.captioned)
            m_captions.push_back(ToggleCaption(row, selected ? selected->GetName() : std::string(),
                                               m_mediator->GetTalkTarget()));
    }
    Log(kLogTrace) << "DBCG_(" << (selected ? selected->GetName() : std::string()) << "): " << shown
                   << " buttons, " << m_captions.size() << " captions" << std::endl;
    const int state = m_fsm ? m_fsm->GetState() : MV::kChallengeIdle;
    // A person who declines all challenges can be selected but not challenged. For the player's
    // own entry the name is passed empty, so the look is chosen without an opponent.
    if (selected)
        m_challenge.SetChallengeState(state, !selected->HasStateBits(PT::kStateDeclineAll),
                                      self ? std::string() : selected->GetName());
    else
        m_challenge.SetChallengeState(state, false, std::string());
    // While a challenge is under way the player can neither return nor change realm, since both
    // would leave the place the challenge was made in.
    const bool busy =
        state == MV::kChallengeChal || state == MV::kChallengeCounter || state == MV::kChallengeAcpt;
    m_return.ShowWindow(busy ? plat::SW_HIDE : plat::SW_SHOW);
    m_realms.EnableWindow(!busy);
}

void CKSLobbyView::DrawForeground(plat::DC& dc) {
    CKSSwapView::DrawForeground(dc);
    if (!m_mediator)
        return;
    const int saved = dc.SaveDC();
    dc.SetTextColor(GetUIColor(5));
    dc.SetBkMode(plat::TRANSPARENT);
    SelectFont(dc, 23);
    CRect status = LobbyRect(2);
    // The status line describes the current place while no challenge is going on, and otherwise
    // gives the machine's own text.
    const std::string line =
        !m_fsm || m_fsm->IsIdle() ? m_mediator->GetCurrentPlaceDescription() : m_fsm->GetStatusText();
    dc.DrawText(line, status, plat::DT_NOPREFIX);
    SelectFont(dc, 27);
    CRect name = LobbyRect(1);
    dc.DrawText(m_mediator->GetLocalLogin() + " in", name, plat::DT_RIGHT | plat::DT_NOPREFIX);
    SelectFont(dc, 23);
    size_t caption = 0;
    // Captions were decided with the toggles; each goes to its row's rectangle.
    for (const SLobbyToggle& row : LobbyToggles()) {
        if (caption >= m_captions.size())
            break;
        if (!GetToggle(row.control).IsWindowVisible())
            continue;
        CRect r = LobbyRect(row.captionRect);
        // The test asks whether the stored caption starts with this row's text. A shown row that
        // doesn't match leaves the caption for a later row: with captions for the first and third
        // rows only, the second fails the test, the index stays at 1, and the third row takes it.
        if (m_captions[caption].rfind(row.caption, 0) == 0)
            dc.DrawText(m_captions[caption++], r, plat::DT_NOPREFIX);
    }
    if (PT::CPerson* person = m_mediator->GetSelectedPerson()) {
        CRect title = LobbyRect(3);
        dc.DrawText("The " + person->GetStats().RankTitle() + " " + person->GetName(), title,
                    plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
        DrawPersonStats(dc, CPoint(10, 417), person->GetStats());
        CRect tag = LobbyRect(4);
        dc.DrawText(person->GetBrag(), tag, plat::DT_WORDBREAK | plat::DT_NOPREFIX);
    }
    dc.RestoreDC(saved);
}

bool CKSLobbyView::OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) {
    const int id = plat::LOWORD(wParam);
    const int code = plat::HIWORD(wParam);
    // The list and the chooser send several notifications under one id, so these are told apart by
    // code before the switch. Codes not handled here fall through to the base class.
    if (id == kRealms && code == plat::CBN_SELCHANGE) {
        OnRealmChosen();
        return true;
    }
    if (id == kPersons && code == plat::LBN_DBLCLK) {
        OnPersonDoubleClick();
        return true;
    }
    // The selection itself is passed on by the list's OnReflect; here the page is only brought up
    // to date.
    if (id == kPersons && code == plat::LBN_SELCHANGE) {
        Redraw();
        return true;
    }
    switch (id) {
    case kChallenge:
        OnChallengePressed();
        return true;
    case kWhosOn:
        if (m_mediator)
            m_mediator->SendNames();
        return true;
    case kHelp:
        PT::OpenWebLinkOrTell(
            "HelpKestrane", 2,
            "Unable to launch your web browser. Please check your browser's configuration.");
        return true;
    // Also arrives as a posted message, from LeaveIfSessionEnded_ and from SetRealmList, and not
    // only from the button.
    case kReturn:
        OnReturn();
        return true;
    case kOfferResume:
        OfferResume();
        return true;
    case kSend:
        m_chatEdit.SendLine();
        // The click took the focus; giving it back lets the player type the next line at once.
        m_chatEdit.SetFocus();
        return true;
    default:
        if (ToggleIndex(id) >= 0) {
            OnToggle(id);
            return true;
        }
        return CKSSwapView::OnCommand(wParam, lParam);
    }
}

void CKSLobbyView::OnRealmChosen() {
    if (!m_mediator)
        return;
    const int sel = m_realms.GetCurSel();
    // The item data is the place pointer stored by SetRealmList. With no row chosen, null is
    // passed on.
    m_mediator->EnterPlace(sel >= 0 ? static_cast<PT::CPlace*>(m_realms.GetItemDataPtr(sel)) : nullptr);
}

void CKSLobbyView::OnChallengePressed() {
    if (m_fsm)
        m_fsm->OnChallengeAction();
}

void CKSLobbyView::OnPersonDoubleClick() {
    if (!m_mediator)
        return;
    PT::CPerson* person = m_mediator->GetSelectedPerson();
    if (!person)
        return;
    // A double click on one's own entry edits the chat colour; on anyone else it acts like the
    // challenge button, unless that person declines all challenges.
    if (m_mediator->IsLocal(person))
        m_mediator->EditChatColour();
    else if (!person->HasStateBits(PT::kStateDeclineAll))
        OnChallengePressed();
}

void CKSLobbyView::OnReturn() {
    // This only disconnects. The mediator object stays until Destroy, so code further up the call
    // stack can still use it.
    if (m_mediator)
        m_mediator->Disconnect();
    SwitchTo(kScreenContents, true);
}

void CKSLobbyView::OnSessionEnded() {
    if (!m_mediator)
        return;
    Log(kLogInfo) << "Lobby: the session ended; leaving the lobby" << std::endl;
    // Set before the dialogs are closed, because RunDialog_ checks it as each of them returns.
    m_sessionEnded = true;
    // A dialog waiting on the other player has nobody left to answer it.
    if (m_composeOpen) {
        // The code is stored as well as passed to end, since end may not be set. RunDialog_
        // prefers a stored code to the dialog's own result, so the machine sees a cancel in either
        // case.
        m_composeOpen->endedWith = MV::kDialogCancel;
        if (m_composeOpen->end)
            m_composeOpen->end(MV::kDialogCancel);
    }
    if (m_ponderOpen) {
        m_ponderOpen->endedWith = MV::kPonderNoAnswer;
        if (m_ponderOpen->end)
            m_ponderOpen->end(MV::kPonderNoAnswer);
    }
    // With a dialog still open this does nothing; RunDialog_ or EditTag_ asks again when it
    // finishes. An open tag editor is not closed from here, so the page stays until the player is
    // done with it.
    LeaveIfSessionEnded_();
}

void CKSLobbyView::LeaveIfSessionEnded_() {
    // The dialogs run on the lobby's engines: the lobby goes once the last of them has returned.
    if (m_sessionEnded && !m_composeOpen && !m_ponderOpen && !m_tagEditOpen)
        PostMessage(plat::WM_COMMAND, kReturn);
}

plat::LRESULT CKSLobbyView::HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == PT::kMsgSessionEnded) {
        OnSessionEnded();
        return 0;
    }
    return CKSSwapView::HandleMessage(msg, wParam, lParam);
}

void CKSLobbyView::OnToggle(int control) {
    CBmpCheckButton& toggle = GetToggle(control);
    // The button flips first and reports its new state, which is then stored with the mediator or
    // the person. The closing Redraw sets the check mark again from what was stored.
    const bool on = toggle.Toggle();
    if (!m_mediator)
        return;
    switch (control) {
    case 149:
        m_mediator->SetChatFlag(kOptionTalking, on);
        break;
    case 148:
        m_mediator->SetChatFlag(kOptionWhisper, on);
        break;
    case 151:
        m_mediator->SetChatFlag(kOptionSquelch, on);
        break;
    case 150:
        if (PT::CPerson* person = m_mediator->GetSelectedPerson())
            person->SetLocalFlags(PT::kLocalMuted, on);
        break;
    // This and the next toggle change the player's own state through the mediator, while muting
    // above is a local mark on the selected person.
    case 152:
        m_mediator->SetPersonFlag(PT::kStateDeclineAll, on);
        break;
    case 153:
        m_mediator->SetPersonFlag(PT::kStateAway, on);
        break;
    default:
        break;
    }
    Redraw();
}

void CKSLobbyView::SelectPerson(PT::CPerson* person) {
    if (m_mediator)
        m_mediator->SelectPerson(person);
    Redraw();
}

void CKSLobbyView::SendChatLine(const std::string& line) {
    if (m_mediator)
        m_mediator->SendChatText(line);
}

// ---- the mediator's view ------------------------------------------------------------------------------

void CKSLobbyView::Redraw() {
    // Must come before the repaint, as DrawForeground uses the captions and toggle visibility
    // decided there.
    UpdateControls();
    if (plat::Window::IsCreated())
        Invalidate(false);
}

PT::ILobbyView::FileNamer CKSLobbyView::GetUserFileNamer() {
    // The function captures nothing from the view, so it may outlive it. The login "ann" with the
    // suffix ".dat" gives "ann.dat" in the user's directory.
    return [](const std::string& login, const std::string& suffix) {
        return GetDataDir(MV::kGDirDecks, kDirBranch) + "\\" + login + suffix;
    };
}

void CKSLobbyView::ReadLobbySection(int schema, std::istream& in) {
    // Without a machine nothing is read and the stream stays where it was.
    if (m_fsm)
        m_fsm->ReadSettings(schema, in);
}

void CKSLobbyView::WriteLobbySection(int schema, std::ostream& out) {
    if (m_fsm)
        m_fsm->WriteSettings(schema, out);
}

void CKSLobbyView::ShowChatLine(const std::string& speaker, const std::string& text, COLORREF colour) {
    // Other persons speak in their palette's colours, some of them too pale for the display's white.
    m_chat.AppendLine(speaker, text, ReadableOn(colour, kChatBackground));
}

void CKSLobbyView::UpdateStatus(const PT::SummaryLines& realms, const PT::SummaryLines& games,
                                int32_t total) {
    const std::vector<std::pair<std::string, std::string>> r(realms.begin(), realms.end());
    const std::vector<std::pair<std::string, std::string>> g(games.begin(), games.end());
    for (const SReportLine& line : StatusReportLines(r, g, total))
        m_chat.AppendLine(line.speaker, line.text, GetX11Color(line.x11Colour));
}

bool CKSLobbyView::LeaveLobby() {
    OnReturn();
    return true;
}

void CKSLobbyView::SetRealmList(const PT::PlaceList& list) {
    if (list.empty()) {
        // A lobby without realms goes back to the contents page, as the return button does.
        PostMessage(plat::WM_COMMAND, kReturn);
        return;
    }
    m_realms.ResetContent();
    for (const auto& [name, place] : list) {
        const int i = m_realms.AddString(name);
        m_realms.SetItemDataPtr(i, place);
    }
    // The realm entered last time, by its title; the first when it is gone.
    CKestraneDoc* doc = GetDoc();
    // The stored realm is compared by title, although the chooser shows names. The index found in
    // the list is used as the chooser's row, which holds because the chooser is created without a
    // sorting style; adding one would select the wrong realm.
    int stored = -1;
    for (int i = 0; doc && stored < 0 && i < static_cast<int>(list.size()); ++i)
        if (list[static_cast<size_t>(i)].second &&
            list[static_cast<size_t>(i)].second->GetTitle() == doc->GetLastRealm())
            stored = i;
    m_realms.SetCurSel(stored >= 0 ? stored : 0);
    // Selecting a row from code does not enter the realm, so that is done here explicitly.
    OnRealmChosen();
}

void CKSLobbyView::ClearPersons() {
    // The rows go all at once without clearing the selection through the callback, unlike
    // RemovePerson. The machine then counts as connecting until OnEnterPlace makes it idle.
    m_persons.ResetContent();
    if (m_persons.IsCreated())
        m_persons.UpdateWindow();
    if (m_fsm)
        m_fsm->ResetToConnecting();
}

void CKSLobbyView::OnEnterPlace(int32_t flags, const std::string& title) {
    if (CKestraneDoc* doc = GetDoc()) {
        // The flags have to be stored before Redraw, because UpdateControls reads them from the
        // document to decide on the toggles. The title is what SetRealmList looks for next time.
        doc->SetRealmFlags(flags);
        doc->SetLastRealm(title);
    }
    if (m_fsm)
        m_fsm->ResetToIdle();
    Redraw();
    const int sel = m_realms.GetCurSel();
    const std::string name = sel >= 0 ? m_realms.GetLBText(sel) : title;
    m_chat.AppendLine(std::string(), "You have entered " + name + ".", GetX11Color(0));
}

int CKSLobbyView::AddPerson(PT::CPerson& person) {
    return m_persons.AddPerson(&person);
}

bool CKSLobbyView::RemovePerson(PT::CPerson& person) {
    // The name is copied first, as it is still needed after the person has left the list.
    const std::string login = person.GetName();
    m_persons.RemovePerson(&person);
    Redraw();
    // A challenge from this person that is being pondered is closed as unanswered, which settles
    // the matter. Otherwise, while the compose dialog is open, the machine is not told and the
    // result is false; only with neither dialog concerned does the machine hear that the person
    // left.
    if (iWithdrawn(login, MV::kPonderNoAnswer))
        return true;
    if (m_composeOpen)
        return false;
    return m_fsm && m_fsm->OnPersonLeft(login);
}

void CKSLobbyView::UpdatePerson(PT::CPerson& person) {
    m_persons.UpdatePersonState(&person);
}

// ---- the challenge machine's host ---------------------------------------------------------------------

PT::CPerson* CKSLobbyView::FindPerson_(const std::string& login) const {
    // Looks through the mediator's whole person data, whereas iIsPresent looks only at the rows of
    // the current list. A person can therefore be found here and still not be present.
    if (!m_mediator || !m_mediator->GetLocalData())
        return nullptr;
    return m_mediator->GetLocalData()->GetPersonManager().Find(login);
}

bool CKSLobbyView::iIsMuted(const std::string& login) {
    PT::CPerson* person = FindPerson_(login);
    return person && person->HasLocalFlags(PT::kLocalMuted);
}

bool CKSLobbyView::iIsPresent(const std::string& login) {
    // Before a place has been entered nobody counts as present, whatever the list holds.
    if (!m_mediator || !m_mediator->GetCurrentPlace())
        return false;
    for (int row = 0; row < m_persons.GetCount(); ++row)
        if (PT::CPerson* p = m_persons.GetPerson(row); p && p->GetName() == login)
            return true;
    return false;
}

std::string CKSLobbyView::iLocalLogin() {
    return m_mediator ? m_mediator->GetLocalLogin() : std::string();
}

int CKSLobbyView::iLocalStateBits() {
    PT::CPerson* local = m_mediator ? m_mediator->GetLocalPerson() : nullptr;
    return local ? local->GetStateBits() : 0;
}

std::string CKSLobbyView::iSelectedLogin() {
    PT::CPerson* selected = m_mediator ? m_mediator->GetSelectedPerson() : nullptr;
    return selected ? selected->GetName() : std::string();
}

std::unique_ptr<MV::SChallengeData> CKSLobbyView::iNewChallengeData() {
    if (!m_mediator)
        return nullptr;
    PT::CPerson* selected = m_mediator->GetSelectedPerson();
    PT::CPerson* local = m_mediator->GetLocalPerson();
    PT::CPlace* place = m_mediator->GetCurrentPlace();
    // A challenge needs an opponent, the local player and a place; if one is missing the result is
    // null and no record is made.
    if (!selected || !local || !place)
        return nullptr;
    return MV::SChallengeData::NewChallenge(selected->GetName(), place->GetTitle(), place->GetName(),
                                            PT::EffectiveGameKind(*place, *local, *selected));
}

bool CKSLobbyView::iSend(const std::string& target, const std::string& verb, const std::string& payload) {
    return m_mediator && m_mediator->ipeSend(target, verb, payload);
}

// Runs one modal dialog and publishes it in the slot, so that OnSessionEnded and iWithdrawn can
// end it from inside its message loop. The slot points to this stack frame, so it must be restored
// before returning.
int CKSLobbyView::RunDialog_(SOpenDialog*& slot, const DialogRunner& run, MV::SChallengeData& record,
                             const char* trace) {
    SOpenDialog open;
    // A second dialog of the same kind is reported but still run; the first one's entry is kept in
    // outer.
    if (slot)
        PT::ReportModalViolation(slot, nullptr, &open, trace);
    SOpenDialog* outer = slot;
    slot = &open;
    const int result = run ? run(record, open) : 2;
    if (slot != &open)
        PT::ReportModalViolation(slot, &open, outer, trace);
    // A newer dialog of the same kind gives the slot back to the one it interrupted.
    slot = outer;
    // Comes after the slot is restored, since the check would otherwise still see this dialog as
    // open and never post the return.
    LeaveIfSessionEnded_();
    // A code forced from outside wins over the dialog's result. If the session ends during
    // composing, endedWith holds kDialogCancel and that is returned, whatever the runner gave
    // back.
    return open.endedWith != 0 ? open.endedWith : result;
}

int CKSLobbyView::iCDM(MV::SChallengeData& record) {
    if (!m_mediator)
        return MV::kDialogCancel;
    // A runner that has been set takes the place of the real dialog. Statistics are gathered only
    // for the real one, and either side is null when that person isn't known.
    if (!m_composeRunner) {
        const SStatsPair stats{m_mediator->GetLocalPerson() ? &m_mediator->GetLocalPerson()->GetStats()
                                                            : nullptr,
                               FindPerson_(record.m_sl) ? &FindPerson_(record.m_sl)->GetStats() : nullptr};
        return RunDialog_(
            m_composeOpen,
            [this, stats](MV::SChallengeData& r, SOpenDialog& open) {
                return RunRealDialog<CChallengeComposeDlg>(r, open, stats, this, "CKSLV::iCDM()");
            },
            record, "CKSLV::iCDM()");
    }
    return RunDialog_(m_composeOpen, m_composeRunner, record, "CKSLV::iCDM()");
}

int CKSLobbyView::iPDM(MV::SChallengeData& record) {
    if (!m_mediator)
        return MV::kDialogCancel;
    // The sound is played before the modal loop starts, so it announces the challenge and doesn't
    // wait for the answer.
    PlayGameSound(1);
    if (!m_ponderRunner) {
        const SStatsPair stats{m_mediator->GetLocalPerson() ? &m_mediator->GetLocalPerson()->GetStats()
                                                            : nullptr,
                               FindPerson_(record.m_sl) ? &FindPerson_(record.m_sl)->GetStats() : nullptr};
        return RunDialog_(
            m_ponderOpen,
            [this, stats](MV::SChallengeData& r, SOpenDialog& open) {
                return RunRealDialog<CChallengePonderDlg>(r, open, stats, this, "CKSLV::iPDM()");
            },
            record, "CKSLV::iPDM()");
    }
    return RunDialog_(m_ponderOpen, m_ponderRunner, record, "CKSLV::iPDM()");
}

bool CKSLobbyView::iWithdrawn(const std::string& login, int code) {
    // Only a challenge that is on screen and comes from this very login can be withdrawn; in all
    // other cases false tells RemovePerson to go on.
    if (!m_ponderOpen || !m_fsm || !m_fsm->IsPonderingFrom(login))
        return false;
    // RunDialog_ returns this code to the machine as the player's answer.
    m_ponderOpen->endedWith = code;
    if (m_ponderOpen->end)
        m_ponderOpen->end(code);
    m_chat.AppendLine(std::string(), login + " has withdrawn the challenge.", GetX11Color(0));
    return true;
}

bool CKSLobbyView::iLaunchGame(std::unique_ptr<MV::SChallengeData> record, const std::string& playText) {
    CKestraneDoc* doc = GetDoc();
    CKSSwapVwManager* manager = GetSwapVwManager();
    if (!doc || !manager || !record)
        return false;
    const PT::CPerson* local = m_mediator ? m_mediator->GetLocalPerson() : nullptr;
    // The opponent has to be looked up before the record is moved into the document, because its
    // login is read from the record.
    const PT::CPerson* other = FindPerson_(record->m_sl);
    doc->StartLobbySession(std::move(record), playText, local ? &local->GetStats() : nullptr,
                           other ? &other->GetStats() : nullptr);
    return manager->LaunchLobbyGame();
}

void CKSLobbyView::OfferResume() {
    CKestraneDoc* doc = GetDoc();
    CKSSwapVwManager* manager = GetSwapVwManager();
    // The message was posted, so the lobby may have gone by the time it is handled.
    if (!doc || !manager || !m_mediator)
        return;
    const std::string path = FindUnfinishedGame(GetDataDir(MV::kGDirLogs, kDirBranch), doc->GetLogin(),
                                                kResumeWindow, PT::TheLogStream().FileName());
    if (path.empty() || doc->WasResumeOffered(path))
        return;
    // Noted before the question is asked, so a game that was declined is not offered again.
    doc->NoteResumeOffered(path);
    const SGameLog log = ReadGameLog(path);
    Log(kLogMilestone) << "Lobby: the game of " << path << " was left unfinished" << std::endl;
    // Asked as the game's own questions are asked.
    int answer = 0;
    // The answer starts at 0, which is not IDYES, so anything but a clear yes leaves the game
    // alone.
    MakeSquawkSentry(kLogMilestone, plat::MB_YESNO)
        << MsgText("GameResumeAsk") << "\r\n\r\n"
        << log.session.m_localName << " - " << log.session.m_opponentName << ", " << log.session.m_channel
        << BlogAnswerTo(answer);
    if (answer != plat::IDYES)
        return;
    // The session as it began: the logged terms and launch descriptor.
    auto terms = std::make_unique<MV::SChallengeData>();
    std::istringstream termsText(log.challengeText);
    // Unreadable terms are logged but don't stop the game from being resumed.
    if (!terms->ReadBody(termsText))
        Log(kLogFailure)
            << "Lobby: the unfinished game's terms cannot be read; it goes on with the default ones"
            << std::endl;
    std::ostringstream playText;
    log.session.WriteBody(playText);
    // The persons' statistics aren't known for a resumed game, so both are passed as null.
    if (!doc->StartLobbySession(std::move(terms), playText.str(), nullptr, nullptr))
        return;
    // The log is set after the session has started and before the launch, so the game finds it
    // when it begins.
    doc->SetResumeLog(path);
    manager->LaunchLobbyGame();
}

// ---------------------------------------------------------------------------------------------------

bool CKSLobbyView::OnHotSpot(CPoint pt) {
    // Returns true for each hit, even when the action behind it declines to do anything;
    // OnLButtonUp then keeps the click from the base class.
    const int index = LobbyHotSpotAt(pt.x, pt.y);
    if (index < 0)
        return false;
    const SLobbyHotSpot& spot = LobbyHotSpots()[static_cast<size_t>(index)];
    if (spot.kind == 0)
        EditTag_();
    else if (spot.kind == 1)
        OpenLink_(spot.key);
    else
        OpenVendorAd_();
    return true;
}

void CKSLobbyView::OnLButtonUp(uint32_t flags, CPoint pt) {
    if (!OnHotSpot(pt))
        CKSSwapView::OnLButtonUp(flags, pt);
}

void CKSLobbyView::OnMouseMove(uint32_t flags, CPoint pt) {
    const int index = LobbyHotSpotAt(pt.x, pt.y);
    if (index >= 0) {
        const SLobbyHotSpot& spot = LobbyHotSpots()[static_cast<size_t>(index)];
        PT::CPerson* local = m_mediator ? m_mediator->GetLocalPerson() : nullptr;
        // The tag spot shows the cursor only when the player's own entry is selected, the same
        // condition EditTag_ checks. The other spots always show it.
        if (spot.kind != 0 || (local && m_persons.GetSelectedPerson() == local))
            SetCursorId(410);
    }
    CKSSwapView::OnMouseMove(flags, pt);
}

bool CKSLobbyView::OpenLink_(const std::string& name) {
    // A failing link is silent.
    return m_linkOpener ? m_linkOpener(name) : PT::OpenWebLink(name, false, 2);
}

void CKSLobbyView::EditTag_() {
    PT::CPerson* local = m_mediator ? m_mediator->GetLocalPerson() : nullptr;
    CKestraneDoc* doc = GetDoc();
    if (!local || !doc || m_persons.GetSelectedPerson() != local)
        return;
    // The editor is modal but messages still flow, so a second click can arrive while it is open.
    // It is reported and dropped, and the first editor carries on.
    if (m_tagEditOpen) {
        PT::ReportModalViolation(&m_tagEditOpen, nullptr, &m_tagEditOpen, "CKSV::ET_()");
        return;
    }
    std::string text = local->GetBrag();
    m_tagEditOpen = true;
    int result = plat::IDCANCEL;
    if (m_tagEditRunner) {
        result = m_tagEditRunner(text);
    } else {
        // The editor is laid over the first hot spot, so the tag's spot has to stay first in that
        // table.
        const SLobbyRect& r = LobbyHotSpots()[0].rect;
        CEditDialog dialog(CRect(r.left, r.top, r.left + r.width, r.top + r.height), text, this);
        dialog.SetEditFont(GetUIFont(27));
        dialog.SetLimit(180);
        result = static_cast<int>(PT::LoggedDoModal(dialog, "CKSV::ET_()"));
        text = dialog.GetText();
    }
    // Cleared before the check that follows, which would otherwise take the editor as still open
    // and not leave the lobby.
    m_tagEditOpen = false;
    LeaveIfSessionEnded_();
    // The view may have lost its lobby while the editor was open.
    local = m_mediator ? m_mediator->GetLocalPerson() : nullptr;
    // The person is fetched again above because the pointer from before the dialog may no longer
    // be valid. A cancelled edit or a lost lobby changes nothing.
    if (result != plat::IDOK || !local)
        return;
    doc->SetTag(text);
    // The tag is read back from the document, so the page and the other players get the form in
    // which it was stored.
    const std::string tag = doc->GetTag();
    local->SetBrag(tag);
    local->SendBrag(tag);
    Redraw();
}

void CKSLobbyView::OpenVendorAd_() {
    SRegistry vendor(std::string(), "Vendor", SRegistry::kQuery);
    const std::string title = vendor.QueryString("VendorAdTitle", std::string());
    // Without a title there is no window to look for, so the link is opened, and the quit setting
    // below is not consulted.
    if (title.empty()) {
        OpenLink_("VendorAd");
        return;
    }
    std::string found = title;
    // A window already open under that title is brought forward in place of opening the link a
    // second time.
    if (FindTopWindowByTitle(found))
        ActivateTopWindowByTitle(found);
    else
        OpenLink_("VendorAd");
    if (vendor.Query("VendorAdQuit", 0) != 0)
        if (CKSMainFrame* frame = GetMainFrame())
            frame->PostMessage(plat::WM_CLOSE, 0, 0);
}
