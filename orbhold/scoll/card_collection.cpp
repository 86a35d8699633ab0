#include "orbhold/scoll/card_collection.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "mirovane/mvdata/game_constants.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/rarity.h"
#include "platform/core/files.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptutilities/locked_file.h"
#include "sdkx/constants.h"

namespace {

constexpr int32_t kBodyVersion = 10;
constexpr int32_t kExtensionVersion = 30;

int32_t ClampCount(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
}

int32_t AsCount(uint32_t n) {
    return static_cast<int32_t>(std::min<uint32_t>(n, std::numeric_limits<int32_t>::max()));
}

const std::string& HouseNameOrEmpty(int32_t house) {
    return house >= 0 && house < kHouseCount ? GetHouseName(house) : GetEmptyString();
}

} // namespace

bool IsCardSetEnabled(int cardId) {
    return IsPowerBitEnabled(GetCardSetIndex(cardId));
}

// ---- visitors ----

void ICollVisit_for::VisitRange(Iterator first, Iterator last, const CCardCollection&) {
    for (; first != last; ++first)
        Visit(**first);
}

void ICollVisit_for_u::VisitRange(Iterator first, Iterator last, const CCardCollection&) {
    m_visited = 0;
    for (; first != last; ++first) {
        Visit(**first);
        ++m_visited;
    }
}

void SCollVisit_for_Houses::Visit(const CCardQuantity& entry) {
    int house = entry.GetHouse();
    if (house < 0 || house >= static_cast<int>(counts.size()))
        house = 0;
    counts[static_cast<size_t>(house)] += static_cast<uint32_t>(std::max(entry.GetQuantity(), 0));
}

bool SCardMonoCost::Matches(int cardId) const {
    const CSpellCost& cost = GetCardManager().GetSpellCost(cardId);
    int kinds = 0;
    for (ManaType bit = kManaOrder; bit <= kManaWorld; bit <<= 1)
        if (cost.GetCost(bit) > 0)
            ++kinds;
    return kinds == 1;
}

// ---- construction ----

CCardCollection::CCardCollection(char activityKind)
    : m_activity(MakeCollActivity(activityKind)), m_piles(std::make_unique<CCardPileList>()) {}

CCardCollection::CCardCollection(const CCardCollection& other)
    : plat::Serializable(), m_activity(other.m_activity->Clone()), m_entries(other.m_entries),
      m_house(other.m_house), m_gridExtent(other.m_gridExtent),
      m_piles(std::make_unique<CCardPileList>(*other.m_piles)), m_listFormat(other.m_listFormat) {
    // The copy's order list names the same cards, pointing to its own entries.
    std::unordered_map<const CCardQuantity*, int> keyOf;
    keyOf.reserve(other.m_entries.size());
    for (const auto& [id, entry] : other.m_entries)
        keyOf.emplace(&entry, id);
    m_order.reserve(other.m_order.size());
    for (const CCardQuantity* p : other.m_order)
        OrderPush(m_entries.at(keyOf.at(p)));
}

CCardCollection::~CCardCollection() = default;

CCardCollection* CCardCollection::CreateObject() {
    return new CCardCollection('O');
}

void RegisterCollectionClasses() {
    if (!plat::ClassRegistry::Find(CCardCollection::kClassName))
        plat::ClassRegistry::Register(CCardCollection::kClassName, CCardCollection::kClassSchema, [] {
            return static_cast<plat::Serializable*>(CCardCollection::CreateObject());
        });
    if (!plat::ClassRegistry::Find(CCardPile::kClassName))
        plat::ClassRegistry::Register<CCardPile>(CCardPile::kClassName, CCardPile::kClassSchema);
}

// ---- order list bookkeeping ----

void CCardCollection::OrderPush(CCardQuantity& entry) {
    m_order.push_back(&entry);
    ++m_listed[&entry];
}

void CCardCollection::OrderErase(OrderList::iterator it) {
    auto found = m_listed.find(*it);
    if (found != m_listed.end() && --found->second == 0)
        m_listed.erase(found);
    m_order.erase(it);
}

void CCardCollection::OrderClear() {
    m_order.clear();
    m_listed.clear();
}

bool CCardCollection::IsListed(const CCardQuantity& entry) const {
    return m_listed.count(&entry) != 0;
}

// ---- entries and counts ----

CCardQuantity& CCardCollection::GetEntry(int cardId) {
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
    if (f != kListFormatEveryAdd && n == 0)
        return 0;
    const int32_t count = AsCount(n);
    m_activity->AddCopies(entry, count);
    bool append;
    if (f == kListFormatPerCopy)
        append = true;
    else
        append = !IsListed(entry) &&
                 ((count != 0 && entry.GetQuantity() == count) || (f == kListFormatEveryAdd && count == 0));
    if (append)
        OrderPush(entry);
    return n;
}

uint32_t CCardCollection::RemoveCopies(int cardId, uint32_t n) {
    CCardQuantity& entry = GetEntry(cardId);
    if (n == 0)
        return 0;
    const int32_t count = AsCount(n);
    const int32_t shortfall = m_activity->RemoveCopies(entry, count);
    const int f = m_listFormat;
    if (f != kListFormatEveryAdd && entry.GetQuantity() == 0) {
        if (f == kListFormatPerCopy) {
            auto it = std::find(m_order.rbegin(), m_order.rend(), &entry);
            if (it != m_order.rend())
                OrderErase(std::next(it).base());
        } else if (f == kListFormatFirstOut || f == kListFormatPiles) {
            auto it = std::find(m_order.begin(), m_order.end(), &entry);
            if (it != m_order.end())
                OrderErase(it);
        }
    }
    return static_cast<uint32_t>(count - std::clamp(shortfall, 0, count));
}

void CCardCollection::SetQuantity(int cardId, uint32_t n) {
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
    for (const CCardQuantity* p : deck.m_order)
        wanted.emplace_back(p->GetCardId(), p->GetQuantity());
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
    if (m_listFormat == kListFormatPerCopy)
        RebuildOrder();
}

void CCardCollection::Clear() {
    OrderClear();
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
        for (int id : ids) {
            if (GetEntry(id).GetQuantity() == 0) {
                AddCopies(id, 0);
                ++changed;
            }
        }
    } else {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->second.GetQuantity() == 0) {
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
    if (format == m_listFormat)
        return false;
    m_listFormat = format;
    RebuildOrder();
    return true;
}

void CCardCollection::RebuildOrder() {
    OrderClear();
    for (auto& [id, entry] : m_entries) {
        const int32_t q = entry.GetQuantity();
        if (m_listFormat != kListFormatEveryAdd && q == 0)
            continue;
        if (m_listFormat == kListFormatPerCopy) {
            for (int32_t k = 0; k < q; ++k)
                OrderPush(entry);
        } else {
            OrderPush(entry);
        }
    }
}

void CCardCollection::AssignOrder(const std::vector<int>& cardIds, const CCardPileList& piles) {
    OrderClear();
    for (int id : cardIds) {
        CCardQuantity& entry = GetEntry(id);
        if (entry.GetQuantity() != 0)
            OrderPush(entry);
    }
    *m_piles = piles;
}

// ---- activity ----

void CCardCollection::SetActivity(std::unique_ptr<JCollActivity> activity) {
    if (activity)
        m_activity = std::move(activity);
}

void CCardCollection::SetActivityKind(char kind) {
    SetActivity(MakeCollActivity(kind));
}

void CCardCollection::EnsureActivityKind(char kind) {
    if (!m_activity || static_cast<unsigned char>(m_activity->GetKind()) != static_cast<unsigned char>(kind))
        SetActivityKind(kind);
}

// ---- houses ----

void CCardCollection::Accept(ICollVisitor& visitor) const {
    visitor.VisitRange(m_order.cbegin(), m_order.cend(), *this);
}

int CCardCollection::DominantHouse(const CCardCollection& collection) {
    SCollVisit_for_Houses tally;
    collection.Accept(tally);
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
    if (&source == &target) {
        const CCardCollection copy(source);
        return BuildDeckForHouse(copy, target, house);
    }
    target.Clear();
    target.EnsureActivityKind('O');
    target.SetHouse(house);
    if (house < 1 || house > 12)
        return false;
    uint64_t total = 0;
    for (int h : GetHousePreferenceOrder(house)) {
        total += AddHouseCards(source, target, h);
        if (total >= static_cast<uint64_t>(MinDeckSize()))
            return true;
    }
    return false;
}

bool CCardCollection::BuildDeckForDominantHouse(const CCardCollection& source, CCardCollection& target) {
    return BuildDeckForHouse(source, target, DominantHouse(source));
}

int32_t CCardCollection::EquivalenceGroupCount(int baseId) {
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
    const int32_t allowance = MaxCopiesPerDeck() - EquivalenceGroupCount(baseId);
    if (allowance <= 0)
        return 0;
    const uint32_t k = std::min(n, static_cast<uint32_t>(allowance));
    AddCopies(cardId, k);
    return k;
}

// ---- stored form ----

void CCardCollection::Serialize(plat::Archive& ar) {
    const int32_t schema = plat::KeepObjectSchema(ar);
    if (ar.IsStoring()) {
        SerializeBody(ar);
        if (schema <= 10)
            return;
        SerializeExtension(ar, ExchangeExtensionVersion(ar));
        return;
    }
    m_listFormat = schema == 0 ? kListFormatPerCopy : schema;
    m_newerVersion = false;
    SerializeBody(ar);
    if (schema <= 10)
        return;
    const int32_t version = ExchangeExtensionVersion(ar);
    if (version > kExtensionVersion)
        m_newerVersion = true;
    if (version == 20 || version == 21 || version == 30)
        SerializeExtension(ar, version);
}

void CCardCollection::SerializeBody(plat::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteInt32(kBodyVersion);
        ar.WriteString(m_name);
        ar.WriteInt32(-1);
        ar.WriteInt32(m_house);
        ar.WriteInt32(TotalQuantity());
        // Ids come from the map keys, not from the card data: a card the card table does not know (yet)
        // answers id 0, and rewriting the deck must not turn it into card 0.
        std::unordered_map<const CCardQuantity*, int> keyOf;
        for (const auto& [key, entry] : m_entries)
            keyOf.emplace(&entry, key);
        std::string list;
        for (const CCardQuantity* p : m_order) {
            const auto found = keyOf.find(p);
            const std::string id = std::to_string(found != keyOf.end() ? found->second : p->GetCardId());
            for (int32_t k = 0; k < p->GetCheckedOut(); ++k) {
                list += id;
                list += '\t';
            }
        }
        ar.WriteString(list);
        return;
    }
    Clear();
    if (ar.ReadInt32() > kBodyVersion)
        m_newerVersion = true;
    m_name = ar.ReadString();
    ar.ReadInt32();
    const int32_t house = ar.ReadInt32();
    if (house < 0 || house >= kHouseCount)
        throw plat::ArchiveBadDataError("collection: house " + std::to_string(house) + " out of range");
    m_house = house;
    ar.ReadInt32();
    const std::string list = ar.ReadString();
    // Whitespace-separated ids; the first text that is no number ends the list.
    std::istringstream in(list);
    int32_t id = 0;
    while (in >> id)
        AddCopies(id, 1);
}

int32_t CCardCollection::ExchangeExtensionVersion(plat::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteInt32(kExtensionVersion);
        return kExtensionVersion;
    }
    return ar.IsBufferEmpty() ? 0 : ar.ReadInt32();
}

void CCardCollection::SerializeExtension(plat::Archive& ar, int32_t version) {
    if (version != 20 && version != 21 && version != 30)
        return;
    if (ar.IsStoring()) {
        ar.WriteSize(m_gridExtent);
        {
            plat::ObjectSchemaScope scope(ar, 30);
            ar.WriteInt32(static_cast<int32_t>(m_piles->size()));
            for (CCardPile& pile : *m_piles)
                pile.Serialize(ar);
        }
        plat::ObjectSchemaScope scope(ar, 30);
        ar.WriteUInt8(static_cast<uint8_t>(m_activity->GetKind()));
        if (m_activity->KeepsFullCounts()) {
            ar.WriteInt32(static_cast<int32_t>(m_entries.size()));
            for (const auto& [id, entry] : m_entries) {
                ar.WriteInt32(id);
                ar.WriteInt32(entry.GetQuantity());
            }
        }
        return;
    }

    m_gridExtent = ar.ReadSize();
    if (version == 20)
        return;
    {
        plat::ObjectSchemaScope scope(ar, 30);
        const int32_t count = ar.ReadInt32();
        // A pile takes at least five bytes (empty name, position).
        if (count < 0 || static_cast<uint64_t>(count) > ar.BytesLeft() / 5)
            throw plat::ArchiveBadDataError("collection: bad pile count " + std::to_string(count));
        m_piles->assign(static_cast<size_t>(count), CCardPile());
        for (CCardPile& pile : *m_piles)
            pile.Serialize(ar);
    }
    if (version == 21)
        return;
    plat::ObjectSchemaScope scope(ar, 30);
    const char kind = ar.IsBufferEmpty() ? 'O' : static_cast<char>(ar.ReadUInt8());
    EnsureActivityKind(kind);
    if (!m_activity->KeepsFullCounts())
        return;
    const int32_t count = ar.ReadInt32();
    if (count < 0 || static_cast<uint64_t>(count) > ar.BytesLeft() / 8)
        throw plat::ArchiveBadDataError("collection: bad full-count length " + std::to_string(count));
    for (int32_t k = 0; k < count; ++k) {
        const int32_t id = ar.ReadInt32();
        const int32_t quantity = ar.ReadInt32();
        if (quantity < 0 || quantity > kMaxStoredQuantity)
            throw plat::ArchiveBadDataError("collection: bad quantity " + std::to_string(quantity) +
                                            " of card " + std::to_string(id));
        CCardQuantity& entry = GetEntry(id);
        entry.AddQuantity(quantity - entry.GetQuantity());
    }
}

// ---- text forms ----

std::ostream& WriteCollectionText(std::ostream& os, const CCardCollection& collection) {
    os << "CCC " << collection.GetHouse() << '(' << HouseNameOrEmpty(collection.GetHouse()) << ") "
       << collection.TotalQuantity() << " {";
    for (const CCardQuantity* p : collection.GetOrder())
        if (p->GetQuantity() != 0)
            os << ' ' << p->TextWithId();
    return os << " }";
}

std::ostream& operator<<(std::ostream& os, const CCardCollection& collection) {
    return WriteCollectionText(os, collection);
}

std::string CollectionText(const CCardCollection& collection) {
    std::ostringstream os;
    WriteCollectionText(os, collection);
    return os.str();
}

namespace coll_detail {

void WriteDealtCard(std::ostream& os, int cardId, int house) {
    WriteCardRef(os, SCardRef{cardId, house});
}

bool ReadDealtCard(std::istream& is, int& cardId, int& house) {
    SCardRef ref;
    if (!ReadCardRef(is, ref))
        return false;
    cardId = ref.cardId;
    house = ref.house;
    return true;
}

bool ReadDeckTextHead(std::istream& is) {
    int size = 0;
    if (!(is >> size))
        return false;
    is.get(); // ':'
    is.get(); // '{'
    return static_cast<bool>(is);
}

bool AtDeckTextEnd(std::istream& is) {
    is >> std::ws;
    if (!is)
        return true;
    if (is.peek() == '}') {
        is.get();
        return true;
    }
    return false;
}

} // namespace coll_detail

// ---- deck files ----

bool ReadCollectionFile(const std::string& path, CCardCollection& collection, int32_t schema,
                        PT::SFileError* error) {
    return PT::SerializeFileLocked(collection, path, PT::kArchiveLoad, error, nullptr, schema);
}

bool IsNewerCollectionFile(const std::string& path) {
    const std::optional<std::string> bytes = plat::ReadWholeFile(path);
    if (!bytes)
        return false;
    try {
        plat::Archive ar{std::string_view(*bytes)};
        ar.SetObjectSchema(30);
        CCardCollection probe;
        probe.Serialize(ar);
        return probe.WasReadFromNewerVersion();
    } catch (const plat::ArchiveError&) {
        return false; // unreadable, but not newer: it may be replaced
    }
}

bool WriteCollectionFile(const std::string& path, CCardCollection& collection, int32_t schema,
                         PT::SFileError* error) {
    if (plat::FileExists(path) && IsNewerCollectionFile(path)) {
        Log(2) << "CCC: Won't overwrite a deck of a newer version: " << path << std::endl;
        if (error) {
            error->cause = PT::SFileError::writeFailed;
            error->fileName = path;
            error->detail = "the file holds a deck of a newer version";
        }
        return false;
    }
    return PT::SerializeFileLocked(collection, path, PT::kArchiveStore, error, nullptr, schema);
}
