/*
 * Exchanges game results and draw offers with the opponent as numbered messages and turns them
 * into questions, notices, a result picture and the return to the lobby. Registered messages enter
 * through OnMessage and a lost opponent through OnOpponentLeft; both go through Proceed_ into one
 * queue, which ProcessQueue_ empties into OnResultMsg. A side of -1 marks the local player's own
 * message, any other value the opponent's. Two state bits steer the rest: decided stops draw
 * answers and reconnection waits, and ended makes Proceed_ leave the game.
 */
#include "kestrane/smessageservice/victory_agent.h"

#include "mirovane/mvdata/message_dictionary.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptmessageservice/reconn_agent.h"
#include "pombrel/pttext/stringlist.h"
#include "pombrel/ptwire/game_messages.h"

namespace {

const std::string& NounVictoryAgent() {
    static const std::string name = "victory agent";
    return name;
}

using VictoryHandler = void (CVictoryAgent::*)(const YDStringList&, int);

// The constructor and destructor both take their range from this one static table, so exactly what
// was registered is unregistered. The lost-opponent message is not in it, as OnOpponentLeft queues
// that one directly.
const PT::SDispRegGmsg* VictoryTable(const PT::SDispRegGmsg** end) {
    static const PT::SDispRegGmsg table[] = {
        {kMsgVictory, PT::ToDispHandler<VictoryHandler>(&CVictoryAgent::OnMessage)},
        {kMsgDefeat, PT::ToDispHandler<VictoryHandler>(&CVictoryAgent::OnMessage)},
        {kMsgDraw, PT::ToDispHandler<VictoryHandler>(&CVictoryAgent::OnMessage)},
        {kMsgConcede, PT::ToDispHandler<VictoryHandler>(&CVictoryAgent::OnMessage)},
        {kMsgOfferDraw, PT::ToDispHandler<VictoryHandler>(&CVictoryAgent::OnMessage)},
        {kMsgAcceptDraw, PT::ToDispHandler<VictoryHandler>(&CVictoryAgent::OnMessage)},
        {kMsgRefuseDraw, PT::ToDispHandler<VictoryHandler>(&CVictoryAgent::OnMessage)},
        {kMsgResultValid, PT::ToDispHandler<VictoryHandler>(&CVictoryAgent::OnMessage)},
        {kMsgResultDisputed, PT::ToDispHandler<VictoryHandler>(&CVictoryAgent::OnMessage)},
        {kMsgOpponentDisconnected, PT::ToDispHandler<VictoryHandler>(&CVictoryAgent::OnMessage)},
    };
    *end = table + std::size(table);
    return table;
}

void PostResultMsg(int type, const char* what) {
    PT::Log(kLogInfo) << "Sending " << what << " Message" << std::endl;
    PT::GetDispatcher()->PostGmsg(YDStringList(type), 1);
}

} // namespace

int ReconnectWaitSeconds() {
    const int32_t seconds = SRegistry("", "Game", SRegistry::kQuery).Query("ReconnectWaitSeconds", 30);
    // A stored zero or negative wait falls back to 30, so callers get a positive number.
    return seconds > 0 ? seconds : 30;
}

void SendVictoryMsg() {
    PostResultMsg(40, "Victory");
}
void SendDefeatMsg() {
    PostResultMsg(41, "Defeat");
}
void SendConcedeMsg() {
    PostResultMsg(42, "Concede");
}
void SendDrawMsg() {
    PostResultMsg(43, "Draw");
}
void SendOfferDrawMsg() {
    PostResultMsg(50, "Offer Draw");
}
void SendAcceptDrawMsg() {
    PostResultMsg(51, "Accept Draw");
}
void SendRefuseDrawMsg() {
    PostResultMsg(52, "Refuse Draw");
}

CVictoryAgent::CVictoryAgent(IVictoryAgent* owner, uint32_t options, IResultView* view)
    : PT::CLogNoun(NounVictoryAgent()), m_owner(owner), m_options(options), m_view(view) {
    const PT::SDispRegGmsg* end = nullptr;
    const PT::SDispRegGmsg* first = VictoryTable(&end);
    PT::RegisterDispTable(first, end, this);
}

CVictoryAgent::~CVictoryAgent() {
    const PT::SDispRegGmsg* end = nullptr;
    const PT::SDispRegGmsg* first = VictoryTable(&end);
    PT::UnregisterDispTable(first, end, this);
}

void CVictoryAgent::InvokeGmsg(PT::DispHandler handler, const YDStringList& message, int side) {
    (this->*PT::DispHandlerAs<VictoryHandler>(handler))(message, side);
}

void CVictoryAgent::OnMessage(const YDStringList& message, int side) {
    // An offer is dropped while another is open, or if the opponent sent it before seeing our last
    // answer. If that answer was piece 17, an offer acknowledging 16 is stale, and one
    // acknowledging 17 passes.
    if (message.GetType() == 50 && side != -1 && (m_offerOpen || PT::GetAck(message) < m_answeredAt)) {
        PT::Log(kLogFailure) << "Dropped a draw offer made while another was open (it acknowledges "
                             << PT::GetAck(message) << ", our answer was " << m_answeredAt << ")"
                             << std::endl;
        return;
    }
    if (message.GetType() == 50 && side != -1)
        m_offerOpen = true;
    Proceed_(message.GetType(), side);
}

void CVictoryAgent::OnOpponentLeft() {
    Proceed_(kMsgOpponentLost, 0);
}

void CVictoryAgent::Proceed_(int type, int side) {
    m_queue.emplace_back(type, side);
    // While the owner has a result pending, the message just stays queued for a later pass.
    if (!ProcessQueue_())
        return;
    if (m_owner->IsResultPending()) {
        PT::Log(kLogTrace) << "CVA::Pa_(): Still pondering!" << std::endl;
    } else if (m_state & kVictoryEnded) {
        PT::Log(kLogTrace) << "CVA::Pa_(): Ending game." << std::endl;
        m_owner->ReturnToLobby();
    }
}

bool CVictoryAgent::ProcessQueue_() {
    if (m_owner->IsResultPending()) {
        PT::Log(kLogTrace) << "CVA::PQ_(): Already pondering!" << std::endl;
        return false;
    }
    PT::Log(kLogTrace) << "CVA::PQ_(): Proceeding." << std::endl;
    while (!m_queue.empty()) {
        const auto [type, side] = m_queue.front();
        // The entry is copied and removed before it is handled, because OnResultMsg can call
        // ProcessQueue_ again and would otherwise meet the same message.
        m_queue.pop_front();
        OnResultMsg(type, side);
    }
    return true;
}

void CVictoryAgent::OnResultMsg(int type, int side) {
    const bool remote = side != -1;
    switch (type) {
    case 40:
    case 41:
    case 43:
        SetResult_(type, side);
        break;
    case 42:
        if (remote) {
            ShowNotice_(kLogMilestone, "GameConcede");
            // The opponent's concession is answered with our victory claim. Recording 42 for his
            // side shows no picture; that follows when a result arrives with side -1.
            SendVictoryMsg();
            SetResult_(42, 0);
        } else {
            SetResult_(42, side);
        }
        break;
    case 50: {
        if (!remote)
            break;
        const int answer = AskYesNo_("GameOfferDraw");
        // Messages queued while the question was up are handled before the answer goes out. If one
        // of them decided the game, the player's answer is discarded.
        ProcessQueue_();
        m_offerOpen = false;
        if (m_state & kVictoryDecided)
            break;
        if (answer == plat::IDYES) {
            SendAcceptDrawMsg();
            SendDrawMsg();
        } else {
            SendRefuseDrawMsg();
        }
        // Taken after the sends, so the number covers our answer and OnMessage can tell older
        // offers from new ones.
        m_answeredAt = PT::GetDispatcher()->LastPieceNumber();
        break;
    }
    case 51:
        if (!remote)
            break;
        PT::Log(kLogMilestone) << "Received draw acceptance from opponent" << std::endl;
        // The accepting side sends its own draw right after the acceptance, so with this one both
        // sides report 43.
        SendDrawMsg();
        break;
    case 52:
        if (remote)
            ShowNotice_(kLogMilestone, "GameDeclineDraw");
        break;
    case 60:
        m_state |= kVictoryDecided;
        break;
    case 61:
        ShowNotice_(kLogFailure, "GameDisagree");
        m_state |= kVictoryDecided | kVictoryEnded;
        break;
    case 70:
        PT_CHECK(remote);
        ShowNotice_(kLogInfo, "GameDisconnect");
        // Decided without ended: this message alone does not take the player back to the lobby.
        m_state |= kVictoryDecided;
        break;
    case kMsgOpponentLost:
        // A result already waiting behind this message is handled first, so a game that is decided
        // starts no reconnection wait.
        ProcessQueue_();
        if (m_state & kVictoryDecided)
            break;
        PT::InjectOpponentLost(m_owner->GetRemoteName(), ReconnectWaitSeconds());
        break;
    default:
        break;
    }
}

void CVictoryAgent::SetResult_(int type, int side) {
    // The local result triggers the display, while the opponent's is merely recorded.
    if (side == -1) {
        m_localResult = type;
        ShowResult_();
    } else {
        m_remoteResult = type;
    }
}

void CVictoryAgent::ShowResult_() {
    // The ended bit lets the result be shown once; a later local result, or one after a dispute
    // (61), shows nothing.
    if (m_state & kVictoryEnded)
        return;
    m_state |= kVictoryDecided | kVictoryEnded;
    const bool ranked = (m_options & kChallengeRanked) != 0;
    auto picture = [&](const char* logName, const char* image, int x, int y, const char* banner) {
        if (!m_view)
            return;
        m_owner->SetResultFlag(true);
        // The picture appears in unranked games too, but with an empty banner. Without a view, the
        // log line is all that remains of a win or loss.
        m_view->ShowResultPicture(logName, image, x, y, ranked ? banner : "");
        m_owner->SetResultFlag(false);
    };
    switch (m_localResult) {
    case 40:
        PT::Log(kLogMilestone) << "Local player has won" << std::endl;
        picture("won", "victory", 192, 564, "RankedWin");
        break;
    case 41:
    case 42:
        PT::Log(kLogMilestone) << "Local player has lost" << std::endl;
        picture("lost", "vanquished", 152, 569, "RankedLoss");
        break;
    case 43:
        ShowNotice_(kLogMilestone, "GameDrawn");
        break;
    case 0:
        PT_FAIL("no local result");
        break;
    default:
        break;
    }
}

void CVictoryAgent::ShowNotice_(int level, const std::string& id) {
    m_owner->SetResultFlag(true);
    const std::string& text = GetMessageText(id);
    PT::Log(level) << text << std::endl;
    // A message id with no text is shown as the id itself, so the box is not blank.
    plat::ThePresenter().AppBox(text.empty() ? id : text, plat::MB_OK);
    m_owner->SetResultFlag(false);
}

int CVictoryAgent::AskYesNo_(const std::string& id) {
    m_owner->SetResultFlag(true);
    const std::string& text = GetMessageText(id);
    PT::Log(kLogMilestone) << text << std::endl;
    const int answer =
        plat::ThePresenter().AppBox(text.empty() ? id : text, plat::MB_YESNO | plat::MB_ICONQUESTION);
    m_owner->SetResultFlag(false);
    return answer;
}
