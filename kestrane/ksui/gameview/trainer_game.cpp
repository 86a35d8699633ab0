#include "kestrane/ksui/gameview/trainer_game.h"

#include "kestrane/headless/headless_world.h"
#include "kestrane/ksapp/launch_progress.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/smessageservice/victory_agent.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/stringlist.h"

namespace {

constexpr plat::MsgId kOpponentOrders = plat::WM_USER + 71;
constexpr plat::MsgId kCheckLeaving = plat::WM_USER + 72;
constexpr plat::MsgId kOpponentResult = plat::WM_USER + 73;
// However the kernel came to leave (the end of the game, a board that could not be read), the watch sees it.
constexpr plat::TimerId kLeavingWatch = 1;
constexpr uint32_t kLeavingWatchMs = 500;

// A trainer board carries its own deck: the deck dialog is never asked for.
class CNoDeckChooser final : public IDeckFileChooser {
public:
    int ChooseOrOpenDeckFile(const std::string&, const CCardCollection&, CCardCollection&, int,
                             const std::string&) override {
        return 16;
    }
    int ChooseDeck(const std::string&, CCardCollection&, const std::string&) override { return 16; }
};

} // namespace

CTrainerGame::CTrainerGame(const MV::SServerPlayData& launch, const std::string& displayName,
                           std::function<void()> leave)
    : m_world(std::make_unique<CHeadlessWorld>(false)), m_leave(std::move(leave)) {
    m_launch.kind = kLaunchTrainer;
    m_launch.displayName = displayName;
    m_launch.login = launch.m_localName;
    m_launch.gameData = launch.m_server.GetAddress();
    m_launch.localIsRed = false;
    m_launch.channel = launch.m_channel;
    m_launch.opponent = launch.m_opponentName;
    m_world->Kernel().SetGameLink(this);
    m_world->Kernel().SetArrivalRules(&m_rules);
}

CTrainerGame::~CTrainerGame() {
    plat::TheEventLoop().KillTimer(this, kLeavingWatch);
    m_world->Kernel().SetGameLink(nullptr);
    m_start.reset();
    m_world->Kernel().SetArrivalRules(nullptr);
    m_world.reset();
}

CMageDlg& CTrainerGame::Kernel() {
    return m_world->Kernel();
}

bool CTrainerGame::Start() {
    // The cards' data and texts of the installation (another game may have left others in the manager).
    GetCardManager().PrepareCardData();
    Log(kLogInfo) << "CTG: trainer board " << m_launch.gameData << std::endl;
    m_start = std::make_unique<CGameStart>(Kernel(), Kernel().Cards().Deck(),
                                           SGameStartSeams{this, nullptr, nullptr, nullptr, nullptr});
    m_start->SetLaunch(&m_launch);
    m_start->OnStartGame();
    const bool started = (Kernel().GetStateFlags() & kKernelLeaving) == 0;
    if (!started)
        CheckLeaving();
    plat::TheEventLoop().SetTimer(this, kLeavingWatch, kLeavingWatchMs);
    return started;
}

void CTrainerGame::Progress(int command, int value) {
    if (m_progress)
        m_progress->PostWaitDone(static_cast<plat::MsgId>(command), 0, value);
}

std::string CTrainerGame::EndProgress(const std::string& title) {
    // The screen is attached before the start: the start shows the report itself.
    return m_progress ? m_progress->End(plat::SW_HIDE, title) : std::string();
}

std::pair<int, int> CTrainerGame::LoadMedia() {
    // Sounds play through the screen as they come.
    return {PreloadGameUIImages(), -1};
}

bool CTrainerGame::LoadSpellCosts(const std::string& login, const std::string& password, int flags) {
    return GetCardManager().LoadSpellCosts(login, password, flags);
}

IDeckFileChooser& CTrainerGame::DeckChooser() {
    static CNoDeckChooser chooser;
    return chooser;
}

void CTrainerGame::SendToOpponent(const YDStringList& message) {
    // The opponent's orders go in after the player's have been taken, never from inside their sending.
    if (message.GetType() == kMsgGameOrders)
        plat::TheEventLoop().Post(this, kOpponentOrders);
}

void CTrainerGame::SendResult(const YDStringList& message) {
    const int result = message.GetType();
    int answer = 0;
    switch (result) {
    case kMsgVictory:
        Log(kLogMilestone) << "Local player has won" << std::endl;
        if (m_resultView)
            m_resultView->ShowResultPicture("won", "victory", 192, 564, "");
        answer = kMsgDefeat;
        break;
    case kMsgDefeat:
    case kMsgConcede:
        Log(kLogMilestone) << "Local player has lost" << std::endl;
        if (m_resultView)
            m_resultView->ShowResultPicture("lost", "vanquished", 152, 569, "");
        answer = kMsgVictory;
        break;
    case kMsgDraw: {
        const std::string& text = GetMessageText("GameDrawn");
        Log(kLogMilestone) << text << std::endl;
        plat::ThePresenter().AppBox(text.empty() ? "GameDrawn" : text, plat::MB_OK);
        answer = kMsgDraw;
        break;
    }
    default:
        return;
    }
    // The answer comes once the turn that found the result is over, as an opponent's message would.
    m_answer = answer;
    plat::TheEventLoop().Post(this, kOpponentResult);
}

void CTrainerGame::CheckLeaving() {
    plat::TheEventLoop().Post(this, kCheckLeaving);
}

plat::LRESULT CTrainerGame::HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM) {
    const bool leaving = (Kernel().GetStateFlags() & kKernelLeaving) != 0;
    if (msg == kOpponentOrders && !leaving) {
        CComputerOrders().HandIn(Kernel().Turn());
    } else if (msg == kOpponentResult && m_answer != 0) {
        YDStringList answer;
        answer.SetType(m_answer);
        m_answer = 0;
        Kernel().Turn().Receive(answer, true);
        CheckLeaving();
    } else if ((msg == kCheckLeaving || (msg == plat::WM_TIMER && wParam == kLeavingWatch)) && leaving) {
        // Never from under a turn that is still being carried out: the watch asks again.
        if (!Kernel().IsExecuting())
            LeaveGameScreen();
    }
    return 0;
}

void CTrainerGame::LeaveGameScreen() {
    if (m_left)
        return;
    m_left = true;
    plat::TheEventLoop().KillTimer(this, kLeavingWatch);
    if (m_leave)
        m_leave();
}
