// The justice cards of the card set Cordane on the test world: one scenario per card, then the two relation
// cards' requirements, movement, merges and endings, the hounds' owner and combat, and the refusals of
// Nemesis and Obeisance.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/relations.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/world/squarearray.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/internal_error_counter.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"
#include "pombrel/ptlog/log_testing.h"

namespace corjustice_test {

// The two sides of each relation and the helpers the cards put in play; only their mothers make them.
constexpr int kGuardianSide = 4207;
constexpr int kWardSide = 4208;
constexpr int kHoundSide = 4209;
constexpr int kQuarrySide = 4210;
constexpr int kHoundsFoe = 4211;
constexpr int kObeisanceChild = 4205;
constexpr int kSuspendBot = 4260;
constexpr int kWithdraw = 4267;
constexpr int kFlightCard = 371;

IPactRelation* Relation(YDCreature* minion, int id) {
    return minion ? dynamic_cast<IPactRelation*>(minion->FindSpell(id)) : nullptr;
}
// The partner group the relation of the id names on the group's first minion.
CGroup* PartnerOf(CGroup* group, int id) {
    IPactRelation* relation = Relation(group ? group->GetFirstMinion() : nullptr, id);
    return relation ? relation->GetPartner() : nullptr;
}
int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}
bool AutoMoves(CGroup* group) {
    bool bot = true;
    YDCreature* first = group->GetFirstMinion();
    first->RaiseEventWithBot(ALTER_BOT, first, &bot);
    return bot;
}
// The verdict of a player's cast of the card on the minion, without casting it.
SCastVerdict TryOnMinion(SCardWorld& w, int id, YDCreature* m, int player = 0) {
    TCountedRef<CSpell> card(w.Card(id, player));
    card->SetGame(&w.world.Game());
    SCastVerdict verdict;
    if (m->IC(card.Get(), 0, &verdict))
        verdict.code = 1;
    return verdict;
}

// Each card cast once on a fresh world, and what the world shows afterwards.
TEST(CorJusticeCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        // One guardian beside the ward, both sides bound, the guardian showing the card's monster and resting
        // while it stands beside its ward.
        {"Alabaster Guardian",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 2));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* ward = w.world.Square(5, 5)->GetGroup();
             CGroup* guardian = PartnerOf(ward, kWardSide);
             ASSERT_NE(guardian, nullptr);
             EXPECT_EQ(PartnerOf(guardian, kGuardianSide), ward);
             EXPECT_EQ(SCardWorld::Carriers(ward, kWardSide), 2);
             ASSERT_EQ(guardian->GetSize(), 1);
             YDCreature* monster = guardian->GetFirstMinion();
             EXPECT_EQ(monster->GetArt(), CardId("Alabaster Guardian"));
             EXPECT_EQ(monster->GetMaxHitPoints(), 16);
             EXPECT_EQ(guardian->GetController(), w.world.Red());
             const CPoint at = guardian->GetSquare()->GetPos() - ward->GetSquare()->GetPos();
             EXPECT_EQ(at.x * at.x + at.y * at.y, 1) << "on a square beside the ward";
             EXPECT_EQ(RecruitTileFrom(monster, "nations\\"), "nations\\monsters\\537.bmp");
             std::string picture = "nations";
             monster->RaiseEventWithText(ALTER_GROUP_BMP_STRING, &picture);
             EXPECT_EQ(picture, "monsters\\537\\537");
             // The ward keeps its own pictures.
             EXPECT_EQ(RecruitTileFrom(ward->GetFirstMinion(), "nations\\"), "nations\\");
             EXPECT_FALSE(AutoMoves(guardian));
         }},
        // Two flying hounds named for the pack on the outer ring, the caster's, bound to their quarry.
        {"Tindelhunden",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(1, {5, 5}, 1));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* quarry = w.world.Square(5, 5)->GetGroup();
             CGroup* hounds = PartnerOf(quarry, kQuarrySide);
             ASSERT_NE(hounds, nullptr);
             ASSERT_EQ(hounds->GetSize(), 2);
             EXPECT_EQ(hounds->GetController(), w.world.Red());
             for (YDCreature* hound : SCardWorld::Minions(hounds)) {
                 EXPECT_EQ(hound->GetArt(), CardId("Tindelhunden"));
                 EXPECT_EQ(Relation(hound, kHoundSide)->GetPartner(), quarry);
                 EXPECT_EQ(hound->GetName(), "Tindelhund");
             }
             EXPECT_GE(SCardWorld::Carriers(hounds, kFlightCard), 1);
             EXPECT_EQ(RingOfCell(hounds->GetSquare()->GetBoardViewPos().x,
                                  hounds->GetSquare()->GetBoardViewPos().y),
                       0);
         }},
        // The first wound ends it: its card shows and its group withdraws.
        {"Chamberlain",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 2)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             YDCreature* attacker = w.world.PlaceRecruits(1, {5, 6}, 1)->GetFirstMinion();
             g->GetFirstMinion()->TakeDamage_(attacker, 2, 8);
             EXPECT_TRUE(card->IsDispelled());
             EXPECT_EQ(SCardWorld::Carriers(g, kWithdraw), 2);
         }},
        // Moving in clears the square's spells.
        {"Justicars",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 2));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             TCountedRef<CSpell> there(new CTestSquareSpell(w.world.Blue(), 4990, nullptr));
             TCountedRef<CSpell> elsewhere(new CTestSquareSpell(w.world.Blue(), 4990, nullptr));
             ASSERT_NE(CastSpellOnSquare(there.Get(), w.world.Square(5, 6), nullptr, 0), nullptr);
             ASSERT_NE(CastSpellOnSquare(elsewhere.Get(), w.world.Square(7, 7), nullptr, 0), nullptr);
             g->RaiseEventWithGroupSquare(ON_MOVE, g, w.world.Square(5, 6));
             EXPECT_TRUE(there->IsDispelled());
             EXPECT_FALSE(elsewhere->IsDispelled());
         }},
        // Armour + 1, and a rule on the world.
        {"Nemesis",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             YDCreature* m = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             EXPECT_EQ(m->GetArmor(), w.world.PlaceRecruits(0, {6, 6}, 1)->GetFirstMinion()->GetArmor() + 1);
             EXPECT_EQ(SCardWorld::SpellsOf(w.world.Kernel().GetWorldTarget(), 4206), 1);
         }},
        // In a group of four the enchanted minion rises by three levels; the others sink to nothing.
        {"Obeisance",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 4)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             std::vector<YDCreature*> group = SCardWorld::Minions(w.world.Square(5, 5)->GetGroup());
             const int base = w.world.PlaceRecruits(0, {6, 6}, 1)->GetFirstMinion()->GetLevel();
             EXPECT_EQ(group[0]->GetLevel(), std::min(5, base + 3));
             for (size_t i = 1; i < group.size(); ++i)
                 EXPECT_EQ(group[i]->GetLevel(), 0) << i;
             EXPECT_EQ(SCardWorld::Carriers(w.world.Square(5, 5)->GetGroup(), kObeisanceChild), 4);
         }},
        // Each alteration card that reaches the minion heals it by 2 and raises its hit points by 2.
        {"Talisman of Souls",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             YDCreature* m = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             const int maxBefore = m->GetMaxHitPoints();
             m->SetHitPoints(1);
             ASSERT_NE(w.OnMinion(CardId("Nemesis"), m), nullptr);
             EXPECT_EQ(m->GetMaxHitPoints(), maxBefore + 2);
             EXPECT_EQ(m->GetHitPoints(), 3);
             // A conjuration is not counted.
             ASSERT_NE(w.OnMinion(CardId("Chamberlain"), m), nullptr);
             EXPECT_EQ(m->GetMaxHitPoints(), maxBefore + 2);
         }},
    };
    PlayCardScenarios(scenarios);
}

// Refused on an opponent's group, a group in a structure, a group that has a guardian already and a group
// without a free open square beside it; a friendly group gets one.
TEST(CorJusticeCards, AlabasterGuardianNeedsAFriendlyGroupInTheOpenWithRoomBeside) {
    struct SCase {
        const char* what;
        int owner;
        bool structure;
        bool guarded;
        bool surrounded;
        bool cast;
    };
    const SCase cases[] = {
        {"a friendly group", 0, false, false, false, true},
        {"an opponent's group", 1, false, false, false, false},
        {"a group in a structure", 0, true, false, false, false},
        {"a guarded group", 0, false, true, false, false},
        {"no free square beside", 0, false, false, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        if (c.structure)
            w.world.BuildStructure(c.owner, {5, 5});
        CGroup* g = w.world.PlaceRecruits(c.owner, {5, 5}, 2);
        if (c.guarded) {
            ASSERT_NE(w.OnGroup(CardId("Alabaster Guardian"), g), nullptr);
        }
        CGroup* first = PartnerOf(g, kWardSide);
        if (c.surrounded)
            for (CPoint cell : {CPoint{4, 5}, CPoint{6, 5}, CPoint{5, 4}, CPoint{5, 6}})
                w.world.PlaceRecruits(1, cell, 1);
        CSpell* card = PlayerCastOnGroup(w, CardId("Alabaster Guardian"), g);
        EXPECT_EQ(card != nullptr, c.cast);
        if (c.cast)
            EXPECT_NE(PartnerOf(g, kWardSide), nullptr);
        else
            EXPECT_EQ(PartnerOf(g, kWardSide), first);
    }
}

// Beside its ward (diagonals too) the guardian rests; two squares off it moves, towards the squares within
// two of its ward. Once the ward is gone its guardian stays where it is for good.
TEST(CorJusticeCards, AGuardianRestsBesideItsWardAndKeepsNearIt) {
    struct SCase {
        CPoint at;
        bool moves;
    };
    const SCase cases[] = {{{5, 6}, false}, {{6, 6}, false}, {{5, 7}, true}, {{7, 7}, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
        SCardWorld w;
        CGroup* ward = w.world.PlaceRecruits(0, {5, 5}, 1);
        ASSERT_NE(w.OnGroup(CardId("Alabaster Guardian"), ward), nullptr);
        CGroup* guardian = PartnerOf(ward, kWardSide);
        ASSERT_NE(guardian, nullptr);
        guardian->PlaceOn(w.world.Square(c.at));
        EXPECT_EQ(AutoMoves(guardian), c.moves);

        BCustomTargetAlgorithm* algorithm = nullptr;
        guardian->GetFirstMinion()->RaiseEventWithTargetAlgorithm(ALTER_TARGET_ALGORITHM,
                                                                  guardian->GetFirstMinion(), &algorithm);
        ASSERT_NE(algorithm, nullptr);
        algorithm->Begin(guardian);
        EXPECT_TRUE(algorithm->IsTarget(guardian, w.world.Square(6, 6), nullptr));
        EXPECT_FALSE(algorithm->IsTarget(guardian, w.world.Square(7, 5), nullptr));

        ward->GetFirstMinion()->Kick(nullptr, nullptr, 1);
        EXPECT_EQ(guardian->GetFirstMinion()->FindSpell(kGuardianSide), nullptr);
        EXPECT_EQ(SCardWorld::Carriers(guardian, kSuspendBot), 1);
        EXPECT_FALSE(AutoMoves(guardian));
        EXPECT_TRUE(guardian->GetFirstMinion()->IsAlive());
    }
}

// A group that goes on in another takes its partner along: each copy of the partner's relation names the
// group it went into, one line per copy, and the lines name the groups by number, not by address.
TEST(CorJusticeCards, ARelationFollowsItsPartnerIntoTheGroupItJoins) {
    struct SCase {
        const char* card;
        int side; // the relation on the card's target group
        int partnerSide;
        int copies;
    };
    const SCase cases[] = {{"Alabaster Guardian", kWardSide, kGuardianSide, 1},
                           {"Tindelhunden", kQuarrySide, kHoundSide, 2}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.card);
        SCardWorld w;
        CGroup* target = w.world.PlaceRecruits(0, {5, 5}, 1);
        CGroup* other = w.world.PlaceRecruits(0, {5, 6}, 2);
        ASSERT_NE(w.OnGroup(CardId(c.card), target), nullptr);
        CGroup* partner = PartnerOf(target, c.side);
        ASSERT_NE(partner, nullptr);
        orbtest::LogCapture log(kLogInfo);
        target->JoinInto(other);
        const std::string text = log.Text();
        EXPECT_EQ(Occurrences(text, ": Updated "), c.copies);
        EXPECT_EQ(text.find("0x"), std::string::npos);
        EXPECT_NE(text.find("TSPR<>(Group "), std::string::npos);
        for (YDCreature* m : SCardWorld::Minions(partner))
            EXPECT_EQ(Relation(m, c.partnerSide)->GetPartner(), other);
        EXPECT_EQ(SCardWorld::Carriers(other, c.side), 3);
        EXPECT_EQ(PartnerOf(other, c.side), partner);
    }
}

// When the quarry leaves the game every hound commits suicide, one line each; when the hounds leave, the
// quarry's side dispels once; the hounds' side taken from the last hound kills it and frees the quarry.
TEST(CorJusticeCards, TheHuntEndsWithTheQuarryOrTheHounds) {
    {
        SCardWorld w;
        CGroup* quarry = w.world.PlaceRecruits(1, {5, 5}, 1);
        ASSERT_NE(w.OnGroup(CardId("Tindelhunden"), quarry), nullptr);
        const std::vector<YDCreature*> pack = SCardWorld::Minions(PartnerOf(quarry, kQuarrySide));
        ASSERT_EQ(pack.size(), 2u);
        orbtest::LogCapture log(kLogInfo);
        quarry->GetFirstMinion()->Kick(nullptr, nullptr, 1);
        for (YDCreature* hound : pack)
            EXPECT_FALSE(hound->IsAlive());
        EXPECT_EQ(Occurrences(log.Text(), ": Commits suicide!"), 2);
    }
    {
        SCardWorld w;
        CGroup* quarry = w.world.PlaceRecruits(1, {5, 5}, 1);
        ASSERT_NE(w.OnGroup(CardId("Tindelhunden"), quarry), nullptr);
        const std::vector<YDCreature*> pack = SCardWorld::Minions(PartnerOf(quarry, kQuarrySide));
        orbtest::LogCapture log(kLogInfo);
        for (YDCreature* hound : pack)
            hound->Kick(nullptr, nullptr, 1);
        EXPECT_EQ(Occurrences(log.Text(), ": Dispels."), 1);
        EXPECT_EQ(quarry->GetFirstMinion()->FindSpell(kQuarrySide), nullptr);
        EXPECT_TRUE(quarry->GetFirstMinion()->IsAlive());
    }
    {
        SCardWorld w;
        CGroup* quarry = w.world.PlaceRecruits(1, {5, 5}, 1);
        ASSERT_NE(w.OnGroup(CardId("Tindelhunden"), quarry), nullptr);
        const std::vector<YDCreature*> pack = SCardWorld::Minions(PartnerOf(quarry, kQuarrySide));
        pack[0]->Kick(nullptr, nullptr, 1);
        ASSERT_NE(quarry->GetFirstMinion()->FindSpell(kQuarrySide), nullptr);
        TCountedRef<CSpell> last(pack[1]->FindSpell(kHoundSide));
        last->Dispel();
        EXPECT_FALSE(pack[1]->IsAlive());
        EXPECT_EQ(quarry->GetFirstMinion()->FindSpell(kQuarrySide), nullptr);
        EXPECT_TRUE(quarry->GetFirstMinion()->IsAlive());
    }
}

// Hounds that no player lists (taken off the board) only lose their relation when the quarry goes.
TEST(CorJusticeCards, HoundsOffTheBoardDispelInsteadOfDying) {
    SCardWorld w;
    CGroup* quarry = w.world.PlaceRecruits(1, {5, 5}, 1);
    ASSERT_NE(w.OnGroup(CardId("Tindelhunden"), quarry), nullptr);
    CGroup* hounds = PartnerOf(quarry, kQuarrySide);
    CPlayer* owner = hounds->GetController();
    owner->ForgetGroup(hounds);
    orbtest::LogCapture log(kLogInfo);
    quarry->GetFirstMinion()->Kick(nullptr, nullptr, 1);
    owner->AddGroup(hounds);
    EXPECT_EQ(Occurrences(log.Text(), ": Dispels (Off the board)."), 1);
    EXPECT_EQ(Occurrences(log.Text(), ": Commits suicide!"), 0);
    for (YDCreature* hound : SCardWorld::Minions(hounds)) {
        EXPECT_TRUE(hound->IsAlive());
        EXPECT_EQ(hound->FindSpell(kHoundSide), nullptr);
    }
}

// However many copies of its side the bound group carries, each copy of the partner's side hears of a
// merge once and of the group's end once: one line per guardian or hound, not per pair of copies.
TEST(CorJusticeCards, ARelationHearsOncePerPartnerCopyWhateverTheGroupsSize) {
    struct SCase {
        const char* card;
        int side;
        int partnerSide;
        int wardSize;
        int partnerCopies;
        const char* endLine;
    };
    const SCase cases[] = {
        {"Alabaster Guardian", kWardSide, kGuardianSide, 3, 1, ": Dispels."},
        {"Tindelhunden", kQuarrySide, kHoundSide, 3, 2, ": Commits suicide!"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.card);
        SCardWorld w;
        CGroup* target = w.world.PlaceRecruits(0, {5, 5}, c.wardSize);
        CGroup* other = w.world.PlaceRecruits(0, {5, 6}, 1);
        ASSERT_NE(w.OnGroup(CardId(c.card), target), nullptr);
        CGroup* partner = PartnerOf(target, c.side);
        ASSERT_NE(partner, nullptr);
        ASSERT_EQ(SCardWorld::Carriers(partner, c.partnerSide), c.partnerCopies);
        {
            orbtest::LogCapture log(kLogInfo);
            target->JoinInto(other);
            EXPECT_EQ(Occurrences(log.Text(), ": Updated "), c.partnerCopies);
        }
        EXPECT_EQ(SCardWorld::Carriers(other, c.side), c.wardSize + 1);
        for (YDCreature* m : SCardWorld::Minions(partner))
            EXPECT_EQ(Relation(m, c.partnerSide)->GetPartner(), other);
        // The merged group is refused a second card of the kind.
        EXPECT_EQ(PlayerCastOnGroup(w, CardId(c.card), other), nullptr);
        EXPECT_EQ(PartnerOf(other, c.side), partner);
        orbtest::LogCapture log(kLogInfo);
        for (YDCreature* m : SCardWorld::Minions(other))
            m->Kick(nullptr, nullptr, 1);
        EXPECT_EQ(Occurrences(log.Text(), c.endLine), c.partnerCopies);
        for (YDCreature* m : SCardWorld::Minions(partner))
            EXPECT_EQ(m->FindSpell(c.partnerSide), nullptr);
    }
}

// Two groups each hunted by its own pack, or each guarded by its own guardian, never become one group; a
// group with none may join either.
TEST(CorJusticeCards, GroupsBoundToDifferentPartnersStayApart) {
    for (const char* card : {"Tindelhunden", "Alabaster Guardian"}) {
        SCOPED_TRACE(card);
        SCardWorld w;
        CGroup* a = w.world.PlaceRecruits(0, {3, 3}, 1);
        CGroup* b = w.world.PlaceRecruits(0, {3, 4}, 1);
        CGroup* free = w.world.PlaceRecruits(0, {8, 8}, 1);
        ASSERT_NE(w.OnGroup(CardId(card), a), nullptr);
        ASSERT_NE(w.OnGroup(CardId(card), b), nullptr);
        EXPECT_FALSE(a->CanJoin(b));
        EXPECT_FALSE(b->CanJoin(a));
        EXPECT_TRUE(free->CanJoin(a));
    }
}

// The guardian taken off the board when its ward goes: its side dispels with the off-board mark, and the
// guardian lives on, resting.
TEST(CorJusticeCards, AGuardianOffTheBoardLetsGoOfItsWard) {
    SCardWorld w;
    CGroup* ward = w.world.PlaceRecruits(0, {5, 5}, 2);
    ASSERT_NE(w.OnGroup(CardId("Alabaster Guardian"), ward), nullptr);
    CGroup* guardian = PartnerOf(ward, kWardSide);
    ASSERT_NE(guardian, nullptr);
    CPlayer* owner = guardian->GetController();
    owner->ForgetGroup(guardian);
    orbtest::LogCapture log(kLogInfo);
    for (YDCreature* m : SCardWorld::Minions(ward))
        m->Kick(nullptr, nullptr, 1);
    owner->AddGroup(guardian);
    EXPECT_EQ(Occurrences(log.Text(), ": Dispels (Off the board)."), 1);
    YDCreature* monster = guardian->GetFirstMinion();
    EXPECT_TRUE(monster->IsAlive());
    EXPECT_EQ(monster->FindSpell(kGuardianSide), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(guardian, kSuspendBot), 1);
}

// Cast on the caster's own group, the hounds hunt it for the opponent from the next movement phase on.
TEST(CorJusticeCards, HoundsBelongToTheOpponentOfTheQuarrysPlayer) {
    SCardWorld w;
    CGroup* quarry = w.world.PlaceRecruits(0, {5, 5}, 1);
    ASSERT_NE(w.OnGroup(CardId("Tindelhunden"), quarry), nullptr);
    CGroup* hounds = PartnerOf(quarry, kQuarrySide);
    EXPECT_EQ(hounds->GetController(), w.world.Red());
    for (int i = 0; i < 3; ++i)
        w.world.Player(i)->RaiseEvent(ON_PRE_MOVE_PHASE);
    EXPECT_EQ(hounds->GetController(), w.world.Blue());
    for (YDCreature* hound : SCardWorld::Minions(hounds))
        EXPECT_EQ(hound->GetController(), w.world.Blue());
    EXPECT_EQ(PartnerOf(hounds, kHoundSide), quarry);
}

// In a combat with the hounds the War recruits of the other side strike and shoot 1 weaker for each hound,
// the others as before; after the combat all is as before.
TEST(CorJusticeCards, HoundsWeakenWarRecruitsForOneCombat) {
    SCardWorld w;
    CGroup* quarry = w.world.PlaceRecruits(1, {5, 5}, 1);
    ASSERT_NE(w.OnGroup(CardId("Tindelhunden"), quarry), nullptr);
    CGroup* hounds = PartnerOf(quarry, kQuarrySide);
    CGroup* foes = w.world.PlaceGroup(
        1, {2, 2}, {Swordsman(kHouseWarBit), Archer(kHouseWarBit), Swordsman(kHouseLifeBit)});
    const std::vector<YDCreature*> minions = SCardWorld::Minions(foes);
    // Each hound's combat weakens every foe once.
    SCardWorld::BeginCombat(hounds, foes);
    for (YDCreature* m : minions)
        EXPECT_EQ(SCardWorld::SpellsOf(m, kHoundsFoe), 2);
    SCardWorld::EndCombat(hounds, foes);
    EXPECT_EQ(SCardWorld::Carriers(foes, kHoundsFoe), 0);
    // One hound left: 1 less.
    SCardWorld::Minions(hounds)[0]->Kick(nullptr, nullptr, 1);
    std::vector<std::pair<int, int>> before;
    for (YDCreature* m : minions)
        before.emplace_back(m->GetMeleeDamage(), m->GetMissileDamage());
    SCardWorld::BeginCombat(hounds, foes);
    for (size_t i = 0; i < minions.size(); ++i) {
        SCOPED_TRACE(i);
        const int less = i < 2 ? 1 : 0;
        EXPECT_EQ(minions[i]->GetMeleeDamage(), std::max(0, before[i].first - less));
        EXPECT_EQ(minions[i]->GetMissileDamage(), std::max(0, before[i].second - less));
    }
    EXPECT_EQ(SCardWorld::Carriers(foes, kHoundsFoe), 3);
    SCardWorld::EndCombat(hounds, foes);
    EXPECT_EQ(SCardWorld::Carriers(foes, kHoundsFoe), 0);
    EXPECT_EQ(SCardWorld::Carriers(hounds, 4201), 0);
    for (size_t i = 0; i < minions.size(); ++i)
        EXPECT_EQ(std::make_pair(minions[i]->GetMeleeDamage(), minions[i]->GetMissileDamage()), before[i])
            << i;
}

// A wound from an attacker dispels the Chamberlain within its own hook and takes its group out of the
// battle; the attacker's group loses its minion spells only when it has a War recruit. Damage without an
// attacker leaves it in play.
TEST(CorJusticeCards, ChamberlainEndsAtTheFirstBlowAndCleansesWarAttackers) {
    struct SCase {
        const char* what;
        int attackerHouse; // 0: no attacker
        bool cleansed;
    };
    const SCase cases[] = {{"a War attacker", kHouseWarBit, true},
                           {"another attacker", kHouseLifeBit, false},
                           {"no attacker", 0, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
        TCountedRef<CSpell> card(w.OnMinion(CardId("Chamberlain"), g->GetFirstMinion()));
        ASSERT_TRUE(card);
        CGroup* attackers = w.world.PlaceGroup(
            1, {5, 6},
            {Swordsman(kHouseLifeBit), Swordsman(c.attackerHouse ? c.attackerHouse : kHouseLifeBit)});
        YDCreature* attacker = attackers->GetFirstMinion();
        ASSERT_NE(w.OnMinion(CardId("Stupefy"), attacker), nullptr);
        if (c.attackerHouse)
            g->GetFirstMinion()->TakeDamage_(attacker, 2, 8);
        else
            g->GetFirstMinion()->Ding(nullptr, nullptr, 2, 8);
        EXPECT_EQ(card->IsDispelled(), c.attackerHouse != 0);
        EXPECT_EQ(SCardWorld::Carriers(g, kWithdraw), c.attackerHouse ? 2 : 0);
        EXPECT_EQ(attacker->FindSpell(CardId("Stupefy")) == nullptr, c.cleansed);
    }
}

// While a Nemesis is in play every hero card is refused, with the Nemesis named; other cards pass, and
// once it is gone heroes pass again.
TEST(CorJusticeCards, NemesisRefusesEveryHeroCard) {
    SCardWorld w;
    ASSERT_TRUE(w.world.LoadCardSetData());
    TCountedRef<CSpell> nemesis(
        w.OnMinion(CardId("Nemesis"), w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion()));
    ASSERT_TRUE(nemesis);
    CSpellTarget* rules = w.world.Kernel().GetWorldTarget();
    const auto answer = [&](int id, CStringList* reasons) {
        TCountedRef<CSpell> card(CreateSpellById(id, w.world.Blue()));
        return rules->RaiseEventWithSpellAndList(ON_ALLOW_ENCHANT, card.Get(), reasons);
    };
    int heroes = 0;
    for (int id : GetRegisteredSpellIds()) {
        TCountedRef<CSpell> card(CreateSpellById(id, w.world.Blue()));
        if (!card || card->GetSpellType() != kSpellTypeHero)
            continue;
        ++heroes;
        CStringList reasons;
        EXPECT_EQ(answer(id, &reasons), kWalkRefuse) << id;
        EXPECT_EQ(reasons, CStringList{"Nemesis"}) << id;
    }
    EXPECT_GT(heroes, 10);
    EXPECT_EQ(answer(CardId("Justicars"), nullptr), kWalkNeutral);
    nemesis->Dispel();
    EXPECT_EQ(SCardWorld::SpellsOf(rules, 4206), 0);
    EXPECT_EQ(answer(CardId("Dracha"), nullptr), kWalkNeutral);
}

// One Obeisance per group: a second is refused on any minion of the group with the card named, and a
// recruit that carries one may not join.
TEST(CorJusticeCards, ObeisanceIsOnePerGroup) {
    SCardWorld w;
    ASSERT_TRUE(w.world.LoadCardSetData());
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 3);
    ASSERT_NE(w.OnMinion(CardId("Obeisance"), g->GetFirstMinion()), nullptr);
    for (YDCreature* m : SCardWorld::Minions(g)) {
        EXPECT_NE(TryOnMinion(w, CardId("Obeisance"), m).code, 1);
        EXPECT_EQ(PlayerCastOnMinion(w, CardId("Obeisance"), m), nullptr);
        // Asked by itself, the group's rule names the card.
        TCountedRef<CSpell> second(w.Card(CardId("Obeisance")));
        second->SetCreature(m);
        CStringList reasons;
        EXPECT_EQ(m->RaiseEventWithSpellAndList(ON_ALLOW_ENCHANT, second.Get(), &reasons), kWalkStrongRefuse);
        EXPECT_EQ(reasons, CStringList{"Obeisance"});
    }
    EXPECT_EQ(SCardWorld::SpellsOf(g->GetFirstMinion(), CardId("Obeisance")), 1);
    // Other cards still reach the group.
    EXPECT_NE(PlayerCastOnMinion(w, CardId("Nemesis"), SCardWorld::Minions(g)[1]), nullptr);
    CGroup* bowing = w.world.PlaceRecruits(0, {7, 7}, 1);
    ASSERT_NE(w.OnMinion(CardId("Obeisance"), bowing->GetFirstMinion()), nullptr);
    EXPECT_FALSE(g->AllowsRecruitJoin(bowing->GetFirstMinion()));
    EXPECT_TRUE(g->AllowsRecruitJoin(w.world.PlaceRecruits(0, {7, 8}, 1)->GetFirstMinion()));
}

// A recruit bound to another guardian may not join a guarded group; one bound to the same may.
TEST(CorJusticeCards, RecruitsOfDifferentWardsNeverJoin) {
    SCardWorld w;
    CGroup* a = w.world.PlaceRecruits(0, {3, 3}, 1);
    CGroup* b = w.world.PlaceRecruits(0, {7, 7}, 2);
    ASSERT_NE(w.OnGroup(CardId("Alabaster Guardian"), a), nullptr);
    ASSERT_NE(w.OnGroup(CardId("Alabaster Guardian"), b), nullptr);
    EXPECT_FALSE(a->AllowsRecruitJoin(b->GetFirstMinion()));
    EXPECT_FALSE(b->AllowsRecruitJoin(a->GetFirstMinion()));
    EXPECT_TRUE(a->AllowsRecruitJoin(w.world.PlaceRecruits(0, {5, 8}, 1)->GetFirstMinion()));
}

// The copies of the two relation cards keep the seed their guardian or hounds are made with.
TEST(CorJusticeCards, ClonesOfTheRelationCardsKeepTheSeed) {
    using TSeeded = THasSeed<ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetRecruitGroup>>;
    SCardWorld w;
    for (const char* name : {"Alabaster Guardian", "Tindelhunden"}) {
        SCOPED_TRACE(name);
        TCountedRef<CSpell> card(w.Card(CardId(name)));
        card->SetSeed(1234);
        auto* infectious = dynamic_cast<CInfectiousCreatureSpell*>(card.Get());
        ASSERT_NE(infectious, nullptr);
        TCountedRef<CSpell> copy(infectious->Clone());
        auto* seeded = dynamic_cast<TSeeded*>(copy.Get());
        ASSERT_NE(seeded, nullptr);
        EXPECT_EQ(seeded->GetSeed(), 1234);
        EXPECT_EQ(copy->GetId(), CardId(name));
    }
}

} // namespace corjustice_test
