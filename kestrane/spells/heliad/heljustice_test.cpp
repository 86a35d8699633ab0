// The justice cards of the card set Heliad on the test world: one scenario per card, then Jade Gargoyle's
// copies, Hapax Legomenon's ban, The Well on one client only, and the edges of Law of the Land.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/services/target_algorithms.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/local_cards.h"
#include "kestrane/world/magedlg.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace heljustice_test {

constexpr int kLawSquare = 4313;
constexpr int kGargoyle = 4311;
constexpr int kGargoyleWatch = 4312;
constexpr int kOrreryRule = 4314;
constexpr int kExileMarch = 4310;
constexpr int kProhibitionRule = 4315;

// The verdict of a player's cast of the card on the target, without casting it.
SCastVerdict TryOn(SCardWorld& w, int id, CSpellTarget* target, int player = 0, unsigned flags = 0) {
    TCountedRef<CSpell> card(w.Card(id, player));
    card->SetGame(&w.world.Game());
    SCastVerdict verdict;
    if (target->IC(card.Get(), flags, &verdict))
        verdict.code = 1;
    return verdict;
}
SCastVerdict TryOnWorld(SCardWorld& w, int id, int player = 0) {
    return TryOn(w, id, w.world.Kernel().GetWorldTarget(), player);
}
CSpell* OnWorld(SCardWorld& w, int id, int player = 0) {
    return CastSpell(w.Card(id, player), nullptr, 0);
}
void PreMovePhase(SCardWorld& w) {
    for (int i = 0; i < 3; ++i)
        w.world.Player(i)->RaiseEvent(ON_PRE_MOVE_PHASE);
}
int Living(const CGroup* g) {
    int n = 0;
    for (YDCreature* m = g ? g->GetFirstMinion() : nullptr; m; m = m->GetNext())
        n += m->IsAlive() ? 1 : 0;
    return n;
}
// A minion spell of a test id, as a player casts a card: not forced, so the targets are asked.
TCountedRef<CSpell> PlayerMinionSpell(SCardWorld& w, int id, int player = 0) {
    TCountedRef<CSpell> spell(new CTestMinionSpell(w.world.Player(player), id, nullptr));
    spell->SetGame(&w.world.Game());
    return spell;
}

// A free square of the board's outer ring, where an exiled group ends.
CPoint EdgeCell(SCardWorld& w) {
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y)
            if (CSquare* s = w.world.Square(x, y))
                if (!s->GetGroup() && !s->GetStructure() && GetEdgeTargeting()->IsTargetSquare(nullptr, s))
                    return CPoint(x, y);
    ADD_FAILURE() << "no edge square";
    return CPoint(0, 0);
}
bool AutoMoves(CGroup* group) {
    bool bot = false;
    YDCreature* first = group->GetFirstMinion();
    first->RaiseEventWithBot(ALTER_BOT, first, &bot);
    return bot;
}

// The helpers take their names from the card data.
void LoadNames(SCardWorld& w) {
    std::string error;
    ASSERT_TRUE(w.world.LoadCardSetData(&error)) << error;
}

// Each card cast once on a fresh world, and what the world shows afterwards.
TEST(HelJusticeCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        // Two turns on; then every player's structures lose their waiting novices.
        {"Census",
         [](SCardWorld& w, int id) {
             for (int player : {0, 1}) {
                 CRecruitFactory* keep = w.world.BuildStructure(player, {2 + 6 * player, 2}, kStructureKeep);
                 keep->AddNovices(3, 0, false);
             }
             return OnWorld(w, id);
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             CRecruitFactory* red = w.world.Square(2, 2)->GetStructure();
             CRecruitFactory* blue = w.world.Square(8, 2)->GetStructure();
             ASSERT_EQ(red->GetNoviceCount(), 3);
             ASSERT_EQ(blue->GetNoviceCount(), 3);
             StartTurnOnWorld(w);
             EXPECT_EQ(red->GetNoviceCount(), 3) << "not before it runs out";
             StartTurnOnWorld(w);
             EXPECT_TRUE(card->IsDispelled());
             EXPECT_EQ(red->GetNoviceCount(), 0);
             EXPECT_EQ(blue->GetNoviceCount(), 0);
             EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 1);
         }},
        // Minion spells on what stands in the keep are refused; square and world spells are not.
        {"Dracha's Decree",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(0, {5, 5}, kStructureKeep);
             w.world.PlaceRecruits(0, {5, 5}, 2);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             YDCreature* m = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             const SCastVerdict refused = TryOn(w, CardId("Orrery"), m, 1);
             EXPECT_NE(refused.code, 1);
             EXPECT_EQ(refused.text, "Dracha's Decree");
             EXPECT_EQ(TryOn(w, CardId("Law of the Land"), w.world.Square(5, 5), 0,
                             kCastOnStructure | kCastOnGroupSquare)
                           .code,
                       1);
             EXPECT_EQ(TryOnWorld(w, CardId("Census")).code, 1);
             YDCreature* outside = w.world.PlaceRecruits(0, {7, 7}, 1)->GetFirstMinion();
             EXPECT_EQ(TryOn(w, CardId("Orrery"), outside).code, 1);
             w.world.BuildStructure(1, {8, 8}, kStructureKeep);
             EXPECT_EQ(TryOn(w, CardId("Dracha's Decree"), w.world.Square(8, 8)).code, 2)
                 << "not on a foe's keep";
         }},
        // Every monster group walks off by itself, once; recruit groups are untouched. A group on the edge
        // when a turn starts dies there, the card shown.
        {"Exile",
         [](SCardWorld& w, int id) {
             w.world.PlaceGroup(2, {5, 5}, {Monster(3, 10), Monster(3, 10)});
             w.world.PlaceGroup(2, EdgeCell(w), {Monster(2, 8)});
             w.world.PlaceRecruits(1, {3, 3}, 2);
             return OnWorld(w, id);
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* inland = w.world.Square(5, 5)->GetGroup();
             CGroup* edge = nullptr;
             for (int x = 0; x < 12 && !edge; ++x)
                 for (int y = 0; y < 12 && !edge; ++y)
                     if (CSquare* s = w.world.Square(x, y))
                         if (s->GetGroup() && s->GetGroup() != inland &&
                             GetEdgeTargeting()->IsTargetSquare(nullptr, s))
                             edge = s->GetGroup();
             ASSERT_NE(edge, nullptr);
             CGroup* recruits = w.world.Square(3, 3)->GetGroup();
             EXPECT_EQ(SCardWorld::Carriers(inland, kExileMarch), 2);
             EXPECT_EQ(SCardWorld::Carriers(recruits, kExileMarch), 0);
             EXPECT_TRUE(AutoMoves(inland));
             EXPECT_FALSE(AutoMoves(recruits));
             YDCreature* first = inland->GetFirstMinion();
             BCustomTargetAlgorithm* algorithm = nullptr;
             first->RaiseEventWithTargetAlgorithm(ALTER_TARGET_ALGORITHM, first, &algorithm);
             EXPECT_EQ(algorithm, GetEdgeTargeting()) << "it walks to the edge";
             MoveDescript descript;
             first->RaiseEventWithMoveDescript(ALTER_MOVE_DESCRIPT, first, &descript);
             EXPECT_EQ(descript.m_huntRange, GetMoveDesc(kExileMarch)->m_huntRange);
             ASSERT_NE(OnWorld(w, CardId("Exile")), nullptr);
             for (YDCreature* m : SCardWorld::Minions(inland))
                 EXPECT_EQ(SCardWorld::SpellsOf(m, kExileMarch), 1) << "once";
             w.world.Presenter().ClearCalls();
             StartTurnOnWorld(w);
             EXPECT_EQ(Living(edge), 0);
             EXPECT_EQ(Living(inland), 2);
             EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 1);
         }},
        // The first minion or group spell carried out against the group is refused, and Gilt is gone.
        {"Gilt",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 2));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             EXPECT_EQ(SCardWorld::Carriers(g, CardId("Gilt")), 2);
             TCountedRef<CSpell> inHand(w.Card(CardId("Orrery"), 1));
             inHand->SetGame(&w.world.Game());
             inHand->SetState(kSpellInHand);
             SCastVerdict verdict;
             EXPECT_TRUE(g->GetFirstMinion()->IC(inHand.Get(), 0, &verdict))
                 << "asked from the hand: allowed";
             EXPECT_EQ(SCardWorld::Carriers(g, CardId("Gilt")), 2);
             EXPECT_EQ(PlayerCastOnMinion(w, CardId("Orrery"), g->GetFirstMinion(), 1), nullptr);
             EXPECT_EQ(SCardWorld::Carriers(g, CardId("Gilt")), 0);
             EXPECT_NE(PlayerCastOnMinion(w, CardId("Orrery"), g->GetFirstMinion(), 1), nullptr) << "used up";
         }},
        // The first card attached after it is named to its controller and banned.
        {"Hapax Legomenon", [](SCardWorld& w, int id) { return OnWorld(w, id); },
         [](SCardWorld& w, CSpell*) {
             YDCreature* m = w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
             ASSERT_NE(PlayerCastOnMinion(w, CardId("Orrery"), m), nullptr);
             ASSERT_EQ(w.world.Presenter().Texts().size(), 1u);
             EXPECT_EQ(w.world.Presenter().Texts()[0], "Orrery may not be cast again this game.");
             EXPECT_EQ(w.world.Presenter().ValuesOf("ShowSpeech")[0][0], 3) << "to its controller";
             const SCastVerdict refused = TryOnWorld(w, CardId("Orrery"), 1);
             EXPECT_NE(refused.code, 1);
         }},
        // No hand draws for three turns.
        {"Injunction", [](SCardWorld& w, int id) { return OnWorld(w, id); },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             EXPECT_FALSE(w.world.Kernel().GetHandMode());
             StartTurnOnWorld(w, 2);
             EXPECT_FALSE(w.world.Kernel().GetHandMode());
             StartTurnOnWorld(w);
             EXPECT_TRUE(card->IsDispelled());
             EXPECT_TRUE(w.world.Kernel().GetHandMode());
         }},
        // A lone recruit gives way to a Justice swordsman carrying the gargoyle; its group lives on.
        {"Jade Gargoyle",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             ASSERT_EQ(Living(g), 1) << "the placeholder is gone";
             YDCreature* gargoyle = nullptr;
             for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
                 if (m->IsAlive())
                     gargoyle = m;
             EXPECT_EQ(gargoyle->GetHouse(), kHouseJusticeBit);
             EXPECT_EQ(GetMinionClassCode(gargoyle), kClassSwordsman);
             CSpell* helper = gargoyle->FindSpell(kGargoyle);
             ASSERT_NE(helper, nullptr);
             EXPECT_EQ(helper->GetArtId(), CardId("Jade Gargoyle"));
             EXPECT_EQ(RecruitTileFrom(gargoyle, "nations\\"), "nations\\jadegargoyle\\");
             EXPECT_EQ(SCardWorld::Carriers(g, kGargoyleWatch), 1);
         }},
        // The eight squares around get the rule for six turns; the card pops up at the end.
        {"Law of the Land",
         [](SCardWorld& w, int id) {
             LoadNames(w);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             int protectedSquares = 0;
             for (int dx = -1; dx <= 1; ++dx)
                 for (int dy = -1; dy <= 1; ++dy)
                     protectedSquares += SCardWorld::SpellsOf(w.world.Square(5 + dx, 5 + dy), kLawSquare);
             EXPECT_EQ(protectedSquares, 8);
             EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(5, 5), kLawSquare), 0);
             const SCastVerdict refused = TryOn(w, CardId("Law of the Land"), w.world.Square(5, 6), 1);
             EXPECT_NE(refused.code, 1);
             EXPECT_EQ(refused.text, "Law of the Land") << refused.code;
             YDCreature* there = w.world.PlaceRecruits(1, {4, 6}, 1)->GetFirstMinion();
             EXPECT_EQ(TryOn(w, CardId("Orrery"), there, 1).code, 1) << "minion spells pass";
             StartTurnOnWorld(w, 5);
             EXPECT_FALSE(card->IsDispelled());
             EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 0);
             StartTurnOnWorld(w);
             EXPECT_TRUE(card->IsDispelled());
             EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(5, 6), kLawSquare), 0);
             EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 1) << "the card, not its eight squares";
             EXPECT_EQ(TryOn(w, CardId("Law of the Land"), w.world.Square(5, 6), 1).code, 1);
         }},
        // While its recruit lives no world spell and no second Orrery may be cast, by either player.
        {"Orrery",
         [](SCardWorld& w, int id) {
             LoadNames(w);
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_EQ(w.world.Presenter().ValuesOf("PushBoardArt"), (std::vector<std::vector<int>>{{2}}));
             for (int player : {0, 1}) {
                 const SCastVerdict world = TryOnWorld(w, CardId("Census"), player);
                 EXPECT_NE(world.code, 1);
                 EXPECT_EQ(world.text, "Orrery") << world.code;
             }
             YDCreature* other = w.world.PlaceRecruits(1, {7, 7}, 1)->GetFirstMinion();
             EXPECT_EQ(TryOn(w, CardId("Orrery"), other, 1).code, 4) << "refused as a second one";
             w.world.Square(5, 5)->GetGroup()->GetFirstMinion()->Kick(nullptr, nullptr, 4);
             EXPECT_EQ(SCardWorld::SpellsOf(w.world.Kernel().GetWorldTarget(), kOrreryRule), 0);
             EXPECT_EQ(w.world.Presenter().ValuesOf("PopBoardArt"), (std::vector<std::vector<int>>{{2}}));
             EXPECT_EQ(TryOnWorld(w, CardId("Census"), 1).code, 1);
         }},
        // From the first new turn to the second, a card in hand that costs its caster's second house mana
        // is refused; one that costs only the first is not.
        {"Prohibition",
         [](SCardWorld& w, int id) {
             LoadNames(w);
             w.world.Red()->SetHouse(kHouseJustice);
             return OnWorld(w, id);
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             const auto inHand = [&w](int order, int mystery) {
                 TCountedRef<CSpell> spell(new CTestWorldSpell(w.world.Red(), 9434, nullptr));
                 spell->SetGame(&w.world.Game());
                 spell->SetState(kSpellInHand);
                 CSpellCost cost;
                 cost.SetHouse(kHouseJustice);
                 cost.SetCost(kManaOrder, order);
                 cost.SetCost(kManaMystery, mystery);
                 spell->SetCost(cost);
                 SCastVerdict verdict;
                 if (w.world.Kernel().GetWorldTarget()->IC(spell.Get(), 0, &verdict))
                     verdict.code = 1;
                 return verdict;
             };
             EXPECT_EQ(inHand(1, 1).code, 1) << "not on the turn of casting";
             StartTurnOnWorld(w);
             const SCastVerdict refused = inHand(1, 1);
             EXPECT_NE(refused.code, 1);
             EXPECT_EQ(refused.text, "Prohibition");
             EXPECT_EQ(inHand(2, 0).code, 1);
             StartTurnOnWorld(w);
             EXPECT_TRUE(card->IsDispelled());
             EXPECT_EQ(SCardWorld::SpellsOf(w.world.Kernel().GetWorldTarget(), kProhibitionRule), 0);
             EXPECT_EQ(inHand(1, 1).code, 1);
         }},
        // Six turns; its picture on its controller's screen; no discard, nothing returned.
        {"The Well", [](SCardWorld& w, int id) { return OnWorld(w, id); },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             EXPECT_EQ(w.world.Presenter().ValuesOf("PushBoardArt"), (std::vector<std::vector<int>>{{3}}));
             const int deck = w.world.Kernel().GetDeck().GetSize();
             PreMovePhase(w);
             EXPECT_EQ(w.world.Kernel().GetDeck().GetSize(), deck);
             EXPECT_TRUE(w.world.Presenter().Texts().empty());
             StartTurnOnWorld(w, 6);
             EXPECT_TRUE(card->IsDispelled());
         }},
    };
    PlayCardScenarios(scenarios);
}

// The gargoyle refuses minion spells itself and takes a copy of those cast on its group mates; a copy never
// spawns another, and Jade Gargoyle is never copied.
TEST(HelJusticeCards, JadeGargoyleCopiesWhatItsGroupMatesReceive) {
    SCardWorld w;
    LoadNames(w);
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 3);
    YDCreature* target = g->GetFirstMinion()->GetNext();
    ASSERT_NE(w.OnMinion(CardId("Jade Gargoyle"), target), nullptr);
    ASSERT_EQ(Living(g), 3);
    YDCreature* gargoyle = g->GetFirstMinion()->GetNext();
    ASSERT_NE(gargoyle->FindSpell(kGargoyle), nullptr) << "the gargoyle stands in its target's place";
    EXPECT_EQ(SCardWorld::Carriers(g, kGargoyleWatch), 3);
    YDCreature* mate = g->GetFirstMinion();
    YDCreature* foe = w.world.PlaceRecruits(1, {7, 7}, 1)->GetFirstMinion();
    EXPECT_EQ(TryOn(w, CardId("Jade Gargoyle"), foe).code, 2) << "only on a friendly recruit";

    // On the gargoyle itself: refused, for either player.
    for (int player : {0, 1}) {
        const SCastVerdict refused = TryOn(w, CardId("Orrery"), gargoyle, player);
        EXPECT_NE(refused.code, 1);
        EXPECT_EQ(refused.text, "Jade Gargoyle") << refused.code;
    }
    // On a mate: it lands there and a copy lands on the gargoyle, marked as the gargoyle's own.
    const int talisman = CardId("Talisman of Souls");
    ASSERT_NE(PlayerCastOnMinion(w, talisman, mate, 1), nullptr);
    EXPECT_NE(mate->FindSpell(talisman), nullptr);
    CSpell* copy = gargoyle->FindSpell(talisman);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCastFlags() & 0x180, 0x180);
    EXPECT_FALSE(copy->IsForced());
    EXPECT_EQ(copy->GetController(), w.world.Red()) << "the gargoyle's controller";
    EXPECT_EQ(SCardWorld::SpellsOf(gargoyle, talisman), 1) << "the copy spawned no further copy";
    EXPECT_EQ(SCardWorld::SpellsOf(g->GetFirstMinion()->GetNext()->GetNext(), talisman), 0);
    EXPECT_NE(gargoyle->FindSpell(kGargoyle), nullptr);

    // Forced casts, and another Jade Gargoyle, are not copied.
    YDCreature* third = g->GetFirstMinion()->GetNext()->GetNext();
    ASSERT_NE(w.OnMinion(CardId("Chamberlain"), third, 1), nullptr);
    EXPECT_EQ(gargoyle->FindSpell(CardId("Chamberlain")), nullptr);
    ASSERT_NE(PlayerCastOnMinion(w, CardId("Jade Gargoyle"), third), nullptr);
    int gargoyles = 0;
    for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
        if (m->IsAlive())
            gargoyles += SCardWorld::SpellsOf(m, kGargoyle);
    EXPECT_EQ(gargoyles, 2) << "the second gargoyle was not copied onto the first";
    EXPECT_EQ(Living(g), 3);
}

// A group spell asks the copy on every minion, and each copy leaves as it refuses; none is left.
TEST(HelJusticeCards, GiltRefusesAGroupSpellWithEveryCopy) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 3);
    ASSERT_NE(w.OnGroup(CardId("Gilt"), g), nullptr);
    ASSERT_EQ(SCardWorld::Carriers(g, CardId("Gilt")), 3);
    EXPECT_EQ(PlayerCastOnGroup(w, CardId("Justicars"), g, 1), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Justicars")), 0);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Gilt")), 0);
    EXPECT_EQ(Living(g), 3);
}

// Only the first card after it is banned, for both players and on any target; what is not noted does not
// take the ban.
TEST(HelJusticeCards, HapaxLegomenonBansOnlyTheFirstNotedCard) {
    SCardWorld w;
    ASSERT_NE(OnWorld(w, CardId("Hapax Legomenon")), nullptr);
    YDCreature* m = w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    // Not noted: a forced cast, a spell that stands for no card.
    ASSERT_NE(w.OnMinion(CardId("Orrery"), m), nullptr);
    TCountedRef<CSpell> cardless = PlayerMinionSpell(w, 9433, 1);
    cardless->SetHasCard(false);
    ASSERT_NE(ExecuteOnMinion(cardless.Get(), m, 0), nullptr);
    EXPECT_TRUE(w.world.Presenter().Texts().empty());

    // The first card, a group card, is named once although it spreads over the group.
    CGroup* other = w.world.PlaceRecruits(1, {7, 7}, 2);
    ASSERT_NE(PlayerCastOnGroup(w, CardId("Gilt"), other, 1), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(other, CardId("Gilt")), 2);
    ASSERT_EQ(w.world.Presenter().Texts().size(), 1u);
    EXPECT_EQ(w.world.Presenter().Texts()[0], "Gilt may not be cast again this game.");
    ASSERT_NE(PlayerCastOnMinion(w, CardId("Jade Gargoyle"), m), nullptr) << "the second card is not banned";
    EXPECT_EQ(w.world.Presenter().Texts().size(), 1u);
    for (int player : {0, 1}) {
        CGroup* anywhere = w.world.PlaceRecruits(player, {3 + 3 * player, 3}, 1);
        const SCastVerdict refused = TryOn(w, CardId("Gilt"), anywhere, player);
        EXPECT_NE(refused.code, 1);
        EXPECT_EQ(refused.text, "Hapax Legomenon");
    }
}

// The discarded card goes back to the controller's deck on the controller's client; the other client does
// nothing, and a second The Well cannot be cast while one lies on the world.
TEST(HelJusticeCards, TheWellReturnsTheDiscardOnlyOnItsControllersClient) {
    for (bool controllerIsLocal : {true, false}) {
        SCOPED_TRACE(controllerIsLocal);
        SCardWorld w;
        LoadNames(w);
        CMageDlg& kernel = w.world.Kernel();
        CSpell* card = kernel.AddCardToHand(nullptr, CardId("Census"), kHouseJustice);
        ASSERT_NE(card, nullptr);
        kernel.SetOrdersMode(EOrdersMode::Live);
        kernel.SetOrdering(true);
        ASSERT_TRUE(kernel.SetDiscardCard(card));
        kernel.Cards().DiscardChosenCard();
        ASSERT_EQ(kernel.GetHandPending().first.cardId, CardId("Census"));

        ASSERT_NE(OnWorld(w, CardId("The Well"), controllerIsLocal ? 0 : 1), nullptr);
        EXPECT_EQ(w.world.Presenter().Count("PushBoardArt"), controllerIsLocal ? 1 : 0);
        const int before = kernel.GetDeck().GetSize();
        PreMovePhase(w);
        if (controllerIsLocal) {
            ASSERT_EQ(kernel.GetDeck().GetSize(), before + 1);
            EXPECT_EQ(kernel.GetDeck().Peek(before).cardId, CardId("Census")) << "at the bottom";
            ASSERT_EQ(w.world.Presenter().Texts().size(), 1u);
            EXPECT_EQ(w.world.Presenter().Texts()[0], "Census has been returned to the bottom of your deck.");
        } else {
            EXPECT_EQ(kernel.GetDeck().GetSize(), before);
            EXPECT_TRUE(w.world.Presenter().Texts().empty());
        }
        // Its controller's second one is refused as a second of its kind (answer 3); the other player's
        // fails its requirement.
        const int controller = controllerIsLocal ? 0 : 1;
        EXPECT_EQ(TryOnWorld(w, CardId("The Well"), controller).code, 4);
        EXPECT_EQ(TryOnWorld(w, CardId("The Well"), 1 - controller).code, 2);
    }
}

// Only the squares around that lie on the board and are free of structures and their footprints are
// protected: at the board's edge fewer, beside a town not the town's square.
TEST(HelJusticeCards, LawOfTheLandSparesStructuresAndTheBoardsEdge) {
    struct SCase {
        const char* what;
        bool atEdge;
        bool town;
    } const cases[] = {{"at the board's edge", true, false}, {"beside a town", false, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        CPoint cell(5, 5);
        if (c.atEdge)
            for (int x = 11; x >= 0; --x)
                if (w.world.Square(x, 0))
                    cell = CPoint(x, 0);
        if (c.town)
            w.world.BuildStructure(0, {cell.x, cell.y + 1}, kStructureTown);
        int expected = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const CSquare* s = w.world.Square(cell.x + dx, cell.y + dy);
                if ((dx != 0 || dy != 0) && s && !s->GetStructure() && s->GetStructurePart() == -1)
                    ++expected;
            }
        EXPECT_LT(expected, 8);
        ASSERT_NE(w.OnSquare(CardId("Law of the Land"), cell), nullptr);
        int n = 0;
        for (int x = 0; x < 12; ++x)
            for (int y = 0; y < 12; ++y)
                if (CSquare* s = w.world.Square(x, y))
                    n += SCardWorld::SpellsOf(s, kLawSquare);
        EXPECT_EQ(n, expected);
        if (c.town) {
            EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(cell.x, cell.y + 1), kLawSquare), 0);
        }
    }
}

} // namespace heljustice_test
