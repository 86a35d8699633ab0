#include "pombrel/ptcommservice/scrambler.h"

namespace PT {

namespace {

constexpr std::string_view kExcluded = "#$%&:@";

int LowHexValue(char digit) {
    return digit <= '9' ? digit - '0' : digit - 'a' + 10;
}

int DrawAllowed(CScramblerRandom& random, const SScramblerTables& tables, int low) {
    for (;;) {
        const int lo = low >= 0 ? low : random.Below(16);
        const int hi = random.Below(8);
        const int byte = hi * 16 + lo;
        if (tables.IsAllowed(byte))
            return byte;
    }
}

bool Transform(std::string& text, std::string_view key, const SScramblerTables& tables, int sign) {
    if (!tables.IsReady() || key.size() < static_cast<size_t>(SScramblerTables::kKeyReach))
        return false;
    constexpr int n = SScramblerTables::kAlphabetSize;
    int j = 0;
    for (char& ch : text) {
        const int p = tables.Position(ch);
        const int k = tables.Position(key[j]);
        int q = (p < 0 ? 0 : p) + sign * (k < 0 ? 0 : k);
        if (q >= n)
            q -= n;
        else if (q < 0)
            q += n;
        ch = tables.At(q);
        j = j == n ? 1 : j + 1;
    }
    return true;
}

} // namespace

bool SScramblerTables::IsAlphabetChar(char c) {
    return c == ' ' || (c >= 33 && c <= 126 && kExcluded.find(c) == std::string_view::npos);
}

bool SScramblerTables::SetAlphabet(std::string_view order, std::string* why) {
    if (order.size() != static_cast<size_t>(kAlphabetSize)) {
        if (why)
            *why = "the alphabet must have " + std::to_string(kAlphabetSize) + " characters, not " +
                   std::to_string(order.size());
        return false;
    }
    int8_t position[128];
    for (int8_t& p : position)
        p = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        const char c = order[i];
        if (!IsAlphabetChar(c) || position[static_cast<unsigned char>(c)] >= 0) {
            if (why)
                *why =
                    std::string("the alphabet holds a wrong or repeated character at ") + std::to_string(i);
            return false;
        }
        position[static_cast<unsigned char>(c)] = static_cast<int8_t>(i);
    }
    for (int i = 0; i < 128; ++i)
        m_position[i] = position[i];
    order.copy(m_alphabet, order.size());
    m_hasAlphabet = true;
    return true;
}

bool SScramblerTables::SetAllowedBytes(std::string_view chars, std::string* why) {
    bool allowed[127] = {};
    bool lowCovered[16] = {};
    for (char c : chars) {
        if (c == ' ' || !IsAlphabetChar(c)) {
            if (why)
                *why = "allowed bytes must be alphabet characters other than the blank";
            return false;
        }
        // Every alphabet character is below 0x80, so its high value is below 8.
        allowed[static_cast<int>(c)] = true;
        lowCovered[c & 15] = true;
    }
    for (bool covered : lowCovered)
        if (!covered) {
            if (why)
                *why = "allowed bytes must cover every low four-bit value";
            return false;
        }
    for (int i = 0; i < 127; ++i)
        m_allowed[i] = allowed[i];
    m_hasAllowed = true;
    return true;
}

int SScramblerTables::Position(char c) const {
    const auto u = static_cast<unsigned char>(c);
    return u < 128 ? m_position[u] : -1;
}

bool SScramblerTables::IsUsableKey(std::string_view key) const {
    if (key.size() < static_cast<size_t>(kKeyReach))
        return false;
    for (char c : key)
        if (Position(c) < 0)
            return false;
    return true;
}

CScramblerRandom::CScramblerRandom() : m_engine(std::random_device{}()) {}

int CScramblerRandom::Below(int n) {
    const int draw = static_cast<int>(m_engine() & 0x7FFF);
    return static_cast<int>(static_cast<int64_t>(draw) * n / 32768);
}

bool IsScramblable(std::string_view text) {
    for (char c : text)
        if (c < 32 || c > 126 || kExcluded.find(c) != std::string_view::npos)
            return false;
    return true;
}

bool ScrambleText(std::string& text, std::string_view key, const SScramblerTables& tables) {
    return Transform(text, key, tables, +1);
}

bool UnscrambleText(std::string& text, std::string_view key, const SScramblerTables& tables) {
    return Transform(text, key, tables, -1);
}

bool ConfoundText(std::string& text, CScramblerRandom& random, const SScramblerTables& tables) {
    if (!tables.IsReady() || text.size() > static_cast<size_t>(SScramblerTables::kMaxConfoundLength))
        return false;
    for (char c : text)
        if (c < 32 || c > 126)
            return false;
    const std::string plain = text + ' ';
    const int hexDigits = static_cast<int>(plain.size()) * 2;
    std::string out;
    out.reserve(static_cast<size_t>(SScramblerTables::kConfoundLead + hexDigits + 32));
    for (int i = 0; i < SScramblerTables::kConfoundLead; ++i)
        out += static_cast<char>(DrawAllowed(random, tables, -1));
    for (char c : plain) {
        out += static_cast<char>(DrawAllowed(random, tables, (c >> 4) & 15));
        out += static_cast<char>(DrawAllowed(random, tables, c & 15));
    }
    for (int i = 0; i < SScramblerTables::kConfoundMinimum - SScramblerTables::kConfoundLead - hexDigits; ++i)
        out += static_cast<char>(DrawAllowed(random, tables, -1));
    text = std::move(out);
    return true;
}

void UnconfoundText(std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string digits;
    for (size_t i = SScramblerTables::kConfoundLead; i < text.size(); ++i)
        digits += kHex[static_cast<unsigned char>(text[i]) & 15];
    const size_t end = digits.find("20");
    if (end != std::string::npos)
        digits.resize(end);
    std::string plain;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        plain += static_cast<char>(LowHexValue(digits[i]) * 16 + LowHexValue(digits[i + 1]));
    text = std::move(plain);
}

std::string RandomAlphabetText(int n, CScramblerRandom& random, const SScramblerTables& tables) {
    std::string out;
    out.reserve(n > 0 ? static_cast<size_t>(n) : 0);
    while (static_cast<int>(out.size()) < n) {
        const char c = tables.At(random.Below(SScramblerTables::kAlphabetSize));
        if (c != ' ')
            out += c;
    }
    return out;
}

} // namespace PT
