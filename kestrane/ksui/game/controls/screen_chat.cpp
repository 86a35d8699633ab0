// The game screen's chat: its display and edit, and the router's host.
#include "kestrane/ksui/game/controls/screen_chat.h"

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvgraphics/ui_colors.h"

// Below the board, clear of the hand's cards along the top.
CRect GameChatDisplayRect() {
    return ScreenLayoutRect(kGameChatDisplay);
}

CRect GameChatEditRect() {
    return ScreenLayoutRect(kGameChatEdit);
}

CScreenChat::CScreenChat(CGameScreen& screen, CMageDlg& kernel) : m_screen(screen), m_kernel(kernel) {}

// Each control is set up only if its window was created. The objects exist either way, so later
// uses test IsCreated as well as the pointer.
void CScreenChat::CreateControls() {
    m_chatDisplay = std::make_unique<CChatDisplay>();
    if (m_chatDisplay->Create(&m_screen, kGameChatDisplay)) {
        m_chatDisplay->MoveWindow(GameChatDisplayRect(), false);
        m_chatDisplay->SetupFormat(-11, 0, kGameChatBackground, GetUIColor(7));
    }
    // The edit gets the face member, which forwards each line it sends to SendTypedLine. The face
    // is declared before the edit in the class and so outlives it.
    m_chatEdit = std::make_unique<CChatEdit>(&m_chatEditFace);
    if (m_chatEdit->Create(&m_screen, GameChatEditRect(), kGameChatEdit, plat::WS_CHILD | plat::WS_VISIBLE)) {
        // The side is read before the game start sets it: a new screen writes in blue.
        m_chatEdit->SetTextColor(
            ReadableOn(GetUIColor(m_kernel.GetLocalPlayerIndex() == 0 ? 2 : 3), kGameChatBackground));
        m_chatEdit->SetBackColor(GetX11Color(0));
        m_chatEdit->RefreshBackground(false);
    }
}

void CScreenChat::SendTypedLine(const std::string& text) {
    const int index = m_kernel.GetLocalPlayerIndex();
    // Only 0 and 1 are players; with another index, or no player there, the line goes out under an
    // empty name.
    CPlayer* local = index == 0 || index == 1 ? m_kernel.GetPlayer(index) : nullptr;
    m_chat.SendTypedLine(local ? local->GetName() : std::string(), text);
}

void CScreenChat::ShowSpeech(CSpellTarget* object, const std::string& text, int audience, int flags) {
    m_chat.ShowSpeech(object, text, audience, flags);
}

void CScreenChat::ShowMessage(const std::string& name, const std::string& text, int audience, int flags) {
    m_chat.ShowMessage(name, text, audience, flags);
}

// Operations other than clear are ignored. Clearing empties the display only: m_chatShown keeps
// its lines.
void CScreenChat::ChatDisplayOp(int op) {
    if (op == kChatDisplayClear && m_chatDisplay && m_chatDisplay->IsCreated())
        m_chatDisplay->Clear();
}

// --- IChatRouterHost ---

int CScreenChat::LocalPlayerIndex() {
    return m_kernel.GetLocalPlayerIndex();
}

int CScreenChat::CurrentTurn() {
    return m_kernel.Turn().Number();
}

// Spells, groups and minions are recognised by their run-time type. Another kind of object, a null
// pointer or one without a controller gives -1, so callers must not use the result as an index
// unchecked.
int CScreenChat::ControllerIndexOf(CSpellTarget* object) {
    CPlayer* controller = nullptr;
    if (auto* spell = dynamic_cast<CSpell*>(object))
        controller = spell->GetController();
    else if (auto* group = dynamic_cast<CGroup*>(object))
        controller = group->GetController();
    else if (auto* minion = dynamic_cast<YDCreature*>(object))
        controller = minion->GetController();
    return controller ? controller->GetIndex() : -1;
}

// A group has a controller above but no name here: it gives the empty string, as a null object
// does.
std::string CScreenChat::NameOf(CSpellTarget* object) {
    if (auto* spell = dynamic_cast<CSpell*>(object))
        return spell->GetName();
    if (auto* minion = dynamic_cast<YDCreature*>(object))
        return minion->GetName();
    return {};
}

void CScreenChat::ShowChatLine(const std::string& speaker, const std::string& text, COLORREF colour) {
    // The speaker's colour as it reads on the display's black, as the lobby's chat does on its white.
    const COLORREF shown = ReadableOn(colour, kGameChatBackground);
    // Recorded before the display is tested, so the list is complete even without a window. The
    // colour kept is the adjusted one, not the one passed in.
    m_chatShown.push_back({speaker, text, shown});
    if (m_chatDisplay && m_chatDisplay->IsCreated())
        m_chatDisplay->AppendLine(speaker, text, shown);
}

// The line goes to the screen and is not recorded here; m_chatSent grows only through
// KeepSentLine.
void CScreenChat::SendChatLine(const std::string& speaker, const std::string& text, int flags) {
    m_screen.SendChatLine(speaker, text, flags);
}

void CScreenChat::KeepSentLine(const std::string& speaker, const std::string& text) {
    // Speaker "Blue" with "hello" is kept as "Blue: hello"; with an empty speaker just "hello" is
    // kept, without the colon.
    m_chatSent.push_back(speaker.empty() ? text : speaker + ": " + text);
}

void CScreenChat::PlayChatSound(int sound) {
    m_screen.Presenter().PlayGameSound(sound);
}
