// Reading the game's state archive: a board with its groups, minions and structures and the players'
// spell lists read back into a fresh world; damaged archives refused with an archive error.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_kinds.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/testing/archive_fixture.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"

namespace {

// Builds a small source world, writes it as archive bytes and reads them into a second, fresh
// world, then checks either the restored state or the text of the error. Write puts out the board
// first and the player records after it; a test may replace single squares or all the player
// records with hand-made ones. The record helpers write the fields in the order the reader takes
// them, so a damaged archive departs from a sound one at a chosen place. Refusal turns the outcome
// into a string, which the damage tests search for the expected reason.
constexpr int kMinionSpellId = 101;
constexpr int kSquareSpellId = 102;
constexpr int kWorldSpellId = 103;
// Opens an object record in the hand-written archives; class name, schema number and fields follow
// it. In the same place 0 stands for no object, and a small number such as 1 names an object met
// earlier, counted in order of appearance.
constexpr uint32_t kNewObject = 0xFFFFFFFF;

class GameArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Spells are stored by id, so the reader needs a creator for the ids the tests use. Each
        // creator hands its own id to the spell it makes, and the round trip looks the restored
        // spells up by that id.
        RegisterSpellCreator(kMinionSpellId, [](CPlayer* o) -> CSpell* {
            return new CTestMinionSpell(o, kMinionSpellId, nullptr);
        });
        RegisterSpellCreator(kSquareSpellId, [](CPlayer* o) -> CSpell* {
            return new CTestSquareSpell(o, kSquareSpellId, nullptr);
        });
        RegisterSpellCreator(kWorldSpellId, [](CPlayer* o) -> CSpell* {
            return new CTestWorldSpell(o, kWorldSpellId, nullptr);
        });
    }

    // The board of the source world and its three players' spell lists, as the game reads them.
    std::vector<uint8_t> Write(const CGameArchiveWriter::SquareWriter& custom = {},
                               const std::function<void(plat::Archive&)>& players = {}) {
        CGameArchiveWriter writer;
        writer.WriteBoard(m_source, 77, custom);
        // A given function replaces all three records, so it has to write the neutral player's
        // sound record itself before it damages the red player's.
        if (players) {
            players(writer.Archive());
        } else {
            // Neutral (2) goes first, then red (0), then blue (1). The hand-written player lists
            // further down follow the same order.
            for (int index : {2, 0, 1})
                writer.WritePlayer(m_source.Player(index));
        }
        return writer.TakeBytes();
    }

    // The message of the archive error that reading into a fresh world throws ("" when none).
    static std::string Refusal(const std::vector<uint8_t>& bytes) {
        // A new world for each call, so whatever a refused read left half built cannot reach the
        // next case.
        CTestWorld target;
        // Only the archive's own error counts as a refusal. Any other exception leaves this
        // function and fails the test that called it.
        try {
            ReadBoardInto(target, bytes, true);
        } catch (const plat::ArchiveError& e) {
            return e.what();
        }
        return "";
    }

    // Declared before m_source, so it is constructed first and destroyed last: the source world
    // and its spells are gone before the scope ends.
    SSpellRegistryScope m_registry;
    CTestWorld m_source;
};

TEST_F(GameArchiveTest, ABoardAndItsSpellsReadBackIntoAFreshWorld) {
    CGroup* red = m_source.PlaceGroup(0, {3, 3}, {Swordsman(), Archer(2)});
    red->GetFirstMinion()->SetHitPoints(2);
    red->GetFirstMinion()->SetLevel(3);
    red->SetFacing(2);
    red->SetBotFlag(true);
    m_source.PlaceGroup(1, {6, 9}, {Ziggy()});
    CGroup* wild = m_source.PlaceGroup(2, {8, 8}, {});
    // The values differ from each other so that a mix-up would show: house 5, art 31 and extra 17
    // are checked one by one after reading, and the 9 among the stats comes back as the stored hit
    // points.
    wild->InsertMinion(new COtherCreature(m_source.Neutral(), wild, CritterStats{4, 0, 9, 1, 1, 2, 0}, 5,
                                          "Cave Troll", 31, 17),
                       -1);
    m_source.BuildStructure(2, {2, 5}, kStructureTown, 2);
    m_source.Red()->SetHouse(3);
    // The target is the second minion, the archer, so the archive has to keep the position within
    // the group. A reader that put the spell on the first minion would fail the two FindSpell
    // checks below.
    ASSERT_TRUE(CastSpellOnMinion(new CTestMinionSpell(m_source.Red(), kMinionSpellId, nullptr),
                                  red->GetFirstMinion()->GetNext(), nullptr, 0));
    ASSERT_TRUE(CastSpellOnSquare(new CTestSquareSpell(m_source.Blue(), kSquareSpellId, nullptr),
                                  m_source.Square(4, 4), nullptr, 0));
    ASSERT_TRUE(CastSpell(new CTestWorldSpell(m_source.Neutral(), kWorldSpellId, nullptr), nullptr, 0));

    const std::vector<uint8_t> bytes = Write();
    CTestWorld target;
    // The last argument says whether the reading client plays red; the blue client's test passes
    // false and then finds IsLocalRed false.
    ReadBoardInto(target, bytes, true);

    EXPECT_EQ(target.Red()->GetHouse(), 3);
    // The red group: stats, facing and bot flag kept; the spell back on the archer.
    CGroup* redBack = target.Square(3, 3)->GetGroup();
    ASSERT_NE(redBack, nullptr);
    EXPECT_EQ(redBack->GetController(), target.Red());
    EXPECT_TRUE(target.Red()->OwnsGroup(redBack));
    EXPECT_EQ(redBack->GetSize(), 2);
    EXPECT_EQ(redBack->GetFacing(), 2);
    EXPECT_TRUE(redBack->GetBotFlag());
    YDCreature* swordsman = redBack->GetFirstMinion();
    EXPECT_STREQ(swordsman->ClassName(), CWarrior::kClassName);
    EXPECT_EQ(swordsman->GetStoredHitPoints(), 2);
    EXPECT_EQ(swordsman->GetStats().m_level, 3);
    EXPECT_EQ(swordsman->GetGroup(), redBack);
    YDCreature* archer = swordsman->GetNext();
    EXPECT_EQ(archer->GetHouse(), 2);
    EXPECT_NE(archer->FindSpell(kMinionSpellId), nullptr);
    EXPECT_EQ(swordsman->FindSpell(kMinionSpellId), nullptr);
    // A ziggy is an archer with a type its creator gave it: it comes back as an archer.
    CGroup* blueBack = target.Square(6, 9)->GetGroup();
    ASSERT_NE(blueBack, nullptr);
    EXPECT_EQ(blueBack->GetController(), target.Blue());
    EXPECT_EQ(blueBack->GetFirstMinion()->GetStoredMinionType(), 2);
    // The neutral monster stays neutral; its sprite, art and house are kept, its name is not.
    CGroup* wildBack = target.Square(8, 8)->GetGroup();
    ASSERT_NE(wildBack, nullptr);
    EXPECT_EQ(wildBack->GetController(), target.Neutral());
    YDCreature* troll = wildBack->GetFirstMinion();
    EXPECT_EQ(troll->GetMonsterHouse(), 5);
    EXPECT_EQ(troll->GetBaseArt(), 31);
    EXPECT_EQ(troll->GetMonsterExtra(), 17);
    EXPECT_EQ(troll->GetName(), "");
    EXPECT_EQ(troll->GetAttacks(), 1);
    EXPECT_EQ(troll->GetStoredHitPoints(), 9);
    // The town and the other spells.
    CSquare* town = target.Square(2, 5);
    EXPECT_EQ(town->GetStructureKind(), kStructureTown);
    ASSERT_NE(town->GetStructure(), nullptr);
    EXPECT_EQ(town->GetStructure()->GetManaProduction(1), 2);
    CSpell* squareSpell = target.Square(4, 4)->FindSpell(kSquareSpellId);
    ASSERT_NE(squareSpell, nullptr);
    EXPECT_EQ(squareSpell->GetController(), target.Blue());
    EXPECT_NE(target.Kernel().GetWorldTarget()->FindSpell(kWorldSpellId), nullptr);
}

TEST_F(GameArchiveTest, ABlueClientsArchiveReadsOntoTheSameBoardSquares) {
    // The false makes this the blue player's client. The group is still asked for at (3, 3) after
    // reading, so a board written from blue's side must not come back with its squares swapped.
    CTestWorld blueClient(false);
    blueClient.PlaceGroup(0, {3, 3}, {Swordsman()});
    CGameArchiveWriter writer;
    writer.WriteBoard(blueClient, 5);
    CTestWorld target;
    ReadBoardInto(target, writer.TakeBytes(), false);
    EXPECT_FALSE(target.Kernel().IsLocalRed());
    ASSERT_NE(target.Square(3, 3)->GetGroup(), nullptr);
    EXPECT_EQ(target.Square(3, 3)->GetGroup()->GetController(), target.Red());
}

TEST_F(GameArchiveTest, EveryTruncationIsRefused) {
    CGroup* red = m_source.PlaceGroup(0, {4, 0}, {Swordsman(), Archer()});
    m_source.PlaceGroup(2, {5, 0}, {Monster(2, 6)});
    m_source.BuildStructure(0, {6, 0});
    ASSERT_TRUE(CastSpellOnMinion(new CTestMinionSpell(m_source.Red(), kMinionSpellId, nullptr),
                                  red->GetFirstMinion(), nullptr, 0));
    ASSERT_TRUE(CastSpell(new CTestWorldSpell(m_source.Red(), kWorldSpellId, nullptr), nullptr, 0));
    const std::vector<uint8_t> bytes = Write();
    // The groups and the structure sit on the first squares of the board's order, the spells at the end:
    // every cut there, and a sample of the plain squares between.
    std::vector<size_t> cuts;
    // With 1000 bytes this takes the cuts 0 to 699 and 801 to 999, and between them only 732 and
    // 793. Cut 0 is the empty archive. Adding 200 to n, instead of taking it from the unsigned
    // size, keeps the test right for an archive shorter than 200 bytes.
    for (size_t n = 0; n < bytes.size(); ++n)
        if (n < 700 || n + 200 > bytes.size() || n % 61 == 0)
            cuts.push_back(n);
    for (size_t n : cuts) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_NE(Refusal(cut), "") << "cut at " << n << " of " << bytes.size();
    }
    // The whole archive must be accepted, otherwise the refusals above could come from something
    // other than the cut.
    EXPECT_EQ(Refusal(bytes), "");
}

// A minion record by hand: "CWarrior", owner and controller red, the next minion as the nested record
// (depth - 1 more of them; the last one's next is the object of the tail tag, 0 for none), the stats, alive.
void WriteWarriorChain(plat::Archive& ar, int depth, int ownerSide = 1, uint32_t tailTag = 0) {
    ar.WriteUInt32(kNewObject);
    ar.WriteString(CWarrior::kClassName);
    ar.WriteUInt32(1);
    ar.WriteInt32(ownerSide);
    ar.WriteInt32(1);
    // The next minion is written in the middle of this one's record, before its stats. Depth 3
    // therefore gives three headers, the tail tag and then three blocks of stats, the innermost
    // first. The nested calls pass owner side 1, so a bad ownerSide lands on the head of the chain
    // alone.
    if (depth > 1)
        WriteWarriorChain(ar, depth - 1, 1, tailTag);
    else
        ar.WriteUInt32(tailTag);
    for (int v : {4, 2, 0, 5, 5, 5, 0, 0, 0, 1, 0})
        ar.WriteInt32(v);
    ar.WriteInt32(1);
    ar.WriteInt32(0);
}

// A square record by hand, with the group record's fields given.
struct SSquareRecord {
    // Off the board until set: the user of the record has to fill in the cell, or the record is
    // refused for its cell and not for the damage under test.
    CPoint cell{-1, -1};
    int hasGroup = 0;
    std::function<void(plat::Archive&)> group; // its owner, controller, minions, bot flag, facing
    int structureCode = 0;
    std::function<void(plat::Archive&)> structure; // its object; null when not given
    int animationState = 0;

    void Write(plat::Archive& ar) const {
        ar.WriteInt32(cell.x);
        ar.WriteInt32(cell.y);
        ar.WriteInt32(hasGroup);
        if (hasGroup && group)
            group(ar);
        ar.WriteInt32(structureCode);
        // The object is written independently of structureCode, so a case can give a code without
        // an object or an object of the wrong kind.
        if (structure)
            structure(ar);
        else
            ar.WriteUInt32(0);
        ar.WriteInt32(0);
        ar.WriteInt32(0);
        ar.WriteInt32(animationState);
    }
};

std::function<void(plat::Archive&)> GroupRecord(int owner, int controller, int chain, int facing,
                                                uint32_t tailTag = 0) {
    // Captured by value, because the returned function runs long after this call's parameters are
    // gone.
    return [=](plat::Archive& ar) {
        ar.WriteInt32(owner);
        ar.WriteInt32(controller);
        ar.WriteInt32(chain != 0 ? 1 : 0);
        // A positive chain is the number of minions, 0 a group that says it has none. With -1 the
        // flag is still 1 but the null tag follows, so flag and content contradict each other.
        if (chain > 0)
            WriteWarriorChain(ar, chain, 1, tailTag);
        else if (chain < 0)
            ar.WriteUInt32(0); // says it has minions, stores none
        ar.WriteInt32(0);
        ar.WriteInt32(facing);
    };
}

// One spell list node record: the has-next flag, then the fields.
std::function<void(plat::Archive&)> SpellList(int id, int player, CPoint cell, int type, int position) {
    return [=](plat::Archive& ar) {
        ar.WriteInt32(1); // red's colour flag
        ar.WriteUInt32(kNewObject);
        ar.WriteString(CSpellNode::kClassName);
        ar.WriteUInt32(CSpellNode::kClassSchema);
        // No further node: the list ends with this one.
        ar.WriteInt32(0);
        // The cases below use type 3 with a position in the group for a minion, and types 12 (a
        // group) and 16 (a square) with position -1.
        for (int v : {id, player, cell.x, cell.y, type, position, 1})
            ar.WriteInt32(v);
        ar.WriteString("");
        ar.WriteString("");
        ar.WriteInt32(0);
        ar.WriteString("");
    };
}

TEST_F(GameArchiveTest, DamagedRecordsAreRefusedWithTheirReason) {
    // The cursor gives the square that comes first in the board's order. Damage there lies ahead
    // of every other object, which keeps the object numbers in the cases below predictable.
    SBoardCursor cursor(&m_source.Board(), true);
    ASSERT_TRUE(cursor.Next());
    const CPoint first = (*cursor)->GetPos(); // the first square record
    struct Case {
        const char* name;
        // Gets a record that is sound apart from what it changes, so the reason in the error can
        // be put down to that change.
        std::function<void(SSquareRecord&)> edit; // of a record of the first square without group
        const char* reason;
    };
    const Case cases[] = {
        {"cell of another square", [](SSquareRecord& r) { ++r.cell.x; }, "names cell"},
        {"structure code 3", [](SSquareRecord& r) { r.structureCode = 3; }, "structure code 3"},
        {"animation state 3", [](SSquareRecord& r) { r.animationState = 3; }, "animation state 3"},
        {"group owner side 3",
         [](SSquareRecord& r) {
             r.hasGroup = 1;
             r.group = GroupRecord(3, 1, 1, 0);
         },
         "owner"},
        {"group facing 4",
         [](SSquareRecord& r) {
             r.hasGroup = 1;
             r.group = GroupRecord(1, 1, 1, 4);
         },
         "faces 4"},
        {"group without its minions",
         [](SSquareRecord& r) {
             r.hasGroup = 1;
             r.group = GroupRecord(1, 1, -1, 0);
         },
         "stores none"},
        {"minion chain deeper than any group",
         [](SSquareRecord& r) {
             r.hasGroup = 1;
             // Each minion nests inside the one before it, so the reader goes one level deeper per
             // minion. It has to stop with an error well before 80 levels, whatever the archive
             // claims.
             r.group = GroupRecord(1, 1, 80, 0);
         },
         "nested deeper"},
        {"minion owner side 7",
         [](SSquareRecord& r) {
             r.hasGroup = 1;
             // Spelled out because GroupRecord gives its minions owner side 1. The three ones are
             // the group's owner, its controller and the has-minions flag; the two zeros after the
             // chain are the bot flag and the facing.
             r.group = [](plat::Archive& ar) {
                 for (int v : {1, 1, 1})
                     ar.WriteInt32(v);
                 WriteWarriorChain(ar, 1, 7);
                 ar.WriteInt32(0);
                 ar.WriteInt32(0);
             };
         },
         "owner"},
        // The first square's first minion is the archive's first object: tag 1.
        {"a minion that is its own next",
         [](SSquareRecord& r) {
             r.hasGroup = 1;
             // One minion, object 1, whose next is tag 1: it names itself while its own record is
             // still being read.
             r.group = GroupRecord(1, 1, 1, 0, 1);
         },
         "stored inside itself"},
        {"a chain that comes back to its head",
         [](SSquareRecord& r) {
             r.hasGroup = 1;
             // The three minions become objects 1, 2 and 3, and the third names object 1 as its
             // next. Followed, the chain would have no end.
             r.group = GroupRecord(1, 1, 3, 0, 1);
         },
         "stored inside itself"},
        {"unknown minion class",
         [](SSquareRecord& r) {
             r.hasGroup = 1;
             // The record stops after the class name and schema, so the refusal must come from the
             // name, before any field of the minion is read.
             r.group = [](plat::Archive& ar) {
                 for (int v : {1, 1, 1})
                     ar.WriteInt32(v);
                 ar.WriteUInt32(kNewObject);
                 ar.WriteString("CDragon");
                 ar.WriteUInt32(1);
             };
         },
         "unknown class"},
        {"a structure that is a minion",
         [](SSquareRecord& r) {
             r.structureCode = 1;
             // A sound minion record of a known class, standing where a structure belongs: only
             // the kind of the object is wrong.
             r.structure = [](plat::Archive& ar) { WriteWarriorChain(ar, 1); };
         },
         "not of the expected kind"},
    };
    for (const Case& c : cases) {
        // Called for the squares as the board is written. False leaves the square to the ordinary
        // writer; true says that the record has been written here in its place.
        const std::vector<uint8_t> bytes = Write([&](const CSquare* square, plat::Archive& ar) {
            if (square->GetPos() != first)
                return false;
            SSquareRecord record;
            record.cell = first;
            c.edit(record);
            record.Write(ar);
            return true;
        });
        // An accepted archive gives an empty string, in which no reason is found, so it fails here
        // just as a refusal for another reason does.
        EXPECT_NE(Refusal(bytes).find(c.reason), std::string::npos) << c.name << ": " << Refusal(bytes);
    }
}

TEST_F(GameArchiveTest, DamagedSpellListsAreRefusedWithTheirReason) {
    m_source.PlaceGroup(0, {4, 4}, {Swordsman()});
    const CPoint groupCell = m_source.Square(4, 4)->GetPos();
    const CPoint emptyCell = m_source.Square(2, 2)->GetPos();
    struct Case {
        const char* name;
        std::function<void(plat::Archive&)> list;
        const char* reason;
    };
    // Apart from the named fault the entries are meant to hold: in the first, position 0 is the
    // swordsman, so only the id can be refused. The group has one minion, which puts position 4
    // past its end.
    const Case cases[] = {
        {"unknown spell id", SpellList(999, 0, groupCell, 3, 0), "unknown spell id 999"},
        {"player 5", SpellList(kSquareSpellId, 5, emptyCell, 16, -1), "names player 5"},
        {"a square off the board", SpellList(kSquareSpellId, 0, {20, 3}, 16, -1), "stands on no square"},
        {"a minion past the group's end", SpellList(kMinionSpellId, 0, groupCell, 3, 4), "names no minion"},
        {"a minion where no group stands", SpellList(kMinionSpellId, 0, emptyCell, 3, 0), "names no minion"},
        {"a group where no group stands", SpellList(kMinionSpellId, 0, emptyCell, 12, -1), "names no group"},
    };
    for (const Case& c : cases) {
        // The neutral record is sound and the list stands where red's record belongs. Blue's
        // record is left out, as the refusal is expected in red's.
        const std::vector<uint8_t> bytes = Write({}, [&](plat::Archive& ar) {
            m_source.Neutral()->Serialize(ar);
            c.list(ar);
        });
        EXPECT_NE(Refusal(bytes).find(c.reason), std::string::npos) << c.name << ": " << Refusal(bytes);
    }
}

TEST_F(GameArchiveTest, ANameOfAReadSpellListIsRefusedNotFollowed) {
    // The neutral player's list is the archive's first object; the red player's record names it again.
    ASSERT_TRUE(CastSpell(new CTestWorldSpell(m_source.Neutral(), kWorldSpellId, nullptr), nullptr, 0));
    // The board holds no minion or structure here, so none takes number 1 ahead of the neutral
    // list. Red's colour flag is followed by tag 1 in place of a new object; accepting it would
    // hang one node in two players' lists.
    const std::vector<uint8_t> bytes = Write({}, [&](plat::Archive& ar) {
        m_source.Neutral()->Serialize(ar);
        ar.WriteInt32(1);
        ar.WriteUInt32(1);
    });
    EXPECT_NE(Refusal(bytes).find("two places"), std::string::npos) << Refusal(bytes);
}

} // namespace
