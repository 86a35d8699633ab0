// Every card and helper of the card set's files against the spell factory and the authored card data.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/spells/aldren/aldren.h"
#include "kestrane/spells/card_set_conformance_testing.h"
#include "kestrane/spells/card_set_rows_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"

namespace {

// One entry per card file: its registration function, the house of its sphere (none for the locus file,
// whose cards take the house of their mana), and the ids it enters, cards then helpers, in its order.
struct SCardFile {
    void (*registerFile)();
    int house;
    std::vector<int> cards;
    std::vector<int> helpers;
};

const std::vector<SCardFile>& CardFiles() {
    static const std::vector<SCardFile> files = {
        {&RegisterAldAbominationSpells,
         kHouseAbomination,
         {114, 12, 160, 11, 80, 117, 171, 172, 325, 124, 352, 155, 104, 84, 707},
         {4140}},
        {&RegisterAldBodySpells,
         kHouseBody,
         {689, 688, 687, 212, 321, 98, 314, 312, 356, 79, 6, 146, 353, 141, 187, 44, 163},
         {4144, 4141, 4142}},
        {&RegisterAldDeathSpells,
         kHouseDeath,
         {333, 97, 691, 136, 207, 15, 137, 176, 167, 109, 41, 690, 24, 701, 346, 692},
         {4113}},
        {&RegisterAldDespairSpells,
         kHouseDespair,
         {37, 71, 210, 72, 55, 686, 132, 185, 14, 297, 40, 712, 100, 60, 82, 121},
         {4143, 4273, 4272, 4126, 4271}},
        {&RegisterAldHopeSpells,
         kHouseHope,
         {154, 47, 118, 18, 306, 300, 214, 64, 90, 318, 194, 301, 110, 22, 28},
         {4276, 4132, 4133}},
        {&RegisterAldJusticeSpells,
         kHouseJustice,
         {129, 131, 177, 359, 78, 67, 189, 23, 147, 115, 702, 34, 122, 296},
         {4149, 4150, 4152}},
        {&RegisterAldLifeSpells,
         kHouseLife,
         {681, 199, 148, 220, 30, 708, 371, 175, 13, 159, 26, 713, 223, 330, 213, 276},
         {4124, 4137, 4268, 4148}},
        {&RegisterAldLocusSpells,
         kHouseNone,
         {338, 339, 340, 341, 337, 336, 224, 287, 677, 288, 673, 679, 290, 289, 674, 285,
          675, 286, 678, 280, 279, 281, 282, 283, 284, 139, 145, 711, 190, 195, 142},
         {}},
        {&RegisterAldMakingSpells,
         kHouseMaking,
         {42, 345, 348, 50, 17, 153, 704, 133, 39, 85, 93, 350, 164, 295, 106},
         {4239, 4109, 4277}},
        {&RegisterAldMindSpells,
         kHouseMind,
         {126, 33, 324, 20, 19, 697, 166, 310, 135, 120, 134, 170, 123, 149, 694, 59, 317},
         {4108, 4130, 4145}},
        {&RegisterAldNatureSpells,
         kHouseNature,
         {684, 10, 9, 25, 89, 77, 130, 209, 87, 294, 75, 36, 208, 69, 83, 342, 676},
         {4278, 4151, 4115, 4136, 4128}},
        {&RegisterAldUnmakingSpells,
         kHouseUnmaking,
         {49, 54, 313, 293, 710, 165, 73, 706, 7, 68, 227, 225, 91, 96, 32, 4},
         {4199}},
        {&RegisterAldWarSpells,
         kHouseWar,
         {56, 222, 52, 327, 116, 76, 94, 5, 105, 99, 86, 51, 344, 8, 92, 705},
         {4139, 4240}},
    };
    return files;
}

// Helpers with a data row that their cards make directly, never through the factory.
const std::vector<int> kMadeByTheirCards = {4274, 4120, 4190, 4191, 4127, 4107,
                                            4275, 4114, 4125, 4116, 4117, 4122};

// The files as every set's check reads them: each file's cards, then its helpers.
std::vector<SCardSetFile> SetFiles() {
    std::vector<SCardSetFile> files;
    for (const SCardFile& file : CardFiles()) {
        SCardSetFile& entry = files.emplace_back(SCardSetFile{file.registerFile, file.house, {}});
        for (int id : file.cards)
            entry.entries.emplace_back(id, kEntryCard);
        for (int id : file.helpers)
            entry.entries.emplace_back(id, kEntryHelper);
    }
    return files;
}

// Each file enters its cards, then its helpers, in its own fixed order.
TEST(AldrenCards, EachFileRegistersInItsOrder) {
    for (const SCardSetFile& file : SetFiles())
        EXPECT_EQ(EntriesRegisteredBy(file.registerFile), file.entries);
}

// A card's name and types live in its class and in its data row: every class the set registers is made as
// its row says, every row belongs to a registered class or to a helper its card makes, a summoning card's
// monsters have their row, and the costs that both clients load are in the house of the card's sphere
// only; helpers carry no cost.
TEST(AldrenCards, EveryClassAgreesWithItsDataRow) {
    ExpectEveryClassAgreesWithItsDataRow(SetFiles(), kMadeByTheirCards, "ald");
    SGameSpellsScope spells;
    CTestWorld world;
    std::string error;
    ASSERT_TRUE(world.LoadCardSetData(&error)) << error;
    CCardManager& cards = GetCardManager();
    for (int id : kMadeByTheirCards)
        EXPECT_NE(cards.FindCardData(id), nullptr) << "a helper its card makes without its row: " << id;
    size_t registered = 0;
    for (const SCardSetFile& file : SetFiles())
        registered += file.entries.size();
    EXPECT_GT(CardSetRowIds("ald").size(), registered / 2);
    EXPECT_TRUE(cards.AreCostsLoaded());
    EXPECT_NE(cards.GetSpellCostChecksum(), 0);
}

} // namespace
