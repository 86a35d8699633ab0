// Orders travel as text in the sender's own view and are rebuilt from that text by both clients.
#include "kestrane/world/order_batches.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/keep.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/lockstep/game_relay.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/squarearray.h"
#include "kestrane/world/state_digest.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/houses.h"
#include "platform/loop/presenter.h"
#include "pombrel/pttext/stringlist.h"

namespace {

constexpr uint32_t kFakeNow = 3000000000u; // past the signed range: the time travels unsigned

// The first group of the player standing on the board with at least two minions.
CGroup* GroupOf(CTestWorld& world, CPlayer* player) {
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (CSquare* s = world.Square(x, y))
                if (CGroup* g = s->GetGroup(); g && g->GetController() == player && g->GetMinionAt(1))
                    return g;
    return nullptr;
}

// Orders a card on the second minion of the group, as the hand would; the card stays in the potents.
CSpell* OrderOnMinion(CMageDlg& kernel, int cardId, CGroup* group) {
    CPlayer* player = kernel.GetLocalPlayer();
    TCountedRef<CSpell> spell(CreateSpellById(cardId, player));
    spell->SetGame(&kernel.Game());
    spell->SetCreature(group->GetMinionAt(1));
    player->GetOrders().AddPotent(spell.Get());
    return spell.Get();
}

// The last orders message the side sent.
CMsgGameOrders LastOrders(CGameRelay& relay, bool fromRed) {
    CMsgGameOrders orders;
    const auto& history = relay.History();
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        if (it->fromRed == fromRed && it->message.GetType() == kMsgGameOrders) {
            SStringListReader reader(it->message);
            orders.Read(reader);
            break;
        }
    return orders;
}

std::string CostText(CSpell* spell) {
    CSpellCost cost = spell->GetBaseCost();
    std::string text;
    cost.TextForm(text, true, 0);
    return text;
}

TEST(OrderBatches, SpellPacketsCarryTheCaptureTimeOwnCellsAndAPerGameReference) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    // Each side orders a card on a minion of its own: the packet names the cell in the sender's view.
    struct Case {
        bool red;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        CLockstepGame game(21, 6);
        CMageDlg& kernel = c.red ? game.RedKernel() : game.BlueKernel();
        CTestWorld& world = c.red ? game.Red() : game.Blue();
        kernel.SpellBatch().SetClock([] { return kFakeNow; });
        CGroup* group = GroupOf(world, kernel.GetLocalPlayer());
        ASSERT_NE(group, nullptr);
        CSpell* first = OrderOnMinion(kernel, kCardWound, group);
        CSpell* second = OrderOnMinion(kernel, kCardBlessing, group);
        ASSERT_TRUE(kernel.SubmitOrders());
        const CMsgGameOrders orders = LastOrders(game.Relay(), c.red);
        ASSERT_TRUE(orders.m_spells);
        ASSERT_EQ(orders.m_spells->m_packets.size(), 2u);
        const CPoint own = group->GetSquare()->GetPos();
        EXPECT_EQ(orders.m_spells->m_packets[0].m_cell, own) << "sent in the sender's view, unmirrored";
        YDStringList lines;
        orders.m_spells->Write(lines);
        const std::vector<std::string> text(lines.begin(), lines.end());
        ASSERT_EQ(text.size(), 4u);
        EXPECT_EQ(text[0], "~" + std::to_string(kCardWound) + "+" + std::to_string(kCardBlessing) + "+~");
        const std::string cell = std::to_string(own.x) + "*" + std::to_string(own.y);
        EXPECT_EQ(text[2], "0*1*3*3000000000*" + cell + "*0*" + CostText(first) + "*" +
                               SpellRefText(first->GetSelfRef()));
        EXPECT_EQ(text[3], "0*1*3*3000000000*" + cell + "*0*" + CostText(second) + "*" +
                               SpellRefText(second->GetSelfRef()));
        // The reference: eight hex digits of a per-game id and the creation time, never an address.
        static const std::regex form("[0-9A-F]{8}![0-9]+");
        for (const CSpellPacket& packet : orders.m_spells->m_packets)
            EXPECT_TRUE(std::regex_match(packet.m_reference, form)) << packet.m_reference;
        EXPECT_NE(first->GetSelfRef().id, 0u);
        EXPECT_NE(first->GetSelfRef().id, second->GetSelfRef().id);
        EXPECT_LE(first->GetSelfRef().id, 100000u) << "a small per-game number, not an address";
    }
}

TEST(OrderBatches, TheOpponentRebuildsTheSpellOnTheSameMinionUnderTheIssuersReference) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    CLockstepGame game(23, 6);
    CMageDlg& red = game.RedKernel();
    CMageDlg& blue = game.BlueKernel();
    // Blue orders on one of red's groups: blue's cells are mirrored on red, red's own are not.
    CGroup* onBlue = GroupOf(game.Blue(), blue.GetRemotePlayer());
    ASSERT_NE(onBlue, nullptr);
    CSpell* issued = OrderOnMinion(blue, kCardBlessing, onBlue);
    const CPoint blueCell = onBlue->GetSquare()->GetPos();
    const int minion = onBlue->GetMinionAt(1)->GetIndex();
    red.SubmitOrders();
    blue.SubmitOrders();
    game.Relay().Deliver(); // the turn is rebuilt and posted, not yet run
    ASSERT_TRUE(red.IsExecuting());
    CSpellNode* rebuilt = red.GetRemotePlayer()->GetOrders().GetPotents();
    ASSERT_NE(rebuilt, nullptr);
    CSpell* spell = rebuilt->GetSpell();
    ASSERT_NE(spell, nullptr);
    EXPECT_EQ(rebuilt->GetNextRaw(), nullptr);
    ASSERT_NE(spell->GetCreature(), nullptr);
    EXPECT_EQ(spell->GetCreature()->GetIndex(), minion);
    EXPECT_EQ(spell->GetCreature()->GetGroup()->GetSquare()->GetPos(), HalfTurn(blueCell));
    EXPECT_EQ(spell->GetSelfRef(), issued->GetSelfRef());
    // Blue's own potent is the one it rebuilt for itself, found by its reference.
    CSpellNode* own = blue.GetLocalPlayer()->GetOrders().GetPotents();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetSpell(), issued);
    game.Settle();
    EXPECT_EQ(red.CountBadOrders(), 0);
    EXPECT_EQ(blue.CountBadOrders(), 0);
    EXPECT_EQ(red.GetTurn(), blue.GetTurn());
}

// The opponent's copy costs what the issuer's spell cost when it was sent: the card's own cost, a cost moved
// into the deck's house or one that moved on in the hand.
TEST(OrderBatches, TheRebuiltSpellCostsWhatTheIssuersSpellCost) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    struct Case {
        const char* what;
        int house; // 0: the card's own cost
        int first, second;
    };
    const Case cases[] = {
        {"the card's own", 0, 0, 0},
        {"moved into another house", kHouseLife, 3, 1},
        {"moved on", kHouseJustice, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLockstepGame game(23, 6);
        CMageDlg& red = game.RedKernel();
        CMageDlg& blue = game.BlueKernel();
        CGroup* onBlue = GroupOf(game.Blue(), blue.GetRemotePlayer());
        ASSERT_NE(onBlue, nullptr);
        CSpell* issued = OrderOnMinion(blue, kCardBlessing, onBlue);
        if (c.house != 0) {
            CSpellCost cost;
            cost.SetForHouse(c.house, c.first, c.second, 1);
            issued->SetCost(cost);
        }
        red.SubmitOrders();
        blue.SubmitOrders();
        game.Relay().Deliver();
        CSpellNode* rebuilt = red.GetRemotePlayer()->GetOrders().GetPotents();
        ASSERT_NE(rebuilt, nullptr);
        ASSERT_NE(rebuilt->GetSpell(), nullptr);
        EXPECT_EQ(CostText(rebuilt->GetSpell()), CostText(issued));
        EXPECT_TRUE(rebuilt->GetSpell()->GetBaseCost().Equals(issued->GetBaseCost()));
        game.Settle();
        EXPECT_EQ(red.CountBadOrders(), 0);
    }
}

TEST(OrderBatches, MovesTravelInTheSendersViewAndLandOnTheSameSquare) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    CLockstepGame game(25, 6);
    game.PlayTurn();
    const CMsgGameOrders sent = LastOrders(game.Relay(), false);
    if (!sent.m_moves)
        GTEST_SKIP() << "blue's driver moved nothing with this seed";
    // Every move blue sent names its squares in blue's view: blue's groups stood on its from-cells.
    for (const CMovePacket& packet : sent.m_moves->m_packets) {
        CSquare* onBlue = game.BlueKernel().GetSquareAt(packet.m_to, true);
        CSquare* onRed = game.RedKernel().SquareAt(packet.m_to, 0);
        ASSERT_NE(onBlue, nullptr);
        ASSERT_NE(onRed, nullptr);
        EXPECT_EQ(onRed->GetPos(), HalfTurn(onBlue->GetPos()));
        EXPECT_EQ(game.BlueKernel().SquareAt(packet.m_to, -1), onBlue) << "the local side is not mirrored";
    }
    EXPECT_TRUE(game.Turns().back().InStep());
}

// A card that summons a monster group seeds the group's own generator with the order's capture time, alike on
// the issuer's client and on the client that rebuilt the card: the group's tie-breaks differ from game to
// game and agree between the two.
TEST(OrderBatches, ASummonedGroupTakesTheCaptureTimeAsItsSeedOnBothClients) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    constexpr int kGatemouth = 602; // summons one neutral monster onto a square
    SGameSpellsScope spells;
    CLockstepGame game(29, 6);
    CMageDlg& red = game.RedKernel();
    CMageDlg& blue = game.BlueKernel();
    red.SpellBatch().SetClock([] { return kFakeNow; });
    // A bare square in the middle of the board.
    CPoint cell{-1, -1};
    for (int y = 4; y < 8 && cell.x < 0; ++y)
        for (int x = 4; x < 8 && cell.x < 0; ++x)
            if (CSquare* s = red.GetSquareAt({x, y}, true); s && !s->GetGroup() && !s->HasStructure())
                cell = {x, y};
    ASSERT_GE(cell.x, 0);
    CSquare* square = red.GetSquareAt(cell, true);
    CPlayer* player = red.GetLocalPlayer();
    TCountedRef<CSpell> card(CreateSpellById(kGatemouth, player));
    ASSERT_NE(card.Get(), nullptr);
    card->SetGame(&red.Game());
    card->SetSquare(square);
    player->GetOrders().AddPotent(card.Get());
    ASSERT_TRUE(red.SubmitOrders());
    ASSERT_TRUE(blue.SubmitOrders());
    game.Settle();
    EXPECT_EQ(red.CountBadOrders() + blue.CountBadOrders(), 0);
    CSquare* onBlue = blue.GetSquareAt(HalfTurn(cell), true);
    ASSERT_NE(onBlue, nullptr);
    CGroup* summoned[] = {square->GetGroup(), onBlue->GetGroup()};
    for (CGroup* group : summoned) {
        ASSERT_NE(group, nullptr) << "the monster stands where it was summoned";
        // The generator's state after as many draws as the group made from a start at the capture time.
        YDRandomizer expected(kFakeNow);
        for (int n = 0; n < group->GetRandomizer()->GetRollCount(); ++n)
            expected.Next();
        EXPECT_EQ(group->GetRandomizer()->GetSeed(), expected.GetSeed());
    }
    EXPECT_EQ(StateDigest(red), StateDigest(blue));
}

// The lockstep world's keeps are plain structures; these tests put a real keep with two novices of the
// owner's house in their place, alike on both clients.
CKeep* MakeRealKeep(CMageDlg& kernel, int index) {
    CPlayer* owner = kernel.GetPlayer(index);
    CRecruitFactory* old = owner->GetKeep();
    CSquare* square = old->GetSquare();
    auto keep = std::make_unique<CKeep>(square, owner, 0, 0);
    keep->SetManaKinds(owner->GetHouse());
    CKeep* made = keep.get();
    square->SetStructure(std::move(keep));
    made->AddNovices(2, owner->GetHouseMask(), false);
    return made;
}

TEST(OrderBatches, ANoviceTrainedIntoManaTravelsAndGrowsTheKeepOnBothClients) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    CLockstepGame game(27, 6);
    CMageDlg& red = game.RedKernel();
    CMageDlg& blue = game.BlueKernel();
    CKeep* keep = MakeRealKeep(red, 0);
    CKeep* keepOnBlue = MakeRealKeep(blue, 0);
    const int kind = keep->GetSecondManaKind();
    ASSERT_NE(kind, 0);
    const int production = keep->GetManaProduction(kind);
    ASSERT_EQ(keepOnBlue->GetManaProduction(kind), production);
    const int nation = keep->GetNovices().front()->GetNation();
    ASSERT_TRUE(keep->OrderManaTrainingAt(-1, nation, 1, kind));
    ASSERT_TRUE(red.SubmitOrders());
    const CMsgGameOrders sent = LastOrders(game.Relay(), true);
    ASSERT_TRUE(sent.m_training);
    YDStringList lines;
    sent.m_training->Write(lines);
    const CPoint cell = keep->GetSquare()->GetPos();
    EXPECT_EQ(
        std::vector<std::string>(lines.begin(), lines.end()),
        (std::vector<std::string>{"1", std::to_string(-kind) + "*" + std::to_string(nation) + "*" +
                                           std::to_string(cell.x) + "*" + std::to_string(cell.y) + "*0"}));
    blue.SubmitOrders();
    game.Settle();
    EXPECT_EQ(red.CountBadOrders() + blue.CountBadOrders(), 0);
    EXPECT_EQ(keep->GetManaProduction(kind), production + 1);
    EXPECT_EQ(keepOnBlue->GetManaProduction(kind), production + 1) << "blue trained red's novice too";
    EXPECT_EQ(StateDigest(red), StateDigest(blue));
}

TEST(OrderBatches, BadTrainingsIntoManaAreReportedNotObeyed) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    // Blue's keep as red sees it, and a kind its house does not make.
    struct Case {
        const char* what;
        bool atKeep;
        int kind; // 0: the house's first kind
    } cases[] = {{"a kind the house has not", true, -1}, {"no keep there", false, 0}};
    for (const Case& c : cases) {
        CLockstepGame game(29, 6);
        CMageDlg& red = game.RedKernel();
        CKeep* keep = MakeRealKeep(red, 1);
        MakeRealKeep(game.BlueKernel(), 1);
        int kind = keep->GetFirstManaKind();
        if (c.kind < 0)
            for (int bit = 1; bit <= 32; bit <<= 1)
                if (bit != keep->GetFirstManaKind() && bit != keep->GetSecondManaKind()) {
                    kind = bit;
                    break;
                }
        const CPoint redCell = c.atKeep ? keep->GetSquare()->GetPos() : CPoint{5, 5};
        const int production = keep->GetManaProduction(kind);
        CMsgGameOrders orders(1, false, red.GetTurn());
        orders.m_training = std::make_unique<CTrainChain>();
        orders.m_training->m_packets = {
            {-kind, keep->GetNovices().front()->GetNation(), HalfTurn(redCell), 1}};
        YDStringList list;
        orders.Write(list);
        red.ReceiveGameMessage(list, true);
        red.SubmitOrders();
        game.Settle();
        EXPECT_EQ(red.CountBadOrders(), 1) << c.what;
        EXPECT_EQ(keep->GetManaProduction(kind), production) << c.what;
    }
}

TEST(SpellRef, TextFormReadsOnlyWhatItWrites) {
    const SSpellRef ref{0x2A, -1700000000123456789LL};
    SSpellRef back;
    ASSERT_TRUE(ReadSpellRef(SpellRefText(ref), back));
    EXPECT_EQ(SpellRefText(ref), "0000002A!-1700000000123456789");
    EXPECT_EQ(back, ref);
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"FFFFFFFF!0", true},
                 {"0000002A!9223372036854775807", true},
                 {"2A!5", false},
                 {"0000002a!5", false},
                 {"0000002A!", false},
                 {"0000002A!x", false},
                 {"0000002A!5x", false},
                 {"0000002A5", false},
                 {"0000002A!-", false},
                 {"0000002A!9223372036854775808", false},
                 {"", false},
                 {"0000002A!99999999999999999999", false}};
    for (const Case& c : cases) {
        SSpellRef read{7, 7};
        EXPECT_EQ(ReadSpellRef(c.text, read), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(read, (SSpellRef{7, 7})) << c.text << ": left as it was";
        }
    }
}

TEST(SpellRef, IdsArePerGameAndStartOverWithEachGame) {
    RegisterLockstepCards();
    CTestWorld world;
    CPlayer* player = world.Red();
    TCountedRef<CSpell> a(CreateSpellById(kCardWound, player));
    TCountedRef<CSpell> b(CreateSpellById(kCardWound, player));
    EXPECT_NE(a->GetSelfRef().id, 0u);
    EXPECT_EQ(b->GetSelfRef().id, a->GetSelfRef().id + 1);
    world.Game().ResetForNewGame();
    TCountedRef<CSpell> c(CreateSpellById(kCardWound, player));
    EXPECT_EQ(c->GetSelfRef().id, 1u);
}

} // namespace
