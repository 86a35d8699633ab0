/*
 * Translates between mana bits, names, keywords, letters and opposites by way of a common position
 * 0 to 7. The tables are parallel, so an entry must stand at the same position in each of them.
 * Lookups that start from a mana value go through ManaTypeToIndex, which reports a bad value and
 * falls back to position 0; text and letter lookups fall back to no mana silently.
 */
#include "orbhold/selements/mana.h"

#include <string>
#include <vector>

#include "orbhold/selements/internal_error.h"
#include "orbhold/selements/vocab_tables.h"

namespace {

const std::vector<ManaType>& ManaBits() {
    static const std::vector<ManaType> table = {0, 1, 2, 4, 8, 16, 32, 63};
    return table;
}
const std::vector<std::string>& ManaNames() {
    static const std::vector<std::string> table = {"No_mana", "Order", "Strife", "Clarity",
                                                   "Mystery", "Will",  "World",  "Any_mana"};
    return table;
}
const std::vector<std::string>& ManaKeywords() {
    static const std::vector<std::string> table = {"no_mana", "order", "strife", "clarity",
                                                   "mystery", "will",  "world",  "any_mana"};
    return table;
}
const std::string& ManaLetters() {
    static const std::string table = "noscmida";
    return table;
}
const std::vector<ManaType>& OpposingMana() {
    static const std::vector<ManaType> table = {63, 2, 1, 8, 4, 32, 16, 0};
    return table;
}

} // namespace

ManaType ManaTypeToBit(int position) {
    return vocab::At(ManaBits(), position);
}

int ManaTypeToIndex(ManaType mana) {
    // 63 has six bits set, so it is answered before the single-bit lookup.
    if (mana == kAnyMana)
        return 7;
    int p = vocab::FlagToIndex(static_cast<unsigned>(mana));
    // Reading the table back confirms the position: 3 has two bits and equals no entry, so it is
    // reported and becomes 0.
    if (p < 7 && ManaBits()[static_cast<size_t>(p)] == mana)
        return p;
    ReportInternalError("enummana", "bad mana type " + std::to_string(mana));
    return 0;
}

const std::string& GetManaName(ManaType mana) {
    return vocab::At(ManaNames(), ManaTypeToIndex(mana));
}

ManaType ParseManaName(std::string_view text) {
    int pos = vocab::FindExact(ManaNames(), text);
    return pos < 0 ? kNoMana : ManaTypeToBit(pos);
}

const std::string& GetManaKeywordByIndex(int position) {
    return vocab::At(ManaKeywords(), position);
}

int FindManaKeyword(std::string_view text) {
    int pos = vocab::FindExact(ManaKeywords(), text);
    // 0 is also the position of "no_mana", so the result does not tell that word from an unknown
    // one.
    return pos < 0 ? 0 : pos;
}

char GetManaLetter(ManaType mana) {
    return vocab::At(ManaLetters(), ManaTypeToIndex(mana));
}

ManaType ParseManaLetter(int letter) {
    int pos = vocab::FindLetter(ManaLetters(), letter);
    return pos < 0 ? kNoMana : ManaTypeToBit(pos);
}

ManaType GetOpposingMana(ManaType mana) {
    return vocab::At(OpposingMana(), ManaTypeToIndex(mana));
}

ManaType NextManaKind(int& kind) {
    kind <<= 1;
    return kind;
}

EnumIndex& operator++(EnumIndex& index) {
    // An enum has no built-in ++, so the step goes through int.
    index = static_cast<EnumIndex>(static_cast<int>(index) + 1);
    return index;
}
