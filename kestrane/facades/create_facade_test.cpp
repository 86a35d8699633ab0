/*
 * Checks which groups accept a monster and which spell a summon produces. The first test varies
 * group, player and monster id one at a time; the second registers a creator for a card spell and
 * one for a helper, then asks for each through the same caster.
 */
#include "kestrane/facades/create_facade.h"

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

TEST(CreateFacade, AMonsterJoinsOnlyItsOwnKindInTheSummonersGroupWithRoom) {
    CTestWorld world;
    CGroup* wolves = world.PlaceGroup(0, {4, 4}, {Monster(2, 5), Monster(2, 5)});
    // The art id is what the function compares, so adding 1 to it gives a different kind.
    const int wolf = wolves->GetFirstMinion()->GetArt();
    CGroup* full = world.PlaceGroup(0, {5, 5}, {});
    // Eight monsters fill the group, so its row fails for lack of room alone.
    for (int i = 0; i < 8; ++i)
        world.AddMinion(full, Monster(2, 5));
    CGroup* recruits = world.PlaceRecruits(0, {6, 6}, 2);
    // Each refused row breaks one condition: the kind, the controller, the room, or being led by a
    // monster.
    const struct {
        const char* what;
        CGroup* group;
        int player;
        int monster;
        bool accepts;
    } cases[] = {
        {"no group", nullptr, 0, wolf, true},
        {"its kind with room", wolves, 0, wolf, true},
        {"another kind", wolves, 0, wolf + 1, false},
        {"another player's", wolves, 1, wolf, false},
        {"full", full, 0, wolf, false},
        {"recruits", recruits, 0, wolf, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GroupAcceptsMonster(c.group, world.Player(c.player), c.monster), c.accepts) << c.what;
}

TEST(CreateFacade, ASummonIsTheHelperWithItsSourceOrTheCardsSpell) {
    // Declared before the world, so it outlives the world and its spells.
    SSpellRegistryScope registry;
    CTestWorld world;
    RegisterSpellCreator(60, [](CPlayer* o) -> CSpell* { return new CTestSquareSpell(o, 60, nullptr); });
    RegisterHelperCreator(4600, [](CPlayer* o) -> CSpell* { return new CTestSquareSpell(o, 4600, nullptr); });
    TCountedRef<CSpell> caster(new CTestSquareSpell(world.Blue(), 70, nullptr));

    // Both ids are given, and the helper must win, with the caster as its source.
    auto [helper, source] = MakeSummonSpell(caster.Get(), 60, 4600);
    // The new spell comes back as a plain pointer; the reference holds it for the checks.
    TCountedRef<CSpell> keepHelper(helper);
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->GetId(), 4600);
    EXPECT_EQ(helper->GetController(), world.Blue());
    EXPECT_EQ(source, caster.Get());

    // Helper id 0 selects the card's spell, which has no source.
    auto [card, none] = MakeSummonSpell(caster.Get(), 60, 0);
    TCountedRef<CSpell> keepCard(card);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetId(), 60);
    EXPECT_EQ(none, nullptr);

    EXPECT_EQ(MakeSummonSpell(nullptr, 60, 0).first, nullptr);
}

} // namespace
