// Every card and helper of the card set's files against the spell factory and the authored card data.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/spells/brannock/brannock.h"
#include "kestrane/spells/card_set_conformance_testing.h"
#include "orbhold/selements/houses.h"

namespace {

// One entry per card file, in sphere order, with every id it enters in its order.
const std::vector<SCardSetFile>& CardFiles() {
    // Built on the first call and kept for the whole run, so both tests read one list through the
    // returned reference. The order inside each entry list is part of the expectation: a helper
    // may stand between cards, as 4343 does between 1012 and 1015. The flag must fit the id too,
    // since an id above kLastCardId counts as a helper. The cards are 1000 to 1063, eight per
    // file, which gives the 64 that the lockstep test expects.
    static const std::vector<SCardSetFile> files = {
        // abomination
        {&RegisterBraAbominationSpells,
         kHouseAbomination,
         {{1000, kEntryCard},
          {1001, kEntryCard},
          {1002, kEntryCard},
          {1003, kEntryCard},
          {1004, kEntryCard},
          {1005, kEntryCard},
          {1006, kEntryCard},
          {1007, kEntryCard},
          {4339, kEntryHelper},
          {4341, kEntryHelper},
          {4342, kEntryHelper}}},
        // body
        {&RegisterBraBodySpells,
         kHouseBody,
         {{1012, kEntryCard},
          {4343, kEntryHelper},
          {1015, kEntryCard},
          {1008, kEntryCard},
          {1009, kEntryCard},
          {1010, kEntryCard},
          {1011, kEntryCard},
          {1013, kEntryCard},
          {1014, kEntryCard},
          {4344, kEntryHelper},
          {4345, kEntryHelper},
          {4347, kEntryHelper}}},
        // death
        {&RegisterBraDeathSpells,
         kHouseDeath,
         {{1016, kEntryCard},
          {1017, kEntryCard},
          {1018, kEntryCard},
          {1019, kEntryCard},
          {1020, kEntryCard},
          {1021, kEntryCard},
          {1022, kEntryCard},
          {1023, kEntryCard},
          {4348, kEntryHelper}}},
        // despair
        {&RegisterBraDespairSpells,
         kHouseDespair,
         {{1028, kEntryCard},
          {4349, kEntryHelper},
          {4350, kEntryHelper},
          {1024, kEntryCard},
          {1025, kEntryCard},
          {1026, kEntryCard},
          {1027, kEntryCard},
          {1029, kEntryCard},
          {1030, kEntryCard},
          {1031, kEntryCard},
          {4351, kEntryHelper},
          {4352, kEntryHelper}}},
        // hope
        {&RegisterBraHopeSpells,
         kHouseHope,
         {{1035, kEntryCard},
          {4353, kEntryHelper},
          {1032, kEntryCard},
          {1033, kEntryCard},
          {1034, kEntryCard},
          {1036, kEntryCard},
          {1037, kEntryCard},
          {1038, kEntryCard},
          {1039, kEntryCard},
          {4354, kEntryHelper},
          {4355, kEntryHelper},
          {4356, kEntryHelper},
          {4357, kEntryHelper}}},
        // justice
        {&RegisterBraJusticeSpells,
         kHouseJustice,
         {{1042, kEntryCard},
          {4358, kEntryHelper},
          {1040, kEntryCard},
          {1041, kEntryCard},
          {1043, kEntryCard},
          {1044, kEntryCard},
          {1045, kEntryCard},
          {1046, kEntryCard},
          {1047, kEntryCard},
          {4359, kEntryHelper},
          {4360, kEntryHelper}}},
        // life
        {&RegisterBraLifeSpells,
         kHouseLife,
         {{1048, kEntryCard},
          {1049, kEntryCard},
          {1050, kEntryCard},
          {1051, kEntryCard},
          {1052, kEntryCard},
          {1053, kEntryCard},
          {1054, kEntryCard},
          {1055, kEntryCard},
          {4361, kEntryHelper},
          {4362, kEntryHelper}}},
        // making
        {&RegisterBraMakingSpells,
         kHouseMaking,
         {{1063, kEntryCard},
          {4363, kEntryHelper},
          {1056, kEntryCard},
          {1057, kEntryCard},
          {1058, kEntryCard},
          {1059, kEntryCard},
          {1060, kEntryCard},
          {1061, kEntryCard},
          {1062, kEntryCard},
          {4364, kEntryHelper},
          {4365, kEntryHelper}}},
    };
    return files;
}

// Helpers that only their mothers make: the factory does not know them.
const std::vector<int>& MadeByTheirMothers() {
    // These two ids fill the gaps that CardFiles leaves between 4339 and 4365. An id here must not
    // also stand in CardFiles, must have no registration, and must give null from
    // CreateHelperById. A data row is optional for it, but a row must have a total cost of 0;
    // listing the id here is what lets that row pass the search for rows without a class.
    static const std::vector<int> ids = {
        4340, // the slaver gate: Slavers casts it on the enemy's square when a battle begins
        4346, // Mountaindancer's climbing, made by the dancer for its group
    };
    return ids;
}

TEST(BrannockCards, EachFileRegistersInItsOrder) {
    // Each function runs on a registry of its own, so one file's entries cannot show up in
    // another's result. Whole lists of id and flag are compared, so a swapped, missing, extra or
    // repeated entry fails, and the loop still goes on to the remaining files.
    for (const SCardSetFile& file : CardFiles())
        EXPECT_EQ(EntriesRegisteredBy(file.registerFile), file.entries);
}

TEST(BrannockCards, EveryClassAgreesWithItsDataRow) {
    // Works on the full game registration. For 1012 the factory must make a card and no helper,
    // with a cost above 0 in kHouseBody; for 4343 a helper and no card, with cost 0 and its house
    // not compared. A listed id without a data row ends the check there, leaving later ids
    // untested. The prefix picks the .tsv files whose names begin with it.
    ExpectEveryClassAgreesWithItsDataRow(CardFiles(), MadeByTheirMothers(), "bra");
}

} // namespace
