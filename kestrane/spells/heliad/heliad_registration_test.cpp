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
        // abomination
        {&RegisterHelAbominationSpells,
         kHouseAbomination,
         {{801, kEntryCard},
          {802, kEntryCard},
          {803, kEntryCard},
          {804, kEntryCard},
          {805, kEntryCard},
          {806, kEntryCard},
          {807, kEntryCard},
          {808, kEntryCard},
          {809, kEntryCard},
          {810, kEntryCard},
          {4292, kEntryHelper},
          {4291, kEntryHelper}}},
        // body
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
        // death
        {&RegisterHelDeathSpells,
         kHouseDeath,
         {{821, kEntryCard},
          {822, kEntryCard},
          {823, kEntryCard},
          {824, kEntryCard},
          {825, kEntryCard},
          {829, kEntryCard},
          {826, kEntryCard},
          {827, kEntryCard},
          {828, kEntryCard},
          {830, kEntryCard},
          {4300, kEntryHelper}}},
        // despair
        {&RegisterHelDespairSpells,
         kHouseDespair,
         {{831, kEntryCard},
          {832, kEntryCard},
          {833, kEntryCard},
          {834, kEntryCard},
          {835, kEntryCard},
          {837, kEntryCard},
          {836, kEntryCard},
          {838, kEntryCard},
          {839, kEntryCard},
          {840, kEntryCard},
          {4303, kEntryHelper}}},
        // hope
        {&RegisterHelHopeSpells,
         kHouseHope,
         {{847, kEntryCard},
          {841, kEntryCard},
          {842, kEntryCard},
          {843, kEntryCard},
          {844, kEntryCard},
          {845, kEntryCard},
          {846, kEntryCard},
          {848, kEntryCard},
          {849, kEntryCard},
          {850, kEntryCard},
          {4307, kEntryHelper},
          {4305, kEntryHelper},
          {4306, kEntryHelper}}},
        // justice
        {&RegisterHelJusticeSpells,
         kHouseJustice,
         {{851, kEntryCard},
          {857, kEntryCard},
          {852, kEntryCard},
          {853, kEntryCard},
          {854, kEntryCard},
          {855, kEntryCard},
          {856, kEntryCard},
          {858, kEntryCard},
          {859, kEntryCard},
          {860, kEntryCard},
          {861, kEntryCard},
          {4310, kEntryHelper},
          {4311, kEntryHelper},
          {4313, kEntryHelper},
          {4315, kEntryHelper}}},
        // life
        {&RegisterHelLifeSpells,
         kHouseLife,
         {{862, kEntryCard},
          {863, kEntryCard},
          {864, kEntryCard},
          {865, kEntryCard},
          {866, kEntryCard},
          {867, kEntryCard},
          {868, kEntryCard},
          {869, kEntryCard},
          {870, kEntryCard},
          {871, kEntryCard},
          {872, kEntryCard},
          {873, kEntryCard},
          {4317, kEntryHelper},
          {4318, kEntryHelper},
          {4319, kEntryHelper}}},
        // making
        {&RegisterHelMakingSpells,
         kHouseMaking,
         {{875, kEntryCard},
          {876, kEntryCard},
          {877, kEntryCard},
          {878, kEntryCard},
          {879, kEntryCard},
          {880, kEntryCard},
          {874, kEntryCard},
          {881, kEntryCard},
          {882, kEntryCard},
          {883, kEntryCard},
          {884, kEntryCard},
          {4322, kEntryHelper},
          {4320, kEntryHelper}}},
        // mind
        {&RegisterHelMindSpells,
         kHouseMind,
         {{886, kEntryCard},
          {885, kEntryCard},
          {887, kEntryCard},
          {888, kEntryCard},
          {889, kEntryCard},
          {890, kEntryCard},
          {891, kEntryCard},
          {892, kEntryCard},
          {894, kEntryCard},
          {893, kEntryCard},
          {895, kEntryCard},
          {4325, kEntryHelper}}},
        // nature
        {&RegisterHelNatureSpells,
         kHouseNature,
         {{896, kEntryCard},
          {897, kEntryCard},
          {898, kEntryCard},
          {899, kEntryCard},
          {900, kEntryCard},
          {901, kEntryCard},
          {902, kEntryCard},
          {903, kEntryCard},
          {904, kEntryCard},
          {905, kEntryCard},
          {906, kEntryCard},
          {4329, kEntryHelper},
          {4330, kEntryHelper},
          {4331, kEntryHelper}}},
        // unmaking
        {&RegisterHelUnmakingSpells,
         kHouseUnmaking,
         {{907, kEntryCard},
          {908, kEntryCard},
          {909, kEntryCard},
          {910, kEntryCard},
          {911, kEntryCard},
          {912, kEntryCard},
          {913, kEntryCard},
          {914, kEntryCard},
          {915, kEntryCard},
          {916, kEntryCard},
          {917, kEntryCard},
          {4332, kEntryHelper},
          {4333, kEntryHelper},
          {4336, kEntryHelper}}},
        // war
        {&RegisterHelWarSpells,
         kHouseWar,
         {{918, kEntryCard},
          {919, kEntryCard},
          {920, kEntryCard},
          {921, kEntryCard},
          {922, kEntryCard},
          {923, kEntryCard},
          {924, kEntryCard},
          {925, kEntryCard},
          {926, kEntryCard},
          {927, kEntryCard}}},
    };
    return files;
}

// Helpers that only their mother spell makes: each has an id of its own and a creator, but the factory
// does not know it.
const std::vector<int>& MadeByTheirMothers() {
    static const std::vector<int> ids = {
        4265, // the one-in-play marker, made by the card that may be in play once
        4290, // Devouring
        4293, // Brother Wolf's wolf, made on its new recruit
        4294, // the wolf's pack rule, made by the wolf on its group
        4296, // Spirit Binding's ear for summonings
        4299, // Visionary's guidance, made on its minion's group
        4301, // Reaper: on each swordsman of its group
        4302, // Sacrifice: the mana of the sacrificed group
        4304, // Empathy's ward on each minion of the recruit's group
        4308, // Sublimity's toll, laid on each minion standing on the structure
        4309, // the champion's guard on each minion of its group
        4312, // Jade Gargoyle: the gargoyle's watch on its group mates
        4314, // Orrery: its rule on the world
        4316, // Fae Gift's world rule
        4321, // Rangefinder: its group's archers
        4323, // Man-Catcher: the enemy it caught
        4327, // Teleportation's child on the world
        4334, // the Hollow Jester's ward on its group
        4335, // Magnetic Accrual's armour, taken and given
        4337, // the forest a flaming arrow set on fire
        4338, // the Swashbuckler's armour turned to level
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
