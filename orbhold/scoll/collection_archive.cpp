// The stored form of a collection (body and extension) and its archive class registration.
#include <cstdint>
#include <memory>
#include <sstream>

#include "orbhold/scoll/card_collection.h"
#include "orbhold/selements/houses.h"

namespace {

// The versions this code writes. Loading a body above 10 or an extension above 30 sets
// m_newerVersion and is not by itself an error.
constexpr int32_t kBodyVersion = 10;
constexpr int32_t kExtensionVersion = 30;

} // namespace

// Kind 'O' is only the start: when the object is loaded, SerializeExtension_ switches to the kind
// stored in the archive.
CCardCollection* CCardCollection::CreateObject() {
    return new CCardCollection('O');
}

void RegisterCollectionClasses() {
    // Looking the name up first lets this function be called repeatedly without registering a
    // class twice.
    if (!plat::ClassRegistry::Find(CCardCollection::kClassName))
        plat::ClassRegistry::Register(CCardCollection::kClassName, CCardCollection::kClassSchema, [] {
            return static_cast<plat::Serializable*>(CCardCollection::CreateObject());
        });
    if (!plat::ClassRegistry::Find(CCardPile::kClassName))
        plat::ClassRegistry::Register<CCardPile>(CCardPile::kClassName, CCardPile::kClassSchema);
}

// The archive's object schema picks the form: 10 and below, including -1 and 0, means the body
// alone; anything above adds an extension version and the extension.
void CCardCollection::Serialize(plat::Archive& ar) {
    const int32_t schema = plat::KeepObjectSchema(ar);
    if (ar.IsStoring()) {
        SerializeBody_(ar);
        if (schema <= 10)
            return;
        SerializeExtension_(ar, ExchangeExtensionVersion_(ar));
        return;
    }
    // Must be set before the body is read, because the format decides how added copies are listed:
    // "12 12 40" gives the order 12, 12, 40 under schema 10 but 12, 40 under 30.
    m_listFormat = schema == 0 ? kListFormatPerCopy : schema;
    m_newerVersion = false;
    SerializeBody_(ar);
    if (schema <= 10)
        return;
    const int32_t version = ExchangeExtensionVersion_(ar);
    if (version > kExtensionVersion)
        m_newerVersion = true;
    // An unknown version is left unread, since its layout cannot be known. Version 0 stands for
    // data that ends after the body.
    if (version == 20 || version == 21 || version == 30)
        SerializeExtension_(ar, version);
}

void CCardCollection::SerializeBody_(plat::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteInt32(kBodyVersion);
        ar.WriteString(m_name);
        ar.WriteInt32(-1);
        ar.WriteInt32(m_house);
        // Loading reads this total and drops it, as it does the -1 above; the quantities are
        // rebuilt from the id list.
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
            // An id is written once for each checked-out copy, so a card with 3 copies of which 1
            // is checked out appears once. The other two survive only through the full counts of
            // the extension.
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
    // Checked before m_house is set, so the member never takes an index outside 0..kHouseCount-1
    // from an archive.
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

int32_t CCardCollection::ExchangeExtensionVersion_(plat::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteInt32(kExtensionVersion);
        return kExtensionVersion;
    }
    // Data without an extension ends here, which reads as version 0 and is no error.
    return ar.IsBufferEmpty() ? 0 : ar.ReadInt32();
}

// The versions are cumulative: 20 holds the grid extent, 21 adds the piles, 30 adds the activity
// kind and its full counts. Storing writes all three parts.
void CCardCollection::SerializeExtension_(plat::Archive& ar, int32_t version) {
    if (version != 20 && version != 21 && version != 30)
        return;
    if (ar.IsStoring()) {
        ar.WriteSize(m_gridExtent);
        {
            // A pile writes nothing under schema 20, so the scope forces 30 whatever schema the
            // collection itself is stored with.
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
        // The count is compared with the bytes left before it sizes the vector: 12 bytes left
        // allow at most 2 piles, so a huge count fails before memory is taken for it.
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
    // The stored kind must be in place before KeepsFullCounts is asked, as the answer tells
    // whether counts follow.
    EnsureActivityKind(kind);
    if (!m_activity->KeepsFullCounts())
        return;
    const int32_t count = ar.ReadInt32();
    // Each record is an id and a quantity of 4 bytes each, hence the 8.
    if (count < 0 || static_cast<uint64_t>(count) > ar.BytesLeft() / 8)
        throw plat::ArchiveBadDataError("collection: bad full-count length " + std::to_string(count));
    for (int32_t k = 0; k < count; ++k) {
        const int32_t id = ar.ReadInt32();
        const int32_t quantity = ar.ReadInt32();
        if (quantity < 0 || quantity > kMaxStoredQuantity)
            throw plat::ArchiveBadDataError("collection: bad quantity " + std::to_string(quantity) +
                                            " of card " + std::to_string(id));
        CCardQuantity& entry = GetEntry(id);
        // The body has already added the checked-out copies, so only the difference is added: 1
        // from the list and 3 stored adds 2.
        entry.AddQuantity(quantity - entry.GetQuantity());
    }
}
