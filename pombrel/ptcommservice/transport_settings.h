// The transport's shared secrets and names as the program holds them: read once from the settings
// (section "Transport", defaults in transport_defaults.h), checked, and used by the handshake, the
// private-message lines and the line parser. Wrappers over the scrambler that pick a key by role.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pombrel/ptcommservice/scrambler.h"

namespace PT {

enum class EnumScramblerKey {
    Client, // what the client enciphers in the handshake (NICK, PONG)
    Server, // what the server enciphered (PING)
};

struct STransportSettings {
    SScramblerTables tables;
    std::string clientKey;
    std::string serverKey;
    std::string spareKeys[2]; // the built-in texts of the two replaceable keys
    char parseTestMarker = 0;
    int parseTestStart = 0;
    std::string operatorNickPattern;
    std::string localSenderNick;
};

// Read on first use; a value that cannot be used is logged and its default taken instead.
const STransportSettings& GetTransportSettings();
// Reads the settings again (tests, and the start-up after it pointed the settings store elsewhere).
void ReloadTransportSettings();

const SScramblerTables& GetScramblerTables();
const std::string& GetScramblerKey(EnumScramblerKey which);
// The draws of the transforms; tests seed it.
CScramblerRandom& GetScramblerRandom();
void SeedScramblerRandom(uint32_t seed);

// In place; false (text unchanged, logged) when the key text is too short to be read at every position
// the cipher reaches.
bool ScrambleCString(std::string& text, EnumScramblerKey which);
bool ScrambleCString(std::string& text, std::string_view keyText);
bool UnscrambleCString(std::string& text, EnumScramblerKey which);
bool UnscrambleCString(std::string& text, std::string_view keyText);
// False (text unchanged, logged without the text) beyond the confounder's limits.
bool ConfoundCString(std::string& text);
void UnconfoundCString(std::string& text);

// The client's challenge length.
inline constexpr int kRandomKeyLength = 11;
// A random alphabet character other than the blank.
char RandomAlphabetChar();
// n random alphabet characters other than the blank, then a terminating NUL (buffer of n + 1).
void FillRandomAlphabet(char* buffer, int n);
void MakeRandomKey(std::string& text);
bool IsRandomKeyLength(const std::string& text);

// The two replaceable keys: the start-up may replace them; true while both hold their configured texts.
const std::string& GetSpareScramblerKey(int index);
void SetSpareScramblerKey(int index, const std::string& text);
bool ScramblerKeysAreBuiltIn();

} // namespace PT
