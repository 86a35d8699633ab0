/*
 * Plays a whole game against the computer inside one process, and replays such a game from its
 * log, giving both as per-turn checksums and digests that can be compared. PlayComputerGame drives
 * one window object: its set-up step runs the handshake, which calls back into Commence, and there
 * the world, the driver and the game agent that later turns use are made. Posted work takes effect
 * only when the window's own event loop is drained. The log stream and the dispatcher are shared
 * by the whole process, so a log has to be started before the game that is to be read from it.
 */
#include "kestrane/aiplay/computer_game_play.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "kestrane/entities/group.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/headless/orders_driver.h"
#include "kestrane/headless/seeded_world.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/lockstep/lockstep_log.h"
#include "kestrane/logviewer/log_viewer_pages.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/services/turn_rules.h"
#include "kestrane/smessageservice/chat_agent.h"
#include "kestrane/smessageservice/game_agent.h"
#include "kestrane/smessageservice/victory_agent.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/trainer/computer_game.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/magedlg_checksum.h"
#include "kestrane/world/state_digest.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "orbhold/scoll/card_collection.h"
#include "platform/core/text_lines.h"
#include "platform/loop/event_loop.h"
#include "pombrel/ptlog/logrecord.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptmessageservice/dispatcher.h"
#include "pombrel/pttext/stringlist.h"

namespace {

// The level the game's records are written at.
constexpr int kGameRecordLevel = kLogInfo;

// The local colour goes into the sum, so compare these texts only between kernels of the same
// local side.
std::string ChecksumText(CMageDlg& kernel) {
    SGameSum_ sum(kernel.IsLocalRed());
    SumBoard(sum, kernel.GetBoard(), kernel.IsLocalRed());
    return sum.SummaryText();
}

// A group of another player stands on the player's keep.
bool KeepLost(CPlayer* player) {
    // A missing player, keep, square or group ends the chain in null, and the keep then counts as
    // held. A group of the player's own on the keep does not count as a loss either.
    CRecruitFactory* keep = player ? player->GetKeep() : nullptr;
    CSquare* square = keep ? keep->GetSquare() : nullptr;
    CGroup* group = square ? square->GetGroup() : nullptr;
    return group && group->GetOwner() != player;
}

// The game window of the launch: the agents, and once the game commences the world with its game agent.
class CComputerGameWindow : public IChatAgent,
                            public IVictoryAgent,
                            public IComputerGameWindow,
                            public IDeckFileChooser {
public:
    // The members are initialised before this body runs, so the event loop scope is already in
    // place when the agents are made.
    CComputerGameWindow(const MV::SServerPlayData& launch, int computerHouse, int groups, bool attacking)
        : m_launch(launch), m_computerHouse(computerHouse), m_groups(groups), m_attacking(attacking) {
        RegisterLockstepCards();
        m_chat = std::make_unique<CMageChatAgent>(this);
        m_chat->SetAgainstClient(false);
        m_victory = std::make_unique<CVictoryAgent>(this);
    }
    // The agents go first, while what they were built on still exists: the game agent refers to
    // the world's kernel, the other two to this window. The dispatcher outlives the window, so its
    // channel is emptied for whatever runs next.
    ~CComputerGameWindow() override {
        m_gameAgent.reset();
        m_victory.reset();
        m_chat.reset();
        PT::GetDispatcher()->SetChannel(std::string());
    }

    // The launch's set-up step: the red player's init is made ready first, as the game start does.
    bool SetUp() {
        if (m_launch.m_localIsRed)
            m_chat->PrepareRedInit(m_launch.m_localName, GetDeckHouse());
        // This agent lives for the set-up only. It reaches the chat agent and the deck chooser
        // through this window; the computer's later turns are submitted by PlayTurn without it.
        CComputerAgent agent(*this, "Decks");
        return agent.SetUpComputerOpponent(m_launch.m_localName, m_launch.m_opponentName, m_launch.m_channel);
    }

    // One turn: the driver's orders for the local side, then the computer's (none) submitted for it.
    bool PlayTurn() {
        // There is no world until the handshake has reached Commence.
        if (!m_world || m_run.backToLobby)
            return false;
        CMageDlg& kernel = m_world->Kernel();
        // The number is read before any order is given, because the turn must advance by exactly
        // one once both sides' orders are in and the loop is drained: from turn 5 only 6 counts.
        // Otherwise nothing is recorded, so sums and digests hold one entry for each completed
        // turn.
        const int turn = kernel.Turn().Number();
        m_driver->PlayTurn(kernel);
        const bool taken = SubmitComputerOrders(*m_gameAgent, kernel, m_launch.m_opponentName);
        m_loop.DrainPosted();
        if (!taken || kernel.Turn().Number() != turn + 1)
            return false;
        m_run.sums.push_back(ChecksumText(kernel));
        m_run.digests.push_back(StateDigest(kernel));
        // A turn that completed and also ended the game is recorded, yet still returns false to
        // stop the caller.
        return !m_run.backToLobby;
    }

    bool IsOver() const { return m_run.backToLobby; }

    // Whatever the concession posts has to run before Finish reads the local result.
    void Concede() {
        SendConcedeMsg();
        m_loop.DrainPosted();
    }

    SComputerGameRun Finish() {
        // Without a world the counts keep their zeros. The driver is made in Commence together
        // with the world, so this one check covers both.
        if (m_world) {
            m_run.badOrders = m_world->Kernel().Turn().CountBadOrders();
            m_run.moves = m_driver->MovesSoFar();
            // The two keeps are separate bits: 1 for the local player's, 2 for the computer's, and
            // 3 when both have fallen.
            m_run.casts = m_driver->CastsSoFar();
            m_run.keepsLost = (KeepLost(m_world->Kernel().GetLocalPlayer()) ? 1 : 0) |
                              (KeepLost(m_world->Kernel().GetRemotePlayer()) ? 2 : 0);
        }
        m_run.localResult = m_victory->LocalResult();
        return m_run;
    }

    // IComputerGameWindow
    bool IsLocalRed() override { return m_launch.m_localIsRed; }
    CMageChatAgent& ChatAgent() override { return *m_chat; }
    IDeckFileChooser& DeckChooser() override { return *this; }
    // IDeckFileChooser: the deck chosen for the computer; the player's own deck is never asked for here.
    int ChooseOrOpenDeckFile(const std::string&, const CCardCollection&, CCardCollection&, int,
                             const std::string&) override {
        return 16;
    }
    int ChooseDeck(const std::string&, CCardCollection& deck, const std::string&) override {
        // Only the house is set here; the deck's cards stay as they were passed in.
        deck.SetHouse(m_computerHouse);
        return 0;
    }
    // IChatAgent
    void DisplayChat(const std::string&, const std::string&, int) override {}
    void ChatDisplayOp(int) override {}
    bool IsDeckEmpty() override { return false; }
    // This fixed house also goes into the red init in SetUp, so both places agree. The house given
    // to PlayComputerGame affects the computer's deck alone.
    int GetDeckHouse() override { return 7; }
    std::string GetLocalName() override { return m_launch.m_localName; }
    std::string GetRemoteName() override { return m_launch.m_opponentName; }
    void SetPlayerInfo(int, const std::string&, int) override {}
    // The handshake completes within the set-up step: its wait never runs.
    void StartChatTimer(KernelTimerId, int, KernelTimerProc) override {}
    void StopChatTimer(KernelTimerId) override {}
    std::string GetGameName() override {
        std::ostringstream text;
        m_launch.WriteBody(text);
        return text.str();
    }
    void Commence(uint32_t seed) override {
        m_run.commenced = true;
        m_run.seed = seed;
        // The board as both sides build it from the seed, between the records a generated board has.
        WriteKio(kGameRecordLevel, SKioBoardBegin());
        WriteKio(kGameRecordLevel, SKioBoardTerrain());
        WriteKio(kGameRecordLevel, SKioBoardEnd());
        // The colour picks the world's local side and also the driver's seed: with seed 10 red
        // drives from 21 and blue from 22, while seed 11 gives 23 and 24, so the two sides and
        // neighbouring seeds get different orders drivers.
        const bool red = m_launch.m_localIsRed;
        m_world = std::make_unique<CTestWorld>(red);
        m_world->Kernel().SetArrivalRules(&m_rules);
        // The driver and its deck as a lockstep game of the seed deals them to this side.
        m_driver = std::make_unique<COrdersDriver>(seed * 2 + (red ? 1 : 2));
        m_driver->SetAttacking(m_attacking);
        m_gameAgent = std::make_unique<CGameAgent>(m_world->Kernel());
        // The start borrows the world and a raw pointer to the driver. Both are declared before it
        // and so are destroyed after it.
        m_start = std::make_unique<CSeededGameStart>(*m_world, m_groups, SLockstepBoard{}, m_driver.get());
        m_start->Commence(seed);
    }
    // The game window leaves: the kernel stops at its next step.
    void ReturnToLobby() override {
        m_run.backToLobby = true;
        // Before Commence there is no kernel to stop, and the flag alone tells PlayTurn and
        // IsOver.
        if (m_world)
            m_world->Kernel().ReturnToLobby();
    }
    int GetChallengeParam(int) override { return 0; }
    bool HandleChatCommand(const std::string&, int) override { return true; }
    void ChatAgentOp(int) override {}
    // IVictoryAgent
    bool IsResultPending() override { return m_pending; }
    void SetResultFlag(bool on) override { m_pending = on; }

private:
    MV::SServerPlayData m_launch;
    int m_computerHouse;
    int m_groups;
    bool m_attacking;
    // Declaration order matters from here on. The loop, its scope and the turn rules come before
    // the world, which holds a pointer to the rules, so they are made first and destroyed last.
    plat::ManualEventLoop m_loop;
    plat::EventLoopScope m_loopScope{m_loop};
    CBoardTurnRules m_rules;
    std::unique_ptr<CTestWorld> m_world;
    std::unique_ptr<COrdersDriver> m_driver;
    std::unique_ptr<CSeededGameStart> m_start;
    std::unique_ptr<CMageChatAgent> m_chat;
    std::unique_ptr<CVictoryAgent> m_victory;
    std::unique_ptr<CGameAgent> m_gameAgent;
    bool m_pending = false;
    SComputerGameRun m_run;
};

} // namespace

bool StartComputerGameLog(const std::string& folder, const MV::SServerPlayData& launch,
                          const MV::SChallengeData& challenge) {
    PT::logstream& log = PT::TheLogStream();
    if (!log.SetFileName(MV::SessionKindName(MV::kSessionAI), folder) || !log.is_open())
        return false;
    // The threshold is only ever raised, and it stays raised after the game; a caller that needs
    // the old level must save it beforehand and restore it.
    if (log.Threshold() < kGameRecordLevel)
        log.SetThreshold(kGameRecordLevel);
    // The casts give both pointers the common base type, without which the braced list would have
    // no single element type. The launch descriptor is written first, then the challenge.
    for (const PT::RLio* record :
         {static_cast<const PT::RLio*>(&launch), static_cast<const PT::RLio*>(&challenge)}) {
        std::ostringstream text;
        PT::WriteLioRecord(text, *record);
        PT::Log(kGameRecordLevel) << text.str() << std::endl;
    }
    return true;
}

SComputerGameRun PlayComputerGame(const MV::SServerPlayData& launch, int computerHouse, int turns, int groups,
                                  bool attacking) {
    CComputerGameWindow window(launch, computerHouse, groups, attacking);
    if (!window.SetUp())
        return window.Finish();
    // The turns are an upper limit: the loop also stops when the game ends or a turn fails to
    // advance. In the latter case the window is not over, so the player still concedes.
    for (int t = 0; t < turns; ++t)
        if (!window.PlayTurn())
            break;
    if (!window.IsOver())
        window.Concede();
    SComputerGameRun run = window.Finish();
    // Buffered records are pushed out here because the stream stays open, and the caller may read
    // the file by its path.
    PT::TheLogStream().flush();
    return run;
}

SComputerGameReplay ReplayComputerGameLog(const std::string& path, int groups) {
    SComputerGameReplay replay;
    CLogViewerPages pages;
    if (!pages.Open(path))
        return replay;
    replay.opened = true;
    replay.seed = pages.m_seed;
    CLogViewer& viewer = pages.Engine();
    // The groups are not taken from the log: pass the number the game was played with, or the
    // replayed board will differ from the first turn.
    CLogReplayClient client({groups, viewer.Session().m_localIsRed});
    client.m_takesOrderRecords = true;
    viewer.SetUpGame(client);
    // Each turn: its anchor, then its orders; after the last the scan reads on to the end, the result.
    while (viewer.SnoopLog() && viewer.SnoopLog()) {
        const int before = client.CurrentTurn();
        viewer.Step(false);
        // Posted work must settle before the turn number is read. The same advance-by-one rule as
        // in PlayTurn keeps entry t of the replay's digests on the same turn as entry t of the
        // game's.
        client.m_game.Settle();
        if (client.CurrentTurn() != before + 1)
            break;
        replay.digests.push_back(StateDigest(client.Kernel()));
    }
    // The client gathers the checksums itself, while the digests are collected in the loop above,
    // so after an early stop the two lists may differ in length.
    replay.sums = client.m_sums;
    replay.result = pages.m_result;
    replay.misses = client.m_misses;
    replay.unexpected = client.m_unexpected;
    replay.orderRecords = client.m_orderRecords;
    replay.badOrders = client.Kernel().Turn().CountBadOrders();
    return replay;
}

int CountOrderRecords(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    int count = 0;
    for (std::string line; plat::ReadLine(in, line);) {
        PT::SStampedLioText record;
        if (!PT::ParseStampedRecord(line, record))
            continue;
        // A record has one tag and the listed tags are distinct, so it adds at most one: CAST,
        // MOVE, MOVE and an unlisted tag count as 3.
        for (const char* tag : {"CAST", "TRMA", "TRRE", "MOVE", "MANA"})
            count += record.tag == tag ? 1 : 0;
    }
    return count;
}
