#include "pombrel/ptelements/lobby_enums.h"

#include <stdexcept>
#include <vector>

namespace PT {

namespace {

const char kGameKindCodes[] = "UNCBT";

const std::string& At(const std::vector<std::string>& table, long long value, int offset) {
    const long long index = value + offset;
    if (index < 0 || index >= static_cast<long long>(table.size()))
        throw std::out_of_range("invalid vector<T> subscript");
    return table[static_cast<size_t>(index)];
}

int NameIndex(const std::vector<std::string>& table, const std::string& name, int offset, int notFound) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == name)
            return static_cast<int>(i) + offset;
    return notFound;
}

const std::vector<std::string>& GameKindNames() {
    static const std::vector<std::string> t{"(none)", "Unranked game", "Ranked game", "Any game", "Trading"};
    return t;
}
const std::vector<std::string>& GameKindShortNames() {
    static const std::vector<std::string> t{"(none)", "Unranked", "Ranked", "Any", "Trade"};
    return t;
}
const std::vector<std::string>& MapKindNames() {
    static const std::vector<std::string> t{"noMap",    "Veldt",    "Volgaria", "Frost",
                                            "Badlands", "Pacifica", "Arboria",  "Random"};
    return t;
}
const std::vector<std::string>& StateKindNames() {
    static const std::vector<std::string> t{"join", "welcome", "change"};
    return t;
}

} // namespace

const std::string& GameKindName(int kind) {
    return At(GameKindNames(), kind, 0);
}

const std::string& GameKindShortName(int kind) {
    return At(GameKindShortNames(), kind, 0);
}

const std::string& GameKindText(int kind, int effectiveKind) {
    static const std::string unranked = "Games with unranked players are unranked.";
    return effectiveKind == kGameUnranked ? unranked : GameKindName(kind);
}

char GameKindCode(int kind) {
    if (kind < 0 || kind > 4)
        throw std::out_of_range("invalid string position");
    return kGameKindCodes[kind];
}

int GameKindFromCode(char letter) {
    for (int i = 0; i < 5; ++i)
        if (kGameKindCodes[i] == letter)
            return i;
    return kGameUnranked;
}

int ConcreteGameKind(int kind) {
    return kind == kGameAny ? kGameUnranked : kind;
}

const std::string& MapKindName(int mapKind) {
    return At(MapKindNames(), mapKind, 1);
}

int MapKindFromName(const std::string& name) {
    return NameIndex(MapKindNames(), name, -1, -1);
}

const std::string& StateKindName(int kind) {
    return At(StateKindNames(), kind, 0);
}

int StateKindFromName(const std::string& name) {
    return NameIndex(StateKindNames(), name, 0, -1);
}

} // namespace PT
