#include "kestrane/netgame/network_game.h"

#include <map>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "kestrane/headless/headless_world.h"
#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/headless/seeded_world.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/netgame/game_kernel.h"
#include "kestrane/netgame/logged_turns.h"
#include "kestrane/services/order_replay.h"
#include "kestrane/smessageservice/game_agent.h"
#include "kestrane/smessageservice/reconn_dialog.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "orbhold/scard/card_messages.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/scoll/deck_file.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptcommservice/irc_journal.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptmessageservice/dispatcher.h"
#include "pombrel/ptmessageservice/gmsg_manager.h"
#include "pombrel/ptmessageservice/gmsg_types.h"
#include "pombrel/ptmessageservice/reconn_agent.h"
#include "pombrel/pttext/stringlist.h"
#include "pombrel/ptwire/game_messages.h"

namespace {

constexpr plat::TimerId kHandshakeTimer = 1;
constexpr int kGroups = 8;
// The house of the dealt deck.
constexpr int kDeckHouse = 7;
// The level the game's journal records are written at.
constexpr int kBoardRecordLevel = 5;

// The dictionary's text; the id itself when the dictionary has none.
std::string TextOf(const std::string& id) {
    const std::string& text = GetMessageText(id);
    return text.empty() ? id : text;
}

// The type in a logged piece's header.
int32_t PieceType(const PT::CIrcPrivData& record) {
    std::string_view text(record.GetPayload());
    PT::SGmsgHeader header;
    return header.Read(text) ? header.type : 0;
}

// The house a logged init gives the local player.
int LoggedHouse(const SGameLog& log, bool localIsRed) {
    SStringListReader reader(localIsRed ? log.redInit : log.blueInit);
    if (localIsRed) {
        SMsgRedInit_ init;
        ReadRedInit(reader, init);
        return init.m_house;
    }
    SMsgBlueInit_ init;
    ReadBlueInit(reader, init);
    return init.m_house;
}

// The cards the driver deals are known before the world and the driver are made.
std::unique_ptr<CHeadlessWorld> MakeWorld(bool localIsRed) {
    RegisterLockstepCards();
    return std::make_unique<CHeadlessWorld>(localIsRed);
}

// The game's own cards and helpers, before the kernel's world target asks for its helper.
std::unique_ptr<SGameSpellsScope> MakeGameSpells() {
    RegisterGameArchiveClasses();
    return std::make_unique<SGameSpellsScope>();
}

} // namespace

int CDeckFileChooser::ChooseOrOpenDeckFile(const std::string&, const CCardCollection&, CCardCollection& deck,
                                           int, const std::string&) {
    if (ReadCollectionFile(m_path, deck, 30))
        return 1;
    deck.Clear();
    return 16;
}

int CDeckFileChooser::ChooseDeck(const std::string& name, CCardCollection& deck, const std::string& title) {
    return ChooseOrOpenDeckFile(name, deck, deck, 0, title) == 1 ? 0 : 16;
}

// What the kernel sends while its logged turns are carried out again. The opponent has what the stopped
// client sent; the rest (a checksum or clock reading of a turn the stopped client did not reach, a result
// found on the board) goes once the game is back.
// A record of the stopped client's log written again as it stood.
class SLoggedRecord final : public PT::RLio {
public:
    explicit SLoggedRecord(const PT::SLioText& text) : m_text(text) {}
    const std::string& Category() const override { return m_text.category; }
    const std::string& Tag() const override { return m_text.tag; }
    bool ReadBody(std::istream&) override { return false; }
    void WriteBody(std::ostream& out) const override { out << m_text.payload; }

private:
    const PT::SLioText& m_text;
};

class SRebuildLink final : public IGameLink {
public:
    struct SSent {
        YDStringList message;
        bool result = false;
    };
    void SendToOpponent(const YDStringList& message) override { sent.push_back({message, false}); }
    void SendResult(const YDStringList& message) override { sent.push_back({message, true}); }
    std::vector<SSent> sent;
};

// The real game taken up again chooses no deck: the logged one stands (its order is set before the game
// begins again), so the start's deck step takes its cards without asking.
class CNetworkGame::CLoggedDeckChooser final : public IDeckFileChooser {
public:
    CLoggedDeckChooser(std::string text, int house) : m_text(std::move(text)), m_house(house) {}
    int ChooseOrOpenDeckFile(const std::string&, const CCardCollection&, CCardCollection& deck, int,
                             const std::string&) override {
        CDeck logged;
        std::istringstream in(m_text);
        logged.ReadText(in);
        std::map<int, uint32_t> counts;
        for (int i = 0; i < logged.GetSize(); ++i)
            ++counts[logged.Peek(i).cardId];
        deck.Clear();
        deck.SetHouse(m_house);
        for (const auto& [id, count] : counts)
            deck.SetQuantity(id, count);
        return counts.empty() ? 16 : 1;
    }
    int ChooseDeck(const std::string& name, CCardCollection& deck, const std::string& title) override {
        return ChooseOrOpenDeckFile(name, deck, deck, 0, title) == 1 ? 0 : 16;
    }

private:
    std::string m_text;
    int m_house;
};

// Holds the turn messages' keys until the turn agent takes them over.
struct CNetworkGame::SEarlyTurnMessages : PT::JDispAgent {
    using Handler = void (SEarlyTurnMessages::*)(const YDStringList&, int);

    SEarlyTurnMessages() {
        const PT::SDispRegGmsg* end = nullptr;
        const PT::SDispRegGmsg* first = Table(&end);
        PT::RegisterDispTable(first, end, this);
    }
    ~SEarlyTurnMessages() override {
        const PT::SDispRegGmsg* end = nullptr;
        const PT::SDispRegGmsg* first = Table(&end);
        PT::UnregisterDispTable(first, end, this);
    }
    SEarlyTurnMessages(const SEarlyTurnMessages&) = delete;
    SEarlyTurnMessages& operator=(const SEarlyTurnMessages&) = delete;

    static const PT::SDispRegGmsg* Table(const PT::SDispRegGmsg** end) {
        static const PT::SDispRegGmsg table[] = {
            {kMsgGameOrders, PT::ToDispHandler<Handler>(&SEarlyTurnMessages::Keep)},
            {kMsgTurn21, PT::ToDispHandler<Handler>(&SEarlyTurnMessages::Keep)},
            {kMsgChecksum, PT::ToDispHandler<Handler>(&SEarlyTurnMessages::Keep)},
            {kMsgAtL, PT::ToDispHandler<Handler>(&SEarlyTurnMessages::Keep)},
            {kMsgAtM, PT::ToDispHandler<Handler>(&SEarlyTurnMessages::Keep)},
            {kMsgClock, PT::ToDispHandler<Handler>(&SEarlyTurnMessages::Keep)},
        };
        *end = table + std::size(table);
        return table;
    }
    void InvokeGmsg(PT::DispHandler handler, const YDStringList& message, int side) override {
        (this->*PT::DispHandlerAs<Handler>(handler))(message, side);
    }
    void Keep(const YDStringList& message, int side) {
        // A peer that floods before the game begins must not grow this without end.
        if (kept.size() >= kMaxEarlyMessages) {
            PT::Log(kLogSystem) << "NETGAME: too many turn messages before the game began, dropping message "
                                << message.GetType() << std::endl;
            return;
        }
        kept.emplace_back(message, side);
    }

    std::vector<std::pair<YDStringList, int>> kept;
};

// The game's world and the one start that begins it, of the kind chosen at construction. What differs
// between the kinds are the start's seams and launch kind; the questions below are the game's only ones.
class CNetworkWorld {
public:
    virtual ~CNetworkWorld() = default;
    virtual CMageDlg& Kernel() = 0;
    virtual CGameStart& Start() = 0;

    // The start's launch steps choose the deck, prepare the handshake and join the channel; a driven world
    // has none and comes in at the commencement.
    bool Launched() const { return m_kind != kLaunchDriven; }
    // The deck is the player's, chosen at the launch before the handshake; a driven one is dealt at the
    // commencement.
    bool DeckChosen() const { return m_kind != kLaunchDriven; }
    // The handshake's names and houses are the players'; a driven world keeps its builder's, which its
    // clients' checksums count on.
    bool TakesHandshakePlayers() const { return m_kind != kLaunchDriven; }

protected:
    explicit CNetworkWorld(int launchKind) : m_kind(launchKind) {}

private:
    int m_kind;
};

SLaunchData SessionLaunch(int kind, const MV::SServerPlayData& session) {
    SLaunchData data;
    data.kind = kind;
    data.displayName = session.m_localName;
    data.login = session.m_localName;
    data.localIsRed = session.m_localIsRed;
    data.channel = session.m_channel;
    data.opponent = session.m_opponentName;
    return data;
}

namespace {

int RealLaunchKind(const SRealGameSetUp& setUp) {
    return setUp.computer ? kLaunchAI : kLaunchGame;
}

// The real game's launch: the challenge's terms, the login and the channel.
SLaunchData RealLaunch(const SRealGameSetUp& setUp, const MV::SServerPlayData& launch) {
    SLaunchData data = SessionLaunch(RealLaunchKind(setUp), launch);
    if (!setUp.displayName.empty())
        data.displayName = setUp.displayName;
    data.password = setUp.password;
    data.realm = setUp.realm;
    data.clock = setUp.clock;
    return data;
}

// The real game's world: the game's cards, its kernel, the board generated from the seed and the challenge's
// map, and the start whose launch steps go through the game (its shell and network).
class CRealGameWorld final : public CNetworkWorld {
public:
    CRealGameWorld(CNetworkGame& game, const SRealGameSetUp& setUp, const MV::SServerPlayData& launch)
        : CNetworkWorld(RealLaunchKind(setUp)), m_spells(MakeGameSpells()),
          m_kernel(setUp.mapKind, launch.m_localIsRed), m_board(setUp.mapKind, setUp.boardOptions),
          m_launch(RealLaunch(setUp, launch)),
          m_start(m_kernel, m_kernel.Cards().Deck(),
                  SGameStartSeams{&game, &game, setUp.computer, &m_board, nullptr}) {
        m_start.SetLaunch(&m_launch);
        m_kernel.SetStart(&m_start);
    }
    ~CRealGameWorld() override { m_kernel.SetStart(nullptr); }
    CRealGameWorld(const CRealGameWorld&) = delete;
    CRealGameWorld& operator=(const CRealGameWorld&) = delete;

    CMageDlg& Kernel() override { return m_kernel; }
    CGameStart& Start() override { return m_start; }

private:
    // Registered while the world lives (the registries as they were come back).
    std::unique_ptr<SGameSpellsScope> m_spells;
    CKSGameKernel m_kernel;
    CRandomBoardGenerator m_board;
    SLaunchData m_launch;
    CGameStart m_start;
};

// The driven world's deck: the driver's, or the logged one when the game is taken up again. The board's
// records follow it (a seeded board has none of its own), so that the log viewer has read the deck when the
// board's end stops its first scan.
class CDrivenDeal final : public IDeckDealSeam {
public:
    CDrivenDeal(COrdersDriver& driver, const std::unique_ptr<SGameLog>& resume)
        : m_driver(driver), m_resume(resume) {}
    void DealDeck(CMageDlg& kernel) override {
        DealDriverDeck(kernel, m_driver);
        if (m_resume && !m_resume->deckText.empty())
            kernel.Cards().Deck().SetupFromText(kernel.Cards().Deck().GetHouse(), m_resume->deckText, 0);
        WriteKio(kBoardRecordLevel, SKioBoardBegin());
        WriteKio(kBoardRecordLevel, SKioBoardTerrain());
        WriteKio(kBoardRecordLevel, SKioBoardEnd());
    }

private:
    COrdersDriver& m_driver;
    const std::unique_ptr<SGameLog>& m_resume;
};

// A driven world: its builder's kernel, players and houses, and the seeded start, which deals the seeded
// board and groups and the driven deck at the commencement.
class CDrivenGameWorld final : public CNetworkWorld {
public:
    CDrivenGameWorld(bool localIsRed, COrdersDriver& driver, const std::unique_ptr<SGameLog>& resume)
        : CNetworkWorld(kLaunchDriven), m_world(MakeWorld(localIsRed)), m_deal(driver, resume),
          m_start(*m_world, kGroups, SLockstepBoard{}, nullptr, &m_deal) {}
    CDrivenGameWorld(const CDrivenGameWorld&) = delete;
    CDrivenGameWorld& operator=(const CDrivenGameWorld&) = delete;

    CMageDlg& Kernel() override { return m_world->Kernel(); }
    CGameStart& Start() override { return m_start.Start(); }

private:
    std::unique_ptr<CHeadlessWorld> m_world;
    CDrivenDeal m_deal;
    CSeededGameStart m_start;
};

// The world of the kind the caller chose. The driven deal keeps the driver and the log to be taken up again,
// which the game makes after the world.
std::unique_ptr<CNetworkWorld> MakeNetworkWorld(CNetworkGame& game, const SRealGameSetUp* realGame,
                                                const MV::SServerPlayData& launch, COrdersDriver& driver,
                                                const std::unique_ptr<SGameLog>& resume) {
    if (realGame)
        return std::make_unique<CRealGameWorld>(game, *realGame, launch);
    return std::make_unique<CDrivenGameWorld>(launch.m_localIsRed, driver, resume);
}

} // namespace

CNetworkGame::CNetworkGame(INetworkGameHost& host, const MV::SServerPlayData& launch,
                           const SRealGameSetUp* realGame, uint32_t driverSeed, IResultView* resultView)
    : m_host(host), m_launch(launch), m_world(MakeNetworkWorld(*this, realGame, launch, m_driver, m_resume)),
      m_shell(realGame ? realGame->shell : nullptr), m_driver(driverSeed),
      m_ranked(realGame && realGame->ranked && !realGame->computer) {
    Kernel().SetArrivalRules(&m_rules);
    MakeAgents_(resultView);
}

void CNetworkGame::MakeAgents_(IResultView* resultView) {
    // The dispatcher's own reconnection agent reports to this observer.
    m_reconn = std::make_unique<CDispReconnDlg>(this, this);
    m_reconn->WatchConnection([] { return PT::GetDispatcher()->IsConnected(); });
    m_reconn->SetOpponent(GetRemoteName());
    PT::SetDispReconn(m_reconn.get());
    m_chat = std::make_unique<CMageChatAgent>(this);
    m_victory = std::make_unique<CVictoryAgent>(this, m_ranked ? kChallengeRanked : 0u, resultView);
    m_auth = std::make_unique<CAuthErrAgent>(this);
    m_early = std::make_unique<SEarlyTurnMessages>();
    PT::SetGmsgFaultSink([this](const std::string& sender, const std::string& what) {
        if (PT::EqualsNoCase(sender, GetRemoteName()))
            EndOutOfStep_(sender + " sent a broken game message (" + what + ").");
    });
}

CNetworkGame::~CNetworkGame() {
    plat::TheEventLoop().KillTimer(this, kHandshakeTimer);
    // The agents go before the world they act on; the reconnection observer last.
    PT::SetGmsgFaultSink({});
    m_gameAgent.reset();
    m_early.reset();
    m_auth.reset();
    m_victory.reset();
    m_chat.reset();
    PT::SetDispReconn(nullptr);
    m_reconn.reset();
    m_world.reset();
}

void CNetworkGame::ResumeFrom(SGameLog log) {
    m_resume = std::make_unique<SGameLog>(std::move(log));
    // Asked for by a launch step only: a driven world's start never takes it.
    m_resumeDeck = std::make_unique<CLoggedDeckChooser>(m_resume->deckText,
                                                        LoggedHouse(*m_resume, m_launch.m_localIsRed));
}

void CNetworkGame::RefuseResume_(const std::string& why) {
    PT::Log(kLogSystem) << "NETGAME: the game cannot be taken up again from "
                        << (m_resume ? m_resume->path : "no log") << ": " << why << std::endl;
    m_host.OnGameEvent("resume refused: " + why);
    plat::ThePresenter().AppBox(TextOf("GameCantResume"), plat::MB_OK | plat::MB_ICONERROR);
    ReturnToLobby();
}

bool CNetworkGame::TakeUpLoggedStart_() {
    if (!m_chat->TakeLoggedInits(m_resume->redInit, m_resume->blueInit)) {
        RefuseResume_("its inits cannot begin the game");
        return false;
    }
    // A chosen deck goes back to the order it was dealt in before the first hand is drawn (a driven one takes
    // it at its deal).
    CDeck& deck = Kernel().Cards().Deck();
    if (m_world->DeckChosen() && !m_resume->deckText.empty())
        deck.SetupFromText(deck.GetHouse(), m_resume->deckText, 0);
    RelogPieces_(true);
    m_host.OnGameEvent("resuming " + std::to_string(m_resume->messages.size()));
    return true;
}

void CNetworkGame::RelogPieces_(bool handshake) {
    // This session's log holds the game from its beginning, as the stopped client's log had it (unscrambled):
    // a client that stops again takes the game up from this log alone.
    PT::Log(kLogInfo) << "NETGAME: the " << (handshake ? "handshake" : "turns") << " of " << m_resume->path
                      << " as that session's client had them" << std::endl;
    for (const SLoggedPiece& piece : m_resume->pieces) {
        const int32_t type = PieceType(piece.record);
        const bool ofHandshake = type == kMsgRedInit || type == kMsgBlueInit || type == kMsgScry;
        if (ofHandshake != handshake || (!ofHandshake && !PT::IsInGameMsgType(type)))
            continue;
        const PT::CIrcPrivData plain(piece.record.GetTarget(), piece.record.GetMarker(), "G",
                                     piece.record.GetPayload(), 0);
        const std::string line = plain.MakeLine(std::string_view());
        // Our casts before our orders, so that a replay of this log takes the same hand slots.
        for (const PT::SLioText& cast : piece.casts)
            PT::Log(kLogInfo) << SLoggedRecord(cast) << std::endl;
        if (piece.own)
            PT::Log(kLogInfo) << PT::SCioIrcSend(line) << std::endl;
        else
            PT::Log(kLogInfo) << PT::SCioIrcParse(piece.sender + "!" + piece.sender + "@somewhere", line)
                              << std::endl;
    }
}

void CNetworkGame::Rebuild_(CMageDlg& kernel) {
    // The kernel makes our checksums and clock readings itself; the opponent hears nothing of it here.
    SRebuildLink link;
    kernel.SetGameLink(&link);
    const SLoggedTurns done = CarryOutLoggedTurns(kernel, m_resume->messages);
    kernel.SetGameLink(nullptr);
    PT::Log(kLogMilestone) << "NETGAME: " << done.turns << " turns carried out again from the log, "
                           << done.misses << " orders not given again; the game goes on in turn "
                           << kernel.Turn().Number() << std::endl;
    // Of each kind the kernel sent, the first as many as the log has went out before the client stopped.
    std::map<int32_t, int> logged;
    for (const SLoggedMessage& message : m_resume->messages)
        if (message.side == -1)
            ++logged[message.message.GetType()];
    std::map<int32_t, int> made;
    for (SRebuildLink::SSent& sent : link.sent)
        if (++made[sent.message.GetType()] > logged[sent.message.GetType()])
            m_unsent.push_back({std::move(sent.message), sent.result});
}

bool CNetworkGame::Start() {
    PT::GetDispatcher()->SetGamePeer(m_launch.m_opponentName);
    if (m_resume) {
        std::string why = m_resume->Unusable(m_launch);
        // A chosen deck is the player's, shuffled once: only the logged one plays on alike.
        if (why.empty() && m_world->DeckChosen() && m_resume->deckText.empty())
            why = "the deck is not logged";
        if (!why.empty()) {
            RefuseResume_(why);
            return false;
        }
    }
    if (m_world->Launched()) {
        // The start chooses the deck, prepares the inits and joins the channel; a failure posts the way back.
        GameStart().OnStartGame();
        if ((Kernel().GetStateFlags() & kKernelLeaving) != 0)
            return false;
        m_host.OnGameEvent("state " + StateText());
        return true;
    }
    // No launch step runs for a driven world: its inits, which name the deck it will be dealt, are made here.
    if (m_launch.m_localIsRed)
        m_chat->PrepareRedInit(m_launch.m_localName, GetDeckHouse());
    m_chat->PrepareScry(m_launch.m_localName, "lockstep deck");
    if (!JoinGameChannel(m_launch.m_channel))
        return false;
    m_host.OnGameEvent("state " + StateText());
    return true;
}

bool CNetworkGame::IsRealGame() const {
    return m_world->Launched();
}

CMageDlg& CNetworkGame::Kernel() {
    return m_world->Kernel();
}

CGameStart& CNetworkGame::GameStart() {
    return m_world->Start();
}

size_t CNetworkGame::EarlyMessages() const {
    return m_early ? m_early->kept.size() : 0;
}

std::string CNetworkGame::StateText() const {
    return m_chat ? m_chat->StateText() : std::string();
}

void CNetworkGame::DisplayChat(const std::string& name, const std::string& text, int kind) {
    m_host.OnGameEvent("chat " + std::to_string(kind) + " " + name + "|" + text);
    m_host.OnChatLine(name, text, kind);
}

void CNetworkGame::SendChat(const std::string& name, const std::string& text, int kind) {
    if (m_chat && !m_leaving)
        m_chat->SendChat(name, text, kind);
}

// A driven deck is dealt after the handshake: its house is announced and its cards are not looked for.
int CNetworkGame::GetDeckHouse() {
    return m_world->DeckChosen() ? Kernel().Cards().Deck().GetHouse() : kDeckHouse;
}

bool CNetworkGame::IsDeckEmpty() {
    return m_world->DeckChosen() && Kernel().Cards().Deck().IsEmpty();
}

void CNetworkGame::SetPlayerInfo(int index, const std::string& name, int house) {
    // The handshake gives both sides both houses.
    if (m_world->TakesHandshakePlayers())
        Kernel().SetPlayerInfo(index, name, house);
    m_host.OnGameEvent("player " + std::to_string(index) + " " + name + " " + std::to_string(house));
}

void CNetworkGame::StartChatTimer(KernelTimerId id, int seconds, KernelTimerProc proc) {
    m_timerId = id;
    m_timerProc = proc;
    plat::TheEventLoop().SetTimer(this, kHandshakeTimer, static_cast<uint32_t>(seconds) * 1000u);
}

void CNetworkGame::StopChatTimer(KernelTimerId) {
    plat::TheEventLoop().KillTimer(this, kHandshakeTimer);
}

std::string CNetworkGame::GetGameName() {
    std::ostringstream text;
    m_launch.WriteBody(text);
    return text.str();
}

void CNetworkGame::Commence(uint32_t seed) {
    m_host.OnGameEvent("state " + StateText());
    m_host.OnGameEvent("commence " + std::to_string(seed));
    m_seed = seed;
    // The start deals the world's board (and a driven world's groups and deck) from the seed and begins turn
    // 1; the turn agent is there before it (a game taken up again gets it once the logged turns were carried
    // out again).
    if (!m_resume)
        MakeGameAgent_(Kernel());
    GameStart().Commence(seed);
    if (m_resume) {
        CMageDlg& kernel = Kernel();
        RelogPieces_(false);
        Rebuild_(kernel);
        MakeGameAgent_(kernel);
        // The turns carried out again are in the game's history: orders sent again by the opponent are
        // dropped there.
        for (const SLoggedMessage& logged : m_resume->messages) {
            if (logged.message.GetType() != kMsgGameOrders)
                continue;
            auto orders = std::make_unique<CMsgGameOrders>();
            SStringListReader reader(logged.message);
            orders->Read(reader);
            m_gameAgent->History().AddOrders(std::move(orders), logged.side);
        }
        m_host.OnGameEvent("resumed " + std::to_string(kernel.Turn().Number()));
    }
    m_commenced = true;
    // As if they had come just now, after our first turn began.
    for (const auto& [message, side] : m_pendingEarly)
        PT::GetDispatcher()->DispatchGmsg(message, side);
    m_pendingEarly.clear();
    m_host.OnCommenced(Kernel());
    // Back in the game: the opponent sends what we missed after our mark, we what it missed after its, and
    // what the stopped client had not sent.
    if (m_resume) {
        PT::PostReconnected();
        for (const SUnsent& unsent : m_unsent) {
            if (!m_gameAgent)
                break;
            if (unsent.result)
                m_gameAgent->SendResult(unsent.message);
            else
                m_gameAgent->SendToOpponent(unsent.message);
        }
        m_unsent.clear();
    }
}

void CNetworkGame::MakeGameAgent_(CMageDlg& kernel) {
    // The turn agent takes the keys over from the holder; what the holder kept is handed on after the first
    // turn began.
    if (m_early) {
        m_pendingEarly = std::move(m_early->kept);
        m_early.reset();
    }
    m_gameAgent = std::make_unique<CGameAgent>(kernel);
    m_gameAgent->SetOutOfStepEnd([this](const std::string& why) { EndOutOfStep_(why); });
    // The opponent's turn messages with their sequence numbers: a resend must leave no gap and no double.
    m_gameAgent->SetTrace([this](const YDStringList& message, int side) {
        if (side != -1)
            m_host.OnGameEvent("gmsg " + std::to_string(message.GetType()) + " " +
                               std::to_string(PT::GetSeq(message)));
    });
    OnGameAgent(*m_gameAgent);
}

void CNetworkGame::StopListening() {
    m_chat->StopListening();
}

void CNetworkGame::EndOutOfStep_(const std::string& why) {
    if (m_leaving || m_outOfStep) {
        PT::Log(kLogFailure) << "NETGAME: ending already: " << why << std::endl;
        return;
    }
    m_outOfStep = true;
    PT::Log(kLogAlways) << "NETGAME: the game ends out of step: " << why << std::endl;
    ReportOutOfSync(why + " The game ends.");
    ReturnToLobby();
}

void CNetworkGame::ReturnToLobby() {
    if (m_leaving)
        return;
    m_leaving = true;
    m_host.OnReturnToLobby();
}

bool CNetworkGame::HandleChatCommand(const std::string& prefix, int count) {
    m_host.OnGameEvent("add " + prefix + " " + std::to_string(count));
    // A dealt deck holds the driver's cards only; a chosen one takes the added ones.
    if (!m_world->DeckChosen())
        return false;
    const std::string refusal = AddCardCommandRefusal(Kernel());
    if (!refusal.empty()) {
        PT::Log(kLogMilestone) << "NETGAME: #add refused: " << refusal << std::endl;
        m_chat->ShowChat("Permission denied.", std::string(), 3);
        return false;
    }
    return AddCardCommand(Kernel(), prefix, count);
}

void CNetworkGame::ChatAgentOp(int) {
    m_victory->OnOpponentLeft();
}

void CNetworkGame::Progress(int command, int value) {
    if (m_shell)
        m_shell->Progress(command, value);
}

std::string CNetworkGame::EndProgress(const std::string& title) {
    return m_shell ? m_shell->EndProgress(title) : std::string();
}

std::pair<int, int> CNetworkGame::LoadMedia() {
    return m_shell ? m_shell->LoadMedia() : std::pair<int, int>{0, -1};
}

void CNetworkGame::CompareOptions() {
    if (m_shell)
        m_shell->CompareOptions();
}

bool CNetworkGame::LoadSpellCosts(const std::string& login, const std::string& password, int mode) {
    return m_shell && m_shell->LoadSpellCosts(login, password, mode);
}

bool CNetworkGame::LoadCollection(CCardCollection& collection, const std::string& login,
                                  const std::string& password, const std::string& realm, int mode) {
    return m_shell && m_shell->LoadCollection(collection, login, password, realm, mode);
}

IDeckFileChooser& CNetworkGame::DeckChooser() {
    if (m_resumeDeck)
        return *m_resumeDeck;
    return m_shell->DeckChooser();
}

void CNetworkGame::ClosePopups() {
    if (m_shell)
        m_shell->ClosePopups();
}

void CNetworkGame::ShowPhase(int phase) {
    if (m_shell)
        m_shell->ShowPhase(phase);
}

void CNetworkGame::PumpMessages() {
    if (m_shell)
        m_shell->PumpMessages();
}

bool CNetworkGame::OpenTransport(const std::string&, const std::string&) {
    return PT::GetDispatcher()->IsConnected();
}

void CNetworkGame::SetLocalDeck(const std::string& login, const std::string& deckText) {
    m_chat->PrepareScry(login, deckText);
}

void CNetworkGame::PrepareRedHandshake(const std::string& login, int house) {
    m_chat->PrepareRedInit(login, house);
}

bool CNetworkGame::JoinGameChannel(const std::string& channel) {
    if (m_resume && !TakeUpLoggedStart_())
        return false;
    if (!m_chat->JoinGameChannel(channel))
        return false;
    // Joining started the channel's numbering afresh: it goes on from the stopped client's pieces.
    if (m_resume)
        for (const SLoggedPiece& piece : m_resume->pieces)
            PT::GetDispatcher()->RestorePiece(piece.sender, piece.own, piece.record);
    return true;
}

plat::LRESULT CNetworkGame::HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM) {
    if (msg == plat::WM_TIMER && wParam == kHandshakeTimer) {
        plat::TheEventLoop().KillTimer(this, kHandshakeTimer);
        if (m_timerProc)
            m_timerProc(m_timerId);
    } else if (msg == kMsgShowReconnDialog) {
        // The opponent seemed to leave as our own connection broke (a server going down parts everyone):
        // no wait while the connection is renewed.
        if (!PT::GetDispatcher()->IsConnected()) {
            m_reconn->OnOwnConnectionLost();
            m_host.OnGameEvent("no wait: the connection is being renewed");
            return 0;
        }
        m_host.OnGameEvent("dialog " + m_reconn->Text());
        m_reconn->OnInitDialog();
        m_host.OnReconnDialog(*m_reconn);
    } else if (msg == kMsgOpponentReconnected) {
        m_reconn->OnReconnected();
    }
    return 0;
}
