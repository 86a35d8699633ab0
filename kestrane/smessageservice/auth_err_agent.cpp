/*
 * Turns one game message into a box and the end of the program. The constructor registers with the
 * dispatcher, whose call comes back through InvokeGmsg to OnRuleViolation. The destructor
 * withdraws the same static entry, so the dispatcher must outlive the agent.
 */
#include "kestrane/smessageservice/auth_err_agent.h"

#include <cctype>

#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/escaper.h"
#include "pombrel/pttext/stringlist.h"
#include "pombrel/ptutilities/os_utilities.h"
#include "pombrel/ptwire/game_messages.h"

namespace {

const std::string& NounAuthErrAgent() {
    static const std::string name = "auth err agent";
    return name;
}

using AuthErrHandler = void (CAuthErrAgent::*)(const YDStringList&, int);

const PT::SDispRegGmsg& Entry() {
    static const PT::SDispRegGmsg entry(kMsgRuleViolation,
                                        PT::ToDispHandler<AuthErrHandler>(&CAuthErrAgent::OnRuleViolation));
    return entry;
}

} // namespace

std::string RuleViolationText(const std::string& login, const std::string& card) {
    const char first =
        card.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(card[0])));
    // The article goes by the first letter alone, in either case: "ogre" gives "an ogre", "Troll"
    // gives "a Troll". An empty name also gives "a".
    const bool vowel = first == 'A' || first == 'E' || first == 'I' || first == 'O' || first == 'U';
    return "Cheating Violation: " + login + " has played " + (vowel ? "an" : "a") + " unowned " + card +
           "! This game will now exit.";
}

CAuthErrAgent::CAuthErrAgent(IAuthErrAgent* owner) : PT::CLogNoun(NounAuthErrAgent()), m_owner(owner) {
    Entry().RegisterWith(*PT::GetDispatcher(), this);
}

CAuthErrAgent::~CAuthErrAgent() {
    Entry().UnregisterWith(*PT::GetDispatcher(), this);
}

void CAuthErrAgent::InvokeGmsg(PT::DispHandler handler, const YDStringList& message, int side) {
    (this->*PT::DispHandlerAs<AuthErrHandler>(handler))(message, side);
}

void CAuthErrAgent::OnRuleViolation(const YDStringList& message, int) {
    // The line holds a flag, one separator and the escaped card name: "1 Imp" means the local
    // player and "Imp". Another flag or an empty line means the other player, and up to two
    // characters leave the card name empty.
    const std::string line = message.IsEmpty() ? std::string() : message.GetLines().front();
    const bool local = !line.empty() && line[0] == '1';
    const std::string card = line.size() > 2 ? GetMessageEscaper().Unescape(line.substr(2)) : std::string();
    const std::string text = RuleViolationText(m_owner->PlayerLogin(local), card);
    PT::Log(kLogAlways) << text << std::endl;
    plat::ThePresenter().AppBox(text, plat::MB_OK);
    CloseMainWindow();
}
