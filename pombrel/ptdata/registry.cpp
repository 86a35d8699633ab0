#include "pombrel/ptdata/registry.h"

#include <cstring>
#include <string_view>

#include "platform/core/machine.h"
#include "platform/core/settings.h"
#include "platform/core/version.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/transport_defaults.h"
#include "pombrel/ptlog/logstream.h"

namespace {

plat::SettingsStore* g_store = nullptr;

const std::string kOptionTexts[] = {"", "off", "on", "once"};

std::string ErrorText(long error) {
    if (error == SRegistry::kMoreData)
        return "More data is available.";
    std::string text = plat::SystemErrorText(static_cast<int>(error));
    return text.empty() ? "Error " + std::to_string(error) : text;
}

std::string SectionOf(const std::string& keyPath) {
    return plat::SettingsStore::SectionOfKeyPath(keyPath);
}

} // namespace

plat::SettingsStore& GetRegistryStore() {
    return g_store ? *g_store : plat::SettingsStore::User();
}

void SetRegistryStore(plat::SettingsStore* store) {
    g_store = store;
}

const std::string& GetOptionText(int value) {
    if (value >= -1 && value <= 2)
        return kOptionTexts[value + 1];
    Log(kLogFailure) << "GetOptionText(" << value << "): not an option value" << std::endl;
    return kOptionTexts[0];
}

int GetOptionValue(const std::string& text) {
    for (int i = 0; i < 4; ++i)
        if (text == kOptionTexts[i])
            return i - 1;
    Log(kLogFailure) << "GetOptionValue(\"" << text << "\"): not an option text" << std::endl;
    return -2;
}

// Records the result of every call on the key; an error other than "not found" leaves a log line.
class SRegistry::SKeyExSentry_ {
public:
    explicit SKeyExSentry_(SRegistry& reg) : m_reg(reg) {}
    ~SKeyExSentry_() {
        long e = m_reg.m_lastError;
        if (e != kOk && e != kFileNotFound)
            Log(kLogFailure) << "~SKeyExSentry_(\"" << m_reg.m_keyPath << "\"): " << ErrorText(e)
                             << std::endl;
    }
    void Result(long e) { m_reg.m_lastError = e; }
    // Opens the key (never creates it); false when it does not exist.
    bool Open() {
        bool exists = GetRegistryStore().KeyExists(SectionOf(m_reg.m_keyPath));
        Result(exists ? kOk : kFileNotFound);
        return exists;
    }

private:
    SRegistry& m_reg;
};

std::string SRegistry::ProductKeyPath() {
    std::string company = IsVersionInfoLoaded() ? GetCompanyName() : std::string(plat::kCompanyName);
    std::string product = IsVersionInfoLoaded() ? GetProductName() : std::string(plat::kProductName);
    return "SOFTWARE\\" + company + "\\" + product;
}

SRegistry::SRegistry(const std::string& base, const std::string& section, int mode)
    : m_keyPath(base.empty() ? ProductKeyPath() : base) {
    if (!section.empty())
        m_keyPath += "\\" + section;
    switch (mode) {
    case kNoOpen:
        break;
    case kCreate: {
        bool created = false;
        m_lastError = GetRegistryStore().CreateKey(SectionOf(m_keyPath), &created);
        m_disposition = created ? kCreatedNewKey : kOpenedExistingKey;
        if (m_lastError != kOk)
            Log(kLogFailure) << "SRegistry(\"" << m_keyPath << "\"): " << ErrorText(m_lastError) << std::endl;
        break;
    }
    case kQuery: {
        SKeyExSentry_ key(*this);
        key.Open();
        break;
    }
    default:
        Log(kLogFailure) << "SRegistry(\"" << m_keyPath << "\"): bad open mode " << mode << std::endl;
        break;
    }
}

SRegistry::SRegistry(const std::string& section, const std::string& valueName, const std::string& defaultText)
    : SRegistry(std::string(), section, kCreate) {
    WriteDefaultIfAbsent(valueName, defaultText);
}

SRegistry::~SRegistry() = default;

int32_t SRegistry::Query(const std::string& name, int32_t def) {
    SKeyExSentry_ key(*this);
    if (!key.Open())
        return def;
    plat::SettingValue value;
    int status = GetRegistryStore().QueryValue(SectionOf(m_keyPath), name, value);
    key.Result(status);
    if (status != 0)
        return def;
    if (value.Bytes().size() > 4) {
        key.Result(kMoreData);
        return def;
    }
    if (value.type == plat::SettingType::Dword)
        return static_cast<int32_t>(value.dword);
    Log(kLogFailure) << "SRegistry::Query(" << name << ", REG_DWORD):"
                     << " Unexpected type " << static_cast<uint32_t>(value.type) << ", using default value "
                     << def << "." << std::endl;
    return def;
}

std::string SRegistry::QueryString(const std::string& name, const std::string& def) {
    SKeyExSentry_ key(*this);
    if (!key.Open())
        return def;
    plat::SettingValue value;
    int status = GetRegistryStore().QueryValue(SectionOf(m_keyPath), name, value);
    key.Result(status);
    if (status != 0)
        return def;
    // A number read as text would give its bytes: the caller's default is the sound answer.
    if (value.type != plat::SettingType::String) {
        Log(kLogFailure) << "SRegistry::QueryString(" << name << ", REG_SZ):"
                         << " Unexpected type " << static_cast<uint32_t>(value.type)
                         << ", using default value " << def << "." << std::endl;
        return def;
    }
    // Read as a C string.
    std::string text = value.text;
    if (const size_t nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    return text;
}

bool SRegistry::SetDword(const std::string& name, int32_t value) {
    SKeyExSentry_ key(*this);
    if (!key.Open())
        return false;
    int status = GetRegistryStore().SetValue(SectionOf(m_keyPath), name,
                                             plat::SettingValue::Dword(static_cast<uint32_t>(value)));
    key.Result(status);
    return status == 0;
}

bool SRegistry::SetString(const std::string& name, const std::string& text) {
    SKeyExSentry_ key(*this);
    if (!key.Open())
        return false;
    int status = GetRegistryStore().SetValue(SectionOf(m_keyPath), name, plat::SettingValue::String(text));
    key.Result(status);
    return status == 0;
}

bool SRegistry::WriteDefaultIfAbsent(const std::string& name, const std::string& def) {
    if (def.empty())
        return false;
    if (!QueryString(name, std::string()).empty())
        return false;
    SetString(name, def);
    return true;
}

bool SRegistry::DeleteValue(const std::string& name) {
    SKeyExSentry_ key(*this);
    if (!key.Open())
        return false;
    int status = GetRegistryStore().DeleteValue(SectionOf(m_keyPath), name);
    key.Result(status);
    return status == 0;
}

int ReadEnumOption(const std::string& section, const std::string& name, int def) {
    SRegistry reg(std::string(), section, SRegistry::kCreate);
    return GetOptionValue(reg.QueryString(name, GetOptionText(def)));
}

bool WriteEnumOption(const std::string& section, const std::string& name, int value) {
    SRegistry reg(std::string(), section, SRegistry::kCreate);
    return reg.SetString(name, GetOptionText(value));
}

bool SetOptionFlag(const std::string& section, const std::string& name, bool on) {
    return WriteEnumOption(section, name, on ? 1 : 0);
}

bool IsOptionSet(const std::string& section, const std::string& name, int def) {
    return ReadEnumOption(section, name, def) == 1;
}

int ReadOptionsEnumOption(const std::string& name, int def) {
    return ReadEnumOption("Options", name, def);
}
bool WriteOptionsEnumOption(const std::string& name, int value) {
    return WriteEnumOption("Options", name, value);
}
bool SetOptionsOptionFlag(const std::string& name, bool on) {
    return SetOptionFlag("Options", name, on);
}
bool IsOptionsOptionSet(const std::string& name, int def) {
    return IsOptionSet("Options", name, def);
}

// ---- the table of values ----

namespace {

using T = SRegistryValue::Type;
namespace TD = PT::transport_defaults;

// The distributor's name shown on the login screen.
constexpr const char* kDefaultVendorName = "Orbhold Games";
// Host-name parts of trusted developer machines (';'-separated).
constexpr const char* kDefaultTrustedDomains = "dev.orbhold.test";

const SRegistryValue kValues[] = {
    // Product key root.
    {"", "DevServer+", T::Dword, 0, nullptr}, // + install branch
    {"", "KSPort_c", T::Dword, 0, nullptr},
    {"", "KSPort_w", T::Dword, 0, nullptr},
    {"", "KSPort", T::Dword, 0, nullptr},
    {"", "FontName", T::String, 0, "Arial"},
    {"", "Home", T::String, 0, ""},
    {"", "Chat:", T::Dword, -1, nullptr},
    // UserInput (the password is never stored).
    {"UserInput", "Login", T::String, 0, ""},
    {"UserInput", "Tag", T::String, 0, ""},
    {"UserInput", "LastRealm", T::String, 0, ""},
    // Vendor.
    {"Vendor", "Name", T::String, 0, kDefaultVendorName},
    {"Vendor", "VendorAdTitle", T::String, 0, ""},
    {"Vendor", "VendorAdQuit", T::Dword, 0, nullptr},
    {"Vendor", "DocVersion", T::Dword, 0, nullptr},
    // Options.
    {"Options", "Sound", T::Option, 0, nullptr},
    {"Options", "Animation", T::Option, 0, nullptr},
    {"Options", "Zooms", T::Option, 1, nullptr},
    {"Options", "Fanfare", T::Option, 1, nullptr},
    {"Options", "MessageOfTheDay", T::Option, 2, nullptr},
    // Config.
    {"Config", "TrustedDomains", T::String, 0, kDefaultTrustedDomains},
    {"Config", "StaticCosts", T::Dword, 0, nullptr},
    {"Config", "TerrainSeed", T::Dword, 0, nullptr},
    {"Config", "NoStructures", T::Dword, 0, nullptr},
    {"Config", "NoTerrain", T::Dword, 0, nullptr},
    {"Config", "NoShuffle", T::Dword, 0, nullptr},
    {"Config", "LoadCache", T::Dword, 0, nullptr},
    {"Config", "NoCastCosts", T::Dword, 0, nullptr},
    {"Config", "CardSets", T::String, 0, ""},
    // Transport: what both ends of a chat connection must agree on.
    {"Transport", "ScramblerAlphabet", T::String, 0, TD::kAlphabet},
    {"Transport", "ClientKey", T::String, 0, TD::kClientKey},
    {"Transport", "ServerKey", T::String, 0, TD::kServerKey},
    {"Transport", "SpareKey1", T::String, 0, TD::kSpareKey1},
    {"Transport", "SpareKey2", T::String, 0, TD::kSpareKey2},
    {"Transport", "AllowedBytes", T::String, 0, TD::kAllowedBytes},
    {"Transport", "ParseTestMarker", T::String, 0, TD::kParseTestMarker},
    {"Transport", "ParseTestStart", T::Dword, TD::kParseTestStart, nullptr},
    {"Transport", "OperatorNickPattern", T::String, 0, TD::kOperatorNickPattern},
    {"Transport", "LocalSenderNick", T::String, 0, TD::kLocalSenderNick},
    {"Transport", "Tls", T::Dword, 1, nullptr},
    {"Transport", "TlsCaFile", T::String, 0, ""},
    // Servers: the built-in addresses.
    {"Servers", "ConfigSite", T::String, 0, TD::kConfigSite},
    {"Servers", "WebSite", T::String, 0, TD::kWebSite},
    {"Servers", "LobbyServer", T::String, 0, TD::kLobbyServer},
    {"Servers", "PlaceholderLogin", T::String, 0, TD::kPlaceholderLogin},
    // Debug.
    {"Debug", "LogLevel", T::Dword, 5, nullptr},
    {"Debug", "MemCheckAlways", T::String, 0, ""},
    {"Debug", "ShowProgressUI", T::Option, 0, nullptr},
    {"Debug", "SimulateFirewall", T::Dword, 0, nullptr},
    {"Debug", "LastLog", T::String, 0, ""}, // default: the logs folder
    {"Debug", "TrainerScenario", T::String, 0, "scenario1.map"},
    {"Debug", "TrainerLogViewer", T::String, 0, ""},
    {"Debug", "WagerPrecision", T::Dword, 1, nullptr},
    {"Debug", "ShowHelperIds", T::Dword, 0, nullptr},
    {"Debug", "MoveCostMapper", T::String, 0, ""},
    {"Debug", "TestBoltCount", T::Dword, 0, nullptr},
    {"Debug", "TestChaosCount", T::Dword, 0, nullptr},
    {"Debug", "ConfirmDelay:", T::Dword, 0, nullptr},
    {"Debug", "TerrainSeedNum", T::Dword, 1234567, nullptr},
    {"Debug", "scenarioID", T::Dword, -1, nullptr},
    {"Debug", "GameTurnDelta", T::Dword, 0, nullptr},
    {"Debug", "MaxSymCostCard", T::Dword, 9, nullptr},
    {"Debug", "MaxSymCostTown", T::Dword, 8, nullptr},
    {"Debug", "ShowBillboard", T::String, 0, ""},
    {"Debug", "ChatEolPolicy", T::Dword, 2, nullptr},
    {"Debug", "ChallengeSendDelay", T::Dword, 0, nullptr},
    {"Debug", "FLActivity_sel", T::Dword, 0, nullptr},
    {"Debug", "FLActivity_hil", T::Dword, 1, nullptr},
    {"Debug", "_LogRefCount", T::Option, 0, nullptr},
    {"Debug", "_LogDIB", T::Option, 0, nullptr},
    {"Debug", "_LogChatDisplay", T::Option, 0, nullptr},
    {"Debug", "_LogMinion", T::Option, 0, nullptr},
    {"Debug", "_LogSpell", T::Option, 0, nullptr},
    {"Debug", "_LogFlood", T::Option, 0, nullptr},
    {"Debug", "_LogAssay", T::Option, 0, nullptr},
    {"Debug", "_LogRescribe", T::Option, 0, nullptr},
    {"Debug", "AssertHelperId", T::Option, 0, nullptr},
    {"Debug", "_LogFitText", T::Option, 0, nullptr},
    {"Debug", "_LogPaintFlood", T::Option, 0, nullptr},
};

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

const SRegistryValue* FindRegistryValue(const std::string& section, const std::string& name) {
    for (const SRegistryValue& v : kValues) {
        if (!SameName(section, v.section))
            continue;
        std::string_view entry = v.name;
        if (!entry.empty() && (entry.back() == ':' || entry.back() == '+')) {
            std::string_view prefix = entry.back() == '+' ? entry.substr(0, entry.size() - 1) : entry;
            if (name.size() >= prefix.size() &&
                SameName(std::string_view(name).substr(0, prefix.size()), prefix))
                return &v;
        } else if (SameName(name, entry)) {
            return &v;
        }
    }
    return nullptr;
}

const SRegistryValue* RegistryValuesBegin() {
    return std::begin(kValues);
}
const SRegistryValue* RegistryValuesEnd() {
    return std::end(kValues);
}

int32_t QueryRegistryValue(const std::string& section, const std::string& name) {
    const SRegistryValue* v = FindRegistryValue(section, name);
    if (v && v->type == T::Option)
        return ReadEnumOption(section, name, v->dwordDefault);
    SRegistry reg(std::string(), section, SRegistry::kCreate);
    return reg.Query(name, v ? v->dwordDefault : 0);
}

std::string QueryRegistryString(const std::string& section, const std::string& name) {
    const SRegistryValue* v = FindRegistryValue(section, name);
    SRegistry reg(std::string(), section, SRegistry::kCreate);
    return reg.QueryString(name, v && v->stringDefault ? v->stringDefault : "");
}
