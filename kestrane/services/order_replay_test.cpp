#include "kestrane/services/order_replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scard/card_manager.h"
#include "platform/core/files.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

constexpr int kBolt = 10;

// The hand needs an IHand behind it; this one draws an empty card reference and ignores the hand
// bar, so a test's hand holds just the cards dealt to it by id.
class CNoDeck final : public IHand {
public:
    SCardRef DrawCard() override { return {}; }
    void AddToHandBar(CSpell*, int) override {}
    void RemoveFromHandBar(CSpell*) override {}
};

// Every test starts with red's card 10 at hand position 0 and two recruits of player 0 on square
// 5,6, which gives the records a card and a target to find.
class OrderReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSpellCreator(kBolt,
                             [](CPlayer* o) -> CSpell* { return new CTestMinionSpell(o, kBolt, nullptr); });
        m_world.DefineCard(kBolt, "Bolt");
        m_world.PlaceRecruits(0, {5, 6}, 2);
        m_hand.Draw(m_world.Red(), kBolt, 0);
    }
    void TearDown() override { m_hand.Clear(); }
    bool Called(const std::string& call) {
        const auto& calls = m_world.Kernel().StandInCalls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    static SKioCastPotent Cast(const std::string& name, int position, STargetRef ref) {
        SKioCastPotent record;
        record.m_spellName = name;
        record.m_handPosition = position;
        record.m_targetRef = ref;
        return record;
    }

    // Built in this order and destroyed in reverse: the hand takes the host's address, and the
    // replay holds the kernel and the hand by reference, so each has to follow what it refers to.
    SSpellRegistryScope m_registry;
    CTestWorld m_world;
    CNoDeck m_host;
    CHand m_hand{&m_host};
    CKernelReplay m_replay{m_world.Kernel(), m_hand};
};

TEST_F(OrderReplayTest, ACastRecordFindsItsCardAndTarget) {
    const STargetRef minion{kTargetRefMinion, 5, 6, 1};
    struct SCase {
        const char* what;
        SKioCastPotent record;
        int result;
        const char* call; // the kernel's stand-in that must have been called ("" none)
    };
    // The two cases that expect no kernel call stand first, since the call list is not cleared
    // between cases and has to be empty for them.
    const SCase cases[] = {
        {"no card at the position", Cast("Bolt", 3, minion), 0, ""},
        {"another card than recorded", Cast("Storm", 0, minion), 0, ""},
        {"cast on the second minion", Cast("Bolt", 0, minion), 1, "CastPotent 10"},
        {"taken back", Cast("Bolt", 0, STargetRef{}), 1, "UncastPotent 10"},
        {"its target has gone", Cast("Bolt", 0, STargetRef{kTargetRefMinion, 1, 1, 0}), 0, "CastPotent 10"},
    };
    for (const SCase& c : cases) {
        CSpell* card = m_hand.GetAt(0);
        // Undoes what the preceding case left on the card: each case starts without a target and
        // unpublished.
        card->SetCreature(nullptr);
        card->SetPublished(false);
        EXPECT_EQ(m_replay.ReplayCast(c.record), c.result) << c.what;
        if (*c.call) {
            EXPECT_TRUE(Called(c.call)) << c.what;
        } else {
            EXPECT_TRUE(m_world.Kernel().StandInCalls().empty()) << c.what;
        }
    }
    // The card is still as the last case left it, the one aimed at square 1,1 where no minion
    // stands, so its published flag can be checked here.
    CGroup* group = m_world.Square(5, 6)->GetGroup();
    CSpell* card = m_hand.GetAt(0);
    EXPECT_TRUE(card->IsPublished()) << "an order whose target has gone is still paid and given";
    m_replay.ReplayCast(Cast("Bolt", 0, minion));
    EXPECT_EQ(card->GetCreature(), group->GetMinionAt(1));
}

TEST_F(OrderReplayTest, MovesManaAndTrainingFindTheirSquares) {
    CGroup* group = m_world.Square(5, 6)->GetGroup();
    EXPECT_EQ(m_replay.ReplayMove(SKioMoveGroup({5, 6}, {5, 5})), 1);
    EXPECT_EQ(group->GetGroupMove()->GetToSquare(), m_world.Square(5, 5));
    EXPECT_EQ(m_replay.ReplayMove(SKioMoveGroup({-1, -1}, {5, 5})), 0) << "no square there";
    EXPECT_EQ(m_replay.ReplayMove(SKioMoveGroup({5, 6}, {-1, -1})), 0) << "no destination";

    // Square 5,6 exists but holds only the group: the order is refused for want of a structure,
    // not of a square.
    EXPECT_EQ(m_replay.ReplayChooseMana(SKioChooseMana(4, {5, 6})), 0) << "no structure there";
    EXPECT_FALSE(Called("ChooseMana 4"));
    EXPECT_EQ(m_replay.ReplayChooseMana(SKioChooseMana(4, {-1, -1})), 0);

    m_world.BuildStructure(1, {3, 3}, kStructureTown, 1);
    // The recorded kind becomes the town's production, as when it was chosen.
    CRecruitFactory* town = m_world.Square(3, 3)->GetStructure();
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(m_replay.ReplayChooseMana(SKioChooseMana(4, {3, 3})), 1);
    EXPECT_TRUE(Called("ChooseMana 4"));
    EXPECT_EQ(town->GetManaKind(), 4);
    EXPECT_EQ(town->GetManaProduction(4), 1);
    EXPECT_EQ(town->GetManaProduction(16), 0);
    // The 1 means that the record was passed over, not that a recruit was trained.
    EXPECT_EQ(m_replay.ReplayTrainAt(SKioTrainRecruit(4, 0, {3, 3}, 1, 1)), 1) << "the opponent's: skipped";
    EXPECT_EQ(m_replay.ReplayTrainAtKeep(SKioTrainMana(4, 0, {3, 3}, 1, 4)), 0) << "no keep of ours";

    m_replay.SetWaitState(true);
    EXPECT_TRUE(m_world.Kernel().IsWaiting());
    m_replay.SetWaitState(false);
    EXPECT_FALSE(m_world.Kernel().IsWaiting());
}

// A client replays its own journal: the move it wrote names the squares of its own view, on either colour.
// On the blue client the half turn of the group's square holds another group.
TEST(OrderReplay, AMoveReplaysFromTheJournalItsClientWrote) {
    // The half turn takes 3,7 to 11-3, 11-7, that is 8,4, where the second group stands. A replay
    // that turned the recorded squares once more on the blue client would look for its group
    // there.
    for (bool red : {true, false}) {
        orbtest::LogCapture log(kLogInfo);
        CTestWorld world(red);
        CGroup* group = world.PlaceRecruits(0, {3, 7}, 1);
        CGroup* other = world.PlaceRecruits(0, {8, 4}, 1);
        MoveGroupTo(group, world.Square(3, 6));
        std::string body;
        // The prefix ":kernel MOVE :" is 14 characters long, so substr(14) leaves the record's
        // body; the last matching line counts.
        for (const std::string& line : log.Bodies())
            if (line.rfind(":kernel MOVE :", 0) == 0)
                body = line.substr(14);
        SKioMoveGroup record;
        std::istringstream in(body);
        ASSERT_TRUE(record.ReadBody(in)) << body;
        // Takes the first order back, so a move found on the group afterwards can only come from
        // the replay.
        group->CancelMove();
        CNoDeck host;
        CHand hand(&host);
        CKernelReplay replay(world.Kernel(), hand);
        EXPECT_EQ(replay.ReplayMove(record), 1) << body;
        ASSERT_NE(group->PeekGroupMove(), nullptr) << (red ? "red " : "blue ") << body;
        EXPECT_EQ(group->PeekGroupMove()->GetToSquare(), world.Square(3, 6)) << body;
        EXPECT_EQ(other->PeekGroupMove(), nullptr) << body;
    }
}

// A mana record from outside that names no mana kind is refused, the structure untouched.
TEST_F(OrderReplayTest, AManaRecordWithoutAManaKindIsRefused) {
    m_world.BuildStructure(1, {3, 3}, kStructureTown, 1);
    CRecruitFactory* town = m_world.Square(3, 3)->GetStructure();
    ASSERT_NE(town, nullptr);
    const int kind = town->GetManaKind();
    // Zero, a negative number, 3 with two bits set, and two single bits that are no kind either:
    // each has to be refused before the kernel is called.
    for (int bad : {0, -1, 3, 64, 1 << 20}) {
        EXPECT_EQ(m_replay.ReplayChooseMana(SKioChooseMana(bad, {3, 3})), 0) << bad;
        EXPECT_FALSE(Called("ChooseMana " + std::to_string(bad))) << bad;
        EXPECT_EQ(town->GetManaKind(), kind) << bad;
    }
}

// The add-card command in a branch installation ("beta") with its developer switch.
class AddCardTest : public ::testing::Test {
protected:
    class CHomeTest : public PT::RDirValid {
    public:
        CHomeTest() : RDirValid("Home", "", "Locate it!") {}
        bool IsValid(const std::string& path) const override {
            return !path.empty() && plat::DirectoryExists(path + "/bin") &&
                   plat::DirectoryExists(path + "/Cache");
        }
    };
    void SetUp() override {
        for (auto [id, name] :
             {std::pair{41, "Fire Bolt"}, {42, "Fire Storm"}, {43, "Firewall"}, {44, "Ice"}})
            m_world.DefineCard(id, name);
        GetCardManager().SetCardEnabledTest([](int) { return true; });
        GetCardManager().BuildNameIndex();
    }
    // The card manager is shared between tests, so the enabled test set above is taken off again.
    void TearDown() override { GetCardManager().SetCardEnabledTest({}); }
    void Install(bool branch, bool setting) {
        // One test may install several times, so the directories found earlier are dropped before
        // new ones are set up.
        ResetDataDirsForTest();
        const std::string home = m_env.MakeTree("Orbhold", {"bin", "Cache"});
        SRegistry(std::string(), std::string(), SRegistry::kCreate).SetString("Home", home);
        m_env.MakeTree("Orbhold/beta/bin", {});
        // The beta folder exists in both cases; what makes a branch is that the program folder is
        // beta/bin instead of bin.
        SetProgramFolderForTest(branch ? home + "/beta/bin" : home + "/bin");
        ASSERT_TRUE(InitDataDirectories(&m_home));
        SRegistry(std::string(), GetConfigSection(), SRegistry::kCreate)
            .SetDword("AddCards", setting ? 1 : 0);
    }
    // Counts from the start of the call list, so callers that push more than once take the
    // difference of two readings. The closing 0 is the house, so a push with another house is not
    // counted.
    int Pushed(int id) {
        const auto& calls = m_world.Kernel().StandInCalls();
        return static_cast<int>(
            std::count(calls.begin(), calls.end(), "PushCardOnDeck " + std::to_string(id) + " 0"));
    }

    orbtest::DataEnv m_env;
    CHomeTest m_home;
    CTestWorld m_world;
};

TEST_F(AddCardTest, OnlyABranchWithTheSettingOutsideAGameAgainstAnotherClient) {
    struct SCase {
        bool branch, setting;
        EPlayMode playMode;
        const char* refusal;
    };
    // The first three rows each break one condition and keep the other two, which ties each
    // refusal to its own cause.
    const SCase cases[] = {
        {false, true, EPlayMode::Local, "not a branch installation"},
        {true, false, EPlayMode::Local, "the developer setting is off"},
        {true, true, EPlayMode::Online, "a game against another client"},
        {true, true, EPlayMode::Local, ""},
        {true, true, EPlayMode::Replay, ""},
    };
    for (const SCase& c : cases) {
        Install(c.branch, c.setting);
        m_world.Kernel().SetPlayMode(c.playMode);
        EXPECT_EQ(AddCardCommandRefusal(m_world.Kernel()), c.refusal) << static_cast<int>(c.playMode);
        const int before = Pushed(44);
        // An empty refusal starts with the null character, so !*c.refusal is true just for the
        // rows in which cards may be added.
        EXPECT_EQ(AddCardCommand(m_world.Kernel(), "Ice", 2), !*c.refusal);
        EXPECT_EQ(Pushed(44) - before, *c.refusal ? 0 : 2) << c.refusal;
    }
}

// A count beyond the bound would grow the deck without end: refused with a line, nothing added.
TEST_F(AddCardTest, TheCountIsBounded) {
    Install(true, true);
    // 0 and 99 are the ends of the accepted range, -1 and 100 lie one step outside. With 0 the
    // command succeeds and pushes nothing.
    const struct {
        int count;
        bool added;
    } cases[] = {
        {0, true}, {kMaxAddCardCount, true}, {kMaxAddCardCount + 1, false}, {-1, false}, {2000000000, false}};
    auto& texts = m_world.Presenter().Texts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const int before = Pushed(44);
        EXPECT_EQ(AddCardCommand(m_world.Kernel(), "Ice", c.count), c.added);
        EXPECT_EQ(Pushed(44) - before, c.added ? c.count : 0);
        if (!c.added) {
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.back(), "Game: At most " + std::to_string(kMaxAddCardCount) + " cards at once.");
        }
    }
}

TEST_F(AddCardTest, AnAmbiguousNameListsTheMatchesAndANumberPicksOne) {
    Install(true, true);
    orbtest::LogCapture log;
    auto& texts = m_world.Presenter().Texts();
    EXPECT_FALSE(AddCardCommand(m_world.Kernel(), "  Fire ", 1));
    // One heading and three numbered matches; the size is asserted first because the next lines
    // index into the texts.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Game: Ambiguous input, append #<i> to disambiguate:");
    EXPECT_EQ(texts[1], ":  0: Fire Bolt");
    EXPECT_EQ(texts[3], ":  2: Firewall");
    EXPECT_EQ(Pushed(41) + Pushed(42) + Pushed(43), 0);

    // Matches are numbered from 0, so #1 is the second one, Fire Storm with id 42.
    EXPECT_TRUE(AddCardCommand(m_world.Kernel(), "Fire#1 ", 3));
    EXPECT_EQ(Pushed(42), 3);
    EXPECT_EQ(texts.back(), "Game: Added 3 Fire Storm.");
    // The journal keeps the typed text with its #1, not the card found, so a replayed line has to
    // pick among the matches again.
    EXPECT_NE(log.Text().find(":kernel #ADD :3 Fire#1"), std::string::npos) << log.Text();

    EXPECT_FALSE(AddCardCommand(m_world.Kernel(), "Fire#3", 1));
    EXPECT_EQ(texts.back(), "Game: No match.");
}

} // namespace
