/*
 * Plays a logged game again in a kernel of its own, with the log viewer in the opponent's and the
 * player's place. Start runs the game start, whose viewer step lets the set-up callback name the
 * players, fill the deck and commence. From then on logged orders arrive as dispatcher messages,
 * each turn runs to its end inside the handler, and its sums and digests are recorded before the
 * viewer reads on. A refusal at any point of the set-up is final and makes the later set-up calls
 * do nothing.
 */
#include "kestrane/netgame/replay_game.h"

#include <sstream>
#include <vector>

#include "kestrane/entities/target_ref.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/netgame/game_kernel.h"
#include "kestrane/netgame/network_game.h"
#include "kestrane/services/order_replay.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/world/board_generation.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/magedlg_checksum.h"
#include "kestrane/world/state_digest.h"
#include "mirovane/mvlobby/challenge_clock.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "platform/loop/event_loop.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// A turn's execution (battles included) is given this long to end before the replay gives up waiting.
constexpr int64_t kReplayTurnWaitMs = 120000;

// The board the logged game was dealt: the challenge's map (none: the random map), its layout.
int ChallengeMapKind(const MV::SChallengeData& challenge) {
    return challenge.m_mapKind >= 0 ? challenge.m_mapKind : kMapRandom;
}

std::unique_ptr<SGameSpellsScope> MakeReplaySpells() {
    RegisterGameArchiveClasses();
    return std::make_unique<SGameSpellsScope>();
}

// The replay chooses no deck; the logged one is given by the viewer.
CDeckFileChooser& NoDeckChooser() {
    // Static because the caller gets a reference; all games without a shell share this one.
    static CDeckFileChooser chooser{std::string()};
    return chooser;
}

} // namespace

// The shell may be null, and the calls meant for it then do nothing or return a fallback. It is
// held as a plain pointer, so it must outlive the game. Kernel and board generator are given the
// same map kind.
CReplayGame::CReplayGame(const MV::SServerPlayData& session, const MV::SChallengeData& challenge,
                         IGameStartShell* shell, IResultView* resultView)
    : m_shell(shell), m_resultView(resultView), m_spells(MakeReplaySpells()),
      m_mapKind(ChallengeMapKind(challenge)),
      m_kernel(std::make_unique<CKSGameKernel>(m_mapKind, session.m_localIsRed)),
      m_board(std::make_unique<CRandomBoardGenerator>(
          m_mapKind, challenge.m_layout == MV::kLayoutSymmetric ? kBoardMirrored : 0)) {
    m_kernel->SetArrivalRules(&m_rules);
    m_launch = SessionLaunch(kLaunchLogViewer, session);
    m_launch.realm = challenge.m_realm;
    if (challenge.m_clock) {
        std::ostringstream clock;
        MV::WriteClock(clock, *challenge.m_clock);
        m_launch.clock = clock.str();
    }
    m_start = std::make_unique<CGameStart>(*m_kernel, m_kernel->Cards().Deck(),
                                           SGameStartSeams{this, nullptr, nullptr, m_board.get(), this});
    m_start->SetLaunch(&m_launch);
    m_kernel->SetStart(m_start.get());
    // Registered last, when the kernel and the start that the handler relies on are in place.
    PT::GetDispatcher()->RegisterGmsg(kMsgGameOrders, this, PT::ToDispHandler(&CReplayGame::OnOrders));
    m_registered = true;
}

CReplayGame::~CReplayGame() {
    m_victory.reset();
    // The viewer must not step a game that is gone.
    if (m_viewer.forget)
        m_viewer.forget();
    if (m_registered)
        PT::GetDispatcher()->UnregisterGmsg(kMsgGameOrders, this);
    // The kernel lets go of the start before the start is destroyed, and the start goes before the
    // kernel it was built on. The spells go last, so they are still there while the kernel is torn
    // down.
    m_kernel->SetStart(nullptr);
    m_start.reset();
    m_kernel.reset();
    m_spells.reset();
}

// SetViewer must come first, as a start without a set-up callback is refused. The outcome is read
// from the flags the callbacks left behind, and a kernel already leaving counts as not started.
bool CReplayGame::Start() {
    m_start->OnStartGame();
    return !m_refused && m_commenced && (m_kernel->GetStateFlags() & kKernelLeaving) == 0;
}

CMageDlg& CReplayGame::Kernel() {
    return *m_kernel;
}

// Returns false so that a caller can refuse and return in one statement. Nothing here clears the
// flag again.
bool CReplayGame::Refuse_(const std::string& why) {
    Log(kLogSystem) << "REPLAY: the log cannot be replayed: " << why << std::endl;
    m_refused = true;
    return false;
}

void CReplayGame::ReturnToLobby() {
    m_kernel->ReturnToLobby();
}

// Created at the first result. The senders below call it before sending, so that an agent exists
// to take the message.
CVictoryAgent& CReplayGame::Victory_() {
    if (!m_victory)
        m_victory = std::make_unique<CVictoryAgent>(this, 0, m_resultView);
    return *m_victory;
}

void CReplayGame::SendVictory() {
    Victory_();
    SendVictoryMsg();
}

void CReplayGame::SendDefeat() {
    Victory_();
    SendDefeatMsg();
}

void CReplayGame::SendDraw() {
    Victory_();
    SendDrawMsg();
}

std::string CReplayGame::GetRemoteName() {
    return m_launch.opponent;
}

// The pending result has no field of its own: it is the kernel's pondering bit, which
// SetResultFlag sets or clears while leaving the other bits alone.
bool CReplayGame::IsResultPending() {
    return (m_kernel->GetStateFlags() & kKernelPondering) != 0;
}

void CReplayGame::SetResultFlag(bool on) {
    const uint32_t flags = m_kernel->GetStateFlags();
    m_kernel->SetStateFlags(on ? flags | kKernelPondering : flags & ~kKernelPondering);
}

void CReplayGame::SetPlayerInfo(int index, const std::string& name, int house) {
    if (!m_refused)
        m_kernel->SetPlayerInfo(index, name, house);
}

void CReplayGame::SetupDeckText(int house, const std::string& deckText) {
    if (m_refused)
        return;
    if (deckText.empty()) {
        Refuse_("the log holds no deck");
        return;
    }
    // Text that is not empty can still yield no card, so the deck itself is checked after it is
    // filled.
    m_kernel->Cards().Deck().SetupFromText(house, deckText, 0);
    if (m_kernel->Cards().Deck().IsEmpty())
        Refuse_("the logged deck holds no card");
}

void CReplayGame::Commence(uint32_t seed) {
    if (m_refused)
        return;
    // A map kind the game has no board for would leave the turn without a board.
    if (m_mapKind < 0 || m_mapKind > kMapRandom) {
        // ChallengeMapKind has already turned a negative kind into kMapRandom, so it is a kind
        // above kMapRandom that ends here.
        Refuse_("the logged map " + std::to_string(m_mapKind) + " names no board");
        return;
    }
    m_kernel->Commence(seed);
    if ((m_kernel->GetStateFlags() & kKernelLeaving) != 0 || m_kernel->Turn().Number() < 1) {
        Refuse_("the game did not begin");
        return;
    }
    // Set before the viewer reads on, because orders and added cards are ignored until the game
    // has commenced. The turn number noted next is what CheckTurn_ compares with to see that a
    // turn has ended.
    m_commenced = true;
    m_lastTurn = m_kernel->Turn().Number();
    // The first turn began: the viewer reads on to its anchor.
    if (m_viewer.snoop)
        m_viewer.snoop();
}

void CReplayGame::ReplayChat(const RKio& record) {
    // Of the chat records only an added card changes the game; others are passed over.
    const auto* add = dynamic_cast<const SKioAddCard*>(&record);
    if (add && m_commenced)
        AddCardCommand(*m_kernel, add->m_cardText, static_cast<int>(add->m_count));
}

// Cast records collect in m_hand until the local player's next orders take them, so they must be
// replayed before those orders. The record is counted whether or not it is a cast.
int CReplayGame::ReplayCast(const RKio& record) {
    if (const auto* cast = dynamic_cast<const SKioCastPotent*>(&record))
        NoteCastRecord(m_hand, *cast);
    return OrderRecord_();
}

// Before the commencement there is no turn to report, hence -1.
int CReplayGame::CurrentTurn() {
    return m_commenced ? m_kernel->Turn().Number() : -1;
}

void CReplayGame::InvokeGmsg(PT::DispHandler handler, const YDStringList& message, int side) {
    (this->*PT::DispHandlerAs<void (CReplayGame::*)(const YDStringList&, int)>(handler))(message, side);
}

// Side -1 carries the local player's logged orders, which are given again together with the
// collected casts, and those that fail are counted in m_misses. Any other side is handed in as a
// message from the opponent.
void CReplayGame::OnOrders(const YDStringList& message, int side) {
    if (!m_commenced)
        return;
    CMageDlg& kernel = *m_kernel;
    if (side == -1) {
        CLoggedOrders(kernel, message, &m_misses, std::move(m_hand)).HandIn(kernel.Turn());
        // A moved-from value is not sure to be empty; the reset keeps this turn's casts out of the
        // next one.
        m_hand = {};
    } else {
        CMessageOrders(message, true).HandIn(kernel.Turn());
    }
    // Both orders in: the turn runs to its end (its execution is posted, battles step on timers).
    if (kernel.IsExecuting())
        plat::TheEventLoop().RunUntil([&kernel] { return !kernel.IsExecuting(); }, kReplayTurnWaitMs);
    // Called after either side's orders. After the first of the two the turn number has not moved,
    // so nothing is recorded.
    CheckTurn_();
}

// Adds one entry to each of the three lists per finished turn, which keeps their indexes in step.
// Commencing at turn 1 sets m_lastTurn to 1; once both orders have run and the number is 2, entry
// 0 describes the board after turn 1. A kernel that is leaving gets no entry.
void CReplayGame::CheckTurn_() {
    CMageDlg& kernel = *m_kernel;
    if (kernel.Turn().Number() == m_lastTurn || (kernel.GetStateFlags() & kKernelLeaving) != 0)
        return;
    m_lastTurn = kernel.Turn().Number();
    SGameSum_ sum(kernel.IsLocalRed());
    SumBoard(sum, kernel.GetBoard(), kernel.IsLocalRed());
    m_sums.push_back(sum.SummaryText());
    m_digests.push_back(StateDigest(kernel));
    m_cardDigests.push_back(LocalCardsDigest(kernel));
    // Comes last, so the turn is fully recorded before the viewer moves on in the log.
    if (m_viewer.snoop)
        m_viewer.snoop();
}

// ---- the program around the game ----

void CReplayGame::Progress(int command, int value) {
    if (m_shell)
        m_shell->Progress(command, value);
}

std::string CReplayGame::EndProgress(const std::string& title) {
    return m_shell ? m_shell->EndProgress(title) : std::string();
}

std::pair<int, int> CReplayGame::LoadMedia() {
    return m_shell ? m_shell->LoadMedia() : std::pair<int, int>{0, -1};
}

void CReplayGame::CompareOptions() {
    if (m_shell)
        m_shell->CompareOptions();
}

bool CReplayGame::LoadSpellCosts(const std::string& login, const std::string& password, int mode) {
    // Without a program the costs the process holds stand.
    return !m_shell || m_shell->LoadSpellCosts(login, password, mode);
}

IDeckFileChooser& CReplayGame::DeckChooser() {
    return m_shell ? m_shell->DeckChooser() : NoDeckChooser();
}

bool CReplayGame::StartLogViewer(IKSKernel&, ISheetLogViewer*) {
    if (!m_viewer.setUp)
        return Refuse_("no log viewer");
    if (!m_viewer.setUp(*this))
        return Refuse_("the log holds no board set-up");
    // A set-up callback that returned true is not enough: the deck or the commencement may have
    // been refused inside it.
    return !m_refused && m_commenced;
}

void CReplayGame::ClosePopups() {
    if (m_shell)
        m_shell->ClosePopups();
}

void CReplayGame::ShowPhase(int phase) {
    if (m_shell)
        m_shell->ShowPhase(phase);
}

void CReplayGame::PumpMessages() {
    if (m_shell)
        m_shell->PumpMessages();
}

void CReplayGame::LeaveGameScreen() {
    // The destructor calls this again later, so the callback must bear being called twice.
    if (m_viewer.forget)
        m_viewer.forget();
    if (m_shell)
        m_shell->LeaveGameScreen();
}
