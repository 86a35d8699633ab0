/*
 * Builds the messages of the reconnection exchange and turns those that arrive into calls on the
 * game's observer and the dispatcher. The free functions either inject a message into this
 * client's own dispatcher or post it in mode 0. The agent's table leads each type to one handler:
 * 992 is answered with 993, 993 with 994, and 994 with nothing, so the exchange ends.
 */
#include "pombrel/ptmessageservice/reconn_agent.h"

#include <charconv>

#include "pombrel/ptcommservice/chat_names.h"
#include "pombrel/ptmessageservice/gmsg_types.h"
#include "pombrel/pttext/escaper.h"

namespace PT {

namespace {

const SDispRegGmsg* Table(const SDispRegGmsg** end) {
    using H = void (CReconnAgent::*)(const YDStringList&);
    // The end is set below as table + 6, so a new row needs that count raised or it is never
    // registered.
    static const SDispRegGmsg table[] = {
        {kMsgOpponentLost, ToDispHandler<H>(&CReconnAgent::OnLostMsg)},
        {kMsgWaitExpired, ToDispHandler<H>(&CReconnAgent::OnWaitExpiredMsg)},
        {kMsgReconnected, ToDispHandler<H>(&CReconnAgent::OnBackMsg)},
        {kMsgResumed, ToDispHandler<H>(&CReconnAgent::OnResumedMsg)},
        {kMsgResumeDone, ToDispHandler<H>(&CReconnAgent::OnResumeDoneMsg)},
        {kMsgGameOver, ToDispHandler<H>(&CReconnAgent::OnGameOverMsg)},
    };
    *end = table + 6;
    return table;
}

void Inject(int32_t type, const std::string& line = std::string(), bool withLine = false) {
    YDStringList message(type);
    if (withLine)
        message << line;
    GetDispatcher()->Inject(GetLocalSenderNick(), message);
}

void Post(int32_t type) {
    GetDispatcher()->PostGmsg(YDStringList(type), 0);
}

} // namespace

void InjectOpponentLost(const std::string& name, int seconds) {
    Inject(kMsgOpponentLost, GetMessageEscaper().Escape(name) + "*" + std::to_string(seconds), true);
}

void InjectWaitExpired() {
    Inject(kMsgWaitExpired);
}

void InjectGameOver() {
    Inject(kMsgGameOver);
}

void PostReconnected() {
    Post(kMsgReconnected);
    GetDispReconn()->SetWaiting(true);
}

void PostResumed() {
    Post(kMsgResumed);
}

void PostResumeDone() {
    Post(kMsgResumeDone);
}

void OnOpponentRejoined() {
    GetDispReconn()->OnOpponentRejoined();
    PostResumed();
}

CReconnAgent::CReconnAgent(IDispatcher& dispatcher) : m_dispatcher(dispatcher) {
    const SDispRegGmsg* end = nullptr;
    // Table sets end in the loop's first clause, before the first comparison reads it.
    for (const SDispRegGmsg* e = Table(&end); e != end; ++e)
        e->RegisterWith(m_dispatcher, this);
}

CReconnAgent::~CReconnAgent() {
    const SDispRegGmsg* end = nullptr;
    for (const SDispRegGmsg* e = Table(&end); e != end; ++e)
        e->UnregisterWith(m_dispatcher, this);
}

// The cast must name the same signature as H in Table, because a DispHandler does not show which
// one it was made from.
void CReconnAgent::InvokeGmsg(DispHandler handler, const YDStringList& message, int) {
    (this->*DispHandlerAs<void (CReconnAgent::*)(const YDStringList&)>(handler))(message);
}

void CReconnAgent::OnLostMsg(const YDStringList& message) {
    const std::string line = message.IsEmpty() ? std::string() : message.GetLines().front();
    // For bob*30 the name is bob and the seconds 30. Without a star the whole line is the name and
    // the seconds stay 0, as they do when no digits follow the star.
    const size_t star = line.find('*');
    const std::string name = GetMessageEscaper().Unescape(line.substr(0, star));
    int seconds = 0;
    if (star != std::string::npos)
        std::from_chars(line.data() + star + 1, line.data() + line.size(), seconds);
    GetDispReconn()->OnOpponentLost(name, seconds);
}

void CReconnAgent::OnWaitExpiredMsg(const YDStringList&) {
    GetDispReconn()->OnWaitExpired();
}

void CReconnAgent::OnBackMsg(const YDStringList& message) {
    // The observer hears first; the 993 goes out after the resend and makes the other side resend
    // in turn.
    GetDispReconn()->OnOpponentBack();
    GetDispatcher()->ResendAfter(message);
    PostResumed();
}

void CReconnAgent::OnResumedMsg(const YDStringList& message) {
    GetDispatcher()->ResendAfter(message);
    PostResumeDone();
}

void CReconnAgent::OnResumeDoneMsg(const YDStringList&) {}

void CReconnAgent::OnGameOverMsg(const YDStringList&) {
    GetDispReconn()->OnGameOver();
}

} // namespace PT
