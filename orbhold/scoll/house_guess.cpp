#include "orbhold/scoll/house_guess.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "orbhold/scard/card_manager.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/scoll/coll_visitors.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/internal_error.h"

namespace {

// Per-house copies and the mana the costs need, each card's cost times its copies. The sums are kept in
// 64 bits so that large collections cannot overflow them. Amounts are summed as stored (a negative amount
// lowers the sum); only the total reads 0 when below, as a cost's amount does.
class CHouseMana_ : public SCollVisit_for_Houses {
public:
    void Visit(const CCardQuantity& entry) override {
        SCollVisit_for_Houses::Visit(entry);
        const CCardData* data = entry.GetCardData();
        if (!data)
            return;
        const int64_t copies = std::max(entry.GetQuantity(), 0);
        for (size_t k = 0; k < sums.size(); ++k)
            sums[k] += int64_t{data->cost.GetRawCost(ManaType{1} << k)} * copies;
    }
    // The total amount of the kind (by mana bit 1, 2, 4, 8, 16, 32).
    uint64_t Amount(size_t k) const { return sums[k] < 0 ? 0 : static_cast<uint64_t>(sums[k]); }
    static constexpr size_t kKinds = 6;

private:
    std::array<int64_t, kKinds> sums{};
};

struct ManaAmount {
    uint64_t amount;
    ManaType kind;
};

// Of the two houses whose first mana is the kind, the one with more cards (ties: the lower); (count, house).
std::pair<uint32_t, int> BestHouseOfMana(const CHouseMana_& tally, ManaType kind) {
    const auto [a, b] = FindHousesByFirstMana(kind);
    const uint32_t countA = tally.counts[static_cast<size_t>(a)];
    const uint32_t countB = tally.counts[static_cast<size_t>(b)];
    if (countB > countA)
        return {countB, b};
    return {countA, a};
}

int PreferByCount(const CHouseMana_& tally, const ManaAmount& top, const ManaAmount& second) {
    const auto bestTop = BestHouseOfMana(tally, top.kind);
    if (top.amount > second.amount)
        return bestTop.second;
    const auto bestSecond = BestHouseOfMana(tally, second.kind);
    return bestSecond.first > bestTop.first ? bestSecond.second : bestTop.second;
}

int HouseOfKinds(ManaType k1, ManaType k2) {
    for (int house = 1; house <= 12; ++house) {
        const ManaPair& pair = GetHouseManaPair(house);
        if ((pair.first == k1 && pair.second == k2) || (pair.first == k2 && pair.second == k1))
            return house;
    }
    ReportInternalError("houseguess",
                        "no house of mana " + std::to_string(k1) + " and " + std::to_string(k2));
    return 0;
}

} // namespace

int GuessDeckHouse(const CCardCollection& collection) {
    if (collection.TotalQuantity() == 0)
        return 0;
    CHouseMana_ tally;
    collection.Accept(tally);

    std::vector<ManaAmount> list;
    for (size_t k = 0; k < CHouseMana_::kKinds; ++k)
        if (tally.Amount(k) != 0)
            list.push_back({tally.Amount(k), ManaType{1} << k});
    std::stable_sort(list.begin(), list.end(), [](const ManaAmount& a, const ManaAmount& b) {
        return a.amount != b.amount ? a.amount > b.amount : a.kind > b.kind;
    });

    switch (list.size()) {
    case 0:
        return 0;
    case 1:
        return BestHouseOfMana(tally, list[0].kind).second;
    case 2:
        if (list[0].kind == GetOpposingMana(list[1].kind))
            return PreferByCount(tally, list[0], list[1]);
        return HouseOfKinds(list[0].kind, list[1].kind);
    default:
        if (list[0].kind == GetOpposingMana(list[1].kind))
            return HouseOfKinds(list[0].kind, list[2].kind);
        return HouseOfKinds(list[0].kind, list[1].kind);
    }
}
