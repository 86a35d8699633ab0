// The body cards of the card set Heliad on the test world: one scenario per card, then the refusals, the
// wolf's pack and its fall, the binding's wait, the quest that kills, the striders' tokens, the spirits'
// powers, the Shapeshifter's shapes, and two-kernel games of the sphere.
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/services/battle.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_support/hel_body_layers.h"
#include "kestrane/spells/_support/no_cost_layers.h"
#include "kestrane/spells/_support/were_layers.h"
#include "kestrane/spells/aldren/card_lockstep_testing.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/combat_test_support.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/world/magedlg.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/sounds.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kRiteOfGrowth = 6;
constexpr int kWhippingBoy = 121;
constexpr int kBearSpirit = 448;
constexpr int kWithdrawBattle = 4267;
constexpr int kWithdrawRound3 = 4266;
constexpr int kOneInPlay = 4265;
constexpr int kWolf = 4293;
constexpr int kWolfPack = 4294;
constexpr int kHooves = 4295;

// The were-forms as the spirit cards and the Shapeshifter build them.
using CSpiritForm = TWereForm<4, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>;
using CShifterForm =
    TWereForm<1, TOneInPlay<817, TNoCost<kChooseController,
                                         ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>;

int FormOf(CSpell* spell) {
    if (auto* shifter = dynamic_cast<CShifterForm*>(spell))
        return shifter->GetCurrentForm();
    if (auto* spirit = dynamic_cast<CSpiritForm*>(spell))
        return spirit->GetCurrentForm();
    ADD_FAILURE() << "not a were-form";
    return -1;
}

struct SStats {
    int melee, missile, armor, attacks, level;
    bool operator==(const SStats&) const = default;
};
std::ostream& operator<<(std::ostream& os, const SStats& s) {
    return os << "{" << s.melee << "/" << s.missile << " a" << s.armor << " x" << s.attacks << " L" << s.level
              << "}";
}
SStats StatsOf(YDCreature* m) {
    return {m->GetMeleeDamage(), m->GetMissileDamage(), m->GetArmor(), m->GetAttacks(), m->GetLevel()};
}
SStats Plus(SStats s, int melee, int missile, int armor, int attacks, int level) {
    return {s.melee + melee, s.missile + missile, s.armor + armor, s.attacks + attacks, s.level + level};
}

YDCreature* LoneRecruit(SCardWorld& w, SMinionSpec kind, int player = 0, CPoint cell = {5, 5}) {
    CGroup* g = w.world.PlaceGroup(player, cell, {kind});
    YDCreature* m = g->GetFirstMinion();
    m->BaseStats().m_melee = 2;
    m->BaseStats().m_missile = 2;
    m->BaseStats().m_armor = 2;
    m->BaseStats().m_level = 2;
    return m;
}

// As a card played from the hand is checked.
bool Refused(SCardWorld& w, int id, CSpellTarget* target, int player = 0) {
    TCountedRef<CSpell> card(w.Card(id, player));
    card->SetGame(&w.world.Game());
    card->SetState(kSpellInHand);
    SCastVerdict verdict;
    return !target->IC(card.Get(), 0, &verdict);
}

int ShownCards(SCardWorld& w, int id) {
    int n = 0;
    for (const std::vector<int>& values : w.world.Presenter().ValuesOf("ShowSpellCard"))
        n += !values.empty() && values.front() == id ? 1 : 0;
    return n;
}

void Phase(SCardWorld& w, int event) {
    for (int i = 0; i < 3; ++i)
        w.world.Player(i)->RaiseEvent(event);
}

int CardsInHand(CMageDlg& kernel) {
    int cards = 0;
    for (int slot = 0; slot < CHand::kSize; ++slot)
        cards += kernel.GetHand().GetAt(slot) != nullptr ? 1 : 0;
    return cards;
}

CSpell* OnWorld(SCardWorld& w, int id) {
    return w.world.Kernel().GetWorldTarget()->FindSpell(id);
}

CGroup* StridersOnBoard(SCardWorld& w) {
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y)
            if (CSquare* s = w.world.Square(x, y))
                if (CGroup* g = s->GetGroup();
                    g && g->GetFirstMinion() && g->GetFirstMinion()->FindSpell(kHooves))
                    return g;
    return nullptr;
}

TEST(HelBodyCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        {"Big Rock",
         [](SCardWorld& w, int id) { return w.OnMinion(id, LoneRecruit(w, Archer(kHouseBodyBit))); },
         [](SCardWorld& w, CSpell*) {
             YDCreature* m = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             EXPECT_EQ(m->GetMissileDamage(), 5);
             EXPECT_EQ(m->GetLevel(), 1);
         }},
        {"Brother Wolf",
         [](SCardWorld& w, int id) {
             return PlayerCastOnGroup(w, id, w.world.PlaceRecruits(0, {5, 5}, 2));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_EQ(g->GetSize(), 3);
             YDCreature* wolf = NewestMinion(g);
             EXPECT_TRUE(MinionIsKind(wolf, kHouseBodyBit, kClassSwordsman));
             EXPECT_EQ(wolf->GetController(), w.world.Red());
             EXPECT_EQ(wolf->BaseStats().m_melee, 3);
             EXPECT_EQ(wolf->BaseStats().m_maxHitPoints, 6);
             EXPECT_EQ(wolf->GetLevel(), 1);
             EXPECT_EQ(wolf->GetArmor(), 0);
             EXPECT_EQ(RecruitTileFrom(wolf, "nations\\body\\"), "nations\\wolf\\");
             ASSERT_NE(wolf->FindSpell(kWhippingBoy), nullptr);
             EXPECT_FALSE(wolf->FindSpell(kWhippingBoy)->HasCard());
             ASSERT_NE(wolf->FindSpell(kWolf), nullptr);
             EXPECT_FALSE(wolf->FindSpell(kWolf)->HasCard());
             EXPECT_EQ(SCardWorld::Carriers(g, kWolfPack), 3);
         }},
        {"Brown Striders", [](SCardWorld& w, int id) { return CastSpell(w.Card(id), nullptr, 0); },
         [](SCardWorld& w, CSpell* card) {
             EXPECT_EQ(card->GetSpellType(), kSpellTypeConjuration);
             EXPECT_EQ(StridersOnBoard(w), nullptr) << "the striders wait off the board";
         }},
        {"Eagle Spirit",
         [](SCardWorld& w, int id) { return w.OnMinion(id, LoneRecruit(w, Archer(kHouseLifeBit))); },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* m = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             EXPECT_EQ(FormOf(card), CardId("Eagle Spirit"));
             EXPECT_EQ(m->GetMissileDamage(), 3);
             EXPECT_EQ(RecruitTileFrom(m, "nations\\life\\"), "nations\\eaglespirit\\");
         }},
        {"Lion Spirit",
         [](SCardWorld& w, int id) { return w.OnMinion(id, LoneRecruit(w, Swordsman(kHouseLifeBit))); },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* m = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             EXPECT_EQ(FormOf(card), CardId("Lion Spirit"));
             EXPECT_EQ(m->GetMeleeDamage(), 4);
             EXPECT_EQ(m->GetArmor(), 1);
             EXPECT_EQ(RecruitTileFrom(m, "nations\\life\\"), "nations\\lionspirit\\");
         }},
        {"Lizard Spirit",
         [](SCardWorld& w, int id) { return w.OnMinion(id, LoneRecruit(w, Swordsman(kHouseLifeBit))); },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* m = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             EXPECT_EQ(FormOf(card), CardId("Lizard Spirit"));
             EXPECT_EQ(m->GetLevel(), 3);
         }},
        {"Shapeshifter",
         [](SCardWorld& w, int id) { return w.OnMinion(id, LoneRecruit(w, Swordsman(kHouseLifeBit))); },
         [](SCardWorld& w, CSpell* card) {
             const int form = FormOf(card);
             EXPECT_TRUE(form == 0 || form == kBearSpirit || form == CardId("Lion Spirit") ||
                         form == CardId("Lizard Spirit"))
                 << form;
             ASSERT_NE(OnWorld(w, kOneInPlay), nullptr);
             EXPECT_TRUE(card->HasCard());
         }},
        {"Spirit Binding",
         [](SCardWorld& w, int id) { return w.OnMinion(id, LoneRecruit(w, Swordsman(kHouseLifeBit))); },
         [](SCardWorld& w, CSpell* card) {
             EXPECT_EQ(card->GetName(), "Spirit Binding");
             EXPECT_NE(OnWorld(w, HelperId("Spirit Binding")), nullptr);
         }},
        {"Vision Quest",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
             return PlayerCastOnMinion(w, id, g->GetMinionAt(1));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             EXPECT_EQ(g->GetSize(), 1) << "the seeker is away";
         }},
        {"Visionary",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(kHouseBodyBit), Archer(kHouseBodyBit)});
             for (YDCreature* m : SCardWorld::Minions(g)) {
                 m->BaseStats().m_melee = 2;
                 m->BaseStats().m_missile = 2;
                 m->BaseStats().m_level = 1;
             }
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             YDCreature* seer = g->GetMinionAt(0);
             YDCreature* archer = g->GetMinionAt(1);
             EXPECT_EQ(seer->GetMeleeDamage(), 0);
             EXPECT_EQ(seer->GetMissileDamage(), 0);
             EXPECT_EQ(seer->GetAttacks(), 0);
             EXPECT_EQ(seer->GetLevel(), 2);
             EXPECT_EQ(RecruitTileFrom(seer, "nations\\body\\"), "nations\\visionary\\");
             EXPECT_EQ(archer->GetMissileDamage(), 3);
             EXPECT_EQ(archer->GetMeleeDamage(), 2);
         }},
    };
    PlayCardScenarios(scenarios);
}

// Each card's requirement on the recruits it must not take.
TEST(HelBodyCards, TheRequirementsRefuseTheWrongRecruits) {
    struct SCase {
        const char* card;
        SMinionSpec kind;
        int player;
        bool refused;
    } cases[] = {
        {"Big Rock", Archer(kHouseBodyBit), 0, false},
        {"Big Rock", Swordsman(kHouseBodyBit), 0, true},
        {"Big Rock", Archer(kHouseLifeBit), 0, true},
        {"Eagle Spirit", Swordsman(kHouseBodyBit), 0, true},
        {"Eagle Spirit", Archer(kHouseLifeBit), 1, false},
        {"Lion Spirit", Archer(kHouseBodyBit), 0, true},
        {"Lizard Spirit", Archer(kHouseBodyBit), 0, true},
        {"Shapeshifter", Archer(kHouseBodyBit), 0, true},
        {"Shapeshifter", Swordsman(kHouseDeathBit), 1, false},
        {"Vision Quest", Swordsman(kHouseBodyBit), 1, true},
        {"Visionary", Swordsman(kHouseBodyBit), 1, true},
        {"Visionary", Swordsman(kHouseBodyBit), 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.card) + (c.refused ? " refused" : " cast"));
        SCardWorld w;
        YDCreature* m = w.world.PlaceGroup(c.player, {5, 5}, {c.kind})->GetFirstMinion();
        EXPECT_EQ(Refused(w, CardId(c.card), m), c.refused);
    }
}

// --- Brother Wolf ---

// A full group, an enemy group, and a group that has its wolf already refuse the card; a recruit that
// carries a wolf may not join another wolf's group.
TEST(HelBodyCards, OneWolfToAFriendlyGroupWithRoom) {
    SCardWorld w;
    CGroup* full = w.world.PlaceRecruits(0, {2, 2}, 8);
    CGroup* enemy = w.world.PlaceRecruits(1, {8, 8}, 1);
    CGroup* pack = w.world.PlaceRecruits(0, {5, 5}, 1);
    EXPECT_EQ(PlayerCastOnGroup(w, CardId("Brother Wolf"), full), nullptr);
    EXPECT_EQ(full->GetSize(), 8);
    EXPECT_EQ(PlayerCastOnGroup(w, CardId("Brother Wolf"), enemy), nullptr);
    EXPECT_EQ(enemy->GetSize(), 1);
    ASSERT_NE(PlayerCastOnGroup(w, CardId("Brother Wolf"), pack), nullptr);
    ASSERT_EQ(pack->GetSize(), 2);
    EXPECT_EQ(PlayerCastOnGroup(w, CardId("Brother Wolf"), pack), nullptr);
    EXPECT_EQ(pack->GetSize(), 2);
    // A second pack with its own wolf: that wolf cannot join the first.
    CGroup* other = w.world.PlaceRecruits(0, {6, 6}, 1);
    ASSERT_NE(PlayerCastOnGroup(w, CardId("Brother Wolf"), other), nullptr);
    YDCreature* otherWolf = NewestMinion(other);
    CSpell* guard = pack->GetFirstMinion()->FindSpell(kWolfPack);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->OnOwnPlanRecruitJoinGroup(otherWolf), kWalkRefuse);
    EXPECT_EQ(guard->OnOwnPlanRecruitJoinGroup(w.world.PlaceRecruits(0, {8, 2}, 1)->GetFirstMinion()),
              kWalkNeutral);
}

// The wolf alone fights in its group's battles; falling outside a battle changes nothing, falling in one
// sends its group away, the card shown only while a minion of the group lives.
TEST(HelBodyCards, TheWolfsFallInBattleSendsItsGroupAway) {
    struct SCase {
        const char* name;
        bool battle;
        bool othersLive;
    } cases[] = {{"no battle", false, true}, {"battle", true, true}, {"battle, nobody left", true, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 1);
        CGroup* foes = w.world.PlaceRecruits(1, {5, 6}, 1);
        ASSERT_NE(PlayerCastOnGroup(w, CardId("Brother Wolf"), g), nullptr);
        YDCreature* wolf = NewestMinion(g);
        YDCreature* other = g->GetFirstMinion();
        CTestBattleHost host(false);
        CBattle battle(&host, g, foes);
        if (c.battle)
            w.world.Kernel().SetBattle(&battle);
        SCardWorld::BeginCombat(g, foes);
        EXPECT_NE(wolf->FindSpell(4262), nullptr) << "the others' attacks are cancelled";
        EXPECT_EQ(other->GetAttacks(), 0);
        if (!c.othersLive)
            other->Kick(foes->GetFirstMinion(), nullptr, 3);
        w.world.Presenter().ClearCalls();
        wolf->Kick(foes->GetFirstMinion(), nullptr, 3);
        EXPECT_EQ(ShownCards(w, kWolf), c.battle && c.othersLive ? 1 : 0);
        const bool away = c.othersLive && other->FindSpell(kWithdrawBattle) != nullptr;
        EXPECT_EQ(away, c.battle && c.othersLive);
        w.world.Kernel().SetBattle(nullptr);
    }
}

// --- Brown Striders ---

// The striders come onto a free forest near an enemy for combat with a hop sound, each hit tramples its
// victim once more (one token, melee down by its count), and the tokens stay when the striders go.
TEST(HelBodyCards, StridersTrampleTheirVictims) {
    SCardWorld w;
    TCountedRef<CSpell> card(CastSpell(w.Card(CardId("Brown Striders")), nullptr, 0));
    ASSERT_TRUE(card);
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(6, 6), kTerrainForest, w.world.Neutral(), 0, false));
    CGroup* foes = w.world.PlaceGroup(1, {6, 7}, {Swordsman(kHouseLifeBit)});
    YDCreature* victim = foes->GetFirstMinion();
    victim->BaseStats().m_melee = 5;
    victim->BaseStats().m_maxHitPoints = 30;
    victim->SetHitPoints(30);
    w.world.Presenter().ClearCalls();
    Phase(w, ON_PRE_COMBAT_PHASE);
    CGroup* striders = StridersOnBoard(w);
    ASSERT_NE(striders, nullptr);
    EXPECT_EQ(striders->GetSquare(), w.world.Square(6, 6));
    EXPECT_EQ(striders->GetSize(), 3);
    EXPECT_EQ(SCardWorld::Carriers(striders, kWithdrawRound3), 3);
    EXPECT_EQ(w.world.Presenter().ValuesOf("PlayGameSound"),
              (std::vector<std::vector<int>>{{kSoundHopStriders}}));
    for (YDCreature* strider : SCardWorld::Minions(striders))
        strider->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, victim, 1);
    const int trampledId = HelperId("Brown Striders");
    EXPECT_EQ(SCardWorld::SpellsOf(victim, trampledId), 1);
    EXPECT_EQ(victim->GetMeleeDamage(), 2);
    Phase(w, ON_ALL_COMBAT_OVER);
    EXPECT_EQ(StridersOnBoard(w), nullptr);
    EXPECT_EQ(victim->GetMeleeDamage(), 2);
}

// --- Spirit Binding ---

// An empty summoning square changes nothing; the first real summoning, the opponent's too, binds the
// recruit to the monster for good: its stats (attacks and house its own) and art, a gain of hit points
// healed, a loss taken off the maximum.
TEST(HelBodyCards, SpiritBindingTakesTheNextSummonedMonster) {
    constexpr int kGreatBear = 509; // 18 hit points, melee 3, armour 1, level 1
    struct SCase {
        const char* name;
        int recruitHp, wounds, summoner;
        int woundsAfter;
    } cases[] = {{"a stronger monster of the opponent's", 10, 3, 1, 3},
                 {"a weaker monster of the caster's", 30, 5, 0, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        YDCreature* m = LoneRecruit(w, Swordsman(kHouseLifeBit));
        m->BaseStats().m_maxHitPoints = c.recruitHp;
        m->SetHitPoints(c.recruitHp - c.wounds);
        const int attacks = m->GetAttacks();
        CSpell* card = w.OnMinion(CardId("Spirit Binding"), m);
        ASSERT_NE(card, nullptr);
        w.world.Square(8, 8)->RaiseEventWithSquare(ON_SUMMONING, w.world.Square(8, 8));
        EXPECT_EQ(card->GetName(), "Spirit Binding") << "no group: still waiting";
        w.world.Presenter().ClearCalls();
        ASSERT_NE(w.OnSquare(kGreatBear, {2, 2}, c.summoner), nullptr);
        EXPECT_EQ(card->GetName(), "Spirit Bound");
        EXPECT_EQ(ShownCards(w, CardId("Spirit Binding")), 1);
        EXPECT_EQ(card->GetArtId(), kGreatBear);
        EXPECT_EQ(StatsOf(m), (SStats{3, 0, 1, attacks, 1}));
        EXPECT_EQ(m->GetHouse(), kHouseLifeBit);
        EXPECT_EQ(m->GetMaxHitPoints(), 18);
        EXPECT_EQ(m->GetMaxHitPoints() - m->GetHitPoints(), c.woundsAfter);
        EXPECT_EQ(OnWorld(w, HelperId("Spirit Binding")), nullptr) << "the binding happens once";
        ASSERT_NE(w.OnSquare(kGreatBear, {8, 8}, c.summoner), nullptr);
        EXPECT_EQ(ShownCards(w, CardId("Spirit Binding")), 1);
        EXPECT_EQ(m->GetMaxHitPoints(), 18);
    }
}

// --- Vision Quest ---

// A card enchantment that takes its minion along when it is dispelled.
class CDeadlyCharm final : public CTestMinionSpell {
public:
    CDeadlyCharm(CPlayer* owner) : CTestMinionSpell(owner, 4968, nullptr) {}
    void Deactivate() override {
        YDCreature* m = GetCreature();
        CTestMinionSpell::Deactivate();
        if (m && m->IsAlive())
            m->Kick(nullptr, this, 3);
    }
};

// The seeker comes back two levels higher with a Rite of Growth; one that dies in the renewal is left be.
TEST(HelBodyCards, VisionQuestOnlyForThoseWhoLive) {
    for (bool dies : {false, true}) {
        SCOPED_TRACE(dies ? "dies" : "lives");
        SCardWorld w;
        CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
        YDCreature* seeker = g->GetMinionAt(1);
        seeker->SetHitPoints(1);
        if (dies) {
            ASSERT_NE(CastSpellOnMinion(new CDeadlyCharm(w.world.Red()), seeker, nullptr, 0), nullptr);
        }
        ASSERT_NE(PlayerCastOnMinion(w, CardId("Vision Quest"), seeker), nullptr);
        EXPECT_EQ(seeker->IsAlive(), !dies);
        EXPECT_EQ(seeker->FindSpell(HelperId("Vision Quest")) != nullptr, !dies);
        EXPECT_EQ(seeker->FindSpell(kRiteOfGrowth) != nullptr, !dies);
        if (!dies) {
            EXPECT_EQ(seeker->GetHitPoints(), seeker->GetMaxHitPoints());
            EXPECT_NE(seeker->GetGroup(), g);
            EXPECT_EQ(g->GetSize(), 1);
        }
    }
}

// --- the spirits ---

void HitBy(YDCreature* victim, YDCreature* attacker) {
    attacker->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, victim, 1);
}

// Runs turns until the were-form is in the form (or out of it); false if it never came.
bool TurnUntil(SCardWorld& w, CSpell* spell, int form) {
    for (int turn = 0; turn < 200; ++turn) {
        if (FormOf(spell) == form)
            return true;
        StartTurnOnWorld(w);
    }
    return FormOf(spell) == form;
}

// In form the eagle's hits kill monsters outright and leave recruits be; out of form nothing happens.
TEST(HelBodyCards, TheEagleKillsMonstersOnlyInForm) {
    SCardWorld w;
    YDCreature* eagle = LoneRecruit(w, Archer(kHouseLifeBit));
    CSpell* card = w.OnMinion(CardId("Eagle Spirit"), eagle);
    ASSERT_NE(card, nullptr);
    CGroup* foes = w.world.PlaceGroup(1, {5, 6}, {Monster(5, 80), Swordsman(kHouseDeathBit), Monster(5, 80)});
    HitBy(foes->GetMinionAt(1), eagle);
    EXPECT_TRUE(foes->GetMinionAt(1)->IsAlive());
    YDCreature* monster = foes->GetMinionAt(0);
    YDCreature* later = foes->GetMinionAt(2);
    HitBy(monster, eagle);
    EXPECT_FALSE(monster->IsAlive());
    ASSERT_TRUE(TurnUntil(w, card, 0));
    HitBy(later, eagle);
    EXPECT_TRUE(later->IsAlive());
}

// The lion's entry dispels every other card enchantment on its minion, friendly ones too; in form it takes
// no damage from monsters but spell damage, out of form full damage; recruits always hurt.
TEST(HelBodyCards, TheLionDrivesOffEnchantmentsAndShrugsOffMonsters) {
    SCardWorld w;
    YDCreature* lion = LoneRecruit(w, Swordsman(kHouseLifeBit));
    lion->BaseStats().m_maxHitPoints = 50;
    lion->SetHitPoints(50);
    TCountedRef<CSpell> friendly(w.OnMinion(CardId("Visionary"), lion));
    TCountedRef<CSpell> foreign(w.OnMinion(CardId("Spirit Binding"), lion, 1));
    ASSERT_TRUE(friendly);
    ASSERT_TRUE(foreign);
    CSpell* card = w.OnMinion(CardId("Lion Spirit"), lion);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(friendly->IsInPlay());
    EXPECT_FALSE(foreign->IsInPlay());
    EXPECT_TRUE(card->IsInPlay());
    CGroup* foes = w.world.PlaceGroup(1, {5, 6}, {Monster(2, 10), Swordsman(kHouseDeathBit)});
    struct SBlow {
        YDCreature* attacker;
        int flags;
        int loss;
    } inForm[] = {{foes->GetMinionAt(0), 1, 0}, {foes->GetMinionAt(0), 4, 3}, {foes->GetMinionAt(1), 1, 3}};
    for (const SBlow& b : inForm) {
        const int before = lion->GetHitPoints();
        lion->TakeDamage_(b.attacker, 3, b.flags | 8);
        EXPECT_EQ(before - lion->GetHitPoints(), b.loss) << b.flags;
    }
    ASSERT_TRUE(TurnUntil(w, card, 0));
    const int before = lion->GetHitPoints();
    lion->TakeDamage_(foes->GetMinionAt(0), 3, 9);
    EXPECT_EQ(before - lion->GetHitPoints(), 3) << "out of form";
}

// In form the lizard turns away the opponent's creature spells with its name; the controller's own spells
// and spells on other targets pass; out of form nothing is turned away.
TEST(HelBodyCards, TheLizardShieldsAgainstTheOpponent) {
    SCardWorld w;
    YDCreature* lizard = LoneRecruit(w, Swordsman(kHouseLifeBit));
    CSpell* card = w.OnMinion(CardId("Lizard Spirit"), lizard);
    ASSERT_NE(card, nullptr);
    TCountedRef<CSpell> theirs(w.Card(CardId("Spirit Binding"), 1));
    theirs->SetGame(&w.world.Game());
    SCastVerdict verdict;
    EXPECT_FALSE(lizard->IC(theirs.Get(), 0, &verdict));
    EXPECT_NE(verdict.text.find("Lizard Spirit"), std::string::npos) << verdict.text;
    EXPECT_FALSE(Refused(w, CardId("Spirit Binding"), lizard, 0));
    TCountedRef<CSpell> onGroup(new CTestGroupSpell(w.world.Blue(), 4970, nullptr));
    onGroup->SetGame(&w.world.Game());
    EXPECT_TRUE(lizard->IC(onGroup.Get(), 0, &verdict)) << "a group spell is no creature spell";
    ASSERT_TRUE(TurnUntil(w, card, 0));
    EXPECT_FALSE(Refused(w, CardId("Spirit Binding"), lizard, 1));
}

// --- the Shapeshifter ---

struct SShifterWorld {
    SCardWorld w;
    YDCreature* m = nullptr;
    CSpell* shifter = nullptr;
    SStats own{};

    explicit SShifterWorld(int player = 0) {
        m = LoneRecruit(w, Swordsman(kHouseLifeBit), player);
        m->BaseStats().m_attacks = 1;
        m->BaseStats().m_maxHitPoints = 40;
        m->SetHitPoints(40);
        own = StatsOf(m);
        shifter = w.OnMinion(CardId("Shapeshifter"), m, player);
    }
};

// Each shape lends its stats and powers, the own shape none; a second Shapeshifter is refused to both
// players while one is in play, and can be cast once it is gone.
TEST(HelBodyShapeshifter, EachShapeLendsItsStatsAndPowers) {
    SShifterWorld s;
    ASSERT_NE(s.shifter, nullptr);
    SCardWorld& w = s.w;
    CGroup* foes = w.world.PlaceGroup(1, {5, 6}, {Monster(2, 10)});
    const int lion = CardId("Lion Spirit");
    const int lizard = CardId("Lizard Spirit");
    struct SCase {
        int form;
        SStats stats;
        const char* tile;
    } cases[] = {
        {kBearSpirit, Plus(s.own, 1, 0, -1, 1, -1), "nations\\werebear\\"},
        {lion, Plus(s.own, 2, 0, -1, 0, 0), "nations\\lionspirit\\"},
        {lizard, Plus(s.own, 0, 0, 0, 0, 1), "nations\\lizardspirit\\"},
        {0, s.own, "nations\\life\\"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.form);
        ASSERT_TRUE(TurnUntil(w, s.shifter, c.form));
        ASSERT_TRUE(s.shifter->IsInPlay());
        EXPECT_EQ(StatsOf(s.m), c.stats);
        EXPECT_EQ(RecruitTileFrom(s.m, "nations\\life\\"), c.tile);
        const int before = s.m->GetHitPoints();
        s.m->TakeDamage_(foes->GetFirstMinion(), 2, 9);
        EXPECT_EQ(before - s.m->GetHitPoints(), c.form == lion ? 0 : 2);
        s.m->SetHitPoints(40);
        EXPECT_EQ(Refused(w, CardId("Spirit Binding"), s.m, 1), c.form == lizard);
        EXPECT_FALSE(Refused(w, CardId("Spirit Binding"), s.m, 0));
        EXPECT_TRUE(s.shifter->HasCard());
    }
    YDCreature* other = w.world.PlaceGroup(1, {8, 8}, {Swordsman(kHouseLifeBit)})->GetFirstMinion();
    for (int player : {0, 1}) {
        SCOPED_TRACE(player);
        YDCreature* target =
            player == 0 ? w.world.PlaceGroup(0, {2, 2}, {Swordsman()})->GetFirstMinion() : other;
        EXPECT_TRUE(Refused(w, CardId("Shapeshifter"), target, player));
    }
    s.shifter->DispelFromTarget();
    EXPECT_EQ(OnWorld(w, kOneInPlay), nullptr);
    EXPECT_EQ(StatsOf(s.m), s.own);
    EXPECT_FALSE(Refused(w, CardId("Shapeshifter"), other, 1));
}

// Drawing the lion drives the other card enchantments off the minion; the Shapeshifter itself, changing
// shape, stands for no card meanwhile and stays; drawing the lion again keeps the lion it has (no new
// dispel), and its card stands again.
TEST(HelBodyShapeshifter, TheLionFormDrivesOffTheOthersButNotTheShapeshifter) {
    SShifterWorld s;
    ASSERT_NE(s.shifter, nullptr);
    SCardWorld& w = s.w;
    const int lion = CardId("Lion Spirit");
    ASSERT_TRUE(TurnUntil(w, s.shifter, 0));
    TCountedRef<CSpell> friendly(w.OnMinion(CardId("Spirit Binding"), s.m));
    ASSERT_TRUE(friendly);
    ASSERT_TRUE(TurnUntil(w, s.shifter, lion));
    EXPECT_FALSE(friendly->IsInPlay());
    EXPECT_TRUE(s.shifter->IsInPlay());
    EXPECT_TRUE(s.shifter->HasCard());
    TCountedRef<CSpell> later(w.OnMinion(CardId("Spirit Binding"), s.m));
    ASSERT_TRUE(later);
    // Turns that draw the lion again change nothing.
    for (int turn = 0; turn < 40 && FormOf(s.shifter) == lion; ++turn) {
        EXPECT_TRUE(later->IsInPlay());
        StartTurnOnWorld(w);
    }
    EXPECT_NE(FormOf(s.shifter), lion) << "forty lions in a row";
}

// A card enchantment whose dispel takes the Shapeshifter along, so that the lion's entry drives it off
// while it is changing shape.
class CClingingCharm final : public CTestMinionSpell {
public:
    CClingingCharm(CPlayer* owner, CSpell* shifter)
        : CTestMinionSpell(owner, 4969, nullptr), m_shifter(shifter) {}
    void Deactivate() override {
        CTestMinionSpell::Deactivate();
        if (TCountedRef<CSpell> shifter = std::exchange(m_shifter, {}))
            shifter->DispelFromTarget();
    }

private:
    TCountedRef<CSpell> m_shifter;
};

// Driven off by its own lion's entry, the Shapeshifter finishes the change, leaves play with its marker and
// free costs, and gives the minion its own stats back; nothing it held is used after it is gone.
TEST(HelBodyShapeshifter, DrivenOffByItsOwnLionItLeavesSafely) {
    SShifterWorld s;
    ASSERT_NE(s.shifter, nullptr);
    SCardWorld& w = s.w;
    const int lion = CardId("Lion Spirit");
    ASSERT_TRUE(TurnUntil(w, s.shifter, 0));
    TCountedRef<CSpell> held(s.shifter);
    ASSERT_NE(CastSpellOnMinion(new CClingingCharm(w.world.Red(), s.shifter), s.m, nullptr, 0), nullptr);
    for (int turn = 0; turn < 200 && held->IsInPlay(); ++turn)
        StartTurnOnWorld(w);
    ASSERT_FALSE(held->IsInPlay());
    EXPECT_EQ(FormOf(held.Get()), lion);
    EXPECT_TRUE(held->HasCard());
    EXPECT_EQ(OnWorld(w, kOneInPlay), nullptr);
    EXPECT_EQ(StatsOf(s.m), s.own);
    const int before = s.m->GetHitPoints();
    s.m->TakeDamage_(w.world.PlaceGroup(1, {5, 6}, {Monster(2, 10)})->GetFirstMinion(), 2, 9);
    EXPECT_EQ(before - s.m->GetHitPoints(), 2);
    StartTurnOnWorld(w, 3);
    EXPECT_EQ(FormOf(held.Get()), lion) << "out of play it draws no more";
}

// The spirit cards cost the Shapeshifter's controller nothing on that player's own client, while it is in
// play; the hand keeps its cards through it all.
TEST(HelBodyShapeshifter, SpiritCardsAreFreeForItsController) {
    for (bool localIsCaster : {true, false}) {
        SCOPED_TRACE(localIsCaster ? "the caster's client" : "the opponent's client");
        SCardWorld w;
        std::string error;
        ASSERT_TRUE(w.world.LoadCardSetData(&error)) << error;
        CMageDlg& kernel = w.world.Kernel();
        const int caster = localIsCaster ? kernel.GetLocalPlayerIndex() : 1 - kernel.GetLocalPlayerIndex();
        std::vector<CSpell*> hand;
        for (int id : {kBearSpirit, CardId("Lion Spirit"), CardId("Lizard Spirit"), CardId("Eagle Spirit")})
            hand.push_back(kernel.AddCardToHand(kernel.GetLocalPlayer(), id, 0));
        for (CSpell* card : hand)
            ASSERT_NE(card, nullptr);
        const auto total = [](CSpell* card) { return card->GetCurrentCost().GetTotal(); };
        std::vector<int> before;
        for (CSpell* card : hand)
            before.push_back(total(card));
        YDCreature* m = LoneRecruit(w, Swordsman(kHouseLifeBit), caster);
        TCountedRef<CSpell> shifter(w.OnMinion(CardId("Shapeshifter"), m, caster));
        ASSERT_TRUE(shifter);
        for (size_t i = 0; i < hand.size(); ++i) {
            const bool free = localIsCaster && i < 3;
            EXPECT_EQ(total(hand[i]), free ? 0 : before[i]) << i;
            if (free) {
                EXPECT_EQ(hand[i]->GetCurrentCost().GetHouse(), kHouseBody);
            }
        }
        EXPECT_EQ(CardsInHand(kernel), 4);
        shifter->DispelFromTarget();
        for (size_t i = 0; i < hand.size(); ++i)
            EXPECT_EQ(total(hand[i]), before[i]) << i;
        EXPECT_EQ(CardsInHand(kernel), 4);
    }
}

// The caster's client and the opponent's draw the same shapes turn after turn: each draw is made on both.
TEST(HelBodyShapeshifter, BothClientsDrawTheSameShapes) {
    std::vector<int> shapes[2];
    for (int client : {0, 1}) {
        SGameSpellsScope spells;
        CTestWorld world(client == 0);
        YDCreature* m = world.PlaceGroup(0, {5, 5}, {Swordsman(kHouseLifeBit)})->GetFirstMinion();
        CSpell* shifter =
            CastSpellOnMinion(CreateSpellById(CardId("Shapeshifter"), world.Red()), m, nullptr, 0);
        ASSERT_NE(shifter, nullptr);
        for (int turn = 0; turn < 30; ++turn) {
            shapes[client].push_back(FormOf(shifter));
            for (int i = 0; i < 3; ++i)
                world.Player(i)->RaiseEvent(ON_COMMENCE_PHASE);
        }
    }
    EXPECT_EQ(shapes[0], shapes[1]);
    EXPECT_GT(std::set<int>(shapes[0].begin(), shapes[0].end()).size(), 2u) << "the shapes change";
}

// Two kernels of one seed with decks of the sphere agree after every turn: every shape draw, toss of a
// were-form and summoning happens on both.
TEST(HelBodyLockstep, GamesOfTheSphereStayInStep) {
    const std::vector<int> body = {811, 812, 813, 814, 815, 816, 817, 818, 819, 820};
    const SDeckGame cases[] = {{"body", body, 7}, {"body", body, 23}, {"body", body, 61}};
    RegisterLockstepCards(); // once per process, before the scope that puts the registries back
    for (const SDeckGame& c : cases)
        ExpectDeckGameInStep(c);
}

} // namespace
