// The life cards of the third set on the test world: one scenario each, with the edges that can go wrong.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/services/order_replay.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/relations.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// A turn starts for every player's spells.
void CommenceLifeTurn(SCardWorld& w) {
    StartTurnOnWorld(w);
}

bool LifeKernelCalled(SCardWorld& w, const std::string& call) {
    const auto& calls = w.world.Kernel().StandInCalls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(CorLifeCards, EachCardPlaysAsItsRulesSay) {
    const SCardScenario scenarios[] = {
        // Armour + 1; a plain recruit strikes one less, a monster, an enchanted recruit and a blow that
        // ignores armour do not.
        {"Filigreed Armor",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman()});
             w.world.PlaceGroup(1, {6, 5}, {Swordsman(), Swordsman(), Monster(2, 10)});
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* worn = card->GetCreature();
             YDCreature* plain =
                 CreateRecruit(w.world.Game(), w.world.Blue(), w.world.Square(8, 8), 1, 4, nullptr, -1);
             ASSERT_NE(plain, nullptr);
             EXPECT_EQ(worn->GetArmor(), plain->GetArmor() + 1);
             const std::vector<YDCreature*> enemies = SCardWorld::Minions(w.world.Square(6, 5)->GetGroup());
             ASSERT_NE(w.OnMinion(CardId("Filigreed Armor"), enemies[1], 1), nullptr);
             struct SBlow {
                 const char* name;
                 YDCreature* attacker;
                 int flags;
                 int damage;
             } blows[] = {
                 {"plain recruit", enemies[0], 0, 4},    {"enchanted recruit", enemies[1], 0, 5},
                 {"monster", enemies[2], 0, 5},          {"no attacker", nullptr, 0, 5},
                 {"blow past armour", enemies[0], 4, 5},
             };
             for (const SBlow& b : blows) {
                 SCOPED_TRACE(b.name);
                 int damage = 5;
                 card->AlterOwnDamageTaken(b.attacker, &damage, b.flags);
                 EXPECT_EQ(damage, b.damage);
             }
         }},
        // Only on an archer. Every card alteration laid on it afterwards adds one to its missiles; a helper
        // without a card, and what lay there before, add nothing.
        {"Seelie Champion",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Archer(), Swordsman()});
             EXPECT_EQ(w.OnMinion(id, g->GetMinionAt(1)), nullptr) << "a swordsman";
             w.OnMinion(CardId("Filigreed Armor"), g->GetFirstMinion());
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* archer = card->GetCreature();
             const int missile = archer->GetMissileDamage();
             STestSpellScript script;
             TCountedRef<CSpell> plain(new CTestMinionSpell(w.world.Red(), 4990, &script));
             plain->SetHasCard(false);
             ASSERT_NE(CastSpellOnMinion(plain.Get(), archer, nullptr, 0), nullptr);
             EXPECT_EQ(archer->GetMissileDamage(), missile) << "no card";
             ASSERT_NE(w.OnMinion(CardId("Yeoman"), archer), nullptr);
             EXPECT_EQ(archer->GetMissileDamage(), missile + 1 + 1) << "the Yeoman's own + 1, and + 1 more";
         }},
        // Only on an archer: its missiles strike one harder and pierce armour; its strike helper comes along.
        {"Yeoman",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Archer(), Swordsman()});
             EXPECT_EQ(w.OnMinion(id, g->GetMinionAt(1)), nullptr) << "a swordsman";
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* archer = card->GetCreature();
             YDCreature* plain =
                 CreateRecruit(w.world.Game(), w.world.Blue(), w.world.Square(8, 8), 2, 4, nullptr, -1);
             ASSERT_NE(plain, nullptr);
             EXPECT_EQ(archer->GetMissileDamage(), plain->GetMissileDamage() + 1);
             const int flavour = archer->GetWeaponFlavor(0);
             ASSERT_NE(flavour & kWeaponMissile, 0);
             EXPECT_EQ(flavour & 12, 12);
             CSpell* helper = archer->FindSpell(HelperId("Yeoman"));
             ASSERT_NE(helper, nullptr);
             EXPECT_EQ(helper->GetController(), w.world.Red());
         }},
        // Lies on the world for five turns; no other world spell may join it there, and it says so.
        {"Adriel's Glamour", [](SCardWorld& w, int id) { return CastSpell(w.Card(id), nullptr, 0); },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             EXPECT_EQ(w.world.Presenter().ValuesOf("PushBoardArt"), (std::vector<std::vector<int>>{{2}}));
             std::string art;
             TCountedRef<CSpell> other(w.Card(CardId("Intercession"), 1));
             other->SetGame(&w.world.Game());
             SCastVerdict verdict;
             EXPECT_FALSE(w.world.Kernel().GetWorldTarget()->IC(other.Get(), 0, &verdict));
             EXPECT_EQ(verdict.text, "Adriel's Glamour");
             for (int turn = 1; turn <= 5; ++turn) {
                 SCOPED_TRACE(turn);
                 EXPECT_EQ(w.world.Presenter().Count("PopBoardArt"), 0);
                 EXPECT_FALSE(card->IsDispelled());
                 CommenceLifeTurn(w);
             }
             EXPECT_TRUE(card->IsDispelled());
             EXPECT_EQ(w.world.Presenter().ValuesOf("PopBoardArt"), (std::vector<std::vector<int>>{{2}}));
             EXPECT_TRUE(w.world.Kernel().GetWorldTarget()->IC(other.Get(), 0, &verdict));
         }},
    };
    PlayCardScenarios(scenarios);
}

// The group bar's world entry is selected again when the Glamour comes and when it runs out, only while the
// bar shows that entry; its corner art goes when it is dispelled before its time.
TEST(CorLifeCards, AdrielsGlamourRefreshesTheWorldEntryOfTheGroupBar) {
    struct SCase {
        const char* name;
        int barEntry; // -1: no group bar
        bool refreshes;
    } cases[] = {
        {"no group bar", -1, false},
        {"a square's entry", 3, false},
        {"the whirlpool's entry", 8, false},
        {"the world's entry", 9, true},
    };
    // Casting onto the world selects its entry once, whatever the bar shows.
    const int fromCasting = [] {
        SCardWorld w;
        TCountedRef<CSpell> other(w.Card(CardId("Intercession")));
        if (!CastSpell(other.Get(), nullptr, 0))
            ADD_FAILURE() << "a plain world spell is cast";
        return w.world.Presenter().Count("GroupBarSelect");
    }();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        w.world.Presenter().SetGroupBarEntry(c.barEntry);
        TCountedRef<CSpell> glamour(CastSpell(w.Card(CardId("Adriel's Glamour")), nullptr, 0));
        ASSERT_TRUE(glamour);
        const int refresh = c.refreshes ? 1 : 0;
        EXPECT_EQ(w.world.Presenter().Count("GroupBarSelect"), fromCasting + refresh);
        for (const auto& values : w.world.Presenter().ValuesOf("GroupBarSelect"))
            EXPECT_EQ(values, std::vector<int>{9});
        w.world.Presenter().ClearCalls();
        StartTurnOnWorld(w, 4);
        EXPECT_EQ(w.world.Presenter().Count("GroupBarSelect"), 0);
        StartTurnOnWorld(w);
        ASSERT_TRUE(glamour->IsDispelled());
        EXPECT_EQ(w.world.Presenter().Count("GroupBarSelect"), refresh);
    }
    // Dispelled before its time: the corner art goes, and the bar is left alone.
    SCardWorld w;
    w.world.Presenter().SetGroupBarEntry(9);
    TCountedRef<CSpell> glamour(CastSpell(w.Card(CardId("Adriel's Glamour")), nullptr, 0));
    ASSERT_TRUE(glamour);
    // A second Glamour is a world spell too.
    TCountedRef<CSpell> second(w.Card(CardId("Adriel's Glamour"), 1));
    second->SetGame(&w.world.Game());
    SCastVerdict verdict;
    EXPECT_FALSE(w.world.Kernel().GetWorldTarget()->IC(second.Get(), 0, &verdict));
    w.world.Presenter().ClearCalls();
    glamour->Dispel();
    EXPECT_EQ(w.world.Presenter().ValuesOf("PopBoardArt"), (std::vector<std::vector<int>>{{2}}));
    EXPECT_EQ(w.world.Presenter().Count("GroupBarSelect"), 0);
    EXPECT_TRUE(w.world.Kernel().GetWorldTarget()->IC(second.Get(), 0, &verdict));
}

// The yeoman's helper kills a Death recruit it shoots and goes; anything else it strikes lives on.
TEST(CorLifeCards, YeomanKillsOneDeathRecruitWithAMissile) {
    struct SCase {
        const char* name;
        bool deathRecruit; // else a Death monster, or a Life recruit
        bool monster;
        bool killed;
    } cases[] = {
        {"Death recruit", true, false, true},
        {"Life recruit", false, false, false},
        {"Death monster", false, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Archer()});
        ASSERT_NE(w.OnMinion(CardId("Yeoman"), g->GetFirstMinion()), nullptr);
        TCountedRef<CSpell> helper(g->GetFirstMinion()->FindSpell(HelperId("Yeoman")));
        ASSERT_TRUE(helper);
        CGroup* enemy = w.world.PlaceGroup(
            1, {6, 5},
            {c.monster ? Monster(2, 10, kHouseDeath) : Swordsman(c.deathRecruit ? kHouseDeathBit : 2)});
        YDCreature* victim = enemy->GetFirstMinion();
        helper->OnStrikeEnemy(victim);
        EXPECT_EQ(victim->IsAlive(), !c.killed);
        EXPECT_EQ(helper->IsDispelled(), c.killed);
    }
}

// --- Golden Grove ---

struct SGroveWorld : SCardWorld {
    TCountedRef<CSpell> grove;
    CSquare* square = world.Square(5, 5);

    // Red's house makes Mystery first, blue's Clarity.
    SGroveWorld() {
        world.Red()->SetHouse(kHouseDeath);
        world.Blue()->SetHouse(kHouseLife);
        grove = TCountedRef<CSpell>(OnSquare(CardId("Golden Grove"), {5, 5}));
    }
    CSpell* Stage() {
        for (const char* name : {"Golden Grove Seedling", "Golden Grove Sapling", "Golden Grove Grown"})
            if (CSpell* s = square->FindSpell(HelperId(name)))
                return s;
        return nullptr;
    }
    int StageId() {
        CSpell* s = Stage();
        return s ? s->GetId() : 0;
    }
    std::string Art() {
        std::string art;
        return grove->GetSquareArt(art) ? art : "";
    }
    int Pool(int player, int kind) { return world.Player(player)->GetManaPool().GetRawCost(kind); }
};

// Stage ids 4286, 4286, 4287, 4288 over the commence phases, the square's art with them, a forest at the
// last; then the caster owns the grove's mana, of its house's first kind, and earns one more of it a turn.
// Nobody is asked.
TEST(CorLifeCards, GoldenGroveGrowsInThreeStagesIntoAForestThatYieldsMana) {
    SGroveWorld w;
    ASSERT_TRUE(w.grove);
    EXPECT_EQ(w.StageId(), HelperId("Golden Grove Seedling"));
    EXPECT_EQ(w.Art(), "");
    const int mysteryIncome = w.world.Red()->GetManaIncome(kManaMystery);
    struct SStage {
        const char* stage;
        const char* art;
        int terrain;
    } stages[] = {
        {"Golden Grove Seedling", "", kTerrainPlains},
        {"Golden Grove Sapling", "squares\\golden grove\\gg1.bmp", kTerrainPlains},
        {"Golden Grove Grown", "squares\\golden grove\\gg2.bmp", kTerrainForest},
        {"Golden Grove Grown", "squares\\golden grove\\gg2.bmp", kTerrainForest},
    };
    for (const SStage& s : stages) {
        SCOPED_TRACE(s.stage);
        CommenceLifeTurn(w);
        EXPECT_EQ(w.StageId(), HelperId(s.stage));
        EXPECT_EQ(w.Art(), s.art);
        EXPECT_EQ(w.square->GetTerrainOverride(), s.terrain);
    }
    EXPECT_EQ(w.world.Presenter().Count("AskManaKind"), 0);
    EXPECT_TRUE(LifeKernelCalled(w, "ChooseMana " + std::to_string(kManaMystery)));
    EXPECT_EQ(w.world.Red()->GetManaIncome(kManaMystery), mysteryIncome + 1);
}

// A group that stands on the grown grove takes the mana for its player, the old owner giving back one of
// its kind and the new one taking one of its own at once; the owner's own group changes nothing. Red's
// client counts both players' mana as blue's client does.
TEST(CorLifeCards, GoldenGroveGoesToThePlayerWhoseGroupHoldsItsSquare) {
    SGroveWorld w;
    for (int i = 0; i < 3; ++i)
        CommenceLifeTurn(w);
    const int mystery = kManaMystery;
    w.world.Red()->AddMana(mystery, 3);
    const int redIncome = w.world.Red()->GetManaIncome(mystery);
    const int blueIncome = w.world.Blue()->GetManaIncome(kManaClarity);

    struct SVisit {
        const char* name;
        int holder;
        int redGains;  // Mystery, at once (given back: -1)
        int blueGains; // Clarity, at once
        int redIncomeDelta;
        int blueIncomeDelta;
    } visits[] = {
        {"the owner's own group", 0, 0, 0, 0, 0},
        {"blue's group takes it", 1, -1, 1, -1, 1},
        {"red's group takes it back", 0, 1, -1, 0, 0},
    };
    for (const SVisit& v : visits) {
        SCOPED_TRACE(v.name);
        CGroup* g = w.world.PlaceRecruits(v.holder, {5, 5}, 1);
        const int pool = w.Pool(0, mystery);
        const int bluePool = w.Pool(1, kManaClarity);
        CommenceLifeTurn(w);
        EXPECT_EQ(w.Pool(0, mystery), pool + v.redGains);
        EXPECT_EQ(w.Pool(1, kManaClarity), bluePool + v.blueGains);
        EXPECT_EQ(w.world.Red()->GetManaIncome(mystery), redIncome + v.redIncomeDelta);
        EXPECT_EQ(w.world.Blue()->GetManaIncome(kManaClarity), blueIncome + v.blueIncomeDelta);
        g->KickAll(nullptr, nullptr, 3, nullptr);
        ASSERT_EQ(w.square->GetGroup(), nullptr);
    }
}

// Monsters may not plan to enter; a summoning cast there is refused and names the grove; the grove is not
// cast where a spell gives the square a terrain.
TEST(CorLifeCards, GoldenGroveKeepsMonstersAndSummoningsOut) {
    SGroveWorld w;
    CGroup* monsters = w.world.PlaceGroup(1, {5, 6}, {Monster(2, 10)});
    CGroup* recruits = w.world.PlaceRecruits(1, {4, 5}, 1);
    EXPECT_EQ(w.grove->OnPlanEnter(monsters, w.square), kWalkRefuse);
    EXPECT_NE(w.grove->OnPlanEnter(recruits, w.square), kWalkRefuse);

    TCountedRef<CSpell> summoning(w.Card(CardId("Sylph"), 1));
    summoning->SetGame(&w.world.Game());
    SCastVerdict verdict;
    EXPECT_FALSE(w.square->IC(summoning.Get(), 0, &verdict));
    EXPECT_EQ(verdict.text, "Golden Grove");

    ASSERT_TRUE(SetSquareTerrain(w.world.Square(7, 7), kTerrainWater, w.world.Neutral(), 0, false));
    EXPECT_EQ(w.OnSquare(CardId("Golden Grove"), {7, 7}), nullptr);
}

// The grove leaves play with its stage.
TEST(CorLifeCards, GoldenGroveTakesItsStageAlongWhenItGoes) {
    SGroveWorld w;
    CommenceLifeTurn(w);
    CommenceLifeTurn(w);
    TCountedRef<CSpell> stage(w.Stage());
    ASSERT_TRUE(stage);
    w.world.Presenter().ClearCalls();
    w.grove->DispelFromTarget();
    EXPECT_TRUE(stage->IsDispelled());
    EXPECT_EQ(w.Stage(), nullptr);
    EXPECT_GE(w.world.Presenter().Count("RepaintSquare"), 1);
}

// The kind the owner's client gave the grown grove is recorded with the grove's square. A replay of that
// client's log grows the grove and gives the owner that kind as the game did, asking nobody; the record
// handed back to the grove then leaves it as the game left it. A record of no mana kind is refused and
// changes nothing.
TEST(CorLifeCards, GoldenGroveTakesTheRecordedChoiceOfItsOwnersClient) {
    SGroveWorld live;
    for (int i = 0; i < 3; ++i)
        CommenceLifeTurn(live);
    ASSERT_TRUE(LifeKernelCalled(live, "ChooseMana " + std::to_string(kManaMystery)));
    const SKioChooseMana record(kManaMystery, live.square->GetLocalViewPos());

    SGroveWorld replayed;
    replayed.world.Kernel().SetOrdersMode(EOrdersMode::Replayed);
    for (int i = 0; i < 3; ++i)
        CommenceLifeTurn(replayed);
    EXPECT_EQ(replayed.world.Presenter().Count("AskManaKind"), 0);
    const int income = replayed.world.Red()->GetManaIncome(kManaMystery);
    EXPECT_EQ(income, live.world.Red()->GetManaIncome(kManaMystery));
    EXPECT_EQ(replayed.Pool(0, kManaMystery), live.Pool(0, kManaMystery));

    struct SNoDeck final : IHand {
        SCardRef DrawCard() override { return {}; }
        void AddToHandBar(CSpell*, int) override {}
        void RemoveFromHandBar(CSpell*) override {}
    } host;
    CHand hand(&host);
    CKernelReplay replay(replayed.world.Kernel(), hand);
    for (int bad : {0, 3, 64, -1}) {
        EXPECT_EQ(replay.ReplayChooseMana(SKioChooseMana(bad, record.m_position)), 0) << bad;
        EXPECT_EQ(replayed.world.Red()->GetManaIncome(kManaMystery), income) << bad;
    }
    EXPECT_EQ(replay.ReplayChooseMana(record), 1);
    EXPECT_TRUE(LifeKernelCalled(replayed, "ChooseMana " + std::to_string(kManaMystery)));
    for (int kind : {kManaMystery, kManaClarity}) {
        EXPECT_EQ(replayed.world.Red()->GetManaIncome(kind), live.world.Red()->GetManaIncome(kind)) << kind;
        EXPECT_EQ(replayed.Pool(0, kind), live.Pool(0, kind)) << kind;
    }
    hand.Clear();
}

// --- Questing Beast ---

IPactRelation* QuestPactOf(YDCreature* minion, int id) {
    return minion ? dynamic_cast<IPactRelation*>(minion->FindSpell(id)) : nullptr;
}

struct SQuestWorld : SCardWorld {
    CGroup* questers = world.PlaceRecruits(0, {5, 5}, 2);
    CGroup* target = nullptr;

    // The quest target's group: the partner of the questers' relation.
    bool Start() {
        CSpell* card = Card(CardId("Questing Beast"));
        card->SetSeed(23);
        if (!CastSpellOnGroup(card, questers, nullptr, 0))
            return false;
        IPactRelation* pact = QuestPactOf(questers->GetFirstMinion(), HelperId("Questing Beast"));
        target = pact ? pact->GetPartner() : nullptr;
        return target != nullptr;
    }
};

// The target appears on a free square with its relation back to the questers, who hunt it on their own;
// the same group takes no second quest.
TEST(CorLifeCards, QuestingBeastSendsItsGroupAfterAQuestTarget) {
    SQuestWorld w;
    const int draws = w.world.Game().Random().GetRollCount();
    ASSERT_TRUE(w.Start());
    EXPECT_EQ(w.world.Game().Random().GetRollCount() - draws, 1) << "the square, nothing else";
    EXPECT_NE(w.target, w.questers);
    EXPECT_EQ(w.target->GetSize(), 1);
    YDCreature* beast = w.target->GetFirstMinion();
    EXPECT_TRUE(beast->IsMonster());
    EXPECT_EQ(beast->GetArt(), CardId("Questing Beast"));
    IPactRelation* back = QuestPactOf(beast, 4213);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPartner(), w.questers);
    for (YDCreature* m : SCardWorld::Minions(w.questers)) {
        IPactRelation* quest = QuestPactOf(m, HelperId("Questing Beast"));
        ASSERT_NE(quest, nullptr);
        EXPECT_EQ(quest->GetPartner(), w.target);
        EXPECT_FALSE(quest->GetSpell()->IsForced());
    }
    EXPECT_TRUE(w.questers->IsBot());

    EXPECT_EQ(w.OnGroup(CardId("Questing Beast"), w.questers), nullptr) << "one quest at a time";
}

// In its first combat the target is gone whoever it meets; only questers gain a level, and their quest
// ends with it.
TEST(CorLifeCards, QuestingBeastRewardsOnlyItsQuestersAndEndsInTheFirstCombat) {
    for (bool questersMeetIt : {true, false}) {
        SCOPED_TRACE(questersMeetIt ? "the questers" : "another group");
        SQuestWorld w;
        ASSERT_TRUE(w.Start());
        CGroup* other = w.world.PlaceRecruits(0, {8, 8}, 2);
        CGroup* enemy = questersMeetIt ? w.questers : other;
        std::vector<int> levels;
        for (YDCreature* m : SCardWorld::Minions(enemy))
            levels.push_back(m->GetLevel());
        YDCreature* beast = w.target->GetFirstMinion();
        orbtest::LogCapture log(kLogDetail);
        w.world.Presenter().ClearCalls();
        SCardWorld::BeginCombat(w.target, enemy);
        EXPECT_FALSE(beast->IsAlive());
        EXPECT_GE(w.world.Presenter().Count("ShowSpellCard"), 1);
        const std::vector<YDCreature*> fighters = SCardWorld::Minions(enemy);
        for (size_t i = 0; i < fighters.size(); ++i)
            EXPECT_EQ(fighters[i]->GetLevel(), levels[i] + (questersMeetIt ? 1 : 0)) << i;
        for (YDCreature* m : SCardWorld::Minions(w.questers))
            EXPECT_EQ(m->FindSpell(HelperId("Questing Beast")), nullptr);
        EXPECT_NE(log.Text().find(": Dispels"), std::string::npos);
    }
}

// --- Arboriads ---

CGroup* ArboriadsOnBoard(SCardWorld& w) {
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y)
            if (CSquare* s = w.world.Square(x, y))
                if (CGroup* g = s->GetGroup();
                    g && g->GetFirstMinion() && g->GetFirstMinion()->FindSpell(HelperId("Heartwood")))
                    return g;
    return nullptr;
}

void ArboriadsPhase(SCardWorld& w, int event) {
    for (int i = 0; i < 3; ++i)
        w.world.Player(i)->RaiseEvent(event);
}

// Two tree folk wait off the board and come onto a free forest near an enemy for each combat, then leave
// again; with no such forest they stay away.
TEST(CorLifeCards, ArboriadsComeOntoAForestOnlyForCombat) {
    SCardWorld w;
    TCountedRef<CSpell> card(CastSpell(w.Card(CardId("Arboriads")), nullptr, 0));
    ASSERT_TRUE(card);
    EXPECT_EQ(ArboriadsOnBoard(w), nullptr);
    ArboriadsPhase(w, ON_PRE_COMBAT_PHASE);
    EXPECT_EQ(ArboriadsOnBoard(w), nullptr) << "no forest";
    ArboriadsPhase(w, ON_ALL_COMBAT_OVER);

    ASSERT_TRUE(SetSquareTerrain(w.world.Square(6, 6), kTerrainForest, w.world.Neutral(), 0, false));
    ArboriadsPhase(w, ON_PRE_COMBAT_PHASE);
    EXPECT_EQ(ArboriadsOnBoard(w), nullptr) << "no enemy near the forest";
    ArboriadsPhase(w, ON_ALL_COMBAT_OVER);
    w.world.PlaceRecruits(1, {6, 7}, 1);
    ArboriadsPhase(w, ON_PRE_COMBAT_PHASE);
    CGroup* folk = ArboriadsOnBoard(w);
    ASSERT_NE(folk, nullptr);
    EXPECT_EQ(folk->GetSquare(), w.world.Square(6, 6));
    EXPECT_EQ(folk->GetController(), w.world.Red());
    ASSERT_EQ(folk->GetSize(), 2);
    for (YDCreature* m : SCardWorld::Minions(folk)) {
        EXPECT_TRUE(m->IsMonster());
        EXPECT_EQ(m->GetArt(), CardId("Arboriads"));
    }
    // Each strikes four harder at Death: a recruit of the house or a monster of its kind.
    YDCreature* tree = folk->GetFirstMinion();
    const int melee = tree->GetMeleeDamage();
    CGroup* foes = w.world.PlaceGroup(
        1, {8, 8},
        {Swordsman(kHouseDeathBit), Monster(2, 10, kHouseDeath), Swordsman(2), Monster(2, 10, kHouseLife)});
    const std::vector<YDCreature*> victims = SCardWorld::Minions(foes);
    const int bonus[] = {4, 4, 0, 0};
    for (size_t i = 0; i < victims.size(); ++i) {
        tree->SetVictim(victims[i]);
        EXPECT_EQ(tree->GetMeleeDamage(), melee + bonus[i]) << i;
    }
    tree->SetVictim(nullptr);

    ArboriadsPhase(w, ON_ALL_COMBAT_OVER);
    EXPECT_EQ(ArboriadsOnBoard(w), nullptr);
}

} // namespace
