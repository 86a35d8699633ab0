// The making cards on the test world: one scenario each, with the edges that can go wrong.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

TEST(MakingCards, RegisteredInTheFilesOrder) {
    SGameSpellsScope spells;
    const std::vector<std::pair<int, bool>> expected = {
        {42, false},  {345, false}, {348, false}, {50, false},  {17, false},  {153, false},
        {704, false}, {133, false}, {39, false},  {85, false},  {93, false},  {350, false},
        {164, false}, {295, false}, {106, false}, {4239, true}, {4109, true}, {4277, true}};
    const auto& log = GetSpellRegistrations();
    auto first = std::find_if(log.begin(), log.end(), [](const SSpellRegistration& r) { return r.id == 42; });
    ASSERT_NE(first, log.end());
    ASSERT_GE(static_cast<size_t>(log.end() - first), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(first[i].id, expected[i].first) << i;
        EXPECT_EQ(first[i].helper, expected[i].second) << i;
    }
}

// A trained Making swordsman with the king's blessing, in the group standing on the structure's square (of
// whatever size up to seven) or in a new group of the caster.
TEST(MakingCards, AncientKingRecruitsIntoTheGroupOnItsSquare) {
    for (const int before : {0, 1, 7}) {
        SCOPED_TRACE(before);
        SCardWorld w;
        w.world.BuildStructure(0, {5, 5}, kStructureTown);
        CGroup* there = before ? w.world.PlaceRecruits(0, {5, 5}, before) : nullptr;
        ASSERT_NE(w.OnSquare(CardId("Ancient King"), {5, 5}), nullptr);
        CGroup* g = w.world.Square(5, 5)->GetGroup();
        ASSERT_NE(g, nullptr);
        if (there) {
            EXPECT_EQ(g, there);
        }
        EXPECT_EQ(g->GetController(), w.world.Red());
        const auto minions = SCardWorld::Minions(g);
        ASSERT_EQ(minions.size(), static_cast<size_t>(before + 1));
        YDCreature* king = minions.back();
        EXPECT_EQ(king->GetHouse(), 4);
        EXPECT_EQ(GetMinionClassCode(king), kClassSwordsman);
        EXPECT_NE(king->FindSpell(HelperId("Ancient King's Blessing")), nullptr);
        EXPECT_EQ(king->GetTrainingState(), 3);
        // The hero's legacy, cast as a spell of no card.
        CSpell* legacy = king->FindSpell(CardId("Hero's Legacy"));
        ASSERT_NE(legacy, nullptr);
        EXPECT_FALSE(legacy->HasCard());

        // Against a fresh Making swordsman: +1 melee, +1 armor, +2 hit points, unhurt.
        YDCreature* plain =
            CreateRecruit(w.world.Game(), w.world.Blue(), w.world.Square(8, 8), 1, 4, nullptr, -1);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(king->GetMeleeDamage(), plain->GetMeleeDamage() + 1);
        EXPECT_EQ(king->GetArmor(), plain->GetArmor() + 1);
        EXPECT_EQ(king->GetMaxHitPoints(), plain->GetMaxHitPoints() + 2);
        EXPECT_EQ(king->GetHitPoints(), king->GetMaxHitPoints());
        const auto& texts = w.world.Presenter().Texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), "I have returned!");
    }
}

// Refused on a full square and on a structure that is not the caster's; nothing is made, nothing is said.
TEST(MakingCards, AncientKingRefusals) {
    struct SCase {
        int structureOwner;
        int groupSize;
    } cases[] = {{0, 8}, {1, 0}, {2, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.structureOwner * 100 + c.groupSize);
        SCardWorld w;
        w.world.BuildStructure(c.structureOwner, {5, 5}, kStructureTown);
        CGroup* there = c.groupSize ? w.world.PlaceRecruits(0, {5, 5}, c.groupSize) : nullptr;
        EXPECT_EQ(w.OnSquare(CardId("Ancient King"), {5, 5}), nullptr);
        EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), there);
        if (there) {
            EXPECT_EQ(there->GetSize(), c.groupSize);
        }
        EXPECT_TRUE(w.world.Presenter().Texts().empty());
    }
}

// The stat alterations on a single minion or a group: which minions change, by how much.
TEST(MakingCards, Alterations) {
    using Getter = int (YDCreature::*)();
    struct SCase {
        int id;
        bool onGroup;
        Getter stat;
        std::vector<int> deltas; // per minion of a swordsman, archer, swordsman group
        bool refusesSwordsman;
    } cases[] = {
        {93, false, &YDCreature::GetArmor, {3, 0, 0}, false},
        {50, false, &YDCreature::GetAttacks, {0, 1, 0}, true},
        {106, true, &YDCreature::GetArmor, {1, 1, 1}, false},
        {350, true, &YDCreature::GetMissileDamage, {0, 1, 0}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer(), Swordsman()});
        const auto m = SCardWorld::Minions(g);
        std::vector<int> before;
        for (YDCreature* minion : m)
            before.push_back((minion->*c.stat)());
        if (c.onGroup) {
            ASSERT_NE(w.OnGroup(c.id, g), nullptr);
        } else {
            if (c.refusesSwordsman) {
                EXPECT_EQ(w.OnMinion(c.id, m[0]), nullptr);
            }
            ASSERT_NE(w.OnMinion(c.id, c.refusesSwordsman ? m[1] : m[0]), nullptr);
        }
        for (size_t i = 0; i < m.size(); ++i)
            EXPECT_EQ((m[i]->*c.stat)() - before[i], c.deltas[i]) << i;
    }
}

// Five damage on every minion of a recruit group and of a monster group.
TEST(MakingCards, BelvariosTrapHurtsTheWholeGroup) {
    SCardWorld w;
    CGroup* recruits = w.world.PlaceRecruits(1, {5, 5}, 3);
    CGroup* monsters = w.world.PlaceGroup(1, {6, 6}, {Monster(2, 12), Monster(2, 12)});
    ASSERT_NE(w.OnGroup(CardId("Belvario's Trap"), recruits), nullptr);
    ASSERT_NE(w.OnGroup(CardId("Belvario's Trap"), monsters), nullptr);
    EXPECT_EQ(SCardWorld::Wounds(monsters), (std::vector<int>{5, 5}));
    for (YDCreature* m : SCardWorld::Minions(recruits))
        EXPECT_EQ(m->GetMaxHitPoints() - m->GetHitPoints(), std::min(5, m->GetMaxHitPoints()));
}

// Who sees which minion: the orb hides every minion from all but its caster for two turns; the gauntlet
// hides its minion from all but the minion's controller.
TEST(MakingCards, VisibilityMatrix) {
    SCardWorld w;
    YDCreature* red = w.world.PlaceRecruits(0, {3, 3}, 1)->GetFirstMinion();
    YDCreature* blue = w.world.PlaceRecruits(1, {8, 8}, 1)->GetFirstMinion();
    CPlayer* viewers[] = {w.world.Red(), w.world.Blue()};
    auto matrix = [&] {
        std::vector<bool> seen;
        for (YDCreature* m : {red, blue})
            for (CPlayer* viewer : viewers)
                seen.push_back(m->IsVisibleTo(viewer));
        return seen;
    };
    const std::vector<bool> all(4, true);
    EXPECT_EQ(matrix(), all);

    // The gauntlet cast by red on blue's minion: only blue still sees it.
    TCountedRef<CSpell> gauntlet(w.OnMinion(CardId("Ogi's Gauntlet"), blue));
    ASSERT_TRUE(gauntlet);
    EXPECT_EQ(matrix(), (std::vector<bool>{true, true, false, true}));
    gauntlet->Dispel();
    EXPECT_EQ(matrix(), all);

    // The orb cast by blue: red sees nothing, his own minion included.
    TCountedRef<CSpell> orb(CastSpell(w.Card(CardId("Blinding Orb"), 1), nullptr, 0));
    ASSERT_TRUE(orb);
    EXPECT_EQ(matrix(), (std::vector<bool>{false, true, false, true}));
    auto* world = w.world.Kernel().GetWorldTarget();
    world->RaiseEvent(ON_COMMENCE_PHASE);
    EXPECT_FALSE(orb->IsDispelled());
    EXPECT_EQ(matrix(), (std::vector<bool>{false, true, false, true}));
    world->RaiseEvent(ON_COMMENCE_PHASE);
    EXPECT_TRUE(orb->IsDispelled());
    EXPECT_EQ(world->FindSpell(CardId("Blinding Orb")), nullptr);
    EXPECT_EQ(matrix(), all);
}

// +1 armor for every minion standing on the structure's square, of either side; none elsewhere.
TEST(MakingCards, FortifyArmorsTheStructuresSquare) {
    SCardWorld w;
    w.world.BuildStructure(0, {5, 5}, kStructureKeep);
    CGroup* inside = w.world.PlaceGroup(1, {5, 5}, {Swordsman(), Archer()});
    CGroup* outside = w.world.PlaceRecruits(0, {5, 6}, 1);
    std::vector<int> before;
    for (CGroup* g : {inside, outside})
        for (YDCreature* m : SCardWorld::Minions(g))
            before.push_back(m->GetArmor());
    ASSERT_NE(w.OnSquare(CardId("Fortify"), {5, 5}), nullptr);
    std::vector<int> delta;
    size_t i = 0;
    for (CGroup* g : {inside, outside})
        for (YDCreature* m : SCardWorld::Minions(g))
            delta.push_back(m->GetArmor() - before[i++]);
    EXPECT_EQ(delta, (std::vector<int>{1, 1, 0}));
}

// The summonings: how many monsters, and the helpers every one of them carries.
TEST(MakingCards, Summonings) {
    struct SCase {
        int id;
        size_t count;
        std::vector<int> helpers;
    } cases[] = {{704, 3, {4277, 4097}}, {39, 1, {4266}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        SCardWorld w;
        ASSERT_NE(w.OnSquare(c.id, {4, 4}), nullptr);
        CGroup* g = w.world.Square(4, 4)->GetGroup();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetController(), w.world.Red());
        const auto m = SCardWorld::Minions(g);
        ASSERT_EQ(m.size(), c.count);
        for (YDCreature* minion : m) {
            EXPECT_TRUE(minion->IsMonster());
            for (int helper : c.helpers)
                EXPECT_NE(minion->FindSpell(helper), nullptr) << helper;
        }
    }
}

// The homunculi shoot one point harder in the first combat round only.
TEST(MakingCards, HomunculiVolleyInRoundOne) {
    SCardWorld w;
    ASSERT_NE(w.OnSquare(CardId("Homunculi"), {4, 4}), nullptr);
    CGroup* g = w.world.Square(4, 4)->GetGroup();
    ASSERT_NE(g, nullptr);
    YDCreature* m = g->GetFirstMinion();
    CSpell* volley = m->FindSpell(HelperId("Homunculi's Volley"));
    ASSERT_NE(volley, nullptr);
    const int outside = m->GetMissileDamage();
    CGroup* enemy = w.world.PlaceRecruits(1, {4, 5}, 1);
    SCardWorld::BeginCombat(g, enemy);
    std::vector<int> byRound;
    for (int round = 1; round <= 3; ++round) {
        m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, round);
        byRound.push_back(m->GetMissileDamage() - outside);
    }
    EXPECT_EQ(byRound, (std::vector<int>{1, 0, 0}));
    SCardWorld::EndCombat(g, enemy);
    EXPECT_EQ(m->GetMissileDamage(), outside);
}

// The smith's edge for swordsmen and ziggies made at its structure, of any house; nothing for archers or
// for recruits made elsewhere.
TEST(MakingCards, MasterSmithEquipsSwordsmenOnly) {
    SCardWorld w;
    w.world.BuildStructure(0, {5, 5}, kStructureKeep);
    ASSERT_NE(w.OnSquare(CardId("Master Smith"), {5, 5}), nullptr);
    EXPECT_EQ(w.world.Square(5, 5)->FindSpell(CardId("Master Smith"))->GetHelperId(), 4109);
    struct SCase {
        int type;
        int house;
        CPoint cell;
        bool equipped;
    } cases[] = {{1, 4, {5, 5}, true},
                 {1, 32, {5, 5}, true},
                 {3, 1, {5, 5}, true},
                 {2, 4, {5, 5}, false},
                 {1, 4, {7, 7}, false}};
    for (const SCase& c : cases) {
        YDCreature* r = CreateRecruit(w.world.Game(), w.world.Red(), w.world.Square(c.cell), c.type, c.house,
                                      nullptr, -1);
        ASSERT_NE(r, nullptr);
        CSpell* edge = r->FindSpell(HelperId("Master Smith's Edge"));
        EXPECT_EQ(edge != nullptr, c.equipped) << c.type << " " << c.house;
        if (edge) {
            EXPECT_TRUE(edge->HasCard());
        }
    }
}

// The shell strips the card enchantments of its minion (alterations and conjurations), nothing else.
TEST(MakingCards, ShellOfGoldDispelsCardEnchantments) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    YDCreature* m = g->GetFirstMinion();
    ASSERT_NE(w.OnMinion(CardId("Ogi's Armor"), m), nullptr);    // alteration
    ASSERT_NE(w.OnMinion(CardId("Ogi's Gauntlet"), m), nullptr); // alteration, concealing
    ASSERT_NE(w.OnGroup(CardId("Shieldbearers"), g), nullptr);
    ASSERT_NE(CastSpellOnMinion(CreateHelperById(HelperId("Ancient King's Blessing"), w.world.Red()), m,
                                nullptr, 0),
              nullptr);
    const int armorOfOther = m->GetNext()->GetArmor();
    ASSERT_NE(w.OnMinion(CardId("Shell of Gold"), m), nullptr);
    EXPECT_EQ(m->FindSpell(CardId("Ogi's Armor")), nullptr);
    EXPECT_EQ(m->FindSpell(CardId("Ogi's Gauntlet")), nullptr);
    EXPECT_NE(m->FindSpell(CardId("Shieldbearers")), nullptr); // a group spell, not a minion one
    EXPECT_NE(m->FindSpell(HelperId("Ancient King's Blessing")), nullptr);
    EXPECT_EQ(m->GetNext()->GetArmor(), armorOfOther);
}

// A neutral town on a free square; refused where a structure stands.
TEST(MakingCards, FoundCityFoundsANeutralTown) {
    SCardWorld w;
    ASSERT_NE(w.OnSquare(CardId("Found City"), {4, 4}), nullptr);
    CRecruitFactory* town = w.world.Square(4, 4)->GetStructure();
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->GetOwner(), w.world.Neutral());
    EXPECT_EQ(w.world.Square(4, 4)->GetStructureKind(), kStructureTown);
    // A keep and the square next to it that its footprint covers.
    w.world.BuildStructure(1, {7, 7}, kStructureKeep);
    w.world.Square(7, 7)->SetStructurePart(0);
    w.world.Square(8, 7)->SetStructurePart(1);
    EXPECT_EQ(w.OnSquare(CardId("Found City"), {7, 7}), nullptr);
    EXPECT_EQ(w.OnSquare(CardId("Found City"), {8, 7}), nullptr);
    EXPECT_EQ(w.world.Square(7, 7)->GetStructure()->GetOwner(), w.world.Blue());
    EXPECT_EQ(w.world.Square(8, 7)->GetStructure(), nullptr);
}

} // namespace
