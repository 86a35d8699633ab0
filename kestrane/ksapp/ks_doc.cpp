#include "kestrane/ksapp/ks_doc.h"

#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/pttext/escaper.h"

bool IsPrivilegedFlags(int flags) {
    return (flags & 10) != 0;
}

std::string CKestraneDoc::GetTagPrefix() {
    return "[" + GetPrivateBuild() + "] ";
}

void CKestraneDoc::LoadUserInput(bool save) {
    if (!save && m_userInputLoaded)
        return;
    SRegistry reg(std::string(), "UserInput", SRegistry::kCreate);
    if (save) {
        reg.SetString("Login", PT::GetLoginName());
        reg.SetString("Tag", m_tag);
        reg.SetString("LastRealm", m_lastRealm);
        return;
    }
    PT::SetLoginName(reg.QueryString("Login", std::string()));
    m_tag = reg.QueryString("Tag", std::string());
    m_lastRealm = reg.QueryString("LastRealm", std::string());
    m_userInputLoaded = true;
}

std::string CKestraneDoc::GetLogin() {
    LoadUserInput(false);
    return PT::GetLoginName();
}

const std::string& CKestraneDoc::GetTag() {
    LoadUserInput(false);
    return m_tag;
}

void CKestraneDoc::SetTag(const std::string& text) {
    LoadUserInput(false);
    // Stored as typed: escaping it here would escape it again each time the login screen shows it and the
    // player continues.
    const std::string prefix = GetTagPrefix();
    m_tag = text.rfind(prefix, 0) == 0 ? text : prefix + text;
    LoadUserInput(true);
}

std::string CKestraneDoc::GetIrcTag() {
    return GetChatEscaper().EscapeString(GetTag());
}

const std::string& CKestraneDoc::GetLastRealm() {
    LoadUserInput(false);
    return m_lastRealm;
}

void CKestraneDoc::SetLastRealm(const std::string& name) {
    LoadUserInput(false);
    m_lastRealm = name;
    LoadUserInput(true);
}

void CKestraneDoc::SetCredentials(const std::string& login, const std::string& password,
                                  const std::string& tag) {
    LoadUserInput(false);
    PT::SetLoginName(login);
    m_password = password;
    SetTag(tag);
}
