// The unmaking cards and their layers on the test world: one scenario per card, with the edges that can go
// wrong.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_support/unmaking_layers.h"
#include "kestrane/spells/aldren/aldren.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/testing/combat_test_support.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvdata/game_constants.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/registry.h"

namespace {

// The set's card data loaded and every card set in force, so that the random card pools hold the set.
struct SPooledCards {
    // The game holds only the address of m_options, so the destructor takes the pointer back
    // before that member goes. Declare this after the SCardWorld it is given: locals are destroyed
    // in reverse order, and the destructor still uses that world.
    explicit SPooledCards(SCardWorld& w) : m_world(w) {
        std::string error;
        EXPECT_TRUE(w.world.LoadCardSetData(&error)) << error;
        m_options.SetOptions(kAllCardSetsMask);
        w.world.Game().SetOptions(&m_options);
    }
    ~SPooledCards() { m_world.world.Game().SetOptions(nullptr); }
    SCardWorld& m_world;
    SLocalManager_ m_options;
};

// Each case casts a card by id on a swordsman and compares one stat, read through a member
// function pointer, before and after. Id 7 appears twice because it lowers both melee and missile
// damage.
TEST(UnmakingCards, MinionAlterations) {
    using Getter = int (YDCreature::*)();
    struct SCase {
        int id;
        Getter stat;
        int delta;
        bool monsterRefused;
    };
    for (const SCase& c :
         {SCase{49, &YDCreature::GetArmor, -3, true}, SCase{293, &YDCreature::GetArmor, 1, false},
          SCase{96, &YDCreature::GetMeleeDamage, -1, false}, SCase{7, &YDCreature::GetMeleeDamage, -2, false},
          SCase{7, &YDCreature::GetMissileDamage, -2, false}}) {
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Swordsman(), Monster(3, 10, 8, 2, 4)});
        YDCreature* fighter = g->GetFirstMinion();
        // Armor 5 leaves room for the drop by 3: the getter should go from 5 to 2, whereas a lower
        // start could end at the floor of 0 and prove less.
        fighter->SetArmor(5);
        YDCreature* monster = fighter->GetNext();
        const int before = (fighter->*c.stat)();
        ASSERT_NE(w.OnMinion(c.id, fighter), nullptr) << c.id;
        EXPECT_EQ((fighter->*c.stat)(), std::max(0, before + c.delta)) << c.id;
        // A null result is how a refused cast shows. Comparing it with the flag tests both
        // directions: card 49 must fail on the monster, the others must take hold.
        EXPECT_EQ(w.OnMinion(c.id, monster) == nullptr, c.monsterRefused) << c.id;
    }
}

// Weakness needs a melee attack; a bowman without one is refused.
TEST(UnmakingCards, WeaknessIsRefusedOnAMinionWithoutMelee) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Swordsman(), Archer()});
    YDCreature* bowman = g->GetFirstMinion()->GetNext();
    GiveCombatSpell(bowman, 4097, nullptr, true);
    EXPECT_EQ(w.OnMinion(CardId("Weakness"), bowman), nullptr);
    EXPECT_NE(w.OnMinion(CardId("Weakness"), g->GetFirstMinion()), nullptr);
}

// The square starts empty, so the group found on it comes from the card. A helper of 0 means that
// the case has no helper to look for.
TEST(UnmakingCards, SummonedMonsters) {
    struct SCase {
        int id;
        int helper;
    };
    for (const SCase& c : {SCase{313, 0}, SCase{32, 0}, SCase{68, 4266}}) {
        SCardWorld w;
        ASSERT_NE(w.OnSquare(c.id, {5, 5}), nullptr) << c.id;
        CGroup* g = w.world.Square(5, 5)->GetGroup();
        ASSERT_NE(g, nullptr) << c.id;
        EXPECT_EQ(g->GetSize(), 1) << c.id;
        EXPECT_EQ(g->GetController(), w.world.Red()) << c.id;
        if (c.helper != 0) {
            EXPECT_EQ(SCardWorld::Carriers(g, c.helper), 1) << c.id;
        }
    }
}

TEST(UnmakingCards, DisintegrateKillsItsMinion) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Monster(3, 10), Swordsman()});
    YDCreature* victim = g->GetFirstMinion();
    // Fetched before the cast, because the way to the second minion leads through the victim,
    // which no longer counts in the group once it is dead.
    YDCreature* mate = victim->GetNext();
    w.OnMinion(CardId("Disintegrate"), victim);
    EXPECT_TRUE(victim->IsDead());
    EXPECT_TRUE(mate->IsAlive());
    EXPECT_EQ(g->GetSize(), 1);
}

// Forbidden Ichor draws one of the other eleven houses; the change is for good.
TEST(UnmakingCards, ForbiddenIchorGivesAnotherHouseForGood) {
    // Collects the distinct results of all 120 runs, three houses times forty seeds. A single
    // starting house could give eleven results at most, as its own is ruled out; the other starts
    // supply the twelfth.
    std::vector<int> seen;
    for (const int house : {1, 4, 2048}) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCardWorld w;
            w.world.Game().Random().SetSeed(seed);
            YDCreature* m = w.world.PlaceGroup(0, {5, 5}, {Swordsman(house)})->GetFirstMinion();
            TCountedRef<CSpell> card(w.OnMinion(CardId("Forbidden Ichor"), m));
            const int now = m->GetHouse();
            EXPECT_NE(now, house);
            // A house is a single bit from 1 to 2048. The expression now & (now - 1) clears the
            // lowest set bit, so 256 & 255 gives 0 and passes, while a mix such as 6 & 5 gives 4
            // and fails. Zero would pass the bit test, hence now > 0.
            EXPECT_TRUE(now > 0 && now <= 2048 && (now & (now - 1)) == 0) << now;
            if (card)
                card->Dispel();
            EXPECT_EQ(m->GetHouse(), now);
            if (std::find(seen.begin(), seen.end(), now) == seen.end())
                seen.push_back(now);
        }
    }
    EXPECT_EQ(seen.size(), 12u); // every house is drawn for some minion
}

// The house change that gives the house back, as later cards compose it.
class SHouseLoan final : public TChangeNation<kHouseJusticeBit, 1,
                                              ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TChangeNation::TChangeNation;
    KS_CARD_IDENTITY(706, "House Loan")
};

TEST(UnmakingLayers, ARestoringHouseChangeGivesTheSavedHouseBack) {
    SCardWorld w;
    YDCreature* m = w.world.PlaceGroup(0, {5, 5}, {Swordsman(4)})->GetFirstMinion();
    auto* loan = new SHouseLoan(w.world.Red());
    loan->SetGame(&w.world.Game());
    TCountedRef<CSpell> cast(CastSpellOnMinion(loan, m, nullptr, 0));
    ASSERT_TRUE(cast);
    EXPECT_EQ(m->GetHouse(), 16);
    // The dispel must write back the house saved at the cast, whatever stands there by then: 4
    // became 16, then 2, and the 2 is overwritten with 4.
    SetMinionHouse(m, 2); // another spell meanwhile
    cast->Dispel();
    EXPECT_EQ(m->GetHouse(), 4);
}

// The third feature on a recruit makes it Unmaking's, once; monsters and born Unmaking recruits stay.
TEST(UnmakingCards, ChaosFeatureCountsAndTurnsTheThirdRecruit) {
    struct SCase {
        SMinionSpec spec;
        std::vector<int> housesAfter; // after each of four features
    };
    // A value of -1 stands for the house the minion had at the start, used for the monster. The
    // recruit born with 256 shows that the third feature changes nothing for it.
    const SCase cases[] = {{Swordsman(4), {4, 4, 256, 256}},
                           {Archer(1024), {1024, 1024, 256, 256}},
                           {Swordsman(256), {256, 256, 256, 256}},
                           {Monster(3, 40), {-1, -1, -1, -1}}};
    for (const SCase& c : cases) {
        SCardWorld w;
        YDCreature* m = w.world.PlaceGroup(1, {5, 5}, {c.spec})->GetFirstMinion();
        const int monsterHouse = m->GetHouse();
        for (size_t i = 0; i < c.housesAfter.size(); ++i) {
            w.OnMinion(CardId("Chaos Feature"), m);
            // The cast names the exact layer type, template arguments included; with another base
            // spell, type or target it would give null even though the mark is there.
            auto* counter =
                dynamic_cast<THasQuantity<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>*>(
                    m->FindSpell(HelperId("Chaos Feature's Mark")));
            ASSERT_NE(counter, nullptr);
            EXPECT_EQ(counter->GetCount(), static_cast<int>(i + 1));
            // For a swordsman of house 4, i = 2 is the third feature, where the house becomes 256;
            // at i = 3 it stays there while the count goes on to 4.
            EXPECT_EQ(m->GetHouse(), c.housesAfter[i] < 0 ? monsterHouse : c.housesAfter[i]) << i;
        }
        EXPECT_EQ(SCardWorld::Carriers(m->GetGroup(), HelperId("Chaos Feature's Mark")), 1);
    }
}

// With the set's cards in the pool a random lasting minion card takes hold of the minion.
TEST(UnmakingCards, ChaosFeatureCastsALastingMinionCard) {
    SCardWorld w;
    SPooledCards pooled(w);
    YDCreature* m = w.world.PlaceGroup(1, {5, 5}, {Swordsman(4), Swordsman(4)})->GetFirstMinion();
    TCountedRef<CSpell> card(w.OnMinion(CardId("Chaos Feature"), m));
    int lasting = 0;
    // Walks the minion's spell nodes and counts alterations and conjurations. Id 4199 is left out
    // so that it cannot satisfy the check by itself, and the bound is a minimum because the draw
    // decides what lands on the minion.
    for (CSpellNode* node = m->GetFirstSpellNode(true); node; node = node->GetNext(true, true))
        if (CSpell* s = node->GetSpell();
            s && s->GetId() != 4199 &&
            (s->GetSpellType() == kSpellTypeAlteration || s->GetSpellType() == kSpellTypeConjuration))
            ++lasting;
    EXPECT_GE(lasting, 1);
}

// The fog hides every minion of the group from the opponent, except the one Chaos Fog sits on.
TEST(UnmakingCards, ChaosFogConcealsTheGroupButItsOwnMinion) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Swordsman(), Archer()});
    YDCreature* host = g->GetFirstMinion()->GetNext();
    TCountedRef<CSpell> fog(w.OnMinion(CardId("Chaos Fog"), host));
    ASSERT_TRUE(fog);
    EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Chaos Fog's Veil")), 3);
    for (YDCreature* m : SCardWorld::Minions(g)) {
        EXPECT_TRUE(m->IsVisibleTo(w.world.Red()));
        // Blue sees a minion exactly when it is the host: true for the second, false for the first
        // and third, although all three carry the veil.
        EXPECT_EQ(m->IsVisibleTo(w.world.Blue()), m == host);
    }
    fog->Dispel();
    EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Chaos Fog's Veil")), 0);
    for (YDCreature* m : SCardWorld::Minions(g))
        EXPECT_TRUE(m->IsVisibleTo(w.world.Blue()));
}

// Jinx passes to the minion that kills its bearer, once.
TEST(UnmakingCards, JinxPassesToTheKillerOnce) {
    for (const bool killerJinxed : {false, true}) {
        SCardWorld w;
        YDCreature* bearer = w.world.PlaceGroup(1, {5, 5}, {Swordsman()})->GetFirstMinion();
        YDCreature* killer = w.world.PlaceGroup(0, {5, 6}, {Monster(3, 30)})->GetFirstMinion();
        if (killerJinxed) {
            ASSERT_NE(w.OnMinion(CardId("Jinx"), killer), nullptr);
        }
        ASSERT_NE(w.OnMinion(CardId("Jinx"), bearer, 0), nullptr);
        // Forgets the cards shown while setting up, so the count below covers only what the
        // killing blow shows.
        w.world.Presenter().ClearCalls();
        bearer->Ding(killer, nullptr, 100, 1);
        ASSERT_TRUE(bearer->IsDead());
        EXPECT_EQ(SCardWorld::Carriers(killer->GetGroup(), CardId("Jinx")), 1) << killerJinxed;
        // A passed card is shown once. When the killer had it already nothing passes, so the
        // carriers stay at 1 and no card is shown.
        EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), killerJinxed ? 0 : 1);
        EXPECT_EQ(killer->GetMeleeDamage(), 0);
    }
}

// Every lasting card spell of the three players goes; helpers, instants, summonings, terrain and the
// caster stay.
TEST(UnmakingCards, TheUnmagickingDispelsEveryLastingCard) {
    SCardWorld w;
    YDCreature* red = w.world.PlaceGroup(0, {5, 5}, {Swordsman()})->GetFirstMinion();
    YDCreature* blue = w.world.PlaceGroup(1, {6, 6}, {Swordsman(), Swordsman()})->GetFirstMinion();
    YDCreature* wild = w.world.PlaceGroup(2, {2, 2}, {Monster(3, 20)})->GetFirstMinion();
    // The last argument is the casting player. The cards come from players 0, 1 and 2 and sit on
    // minions of all three, so neither caster nor owner may shield a card.
    ASSERT_NE(w.OnMinion(CardId("Carapace"), red, 0), nullptr);
    ASSERT_NE(w.OnMinion(CardId("Weakness"), blue, 1), nullptr);
    ASSERT_NE(w.OnMinion(CardId("Armor to Meat"), blue->GetNext(), 0), nullptr);
    ASSERT_NE(w.OnMinion(CardId("Carapace"), wild, 2), nullptr);
    ASSERT_NE(w.OnMinion(CardId("Chaos Feature"), red, 0), nullptr); // leaves its counter helper
    ASSERT_NE(w.OnSquare(CardId("Void"), {3, 3}), nullptr);          // Void, an instant with its terrain
    // Cast without a target by player 1. The reference keeps the object alive after the cast, so
    // that the last check can ask whether the sweep passed over its own caster.
    TCountedRef<CSpell> unmaking(CastSpell(w.Card(CardId("The Unmagicking"), 1), nullptr, 0));
    ASSERT_TRUE(unmaking);
    EXPECT_EQ(red->FindSpell(CardId("Carapace")), nullptr);
    EXPECT_EQ(blue->FindSpell(CardId("Weakness")), nullptr);
    EXPECT_EQ(blue->GetNext()->FindSpell(CardId("Armor to Meat")), nullptr);
    EXPECT_EQ(wild->FindSpell(CardId("Carapace")), nullptr);
    EXPECT_NE(red->FindSpell(HelperId("Chaos Feature's Mark")), nullptr);
    EXPECT_EQ(w.world.Square(3, 3)->GetTerrainOverride(), 6);
    EXPECT_FALSE(unmaking->IsDispelled());
}

TEST(UnmakingLayers, TheSpellsThatCanBeDestroyed) {
    SCardWorld w;
    struct SCase {
        int spellType;
        int targetType;
        bool card;
        bool accepted;
    };
    TCountedRef<CSpell> caster(w.Card(CardId("The Unmagicking")));
    const TSpIsDestroyableIf<~kTargetTerrain, TCmpBool<1>> pred(caster.Get());
    EXPECT_FALSE(pred(caster.Get()));
    // Types 3 and 4 pass, types 1 and 2 fail. For the targets, 32 alone leaves nothing once the
    // terrain bit is masked off, while 48 is 32 + 16 and leaves 16, so it passes. The last case
    // repeats the first without a card and fails for that reason alone.
    for (const SCase& c : {SCase{3, 3, true, true}, SCase{4, 128, true, true}, SCase{3, 16, true, true},
                           SCase{3, 32, true, false}, SCase{3, 48, true, true}, SCase{2, 3, true, false},
                           SCase{1, 16, true, false}, SCase{3, 3, false, false}}) {
        TCountedRef<CSpell> s(w.Card(CardId("Carapace")));
        s->SetSpellType(c.spellType);
        s->SetTargetType(c.targetType);
        s->SetHasCard(c.card);
        EXPECT_EQ(pred(s.Get()), c.accepted) << c.spellType << " " << c.targetType << " " << c.card;
    }
}

TEST(UnmakingCards, VoidPavesItsSquare) {
    SCardWorld w;
    TCountedRef<CSpell> spell(w.OnSquare(CardId("Void"), {4, 4}));
    ASSERT_TRUE(spell);
    EXPECT_EQ(spell->GetHelperId(), 4102);
    EXPECT_EQ(w.world.Square(4, 4)->GetTerrainOverride(), 6);
}

TEST(UnmakingCards, WrackTakesTheMinionsAlterations) {
    SCardWorld w;
    YDCreature* m = w.world.PlaceGroup(1, {5, 5}, {Swordsman()})->GetFirstMinion();
    ASSERT_NE(w.OnMinion(CardId("Carapace"), m, 1), nullptr);
    ASSERT_NE(w.OnMinion(CardId("Weakness"), m, 0), nullptr);
    w.OnMinion(CardId("Wrack"), m);
    EXPECT_EQ(m->FindSpell(CardId("Carapace")), nullptr);
    EXPECT_EQ(m->FindSpell(CardId("Weakness")), nullptr);
}

// Three hops to empty squares without structures, drawn from the game's generator; the planned move goes.
TEST(UnmakingCards, BoltOfSomersaultsHopsThreeTimes) {
    std::vector<CPoint> ends;
    // The three seeds are played twice. The first run records where each seed ends, and the second
    // must end on the same squares.
    for (int run = 0; run < 2; ++run) {
        size_t index = 0;
        for (const uint32_t seed : {3u, 8u, 21u}) {
            SCardWorld w;
            w.world.Game().Random().SetSeed(seed);
            w.world.BuildStructure(1, {7, 7});
            CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Swordsman(), Archer()});
            w.world.PlaceGroup(0, {5, 6}, {Swordsman()});
            w.world.Presenter().ClearCalls();
            w.OnGroup(CardId("Bolt of Somersaults"), g);
            // Read again from the group, since the cast has moved it. The checks then rule out the
            // start, the other group's square and any square with a structure, and make sure that
            // square and group agree.
            CSquare* at = g->GetSquare();
            ASSERT_NE(at, nullptr);
            EXPECT_NE(at, w.world.Square(5, 5));
            EXPECT_NE(at, w.world.Square(5, 6));
            EXPECT_EQ(at->GetStructure(), nullptr);
            EXPECT_EQ(at->GetGroup(), g);
            EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 3);
            const CGroupMove* move = g->GetGroupMove();
            // Having no planned move can take three forms, and the test accepts each: no move
            // object, a stationary one, or one without a destination square.
            EXPECT_TRUE(!move || move->IsStationary() || move->GetToSquare() == nullptr);
            if (run == 0)
                ends.push_back(at->GetPos());
            else
                EXPECT_EQ(at->GetPos(), ends[index]) << seed;
            ++index;
        }
    }
}

// The developer checks show their histogram only where developer rules may change play, never in a forced
// cast, and otherwise leave the game's random sequence alone.
TEST(UnmakingCards, DeveloperSampleChecksChangeNothingAgainstAnotherClient) {
    struct SCase {
        int id;
        const char* setting;
        int playMode;
        bool forced;
        bool shown;
    };
    for (const SCase& c :
         {SCase{54, "TestBoltCount", 1, false, true}, SCase{54, "TestBoltCount", 2, false, false},
          SCase{54, "TestBoltCount", 1, true, false}, SCase{710, "TestChaosCount", 1, false, true},
          SCase{710, "TestChaosCount", 2, false, false}}) {
        // Plays one cast in a world of its own and returns the number of speeches shown and of
        // random rolls made. The two calls for a case differ only in the sample setting, so a
        // difference in the pair comes from the sampling.
        auto play = [&](int samples) {
            orbtest::DataEnv env;
            SCardWorld w;
            SPooledCards pooled(w);
            SRegistry(std::string(), "Debug", SRegistry::kCreate)
                .SetDword(c.setting, static_cast<uint32_t>(samples));
            EXPECT_EQ(SRegistry(std::string(), "Debug", SRegistry::kQuery).Query(c.setting, 0), samples);
            w.world.Kernel().SetPlayMode(static_cast<EPlayMode>(c.playMode));
            w.world.Game().Random().SetSeed(5);
            CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman()});
            w.world.Presenter().ClearCalls();
            CSpell* card = w.Card(c.id);
            // A player's cast is not forced; a spell's cast of another spell is.
            const unsigned flags = c.forced ? 7 : 6;
            // Card 54 is cast on a group and card 710 on a minion. The flags 7 and 6 differ in the
            // lowest bit, which marks a forced cast.
            if (c.id == 54)
                ExecuteOnGroup(card, g, flags);
            else
                ExecuteOnMinion(card, g->GetFirstMinion(), flags);
            SRegistry(std::string(), "Debug", SRegistry::kCreate).SetDword(c.setting, 0);
            return std::make_pair(w.world.Presenter().Count("ShowSpeech"),
                                  w.world.Game().Random().GetRollCount());
        };
        const auto quiet = play(0);
        const auto sampled = play(25);
        SCOPED_TRACE(std::string(c.setting) + " mode " + std::to_string(c.playMode));
        // Taking the quiet count away removes any line the card speaks by itself; only the
        // histogram's own speech is left, 1 or 0.
        EXPECT_EQ(sampled.first - quiet.first, c.shown ? 1 : 0);
        // Works in both directions: a shown check must have changed the roll count, and one that
        // is not shown must leave it exactly as it was.
        EXPECT_EQ(sampled.second == quiet.second, !c.shown);
    }
}

TEST(UnmakingCards, TheSpokenLinesInTheirOrder) {
    EXPECT_EQ(AldSpokenLines()[0], "From all bonds ye shall be freed, of all gifts robbed!");
    EXPECT_EQ(AldSpokenLines()[1], "Shalaballa, shalaboo!");
    EXPECT_EQ(AldSpokenLines()[2], "As the Merciful is my shield, your enchantments shall not stand!");
}

// The unmaking and war files register in their fixed order, cards then helpers.
TEST(UnmakingCards, RegistrationOrder) {
    SGameSpellsScope spells;
    std::vector<int> ids;
    for (const SSpellRegistration& r : GetSpellRegistrations())
        ids.push_back(r.id);
    const std::vector<int> unmaking = {49, 54,  313, 293, 710, 165, 73, 706, 7,
                                       68, 227, 225, 91,  96,  32,  4,  4199};
    // Follows the calls of RegisterAldWarSpells one by one: sixteen cards from 56 to 705, then the
    // helpers 4139 and 4240. A card added or moved there has to be added or moved here.
    const std::vector<int> war = {56, 222, 52, 327, 116, 76, 94,  5,    105,
                                  99, 86,  51, 344, 8,   92, 705, 4139, 4240};
    // Each list must appear as one unbroken run within the ids; what is registered before or after
    // it does not matter. A failure names the list by its first id, 49 or 56.
    for (const auto* file : {&unmaking, &war}) {
        const auto at = std::search(ids.begin(), ids.end(), file->begin(), file->end());
        EXPECT_NE(at, ids.end()) << file->front();
    }
}

} // namespace

namespace {

int CardsInHand(CMageDlg& kernel) {
    int cards = 0;
    for (int slot = 0; slot < CHand::kSize; ++slot)
        cards += kernel.Cards().Hand().GetAt(slot) != nullptr ? 1 : 0;
    return cards;
}

// Raises only the commence event, for players 0, 1 and 2 in that order; no other part of a turn is
// played.
void StartTurn(SCardWorld& w) {
    for (int i = 0; i < 3; ++i)
        w.world.Player(i)->RaiseEvent(ON_COMMENCE_PHASE);
}

// The opponent's Pages to Dust empties the local hand at the start of every turn while it lasts, and not
// when it is cast.
TEST(UnmakingCards, PagesToDustEmptiesTheHandAtEveryTurnsStart) {
    SCardWorld w;
    CMageDlg& kernel = w.world.Kernel();
    CPlayer* local = kernel.GetLocalPlayer();
    ASSERT_NE(local, nullptr);
    // The caster must not be the owner of the hand: player 1 if the local player is 0, otherwise
    // player 0.
    const int opponent = local == w.world.Player(0) ? 1 : 0;
    for (const int id : {12, 11, 80})
        ASSERT_NE(kernel.Cards().AddCardToHand(local, id, 0), nullptr) << id;
    ASSERT_EQ(CardsInHand(kernel), 3);

    TCountedRef<CSpell> pages(CastSpell(w.Card(CardId("Pages to Dust"), opponent), nullptr, 0));
    ASSERT_TRUE(pages);
    EXPECT_EQ(CardsInHand(kernel), 3) << "casting alone leaves the hand";
    StartTurn(w);
    EXPECT_EQ(CardsInHand(kernel), 0);

    // A new card in the emptied hand makes the second turn a real test; without it the count would
    // be 0 anyway.
    ASSERT_NE(kernel.Cards().AddCardToHand(local, 12, 0), nullptr);
    StartTurn(w);
    EXPECT_EQ(CardsInHand(kernel), 0) << "it lasts";

    pages->Dispel();
    // The same steps as before the dispel now leave the card in place, so the emptying came from
    // the spell and not from the turn's start itself.
    ASSERT_NE(kernel.Cards().AddCardToHand(local, 12, 0), nullptr);
    StartTurn(w);
    EXPECT_EQ(CardsInHand(kernel), 1) << "gone, it empties nothing";
}

} // namespace
