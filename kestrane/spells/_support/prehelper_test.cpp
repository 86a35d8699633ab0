// The pre-made helpers: one table of their effects, and the house abilities of recruits.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/prehelper_classes.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

// A flyer for the tests.
using HTestFlying =
    THelper<4990, 0, TTerrainWalk<kWalkFlying, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>;

// House 4 only climbs, so by default no house bonus to hit points or damage disturbs the numbers
// of the helper under test.
YDCreature* Recruit(CTestWorld& world, int houseBit = 4, CPoint cell = {5, 5}) {
    return world.PlaceGroup(0, cell, {Swordsman(houseBit)})->GetFirstMinion();
}

// The quantity is set before the cast, so it is already in place when the helper takes effect.
CSpell* Cast(int id, YDCreature* minion, int quantity = 0) {
    CSpell* helper = CreateHelperById(id, minion->GetController());
    if (helper)
        helper->SetQuantity(quantity);
    return CastSpellOnMinion(helper, minion, nullptr, 0);
}

// Raises only the altering event: the layers change the amount in place and the victim loses no
// hit points. Of the flags, 1 is a melee strike, 2 a missile, and 4 is added when the strike
// ignores shields.
int Damage(YDCreature* victim, YDCreature* attacker, int amount, int flags) {
    victim->RaiseEventWithDamage(ALTER_DAMAGE_TAKEN, victim, attacker, &amount, flags);
    return amount;
}

// Starts from true, so a false result means that some layer on the minion cleared it.
bool IsBot(YDCreature* minion) {
    bool bot = true;
    minion->RaiseEventWithBot(ALTER_BOT, minion, &bot);
    return bot;
}

class PreHelpers : public ::testing::Test {
protected:
    // Members are built in the order of their declaration, so the helpers are registered before
    // the world is created. The other way round, the world target would have no once-per-game set.
    SGameSpellsScope m_spells;
    CTestWorld m_world;
};

// The check receives a world of its own and does its own casting; id and effect also label the
// trace of a failure.
struct SHelperCase {
    int id;
    const char* effect;
    std::function<void(CTestWorld& world)> check;
};

// What each pre-made helper does once cast.
TEST_F(PreHelpers, EachHelperHasItsEffect) {
    const SHelperCase cases[] = {
        {4135, "a Body recruit has 2 more hit points and is healed by them",
         [](CTestWorld& world) {
             // No cast is needed, because a recruit has its house ability from birth. House 1 is
             // in the hardy mask 273 (1 + 16 + 256).
             YDCreature* m = Recruit(world, 1);
             EXPECT_EQ(m->GetMaxHitPoints(), RecruitStats(1, 1).m_maxHitPoints + 2);
             EXPECT_EQ(m->GetHitPoints(), m->GetMaxHitPoints());
         }},
        {4097, "a missile attack with the bow's sounds",
         [](CTestWorld& world) {
             YDCreature* m = Recruit(world);
             ASSERT_FALSE(m->HasMissileAttack());
             auto* bow = dynamic_cast<HBow*>(Cast(4097, m));
             ASSERT_NE(bow, nullptr);
             EXPECT_TRUE(m->HasMissileAttack());
             // The first argument is the kind of attack (2 missile, 1 melee), the second the
             // outcome (1 wounded, 0 blocked, -1 missed). The melee slot must stay 0, since the
             // bow sets missile sounds only.
             EXPECT_EQ(bow->GetAttribute(2, 1), 19);
             EXPECT_EQ(bow->GetAttribute(2, -1), 18);
             EXPECT_EQ(bow->GetAttribute(2, 0), 2);
             EXPECT_EQ(bow->GetAttribute(1, 1), 0);
         }},
        {4106, "level + 1; a second one is refused with 3 and the first's name",
         [](CTestWorld& world) {
             world.DefineCard(4106, "Trained");
             YDCreature* m = Recruit(world);
             const int level = m->GetLevel();
             CSpell* first = Cast(4106, m);
             ASSERT_NE(first, nullptr);
             EXPECT_EQ(m->GetLevel(), level + 1);
             // The second helper is offered through the event instead of being cast, which makes
             // both the answer and the reasons list visible. The counted reference owns it, as it
             // never enters play.
             TCountedRef<CSpell> second(CreateHelperById(4106, world.Red()));
             CStringList reasons;
             EXPECT_EQ(m->RaiseEventWithSpellAndList(ON_ALLOW_ENCHANT, second.Get(), &reasons),
                       kWalkStrongRefuse);
             ASSERT_EQ(reasons.size(), 1u);
             EXPECT_EQ(reasons[0], first->GetName());
             // A helper with another id gets a neutral answer: the refusal applies to the same id,
             // not to every further level helper.
             TCountedRef<CSpell> other(CreateHelperById(4111, world.Red()));
             EXPECT_EQ(m->RaiseEventWithSpellAndList(ON_ALLOW_ENCHANT, other.Get(), &reasons), kWalkNeutral);
         }},
        {4111, "level + quantity",
         [](CTestWorld& world) {
             YDCreature* m = Recruit(world);
             const int level = m->GetLevel();
             // A quantity of 0 adds nothing. That helper stays on the minion, and the next one
             // brings the total to level + 0 + 2.
             Cast(4111, m, 0);
             EXPECT_EQ(m->GetLevel(), level);
             Cast(4111, m, 2);
             EXPECT_EQ(m->GetLevel(), level + 2);
         }},
        {4256, "maximum hit points + quantity",
         [](CTestWorld& world) {
             YDCreature* m = Recruit(world);
             const int hp = m->GetMaxHitPoints();
             Cast(4256, m, 3);
             EXPECT_EQ(m->GetMaxHitPoints(), hp + 3);
         }},
        {4121, "the minion swims and nothing else",
         [](CTestWorld& world) {
             // House 1 gives no way of walking, so the swimming flag (2) can come only from the
             // helper, and the other walk bits must stay clear.
             YDCreature* m = Recruit(world, 1);
             Cast(4121, m);
             EXPECT_TRUE(m->QueryFlag(2));
             for (int walk : {1, 4, 8, 16, 32})
                 EXPECT_FALSE(m->QueryFlag(walk)) << walk;
         }},
        {4253, "the minion's group cannot plan a move",
         [](CTestWorld& world) {
             YDCreature* m = Recruit(world);
             CGroup* g = m->GetGroup();
             // The same question is asked before and after the cast, so the refusal is known to
             // come from the helper. One minion that cannot move is enough to hold its whole
             // group.
             EXPECT_EQ(g->RaiseEventWithGroupSquare(ON_PLAN_MOVE, g, world.Square(5, 6)), kWalkNeutral);
             Cast(4253, m);
             EXPECT_EQ(g->RaiseEventWithGroupSquare(ON_PLAN_MOVE, g, world.Square(5, 6)), kWalkRefuse);
         }},
        {4254, "a copy on every minion of the group, which cannot move",
         [](CTestWorld& world) {
             CGroup* g = world.PlaceRecruits(0, {5, 5}, 3);
             // The cast is made once, on the group; the infectious spell puts the copies on its
             // minions.
             ASSERT_NE(CastSpellOnGroup(CreateHelperById(4254, world.Red()), g, nullptr, 0), nullptr);
             for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
                 EXPECT_NE(m->FindSpell(4254), nullptr);
             EXPECT_EQ(g->RaiseEventWithGroupSquare(ON_PLAN_MOVE, g, world.Square(5, 6)), kWalkRefuse);
         }},
        {4160, "the world holds the once-per-game set from its birth",
         [](CTestWorld& world) {
             // Nothing is cast here: the set must already be in play when the world has been
             // built.
             CSpell* set = world.Kernel().GetWorldTarget()->FindSpell(4160);
             ASSERT_NE(dynamic_cast<HOneInSet*>(set), nullptr);
             EXPECT_TRUE(set->IsInPlay());
         }},
        {4266, "a monster group fights rounds 1 and 2 and withdraws from round 3",
         [](CTestWorld& world) {
             CGroup* g = world.PlaceGroup(2, {5, 5}, {Monster(2, 8)});
             ASSERT_NE(CastSpellOnGroup(CreateHelperById(4266, world.Neutral()), g, nullptr, 0), nullptr);
             YDCreature* m = g->GetFirstMinion();
             // The helper answers for itself in each round, so the start of combat and rounds 1
             // and 2 stay neutral and the refusal first appears in round 3.
             EXPECT_EQ(m->RaiseEvent(ON_BEGIN_COMBAT), kWalkNeutral);
             EXPECT_EQ(m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 1), kWalkNeutral);
             EXPECT_EQ(m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 2), kWalkNeutral);
             EXPECT_EQ(m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 3), kWalkRefuse);
         }},
        {4267, "the group withdraws at once without a card; the helper goes when the battle ends",
         [](CTestWorld& world) {
             YDCreature* m = Recruit(world);
             CastSpellOnGroup(CreateHelperById(4267, world.Red()), m->GetGroup(), nullptr, 0);
             // The cast was on the group, but the helper is looked up on the minion, where the
             // infectious spell lives.
             CSpell* helper = m->FindSpell(4267);
             ASSERT_NE(helper, nullptr);
             // Clears the calls recorded so far, so that the count below covers only the two
             // withdrawals.
             world.Presenter().ClearCalls();
             EXPECT_EQ(m->RaiseEvent(ON_BEGIN_COMBAT), kWalkRefuse);
             EXPECT_EQ(m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 1), kWalkRefuse);
             EXPECT_EQ(world.Presenter().Count("ShowSpellCard"), 0);
             m->RaiseEvent(ON_END_COMBAT);
             EXPECT_EQ(m->FindSpell(4267), nullptr);
         }},
        {4269, "missile damage taken - 2, unless the strike ignores shields or has no attacker",
         [](CTestWorld& world) {
             // The helper targets monsters, so the victim is a monster and the recruit is the
             // attacker.
             YDCreature* m = world.PlaceGroup(2, {5, 5}, {Monster(2, 8)})->GetFirstMinion();
             YDCreature* a = Recruit(world, 4, {6, 6});
             Cast(4269, m);
             // 3 - 2 = 1 for a plain missile. Flags 6 are a missile that ignores shields (2 + 4),
             // flag 1 is melee, and the last strike has no attacker: all three leave the 3 as it
             // was.
             EXPECT_EQ(Damage(m, a, 3, 2), 1);
             EXPECT_EQ(Damage(m, a, 3, 6), 3);
             EXPECT_EQ(Damage(m, a, 3, 1), 3);
             EXPECT_EQ(Damage(m, nullptr, 3, 2), 3);
         }},
        {4270, "damage from an attacker that cannot fly - 1",
         [](CTestWorld& world) {
             YDCreature* m = world.PlaceGroup(2, {5, 5}, {Monster(2, 8)})->GetFirstMinion();
             YDCreature* walker = Recruit(world, 4, {6, 6});
             YDCreature* flyer = world.PlaceGroup(1, {4, 6}, {Monster(2, 8)})->GetFirstMinion();
             // Both monsters are made alike, so the flying helper is what sets this attacker
             // apart; the assertion on flag 32 makes sure that it took hold before any damage is
             // compared.
             CastSpellOnMinion(new HTestFlying(world.Blue()), flyer, nullptr, 0);
             ASSERT_TRUE(flyer->QueryFlag(32));
             Cast(4270, m);
             // The walker's blow falls from 2 to 1. Flags 5 (1 + 4) ignore shields and keep the 2,
             // and so does the flyer's plain blow.
             EXPECT_EQ(Damage(m, walker, 2, 1), 1);
             EXPECT_EQ(Damage(m, walker, 2, 5), 2);
             EXPECT_EQ(Damage(m, flyer, 2, 1), 2);
         }},
        {4260, "the group's automatic movement is suspended",
         [](CTestWorld& world) {
             YDCreature* m = Recruit(world);
             EXPECT_TRUE(IsBot(m));
             CastSpellOnGroup(CreateHelperById(4260, world.Red()), m->GetGroup(), nullptr, 0);
             EXPECT_FALSE(IsBot(m));
         }},
        {4264, "inspecting a minion of the group shows the helper's art card",
         [](CTestWorld& world) {
             YDCreature* m = Recruit(world);
             EXPECT_EQ(m->GetArt(), 0);
             // The art is set before the cast, so that the copy placed on the minion can carry it.
             // The counted reference holds the original meanwhile.
             TCountedRef<CSpell> helper(CreateHelperById(4264, world.Red()));
             helper->SetArtId(321);
             ASSERT_NE(CastSpellOnGroup(helper.Get(), m->GetGroup(), nullptr, 0), nullptr);
             EXPECT_EQ(m->GetArt(), 321);
         }},
    };
    for (const SHelperCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + ": " + c.effect);
        // This first instance is never cast. It shows that the id is registered and that the
        // helper is born without a card and without proof against mirages.
        TCountedRef<CSpell> made(CreateHelperById(c.id, m_world.Red()));
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetId(), c.id);
        EXPECT_FALSE(made->HasCard());
        EXPECT_FALSE(made->IsMirageProof());
        // A new world for each case, so no helper or monster of one case can affect the numbers of
        // the next.
        CTestWorld world;
        c.check(world);
    }
}

// A copy of an infectious helper is a helper of the same id for the same controller.
TEST_F(PreHelpers, InfectiousHelpersCloneForTheSameController) {
    // These are the pre-made helpers built on the infectious creature spell, whose spread over a
    // group depends on Clone(). A wrong id or controller in a copy would put a different spell on
    // the other minions.
    for (int id : {4254, 4260, 4264, 4266, 4267}) {
        TCountedRef<CSpell> helper(CreateHelperById(id, m_world.Blue()));
        auto* infectious = dynamic_cast<CInfectiousCreatureSpell*>(helper.Get());
        ASSERT_NE(infectious, nullptr) << id;
        TCountedRef<CSpell> copy(infectious->Clone());
        ASSERT_TRUE(copy) << id;
        EXPECT_EQ(copy->GetId(), id);
        EXPECT_EQ(copy->GetController(), m_world.Blue());
        EXPECT_NE(copy.Get(), helper.Get());
    }
}

// The house ability table: every house, on a swordsman, an archer and a ziggy, in and out of combat.
TEST_F(PreHelpers, HouseAbilitiesFollowTheHouseTable) {
    struct SRow {
        int houseBit;
        bool hardy, climbs, swims, melee2, missile1;
    };
    // Every bit from 1 to 2048 has exactly one true column, because the five masks share no bit
    // and together make 4095 (273 + 1028 + 2050 + 224 + 520). A change to one mask must be matched
    // here.
    const SRow rows[] = {
        {1, true, false, false, false, false},    {2, false, false, true, false, false},
        {4, false, true, false, false, false},    {8, false, false, false, false, true},
        {16, true, false, false, false, false},   {32, false, false, false, true, false},
        {64, false, false, false, true, false},   {128, false, false, false, true, false},
        {256, true, false, false, false, false},  {512, false, false, false, false, true},
        {1024, false, true, false, false, false}, {2048, false, false, true, false, false},
    };
    for (const SRow& row : rows) {
        // The type matters as well as the house, since the damage bonuses also ask for a bit of
        // the minion type.
        for (const SMinionSpec& spec : {Swordsman(row.houseBit), Archer(row.houseBit), Ziggy(row.houseBit)}) {
            SCOPED_TRACE("house " + std::to_string(row.houseBit) + ", type " + std::to_string(spec.type));
            CTestWorld world;
            CGroup* g = world.PlaceGroup(0, {5, 5}, {spec});
            YDCreature* m = g->GetFirstMinion();
            ASSERT_NE(m->FindSpell(4135), nullptr);
            EXPECT_EQ(m->GetMaxHitPoints(), spec.stats.m_maxHitPoints + (row.hardy ? 2 : 0));
            EXPECT_EQ(m->GetHitPoints(), m->GetMaxHitPoints());
            EXPECT_EQ(m->QueryFlag(4), row.climbs);
            EXPECT_EQ(m->QueryFlag(2), row.swims);
            const int type = m->GetMinionType();
            // Indexed by the round itself, so element 0 stays unused.
            int melee[4], missile[4];
            // The base values are read before combat begins, when no round bonus can apply.
            const int outside = m->GetMeleeDamage();
            const int outsideMissile = m->GetMissileDamage();
            m->RaiseEvent(ON_BEGIN_COMBAT);
            for (int round = 1; round <= 3; ++round) {
                m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, round);
                melee[round] = m->GetMeleeDamage();
                missile[round] = m->GetMissileDamage();
            }
            m->RaiseEvent(ON_END_COMBAT);
            // The expected bonus needs both the house and the type bit, 1 for melee and 2 for
            // missile. In house 32, a minion whose type lacks bit 1 gains nothing in round 2.
            const bool meleeBonus = row.melee2 && (type & 1) != 0;
            const bool missileBonus = row.missile1 && (type & 2) != 0;
            EXPECT_EQ(melee[1], outside);
            EXPECT_EQ(melee[2], outside + (meleeBonus ? 1 : 0));
            EXPECT_EQ(melee[3], outside);
            EXPECT_EQ(missile[1], outsideMissile + (missileBonus ? 1 : 0));
            EXPECT_EQ(missile[2], outsideMissile);
            // Once combat has ended the damage must be back at its base, with nothing left over
            // from round 2.
            EXPECT_EQ(m->GetMeleeDamage(), outside);
        }
    }
}

// A card in the once-per-game set is refused everywhere once it took effect; a forced cast is not asked.
TEST_F(PreHelpers, OncePerGameCardsAreRefusedTheSecondTime) {
    YDCreature* m = Recruit(m_world);
    HOneInSet* set = GetOneInSetHelper(m);
    ASSERT_NE(set, nullptr);
    // The set and the card get different names, so that the verdict's text shows which of the two
    // was reported.
    m_world.DefineCard(4160, "Once");
    m_world.DefineCard(401, "Singular");
    // Neither card is played: each is only given its minion and asked about, so the same object
    // can be tried again after every change to the set.
    TCountedRef<CSpell> card(new CTestMinionSpell(m_world.Red(), 401, nullptr));
    TCountedRef<CSpell> other(new CTestMinionSpell(m_world.Red(), 402, nullptr));
    card->SetCreature(m);
    other->SetCreature(m);
    SCastVerdict verdict;
    EXPECT_TRUE(m->IC(card.Get(), 0, &verdict));
    // The id is added by hand, in place of a card that would add itself on taking effect.
    AddToOneInSet(m, 401);
    EXPECT_FALSE(m->IC(card.Get(), 0, &verdict));
    EXPECT_EQ(verdict.code, ECastVerdict::SameCard);
    EXPECT_EQ(verdict.text, "Singular"); // the refused card, not the set
    // The set refuses by id, so card 402 is still accepted while 401 is in it.
    EXPECT_TRUE(m->IC(other.Get(), 0, &verdict));
    EXPECT_TRUE(m->IC(card.Get(), kCastForced, &verdict));
    // Taking the id out lifts the refusal at once, because the set is consulted anew at each
    // attempt.
    RemoveFromOneInSet(m, 401);
    EXPECT_TRUE(m->IC(card.Get(), 0, &verdict));
}

// A plain test without the fixture, since the fixture would register the helpers. Lookup must give
// null, and adding or removing an id must quietly do nothing.
TEST(PreHelpersAbsent, TheOncePerGameSetIsOptional) {
    CTestWorld world; // no helpers registered: the world target has no set
    YDCreature* m = world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    EXPECT_EQ(GetOneInSetHelper(m), nullptr);
    AddToOneInSet(m, 401);
    RemoveFromOneInSet(m, 401);
}

// A spell founds a town: the colony stands on the square with the founder's art and cost; dispelled, it takes
// the town away unless it was made no card.
TEST_F(PreHelpers, TheColonyTakesItsTownAway) {
    for (const bool card : {true, false}) {
        SGameSpellsScope spells;
        CTestWorld world;
        CSquare* square = world.Square(6, 6);
        // The founder is never cast. It only needs a game, an art id and a controller for the
        // colony to take over.
        TCountedRef<CSpell> founder(new CTestSquareSpell(world.Blue(), 930, nullptr));
        founder->SetGame(&world.Game());
        founder->SetArtId(77);
        ASSERT_NE(square->CreateColony(1, founder.Get()), nullptr);
        ASSERT_TRUE(square->HasStructure());
        // Holds the colony through its own dispelling, while the square lets go of it.
        TCountedRef<CSpell> colony(square->FindSpell(4235));
        ASSERT_TRUE(colony);
        EXPECT_EQ(colony->GetName(), "Colony");
        EXPECT_EQ(colony->GetController(), world.Blue());
        EXPECT_EQ(colony->GetArtId(), 77);
        EXPECT_TRUE(colony->HasCard());
        // Changed after the founding and before the dispel, because the flag is read when the
        // colony leaves play. True removes the town, false leaves it.
        colony->SetHasCard(card);
        colony->Dispel();
        EXPECT_EQ(square->HasStructure(), !card) << card;
        // The colony spell itself is gone in both runs; only the fate of the town differs.
        EXPECT_EQ(square->FindSpell(4235), nullptr);
    }
}

} // namespace
