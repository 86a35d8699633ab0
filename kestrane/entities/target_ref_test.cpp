/*
 * Checks the reference reader from two sides: fixed texts with known results, and texts printed
 * from real objects in a test world. The Read helper runs each text through a fresh string stream,
 * so no failure state carries over between cases. The last test ties printer and reader together,
 * so a change to the printed form on one side alone shows up here.
 */
#include "kestrane/entities/target_ref.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/testing/test_world.h"

namespace {

STargetRef Read(const std::string& text, bool* ok = nullptr) {
    std::istringstream in(text);
    STargetRef ref;
    ReadTargetRef(in, ref);
    // The stream state is reported separately, because a default reference alone does not show
    // that reading failed.
    if (ok)
        *ok = !in.fail();
    return ref;
}

TEST(TargetRef, PrintedFormsReadBack) {
    struct Case {
        const char* text;
        STargetRef ref;
    };
    const Case cases[] = {
        {"Whirlpool", {kTargetRefWhirlpool, -1, -1, -1}},
        {"Globe.", {kTargetRefGlobe, -1, -1, -1}},
        {"Square <03, 07>", {kTargetRefSquare, 3, 7, -1}},
        {"Minion %12 $5#2 <03, 07>", {kTargetRefMinion, 3, 7, 2}},
        {"Group $5 <03, 07>", {kTargetRefSquare, 3, 7, -1}},
        {"  Square <11,0>.", {kTargetRefSquare, 11, 0, -1}},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the check below passes only if Read
        // really set it.
        bool ok = false;
        EXPECT_EQ(Read(c.text, &ok), c.ref) << c.text;
        EXPECT_TRUE(ok) << c.text;
    }
}

// Each text breaks at another point: "Square <03 07>" has 0 taken where the comma belongs, and
// "#x" has no number to read. The reference must still equal the default, with no half-read
// fields.
TEST(TargetRef, TextsThatAreNoReferenceFailTheStream) {
    for (const char* text :
         {"Minion %12 $-1#-1", "Square", "Square <03 07>", "Minion %1 $2#x <01, 01>", ""}) {
        bool ok = true;
        EXPECT_EQ(Read(text, &ok), STargetRef{}) << text;
        EXPECT_FALSE(ok) << text;
    }
}

TEST(TargetRef, TheBoardsObjectsPrintWhatTheReaderTakes) {
    CTestWorld world;
    CGroup* group = world.PlaceGroup(0, {3, 7}, {Swordsman(), Archer(), Swordsman()});
    YDCreature* third = group->GetFirstMinion()->GetNext()->GetNext();
    const CPoint cell = group->GetSquare()->GetPos();

    const std::string minionText = TargetText(third);
    // The instance numbers are taken from the objects, so the test does not depend on how the
    // world hands them out. The place is counted from zero, which makes the third minion #2.
    EXPECT_EQ(minionText, "Minion %" + std::to_string(third->GetIndex()) + " $" +
                              std::to_string(group->GetIndex()) + "#2 <03, 07>");
    EXPECT_EQ(Read(minionText), (STargetRef{kTargetRefMinion, cell.x, cell.y, 2}));
    // The group's own number is lost on the way back; only its square survives.
    EXPECT_EQ(Read(TargetText(group)), (STargetRef{kTargetRefSquare, cell.x, cell.y, -1}));
    EXPECT_EQ(Read(TargetText(group->GetSquare())), (STargetRef{kTargetRefSquare, cell.x, cell.y, -1}));
    EXPECT_EQ(TargetText(world.Kernel().GetWorldTarget()), "Globe");
    EXPECT_EQ(TargetText(nullptr), "Nothing");

    // A minion that left its group prints no place and no square.
    group->RemoveMinion(third);
    // With no '<' in the text the reader would fail on it, as the first text of the failure test
    // shows.
    EXPECT_EQ(TargetText(third), "Minion %" + std::to_string(third->GetIndex()) + " $-1#-1");
    group->InsertMinion(third, -1);
}

} // namespace
