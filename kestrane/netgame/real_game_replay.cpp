#include "kestrane/netgame/real_game_replay.h"

#include <memory>

#include "kestrane/ksdeck/deck.h"
#include "kestrane/lockstep/game_replay.h"
#include "kestrane/lockstep/state_digest.h"
#include "kestrane/logviewer/log_viewer_pages.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/netgame/game_kernel.h"
#include "kestrane/services/turn_rules.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/world/board_generation.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/magedlg_checksum.h"
#include "kestrane/world/magedlg_start.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "orbhold/scard/card_manager.h"
#include "platform/loop/event_loop.h"
#include "pombrel/ptmessageservice/dispatcher.h"
#include "pombrel/pttext/stringlist.h"

namespace {

// How long (in the loop's time) a replayed turn may take to be carried out, battles included.
constexpr int64_t kTurnLimitMs = 600000;

// The game's own cards and helpers, before the kernel's world asks for its helper.
std::unique_ptr<SGameSpellsScope> MakeGameSpells() {
    RegisterGameArchiveClasses();
    return std::make_unique<SGameSpellsScope>();
}

// The replayed game's window: a kernel started as a replay launch, which the viewer sets up and commences;
// the logged orders reach it as the game agent would hand them over.
class CReplayWindow final : public ILogReplayGame, public IGameStartShell, public PT::JDispAgent {
public:
    CReplayWindow(CLogViewer& viewer, int mapKind, uint32_t boardOptions, bool localRed)
        : m_viewer(viewer), m_spells(MakeGameSpells()), m_kernel(mapKind, localRed),
          m_board(mapKind, boardOptions),
          m_start(m_kernel, m_kernel.GetDeck(), SGameStartSeams{this, nullptr, nullptr, &m_board, nullptr}) {
        m_launch.kind = kLaunchLogViewer;
        m_launch.localIsRed = localRed;
        m_launch.login = viewer.Session().m_localName;
        m_launch.displayName = m_launch.login;
        m_kernel.SetArrivalRules(&m_rules);
        m_kernel.SetGameLink(nullptr);
        m_start.SetLaunch(&m_launch);
        m_kernel.SetStart(&m_start);
        m_registered = PT::GetDispatcher()->RegisterGmsg(kMsgGameOrders, this,
                                                         PT::ToDispHandler(&CReplayWindow::OnOrders));
    }
    ~CReplayWindow() override {
        if (m_registered)
            PT::GetDispatcher()->UnregisterGmsg(kMsgGameOrders, this);
        m_kernel.SetStart(nullptr);
    }

    // False when the game could not start, or another game still takes the orders.
    bool Start() {
        if (!m_registered)
            return false;
        m_start.OnStartGame();
        return m_commenced && (m_kernel.GetStateFlags() & kKernelLeaving) == 0;
    }
    CMageDlg& Kernel() { return m_kernel; }
    std::vector<std::string> m_sums;
    int m_misses = 0;
    int m_unexpected = 0;

    void InvokeGmsg(PT::DispHandler handler, const YDStringList& message, int side) override {
        (this->*PT::DispHandlerAs<void (CReplayWindow::*)(const YDStringList&, int)>(handler))(message, side);
    }
    void OnOrders(const YDStringList& message, int side) {
        const int turn = m_kernel.GetTurn();
        if (side == -1) {
            GiveOrdersAgain(m_kernel, message, &m_misses);
            m_kernel.SubmitOrders();
        } else {
            m_kernel.ReceiveGameMessage(message, true);
        }
        // Both orders in: the turn is carried out, battles included, and the next one starts.
        plat::TheEventLoop().RunUntil([&] { return m_kernel.GetTurn() != turn && !m_kernel.IsExecuting(); },
                                      kTurnLimitMs);
        if (m_kernel.GetTurn() == turn)
            return;
        SGameSum_ sum(m_kernel.IsLocalRed());
        SumBoard(sum, m_kernel.GetBoard(), m_kernel.IsLocalRed());
        m_sums.push_back(sum.SummaryText());
    }

    // ILogReplayGame: the local player's order records are given again from the orders' packets.
    void SetWaitState(bool) override {}
    void ReturnToLobby() override {}
    void RunClock(int, const std::string&) override {}
    void ReplayChat(const RKio&) override {}
    int ReplayCast(const RKio&) override { return 1; }
    int ReplayTrainAtKeep(const RKio&) override { return 1; }
    int ReplayTrainAt(const RKio&) override { return 1; }
    int ReplayMove(const RKio&) override { return 1; }
    int ReplayChooseMana(const RKio&) override { return 1; }
    void SetPlayerInfo(int index, const std::string& name, int house) override {
        m_kernel.SetPlayerInfo(index, name, house);
    }
    void SetupDeckText(int house, const std::string& deckText) override {
        if (deckText.empty()) {
            ++m_unexpected;
            return;
        }
        m_kernel.GetDeck().SetupFromText(house, deckText, 0);
    }
    void Commence(uint32_t seed) override {
        m_commenced = true;
        m_kernel.Commence(seed);
    }
    int CurrentTurn() override { return m_commenced ? m_kernel.GetTurn() : -1; }

    // IGameStartShell: the replay launch's commencement is the viewer's set-up.
    void Progress(int, int) override {}
    std::string EndProgress(const std::string&) override { return std::string(); }
    std::pair<int, int> LoadMedia() override { return {0, -1}; }
    void CompareOptions() override {}
    bool LoadSpellCosts(const std::string& login, const std::string& password, int mode) override {
        return GetCardManager().LoadSpellCosts(login, password, mode);
    }
    bool LoadCollection(CCardCollection&, const std::string&, const std::string&, const std::string&,
                        int) override {
        return false;
    }
    IDeckFileChooser& DeckChooser() override { return m_noDeck; }
    bool StartLogViewer(IKSKernel&, ISheetLogViewer*) override {
        m_viewer.SetUpGame(*this);
        return m_commenced;
    }
    void ClosePopups() override {}
    void ShowPhase(int) override {}
    void PumpMessages() override {}
    void LeaveGameScreen() override {}

private:
    // A replay's deck is the logged one: no dialog is asked.
    class CNoDeck final : public IDeckFileChooser {
    public:
        int ChooseOrOpenDeckFile(const std::string&, const CCardCollection&, CCardCollection&, int,
                                 const std::string&) override {
            return 16;
        }
    };

    CLogViewer& m_viewer;
    std::unique_ptr<SGameSpellsScope> m_spells;
    CBoardTurnRules m_rules;
    CKSGameKernel m_kernel;
    CRandomBoardGenerator m_board;
    SLaunchData m_launch;
    CGameStart m_start;
    CNoDeck m_noDeck;
    bool m_commenced = false;
    bool m_registered = false;
};

} // namespace

SRealGameReplay ReplayRealGameLog(const std::string& path) {
    SRealGameReplay replay;
    CLogViewerPages pages;
    if (!pages.Open(path))
        return replay;
    replay.opened = true;
    replay.seed = pages.m_seed;
    CLogViewer& viewer = pages.Engine();
    const MV::SChallengeData& terms = viewer.Challenge();
    // A challenge without a map (-1) plays the random map, as the game did.
    const int mapKind = terms.m_mapKind >= 0 ? terms.m_mapKind : kMapRandom;
    const uint32_t options = terms.m_layout == MV::kLayoutSymmetric ? kBoardMirrored : 0;
    CReplayWindow window(viewer, mapKind, options, viewer.Session().m_localIsRed);
    replay.started = window.Start();
    if (!replay.started)
        return replay;
    // Each turn: its anchor, then its orders; after the last the scan reads on to the end, the result.
    while (viewer.SnoopLog() && viewer.SnoopLog()) {
        const int before = window.CurrentTurn();
        viewer.Step(false);
        if (window.CurrentTurn() != before + 1)
            break;
        replay.digests.push_back(StateDigest(window.Kernel()));
    }
    replay.sums = window.m_sums;
    replay.result = pages.m_result;
    replay.misses = window.m_misses;
    replay.unexpected = window.m_unexpected;
    replay.badOrders = window.Kernel().CountBadOrders();
    return replay;
}
