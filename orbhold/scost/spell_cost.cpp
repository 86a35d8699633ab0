/*
 * Works on six 32-bit amounts kept in mana-bit order and converts them to and from the text form,
 * the cost line and the archive layouts. Access by mana bit goes through Slot, which reports an
 * unusable bit, while whole-cost operations walk m_costs directly. GetCost reads a negative amount
 * as 0, but GetRawCost and GetTotal keep the sign, so the choice of reader changes results. Add
 * and Subtract check afterwards that a housed cost holds only its house's two kinds; the setters
 * and the other bulk operations skip that check.
 */
#include "orbhold/scost/spell_cost.h"

#include <cctype>
#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>

#include "orbhold/selements/houses.h"
#include "orbhold/selements/internal_error.h"
#include "orbhold/selements/rarity.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// Entry i is the bit whose amount sits in m_costs[i], the inverse of BitToSlot. The order also
// fixes the letters of the text form, the positions of GetCostAt and the schema 20 layout, so
// changing it changes those formats.
constexpr ManaType kManaBits[6] = {kManaOrder,   kManaStrife, kManaClarity,
                                   kManaMystery, kManaWill,   kManaWorld};

// Amounts are plain ints that both clients change identically; sums wrap as 32-bit arithmetic does
// instead of overflowing.
int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int WrapSub(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int WrapMul(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Only a single mana bit has a slot. Zero, combinations such as 3 and the house selectors 64 and
// 128 give -1, which the Slot methods report.
int BitToSlot(ManaType bit) {
    switch (bit) {
    case kManaOrder:
        return 0;
    case kManaStrife:
        return 1;
    case kManaClarity:
        return 2;
    case kManaMystery:
        return 3;
    case kManaWill:
        return 4;
    case kManaWorld:
        return 5;
    default:
        return -1;
    }
}

// The mana pair of a house; a house outside 0..12 is reported and has no mana.
ManaPair HousePair(int house) {
    if (house < 0 || house >= kHouseCount) {
        ReportInternalError("spellcost", "bad house " + std::to_string(house));
        return {kNoMana, kNoMana};
    }
    return GetHouseManaPair(house);
}

// Skips blanks; false at the end of the input.
bool SkipBlanks(std::istream& in) {
    for (;;) {
        int c = in.peek();
        if (c == std::char_traits<char>::eof())
            return false;
        // The non-blank character is only peeked at, so the caller still gets to read it.
        if (!std::isspace(static_cast<unsigned char>(c)))
            return true;
        in.get();
    }
}

// A decimal int after optional blanks and one optional sign; false (nothing valid) when there are no
// digits or the value does not fit an int.
bool ReadDecimal(std::istream& in, int& value) {
    // On failure value keeps its old content, but characters already read are gone from the
    // stream. On success the first character after the digits stays unread, ready to be the next
    // separator or letter.
    if (!SkipBlanks(in))
        return false;
    bool negative = false;
    int c = in.peek();
    if (c == '-' || c == '+') {
        negative = c == '-';
        in.get();
    }
    long long v = 0;
    int digits = 0;
    for (;;) {
        c = in.peek();
        if (c == std::char_traits<char>::eof() || !std::isdigit(static_cast<unsigned char>(c)))
            break;
        in.get();
        v = v * 10 + (c - '0');
        ++digits;
        // One past the int maximum is let through because "-2147483648" is valid; the final range
        // test refuses the same digits without the minus. Stopping here also keeps a long run of
        // digits from overflowing v.
        if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (digits == 0)
        return false;
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return false;
    value = static_cast<int>(v);
    return true;
}

// One cost-line value: the next non-blank character is its separator, then a decimal int.
bool ReadSeparatedValue(std::istream& in, int& value) {
    if (!SkipBlanks(in))
        return false;
    // Whatever character stands here is taken as the separator, so ":12" gives 12 while a bare
    // "12" gives 2.
    in.get();
    return ReadDecimal(in, value);
}

// Gives the non-const Slot something to refer to when the bit is bad, so a write through that
// reference leaves the six amounts alone.
int g_scratch = 0;

} // namespace

CSpellCost::CSpellCost() = default;

CSpellCost::CSpellCost(const CSpellCost& other) : plat::Serializable(other) {
    *this = other;
}

CSpellCost& CSpellCost::operator=(const CSpellCost& other) {
    m_house = other.m_house;
    m_rarity = other.m_rarity;
    for (int i = 0; i < 6; ++i)
        m_costs[i] = other.m_costs[i];
    return *this;
}

CSpellCost::~CSpellCost() = default;

int& CSpellCost::Slot(ManaType manaBit) {
    int slot = BitToSlot(manaBit);
    if (slot < 0) {
        ReportInternalError("spellcost", "bad mana bit " + std::to_string(manaBit));
        // Zeroed on each bad access so that an earlier stray write is not read back.
        g_scratch = 0;
        return g_scratch;
    }
    return m_costs[slot];
}

int CSpellCost::Slot(ManaType manaBit) const {
    int slot = BitToSlot(manaBit);
    if (slot < 0) {
        ReportInternalError("spellcost", "bad mana bit " + std::to_string(manaBit));
        return 0;
    }
    return m_costs[slot];
}

void CSpellCost::CheckHouseInvariant() const {
    // A cost without a house may hold any mix of mana, so there is nothing to check.
    if (m_house == 0)
        return;
    // GetCost clamps and GetTotal does not, so a negative amount of the house's own kind differs
    // too: -1 and 0 compare as 0 against -1.
    if (WrapAdd(GetCost(kHouseFirstMana), GetCost(kHouseSecondMana)) != GetTotal())
        ReportInternalError("spellcost", "mana outside the house's two kinds");
}

void CSpellCost::Serialize(plat::Archive& ar) {
    int32_t schema = plat::KeepObjectSchema(ar);
    static constexpr ManaType kSchema1Order[6] = {kManaClarity, kManaOrder,  kManaWorld,
                                                  kManaWill,    kManaStrife, kManaMystery};
    // The schema picks only the order of the six amounts; the house follows them in both layouts.
    // Under another schema nothing is read or written and the cost stays unchanged.
    const ManaType* order = nullptr;
    if (schema == 1)
        order = kSchema1Order;
    else if (schema == 20)
        order = kManaBits;
    else
        return;
    if (ar.IsStoring()) {
        for (int i = 0; i < 6; ++i)
            ar.WriteInt32(m_costs[BitToSlot(order[i])]);
        ar.WriteInt32(m_house);
        return;
    }
    // Everything is read into locals and the house is checked before a member changes, so a load
    // that throws leaves the old cost intact.
    int32_t amounts[6];
    for (int i = 0; i < 6; ++i)
        amounts[i] = ar.ReadInt32();
    int32_t house = ar.ReadInt32();
    if (house < 0 || house >= kHouseCount)
        throw plat::ArchiveBadDataError("CSpellCost: bad house " + std::to_string(house));
    for (int i = 0; i < 6; ++i)
        m_costs[BitToSlot(order[i])] = amounts[i];
    m_house = house;
    // The rarity is not part of either layout, so a loaded cost cannot keep the one it had before.
    m_rarity = -1;
}

void CSpellCost::Clear() {
    m_house = 0;
    m_rarity = -1;
    for (int& c : m_costs)
        c = 0;
}

void CSpellCost::SetForHouse(int house, int firstAmount, int secondAmount, int rarity) {
    // AddCost adds to what is there, so the old amounts have to go first.
    Clear();
    m_house = house;
    if (rarity != -1)
        m_rarity = rarity;
    ManaPair pair = HousePair(house);
    AddCost(pair.first, firstAmount);
    AddCost(pair.second, secondAmount);
}

void CSpellCost::Add(const CSpellCost& other) {
    // Works on raw amounts in all six slots. The check comes after the sums and only reports; it
    // does not undo them.
    for (int i = 0; i < 6; ++i)
        m_costs[i] = WrapAdd(m_costs[i], other.m_costs[i]);
    CheckHouseInvariant();
}

void CSpellCost::Subtract(const CSpellCost& other) {
    // Amounts may drop below zero here; they stay negative in the slot and GetCost reads them as
    // 0.
    for (int i = 0; i < 6; ++i)
        m_costs[i] = WrapSub(m_costs[i], other.m_costs[i]);
    CheckHouseInvariant();
}

void CSpellCost::SetCost(ManaType manaBit, int amount) {
    if (manaBit == kNoMana)
        return;
    Slot(manaBit) = amount;
}

void CSpellCost::AddCost(ManaType manaBit, int delta) {
    // Leaves before Slot, which would report bit 0. This lets SetForHouse pass on the kinds of a
    // house that has no mana.
    if (manaBit == kNoMana)
        return;
    int& slot = Slot(manaBit);
    slot = WrapAdd(slot, delta);
}

std::string CSpellCost::WriteTextForm(int house) const {
    // A given house changes only the letter written; the amounts and m_house stay as they are.
    // Amounts come from GetCost, so -4 is written as 0.
    int h = house != 0 ? house : m_house;
    char letter = '-';
    if (h >= 0 && h < kHouseCount)
        letter = GetHouseLetter(h);
    else
        ReportInternalError("spellcost", "bad house " + std::to_string(h));
    std::string text(1, letter);
    for (ManaType bit : kManaBits) {
        text += GetManaLetter(bit);
        text += std::to_string(GetCost(bit));
    }
    return text;
}

bool CSpellCost::TextForm(std::string& text, bool writing, int house) {
    if (writing) {
        text = WriteTextForm(house);
        return true;
    }
    // Clearing first matters because the amounts are added below, and it also resets the rarity,
    // which the text does not carry.
    Clear();
    std::istringstream in(text);
    if (!SkipBlanks(in))
        return false;
    m_house = ParseHouseLetter(in.get());
    for (ManaType bit : kManaBits) {
        int amount = 0;
        if (!SkipBlanks(in)) {
            Clear();
            return false;
        }
        // A wrong letter is reported but not refused: the amount still goes to the kind expected
        // at this position.
        if (in.get() != static_cast<unsigned char>(GetManaLetter(bit)))
            ReportInternalError("spellcost", "mana letters out of order in \"" + text + "\"");
        if (!ReadDecimal(in, amount)) {
            // Drops the house and the amounts read so far, so a failed parse leaves no half-filled
            // cost.
            Clear();
            return false;
        }
        AddCost(bit, amount);
    }
    return true;
}

int CSpellCost::GetRawCost(ManaType manaBit) const {
    // Keeps the sign and does not resolve the house selectors, so 64 and 128 are reported here as
    // bad bits.
    return Slot(manaBit);
}

int CSpellCost::GetCost(ManaType manaBit) const {
    // The selectors become a real mana bit of the current house first, since Slot knows only the
    // six single bits.
    if (manaBit == kHouseFirstMana)
        manaBit = HousePair(m_house).first;
    else if (manaBit == kHouseSecondMana)
        manaBit = HousePair(m_house).second;
    int amount = Slot(manaBit);
    return amount < 0 ? 0 : amount;
}

int CSpellCost::GetCostAt(int manaPosition) const {
    if (manaPosition < 1 || manaPosition > 6) {
        ReportInternalError("spellcost", "bad mana position " + std::to_string(manaPosition));
        return 0;
    }
    return GetCost(kManaBits[manaPosition - 1]);
}

int CSpellCost::GetTotal() const {
    int total = 0;
    for (int c : m_costs)
        total = WrapAdd(total, c);
    return total;
}

// Both ends start at 0, so amounts of 3 in all six slots give (0, 3), not (3, 3).
std::pair<int, int> CSpellCost::GetCostRange() const {
    int lo = 0;
    int hi = 0;
    for (int c : m_costs) {
        if (c < lo)
            lo = c;
        if (c > hi)
            hi = c;
    }
    return {lo, hi};
}

// Takes the lowest mana bit with a positive amount; zero and negative amounts are passed over.
ManaType CSpellCost::GetFirstManaType() const {
    for (int i = 0; i < 6; ++i) {
        if (m_costs[i] > 0)
            return kManaBits[i];
    }
    return kNoMana;
}

int CSpellCost::GetManaMask() const {
    int mask = 0;
    for (int i = 0; i < 6; ++i) {
        // Only positive amounts set their bit: 2 Order and 1 Will give 1 | 16 = 17.
        if (m_costs[i] > 0)
            mask |= kManaBits[i];
    }
    return mask;
}

bool CSpellCost::Equals(const CSpellCost& other) const {
    for (int i = 0; i < 6; ++i) {
        if (m_costs[i] != other.m_costs[i])
            return false;
    }
    return true;
}

// Compares kind by kind, not by total: 2 Order is not covered by 1 Order and 3 Will.
bool CSpellCost::IsCoveredBy(const CSpellCost& other) const {
    for (int i = 0; i < 6; ++i) {
        if (other.m_costs[i] < m_costs[i])
            return false;
    }
    return true;
}

CSpellCost& CSpellCost::AddEach(const CSpellCost& other) {
    for (int i = 0; i < 6; ++i) {
        // Goes through the virtual AddCost, so an override in a derived class sees each non-zero
        // amount. Unlike Add, it does not check the house's kinds.
        if (other.m_costs[i] != 0)
            AddCost(kManaBits[i], other.m_costs[i]);
    }
    return *this;
}

CSpellCost& CSpellCost::MultiplyEach(int n) {
    for (int& c : m_costs)
        c = WrapMul(c, n);
    return *this;
}

CSpellCost CSpellCost::Multiplied(int n) const {
    CSpellCost copy(*this);
    copy.MultiplyEach(n);
    return copy;
}

void CSpellCost::RaiseTo(int n) {
    // Lifts empty kinds as well, including those outside the house: 2 Order and 1 Will raised to 1
    // total 7.
    for (int& c : m_costs) {
        if (c < n)
            c = n;
    }
}

void CSpellCost::RaiseToEach(const CSpellCost& other) {
    for (int i = 0; i < 6; ++i) {
        if (other.m_costs[i] > m_costs[i])
            m_costs[i] = other.m_costs[i];
    }
}

int32_t CSpellCost::GetCostCode() const {
    if (m_house == 0)
        return 0;
    ManaPair pair = HousePair(m_house);
    // The code puts the lower mana bit first whatever the house's own order. Nature is World then
    // Order, so with 3 and 4 its code is (10 + 4) * 100 + 60 + 3 = 1463.
    ManaType m1 = pair.first < pair.second ? pair.first : pair.second;
    ManaType m2 = pair.first < pair.second ? pair.second : pair.first;
    // kNoMana is the smallest value, so after the sort a missing kind ends up in m1 and one test
    // is enough.
    if (m1 == kNoMana)
        return 0;
    uint32_t i1 = static_cast<uint32_t>(ManaTypeToIndex(m1));
    uint32_t i2 = static_cast<uint32_t>(ManaTypeToIndex(m2));
    // Raw amounts are used, so a negative one lowers the code; unsigned arithmetic makes it wrap
    // without overflow.
    uint32_t r1 = static_cast<uint32_t>(GetRawCost(m1));
    uint32_t r2 = static_cast<uint32_t>(GetRawCost(m2));
    return static_cast<int32_t>((10u * i1 + r1) * 100u + 10u * i2 + r2);
}

std::string CSpellCost::ToText() const {
    std::string text;
    for (ManaType bit : kManaBits) {
        int amount = GetCost(bit);
        // GetCost has already turned negative amounts into 0, so they are left out too.
        if (amount == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += std::to_string(amount);
        text += ' ';
        text += GetManaName(bit);
    }
    return text;
}

bool CSpellCost::ReadCostFields(std::istream& in, int cardId) {
    int first = 0;
    int second = 0;
    int house = 0;
    int rarity = 0;
    if (!ReadSeparatedValue(in, first) || !ReadSeparatedValue(in, second) || !ReadSeparatedValue(in, house) ||
        house < 0 || house >= kHouseCount) {
        Clear();
        return false;
    }
    // A missing or unreadable rarity does not fail the line, unlike the three values before it.
    if (!ReadSeparatedValue(in, rarity))
        rarity = 0;
    SetForHouse(house, first, second, rarity);
    // Has to follow SetForHouse, which overwrites m_rarity with the value from the line.
    m_rarity = GetDisplayRarity(cardId, m_rarity);
    return true;
}

void CSpellCost::WriteCostFields(std::ostream& out) const {
    ManaPair pair = HousePair(m_house);
    // GetRawCost reports bit 0, so a kind the house lacks is written as 0 without asking. Raw
    // amounts let a negative cost survive being written and read again.
    auto raw = [this](ManaType bit) { return bit == kNoMana ? 0 : GetRawCost(bit); };
    out << ':' << raw(pair.first) << ':' << raw(pair.second) << ':' << m_house << ':' << m_rarity;
}

void CSpellCost::TransmuteCost(int newHouse, std::string_view spellName) {
    if (newHouse == 0 || newHouse == m_house)
        return;
    const ManaPair from = HousePair(m_house);
    // The amounts are taken before Clear wipes them, and a kind the old house lacks counts as 0.
    const int first = from.first == kNoMana ? 0 : GetCost(from.first);
    const int second = from.second == kNoMana ? 0 : GetCost(from.second);
    if (WrapAdd(first, second) != GetTotal()) {
        std::string text;
        // The text is made while the old house and amounts are still in place, so the log shows
        // the cost before the change.
        TextForm(text, true, 0);
        Log(kLogInfo) << "TransmuteCost(" << (spellName.empty() ? std::string_view("(unknown)") : spellName)
                      << ", " << text << "): " << first << "+" << second << " != " << GetTotal() << "!"
                      << std::endl;
        ReportInternalError("spellcost", "mana outside the house's two kinds");
    }
    Clear();
    const ManaPair to = HousePair(newHouse);
    AddCost(to.first, first);
    AddCost(to.second, second);
    // Clear has set the house to 0, so the new one must be stored after it.
    SetHouse(newHouse);
}

void RegisterSpellCostClass() {
    // kClassSchema has to be a schema that Serialize handles, since it does nothing under others.
    plat::ClassRegistry::Register<CSpellCost>(CSpellCost::kClassName, CSpellCost::kClassSchema);
}
