// Starting a game and leaving it, for every game there is: the launch kinds and their four steps, the
// commencement every game but a trainer's scenario begins at, the game-state archive the trainer boards are
// read from, and the return to the lobby. A launched start runs inside the handler of message 1529; a driven
// game, whose world a builder made, comes in at the commencement. What a step needs of the program around the
// kernel comes through the seams below (transport and chat agent, the computer's agent, the board, a driven
// game's groups and deck).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "kestrane/world/scenario_loader.h"
#include "kestrane/world/turn_phase.h"
#include "platform/loop/event_loop.h"
#include "pombrel/ptdata/config_switches.h"

class CMageDlg;
class CDeck;
class CCardCollection;
class IDeckFileChooser;
class IKSKernel;
class ISheetLogViewer;
namespace MV {
class BChallengeClock;
}
namespace plat {
class Archive;
}

inline constexpr uint32_t kMsgStartGame = 1529;
inline constexpr uint32_t kMsgReturnToLobby = 1530;

// The progress window's commands: begin a stage, and a step value.
inline constexpr int kProgressBegin = 32770;
inline constexpr int kProgressStep = 32775;

enum ELaunchKind : int {
    kLaunchNone = 0,
    kLaunchGame = 1,
    kLaunchTrainer = 2,
    kLaunchLogViewer = 3,
    kLaunchAI = 4,
    // A game whose world a builder made (the driven clients', the lockstep pair's): no launch step runs, and
    // it takes its row's modes at the commencement.
    kLaunchDriven = 5
};

// One launch kind's play mode and its four step codes, run in this order (0 is no step).
struct SLaunchSteps {
    EPlayMode playMode;
    int32_t worldStep;
    int32_t redStep;
    EOrdersMode ordersMode;
    int32_t commenceStep;
};
// The row of the kind; a kind outside the table gets the row of None.
const SLaunchSteps& LaunchSteps(int kind);
// "None", "Game", "Trainer", "LogViewer", "AI", "Driven"; "" outside the table.
const char* LaunchKindName(int kind);

// What a start reads of the document and its launch descriptor.
struct SLaunchData {
    int kind = kLaunchNone;
    std::string displayName;
    std::string login;
    std::string password;
    bool hasGameData = true;
    std::string gameData; // a trainer launch: the scenario file
    bool localIsRed = false;
    std::string channel;
    std::string opponent;
    std::string realm;
    // The challenge's game clock in its code form ("G120", "C1800+10", "L3600+0", "N"); empty: none.
    std::string clock;
};

// The launch's game clock; null when it has none or its text names no clock.
std::unique_ptr<MV::BChallengeClock> LaunchClock(const SLaunchData* launch);

// The program around the game screen: the progress window, media, the card manager, the deck dialog, the
// log viewer, the victory agent's pending result and the view manager.
class IGameStartShell {
public:
    virtual ~IGameStartShell() = default;
    virtual void Progress(int command, int value) = 0;
    // Ends the progress window; the report to show ("" none).
    virtual std::string EndProgress(const std::string& title) = 0;
    // The numbers of images and of sounds that failed to load (-1 sounds: sound is off).
    virtual std::pair<int, int> LoadMedia() = 0;
    // The document compares both players' option sets and warns in the chat when they differ.
    virtual void CompareOptions() = 0;
    virtual bool LoadSpellCosts(const std::string& login, const std::string& password, int mode) = 0;
    virtual bool LoadCollection(CCardCollection& collection, const std::string& login,
                                const std::string& password, const std::string& realm, int mode) = 0;
    virtual IDeckFileChooser& DeckChooser() = 0;
    // Hands the game to the log viewer, which names the players, sets up the deck and calls Commence.
    virtual bool StartLogViewer(IKSKernel& kernel, ISheetLogViewer* viewer) = 0;
    // Closes every popup of the game screen.
    virtual void ClosePopups() = 0;
    // The strategic map's phase indicator (-1 none).
    virtual void ShowPhase(int phase) = 0;
    // Lets pending window messages run (the return to the lobby yields once).
    virtual void PumpMessages() = 0;
    // The log viewer forgets the game and the view manager leaves the game screen.
    virtual void LeaveGameScreen() = 0;
};

// The network of a game against another client: the chat transport and the chat agent.
class IGameNetworkSeam {
public:
    virtual ~IGameNetworkSeam() = default;
    virtual void StartChatAgent() = 0;
    virtual bool OpenTransport(const std::string& login, const std::string& password) = 0;
    virtual void NotifyConnectionState(int state) = 0;
    // The deck text goes to the opponent during the handshake.
    virtual void SetLocalDeck(const std::string& login, const std::string& deckText) = 0;
    // The red player opens the handshake with its login and house.
    virtual void PrepareRedHandshake(const std::string& login, int house) = 0;
    // False when the transport is not connected (the agent reports "ChatDispDisco").
    virtual bool JoinGameChannel(const std::string& channel) = 0;
};

// The computer's agent in a game against the computer: it plays the opponent's side of the handshake.
class IComputerAgentSeam {
public:
    virtual ~IComputerAgentSeam() = default;
    virtual bool SetUpComputerOpponent(const std::string& login, const std::string& opponent,
                                       const std::string& channel) = 0;
};

// The board a game is dealt. It draws from the game's generator, which the start has seeded by then.
class IBoardGeneratorSeam {
public:
    virtual ~IBoardGeneratorSeam() = default;
    virtual void GenerateBoard(CMageDlg& kernel) = 0;
};

// The groups a driven game begins with on the dealt board: placed by a generator of their own, seeded from
// the game's seed, so that the game's generator draws only what the board draws.
class IStartingGroupsSeam {
public:
    virtual ~IStartingGroupsSeam() = default;
    virtual void PlaceGroups(CMageDlg& kernel, uint32_t seed) = 0;
};

// The local deck dealt at the commencement, once the board is there (a driver deals its own).
class IDeckDealSeam {
public:
    virtual ~IDeckDealSeam() = default;
    virtual void DealDeck(CMageDlg& kernel) = 0;
};

// The local deck a log holds, dealt as the logged client played it: in the order its text gives, and the hand
// filled from it at every turn's start.
class CLoggedDeckDeal final : public IDeckDealSeam {
public:
    CLoggedDeckDeal(int house, std::string deckText) : m_house(house), m_text(std::move(deckText)) {}
    void DealDeck(CMageDlg& kernel) override;

private:
    int m_house;
    std::string m_text;
};

// The board a game against another client is dealt: the challenge's map kind and board options, drawn from
// the game's generator that the start seeded.
class CRandomBoardGenerator : public IBoardGeneratorSeam {
public:
    CRandomBoardGenerator(int mapKind, uint32_t boardOptions) : m_mapKind(mapKind), m_options(boardOptions) {}
    void GenerateBoard(CMageDlg& kernel) override;
    // False until a board was built (a map kind without a template builds none).
    bool Built() const { return m_built; }

private:
    int m_mapKind;
    uint32_t m_options;
    bool m_built = false;
};

// What differs between the games that begin here (every game does: the program's, the trainer's, the log
// viewer's, the driven clients', the lockstep pair's). A missing seam is a step the game does not take. Where
// the orders come from is the launch row's orders mode: live, or replayed from a log.
struct SGameStartSeams {
    IGameStartShell* shell = nullptr;       // the program's windows and data; none for a driven game
    IGameNetworkSeam* network = nullptr;    // a game against another client speaks through it
    IComputerAgentSeam* computer = nullptr; // the computer plays the other side's handshake
    IBoardGeneratorSeam* board = nullptr; // generated, or a fixed layout; none: a scenario's board or a log's
    ISheetLogViewer* replay = nullptr; // the kernel's face for the log viewer, whose orders come from a log
    IStartingGroupsSeam* groups = nullptr; // a driven game's groups, which no board generator places
    IDeckDealSeam* deck = nullptr; // a driven or a logged deck; a chosen one is taken at the launch, the
                                   // program's replay sets its logged one before
};

class CGameStart : public plat::MessageTarget, public IScenarioLoader {
public:
    // The kernel's local deck; seams the start needs (a missing one fails its step).
    CGameStart(CMageDlg& kernel, CDeck& deck, SGameStartSeams seams);
    ~CGameStart() override;
    CGameStart(const CGameStart&) = delete;
    CGameStart& operator=(const CGameStart&) = delete;

    // The document's launch data (null: no document).
    void SetLaunch(const SLaunchData* launch) { m_launch = launch; }
    // Posts message 1529 to this start.
    void PostStart();
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

    void OnStartGame();
    bool InitSequence();
    bool InitGame();
    bool InitRedStep(int code);
    bool InitWorldStep(int code);
    bool LoadPlayerData(int code);
    bool CommenceStep(int code);
    void FinishLaunch();

    // The handshake is over (or the log viewer set up, or a driven game's world built): the board is dealt
    // and turn 1 begins. Every game but a trainer's scenario, which begins at its launch, begins here.
    void Commence(uint32_t seed);
    // How many games this start began and the seed of the last; those of every start in the process, for the
    // check that a batch of games began nowhere else.
    int GamesBegun() const { return m_begun; }
    uint32_t Seed() const { return m_seed; }
    static uint64_t GamesBegunInProcess();
    // Names the player and gives it its house; naming the opponent also names the neutral player.
    void SetPlayerInfo(int index, const std::string& name, int house);

    // Reads the game-state archive from a file; false when it could not be opened or read.
    bool LoadGameArchive(const std::string& path);
    // A trainer game's next scenario: the kernel made a fresh world, the game keeps its options.
    bool LoadScenarioArchive(const std::string& path) override;
    // The reader: version, the local deck, the board, the neutral, red and blue players.
    void Serialize(plat::Archive& ar);

    void ReturnToLobby();
    void OnReturnToLobby();

    // The game's option set: the program's options in force when the world was made (the card sets
    // among them), kept per game.
    const SLocalManager_& GameOptions() const { return m_options; }

private:
    bool Failed_(const char* messageId);
    bool CostsLoaded_();
    void Begun_(uint32_t seed);

    CMageDlg& m_kernel;
    CDeck& m_deck;
    SGameStartSeams m_seams;
    const SLaunchData* m_launch = nullptr;
    SLocalManager_ m_options;
    int m_begun = 0;
    uint32_t m_seed = 0;
};
