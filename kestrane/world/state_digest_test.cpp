#include "kestrane/world/state_digest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/testing/test_world.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// Only a client whose log takes level 6 computes its digest: computing it must leave the game as it was,
// even a minion whose stored hit points lie above its maximum, which a reading through the game lowers.
TEST(StateDigest, IsWrittenAtItsLevelAndChangesNothing) {
    CTestWorld world;
    CGroup* group = world.PlaceGroup(0, {5, 5}, {Swordsman()});
    YDCreature* minion = group->GetFirstMinion();
    const int maximum = minion->GetMaxHitPoints();
    minion->SetHitPoints(maximum + 3);
    const std::string text = StateDigestText(world.Kernel());
    EXPECT_NE(text.find(" hp " + std::to_string(maximum + 3) + "/" + std::to_string(maximum) + "/" +
                        std::to_string(maximum)),
              std::string::npos)
        << text;
    for (int level : {kDigestLogLevel - 1, kDigestLogLevel}) {
        orbtest::LogCapture log(level);
        LogStateDigest(world.Kernel());
        std::vector<std::string> lines;
        for (const std::string& line : log.Bodies())
            if (line.rfind("DIGEST ", 0) == 0)
                lines.push_back(line);
        if (level < kDigestLogLevel) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        // The hash, then the text line by line, each under the turn.
        const std::string turn = "DIGEST " + std::to_string(world.Kernel().Turn().Number());
        ASSERT_GT(lines.size(), 90u);
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(DigestOfText(text)));
        EXPECT_EQ(lines[0], turn + " " + hash);
        std::string logged;
        for (size_t i = 1; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].rfind(turn + ": ", 0), 0u) << lines[i];
            logged += lines[i].substr(turn.size() + 2) + "\n";
        }
        EXPECT_EQ(logged, text);
    }
    EXPECT_EQ(minion->GetStoredHitPoints(), maximum + 3) << "the digest lowered the stored hit points";
    // The digest taken without its text is the logged text's hash.
    EXPECT_EQ(StateDigest(world.Kernel()), DigestOfText(text));
    // So is the local cards' digest of their text.
    const std::string cards = LocalCardsText(world.Kernel());
    EXPECT_NE(cards.find("\nhand "), std::string::npos) << cards;
    EXPECT_EQ(LocalCardsDigest(world.Kernel()), DigestOfText(cards));
}

} // namespace
