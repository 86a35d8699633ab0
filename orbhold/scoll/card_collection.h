// CCardCollection: a set of cards with counts. It is the player's owned collection (from the server
// collection file), a deck (a ".dck" file), the deck inside the game state and the deck builder's working
// sets. Entries are kept per card id in ascending order; a separate order list fixes the order in which
// cards are shown, listed and stored; an activity decides how adding and removing copies changes the
// counts.
//
// Stored form (Serialize), under the archive's object schema s (-1 when none was given):
//   body      int32 10, text name, int32 -1, int32 house, int32 total, text card list ("<id>\t" once per
//             checked-out copy of every order-list element)
//   extension only when s > 10: int32 30, size grid extent, int32 pile count + piles, byte activity kind,
//             and for a kind that keeps full counts ('P') int32 m + m pairs (card id, quantity).
// Loading with schema s sets the list format to s (10 for 0); the extension is read only when s > 10.
//
// Members are defined by job: card_collection.cpp (entries, counts, order list, activity),
// collection_houses.cpp, collection_archive.cpp and server_collection.cpp. Beside the class: its visitors
// (coll_visitors.h), card predicates (card_predicates.h), its text form (collection_text.h), deck files
// (deck_file.h), the dealt-deck text (deck_text.h) and the server collection file (server_collection.h).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "orbhold/sactivity/coll_activity.h"
#include "orbhold/scard/card_quantity.h"
#include "orbhold/scoll/card_pile.h"
#include "platform/core/archive.h"
#include "platform/core/geometry.h"

// List formats: how the order list is kept (the value is also the schema a collection is read with).
inline constexpr int kListFormatEveryAdd = 0;  // each card added, also with 0 copies
inline constexpr int kListFormatPerCopy = 10;  // one element per add operation
inline constexpr int kListFormatFirstOut = 20; // as 30, removing the last copy erases the first element
inline constexpr int kListFormatPiles = 21;    // as 20
inline constexpr int kListFormatPerCard = 30;  // each card with copies once, in order of arrival

// The highest card id that AddOrPruneZeroEntries adds.
inline constexpr int kHighestFillCardId = 1096;
// The largest quantity of one card accepted from a file (deck full counts, server collection lines).
inline constexpr int32_t kMaxStoredQuantity = 1000000;

class ICollVisitor;

class CCardCollection : public plat::Serializable {
public:
    static constexpr const char* kClassName = "CCardCollection";
    static constexpr int kClassSchema = 1;

    using EntryMap = std::map<int, CCardQuantity>;
    using OrderList = std::vector<CCardQuantity*>;

    explicit CCardCollection(char activityKind = 'O');
    // A copy with its own activity, entries, order and piles; the name is left empty.
    CCardCollection(const CCardCollection& other);
    CCardCollection& operator=(const CCardCollection&) = delete;
    ~CCardCollection() override;

    const char* ClassName() const override { return kClassName; }
    // Stores or loads the stored form (see above). Archive errors pass to the caller; a negative count or
    // quantity in the data is ArchiveBadDataError.
    void Serialize(plat::Archive& ar) override;
    // A new collection of kind 'O', as the archive's class registry creates one.
    static CCardCollection* CreateObject();

    // ---- entries and counts ----
    // The card's entry, created with no copies when absent, linked to its card data.
    CCardQuantity& GetEntry(int cardId);
    int32_t GetFreeCount(int cardId);
    int32_t TotalQuantity() const;
    size_t EntryCount() const { return m_entries.size(); }
    size_t OrderLength() const { return m_order.size(); }
    int32_t SumOrderQuantities() const;
    // 0 when the index is not below OrderLength().
    int GetCardIdAt(size_t index) const;
    // The card ids of the order list whose quantity is not 0, in order.
    std::vector<int> GetCardIds() const;
    std::string GetCountText(int cardId);
    const EntryMap& GetEntries() const { return m_entries; }
    const OrderList& GetOrder() const { return m_order; }

    // ---- changing counts ----
    uint32_t AddCopies(int cardId, uint32_t n);
    // Answers the copies actually removed.
    uint32_t RemoveCopies(int cardId, uint32_t n);
    // The quantity ends at exactly n.
    void SetQuantity(int cardId, uint32_t n);
    int32_t TakeCopies(int cardId, uint32_t n);
    int32_t GiveBackCopies(int cardId, uint32_t n);
    void ResetCheckOuts();
    // Checks the deck's copies out of the owned collection (what is not free is ignored).
    static void TakeDeckFrom(CCardCollection& owned, const CCardCollection& deck);
    // Removes the other collection's copies; a per-copy list is rebuilt afterwards.
    void RemoveCollection(const CCardCollection& other);
    // Empties entries and order list, house 0 (name, grid extent, piles, activity, list format stay).
    void Clear();
    // With add: every card 0 < id <= 1096 of the card table whose set is enabled and that has no copies
    // here gets a zero entry. Without: every zero entry is removed. Answers the number changed.
    int AddOrPruneZeroEntries(bool add);

    // ---- order list and format ----
    int GetListFormat() const { return m_listFormat; }
    // False when unchanged; else stores it and rebuilds the order list.
    bool SetListFormat(int format);
    void RebuildOrder();
    // The order list becomes the given cards that have copies (repeats allowed); the piles are replaced.
    void AssignOrder(const std::vector<int>& cardIds, const CCardPileList& piles);

    // ---- activity ----
    JCollActivity& GetActivity() const { return *m_activity; }
    void SetActivity(std::unique_ptr<JCollActivity> activity);
    void SetActivityKind(char kind);
    void EnsureActivityKind(char kind);

    // ---- deck fields ----
    int32_t GetHouse() const { return m_house; }
    void SetHouse(int32_t house) { m_house = house; }
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    CSize GetGridExtent() const { return m_gridExtent; }
    void SetGridExtent(CSize extent) { m_gridExtent = extent; }
    const CCardPileList& GetPiles() const { return *m_piles; }
    CCardPileList& GetPiles() { return *m_piles; }
    // Set when the last load met a body or extension version newer than this program writes.
    bool WasReadFromNewerVersion() const { return m_newerVersion; }

    // ---- houses ----
    void Accept(ICollVisitor& visitor) const;
    // The house 1..12 with most copies (ties: the lowest; none at all: 1).
    static int DominantHouse(const CCardCollection& collection);
    // Adds the source's cards of the house (enabled sets only) within the per-deck allowance.
    static uint32_t AddHouseCards(const CCardCollection& source, CCardCollection& target, int house);
    // Fills the target from the house's preference order until it holds 30 copies; false when it cannot.
    static bool BuildDeckForHouse(const CCardCollection& source, CCardCollection& target, int house);
    static bool BuildDeckForDominantHouse(const CCardCollection& source, CCardCollection& target);
    // Adds up to n copies within 4 minus the copies of the card's equivalence group.
    uint32_t AddAllowedCopies(int cardId, uint32_t n, int baseId);

    // ---- server collection file ----
    // Clears the collection and fills it from the player's collection file (flag 2: download first). False
    // when the file cannot be opened, when the login cannot name a file, or when the file carries a server
    // error line (the collection is then left empty).
    bool LoadFromServer(const std::string& player, const std::string& password, const std::string& key,
                        unsigned flags);
    // Copies the cached file's lines into the log; false when it cannot be opened.
    static bool LogDacl(const std::string& player, const std::string& password, const std::string& key);

private:
    void OrderPush_(CCardQuantity& entry);
    void OrderErase_(OrderList::iterator it);
    void OrderClear_();
    bool IsListed_(const CCardQuantity& entry) const;
    void SerializeBody_(plat::Archive& ar);
    int32_t ExchangeExtensionVersion_(plat::Archive& ar);
    void SerializeExtension_(plat::Archive& ar, int32_t version);
    int32_t EquivalenceGroupCount_(int baseId);

    std::unique_ptr<JCollActivity> m_activity;
    EntryMap m_entries;
    OrderList m_order;
    std::unordered_map<const CCardQuantity*, uint32_t> m_listed; // how often each entry is in the order list
    int32_t m_house = 0;
    std::string m_name;
    CSize m_gridExtent{8, 8};
    std::unique_ptr<CCardPileList> m_piles;
    int m_listFormat = kListFormatPerCard;
    bool m_newerVersion = false;
};

// Registers "CCardCollection" and "CCardPile" with the archive's class registry (idempotent).
void RegisterCollectionClasses();
