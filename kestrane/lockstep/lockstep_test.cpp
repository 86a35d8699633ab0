#include "kestrane/lockstep/lockstep_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/set_mana.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/town.h"
#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/headless/orders_driver.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/lockstep/game_relay.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/services/potents.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_support/child_sequence_mana.h"
#include "kestrane/spells/_support/town_mana_art_layers.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_kernel.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/board_generation.h"
#include "kestrane/world/checksum_exchange.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/magedlg_checksum.h"
#include "kestrane/world/magedlg_start.h"
#include "kestrane/world/squarearray.h"
#include "kestrane/world/state_digest.h"
#include "mirovane/mvdata/game_constants.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptlog/log_testing.h"
#include "pombrel/pttext/stringlist.h"

namespace {

int Count(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// The orders, written as the opponent's message, handed to red's client alone; red then gives its own and
// the relay runs until nothing is left.
void GiveRedTheseOrders(CLockstepGame& game, const CMsgGameOrders& orders) {
    YDStringList list;
    orders.Write(list);
    game.RedKernel().Turn().Receive(list, true);
    game.RedKernel().Turn().SubmitOrders();
    game.Settle();
}

TEST(Lockstep, TwoKernelsAgreeAfterEveryTurn) {
    for (uint32_t seed : {1u, 77u, 2024u}) {
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CLockstepGame game(seed);
        const int turns = 12;
        EXPECT_EQ(game.Play(turns), turns)
            << "seed " << seed << " results " << game.RedKernel().Turn().GetGameResult() << "/"
            << game.BlueKernel().Turn().GetGameResult() << "\n"
            << game.Turns().back().redSum << "\n"
            << game.Turns().back().blueSum << "\n"
            << game.DigestDifference();
        int casts = 0, moves = 0, trainings = 0, battles = 0;
        for (const SLockstepTurn& t : game.Turns()) {
            casts += t.casts;
            moves += t.moves;
            trainings += t.trainings;
            battles += t.battles;
        }
        EXPECT_GT(casts, turns / 2) << "the drivers hardly played";
        EXPECT_GT(moves, turns) << "the groups hardly moved";
        EXPECT_GT(trainings, 0) << "nobody trained";
        EXPECT_GT(battles, 0) << "no battle was fought";
        EXPECT_EQ(game.RedKernel().Turn().Number(), turns + 1);
        EXPECT_EQ(game.BlueKernel().Turn().Number(), turns + 1);
        EXPECT_EQ(game.Relay().CountOf(kMsgGameOrders), 2 * turns);
        EXPECT_EQ(game.Relay().CountOf(kMsgChecksum), 2 * (turns + 1));
        EXPECT_TRUE(presenter.Boxes().empty());
        EXPECT_EQ(game.RedKernel().Turn().CountBadOrders() + game.BlueKernel().Turn().CountBadOrders(), 0);
        EXPECT_FALSE(game.RedKernel().Turn().Checksums().HasGameSum()) << "the comparison did not finish";
    }
}

// Each side holds its own deck and hand: dealt by its own driver, the hand filled at every turn's start,
// a cast card leaving the hand when the orders are carried out and a discarded one in the spell phase.
TEST(Lockstep, EachSidePlaysFromItsOwnDeckAndHand) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    CLockstepGame game(21);
    CMageDlg* kernels[] = {&game.RedKernel(), &game.BlueKernel()};
    int dealt = 0;
    for (CMageDlg* kernel : kernels) {
        EXPECT_EQ(kernel->Cards().Hand().CountCards(), CHand::kSize) << "the first turn fills the hand";
        dealt += kernel->Cards().Deck().GetSize() + CHand::kSize;
    }
    EXPECT_NE(LocalCardsText(game.RedKernel()), LocalCardsText(game.BlueKernel())) << "one deal for both";
    int used = 0;
    int discards = 0;
    for (int t = 0; t < 16; ++t) {
        const SLockstepTurn& turn = game.PlayTurn();
        ASSERT_TRUE(turn.InStep()) << game.DigestDifference();
        used += turn.casts + turn.discards;
        discards += turn.discards;
        int left = 0;
        for (CMageDlg* kernel : kernels) {
            left += kernel->Cards().Deck().GetSize() + kernel->Cards().Hand().CountCards();
            if (!kernel->Cards().Deck().IsEmpty()) {
                EXPECT_EQ(kernel->Cards().Hand().CountCards(), CHand::kSize) << "turn " << turn.turn;
            }
        }
        EXPECT_EQ(dealt - left, used) << "every card that left was cast or discarded, turn " << turn.turn;
        // Red's discard of the turn is the hand's pending pair until the next spell phase.
        const auto [card, cost] = game.RedKernel().Cards().GetHandPending();
        EXPECT_EQ(card.cardId != 0, turn.redDiscardSlot >= 0) << "turn " << turn.turn;
        EXPECT_EQ(cost != nullptr, turn.redDiscardSlot >= 0) << "turn " << turn.turn;
    }
    EXPECT_GT(discards, 0) << "no card was ever discarded";
    EXPECT_GT(used - discards, 8) << "the drivers hardly cast";
    EXPECT_EQ(game.RedKernel().Turn().CountBadOrders() + game.BlueKernel().Turn().CountBadOrders(), 0);
}

// Decks built for two houses from a pool of every card, drivers that march on the other keep: the game
// runs until a keep falls, both sides send the results that answer each other and leave, all in step.
TEST(Lockstep, AGameOfTwoBuiltDecksRunsToItsEnd) {
    RegisterLockstepCards();
    SGameSpellsScope spells;
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    orbtest::LogCapture log(kLogInfo);
    CLockstepGame game(31, 6);
    std::string error;
    ASSERT_TRUE(game.Red().LoadCardSetData(&error)) << error;
    const uint32_t bits = GetLocalNinjaManager().GetBits();
    GetLocalNinjaManager().SetOptions(kAllCardSetsMask);
    CCardCollection pool('O');
    for (int id : GetRegisteredSpellIds())
        pool.SetQuantity(id, 3);
    std::vector<int> houses;
    for (int house = 1; house <= 12 && houses.size() < 2; ++house) {
        CCardCollection deck('O');
        if (CCardCollection::BuildDeckForHouse(pool, deck, house))
            houses.push_back(house);
    }
    const bool dealt = houses.size() == 2 && game.DealBuiltDecks(pool, houses[0], houses[1]);
    CCardCollection redDeck('O');
    const bool built = dealt && CCardCollection::BuildDeckForHouse(pool, redDeck, houses[0]);
    GetLocalNinjaManager().SetOptions(bits);
    ASSERT_TRUE(dealt) << "the pool of " << pool.GetCardIds().size() << " cards builds decks for "
                       << houses.size() << " houses";
    ASSERT_TRUE(built);
    EXPECT_EQ(game.RedKernel().Cards().Deck().GetSize() + game.RedKernel().Cards().Hand().CountCards(),
              redDeck.TotalQuantity())
        << "every copy of the built deck is dealt";
    EXPECT_EQ(game.RedKernel().Cards().Deck().GetHouse(), houses[0]);
    EXPECT_EQ(game.BlueKernel().Cards().Deck().GetHouse(), houses[1]);
    EXPECT_EQ(game.RedKernel().Cards().Hand().CountCards(), CHand::kSize);
    game.SetAttacking(true);
    const int limit = 200;
    const int played = game.Play(limit);
    ASSERT_TRUE(game.Over()) << "no keep fell in " << limit << " turns";
    ASSERT_EQ(played, static_cast<int>(game.Turns().size())) << game.DigestDifference();
    const int red = game.RedKernel().Turn().GetGameResult();
    const int blue = game.BlueKernel().Turn().GetGameResult();
    EXPECT_EQ(game.RedKernel().Turn().GetOpponentResult(), blue);
    EXPECT_EQ(game.BlueKernel().Turn().GetOpponentResult(), red);
    EXPECT_TRUE((red == kMsgVictory && blue == kMsgDefeat) || (red == kMsgDefeat && blue == kMsgVictory) ||
                (red == kMsgDraw && blue == kMsgDraw))
        << red << " against " << blue;
    for (CTestWorld* world : {&game.Red(), &game.Blue()}) {
        EXPECT_NE(world->Kernel().GetStateFlags() & kKernelLeaving, 0u);
        EXPECT_EQ(Count(world->Kernel().StandInCalls(), "ReturnToLobby"), 1);
    }
    EXPECT_EQ(Count(log.Bodies(), "Sending Victory Message") + Count(log.Bodies(), "Sending Defeat Message") +
                  Count(log.Bodies(), "Sending Draw Message"),
              2)
        << "one result a side";
    EXPECT_EQ(game.Play(3), 0) << "nothing is played after the end";
    for (const auto& box : presenter.Boxes())
        ADD_FAILURE() << "a box: " << box.caption << ": " << box.text;
}

// One change on the blue side only, and the report it must give.
struct SDesync {
    const char* component;
    int components;                            // how many components the change reaches
    std::function<int(CLockstepGame&)> change; // answers the difference red minus blue
};

YDCreature* FirstMinion(CTestWorld& world) {
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (CSquare* s = world.Square(x, y); s && s->GetGroup() && s->GetGroup()->GetFirstMinion())
                return s->GetGroup()->GetFirstMinion();
    return nullptr;
}

// No group starts a step from a keep that is not its owner's (the neutral monsters: from any keep), so
// no game ends in its first turn by a walk onto a keep, whoever attacks. These seeds once put one of red's
// groups next to blue's keep, and red's attacking driver took it at once.
TEST(Lockstep, NoGroupStartsWhereItCouldTakeAKeepInTheFirstTurn) {
    for (uint32_t seed : {23u, 43u, 53u, 61u, 98u, 156u, 157u, 160u, 1000u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CLockstepGame game(seed);
        game.SetAttacking(true);
        CMageDlg& kernel = game.RedKernel();
        CSquare* keeps[] = {kernel.GetPlayer(0)->GetKeep()->GetSquare(),
                            kernel.GetPlayer(1)->GetKeep()->GetSquare()};
        int groups = 0;
        for (SBoardCursor cursor(kernel.GetBoard(), true); cursor.Next();) {
            CGroup* group = (*cursor)->GetGroup();
            if (!group)
                continue;
            ++groups;
            const int owner = kernel.GetPlayerIndex(group->GetOwner());
            for (int player = 0; player < 2; ++player)
                if (player != owner) {
                    EXPECT_GT((*cursor)->GetStepDistance(keeps[player]), group->GetMoveRange())
                        << "a group of " << owner << " at " << cursor.Cell().x << "," << cursor.Cell().y;
                }
        }
        EXPECT_EQ(groups, 8);
        ASSERT_TRUE(game.PlayTurn().InStep());
        for (int player = 0; player < 2; ++player) {
            const CGroup* there = keeps[player]->GetGroup();
            EXPECT_TRUE(!there || there->GetOwner() == kernel.GetPlayer(player)) << "keep of " << player;
        }
        EXPECT_FALSE(game.Over());
    }
}

// A game on a generated board: both sides are dealt the same towns, keeps and terrain from the game's seed,
// the placed groups stand only where a group may (no structure, no keep's footprint, no water, mountain,
// volcano, void or swamp), and the game runs in step.
TEST(Lockstep, AGameOnAGeneratedBoardIsDealtAlikeAndStaysInStep) {
    struct SCase {
        int mapKind;
        uint32_t options;
        uint32_t seed;
    };
    const SCase cases[] = {
        {0, 0, 3}, {2, kBoardMirrored, 11}, {4, 0, 19}, {5, kBoardMirrored, 23}, {6, 0, 29}};
    RegisterLockstepCards(); // once per process, before the scope that puts the registries back
    SGameSpellsScope spells;
    for (const SCase& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.mapKind) + " options " + std::to_string(c.options));
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CLockstepGame game(c.seed, 9, {}, SLockstepBoard{c.mapKind, c.options});
        CMageDlg& kernel = game.BlueKernel();
        ASSERT_EQ(StateDigestText(game.RedKernel()), StateDigestText(kernel));
        std::map<int, int> terrains;
        int towns = 0, placed = 0;
        for (SBoardCursor cursor(kernel.GetBoard(), kernel.IsLocalRed()); cursor.Next();) {
            CSquare* square = *cursor;
            ++terrains[square->GetTerrainOverride()];
            towns += square->HasStructure() && square->GetStructureKind() == kStructureTown ? 1 : 0;
            const CGroup* group = square->GetGroup();
            if (!group || square->HasStructure())
                continue; // a keep's first recruits stand in it
            ++placed;
            EXPECT_EQ(square->GetStructurePart(), -1) << cursor.Cell().x << "," << cursor.Cell().y;
            for (int blocked :
                 {kTerrainWater, kTerrainMountain, kTerrainVolcano, kTerrainVoid, kTerrainSwamp})
                EXPECT_NE(square->GetTerrainOverride(), blocked) << cursor.Cell().x << "," << cursor.Cell().y;
        }
        EXPECT_GE(towns, 4);
        EXPECT_EQ(placed, 9);
        EXPECT_GT(terrains.size(), 2u) << "the board has terrain";
        for (int player = 0; player < 2; ++player) {
            ASSERT_NE(kernel.GetPlayer(player)->GetKeep(), nullptr);
            EXPECT_NE(kernel.GetPlayer(player)->GetKeep()->GetSquare()->GetGroup(), nullptr)
                << "the keep's first recruits";
        }
        EXPECT_EQ(game.Play(8), 8) << game.DigestDifference();
    }
}

TEST(Lockstep, OneSidedChangeGivesTheOutOfSyncReport) {
    const SDesync cases[] = {
        {"Minion HP", 1,
         [](CLockstepGame& g) {
             YDCreature* m = FirstMinion(g.Blue());
             m->SetHitPoints(m->GetStoredHitPoints() - 2);
             return 2;
         }},
        {"Square spells", 1,
         [](CLockstepGame& g) {
             CSpell* sigil = CreateSpellById(kCardSigil, g.Blue().Blue());
             CastSpellOnSquare(sigil, g.Blue().Square(4, 4), nullptr, 0);
             return -(kCardSigil + 4 + 0); // the spell, its position 4 from the row's base, the closing 0
         }},
        {"Minion spells", 1,
         [](CLockstepGame& g) {
             YDCreature* m = FirstMinion(g.Blue());
             auto* spell = new CTestMinionSpell(m->GetOwner(), 77, nullptr);
             spell->SetCreature(m);
             EXPECT_TRUE(g.BlueKernel().ExecuteSpell(spell, 0, nullptr));
             return 0; // the position entries depend on the row: the two sides must mirror each other
         }},
        {"Groups", 2, // and the new minion's hit points
         [](CLockstepGame& g) {
             YDCreature* m = FirstMinion(g.Blue());
             CGroup* group = m->GetGroup();
             g.Blue().AddMinion(group, Swordsman());
             return -1; // one more minion in the group's size
         }},
        {"Structures", 1,
         [](CLockstepGame& g) {
             g.Blue().BuildStructure(2, {6, 5}, kStructureTown, 0);
             return 0;
         }},
    };
    MessageDictionary().Set("OutOfSync") = "Out of sync.";
    for (const SDesync& c : cases) {
        orbtest::LogCapture log(kLogTrace);
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CLockstepGame game(5, 6);
        ASSERT_EQ(game.Play(2), 2);
        const int difference = c.change(game);
        game.PlayTurn();
        EXPECT_FALSE(game.Turns().back().InStep());
        const std::string expected = "Checksum Error: [Turn 4]: " + std::string(c.component) + " differs by ";
        const std::vector<std::string> lines = log.Bodies();
        EXPECT_EQ(Count(lines, "CHECKSUM: error!"), 2) << c.component;
        EXPECT_EQ(Count(lines, ":kernel OOS{ :"), 2 * c.components) << c.component;
        EXPECT_EQ(Count(lines, ":kernel OOS} :"), 2 * c.components) << c.component;
        const std::vector<std::string>& red = game.Red().Presenter().Texts();
        const std::vector<std::string>& blue = game.Blue().Presenter().Texts();
        ASSERT_EQ(Count(red, expected), 1) << c.component;
        ASSERT_EQ(Count(blue, expected), 1) << c.component;
        const std::string redText = *std::find_if(
            red.begin(), red.end(), [&](const std::string& t) { return t.find(expected) == 0; });
        const int redDifference = std::stoi(redText.substr(expected.size()));
        EXPECT_NE(redDifference, 0);
        if (difference != 0) {
            EXPECT_EQ(redDifference, difference) << c.component;
        }
        EXPECT_EQ(Count(blue, expected + std::to_string(-redDifference) + "!"), 1) << c.component;
        // One box on each client, naming the turn and the component as the log does.
        EXPECT_EQ(presenter.Boxes().size(), 2u) << c.component;
        for (const auto& box : presenter.Boxes()) {
            EXPECT_EQ(box.caption, "Game Synchronization Error");
            EXPECT_EQ(box.text.rfind("Out of sync. Cause: [Turn 4]: ", 0), 0u) << box.text;
            EXPECT_NE(box.text.find("[Turn 4]: " + std::string(c.component) + " differs by "),
                      std::string::npos)
                << box.text;
        }
    }
}

// A desync reported again the next turn lasts: each kernel asks its link to end the game and names why. A
// desync that was over by the next turn asks nothing.
TEST(Lockstep, ADesyncThatLastsAsksTheLinkToEndTheGame) {
    MessageDictionary().Set("OutOfSync") = "Out of sync.";
    orbtest::LogCapture log(kLogTrace);
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    CLockstepGame game(5, 6);
    ASSERT_EQ(game.Play(2), 2);
    game.Blue().BuildStructure(2, {6, 5}, kStructureTown, 0);
    game.PlayTurn();
    EXPECT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_TRUE(game.Relay().OutOfStepEnds().empty()) << "a first report";
    game.PlayTurn();
    ASSERT_EQ(game.Relay().OutOfStepEnds().size(), 2u);
    for (const std::string& why : game.Relay().OutOfStepEnds())
        EXPECT_EQ(why.rfind("Out of sync in turn 5 again: [Turn 5]: ", 0), 0u) << why;
    // The bare relay ends nothing: the kernels reported it as before.
    EXPECT_EQ(presenter.Boxes().size(), 4u);

    CLockstepGame healed(5, 6);
    ASSERT_EQ(healed.Play(2), 2);
    YDCreature* minion = FirstMinion(healed.Blue());
    const int hitPoints = minion->GetHitPoints();
    minion->SetHitPoints(hitPoints - 2);
    healed.PlayTurn();
    minion->SetHitPoints(hitPoints);
    healed.PlayTurn();
    healed.PlayTurn();
    EXPECT_TRUE(healed.Relay().OutOfStepEnds().empty());
}

// The lines "L <number>: <text>" and "R <number>: <text>" that the comparisons of component texts log.
std::vector<std::string> ComponentLines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    bool inside = false;
    for (const std::string& line : lines) {
        if (line.find(":kernel OOS{ :") != std::string::npos)
            inside = true;
        else if (line.find(":kernel OOS} :") != std::string::npos)
            inside = false;
        else if (inside && (line.rfind("L ", 0) == 0 || line.rfind("R ", 0) == 0))
            out.push_back(line);
    }
    return out;
}

// Blue's turn-4 board differs from red's in one minion's hit points. Blue gives its orders of turn 4 before
// it hears red's summary, so its component text reaches red after those orders: red has run turn 4 and
// sent its summary of turn 5 meanwhile. The late text still meets red's own text of turn 4.
TEST(Lockstep, ALateComponentTextMeetsTheTextOfItsOwnTurn) {
    MessageDictionary().Set("OutOfSync") = "Out of sync.";
    orbtest::LogCapture log(kLogTrace);
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    CLockstepGame game(5, 6);
    ASSERT_EQ(game.Play(2), 2);
    CMageDlg& red = game.RedKernel();
    CMageDlg& blue = game.BlueKernel();
    YDCreature* minion = FirstMinion(game.Blue());
    ASSERT_NE(minion, nullptr);
    const int hitPoints = minion->GetHitPoints();
    minion->SetHitPoints(hitPoints - 2);
    red.Turn().SubmitOrders();
    blue.Turn().SubmitOrders();
    game.Relay().Deliver();
    game.RunLoop(); // both run turn 3; their summaries of turn 4 are on their way
    ASSERT_EQ(red.Turn().Number(), 4);
    ASSERT_EQ(blue.Turn().Number(), 4);
    minion->SetHitPoints(hitPoints); // turn 5 is in step again
    blue.Turn().SubmitOrders();
    game.Relay().DeliverTo(red); // blue's summary, then its orders of turn 4
    red.Turn().SubmitOrders();
    game.RunLoop(); // red runs turn 4 and sends its summary of turn 5
    ASSERT_EQ(red.Turn().Number(), 5);
    game.Relay().DeliverTo(blue); // red's summary and component text of turn 4, its orders, its summary of 5
    game.RunLoop();
    ASSERT_EQ(blue.Turn().Number(), 5);
    game.Settle(); // blue's component text of turn 4 and its summary of turn 5 reach red last

    for (CTestWorld* world : {&game.Red(), &game.Blue()}) {
        const std::vector<std::string>& texts = world->Presenter().Texts();
        EXPECT_EQ(Count(texts, "Checksum Error"), 1);
        EXPECT_EQ(Count(texts, "Checksum Error: [Turn 4]: Minion HP differs by "), 1);
        EXPECT_FALSE(world->Kernel().Turn().Checksums().HasGameSum()) << "a comparison did not finish";
        EXPECT_EQ(world->Kernel().Turn().Checksums().CountWaiting(), 0u);
    }
    EXPECT_EQ(presenter.Boxes().size(), 2u) << "one out-of-sync report a side";
    const std::vector<std::string> lines = log.Bodies();
    EXPECT_EQ(Count(lines, "CHECKSUM: error!"), 2);
    const auto error = std::find(lines.begin(), lines.end(), "CHECKSUM: error!");
    EXPECT_EQ(Count(std::vector<std::string>(error, lines.end()), "CHECKSUM: ok"), 2)
        << "the summaries of turn 5 met and agree";
    // Blue compared first, then red: each side's own text is the other's remote one.
    const std::vector<std::string> compared = ComponentLines(lines);
    ASSERT_EQ(compared.size(), 4u);
    EXPECT_EQ("L" + compared[3].substr(1), compared[0]);
    EXPECT_EQ("L" + compared[1].substr(1), compared[2]);
}

// Checksum texts go out as urgent lines and may overtake the orders sent before them: blue's summary of the
// next turn reaches red before blue's orders of this one, while red has not begun that turn. It still
// meets red's summary of the same turn.
TEST(Lockstep, ASummaryThatOvertakesItsSidesOrdersMeetsItsOwnTurn) {
    orbtest::LogCapture log(kLogTrace);
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    CLockstepGame game(3, 6);
    ASSERT_EQ(game.Play(1), 1);
    CMageDlg& red = game.RedKernel();
    CMageDlg& blue = game.BlueKernel();
    for (int turn = 2; turn <= 4; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        red.Turn().SubmitOrders();
        blue.Turn().SubmitOrders();
        game.Relay().DeliverTo(blue);
        game.RunLoop(); // blue runs the turn and sends its summary of the next
        ASSERT_EQ(blue.Turn().Number(), turn + 1);
        ASSERT_TRUE(game.Relay().DeliverFirst(red, kMsgChecksum));
        ASSERT_EQ(red.Turn().Number(), turn);
        game.Settle();
        ASSERT_EQ(red.Turn().Number(), turn + 1);
        for (CMageDlg* kernel : {&red, &blue}) {
            EXPECT_FALSE(kernel->Turn().Checksums().HasGameSum()) << "a comparison did not finish";
            EXPECT_EQ(kernel->Turn().Checksums().CountWaiting(), 0u);
        }
    }
    EXPECT_EQ(Count(log.Bodies(), "CHECKSUM: error!"), 0);
    EXPECT_EQ(Count(log.Bodies(), "CHECKSUM: ok"), 2 * 5) << "both sides, turns 1 to 5";
    EXPECT_TRUE(presenter.Boxes().empty());
}

// Component texts that never find a partner wait a few turns only, and one of no component never waits.
TEST(Lockstep, UnansweredChecksumTextsDoNotPileUp) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    CLockstepGame game(7, 4);
    CMageDlg& red = game.RedKernel();
    size_t most = 0;
    for (int turn = 0; turn < 10; ++turn) {
        for (int component : {static_cast<int>(kSumMinionHp), 0, 7, -2, 99}) {
            YDStringList stray;
            WriteChecksumMsg(stray, {component, "|1|2"});
            red.Turn().Receive(stray, true);
        }
        most = std::max(most, red.Turn().Checksums().CountWaiting());
        ASSERT_TRUE(game.PlayTurn().InStep()) << game.DigestDifference();
    }
    EXPECT_GE(most, 2u) << "the texts of a turn or two wait for their partner";
    EXPECT_LE(most, 3u);
    EXPECT_LE(red.Turn().Checksums().CountWaiting(), 3u);
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST(Lockstep, AnOrderNamingNothingIsReportedNotObeyed) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    CLockstepGame game(9, 4);
    CMageDlg& red = game.RedKernel();
    const int turn = red.Turn().Number();
    // Blue's orders as the relay would carry them, in blue's view: a wound on a minion of an empty square,
    // a card that does not exist, a square off the board.
    CMsgGameOrders orders(1, false, turn);
    orders.m_spells = std::make_unique<CSpellChain>();
    orders.m_spells->m_packets = {{kCardWound, 0, 3, 0, HalfTurn({0, 0}), 0, "", "00000001!0"},
                                  {424242, -1, 16, 0, HalfTurn({4, 4}), 0, "", "00000002!0"},
                                  {kCardSigil, -1, 16, 0, {40, -3}, 0, "", "00000003!0"}};
    GiveRedTheseOrders(game, orders);
    EXPECT_EQ(red.Turn().CountBadOrders(), 3);
    EXPECT_EQ(red.Turn().Number(), turn + 1) << "the turn goes on without the bad orders";
    EXPECT_GE(presenter.Boxes().size(), 3u);
}

TEST(Lockstep, BadMoveAndTrainingOrdersAreReportedNotObeyed) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    CLockstepGame game(9, 6);
    CMageDlg& red = game.RedKernel();
    CTestWorld& world = game.Red();
    CGroup* blueGroup = nullptr;
    CGroup* redGroup = nullptr;
    CPoint empty{-1, -1};
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            CSquare* s = world.Square(x, y);
            if (!s)
                continue;
            CGroup* g = s->GetGroup();
            if (!g && !s->HasStructure() && empty.x < 0)
                empty = {x, y};
            if (g && g->GetController() == world.Blue() && !blueGroup)
                blueGroup = g;
            if (g && g->GetController() == world.Red() && !redGroup)
                redGroup = g;
        }
    ASSERT_TRUE(blueGroup && redGroup && empty.x >= 0);
    const CPoint blueCell = blueGroup->GetSquare()->GetPos();
    CPoint far{-1, -1}; // a square no single step reaches
    for (int y = 0; y < 12 && far.x < 0; ++y)
        for (int x = 0; x < 12 && far.x < 0; ++x)
            if (world.Square(x, y) &&
                (x - blueCell.x) * (x - blueCell.x) + (y - blueCell.y) * (y - blueCell.y) > 8)
                far = {x, y};
    const int turn = red.Turn().Number();
    // Blue's orders travel in blue's view, the half turn of red's.
    const auto blueView = [](CPoint cell) { return HalfTurn(cell); };
    CMsgGameOrders orders(1, false, turn);
    orders.m_moves = std::make_unique<CMoveChain>();
    orders.m_moves->m_packets = {
        {blueView({empty.x, empty.y - 1}), blueView(empty)},          // nobody stands there
        {blueView(empty), blueView(redGroup->GetSquare()->GetPos())}, // not blue's group
        {{40, -3}, blueView(blueCell)},                               // off the board
        {blueView(far), blueView(blueCell)}};                         // no step
    orders.m_training = std::make_unique<CTrainChain>();
    orders.m_training->m_packets = {{1, 4, blueView({0, 0}), 1},  // no structure there
                                    {1, 4, blueView({8, 9}), 1},  // red's keep
                                    {1, 4, blueView({3, 2}), 0}}; // blue's keep, trained for red
    GiveRedTheseOrders(game, orders);
    EXPECT_EQ(red.Turn().CountBadOrders(), 7);
    EXPECT_EQ(blueGroup->GetSquare()->GetPos(), blueCell) << "no bad order moved it";
    EXPECT_EQ(red.Turn().Number(), turn + 1) << "the turn goes on without the bad orders";
}

TEST(Lockstep, MessagesArrivingDuringATurnWaitForItsEnd) {
    orbtest::LogCapture log(kLogTrace);
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    CLockstepGame game(11, 4);
    CMageDlg& red = game.RedKernel();
    CMageDlg& blue = game.BlueKernel();
    red.Turn().SubmitOrders();
    blue.Turn().SubmitOrders();
    game.Relay().Deliver(); // both kernels now hold both orders; the turn is posted, not yet run
    ASSERT_TRUE(red.IsExecuting());
    YDStringList stray;
    WriteChecksumMsg(stray, {-1, "|1|2|3|4|5|6"});
    red.Turn().Receive(stray, true); // would pair with the turn's own checksum if handled now
    game.Settle();
    EXPECT_FALSE(red.IsExecuting());
    EXPECT_EQ(red.Turn().Number(), 2);
    // The stray summary was handled after the turn, so it met red's summary of that turn.
    const std::vector<std::string> lines = log.Bodies();
    const auto remote = std::find(lines.begin(), lines.end(), "R: |1|2|3|4|5|6");
    ASSERT_NE(remote, lines.end());
    const auto commence = std::find(lines.begin(), lines.end(), ":kernel COMMENCE :2");
    EXPECT_LT(commence - lines.begin(), remote - lines.begin());
}

TEST(Lockstep, ATurnCompletedDuringAnExecutionRunsAfterIt) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    CLockstepGame game(13, 4);
    CMageDlg& red = game.RedKernel();
    const int turn = red.Turn().Number();
    red.Turn().SubmitOrders();
    game.BlueKernel().Turn().SubmitOrders();
    game.Relay().Deliver();
    ASSERT_TRUE(red.IsExecuting());
    // Blue, done with the turn already, sends its orders of the next one while red still carries it out:
    // they belong to the next turn, not to this one.
    CMsgGameOrders early(1, false, turn + 1);
    YDStringList list;
    early.Write(list);
    {
        // The log says the orders came during the execution, in the dictionary's words.
        std::string& text = MessageDictionary().Set("ReceivedWhileExec");
        const std::string former = text;
        text = "orders came while executing";
        orbtest::LogCapture log(kLogSystem);
        red.Turn().Receive(list, true);
        EXPECT_NE(log.Text().find("orders came while executing"), std::string::npos) << log.Text();
        MessageDictionary().Set("ReceivedWhileExec") = former;
    }
    game.Settle();
    ASSERT_EQ(red.Turn().Number(), turn + 1);
    EXPECT_EQ(red.Turn().CountBadOrders(), 0);
    // Red's own orders complete that turn, which then runs.
    red.Turn().SubmitOrders();
    game.Settle();
    EXPECT_EQ(red.Turn().Number(), turn + 2);
    EXPECT_EQ(red.Turn().CountBadOrders(), 0);
}

// Red drops a group card from its hand onto one of its groups, as the screen does: the card is bound to the
// group and offered to it, which puts it on every minion's potents. Both sides then carry it out alike, a
// copy on every minion of the group.
TEST(Lockstep, AGroupCardDroppedOnAGroupActsOnAllItsMinionsOnBothSides) {
    SGameSpellsScope spells;
    struct SGroupCard {
        int id;
        const char* name;
    };
    const SGroupCard cards[] = {
        {199, "Caravan"}, {371, "Flight"}, {212, "Fortitude"}, {356, "Mountain Climb"}};
    for (const SGroupCard& card : cards) {
        SCOPED_TRACE(card.name);
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CLockstepGame game(17, 8, {card.id});
        CMageDlg& red = game.RedKernel();
        CPlayer* player = red.GetLocalPlayer();
        CGroup* group = nullptr;
        for (int y = 0; y < 12 && !group; ++y)
            for (int x = 0; x < 12 && !group; ++x)
                if (CSquare* s = game.Red().Square(x, y); s && s->GetGroup() &&
                                                          s->GetGroup()->GetController() == player &&
                                                          s->GetGroup()->GetSize() >= 2)
                    group = s->GetGroup();
        ASSERT_NE(group, nullptr) << "red has no group of two";
        const CPoint cell = group->GetSquare()->GetPos();
        const int size = group->GetSize();
        CSpell* spell = red.Cards().Hand().GetAt(0);
        ASSERT_NE(spell, nullptr);
        ASSERT_EQ(spell->GetId(), card.id);
        // Red can pay for the card whatever it drew; both sides learn of the gift alike.
        for (CTestWorld* world : {&game.Red(), &game.Blue()})
            for (ManaType mana = kManaOrder; mana <= kManaWorld; mana <<= 1)
                world->Red()->AddMana(mana, 20);
        SCastVerdict verdict;
        group->TryCast(spell, &verdict);
        ASSERT_EQ(verdict.code, ECastVerdict::Allowed) << verdict.text;
        spell->SetGroup(group);
        ASSERT_TRUE(sp_CastPotent(spell, group));
        red.Turn().SubmitOrders();
        game.BlueKernel().Turn().SubmitOrders();
        game.Settle();
        EXPECT_EQ(red.Turn().Number(), 2);
        EXPECT_EQ(red.Turn().CountBadOrders() + game.BlueKernel().Turn().CountBadOrders(), 0);
        EXPECT_EQ(StateDigest(red), StateDigest(game.BlueKernel())) << game.DigestDifference();
        for (CTestWorld* world : {&game.Red(), &game.Blue()}) {
            CGroup* there = world->Square(cell)->GetGroup();
            ASSERT_NE(there, nullptr);
            ASSERT_EQ(there->GetSize(), size);
            int carriers = 0;
            for (YDCreature* m = there->GetFirstMinion(); m; m = m->GetNext()) {
                int copies = 0;
                for (const CSpellNode* n = m->GetFirstSpellNode(false); n; n = n->GetNext(true, false))
                    copies += n->GetSpell() && n->GetSpell()->GetId() == card.id ? 1 : 0;
                EXPECT_EQ(copies, 1) << (world == &game.Red() ? "red" : "blue");
                carriers += copies;
            }
            EXPECT_EQ(carriers, size) << (world == &game.Red() ? "red" : "blue");
        }
    }
}

// Both players train a recruit into a group that carries red's group card. Each client makes its own
// player's recruit while the orders are given and the opponent's with the turn, so the copies that spread
// onto the two recruits reach red's spell list in another order on each side unless they are put in one.
TEST(Lockstep, GroupCardCopiesSpreadOntoBothPlayersRecruitsStayInStep) {
    RegisterLockstepCards();
    SSpellRegistryScope registry;
    RegisterLockstepGroupCard();
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    CLockstepGame game(41, 2);
    CMageDlg& red = game.RedKernel();
    CMageDlg& blue = game.BlueKernel();
    // A group of each player on its own keep, each under a card of red's, cast in an earlier turn; both
    // clients alike.
    const CPoint keeps[] = {{8, 9}, {3, 2}};
    for (CTestWorld* world : {&game.Red(), &game.Blue()})
        for (int player = 0; player < 2; ++player) {
            CGroup* group = world->PlaceGroup(player, keeps[player], {Swordsman()});
            ASSERT_NE(CastSpellOnGroup(CreateSpellById(kCardBanner, world->Red()), group, nullptr, 0),
                      nullptr);
        }
    red.Turn().SubmitOrders();
    blue.Turn().SubmitOrders();
    game.Settle();
    ASSERT_EQ(red.Turn().Number(), 2);
    for (CMageDlg* kernel : {&red, &blue})
        for (int player = 0; player < 2; ++player)
            kernel->GetPlayer(player)->GetKeep()->AddNovices(1, kernel->GetPlayer(player)->GetHouseMask(),
                                                             false);
    ASSERT_EQ(StateDigest(red), StateDigest(blue)) << game.DigestDifference();
    for (CMageDlg* kernel : {&red, &blue}) {
        CRecruitFactory* keep = kernel->GetLocalPlayer()->GetKeep();
        ASSERT_NE(keep->OrderTrainingAt(0, keep->GetNovices().front()->GetNation(), 1, 1), nullptr);
    }
    red.Turn().SubmitOrders();
    blue.Turn().SubmitOrders();
    game.Settle();
    ASSERT_EQ(red.Turn().Number(), 3);
    EXPECT_EQ(red.Turn().CountBadOrders() + blue.Turn().CountBadOrders(), 0);
    EXPECT_EQ(StateDigest(red), StateDigest(blue)) << game.DigestDifference();
    for (CTestWorld* world : {&game.Red(), &game.Blue()})
        for (const CPoint& cell : keeps) {
            CGroup* group = world->Square(cell)->GetGroup();
            ASSERT_NE(group, nullptr);
            ASSERT_EQ(group->GetSize(), 2) << "the recruit joined the group";
            for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
                EXPECT_NE(m->FindSpell(kCardBanner), nullptr) << "a minion without the card";
        }
}

// Red offers blue's group a card whose copies each ask for an archer (the offer itself holds no minion, so
// its own requirement fails), and blue trains a recruit into that group. Red's client trains blue's recruit
// only as the turn starts, after red's orders went out: the card stands there as sent, and both clients
// carry it out alike.
TEST(Lockstep, AnOpponentsRecruitJoiningAGroupUnderOurCardLeavesTheSentPotentStanding) {
    SGameSpellsScope spells;
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    const int ogisArrows = 350;
    CLockstepGame game(41, 2, {ogisArrows});
    CMageDlg& red = game.RedKernel();
    CMageDlg& blue = game.BlueKernel();
    const CPoint blueKeep{3, 2};
    for (CTestWorld* world : {&game.Red(), &game.Blue()})
        ASSERT_NE(world->PlaceGroup(1, blueKeep, {Archer()}), nullptr);
    red.Turn().SubmitOrders();
    blue.Turn().SubmitOrders();
    game.Settle();
    ASSERT_EQ(red.Turn().Number(), 2);
    for (CTestWorld* world : {&game.Red(), &game.Blue()}) {
        world->Blue()->GetKeep()->AddNovices(1, world->Blue()->GetHouseMask(), false);
        for (ManaType mana = kManaOrder; mana <= kManaWorld; mana <<= 1)
            world->Red()->AddMana(mana, 20);
    }
    ASSERT_EQ(StateDigest(red), StateDigest(blue)) << game.DigestDifference();
    CGroup* group = game.Red().Square(blueKeep)->GetGroup();
    CSpell* spell = red.Cards().Hand().GetAt(0);
    ASSERT_NE(spell, nullptr);
    ASSERT_EQ(spell->GetId(), ogisArrows);
    SCastVerdict verdict;
    group->TryCast(spell, &verdict);
    ASSERT_EQ(verdict.code, ECastVerdict::Allowed) << verdict.text;
    spell->SetGroup(group);
    ASSERT_TRUE(sp_CastPotent(spell, group));
    CRecruitFactory* keep = blue.GetLocalPlayer()->GetKeep();
    ASSERT_NE(keep->OrderTrainingAt(0, keep->GetNovices().front()->GetNation(), 1, 2), nullptr);
    red.Turn().SubmitOrders();
    blue.Turn().SubmitOrders();
    game.Settle();
    ASSERT_EQ(red.Turn().Number(), 3);
    EXPECT_EQ(red.Turn().CountBadOrders() + blue.Turn().CountBadOrders(), 0);
    EXPECT_EQ(StateDigest(red), StateDigest(blue)) << game.DigestDifference();
    for (CTestWorld* world : {&game.Red(), &game.Blue()}) {
        CGroup* there = world->Square(blueKeep)->GetGroup();
        ASSERT_NE(there, nullptr);
        ASSERT_EQ(there->GetSize(), 2) << "the recruit joined the group";
        for (YDCreature* m = there->GetFirstMinion(); m; m = m->GetNext())
            EXPECT_NE(m->FindSpell(ogisArrows), nullptr) << (world == &game.Red() ? "red" : "blue");
    }
}

// Red's client makes a recruit while red gives its orders and loses it before they go: red takes the
// training back, or the recruit, weakened by its keep's changelings, dies of its group's plague as it joins.
// Blue's client never hears of it, so the numbers it drew on red's side alone go back with the turn,
// whether another recruit was sent or none.
TEST(Lockstep, ARecruitLostBeforeTheOrdersGoLeavesTheNumbersInStep) {
    const int plague = 176;
    const int changelings = 72;
    struct SCase {
        const char* name;
        bool plague; // the recruit dies joining its group; otherwise red takes the training back
        bool blueTrains;
    };
    const SCase cases[] = {
        {"taken back", false, false},
        {"taken back beside blue's recruit", false, true},
        {"dead of the plague", true, false},
        {"dead of the plague beside blue's recruit", true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SGameSpellsScope spells;
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CLockstepGame game(41, 2, {plague, changelings});
        CMageDlg& red = game.RedKernel();
        CMageDlg& blue = game.BlueKernel();
        const CPoint redKeep{8, 9};
        for (CTestWorld* world : {&game.Red(), &game.Blue()}) {
            CGroup* group = world->PlaceGroup(0, redKeep, {Monster(3, 30)});
            ASSERT_NE(group, nullptr);
            if (c.plague) {
                ASSERT_NE(CastSpellOnGroup(CreateSpellById(plague, world->Blue()), group, nullptr, 0),
                          nullptr);
                ASSERT_NE(CastSpellOnSquare(CreateSpellById(changelings, world->Blue()),
                                            world->Square(redKeep), nullptr, 0),
                          nullptr);
            }
        }
        red.Turn().SubmitOrders();
        blue.Turn().SubmitOrders();
        game.Settle();
        ASSERT_EQ(red.Turn().Number(), 2);
        for (CTestWorld* world : {&game.Red(), &game.Blue()})
            for (CPlayer* player : {world->Red(), world->Blue()})
                player->GetKeep()->AddNovices(1, player->GetHouseMask(), false);
        ASSERT_EQ(StateDigest(red), StateDigest(blue)) << game.DigestDifference();
        CRecruitFactory* keep = red.GetLocalPlayer()->GetKeep();
        const int nation = keep->GetNovices().front()->GetNation();
        if (c.plague) {
            ASSERT_EQ(keep->OrderTrainingAt(0, nation, 1, 1), nullptr) << "the recruit outlived the plague";
        } else {
            ASSERT_NE(keep->OrderTrainingAt(0, nation, 1, 1), nullptr);
            ASSERT_NE(keep->OrderTrainingAt(0, nation, -1, 1), nullptr);
        }
        if (c.blueTrains) {
            CRecruitFactory* blueKeep = blue.GetLocalPlayer()->GetKeep();
            ASSERT_NE(blueKeep->OrderTrainingAt(0, blueKeep->GetNovices().front()->GetNation(), 1, 1),
                      nullptr);
        }
        red.Turn().SubmitOrders();
        blue.Turn().SubmitOrders();
        game.Settle();
        ASSERT_EQ(red.Turn().Number(), 3);
        EXPECT_EQ(red.Turn().CountBadOrders() + blue.Turn().CountBadOrders(), 0);
        EXPECT_EQ(StateDigest(red), StateDigest(blue)) << game.DigestDifference();
    }
}

// The digest lines of a log by turn: one block of lines per client and turn, in the order written.
std::map<int, std::vector<std::vector<std::string>>> DigestBlocks(const std::vector<std::string>& lines) {
    std::map<int, std::vector<std::vector<std::string>>> blocks;
    for (const std::string& line : lines) {
        if (line.rfind("DIGEST ", 0) != 0)
            continue;
        const int turn = std::atoi(line.c_str() + 7);
        const size_t colon = line.find(": ");
        if (colon == std::string::npos)
            blocks[turn].emplace_back(); // the hash that opens a block
        else if (!blocks[turn].empty())
            blocks[turn].back().push_back(line.substr(colon + 2));
    }
    return blocks;
}

// Mana is not in the checksum: the clients part without a report. An extra draw shows in the checksum only
// through what it changes, if anything. The digest each client writes to its log names the turn and the
// line where they parted.
TEST(Lockstep, TheDigestsInTheLogsNameWhereClientsParted) {
    struct SCase {
        const char* what;
        std::function<void(CLockstepGame&)> change;
        const char* line; // how the first differing line begins
        bool blind;       // the checksum sees nothing
    };
    const SCase cases[] = {
        {"mana",
         [](CLockstepGame& g) {
             // Red's keep yields more on the blue client from the next turn on.
             auto* keep = dynamic_cast<CTestStructure*>(g.BlueKernel().GetPlayer(0)->GetKeep());
             ASSERT_NE(keep, nullptr);
             keep->SetMana(5);
         },
         "player 0 ", true},
        {"an extra draw", [](CLockstepGame& g) { g.RedKernel().Game().Random().Roll(9, "extra"); }, "turn ",
         false},
    };
    for (const SCase& c : cases) {
        orbtest::LogCapture log(kDigestLogLevel);
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CLockstepGame game(5, 6);
        ASSERT_EQ(game.Play(2), 2) << c.what;
        c.change(game);
        const SLockstepTurn& turn = game.PlayTurn();
        EXPECT_NE(turn.redDigest, turn.blueDigest) << c.what;
        if (c.blind) {
            EXPECT_EQ(turn.redSum, turn.blueSum) << c.what << ": the checksum is blind to it";
            EXPECT_TRUE(presenter.Boxes().empty()) << c.what;
        }
        const auto blocks = DigestBlocks(log.Bodies());
        ASSERT_GE(blocks.size(), 3u) << c.what;
        int parted = -1;
        std::string first;
        for (const auto& [number, pair] : blocks) {
            ASSERT_EQ(pair.size(), 2u) << c.what << ": each client writes every turn, turn " << number;
            ASSERT_GT(pair[0].size(), 90u) << "every square has its line";
            const auto [a, b] = std::mismatch(pair[0].begin(), pair[0].end(), pair[1].begin(), pair[1].end());
            if (a == pair[0].end() && b == pair[1].end())
                continue;
            parted = number;
            first = a != pair[0].end() ? *a : *b;
            break;
        }
        EXPECT_EQ(parted, blocks.rbegin()->first) << c.what << ": the turn after the change";
        EXPECT_EQ(first.rfind(c.line, 0), 0u) << c.what << ": " << first;
    }
}

// A neutral town that a player's group stands on is taken at the next turn's start. Only the taker's own
// client asks it for the town's mana, as its next orders phase begins; until its orders are carried out both
// keep the town's production. The choice travels with the taker's orders, and both clients then make the
// chosen kind there and give the taker one of it at once, in step.
TEST(Lockstep, ATownTakenIsAskedOfItsNewOwnerOnlyAndItsChoiceAppliedOnBoth) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    CLockstepGame game(23, 4);
    ASSERT_TRUE(game.RedKernel().IsSpellPhase());
    ASSERT_TRUE(game.BlueKernel().IsSpellPhase());
    CPoint cell(-1, -1);
    for (int y = 3; y < 9 && cell.x < 0; ++y)
        for (int x = 3; x < 9 && cell.x < 0; ++x)
            if (CSquare* s = game.Red().Square(x, y); s && !s->GetGroup() && !s->HasStructure())
                cell = CPoint(x, y);
    ASSERT_GE(cell.x, 0);
    for (CTestWorld* world : {&game.Red(), &game.Blue()}) {
        ASSERT_NE(world->Square(cell)->CreateTown(2), nullptr);
        world->PlaceRecruits(0, cell, 2);
    }
    const int kind = game.Red().Square(cell)->GetStructure()->GetManaKind();
    const int chosen = kind == kManaWill ? kManaWorld : kManaWill;
    game.Red().Presenter().ScriptManaKinds({chosen});
    game.Blue().Presenter().ScriptManaKinds({kManaOrder});
    // No orders: the group stays on the town through the turn.
    game.RedKernel().Turn().SubmitOrders();
    game.BlueKernel().Turn().SubmitOrders();
    game.Settle();
    EXPECT_EQ(game.RedKernel().Turn().Number(), 2);
    EXPECT_EQ(StateDigest(game.RedKernel()), StateDigest(game.BlueKernel())) << game.DigestDifference();
    EXPECT_EQ(game.Red().Presenter().Count("AskManaKind"), 1);
    EXPECT_EQ(game.Blue().Presenter().Count("AskManaKind"), 0);
    ASSERT_EQ(game.RedKernel().Turn().ManaChoiceOrders().size(), 1u);
    int pools[2] = {};
    for (CTestWorld* world : {&game.Red(), &game.Blue()}) {
        SCOPED_TRACE(world == &game.Red() ? "red" : "blue");
        CRecruitFactory* town = world->Square(cell)->GetStructure();
        ASSERT_NE(town, nullptr);
        EXPECT_EQ(town->GetOwner(), world->Red());
        EXPECT_EQ(town->GetManaKind(), kind) << "nothing changes before the orders are carried out";
        EXPECT_TRUE(world->Kernel().Turn().IsManaChoiceOwed(world->Square(cell), world->Red()));
        pools[world == &game.Red() ? 0 : 1] = world->Red()->GetManaPool().GetRawCost(chosen);
    }
    EXPECT_EQ(pools[0], pools[1]);
    game.RedKernel().Turn().SubmitOrders();
    game.BlueKernel().Turn().SubmitOrders();
    game.Settle();
    EXPECT_EQ(game.RedKernel().Turn().Number(), 3);
    EXPECT_EQ(StateDigest(game.RedKernel()), StateDigest(game.BlueKernel())) << game.DigestDifference();
    for (CTestWorld* world : {&game.Red(), &game.Blue()}) {
        SCOPED_TRACE(world == &game.Red() ? "red" : "blue");
        CRecruitFactory* town = world->Square(cell)->GetStructure();
        EXPECT_EQ(town->GetManaKind(), chosen);
        EXPECT_EQ(town->GetManaProduction(chosen), 1);
        EXPECT_FALSE(world->Kernel().Turn().IsManaChoiceOwed(world->Square(cell), world->Red()));
        EXPECT_EQ(world->Kernel().Turn().CountBadOrders(), 0);
    }
    // Red's own client records the choice; blue's counts it into red's pool alike.
    const std::vector<std::string>& redCalls = game.Red().Kernel().StandInCalls();
    const std::vector<std::string>& blueCalls = game.Blue().Kernel().StandInCalls();
    const std::string record = "ChooseMana " + std::to_string(chosen);
    EXPECT_EQ(std::count(redCalls.begin(), redCalls.end(), record), 1);
    EXPECT_EQ(std::count(blueCalls.begin(), blueCalls.end(), record), 0);
    EXPECT_EQ(game.Red().Red()->GetManaPool().GetRawCost(chosen),
              game.Blue().Red()->GetManaPool().GetRawCost(chosen));
    EXPECT_EQ(game.Red().Presenter().Count("AskManaKind"), 1) << "asked once";
    EXPECT_TRUE(game.PlayTurn().InStep());
}

// Against the computer there is no other client: the player is asked as against one, its choice goes in
// with its orders and applies when the turn carries them out.
TEST(Lockstep, AGameAgainstTheComputerAppliesThePlayersChoiceWithItsOrders) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    CLockstepGame game(23, 4);
    CMageDlg& kernel = game.RedKernel();
    CTestWorld& world = game.Red();
    kernel.SetGameLink(nullptr);
    kernel.SetPlayMode(EPlayMode::Local);
    std::vector<CPoint> free;
    for (int y = 3; y < 9; ++y)
        for (int x = 3; x < 9; ++x)
            if (CSquare* s = world.Square(x, y); s && !s->GetGroup() && !s->HasStructure())
                free.emplace_back(x, y);
    ASSERT_FALSE(free.empty());
    CRecruitFactory* town = world.Square(free[0])->CreateTown(2);
    ASSERT_NE(town, nullptr);
    world.PlaceRecruits(0, free[0], 2);
    const int chosen = town->GetManaKind() == kManaWill ? kManaWorld : kManaWill;
    world.Presenter().ScriptManaKinds({chosen});
    ASSERT_TRUE(kernel.Turn().SubmitOrders());
    ASSERT_TRUE(kernel.Turn().SubmitOpponentOrders());
    game.RunLoop();
    ASSERT_EQ(kernel.Turn().Number(), 2);
    EXPECT_EQ(town->GetOwner(), world.Red());
    EXPECT_EQ(world.Presenter().Count("AskManaKind"), 1);
    const int pool = world.Red()->GetManaPool().GetRawCost(chosen);
    ASSERT_TRUE(kernel.Turn().SubmitOrders());
    ASSERT_TRUE(kernel.Turn().SubmitOpponentOrders());
    game.RunLoop();
    ASSERT_EQ(kernel.Turn().Number(), 3);
    EXPECT_EQ(town->GetManaKind(), chosen);
    EXPECT_EQ(kernel.Turn().CountBadOrders(), 0);
    const std::vector<std::string>& calls = world.Kernel().StandInCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ChooseMana " + std::to_string(chosen)), 1);
    EXPECT_GE(world.Red()->GetManaPool().GetRawCost(chosen), pool + 1) << "one of it at once, then income";
}

// The spells that keep a mana take the relayed choice through the square's dispatch on both clients: the
// owner who cast Djinni Debate on its town, or who holds a grown Golden Grove, swaps the kind of its house
// it was given for the one it chooses (giving back the one it took of the first, taking one of the chosen),
// and the djinn keep the kind the town had before them.
TEST(Lockstep, AManaSpellsOwnerChoosesItsKindAndBothClientsApplyIt) {
    struct SCase {
        const char* what;
        int card;
    };
    const SCase cases[] = {{"Djinni Debate on red's town", 559}, {"Golden Grove grown and held", 546}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        SGameSpellsScope spells;
        CLockstepGame game(31, 4);
        CPoint cell(-1, -1);
        for (int y = 3; y < 9 && cell.x < 0; ++y)
            for (int x = 3; x < 9 && cell.x < 0; ++x)
                if (CSquare* s = game.Red().Square(x, y);
                    s && !s->GetGroup() && !s->HasStructure() && s->GetTerrainOverride() == kTerrainPlains)
                    cell = CPoint(x, y);
        ASSERT_GE(cell.x, 0);
        TCountedRef<CSpell> spell[2];
        int townKind = 0;
        for (CTestWorld* world : {&game.Red(), &game.Blue()}) {
            const size_t side = world == &game.Red() ? 0 : 1;
            CSquare* square = world->Square(cell);
            if (c.card == 559) {
                CRecruitFactory* town = square->CreateTown(0);
                ASSERT_NE(town, nullptr);
                town->SetManaKind(kManaClarity);
                townKind = kManaClarity;
            }
            spell[side] = TCountedRef<CSpell>(
                CastSpellOnSquare(CreateSpellById(c.card, world->Red()), square, nullptr, 0));
            ASSERT_TRUE(spell[side]);
            auto* keeper = dynamic_cast<ISetMana*>(spell[side].Get());
            ASSERT_NE(keeper, nullptr);
            if (c.card == 546)
                for (int i = 0; i < 3; ++i)
                    spell[side]->OnCommencePhase();
            EXPECT_EQ(keeper->GetManaChooser(), world->Red());
            EXPECT_TRUE(world->Kernel().Turn().IsManaChoiceOwed(square, world->Red()));
        }
        const int given = OwnersManaKind(game.Red().Red());
        const int chosen = given == kManaWill ? kManaWorld : kManaWill;
        ASSERT_NE(given, 0);
        const int before[2] = {game.Red().Red()->GetManaPool().GetRawCost(given),
                               game.Red().Red()->GetManaPool().GetRawCost(chosen)};
        ASSERT_EQ(game.Blue().Red()->GetManaPool().GetRawCost(given), before[0]);
        ASSERT_EQ(game.Blue().Red()->GetManaPool().GetRawCost(chosen), before[1]);
        ASSERT_EQ(game.RedKernel().Turn().OwedManaChoices(), std::vector<CSquare*>{game.Red().Square(cell)});
        EXPECT_TRUE(game.BlueKernel().Turn().OwedManaChoices().empty()) << "blue is to choose nothing";
        const int incomes[2] = {game.Red().Red()->GetManaIncome(chosen),
                                game.Blue().Red()->GetManaIncome(chosen)};
        ASSERT_TRUE(game.RedKernel().Turn().OrderManaChoice(game.Red().Square(cell), chosen));
        game.RedKernel().Turn().SubmitOrders();
        game.BlueKernel().Turn().SubmitOrders();
        game.Settle();
        EXPECT_EQ(game.RedKernel().Turn().Number(), 2);
        for (CTestWorld* world : {&game.Red(), &game.Blue()}) {
            SCOPED_TRACE(world == &game.Red() ? "red" : "blue");
            CPlayer* red = world->Red();
            EXPECT_EQ(world->Kernel().Turn().CountBadOrders(), 0);
            EXPECT_EQ(red->GetManaPool().GetRawCost(given) - before[0], given == chosen ? 0 : -1);
            EXPECT_EQ(red->GetManaPool().GetRawCost(chosen) - before[1], 1);
            if (c.card == 559) {
                EXPECT_EQ(world->Square(cell)->GetStructure()->GetManaKind(), chosen);
                auto* djinn = dynamic_cast<
                    TRechoosesTownMana<ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>*>(
                    spell[world == &game.Red() ? 0 : 1].Get());
                ASSERT_NE(djinn, nullptr);
                EXPECT_EQ(djinn->GetRememberedKind(), townKind) << "the kind from before the djinn";
            }
            EXPECT_EQ(red->GetManaIncome(chosen), incomes[world == &game.Red() ? 0 : 1] + 1)
                << "the chosen kind is made for red from now on";
        }
        EXPECT_EQ(StateDigest(game.RedKernel()), StateDigest(game.BlueKernel())) << game.DigestDifference();
        EXPECT_TRUE(game.PlayTurn().InStep());
    }
}

// A relayed choice is refused, reported and left unapplied on the receiving client when its kind is none of
// the six, its cell is off the board, the square is not the orderer's to choose for, nothing there takes a
// choice, or the orderer was never asked for it.
TEST(Lockstep, BadManaChoicesAreReportedNotApplied) {
    enum EWhere { kTown, kEmpty, kBlueKeep, kOffBoard };
    struct SCase {
        const char* what;
        int32_t type;
        EWhere where;
        int owner; // the packet's orderer
        int townOwner;
        bool owed;
    };
    const SCase cases[] = {
        {"no mana kind", -3, kTown, 1, 1, true},
        {"a kind past the six", -64, kTown, 1, 1, true},
        {"the lowest number", INT32_MIN, kTown, 1, 1, true},
        {"off the board", -kManaWill, kOffBoard, 1, 1, true},
        {"red's town", -kManaWill, kTown, 1, 0, true},
        {"chosen for red", -kManaWill, kTown, 0, 1, true},
        {"an empty square", -kManaWill, kEmpty, 1, 1, true},
        {"blue's keep", -kManaWill, kBlueKeep, 1, 1, true},
        {"never asked", -kManaWill, kTown, 1, 1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CLockstepGame game(9, 4);
        CMageDlg& red = game.RedKernel();
        CTestWorld& world = game.Red();
        std::vector<CPoint> free;
        for (int y = 3; y < 9; ++y)
            for (int x = 3; x < 9; ++x)
                if (CSquare* s = world.Square(x, y); s && !s->GetGroup() && !s->HasStructure())
                    free.emplace_back(x, y);
        ASSERT_GE(free.size(), 2u);
        CSquare* square = world.Square(free[0]);
        CRecruitFactory* town = square->CreateTown(c.townOwner);
        ASSERT_NE(town, nullptr);
        town->SetManaKind(kManaClarity);
        ASSERT_TRUE(red.Turn().IsManaChoiceOwed(square, world.Player(c.townOwner)))
            << "taking it owes a choice";
        if (!c.owed)
            red.SettleManaChoice(square);
        ASSERT_NE(world.Blue()->GetKeep(), nullptr);
        const CPoint cells[] = {free[0], free[1], world.Blue()->GetKeep()->GetSquare()->GetPos(), {40, -3}};
        const int turn = red.Turn().Number();
        CMsgGameOrders orders(1, false, turn);
        orders.m_training = std::make_unique<CTrainChain>();
        orders.m_training->m_packets = {{c.type, 0, HalfTurn(cells[c.where]), c.owner}};
        GiveRedTheseOrders(game, orders);
        EXPECT_EQ(red.Turn().CountBadOrders(), 1);
        EXPECT_EQ(red.Turn().Number(), turn + 1) << "the turn goes on without the bad order";
        EXPECT_EQ(town->GetManaKind(), kManaClarity) << "not applied";
        EXPECT_EQ(red.Turn().IsManaChoiceOwed(square, world.Player(c.townOwner)), c.owed)
            << "still to be chosen";
        EXPECT_GE(presenter.Boxes().size(), 1u);
    }
}

// A novice trained into mana whose number names no mana kind is refused and reported, never negated past
// the lowest number, and the keep makes what it made before.
TEST(Lockstep, ANoviceTrainedIntoNoManaKindIsRefused) {
    for (const int32_t type : {-3, -64, INT32_MIN}) {
        SCOPED_TRACE(type);
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CLockstepGame game(9, 4);
        CMageDlg& red = game.RedKernel();
        CTestWorld& world = game.Red();
        CRecruitFactory* keep = world.Blue()->GetKeep();
        ASSERT_NE(keep, nullptr);
        const int before = keep->GetManaKind();
        const int turn = red.Turn().Number();
        CMsgGameOrders orders(1, false, turn);
        orders.m_training = std::make_unique<CTrainChain>();
        orders.m_training->m_packets = {{type, kHouseLifeBit, HalfTurn(keep->GetSquare()->GetPos()), 1}};
        GiveRedTheseOrders(game, orders);
        EXPECT_EQ(red.Turn().CountBadOrders(), 1);
        EXPECT_EQ(red.Turn().Number(), turn + 1) << "the turn goes on without the bad order";
        EXPECT_EQ(keep->GetManaKind(), before);
    }
}

// What is logged never changes the game: the same seeded games, played with the log file taking only what
// passes every level, the failures, the journal or every trace (the digest and the generator's draws
// among them), agree turn by turn.
TEST(Lockstep, TheLogThresholdNeverChangesTheGame) {
    RegisterLockstepCards();
    SGameSpellsScope spells;
    RegisterLockstepGroupCard();
    const int seeds = 6, length = 80;
    for (int seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::vector<uint64_t> reference;
        for (const int threshold : {kLogInfo, kLogAlways, kLogFailure, kLogTrace}) {
            SCOPED_TRACE("threshold " + std::to_string(threshold));
            plat::ScriptedPresenter presenter;
            plat::PresenterScope scope(presenter);
            orbtest::LogCapture log(threshold);
            const SLockstepBoard board{seed % 7, (seed / 7) % 2 != 0 ? kBoardMirrored : 0u};
            CLockstepGame game(static_cast<uint32_t>(seed) * 7919u, 6 + seed % 10, {}, board);
            game.SetAttacking(seed % 3 == 0);
            game.Play(length);
            std::vector<uint64_t> digests;
            for (const SLockstepTurn& t : game.Turns())
                digests.push_back(t.redDigest);
            if (reference.empty())
                reference = digests;
            else
                EXPECT_EQ(digests, reference);
        }
    }
}

// What a batch of seeded games must have done that no one game must: the tallies of the whole batch, which
// its shards add up.
struct SBatchTally {
    int terrain = 0; // squares dealt another terrain than plains
    int taken = 0, manaAsks = 0, manaChoices = 0;
    std::map<int, int> castsByCard;
};

void ExpectTheBatchCoversEverything(const SBatchTally& tally) {
    const auto banners = tally.castsByCard.find(kCardBanner);
    EXPECT_GT(banners == tally.castsByCard.end() ? 0 : banners->second, 0)
        << "no card for a whole group was cast";
    EXPECT_GT(tally.terrain, 0) << "the boards were dealt no terrain";
    EXPECT_GT(tally.taken, 0) << "no town was taken";
    EXPECT_GT(tally.manaAsks, 0) << "no new owner was asked for its mana";
    EXPECT_GT(tally.manaChoices, 0) << "no mana choice was relayed";
    std::string never;
    for (const auto& [id, n] : tally.castsByCard)
        if (n == 0)
            never += " " + std::to_string(id);
    EXPECT_EQ(never, "") << "cards never cast";
}

// A batch's environment: its games and their turns, its shard ("k/n": the games whose seed is k modulo n) and
// the folder the shards leave their tallies in.
struct SBatch {
    int count = 0;
    int length = 100;
    int shard = 1;
    int shards = 1;
    std::string tallies;
    std::string TallyPath(int k) const {
        return tallies + "/shard-" + std::to_string(k) + "-of-" + std::to_string(shards) + ".txt";
    }
    std::string Heading() const {
        return "lockstep " + std::to_string(count) + " games of " + std::to_string(length) + " turns";
    }
};

SBatch BatchOfEnvironment() {
    SBatch batch;
    if (const char* games = std::getenv("ORB_LOCKSTEP_GAMES"))
        batch.count = std::atoi(games);
    if (const char* turns = std::getenv("ORB_LOCKSTEP_TURNS"))
        batch.length = std::atoi(turns);
    if (const char* shard = std::getenv("ORB_LOCKSTEP_SHARD")) {
        char slash = 0;
        std::istringstream in(shard);
        in >> batch.shard >> slash >> batch.shards;
        if (!in || slash != '/' || batch.shards < 1 || batch.shard < 1 || batch.shard > batch.shards) {
            ADD_FAILURE() << "ORB_LOCKSTEP_SHARD is \"" << shard << "\", not k/n with 1 <= k <= n";
            batch.shard = batch.shards = 1;
        }
    }
    if (const char* shards = std::getenv("ORB_LOCKSTEP_SHARDS"))
        batch.shards = std::max(1, std::atoi(shards));
    if (const char* tallies = std::getenv("ORB_LOCKSTEP_TALLY_DIR"))
        batch.tallies = tallies;
    return batch;
}

// Many games on demand (scripts/lockstep.sh); CI runs the short ones above, in shards (ORB_LOCKSTEP_SHARD)
// whose tallies ShardedGamesTally adds up when ORB_LOCKSTEP_TALLY_DIR names their folder.
TEST(Lockstep, ManySeededGames) {
    const SBatch batch = BatchOfEnvironment();
    // One line per game (its casts, turns and final digests) for comparing two builds game by game; "turns":
    // a line per turn as well (both sides' digests and cards, a hash of each side's checksum text).
    const char* perGame = std::getenv("ORB_LOCKSTEP_PER_GAME");
    const bool printGames = perGame && *perGame && std::string(perGame) != "0";
    const bool printTurns = printGames && std::string(perGame) == "turns";
    if (batch.count == 0)
        GTEST_SKIP() << "set ORB_LOCKSTEP_GAMES to run";
    const int count = batch.count;
    const int length = batch.length;
    // A tally left by an earlier run is never taken for this one's.
    if (!batch.tallies.empty())
        std::remove(batch.TallyPath(batch.shard).c_str());
    int games = 0, casts = 0, moves = 0, trainings = 0, battles = 0, discards = 0, ended = 0, played = 0;
    int banners = 0;
    SBatchTally tally;
    // The drivers play every card of the game beside their own, among them a card for a whole group, cast as
    // a drop on the board casts it.
    RegisterLockstepCards();
    SGameSpellsScope spells;
    RegisterLockstepGroupCard();
    std::map<int, int>& castsByCard = tally.castsByCard;
    for (int id : GetRegisteredSpellIds())
        castsByCard[id] = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int seed = batch.shard; seed <= count; seed += batch.shards) {
        ++games;
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        // Each game on a board of the board generator, the map kinds and the two layouts in turn.
        const SLockstepBoard board{seed % 7, (seed / 7) % 2 != 0 ? kBoardMirrored : 0u};
        const uint64_t begun = CGameStart::GamesBegunInProcess();
        CLockstepGame game(static_cast<uint32_t>(seed) * 7919u, 6 + seed % 10, {}, board);
        // Both sides began as a player's game begins, through the game start, once each and with the seed.
        ASSERT_EQ(CGameStart::GamesBegunInProcess() - begun, 2u) << "seed " << seed;
        for (const CGameStart* side : {&game.RedStart(), &game.BlueStart()}) {
            ASSERT_EQ(side->GamesBegun(), 1) << "seed " << seed;
            ASSERT_EQ(side->Seed(), static_cast<uint32_t>(seed) * 7919u) << "seed " << seed;
        }
        for (SBoardCursor cursor(game.RedKernel().GetBoard(), true); cursor.Next();)
            tally.terrain += (*cursor)->GetTerrainOverride() != kTerrainPlains ? 1 : 0;
        // Every third game marches on the keeps, so that many games also come to their end.
        game.SetAttacking(seed % 3 == 0);
        const int inStep = game.Play(length);
        ended += game.Over() ? 1 : 0;
        played += inStep;
        // Towns taken by a player: each taker was asked on its own client, and its choice relayed.
        for (SBoardCursor cursor(game.RedKernel().GetBoard(), true); cursor.Next();)
            if (CRecruitFactory* structure = (*cursor)->GetStructure())
                tally.taken += structure->GetStructureKind() == kStructureTown && structure->GetOwner() &&
                                       structure->GetOwner()->GetIndex() != 2
                                   ? 1
                                   : 0;
        tally.manaAsks +=
            game.Red().Presenter().Count("AskManaKind") + game.Blue().Presenter().Count("AskManaKind");
        tally.manaChoices += game.RedDriver().ManaChoicesSoFar() + game.BlueDriver().ManaChoicesSoFar();
        ASSERT_EQ(inStep, game.Over() ? static_cast<int>(game.Turns().size()) : length)
            << "seed " << seed << " map " << board.mapKind << " options " << board.options << "\n"
            << game.DigestDifference();
        ASSERT_EQ(game.RedKernel().Turn().CountBadOrders() + game.BlueKernel().Turn().CountBadOrders(), 0)
            << "seed " << seed;
        int gameCasts = 0;
        for (const SLockstepTurn& t : game.Turns()) {
            gameCasts += t.casts;
            casts += t.casts;
            moves += t.moves;
            trainings += t.trainings;
            battles += t.battles;
            discards += t.discards;
        }
        for (COrdersDriver* driver : {&game.RedDriver(), &game.BlueDriver()})
            for (const auto& [id, n] : driver->CastsByCard())
                castsByCard[id] += n;
        if (printTurns)
            for (const SLockstepTurn& t : game.Turns())
                std::printf(
                    "game %d turn %d: digest %016llx %016llx, cards %016llx %016llx, sums %016llx %016llx\n",
                    seed, t.turn, static_cast<unsigned long long>(t.redDigest),
                    static_cast<unsigned long long>(t.blueDigest),
                    static_cast<unsigned long long>(t.redCards), static_cast<unsigned long long>(t.blueCards),
                    static_cast<unsigned long long>(DigestOfText(t.redSum)),
                    static_cast<unsigned long long>(DigestOfText(t.blueSum)));
        if (printGames) {
            const SLockstepTurn* last = game.Turns().empty() ? nullptr : &game.Turns().back();
            std::printf("game %d: %d turns, %d casts, digest %016llx %016llx, cards %016llx %016llx\n", seed,
                        inStep, gameCasts, last ? static_cast<unsigned long long>(last->redDigest) : 0ull,
                        last ? static_cast<unsigned long long>(last->blueDigest) : 0ull,
                        last ? static_cast<unsigned long long>(last->redCards) : 0ull,
                        last ? static_cast<unsigned long long>(last->blueCards) : 0ull);
        }
    }
    if (printGames)
        for (const auto& [id, n] : castsByCard)
            std::printf("card %d: %d casts\n", id, n);
    banners = castsByCard[kCardBanner];
    if (batch.tallies.empty()) {
        ExpectTheBatchCoversEverything(tally);
    } else {
        std::ofstream out(batch.TallyPath(batch.shard));
        out << batch.Heading() << "\n"
            << tally.terrain << " " << tally.taken << " " << tally.manaAsks << " " << tally.manaChoices
            << "\n";
        for (const auto& [id, n] : castsByCard)
            out << id << " " << n << "\n";
        out.close();
        ASSERT_TRUE(out) << "cannot write " << batch.TallyPath(batch.shard);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "lockstep: %d games of up to %d turns in step (%d turns, %d games ended) on generated boards (%d "
        "squares of terrain), %d casts (%d on whole groups), %d discards, %d moves, %d trainings, %d "
        "battles, %d mana choices, %.1f s\n",
        games, length, played, ended, tally.terrain, casts, banners, discards, moves, trainings, battles,
        tally.manaChoices, seconds);
}

// The tallies the shards of a batch left (ORB_LOCKSTEP_SHARDS of them in ORB_LOCKSTEP_TALLY_DIR), added up:
// the batch as a whole did what a batch must.
TEST(Lockstep, ShardedGamesTally) {
    const SBatch batch = BatchOfEnvironment();
    if (batch.count == 0 || batch.tallies.empty())
        GTEST_SKIP() << "set ORB_LOCKSTEP_GAMES, ORB_LOCKSTEP_SHARDS and ORB_LOCKSTEP_TALLY_DIR to run";
    SBatchTally sum;
    for (int k = 1; k <= batch.shards; ++k) {
        std::ifstream in(batch.TallyPath(k));
        ASSERT_TRUE(in) << "shard " << k << " left no tally: " << batch.TallyPath(k);
        std::string heading;
        std::getline(in, heading);
        ASSERT_EQ(heading, batch.Heading()) << batch.TallyPath(k);
        SBatchTally shard;
        in >> shard.terrain >> shard.taken >> shard.manaAsks >> shard.manaChoices;
        int id = 0, n = 0;
        while (in >> id >> n)
            shard.castsByCard[id] = n;
        ASSERT_TRUE(in.eof()) << batch.TallyPath(k) << " is not a tally";
        ASSERT_FALSE(shard.castsByCard.empty()) << batch.TallyPath(k);
        sum.terrain += shard.terrain;
        sum.taken += shard.taken;
        sum.manaAsks += shard.manaAsks;
        sum.manaChoices += shard.manaChoices;
        for (const auto& [card, casts] : shard.castsByCard)
            sum.castsByCard[card] += casts;
    }
    ExpectTheBatchCoversEverything(sum);
}

} // namespace
