// Houses of a collection: the dominant house and the automatic deck of a house.
#include <algorithm>
#include <cstdint>

#include "mirovane/mvdata/game_constants.h"
#include "orbhold/scard/card_sets.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/scoll/coll_visitors.h"
#include "orbhold/selements/houses.h"

// Hands over the whole order list in a single call; the visitor decides how to walk it.
void CCardCollection::Accept(ICollVisitor& visitor) const {
    visitor.VisitRange(m_order.cbegin(), m_order.cend(), *this);
}

int CCardCollection::DominantHouse(const CCardCollection& collection) {
    SCollVisit_for_Houses tally;
    collection.Accept(tally);
    // Only a strictly larger count replaces the best, so ties go to the lower house: counts of 4,
    // 7 and 7 for houses 1 to 3 give 2. An empty collection gives 1, and cards without a house
    // (index 0) do not count.
    int best = 1;
    for (int house = 2; house <= 12; ++house)
        if (tally.counts[static_cast<size_t>(house)] > tally.counts[static_cast<size_t>(best)])
            best = house;
    return best;
}

namespace {
class SAddHouseCards_ : public ICollVisit_for {
public:
    SAddHouseCards_(CCardCollection& target, int house) : m_target(target), m_house(house) {}
    void Visit(const CCardQuantity& entry) override {
        if (entry.GetHouse() != m_house || !IsCardSetEnabled(entry.GetCardId()))
            return;
        // A negative quantity becomes 0 before the cast; otherwise -1 would turn into 4294967295
        // copies.
        const uint32_t n = static_cast<uint32_t>(std::max(entry.GetQuantity(), 0));
        m_total += m_target.AddAllowedCopies(entry.GetCardId(), n, entry.GetBaseId());
    }
    uint32_t Total() const { return m_total; }

private:
    CCardCollection& m_target;
    int m_house;
    uint32_t m_total = 0;
};
} // namespace

uint32_t CCardCollection::AddHouseCards(const CCardCollection& source, CCardCollection& target, int house) {
    SAddHouseCards_ visitor(target, house);
    source.Accept(visitor);
    return visitor.Total();
}

bool CCardCollection::BuildDeckForHouse(const CCardCollection& source, CCardCollection& target, int house) {
    // Clearing the target would empty the source too, so the work is done from a copy.
    if (&source == &target) {
        const CCardCollection copy(source);
        return BuildDeckForHouse(copy, target, house);
    }
    target.Clear();
    target.EnsureActivityKind('O');
    target.SetHouse(house);
    // By now the target is already empty and carries the given house, even when the call fails.
    if (house < 1 || house > 12)
        return false;
    uint64_t total = 0;
    // Houses are added whole until the minimum is reached, so the deck may exceed it: with a
    // minimum of 40, 25 and then 20 cards stop at 45. On false the cards added so far stay in the
    // target.
    for (int h : GetHousePreferenceOrder(house)) {
        total += AddHouseCards(source, target, h);
        if (total >= static_cast<uint64_t>(MinDeckSize()))
            return true;
    }
    return false;
}

bool CCardCollection::BuildDeckForDominantHouse(const CCardCollection& source, CCardCollection& target) {
    // The dominant house is worked out before BuildDeckForHouse clears anything, so source and
    // target may be the same collection.
    return BuildDeckForHouse(source, target, DominantHouse(source));
}
