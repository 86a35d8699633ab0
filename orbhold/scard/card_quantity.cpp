/*
 * Keeps two counts for a card, held and checked out, and answers questions about the card itself
 * through a pointer to the manager's record. Taking and giving back move only the checked-out
 * count, and the free count is always worked out from the two. The remaining functions write and
 * read card references as text and compare or combine grid sizes.
 */
#include "orbhold/scard/card_quantity.h"

#include <istream>
#include <ostream>
#include <string>

#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"
#include "sdkx/constants.h"

CCardQuantity::CCardQuantity(int cardId, int32_t n) : m_quantity(n), m_checkedOut(n) {
    FetchCardData(cardId);
}

void CCardQuantity::FetchCardData(int cardId) {
    // Only the first link counts: a later call with another id leaves the entry on its present
    // record.
    if (!m_cardData)
        m_cardData = &GetCardManager().GetCardDataOrEmpty(cardId);
}

int CCardQuantity::GetCardId() const {
    return m_cardData ? m_cardData->defn.GetId() : 0;
}

int CCardQuantity::GetBaseId() const {
    return m_cardData ? m_cardData->defn.GetBaseId() : 0;
}

int CCardQuantity::GetEquivalentId() const {
    return m_cardData ? m_cardData->defn.GetEquivalentId() : 0;
}

const std::string& CCardQuantity::GetCardName() const {
    return m_cardData ? m_cardData->defn.GetName() : GetEmptyString();
}

int CCardQuantity::GetHouse() const {
    return m_cardData ? m_cardData->cost.GetHouse() : 0;
}

// Needed after the quantity has been lowered, since AddQuantity leaves the checked-out count
// alone: 3 checked out of 2 becomes 2, and the free count returns from -1 to 0.
void CCardQuantity::ClampCheckedOut() {
    if (m_quantity < m_checkedOut)
        m_checkedOut = m_quantity;
}

int32_t CCardQuantity::Take(int32_t n) {
    // Asking for 5 with 2 free takes 2, so callers must use the returned number, not n.
    int32_t t = std::min(n, GetFreeCount());
    m_checkedOut += t;
    return t;
}

int32_t CCardQuantity::GiveBack(int32_t n) {
    int32_t t = std::min(n, m_checkedOut);
    m_checkedOut -= t;
    return t;
}

std::string CCardQuantity::CountText() const {
    std::string text = std::to_string(m_checkedOut);
    if (m_quantity - m_checkedOut != 0)
        text += "/" + std::to_string(m_quantity);
    return text;
}

std::string CCardQuantity::TextWithName() const {
    return CountText() + " " + GetCardName();
}

std::string CCardQuantity::TextWithId() const {
    return std::to_string(GetCardId()) + "x" + CountText();
}

// ---- card references

std::string CardRefText(const SCardRef& ref) {
    std::string text = std::to_string(ref.cardId);
    if (ref.house != 0) {
        text += ':';
        // A house outside 1 to 12 is written as '-', so its number is lost in the text.
        text += (ref.house > 0 && ref.house <= 12) ? GetHouseLetter(ref.house) : '-';
    }
    return text;
}

std::ostream& WriteCardRef(std::ostream& out, const SCardRef& ref) {
    return out << CardRefText(ref);
}

bool ReadCardRef(std::istream& in, SCardRef& ref) {
    int32_t id = 0;
    // On failure ref keeps its old contents, as it is assigned only at the end.
    if (!(in >> id))
        return false;
    int32_t house = 0;
    // The colon must follow the id directly: "12 :m" gives card 12 without a house and leaves the
    // rest in the stream.
    if (in.peek() == ':') {
        in.get();
        int letter = in.get();
        house = letter == std::char_traits<char>::eof() ? 0 : ParseHouseLetter(letter);
    }
    ref.cardId = id;
    ref.house = house;
    return true;
}

// ---- grid sizes

bool GridSizeEquals(const CSize& a, const CSize& b) {
    return a.cx == b.cx && a.cy == b.cy;
}

bool GridSizeStrictlyInside(const CSize& a, const CSize& b) {
    // 3x5 is inside 3x6, but 3x6 is not inside itself, nor is 2x7 inside 3x6.
    return a.cx <= b.cx && a.cy <= b.cy && (a.cx < b.cx || a.cy < b.cy);
}

CPoint GridAddPos(const CPoint& a, const CPoint& b) {
    return {a.x + b.x, a.y + b.y};
}

CSize GridPosDiff(const CPoint& a, const CPoint& b) {
    return {a.x - b.x, a.y - b.y};
}

std::string GridSizeText(const CSize& size) {
    return std::to_string(size.cx) + "x" + std::to_string(size.cy);
}
