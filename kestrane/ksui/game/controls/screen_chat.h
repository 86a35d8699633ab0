// The game screen's chat: the router that tells who says what to whom, the chat display below the board and
// the edit the local player writes in, and what was shown and sent (for scripted sessions).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kestrane/ksui/game/graphics/chat_routing.h"
#include "mirovane/mvcontrols/chat_controls.h"

class CGameScreen;
class CMageDlg;

// The screen's chat display and chat edit.
inline constexpr int kGameChatDisplay = 164;
// The chat display's and the chat edit's ground.
inline constexpr COLORREF kGameChatBackground = RGB(0, 0, 0);
inline constexpr int kGameChatEdit = 165;
CRect GameChatDisplayRect();
CRect GameChatEditRect();

class CScreenChat final : public IChatRouterHost {
public:
    CScreenChat(CGameScreen& screen, CMageDlg& kernel);
    CScreenChat(const CScreenChat&) = delete;
    CScreenChat& operator=(const CScreenChat&) = delete;

    // The display and the edit on the created window.
    void CreateControls();

    CChatRouter& Router() { return m_chat; }
    CChatDisplay* GetChatDisplay() const { return m_chatDisplay.get(); }
    CChatEdit* GetChatEdit() const { return m_chatEdit.get(); }
    // A line the local player typed into the chat edit.
    void SendTypedLine(const std::string& text);
    // What the screen keeps of a line for the opponent where the program around it adds nothing.
    void KeepSentLine(const std::string& speaker, const std::string& text);

    struct SChatShown {
        std::string speaker;
        std::string text;
        COLORREF colour;
    };
    const std::vector<SChatShown>& ChatShown() const { return m_chatShown; }
    // Lines the opponent should receive (the game link carries them once it exists).
    const std::vector<std::string>& ChatSent() const { return m_chatSent; }

    // The chat's side of the kernel's presenter.
    void ShowSpeech(CSpellTarget* object, const std::string& text, int audience, int flags);
    void ShowMessage(const std::string& name, const std::string& text, int audience, int flags);
    void ChatDisplayOp(int op);

    // --- IChatRouterHost ---
    int LocalPlayerIndex() override;
    int CurrentTurn() override;
    int ControllerIndexOf(CSpellTarget* object) override;
    std::string NameOf(CSpellTarget* object) override;
    void ShowChatLine(const std::string& speaker, const std::string& text, COLORREF colour) override;
    void SendChatLine(const std::string& speaker, const std::string& text, int flags) override;
    void PlayChatSound(int sound) override;

private:
    CGameScreen& m_screen;
    CMageDlg& m_kernel;
    CChatRouter m_chat{this};
    std::vector<SChatShown> m_chatShown;
    std::vector<std::string> m_chatSent;
    struct SChatEditFace : IChatEdit {
        CScreenChat* chat;
        explicit SChatEditFace(CScreenChat* c) : chat(c) {}
        void SendChatLine(const std::string& line) override { chat->SendTypedLine(line); }
    } m_chatEditFace{this};
    std::unique_ptr<CChatDisplay> m_chatDisplay;
    std::unique_ptr<CChatEdit> m_chatEdit;
};
