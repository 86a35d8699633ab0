// The set's cards against the spell factory and the authored card data.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/spells/card_set_conformance_testing.h"
#include "kestrane/spells/sibbal/sibbal.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/rarity.h"

namespace {

// The ids the set enters, in its order (false: a card, true: a helper).
const std::vector<std::pair<int, bool>>& Entries() {
    static const std::vector<std::pair<int, bool>> entries = {{607, false}};
    return entries;
}

TEST(SibbalCards, RegistersInTheSetsOrder) {
    EXPECT_EQ(EntriesRegisteredBy(&RegisterSibbalSpells), Entries());
}

// Each id is registered once in the game and made as its data row says; the row is the set's card, in the
// set's id range, with a cost in its house's mana; the file has no row without its class.
TEST(SibbalCards, EveryClassAgreesWithItsDataRow) {
    ExpectEveryClassAgreesWithItsDataRow({{&RegisterSibbalSpells, kHouseNone, Entries()}}, {}, "sib");
    for (const auto& [id, helper] : Entries())
        if (!helper) {
            EXPECT_EQ(GetCardSetIndex(static_cast<EnumSpellId>(id)), 3) << "outside the set's range: " << id;
        }
}

} // namespace
