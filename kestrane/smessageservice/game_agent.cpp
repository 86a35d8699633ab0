/*
 * Moves the messages of one dispatch table between the process dispatcher and the kernel, with the
 * game history in between. Outgoing messages are posted to the dispatcher; incoming ones come back
 * through InvokeGmsg, which calls the handler named in the table. Side -1 marks the local player's
 * own message, so the forwarding handlers hand the kernel just what has another side. Orders are
 * entered in the history before they go further in either direction, and the first orders message
 * of a side for a turn wins. The constructor and destructor must stay a matched pair, since kernel
 * and dispatcher are both given a pointer to this object.
 */
#include "kestrane/smessageservice/game_agent.h"

#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/world/magedlg.h"
#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/stringlist.h"
#include "pombrel/ptwire/game_messages.h"

namespace {

const std::string& NounGameAgent() {
    static const std::string name = "game agent";
    return name;
}

using GameHandler = void (CGameAgent::*)(const YDStringList&, int);

// Returns the first entry and sets end to one past the last, so registering and unregistering work
// on the same static array. The handlers lose their type in the table and InvokeGmsg casts them
// back to GameHandler, so an entry must have exactly that signature.
const PT::SDispRegGmsg* GameTable(const PT::SDispRegGmsg** end) {
    static const PT::SDispRegGmsg table[] = {
        {kMsgGameOrders, PT::ToDispHandler<GameHandler>(&CGameAgent::OnOrders)},
        {kMsgTurn21, PT::ToDispHandler<GameHandler>(&CGameAgent::OnUnexpected)},
        {kMsgChecksum, PT::ToDispHandler<GameHandler>(&CGameAgent::OnChecksum)},
        {kMsgAtL, PT::ToDispHandler<GameHandler>(&CGameAgent::OnClockAtL)},
        {kMsgAtM, PT::ToDispHandler<GameHandler>(&CGameAgent::OnClockAtM)},
        {kMsgClock, PT::ToDispHandler<GameHandler>(&CGameAgent::OnClock)},
    };
    *end = table + std::size(table);
    return table;
}

} // namespace

CGameAgent::CGameAgent(CMageDlg& kernel)
    : PT::CLogNoun(NounGameAgent()), m_kernel(kernel), m_history(std::make_unique<SGameHistory>()) {
    const PT::SDispRegGmsg* end = nullptr;
    const PT::SDispRegGmsg* first = GameTable(&end);
    // Registered in the body, after the initialiser list has made m_history, because a handler may
    // use the history as soon as a message arrives.
    PT::RegisterDispTable(first, end, this);
    m_kernel.SetGameLink(this);
}

CGameAgent::~CGameAgent() {
    m_kernel.SetGameLink(nullptr);
    const PT::SDispRegGmsg* end = nullptr;
    const PT::SDispRegGmsg* first = GameTable(&end);
    PT::UnregisterDispTable(first, end, this);
}

int CGameAgent::GetTurn() const {
    return m_kernel.GetTurn();
}

// The trace runs first, so it also sees orders that the handler then refuses as duplicates.
void CGameAgent::InvokeGmsg(PT::DispHandler handler, const YDStringList& message, int side) {
    if (m_trace)
        m_trace(message, side);
    (this->*PT::DispHandlerAs<GameHandler>(handler))(message, side);
}

// The turn is the one written in the message, not GetTurn(), so late or early orders are filed
// under the turn they were given for.
bool CGameAgent::Record_(const YDStringList& message, int side) {
    auto orders = std::make_unique<CMsgGameOrders>();
    SStringListReader reader(message);
    orders->Read(reader);
    return m_history->AddOrders(std::move(orders), side);
}

void CGameAgent::SendToOpponent(const YDStringList& message) {
    // Recording comes before posting: a second local orders message for a turn stops here and
    // nothing reaches the opponent. Other message types skip the history.
    if (message.GetType() == kMsgGameOrders && !Record_(message, -1)) {
        PT::Log(kLogFailure) << "**** GLITCH: CGA::SO(L, turn " << GetTurn()
                             << "): Already received, ignoring duplicate" << std::endl;
        return;
    }
    if (message.GetType() == kMsgGameOrders)
        PT::Log(kLogMilestone) << "** SENDING LOCAL ORDERS FOR TURN " << GetTurn() << '.' << std::endl;
    PT::GetDispatcher()->PostGmsg(message, 0);
}

void CGameAgent::SendResult(const YDStringList& message) {
    PT::GetDispatcher()->PostGmsg(message, 1);
}

// False tells the caller that no owner function was set and nothing was done here.
bool CGameAgent::EndOutOfStep(const std::string& why) {
    if (!m_outOfStepEnd)
        return false;
    m_outOfStepEnd(why);
    return true;
}

void CGameAgent::OnOrders(const YDStringList& message, int side) {
    // The kernel handled its own orders when it sent them.
    if (side == -1)
        return;
    if (!Record_(message, side)) {
        ++m_refused;
        return;
    }
    m_kernel.ReceiveGameMessage(message, true);
}

// The orders are parsed here just to learn their turn. Asking the history first means a repeat
// neither raises m_refused nor triggers the duplicate assertion in AddOrders.
bool CGameAgent::SubmitAs(const std::string& nick, const YDStringList& orders) {
    CMsgGameOrders read;
    SStringListReader reader(orders);
    read.Read(reader);
    if (m_history->HasOrders(read.m_turn, 0)) {
        PT::Log(kLogFailure) << "**** GLITCH: CGA::SO(R, turn " << read.m_turn
                             << "): Already received, ignoring duplicate" << std::endl;
        return false;
    }
    // Not recorded at this point: the injected message comes back through OnOrders, which records
    // it. A record made now would make OnOrders refuse it and the kernel would never get it.
    PT::GetDispatcher()->Inject(nick, orders);
    return true;
}

void CGameAgent::OnUnexpected(const YDStringList& message, int) {
    PT::Log(kLogSystem) << "GAMEAGENT(" << GetTurn() << "): unexpected game message " << message.GetType()
                        << std::endl;
    PT_FAIL("game message 21");
}

void CGameAgent::OnChecksum(const YDStringList& message, int side) {
    if (side != -1)
        m_kernel.ReceiveGameMessage(message, true);
}

void CGameAgent::OnClockAtL(const YDStringList& message, int side) {
    if (side != -1)
        m_kernel.ReceiveGameMessage(message, true);
}

void CGameAgent::OnClockAtM(const YDStringList& message, int side) {
    SMsgGameAtM_ clock;
    SStringListReader reader(message);
    ReadAtMMsg(reader, clock);
    STurnRecord& record = m_history->Record(clock.m_turn);
    // Marked before the side test, because our own clock message also comes back here, as side -1,
    // and has to count. With the opponent's clock for turn 3 alone m_waitingForClock is true; our
    // own for turn 3 makes it false.
    record.SetClockSeen(side);
    m_waitingForClock = !record.BothClocksSeen();
    if (side != -1)
        m_kernel.ReceiveGameMessage(message, true);
}

void CGameAgent::OnClock(const YDStringList& message, int side) {
    if (side != -1)
        m_kernel.ReceiveGameMessage(message, true);
}

void CGameAgent::SendClockAtL(uint32_t time) {
    YDStringList list;
    WriteAtLMsg(list, SMsgGameAtL_(time, 8, GetTurn()));
    PT::GetDispatcher()->PostGmsg(list, 1);
}

void CGameAgent::SendClockAtM(uint32_t time, const std::string& nick) {
    YDStringList list;
    WriteAtMMsg(list, SMsgGameAtM_(time, 9, GetTurn()));
    // With a nick the message is injected as that player's and marks the opponent's clock; without
    // one it is posted in mode 1, comes back as side -1 and marks ours.
    if (nick.empty())
        PT::GetDispatcher()->PostGmsg(list, 1);
    else
        PT::GetDispatcher()->Inject(nick, list);
}

void CGameAgent::SendClock(uint32_t time, int32_t mapKind, int32_t state, const std::string& text) {
    YDStringList list;
    WriteClockMsg(list, SMsgGameClock_(time, mapKind, GetTurn(), state, text));
    PT::GetDispatcher()->PostGmsg(list, 1);
}
