// The war layers on small chains made for the test: the token every struck enemy gets once more, the
// strikes of one combat round, the group test over the living, the refused combat phase and the switch of
// sides.
#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/war_layers.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"

namespace {

using CToken = THelper<4941, 0, THasQuantity<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>;
// Tokens on the struck, over a count of the strikes (which also shows that the hook below still runs).
using CTokenStriker =
    THelper<4942, 0,
            TAddOnStrikeEnemy<
                CToken, TCountStrikeEnemy<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>;
using CNoFight = THelper<4943, 0, TCantFight<ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>;
using CNoJusticeHere = TGroupHasAny<TMinionHouse<kHouseJusticeBit, kClassAnyMinion>, 1, 0>;

// Switches sides when it meets a group without a Justice minion, as the class above it binds the layer.
class CTurncoat final
    : public TCloneAs<
          CTurncoat,
          THelper<
              4944, 0,
              TSwitchesSides<3, CNoJusticeHere,
                             TGetEnemy<27, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>>> {
public:
    using TCloneAs::TCloneAs;
    WalkAnswerName OnEnemyFound(CGroup*, CGroup* enemy, CSquare*) override {
        NoteEnemyGroup(enemy);
        return kWalkNeutral;
    }
    void OnAllCombatOver() override {
        TCloneAs::OnAllCombatOver();
        SwitchIfNoted();
    }
};

class SideAndStrikeLayers : public ::testing::Test {
protected:
    void SetUp() override { RegisterHelperCreator(CToken::kId, CreateSpellOf<CToken>); }
    static int Tokens(YDCreature* m) {
        auto* token = dynamic_cast<CToken*>(m->FindSpell(CToken::kId));
        return token ? token->GetCount() : 0;
    }

    SGameSpellsScope spells;
    SSpellRegistryScope registry;
    CTestWorld w;
};

// Three strikes on one enemy leave one token of three; a dead enemy gets none, though the strike is still
// counted; the count starts again with each round and does not carry over a round without strikes.
TEST_F(SideAndStrikeLayers, StrikesAddTokensAndAreCountedPerRound) {
    YDCreature* striker = w.PlaceGroup(0, {4, 4}, {Monster(3, 20)})->GetFirstMinion();
    auto* spell = new CTokenStriker(w.Red());
    ASSERT_TRUE(CastSpellOnMinion(spell, striker, nullptr, 0));
    CGroup* enemy = w.PlaceGroup(1, {4, 5}, {Swordsman(), Swordsman()});
    YDCreature* alive = enemy->GetFirstMinion();
    YDCreature* dead = alive->GetNext();
    dead->Kick(nullptr, nullptr, kKillInCombat);
    for (int i = 0; i < 3; ++i)
        striker->RaiseEventWithMinion(ON_STRIKE_ENEMY, alive);
    EXPECT_EQ(CountSpellsWithId(alive, CToken::kId, nullptr), 1);
    EXPECT_EQ(Tokens(alive), 3);
    striker->RaiseEventWithMinion(ON_STRIKE_ENEMY, dead);
    EXPECT_EQ(Tokens(dead), 0);
    EXPECT_EQ(spell->GetStrikeCount(), 4);
    striker->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 2);
    EXPECT_EQ(spell->GetStrikeCount(), 0);
    striker->RaiseEventWithMinion(ON_STRIKE_ENEMY, alive);
    EXPECT_EQ(spell->GetStrikeCount(), 1);
    striker->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 3);
    EXPECT_EQ(spell->GetStrikeCount(), 0);
}

// The group test asks only the living: a dead Justice minion does not count, a living one does.
TEST_F(SideAndStrikeLayers, GroupTestAsksTheLivingOnly) {
    CGroup* g = w.PlaceGroup(1, {4, 5}, {Swordsman(kHouseJusticeBit), Monster(1, 5, 8)});
    EXPECT_FALSE(CNoJusticeHere()(nullptr, g));
    g->GetFirstMinion()->Kick(nullptr, nullptr, kKillInCombat);
    EXPECT_TRUE(CNoJusticeHere()(nullptr, g));
    EXPECT_TRUE(CNoJusticeHere()(nullptr, nullptr));
    EXPECT_FALSE((TGroupHasAny<TMinionHouse<kAllHousesMask, kClassMonster>, 1, 0>()(nullptr, g)));
    EXPECT_TRUE((TGroupHasAny<TMinionHouse<kAllHousesMask, kClassMonster>, 1, 1>()(nullptr, g)));
}

// Any player's spell refuses the combat phase for everyone.
TEST_F(SideAndStrikeLayers, NoFightRefusesTheCombatPhase) {
    EXPECT_EQ(w.Blue()->RaiseEvent(ON_PRE_COMBAT_PHASE), kWalkNeutral);
    TCountedRef<CSpell> spell(new CNoFight(w.Blue()));
    ASSERT_TRUE(w.Kernel().ExecuteSpell(spell.Get(), 0, nullptr));
    EXPECT_EQ(w.Blue()->RaiseEvent(ON_PRE_COMBAT_PHASE), kWalkRefuse);
    spell->Dispel();
    EXPECT_EQ(w.Blue()->RaiseEvent(ON_PRE_COMBAT_PHASE), kWalkNeutral);
}

// The switch waits for the end of all combat, goes once per turn, and its copy keeps the owner only; when
// the spell goes the minion returns to its own side.
TEST_F(SideAndStrikeLayers, SwitchOfSidesWaitsForTheEndOfCombat) {
    CGroup* own = w.PlaceGroup(0, {4, 4}, {Monster(3, 20)});
    YDCreature* m = own->GetFirstMinion();
    auto* spell = new CTurncoat(w.Red());
    ASSERT_TRUE(CastSpellOnMinion(spell, m, nullptr, 0));
    CGroup* enemy = w.PlaceGroup(1, {4, 5}, {Swordsman()});
    own->SetEnemy(enemy);
    own->RaiseEvent(ON_BEGIN_COMBAT);
    own->SetEnemy(nullptr);
    EXPECT_TRUE(spell->IsSwitchNoted());
    EXPECT_EQ(own->GetController(), w.Red());
    TCountedRef<CSpell> copy(spell->Clone());
    EXPECT_FALSE(dynamic_cast<CTurncoat*>(copy.Get())->IsSwitchNoted());
    for (int i = 0; i < 3; ++i)
        w.Player(i)->RaiseEvent(ON_ALL_COMBAT_OVER);
    EXPECT_EQ(own->GetController(), w.Blue());
    EXPECT_FALSE(spell->IsSwitchNoted());
    for (int i = 0; i < 3; ++i)
        w.Player(i)->RaiseEvent(ON_ALL_COMBAT_OVER);
    EXPECT_EQ(own->GetController(), w.Blue());
    TCountedRef<CSpell> keep(spell);
    spell->Dispel();
    EXPECT_EQ(own->GetController(), w.Red());
}

} // namespace
