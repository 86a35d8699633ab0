// Test helpers of the chat lines: settings in a temporary store (read afresh), a seeded scrambler, no
// remembered operators or parse-test state; and the server's half of the registration handshake.
#pragma once

#include <string>

#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptcommservice/irc_private.h"
#include "pombrel/ptcommservice/transport_settings.h"
#include "pombrel/ptdata/data_testing.h"

namespace orbtest {

class CommEnv : public DataEnv {
public:
    CommEnv() { Reset(); }
    ~CommEnv() { Reset(); }
    // Re-reads the transport settings after a test changed them.
    void Reload() {
        PT::ReloadTransportSettings();
        PT::SeedScramblerRandom(12345);
    }
    void SetTransport(const std::string& name, const std::string& text) {
        SRegistry(std::string(), "Transport", SRegistry::kCreate).SetString(name, text);
        Reload();
    }
    void SetTransport(const std::string& name, int32_t value) {
        SRegistry(std::string(), "Transport", SRegistry::kCreate).SetDword(name, value);
        Reload();
    }

private:
    void Reset() {
        Reload();
        PT::ForgetOperatorNicksForTest();
        PT::ResetParseTestForTest();
    }
};

// What the server does with a NICK challenge: decipher it with the client key, unconfound it, confound it
// again, add filler (alphabet characters) up to `length` and encipher the result with the server key.
// Answers the PING argument; keyText receives the key text the client will derive from it.
inline std::string ServerChallengeFor(const std::string& sentChallenge, const std::string& filler,
                                      std::string* keyText = nullptr) {
    std::string challenge = sentChallenge;
    PT::UnscrambleCString(challenge, PT::EnumScramblerKey::Client);
    PT::UnconfoundCString(challenge);
    PT::ConfoundCString(challenge);
    challenge += filler;
    if (keyText)
        *keyText = challenge;
    PT::ScrambleCString(challenge, PT::EnumScramblerKey::Server);
    return challenge;
}

// Filler of n characters without the parse-test marker, with the marker at index markerAt (or none).
inline std::string Filler(int n, int markerAt = -1) {
    std::string filler(static_cast<size_t>(n), 'k');
    if (markerAt >= 0 && markerAt < n)
        filler[static_cast<size_t>(markerAt)] = PT::GetTransportSettings().parseTestMarker;
    return filler;
}

} // namespace orbtest
