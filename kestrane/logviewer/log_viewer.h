// The log viewer's engine: reads one of the client's own log files back, line by line, dispatches each
// journal line through four tables (journal tags, chat commands, game-message types, the local player's
// order records), writes what it learns into the viewer's pages and queues both players' logged game
// messages. A replay then hands the queued messages of each turn to the dispatcher, so that the game's own
// agents and kernel carry the logged turn out again.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "kestrane/logviewer/log_launch.h"
#include "kestrane/logviewer/log_tools.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "pombrel/pbperson/person.h"
#include "pombrel/ptcommservice/irc_journal.h"
#include "pombrel/ptcommservice/irc_login.h"
#include "pombrel/ptlog/logrecord.h"
#include "pombrel/ptmessageservice/gmsg_manager.h"

namespace MV {
class SServerPlayData;
class SChallengeData;
} // namespace MV
class SKioAddCard;
class SKioCastPotent;
class SKioTrainMana;
class SKioTrainRecruit;
class SKioMoveGroup;
class SKioChooseMana;

enum EnumScan : int {
    SCAN_ERROR = -1,
    SCAN_NONE = 0,
    SCAN_REFRESH = 1,
    SCAN_LOGSTART = 2,
    SCAN_ANCHOR = 3,
    SCAN_GMSG = 4,
    SCAN_ORDERS = 5,
};

enum EnumLogPlayer : int { LOG_LOCAL = 0, LOG_REMOTE = 1, LOG_SERVER = 2, LOG_OTHER = 3 };
// 'L', 'R', 'S', '_'.
char LogPlayerLetter(EnumLogPlayer who);
// The side a player's game messages are dispatched with: -1, 0, -2, -3.
int LogPlayerSide(EnumLogPlayer who);

// One player of the logged game as the viewer rebuilds it.
struct SPlayerSetup {
    std::string nick;
    std::string name;
    int redFlag = 0;
    int house = 0;
    std::string houseName;
    PT::SPlayerStats stats;
    uint32_t personNumber = 0;

    void Clear();
    void SetIdentity(const std::string& text, bool red);
    void SetHouse(int number);
    void TakePerson(const PT::CPerson& person);
    // (0, 1) when this player is red, else (1, 0).
    std::pair<int, int> GetSides() const { return redFlag ? std::make_pair(0, 1) : std::make_pair(1, 0); }
};

// The viewer's pages as the engine sees them, and the replayed game behind them.
class ILogViewer {
public:
    virtual ~ILogViewer() = default;
    virtual void Refresh() = 0;
    virtual std::string GetLogPath() = 0;
    virtual std::string& LogTime() = 0;
    virtual std::string& GameChannel() = 0;
    virtual std::string& MapKind() = 0;
    virtual std::string& GameKind() = 0;
    virtual std::string& ChallengeState() = 0;
    virtual std::string& ClockText() = 0;
    virtual uint32_t& Seed() = 0;
    virtual std::string& ServerHost() = 0;
    virtual std::string& ServerVersion() = 0;
    virtual std::string& ServerPort() = 0;
    virtual int& Ready() = 0;
    virtual std::string& Motd() = 0;
    virtual int& Turn() = 0;
    virtual std::string& Result() = 0;
    virtual std::string& ReplayText() = 0;
    // Forwarded to the replayed game; false without one.
    virtual bool RunClock(int side, uint32_t time, int value) = 0;
    virtual bool ReplayAddCard(const SKioAddCard& record) = 0;
    virtual bool ReplayCast(const SKioCastPotent& record) = 0;
    virtual bool ReplayTrainMana(const SKioTrainMana& record) = 0;
    virtual bool ReplayTrainRecruit(const SKioTrainRecruit& record) = 0;
    virtual bool ReplayMove(const SKioMoveGroup& record) = 0;
    virtual bool ReplayChooseMana(const SKioChooseMana& record) = 0;
};

// The replayed game as the viewer drives it: its window's replay operations, the set-up the viewer gives
// it and the turn it is in.
class ILogReplayGame : public ISheetLogViewer {
public:
    virtual void SetPlayerInfo(int index, const std::string& name, int house) = 0;
    virtual void SetupDeckText(int house, const std::string& deckText) = 0;
    virtual void Commence(uint32_t seed) = 0;
    // -1 while no game runs.
    virtual int CurrentTurn() = 0;
};

class CLogViewer {
public:
    using TagHandler = EnumScan (CLogViewer::*)(const PT::SStampedLioText&);
    using IrcHandler = EnumScan (CLogViewer::*)(EnumLogPlayer, const PT::CIrcMsg_s&);
    using MsgHandler = EnumScan (CLogViewer::*)(EnumLogPlayer, const std::string&, const YDStringList&);
    using OrderHandler = EnumScan (CLogViewer::*)(const std::string&);
    using PayloadHook = void (CLogViewer::*)(const std::string&);

    explicit CLogViewer(ILogViewer& view);
    virtual ~CLogViewer();
    CLogViewer(const CLogViewer&) = delete;
    CLogViewer& operator=(const CLogViewer&) = delete;

    // Reads on to the next stop: the end of the board set-up, a turn's spell anchor, a turn's orders; at
    // the end of the file, whether both players still have a message queued. The end stays the end until
    // the next Reset.
    bool SnoopLog();
    // Closes the file and forgets what the last log left: line number, terrain counts, deck text, payload
    // hook, the queued game messages and the skip flag.
    void Reset();

    EnumScan Dispatch_Table0_(const PT::SStampedLioText& line);
    EnumScan DispatchIrc(EnumLogPlayer who, const PT::CIrcMsg_s& line);
    EnumScan Dispatch_Table4_(EnumLogPlayer who, const PT::CIrcMsg_s& line, const YDStringList& message);

    EnumLogPlayer WhoIs(const std::string& nick) const;
    SPlayerSetup* GetPlayer(int index);
    SPlayerSetup* PlayerForNick(const std::string& nick) { return GetPlayer(WhoIs(nick)); }
    // Side 0 red, 1 blue.
    SPlayerSetup* GetPlayerOfSide(int side);
    std::pair<SPlayerSetup*, SPlayerSetup*> GetRedBlue();
    bool IsGameChannel(const std::string& target);
    void Report(const std::string& text, EnumLogPlayer who);
    void LogStop(const char* word);

    YDStringList& FrontOf(int index);
    bool BothQueued();
    void DeliverOf(int index);
    // The oldest queued message of each player to the dispatcher, local first; then pending messages run.
    void DeliverTurn();

    bool LaunchGame(ILogViewerLaunch& launch);
    // The replayed game names its players, takes the logged deck and commences with the logged seed; the
    // viewer remembers it until ForgetGame.
    void SetUpGame(ILogReplayGame& game);
    void ForgetGame() { m_game = nullptr; }
    ILogReplayGame* Game() const { return m_game; }
    // Hands the turn's queued messages to the game: (advanced, the game's turn after it); (false, -1)
    // without a game.
    std::pair<bool, int> Step(bool fast);
    const std::string& GetDeckText() const { return m_deckText; }
    // Whether the log's board set-up was read to its end: without it no game can be set up from the log.
    bool HasBoard() const { return m_boardRead; }
    PT::CIrcLogin& GetLogin() { return m_login; }
    PT::CGmsgManager& Manager() { return m_manager; }
    int LineNumber() const { return m_lineNumber; }
    bool IsSkipping() const { return m_skip; }
    const MV::SServerPlayData& Session() const { return *m_session; }
    const MV::SChallengeData& Challenge() const { return *m_challenge; }
    const STerrainCount& Terrain() const { return m_terrain; }
    int CountTagHandlers() const { return static_cast<int>(m_tagTable.size()); }

private:
    void FillTagTable();
    void FillIrcTable();
    void FillChatMsgTable();
    void FillTurnMsgTable();
    void FillResultMsgTable();
    void FillOrderTable();

    // tag table
    EnumScan OnServerPlayData(const PT::SStampedLioText& line);
    EnumScan OnChallengeData(const PT::SStampedLioText& line);
    EnumScan OnDeck(const PT::SStampedLioText& line);
    EnumScan OnBoardTerrain(const PT::SStampedLioText& line);
    EnumScan OnBoardEnd(const PT::SStampedLioText& line);
    EnumScan OnSpellAnchor(const PT::SStampedLioText& line);
    EnumScan OnPlayer(const PT::SStampedLioText& line);
    EnumScan OnOrders(const PT::SStampedLioText& line);
    EnumScan OnTerrainSpell(const PT::SStampedLioText& line);
    EnumScan OnSocketError(const PT::SStampedLioText& line);
    EnumScan OnOosBegin(const PT::SStampedLioText& line);
    EnumScan OnOosEnd(const PT::SStampedLioText& line);
    EnumScan OnIrcParse(const PT::SStampedLioText& line);
    EnumScan OnIrcSend(const PT::SStampedLioText& line);
    void MarkSocketError(const std::string& payload);
    void ShowOosLine(const std::string& payload);
    void NoteOpponentQuit(EnumLogPlayer who);
    // A game-message piece's header; all zero for a piece without one.
    static PT::SGmsgHeader PieceHeader_(const std::string& text);

    // chat table
    EnumScan OnNick(EnumLogPlayer who, const PT::CIrcMsg_s& line);
    EnumScan OnPing(EnumLogPlayer who, const PT::CIrcMsg_s& line);
    EnumScan OnPong(EnumLogPlayer who, const PT::CIrcMsg_s& line);
    EnumScan OnPass(EnumLogPlayer who, const PT::CIrcMsg_s& line);
    EnumScan OnUser(EnumLogPlayer who, const PT::CIrcMsg_s& line);
    EnumScan OnYourHost(EnumLogPlayer who, const PT::CIrcMsg_s& line);
    EnumScan OnMotdStart(EnumLogPlayer who, const PT::CIrcMsg_s& line);
    EnumScan OnMotdLine(EnumLogPlayer who, const PT::CIrcMsg_s& line);
    EnumScan OnMotdEnd(EnumLogPlayer who, const PT::CIrcMsg_s& line);
    EnumScan OnJoin(EnumLogPlayer who, const PT::CIrcMsg_s& line);
    EnumScan OnQuit(EnumLogPlayer who, const PT::CIrcMsg_s& line);
    EnumScan OnPrivmsg(EnumLogPlayer who, const PT::CIrcMsg_s& line);
    EnumScan OnGmsg(EnumLogPlayer who, const PT::CIrcMsg_s& line);

    // message table
    EnumScan OnRedInit(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnBlueInit(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnScry(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnReady(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnRelayedCommand(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnTurnOrders(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnChecksum(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnTime(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnClock(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnOfferDraw(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnAcceptDraw(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnRefuseDraw(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnWins(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnLoses(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnConcedes(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnDrawn(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnBailed(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnResultValid(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnResultInconsistent(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnAuthError(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnReturned(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnWelcomeBack(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnGameOn(EnumLogPlayer who, const std::string& nick, const YDStringList& message);
    EnumScan OnIgnoredMsg(EnumLogPlayer who, const std::string& nick, const YDStringList& message);

    // order table
    EnumScan OnAddCard(const std::string& payload);
    EnumScan OnCast(const std::string& payload);
    EnumScan OnTrainMana(const std::string& payload);
    EnumScan OnTrainRecruit(const std::string& payload);
    EnumScan OnMove(const std::string& payload);
    EnumScan OnChooseMana(const std::string& payload);

    ILogViewer& m_view;
    ILogReplayGame* m_game = nullptr;
    std::ifstream m_file;
    bool m_atEnd = false;
    int m_lineNumber = 0;
    PT::CIrcLogin m_login;
    PT::CGmsgManager m_manager;
    std::unique_ptr<MV::SServerPlayData> m_session;
    std::unique_ptr<MV::SChallengeData> m_challenge;
    SPlayerSetup m_players[2];
    STerrainCount m_terrain;
    std::string m_deckText;
    bool m_boardRead = false;
    int m_turnMarker = -1;
    PayloadHook m_hook = nullptr;
    bool m_skip = false;
    // The highest piece number logged from each sender.
    std::map<std::string, uint32_t> m_lastSeq;
    std::map<std::string, TagHandler> m_tagTable;
    std::map<std::string, IrcHandler> m_ircTable;
    std::map<int32_t, MsgHandler> m_msgTable;
    std::map<std::string, OrderHandler> m_orderTable;
};

// "CGameManager: <count> GMSGs at line <line>!"
std::string GmsgCountText(int count, int line);
