#include "pombrel/ptdata/config_switches.h"

#include "platform/core/machine.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/registry.h"

namespace {

PT::INinjaManager* g_current = nullptr;

} // namespace

const std::string& GetConfigSection() {
    static const std::string section = "Config";
    return section;
}

std::vector<std::string> GetTrustedDomains() {
    std::string text = QueryRegistryString(GetConfigSection(), "TrustedDomains");
    std::vector<std::string> domains;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find(';', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string part = text.substr(pos, end - pos);
        size_t a = part.find_first_not_of(" \t");
        size_t b = part.find_last_not_of(" \t");
        if (a != std::string::npos)
            domains.push_back(part.substr(a, b - a + 1));
        pos = end + 1;
    }
    return domains;
}

bool IsTrustedHost(const std::string& hostName, const std::vector<std::string>& domains) {
    for (const std::string& domain : domains)
        if (!domain.empty() && hostName.find(domain) != std::string::npos)
            return true;
    return false;
}

bool IsTrustedMachine() {
    return IsTrustedHost(plat::HostName(), GetTrustedDomains());
}

std::pair<bool, bool> ReadConfigSwitch(const std::string& name) {
    SRegistry reg(std::string(), GetConfigSection(), SRegistry::kCreate);
    if (reg.Query(name, 0) == 0)
        return {false, false};
    return {true, IsTrustedMachine()};
}

std::pair<bool, std::string> ReadConfigText(const std::string& name) {
    if (GetInstallBranch().empty())
        return {false, std::string()};
    SRegistry reg(std::string(), GetConfigSection(), SRegistry::kCreate);
    return {true, reg.QueryString(name, std::string())};
}

uint32_t ConfigTextContains(const std::string& name, const std::string& part, uint32_t bits) {
    auto [present, text] = ReadConfigText(name);
    return present && text.find(part) != std::string::npos ? bits : 0;
}

uint32_t ParseSwitchNames(const std::map<std::string, SConfigSwitch>& switches, const std::string& delimiters,
                          const std::string* text) {
    if (!text) {
        auto it = switches.find(std::string());
        return it == switches.end() ? 0 : it->second.bits;
    }
    uint32_t bits = 0;
    size_t pos = 0;
    while (pos <= text->size()) {
        size_t end = text->find_first_of(delimiters, pos);
        if (end == std::string::npos)
            end = text->size();
        auto it = switches.find(text->substr(pos, end - pos));
        if (it != switches.end() && end > pos)
            bits |= it->second.bits;
        pos = end + 1;
    }
    return bits;
}

void DescribePowers(std::vector<std::string>& lines, const std::pair<std::string, uint32_t>& owner,
                    const SConfigSwitch* first, const SConfigSwitch* last) {
    if (owner.second == 0 || first == last)
        return;
    if (!owner.first.empty())
        lines.push_back(owner.first + "'s powers:");
    for (const SConfigSwitch* s = first; s != last; ++s)
        if (s->bits & owner.second)
            lines.push_back("  Config/" + s->name + " = " + s->valueText);
}

SLocalManager_& GetLocalNinjaManager() {
    static SLocalManager_ local;
    return local;
}

PT::INinjaManager* GetNinjaManager() {
    return g_current ? g_current : &GetLocalNinjaManager();
}

void SetNinjaManager(PT::INinjaManager* manager) {
    g_current = manager;
}
