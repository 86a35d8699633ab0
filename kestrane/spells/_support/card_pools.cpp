/*
 * Builds lists of card ids for one game on demand and draws random cards from them. A request goes
 * through the game's extension slot to its CCardPools, which looks up the kind and parameter, and
 * on a miss fills the list, drops cards of switched-off sets and keeps the result. Picks, walkers
 * and the histogram index into such a list with the game's generator, so the order of a list and
 * the number of draws both affect later random results. Walkers and histograms keep only a pointer
 * to the pool, which must outlive them.
 */
#include "kestrane/spells/_support/card_pools.h"

#include <array>
#include <iomanip>
#include <ostream>
#include <string>

#include "kestrane/facades/random_facade.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/rarity.h"
#include "orbhold/selements/spell_types.h"
#include "pombrel/ptdata/config_switches.h"

namespace {

// The random creature card's pool is a rule of its own, not a fact of its cards: a pick takes the card at a
// drawn index, so the order is part of every game's draws. The other pools come from the card data rows.
constexpr std::array<int, 54> kCreatureCards = {
    80,  325, 401, 606, 810, 312, 321,  508, 447, 509, 1008, 109, 15,  41,  444, 516, 515, 40,
    60,  71,  439, 523, 522, 836, 1026, 64,  318, 441, 529,  177, 67,  435, 223, 276, 704, 39,
    551, 59,  324, 317, 130, 451, 566,  565, 902, 313, 32,   68,  428, 572, 573, 602, 431, 579};

// Ordinary mask bits pass on a single shared bit, while the two group flags require every bit of
// kTargetMinion or kTargetGroup in the card's type. A mask of 0 accepts all cards.
bool TargetTestPasses(int mask, int targetType) {
    if (mask == 0)
        return true;
    if ((mask & kFilterAnyMinion) && (targetType & kTargetMinion) == kTargetMinion)
        return true;
    if ((mask & kFilterAnyGroup) && (targetType & kTargetGroup) == kTargetGroup)
        return true;
    return (targetType & mask) != 0;
}

bool SpellTypeTestPasses(int wanted, int spellType) {
    return wanted == kSpellTypeNone || wanted == spellType ||
           (wanted == kFilterEnchantment &&
            (spellType == kSpellTypeAlteration || spellType == kSpellTypeConjuration));
}

// Both open masks return before the house is converted, so a card passes them whatever bit its
// house would give.
bool HouseTestPasses(int mask, int house) {
    return mask == 0 || mask == kAllHousesMask || (HouseToMaskNoCheck(house) & mask) != 0;
}

// Get fills the creature pool itself, so that kind never arrives here; an unknown kind accepts
// nothing and leaves its pool empty.
bool KindAccepts(int kind, int param, int id, const CCardData& data) {
    switch (kind) {
    case kPoolByManaTotal:
        return GetCardManager().GetSpellCost(id).GetTotal() == param;
    case kPoolByTypes:
        return CardTypeFilterAccepts(param, id);
    case kPoolOriginals:
        return data.defn.equivalentId == 0;
    default:
        return false;
    }
}

} // namespace

// The unsigned casts keep a negative packed value from dragging its sign into the shifts. For
// example, 0x01007080 gives target mask 0x100, spell type 7 and house mask 0x080; bit 15 is
// ignored.
SCardTypeFilter::SCardTypeFilter(int32_t packed)
    : targetMask(static_cast<int32_t>((static_cast<uint32_t>(packed) >> 16) & 0x3FF)),
      spellType(static_cast<int32_t>((static_cast<uint32_t>(packed) >> 12) & 7)),
      houseMask(static_cast<int32_t>(static_cast<uint32_t>(packed) & 0xFFF)) {}

bool SCardTypeFilter::Accepts(int cardId) const {
    const CardDefn& defn = GetCardManager().GetCardDefn(cardId);
    return TargetTestPasses(targetMask, defn.GetTargetType()) &&
           SpellTypeTestPasses(spellType, defn.GetSpellType()) &&
           HouseTestPasses(houseMask, GetCardManager().GetSpellCost(cardId).GetHouse());
}

bool CardTypeFilterAccepts(int32_t packed, int cardId) {
    return SCardTypeFilter(packed).Accepts(cardId);
}

// The set index is used as a shift count, so it must stay below 32.
bool IsCardSetOptionOn(CGameContext& game, EnumSpellId cardId) {
    const PT::INinjaManager* options = game.Options();
    return !options || options->HasOptions(1u << GetCardSetIndex(cardId));
}

// The slot holds only the base type, so the cast is valid only while nothing but a CCardPools is
// ever stored there.
CCardPools& CardPoolsOf(CGameContext& game) {
    std::unique_ptr<CGameContext::SExtension>& slot = game.CardPoolsSlot();
    if (!slot)
        slot = std::make_unique<CCardPools>();
    return static_cast<CCardPools&>(*slot);
}

const CardPool& GetCardPool(CGameContext& game, int kind, int param) {
    return CardPoolsOf(game).Get(game, kind, param);
}

const CardPool& GetCardPoolByTypes(CGameContext& game, int targetMask, int spellType, int houseMask) {
    return GetCardPool(game, kPoolByTypes, PackCardTypeFilter(targetMask, spellType, houseMask));
}

const CardPool& CCardPools::Get(CGameContext& game, int kind, int param) {
    const auto key = std::make_pair(kind, param);
    if (const auto found = m_pools.find(key); found != m_pools.end())
        return found->second;
    // References into a std::map survive later insertions, so callers may hold one pool while
    // another is built.
    CardPool& pool = m_pools[key];
    if (kind == kPoolCreatures) {
        pool.reserve(kCreatureCards.size() + 1);
        pool.assign(kCreatureCards.begin(), kCreatureCards.end());
    } else {
        // Stopping at the first id above kLastCardId is right only while the table runs in
        // ascending order, which also fixes the order of the pool.
        for (const auto& [id, data] : GetCardManager().GetCardTable()) {
            if (id > kLastCardId)
                break;
            if (id >= 1 && KindAccepts(kind, param, id, data))
                pool.push_back(id);
        }
    }
    // A set is in play while its bit is in force; start-up announces every set, so a pool keeps the cards
    // of the sets both players have and drops the others.
    std::erase_if(pool, [&game](int id) { return !IsCardSetOptionOn(game, static_cast<EnumSpellId>(id)); });
    return pool;
}

EnumSpellId CCardPools::PickRandomCard(CGameContext& game, int kind, int param) {
    const CardPool& pool = Get(game, kind, param);
    // Returning here, before the generator is touched, means an empty pool uses up no draw.
    if (pool.empty())
        return kNoSpellId;
    return static_cast<EnumSpellId>(
        pool[static_cast<size_t>(RandomIndex(game, static_cast<int>(pool.size())))]);
}

EnumSpellId CCardPools::PickRandomCardByTypes(CGameContext& game, int targetMask, int spellType,
                                              int houseMask) {
    return PickRandomCard(game, kPoolByTypes, PackCardTypeFilter(targetMask, spellType, houseMask));
}

EnumSpellId CCardPools::PickRandomOriginalCard(CGameContext& game) {
    const CardPool& pool = Get(game, kPoolOriginals, 0);
    if (pool.empty())
        return kNoSpellId;
    const int id = pool[static_cast<size_t>(RandomIndex(game, static_cast<int>(pool.size())))];
    const int alternate = GetCardManager().GetCardDefn(id).GetEquivalentId();
    // The short circuit skips the second draw for a card without an equivalent, so a call uses one
    // draw or two depending on the card.
    if (alternate != 0 && RandomIndex(game, 2) != 0)
        return static_cast<EnumSpellId>(alternate);
    return static_cast<EnumSpellId>(id);
}

// For an empty pool the position stays at its size, 0, which makes AtEnd true at once.
CCardPoolWalker::CCardPoolWalker(CGameContext& game, const CardPool& pool)
    : m_pool(&pool), m_position(pool.size()) {
    if (!pool.empty())
        m_position = static_cast<size_t>(RandomIndex(game, static_cast<int>(pool.size())));
}

void CCardPoolWalker::Advance() {
    if (m_position >= m_pool->size())
        return;
    // Steps, not position, decide the end: from index 2 in a pool of 3 the walk visits 2, 0, 1 and
    // then stands on 2 again with 3 steps.
    ++m_steps;
    if (++m_position == m_pool->size())
        m_position = 0;
}

// Sampling draws from the game's own generator and so shifts the draws that follow.
void SCardHistogram::Sample(CGameContext& game) {
    const CCardPoolWalker walker(game, *m_pool);
    if (walker.AtEnd())
        return;
    int& counter = m_counters[static_cast<size_t>(walker.Index())];
    ++m_samples;
    if (++counter > m_largest)
        m_largest = counter;
}

std::ostream& PrintCardHistogram(std::ostream& os, const SCardHistogram& histogram) {
    os << "card histogram (N = " << histogram.GetCount() << "):" << std::endl;
    std::map<std::string, int> byName;
    for (size_t i = 0; i < histogram.Pool().size(); ++i)
        if (const int count = histogram.GetCounter(static_cast<int>(i)); count != 0)
            byName[GetCardManager().GetCardName(histogram.Pool()[i])] = count;
    // With a largest count of 12 the width is 2, so a count of 3 gets one extra space in front.
    const int width = static_cast<int>(std::to_string(histogram.Largest()).size());
    bool first = true;
    for (const auto& [name, count] : byName) {
        if (!first)
            os << std::endl;
        first = false;
        os << ' ' << std::setw(width) << count << std::setw(0) << ' ' << name;
    }
    return os;
}
