/*
 * Brings two clients in a game channel to a common start, then relays their chat and watches for
 * the opponent leaving or returning. The dispatcher's messages arrive through InvokeIrc and
 * InvokeGmsg, and the handlers collect the handshake's progress as bits in m_state. Whichever
 * handler completes the set calls Commence_, so the order in which the server's ready and the
 * inits arrive does not matter. The red init and the scry must be prepared before they are needed,
 * and a timer ends a handshake that stalls.
 */
#include "kestrane/smessageservice/chat_agent.h"

#include <cctype>
#include <sstream>

#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/services/order_replay.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "orbhold/scard/card_messages.h"
#include "orbhold/selements/houses.h"
#include "platform/core/version.h"
#include "platform/loop/presenter.h"
#include "pombrel/pblobby/local_chat.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptmessageservice/gmsg_types.h"
#include "pombrel/ptmessageservice/reconn_agent.h"
#include "pombrel/pttext/escaper.h"
#include "pombrel/pttext/stringlist.h"
#include "pombrel/ptutilities/os_utilities.h"
#include "pombrel/ptwire/game_messages.h"

namespace {

// The product's channel; a program without a version block (a test's client) still names the product.
std::string ProductChannel() {
    return "#" + (IsVersionInfoLoaded() ? GetProductName() : std::string(plat::kProductName));
}

const std::string& NounChatAgent() {
    static const std::string name = "chat agent";
    return name;
}

using IrcHandler = void (CMageChatAgent::*)(const PT::CIrcMessage&);
using ChatHandler = void (CMageChatAgent::*)(const YDStringList&, int);

// The table is built on the first call and shared by all agents. Registration and withdrawal walk
// the same pointers, so an entry added here is covered by both. The numbers are IRC replies: 353
// lists a channel's members, 1 welcomes a client that has logged in, 473 refuses a join.
const PT::IDispRegister* const* ChatTable(const PT::IDispRegister* const** end) {
    static const PT::SDispRegServ names(353, PT::ToDispHandler<IrcHandler>(&CMageChatAgent::OnNamesReply));
    static const PT::SDispRegServ welcome(1, PT::ToDispHandler<IrcHandler>(&CMageChatAgent::OnWelcome));
    static const PT::SDispRegServ refused(473, PT::ToDispHandler<IrcHandler>(&CMageChatAgent::OnJoinRefused));
    static const PT::SDispRegNick join("JOIN", PT::ToDispHandler<IrcHandler>(&CMageChatAgent::OnJoin));
    static const PT::SDispRegNick part("PART", PT::ToDispHandler<IrcHandler>(&CMageChatAgent::OnPartOrQuit));
    static const PT::SDispRegNick quit("QUIT", PT::ToDispHandler<IrcHandler>(&CMageChatAgent::OnPartOrQuit));
    static const PT::SDispRegGmsg red(kMsgRedInit,
                                      PT::ToDispHandler<ChatHandler>(&CMageChatAgent::OnRedInit));
    static const PT::SDispRegGmsg blue(kMsgBlueInit,
                                       PT::ToDispHandler<ChatHandler>(&CMageChatAgent::OnBlueInit));
    static const PT::SDispRegGmsg ready(kMsgReady, PT::ToDispHandler<ChatHandler>(&CMageChatAgent::OnReady));
    static const PT::SDispRegGmsg scry(kMsgScry, PT::ToDispHandler<ChatHandler>(&CMageChatAgent::OnScry));
    static const PT::SDispRegGmsg relay(kMsgRelayedCommand,
                                        PT::ToDispHandler<ChatHandler>(&CMageChatAgent::OnRelayedChat));
    static const PT::IDispRegister* const table[] = {&names, &welcome, &refused, &join, &part, &quit,
                                                     &red,   &blue,    &ready,   &scry, &relay};
    *end = table + std::size(table);
    return table;
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
    // have.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A channel member's nick as the names reply lists it, without its operator or voice mark.
std::string BareNick(const std::string& name) {
    size_t at = 0;
    // Several marks may stand in front: "@+bob" gives "bob".
    while (at < name.size() && (name[at] == '@' || name[at] == '+'))
        ++at;
    return name.substr(at);
}

// Text that goes into a raw line: no line breaks or other control characters.
std::string OneLine(const std::string& text) {
    // Each control character becomes one '?', so the length stays the same: a line break between
    // "a" and "b" gives "a?b".
    std::string out;
    for (char c : text)
        out += static_cast<unsigned char>(c) < 32 ? '?' : c;
    return out;
}

// An init's house comes from the other client.
bool IsHouse(int32_t house) {
    // Valid houses run from 0 to kHouseCount - 1. The init handlers and TakeLoggedInits test this
    // before they pass a house to the owner.
    return house >= 0 && house < kHouseCount;
}

// The dictionary's text; the id itself when the dictionary has none.
std::string TextOf(const std::string& id) {
    const std::string& text = GetMessageText(id);
    return text.empty() ? id : text;
}

// The timer's id is the agent's own address, as StartTimer_ passes it. A timer that outlived the
// agent would call into freed memory, so it has to be stopped before the agent goes.
void TimerFired(KernelTimerId id) {
    reinterpret_cast<CMageChatAgent*>(id)->OnHandshakeTimeout();
}

} // namespace

int HandshakeSeconds() {
    // Zero or a negative setting counts as unset, so the wait cannot be switched off this way: 30
    // gives 30 seconds, 0 gives 120.
    const int32_t seconds = SRegistry("", "Game", SRegistry::kQuery).Query("HandshakeSeconds", 120);
    return seconds > 0 ? seconds : 120;
}

CMageChatAgent::CMageChatAgent(IChatAgent* owner)
    : PT::CLogNoun(NounChatAgent()), m_owner(owner), m_notice(std::make_unique<PT::CParseNotice>(this)),
      m_billboard(std::make_unique<PT::CParseBillboard>(this)),
      m_test(std::make_unique<PT::CParseTest>(this)), m_commands(std::make_unique<CParseGameCommands>(this)) {
    // Registration comes last, when the parsers and the other members that the handlers use exist.
    const PT::IDispRegister* const* end = nullptr;
    const PT::IDispRegister* const* first = ChatTable(&end);
    PT::RegisterDispTablePtrs(first, end, this);
}

CMageChatAgent::~CMageChatAgent() {
    // This must come before the resets: it still calls m_test and m_notice, and it ends the
    // dispatcher's and the timer's hold on this agent.
    StopListening();
    m_redInit.reset();
    m_scry.reset();
    m_commands.reset();
    m_test.reset();
    m_billboard.reset();
    m_notice.reset();
}

void CMageChatAgent::StopListening() {
    // The timer is stopped ahead of the guard, so a repeated call still ends a wait that was
    // started after the first one. The rest runs once, because nothing sets m_listening again.
    StopTimer_();
    if (!m_listening)
        return;
    m_listening = false;
    const PT::IDispRegister* const* end = nullptr;
    const PT::IDispRegister* const* first = ChatTable(&end);
    PT::UnregisterDispTablePtrs(first, end, this);
    m_test->StopListening();
    m_notice->StopListening();
}

std::string CMageChatAgent::StateText() const {
    // A state of 3, joined and peeped, gives "--PJ". The mismatch bit has no letter, so 19 reads
    // the same.
    std::string text = "----";
    if (m_state & kChatReady)
        text[0] = 'R';
    if (m_state & kChatInited)
        text[1] = 'I';
    if (m_state & kChatPeeped)
        text[2] = 'P';
    if (m_state & kChatJoined)
        text[3] = 'J';
    return text;
}

void CMageChatAgent::InvokeIrc(PT::DispHandler handler, const PT::CIrcMessage& message) {
    (this->*PT::DispHandlerAs<IrcHandler>(handler))(message);
}

void CMageChatAgent::InvokeGmsg(PT::DispHandler handler, const YDStringList& message, int side) {
    (this->*PT::DispHandlerAs<ChatHandler>(handler))(message, side);
}

bool CMageChatAgent::TakeLoggedInits(const YDStringList& redInit, const YDStringList& blueInit) {
    SMsgRedInit_ red;
    SStringListReader redReader(redInit);
    ReadRedInit(redReader, red);
    SMsgBlueInit_ blue;
    SStringListReader blueReader(blueInit);
    ReadBlueInit(blueReader, blue);
    // Both inits are read into locals and checked before the owner or the state is touched, so a
    // refusal changes nothing. A zero seed is refused here because Commence_ would not start with
    // it.
    if (redInit.GetType() != kMsgRedInit || blueInit.GetType() != kMsgBlueInit || !IsHouse(red.m_house) ||
        !IsHouse(blue.m_house) || blue.m_seed == 0) {
        PT::Log(kLogSystem) << "CHATAGENT: the logged inits cannot begin the game again" << std::endl;
        return false;
    }
    PT::Log(kLogDetail) << "CHATAGENT: Taking up the game again: SMRI_" << red.ToString() << ", SMBI_"
                        << blue.ToString() << ", seed: " << blue.m_seed << std::endl;
    m_owner->SetPlayerInfo(0, red.m_name, red.m_house);
    m_owner->SetPlayerInfo(1, blue.m_name, blue.m_house);
    m_seed = blue.m_seed;
    // These two bits make 6; the ready bit adds 8 and completes the handshake. The joined bit is
    // left to OnJoined.
    m_state |= kChatPeeped | kChatInited;
    // The opponent saw our red init when the game began: its arrival must not send it again.
    m_joinCount = 1;
    return true;
}

void CMageChatAgent::PrepareRedInit(const std::string& name, int house) {
    PT::Log(kLogDetail) << "CHATAGENT: We are the Red player, so we peep." << std::endl;
    // The init has to be there before the join, since the reply listing the channel's members may
    // already name the opponent, and OnNickPresent then sends it at once.
    PT_CHECK((m_state & kChatJoined) == 0);
    m_redInit = std::make_unique<SMsgRedInit_>(name, house);
}

void CMageChatAgent::PrepareScry(const std::string& name, const std::string& deckText) {
    SMsgScry_ scry{name, deckText};
    // The message is written out now and kept until OnReady posts it. Without this call OnReady
    // posts no scry.
    m_scry = std::make_unique<YDStringList>();
    WriteScry(*m_scry, scry);
}

bool CMageChatAgent::JoinGameChannel(const std::string& channel) {
    PT::IDispatcher* dispatcher = PT::GetDispatcher();
    if (!dispatcher->IsConnected()) {
        plat::ThePresenter().AppBox(TextOf("ChatDispDisco"), plat::MB_OK | plat::MB_ICONERROR);
        return false;
    }
    dispatcher->SetQuiesceMode(0);
    // A failed join leaves the joined bit clear and the timer off, so the caller learns of it only
    // from the result.
    if (!dispatcher->Join(channel))
        return false;
    OnJoined();
    return true;
}

void CMageChatAgent::OnJoined() {
    PT::Log(kLogDetail) << "CHATAGENT: Joined" << std::endl;
    // OnRedInit and OnBlueInit turn messages away while this bit is clear. Commence_ clears it
    // again.
    m_state |= kChatJoined;
    // The wait runs from the join: an opponent who never comes must not keep the player here for ever.
    StartTimer_();
}

void CMageChatAgent::ShowChat(const std::string& name, const std::string& text, int kind) {
    // The word filter runs where the text is shown; SendChat relays it as typed.
    const auto [speaker, line] = PT::FormatLine(name, GetChatWordFilter().Escape(text), 16);
    m_owner->DisplayChat(speaker, line, kind);
}

void CMageChatAgent::SendChat(const std::string& name, const std::string& text, int kind) {
    // The first parser that takes the line ends the matter: a command is neither offered to the
    // next parser nor sent to the channel.
    if (m_billboard->TakeLine(text) || m_test->TakeLine(text) || m_commands->ParseCommand(text))
        return;
    SMsgRelay_ relay{name, text, kind};
    YDStringList list;
    WriteRelayedCommand(list, relay);
    PT::GetDispatcher()->PostGmsg(list, 0);
}

void CMageChatAgent::ShowBillboard() {
    m_billboard->Show();
}

void CMageChatAgent::ipbTestCommands() {
    m_test->ShowCommands();
    m_commands->ShowCommands();
}

void CMageChatAgent::inoQuit() {
    CloseMainWindow();
}

bool CMageChatAgent::MayAddCards() {
    // m_againstClient starts out true, so cards are refused until SetAgainstClient(false) is
    // called, even with the switch on.
    return !m_againstClient && IsAddCardSwitchOn();
}

void CMageChatAgent::OnNamesReply(const PT::CIrcMessage& message) {
    // This covers an opponent who was in the channel first: his JOIN came before ours, so only
    // this list tells of him.
    std::istringstream names(message.GetTrailing().GetWordsFrom(0));
    std::string name;
    while (names >> name) {
        PT::Log(kLogInfo) << "CHATAGENT: " << name << " in channel" << std::endl;
        // There when we came back: he heard our return.
        if (SameName(BareNick(name), m_owner->GetRemoteName()))
            m_backUnheard = false;
        // The other members can be passed on too, as OnNickPresent ignores names that are not the
        // opponent's.
        OnNickPresent(BareNick(name));
    }
}

void CMageChatAgent::OnJoin(const PT::CIrcMessage& message) {
    PT::Log(kLogInfo) << "CHATAGENT: " << message.GetSenderNick() << " joined channel" << std::endl;
    // A player whose own connection was renewed says he is back; one who comes back as the link between
    // two servers returns does not, and neither does this side, which never left.
    if (m_commenced && m_opponentAway && SameName(message.GetSenderNick(), m_owner->GetRemoteName())) {
        // His return settles both flags: he is no longer away, and no repeat of our own return is
        // owed to him.
        m_opponentAway = false;
        m_backUnheard = false;
        PT::OnOpponentRejoined();
    } else if (m_commenced && m_backUnheard && SameName(message.GetSenderNick(), m_owner->GetRemoteName())) {
        // Our return went where he could not hear it: said again now that he can, unless his answer came.
        m_backUnheard = false;
        // While the reconnection agent no longer waits, there is nothing left to announce and the
        // repeat is dropped.
        if (PT::GetDispReconn()->IsWaiting())
            PT::PostReconnected();
    }
    OnNickPresent(message.GetSenderNick());
}

void CMageChatAgent::OnNickPresent(const std::string& name) {
    // Only the red side opens the exchange, and only for its opponent; blue waits for the red
    // init.
    if (!m_owner->IsLocalRed() || !SameName(name, m_owner->GetRemoteName()))
        return;
    // The member list and a JOIN may both report him, and he may come back later. Only the first
    // sighting, count 1, sends the init; counts of 2 and more return here.
    if (++m_joinCount != 1)
        return;
    if (!m_redInit) {
        PT::Log(kLogSystem) << "CHATAGENT: Red received JOIN before setting red init!" << std::endl;
        PT_FAIL("red init missing");
        return;
    }
    YDStringList list;
    WriteRedInit(list, *m_redInit);
    PT::GetDispatcher()->PostGmsg(list, 1);
}

void CMageChatAgent::OnRedInit(const YDStringList& message, int side) {
    // Commence_ clears the joined bit, so a red init that arrives during the game ends here. With
    // peeped and inited both set it is merely logged as a warning; otherwise it came too early and
    // counts as an error.
    if ((m_state & kChatJoined) == 0) {
        if ((m_state & (kChatPeeped | kChatInited)) == (kChatPeeped | kChatInited)) {
            PT::Log(kLogWarning)
                << "CHATAGENT: Got red init after handshake completed. This is probably a bot or sysop "
                   "joining the channel."
                << std::endl;
        } else {
            PT::Log(kLogSystem) << "CHATAGENT: Got red init before joining!" << std::endl;
            PT_FAIL("red init before joining");
        }
        return;
    }
    // Blue's answer carries the house of its deck, so the deck must be loaded before the red init
    // can be answered.
    if (m_owner->IsDeckEmpty()) {
        PT::Log(kLogFailure) << "CHATAGENT: ****GLITCH: Got peep while deck empty!" << std::endl;
        PT_FAIL("peep while deck empty");
        return;
    }
    // A repeated red init must not draw a second blue init from this side.
    if (m_state & kChatPeeped) {
        PT::Log(kLogDetail) << "CHATAGENT: Got redundant peep" << std::endl;
        return;
    }
    SMsgRedInit_ red;
    SStringListReader reader(message);
    ReadRedInit(reader, red);
    if (!IsHouse(red.m_house)) {
        PT::Log(kLogSystem) << "CHATAGENT: red init with house " << red.m_house << " refused" << std::endl;
        return;
    }
    PT::Log(kLogDetail) << "CHATAGENT: Got " << PT::SideName(side) << " SMRI_" << red.ToString() << std::endl;
    m_owner->SetPlayerInfo(0, red.m_name, red.m_house);
    // Side -1 marks this client's own message coming back. Red only notes the step here and goes
    // on when the blue init arrives; the rest of the method is blue's answer.
    if (side == -1) {
        PT::Log(kLogDetail) << "CHATAGENT: Got local peep" << std::endl;
        m_state |= kChatPeeped;
        return;
    }
    PT_CHECK(!m_owner->IsLocalRed());
    ShowChat("Connected to " + red.m_name, std::string(), 3);
    SMsgBlueInit_ blue(m_owner->GetLocalName(), m_owner->GetDeckHouse());
    PT::Log(kLogDetail) << "CHATAGENT: Sending SMBI_" << blue.ToString() << ", seed: " << blue.m_seed
                        << std::endl;
    YDStringList list;
    WriteBlueInit(list, blue);
    // The answer goes out before the versions are compared. On a mismatch red then finds it too
    // and can report it, instead of waiting for its timeout.
    PT::GetDispatcher()->PostGmsg(list, 1);
    if (CheckVersion(blue, red)) {
        m_state |= kChatPeeped;
        // Blue's own init and the server's ready may both have been taken already, so this bit can
        // be the last one.
        if (IsComplete_())
            Commence_();
    }
}

void CMageChatAgent::OnBlueInit(const YDStringList& message, int side) {
    if ((m_state & kChatJoined) == 0) {
        PT::Log(kLogSystem) << "CHATAGENT: Got init before joining!" << std::endl;
        PT_FAIL("init before joining");
        return;
    }
    SMsgBlueInit_ blue;
    SStringListReader reader(message);
    ReadBlueInit(reader, blue);
    if (!IsHouse(blue.m_house)) {
        PT::Log(kLogSystem) << "CHATAGENT: blue init with house " << blue.m_house << " refused" << std::endl;
        return;
    }
    PT::Log(kLogDetail) << "CHATAGENT: Got " << PT::SideName(side) << " SMBI_" << blue.ToString()
                        << ", seed: " << blue.m_seed << std::endl;
    m_owner->SetPlayerInfo(1, blue.m_name, blue.m_house);
    // Both clients take the seed from this message, blue from its own copy and red from the
    // opponent's, and so start the game with the same value.
    m_seed = blue.m_seed;
    // Only red compares here. Blue sees its own init with side -1 and has made its comparison in
    // OnRedInit.
    if (side != -1) {
        ShowChat("Connected to " + blue.m_name, std::string(), 3);
        // Without the red init there is nothing to compare: the game must not go on unchecked.
        if (!PT_CHECK(m_redInit != nullptr) || !CheckVersion(*m_redInit, blue))
            return;
    }
    m_state |= kChatInited;
    // An init that leaves the handshake incomplete starts the whole wait afresh: with 120 seconds,
    // a join at 0 and an init at 50, the timeout moves from 120 to 170.
    if (IsComplete_())
        Commence_();
    else
        StartTimer_();
}

void CMageChatAgent::OnReady(const YDStringList&, int) {
    // The server says "ready" again to a player who comes back into a running game: this one has begun.
    if (m_commenced) {
        PT::Log(kLogDetail) << "CHATAGENT: Got ready msg again in the game" << std::endl;
        return;
    }
    PT::Log(kLogDetail) << "Got ready msg" << std::endl;
    m_state |= kChatReady;
    ShowChat("Starting game", std::string(), 3);
    // The scry goes to the product's channel, not to the game channel. The return above keeps it
    // from going out again once the game runs.
    if (m_scry)
        PT::GetDispatcher()->PostGmsgTo(*m_scry, ProductChannel(), 0);
    if (IsComplete_())
        Commence_();
}

void CMageChatAgent::OnScry(const YDStringList&, int) {
    PT::Log(kLogDetail) << "Got scry msg" << std::endl;
}

void CMageChatAgent::OnRelayedChat(const YDStringList& message, int) {
    SMsgRelay_ relay;
    SStringListReader reader(message);
    ReadRelayedCommand(reader, relay);
    // The three fields are speaker, text and kind, in the order SendChat filled them.
    ShowChat(relay.m_first, relay.m_second, relay.m_number);
}

void CMageChatAgent::OnPartOrQuit(const PT::CIrcMessage& message) {
    PT::Log(kLogInfo) << "CHATAGENT: " << message.GetSenderNick() << " left channel" << std::endl;
    // After a version mismatch this side has already reported the failure and is returning to the
    // lobby, so the opponent's leaving is no news.
    if (m_state & kChatMismatch)
        return;
    if (!SameName(message.GetSenderNick(), m_owner->GetRemoteName()))
        return;
    // Only a running game waits for his return. Before the start the flag stays false, though the
    // owner is told in both cases.
    m_opponentAway = m_commenced;
    m_owner->ChatAgentOp(0);
}

void CMageChatAgent::OnWelcome(const PT::CIrcMessage&) {
    // The welcome comes with a new login, when the server no longer has us in the channel. The
    // rejoin must precede the notice of our return, which is meant for that channel.
    if (!PT::GetDispatcher()->JoinChannel())
        return;
    PT::PostReconnected();
    // In a running game the notice counts as unheard until OnNamesReply finds the opponent present
    // or OnJoin deals with his arrival.
    m_backUnheard = m_commenced;
}

void CMageChatAgent::OnJoinRefused(const PT::CIrcMessage& message) {
    const std::string channel = message.GetParam(0);
    const std::string& game = PT::GetDispatcher()->GetChannel();
    // Refusals of other channels are ignored, and m_refused lets the box and the return to the
    // lobby happen once only.
    if (game.empty() || !SameName(channel, game) || m_refused)
        return;
    m_refused = true;
    PT::Log(kLogFailure) << "CHATAGENT: the server refused the game channel " << OneLine(channel)
                         << "; the game cannot go on" << std::endl;
    // The timer ends before the box opens, so that a handshake timeout does not report the same
    // game a second time.
    StopTimer_();
    // Nothing held back can reach an opponent in a channel that is gone.
    PT::GetDispReconn()->SetWaiting(false);
    plat::ThePresenter().AppBox(TextOf("GameChannelGone"), plat::MB_OK | plat::MB_ICONERROR);
    m_owner->ReturnToLobby();
}

bool CMageChatAgent::IsComplete_() const {
    // The three bits make 14. The joined bit plays no part: 14 and 15 are complete, while 11 lacks
    // the init.
    const uint32_t all = kChatPeeped | kChatInited | kChatReady;
    return (m_state & all) == all;
}

void CMageChatAgent::Commence_() {
    if (!PT_CHECK(IsComplete_()))
        return;
    // The seed is 0 until a blue init is taken, so zero means there is nothing to start with.
    if (!PT_CHECK(m_seed != 0))
        return;
    // With this bit clear both init handlers turn later inits away, so a latecomer cannot change
    // the names or the seed of the running game.
    m_state &= ~kChatJoined;
    // The flag is set before the owner is called, so anything that comes in during its Commence
    // already finds the game running.
    m_commenced = true;
    PT::Log(kLogDetail) << "CHATAGENT: Commencing game" << std::endl;
    StopTimer_();
    m_owner->Commence(m_seed);
}

void CMageChatAgent::StartTimer_() {
    // An agent has one timer under one id; the old one must end before the wait starts anew.
    StopTimer_();
    m_owner->StartChatTimer(reinterpret_cast<KernelTimerId>(this), HandshakeSeconds(), &TimerFired);
    m_timerRunning = true;
}

void CMageChatAgent::StopTimer_() {
    // Callers need not know whether a timer runs: without one the owner is not called.
    if (!m_timerRunning)
        return;
    m_timerRunning = false;
    m_owner->StopChatTimer(reinterpret_cast<KernelTimerId>(this));
}

bool CMageChatAgent::CheckVersion(const SMsgInit_& own, const SMsgInit_& other) {
    // Each client passes its own init first, so "local" and "remote" in the report fit the player
    // who reads it. An empty "what" means that the two agree.
    const SVerMismatch diff = own.Compare(other);
    if (diff.what.empty())
        return true;
    // The bit is set before the report, so that OnPartOrQuit already ignores the opponent if he
    // leaves in the meantime.
    m_state |= kChatMismatch;
    ReportIncompatibility(diff.what, m_owner->GetLocalName(), diff.local, other.m_name, diff.remote,
                          diff.direction, std::string());
    StopTimer_();
    m_owner->ReturnToLobby();
    return false;
}

void CMageChatAgent::OnHandshakeTimeout() {
    StopTimer_();
    // For a game named "Duel" that stalled after the red init, the line ends in "Game start
    // failure: Duel, ChatAgent state: --PJ"; the dashes show that ready and the blue init are
    // missing. The name goes through OneLine because a line break would end the IRC command early.
    const std::string line = "PRIVMSG #LaunchErr :" + std::string(" Game start failure: ") +
                             OneLine(m_owner->GetGameName()) + ", ChatAgent state: " + StateText();
    PT::GetDispatcher()->SendLine(line);
    plat::ThePresenter().AppBox(TextOf("GameTimedOut"), plat::MB_OK | plat::MB_ICONERROR);
    m_owner->ReturnToLobby();
}
