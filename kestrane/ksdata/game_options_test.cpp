/*
 * Tests the two halves of the option rules: what counts and what is reported when two players'
 * bits differ, and when a configured switch counts on this client. The first test plays both sides
 * through a small manager that holds two sets of bits and feeds its differences to ShowNinjaDiff.
 * The second writes the switch into a test configuration and varies the realm flags and the
 * trusted hosts.
 */
#include "kestrane/ksdata/game_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/ksdata/chat_lines_testing.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "platform/core/machine.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/pttext/wording.h"

namespace {

// Both players' options as a challenge holds them: in force what both have.
class CBothSides : public PT::INinjaManager {
public:
    CBothSides(uint32_t local, uint32_t remote) : m_local(local), m_remote(remote) {}
    void SetOptions(uint32_t bits) override { m_local = bits; }
    // First the bits only the local side has, then those only the remote side has. Static costs on
    // both sides cancel out, so in the case "each with another" the pair is NoTerrain and
    // NoStructures.
    std::pair<uint32_t, uint32_t> GetDifferences() const override {
        return {m_local & ~m_remote, m_remote & ~m_local};
    }
    // The whole mask must be shared; one bit missing on either side makes the answer false.
    bool HasOptions(uint32_t mask) const override { return (m_local & m_remote & mask) == mask; }

private:
    uint32_t m_local;
    uint32_t m_remote;
};

class GameOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two lines, so that the test sees the message being split and joined anew for chat and
        // box.
        MessageDictionary().Set("NinjaDiff") = "Options differ.\nOnly shared ones count.";
    }
    void TearDown() override {
        // The callback and the local manager's bits belong to the process, not to the fixture, and
        // would carry over into the next test.
        SetLastRealmFlagsSource({});
        GetLocalNinjaManager().SetOptions(0); // the option bits announce the local powers
    }

    orbtest::DataEnv m_env;
    plat::ScriptedPresenter m_presenter;
    plat::PresenterScope m_scope{m_presenter};
    orbtest::ChatLines m_chat;
};

TEST_F(GameOptionsTest, AnOptionCountsOnlyWhenBothPlayersHaveIt) {
    struct Case {
        const char* what;
        uint32_t local, remote;
        bool noTerrain, staticCosts;
        std::vector<std::string> warning; // empty: none
    };
    // Equal sets need no warning, even when they are not empty. A side that has nothing of its own
    // gets no heading, so the third case names Ann and not Bob.
    const Case cases[] = {
        {"nobody", 0, 0, false, false, {}},
        {"both with static costs", kOptStaticCosts, kOptStaticCosts, false, true, {}},
        {"only the local player without terrain",
         kOptNoTerrain,
         0,
         false,
         false,
         {"We Have Prevented an OOS!", "Options differ.", "Only shared ones count.",
          "Ann's powers:", "  Config/NoTerrain = 1"}},
        {"each with another",
         kOptNoTerrain | kOptStaticCosts,
         kOptStaticCosts | kOptNoStructures,
         false,
         true,
         {"We Have Prevented an OOS!", "Options differ.", "Only shared ones count.",
          "Ann's powers:", "  Config/NoTerrain = 1", "Bob's powers:", "  Config/NoStructures = 1"}},
    };
    for (const Case& c : cases) {
        CBothSides challenge(c.local, c.remote);
        EXPECT_EQ(IsNinjaOptionSet(kOptNoTerrain, &challenge), c.noTerrain) << c.what;
        EXPECT_EQ(IsNinjaOptionSet(kOptStaticCosts, &challenge), c.staticCosts) << c.what;
        const auto [localOnly, remoteOnly] = challenge.GetDifferences();
        // Chat and presenter collect across cases; without clearing, the counts of one line and
        // one box would fail at the second warning.
        m_chat.lines.clear();
        m_presenter.Clear();
        const std::string text = ShowNinjaDiff(&m_chat, {"Ann", localOnly}, {"Bob", remoteOnly});
        if (c.warning.empty()) {
            EXPECT_TRUE(text.empty()) << c.what;
            EXPECT_TRUE(m_chat.lines.empty()) << c.what;
            EXPECT_TRUE(m_presenter.Boxes().empty()) << c.what;
            continue;
        }
        EXPECT_EQ(text, JoinText(c.warning, "\n")) << c.what;
        ASSERT_EQ(m_chat.lines.size(), 1u) << c.what;
        // The empty speaker leaves nothing before the first bar, and 7 is the kind given to a
        // notice from no speaker.
        EXPECT_EQ(m_chat.lines[0], "|" + text + "|7") << c.what;
        ASSERT_EQ(m_presenter.Boxes().size(), 1u) << c.what;
        EXPECT_EQ(m_presenter.Boxes()[0].text, JoinText(c.warning, "\r\n")) << c.what;
    }
}

TEST_F(GameOptionsTest, ASwitchSetOnAnUntrustedMachineCountsOnlyInARealmWithFlagTwoOrEight) {
    SRegistry config(std::string(), "Config", SRegistry::kCreate);
    // The index depends on the order of the option table; the assertion stops the test if another
    // option moves into this place.
    const SConfigSwitch& noStructures = GetGameOptions()[2];
    ASSERT_EQ(noStructures.name, "NoStructures");
    EXPECT_FALSE(IsOptionSwitchOn(noStructures)); // absent
    config.SetDword("NoStructures", 1);
    // The list names only a host that is not this machine, so the switch is set but untrusted and
    // the realm flags have to decide.
    config.SetString("TrustedDomains", "no-such-host.invalid");
    EXPECT_FALSE(IsOptionSwitchOn(noStructures)); // no realm yet
    struct Case {
        uint32_t flags;
        bool on;
    };
    for (const Case& c :
         {Case{0, false}, Case{1, false}, Case{2, true}, Case{8, true}, Case{4 | 16, false}}) {
        SetLastRealmFlagsSource([flags = c.flags] { return std::optional<uint32_t>(flags); });
        EXPECT_EQ(IsOptionSwitchOn(noStructures), c.on) << c.flags;
        // Masked to the one option under test, since the full bits may also hold those of the
        // shared libraries.
        EXPECT_EQ((GetOptionBits() & kOptNoStructures) != 0, c.on) << c.flags;
    }
    // Needs the machine's own name to make it trusted, so the check is left out where no name can
    // be had. The callback is cleared first to show that trust alone is enough.
    if (const std::string host = plat::HostName(); !host.empty()) {
        SetLastRealmFlagsSource({});
        config.SetString("TrustedDomains", host);
        EXPECT_TRUE(IsOptionSwitchOn(noStructures)); // a trusted machine needs no realm
    }
}

} // namespace
