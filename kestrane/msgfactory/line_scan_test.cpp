#include "kestrane/msgfactory/line_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace {

// The two readers behind one face.
struct SScanReads {
    SLineScan& in;
    template <class T> bool Number(T& value) { return in.Read(value); }
    int Get() { return in.Get(); }
    std::string To(char delimiter) { return in.ReadTo(delimiter); }
    bool Failed() const { return in.Failed(); }
};

struct SStreamReads {
    std::istringstream& in;
    template <class T> bool Number(T& value) { return static_cast<bool>(in >> value); }
    int Get() { return in.get(); }
    std::string To(char delimiter) {
        std::string text;
        std::getline(in, text, delimiter);
        return text;
    }
    bool Failed() const { return in.fail(); }
};

// Runs the reads and writes what each answered: 'i' a 32-bit number, 'u' an unsigned 32-bit one, 's' a
// 16-bit one, 'l' a 64-bit one, 'g' a character, '*' the text to a star, 'n' the rest of the line; '!'
// after a read that left the reader failed.
template <class R> std::string Reads(R in, std::string_view steps) {
    std::string out;
    auto number = [&](auto value) { out += in.Number(value) ? std::to_string(value) : "fail"; };
    for (const char step : steps) {
        out += step;
        out += '=';
        switch (step) {
        case 'i':
            number(int32_t{77});
            break;
        case 'u':
            number(uint32_t{77});
            break;
        case 's':
            number(int16_t{77});
            break;
        case 'l':
            number(int64_t{77});
            break;
        case 'g':
            out += std::to_string(in.Get());
            break;
        case '*':
            out += in.To('*');
            break;
        case 'n':
            out += in.To('\n');
            break;
        }
        out += in.Failed() ? "!" : "";
        out += ' ';
    }
    return out;
}

// The orders, clocks and checksums are read through the scan: on any line, good or hostile, it answers as
// the stream they were read with.
TEST(LineScan, ReadsAsADefaultStringStream) {
    const char* const lines[] = {
        "",
        "0",
        "12*1",
        "-1*0",
        "  7 \t8",
        "+5*+6",
        "+-5",
        "-+5",
        "-",
        "+",
        "*",
        "x12",
        "12x",
        "007*08",
        "2147483647*2147483648",
        "-2147483648*-2147483649",
        "4294967295*4294967296",
        "-1*-4294967295*-4294967296",
        "32767*32768*-32768*-32769",
        "9223372036854775807*9223372036854775808",
        "99999999999999999999999*1",
        "0*1*1*0*6*2*0*c*r",
        "0*1*1*0*6*2*0*c",
        "0*1*1*0*6*2*0*",
        "1*2*3*\n4*5",
        "\v\f\r9",
        "1 2 3 4 5 6 7 8",
        "~12+34+~",
        "\xff*\x80",
    };
    const char* const scripts[] = {"iiiii", "igigigigi", "ugugugu",          "sgsgsgs", "lglgl", "igi*n",
                                   "ggg*n", "**nn",      "igigigigigigig*n", "gigig",   "n*i"};
    for (const char* line : lines)
        for (const char* script : scripts) {
            SLineScan scan(line);
            std::istringstream stream(line);
            EXPECT_EQ(Reads(SScanReads{scan}, script), Reads(SStreamReads{stream}, script))
                << "line \"" << line << "\", reads " << script;
        }
}

TEST(LineScan, AFailedNumberLeavesItsFieldAsItWas) {
    SLineScan scan("x");
    int32_t field = 42;
    EXPECT_FALSE(scan.Read(field));
    EXPECT_EQ(field, 42);
    SLineScan over("2147483648");
    EXPECT_FALSE(over.Read(field));
    EXPECT_EQ(field, 42);
}

} // namespace
