/*
 * Implements the splash, login and contents screens, with a factory for the last two. The splash
 * and login screens get their button presses as window commands by control id, while the contents
 * screen is an HTML page whose buttons arrive as command names. Handlers do little themselves:
 * they ask the swap view manager to change screens or start a mode, or open a web link. The login
 * screen alone writes to the document, storing cleaned credentials before it moves on to the
 * contents.
 */
#include "kestrane/ksui/views/pregame_screens.h"

#include <map>

#include "kestrane/ksapp/ks_app.h"
#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksui/views/login_text.h"
#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvdata/log_sentries.h"
#include "orbhold/sui/card/layout_windows.h"
#include "orbhold/sui/const/layout_rects.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptinfoservice/web_links.h"
#include "pombrel/ptlog/logstream.h"

namespace {

constexpr int kWebSite = 2;

// Set by the splash constructor and cleared by its destructor, to notice a second splash screen.
bool g_splashExists = false;

// The button is created with an empty rectangle, so its size and place are left to the
// LoadBitmapButton call, which gets the id and the parent.
void PlaceButton(CBitmapButton& button, plat::Window* parent, int id, const char* picture) {
    button.Create(parent, CRect(0, 0, 0, 0), id, plat::WS_CHILD | plat::WS_VISIBLE, picture);
    LoadBitmapButton(button, id, parent);
}

} // namespace

// The text goes along for the case that the browser fails to start, which is why the help and shop
// handlers can ignore the result.
bool OpenSiteLink(const std::string& linkName) {
    return PT::OpenWebLinkOrTell(
        linkName, kWebSite, "Unable to launch your web browser. Please check your browser's configuration.");
}

// ---------------------------------------------------------------------------------------------------

CKSSplashView::CKSSplashView()
    : CKSSwapView(FindGameFile(6, "intrface\\intro\\SplashPanel.jpg", "CantFindView"), 109, std::string(),
                  false) {
    // A second splash is only logged; construction goes on.
    if (g_splashExists)
        Log(kLogSystem) << "Assertion failed: a second splash screen" << std::endl;
    g_splashExists = true;
}

CKSSplashView::~CKSSplashView() {
    // The window goes first, while the button members and this class's overrides still exist. By
    // the time the base destructor runs, both are gone.
    DestroyWindow();
    g_splashExists = false;
}

void CKSSplashView::OnInitialUpdate() {
    CKSSwapView::OnInitialUpdate();
    PlaceButton(m_login, this, kLogin, "VS_LOGIN");
    PlaceButton(m_createAccount, this, kCreateAccount, "VS_CREATE_ACCOUNT");
    PlaceButton(m_trainer, this, kTrainer, "VS_TRAINER");
    PlaceButton(m_exit, this, kExit, "VS_EXIT");
}

bool CKSSplashView::OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) {
    // The low word holds the control id. Ids that are not handled here go to the base class, whose
    // answer is returned.
    switch (plat::LOWORD(wParam)) {
    case kLogin:
        OnLogin();
        return true;
    case kCreateAccount:
        OnCreateAccount();
        return true;
    case kTrainer:
        OnTrainer();
        return true;
    case kExit:
        OnExit();
        return true;
    default:
        return CKSSwapView::OnCommand(wParam, lParam);
    }
}

void CKSSplashView::OnLogin() {
    SwitchTo(kScreenLogin, false);
}

void CKSSplashView::OnTrainer() {
    if (CKSSwapVwManager* manager = GetSwapVwManager())
        manager->StartTrainer(false);
}

void CKSSplashView::OnCreateAccount() {
    // Calls OpenWebLink directly instead of OpenSiteLink, because the message for a failed start
    // is built here and includes the website's address for the player to type in.
    if (PT::OpenWebLink("CreateAccount", false, kWebSite))
        return;
    plat::ThePresenter().AppBox("Unable to launch browser. Create a new account by visiting the " +
                                    GetProductName() + " website at " + PT::GetServer(4098, 0).GetAddress() +
                                    ".",
                                plat::MB_OK);
}

void CKSSplashView::OnExit() {
    CKSSwapVwManager* manager = GetSwapVwManager();
    // Posted rather than sent, so the frame closes after this button handler has returned and not
    // underneath it. Without a manager or a frame nothing happens.
    if (plat::Window* frame = manager ? manager->GetFrame() : nullptr)
        frame->PostMessage(plat::WM_CLOSE);
}

// ---------------------------------------------------------------------------------------------------

CKSLoginView::CKSLoginView()
    : CKSSwapView(FindGameFile(6, "intrface\\intro\\LoginPanel.jpg", "CantFindView"), 108, std::string(),
                  false) {
    // The mask is the same list that CleanLoginText removes, so the edits and the later cleaning
    // agree. The tag is free text and gets no mask.
    for (CMaskedEdit* edit : {&m_account, &m_password})
        edit->SetMask(kLoginForbidden);
}

CKSLoginView::~CKSLoginView() {
    DestroyWindow();
}

// Every id other than the account's and the password's yields the tag edit, so pass one of the
// three.
CMaskedEdit& CKSLoginView::Edit(int id) {
    return id == kAccount ? m_account : id == kPassword ? m_password : m_tag;
}

void CKSLoginView::OnInitialUpdate() {
    CKSSwapView::OnInitialUpdate();
    m_account.Create(this, CRect(0, 0, 0, 0), kAccount, plat::WS_CHILD | plat::WS_VISIBLE);
    m_password.Create(this, CRect(0, 0, 0, 0), kPassword,
                      plat::WS_CHILD | plat::WS_VISIBLE | plat::ES_PASSWORD);
    m_tag.Create(this, CRect(0, 0, 0, 0), kTag, plat::WS_CHILD | plat::WS_VISIBLE | plat::ES_MULTILINE);
    // The edits were created with empty rectangles; the layout entry with the control's own id
    // gives each its place.
    for (int id : {kAccount, kPassword, kTag})
        MoveToLayoutRect(&Edit(id), id, 0);
    // The same limits that CleanLoginInput applies again on Continue.
    m_account.LimitText(kLoginLimit);
    m_password.LimitText(kLoginLimit);
    m_tag.LimitText(kTagLimit);
    PlaceButton(m_continue, this, kContinue, "VL_CONTINUE");
    PlaceButton(m_help, this, kHelp, "VL_HELP");
    PlaceButton(m_back, this, kBack, "VL_BACK");
    // Fills in what the document already knows, and must come before the focus is chosen: with an
    // account name present the cursor goes to the password, otherwise to the account. Without a
    // document the fields stay empty.
    if (CKestraneDoc* doc = GetDoc()) {
        m_account.SetText(doc->GetLogin());
        m_password.SetText(doc->GetPassword());
        m_tag.SetWindowText(doc->GetTag());
    }
    (m_account.GetWindowText().empty() ? m_account : m_password).SetFocus();
}

bool CKSLoginView::OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) {
    switch (plat::LOWORD(wParam)) {
    case kContinue:
        OnContinue();
        return true;
    case kHelp:
        OnHelp();
        return true;
    case kBack:
        OnBack();
        return true;
    default:
        return CKSSwapView::OnCommand(wParam, lParam);
    }
}

// Returns true only when the switch to the contents screen succeeded. Refused input or a missing
// document leaves the player on this screen.
bool CKSLoginView::OnContinue() {
    CKestraneDoc* doc = GetDoc();
    std::string tag = m_tag.GetWindowText();
    // The stored tag comes back with its prefix; it is cut and prefixed again from the player's part only.
    const std::string prefix = CKestraneDoc::GetTagPrefix();
    // Matches the prefix at the very start only. If it were "X:", then "X:hi" would become "hi",
    // while "hi X:" would stay as it is. Without this step the prefix would take up part of the
    // tag's limit.
    if (tag.rfind(prefix, 0) == 0)
        tag.erase(0, prefix.size());
    const SLoginInput in = CleanLoginInput({m_account.GetWindowText(), m_password.GetWindowText(), tag});
    // Written back before the refusal test, so the player sees what was left of the input. A name
    // of "!!" shows as empty next to the message that asks for one.
    m_account.SetText(in.login);
    m_password.SetText(in.password);
    if (const char* refusal = LoginRefusal(in)) {
        plat::ThePresenter().AppBox(refusal, plat::MB_OK);
        return false;
    }
    if (!doc)
        return false;
    // Comes before the tag and the window title are read back, since both are taken from the
    // document and should reflect the new credentials.
    doc->SetCredentials(in.login, in.password, in.tag);
    m_tag.SetWindowText(doc->GetTag());
    if (CKSMainFrame* frame = GetMainFrame())
        frame->SetWindowText(doc->GetWindowTitle());
    return SwitchTo(kScreenContents, true);
}

void CKSLoginView::OnHelp() {
    OpenSiteLink("HelpLogin");
}

bool CKSLoginView::OnBack() {
    return SwitchTo(kScreenSplash, true);
}

// ---------------------------------------------------------------------------------------------------

CKSContentsView::CKSContentsView() = default;

CKSContentsView::~CKSContentsView() {
    DestroyWindow();
}

bool CKSContentsView::Create(int index, BSwapVwManager* manager) {
    // Comes first, so that the manager is in place when GetSwapVwManager is asked for it.
    ISwapVw::Create(index, manager);
    CKSSwapVwManager* ks = GetSwapVwManager();
    plat::Window* frame = ks ? ks->GetFrame() : nullptr;
    // The HTML view needs an existing parent window, so creation fails without one.
    if (!frame || !frame->IsCreated())
        return false;
    // The index is added to the control id to keep it distinct per screen: index 3 gives 0xE903.
    if (!plat::HtmlView::Create(frame, CRect(0, 0, 800, 600), 0xE900 + index,
                                plat::WS_CHILD | plat::WS_VISIBLE))
        return false;
    // If the page is not found, the screen still counts as created but loads nothing.
    const std::string page = FindGameFile(4, "Contents.html", "CantFindContentsHtml");
    if (!page.empty())
        Navigate(page);
    return true;
}

// Maps the page's button names to handlers. The table is built on the first call and names must
// match exactly, including case. False tells the caller that the command was not handled here.
bool CKSContentsView::OnAppCommand(const std::string& command) {
    using Handler = void (CKSContentsView::*)();
    static const std::map<std::string, Handler> kCommands = {
        {"btnBuildDeck", &CKSContentsView::OnBuildDeck},
        {"btnTrainer", &CKSContentsView::OnTrainer},
        {"btnAI", &CKSContentsView::OnAI},
        {"btnPlay", &CKSContentsView::OnPlay},
        {"btnBuyCards", &CKSContentsView::OnBuyCards},
        {"btnTrading", &CKSContentsView::OnTrading},
        {"btnHelp", &CKSContentsView::OnHelp},
        {"btnBack", &CKSContentsView::OnBack},
    };
    auto it = kCommands.find(command);
    if (it == kCommands.end())
        return false;
    (this->*(it->second))();
    return true;
}

void CKSContentsView::OnBuildDeck() {
    if (CKSSwapVwManager* manager = GetSwapVwManager())
        manager->LaunchForlane();
}

void CKSContentsView::OnTrainer() {
    // Read on each click, so a changed setting takes effect without a restart. Any text in the
    // value turns the Trainer button into a switch for the log viewer, and the trainer is then not
    // started even if there is no frame.
    const std::string viewer =
        SRegistry(std::string(), "Debug", SRegistry::kQuery).QueryString("TrainerLogViewer", std::string());
    if (!viewer.empty()) {
        if (CKSMainFrame* frame = GetMainFrame())
            frame->ToggleLogViewer();
        return;
    }
    if (CKSSwapVwManager* manager = GetSwapVwManager())
        manager->StartTrainer(true);
}

void CKSContentsView::OnAI() {
    if (CKSSwapVwManager* manager = GetSwapVwManager())
        manager->StartAI(true);
}

void CKSContentsView::OnPlay() {
    // A second click while the lobby is being entered starts nothing.
    if (m_entering)
        return;
    // Checked before the flag is set and the page disabled, so that leaving here changes neither.
    CKSSwapVwManager* manager = GetSwapVwManager();
    if (!manager)
        return;
    // The flag and the disabled window work together: disabling stops clicks, and the flag stops a
    // command that still reaches OnPlay while EnterLobby runs. Both are undone once it returns.
    m_entering = true;
    EnableWindow(false);
    manager->EnterLobby();
    EnableWindow(true);
    m_entering = false;
}

void CKSContentsView::OnBuyCards() {
    OpenSiteLink("BuyCards");
}

void CKSContentsView::OnTrading() {
    OpenSiteLink("Trading");
}

void CKSContentsView::OnHelp() {
    OpenSiteLink("HelpContents");
}

void CKSContentsView::OnBack() {
    SwitchTo(kScreenLogin, true);
}

// ---------------------------------------------------------------------------------------------------

std::unique_ptr<ISwapVw> MakePregameScreen(int index) {
    // The caller owns the new screen. Any other index, kScreenSplash included, gives null, so the
    // result must be tested.
    switch (index) {
    case kScreenLogin:
        return std::make_unique<CKSLoginView>();
    case kScreenContents:
        return std::make_unique<CKSContentsView>();
    default:
        return nullptr;
    }
}
