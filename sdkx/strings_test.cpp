/*
 * Checks paragraph reading with both line endings.
 */
#include "sdkx/strings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

using ::testing::ElementsAre;

namespace {

TEST(ReadParagraphs, BlankLinesSeparateParagraphs) {
    std::istringstream in("a\nb\n\n\nc\n");
    std::vector<std::string> out;
    EXPECT_EQ(ReadParagraphs(in, out), 2);
    EXPECT_THAT(out, ElementsAre("ab", "c"));
    std::istringstream crlf("x\r\ny\r\n\r\nz");
    // The entry already present stays and is counted, and "z" ends with the stream instead of an
    // empty line.
    std::vector<std::string> out2{"keep"};
    EXPECT_EQ(ReadParagraphs(crlf, out2), 3);
    EXPECT_THAT(out2, ElementsAre("keep", "xy", "z"));
}

} // namespace
