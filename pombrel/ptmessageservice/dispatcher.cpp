/*
 * Routes incoming IRC lines to the agents registered for them and sends game messages the other
 * way. Lines with a server prefix are looked up by numeric and lines with a user prefix by
 * command; the dispatcher registers itself for PRIVMSG, GMSG and the verb G, so a game piece
 * passes through its own tables before the message manager assembles it. Outgoing game messages
 * are packed into pieces, and our own in-game pieces are remembered before they go out, so that
 * Resend can repeat them after a lost connection.
 */
#include "pombrel/ptmessageservice/dispatcher.h"

#include <ostream>

#include "pombrel/ptcommservice/chat_names.h"
#include "pombrel/ptcommservice/irc_journal.h"
#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptmessageservice/gmsg_types.h"
#include "pombrel/ptmessageservice/reconn_agent.h"
#include "pombrel/ptwire/wire_rules.h"

namespace PT {

namespace {

// Stands in while no observer is installed, so callers of GetDispReconn need no null test. Its
// IsWaiting is false, so sending is not held back.
class SNull_Reconn_ : public IDispReconn {
public:
    bool IsWaiting() override { return false; }
    void SetWaiting(bool) override {}
    void OnOpponentLost(const std::string&, int) override {}
    void OnWaitExpired() override {}
    void OnOpponentBack() override {}
    void OnOpponentRejoined() override {}
    void OnGameOver() override {}
};

// Neither pointer owns its object: whoever installs one must keep it alive until it is replaced or
// reset to null.
IDispReconn* g_dispReconn = nullptr;
IDispatcher* g_dispatcher = nullptr;

// Built on first use, so a sink can be installed even during the static initialisation of another
// source file.
GmsgFaultSink& FaultSink() {
    static GmsgFaultSink sink;
    return sink;
}

// The agent holds on to the dispatcher and is declared after it: statics are destroyed in reverse
// order, so the agent goes first.
CIrcDispatcher& BuiltInDispatcher() {
    static CIrcDispatcher dispatcher;
    static CReconnAgent reconnAgent(dispatcher);
    return dispatcher;
}

// The dispatcher's own entries: private messages and game-message pieces.
const IDispRegister* const* OwnTable(const IDispRegister* const** end) {
    // The entries are static because the table hands out pointers to them after the call returns.
    // PRIVMSG and GMSG share one handler, as both carry a private message.
    static const SDispRegNick privmsg("PRIVMSG", ToDispHandler(&CIrcDispatcher::InvokeIrc));
    static const SDispRegNick gmsg("GMSG", ToDispHandler(&CIrcDispatcher::InvokeIrc));
    static const SDispRegPriv piece("G", ToDispHandler(&CIrcDispatcher::InvokePriv));
    // The end pointer set below counts these entries by hand, so a new entry must raise that
    // number too.
    static const IDispRegister* const table[] = {&privmsg, &gmsg, &piece};
    *end = table + 3;
    return table;
}

} // namespace

// An agent overrides just the Invoke methods for the kinds of key it registers. Landing in one of
// these defaults means it registered a kind it does not handle.
void JDispAgent::InvokeIrc(DispHandler, const CIrcMessage&) {
    PT_FAIL("JDispAgent::InvokeIrc not handled");
}
void JDispAgent::InvokePriv(DispHandler, const CIrcPrivMsg&) {
    PT_FAIL("JDispAgent::InvokePriv not handled");
}
void JDispAgent::InvokeGmsg(DispHandler, const YDStringList&, int) {
    PT_FAIL("JDispAgent::InvokeGmsg not handled");
}

// The entry's type picks the map, so one table can mix numerics, commands, verbs and game-message
// types.
bool SDispRegServ::RegisterWith(IDispatcher& d, IDispAgent* agent) const {
    return d.RegisterServ(key, agent, handler);
}
bool SDispRegServ::UnregisterWith(IDispatcher& d, IDispAgent* agent) const {
    return d.UnregisterServ(key, agent);
}
bool SDispRegNick::RegisterWith(IDispatcher& d, IDispAgent* agent) const {
    return d.RegisterNick(key, agent, handler);
}
bool SDispRegNick::UnregisterWith(IDispatcher& d, IDispAgent* agent) const {
    return d.UnregisterNick(key, agent);
}
bool SDispRegPriv::RegisterWith(IDispatcher& d, IDispAgent* agent) const {
    return d.RegisterPriv(key, agent, handler);
}
bool SDispRegPriv::UnregisterWith(IDispatcher& d, IDispAgent* agent) const {
    return d.UnregisterPriv(key, agent);
}
bool SDispRegGmsg::RegisterWith(IDispatcher& d, IDispAgent* agent) const {
    return d.RegisterGmsg(key, agent, handler);
}
bool SDispRegGmsg::UnregisterWith(IDispatcher& d, IDispAgent* agent) const {
    return d.UnregisterGmsg(key, agent);
}

// Returns how many entries were registered. A refused entry does not stop the others, so a result
// below the table's length shows a partial registration.
int RegisterDispTablePtrs(const IDispRegister* const* first, const IDispRegister* const* end,
                          IDispAgent* agent) {
    int n = 0;
    for (const IDispRegister* const* e = first; e != end; ++e)
        n += (*e)->RegisterWith(*GetDispatcher(), agent) ? 1 : 0;
    return n;
}

// The dispatcher installed now must be the one that took the registrations, or the keys are not
// found there.
int UnregisterDispTablePtrs(const IDispRegister* const* first, const IDispRegister* const* end,
                            IDispAgent* agent) {
    int n = 0;
    for (const IDispRegister* const* e = first; e != end; ++e)
        n += (*e)->UnregisterWith(*GetDispatcher(), agent) ? 1 : 0;
    return n;
}

IDispReconn* GetDispReconn() {
    static SNull_Reconn_ none;
    return g_dispReconn != nullptr ? g_dispReconn : &none;
}

void SetDispReconn(IDispReconn* observer) {
    g_dispReconn = observer;
}

void SetGmsgFaultSink(GmsgFaultSink sink) {
    FaultSink() = std::move(sink);
}

IDispatcher* GetDispatcher() {
    return g_dispatcher != nullptr ? g_dispatcher : &BuiltInDispatcher();
}

// Registrations stay with the dispatcher that took them; installing another moves none. Null
// brings back the built-in one.
void SetDispatcher(IDispatcher* dispatcher) {
    g_dispatcher = dispatcher;
}

CIrcDispatcher::CIrcDispatcher() {
    const IDispRegister* const* end = nullptr;
    const IDispRegister* const* first = OwnTable(&end);
    // Registers with this object directly. Going through RegisterDispTablePtrs would call
    // GetDispatcher, which could re-enter BuiltInDispatcher while its static is still being
    // constructed.
    for (const IDispRegister* const* e = first; e != end; ++e)
        (*e)->RegisterWith(*this, this);
}

CIrcDispatcher::~CIrcDispatcher() {
    Close();
    const IDispRegister* const* end = nullptr;
    const IDispRegister* const* first = OwnTable(&end);
    for (const IDispRegister* const* e = first; e != end; ++e)
        (*e)->UnregisterWith(*this, this);
}

// The first registration of a key wins: a second one, even by the same agent, is refused and
// leaves the map as it was.
template <class Key>
bool CIrcDispatcher::Register_(std::map<Key, SReg>& map, const Key& key, IDispAgent* agent, DispHandler h) {
    // Dispatching calls through the stored pointer without a test, so null must be kept out here.
    if (!PT_CHECK(agent != nullptr))
        return false;
    if (map.count(key) != 0) {
        PT_FAIL("dispatch key registered twice");
        return false;
    }
    // The map keeps a bare pointer, so an agent must unregister before it is destroyed.
    map[key] = SReg{agent, h};
    return true;
}

template <class Key>
bool CIrcDispatcher::Unregister_(std::map<Key, SReg>& map, const Key& key, IDispAgent* agent) {
    auto it = map.find(key);
    // Another agent's registration of the same key stays.
    if (it == map.end() || it->second.agent != agent) {
        PT_FAIL("dispatch key not registered by this agent");
        return false;
    }
    map.erase(it);
    return true;
}

// Each kind of key has its own map, so numeric 1 and game-message type 1 do not collide.
bool CIrcDispatcher::RegisterServ(int32_t key, IDispAgent* agent, DispHandler handler) {
    return Register_(m_numerics, key, agent, handler);
}
bool CIrcDispatcher::RegisterNick(const std::string& key, IDispAgent* agent, DispHandler handler) {
    return Register_(m_commands, key, agent, handler);
}
bool CIrcDispatcher::RegisterPriv(const std::string& key, IDispAgent* agent, DispHandler handler) {
    return Register_(m_verbs, key, agent, handler);
}
bool CIrcDispatcher::RegisterGmsg(int32_t key, IDispAgent* agent, DispHandler handler) {
    return Register_(m_gmsgs, key, agent, handler);
}
bool CIrcDispatcher::UnregisterServ(int32_t key, IDispAgent* agent) {
    return Unregister_(m_numerics, key, agent);
}
bool CIrcDispatcher::UnregisterNick(const std::string& key, IDispAgent* agent) {
    return Unregister_(m_commands, key, agent);
}
bool CIrcDispatcher::UnregisterPriv(const std::string& key, IDispAgent* agent) {
    return Unregister_(m_verbs, key, agent);
}
bool CIrcDispatcher::UnregisterGmsg(int32_t key, IDispAgent* agent) {
    return Unregister_(m_gmsgs, key, agent);
}

// The kind of prefix alone decides which table is searched; a line without one is dropped without
// a log entry.
void CIrcDispatcher::OnIrcLine(const CIrcMessage& message) {
    if (m_socket == nullptr) {
        Log(kLogMilestone) << "Received message after socket deletion, ignoring it." << std::endl;
        PT_FAIL("line without a socket");
        return;
    }
    switch (message.GetPrefixKind()) {
    case CIrcPrefix::kNone:
        return;
    case CIrcPrefix::kServer:
        DispatchNumeric_(message);
        return;
    case CIrcPrefix::kUser:
        DispatchCommand_(message);
        return;
    default:
        PT_FAIL("unknown prefix kind");
    }
}

// Runs the agent registered for numeric 1 as if such a line had come in. It skips OnIrcLine, so no
// socket is needed.
void CIrcDispatcher::OnReconnected() {
    DispatchNumeric_(CIrcMessage(1));
}

void CIrcDispatcher::DispatchNumeric_(const CIrcMessage& message) {
    auto it = m_numerics.find(message.GetNumeric());
    // An unregistered numeric is ignored. The iterator is not touched after the call, so the agent
    // may unregister this key from inside its handler.
    if (it != m_numerics.end())
        it->second.agent->InvokeIrc(it->second.handler, message);
}

// KILL and NOTICE are refused here, before the lookup, unless the message counts as from the
// server, so the agents registered for them need no such test.
void CIrcDispatcher::DispatchCommand_(const CIrcMessage& message) {
    const std::string& command = message.GetCommand();
    if ((command == "KILL" || command == "NOTICE") && !message.IsFromServer()) {
        Log(kLogFailure) << "Refused " << command << " from " << message.GetSenderNick() << ": not the server"
                         << std::endl;
        return;
    }
    auto it = m_commands.find(command);
    if (it != m_commands.end())
        it->second.agent->InvokeIrc(it->second.handler, message);
}

// The handler is ignored because both commands the dispatcher registers for itself lead to the
// same step.
void CIrcDispatcher::InvokeIrc(DispHandler, const CIrcMessage& message) {
    DispatchPriv_(message);
}

void CIrcDispatcher::DispatchPriv_(const CIrcMessage& message) {
    const char* key = GetKeyText();
    // A string_view must not be built from a null pointer, so a missing key becomes an empty view.
    const CIrcPrivMsg priv(message, key != nullptr ? std::string_view(key) : std::string_view());
    const std::string& verb = priv.GetVerb();
    // The server-only verbs and the referee's game messages, by the rule the chat server checks too.
    if (IsRefereeOnlyText(priv.GetText().GetText()) && !priv.IsFromServer()) {
        Log(kLogFailure) << "Refused " << verb << " from " << priv.GetSenderNick() << ": not the server"
                         << std::endl;
        return;
    }
    // The verb G comes back to this object through InvokePriv; other verbs go to the agents that
    // registered them, and unknown ones are ignored.
    auto it = m_verbs.find(verb);
    if (it != m_verbs.end())
        it->second.agent->InvokePriv(it->second.handler, priv);
}

void CIrcDispatcher::InvokePriv(DispHandler, const CIrcPrivMsg& message) {
    OnGameLine_(message);
}

// Decides by sender and type, whatever the target. Referee types pass only from the server, not
// even from the opponent. Other types pass from our own nick or from the game peer, compared
// without case: with peer "Bob", "bob" is accepted. While no peer is set, only our own nick
// passes.
bool CIrcDispatcher::AcceptsPiece_(const CIrcPrivMsg& message, int32_t type) {
    const std::string& sender = message.GetSenderNick();
    bool accepted = true;
    // Game pieces go only to the game channel; one sent straight to our nick (or to another channel) must
    // still come from the opponent, or a stranger could concede or resume our game for us.
    if (IsRefereeMsgType(type))
        accepted = message.IsFromServer();
    else
        accepted = (m_socket != nullptr && m_socket->IsOwnNick(sender)) ||
                   (!m_gamePeer.empty() && EqualsNoCase(sender, m_gamePeer));
    if (!accepted)
        Log(kLogFailure) << "Refused game message " << type << " from " << sender << " to "
                         << message.GetTarget() << std::endl;
    return accepted;
}

// The order matters: the sender is checked first, so a refused piece never reaches the manager and
// cannot disturb a message being assembled.
void CIrcDispatcher::OnGameLine_(const CIrcPrivMsg& message) {
    const std::string& sender = message.GetSenderNick();
    const std::string& payload = message.GetText().GetText();
    if (!AcceptsPiece_(message, PieceType(payload)))
        return;
    // Repeats are checked per sender, not per stream, so urgent and ordinary pieces share one
    // check. A refusal means either a fault or a repeat; ReportFault_ returning false tells that
    // it was a repeat.
    if (!m_manager.Admit(sender, payload)) {
        if (!ReportFault_(sender))
            Log(kLogMilestone) << "Dropped a piece that came again from " << sender << ": "
                               << payload.substr(0, 40) << std::endl;
        return;
    }
    // Urgent lines overtake the others that wait while a handler runs, so an urgent message may come
    // between the pieces of another: the sender's urgent messages are assembled apart.
    const std::string stream = message.IsUrgent() ? sender + " urgent" : sender;
    // A nick cannot contain a blank, so the key "bob urgent" never equals another sender's nick.
    m_manager.Receive(stream, payload);
    // Faults are reported under the plain nick, since the stream name is only a key for assembly.
    // The front list is looked up after this, because the sink may have ended the game.
    ReportFault_(sender);
    if (m_manager.FrontList(stream).IsUsable())
        m_manager.Deliver(stream, SideOf_(sender));
}

// Returns true when there was a fault, whether or not a sink is installed; the log entry is
// written in both cases.
bool CIrcDispatcher::ReportFault_(const std::string& sender) {
    const std::string what = m_manager.TakeFault();
    if (what.empty())
        return false;
    Log(kLogFailure) << "Refused a broken game message from " << sender << ": " << what << std::endl;
    // A copy: the sink may end the game and install another.
    const GmsgFaultSink sink = FaultSink();
    if (sink)
        sink(sender, what);
    return true;
}

// The condition groups as (no socket or own nick) ? -1 : 0. So -1 marks our own messages and 0 the
// other side's, and without a socket every sender counts as ourselves.
int CIrcDispatcher::SideOf_(const std::string& sender) {
    return m_socket == nullptr || m_socket->IsOwnNick(sender) ? -1 : 0;
}

void CIrcDispatcher::DispatchGmsg(const YDStringList& message, int side) {
    auto it = m_gmsgs.find(message.GetType());
    if (it != m_gmsgs.end())
        it->second.agent->InvokeGmsg(it->second.handler, message, side);
}

// Takes two kinds of message. A nonzero type is a game message, logged under the sender's name and
// dispatched as side 0. Type 0 carries a raw IRC line in its first string; further strings are not
// used.
void CIrcDispatcher::Inject(const std::string& sender, const YDStringList& message) {
    if (message.GetType() != 0) {
        // With a sender given, nothing goes to the socket and nothing is remembered for a resend:
        // the pieces are only logged as if received.
        SendGmsg_(message, m_channel, sender);
        DispatchGmsg(message, 0);
        return;
    }
    // Taking the front of an empty list would be undefined.
    if (message.IsEmpty())
        return;
    const std::string& line = message.GetLines().front();
    Log(kLogInfo) << SCioIrcParse(line) << std::endl;
    // Builds a full user prefix: sender "bob" and line "PRIVMSG #x :hi" give ":bob!bob@somewhere
    // PRIVMSG #x :hi".
    CIrcMessage own(":" + sender + "!" + sender + "@somewhere " + line);
    // What the program hands itself under the referee's nick stands for the referee (a restart notice it
    // turns into the restart verb, for example).
    if (sender == GetLocalSenderNick())
        own.MarkFromServer();
    // Goes straight to the command table, so it works without a socket, but the refusals for lines
    // not from the server still apply to unmarked ones.
    DispatchCommand_(own);
}

// Mode 0 only sends; mode 1 also hands the message to our own agents as side -1, even when sending
// failed. The result tells of the sending alone.
bool CIrcDispatcher::PostGmsgTo(const YDStringList& message, const std::string& target, int mode) {
    if (mode != 0 && mode != 1) {
        PT_FAIL("PostGmsgTo: mode out of range");
        return false;
    }
    const bool sent = SendGmsg_(message, target, std::string());
    if (mode == 1)
        DispatchGmsg(message, -1);
    return sent;
}

bool CIrcDispatcher::SendGmsg_(const YDStringList& message, const std::string& target,
                               const std::string& sender) {
    // The capacity of the real target: a longer target leaves less room in the relayed line.
    const int overhead = m_socket != nullptr ? m_socket->GetLineOverhead(target) : 0;
    // An IRC line holds at most 512 bytes with its CR LF, which leaves 510. An overhead of 60, for
    // example, leaves 450 for a piece.
    const int capacity = 510 - overhead;
    const std::vector<SGmsgPiece> pieces = Pack(m_manager, message, capacity);
    if (pieces.empty())
        return false;
    const std::string urgent = message.GetSecondFlag() != 0 ? "URGENT" : "";
    const int32_t scramble = message.GetTransportFlag() != 0 ? 1 : 0;
    const bool inGame = IsInGameMsgType(message.GetType());
    bool ok = true;
    for (const SGmsgPiece& piece : pieces) {
        const CIrcPrivData record(target, urgent, "G", piece.text, scramble);
        // Only our own in-game messages are kept. An injected one speaks for another sender, and a
        // resend would put it out under our nick.
        const bool kept = sender.empty() && inGame;
        if (kept) {
            // Remembered before any attempt to send, so a piece that is held back or fails is
            // already there for Resend.
            m_manager.Remember(record, piece.seq);
            // While the game waits for the opponent, the piece is journaled instead of sent. This
            // does not count as a failure, so the result stays true.
            if (GetDispReconn()->IsWaiting()) {
                JournalUnsent_(record);
                continue;
            }
        }
        const bool sent = TransmitPrivData_(sender, record);
        // A kept piece that did not go out goes with the next resend; the journal has it now, where the
        // game sent it, so that a replay of the log finds the orders of the turn that ran with them.
        if (!sent && kept && m_socket != nullptr)
            JournalUnsent_(record);
        // One failed piece makes the result false, but the remaining pieces are still tried.
        ok = sent && ok;
    }
    return ok;
}

// An empty sender means the message is ours: it goes to the socket, or without one is only logged
// as sent. A named sender's record is logged as received. Both logging paths report success.
bool CIrcDispatcher::TransmitPrivData_(const std::string& sender, const CIrcPrivData& record) {
    if (sender.empty() && m_socket != nullptr)
        return m_socket->SendPrivData(record);
    if (sender.empty())
        Log(kLogInfo) << SCioIrcSend(record.MakeLine(std::string_view())) << std::endl;
    else
        Log(kLogInfo) << SCioIrcParse(sender, record.MakeLine(std::string_view())) << std::endl;
    return true;
}

void CIrcDispatcher::JournalUnsent_(const CIrcPrivData& record) {
    Log(kLogInfo) << SCioIrcSend(record.MakeLine(std::string_view())) << std::endl;
}

// The acknowledged piece has arrived, so the resend starts one past it: an acknowledgement of 7
// resends from 8.
int CIrcDispatcher::ResendAfter(const YDStringList& message) {
    return Resend(GetAck(message) + 1);
}

int CIrcDispatcher::Resend(uint32_t first) {
    // Cleared before the early returns: even with nothing to resend, new pieces must go out again
    // instead of only to the journal.
    GetDispReconn()->SetWaiting(false);
    // With the counter at 9 and first at 10, the other side lacks nothing.
    if (m_manager.GetCounter() < first)
        return 0;
    // Works on copies, sent directly to the socket, so a resend adds nothing to the remembered
    // pieces.
    std::vector<CIrcPrivData> records;
    if (m_manager.CopyFrom(first, records) == 0)
        return 0;
    // Counts the records that went out; a failed one does not stop the rest, and without a socket
    // the count stays 0.
    int sent = 0;
    for (const CIrcPrivData& record : records)
        if (m_socket != nullptr && m_socket->SendPrivData(record))
            ++sent;
    return sent;
}

} // namespace PT
