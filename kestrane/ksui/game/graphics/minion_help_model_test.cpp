/*
 * Checks the content built for the minion popup: which lines are shown, their text and their
 * layout variant. It covers recruits on the board, minions made by a card, captions shortened to
 * narrow labels, and the sample recruits used when no minion is given. One test also makes sure
 * that building the content leaves the minion's stored hit points alone. Most expectations are
 * read back from the minion or the house tables, and the rest follow from the stats given to the
 * creature.
 */
#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_kinds.h"
#include "kestrane/ksui/game/graphics/minion_help_model.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"

namespace {

// The marker keeps a line that is absent apart from one that is there with empty text.
std::string TextOf(const SMinionHelpContent& help, int id) {
    const SMinionHelpLine* line = help.Line(id);
    return line ? line->m_text : "<no line>";
}

bool ShownOf(const SMinionHelpContent& help, int id) {
    const SMinionHelpLine* line = help.Line(id);
    return line && line->m_shown;
}

} // namespace

TEST(MinionHelpModelTest, RecruitsShowTheirHouseAndStats) {
    CTestWorld world;
    CGroup* group = world.PlaceGroup(0, {5, 5}, {Swordsman(4)});
    YDCreature* swordsman = group->GetMinionAt(0);
    // House 0 is passed on purpose: the expected house has to come from the swordsman's own bit,
    // 4.
    const SMinionHelpContent sword = BuildMinionHelp(swordsman, 0, {});
    EXPECT_EQ(sword.m_cardId, 0);
    EXPECT_EQ(sword.m_house, MaskToHouse(4));
    EXPECT_EQ(sword.m_minion, swordsman);
    EXPECT_EQ(TextOf(sword, kMinionHelpText), GetHouseDescription(MaskToHouse(4)));
    EXPECT_EQ(sword.Line(kMinionHelpText)->m_variant, 1);
    // A recruit has no name, nation or duration to show, but the lines still exist, which is why
    // the name's font can be checked next.
    for (int hidden : {kMinionHelpName, kMinionHelpNation, kMinionHelpDuration})
        EXPECT_FALSE(ShownOf(sword, hidden)) << hidden;
    EXPECT_TRUE(sword.Line(kMinionHelpName)->m_large);
    const int melee = swordsman->GetMeleeDamage();
    EXPECT_EQ(TextOf(sword, kMinionHelpHand), "Hand Dmg: " + std::to_string(melee));
    EXPECT_EQ(TextOf(sword, kMinionHelpMissile), "");
    EXPECT_EQ(TextOf(sword, kMinionHelpArmor), "Armor: " + std::to_string(swordsman->GetArmor()));
    const auto [maximum, current] = swordsman->PeekHitPointRange();
    EXPECT_EQ(TextOf(sword, kMinionHelpHp), "HP: " + std::to_string(current) + "/" + std::to_string(maximum));
    EXPECT_EQ(TextOf(sword, kMinionHelpLevel), "Level: " + std::to_string(swordsman->GetLevel()));
}

TEST(MinionHelpModelTest, CardMinionShowsNameNationAndCardText) {
    CTestWorld world;
    world.DefineCard(612, "Grey Wolf");
    // The creature's own name differs from its card's, so the test can tell which one the popup
    // takes. The numbers that show up are 3 for the hand attack, 9 hit points and level 2.
    auto* carded =
        new COtherCreature(world.Blue(), nullptr, CritterStats{3, 0, 9, 1, 1, 2, 0}, 8, "Old Wolf", 612, 0);
    const SMinionHelpContent help = BuildMinionHelp(carded, 0, {});
    EXPECT_EQ(help.m_cardId, 612);
    EXPECT_EQ(TextOf(help, kMinionHelpName), "Old Wolf");
    EXPECT_TRUE(ShownOf(help, kMinionHelpName));
    EXPECT_EQ(TextOf(help, kMinionHelpNation), GetHouseName(8));
    EXPECT_EQ(help.Line(kMinionHelpText)->m_variant, 0);
    EXPECT_FALSE(ShownOf(help, kMinionHelpDuration));
    EXPECT_EQ(TextOf(help, kMinionHelpHand), "Hand Dmg: 3");
    EXPECT_EQ(TextOf(help, kMinionHelpHp), "HP: 9/9");
    EXPECT_EQ(TextOf(help, kMinionHelpLevel), "Level: 2");
    // Made with new and placed in no group, so the test deletes it itself, while the world with
    // its owner still exists.
    delete carded;
}

TEST(MinionHelpModelTest, CaptionsShrinkToTheirLabels) {
    CTestWorld world;
    auto* minion =
        new COtherCreature(world.Red(), nullptr, CritterStats{4, 0, 9, 2, 1, 1, 0}, 8, "Ox", 613, 0);
    // Lowered from 9 so that the current and the maximum value can be told apart in the caption.
    minion->SetHitPoints(7);
    struct Case {
        size_t width;
        const char *hand, *armor, *hp;
    };
    // At width 8 "Hand Dmg: 4" (11 characters) gives way to "Hand: 4" (7), while "Armor: 2" just
    // fits. At 5 "H: 4" and "Ar: 2" fit. "HP: 7 9" needs 7, so at 5 and at 2 it stands although it
    // does not fit: the shortest form is used when none fits.
    for (const Case& c :
         {Case{40, "Hand Dmg: 4", "Armor: 2", "HP: 7/9"}, Case{8, "Hand: 4", "Armor: 2", "HP: 7/9"},
          Case{5, "H: 4", "Ar: 2", "HP: 7 9"}, Case{2, "H: 4", "Ar: 2", "HP: 7 9"}}) {
        int asked = 0;
        const SMinionHelpContent help =
            BuildMinionHelp(minion, 0, [&](int id, int, bool large, const std::string& text) {
                ++asked;
                // The name is the one line in the large font and is not fitted, so the test
                // function must never be asked about that font.
                EXPECT_FALSE(large) << id;
                return text.size() <= c.width;
            });
        EXPECT_EQ(TextOf(help, kMinionHelpHand), c.hand) << c.width;
        EXPECT_EQ(TextOf(help, kMinionHelpArmor), c.armor) << c.width;
        EXPECT_EQ(TextOf(help, kMinionHelpHp), c.hp) << c.width;
        EXPECT_GT(asked, 0);
    }
    delete minion;
}

TEST(MinionHelpModelTest, OpeningOnlyReadsTheMinion) {
    CTestWorld world;
    CGroup* group = world.PlaceGroup(0, {5, 5}, {Swordsman(4)});
    YDCreature* minion = group->GetMinionAt(0);
    // Stored hit points above the maximum are lowered by the game's own reading; the popup leaves them.
    const int above = minion->PeekHitPointRange().first + 3;
    // Three above the maximum is a value that a normal reading would lower, so finding it
    // unchanged shows that the builder merely peeked.
    minion->SetHitPoints(above);
    BuildMinionHelp(minion, 0, {});
    EXPECT_EQ(minion->GetStoredHitPoints(), above);
}

TEST(MinionHelpModelTest, SampleRecruitsAreKeptPerHouseWithoutAGame) {
    CTestWorld world;
    YDCreature* first = GetSampleRecruit(5);
    ASSERT_NE(first, nullptr);
    // The same pointer on the second call shows that the recruit is kept; house 6 has to get one
    // of its own.
    EXPECT_EQ(GetSampleRecruit(5), first);
    EXPECT_NE(GetSampleRecruit(6), first);
    EXPECT_EQ(first->GetHouse(), HouseToMask(5));
    EXPECT_EQ(first->GetOwner(), nullptr);
    // The nearest values outside 1-12, and a negative one, which must be refused before it is used
    // as an index.
    for (int house : {0, -1, 13})
        EXPECT_EQ(GetSampleRecruit(house), nullptr) << house;
    // A house's recruit asked for by kind shows the sample's stats and the house's description.
    const SMinionHelpContent help = BuildMinionHelp(nullptr, 5, {});
    EXPECT_EQ(help.m_minion, first);
    EXPECT_EQ(TextOf(help, kMinionHelpText), GetHouseDescription(5));
    EXPECT_NE(TextOf(help, kMinionHelpHand), "");
}
