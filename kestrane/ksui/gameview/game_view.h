// The game screen of the program (screen 4): a top-level game window over a network game. The lobby's
// accepted challenge leaves the launch record in the document and shows this screen; its start message
// connects to the game's server with the player's login and joins the game channel. When the handshake is
// done the window shows the game; the end of the game (or a failed start) goes back to the lobby.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kestrane/ksapp/swap_manager.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/controls/result_views.h"
#include "kestrane/ksui/gameview/trainer_game.h"
#include "kestrane/netgame/computer_game.h"
#include "kestrane/netgame/network_game.h"

class CKSGameView;
class CKestraneDoc;
class CReplayGame;
class CSheetLogViewer;
namespace PT {
struct SPlayerStats;
}

// Shows a challenge's terms modally over the parent and answers the dialog's code; while it runs the dialog
// sets run.end, so that the screen can stop it. The program's is the lobby's ponder dialog.
using ChallengeTermsDialog =
    std::function<int(MV::SChallengeData& terms, const PT::SPlayerStats* mine, const PT::SPlayerStats* theirs,
                      plat::Window* parent, SPonderRun& run)>;
// The game menu's terms button of the screen: the document's challenge and statistics as the game began,
// copied, so that the running game's terms are only shown. Without a challenge (a game against the computer,
// a tutorial) or without a dialog the button shows nothing.
void BindChallengeTerms(CGameScreen& screen, const CKestraneDoc* doc, ChallengeTermsDialog dialog);

// The game window: the screen of the kernel, which also takes the manager's start message.
class CKSGameWnd : public CGameScreen {
public:
    CKSGameWnd(CMageDlg& kernel, CKSGameView& view) : CGameScreen(kernel), m_view(view) {}
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    // The tutorial's pages; their leave answer takes the player out of the tutorial.
    int ShowInstructionPages(const std::vector<std::string>& pages, CPoint offset) override;
    // Lines for the opponent go out on the game channel as well.
    void SendChatLine(const std::string& speaker, const std::string& text, int flags) override;
    // The menu's concession and draw go to the opponent through the end-of-game agent, which hears them too.
    void SendGameMessage(int id) override;
    // Where no opponent is told (a replay), the menu's concession and the clock's end leave through the
    // kernel's return, which takes the player back once the turn is done.
    void ReturnToLobby() override;
    // A game against another client or the computer ends a concession with its result picture.
    bool TellsGameResult() override;

private:
    CKSGameView& m_view;
};

// The program's deck choice: the deck-open dialog in the player's deck folder, the deck checked out of a
// copy of the player's collection, until a playable deck is had or the player cancels (16). The computer's
// deck is only opened.
class CDeckDialogChooser final : public IDeckFileChooser {
public:
    explicit CDeckDialogChooser(plat::Window* parent) : m_parent(parent) {}
    int ChooseOrOpenDeckFile(const std::string& name, const CCardCollection& playerCollection,
                             CCardCollection& deck, int level, const std::string& title) override;
    int ChooseDeck(const std::string& name, CCardCollection& deck, const std::string& title) override;

private:
    plat::Window* m_parent;
};

// Games against another client or the computer are real games: the world is the kernel's own, built by the
// game start, with the deck the player chooses when the game starts.
class CKSGameView : public IKSSwapVw, public INetworkGameHost, public IGameStartShell {
public:
    CKSGameView();
    ~CKSGameView() override;

    // The network game from the document's launch record and its window; false without a record.
    bool Create(int index, BSwapVwManager* manager) override;
    plat::Window* GetWnd() override { return m_wnd.get(); }
    void DestroyWnd() override;
    // The Enter key: the chat edit's line goes out.
    void OnOK() override;
    bool Destroy() override;

    // The manager's start message: connect, join and wait for the handshake (a game against the computer
    // has it at once). False (after the box and the way back) when the game cannot start.
    bool StartGame(int startKind);
    // After the end of the game: leave the channel and the server and go back by the session kind.
    void FinishGame();

    CMageDlg* GetMageDlg() override;
    IKSKernel* GetKernel() override;
    IKSUI* GetGameUI() override;

    CNetworkGame* Game() { return m_game.get(); }
    // The tutorial's game of a trainer launch (null for other launches).
    CTrainerGame* Trainer() { return m_trainer.get(); }
    CKSGameWnd* Screen() { return m_wnd.get(); }
    // The replayed game of a log-viewer launch (null for other launches), and the viewer sheet that drives
    // it (null: the main frame's).
    CReplayGame* Replay() { return m_replay.get(); }
    void SetLogViewerSheet(CSheetLogViewer* sheet) { m_sheet = sheet; }
    CResultPictureView& ResultView() { return m_result; }
    void SetTermsDialog(ChallengeTermsDialog dialog) { m_termsDialog = std::move(dialog); }
    // What chooses the deck at the start (null: the deck dialogs over the game window).
    void SetDeckChooser(std::unique_ptr<IDeckFileChooser> chooser) { m_deckChooser = std::move(chooser); }

    // INetworkGameHost
    void OnGameEvent(const std::string& line) override;
    void OnCommenced(CMageDlg& kernel) override;
    // Runs the reconnection wait modally over the game window until the opponent is back or a button ends it.
    void OnReconnDialog(CDispReconnDlg& dialog) override;
    void OnReturnToLobby() override;
    void OnChatLine(const std::string& name, const std::string& text, int kind) override;

    // IGameStartShell: the program's side of the real game's start.
    // The manager's launch progress window: each command is handled (and painted) before the start goes on.
    void Progress(int command, int value) override;
    // Hides the window; the report waits for the screen when the game has not begun yet.
    std::string EndProgress(const std::string& title) override;
    std::pair<int, int> LoadMedia() override;
    // The options are compared once the game begins (OnCommenced), when the chat can show the warning.
    void CompareOptions() override {}
    bool LoadSpellCosts(const std::string& login, const std::string& password, int mode) override;
    // The player's collection as the card site gave it (the cache folder's copy).
    bool LoadCollection(CCardCollection& collection, const std::string& login, const std::string& password,
                        const std::string& realm, int mode) override;
    IDeckFileChooser& DeckChooser() override;
    bool StartLogViewer(IKSKernel&, ISheetLogViewer*) override { return false; }
    void ClosePopups() override;
    void ShowPhase(int phase) override;
    void PumpMessages() override;
    void LeaveGameScreen() override { OnReturnToLobby(); }

private:
    // The game window over the kernel, of the main frame's style, titled as the frame; false (and no
    // window) when it cannot be made.
    bool CreateWnd_(CMageDlg& kernel);
    bool CreateTrainer_(CKestraneDoc& doc, const MV::SServerPlayData& play);
    SRealGameSetUp RealGameSetUp_(CKestraneDoc& doc);
    bool StartTrainer_(int startKind);
    bool CreateReplay_(CKestraneDoc& doc, const MV::SServerPlayData& play);
    bool StartReplay_(int startKind);
    CSheetLogViewer* LogViewerSheet_();

    CResultPictureView m_result;
    std::unique_ptr<CNetworkGame> m_game;
    std::unique_ptr<CTrainerGame> m_trainer;
    std::unique_ptr<CReplayGame> m_replay;
    CSheetLogViewer* m_sheet = nullptr;
    std::unique_ptr<CKSGameWnd> m_wnd;
    int m_sessionKind = kSessionGame;
    bool m_connected = false;
    bool m_finished = false;
    ChallengeTermsDialog m_termsDialog;
    std::unique_ptr<IDeckFileChooser> m_deckChooser;
    // The launch's time, shown in the chat once the screen shows the game.
    std::string m_launchReport;
};
