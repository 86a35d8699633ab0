/*
 * Brings the card table up from the saved card data or from the spell objects themselves, and can
 * compare the two. The CardData setting is turned into bits, and ActOnCardDataBits chooses the
 * path from them. Copying asks the factory for each id in three ranges and writes the spell's
 * identity into its row; comparing goes the other way, from each row to a fresh spell, and counts
 * the differences.
 */
#include "kestrane/kscard/card_spell_data.h"

#include <map>

#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/spell_types.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptlog/logstream.h"

namespace {

const std::map<std::string, SConfigSwitch>& CardDataWords() {
    static const std::map<std::string, SConfigSwitch> words = {
        {"", {"", "", kCardDataLoad}},         {"copy", {"copy", "", kCardDataCopy}},
        {"make", {"make", "", kCardDataMake}}, {"load", {"load", "", kCardDataLoad}},
        {"diff", {"diff", "", kCardDataDiff}},
    };
    return words;
}

// The helper ids the factory is asked for besides the cards.
constexpr int kFirstHelperId = 4096;
constexpr int kLastHelperId = 4379;
constexpr int kFirstScenarioHelperId = 8192;
constexpr int kLastScenarioHelperId = 8199;

// 0 means that the spell has no separate equivalent. Persistent id 7 with id 9 gives 7; 9 with 9
// gives 0.
int EquivalentIdOf(const CSpell* spell) {
    return spell->GetPersistentId() != spell->GetId() ? spell->GetPersistentId() : 0;
}

// One field check: 1 and a log line when the row and the spell differ.
template <class T, class Show>
int CheckField(const char* what, const CCardData& row, const T& read, const T& actual, Show show) {
    if (read == actual)
        return 0;
    Log(kLogSystem) << "Discrepancy (" << what << ") for " << row.defn.name << " (" << row.defn.id
                    << "): read " << show(read) << ", actual " << show(actual) << std::endl;
    return 1;
}

} // namespace

uint32_t ParseCardDataSwitch(bool present, const std::string& text) {
    // A missing setting and an empty one both mean a plain load.
    if (!present || text.empty())
        return kCardDataLoad;
    return ParseSwitchNames(CardDataWords(), ";", &text);
}

uint32_t ApplyCardDataSwitch(CCardManager& cards) {
    const auto [present, text] = ReadConfigText("CardData");
    const uint32_t bits = ParseCardDataSwitch(present, text);
    ActOnCardDataBits(cards, bits);
    return bits;
}

void ActOnCardDataBits(CCardManager& cards, uint32_t bits) {
    // Copy wins when the load bit is set too. The make bit is read only under copy and the diff
    // bit only under load, so either one alone does nothing.
    if (bits & kCardDataCopy) {
        CopyFromSpells(cards);
        if (bits & kCardDataMake)
            cards.SaveCardData();
    } else if (bits & kCardDataLoad) {
        cards.LoadCardData();
        if (bits & kCardDataDiff)
            DiffWithSpells(cards);
    }
}

void InstallCardDataStep(CCardManager& cards) {
    // The setting is read when the manager runs the step, not when the step is installed.
    cards.SetCardDataStep([](CCardManager& manager) { ApplyCardDataSwitch(manager); });
}

int CopyFromSpells(CCardManager& cards) {
    int copied = 0;
    auto copy = [&](CSpell* made) {
        // Holds the new spell for this one call. Ids for which the factory makes nothing are
        // skipped and not counted.
        TCountedRef<CSpell> spell(made);
        if (!spell)
            return;
        CopyFromSpell(cards, spell.Get());
        ++copied;
    };
    for (int id = 0; id <= kLastCardId; ++id)
        copy(CreateSpellById(id, nullptr));
    // Both ends are included: 4096 to 4379 is 284 ids, and the scenario range below adds 8.
    for (int id = kFirstHelperId; id <= kLastHelperId; ++id)
        copy(CreateHelperById(id, nullptr));
    for (int id = kFirstScenarioHelperId; id <= kLastScenarioHelperId; ++id)
        copy(CreateHelperById(id, nullptr));
    return copied;
}

void CopyFromSpell(CCardManager& cards, CSpell* spell) {
    if (!spell)
        return;
    // The row is found by the spell's own id, not by the id the factory was asked for. An existing
    // row is overwritten in the fields set here.
    CCardData& row = cards.GetOrAddCardData(spell->GetSpellId());
    row.nameId = spell->GetNameId();
    row.helperId = spell->GetHelperId();
    SetIdentityFromSpell(row.defn, spell);
}

// These six fields are the ones CheckAgainstSpell compares. A field added here needs a check
// there, or the diff will not notice it.
void SetIdentityFromSpell(CardDefn& defn, CSpell* spell) {
    defn.id = spell->GetSpellId();
    defn.equivalentId = EquivalentIdOf(spell);
    defn.spellType = spell->GetSpellType();
    defn.targetType = spell->GetTargetType();
    defn.name = spell->GetName();
    defn.artFile = spell->GetArtFileName();
}

int CheckAgainstSpell(const CCardData& row) {
    const CardDefn& defn = row.defn;
    TCountedRef<CSpell> spell(CreateSpellOrHelper(defn.id, nullptr));
    // A row without a spell counts as one difference, and its fields are not compared.
    if (!spell) {
        Log(kLogSystem) << "Discrepancy (object) for " << defn.name << " (" << defn.id << "): no such spell!"
                        << std::endl;
        return 1;
    }
    auto same = [](const auto& value) { return value; };
    int found = CheckField("id", row, defn.id, spell->GetSpellId(), same);
    found += CheckField("equiv", row, defn.equivalentId, EquivalentIdOf(spell.Get()), same);
    // CheckField takes both values as one type, so the stored type is cast to int; the lambda then
    // logs its name instead of the number.
    found += CheckField("spell type", row, static_cast<int>(defn.spellType), spell->GetSpellType(),
                        [](int type) { return GetSpellTypeName(type); });
    found += CheckField("target type", row, static_cast<int>(defn.targetType), spell->GetTargetType(),
                        [](int type) { return GetTargetTypeName(type); });
    // Checked apart from CheckField because the log line already carries the row's name; only the
    // actual one is added.
    if (const std::string actual = spell->GetName(); defn.name != actual) {
        Log(kLogSystem) << "Discrepancy (spell name) for " << defn.name << " (" << defn.id << "): actual "
                        << actual << std::endl;
        ++found;
    }
    found += CheckField("art file", row, defn.artFile, spell->GetArtFileName(), same);
    return found;
}

int DiffWithSpells(CCardManager& cards) {
    int total = 0;
    for (const auto& [id, row] : cards.GetCardTable())
        if (id != 0)
            total += CheckAgainstSpell(row);
    // Rows are only logged one by one, and a single box gives the sum. One row with a wrong name
    // and art file plus one row without a spell gives 3.
    if (total > 0)
        MakeSquawkSentry(kLogSystem, plat::MB_OK) << MsgText("CardDataDiscrepancy") << ' ' << total << '.';
    return total;
}
