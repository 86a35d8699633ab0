// Every card and helper of the card set's files against the spell factory and the authored card data.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/spells/card_set_conformance_testing.h"
#include "kestrane/spells/heliad/heliad.h"
#include "orbhold/selements/houses.h"

namespace {

// One entry per card file, in sphere order, with every id it enters in its order.
const std::vector<SCardSetFile>& CardFiles() {
    static const std::vector<SCardSetFile> files = {
        {&RegisterHelBodySpells,
         kHouseBody,
         {{811, kEntryCard},
          {812, kEntryCard},
          {813, kEntryCard},
          {814, kEntryCard},
          {815, kEntryCard},
          {816, kEntryCard},
          {817, kEntryCard},
          {818, kEntryCard},
          {820, kEntryCard},
          {819, kEntryCard},
          {4298, kEntryHelper},
          {4297, kEntryHelper},
          {4295, kEntryHelper}}},
    };
    return files;
}

// Helpers that only their mother spell makes: each has an id of its own and a creator, but the factory
// does not know it.
const std::vector<int>& MadeByTheirMothers() {
    static const std::vector<int> ids = {
        4265, // the one-in-play marker, made by the card that may be in play once
        4293, // Brother Wolf's wolf, made on its new recruit
        4294, // the wolf's pack rule, made by the wolf on its group
        4296, // Spirit Binding's ear for summonings
        4299, // Visionary's guidance, made on its minion's group
    };
    return ids;
}

TEST(HeliadCards, EachFileRegistersInItsOrder) {
    for (const SCardSetFile& file : CardFiles())
        EXPECT_EQ(EntriesRegisteredBy(file.registerFile), file.entries);
}

TEST(HeliadCards, EveryClassAgreesWithItsDataRow) {
    ExpectEveryClassAgreesWithItsDataRow(CardFiles(), MadeByTheirMothers(), "hel");
}

} // namespace
