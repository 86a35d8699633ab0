/*
 * Checks the line functions against tables of small texts held in string streams. ReadAll flattens
 * a whole run of LineReader into one string, so a single comparison covers which lines were kept,
 * their text and their numbers. The second test covers ReadLine, which skips nothing, and calls
 * WithoutCr and DropCr directly.
 */
#include "platform/core/text_lines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// "<number>:<line>" for every line the reader hands on.
std::string ReadAll(const std::string& text, plat::LineRules rules) {
    std::istringstream in(text);
    plat::LineReader reader(in, rules);
    std::string out;
    // LineNumber is read after Next succeeds, so skipped lines show as gaps: in "\n\r\na\n\nb\n"
    // the kept lines are 3 and 5.
    for (std::string line; reader.Next(line);)
        out += std::to_string(reader.LineNumber()) + ":" + line + "|";
    return out;
}

TEST(LineReader, HandsOnTheLinesItsRulesKeep) {
    const plat::LineRules plain;
    const plat::LineRules hash{.comment = "#"};
    const plat::LineRules slashes{.comment = "//"};
    const plat::LineRules blanksKept{.comment = ";", .skipBlank = false};
    const plat::LineRules crKept{.comment = "#", .keepCr = true};
    struct Case {
        const char* name;
        std::string text;
        plat::LineRules rules;
        std::string lines;
    };
    // The NUL row passes explicit lengths, because a std::string built from a plain literal would
    // stop at the first NUL: four bytes go in, and six are expected with the number, colon and
    // bar.
    const Case cases[] = {
        {"empty text", "", plain, ""},
        {"LF ends", "a\nb\n", plain, "1:a|2:b|"},
        {"CR LF ends", "a\r\nb\r\n", plain, "1:a|2:b|"},
        {"last line without an end", "a\nb", plain, "1:a|2:b|"},
        {"last line with a bare CR", "a\nb\r", plain, "1:a|2:b|"},
        {"only one CR goes", "a\r\r\n", plain, "1:a\r|"},
        {"a CR inside stays", "a\rb\n", plain, "1:a\rb|"},
        {"blank lines skipped but counted", "\n\r\na\n\nb\n", plain, "3:a|5:b|"},
        {"blank lines kept", "a\n\r\n\nb", blanksKept, "1:a|2:|3:|4:b|"},
        {"blanks around a comment", "\n;x\n\na", blanksKept, "1:|3:|4:a|"},
        {"comment lines skipped but counted", "# head\na\n#\nb # not a comment\n", hash,
         "2:a|4:b # not a comment|"},
        {"comment only in the first column", " # x\n\t#y\n", hash, "1: # x|2:\t#y|"},
        {"comment after a CR LF line", "a\r\n# b\r\nc\r\n", hash, "1:a|3:c|"},
        {"no comment marker: '#' lines are lines", "#a\n", plain, "1:#a|"},
        {"two-character marker", "// x\n/ y\n//\nz//\n", slashes, "2:/ y|4:z//|"},
        {"another marker's lines are lines", "# a\n; b\n", blanksKept, "1:# a|"},
        {"CR kept when asked", "a\r\n\r\n#c\r\nd", crKept, "1:a\r|2:\r|4:d|"},
        {"CR kept: an empty line is still skipped", "\n\na\r\n", crKept, "3:a\r|"},
        {"NUL bytes are text", std::string("a\0b\n", 4), plain, std::string("1:a\0b|", 6)},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ carries on after a failure, so the trace is what tells which row failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(c.text, c.rules), c.lines);
    }
}

TEST(LineReader, ReadLineAndWithoutCrDropOneCrAtTheEnd) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // In the last row the first line loses one of its two CRs, and the CR that opens the second
    // line stays.
    const Case cases[] = {
        {"", {}}, {"\n", {""}}, {"\r\n", {""}}, {"a\r\nb", {"a", "b"}}, {"a\r\r\n\rb\n", {"a\r", "\rb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        std::vector<std::string> lines;
        for (std::string line; plat::ReadLine(in, line);)
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
    }
    EXPECT_EQ(plat::WithoutCr("a\r"), "a");
    EXPECT_EQ(plat::WithoutCr("a\r\r"), "a\r");
    EXPECT_EQ(plat::WithoutCr("\ra"), "\ra");
    EXPECT_EQ(plat::WithoutCr(""), "");
    std::string line = "x\r";
    plat::DropCr(line);
    EXPECT_EQ(line, "x");
    // A second call finds no CR and must leave the text as it is.
    plat::DropCr(line);
    EXPECT_EQ(line, "x");
}

} // namespace
