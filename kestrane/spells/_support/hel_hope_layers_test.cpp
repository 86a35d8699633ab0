// The hope sphere's layers on small chains made for the test: what the conditional dispel clears and
// spares, what the wrack refuses afterwards, whom the conditional terrain walk reaches, the structure claim
// and its return, the cast on each group at most once, and the small functors.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/hel_hope_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kColonyId = 4235;
constexpr int kSparedHelperId = 4219;
constexpr int kWrackId = 4961;
constexpr int kMadeGroupSpellId = 4962;

using SSpareTwo = TSpSp1st<TSpAnd<TSpId_neq<kColonyId>, TSpId_neq<kSparedHelperId>>>;

class CWrackProbe final
    : public TWrackIf<kTargetStructure, SSpareTwo, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>> {
public:
    using TWrackIf::TWrackIf;
    int GetId() const override { return kWrackId; }
};

class CDispelAllProbe final : public TDispelIf<kAnyTargetType, TSpSp1st<TSpId_neq<0>>, CTestSquareSpell> {
public:
    using TDispelIf::TDispelIf;
};

// A spell of the type, target type and card flag given, put on the square without a cast check.
CSpell* PutOnSquare(CTestWorld& world, CSquare* square, int id, int spellType, int targetType, bool card) {
    auto* spell = new CTestStructureSpell(world.Red(), id, nullptr);
    // A manifestation would leave play as soon as it took effect: it is put as an alteration and turned
    // into one afterwards.
    const bool retype = spellType == kSpellTypeManifestation;
    spell->SetSpellType(retype ? kSpellTypeAlteration : spellType);
    spell->SetTargetType(targetType);
    spell->SetHasCard(card);
    CSpell* put =
        CastSpellOnSquare(spell, square, nullptr, kCastForced | kCastOnStructure | kCastOnGroupSquare);
    if (put && retype)
        put->SetSpellType(spellType);
    return put;
}

TEST(HelHopeLayers, DispelIfClearsTheMatchingCardEnchantmentsOfTheSquareOnly) {
    struct SCase {
        const char* what;
        int id;
        int spellType;
        int targetType;
        bool card;
        bool dispelled;
    };
    const SCase cases[] = {
        {"a card structure alteration", 4971, kSpellTypeAlteration, kTargetStructure, true, true},
        {"a card structure conjuration", 4972, kSpellTypeConjuration, kTargetStructure, true, true},
        {"the colony", kColonyId, kSpellTypeAlteration, kTargetStructure, true, false},
        {"the other spared helper", kSparedHelperId, kSpellTypeConjuration, kTargetStructure, true, false},
        {"a helper without a card", 4973, kSpellTypeAlteration, kTargetStructure, false, false},
        {"a manifestation", 4974, kSpellTypeManifestation, kTargetStructure, true, false},
        {"a square alteration", 4975, kSpellTypeAlteration, kTargetSquare, true, false},
    };
    CTestWorld world;
    world.BuildStructure(1, {5, 5});
    CSquare* square = world.Square(5, 5);
    YDCreature* guest = world.PlaceRecruits(1, {5, 5}, 1)->GetFirstMinion();
    TCountedRef<CSpell> onMinion(CastTestHelper(guest, 4976, nullptr));
    ASSERT_TRUE(onMinion);
    onMinion->SetTargetType(kTargetStructure | kTargetMinion);
    onMinion->SetHasCard(true);
    std::vector<TCountedRef<CSpell>> spells;
    for (const SCase& c : cases) {
        spells.emplace_back(PutOnSquare(world, square, c.id, c.spellType, c.targetType, c.card));
        ASSERT_TRUE(spells.back()) << c.what;
    }

    // Blue's structure, red's card: the owners do not matter.
    TCountedRef<CSpell> wrack(CastSpellOnSquare(new CWrackProbe(world.Red()), square, nullptr, 0));
    ASSERT_TRUE(wrack);
    EXPECT_TRUE(wrack->IsInPlay()) << "never dispelled by its own walk";
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(spells[i]->IsDispelled(), cases[i].dispelled);
        EXPECT_EQ(square->FindSpell(cases[i].id) != nullptr, !cases[i].dispelled);
    }
    EXPECT_FALSE(onMinion->IsDispelled()) << "the minion's spells are not the square's";

    // Walking again finds nothing more to dispel; an empty square gives 0.
    EXPECT_EQ(static_cast<CWrackProbe*>(wrack.Get())->DispelMatching(), 0);
    TCountedRef<CSpell> bare(new CDispelAllProbe(world.Red(), 4977, nullptr));
    bare->SetSquare(world.Square(2, 2));
    EXPECT_EQ(static_cast<CDispelAllProbe*>(bare.Get())->DispelMatching(), 0);
    bare->SetSquare(nullptr);
    EXPECT_EQ(static_cast<CDispelAllProbe*>(bare.Get())->DispelMatching(), 0) << "no target";
}

// Afterwards every structure spell is refused, whoever casts it, with the wrack named; others pass.
TEST(HelHopeLayers, WrackIfRefusesLaterSpellsOfItsMask) {
    CTestWorld world;
    world.BuildStructure(0, {5, 5});
    CSquare* square = world.Square(5, 5);
    TCountedRef<CSpell> wrack(CastSpellOnSquare(new CWrackProbe(world.Red()), square, nullptr, 0));
    ASSERT_TRUE(wrack);
    const std::string name = wrack->GetName();
    for (CPlayer* caster : {world.Red(), world.Blue()}) {
        SCOPED_TRACE(caster->GetIndex());
        TCountedRef<CSpell> structure(new CTestStructureSpell(caster, 4978, nullptr));
        CStringList reasons;
        EXPECT_EQ(wrack->OnAllowEnchant(structure.Get(), &reasons), kWalkRefuse);
        ASSERT_EQ(reasons.size(), 1u);
        EXPECT_EQ(reasons.front(), name);
        structure->SetGame(&world.Game());
        EXPECT_EQ(ExecuteOnSquare(structure.Get(), square, 0), nullptr);
        TCountedRef<CSpell> plain(new CTestSquareSpell(caster, 4979, nullptr));
        reasons.clear();
        EXPECT_EQ(wrack->OnAllowEnchant(plain.Get(), &reasons), kWalkNeutral);
        EXPECT_TRUE(reasons.empty());
    }
}

// Flying, and with it every terrain, for the minions of the spell's controller only; a world spell asked
// without a minion grants none.
TEST(HelHopeLayers, TerrainWalkIfReachesOnlyTheMinionsThePredicateAccepts) {
    using CFriendlyFlight = THelper<
        4980, 0,
        TTerrainWalkIf<TIsFriendly<1>, kWalkFlying, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>;
    CTestWorld world;
    YDCreature* red = world.PlaceRecruits(0, {3, 3}, 1)->GetFirstMinion();
    YDCreature* blue = world.PlaceRecruits(1, {6, 6}, 1)->GetFirstMinion();
    YDCreature* neutral = world.PlaceGroup(2, {8, 8}, {Monster(1, 5)})->GetFirstMinion();
    for (YDCreature* m : {red, blue, neutral})
        ASSERT_FALSE(m->QueryFlag(kWalkFlying));
    TCountedRef<CSpell> flight(CastSpell(new CFriendlyFlight(world.Red()), nullptr, 0));
    ASSERT_TRUE(flight);
    EXPECT_TRUE(red->QueryFlag(kWalkFlying));
    EXPECT_TRUE(red->QueryFlag(kWalkSwimming)) << "flying crosses every terrain";
    EXPECT_FALSE(blue->QueryFlag(kWalkFlying));
    EXPECT_FALSE(neutral->QueryFlag(kWalkFlying));
    int value = 0;
    flight->AlterOwnFlying(&value);
    EXPECT_EQ(value, 0);
    flight->Dispel();
    EXPECT_FALSE(red->QueryFlag(kWalkFlying));
}

// One structure more for the minion's controller while the spell takes effect, taken back from the same
// player when it ends, even after the minion changed sides.
TEST(HelHopeLayers, AddInitDeltaClaimsWhileTheSpellTakesEffect) {
    using CClaim =
        THelper<4981, 0, TAddInitDelta<1, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>;
    for (const bool changesSides : {false, true}) {
        SCOPED_TRACE(changesSides);
        CTestWorld world;
        YDCreature* m = world.PlaceRecruits(0, {4, 4}, 1)->GetFirstMinion();
        world.Red()->TakeEdgeClaim();
        world.Blue()->TakeEdgeClaim();
        TCountedRef<CSpell> claim(CastSpellOnMinion(new CClaim(world.Red()), m, nullptr, 0));
        ASSERT_TRUE(claim);
        EXPECT_EQ(world.Red()->TakeEdgeClaim(), 1);
        EXPECT_EQ(world.Blue()->TakeEdgeClaim(), 0);
        if (changesSides)
            m->SetController(world.Blue());
        claim->Dispel();
        EXPECT_EQ(world.Red()->TakeEdgeClaim(), -1);
        EXPECT_EQ(world.Blue()->TakeEdgeClaim(), 0);
    }
}

// The made spell lands once on each group that does not carry its id yet; the walk only sees monster
// groups here, so recruit groups stay bare.
struct SMakeProbeGroupSpell {
    static constexpr int kMadeId = kMadeGroupSpellId;
    CSpell* operator()(CPlayer* player) const { return new CTestGroupSpell(player, kMadeId, nullptr); }
};
using CEachMonsterGroup =
    THelper<4982, 0,
            TApplyToSquares<kChooseNobody, kGatherBoard, static_cast<int>(kSqGroup | kSqNoRecruitGroup),
                            TCastEachGroup<SGroupAlways, SCastGroupOnce, TVisible<SMakeProbeGroupSpell, 1>>,
                            ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>>>;

int ProbeCarriers(CGroup* group) {
    int carriers = 0;
    for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        carriers += m->FindSpell(kMadeGroupSpellId) ? 1 : 0;
    return carriers;
}

TEST(HelHopeLayers, CastEachGroupCastsOncePerGroup) {
    CTestWorld world;
    CGroup* red = world.PlaceGroup(0, {2, 2}, {Monster(1, 5), Monster(1, 5)});
    CGroup* neutral = world.PlaceGroup(2, {7, 7}, {Monster(1, 5), Monster(1, 5), Monster(1, 5)});
    CGroup* marked = world.PlaceGroup(1, {9, 9}, {Monster(1, 5), Monster(1, 5)});
    CGroup* recruits = world.PlaceRecruits(1, {4, 4}, 2);
    ASSERT_TRUE(CastTestHelper(marked->GetFirstMinion(), kMadeGroupSpellId, nullptr));
    TCountedRef<CSpell> card(CastSpell(new CEachMonsterGroup(world.Red()), nullptr, 0));
    ASSERT_TRUE(card);
    EXPECT_EQ(ProbeCarriers(red), 2);
    EXPECT_EQ(ProbeCarriers(neutral), 3);
    EXPECT_EQ(ProbeCarriers(marked), 1) << "skipped: one of its minions carries the id";
    EXPECT_EQ(ProbeCarriers(recruits), 0);
    CSpell* made = neutral->GetFirstMinion()->FindSpell(kMadeGroupSpellId);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetController(), world.Red());
    EXPECT_TRUE(made->HasCard());

    // Applied by hand, a second time on the same group: nothing more.
    TCastEachGroup<SGroupAlways, SCastGroupOnce, SMakeProbeGroupSpell> applier(card.Get());
    applier.ApplyToGroup(red);
    applier.ApplyToGroup(nullptr);
    EXPECT_EQ(ProbeCarriers(red), 2);
}

TEST(HelHopeLayers, SmallFunctors) {
    CTestWorld world;
    TCountedRef<CSpell> colony(new CTestSquareSpell(world.Red(), kColonyId, nullptr));
    TCountedRef<CSpell> spared(new CTestSquareSpell(world.Red(), kSparedHelperId, nullptr));
    TCountedRef<CSpell> other(new CTestSquareSpell(world.Red(), 4983, nullptr));
    EXPECT_FALSE(TSpId_neq<kColonyId>()(colony.Get()));
    EXPECT_TRUE(TSpId_neq<kColonyId>()(spared.Get()));
    EXPECT_TRUE(TSpId_neq<kColonyId>()(other.Get()));
    EXPECT_FALSE(TSpId_neq<kColonyId>()(nullptr));
    EXPECT_FALSE(SSpareTwo()(colony.Get(), other.Get()));
    EXPECT_FALSE(SSpareTwo()(spared.Get(), other.Get()));
    EXPECT_TRUE(SSpareTwo()(other.Get(), colony.Get())) << "the second spell is not asked";

    struct SCase {
        int state;
        bool played;
    };
    for (const SCase c :
         {SCase{1, false}, SCase{2, true}, SCase{4, false}, SCase{8, false}, SCase{16, false}}) {
        SCOPED_TRACE(c.state);
        other->SetState(c.state);
        EXPECT_EQ(TCmpState<2>()(colony.Get(), other.Get()), c.played);
        EXPECT_TRUE(TCmpState<0>()(colony.Get(), other.Get()));
    }
    EXPECT_FALSE(TCmpState<2>()(colony.Get(), nullptr));
}

// The first mana kind of the house of the target's controller (Hope: Clarity) grows by the spell's
// quantity, 0 included; the second kind is not answered.
TEST(HelHopeLayers, PrimaryManaOfTheQuantity) {
    CTestWorld world;
    world.Red()->SetHouse(kHouseHope);
    world.BuildStructure(0, {5, 5});
    TCountedRef<CSpell> spell(new CTestStructureSpell(world.Red(), 4984, nullptr));
    spell->SetSquare(world.Square(5, 5));
    for (const int quantity : {0, 3}) {
        SCOPED_TRACE(quantity);
        spell->SetQuantity(quantity);
        int clarity = 7;
        EXPECT_TRUE((TPrimaryMana<0, kOwnHouse>()(clarity, kManaClarity, spell.Get())));
        EXPECT_EQ(clarity, 7 + quantity);
        int order = 7;
        EXPECT_FALSE((TPrimaryMana<0, kOwnHouse>()(order, kManaOrder, spell.Get())));
        EXPECT_EQ(order, 7);
    }
}

} // namespace
