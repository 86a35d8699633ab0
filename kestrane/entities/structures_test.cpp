// Keeps, towns and the whirlpool: structures on squares, novices, mana, capture and the training orders
// of the other client.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/keep.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/potent_check.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/structure_art.h"
#include "kestrane/entities/town.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/internal_error_counter.h"
#include "orbhold/selements/mana.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// The test world's houses: red Making (Order/Will), blue Body.
constexpr int kRedNation = 4;  // Making
// The tests compare this value with a novice's nation and also with a minion's house.
constexpr int kBlueNation = 1; // Body

// The fixture for all structure tests. Its members are destroyed in reverse order, so the world
// and the spells in it go before the script and the log they point to.
class StructureTest : public ::testing::Test {
protected:
    void SetUp() override { m_script.log = &m_log; }

    // A square spell of the red player on the square, hearing the square's events.
    CTestSquareSpell* Enchant(CSquare* square, int id, STestSpellScript* script = nullptr) {
        // Without a script of its own the spell shares m_script and writes to the common log. A
        // test that passes its own script sets the log there if it wants to count events.
        auto* spell = new CTestSquareSpell(m_world.Red(), id, script ? script : &m_script);
        return static_cast<CTestSquareSpell*>(CastSpellOnSquare(spell, square, nullptr, 7));
    }
    CTown* Town(int player, CPoint cell) { return m_world.Square(cell)->CreateTown(player); }
    // Installs a bare keep. Unlike CSquare::CreateKeep it marks no footprint and adds neither
    // recruits nor novices, so tests start from a count of zero.
    CKeep* Keep(int player, CPoint cell) {
        CSquare* square = m_world.Square(cell);
        auto keep = std::make_unique<CKeep>(square, m_world.Player(player), 0, 0);
        CKeep* made = keep.get();
        square->InstallStructure(std::move(keep));
        return made;
    }
    // Entries have the form event name, colon, spell id, so a count applies to one spell.
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(m_log.begin(), m_log.end(), entry));
    }

    std::vector<std::string> m_log;
    STestSpellScript m_script;
    CTestWorld m_world;
};

TEST_F(StructureTest, ANeutralTownIsATownOfTheNeutralPlayerThatAsksNothingAndBreedsNoNovices) {
    m_world.Kernel().SetOrdersMode(EOrdersMode::Live);
    CTown* town = Town(2, {3, 3});
    CSquare* square = m_world.Square(3, 3);
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(square->GetStructureKind(), kStructureTown);
    // A part of -1 marks a square outside every keep's footprint; 0 would be a keep's own square.
    EXPECT_EQ(square->GetStructurePart(), -1);
    EXPECT_TRUE(square->HasStructure());
    ASSERT_NE(m_world.Neutral()->GetStructureSquares(), nullptr);
    EXPECT_TRUE(m_world.Neutral()->GetStructureSquares()->Contains(square));
    EXPECT_EQ(m_world.Presenter().Count("AskManaKind"), 0);
    EXPECT_EQ(town->GetTileArt(), kNeutralTownTileImage);

    // Cast after the town is made, because installing a structure dispels the enchantments on its
    // square.
    Enchant(square, 1);
    town->AddNovices(3, 0, true);
    // Six ticks are three full periods of a town, so a town that bred novices would have some by
    // now.
    for (int tick = 0; tick < 6; ++tick)
        town->OnTurn(1);
    EXPECT_EQ(town->GetNoviceCount(), 0);
    EXPECT_TRUE(town->GetNovices().empty());
    // Exactly the three from the direct call; the ticks of a neutral town do not ask at all.
    EXPECT_EQ(Count("OnStructureAddNovice:1"), 3); // still asked for each novice
    EXPECT_GE(Count("AlterNoviceNation:1"), 1);
}

// Taking a structure asks nobody for its mana, in no session: the choice could reach neither the opponent's
// client nor a replay of the log in time. The structure changes owner and keeps its kind.
TEST_F(StructureTest, ALocalOwnerTakingAStructureKeepsItsMana) {
    struct Case {
        const char* what;
        EPlayMode playMode;
        EOrdersMode ordersMode;
    };
    const Case cases[] = {{"against the computer", EPlayMode::Local, EOrdersMode::Live},
                          {"against another client", EPlayMode::Online, EOrdersMode::Live},
                          {"a replayed log", EPlayMode::Replay, EOrdersMode::Replayed}};
    // The towns stay in the shared world, so each case needs a square of its own.
    int x = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_world.Kernel().SetPlayMode(c.playMode);
        m_world.Kernel().SetOrdersMode(c.ordersMode);
        CTown* town = Town(2, {x++, 5});
        town->ChooseManaKind(kManaOrder);
        // The town changes hands twice, first to blue and then to red, and must come through both
        // with the mana chosen while it was neutral.
        town->SetOwner(m_world.Blue(), true);
        town->SetOwner(m_world.Red(), true);
        EXPECT_EQ(town->GetOwner(), m_world.Red());
        EXPECT_EQ(town->GetManaKind(), kManaOrder);
        EXPECT_EQ(town->GetManaProduction(kManaOrder), 1);
        EXPECT_EQ(m_world.Presenter().Count("AskManaKind"), 0);
    }
}

TEST_F(StructureTest, NoviceCountdownFollowsThePeriodAndItsClamps) {
    struct Case {
        const char* what;
        bool keep;
        int periodDelta;                   // added by a spell to the period (event 80)
        int untilDelta;                    // added to the countdown as seen (event 81)
        std::vector<int> novicesAfterTick; // novices after ticks 1, 2, ...
    };
    // A period of 4 counts 4, 3, 2, 1 and gives a novice on ticks 4 and 8; a period of 2 gives one
    // on ticks 2, 4 and 6. A countdown held at 1 gives one on every tick.
    const Case cases[] = {
        {"keep, period 4", true, 0, 0, {0, 0, 0, 1, 1, 1, 1, 2}},
        {"town, period 2", false, 0, 0, {0, 1, 1, 2, 2, 3}},
        {"period 0 counts as 1", false, -2, 0, {1, 2, 3}},
        {"countdown seen as 0 counts as 1", true, 0, -20, {1, 2, 3}},
        // The stored countdown goes 2, 1, 0, -1, ...; seen 10 higher, clamped to 9 until it is below 9.
        {"countdown seen as 12 counts as 9", false, 0, 10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    int column = 0;
    for (const Case& c : cases) {
        const CPoint cell(2 + column++, 4);
        CSquare* square = m_world.Square(cell);
        STestSpellScript script;
        script.deltas = {{80, c.periodDelta}, {81, c.untilDelta}};
        // A keep pointer and a town pointer have no common type, so one branch is cast to the base
        // class to make the conditional compile.
        CRecruitFactory* structure = c.keep ? static_cast<CRecruitFactory*>(Keep(1, cell)) : Town(1, cell);
        Enchant(square, 2, &script);
        // Repeated after the spell is on the square, so that the first countdown already starts
        // from the altered period.
        structure->ResetNoviceUntil();
        for (size_t tick = 0; tick < c.novicesAfterTick.size(); ++tick) {
            structure->OnTurn(1);
            EXPECT_EQ(structure->GetNoviceCount(), c.novicesAfterTick[tick])
                << c.what << ", tick " << tick + 1;
        }
        // The limits hold for what callers see, even in the case where the stored countdown runs
        // below zero.
        EXPECT_GE(structure->GetNoviceUntil(0), CRecruitFactory::kMinNoviceUntil) << c.what;
        EXPECT_LE(structure->GetNoviceUntil(0), CRecruitFactory::kMaxNoviceUntil) << c.what;
    }
}

TEST_F(StructureTest, NovicesStopAtEightTakeTheOwnersNationAndMayBeRefused) {
    CKeep* keep = Keep(1, {4, 4});
    // One more than fits: the ninth novice is dropped without disturbing the eight before it.
    keep->AddNovices(9, 0, true);
    EXPECT_EQ(keep->GetNoviceCount(), 8);
    EXPECT_EQ(keep->CountFreeNovices(), 8);
    EXPECT_EQ(keep->GetNovices().front()->GetNation(), kBlueNation);

    CTown* town = Town(1, {6, 6});
    STestSpellScript script;
    // Event 4 answered with 4 refuses the novice, and the town stays empty.
    script.answers = {{4, 4}};
    Enchant(m_world.Square(6, 6), 3, &script);
    town->AddNovices(2, 0, true);
    EXPECT_EQ(town->GetNoviceCount(), 0);

    CTown* nationTown = Town(1, {7, 7});
    STestSpellScript nation;
    // The delta is added to the owner's nation: 1 + 63 = 64.
    nation.deltas = {{83, 64 - kBlueNation}};
    Enchant(m_world.Square(7, 7), 4, &nation);
    nationTown->AddNovices(2, 0, false);
    ASSERT_EQ(nationTown->GetNoviceCount(), 2);
    EXPECT_EQ(nationTown->GetNovices()[1]->GetNation(), 64);
}

TEST_F(StructureTest, ProductionIsTheBasicManaUnlessEventFiveRefuses) {
    CTown* town = Town(0, {3, 3});
    town->ChooseManaKind(kManaOrder);
    // Choosing Order gave the town 1 of it. The 2 of Will come on top, and the owner's income
    // counts them as well.
    town->AddBasicMana(kManaWill, 2);
    EXPECT_EQ(town->GetManaProduction(kManaOrder), 1);
    EXPECT_EQ(town->GetManaProduction(kManaWill), 2);
    EXPECT_EQ(m_world.Red()->GetManaIncome(kManaWill), 2);
    STestSpellScript refuse;
    refuse.answers = {{5, 4}};
    Enchant(m_world.Square(3, 3), 5, &refuse);
    // The mana kinds are single bits, so shifting left walks from Order up to World.
    for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1)
        EXPECT_EQ(town->GetManaProduction(kind), 0) << kind;
    EXPECT_EQ(m_world.Red()->GetManaIncome(kManaWill), 0);
}

// A tick of a blue town with a red group on it hands the town to red. The spells hear of it while
// blue is still the owner, and the novices are lost.
TEST_F(StructureTest, ATownIsCapturedAtTheTickWithTheOldOwnerSeenByTheCaptureEvents) {
    CTown* town = Town(1, {4, 4});
    CSquare* square = m_world.Square(4, 4);
    town->AddNovices(2, 0, false);
    town->ResetNoviceUntil();
    std::vector<int> ownersSeen;
    STestSpellScript watch;
    watch.log = &m_log;
    watch.action = [&](CSpell*, int event) {
        // The owner is read through the square while the event runs, which is the only moment that
        // shows who held the town at that time.
        if (event == 46 || event == 47)
            ownersSeen.push_back(m_world.Kernel().GetPlayerIndex(square->GetStructure()->GetOwner()));
    };
    Enchant(square, 6, &watch);
    m_world.PlaceRecruits(0, {4, 4}, 1);
    // Called for their effect: they use up any claim left from the setup, so the values read after
    // the tick come from the capture alone.
    m_world.Red()->TakeEdgeClaim();
    m_world.Blue()->TakeEdgeClaim();

    town->OnTurn(1);
    EXPECT_EQ(town->GetOwner(), m_world.Red());
    EXPECT_EQ(Count("OnStructureCapture:6"), 1); // through the one minion of the capturing group
    EXPECT_EQ(Count("OnStructureChangeOwner:6"), 1);
    ASSERT_FALSE(ownersSeen.empty());
    EXPECT_EQ(ownersSeen.back(), 1); // blue still owned it
    EXPECT_EQ(town->GetNoviceCount(), 0);
    EXPECT_EQ(m_world.Red()->TakeEdgeClaim(), 1);
    EXPECT_EQ(m_world.Blue()->TakeEdgeClaim(), -1);
    EXPECT_TRUE(m_world.Red()->GetStructureSquares()->Contains(square));
    // A player whose last structure square goes has no list at all, so callers must expect null
    // and not just an empty list.
    EXPECT_EQ(m_world.Blue()->GetStructureSquares(), nullptr);
    EXPECT_EQ(town->GetTileArt(), kTownTileImage); // red
    // The turn of the capture adds no novice; the second tick after it does.
    town->OnTurn(1);
    EXPECT_EQ(town->GetNoviceCount(), 0);
    town->OnTurn(1);
    EXPECT_EQ(town->GetNoviceCount(), 1);
}

// A group of the owner does not count as a capture, so the town's period of 2 runs on and the
// second tick brings a novice.
TEST_F(StructureTest, TheOwnersOwnGroupLeavesTheTownAndTheTickRuns) {
    CTown* town = Town(1, {4, 4});
    m_world.PlaceRecruits(1, {4, 4}, 1);
    town->OnTurn(1);
    town->OnTurn(1);
    EXPECT_EQ(town->GetOwner(), m_world.Blue());
    EXPECT_EQ(town->GetNoviceCount(), 1);
    EXPECT_FALSE(town->TryCapture(0));
}

TEST_F(StructureTest, TheCaptureEventReachesTheGroupStandingOnTheStructure) {
    CTown* town = Town(1, {4, 4});
    CGroup* group = m_world.PlaceRecruits(0, {4, 4}, 1);
    STestSpellScript script;
    script.log = &m_log;
    // The spell sits on the minion and not on the square, so the event has to travel through the
    // standing group to reach it.
    CastTestHelper(group->GetFirstMinion(), 7, &script);
    town->SetOwner(m_world.Red(), false);
    EXPECT_EQ(Count("OnStructureCapture:7"), 1);
}

namespace {

// The colony helper as a plain square spell without a card of its own.
void RegisterTestColonyHelper() {
    // Replaces the creator for the colony helper, so each caller opens an SSpellRegistryScope
    // first to keep the change within its test.
    RegisterHelperCreator(kColonyHelper, [](CPlayer* owner) -> CSpell* {
        auto* helper = new CTestSquareSpell(owner, kColonyHelper, nullptr);
        // Without a card the helper is passed over by DispelSpellsOnTarget, which spares such
        // spells.
        helper->SetHasCard(false);
        return helper;
    });
}

} // namespace

TEST_F(StructureTest, AColonyReportsKindEightWhileItsSquareKeepsKindFour) {
    SSpellRegistryScope registry;
    RegisterTestColonyHelper();
    TCountedRef<CTestSquareSpell> source(new CTestSquareSpell(m_world.Blue(), 321, nullptr));
    source->SetArtId(77);
    CSquare* square = m_world.Square(5, 5);
    CTown* town = square->CreateColony(1, source.Get());
    ASSERT_NE(town, nullptr);
    // The square copied its kind while the town was being installed, before the helper was cast.
    // The town itself reports the colony from then on.
    EXPECT_EQ(square->GetStructureKind(), kStructureTown);
    EXPECT_EQ(town->GetStructureKind(), kStructureColony);
    town->UpdateArt();
    // Blue has index 1, so the dim picture is 201 + 2 = 203. Once the helper is gone the town's
    // picture is 196 + 2 = 198.
    EXPECT_EQ(town->GetTileArt(), kColonyTileImage + 2);
    EXPECT_EQ(town->GetPaneArtIndex(), kColonyPaneImage);
    CSpell* colony = square->FindSpell(kColonyHelper);
    ASSERT_NE(colony, nullptr);
    EXPECT_EQ(colony->GetArtId(), 77);
    // Being a colony depends on the helper alone: dispelling it turns the structure back into a
    // town without replacing the object.
    colony->DispelFromTarget();
    EXPECT_EQ(town->GetStructureKind(), kStructureTown);
    town->UpdateArt();
    EXPECT_EQ(town->GetTileArt(), kTownTileImage + 2);
    EXPECT_EQ(town->GetPaneArtIndex(), kTownPaneImage);
}

TEST_F(StructureTest, AColonyMovedToAnotherSquareGivesThatSquareTheColonysKind) {
    SSpellRegistryScope registry;
    RegisterTestColonyHelper();
    TCountedRef<CTestSquareSpell> source(new CTestSquareSpell(m_world.Blue(), 321, nullptr));
    CSquare* from = m_world.Square(5, 5);
    CSquare* to = m_world.Square(6, 3);
    ASSERT_NE(from->CreateColony(1, source.Get()), nullptr);
    std::unique_ptr<CRecruitFactory> colony = from->RemoveStructure(false);
    ASSERT_NE(colony, nullptr);
    // The square takes the kind the structure reports while it still stands for the colony.
    ASSERT_NE(to->PlaceStructure(std::move(colony)), nullptr);
    // PlaceStructure installs the structure before it calls SetSquare, so the kind is read before
    // the structure knows its new place.
    EXPECT_EQ(to->GetStructureKind(), kStructureColony);
    EXPECT_EQ(from->GetStructureKind(), kStructureNone);
}

TEST_F(StructureTest, InstallingDispelsTheCardEnchantmentsAndLaysPlains) {
    SSpellRegistryScope registry;
    // The test's plains helper sets terrain 0, so an override of 0 below fits both no terrain and
    // laid plains. Looking for spell 4101 tells them apart.
    RegisterHelperCreator(4101,
                          [](CPlayer* owner) -> CSpell* { return new CTestTerrainSpell(owner, 4101, 0); });
    CSquare* square = m_world.Square(4, 4);
    ASSERT_NE(CastSpellOnSquare(new CTestTerrainSpell(m_world.Neutral(), 4104, 1), square, nullptr, 7),
              nullptr);
    Enchant(square, 8);
    ASSERT_EQ(square->GetTerrainOverride(), 1);
    // The new town removes spell 8, and terrain 4104 gives way to the plains helper.
    Town(2, {4, 4});
    EXPECT_EQ(square->GetTerrainOverride(), 0);
    EXPECT_EQ(square->FindSpell(8), nullptr);
    EXPECT_EQ(square->FindSpell(4104), nullptr);
    EXPECT_NE(square->FindSpell(4101), nullptr);
}

TEST_F(StructureTest, RemovingATownRaisesTheCaptureEventsBeforeItGoes) {
    Town(1, {4, 4});
    CSquare* square = m_world.Square(4, 4);
    CGroup* group = m_world.PlaceRecruits(0, {4, 4}, 1);
    STestSpellScript script;
    script.log = &m_log;
    // Two listeners: spell 9 on the minion hears the capture and spell 10 on the square hears the
    // change of owner.
    CastTestHelper(group->GetFirstMinion(), 9, &script);
    Enchant(square, 10);
    // Destroying returns null because nothing is left to hand over. The owner is set to null
    // first, which is what raises both events.
    EXPECT_EQ(square->RemoveStructure(true), nullptr);
    EXPECT_EQ(Count("OnStructureCapture:9"), 1);
    EXPECT_EQ(Count("OnStructureChangeOwner:10"), 1);
    EXPECT_EQ(square->GetStructure(), nullptr);
    EXPECT_EQ(square->GetStructureKind(), kStructureNone);
    EXPECT_EQ(m_world.Blue()->GetStructureSquares(), nullptr);
    EXPECT_EQ(m_world.Presenter().Count("CloseStructurePane"), 1);
}

TEST_F(StructureTest, MovingATownKeepsItsOwnerAndMovesTheOwnersSquare) {
    Town(1, {4, 4});
    CSquare* from = m_world.Square(4, 4);
    CSquare* to = m_world.Square(6, 3);
    // With false the town survives and the caller owns it. Its owner is kept, but the square is
    // already out of blue's list.
    std::unique_ptr<CRecruitFactory> town = from->RemoveStructure(false);
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->GetOwner(), m_world.Blue());
    EXPECT_EQ(m_world.Blue()->GetStructureSquares(), nullptr);
    CRecruitFactory* placed = to->PlaceStructure(std::move(town));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetSquare(), to);
    EXPECT_EQ(placed->GetOwner(), m_world.Blue());
    EXPECT_TRUE(m_world.Blue()->GetStructureSquares()->Contains(to));
    EXPECT_FALSE(m_world.Blue()->GetStructureSquares()->Contains(from));

    // Counting starts after the regular move, so the error expected at the end belongs to the town
    // without an owner.
    CInternalErrorCounter errors;
    auto ownerless = std::make_unique<CTown>();
    // The returned pointer is dropped at once, which destroys the town.
    to->RemoveStructure(false);
    m_world.Blue()->RemoveSquare(to); // nothing left to forget: the list is empty again
    CRecruitFactory* neutral = from->PlaceStructure(std::move(ownerless));
    ASSERT_NE(neutral, nullptr);
    EXPECT_EQ(neutral->GetOwner(), m_world.Neutral());
    EXPECT_GE(errors.Count(), 1);
}

TEST_F(StructureTest, KeepsAreNeverRemovedAndAnEnemyOnThemIsSeen) {
    CKeep* keep = Keep(0, {5, 5});
    CSquare* square = m_world.Square(5, 5);
    EXPECT_EQ(square->GetStructureKind(), kStructureKeep);
    // Refused even when asked to destroy; null here does not mean that the keep is gone.
    EXPECT_EQ(square->RemoveStructure(true), nullptr);
    EXPECT_EQ(square->GetStructure(), keep);
    EXPECT_FALSE(keep->IsOccupiedByEnemy());
    m_world.PlaceRecruits(0, {5, 5}, 1);
    EXPECT_FALSE(keep->IsOccupiedByEnemy());
    // Red's own group has to leave first, so that the blue one becomes the standing group.
    square->RemoveGroup(square->GetGroup());
    m_world.PlaceRecruits(1, {5, 5}, 1);
    EXPECT_TRUE(keep->IsOccupiedByEnemy());
    // Unlike a town, a keep does not change hands here: the enemy is noticed and red stays the
    // owner.
    EXPECT_EQ(keep->GetOwner(), m_world.Red());
    EXPECT_EQ(keep->GetPaneArtIndex(), 183 + kHouseMaking);
    EXPECT_EQ(m_world.Red()->GetKeep(), keep);
}

TEST_F(StructureTest, TheFootprintMarksFourNeighboursAndNeedsThemAll) {
    CKeep* keep = Keep(0, {5, 5});
    CSquare* square = m_world.Square(5, 5);
    // The Keep helper installs without marking, so the footprint is laid by this call.
    ASSERT_TRUE(square->MarkKeepFootprint(keep->GetOwner()));
    EXPECT_EQ(square->GetStructurePart(), 0);
    const CPoint local = square->GetPos();
    const struct {
        CPoint offset;
        int part;
    } parts[] = {{{0, -1}, 1}, {{1, 0}, 3}, {{-1, 0}, 2}, {{0, 1}, 4}};
    for (const auto& p : parts) {
        CSquare* n = m_world.Kernel().GetSquareAt(CPoint(local.x + p.offset.x, local.y + p.offset.y), true);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->GetStructurePart(), p.part);
        // A neighbour gets a part number and nothing else: no kind and no structure of its own.
        // Code that looks for the keep from here must go through the part.
        EXPECT_EQ(n->GetStructureKind(), kStructureNone);
        EXPECT_FALSE(n->HasStructure());
    }
    // On the board's edge a neighbour is missing: nothing is marked.
    CSquare* edge = m_world.Square(4, 0);
    // Without a keep's kind the function would return true at once and the missing neighbour would
    // not be tested.
    edge->SetStructureKind(kStructureKeepUnmarked);
    EXPECT_FALSE(edge->MarkKeepFootprint(m_world.Red()));
    EXPECT_EQ(edge->GetStructurePart(), -1);
    // The kind is not promoted to a marked keep when the footprint does not fit.
    EXPECT_EQ(edge->GetStructureKind(), kStructureKeepUnmarked);
    // Restores the square, which has no structure object behind the kind set above.
    edge->SetStructureKind(kStructureNone);
}

TEST_F(StructureTest, ANewKeepHasItsFootprintAGarrisonOfFourAndSixNovices) {
    CSquare* square = m_world.Square(5, 5);
    CKeep* keep = square->CreateKeep(1);
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(square->GetStructureKind(), kStructureKeep);
    EXPECT_EQ(square->GetStructurePart(), 0);
    // The square one row up has the offset (0, -1) and so part 1.
    EXPECT_EQ(m_world.Square(5, 4)->GetStructurePart(), 1);
    EXPECT_EQ(m_world.Blue()->GetKeep(), keep);
    ASSERT_NE(square->GetGroup(), nullptr);
    EXPECT_EQ(square->GetGroup()->GetController(), m_world.Blue());
    std::vector<int> types;
    for (CMinionIter it(square->GetGroup()); !it.AtEnd(); ++it) {
        // The iteration follows the order in which CreateKeep made the recruits, classes 1, 1, 2,
        // 2, which the comparisons of neighbouring entries rely on.
        types.push_back((*it)->GetMinionType());
        EXPECT_EQ((*it)->GetHouse(), kBlueNation);
    }
    EXPECT_EQ(types.size(), 4u);
    EXPECT_EQ(types[0], types[1]);
    EXPECT_EQ(types[2], types[3]);
    EXPECT_NE(types[0], types[2]); // two warriors, then two archers
    EXPECT_EQ(keep->GetNoviceCount(), 6);
    EXPECT_EQ(keep->GetNovices().back()->GetNation(), kBlueNation);
}

TEST_F(StructureTest, ATrainedRecruitJoinsTheSquaresGroupUntilTakenBack) {
    CTown* town = Town(0, {3, 3});
    CSquare* square = m_world.Square(3, 3);
    town->AddNovices(3, 0, false);
    CNovice* first = town->GetNoviceAt(0);
    // A delta of 1 trains and -1 takes back. The recruit stands on the square at once, while the
    // novice stays in the town, no longer free, until the orders are committed.
    YDCreature* recruit = town->OrderTraining(first, kRedNation, 1, 2);
    ASSERT_NE(recruit, nullptr);
    EXPECT_EQ(first->GetRecruit(), recruit);
    ASSERT_NE(square->GetGroup(), nullptr);
    EXPECT_EQ(square->GetGroup()->GetSize(), 1);
    EXPECT_TRUE(m_world.Red()->GetTrainOrders().Contains(recruit));
    EXPECT_EQ(town->CountFreeNovices(), 2);

    // Taking back returns the same recruit, frees the novice and strikes the order from the
    // player's list.
    EXPECT_EQ(town->OrderTraining(first, kRedNation, -1, 2), recruit);
    EXPECT_EQ(first->GetRecruit(), nullptr);
    EXPECT_FALSE(m_world.Red()->GetTrainOrders().Contains(recruit));
    EXPECT_EQ(town->CountFreeNovices(), 3);

    // Index -1 asks for any free novice. The commit then uses up that one novice, 3 - 1 = 2.
    ASSERT_NE(town->OrderTrainingAt(-1, kRedNation, 1, 1), nullptr);
    EXPECT_EQ(town->OrderTrainingAt(5, kRedNation, 1, 1), nullptr); // no such novice: dropped
    town->CommitTrainees();
    EXPECT_EQ(town->GetNoviceCount(), 2); // the free ones stay

    CTown* full = Town(0, {6, 6});
    full->AddNovices(1, 0, false);
    // Eight recruits fill the group. The order is refused and its novice must stay free for
    // another one.
    m_world.PlaceRecruits(0, {6, 6}, 8);
    EXPECT_EQ(full->OrderTraining(full->GetNoviceAt(0), kRedNation, 1, 1), nullptr);
    EXPECT_EQ(full->CountFreeNovices(), 1);
}

// A global, because the check is installed as a plain function pointer and cannot carry a
// reference to the test.
std::vector<CGroup*> g_checkedGroups;
int CheckGroup(CGroup* group) {
    g_checkedGroups.push_back(group);
    return 0;
}

TEST_F(StructureTest, TrainingAndTakingBackCheckTheSquaresGroupsPotents) {
    // The installed check is shared by the whole program, so it is put back at the end for the
    // tests that follow.
    const GroupPotentCheck saved = GetGroupPotentCheck();
    g_checkedGroups.clear();
    SetGroupPotentCheck(&CheckGroup);
    CTown* town = Town(0, {3, 3});
    CGroup* group = m_world.PlaceRecruits(0, {3, 3}, 1);
    town->AddNovices(2, 0, false);
    CNovice* first = town->GetNoviceAt(0);
    ASSERT_NE(town->OrderTraining(first, kRedNation, 1, 1), nullptr);
    EXPECT_NE(town->OrderTraining(first, kRedNation, -1, 1), nullptr);
    // The same group twice: one check for the training and one for taking the recruit back.
    EXPECT_EQ(g_checkedGroups, (std::vector<CGroup*>{group, group}));
    SetGroupPotentCheck(nullptr);
    EXPECT_NE(town->OrderTraining(first, kRedNation, 1, 1), nullptr)
        << "no rule installed: trains all the same";
    EXPECT_EQ(g_checkedGroups.size(), 2u);
    SetGroupPotentCheck(saved);
}

TEST_F(StructureTest, AKeepTrainsOneNoviceATurnIntoManaOfItsHouse) {
    CKeep* keep = Keep(0, {5, 5});
    keep->AddNovices(3, 0, false);
    CNovice* first = keep->GetNoviceAt(0);
    CNovice* second = keep->GetNoviceAt(1);
    CPlayer* red = m_world.Red();
    // The pool is compared with this value, so the test does not depend on what the player starts
    // with.
    const int orderBefore = red->GetManaPool().GetRawCost(kManaOrder);

    // A refused kind leaves no trace on the novice or on the production, and the turn's one
    // training is still to be had.
    EXPECT_FALSE(keep->TrainMana(first, kRedNation, 1, kManaStrife)); // not of the house
    EXPECT_EQ(first->GetManaOrder(), 0);
    EXPECT_EQ(keep->GetManaProduction(kManaStrife), 0);

    EXPECT_TRUE(keep->TrainMana(first, kRedNation, 1, kManaOrder));
    EXPECT_TRUE(keep->IsManaTrained());
    EXPECT_EQ(first->GetManaOrder(), kManaOrder);
    EXPECT_EQ(keep->GetManaProduction(kManaOrder), 1);
    // The trained mana reaches the owner's pool at once, not just at the next income, so taking
    // the order back has to remove it again.
    EXPECT_EQ(red->GetManaPool().GetRawCost(kManaOrder), orderBefore + 1);
    EXPECT_EQ(keep->GetManaButtonImage(kManaOrder), GetKeepManaButtonImage(kManaOrder, true));
    EXPECT_FALSE(keep->TrainMana(second, kRedNation, 1, kManaWill)); // one a turn

    EXPECT_TRUE(keep->TrainMana(first, kRedNation, -1, kManaOrder)); // taken back
    EXPECT_FALSE(keep->IsManaTrained());
    EXPECT_EQ(first->GetManaOrder(), 0);
    EXPECT_EQ(keep->GetManaProduction(kManaOrder), 0);
    EXPECT_EQ(red->GetManaPool().GetRawCost(kManaOrder), orderBefore);

    // Possible again because the first order was taken back, which reopened the one training of
    // the turn.
    EXPECT_TRUE(keep->TrainMana(second, kRedNation, 1, kManaWill));
    // The commit uses up the second novice, keeps the production it bought and clears the mark, so
    // the keep may train again.
    keep->CommitTrainees();
    EXPECT_EQ(keep->GetNoviceCount(), 2);
    EXPECT_FALSE(keep->IsManaTrained());
    EXPECT_EQ(keep->IndexOfNovice(second), -1);
    EXPECT_EQ(keep->GetManaProduction(kManaWill), 1);
    EXPECT_EQ(m_world.Red()->GetManaIncome(kManaWill), 1);
}

TEST_F(StructureTest, TrainingOrdersFromTheOtherClientAreCheckedField_by_field) {
    CKeep* keep = Keep(0, {5, 5});
    keep->AddNovices(2, 0, false);
    struct Case {
        int index;
        int nation;
        int delta;
        int value;
        bool valid;
    };
    // Two novices make 0, 1 and -1 the valid indexes. A nation must be one known bit, so 0, 3 and
    // 8192 fail; the delta is 1 or -1; the mana must be a single kind, which 3 and 64 are not.
    const Case cases[] = {
        {0, kRedNation, 1, kManaOrder, true},  {-1, kRedNation, 1, kManaOrder, true},
        {2, kRedNation, 1, kManaOrder, false}, {-2, kRedNation, 1, kManaOrder, false},
        {0, 0, 1, kManaOrder, false},          {0, 3, 1, kManaOrder, false},
        {0, 8192, 1, kManaOrder, false},       {0, kRedNation, 0, kManaOrder, false},
        {0, kRedNation, 2, kManaOrder, false}, {0, kRedNation, 1, 3, false},
        {0, kRedNation, 1, 64, false},         {0, kRedNation, -1, kManaOrder, false}, // nothing to take back
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_EQ(keep->IsValidTrainingOrder(c.index, c.nation, c.delta, c.value, true, &reason), c.valid)
            << c.index << " " << c.nation << " " << c.delta << " " << c.value;
        // A reason is given exactly when the order is refused.
        EXPECT_EQ(reason.empty(), c.valid);
    }
    // With false the value is read as a recruit class. The reason may be null when the caller does
    // not want it.
    EXPECT_FALSE(keep->IsValidTrainingOrder(0, kRedNation, 1, 3, false, nullptr));  // recruit class 3
    EXPECT_FALSE(keep->IsValidTrainingOrder(0, kRedNation, -1, 1, false, nullptr)); // no recruit to take back

    CInternalErrorCounter errors;
    EXPECT_FALSE(keep->OrderManaTrainingAt(7, kRedNation, 1, kManaOrder));
    EXPECT_FALSE(keep->OrderManaTrainingAt(0, kRedNation, -1, kManaOrder));
    EXPECT_TRUE(keep->OrderManaTrainingAt(1, kRedNation, 1, kManaOrder));
    EXPECT_EQ(keep->GetNoviceAt(1)->GetManaOrder(), kManaOrder);
    EXPECT_TRUE(keep->OrderManaTrainingAt(1, kRedNation, -1, kManaOrder));
    // Orders that do not fit are dropped quietly and must not count as internal errors.
    EXPECT_EQ(errors.Count(), 0);

    CTown* empty = Town(1, {7, 7});
    EXPECT_FALSE(empty->OrderManaTrainingAt(-1, kBlueNation, 1, kManaOrder));
    EXPECT_EQ(errors.Count(), 0);
}

TEST_F(StructureTest, AnOrderForAnyFreeNoviceTakesOneOfItsNationOrChangesOne) {
    CTown* town = Town(1, {4, 4});
    // A nation other than 0 overrides the owner's, which gives novice 0 nation 1 and novice 1
    // nation 8.
    town->AddNovices(1, kBlueNation, false);
    town->AddNovices(1, 8, false);
    // A novice that already has the nation is preferred, although another free one comes before
    // it.
    EXPECT_EQ(town->GetNoviceFor(-1, 8), town->GetNoviceAt(1));
    // No novice has nation 64, so the first free one is converted. The call therefore changes the
    // town and is more than a lookup.
    CNovice* changed = town->GetNoviceFor(-1, 64);
    EXPECT_EQ(changed, town->GetNoviceAt(0));
    EXPECT_EQ(changed->GetNation(), 64);
    EXPECT_EQ(town->GetNoviceFor(1, 0), town->GetNoviceAt(1));
}

// The production is drawn only into an open pane: a closed one keeps nothing and the call is a fault; a
// production that changes while the pane is open replaces what it shows, whatever its size.
TEST_F(StructureTest, ATownsProductionIsDrawnOnlyWhileItsPaneIsOpen) {
    CTown* town = Town(0, {4, 4});
    CSpellCost wide;
    wide.AddCost(kManaOrder, 3);
    wide.AddCost(kManaWill, 2);
    {
        // A counter with its own scope takes the two expected errors, apart from the one below
        // that must stay at zero.
        CInternalErrorCounter errors;
        town->DrawManaDisplay(wide);
        town->RedrawManaDisplay(wide);
        EXPECT_EQ(errors.Count(), 2);
        EXPECT_EQ(town->GetManaDisplay(), nullptr);
    }
    CInternalErrorCounter errors;
    ASSERT_TRUE(town->Show());
    ASSERT_NE(town->GetManaDisplay(), nullptr);
    EXPECT_EQ(town->GetManaDisplay()->GetTotal(), 0);
    // A large production followed by an empty one: the second must wipe out the first and not add
    // to it.
    for (const CSpellCost& cost : {wide, CSpellCost()}) {
        town->RedrawManaDisplay(cost);
        EXPECT_TRUE(town->GetManaDisplay()->Equals(cost));
    }
    // A recruit order reads the production again: what changed reaches the display.
    town->AddBasicMana(kManaWorld, 2);
    town->OnRecruitCommand(1);
    EXPECT_EQ(town->GetManaDisplay()->GetCost(kManaWorld), 2);
    EXPECT_EQ(errors.Count(), 0);
}

TEST_F(StructureTest, ATownsPaneShowsItsProductionAsTheSquaresSpellsSeeIt) {
    CTown* town = Town(0, {4, 4});
    town->ChooseManaKind(kManaClarity);
    STestSpellScript script;
    // The 2 is added to each kind on its own: Clarity shows 1 + 2 = 3, and Order, which the town
    // does not produce, shows 2.
    script.deltas = {{76, 2}};
    Enchant(m_world.Square(4, 4), 11, &script);
    EXPECT_TRUE(town->Show());
    ASSERT_NE(town->GetManaDisplay(), nullptr);
    EXPECT_EQ(town->GetManaDisplay()->GetCost(kManaClarity), 3);
    EXPECT_EQ(town->GetManaDisplay()->GetCost(kManaOrder), 2);
    EXPECT_EQ(town->GetTileOffset(), CPoint(0, 42));
    town->Hide();
    EXPECT_EQ(town->GetManaDisplay(), nullptr);

    CTown* blue = Town(1, {6, 6});
    // The local player is red, so the pane of a blue town does not open and no display is created.
    EXPECT_FALSE(blue->Show());
    EXPECT_EQ(blue->GetManaDisplay(), nullptr);
    EXPECT_EQ(blue->GetBannerSource(), CPoint(0, 461));
    EXPECT_EQ(Town(2, {7, 7})->GetBannerSource(), CPoint(0, 541));
    EXPECT_EQ(blue->GetPaneArt(230), (SPaneStrip{CPoint(94, 2), CPoint(5, 240), CSize(43, 18)}));
}

TEST_F(StructureTest, TheLitPictureShowsWhileAFreeNoviceWaitsInTheLocalPlayersTown) {
    CTown* town = Town(0, {4, 4});
    EXPECT_EQ(town->GetTileArtIndex(), kTownTileImage);
    town->AddNovices(1, 0, false);
    // The lit picture follows the dim one, 196 + 1 = 197.
    EXPECT_EQ(town->GetTileArtIndex(), kTownTileImage + 1);
    // A novice with a mana order no longer counts as free, so the picture goes dim although the
    // novice is still there.
    town->GetNoviceAt(0)->SetManaOrder(kManaOrder);
    EXPECT_EQ(town->GetTileArtIndex(), kTownTileImage);
    EXPECT_EQ(town->GetNovicePlace(0), CPoint(577, 459 + 42));
    EXPECT_EQ(town->GetNovicePlace(5), CPoint(577 + 54, 395 + 42));
}

// Plays the other side of the whirlpool: it allows or refuses a discard as the test decides and
// remembers the card it was handed.
class WhirlpoolHost : public IWhirlpool {
public:
    bool CanDiscard(CSpell*, std::string* reason) override {
        // Callers may pass no string, so the reason is written only when there is a place for it.
        if (!m_allowed && reason)
            *reason = "Not now";
        return m_allowed;
    }
    void SetDiscardCard(CSpell* card) override { m_card = card; }

    bool m_allowed = true;
    CSpell* m_card = nullptr;
};

TEST_F(StructureTest, TheWhirlpoolAsksForTheDiscardAndHandsTheCardToTheHand) {
    WhirlpoolHost host;
    CWhirlpool whirlpool(&host);
    whirlpool.SetGame(&m_world.Game());
    TCountedRef<CTestSquareSpell> card(new CTestSquareSpell(m_world.Red(), 12, nullptr));
    SCastVerdict verdict;
    host.m_allowed = false;
    whirlpool.TryCast(card.Get(), &verdict);
    EXPECT_EQ(verdict.code, 2);
    EXPECT_EQ(verdict.text, "Not now");
    host.m_allowed = true;
    // The verdict is used again, so the refusal's code and text are cleared before the second try.
    verdict.Reset();
    whirlpool.TryCast(card.Get(), &verdict);
    EXPECT_EQ(verdict.code, 1);
    // Gives the card a square, so that the null expected below shows that AddSpell cleared it.
    card->SetSquare(m_world.Square(3, 3));
    EXPECT_TRUE(whirlpool.AddSpell(card.Get()));
    EXPECT_EQ(host.m_card, card.Get());
    EXPECT_EQ(card->GetSquare(), nullptr);
    // The whirlpool keeps no node for the card; the host is the one that receives it.
    EXPECT_EQ(whirlpool.GetFirstPotentNode(), nullptr);
    EXPECT_EQ(TargetText(&whirlpool), "Whirlpool");
}

} // namespace
