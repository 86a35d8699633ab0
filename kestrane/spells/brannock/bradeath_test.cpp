// The death cards of the set Brannock on the test world: one scenario each, then their edge cases.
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
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/services/battle.h"
#include "kestrane/services/combat_victims.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/recurse_cost.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/minions.h"
#include "orbhold/selements/walk.h"

namespace {

// Casts a card that has no minion or group to aim at, hence the null target. Player 0, the
// default, is the one the scenarios below read back as Red.
CSpell* DeathCastOnWorld(SCardWorld& w, int id, int player = 0) {
    return CastSpell(w.Card(id, player), nullptr, 0);
}

// Looks at the terrain override alone, so a count is meant to be compared with an earlier count
// from the same world. Cells of the 12 by 12 grid that hold no square are skipped.
int DesertSquares(SCardWorld& w) {
    int n = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (CSquare* s = w.world.Square(x, y))
                n += s->GetTerrainOverride() == kTerrainDesert ? 1 : 0;
    return n;
}

// A failed ASSERT leaves this helper but not its caller, so a scenario would run on without its
// Desert.
void MakeDesert(SCardWorld& w, CPoint cell) {
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(cell), kTerrainDesert, w.world.Neutral(), 0, false));
}

SMinionSpec DeathFoe(int hitPoints, int type = kMinionSwordsman) {
    return {type, CritterStats{1, 0, hitPoints, 0, 1, 1, 0}, 0, {}};
}

// Each entry holds a card name, a function that sets up the board and returns the cast card, and a
// function that checks the result on that same world.
TEST(BraDeathCards, EachCardOnTheTestWorld) {
    const SCardScenario scenarios[] = {
        {"Dehydration",
         [](SCardWorld& w, int id) {
             // The Desert has to lie there before the cast: the card checks the terrain under its
             // target and is refused elsewhere.
             MakeDesert(w, {5, 5});
             return w.OnMinion(id, w.world.PlaceRecruits(1, {5, 5}, 2)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             // Two recruits were placed and one was targeted, so the group outlives the death and
             // its size falls from 2 to 1.
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             EXPECT_EQ(g->GetSize(), 1) << "the recruit on Desert dropped";
         }},
        {"Famine", [](SCardWorld& w, int id) { return DeathCastOnWorld(w, id); },
         [](SCardWorld& w, CSpell* card) {
             // The baseline is taken after the cast, so the loop measures turn starts alone:
             // before + 1 after the first, before + 5 after the fifth.
             const int before = DesertSquares(w);
             for (int turn = 1; turn <= 5; ++turn) {
                 StartTurnOnWorld(w);
                 EXPECT_EQ(DesertSquares(w), before + turn) << turn;
             }
             EXPECT_TRUE(card->IsDispelled());
             EXPECT_TRUE(card->IsMirageProof());
             // A sixth turn start shows that the expired card paves no further square.
             StartTurnOnWorld(w);
             EXPECT_EQ(DesertSquares(w), before + 5);
         }},
        {"Garrote of Bes-Kandra",
         [](SCardWorld& w, int id) {
             // A base melee of 3 makes the bonus easy to read: 3 + 3 = 6 in the missile round,
             // plain 3 in the next.
             CGroup* own = w.world.PlaceGroup(0, {5, 5}, {Swordsman()});
             own->GetFirstMinion()->BaseStats().m_melee = 3;
             return w.OnMinion(id, own->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* m = card->GetCreature();
             ASSERT_NE(m, nullptr);
             // 32 is the bit the card sets for a melee strike in the missile round. It is asked
             // for by round number, present for round 1 and absent for round 2.
             EXPECT_NE(m->GetWeaponFlavor(1) & 32, 0) << "a melee strike in the missile round";
             EXPECT_EQ(m->GetWeaponFlavor(2) & 32, 0);
             // The two foes differ in what a hit of 6 does: the monster with 10 hit points
             // survives it, the archer with 2 does not. The archer is placed last, which is why
             // the newest minion is the expected victim.
             CGroup* foes =
                 w.world.PlaceGroup(1, {5, 6}, {DeathFoe(10, kMinionMonster), DeathFoe(2, kMinionArcher)});
             SCardWorld::BeginCombat(m->GetGroup(), foes);
             // The round event comes before the damage is read because the bonus belongs to round
             // 1. The same event with round 2 further down takes it away again.
             m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 1);
             EXPECT_EQ(m->GetMeleeDamage(), 6);
             for (YDCreature* f : SCardWorld::Minions(foes))
                 f->BeginCombatRound(2);
             EXPECT_TRUE(RaiseEnsureVictim(m));
             EXPECT_EQ(m->GetVictim(), NewestMinion(foes)) << "the archer the hit finishes";
             m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 2);
             EXPECT_EQ(m->GetMeleeDamage(), 3);
             SCardWorld::EndCombat(m->GetGroup(), foes);
         }},
        {"Harm Monster",
         [](SCardWorld& w, int id) {
             // Hit points of 5, 1 and 12 cover both cases: minions that lose some and one that
             // already stands at 1.
             return w.OnGroup(id,
                              w.world.PlaceGroup(2, {5, 5}, {Monster(1, 5), Monster(1, 1), Monster(1, 12)}));
         },
         [](SCardWorld& w, CSpell*) {
             // Wounds are what was lost on the way down to 1: 5 - 1 = 4, 1 - 1 = 0 and 12 - 1 =
             // 11. The middle 0 shows that a monster at 1 is left as it is.
             EXPECT_EQ(SCardWorld::Wounds(w.world.Square(5, 5)->GetGroup()), (std::vector<int>{4, 0, 11}));
         }},
        {"Keeper Code",
         [](SCardWorld& w, int id) {
             w.world.Kernel().SetTurn(1);
             w.world.BuildStructure(0, {2, 2}, kStructureKeep);
             return DeathCastOnWorld(w, id);
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* foes = w.world.PlaceRecruits(1, {7, 7}, 3);
             // Calls are cleared once everything is placed, so the count at the end covers the
             // deaths alone.
             w.world.Presenter().ClearCalls();
             // The kill cause names combat, yet these deaths count as outside battle, because no
             // battle is set on the kernel. The later Keeper Code test uses the same cause with a
             // battle set and gets no recruit.
             for (YDCreature* m : SCardWorld::Minions(foes))
                 m->Kick(nullptr, nullptr, kKillInCombat);
             CGroup* keep = w.world.Square(2, 2)->GetGroup();
             ASSERT_NE(keep, nullptr);
             EXPECT_EQ(keep->GetController(), w.world.Red());
             ASSERT_EQ(keep->GetSize(), 3);
             for (YDCreature* m : SCardWorld::Minions(keep)) {
                 EXPECT_EQ(m->GetHouse(), kHouseDeathBit);
                 EXPECT_EQ(GetMinionClassCode(m), kClassSwordsman);
             }
             // Three deaths bring three recruits, but the card is shown once.
             EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 1);
         }},
        {"Slave Labor", [](SCardWorld& w, int id) { return DeathCastOnWorld(w, id); },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* mine = w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
             YDCreature* theirs = w.world.PlaceRecruits(1, {7, 7}, 1)->GetFirstMinion();
             CSpellTarget* world = w.world.Kernel().GetWorldTarget();
             // Read after the cast, so that showing the card itself is not part of the difference
             // checked below.
             const int shown = w.world.Presenter().Count("ShowSpellCard");
             for (int turn = 1; turn <= 3; ++turn) {
                 SCOPED_TRACE(turn);
                 std::string reason;
                 // The reason comes back as the name of the card that refuses.
                 EXPECT_FALSE(CardLetsIn(w, mine, "Terrifying Mystery", 0, &reason));
                 EXPECT_EQ(reason, "Slave Labor");
                 // What counts is who casts, not who owns the target: the controller is held back
                 // on the opponent's recruit as well.
                 EXPECT_FALSE(CardLetsIn(w, theirs, "Terrifying Mystery", 0));
                 EXPECT_TRUE(CardLetsIn(w, mine, "Terrifying Mystery", 1)) << "the opponent's pass";
                 EXPECT_TRUE(CardLetsIn(w, world, "Waste Not", 0)) << "a world spell passes";
                 // The helper must not exist yet; it is cast when the card expires. The turn
                 // starts at the end of the loop body, so the checks of the third pass still run
                 // under the card and the third start ends it.
                 EXPECT_EQ(world->FindSpell(HelperId("Slave Labor")), nullptr);
                 StartTurnOnWorld(w);
             }
             EXPECT_TRUE(card->IsDispelled());
             EXPECT_TRUE(CardLetsIn(w, mine, "Terrifying Mystery", 0));
             // The helper has an id of its own, 4348, and is looked up by that, while its name id
             // is the card's, 1021.
             CSpell* labor = world->FindSpell(HelperId("Slave Labor"));
             ASSERT_NE(labor, nullptr);
             EXPECT_EQ(labor->GetController(), w.world.Red());
             EXPECT_FALSE(labor->IsForced()) << "a lasting effect of its own";
             EXPECT_EQ(labor->GetNameId(), CardId("Slave Labor")) << "shown as the card";
             EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), shown + 1) << "the helper's card only";
             // Walks the six mana kinds as single bits, 1 to 32. Both amounts start at 2 on each
             // pass, so Red reads 3 for a kind in the Death mask and 2 otherwise, and nothing
             // carries over between kinds.
             for (int kind = 1; kind <= 32; kind <<= 1) {
                 int red = 2;
                 int blue = 2;
                 labor->AlterMana(w.world.Red(), &red, kind);
                 labor->AlterMana(w.world.Blue(), &blue, kind);
                 EXPECT_EQ(red, (kind & HouseManaMask(kHouseDeath)) != 0 ? 3 : 2) << kind;
                 EXPECT_EQ(blue, 2) << kind;
             }
             // Comparing the pointer shows that the same helper is still standing, not one cast
             // anew.
             StartTurnOnWorld(w, 3);
             EXPECT_EQ(world->FindSpell(HelperId("Slave Labor")), labor) << "for good";
         }},
        {"Terrifying Mystery",
         [](SCardWorld& w, int id) {
             // EXPECT and not ASSERT, since ASSERT returns without a value and this function has
             // to return the card.
             EXPECT_TRUE(w.world.LoadCardSetData());
             YDCreature* archer = w.world.PlaceGroup(1, {5, 5}, {Archer()})->GetFirstMinion();
             archer->BaseStats().m_melee = 3;
             return PlayerCastOnMinion(w, id, archer);
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* m = card->GetCreature();
             ASSERT_NE(m, nullptr);
             EXPECT_EQ(m->GetMeleeDamage(), 2);
             // The missile damage is noted with the first card already on the archer, so the
             // second must bring it to bow - 1.
             const int bow = m->GetRangeDamage(m->GetWeaponFlavor(2));
             EXPECT_TRUE(card->IsMirageProof());
             // The copy is searched for by id over all slots, so the check does not depend on
             // where in the hand it lands.
             CSpell* copy = nullptr;
             for (int slot = 0; slot < CHand::kSize; ++slot)
                 if (CSpell* c = w.world.Kernel().GetHand().GetAt(slot); c && c->GetId() == card->GetId())
                     copy = c;
             ASSERT_NE(copy, nullptr) << "a copy in the caster's hand";
             auto* tokens = dynamic_cast<IHasTokens*>(copy);
             ASSERT_NE(tokens, nullptr);
             EXPECT_EQ(tokens->GetTokens(), 2);
             const CCardData* printed = GetCardManager().FindCardData(card->GetId());
             ASSERT_NE(printed, nullptr);
             // The copy carries 2 tokens and costs 1 more than printed: a printed total of 3 would
             // become 4.
             EXPECT_EQ(copy->GetCost().GetTotal(), printed->cost.GetTotal() + 1);
             // A second card is cast directly instead of being played by the player. The hand is
             // emptied first, so any card found there afterwards would come from this cast.
             TCountedRef<CSpell> plain(w.Card(card->GetId()));
             plain->SetGame(&w.world.Game());
             w.world.Kernel().GetHand().Clear();
             ASSERT_NE(CastSpellOnMinion(plain.Get(), m, nullptr, 0), nullptr);
             // The two cards add up: 3 - 1 - 1 = 1.
             EXPECT_EQ(m->GetMeleeDamage(), 1);
             EXPECT_EQ(m->GetRangeDamage(m->GetWeaponFlavor(2)), bow - 1);
             for (int slot = 0; slot < CHand::kSize; ++slot)
                 EXPECT_EQ(w.world.Kernel().GetHand().GetAt(slot), nullptr) << "a forced cast leaves no copy";
         }},
        {"Waste Not", [](SCardWorld& w, int id) { return DeathCastOnWorld(w, id); },
         [](SCardWorld& w, CSpell*) {
             w.world.PlaceRecruits(0, {5, 5}, 1);
             // Dehydration asks for Desert: off it the player's own card is refused.
             EXPECT_EQ(PlayerCastOnMinion(w, CardId("Dehydration"),
                                          w.world.Square(5, 5)->GetGroup()->GetFirstMinion()),
                       nullptr);
             // Asking for up to five cards and getting exactly one also shows that nothing else
             // was in the deck.
             EXPECT_EQ(PeekDeckCards(w.world.Kernel(), 5), (std::vector<int>{CardId("Dehydration")}));
             const std::vector<std::string>& said = w.world.Presenter().Texts();
             EXPECT_EQ(std::count(said.begin(), said.end(), "Dehydration has been inserted into your deck."),
                       1);
         }},
    };
    PlayCardScenarios(scenarios);
}

// Dehydration wants Desert under the recruit, and the Garrote a swordsman.
TEST(BraDeathCards, DehydrationAndTheGarroteRefuseTheWrongTarget) {
    SCardWorld w;
    CGroup* plains = w.world.PlaceRecruits(1, {4, 4}, 1);
    // A refused cast returns null and leaves the target alone, so the group keeps its one recruit.
    EXPECT_EQ(w.OnMinion(CardId("Dehydration"), plains->GetFirstMinion()), nullptr);
    EXPECT_EQ(plains->GetSize(), 1);
    CGroup* archers = w.world.PlaceGroup(0, {6, 6}, {Archer()});
    EXPECT_EQ(w.OnMinion(CardId("Garrote of Bes-Kandra"), archers->GetFirstMinion()), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(archers, CardId("Garrote of Bes-Kandra")), 0);
}

// A board where every square the gatherer would take is Desert already: Famine changes nothing, draws
// nothing, and still runs out after five turns.
TEST(BraDeathCards, FamineOnABoardWithoutCandidatesStillRunsOut) {
    SCardWorld w;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (CSquare* s = w.world.Square(x, y); s && s->GetTerrainOverride() != kTerrainDesert)
                SetSquareTerrain(s, kTerrainDesert, w.world.Neutral(), 0, false);
    const int deserts = DesertSquares(w);
    // The counted reference keeps the card alive past its expiry, so that it can still be asked
    // whether it was dispelled.
    TCountedRef<CSpell> famine(DeathCastOnWorld(w, CardId("Famine")));
    ASSERT_TRUE(famine);
    // Rolls are counted from after the cast. With no candidate square there is nothing to choose
    // between, so five turns must leave the count unchanged.
    const int draws = w.world.Game().Random().GetRollCount();
    StartTurnOnWorld(w, 5);
    EXPECT_TRUE(famine->IsDispelled());
    EXPECT_EQ(DesertSquares(w), deserts);
    EXPECT_EQ(w.world.Game().Random().GetRollCount(), draws);
}

// Keeper Code: a second is refused while one stands; a dying monster, a recruit of its own controller or
// one dying in battle gives nothing; no keep, or another player's group in it, gives nothing either.
TEST(BraDeathCards, KeeperCodeRecruitsOnlyForRecruitsOfOthersDyingOutsideBattle) {
    {
        SCardWorld w;
        w.world.BuildStructure(0, {2, 2}, kStructureKeep);
        TCountedRef<CSpell> code(DeathCastOnWorld(w, CardId("Keeper Code")));
        ASSERT_TRUE(code);
        // One standing Keeper Code refuses a second from either player, not just from its own
        // controller.
        for (int player : {0, 1}) {
            TCountedRef<CSpell> again(w.Card(CardId("Keeper Code"), player));
            again->SetGame(&w.world.Game());
            EXPECT_EQ(again->CheckRequirement(), kWalkRefuse) << player;
        }
        // Each of the three deaths fails one condition: the first is a monster, the second belongs
        // to the controller, the third falls while a battle is set.
        CGroup* monsters = w.world.PlaceGroup(2, {7, 7}, {Monster(1, 3)});
        CGroup* own = w.world.PlaceRecruits(0, {8, 8}, 1);
        CGroup* fighting = w.world.PlaceRecruits(1, {3, 8}, 1);
        monsters->GetFirstMinion()->Kick(nullptr, nullptr, kKillInCombat);
        own->GetFirstMinion()->Kick(nullptr, nullptr, kKillInCombat);
        CBattle battle(nullptr, fighting, own);
        w.world.Kernel().SetBattle(&battle);
        fighting->GetFirstMinion()->Kick(nullptr, nullptr, kKillInCombat);
        // The kernel holds a pointer to a local battle, so it is reset before that object goes out
        // of scope.
        w.world.Kernel().SetBattle(nullptr);
        // The keep began empty, so a single wrong recruit from any of the three deaths would show
        // up as a group here.
        EXPECT_EQ(w.world.Square(2, 2)->GetGroup(), nullptr);
    }
    // The first pass has no keep at all; the second has one with a recruit of player 1 standing in
    // it.
    for (const bool enemyInKeep : {false, true}) {
        SCOPED_TRACE(enemyInKeep);
        SCardWorld w;
        if (enemyInKeep) {
            w.world.BuildStructure(0, {2, 2}, kStructureKeep);
            w.world.PlaceRecruits(1, {2, 2}, 1);
        }
        ASSERT_NE(DeathCastOnWorld(w, CardId("Keeper Code")), nullptr);
        w.world.Presenter().ClearCalls();
        // This death meets the card's conditions, being a recruit of another player outside
        // battle, so only the keep can be the cause of getting nothing.
        w.world.PlaceRecruits(2, {7, 7}, 1)->GetFirstMinion()->Kick(nullptr, nullptr, kKillInCombat);
        EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 0);
        if (enemyInKeep) {
            EXPECT_EQ(w.world.Square(2, 2)->GetGroup()->GetSize(), 1);
        }
    }
}

// The opponent's refused card changes no deck on this client and says nothing, yet both clients draw one
// deck position and stay in step; a card's forced cast is passed over.
TEST(BraDeathCards, WasteNotInsertsOnlyOnTheOwnersClient) {
    std::vector<int> nextDraws;
    // The same plays run once as Red's client and once as Blue's, with Waste Not under Red both
    // times.
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed);
        // Declared before the world and therefore destroyed after it, so the spell registrations
        // outlast the cards that the world holds.
        SGameSpellsScope spells;
        CTestWorld world(localIsRed);
        TCountedRef<CSpell> waste(CastSpell(CreateSpellById(CardId("Waste Not"), world.Red()), nullptr, 0));
        ASSERT_TRUE(waste);
        CGroup* g = world.PlaceRecruits(1, {5, 5}, 1);
        const int before = world.Game().Random().GetRollCount();
        // Blue's card is aimed at a recruit off Desert, is refused, and so counts as squandered.
        CSpell* blues = CreateSpellById(CardId("Dehydration"), world.Blue());
        blues->SetGame(&world.Game());
        EXPECT_EQ(ExecuteOnMinion(blues, g->GetFirstMinion(), 0), nullptr);
        CSpell* forced = CreateSpellById(CardId("Dehydration"), world.Red());
        EXPECT_EQ(CastSpellOnMinion(forced, g->GetFirstMinion(), nullptr, 0), nullptr);
        // The single roll is the deck position for Blue's card. It is drawn on both clients, even
        // where the deck stays untouched, and the forced cast adds none.
        EXPECT_EQ(world.Game().Random().GetRollCount() - before, 1);
        EXPECT_EQ(PeekDeckCards(world.Kernel(), 5),
                  localIsRed ? std::vector<int>{} : std::vector<int>{CardId("Dehydration")});
        const std::vector<std::string>& said = world.Presenter().Texts();
        EXPECT_EQ(std::count(said.begin(), said.end(), "Dehydration has been inserted into your deck."),
                  localIsRed ? 0 : 1);
        // One more draw from a range of 2 to the power of 30 exposes a difference in generator
        // state, since equal values by chance are very unlikely.
        nextDraws.push_back(RandomIndex(world.Game(), 1 << 30));
    }
    EXPECT_EQ(nextDraws[0], nextDraws[1]);
}

} // namespace
