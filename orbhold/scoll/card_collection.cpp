/*
 * Keeps the copies of each card in a collection and a separate order list for showing them.
 * Entries live in m_entries, while m_order points to them and m_listed counts how often each is
 * listed, so the three must change together. Most count changes go through the activity object,
 * and the list format then decides whether the card enters or leaves the order list. RebuildOrder
 * derives the list afresh from the entries when single steps are not enough.
 */
#include "orbhold/scoll/card_collection.h"

#include <algorithm>
#include <limits>
#include <set>
#include <unordered_map>

#include "mirovane/mvdata/game_constants.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scard/card_sets.h"

namespace {

// Negative sums become 0 and sums past the int32 range stop at its maximum.
int32_t ClampCount(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
}

// A plain cast would turn 4000000000 into a negative count; here it becomes 2147483647.
int32_t AsCount(uint32_t n) {
    return static_cast<int32_t>(std::min<uint32_t>(n, std::numeric_limits<int32_t>::max()));
}

} // namespace

// ---- construction ----

CCardCollection::CCardCollection(char activityKind)
    : m_activity(MakeCollActivity(activityKind)), m_piles(std::make_unique<CCardPileList>()) {}

CCardCollection::CCardCollection(const CCardCollection& other)
    : plat::Serializable(), m_activity(other.m_activity->Clone()), m_entries(other.m_entries),
      m_house(other.m_house), m_gridExtent(other.m_gridExtent),
      m_piles(std::make_unique<CCardPileList>(*other.m_piles)), m_listFormat(other.m_listFormat) {
    // The copy's order list names the same cards, pointing to its own entries.
    std::unordered_map<const CCardQuantity*, int> keyOf;
    // Maps the other collection's entry addresses back to card ids, since its pointers mean
    // nothing among the entries of this copy. A listed pointer that is not in m_entries would make
    // at() throw.
    keyOf.reserve(other.m_entries.size());
    for (const auto& [id, entry] : other.m_entries)
        keyOf.emplace(&entry, id);
    m_order.reserve(other.m_order.size());
    for (const CCardQuantity* p : other.m_order)
        OrderPush_(m_entries.at(keyOf.at(p)));
}

CCardCollection::~CCardCollection() = default;

// ---- order list bookkeeping ----

void CCardCollection::OrderPush_(CCardQuantity& entry) {
    // A card may be listed several times, so m_listed holds a count and not just a mark.
    m_order.push_back(&entry);
    ++m_listed[&entry];
}

void CCardCollection::OrderErase_(OrderList::iterator it) {
    // Must come before the erase from m_order, which invalidates the iterator.
    auto found = m_listed.find(*it);
    if (found != m_listed.end() && --found->second == 0)
        m_listed.erase(found);
    m_order.erase(it);
}

void CCardCollection::OrderClear_() {
    m_order.clear();
    m_listed.clear();
}

bool CCardCollection::IsListed_(const CCardQuantity& entry) const {
    return m_listed.count(&entry) != 0;
}

// ---- entries and counts ----

CCardQuantity& CCardCollection::GetEntry(int cardId) {
    // Asking for an unknown card creates an entry for it, which is why plain queries such as
    // GetFreeCount are not const. m_order keeps pointers to these entries, so m_entries must not
    // move them when it grows.
    CCardQuantity& entry = m_entries.try_emplace(cardId).first->second;
    entry.FetchCardData(cardId);
    return entry;
}

int32_t CCardCollection::GetFreeCount(int cardId) {
    return GetEntry(cardId).GetFreeCount();
}

int32_t CCardCollection::TotalQuantity() const {
    uint32_t total = 0; // wraps like the stored int32
    for (const auto& [id, entry] : m_entries)
        total += static_cast<uint32_t>(entry.GetQuantity());
    return static_cast<int32_t>(total);
}

int32_t CCardCollection::SumOrderQuantities() const {
    // Sums per listing, not per card: an entry of quantity 3 that is listed twice adds 6.
    uint32_t total = 0;
    for (const CCardQuantity* p : m_order)
        total += static_cast<uint32_t>(p->GetQuantity());
    return static_cast<int32_t>(total);
}

int CCardCollection::GetCardIdAt(size_t index) const {
    return index < m_order.size() ? m_order[index]->GetCardId() : 0;
}

std::vector<int> CCardCollection::GetCardIds() const {
    std::vector<int> ids;
    ids.reserve(m_order.size());
    for (const CCardQuantity* p : m_order)
        if (p->GetQuantity() != 0)
            ids.push_back(p->GetCardId());
    return ids;
}

std::string CCardCollection::GetCountText(int cardId) {
    return m_activity->GetCountText(GetEntry(cardId));
}

// ---- changing counts ----

uint32_t CCardCollection::AddCopies(int cardId, uint32_t n) {
    CCardQuantity& entry = GetEntry(cardId);
    const int f = m_listFormat;
    // Under kListFormatEveryAdd an add of zero goes on, because it can still list the card.
    if (f != kListFormatEveryAdd && n == 0)
        return 0;
    const int32_t count = AsCount(n);
    m_activity->AddCopies(entry, count);
    bool append;
    // Outside the per-copy format a card is not listed twice. It enters when these copies are its
    // first, seen by the quantity equalling the count (0 + 3 == 3), or on a zero add under
    // kListFormatEveryAdd.
    if (f == kListFormatPerCopy)
        append = true;
    else
        append = !IsListed_(entry) &&
                 ((count != 0 && entry.GetQuantity() == count) || (f == kListFormatEveryAdd && count == 0));
    if (append)
        OrderPush_(entry);
    return n;
}

// Returns how many copies really went: with 5 asked for and a shortfall of 2 the result is 3. The
// clamp keeps the result between 0 and the count whatever shortfall the activity reports.
uint32_t CCardCollection::RemoveCopies(int cardId, uint32_t n) {
    CCardQuantity& entry = GetEntry(cardId);
    if (n == 0)
        return 0;
    const int32_t count = AsCount(n);
    const int32_t shortfall = m_activity->RemoveCopies(entry, count);
    const int f = m_listFormat;
    // The order list is touched only when the last copy is gone, and kListFormatEveryAdd keeps
    // even empty cards listed.
    if (f != kListFormatEveryAdd && entry.GetQuantity() == 0) {
        if (f == kListFormatPerCopy) {
            auto it = std::find(m_order.rbegin(), m_order.rend(), &entry);
            // A reverse iterator's base() lies one element further on, so it is advanced first to
            // erase the very element that was found, the card's last listing.
            if (it != m_order.rend())
                OrderErase_(std::next(it).base());
        } else if (f == kListFormatFirstOut || f == kListFormatPiles) {
            auto it = std::find(m_order.begin(), m_order.end(), &entry);
            if (it != m_order.end())
                OrderErase_(it);
        }
    }
    return static_cast<uint32_t>(count - std::clamp(shortfall, 0, count));
}

void CCardCollection::SetQuantity(int cardId, uint32_t n) {
    // AddCopies handles the listing; the count it leaves behind is then replaced by SetCount.
    AddCopies(cardId, n);
    m_activity->SetCount(GetEntry(cardId), AsCount(n));
}

int32_t CCardCollection::TakeCopies(int cardId, uint32_t n) {
    return GetEntry(cardId).Take(AsCount(n));
}

int32_t CCardCollection::GiveBackCopies(int cardId, uint32_t n) {
    return GetEntry(cardId).GiveBack(AsCount(n));
}

void CCardCollection::ResetCheckOuts() {
    for (auto& [id, entry] : m_entries)
        entry.GiveBack(entry.GetCheckedOut());
}

void CCardCollection::TakeDeckFrom(CCardCollection& owned, const CCardCollection& deck) {
    std::vector<std::pair<int, int32_t>> wanted;
    wanted.reserve(deck.m_order.size());
    // Ids are carried over and not pointers, because the deck's pointers lead to its own entries
    // and not to those of owned.
    for (const CCardQuantity* p : deck.m_order)
        wanted.emplace_back(p->GetCardId(), p->GetQuantity());
    // Without the max, a quantity of -1 would turn into a huge unsigned request.
    for (const auto& [id, quantity] : wanted)
        owned.TakeCopies(id, static_cast<uint32_t>(std::max(quantity, 0)));
}

void CCardCollection::RemoveCollection(const CCardCollection& other) {
    // Taken first: the other collection may be this one.
    std::vector<std::pair<int, int32_t>> copies;
    copies.reserve(other.m_order.size());
    for (const CCardQuantity* p : other.m_order)
        copies.emplace_back(p->GetCardId(), p->GetQuantity());
    for (const auto& [id, quantity] : copies)
        RemoveCopies(id, static_cast<uint32_t>(std::max(quantity, 0)));
    // RemoveCopies drops at most one listing per call, so the per-copy list is made anew to match
    // the quantities.
    if (m_listFormat == kListFormatPerCopy)
        RebuildOrder();
}

void CCardCollection::Clear() {
    // The order list goes first, as its pointers lead into m_entries. Piles, activity and list
    // format are kept.
    OrderClear_();
    m_entries.clear();
    m_house = 0;
}

int CCardCollection::AddOrPruneZeroEntries(bool add) {
    int changed = 0;
    if (add) {
        std::vector<int> ids;
        for (const auto& [id, data] : GetCardManager().GetCardTable())
            if (id > 0 && id <= kHighestFillCardId && IsCardSetEnabled(id))
                ids.push_back(id);
        // GetEntry creates the missing entries, so both new cards and cards already present with
        // no copies count as changed.
        for (int id : ids) {
            if (GetEntry(id).GetQuantity() == 0) {
                AddCopies(id, 0);
                ++changed;
            }
        }
    } else {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->second.GetQuantity() == 0) {
                // Until the rebuild below, m_order may still point to the erased entry and must
                // not be read.
                it = m_entries.erase(it);
                ++changed;
            } else {
                ++it;
            }
        }
    }
    if (changed != 0)
        RebuildOrder();
    return changed;
}

// ---- order list and format ----

bool CCardCollection::SetListFormat(int format) {
    // Setting the same format again leaves an order given through AssignOrder intact.
    if (format == m_listFormat)
        return false;
    m_listFormat = format;
    RebuildOrder();
    return true;
}

void CCardCollection::RebuildOrder() {
    // The new list follows the order of m_entries, so any earlier arrangement is lost. An entry of
    // quantity 2 is listed twice in the per-copy format and once in the others; an empty entry
    // appears only under kListFormatEveryAdd.
    OrderClear_();
    for (auto& [id, entry] : m_entries) {
        const int32_t q = entry.GetQuantity();
        if (m_listFormat != kListFormatEveryAdd && q == 0)
            continue;
        if (m_listFormat == kListFormatPerCopy) {
            for (int32_t k = 0; k < q; ++k)
                OrderPush_(entry);
        } else {
            OrderPush_(entry);
        }
    }
}

void CCardCollection::AssignOrder(const std::vector<int>& cardIds, const CCardPileList& piles) {
    OrderClear_();
    // An id given twice is listed twice, whatever the format. Ids without copies are left out,
    // though GetEntry still creates their entries.
    for (int id : cardIds) {
        CCardQuantity& entry = GetEntry(id);
        if (entry.GetQuantity() != 0)
            OrderPush_(entry);
    }
    *m_piles = piles;
}

// ---- activity ----

void CCardCollection::SetActivity(std::unique_ptr<JCollActivity> activity) {
    // A null activity is ignored, because the counting methods dereference m_activity.
    if (activity)
        m_activity = std::move(activity);
}

void CCardCollection::SetActivityKind(char kind) {
    SetActivity(MakeCollActivity(kind));
}

void CCardCollection::EnsureActivityKind(char kind) {
    // When the kind already matches, the present activity object stays, along with any state it
    // holds.
    if (!m_activity || static_cast<unsigned char>(m_activity->GetKind()) != static_cast<unsigned char>(kind))
        SetActivityKind(kind);
}

// ---- equivalence groups ----

int32_t CCardCollection::EquivalenceGroupCount_(int baseId) {
    // Follows the equivalent ids from baseId until one is 0 or leads back to an entry already
    // counted. A ring of two cards with 2 and 1 copies thus gives 3 and ends.
    std::set<const CCardQuantity*> seen; // membership only
    int64_t count = 0;
    for (int id = baseId; id != 0;) {
        const CCardQuantity& entry = GetEntry(id);
        if (!seen.insert(&entry).second)
            break;
        count += entry.GetQuantity();
        id = entry.GetEquivalentId();
    }
    return ClampCount(count);
}

uint32_t CCardCollection::AddAllowedCopies(int cardId, uint32_t n, int baseId) {
    const int32_t allowance = MaxCopiesPerDeck() - EquivalenceGroupCount_(baseId);
    // Tested before the cast below, where a negative allowance would become a huge unsigned
    // number. With a limit of 4, a group count of 3 and n of 5, one copy is added and 1 returned.
    if (allowance <= 0)
        return 0;
    const uint32_t k = std::min(n, static_cast<uint32_t>(allowance));
    AddCopies(cardId, k);
    return k;
}
