/*
 * Reads a logged game record by record and rebuilds it for replay. SnoopLog sends each stamped
 * record through a table of tags; chat records go on through a table of chat commands, and
 * messages on the game channel through a table of message types. Handlers fill the view and the
 * two player setups, while turn orders are queued by nick in m_manager. SnoopLog has to read the
 * session and init records before SetUpGame hands names, houses, deck and seed to the game, and
 * Step then delivers one queued turn of both players. Around a lost connection, m_hook and m_skip
 * decide which repeated orders are left out.
 */
#include "kestrane/logviewer/log_viewer.h"

#include <sstream>

#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/services/structure_services.h"
#include "mirovane/mvlobby/challenge_clock.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "orbhold/selements/houses.h"
#include "platform/core/debug.h"
#include "platform/core/text_lines.h"
#include "platform/loop/event_loop.h"
#include "pombrel/ptcommservice/chat_names.h"
#include "pombrel/ptelements/lobby_enums.h"
#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptlog/socket_error.h"
#include "pombrel/ptmessageservice/dispatcher.h"

// The enumerators serve as indexes into the string, so letters and enumerators must stay in the
// same order. A value outside the range gets the same '_' as a stranger.
char LogPlayerLetter(EnumLogPlayer who) {
    static const char letters[] = "LRS_";
    return who >= LOG_LOCAL && who <= LOG_OTHER ? letters[who] : '_';
}

// These codes tell who logged or sent something, not a colour. The 0 in this table is therefore
// not the red side 0 that GetPlayerOfSide takes.
int LogPlayerSide(EnumLogPlayer who) {
    static const int sides[] = {-1, 0, -2, -3};
    return who >= LOG_LOCAL && who <= LOG_OTHER ? sides[who] : -3;
}

std::string GmsgCountText(int count, int line) {
    return "CGameManager: " + std::to_string(count) + " GMSGs at line " + std::to_string(line) + "!";
}

// ---- players ----

void SPlayerSetup::Clear() {
    nick.clear();
    name.clear();
    houseName.clear();
    redFlag = 0;
    house = 0;
    stats = PT::SPlayerStats();
    personNumber = 0;
}

// Nick and name start out equal but serve different ends: WhoIs and the message queues go by the
// nick, while the game is given the name.
void SPlayerSetup::SetIdentity(const std::string& text, bool red) {
    nick = name = text;
    redFlag = red ? 1 : 0;
}

// The range is tested before GetHouseName is called, so that function is not asked about a number
// outside the table. A rejected number leaves house 0 with an empty name.
void SPlayerSetup::SetHouse(int number) {
    // A logged init may name any number: one that is no house is none, for the replayed deck too.
    const bool known = number >= 0 && number < kHouseCount;
    house = known ? number : 0;
    houseName = known ? GetHouseName(number) : std::string();
}

void SPlayerSetup::TakePerson(const PT::CPerson& person) {
    stats = person.GetStats();
    personNumber = person.GetBadge();
}

// ---- the engine ----

CLogViewer::CLogViewer(ILogViewer& view)
    : m_view(view), m_session(std::make_unique<MV::SServerPlayData>(MV::kSessionLogViewer, "Trainer", "#tr")),
      m_challenge(std::make_unique<MV::SChallengeData>()) {
    // The tables are filled once here and serve later logs too, as Reset does not rebuild them.
    // The three message functions add entries to one shared table, so a type set twice would keep
    // the later handler.
    Reset();
    FillTagTable();
    FillIrcTable();
    FillChatMsgTable();
    FillTurnMsgTable();
    FillResultMsgTable();
    FillOrderTable();
}

CLogViewer::~CLogViewer() = default;

// Takes the reader back to the state before the first line. With the file closed and m_atEnd
// false, the next SnoopLog opens the view's path again, which may name another log by then.
void CLogViewer::Reset() {
    if (m_file.is_open()) {
        plat::DebugOutput("CLV: Closing log file at line " + std::to_string(m_lineNumber) + ".\n");
        m_file.close();
    }
    // Closing a stream does not clear its end-of-file and failure flags.
    m_file.clear();
    m_atEnd = false;
    m_lineNumber = 0;
    m_terrain.Clear();
    m_deckText.clear();
    m_boardRead = false;
    m_hook = nullptr;
    // What the previous log left queued or skipping must not leak into the next one.
    m_manager.Reset();
    m_skip = false;
    // A nick that occurs in both logs would otherwise keep its old number. With 40 left over,
    // piece 5 of the next log would count as a repeat while skipping.
    m_lastSeq.clear();
}

// Reads on until a record that the caller has to act on. The end of the board and a spell anchor
// give true at once; an ORDERS record and the end of the file give true just when both players
// have a turn queued. After false at an ORDERS record the file stays open at the next line, so a
// further call goes on from there.
bool CLogViewer::SnoopLog() {
    // Turns can still be waiting after the file has been read, so the queues decide the answer.
    if (m_atEnd)
        return BothQueued();
    if (!m_file.is_open()) {
        m_file.open(m_view.GetLogPath(), std::ios::binary);
        // If the file does not open, the loop below is passed over and the log counts as ended
        // until the next Reset.
        PT_CHECK(m_file.is_open());
    }
    std::string text;
    while (m_file.is_open() && plat::ReadLine(m_file, text)) {
        // Counted before blank lines are dropped, so the number agrees with the line a text editor
        // shows.
        ++m_lineNumber;
        if (text.empty())
            continue;
        PT::SStampedLioText line;
        if (!PT::ParseStampedRecord(text, line))
            continue;
        const EnumScan code = Dispatch_Table0_(line);
        // The hook runs after the handler, so it already sees the record that set it and no longer
        // the one that cleared it. The payload of "OOS{" is thus reported along with the lines of
        // the block, but that of "OOS}" is not.
        if (m_hook)
            (this->*m_hook)(line.payload);
        switch (code) {
        case SCAN_REFRESH:
            m_view.Refresh();
            break;
        case SCAN_ERROR:
            plat::DebugOutput("SnoopLog: Error: Line " + std::to_string(m_lineNumber) + ".\n");
            break;
        case SCAN_LOGSTART:
            LogStop("LOGSTART");
            return true;
        case SCAN_ANCHOR:
            LogStop("ANCHOR");
            return true;
        case SCAN_ORDERS:
            LogStop("ORDERS");
            return BothQueued();
        default:
            break;
        }
    }
    // The end of the file stays the end: reading it again from the top would queue the first turns anew.
    m_file.close();
    m_atEnd = true;
    return BothQueued();
}

// A tag can be known with a handler, known with a null entry, or unknown. Null means that the
// record is expected and passed over quietly; a tag in neither table is logged and counts as an
// error. Order handlers get the payload alone, without the stamp.
EnumScan CLogViewer::Dispatch_Table0_(const PT::SStampedLioText& line) {
    if (auto it = m_tagTable.find(line.tag); it != m_tagTable.end())
        return it->second ? (this->*(it->second))(line) : SCAN_NONE;
    if (auto it = m_orderTable.find(line.tag); it != m_orderTable.end())
        return it->second ? (this->*(it->second))(line.payload) : SCAN_NONE;
    Log(kLogFailure) << "Dispatch_Table0_: Error: Unexpected cmd " << line.tag << "!" << std::endl;
    return SCAN_ERROR;
}

// A command missing from this table is ignored without a word, unlike an unknown tag or message
// type.
EnumScan CLogViewer::DispatchIrc(EnumLogPlayer who, const PT::CIrcMsg_s& line) {
    auto it = m_ircTable.find(line.command);
    if (it == m_ircTable.end() || !it->second)
        return SCAN_NONE;
    return (this->*(it->second))(who, line);
}

// The channel is tested before the type, so a private message of an odd type is not reported as an
// error.
EnumScan CLogViewer::Dispatch_Table4_(EnumLogPlayer who, const PT::CIrcMsg_s& line,
                                      const YDStringList& message) {
    if (!IsGameChannel(line.target))
        return SCAN_NONE;
    auto it = m_msgTable.find(message.GetType());
    if (it == m_msgTable.end()) {
        Log(kLogFailure) << "Dispatch_Table4_: Error: Unexpected MSG type " << message.GetType() << "!"
                         << std::endl;
        return SCAN_ERROR;
    }
    return it->second ? (this->*(it->second))(who, line.nick, message) : SCAN_NONE;
}

// The empty nick is tested first, so a line without a sender is not matched to a player whose nick
// has not been set yet.
EnumLogPlayer CLogViewer::WhoIs(const std::string& nick) const {
    if (nick.empty() || nick == PT::GetLocalSenderNick())
        return LOG_SERVER;
    if (nick == m_players[0].nick)
        return LOG_LOCAL;
    if (nick == m_players[1].nick)
        return LOG_REMOTE;
    return LOG_OTHER;
}

// Index 0 is the player who wrote the log and 1 the opponent, whatever their colours.
SPlayerSetup* CLogViewer::GetPlayer(int index) {
    if (!PT_CHECK(index == 0 || index == 1))
        return nullptr;
    return &m_players[index];
}

// Goes by the local player's flag alone, so the two sides always give two different players. If
// the local player is blue, side 0 compares true with false and gives index 1, the opponent, and
// side 1 gives index 0.
SPlayerSetup* CLogViewer::GetPlayerOfSide(int side) {
    if (!PT_CHECK(side == 0 || side == 1))
        return nullptr;
    const bool localRed = m_players[0].redFlag != 0;
    return &m_players[(side == 0) == localRed ? 0 : 1];
}

std::pair<SPlayerSetup*, SPlayerSetup*> CLogViewer::GetRedBlue() {
    return {GetPlayerOfSide(0), GetPlayerOfSide(1)};
}

bool CLogViewer::IsGameChannel(const std::string& target) {
    return target == m_view.GameChannel();
}

// Adds one line such as "L: wins" to the replay text, after a turn delimiter when the turn marker
// calls for one. Before SetUpGame there is no game, and the turn passed on is -1.
void CLogViewer::Report(const std::string& text, EnumLogPlayer who) {
    std::string& out = m_view.ReplayText();
    std::string delimiter;
    if (CheckTurnDelimiter(m_game ? m_game->CurrentTurn() : -1, &m_turnMarker, &delimiter))
        out += delimiter + "\r\n";
    out += LogPlayerLetter(who);
    out += ": " + text + "\r\n";
}

void CLogViewer::LogStop(const char* word) {
    Log(kLogInfo) << word << "(" << m_view.Turn() << "), line " << m_lineNumber << std::endl;
}

// Queues are found by nick, so a piece must have been received under exactly the nick held in the
// player setup. The mask keeps the index at 0 or 1.
YDStringList& CLogViewer::FrontOf(int index) {
    return m_manager.FrontList(m_players[index & 1].nick);
}

bool CLogViewer::BothQueued() {
    return !FrontOf(0).IsEmpty() && !FrontOf(1).IsEmpty();
}

void CLogViewer::DeliverOf(int index) {
    m_manager.Deliver(m_players[index & 1].nick, LogPlayerSide(static_cast<EnumLogPlayer>(index & 1)));
}

// Delivers the local player's orders, then the opponent's. The event loop is pumped last, so that
// events already posted are handled before Step looks at the turn again.
void CLogViewer::DeliverTurn() {
    DeliverOf(0);
    DeliverOf(1);
    plat::TheEventLoop().PumpMessages();
}

bool CLogViewer::LaunchGame(ILogViewerLaunch& launch) {
    return launch.LaunchReplay(*m_session, *m_challenge, m_players[0].name);
}

// Names and houses are handed over by colour, but the deck goes with the local player's house,
// since the log holds the deck of its writer. Commence comes last because it starts the game from
// what was set before it. The game is kept as a plain pointer, so it has to stay alive as long as
// Step and Report may use it.
void CLogViewer::SetUpGame(ILogReplayGame& game) {
    m_game = &game;
    auto [red, blue] = GetRedBlue();
    game.SetPlayerInfo(0, red->name, red->house);
    game.SetPlayerInfo(1, blue->name, blue->house);
    game.SetupDeckText(m_players[0].house, m_deckText);
    game.Commence(m_view.Seed());
}

// Plays one turn and gives the turn reached. If the game has no turn afterwards, the answer is
// false with the turn before: a game at turn 12 that ends here gives false and 12. Without a game
// it is false and -1.
std::pair<bool, int> CLogViewer::Step(bool fast) {
    if (!m_game)
        return {false, -1};
    m_game->SetWaitState(fast);
    const int before = m_game->CurrentTurn();
    DeliverTurn();
    // The game pointer is tested again, because delivery and the pumped events run other code in
    // between.
    const int after = m_game ? m_game->CurrentTurn() : -1;
    return after != -1 ? std::make_pair(true, after) : std::make_pair(false, before);
}

// ---- the tables ----

void CLogViewer::FillTagTable() {
    // The null entries keep known but unused records from being logged as unexpected. SPELLEXECUTE
    // begins as null and gets a handler just while the terrain of the board is being read.
    m_tagTable = {
        {"ServerPlayData", &CLogViewer::OnServerPlayData},
        {"ChallengeData", &CLogViewer::OnChallengeData},
        {"DECK", &CLogViewer::OnDeck},
        {"BOARD{", nullptr},
        {"BOARDTOWNS", nullptr},
        {"BOARDORBHOLDS", nullptr},
        {"BOARDTERRAIN", &CLogViewer::OnBoardTerrain},
        {"BOARD}", &CLogViewer::OnBoardEnd},
        {"COMMENCE", nullptr},
        {"SPELLANCHOR", &CLogViewer::OnSpellAnchor},
        {"HAND", nullptr},
        {"PLAYER", &CLogViewer::OnPlayer},
        {"ORDERS", &CLogViewer::OnOrders},
        {"SPELLACTIVE", nullptr},
        {"SPELLEXECUTE", nullptr},
        {"SPELLSQUANDER", nullptr},
        {"SocketError", &CLogViewer::OnSocketError},
        {"OOS{", &CLogViewer::OnOosBegin},
        {"OOS}", &CLogViewer::OnOosEnd},
        {"IrcParse", &CLogViewer::OnIrcParse},
        {"IrcSend", &CLogViewer::OnIrcSend},
    };
}

void CLogViewer::FillIrcTable() {
    m_ircTable = {
        {"NICK", &CLogViewer::OnNick},     {"PING", &CLogViewer::OnPing},
        {"PONG", &CLogViewer::OnPong},     {"PASS", &CLogViewer::OnPass},
        {"USER", &CLogViewer::OnUser},     {"002", &CLogViewer::OnYourHost},
        {"375", &CLogViewer::OnMotdStart}, {"372", &CLogViewer::OnMotdLine},
        {"376", &CLogViewer::OnMotdEnd},   {"JOIN", &CLogViewer::OnJoin},
        {"QUIT", &CLogViewer::OnQuit},     {"PRIVMSG", &CLogViewer::OnPrivmsg},
        {"GMSG", &CLogViewer::OnGmsg},
    };
}

void CLogViewer::FillChatMsgTable() {
    m_msgTable[kMsgRedInit] = &CLogViewer::OnRedInit;
    m_msgTable[kMsgBlueInit] = &CLogViewer::OnBlueInit;
    m_msgTable[kMsgScry] = &CLogViewer::OnScry;
    m_msgTable[30] = &CLogViewer::OnReady;
    m_msgTable[kMsgRelayedCommand] = &CLogViewer::OnRelayedCommand;
}

void CLogViewer::FillTurnMsgTable() {
    m_msgTable[kMsgGameOrders] = &CLogViewer::OnTurnOrders;
    m_msgTable[kMsgChecksum] = &CLogViewer::OnChecksum;
    m_msgTable[kMsgAtL] = &CLogViewer::OnTime;
    m_msgTable[kMsgAtM] = &CLogViewer::OnTime;
    m_msgTable[kMsgClock] = &CLogViewer::OnClock;
}

void CLogViewer::FillResultMsgTable() {
    m_msgTable[50] = &CLogViewer::OnOfferDraw;
    m_msgTable[51] = &CLogViewer::OnAcceptDraw;
    m_msgTable[52] = &CLogViewer::OnRefuseDraw;
    m_msgTable[40] = &CLogViewer::OnWins;
    m_msgTable[41] = &CLogViewer::OnLoses;
    m_msgTable[42] = &CLogViewer::OnConcedes;
    m_msgTable[43] = &CLogViewer::OnDrawn;
    m_msgTable[70] = &CLogViewer::OnBailed;
    m_msgTable[60] = &CLogViewer::OnResultValid;
    m_msgTable[61] = &CLogViewer::OnResultInconsistent;
    m_msgTable[80] = &CLogViewer::OnAuthError;
    m_msgTable[992] = &CLogViewer::OnReturned;
    m_msgTable[993] = &CLogViewer::OnWelcomeBack;
    m_msgTable[994] = &CLogViewer::OnGameOn;
    // These three types need an entry although nothing is done with them: a type missing from the
    // table would be logged as an error.
    m_msgTable[990] = &CLogViewer::OnIgnoredMsg;
    m_msgTable[991] = &CLogViewer::OnIgnoredMsg;
    m_msgTable[995] = &CLogViewer::OnIgnoredMsg;
}

void CLogViewer::FillOrderTable() {
    m_orderTable = {
        {"#ADD", &CLogViewer::OnAddCard},   {"CAST", &CLogViewer::OnCast},
        {"TRMA", &CLogViewer::OnTrainMana}, {"TRRE", &CLogViewer::OnTrainRecruit},
        {"MOVE", &CLogViewer::OnMove},      {"MANA", &CLogViewer::OnChooseMana},
    };
}

// ---- tag handlers ----

EnumScan CLogViewer::OnServerPlayData(const PT::SStampedLioText& line) {
    m_view.LogTime() = line.date + " " + line.time;
    MV::ReadServerPlayData(line.payload, *m_session);
    m_view.GameChannel() = m_session->m_channel;
    m_view.ServerPort() = std::to_string(m_session->m_server.GetPort());
    // The opponent gets the opposite flag, so exactly one of the two is red. Senders are
    // recognised and queues found by the nicks set here, so this record has to come before the
    // chat of the game.
    m_players[0].SetIdentity(m_session->m_localName, m_session->m_localIsRed);
    m_players[1].SetIdentity(m_session->m_opponentName, !m_session->m_localIsRed);
    return SCAN_REFRESH;
}

namespace {
// A logged number may lie outside the name table, where the lookup throws out_of_range. It then
// becomes an empty text and does not end the reading of the log. For the map kind, that empty text
// later lets the guess from the terrain take its place.
template <class F> std::string NameOr(F name, int value) {
    try {
        return name(value);
    } catch (const std::out_of_range&) {
        return std::string();
    }
}
} // namespace

EnumScan CLogViewer::OnChallengeData(const PT::SStampedLioText& line) {
    std::istringstream in(line.payload);
    m_challenge->ReadBody(in);
    m_view.MapKind() = NameOr([](int v) { return PT::MapKindName(v); }, m_challenge->m_mapKind);
    m_view.GameKind() = NameOr([](int v) { return PT::GameKindName(v); }, m_challenge->m_gameKind);
    std::ostringstream clock;
    // Challenge data may come without a clock; the clock text is then empty.
    if (m_challenge->m_clock)
        m_challenge->m_clock->WriteText(clock);
    m_view.ClockText() = clock.str();
    m_view.ChallengeState() = NameOr([](int v) { return MV::StateName(v); }, m_challenge->m_state) + " " +
                              NameOr([](int v) { return MV::LayoutName(v); }, m_challenge->m_layout);
    return SCAN_REFRESH;
}

// The key goes in before the body is read, because it is needed while reading. The login lines
// that make up the key must therefore stand earlier in the log. The text is kept until SetUpGame
// passes it to the game.
EnumScan CLogViewer::OnDeck(const PT::SStampedLioText& line) {
    SKioDeck deck;
    deck.SetKeyText(m_login.GetKeyText());
    std::istringstream in(line.payload);
    deck.ReadBody(in);
    m_deckText = deck.m_deckText;
    return SCAN_REFRESH;
}

// From here to the end of the board, SPELLEXECUTE records lay terrain and are counted. Counting
// starts from zero, so a second board in the log does not add to the first.
EnumScan CLogViewer::OnBoardTerrain(const PT::SStampedLioText&) {
    m_tagTable["SPELLEXECUTE"] = &CLogViewer::OnTerrainSpell;
    m_terrain.Clear();
    return SCAN_REFRESH;
}

// Takes the terrain handler out again, so that spells cast during play are not counted as terrain.
// The answer makes SnoopLog stop and return true.
EnumScan CLogViewer::OnBoardEnd(const PT::SStampedLioText&) {
    m_tagTable["SPELLEXECUTE"] = nullptr;
    m_boardRead = true;
    Report(m_terrain.Describe(), LOG_OTHER);
    // The guess just fills a gap: a map name from the challenge data is kept.
    if (m_view.MapKind().empty())
        m_view.MapKind() = m_terrain.GuessMapName();
    return SCAN_LOGSTART;
}

EnumScan CLogViewer::OnSpellAnchor(const PT::SStampedLioText&) {
    return SCAN_ANCHOR;
}

EnumScan CLogViewer::OnPlayer(const PT::SStampedLioText&) {
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnOrders(const PT::SStampedLioText&) {
    return SCAN_ORDERS;
}

EnumScan CLogViewer::OnTerrainSpell(const PT::SStampedLioText& line) {
    SKioSpellExecute spell;
    std::istringstream in(line.payload);
    spell.ReadBody(in);
    return m_terrain.Add(spell.m_spellText) ? SCAN_REFRESH : SCAN_NONE;
}

// Clearing the server challenge lets the next PING or PONG supply a new one, since OnPing and
// OnPong change nothing while a valid one is held. Until then, GMSG lines are taken as they are
// and not unscrambled.
EnumScan CLogViewer::OnSocketError(const PT::SStampedLioText& line) {
    PT::SWioSocketError error;
    std::istringstream in(line.payload);
    error.ReadBody(in);
    Report(error.Where(), LOG_LOCAL);
    m_login.ClearServerChallenge();
    // Serves as a mark that our own connection broke; NoteOpponentQuit looks for it.
    m_hook = &CLogViewer::MarkSocketError;
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnOosBegin(const PT::SStampedLioText&) {
    m_hook = &CLogViewer::ShowOosLine;
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnOosEnd(const PT::SStampedLioText&) {
    m_hook = nullptr;
    return SCAN_REFRESH;
}

// Empty on purpose: its address in m_hook is the information, not its work. NoteOpponentQuit
// compares against it, so the function must stay distinct from the other hooks.
void CLogViewer::MarkSocketError(const std::string&) {}

void CLogViewer::ShowOosLine(const std::string& payload) {
    Report(payload, LOG_OTHER);
}

// Starts skipping when a word from the opponent follows a break of our own connection. The mark is
// used up here, so a later quit without a new socket error does not start it again.
void CLogViewer::NoteOpponentQuit(EnumLogPlayer who) {
    if (who == LOG_REMOTE && m_hook == &CLogViewer::MarkSocketError) {
        m_hook = nullptr;
        m_skip = true;
    }
}

// Handles a line the logged client received. Lines from strangers are dropped before the command
// table is asked; those of the server and both players go on.
EnumScan CLogViewer::OnIrcParse(const PT::SStampedLioText& line) {
    PT::SCioIrcParse record;
    std::istringstream in(line.payload);
    record.ReadBody(in);
    const PT::CIrcMsg_s* fields = record.GetFields();
    if (!fields)
        return SCAN_NONE;
    const EnumLogPlayer who = WhoIs(fields->nick);
    if (who == LOG_OTHER)
        return SCAN_NONE;
    return DispatchIrc(who, *fields);
}

// Handles a line the logged client sent itself. The sender is set to the local nick, because the
// queues and sequence numbers are kept by nick. This needs a copy, as the record gives out its
// fields as const.
EnumScan CLogViewer::OnIrcSend(const PT::SStampedLioText& line) {
    PT::SCioIrcSend record;
    std::istringstream in(line.payload);
    record.ReadBody(in);
    const PT::CIrcMsg_s* fields = record.GetFields();
    if (!fields)
        return SCAN_NONE;
    PT::CIrcMsg_s sent = *fields;
    sent.nick = m_players[0].nick;
    return DispatchIrc(LOG_LOCAL, sent);
}

// ---- chat handlers ----

EnumScan CLogViewer::OnNick(EnumLogPlayer, const PT::CIrcMsg_s& line) {
    return m_login.ReadNickLine(line.trailing) ? SCAN_REFRESH : SCAN_ERROR;
}

// The first valid challenge stands, and later pings leave it alone until a socket error clears it.
EnumScan CLogViewer::OnPing(EnumLogPlayer, const PT::CIrcMsg_s& line) {
    if (m_login.IsServerChallengeValid())
        return SCAN_REFRESH;
    return m_login.AcceptChallenge(line.trailing) ? SCAN_REFRESH : SCAN_ERROR;
}

EnumScan CLogViewer::OnPong(EnumLogPlayer, const PT::CIrcMsg_s& line) {
    if (m_login.IsServerChallengeValid())
        return SCAN_REFRESH;
    return m_login.ReadPongLine(line.trailing) ? SCAN_REFRESH : SCAN_ERROR;
}

EnumScan CLogViewer::OnPass(EnumLogPlayer, const PT::CIrcMsg_s& line) {
    return m_login.ReadPassLine(line.trailing) ? SCAN_REFRESH : SCAN_ERROR;
}

EnumScan CLogViewer::OnUser(EnumLogPlayer, const PT::CIrcMsg_s& line) {
    return m_login.ReadUserLine(line.middle) ? SCAN_REFRESH : SCAN_ERROR;
}

// Picks the host and version out of the greeting by word position. "Your host is srv[abc], running
// version v1" gives the host "abc" from the fourth word and the version "v1" from the seventh. A
// greeting with too few words, or a fourth word without '[', leaves the field empty.
EnumScan CLogViewer::OnYourHost(EnumLogPlayer, const PT::CIrcMsg_s& line) {
    std::istringstream in(line.trailing);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    std::string host;
    if (words.size() >= 4) {
        const std::string& w = words[3];
        const size_t open = w.find('[');
        if (open != std::string::npos) {
            const size_t close = w.find(']', open + 1);
            // In "srv[abc]," the brackets stand at 3 and 7, so 7 - 3 - 1 = 3 characters are taken
            // from position 4. Without a closing bracket the rest of the word is taken.
            host = w.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        }
    }
    m_view.ServerHost() = host;
    m_view.ServerVersion() = words.size() >= 7 ? words[6] : std::string();
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnMotdStart(EnumLogPlayer, const PT::CIrcMsg_s&) {
    // A log can hold several logins; the text of the last one replaces the earlier ones instead of
    // growing behind them.
    m_view.Motd().clear();
    return SCAN_REFRESH;
}

// Drops the leading mark up to the first blank but keeps the blank, which then parts this line
// from the one before: "- Welcome here" adds " Welcome here". A line without a blank adds nothing.
// The view is not refreshed until the text ends.
EnumScan CLogViewer::OnMotdLine(EnumLogPlayer, const PT::CIrcMsg_s& line) {
    const size_t blank = line.trailing.find(' ');
    if (blank != std::string::npos)
        m_view.Motd() += line.trailing.substr(blank);
    return SCAN_NONE;
}

EnumScan CLogViewer::OnMotdEnd(EnumLogPlayer, const PT::CIrcMsg_s&) {
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnJoin(EnumLogPlayer, const PT::CIrcMsg_s& line) {
    PT::SNull_IPerson host;
    PT::CPerson person(&host, line.nick);
    std::istringstream in(line.trailing);
    person.Read(in);
    if (WhoIs(line.nick) == LOG_LOCAL || WhoIs(line.nick) == LOG_REMOTE)
        PlayerForNick(line.nick)->TakePerson(person);
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnQuit(EnumLogPlayer who, const PT::CIrcMsg_s& line) {
    Report(line.trailing, who);
    NoteOpponentQuit(who);
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnPrivmsg(EnumLogPlayer who, const PT::CIrcMsg_s& line) {
    // The logged client counted every piece of the game it read, so that one sent again after a return was
    // dropped; so does its replay. Orders are counted on their way to the queue.
    if (IsGameChannel(line.target)) {
        // The type has to be known before the piece is assembled, as it decides where the piece is
        // counted.
        const PT::SGmsgHeader header = PieceHeader_(line.trailing);
        // If orders were admitted here as well, the Admit in OnGmsg would take the same piece for
        // a repeat and drop it.
        if (header.type != kMsgGameOrders && !m_manager.Admit(line.nick, line.trailing))
            return SCAN_REFRESH;
    }
    YDStringList list;
    m_manager.Assemble(line.nick, line.trailing, list);
    const EnumScan answer = Dispatch_Table4_(who, line, list);
    // Orders sent as an ordinary channel message take the same way into the queue as those of a
    // GMSG line.
    if (answer == SCAN_GMSG) {
        OnGmsg(who, line);
        return SCAN_REFRESH;
    }
    return answer;
}

EnumScan CLogViewer::OnGmsg(EnumLogPlayer who, const PT::CIrcMsg_s& line) {
    std::string text = line.trailing;
    // Orders come here from PRIVMSG lines too (a piece journalled unsent, unscrambled): only a GMSG line
    // was scrambled.
    if (m_login.HasServerChallenge() && line.command == "GMSG")
        FixGmsgText(text, m_login.GetKeyText(), m_view.Turn());
    // Around a return the pieces sent again repeat logged ones and are skipped; but a piece numbered beyond
    // the sender's last logged one is new and belongs to the game: ours held back while we waited for the
    // opponent, and the opponent's that never reached us before our connection broke (its resend after our
    // return brings exactly those, and the logged client took them).
    const uint32_t seq = PieceHeader_(text).seq;
    // A nick not seen before starts at 0. If the last number is 14, pieces 13 and 14 sent again
    // during a skip are left out, while 15 is taken and becomes the new last number. The number is
    // also kept up to date outside a skip, so that it is right when one begins.
    uint32_t& last = m_lastSeq[line.nick];
    const bool fresh = seq > last;
    if (fresh)
        last = seq;
    if (m_skip && !fresh)
        return SCAN_REFRESH;
    // The logged client dropped a piece that reached it a second time; so does its replay.
    if (!m_manager.Admit(line.nick, text))
        return SCAN_REFRESH;
    const YDStringList& message = m_manager.Receive(line.nick, text);
    const int count = m_manager.ListCount(line.nick);
    // More than one waiting list means that this player's orders are ahead of the replay, which
    // the trace notes with the log line.
    if (count > 1)
        Report(GmsgCountText(count, m_lineNumber), who);
    if (message.IsUsable())
        return Dispatch_Table4_(who, line, message);
    return SCAN_REFRESH;
}

// Cuts the text behind its first underscore and reads the header from there: for "G_20_9__" the
// reader gets "20_9__". Text without an underscore, or with a header that cannot be read, gives a
// default header and not a half-filled one.
PT::SGmsgHeader CLogViewer::PieceHeader_(const std::string& text) {
    const size_t keyword = text.find('_');
    if (keyword == std::string::npos)
        return {};
    std::string_view rest(text);
    rest.remove_prefix(keyword + 1);
    PT::SGmsgHeader header;
    return header.Read(rest) ? header : PT::SGmsgHeader();
}

// ---- message handlers ----

EnumScan CLogViewer::OnRedInit(EnumLogPlayer, const std::string&, const YDStringList& message) {
    SStringListReader reader(message);
    SMsgRedInit_ init;
    ReadRedInit(reader, init);
    // The message type decides the player, not the sender: a red init sets the house of the red
    // side whoever's line carried it.
    GetPlayerOfSide(0)->SetHouse(init.m_house);
    return SCAN_REFRESH;
}

// The seed travels with this init and not with the red one, and Commence needs it, so both inits
// must be read before the game is set up.
EnumScan CLogViewer::OnBlueInit(EnumLogPlayer, const std::string&, const YDStringList& message) {
    SStringListReader reader(message);
    SMsgBlueInit_ init;
    ReadBlueInit(reader, init);
    GetPlayerOfSide(1)->SetHouse(init.m_house);
    m_view.Seed() = init.m_seed;
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnScry(EnumLogPlayer, const std::string&, const YDStringList&) {
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnReady(EnumLogPlayer, const std::string& nick, const YDStringList&) {
    PT_CHECK(nick == PT::GetLocalSenderNick());
    m_view.Ready() = 1;
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnRelayedCommand(EnumLogPlayer who, const std::string&, const YDStringList& message) {
    SStringListReader reader(message);
    SMsgRelay_ relay;
    ReadRelayedCommand(reader, relay);
    Report(relay.m_second, who);
    return SCAN_REFRESH;
}

// Does no work of its own. The answer tells OnPrivmsg to pass the line to OnGmsg, which queues it.
// When OnGmsg has come here itself, the orders are already queued and the same answer has no
// further effect.
EnumScan CLogViewer::OnTurnOrders(EnumLogPlayer, const std::string&, const YDStringList&) {
    return SCAN_GMSG;
}

// The checksum goes to the program's own log and not into the replay text; it is not compared with
// the replayed game here.
EnumScan CLogViewer::OnChecksum(EnumLogPlayer who, const std::string&, const YDStringList& message) {
    SStringListReader reader(message);
    SMsgGameSum_ sum;
    ReadChecksumMsg(reader, sum);
    Log(kLogInfo) << LogPlayerLetter(who) << ": " << sum.m_text << std::endl;
    return SCAN_REFRESH;
}

// Serves two message types that carry a time alone; the -1 stands where a clock message has its
// second value.
EnumScan CLogViewer::OnTime(EnumLogPlayer who, const std::string&, const YDStringList& message) {
    SStringListReader reader(message);
    SHasTime_ time;
    time.Read(reader);
    m_view.RunClock(LogPlayerSide(who), time.m_time, -1);
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnClock(EnumLogPlayer who, const std::string&, const YDStringList& message) {
    SStringListReader reader(message);
    SMsgGameClock_ clock;
    ReadClockMsg(reader, clock);
    m_view.RunClock(LogPlayerSide(who), clock.m_time, clock.m_value);
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnOfferDraw(EnumLogPlayer who, const std::string&, const YDStringList&) {
    Report("Offers a draw", who);
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnAcceptDraw(EnumLogPlayer who, const std::string&, const YDStringList&) {
    Report("Accepts a draw", who);
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnRefuseDraw(EnumLogPlayer who, const std::string&, const YDStringList&) {
    Report("Refuses a draw", who);
    return SCAN_REFRESH;
}

// The result is told from the side of the player who wrote the log. "Wins" from any other sender
// therefore becomes "Lose", and OnLoses and OnConcedes turn it round: an opponent who concedes
// gives "Win". A later result message overwrites an earlier one.
EnumScan CLogViewer::OnWins(EnumLogPlayer who, const std::string&, const YDStringList&) {
    Report("wins", who);
    m_view.Result() = who == LOG_LOCAL ? "Win" : "Lose";
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnLoses(EnumLogPlayer who, const std::string&, const YDStringList&) {
    Report("loses", who);
    m_view.Result() = who == LOG_LOCAL ? "Lose" : "Win";
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnConcedes(EnumLogPlayer who, const std::string&, const YDStringList&) {
    Report("concedes", who);
    m_view.Result() = who == LOG_LOCAL ? "Lose" : "Win";
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnDrawn(EnumLogPlayer who, const std::string&, const YDStringList&) {
    Report("drawn", who);
    m_view.Result() = "Draw";
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnBailed(EnumLogPlayer who, const std::string&, const YDStringList&) {
    Report("Opponent has bailed", who);
    m_view.Result() = "Bail";
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnResultValid(EnumLogPlayer who, const std::string&, const YDStringList&) {
    Report("Result is valid", who);
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnResultInconsistent(EnumLogPlayer who, const std::string&, const YDStringList&) {
    Report("Result is inconsistent!", who);
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnAuthError(EnumLogPlayer who, const std::string&, const YDStringList&) {
    Report("Authentication error!", who);
    return SCAN_REFRESH;
}

// When the opponent comes back, orders already logged are sent again, so skipping starts here. Our
// own return line is just reported.
EnumScan CLogViewer::OnReturned(EnumLogPlayer who, const std::string&, const YDStringList&) {
    Report("[I have returned!]", who);
    if (who == LOG_REMOTE)
        m_skip = true;
    return SCAN_REFRESH;
}

// Our welcome to a returned opponent ends the skip. The opponent's welcome means that we were the
// ones who returned: if the mark of our socket error is still set, the skip starts here, and our
// "[Game on!]" ends it.
EnumScan CLogViewer::OnWelcomeBack(EnumLogPlayer who, const std::string&, const YDStringList&) {
    Report("[Welcome back!]", who);
    if (who == LOG_LOCAL)
        m_skip = false;
    else
        NoteOpponentQuit(who);
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnGameOn(EnumLogPlayer who, const std::string&, const YDStringList&) {
    Report("[Game on!]", who);
    if (who == LOG_LOCAL)
        m_skip = false;
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnIgnoredMsg(EnumLogPlayer, const std::string&, const YDStringList&) {
    return SCAN_REFRESH;
}

// ---- order handlers ----

namespace {
// Works for any record type whose ReadBody takes an input stream and gives an answer that converts
// to bool.
template <class Record> bool ReadRecord(const std::string& payload, Record& record) {
    std::istringstream in(payload);
    return record.ReadBody(in);
}
} // namespace

// Like the other order handlers, reads a record the logged client wrote for an order and hands it
// to the view at once. These orders do not pass through m_manager, so they play no part in whether
// a turn is ready.
EnumScan CLogViewer::OnAddCard(const std::string& payload) {
    SKioAddCard record;
    ReadRecord(payload, record);
    m_view.ReplayAddCard(record);
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnCast(const std::string& payload) {
    SKioCastPotent record;
    ReadRecord(payload, record);
    m_view.ReplayCast(record);
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnTrainMana(const std::string& payload) {
    SKioTrainMana record;
    ReadRecord(payload, record);
    m_view.ReplayTrainMana(record);
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnTrainRecruit(const std::string& payload) {
    SKioTrainRecruit record;
    ReadRecord(payload, record);
    m_view.ReplayTrainRecruit(record);
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnMove(const std::string& payload) {
    SKioMoveGroup record;
    ReadRecord(payload, record);
    m_view.ReplayMove(record);
    return SCAN_REFRESH;
}

EnumScan CLogViewer::OnChooseMana(const std::string& payload) {
    SKioChooseMana record;
    ReadRecord(payload, record);
    m_view.ReplayChooseMana(record);
    return SCAN_REFRESH;
}
