// Pools of card ids for the cards that conjure a card at random: by mana total, by kind and house, the
// original printings, and a fixed list of creature cards. A pool is built once from the card data and the
// card-set options in force at its first request, and never changes: a card joins the first three through
// its data row (cost, types, house, equivalent id), the creature pool only where the rules list it. Picks
// draw from the game's shared generator; a walker tries every card of a pool once, from a random start.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <utility>
#include <vector>

#include "kestrane/spells/_base/game_context.h"
#include "orbhold/selements/spell_ids.h"

using CardPool = std::vector<int>;

inline constexpr int kPoolByManaTotal = 1;
inline constexpr int kPoolByTypes = 2;
inline constexpr int kPoolOriginals = 3;
inline constexpr int kPoolCreatures = 4;

// Filter values that stand for more than one value of the filtered field.
inline constexpr int kFilterAnyMinion = 0x100; // target mask
inline constexpr int kFilterAnyGroup = 0x200;  // target mask
inline constexpr int kFilterEnchantment = 7;   // spell type: an alteration or a conjuration

// A packed type filter (PackCardTypeFilter) taken apart: target mask 0x100 asks for any minion, 0x200 for
// any group; spell type 7 for an alteration or a conjuration; house mask 0 or 4095 for any house.
struct SCardTypeFilter {
    explicit SCardTypeFilter(int32_t packed);
    // The target, spell-type and house tests, in that order.
    bool Accepts(int cardId) const;

    int32_t targetMask;
    int32_t spellType;
    int32_t houseMask;
};

bool CardTypeFilterAccepts(int32_t packed, int cardId);

// Whether the option bit of the card's set is in force in the game's options (the program's when the game
// has none of its own); without any options manager every set counts as in force.
bool IsCardSetOptionOn(CGameContext& game, EnumSpellId cardId);

// The pools of one game, by (kind, parameter).
class CCardPools : public CGameContext::SExtension {
public:
    // Built on first request; an unknown kind gives an empty pool. The cards of switched-off sets are left
    // out, as the game's options say at that moment.
    const CardPool& Get(CGameContext& game, int kind, int param);
    // 0 for an empty pool; else one draw.
    EnumSpellId PickRandomCard(CGameContext& game, int kind, int param);
    EnumSpellId PickRandomCardByTypes(CGameContext& game, int targetMask, int spellType, int houseMask);
    // A card without an equivalent, or (one more draw, only when it has one) its other printing.
    EnumSpellId PickRandomOriginalCard(CGameContext& game);

private:
    std::map<std::pair<int, int>, CardPool> m_pools;
};

// The random card pools of the game, built as cards ask for them.
CCardPools& CardPoolsOf(CGameContext& game);
// The game's pool of (kind, parameter), and its pool of the packed type filter.
const CardPool& GetCardPool(CGameContext& game, int kind, int param);
const CardPool& GetCardPoolByTypes(CGameContext& game, int targetMask, int spellType, int houseMask);

// Every card of a pool once, from a random card on, wrapping at the end.
class CCardPoolWalker {
public:
    CCardPoolWalker(CGameContext& game, const CardPool& pool);
    bool AtEnd() const { return m_steps >= m_pool->size(); }
    // 0 for an empty pool.
    int Current() const { return m_position < m_pool->size() ? (*m_pool)[m_position] : 0; }
    void Advance();
    CCardPoolWalker& operator++() {
        Advance();
        return *this;
    }
    int Index() const { return static_cast<int>(m_position); }

private:
    const CardPool* m_pool;
    size_t m_position;
    size_t m_steps = 0;
};

// How often each card of a pool is a walker's first card (a developer check of the picks).
class SCardHistogram {
public:
    explicit SCardHistogram(const CardPool& pool) : m_pool(&pool), m_counters(pool.size(), 0) {}
    void Sample(CGameContext& game);
    int GetCount() const { return m_samples; }
    int GetCounter(int index) const { return m_counters.at(static_cast<size_t>(index)); }
    const CardPool& Pool() const { return *m_pool; }
    int Largest() const { return m_largest; }

private:
    const CardPool* m_pool;
    std::vector<int> m_counters;
    int m_samples = 0;
    int m_largest = 0;
};

// "card histogram (N = n):", then one line per card drawn, in name order: the count right-aligned as wide
// as the largest count, and the name.
std::ostream& PrintCardHistogram(std::ostream& os, const SCardHistogram& histogram);
