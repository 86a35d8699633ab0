// The per-card entry of a card collection: copies held, copies checked out (taken by a deck), and a link
// to the card's record in the card manager, through which it answers the card's id, name, equivalents and
// house. Also the card reference written in journal and deck texts, and the grid-size helpers.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>

#include "platform/core/geometry.h"

struct CCardData;

class CCardQuantity {
public:
    CCardQuantity() = default;
    // n copies, all checked out, linked to the card's record.
    CCardQuantity(int cardId, int32_t n);
    CCardQuantity(const CCardQuantity&) = default;
    CCardQuantity& operator=(const CCardQuantity&) = default;

    // Links the entry to GetCardManager().GetCardDataOrEmpty(cardId) unless it is linked already. An id
    // unknown to the manager links to the empty record (card id 0, no name, house 0).
    void FetchCardData(int cardId);
    const CCardData* GetCardData() const { return m_cardData; }

    int GetCardId() const;       // 0 without card data
    int GetBaseId() const;       // CardDefn::GetBaseId, 0 without card data
    int GetEquivalentId() const; // CardDefn::GetEquivalentId, 0 without card data
    const std::string& GetCardName() const;
    int GetHouse() const; // the house of the card's spell cost, 0 without card data

    int32_t GetQuantity() const { return m_quantity; }
    int32_t GetCheckedOut() const { return m_checkedOut; }
    int32_t GetFreeCount() const { return m_quantity - m_checkedOut; }

    void AddQuantity(int32_t n) { m_quantity += n; } // the checked-out count is not touched
    void CheckOutAll() { m_checkedOut = m_quantity; }
    void ClampCheckedOut();
    // Checks out min(n, free count) copies; answers how many.
    int32_t Take(int32_t n);
    // Gives back min(n, checked-out count) copies; answers how many.
    int32_t GiveBack(int32_t n);

    // Pair makers for the collection operations.
    std::pair<int, int32_t> QuantityPair() const { return {GetCardId(), m_quantity}; }
    std::pair<int, int32_t> CheckedOutPair() const { return {GetCardId(), m_checkedOut}; }
    std::pair<int, CCardQuantity> CountsPair() const { return {GetCardId(), *this}; }

    // "<checked out>" and, when not all are checked out, "/<quantity>": 2/3, or 3.
    std::string CountText() const;
    // CountText, a blank, the card name.
    std::string TextWithName() const;
    // The card id, 'x', CountText: 12x2/3.
    std::string TextWithId() const;

private:
    int32_t m_quantity = 0;
    int32_t m_checkedOut = 0;
    CCardData* m_cardData = nullptr; // not owned
};

// A card as the journal and the deck texts write it: the card id and its house (0 = none).
struct SCardRef {
    int32_t cardId = 0;
    int32_t house = 0;
    bool operator==(const SCardRef&) const = default;
};
// "12" or, with a house, "12:m".
std::string CardRefText(const SCardRef& ref);
std::ostream& WriteCardRef(std::ostream& out, const SCardRef& ref);
// A decimal id; when the next character is ':', it and the house letter are taken (an unknown letter
// gives house 0); otherwise house 0. False when no id can be read.
bool ReadCardRef(std::istream& in, SCardRef& ref);

// Grid sizes and positions (a collection's grid extent, the deck builder's tiles).
bool GridSizeEquals(const CSize& a, const CSize& b);
// Neither component of a is larger than b's and at least one is smaller.
bool GridSizeStrictlyInside(const CSize& a, const CSize& b);
CPoint GridAddPos(const CPoint& a, const CPoint& b);
CSize GridPosDiff(const CPoint& a, const CPoint& b); // a - b as a size
std::string GridSizeText(const CSize& size);         // "8x8"
