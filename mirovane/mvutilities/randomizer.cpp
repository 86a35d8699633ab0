/*
 * Draws repeatable numbers from a single decimal state, and separately seeds the C library's
 * generator. Roll gets its draws from Next, which replaces the state through MulMod; tracing only
 * reads the state, so logging cannot shift the sequence.
 */
#include "mirovane/mvutilities/randomizer.h"

#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <ios>
#include <sstream>
#include <unistd.h>

#include "pombrel/ptlog/logstream.h"

uint32_t MulMod(uint32_t a, uint32_t b) {
    return static_cast<uint32_t>((static_cast<uint64_t>(a) * b) % YDRandomizer::kModulus);
}

YDRandomizer::YDRandomizer(uint32_t seed) : m_state(seed) {
    Trace_("@", "");
}

YDRandomizer::~YDRandomizer() {
    Trace_(" ~", "");
}

uint32_t YDRandomizer::SetSeed(uint32_t seed) {
    uint32_t previous = m_state;
    // The seed is stored unreduced and the roll count carries on.
    m_state = seed;
    Trace_("=", "");
    return previous;
}

uint32_t YDRandomizer::Next() {
    // MulMod answers at most 99999999, so adding 1 cannot overflow; the second modulo turns
    // 100000000 into 0.
    m_state = (MulMod(m_state, kMultiplier) + 1) % kModulus;
    return m_state;
}

int YDRandomizer::Roll(uint32_t n, const char* tag) {
    int result;
    bool scaled = false;
    if (n == kRaw) {
        result = static_cast<int>(Next());
    } else if (n <= kMaxBound) {
        // With n = 99 a draw of 35884508 gives 3588 * 100 / 10000 = 35. A bound of 0 still uses up
        // a draw.
        uint32_t x = Next();
        // The high four decimal digits (0..9999) scaled to 0..n; at most 9999 * 200000, within 32 bits.
        result = static_cast<int>(((x / 10000u) * (n + 1u)) / 10000u);
        scaled = true;
    } else {
        // Out of contract: no draw, but the roll still counts so both clients stay in step.
        result = static_cast<int>(m_state);
    }
    ++m_rollCount;
    if (!scaled && n != kRaw)
        Log(kLogFailure) << "YDRandomizer: roll bound " << n << " out of range (" << (tag ? tag : "") << ")"
                         << std::endl;
    // Trace_ tests the level too; testing here avoids building the suffix for nothing.
    if (TheLogStream().Threshold() >= 6) {
        std::string suffix;
        if (scaled) {
            std::ostringstream s;
            s << ": " << result << " of " << n << " (" << (tag ? tag : "") << ")";
            suffix = s.str();
        }
        Trace_("()", suffix);
    }
    return result;
}

void YDRandomizer::Trace_(const char* marker, const std::string& suffix) const {
    if (TheLogStream().Threshold() < 6)
        return;
    std::ostringstream line;
    line << std::left << std::setw(2) << marker << std::right << "YDRandomizer(" << std::setw(4) << GetIndex()
         << ", " << std::setw(3) << m_rollCount << ", " << std::setw(10) << static_cast<int32_t>(m_state)
         << ")" << suffix;
    Log(kLogDetail) << line.str() << std::endl;
}

int SecondsOfYear() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc) == nullptr)
        return 0;
    return ((utc.tm_yday * 24 + utc.tm_hour) * 60 + utc.tm_min) * 60 + utc.tm_sec;
}

unsigned SeedCRandom() {
    uint32_t s = static_cast<uint32_t>(SecondsOfYear());
    // The process id stands in for the module handle: it differs between runs started in the same second.
    uint32_t h = static_cast<uint32_t>(getpid());
    // The shift carries the process id into the high bits, which the seconds, below 2^25, never
    // reach.
    s ^= (h << 15) + h;
    std::srand(s);
    return s;
}
