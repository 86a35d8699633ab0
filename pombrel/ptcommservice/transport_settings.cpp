#include "pombrel/ptcommservice/transport_settings.h"

#include <memory>

#include "pombrel/ptdata/registry.h"
#include "pombrel/ptdata/transport_defaults.h"
#include "pombrel/ptlog/logstream.h"

namespace PT {

namespace {

namespace TD = transport_defaults;
const char* const kSection = "Transport";

struct State {
    STransportSettings settings;
    std::string spareKeys[2]; // as the start-up left them
    CScramblerRandom random;
};

std::unique_ptr<State>& StateSlot() {
    static std::unique_ptr<State> state;
    return state;
}

void Refuse(const char* name, const std::string& why) {
    Log(kLogFailure) << "Transport setting " << name << " not used (" << why << "); the default stands"
                     << std::endl;
}

std::string ReadKey(const SScramblerTables& tables, const char* name, const char* def) {
    std::string key = QueryRegistryString(kSection, name);
    if (tables.IsUsableKey(key))
        return key;
    Refuse(name, "a key needs at least 90 alphabet characters");
    return def;
}

void Load(STransportSettings& s) {
    std::string why;
    if (!s.tables.SetAlphabet(QueryRegistryString(kSection, "ScramblerAlphabet"), &why)) {
        Refuse("ScramblerAlphabet", why);
        s.tables.SetAlphabet(TD::kAlphabet);
    }
    if (!s.tables.SetAllowedBytes(QueryRegistryString(kSection, "AllowedBytes"), &why)) {
        Refuse("AllowedBytes", why);
        s.tables.SetAllowedBytes(TD::kAllowedBytes);
    }
    s.clientKey = ReadKey(s.tables, "ClientKey", TD::kClientKey);
    s.serverKey = ReadKey(s.tables, "ServerKey", TD::kServerKey);
    s.spareKeys[0] = ReadKey(s.tables, "SpareKey1", TD::kSpareKey1);
    s.spareKeys[1] = ReadKey(s.tables, "SpareKey2", TD::kSpareKey2);

    const std::string marker = QueryRegistryString(kSection, "ParseTestMarker");
    if (marker.size() == 1 && marker[0] != ' ' && s.tables.Position(marker[0]) >= 0) {
        s.parseTestMarker = marker[0];
    } else {
        Refuse("ParseTestMarker", "one alphabet character other than the blank");
        s.parseTestMarker = TD::kParseTestMarker[0];
    }
    const int32_t start = QueryRegistryValue(kSection, "ParseTestStart");
    if (start >= 0 && start < SScramblerTables::kKeyReach) {
        s.parseTestStart = start;
    } else {
        Refuse("ParseTestStart", "a position below 90");
        s.parseTestStart = TD::kParseTestStart;
    }

    s.operatorNickPattern = QueryRegistryString(kSection, "OperatorNickPattern");
    const size_t star = s.operatorNickPattern.rfind('*');
    if (star == std::string::npos || star == 0) {
        Refuse("OperatorNickPattern", "letters followed by '*'");
        s.operatorNickPattern = TD::kOperatorNickPattern;
    }
    s.localSenderNick = QueryRegistryString(kSection, "LocalSenderNick");
    const size_t prefix = s.operatorNickPattern.rfind('*');
    if (s.localSenderNick.compare(0, prefix, s.operatorNickPattern, 0, prefix) != 0) {
        Refuse("LocalSenderNick", "it must match the operator nick pattern");
        s.localSenderNick = s.operatorNickPattern.substr(0, prefix);
    }
}

State& TheState() {
    std::unique_ptr<State>& slot = StateSlot();
    if (!slot) {
        slot = std::make_unique<State>();
        Load(slot->settings);
        slot->spareKeys[0] = slot->settings.spareKeys[0];
        slot->spareKeys[1] = slot->settings.spareKeys[1];
    }
    return *slot;
}

bool Run(std::string& text, std::string_view key, bool encipher) {
    const SScramblerTables& tables = GetScramblerTables();
    if (encipher ? ScrambleText(text, key, tables) : UnscrambleText(text, key, tables))
        return true;
    Log(kLogFailure) << "Scrambler: a key text of " << key.size() << " characters was refused (it needs "
                     << SScramblerTables::kKeyReach << ")" << std::endl;
    return false;
}

} // namespace

const STransportSettings& GetTransportSettings() {
    return TheState().settings;
}

void ReloadTransportSettings() {
    StateSlot().reset();
}

const SScramblerTables& GetScramblerTables() {
    return TheState().settings.tables;
}

const std::string& GetScramblerKey(EnumScramblerKey which) {
    const STransportSettings& s = GetTransportSettings();
    return which == EnumScramblerKey::Client ? s.clientKey : s.serverKey;
}

CScramblerRandom& GetScramblerRandom() {
    return TheState().random;
}

void SeedScramblerRandom(uint32_t seed) {
    TheState().random = CScramblerRandom(seed);
}

bool ScrambleCString(std::string& text, EnumScramblerKey which) {
    return Run(text, GetScramblerKey(which), true);
}
bool ScrambleCString(std::string& text, std::string_view keyText) {
    return Run(text, keyText, true);
}
bool UnscrambleCString(std::string& text, EnumScramblerKey which) {
    return Run(text, GetScramblerKey(which), false);
}
bool UnscrambleCString(std::string& text, std::string_view keyText) {
    return Run(text, keyText, false);
}

bool ConfoundCString(std::string& text) {
    if (ConfoundText(text, GetScramblerRandom(), GetScramblerTables()))
        return true;
    Log(kLogFailure) << "Confounder: a text of " << text.size()
                     << " characters is outside its limits (at most " << SScramblerTables::kMaxConfoundLength
                     << ", codes 32-126)" << std::endl;
    return false;
}

void UnconfoundCString(std::string& text) {
    UnconfoundText(text);
}

char RandomAlphabetChar() {
    return RandomAlphabetText(1, GetScramblerRandom(), GetScramblerTables())[0];
}

void FillRandomAlphabet(char* buffer, int n) {
    const std::string text = RandomAlphabetText(n, GetScramblerRandom(), GetScramblerTables());
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
}

void MakeRandomKey(std::string& text) {
    text = RandomAlphabetText(kRandomKeyLength, GetScramblerRandom(), GetScramblerTables());
}

bool IsRandomKeyLength(const std::string& text) {
    return text.size() == static_cast<size_t>(kRandomKeyLength);
}

const std::string& GetSpareScramblerKey(int index) {
    return TheState().spareKeys[index & 1];
}

void SetSpareScramblerKey(int index, const std::string& text) {
    TheState().spareKeys[index & 1] = text;
}

bool ScramblerKeysAreBuiltIn() {
    const State& s = TheState();
    return s.spareKeys[0] == s.settings.spareKeys[0] && s.spareKeys[1] == s.settings.spareKeys[1];
}

} // namespace PT
