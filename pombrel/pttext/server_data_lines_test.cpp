/*
 * Feeds literal texts to the line reader and checks which lines come out, whether an error line
 * stopped it and what error text it kept. The first test covers filtered reading case by case; the
 * second covers raw reading, skipping and reuse of one object.
 */
#include "pombrel/pttext/server_data_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ServerDataLines, MarkersAndEmptyLinesCarryNoDataAndBangEndsIt) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> data;
        bool stopped;
        const char* error;
    };
    // In the server error case "12:1" is read before the "!" line, "13:2" after it is never
    // delivered, and the blanks and tab around the message are trimmed. A bare "!" still counts as
    // stopped, with an empty text.
    const Case cases[] = {
        {"markers and blanks", "** head\r\n12:1\r\n\r\n**\r\n13:2\n** tail\n", {"12:1", "13:2"}, false, ""},
        {"server error", "**\n12:1\n!  no such realm \t\n13:2\n**\n", {"12:1"}, true, "no such realm"},
        {"bare bang", "!\n", {}, true, ""},
        {"single star is data", "*\n", {"*"}, false, ""},
        {"no final line end", "12:1\r\n13:2", {"12:1", "13:2"}, false, ""},
        {"empty", "", {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CServerDataLines lines;
        lines.Assign(c.text);
        std::vector<std::string> data;
        for (std::string line; lines.ReadDataLine(line);)
            data.push_back(line);
        EXPECT_EQ(data, c.data);
        EXPECT_EQ(lines.StoppedAtError(), c.stopped);
        EXPECT_EQ(lines.ErrorText(), c.error);
        std::string more;
        EXPECT_FALSE(lines.ReadDataLine(more)); // nothing after the end or the error line
    }
}

TEST(ServerDataLines, RawLinesAndSkipToEnd) {
    CServerDataLines lines;
    lines.Assign("**\r\n!x\r\n");
    std::string line;
    ASSERT_TRUE(lines.ReadLine(line));
    EXPECT_EQ(line, "**");
    ASSERT_TRUE(lines.ReadLine(line));
    EXPECT_EQ(line, "!x"); // raw lines are not filtered
    EXPECT_FALSE(lines.ReadLine(line));

    // Assign starts over, so the exhausted reader from above can be used again.
    lines.Assign("!refused\n12:1\n");
    EXPECT_FALSE(lines.ReadDataLine(line));
    lines.SkipToEnd();
    EXPECT_FALSE(lines.ReadLine(line));
    EXPECT_TRUE(lines.StoppedAtError()); // kept after skipping
    EXPECT_EQ(lines.ErrorText(), "refused");
}

} // namespace
