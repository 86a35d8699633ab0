/*
 * Parses tab-separated card lines into checked records and prints such records as cache and cost
 * lines. ReadCardSetFile splits a line into fields, lets ParseRow fill a row from them and hands
 * the rows over once the whole input has passed. Both writers go through ById, so their output
 * does not depend on the order in which rows were read.
 */
#include "orbhold/scard/card_set_file.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <string_view>

#include "orbhold/scard/card_lines.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/rarity.h"
#include "platform/core/text_lines.h"
#include "pombrel/pttext/wording.h"

namespace {

constexpr int kCardSetFields = 9;
constexpr int kLastCardIdOfFile = 1096;
constexpr int kLastHelperIdOfFile = 8199;

// The whole field must be a number from lo to hi, both included: 12x fails on its leftover x. A
// number out of range is still stored in value, so use it only after a true result.
bool ReadNumber(const std::string& field, int lo, int hi, int& value) {
    SLineCursor c{field};
    if (!c.ReadInt(value) || !c.Rest().empty())
        return false;
    return value >= lo && value <= hi;
}

// Fills the row from the fields; the text of the first field that is wrong, else empty.
std::string ParseRow(const std::vector<std::string>& f, SCardSetRow& row) {
    // The fields are indexed directly, so f must hold all nine; ReadCardSetFile has counted them.
    CardDefn& defn = row.data.defn;
    if (!ReadNumber(f[0], 1, kLastHelperIdOfFile, defn.id))
        return "id";
    defn.name = f[1];
    if (defn.name.empty())
        return "name";
    if (!ReadNumber(f[2], kSpellTypeSummoning, kSpellTypeHero, defn.spellType))
        return "spell type";
    if (!ReadNumber(f[3], 1, 255, defn.targetType))
        return "target type";
    const int house = ParseHouseName(f[4]);
    if (house == kHouseNone)
        return "house";
    if (!ReadNumber(f[8], 0, kLastHelperIdOfFile, row.data.helperId))
        return "helper id";
    // The id alone decides: 1096 needs a rarity and two amounts, while 1097 must show a dash in
    // all three places and gets just its house.
    row.hasCost = defn.id <= kLastCardIdOfFile;
    if (!row.hasCost) {
        if (f[5] != "-" || f[6] != "-" || f[7] != "-")
            return "helper cost";
        row.data.cost.SetHouse(house);
        return {};
    }
    const int rarity = ParseRarityName(f[5]);
    if (rarity == kRarityNone)
        return "rarity";
    int first = 0;
    int second = 0;
    if (!ReadNumber(f[6], 0, 99, first))
        return "first amount";
    if (!ReadNumber(f[7], 0, 99, second))
        return "second amount";
    row.data.cost.SetForHouse(house, first, second, rarity);
    return {};
}

// The pointers refer into rows, which must outlive the result and not grow meanwhile. Equal ids
// keep their input order.
std::vector<const SCardSetRow*> ById(const std::vector<SCardSetRow>& rows) {
    std::vector<const SCardSetRow*> sorted;
    for (const SCardSetRow& row : rows)
        sorted.push_back(&row);
    std::stable_sort(sorted.begin(), sorted.end(), [](const SCardSetRow* a, const SCardSetRow* b) {
        return a->data.defn.id < b->data.defn.id;
    });
    return sorted;
}

} // namespace

bool ReadCardSetFile(std::istream& in, std::vector<SCardSetRow>& rows, std::string* error) {
    // Rows gather here first, so that a bad line late in the file cannot leave half a file behind.
    std::vector<SCardSetRow> read;
    plat::LineReader lines(in, {.comment = "#"});
    for (std::string line; lines.Next(line);) {
        auto fail = [&](const std::string& what) {
            if (error)
                *error =
                    "line " + std::to_string(lines.LineNumber()) + ": " + what + ": " + QuotedForLog(line);
            return false;
        };
        if (line.size() > kMaxCardLineLength)
            return fail("too long");
        bool open = false;
        std::vector<std::string> fields = SplitText(line, '\t', open);
        if (static_cast<int>(fields.size()) != kCardSetFields)
            return fail("not " + std::to_string(kCardSetFields) + " fields");
        SCardSetRow row;
        if (std::string bad = ParseRow(fields, row); !bad.empty())
            return fail("bad " + bad);
        // Ids are compared within this input only; rows already in the caller's vector are not
        // looked at.
        for (const SCardSetRow& other : read)
            if (other.data.defn.id == row.data.defn.id)
                return fail("id given twice");
        read.push_back(row);
    }
    rows.insert(rows.end(), read.begin(), read.end());
    return true;
}

void WriteCardCacheLines(const std::vector<SCardSetRow>& rows, std::ostream& out) {
    for (const SCardSetRow* row : ById(rows))
        out << CCardManager::FormatCardLine(row->data) << '\n';
}

void WriteSpellCostLines(const std::vector<SCardSetRow>& rows, std::ostream& out) {
    for (const SCardSetRow* row : ById(rows)) {
        if (!row->hasCost)
            continue;
        out << row->data.defn.id;
        // The cost fields bring their own leading colon, so id 84 becomes a line such as
        // 84:1:2:10:0.
        row->data.cost.WriteCostFields(out);
        out << '\n';
    }
}
