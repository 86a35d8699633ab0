// The mind cards of the third set on the test world: one scenario each, with the edges that can go wrong.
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
#include "kestrane/entities/set_mana.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/town.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/child_sequence_mana.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/spells/cordane/every_card_set_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/turn_phase.h"
#include "mirovane/mvdata/game_constants.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "pombrel/ptdata/config_switches.h"

namespace {

constexpr int kWeaponMasterCardId = 581;
constexpr int kNationAbilityId = 4135;

int MindCardsInHand(CMageDlg& kernel) {
    int cards = 0;
    for (int slot = 0; slot < CHand::kSize; ++slot)
        cards += kernel.GetHand().GetAt(slot) != nullptr ? 1 : 0;
    return cards;
}

void FillMindHand(CTestWorld& world, int cards) {
    CMageDlg& kernel = world.Kernel();
    const int ids[] = {12, 11, 80};
    for (int i = 0; i < cards; ++i)
        ASSERT_NE(kernel.AddCardToHand(kernel.GetLocalPlayer(), ids[i % 3], 0), nullptr);
}

bool SaidOnce(const CTestWorld& world, const std::string& text) {
    const std::vector<std::string>& said = const_cast<CTestWorld&>(world).Presenter().Texts();
    return std::count(said.begin(), said.end(), text) == 1;
}

// One scenario per card, in the order of the data rows.
TEST(CorMindCards, EachCardTakesEffect) {
    std::vector<int> incomeBefore; // Xin Shian Alcoves: both players' incomes by kind before the cast
    const SCardScenario scenarios[] = {
        // A random monster card of the creature list comes through on plain ground, shown, for the caster.
        {"Itrokos Gate",
         [](SCardWorld& w, int id) {
             PlayEveryCardSet(w);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* group = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(group, nullptr);
             EXPECT_EQ(group->GetController(), w.world.Red());
             EXPECT_TRUE(MinionIsKind(group->GetFirstMinion(), kAllHousesMask, kClassMonster));
             EXPECT_GE(w.world.Presenter().Count("ShowSpellCard"), 1);
         }},
        // A trained Mind swordsman of twelve hit points with its helper, the weapon master and the computer's
        // command; drawn as its card's monster; it keeps out of structures and alone. Never on a full group.
        {"Rakshasa",
         [](SCardWorld& w, int id) {
             // The world's registry scope takes the stand-in away with the world.
             RegisterSpellCreator(kWeaponMasterCardId, [](CPlayer* owner) -> CSpell* {
                 return new CTestMinionSpell(owner, kWeaponMasterCardId, nullptr);
             });
             CGroup* full = w.world.PlaceRecruits(0, {2, 2}, 8);
             EXPECT_EQ(w.OnSquare(id, {2, 2}), nullptr) << "a full group";
             EXPECT_EQ(full->GetSize(), 8);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* group = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(group, nullptr);
             ASSERT_EQ(group->GetSize(), 1);
             YDCreature* rakshasa = group->GetFirstMinion();
             EXPECT_EQ(rakshasa->GetController(), w.world.Red());
             EXPECT_EQ(rakshasa->GetHouse(), kHouseMindBit);
             EXPECT_EQ(GetMinionClassCode(rakshasa), kClassSwordsman);
             EXPECT_EQ(rakshasa->GetTrainingState(), 3);
             EXPECT_EQ(rakshasa->GetMaxHitPoints(), 12);
             EXPECT_EQ(rakshasa->FindSpell(kNationAbilityId), nullptr);
             const int helper = HelperId("Rakshasa");
             ASSERT_NE(rakshasa->FindSpell(helper), nullptr);
             EXPECT_EQ(rakshasa->FindSpell(helper)->GetNameId(), CardId("Rakshasa"));
             ASSERT_NE(rakshasa->FindSpell(kWeaponMasterCardId), nullptr);
             EXPECT_FALSE(rakshasa->FindSpell(kWeaponMasterCardId)->HasCard());
             EXPECT_EQ(SCardWorld::Carriers(group, HInstallBot::kId), 1);

             EXPECT_EQ(RecruitTileFrom(rakshasa, "nations\\mind\\"), "nations\\rakshasa\\");
             std::string picture = "nations\\mind";
             rakshasa->RaiseEventWithText(ALTER_GROUP_BMP_STRING, &picture);
             EXPECT_EQ(picture, "monsters\\558\\558") << "its card's picture, not the helper's";

             w.world.BuildStructure(1, {5, 6});
             EXPECT_EQ(group->RaiseEventWithGroupSquare(ON_PLAN_MOVE, group, w.world.Square(5, 6)),
                       kWalkRefuse);
             EXPECT_EQ(rakshasa->RaiseEvent(ON_PLAN_RECRUIT_JOIN_GROUP), kWalkRefuse);
             for (const char* card : {"Flying Carpet", "Power"}) {
                 SCOPED_TRACE(card);
                 CStringList reasons;
                 TCountedRef<CSpell> spell(w.Card(CardId(card), 1));
                 const bool onGroups = (spell->GetTargetType() & kTargetGroup) != 0;
                 EXPECT_EQ(onGroups, card == std::string("Flying Carpet"));
                 EXPECT_EQ(rakshasa->FindSpell(helper)->OnAllowEnchant(spell.Get(), &reasons),
                           onGroups ? kWalkRefuse : kWalkNeutral);
             }
         }},
        // Red's Clarity town, red's cast: the town makes the first kind of red's house until the djinn go.
        {"Djinni Debate",
         [](SCardWorld& w, int id) {
             w.world.Square(5, 5)->CreateTown(0)->SetManaKind(kManaClarity);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> debate(card);
             CRecruitFactory* town = w.world.Square(5, 5)->GetStructure();
             ASSERT_NE(town, nullptr);
             const int houseKind = OwnersManaKind(w.world.Red());
             ASSERT_NE(houseKind, kManaClarity);
             EXPECT_EQ(town->GetManaKind(), houseKind);
             debate->Dispel();
             EXPECT_EQ(town->GetManaKind(), kManaClarity);
         }},
        // Both players count one more of every mana kind at each structure count.
        {"Xin Shian Alcoves",
         [&incomeBefore](SCardWorld& w, int id) {
             w.world.BuildStructure(0, {2, 2}, kStructureTown, 1);
             w.world.BuildStructure(1, {8, 8}, kStructureTown, 1);
             for (CPlayer* player : {w.world.Red(), w.world.Blue()})
                 for (int kind = 1; kind <= 32; kind <<= 1)
                     incomeBefore.push_back(player->GetManaIncome(kind));
             return CastSpell(w.Card(id, 0), nullptr, 0);
         },
         [&incomeBefore](SCardWorld& w, CSpell*) {
             ASSERT_EQ(incomeBefore.size(), 12u);
             size_t i = 0;
             for (CPlayer* player : {w.world.Red(), w.world.Blue()})
                 for (int kind = 1; kind <= 32; kind <<= 1)
                     EXPECT_EQ(player->GetManaIncome(kind), incomeBefore[i++] + 1) << kind;
         }},
        // Blue's ploy empties red's hand on red's client.
        {"Tan'u'zhadhi Ploy",
         [](SCardWorld& w, int id) {
             FillMindHand(w.world, 3);
             EXPECT_EQ(MindCardsInHand(w.world.Kernel()), 3);
             return CastSpell(w.Card(id, 1), nullptr, 0);
         },
         [](SCardWorld& w, CSpell*) { EXPECT_EQ(MindCardsInHand(w.world.Kernel()), 0); }},
        // Blue's next card goes on top of red's deck, and both clients say so; Memorize is then gone.
        {"Memorize", [](SCardWorld& w, int id) { return CastSpell(w.Card(id, 0), nullptr, 0); },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> memorize(card);
             CGroup* blue = w.world.PlaceRecruits(1, {7, 7}, 2);
             ASSERT_NE(PlayerCastOnMinion(w, CardId("Power"), blue->GetFirstMinion(), 1), nullptr);
             EXPECT_TRUE(SaidOnce(w.world, "Power has been added to the top of Red's deck."));
             EXPECT_EQ(PeekDeckCards(w.world.Kernel(), 5), std::vector<int>{CardId("Power")});
             EXPECT_TRUE(memorize->IsDispelled());
         }},
        // Its minion and the group mate carry the guard: a War recruit's blow on the minion and a Body
        // recruit's shot on the mate do nothing.
        {"Sar'uli Overseer",
         [](SCardWorld& w, int id) {
             CGroup* own = w.world.PlaceGroup(0, {5, 5}, {Swordsman(kHouseMindBit), Archer(kHouseMindBit)});
             return w.OnMinion(id, own->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             const std::vector<YDCreature*> ours = SCardWorld::Minions(w.world.Square(5, 5)->GetGroup());
             ASSERT_EQ(ours.size(), 2u);
             EXPECT_EQ(SCardWorld::Carriers(ours[0]->GetGroup(), HelperId("Sar'uli Overseer")), 2);
             YDCreature* war = w.world.PlaceGroup(1, {5, 6}, {Swordsman(kHouseWarBit)})->GetFirstMinion();
             YDCreature* body = w.world.PlaceGroup(1, {6, 6}, {Archer(kHouseBodyBit)})->GetFirstMinion();
             int blow = 3;
             ours[0]->RaiseEventWithDamage(ALTER_DAMAGE_TAKEN, ours[0], war, &blow, kWeaponHand);
             EXPECT_EQ(blow, 0);
             int shot = 3;
             ours[1]->RaiseEventWithDamage(ALTER_DAMAGE_TAKEN, ours[1], body, &shot, kWeaponMissile);
             EXPECT_EQ(shot, 0);
         }},
    };
    PlayCardScenarios(scenarios);
}

// The opponent's next card goes on top of the caster's deck on the caster's client only; both clients say
// so. The caster's own cards and a card's forced casts are passed over; Memorize is then gone.
TEST(CorMindCards, MemorizeCopiesTheOpponentsNextCardOntoTheCastersDeck) {
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed);
        SGameSpellsScope spells;
        CTestWorld world(localIsRed);
        TCountedRef<CSpell> memorize(CastSpell(CreateSpellById(CardId("Memorize"), world.Red()), nullptr, 0));
        ASSERT_TRUE(memorize);
        ASSERT_TRUE(memorize->IsInPlay());

        CGroup* own = world.PlaceRecruits(0, {3, 3}, 2);
        CSpell* focus = CreateSpellById(CardId("Unerring Focus"), world.Red());
        focus->SetGame(&world.Game());
        ASSERT_NE(ExecuteOnMinion(focus, own->GetFirstMinion(), 0), nullptr) << "red's own card";
        CGroup* blue = world.PlaceRecruits(1, {7, 7}, 2);
        ASSERT_NE(CastSpellOnMinion(CreateSpellById(CardId("Unerring Focus"), world.Blue()),
                                    blue->GetFirstMinion(), nullptr, 0),
                  nullptr)
            << "a forced cast";
        EXPECT_FALSE(memorize->IsDispelled());
        EXPECT_TRUE(PeekDeckCards(world.Kernel(), 5).empty());

        ASSERT_TRUE(SetSquareTerrain(world.Square(8, 3), kTerrainMountain, world.Neutral(), 0, false));
        CSpell* giant = CreateSpellById(CardId("Giant"), world.Blue());
        ASSERT_NE(giant, nullptr);
        giant->SetGame(&world.Game());
        ASSERT_NE(ExecuteOnSquare(giant, world.Square(8, 2), 0), nullptr);
        EXPECT_TRUE(SaidOnce(world, "Giant has been added to the top of Red's deck."));
        EXPECT_EQ(PeekDeckCards(world.Kernel(), 5),
                  localIsRed ? std::vector<int>{CardId("Giant")} : std::vector<int>{});
        EXPECT_TRUE(memorize->IsDispelled());
    }
}

// Memorize stands once on the world: a second is refused while one is there, whoever cast it; the one in
// play refuses a second of its own player's with its name, not the opponent's.
TEST(CorMindCards, MemorizeStandsOncePerPlayer) {
    SCardWorld w;
    const int memorize = CardId("Memorize");
    TCountedRef<CSpell> first(CastSpell(w.Card(memorize, 0), nullptr, 0));
    ASSERT_TRUE(first);
    for (int player : {0, 1}) {
        SCOPED_TRACE(player);
        TCountedRef<CSpell> again(w.Card(memorize, player));
        again->SetGame(&w.world.Game());
        EXPECT_EQ(again->CheckRequirement(), kWalkRefuse);
        CStringList reasons;
        EXPECT_EQ(first->OnAllowEnchant(again.Get(), &reasons),
                  player == 0 ? kWalkStrongRefuse : kWalkNeutral);
        EXPECT_EQ(reasons, player == 0 ? CStringList{"Memorize"} : CStringList{});
    }
    EXPECT_NE(first->CheckRequirement(), kWalkRefuse) << "its own presence does not refuse it";
}

// While its minion fights, recruits' melee blows do nothing to it and Body recruits' blows do nothing to
// its group; spell damage always counts, and so do blows of monsters and damage without a striker. The
// combat's end ends it all.
TEST(CorMindCards, SaruliOverseerGuardsItsGroupForOneCombat) {
    SCardWorld w;
    CGroup* own = w.world.PlaceGroup(0, {5, 5}, {Swordsman(kHouseMindBit), Archer(kHouseMindBit)});
    const std::vector<YDCreature*> ours = SCardWorld::Minions(own);
    CGroup* foes = w.world.PlaceGroup(
        1, {5, 6}, {Swordsman(kHouseBodyBit), Archer(kHouseWarBit), Monster(2, 10, kHouseBody)});
    const std::vector<YDCreature*> theirs = SCardWorld::Minions(foes);
    CSpell* overseer = w.OnMinion(CardId("Sar'uli Overseer"), ours[0]);
    ASSERT_NE(overseer, nullptr);
    TCountedRef<CSpell> keep(overseer);
    EXPECT_EQ(SCardWorld::Carriers(own, HelperId("Sar'uli Overseer")), 2);

    constexpr int kNoStriker = -1;
    struct SCase {
        const char* what;
        int victim;
        int attacker; // 0 Body swordsman, 1 War archer, 2 Body monster
        int flags;
        int damage;
    };
    const SCase cases[] = {
        {"melee of a War recruit on the Overseer's minion", 0, 1, 1, 0},
        {"a shot of a War recruit on the Overseer's minion", 0, 1, 2, 3},
        {"spell damage on the Overseer's minion", 0, 0, 1 | 4, 3},
        {"a Body recruit's shot on a group mate", 1, 0, 2, 0},
        {"a War recruit's blow on a group mate", 1, 1, 1, 3},
        {"spell damage on a group mate", 1, 0, 4, 3},
        {"a Body recruit's shot on the Overseer's minion", 0, 0, 2, 0}, // it carries the group's guard too
        {"a Body recruit's damage without a weapon on a group mate", 1, 0, 0, 0},
        {"a Body recruit's spell damage on a group mate", 1, 0, 12, 3},
        {"melee of a monster on the Overseer's minion", 0, 2, 1, 3},
        {"a Body monster's blow on a group mate", 1, 2, 1, 3},
        {"melee without a striker on the Overseer's minion", 0, kNoStriker, 1, 3},
        {"a blow without a striker on a group mate", 1, kNoStriker, 1, 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        YDCreature* attacker = c.attacker == kNoStriker ? nullptr : theirs[static_cast<size_t>(c.attacker)];
        int damage = 3;
        ours[c.victim]->RaiseEventWithDamage(ALTER_DAMAGE_TAKEN, ours[c.victim], attacker, &damage, c.flags);
        EXPECT_EQ(damage, c.damage);
    }
    SCardWorld::BeginCombat(own, foes);
    SCardWorld::EndCombat(own, foes);
    EXPECT_TRUE(overseer->IsDispelled());
    EXPECT_EQ(SCardWorld::Carriers(own, HelperId("Sar'uli Overseer")), 0);
}

// The guard holds through the combat's start and goes with its end, card shown; the group's guard goes too
// when the Overseer's minion dies or leaves the game, or the Overseer is dispelled before any combat.
TEST(CorMindCards, SaruliOverseerEndsWithItsCombatOrItsMinion) {
    enum EEnd { kCombatEnds, kMinionDies, kMinionLeaves, kDispelled };
    struct SCase {
        const char* what;
        EEnd end;
    };
    const SCase cases[] = {
        {"the combat ends", kCombatEnds},
        {"its minion dies", kMinionDies},
        {"its minion leaves the game", kMinionLeaves},
        {"it is dispelled", kDispelled},
    };
    const int guard = HelperId("Sar'uli Overseer");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        CGroup* own = w.world.PlaceGroup(0, {5, 5}, {Swordsman(kHouseMindBit), Archer(kHouseMindBit)});
        const std::vector<YDCreature*> ours = SCardWorld::Minions(own);
        CGroup* foes = w.world.PlaceGroup(1, {5, 6}, {Swordsman(kHouseBodyBit)});
        YDCreature* foe = foes->GetFirstMinion();
        TCountedRef<CSpell> overseer(w.OnMinion(CardId("Sar'uli Overseer"), ours[0]));
        ASSERT_TRUE(overseer);
        ASSERT_EQ(SCardWorld::Carriers(own, guard), 2);
        const int shown = w.world.Presenter().Count("ShowSpellCard");
        switch (c.end) {
        case kCombatEnds: {
            SCardWorld::BeginCombat(own, foes);
            EXPECT_TRUE(overseer->IsInPlay()) << "the combat's start";
            EXPECT_EQ(SCardWorld::Carriers(own, guard), 2);
            int blow = 3;
            ours[1]->RaiseEventWithDamage(ALTER_DAMAGE_TAKEN, ours[1], foe, &blow, kWeaponHand);
            EXPECT_EQ(blow, 0);
            SCardWorld::EndCombat(own, foes);
            EXPECT_TRUE(overseer->IsDispelled());
            EXPECT_GT(w.world.Presenter().Count("ShowSpellCard"), shown) << "its card, as it expires";
            break;
        }
        case kMinionDies:
            ours[0]->Kick(foe, nullptr, kKillInCombat);
            break;
        case kMinionLeaves:
            ours[0]->Kick(nullptr, nullptr, kKillRemove);
            break;
        case kDispelled:
            overseer->Dispel();
            break;
        }
        EXPECT_EQ(ours[1]->FindSpell(guard), nullptr);
        int blow = 3;
        ours[1]->RaiseEventWithDamage(ALTER_DAMAGE_TAKEN, ours[1], foe, &blow, kWeaponHand);
        EXPECT_EQ(blow, 3) << "the mate is no longer guarded";
    }
}

// The opponent's hand is emptied, on the opponent's client alone.
TEST(CorMindCards, TanuzhadhiPloyEmptiesTheOpponentsHand) {
    for (const int caster : {0, 1}) {
        SCOPED_TRACE(caster);
        SCardWorld w;
        FillMindHand(w.world, 3);
        TCountedRef<CSpell> ploy(CastSpell(w.Card(CardId("Tan'u'zhadhi Ploy"), caster), nullptr, 0));
        ASSERT_TRUE(ploy);
        EXPECT_EQ(MindCardsInHand(w.world.Kernel()), caster == 1 ? 0 : 3);
    }
}

// Only on plain ground. A random monster card of the creature list comes through, shown with its sound;
// both clients summon the same one.
TEST(CorMindCards, ItrokosGateSummonsOneRandomMonster) {
    std::vector<std::string> summoned;
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed);
        SGameSpellsScope spells;
        CTestWorld world(localIsRed);
        SLocalManager_ options;
        options.SetOptions(kAllCardSetsMask);
        world.Game().SetOptions(&options);
        ASSERT_TRUE(SetSquareTerrain(world.Square(3, 3), kTerrainForest, world.Neutral(), 0, false));
        EXPECT_EQ(CastSpellOnSquare(CreateSpellById(CardId("Itrokos Gate"), world.Red()), world.Square(3, 3),
                                    nullptr, 0),
                  nullptr);
        const int shown = world.Presenter().Count("ShowSpellCard");
        ASSERT_NE(CastSpellOnSquare(CreateSpellById(CardId("Itrokos Gate"), world.Red()), world.Square(5, 5),
                                    nullptr, 0),
                  nullptr);
        CGroup* group = world.Square(5, 5)->GetGroup();
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(MinionIsKind(group->GetFirstMinion(), kAllHousesMask, kClassMonster));
        EXPECT_GT(world.Presenter().Count("ShowSpellCard"), shown);
        summoned.push_back(group->GetFirstMinion()->GetName());
        world.Game().SetOptions(nullptr);
    }
    EXPECT_EQ(summoned[0], summoned[1]);
}

// A town of red's with the Clarity it makes, on a client whose local player is red or blue.
struct SDebateWorld {
    explicit SDebateWorld(bool localIsRed = true) : world(localIsRed) {
        town = world.Square(5, 5)->CreateTown(0);
        town->SetManaKind(kManaClarity);
        world.Kernel().SetTurn(1); // the game is under way from here
        for (CPlayer* p : {world.Red(), world.Blue()})
            for (int kind : {kManaClarity, kManaMystery, kManaWill})
                p->AddMana(kind, 2);
        world.Presenter().ScriptManaKinds({kManaMystery});
        world.Presenter().ClearCalls();
    }
    CSpell* Cast(int player) {
        return CastSpellOnSquare(CreateSpellById(CardId("Djinni Debate"), world.Player(player)),
                                 world.Square(5, 5), nullptr, 0);
    }
    int Pool(int player, int kind) { return world.Player(player)->GetManaPool().GetRawCost(kind); }
    int Asked() { return world.Presenter().Count("AskManaKind"); }
    // Whether this client recorded a choice of the kind (its own player's gain).
    bool Recorded(int kind) {
        const std::vector<std::string>& calls = world.Kernel().StandInCalls();
        return std::find(calls.begin(), calls.end(), "ChooseMana " + std::to_string(kind)) != calls.end();
    }

    SGameSpellsScope spells;
    CTestWorld world;
    CRecruitFactory* town = nullptr;
};

// On either client alike, nobody asked at once: cast by the owner, the town makes the first kind of the
// owner's house until the owner's choice comes with its orders, and the owner gives back one of the old kind
// and gains one of the new; cast by the opponent, it makes nothing meanwhile. When the djinn go the old kind
// comes back the same way. The owner's own client records each kind it gains; both count the same pool.
TEST(CorMindCards, DjinniDebateRechoosesTheTownsManaAlikeOnBothClients) {
    for (const bool localIsRed : {true, false})
        for (const int caster : {0, 1}) {
            SCOPED_TRACE(std::string(localIsRed ? "red's client" : "blue's client") + ", cast by " +
                         std::to_string(caster));
            SDebateWorld w(localIsRed);
            // The town red was given when the board was made is chosen for already.
            w.world.Kernel().SettleManaChoice(w.world.Square(5, 5));
            const int houseKind = OwnersManaKind(w.world.Red());
            ASSERT_NE(houseKind, kManaClarity);
            const int newKind = caster == 0 ? houseKind : 0;
            const int before = newKind ? w.Pool(0, newKind) : 0;
            TCountedRef<CSpell> debate(w.Cast(caster));
            ASSERT_TRUE(debate);
            EXPECT_EQ(w.town->GetManaKind(), newKind);
            EXPECT_EQ(w.Pool(0, kManaClarity), 1);
            if (newKind != 0) {
                EXPECT_EQ(w.Recorded(newKind), localIsRed);
                EXPECT_EQ(w.Pool(0, newKind), before + 1);
            }
            EXPECT_EQ(w.world.Kernel().IsManaChoiceOwed(w.world.Square(5, 5), w.world.Red()), caster == 0)
                << "the owner who cast it is to choose";
            debate->Dispel();
            EXPECT_EQ(w.town->GetManaKind(), kManaClarity);
            EXPECT_FALSE(w.world.Kernel().IsManaChoiceOwed(w.world.Square(5, 5), w.world.Red()))
                << "the kind given back settles the choice";
            EXPECT_EQ(w.Recorded(kManaClarity), localIsRed);
            EXPECT_EQ(w.Pool(0, kManaClarity), 2);
            if (newKind != 0) {
                EXPECT_EQ(w.Pool(0, newKind), before);
            }
            EXPECT_EQ(w.Asked(), 0);
        }
}

// A mana choice replayed for the square goes to the djinn, which give the town that kind; the kind it
// replaced comes back when they go.
TEST(CorMindCards, DjinniDebateTakesAManaChoiceForItsSquare) {
    SDebateWorld w;
    TCountedRef<CSpell> debate(w.Cast(1));
    ASSERT_TRUE(debate);
    ASSERT_EQ(w.town->GetManaKind(), 0);
    ASSERT_TRUE(SetManaThroughInterface(w.world.Square(5, 5), kManaWill, w.world.Red()));
    EXPECT_EQ(w.town->GetManaKind(), kManaWill);
    EXPECT_TRUE(w.Recorded(kManaWill));
    debate->Dispel();
    EXPECT_EQ(w.town->GetManaKind(), 0) << "the kind the replayed choice replaced";
}

// Two recruits trained there in one turn end it at the movement phase, one does not, nor one trained and
// taken back; losing the town ends it too.
TEST(CorMindCards, DjinniDebateEndsWithTrainingOrCapture) {
    struct SCase {
        const char* what;
        int created;
        int uncreated;
        bool executing; // orders can no longer change: the kernel's flag, whatever the button shows
        bool ends;
    };
    const SCase cases[] = {
        {"one recruit", 1, 0, false, false},
        {"two recruits", 2, 0, false, true},
        {"two recruits, one taken back", 2, 1, false, false},
        {"two recruits made while the turn is carried out", 2, 0, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SDebateWorld w;
        TCountedRef<CSpell> debate(w.Cast(0));
        ASSERT_TRUE(debate);
        CSquare* square = w.world.Square(5, 5);
        CGroup* trainees = w.world.PlaceRecruits(0, {5, 5}, 2);
        const std::vector<YDCreature*> recruits = SCardWorld::Minions(trainees);
        if (c.executing) {
            w.world.Kernel().SetOrdering(false);
            w.world.Kernel().SetStateFlags(w.world.Kernel().GetStateFlags() | kKernelExecuting);
        }
        ASSERT_EQ(w.world.Kernel().CanChangeOrders(), !c.executing);
        for (int i = 0; i < c.created; ++i)
            square->RaiseEventWithMinion(ON_CREATE_RECRUIT, recruits[static_cast<size_t>(i)]);
        for (int i = 0; i < c.uncreated; ++i)
            square->RaiseEventWithMinion(ON_UNCREATE_RECRUIT, recruits[static_cast<size_t>(i)]);
        EXPECT_FALSE(debate->IsDispelled());
        square->RaiseEvent(ON_PRE_MOVE_PHASE);
        EXPECT_EQ(debate->IsDispelled(), c.ends);
    }
    SDebateWorld w;
    TCountedRef<CSpell> debate(w.Cast(0));
    ASSERT_TRUE(debate);
    w.town->SetOwner(w.world.Blue(), false);
    EXPECT_TRUE(debate->IsDispelled());
}

} // namespace
