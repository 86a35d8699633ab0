/*
 * Checks that hook calls are counted only under the trace switch, that a named measurement reports
 * and then empties its table, and that the record and spell texts keep their layout. The fixture
 * gives each test its own world, whose game holds the assay the sentries switch.
 */
#include "kestrane/spells/_base/spell_assay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_base/spell_trace.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// A spell whose ON_POST_MOVE hook is the default one (it counts).
using CCountingSpell = TTestSpell<ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>;

class AssayTest : public ::testing::Test {
protected:
    // Calls the hook directly on a temporary spell, so with the assay on the count rises by
    // exactly 3.
    void RunThreeHooks() {
        TCountedRef<CSpell> spell(
            new TTestSpell<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>(m_world.Red(), 5, nullptr));
        for (int i = 0; i < 3; ++i)
            spell->OnPreMovePhase();
    }
    CTestWorld m_world;
};

TEST_F(AssayTest, WithoutTheSwitchNothingIsCounted) {
    {
        SAssayLogSentry sentry(&m_world.Game(), "measure");
        RunThreeHooks();
    }
    // CountSpellEvent tests the switch before it indexes the map, so not even a zero record
    // appears.
    EXPECT_TRUE(m_world.Game().Assay().Table().empty());
}

TEST_F(AssayTest, ANamedMeasurementReportsAndEmptiesTheTable) {
    orbtest::LogCapture log;
    STraceSwitches traces;
    traces.logAssay = true;
    m_world.Game().SetTraces(traces);
    {
        SAssayLogSentry sentry(&m_world.Game(), "measure");
        RunThreeHooks();
        // Read inside the scope, since the sentry's end sets the count back to 0.
        EXPECT_EQ(m_world.Game().Assay().Table().at(ON_PRE_MOVE_PHASE).count, 3);
    }
    EXPECT_FALSE(m_world.Game().Assay().IsOn());
    for (const auto& [event, record] : m_world.Game().Assay().Table())
        EXPECT_EQ(record.count, 0);
    const std::vector<std::string> lines = log.Bodies();
    // Times differ between runs, so only the count is matched exactly: 3 padded to three
    // characters.
    EXPECT_THAT(lines, testing::Contains(testing::ContainsRegex(
                           R"(\[ +[0-9]+/  3 = +[0-9]+\.[0-9][0-9]\] ON_PRE_MOVE_PHASE)")));
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("measure == ", 0) == 0; }),
              lines.end());
}

TEST(AssayRecord, TextAndTheRecordsLeftOut) {
    EXPECT_EQ(FormatAssayRecord({3, 45}), "[   45/  3 =  15.00]");
    EXPECT_EQ(FormatAssayRecord({0, 7}), "[    7/  0]");
    CSpellAssay assay;
    assay.SetOn(true);
    assay.AddAssayTime(12, 100); // a time without a count is not reported
    EXPECT_EQ(assay.SumAssays(nullptr), 0);
    assay.CountSpellEvent(12);
    // The 100 microseconds added earlier stayed in the record and enter the sum as soon as its
    // count reaches 1.
    EXPECT_EQ(assay.SumAssays(nullptr), 100);
}

TEST_F(AssayTest, DescribedSpellsAndLists) {
    TCountedRef<CSpell> spell(new CCountingSpell(m_world.Red(), 7, nullptr));
    const std::string text = DescribeSpell(spell.Get(), nullptr);
    EXPECT_THAT(text, testing::MatchesRegex(R"(\(0x[0-9a-f]+    7 \))"));
    orbtest::LogCapture log;
    // A null list still logs its opening and closing lines.
    LogSpellList("Potent", nullptr);
    EXPECT_EQ(log.Bodies(), (std::vector<std::string>{"Potent: {", "}"}));
}

} // namespace
