// The chat connection's two text transforms: a running-key substitution over an alphabet of 89 printable
// characters (the scrambler), and the confounder, which hides a short text in the low four bits of random
// characters. Both ends must hold the same tables. This file depends on the standard library only, so
// that the chat server can compile it into its module.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace PT {

// The alphabet order and the confounder's allowed bytes.
class SScramblerTables {
public:
    static constexpr int kAlphabetSize = 89;
    // The cipher reads key positions 0 to 89: a key text must be at least this long.
    static constexpr int kKeyReach = 90;
    // The confounder's limits: at most this many characters of codes 32-126; 9 leading random bytes;
    // 40 bytes in all for texts of up to 14 characters.
    static constexpr int kMaxConfoundLength = 26;
    static constexpr int kConfoundLead = 9;
    static constexpr int kConfoundMinimum = 40;

    // The characters of the alphabet (the blank and 33-126 except # $ % & : @).
    static bool IsAlphabetChar(char c);

    // An order of the 89 characters, each exactly once; false (tables unchanged) otherwise, with the
    // reason in *why.
    bool SetAlphabet(std::string_view order, std::string* why = nullptr);
    // The bytes a confounded text may hold: alphabet characters other than the blank, so that the result
    // can be enciphered and sent in a line; every low four-bit value must be reachable with a high value
    // below 8. False (tables unchanged) otherwise.
    bool SetAllowedBytes(std::string_view chars, std::string* why = nullptr);

    // Position of an alphabet character, -1 for any other byte.
    int Position(char c) const;
    char At(int position) const { return m_alphabet[position]; }
    bool IsAllowed(int byte) const { return byte >= 0 && byte < 127 && m_allowed[byte]; }
    bool IsReady() const { return m_hasAlphabet && m_hasAllowed; }
    // A key text the cipher can use: long enough, alphabet characters only.
    bool IsUsableKey(std::string_view key) const;

private:
    char m_alphabet[kAlphabetSize] = {};
    int8_t m_position[128] = {};
    bool m_allowed[127] = {};
    bool m_hasAlphabet = false;
    bool m_hasAllowed = false;
};

// The random draws of the transforms: "a number below n" from 15-bit draws (draw * n / 32768).
class CScramblerRandom {
public:
    CScramblerRandom(); // seeded from the system's random device
    explicit CScramblerRandom(uint32_t seed) : m_engine(seed) {}
    int Below(int n);

private:
    std::mt19937 m_engine;
};

// Every character has a code from 32 to 126 and none is one of # $ % & : @.
bool IsScramblable(std::string_view text);

// The running-key substitution in place. False, with the text unchanged, when the key text is shorter than
// kKeyReach: the cipher never reads past the end of its key. Bytes outside the alphabet count as the
// alphabet's first character (they come out changed, and the output stays within the alphabet).
bool ScrambleText(std::string& text, std::string_view key, const SScramblerTables& tables);
bool UnscrambleText(std::string& text, std::string_view key, const SScramblerTables& tables);

// Replaces a text of at most 26 characters with codes 32-126 by its confounded form (40 bytes up to 14
// characters, else 9 + 2 * (length + 1)). False, with the text unchanged, for any other text.
bool ConfoundText(std::string& text, CScramblerRandom& random, const SScramblerTables& tables);
// Recovers a confounded text (cut at its first blank). Any input gives some text; never fails.
void UnconfoundText(std::string& text);

// n random alphabet characters, never the blank.
std::string RandomAlphabetText(int n, CScramblerRandom& random, const SScramblerTables& tables);

} // namespace PT
