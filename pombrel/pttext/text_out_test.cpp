#include "pombrel/pttext/text_out.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string_view>

namespace {

enum EPlain { kPlainA = -3, kPlainB = 7 };
enum ESmall : unsigned char { kSmall = 200 };

uint64_t HashOf(std::string_view text) {
    PT::CTextHash hash;
    hash << text;
    return hash.Value();
}

// Writes the same pieces into a text, into its hash and into a default string stream.
template <class... Pieces> void ExpectAsStream(const Pieces&... pieces) {
    PT::CTextOut out;
    PT::CTextHash hash;
    std::ostringstream stream;
    ((out << pieces), ...);
    ((hash << pieces), ...);
    ((stream << pieces), ...);
    EXPECT_EQ(out.Text(), stream.str());
    EXPECT_EQ(hash.Value(), HashOf(stream.str())) << stream.str();
}

TEST(TextOut, WritesEveryPieceAsADefaultStringStream) {
    ExpectAsStream("turn ", 0, ' ', -1, std::string("/"), std::string_view("x"));
    ExpectAsStream(std::numeric_limits<int>::min(), ' ', std::numeric_limits<int>::max());
    ExpectAsStream(std::numeric_limits<uint64_t>::max(), ' ', std::numeric_limits<int64_t>::min());
    ExpectAsStream(static_cast<short>(-12), static_cast<unsigned short>(65535), 4000000000u, -5L);
    // Around the short path of one and two digits.
    ExpectAsStream(9, ' ', 10, ' ', 99, ' ', 100, ' ', -9, ' ', -10, ' ', 99u, 100u, static_cast<short>(10),
                   99L);
    // Character types are characters, bool is a digit, an unscoped enumeration its number.
    ExpectAsStream('a', static_cast<signed char>('b'), static_cast<unsigned char>('c'));
    ExpectAsStream(true, false);
    ExpectAsStream(kPlainA, kPlainB, kSmall);
}

TEST(TextOut, TakeHandsOverTheText) {
    PT::CTextOut out;
    out << "a" << 1;
    EXPECT_EQ(out.Take(), "a1");
}

// The values a game's digest has always had for these texts: digests logged by another build stay
// comparable.
TEST(TextOut, HashKeepsTheDigestsValues) {
    const struct {
        std::string_view text;
        uint64_t hash;
    } cases[] = {{"", 0x14650fb0739d0383ull},
                 {"a", 0x44bd8ad473cd9906ull},
                 {"foobar", 0x88fad7c0a8ff07f2ull},
                 {"turn 1 edge 0\n", 0x6339fd954a0f5556ull}};
    for (const auto& c : cases)
        EXPECT_EQ(HashOf(c.text), c.hash) << c.text;
    PT::CTextHash pieces;
    pieces << "turn " << 1 << ' ' << "edge " << false << '\n';
    EXPECT_EQ(pieces.Value(), cases[3].hash);
}

} // namespace
