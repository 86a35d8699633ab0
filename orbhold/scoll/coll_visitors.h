// Visitors of a collection's order list, and the per-house tally built on them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CCardCollection;
class CCardQuantity;

class ICollVisitor {
public:
    using Iterator = std::vector<CCardQuantity*>::const_iterator;
    virtual ~ICollVisitor() = default;
    // A range of order-list elements of the collection.
    virtual void VisitRange(Iterator first, Iterator last, const CCardCollection& collection) = 0;
    // One entry.
    virtual void Visit(const CCardQuantity& entry) = 0;
};

// Visits each element of the range in order.
class ICollVisit_for : public ICollVisitor {
public:
    void VisitRange(Iterator first, Iterator last, const CCardCollection& collection) override;
};

// As ICollVisit_for, counting the elements visited (reset at the start of every range).
class ICollVisit_for_u : public ICollVisitor {
public:
    void VisitRange(Iterator first, Iterator last, const CCardCollection& collection) override;
    uint32_t GetVisitCount() const { return m_visited; }

protected:
    uint32_t m_visited = 0;
};

// Copies per house (index 0 collects cards without a house).
struct SCollVisit_for_Houses : public ICollVisit_for {
    std::array<uint32_t, 13> counts{};
    void Visit(const CCardQuantity& entry) override;
};
