/*
 * Handles server notices and kills, the billboard's hidden key, and the '#' test commands.
 * CParseNotice and CParseTest register with the dispatcher when constructed, get their messages
 * back through InvokeIrc or InvokeGmsg, and unregister in StopListening, which their destructors
 * also call. Notices end in calls to the host, a message box or both. A test command fills a
 * message that TakeLine posts, and the spaces test also answers messages that come in.
 */
#include "pombrel/ptagent/parse_notice.h"

#include <istream>
#include <map>
#include <sstream>

#include "platform/loop/presenter.h"
#include "pombrel/ptcommservice/chat_names.h"
#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptcommservice/irc_private.h"
#include "pombrel/ptcommservice/irc_reconn.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptmessageservice/gmsg_types.h"
#include "pombrel/pttext/escaper.h"

namespace PT {

namespace {

// Log names outlive their objects.
const std::string& NounParseNotice() {
    static const std::string name = "parse notice";
    return name;
}

const std::string& NounParseTest() {
    static const std::string name = "parse test";
    return name;
}

const char kRestartText[] = "Sorry, the server needs to restart,";

using NoticeHandler = void (CParseNotice::*)(const CIrcMessage&);

// Registering and unregistering both walk this one table, so a handler added here is covered by
// both.
const std::vector<SDispRegNick>& NoticeTable() {
    static const std::vector<SDispRegNick> t{
        {"KILL", ToDispHandler<NoticeHandler>(&CParseNotice::OnKill)},
        {"NOTICE", ToDispHandler<NoticeHandler>(&CParseNotice::OnNotice)}};
    return t;
}

using GmsgHandler = void (CParseTest::*)(const YDStringList&, int);

const SDispRegGmsg& SpacesEntry() {
    static const SDispRegGmsg entry{kMsgUnused998, ToDispHandler<GmsgHandler>(&CParseTest::OnSpacesTest)};
    return entry;
}

void Box(const std::string& text) {
    plat::ThePresenter().AppBox(text, plat::MB_OK);
}

// Strips blanks and tabs at both ends; a string of nothing else gives an empty one.
std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

void ReconnectionOff() {
    GetIrcReconn()->SetConnected(false);
}

// Setting a type is what makes TakeLine post the message.
YDStringList& Become(YDStringList& out, int32_t type) {
    out.SetType(type);
    return out;
}

// The map is ordered by keyword, which is also the order in which ShowCommands lists the commands.
const std::map<std::string, TBillCmdF<CParseTest::Handler>>& TestCommands() {
    using H = CParseTest::Handler;
    static const std::map<std::string, TBillCmdF<H>> table = [] {
        std::map<std::string, TBillCmdF<H>> m;
        auto add = [&m](TBillCmdF<H> e) { m.emplace(e.keyword, std::move(e)); };
        add({"#dbe", "<t>", "Begins remote's waiting dialog, with time <t> seconds.",
             [](IParseTest& host, std::istream& in, YDStringList& out) {
                 int seconds = 5;
                 // A failed read can set the variable to 0, so the default is put back: "#dbe 30"
                 // gives 30, while "#dbe" and "#dbe x" give 5.
                 if (!(in >> seconds))
                     seconds = 5;
                 Become(out, kMsgOpponentLost)
                     .AddText(GetMessageEscaper().Escape(host.iptLogin()) + "*" + std::to_string(seconds));
             }});
        add({"#dch", "", "Ends remote's waiting period, as if expired.",
             [](IParseTest&, std::istream&, YDStringList& out) { Become(out, kMsgWaitExpired); }});
        add({"#go", "", "Tells remote that he reconnected too late.",
             [](IParseTest&, std::istream&, YDStringList& out) { Become(out, kMsgGameOver); }});
        add({"#ihr", "", "Closes remote's waiting dialog, as if reconnected.",
             [](IParseTest&, std::istream&, YDStringList& out) { Become(out, kMsgReconnected); }});
        add({"#spa", "", "GMSG round-trip trailing-spaces test.",
             [](IParseTest& host, std::istream& in, YDStringList& out) {
                 // Returns before a type is set, so nothing is sent.
                 if (!HasParseTestMarker()) {
                     host.ShowConsumed(in);
                     host.ithShow(std::string(), "Unable to test with current session key.");
                     return;
                 }
                 // This is the type that SpacesEntry registers, so a message of this type coming
                 // in reaches OnSpacesTest.
                 Become(out, kMsgUnused998).SetTransportFlag(1);
                 out.AddText(std::string());
                 ArmParseTest(true);
             }});
        add({"#wb", "", "Sends an ack of remote's reconnection.",
             [](IParseTest&, std::istream&, YDStringList& out) { Become(out, kMsgResumed); }});
        return m;
    }();
    return table;
}

} // namespace

void ITestHarness::ShowConsumed(std::istream& command) {
    std::string consumed;
    if (auto* s = dynamic_cast<std::istringstream*>(&command)) {
        const std::streampos pos = command.tellg();
        // The position is -1 once reading has hit the end, and then the whole text was consumed:
        // "#spa" gives "#spa". For "#spa x" the position is 4, which gives "#spa" too. Other kinds
        // of stream leave the string empty.
        consumed = pos < 0 ? s->str() : s->str().substr(0, static_cast<size_t>(pos));
    }
    ithShow(consumed, std::string());
}

// With an install branch the answer is true for any letter. Without one, letter 0 gives false, and
// another letter gives false only if the ShowBillboard setting contains it: a setting of "t" hides
// the test commands, an empty one hides nothing.
bool JBillboard::MayShow(char letter) {
    const bool branch = !GetInstallBranch().empty();
    if (letter == 0)
        return branch;
    const std::string setting = SRegistry("", "Debug", SRegistry::kQuery).QueryString("ShowBillboard", "");
    return setting.find(letter) == std::string::npos || branch;
}

void JBillboard::ShowList(ITestHarness& host, const std::string& title,
                          const std::vector<std::pair<std::string, std::string>>& lines) {
    if (!title.empty())
        host.ithShow(title, std::string());
    for (const auto& [speaker, text] : lines)
        host.ithShow(speaker, text);
}

// ---- notices ----

CParseNotice::CParseNotice(IParseNotice* host)
    : CLogNoun(NounParseNotice()), m_host(host), m_dispatcher(GetDispatcher()) {
    // The dispatcher is remembered in a member, so unregistering goes to the same one even if the
    // global one has changed since.
    for (const auto& e : NoticeTable())
        e.RegisterWith(*m_dispatcher, this);
}

CParseNotice::~CParseNotice() {
    StopListening();
}

void CParseNotice::StopListening() {
    // Makes a second call harmless, since the destructor calls this again after an explicit stop.
    if (!m_listening)
        return;
    m_listening = false;
    for (const auto& e : NoticeTable())
        e.UnregisterWith(*m_dispatcher, this);
}

// The cast must name the same member type that NoticeTable wrapped.
void CParseNotice::InvokeIrc(DispHandler handler, const CIrcMessage& message) {
    (this->*DispHandlerAs<NoticeHandler>(handler))(message);
}

void CParseNotice::ShowBoxed_(const std::string& text) {
    if (text.empty())
        return;
    // "Server: going down" is shown as speaker "Server" with line "going down", and the box gets
    // the whole text. Without a colon the whole text is the speaker and the line is empty; with
    // nothing before the colon only the box appears.
    const size_t colon = text.find(':');
    const std::string speaker = Trim(text.substr(0, colon));
    const std::string line = colon == std::string::npos ? std::string() : Trim(text.substr(colon + 1));
    if (!speaker.empty())
        m_host->inoShow(speaker, line);
    Box(text);
}

void CParseNotice::OnNotice(const CIrcMessage& message) {
    if (!message.IsFromServer())
        return;
    const std::string& trailing = message.GetTrailing().GetText();
    // The first '*' separates the escaped text from the kind, and the split comes before
    // unescaping. "Closing*3" is kind 3 with text "Closing"; a missing or unreadable number means
    // kind 0.
    const size_t star = trailing.find('*');
    const std::string text = GetNoticeEscaper().Unescape(trailing.substr(0, star));
    int kind = 0;
    if (star != std::string::npos) {
        std::istringstream in(trailing.substr(star + 1));
        if (!(in >> kind))
            kind = 0;
    }
    switch (kind) {
    case 0:
        m_host->inoShow(GetServerSpeakerName(), text);
        break;
    case 1:
        ShowBoxed_(text);
        // Only the operator account may announce a restart.
        if (message.GetSenderNick() == GetLocalSenderNick() &&
            text.compare(0, sizeof kRestartText - 1, kRestartText) == 0) {
            // Reached only when the sender is the local sender nick and the text starts with
            // kRestartText; what follows that prefix may vary.
            YDStringList line;
            line << "PRIVMSG " + message.GetTarget() + " :RESTART";
            m_dispatcher->Inject(GetLocalSenderNick(), line);
        }
        break;
    case 2:
        // Reconnection is switched off before the host is told to leave or quit. Here the host
        // leaves before the box is shown; for kind 3 the text is shown before the host quits.
        ReconnectionOff();
        m_host->inoLeave();
        Box(text);
        break;
    case 3:
        ReconnectionOff();
        ShowBoxed_(text);
        m_host->inoQuit();
        break;
    default:
        Log(kLogWarning) << "Notice of unknown kind " << kind << ": " << text << std::endl;
        break;
    }
}

void CParseNotice::OnKill(const CIrcMessage& message) {
    // A KILL that did not come from the server is only logged and changes nothing.
    if (!message.IsFromServer()) {
        Log(kLogFailure) << "KILL from " << message.GetSenderNick() << " ignored: not the server"
                         << std::endl;
        return;
    }
    // The same steps as a notice of kind 3, but with a text of the program's own.
    ReconnectionOff();
    ShowBoxed_(GetKilledText());
    m_host->inoQuit();
}

// ---- billboard ----

bool CParseBillboard::TakeLine(const std::string& text) {
    // Only a line of exactly one blank matches; other lines are left to the caller.
    if (text != " ")
        return false;
    m_host->ipbTestCommands();
    return true;
}

void CParseBillboard::ShowWelcome() {
    // Letter 0 restricts the welcome to installations with a branch.
    if (!MayShow(0))
        return;
    const TBillCmdF<int> entry{" ", "", "Welcome to Orbhold!!", 0};
    ShowList(*m_host, std::string(), {entry.Line()});
}

// ---- test commands ----

CParseTest::CParseTest(IParseTest* host)
    : CLogNoun(NounParseTest()), m_host(host), m_dispatcher(GetDispatcher()) {
    SpacesEntry().RegisterWith(*m_dispatcher, this);
}

CParseTest::~CParseTest() {
    StopListening();
}

void CParseTest::StopListening() {
    if (!m_listening)
        return;
    m_listening = false;
    SpacesEntry().UnregisterWith(*m_dispatcher, this);
}

void CParseTest::ShowCommands() {
    if (!MayShow('t'))
        return;
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& [keyword, entry] : TestCommands())
        lines.push_back(entry.Line());
    ShowList(*m_host, "Test commands", lines);
}

bool CParseTest::TakeLine(const std::string& text) {
    if (text.empty() || text[0] != '#')
        return false;
    std::istringstream in(text);
    std::string keyword;
    in >> keyword;
    // False for an unknown keyword lets the caller try the line elsewhere. For a known one the
    // stream stands just after the keyword, so the handler reads its arguments from there.
    auto it = TestCommands().find(keyword);
    if (it == TestCommands().end())
        return false;
    YDStringList out;
    it->second.handler(*m_host, in, out);
    // Type 0 means that the handler made no message, as when "#spa" cannot run.
    if (out.GetType() != 0)
        m_dispatcher->PostGmsg(out, 0);
    return true;
}

void CParseTest::OnSpacesTest(const YDStringList& message, int) {
    if (message.GetLines().empty())
        return;
    const std::string& line = message.GetLines().front();
    std::istringstream in(line);
    char marker = 0, separator = 0;
    int count = 0;
    // Exactly one separator character is taken after the count, so further blanks stay in the rest
    // and are counted.
    if (!(in >> marker >> count) || !in.get(separator)) {
        Log(kLogWarning) << "GMSG spaces test: unreadable line" << std::endl;
        return;
    }
    std::string rest;
    std::getline(in, rest);
    // For "x3 ab " the rest is "ab " and the result reads "3 == 3"; if the trailing blank were
    // lost it would read "3 != 2". The sign is tested first because a negative count would turn
    // into a huge size.
    const bool same = count >= 0 && static_cast<size_t>(count) == rest.size();
    m_host->ithShow("GMSG spaces test",
                    std::to_string(count) + " " + (same ? "=" : "!") + "= " + std::to_string(rest.size()));
    // '<' marks an echo. Answering it too would send the message back and forth without end.
    if (marker == '<')
        return;
    std::string echo = line;
    // The marker was the first non-blank character read, so its first occurrence is the one to
    // replace; the rest of the line goes back unchanged.
    echo[echo.find(marker)] = '<';
    YDStringList answer(kMsgUnused998);
    answer.SetTransportFlag(1);
    answer.AddText(echo);
    m_dispatcher->PostGmsg(answer, 0);
}

void CParseTest::InvokeGmsg(DispHandler handler, const YDStringList& message, int side) {
    (this->*DispHandlerAs<GmsgHandler>(handler))(message, side);
}

} // namespace PT
