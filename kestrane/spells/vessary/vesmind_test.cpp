// The mind cards of the second set on the test world: one scenario each, with the edges that can go wrong.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/prehelper_classes.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"

namespace {

// Cards 9001.. are named "C1".., so that a line reads which cards it lists.
constexpr int kFirstListedCard = 9001;
constexpr int kListedCards = 15;

template <int kId> CSpell* MakeListedCard(CPlayer* owner) {
    return new CTestMinionSpell(owner, kId, nullptr);
}
template <int... kIndexes> void RegisterListedCards(std::integer_sequence<int, kIndexes...>) {
    (RegisterSpellCreator(kFirstListedCard + kIndexes, &MakeListedCard<kFirstListedCard + kIndexes>), ...);
}

// The card world with the listed cards known to the factory, so that they can be dealt to the local hand.
struct SListingWorld : SCardWorld {
    SListingWorld() { RegisterListedCards(std::make_integer_sequence<int, kListedCards>()); }
    SSpellRegistryScope registry;
};

void DealLocalCards(SCardWorld& w, int hand, int deck) {
    ASSERT_LE(hand + deck, kListedCards);
    for (int i = 0; i < hand + deck; ++i)
        w.world.DefineCard(kFirstListedCard + i, "C" + std::to_string(i + 1));
    for (int i = 0; i < hand; ++i)
        ASSERT_NE(w.world.Kernel().AddCardToHand(w.world.Kernel().GetLocalPlayer(), kFirstListedCard + i, 0),
                  nullptr);
    for (int i = 0; i < deck; ++i)
        w.world.Kernel().InsertCardInDeck(kFirstListedCard + hand + i, 0, i);
}

// The next draw of the world's generator: equal in two fresh worlds unless one of them drew before.
int NextDraw(SCardWorld& w) {
    return RandomIndex(w.world.Game(), 1 << 30);
}

// A Mind swordsman joins the group trained and carrying the hero; the card is cast once a game, by either
// player, and never on a full group.
TEST(VesMindCards, AlHakimJoinsTrainedOnceAGame) {
    SCardWorld w;
    CGroup* full = w.world.PlaceRecruits(0, {2, 2}, 8);
    EXPECT_EQ(w.OnGroup(CardId("Al Hakim"), full), nullptr);
    EXPECT_EQ(full->GetSize(), 8);

    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    ASSERT_NE(w.OnGroup(CardId("Al Hakim"), g), nullptr);
    ASSERT_EQ(g->GetSize(), 3);
    YDCreature* hero = NewestMinion(g);
    EXPECT_EQ(hero->GetHouse(), kHouseMindBit);
    EXPECT_EQ(GetMinionClassCode(hero), kClassSwordsman);
    EXPECT_EQ(hero->GetTrainingState(), 3);
    EXPECT_EQ(SCardWorld::SpellsOf(hero, HelperId("Al Hakim")), 1);
    EXPECT_EQ(RecruitTileFrom(hero, "nations\\mind\\"), "nations\\heroes\\415\\");

    for (int player : {0, 1}) {
        SCOPED_TRACE(player);
        CGroup* other = w.world.PlaceRecruits(player, {3 + 4 * player, 8}, 1);
        EXPECT_EQ(PlayerCastOnGroup(w, CardId("Al Hakim"), other, player), nullptr);
        EXPECT_EQ(other->GetSize(), 1);
    }
}

// At each turn start the hero's own client shows its player the 6th to 8th cards of hand, then deck; the
// opponent's client sends the hero's player up to five cards of its hand. Nothing else is said.
TEST(VesMindCards, AlHakimReadsCardsEachTurn) {
    struct SCase {
        const char* name;
        int heroPlayer; // the local player is red (0)
        int hand, deck;
        std::string line;
        std::vector<int> route; // audience, display flags
    } cases[] = {
        {"own client, full hand", 0, 5, 10, "Your deck: C6, C7, C8.", {-1, 4}},
        {"own client, short hand", 0, 3, 10, "Your deck: C6, C7, C8.", {-1, 4}},
        {"own client, short deck", 0, 5, 2, "Your deck: C6, C7, (End of deck).", {-1, 4}},
        {"opponent's client, three in hand", 1, 3, 10, "Opponent's hand: C1, C2, C3, (End of hand).", {4, 8}},
        {"opponent's client, full hand", 1, 5, 10, "Opponent's hand: C1, C2, C3, C4, C5.", {4, 8}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SListingWorld w;
        DealLocalCards(w, c.hand, c.deck);
        CGroup* g = w.world.PlaceRecruits(c.heroPlayer, {5, 5}, 1);
        ASSERT_NE(w.OnGroup(CardId("Al Hakim"), g, c.heroPlayer), nullptr);
        w.world.Presenter().ClearCalls();
        const size_t before = w.world.Presenter().Texts().size();
        StartTurnOnWorld(w);
        ASSERT_EQ(w.world.Presenter().ValuesOf("ShowSpeech"), (std::vector<std::vector<int>>{c.route}));
        ASSERT_EQ(w.world.Presenter().Texts().size(), before + 1);
        EXPECT_EQ(w.world.Presenter().Texts().back(), c.line);
        EXPECT_EQ(w.world.Kernel().GetDeck().GetSize(), c.deck) << "reading draws nothing";
        EXPECT_EQ(w.world.Kernel().GetHand().CountCards(), c.hand);
    }
}

// Only the client whose player did not cast Revelation lists its own hand, then the top of its deck, up to
// five cards, and sends the line to the caster; the caster's client says nothing of its own.
TEST(VesMindCards, RevelationListsTheOpponentsCardsToTheCaster) {
    struct SCase {
        const char* name;
        int caster; // the local player is red (0)
        int hand, deck;
        std::string line; // empty: nothing said
    } cases[] = {
        {"two in hand, ten in the deck", 1, 2, 10, "Opponent's deck: C1, C2, C3, C4, C5."},
        {"one in hand, no deck", 1, 1, 0, "Opponent's deck: C1, (End of deck)."},
        {"nothing left", 1, 0, 0, "Opponent's deck: (End of deck)."},
        {"cast by the local player", 0, 2, 10, ""},
    };
    int untouched = 0;
    {
        SCardWorld reference;
        untouched = NextDraw(reference);
    }
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SListingWorld w;
        DealLocalCards(w, c.hand, c.deck);
        w.world.Presenter().ClearCalls();
        const size_t before = w.world.Presenter().Texts().size();
        ASSERT_NE(CastSpell(w.Card(CardId("Revelation"), c.caster), nullptr, 0), nullptr);
        if (c.line.empty()) {
            EXPECT_EQ(w.world.Presenter().Count("ShowSpeech"), 0);
            EXPECT_EQ(w.world.Presenter().Texts().size(), before);
        } else {
            ASSERT_EQ(w.world.Presenter().ValuesOf("ShowSpeech"), (std::vector<std::vector<int>>{{4, 8}}));
            EXPECT_EQ(w.world.Presenter().Texts().back(), c.line);
        }
        EXPECT_EQ(w.world.Kernel().GetDeck().GetSize(), c.deck) << "revealing draws no card";
        EXPECT_EQ(NextDraw(w), untouched) << "revealing draws nothing from the generator";
        EXPECT_EQ(w.world.Kernel().GetHand().CountCards(), c.hand);
    }
}

// The group flies for three turns; a copy keeps the turns its original had left.
TEST(VesMindCards, FlyingCarpetFliesForThreeTurns) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    ASSERT_NE(w.OnGroup(CardId("Flying Carpet"), g), nullptr);
    YDCreature* first = g->GetFirstMinion();
    EXPECT_TRUE(first->QueryFlag(kWalkFlying));
    StartTurnOnWorld(w, 2);
    EXPECT_TRUE(first->QueryFlag(kWalkFlying));
    CSpell* carpet = first->FindSpell(CardId("Flying Carpet"));
    ASSERT_NE(carpet, nullptr);
    EXPECT_EQ(carpet->GetRemainingTurns(), 1);

    // A copy cast on another group with one turn left ends at the next turn start too.
    auto* infectious = dynamic_cast<CInfectiousCreatureSpell*>(carpet);
    ASSERT_NE(infectious, nullptr);
    CGroup* other = w.world.PlaceRecruits(0, {8, 8}, 1);
    CSpell* copy = CastSpellOnGroup(infectious->Clone(), other, nullptr, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRemainingTurns(), 1);
    EXPECT_TRUE(other->GetFirstMinion()->QueryFlag(kWalkFlying));

    StartTurnOnWorld(w);
    EXPECT_FALSE(first->QueryFlag(kWalkFlying));
    EXPECT_EQ(first->FindSpell(CardId("Flying Carpet")), nullptr);
    EXPECT_FALSE(other->GetFirstMinion()->QueryFlag(kWalkFlying));
}

// Only on the caster's own town, a colony among them, never a keep; there every novice becomes a trained Mind
// archer with one armour point more, for the town's owner, while the square's group can take one and the
// owner is not neutral.
TEST(VesMindCards, KumatruAcademyTrainsArchersInPlaceOfNovices) {
    struct SCase {
        const char* name;
        int owner;
        int structure;
        int groupSize;
        bool cast;
        int recruits;
    } cases[] = {
        {"own empty town", 0, kStructureTown, 0, true, 1},
        {"own town with a group", 0, kStructureTown, 3, true, 1},
        {"own town with a full group", 0, kStructureTown, 8, true, 0},
        {"own keep", 0, kStructureKeep, 0, false, 0}, // a keep is no town
        {"own colony", 0, kStructureColony, 0, true, 1},
        {"the opponent's town", 1, kStructureTown, 0, false, 0},
        {"the neutral player's town", 2, kStructureTown, 0, false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        CRecruitFactory* town = w.world.BuildStructure(c.owner, {5, 5}, c.structure);
        if (c.groupSize)
            w.world.PlaceRecruits(c.owner, {5, 5}, c.groupSize);
        CSpell* academy = w.OnSquare(CardId("Kumatru Academy"), {5, 5});
        EXPECT_EQ(academy != nullptr, c.cast);
        if (!c.cast)
            continue;
        town->AddNovices(1, 0, false);
        EXPECT_EQ(town->GetNoviceCount(), 0) << "the novice is cancelled";
        CGroup* g = w.world.Square(5, 5)->GetGroup();
        EXPECT_EQ(g ? g->GetSize() : 0, c.groupSize + c.recruits);
        if (c.recruits == 0)
            continue;
        ASSERT_NE(g, nullptr);
        YDCreature* archer = NewestMinion(g);
        EXPECT_EQ(archer->GetController(), w.world.Player(c.owner));
        EXPECT_EQ(archer->GetHouse(), kHouseMindBit);
        EXPECT_EQ(GetMinionClassCode(archer), kClassArcher);
        EXPECT_EQ(archer->GetTrainingState(), 3);
        EXPECT_EQ(archer->GetStats().m_armor, RecruitStats(2, kHouseMindBit).m_armor + 1);
    }
}

// When the town passes to the neutral player, its novices are still cancelled and nothing replaces them.
TEST(VesMindCards, KumatruAcademyOnANeutralTownOnlyCancels) {
    SCardWorld w;
    CRecruitFactory* town = w.world.BuildStructure(0, {5, 5}, kStructureTown);
    ASSERT_NE(w.OnSquare(CardId("Kumatru Academy"), {5, 5}), nullptr);
    town->SetOwner(w.world.Neutral(), false);
    town->AddNovices(2, 0, false);
    EXPECT_EQ(town->GetNoviceCount(), 0);
    EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
}

// The dweller's group where it stands on the board (its monster is the only one that swims); null while it
// waits below.
CGroup* SurfacedDweller(CTestWorld& world) {
    for (SBoardCursor c(&world.Board(), world.Kernel().IsLocalRed()); c.Next();)
        if (CGroup* g = (*c)->GetGroup();
            g && g->GetFirstMinion() && g->GetFirstMinion()->FindSpell(HSwims::kId))
            return g;
    return nullptr;
}

void Phase(CTestWorld& world, int event) {
    for (int i = 0; i < 3; ++i)
        world.Player(i)->RaiseEvent(event);
}

// The dweller waits off the board; at a combat phase it surfaces on an empty water square or beside its
// player's town, where an enemy stands beside the square, and goes under again when all combat is over.
// With no enemy beside any such square it stays below.
TEST(VesMindCards, LochDwellerSurfacesOnlyForCombat) {
    SCardWorld w;
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(7, 2), kTerrainWater, w.world.Neutral(), 0, false));
    w.world.BuildStructure(0, {4, 8}, kStructureTown);
    TCountedRef<CSpell> card(CastSpell(w.Card(CardId("Loch Dweller"), 0), nullptr, 0));
    ASSERT_TRUE(card);
    EXPECT_EQ(SurfacedDweller(w.world), nullptr) << "made below the board";

    Phase(w.world, ON_PRE_COMBAT_PHASE);
    EXPECT_EQ(SurfacedDweller(w.world), nullptr) << "no enemy beside water or town";
    Phase(w.world, ON_ALL_COMBAT_OVER);

    struct SCase {
        const char* name;
        CPoint enemy, surfaces;
    } cases[] = {{"beside the water", {7, 3}, {7, 2}}, {"beside its town", {3, 7}, {4, 7}}};
    CGroup* first = nullptr;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGroup* enemy = w.world.PlaceGroup(1, c.enemy, {Monster(1, 5)});
        Phase(w.world, ON_PRE_COMBAT_PHASE);
        CGroup* dweller = SurfacedDweller(w.world);
        ASSERT_NE(dweller, nullptr);
        EXPECT_EQ(dweller->GetSquare(), w.world.Square(c.surfaces));
        EXPECT_EQ(dweller->GetController(), w.world.Red());
        ASSERT_EQ(dweller->GetSize(), 1);
        EXPECT_TRUE(dweller->GetFirstMinion()->QueryFlag(kWalkSwimming));
        EXPECT_NE(dweller->GetFirstMinion()->FindSpell(HWithdrawRound3::kId), nullptr)
            << "withdraws in round 3";
        EXPECT_TRUE(dweller->GetFirstMinion()->IsMonster());
        EXPECT_EQ(first ? first : (first = dweller), dweller) << "the same group every time";
        Phase(w.world, ON_ALL_COMBAT_OVER);
        EXPECT_EQ(SurfacedDweller(w.world), nullptr) << "below again after combat";
        EXPECT_EQ(dweller->GetSquare(), w.world.Game().DeadSquare());
        w.world.Square(c.enemy)->RemoveGroup(enemy);
        w.world.Game().DeadSquare()->AddGroup(enemy);
    }
    EXPECT_FALSE(card->IsDispelled());
}

// Among equally good squares the draw picks by board-view position: both clients surface the dweller on the
// same square, whichever colour is local.
TEST(VesMindCards, LochDwellerSurfacesOnTheSameSquareOnBothClients) {
    std::vector<CPoint> surfaced;
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed);
        SGameSpellsScope spells;
        CTestWorld world(localIsRed);
        const std::pair<CPoint, CPoint> waterAndEnemy[] = {
            {{7, 2}, {7, 3}}, {{3, 7}, {2, 7}}, {{8, 8}, {8, 9}}, {{4, 5}, {4, 4}}};
        for (const auto& [water, enemy] : waterAndEnemy) {
            ASSERT_TRUE(SetSquareTerrain(world.Square(water), kTerrainWater, world.Neutral(), 0, false));
            world.PlaceGroup(1, enemy, {Monster(1, 5)});
        }
        TCountedRef<CSpell> card(CastSpell(CreateSpellById(CardId("Loch Dweller"), world.Red()), nullptr, 0));
        ASSERT_TRUE(card);
        Phase(world, ON_PRE_COMBAT_PHASE);
        CGroup* dweller = SurfacedDweller(world);
        ASSERT_NE(dweller, nullptr);
        surfaced.push_back(dweller->GetSquare()->GetBoardViewPos());
    }
    EXPECT_EQ(surfaced[0], surfaced[1]);
}

} // namespace
