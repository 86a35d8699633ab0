// CNetworkGame: one client's side of a game between two people. It joins the game channel of a launch
// descriptor and wires the handshake, turn, end-of-game and rule-violation agents and the reconnection
// wait to a world of its own. Its host sees the game's events, the commencement, the reconnection dialog
// and the way back.
//
// The game holds one world, of the kind chosen at construction, and its one game start begins it; the kinds
// differ only in the start's seams and launch kind. The real game: the kernel's own world made by the start's
// launch steps, the deck the player chose, the board generated from the agreed seed and the challenge's map.
// A driven world, which a headless client plays: its players named by its builder, its seeded board and
// groups and the driver's deck dealt by the start once both sides agree on the seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/headless/orders_driver.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/netgame/game_log.h"
#include "kestrane/services/turn_rules.h"
#include "kestrane/smessageservice/auth_err_agent.h"
#include "kestrane/smessageservice/chat_agent.h"
#include "kestrane/smessageservice/victory_agent.h"
#include "kestrane/world/magedlg_start.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "platform/loop/event_loop.h"
#include "pombrel/pttext/stringlist.h"

class CDispReconnDlg;
class CGameAgent;
class CMageDlg;
class CNetworkWorld;

class INetworkGameHost {
public:
    virtual ~INetworkGameHost() = default;
    // One line per event: "state <letters>", "commence <seed>", "player <i> <name> <house>",
    // "chat <kind> <name>|<text>", "gmsg <type> <sequence>", "dialog <text>", "add <prefix> <count>".
    virtual void OnGameEvent(const std::string& line) = 0;
    // The world is set up with the agreed seed and the first turn has started.
    virtual void OnCommenced(CMageDlg& kernel) = 0;
    // The reconnection dialog has opened (its countdown runs) or was refreshed.
    virtual void OnReconnDialog(CDispReconnDlg& dialog) = 0;
    // The game is over or abandoned; called once.
    virtual void OnReturnToLobby() = 0;
    // A chat line for the game's chat display (the opponent's, or the channel's notices).
    virtual void OnChatLine(const std::string&, const std::string&, int) {}
};

// A deck choice without a dialog: the deck file it was given (a scripted client's). 1 when the file loads,
// 16 when it cannot be read.
class CDeckFileChooser final : public IDeckFileChooser {
public:
    explicit CDeckFileChooser(std::string path) : m_path(std::move(path)) {}
    int ChooseOrOpenDeckFile(const std::string& name, const CCardCollection& playerCollection,
                             CCardCollection& deck, int level, const std::string& title) override;
    // 0 when the file loads, 16 when it cannot be read.
    int ChooseDeck(const std::string& name, CCardCollection& deck, const std::string& title) override;

private:
    std::string m_path;
};

// What the real game is played with: the program's side of the start (collection, spell costs, the deck
// dialog, media) and the challenge's terms.
struct SRealGameSetUp {
    IGameStartShell* shell = nullptr;
    std::string displayName;
    // The login's password: the game start downloads the player's collection with it. Never logged.
    std::string password;
    std::string realm;
    int mapKind = 0;
    uint32_t boardOptions = 0;
    // The challenge's clock in its code form; empty: none.
    std::string clock;
    // A game against the computer: the computer's half of the handshake (null in a game between clients).
    IComputerAgentSeam* computer = nullptr;
    // The challenge's game kind is ranked: the end of the game shows the ranked banner. Never against the
    // computer.
    bool ranked = false;
};

// What a launch of the session's game takes from the session: the login (also the name shown), the side, the
// game channel and the opponent.
SLaunchData SessionLaunch(int kind, const MV::SServerPlayData& session);

// The world of a headless client driven by its orders driver, as CNetworkGame's set-up: no real game.
inline constexpr const SRealGameSetUp* kDrivenWorld = nullptr;

class CNetworkGame : public IChatAgent,
                     public IVictoryAgent,
                     public IAuthErrAgent,
                     public IGameStartShell,
                     public IGameNetworkSeam,
                     public plat::MessageTarget {
public:
    // realGame: the real game's set-up, read here (its shell must outlive the game); kDrivenWorld: a driven
    // world. driverSeed: the seed of the orders driver that deals a driven world's deck (and plays, for a
    // headless client); resultView: where the end of the game is pictured (none for a client without a
    // screen).
    CNetworkGame(INetworkGameHost& host, const MV::SServerPlayData& launch, const SRealGameSetUp* realGame,
                 uint32_t driverSeed, IResultView* resultView = nullptr);
    ~CNetworkGame() override;
    CNetworkGame(const CNetworkGame&) = delete;
    CNetworkGame& operator=(const CNetworkGame&) = delete;

    // Takes up again the game this player's client was playing when it stopped, from the log the stopped
    // client wrote (ReadGameLog); before Start. The handshake is not run again: the logged inits stand for
    // it and the deck is the one the game dealt. Once the server says "ready" the world is dealt from the
    // logged seed and the logged turns are carried out again without a word to the opponent; the numbering
    // of the game's pieces goes on from the log, and the reconnection exchange sends each side what the
    // other missed. A log that holds no unfinished game of this launch refuses the start with a box.
    void ResumeFrom(SGameLog log);
    bool IsResuming() const { return m_resume != nullptr; }

    // Names the opponent to the dispatcher, prepares the inits and joins the game channel; the dispatcher
    // must already be connected. The real game runs the game start first (the deck is chosen there). False
    // when the game cannot start: the real game's start has then told the player and is on its way back.
    bool Start();
    bool IsRealGame() const;
    // A line of the local player's to the opponent; the chat line's commands stay here.
    void SendChat(const std::string& name, const std::string& text, int kind);

    CMageDlg& Kernel();
    // The start that begins the game's world.
    CGameStart& GameStart();
    COrdersDriver& Driver() { return m_driver; }
    CDispReconnDlg& ReconnDialog() { return *m_reconn; }
    const MV::SServerPlayData& Launch() const { return m_launch; }
    bool IsCommenced() const { return m_commenced; }
    bool IsLeaving() const { return m_leaving; }
    // Once the game is over: the chat's keys go to the screen that comes next, before this game goes.
    void StopListening();
    // The seed both sides agreed on (0 before the commencement).
    uint32_t Seed() const { return m_seed; }
    // The type of the local player's own result message (40, 41, 42, 43); 0 while undecided.
    int LocalResult() const { return m_victory ? m_victory->LocalResult() : 0; }
    // "RIP-" and the like: the handshake's state letters.
    std::string StateText() const;

    // IChatDisplay, IChatAgent
    void DisplayChat(const std::string& name, const std::string& text, int kind) override;
    void ChatDisplayOp(int) override {}
    bool IsLocalRed() override { return m_launch.m_localIsRed; }
    bool IsDeckEmpty() override;
    int GetDeckHouse() override;
    std::string GetLocalName() override { return m_launch.m_localName; }
    std::string GetRemoteName() override { return m_launch.m_opponentName; }
    void SetPlayerInfo(int index, const std::string& name, int house) override;
    void StartChatTimer(KernelTimerId id, int seconds, KernelTimerProc proc) override;
    void StopChatTimer(KernelTimerId) override;
    std::string GetGameName() override;
    void Commence(uint32_t seed) override;
    void ReturnToLobby() override;
    int GetChallengeParam(int) override { return 0; }
    bool HandleChatCommand(const std::string& prefix, int count) override;
    void ChatAgentOp(int) override;
    // IVictoryAgent
    bool IsResultPending() override { return m_pondering; }
    void SetResultFlag(bool on) override { m_pondering = on; }
    // IAuthErrAgent
    std::string PlayerLogin(bool local) override { return local ? GetLocalName() : GetRemoteName(); }

    // IGameStartShell: the program's parts go to the set-up's shell; leaving the screen is the way back.
    void Progress(int command, int value) override;
    std::string EndProgress(const std::string& title) override;
    std::pair<int, int> LoadMedia() override;
    void CompareOptions() override;
    bool LoadSpellCosts(const std::string& login, const std::string& password, int mode) override;
    bool LoadCollection(CCardCollection& collection, const std::string& login, const std::string& password,
                        const std::string& realm, int mode) override;
    IDeckFileChooser& DeckChooser() override;
    bool StartLogViewer(IKSKernel&, ISheetLogViewer*) override { return false; }
    void ClosePopups() override;
    void ShowPhase(int phase) override;
    void PumpMessages() override;
    void LeaveGameScreen() override { ReturnToLobby(); }
    // IGameNetworkSeam: the dispatcher is connected before the start.
    void StartChatAgent() override {}
    bool OpenTransport(const std::string&, const std::string&) override;
    void NotifyConnectionState(int) override {}
    void SetLocalDeck(const std::string& login, const std::string& deckText) override;
    void PrepareRedHandshake(const std::string& login, int house) override;
    bool JoinGameChannel(const std::string& channel) override;

    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

    // The opponent may commence first: turn messages that come before our own commencement are kept, in
    // order and up to this many, and handed to the turn agent once it exists.
    static constexpr size_t kMaxEarlyMessages = 64;
    size_t EarlyMessages() const;

protected:
    CMageChatAgent& Chat() { return *m_chat; }
    // The turn agent was made at the commencement and is the kernel's game link.
    virtual void OnGameAgent(CGameAgent&) {}

private:
    struct SEarlyTurnMessages;
    class CLoggedDeckChooser;

    // The game taken up again: its log's inits and deck before the channel is joined; false, with the box
    // shown and the way back taken, when they cannot begin the game.
    bool TakeUpLoggedStart_();
    // The logged pieces of the handshake (or of the turns) written into this session's log again.
    void RelogPieces_(bool handshake);
    // The logged turns carried out again, then the game goes on with the opponent.
    void Rebuild_(CMageDlg& kernel);
    void RefuseResume_(const std::string& why);
    // The clients cannot play in step any more (the opponent's broken message or orders, a lasting
    // desync): the player is told once why, and the game ends without a result.
    void EndOutOfStep_(const std::string& why);

    INetworkGameHost& m_host;
    MV::SServerPlayData m_launch;
    CBoardTurnRules m_rules;
    void MakeAgents_(IResultView* resultView);
    void MakeGameAgent_(CMageDlg& kernel);

    // The game's world: its kernel, the start that begins it and the start's seams. Made before the driver,
    // whose repertoire is the cards the world registered.
    std::unique_ptr<CNetworkWorld> m_world;
    IGameStartShell* m_shell = nullptr;
    COrdersDriver m_driver;
    std::unique_ptr<CDispReconnDlg> m_reconn;
    std::unique_ptr<CMageChatAgent> m_chat;
    std::unique_ptr<CVictoryAgent> m_victory;
    std::unique_ptr<CAuthErrAgent> m_auth;
    std::unique_ptr<CGameAgent> m_gameAgent;
    std::unique_ptr<SEarlyTurnMessages> m_early;
    std::unique_ptr<SGameLog> m_resume;
    std::unique_ptr<CLoggedDeckChooser> m_resumeDeck;
    // What the kernel made while the logged turns were carried out again and the log does not show sent.
    struct SUnsent {
        YDStringList message;
        bool result = false;
    };
    std::vector<SUnsent> m_unsent;
    std::vector<std::pair<YDStringList, int>> m_pendingEarly;
    KernelTimerId m_timerId = 0;
    KernelTimerProc m_timerProc = nullptr;
    uint32_t m_seed = 0;
    bool m_commenced = false;
    bool m_leaving = false;
    bool m_outOfStep = false;
    bool m_pondering = false;
    bool m_ranked = false;
};
