#include "pombrel/pttext/text_out.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>

namespace {

enum EPlain { kPlainA = -3, kPlainB = 7 };
enum ESmall : unsigned char { kSmall = 200 };

// Writes the same pieces into a text and into a default string stream.
template <class... Pieces> void ExpectAsStream(const Pieces&... pieces) {
    PT::CTextOut out;
    std::ostringstream stream;
    ((out << pieces), ...);
    ((stream << pieces), ...);
    EXPECT_EQ(out.Text(), stream.str());
}

TEST(TextOut, WritesEveryPieceAsADefaultStringStream) {
    ExpectAsStream("turn ", 0, ' ', -1, std::string("/"), std::string_view("x"));
    ExpectAsStream(std::numeric_limits<int>::min(), ' ', std::numeric_limits<int>::max());
    ExpectAsStream(std::numeric_limits<uint64_t>::max(), ' ', std::numeric_limits<int64_t>::min());
    ExpectAsStream(static_cast<short>(-12), static_cast<unsigned short>(65535), 4000000000u, -5L);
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

} // namespace
