// Every card and helper of the card set's files against the spell factory and the authored card data.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/aldren/aldren.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/rarity.h"

namespace {

enum EMade { kRegistered, kDirect };

struct SCardRow {
    int id;
    const char* name; // the card's own name; a helper's from the card data
    int spellType;
    int targetType;
    int house;
    EMade made;
};

// The ids, names and types of the card files; each file's sphere is the house of its cards.
const SCardRow kCards[] = {
    // aldabomination
    {114, "Accursed Minion", 4, 3, kHouseAbomination, kRegistered},
    {12, "Altar of Blood", 4, 64, kHouseAbomination, kRegistered},
    {160, "Arcane Stigma", 3, 3, kHouseAbomination, kRegistered},
    {11, "Beast's Embrace", 3, 3, kHouseAbomination, kRegistered},
    {80, "Bog Horror", 1, 16, kHouseAbomination, kRegistered},
    {117, "Cannibalism", 3, 3, kHouseAbomination, kRegistered},
    {171, "Demon's Tongue", 3, 1, kHouseAbomination, kRegistered},
    {172, "False Prophet", 3, 64, kHouseAbomination, kRegistered},
    {325, "Maloch Horror", 1, 16, kHouseAbomination, kRegistered},
    {124, "Mark of Ulanoth", 3, 1, kHouseAbomination, kRegistered},
    {352, "Pestilence", 4, 128, kHouseAbomination, kRegistered},
    {155, "Possession", 4, 4, kHouseAbomination, kRegistered},
    {104, "Rain of Blood", 2, 12, kHouseAbomination, kRegistered},
    {84, "Swamp Land", 2, 16, kHouseAbomination, kRegistered},
    {707, "Unholy Aura", 3, 3, kHouseAbomination, kRegistered},
    {4140, "Bog Horror's Mire", 3, 2, kHouseAbomination, kRegistered},
    {4274, "Altar of Blood's Offering", 2, 128, kHouseAbomination, kDirect},
    // aldbody
    {689, "Circle of Wisdom", 2, 12, kHouseBody, kRegistered},
    {688, "Complacency", 4, 12, kHouseBody, kRegistered},
    {687, "Fleetness", 2, 4, kHouseBody, kRegistered},
    {212, "Fortitude", 3, 12, kHouseBody, kRegistered},
    {321, "Giant", 1, 16, kHouseBody, kRegistered},
    {98, "Healing Balm", 3, 1, kHouseBody, kRegistered},
    {314, "Lycanthropy", 3, 4, kHouseBody, kRegistered},
    {312, "Minotaur", 1, 16, kHouseBody, kRegistered},
    {356, "Mountain Climb", 3, 12, kHouseBody, kRegistered},
    {141, "Nomadic Tribe", 3, 4, kHouseBody, kRegistered},
    {79, "Regenerate", 3, 3, kHouseBody, kRegistered},
    {6, "Rite of Growth", 3, 3, kHouseBody, kRegistered},
    {146, "Ritual Cleansing", 2, 1, kHouseBody, kRegistered},
    {353, "Nereid's Curse", 3, 12, kHouseBody, kRegistered},
    {187, "Shaman's Walk", 3, 1, kHouseBody, kRegistered},
    {44, "Strength of Body", 3, 1, kHouseBody, kRegistered},
    {163, "Xia's Walk", 4, 3, kHouseBody, kRegistered},
    {4120, "Shaman's Flight", 3, 4, kHouseBody, kDirect},
    {4141, "Minotaur's Hide", 3, 2, kHouseBody, kRegistered},
    {4142, "Minotaur's Axe", 3, 1, kHouseBody, kRegistered},
    {4144, "Giant's Stride", 3, 2, kHouseBody, kRegistered},
    {4190, "Wolf Pack", 3, 8, kHouseBody, kDirect},
    {4191, "Wolf", 3, 2, kHouseBody, kDirect},
    // alddeath
    {333, "Apocalypse", 3, 128, kHouseDeath, kRegistered},
    {97, "Body Rot", 3, 1, kHouseDeath, kRegistered},
    {691, "Bolstering Spirit", 4, 64, kHouseDeath, kRegistered},
    {136, "Gifts of the Fallen", 3, 12, kHouseDeath, kRegistered},
    {207, "Haunted Forest", 3, 16, kHouseDeath, kRegistered},
    {15, "Legion of the Dead", 1, 16, kHouseDeath, kRegistered},
    {137, "Necromancer", 3, 1, kHouseDeath, kRegistered},
    {176, "Plague", 3, 12, kHouseDeath, kRegistered},
    {167, "Reanimate", 4, 3, kHouseDeath, kRegistered},
    {109, "Skeletal Horror", 1, 16, kHouseDeath, kRegistered},
    {41, "Skeleton", 1, 16, kHouseDeath, kRegistered},
    {690, "Slay Monster", 2, 8, kHouseDeath, kRegistered},
    {24, "Venom'd Arrow", 2, 3, kHouseDeath, kRegistered},
    {701, "Venom'd Blade", 3, 1, kHouseDeath, kRegistered},
    {346, "Wasteland", 2, 16, kHouseDeath, kRegistered},
    {692, "Winnowing Sigil", 2, 3, kHouseDeath, kRegistered},
    {4127, "Necromancer's Pact", 3, 4, kHouseDeath, kDirect},
    {4113, "Haunted Forest", 3, 16, kHouseDeath, kRegistered},
    // alddespair
    {37, "Albatross", 3, 3, kHouseDespair, kRegistered},
    {71, "Banshee", 1, 16, kHouseDespair, kRegistered},
    {210, "Bleak Isle", 3, 64, kHouseDespair, kRegistered},
    {72, "Changelings", 3, 64, kHouseDespair, kRegistered},
    {55, "Disorient", 2, 12, kHouseDespair, kRegistered},
    {686, "Fear", 4, 12, kHouseDespair, kRegistered},
    {132, "Forsaken", 4, 1, kHouseDespair, kRegistered},
    {185, "Harrowing Cry", 2, 12, kHouseDespair, kRegistered},
    {14, "Insurrection", 4, 64, kHouseDespair, kRegistered},
    {297, "Pantogar's Curse", 3, 3, kHouseDespair, kRegistered},
    {40, "Revenants", 1, 16, kHouseDespair, kRegistered},
    {712, "Spectre's Curse", 3, 3, kHouseDespair, kRegistered},
    {100, "Stupefy", 3, 3, kHouseDespair, kRegistered},
    {60, "Trolls", 1, 16, kHouseDespair, kRegistered},
    {82, "Vicious Strength", 3, 3, kHouseDespair, kRegistered},
    {121, "Whipping Boy", 3, 3, kHouseDespair, kRegistered},
    {4143, "Banshee's Wail", 3, 2, kHouseDespair, kRegistered},
    {4273, "Bleak Isle's Exile", 3, 1, kHouseDespair, kRegistered},
    {4272, "Bleak Isle's Tide", 3, 4, kHouseDespair, kRegistered},
    {4126, "Changeling", 3, 1, kHouseDespair, kRegistered},
    {4271, "Disorientation", 2, 12, kHouseDespair, kRegistered},
    {4107, "Whipping Boy's Lash", 3, 12, kHouseDespair, kDirect},
    // aldhope
    {154, "Army of Light", 2, 64, kHouseHope, kRegistered},
    {47, "Ascension", 2, 3, kHouseHope, kRegistered},
    {118, "Bella's Sigil", 4, 16, kHouseHope, kRegistered},
    {18, "Change of Heart", 2, 64, kHouseHope, kRegistered},
    {306, "Farm-Boys", 3, 64, kHouseHope, kRegistered},
    {300, "Hero's Legacy", 3, 1, kHouseHope, kRegistered},
    {214, "Leadership", 3, 1, kHouseHope, kRegistered},
    {64, "Man of Iron", 1, 16, kHouseHope, kRegistered},
    {90, "Mountain Pass", 3, 16, kHouseHope, kRegistered},
    {318, "Pegasus", 1, 16, kHouseHope, kRegistered},
    {194, "Sanctuary", 3, 16, kHouseHope, kRegistered},
    {301, "Settlement", 2, 4, kHouseHope, kRegistered},
    {110, "Spirit Sword", 3, 1, kHouseHope, kRegistered},
    {22, "Sword of Zana", 4, 4, kHouseHope, kRegistered},
    {28, "Valiant Stand", 4, 64, kHouseHope, kRegistered},
    {4276, "Bella's Binding", 3, 2, kHouseHope, kRegistered},
    {4132, "Farm-Boy", 3, 1, kHouseHope, kRegistered},
    {4133, "Hero's Heir", 3, 1, kHouseHope, kRegistered},
    {4275, "Bella's Watcher", 4, 16, kHouseHope, kDirect},
    {4114, "Leader's Rally", 3, 4, kHouseHope, kDirect},
    // aldjustice
    {129, "Codex of Order", 3, 1, kHouseJustice, kRegistered},
    {131, "Dracha's Sphere", 3, 4, kHouseJustice, kRegistered},
    {177, "Golem", 1, 16, kHouseJustice, kRegistered},
    {359, "Intercession", 4, 128, kHouseJustice, kRegistered},
    {78, "Minion of Order", 3, 3, kHouseJustice, kRegistered},
    {67, "Obsidian Dragon", 1, 16, kHouseJustice, kRegistered},
    {189, "Parted Sea", 4, 16, kHouseJustice, kRegistered},
    {23, "Pyrrhic Victory", 4, 12, kHouseJustice, kRegistered},
    {147, "Restoration", 2, 12, kHouseJustice, kRegistered},
    {115, "Retribution", 4, 3, kHouseJustice, kRegistered},
    {702, "Second Chance", 2, 1, kHouseJustice, kRegistered},
    {34, "Sentinel", 4, 3, kHouseJustice, kRegistered},
    {122, "Spawn of Toganni", 2, 64, kHouseJustice, kRegistered},
    {296, "True Aim", 3, 1, kHouseJustice, kRegistered},
    {4149, "Golem's Bulk", 3, 2, kHouseJustice, kRegistered},
    {4150, "Obsidian Hide", 3, 2, kHouseJustice, kRegistered},
    {4152, "Obsidian Scale", 3, 1, kHouseJustice, kRegistered},
    // aldlife
    {681, "Allies", 2, 64, kHouseLife, kRegistered},
    {199, "Caravan", 3, 4, kHouseLife, kRegistered},
    {148, "Cleansing Light", 2, 12, kHouseLife, kRegistered},
    {220, "Faerie Circle", 3, 16, kHouseLife, kRegistered},
    {30, "Faerie Fire", 4, 4, kHouseLife, kRegistered},
    {708, "Faerie Knight", 3, 1, kHouseLife, kRegistered},
    {371, "Flight", 3, 4, kHouseLife, kRegistered},
    {175, "Fountain of Youth", 3, 16, kHouseLife, kRegistered},
    {13, "Healing Hands", 3, 1, kHouseLife, kRegistered},
    {159, "Lienna's Sigil", 3, 4, kHouseLife, kRegistered},
    {26, "Oasis", 3, 64, kHouseLife, kRegistered},
    {713, "Pacifism", 3, 1, kHouseLife, kRegistered},
    {223, "Prismatic Serpent", 1, 16, kHouseLife, kRegistered},
    {330, "Pyx", 2, 12, kHouseLife, kRegistered},
    {213, "Redeemer's Sword", 3, 1, kHouseLife, kRegistered},
    {276, "Sylph", 1, 16, kHouseLife, kRegistered},
    {4124, "Faerie Blessing", 3, 3, kHouseLife, kRegistered},
    {4137, "Fountain's Toll", 3, 3, kHouseLife, kRegistered},
    {4268, "Prismatic Scales", 3, 2, kHouseLife, kRegistered},
    {4148, "Sylph's Grace", 3, 2, kHouseLife, kRegistered},
    // aldlocus
    {338, "Burst of Order", 2, 128, kHouseMaking, kRegistered},
    {339, "Burst of Strife", 2, 128, kHouseUnmaking, kRegistered},
    {340, "Burst of Clarity", 2, 128, kHouseHope, kRegistered},
    {341, "Burst of Mystery", 2, 128, kHouseDeath, kRegistered},
    {337, "Burst of Will", 2, 128, kHouseMind, kRegistered},
    {336, "Burst of World", 2, 128, kHouseNature, kRegistered},
    {224, "Pact of Mystery", 2, 128, kHouseDeath, kRegistered},
    {287, "Threshold of Order", 3, 128, kHouseMaking, kRegistered},
    {677, "Sign of Order", 3, 128, kHouseMaking, kRegistered},
    {288, "Augur of Strife", 3, 128, kHouseUnmaking, kRegistered},
    {673, "Cauldron of Strife", 3, 128, kHouseUnmaking, kRegistered},
    {679, "Point of Clarity", 3, 128, kHouseHope, kRegistered},
    {290, "Focus of Clarity", 3, 128, kHouseHope, kRegistered},
    {289, "Balance of Mystery", 3, 128, kHouseDeath, kRegistered},
    {674, "Rite of Mystery", 3, 128, kHouseDeath, kRegistered},
    {285, "Cenotaph of Will", 3, 128, kHouseMind, kRegistered},
    {675, "Oculus of Will", 3, 128, kHouseMind, kRegistered},
    {286, "Aura of World", 3, 128, kHouseNature, kRegistered},
    {678, "Source of World", 3, 128, kHouseNature, kRegistered},
    {280, "Citadel", 3, 64, kHouseMaking, kRegistered},
    {279, "Call to Arms", 3, 64, kHouseUnmaking, kRegistered},
    {281, "Ring of Light", 3, 64, kHouseHope, kRegistered},
    {282, "Necropolis", 3, 64, kHouseDeath, kRegistered},
    {283, "Will to Power", 3, 64, kHouseMind, kRegistered},
    {284, "World Dance", 3, 64, kHouseNature, kRegistered},
    {139, "Astronomic Clock", 3, 64, kHouseMind, kRegistered},
    {145, "The Star Chamber", 3, 64, kHouseJustice, kRegistered},
    {711, "Dracha's Trade", 3, 64, kHouseMaking, kRegistered},
    {190, "Prophet", 3, 1, kHouseHope, kRegistered},
    {195, "Kumatru Library", 3, 16, kHouseMind, kRegistered},
    {142, "Limbo", 3, 16, kHouseUnmaking, kRegistered},
    // aldmaking
    {42, "Ancient King", 2, 64, kHouseMaking, kRegistered},
    {345, "Belvario's Trap", 2, 12, kHouseMaking, kRegistered},
    {348, "Blinding Orb", 4, 128, kHouseMaking, kRegistered},
    {50, "Bow of Quickening", 3, 1, kHouseMaking, kRegistered},
    {17, "Fortify", 3, 64, kHouseMaking, kRegistered},
    {153, "Found City", 2, 16, kHouseMaking, kRegistered},
    {704, "Homunculi", 1, 16, kHouseMaking, kRegistered},
    {133, "Master Smith", 3, 64, kHouseMaking, kRegistered},
    {39, "Mechanical Man", 1, 16, kHouseMaking, kRegistered},
    {85, "Mountain", 2, 16, kHouseMaking, kRegistered},
    {93, "Ogi's Armor", 3, 1, kHouseMaking, kRegistered},
    {350, "Ogi's Arrows", 3, 4, kHouseMaking, kRegistered},
    {164, "Ogi's Gauntlet", 3, 1, kHouseMaking, kRegistered},
    {295, "Shell of Gold", 2, 3, kHouseMaking, kRegistered},
    {106, "Shieldbearers", 3, 4, kHouseMaking, kRegistered},
    {4239, "Ancient King's Blessing", 3, 1, kHouseMaking, kRegistered},
    {4109, "Master Smith's Edge", 3, 1, kHouseMaking, kRegistered},
    {4277, "Homunculi's Volley", 3, 2, kHouseMaking, kRegistered},
    // aldmind
    {126, "Betrayal", 3, 8, kHouseMind, kRegistered},
    {33, "Binding Cube", 4, 12, kHouseMind, kRegistered},
    {324, "Celestial Sphere", 1, 16, kHouseMind, kRegistered},
    {20, "Civilize", 2, 8, kHouseMind, kRegistered},
    {19, "Domesticate", 3, 8, kHouseMind, kRegistered},
    {697, "Hypnotic Trance", 4, 12, kHouseMind, kRegistered},
    {166, "Inscrutability", 3, 12, kHouseMind, kRegistered},
    {310, "Insight", 3, 128, kHouseMind, kRegistered},
    {135, "Kumatru Archer", 3, 1, kHouseMind, kRegistered},
    {120, "Kumatru Trance", 3, 1, kHouseMind, kRegistered},
    {134, "Master Bowyer", 3, 64, kHouseMind, kRegistered},
    {170, "Mirage", 4, 16, kHouseMind, kRegistered},
    {123, "Mirrored Armor", 4, 1, kHouseMind, kRegistered},
    {149, "Nullify", 2, 16, kHouseMind, kRegistered},
    {694, "Power", 3, 3, kHouseMind, kRegistered},
    {59, "Stalking Blyk", 1, 16, kHouseMind, kRegistered},
    {317, "Yfreet", 1, 16, kHouseMind, kRegistered},
    {4108, "Civilized Town", 3, 64, kHouseMind, kRegistered},
    {4130, "Master Bowyer's String", 3, 1, kHouseMind, kRegistered},
    {4145, "Yfreet's Light", 3, 2, kHouseMind, kRegistered},
    {4125, "Mirage's Lure", 4, 16, kHouseMind, kDirect},
    // aldnature
    {684, "Abatement", 2, 16, kHouseNature, kRegistered},
    {10, "Barkskin", 3, 3, kHouseNature, kRegistered},
    {9, "Deluge", 4, 128, kHouseNature, kRegistered},
    {25, "Dryad's Favors", 2, 1, kHouseNature, kRegistered},
    {89, "Forestation", 2, 16, kHouseNature, kRegistered},
    {77, "Healing Spring", 3, 16, kHouseNature, kRegistered},
    {130, "Huntsman", 1, 16, kHouseNature, kRegistered},
    {209, "Ill Winds", 3, 64, kHouseNature, kRegistered},
    {87, "Inundate", 2, 16, kHouseNature, kRegistered},
    {294, "Jaguar's Blood", 3, 3, kHouseNature, kRegistered},
    {75, "Lightning Bolt", 2, 3, kHouseNature, kRegistered},
    {36, "Pixie Dust", 3, 3, kHouseNature, kRegistered},
    {208, "Primeval Forest", 3, 16, kHouseNature, kRegistered},
    {69, "Tree Man", 1, 16, kHouseNature, kRegistered},
    {83, "Water Breathing", 3, 12, kHouseNature, kRegistered},
    {342, "Will o' the Wisp", 4, 4, kHouseNature, kRegistered},
    {676, "Wolf Pack", 1, 16, kHouseNature, kRegistered},
    {4278, "Flood", 4, 16, kHouseNature, kRegistered},
    {4151, "Hunter's Edge", 3, 2, kHouseNature, kRegistered},
    {4115, "Primeval Grove", 3, 16, kHouseNature, kRegistered},
    {4136, "Primeval Strength", 3, 2, kHouseNature, kRegistered},
    {4128, "Wisp's Hollow", 4, 16, kHouseNature, kRegistered},
    {4122, "Ill Wind", 4, 16, kHouseNature, kDirect},
    {4116, "Pixie Dust's Glamour", 3, 12, kHouseNature, kDirect},
    // aldunmaking
    {49, "Armor to Meat", 3, 1, kHouseUnmaking, kRegistered},
    {54, "Bolt of Somersaults", 2, 12, kHouseUnmaking, kRegistered},
    {313, "Boggart", 1, 16, kHouseUnmaking, kRegistered},
    {293, "Carapace", 3, 3, kHouseUnmaking, kRegistered},
    {710, "Chaos Feature", 2, 3, kHouseUnmaking, kRegistered},
    {165, "Chaos Fog", 3, 1, kHouseUnmaking, kRegistered},
    {73, "Disintegrate", 2, 3, kHouseUnmaking, kRegistered},
    {706, "Forbidden Ichor", 2, 1, kHouseUnmaking, kRegistered},
    {7, "Jinx", 3, 3, kHouseUnmaking, kRegistered},
    {68, "Manticore", 1, 16, kHouseUnmaking, kRegistered},
    {227, "Pages to Dust", 3, 128, kHouseUnmaking, kRegistered},
    {225, "The Unmagicking", 3, 128, kHouseUnmaking, kRegistered},
    {91, "Void", 2, 16, kHouseUnmaking, kRegistered},
    {96, "Weakness", 3, 3, kHouseUnmaking, kRegistered},
    {32, "Werewolf", 1, 16, kHouseUnmaking, kRegistered},
    {4, "Wrack", 3, 3, kHouseUnmaking, kRegistered},
    {4199, "Chaos Feature's Mark", 3, 3, kHouseUnmaking, kRegistered},
    {4117, "Chaos Fog's Veil", 3, 4, kHouseUnmaking, kDirect},
    // aldwar
    {56, "Amok", 2, 4, kHouseWar, kRegistered},
    {222, "Berserker Blade", 3, 1, kHouseWar, kRegistered},
    {52, "Berserkers", 3, 4, kHouseWar, kRegistered},
    {327, "Brimstone Dragon", 1, 16, kHouseWar, kRegistered},
    {116, "Dragon's Teeth", 2, 64, kHouseWar, kRegistered},
    {76, "Fireball", 2, 12, kHouseWar, kRegistered},
    {94, "Flaming Sword", 3, 1, kHouseWar, kRegistered},
    {5, "Forced March", 2, 4, kHouseWar, kRegistered},
    {105, "Legionnaires", 3, 4, kHouseWar, kRegistered},
    {99, "Ngozi's Way", 3, 4, kHouseWar, kRegistered},
    {86, "Plains", 2, 16, kHouseWar, kRegistered},
    {51, "Rain of Arrows", 4, 4, kHouseWar, kRegistered},
    {344, "Skirmish", 4, 12, kHouseWar, kRegistered},
    {8, "Veteran", 3, 1, kHouseWar, kRegistered},
    {92, "Volcano", 2, 16, kHouseWar, kRegistered},
    {705, "Warlord", 2, 64, kHouseWar, kRegistered},
    {4139, "Brimstone Dragon's Fire", 3, 2, kHouseWar, kRegistered},
    {4240, "Warlord's Command", 3, 1, kHouseWar, kRegistered},
};

bool IsHelper(int id) {
    return id > kLastCardId;
}

TEST(AldrenCards, EveryCardAndHelperIsMadeAsItsFileSays) {
    SGameSpellsScope spells;
    CTestWorld world;
    for (const SCardRow& row : kCards) {
        SCOPED_TRACE(row.id);
        const auto& log = GetSpellRegistrations();
        const auto registrations = std::count_if(log.begin(), log.end(), [&](const SSpellRegistration& r) {
            return r.id == row.id && r.helper == IsHelper(row.id);
        });
        TCountedRef<CSpell> spell(CreateSpellOrHelper(row.id, world.Red()));
        if (row.made == kDirect) {
            EXPECT_EQ(registrations, 0);
            EXPECT_FALSE(spell);
            continue;
        }
        EXPECT_EQ(registrations, 1);
        ASSERT_TRUE(spell);
        EXPECT_EQ(spell->GetId(), row.id);
        if (!IsHelper(row.id)) {
            EXPECT_EQ(spell->GetName(), row.name);
        }
        EXPECT_EQ(spell->GetSpellType(), row.spellType);
        EXPECT_EQ(spell->GetTargetType(), row.targetType);
        EXPECT_EQ(spell->GetController(), world.Red());
    }
}

// Each file enters its cards, then its helpers, in its own fixed order.
TEST(AldrenCards, EachFileRegistersInItsOrder) {
    struct SFileOrder {
        void (*registerFile)();
        std::vector<int> cards;
        std::vector<int> helpers;
    };
    const SFileOrder files[] = {
        {&RegisterAldAbominationSpells,
         {114, 12, 160, 11, 80, 117, 171, 172, 325, 124, 352, 155, 104, 84, 707},
         {4140}},
        {&RegisterAldBodySpells,
         {689, 688, 687, 212, 321, 98, 314, 312, 356, 79, 6, 146, 353, 141, 187, 44, 163},
         {4144, 4141, 4142}},
        {&RegisterAldDeathSpells,
         {333, 97, 691, 136, 207, 15, 137, 176, 167, 109, 41, 690, 24, 701, 346, 692},
         {4113}},
        {&RegisterAldDespairSpells,
         {37, 71, 210, 72, 55, 686, 132, 185, 14, 297, 40, 712, 100, 60, 82, 121},
         {4143, 4273, 4272, 4126, 4271}},
        {&RegisterAldHopeSpells,
         {154, 47, 118, 18, 306, 300, 214, 64, 90, 318, 194, 301, 110, 22, 28},
         {4276, 4132, 4133}},
        {&RegisterAldJusticeSpells,
         {129, 131, 177, 359, 78, 67, 189, 23, 147, 115, 702, 34, 122, 296},
         {4149, 4150, 4152}},
        {&RegisterAldLifeSpells,
         {681, 199, 148, 220, 30, 708, 371, 175, 13, 159, 26, 713, 223, 330, 213, 276},
         {4124, 4137, 4268, 4148}},
        {&RegisterAldLocusSpells,
         {338, 339, 340, 341, 337, 336, 224, 287, 677, 288, 673, 679, 290, 289, 674, 285,
          675, 286, 678, 280, 279, 281, 282, 283, 284, 139, 145, 711, 190, 195, 142},
         {}},
        {&RegisterAldMakingSpells,
         {42, 345, 348, 50, 17, 153, 704, 133, 39, 85, 93, 350, 164, 295, 106},
         {4239, 4109, 4277}},
        {&RegisterAldMindSpells,
         {126, 33, 324, 20, 19, 697, 166, 310, 135, 120, 134, 170, 123, 149, 694, 59, 317},
         {4108, 4130, 4145}},
        {&RegisterAldNatureSpells,
         {684, 10, 9, 25, 89, 77, 130, 209, 87, 294, 75, 36, 208, 69, 83, 342, 676},
         {4278, 4151, 4115, 4136, 4128}},
        {&RegisterAldUnmakingSpells,
         {49, 54, 313, 293, 710, 165, 73, 706, 7, 68, 227, 225, 91, 96, 32, 4},
         {4199}},
        {&RegisterAldWarSpells,
         {56, 222, 52, 327, 116, 76, 94, 5, 105, 99, 86, 51, 344, 8, 92, 705},
         {4139, 4240}},
    };
    for (const SFileOrder& file : files) {
        SSpellRegistryScope registry;
        const size_t before = GetSpellRegistrations().size();
        file.registerFile();
        const auto& log = GetSpellRegistrations();
        ASSERT_GE(log.size(), before);
        std::vector<int> cards;
        std::vector<int> helpers;
        for (size_t i = before; i < log.size(); ++i) {
            if (!helpers.empty()) {
                EXPECT_TRUE(log[i].helper) << "a card after the helpers: " << log[i].id;
            }
            (log[i].helper ? helpers : cards).push_back(log[i].id);
        }
        EXPECT_EQ(cards, file.cards);
        EXPECT_EQ(helpers, file.helpers);
    }
}

// The authored data that both clients load agrees with the compiled cards: names, types, the house of the
// card's sphere, a cost in that house's mana only; helpers carry no cost.
TEST(AldrenCards, TheLoadedCardDataAgreesWithTheCards) {
    CTestWorld world;
    std::string error;
    ASSERT_TRUE(world.LoadCardSetData(&error)) << error;
    CCardManager& cards = GetCardManager();
    for (const SCardRow& row : kCards) {
        SCOPED_TRACE(row.id);
        const CCardData* data = cards.FindCardData(row.id);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->defn.name, row.name);
        EXPECT_EQ(data->defn.spellType, row.spellType);
        EXPECT_EQ(data->defn.targetType, row.targetType);
        if (IsHelper(row.id)) {
            EXPECT_EQ(data->cost.GetTotal(), 0);
            continue;
        }
        EXPECT_EQ(data->cost.GetHouse(), row.house);
        EXPECT_GT(data->cost.GetTotal(), 0);
        EXPECT_EQ(data->cost.GetManaMask() & ~GetHouseManaMask(row.house), 0);
        EXPECT_GE(data->cost.GetRarity(), kRarityCommon);
    }
    EXPECT_TRUE(cards.AreCostsLoaded());
    EXPECT_NE(cards.GetSpellCostChecksum(), 0);
}

} // namespace
