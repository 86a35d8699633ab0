// Slows down guessing on the web service: failed secrets (passwords, card-site tokens) are counted per client
// address; after a few the address is shut out for a while that doubles with each further failure, up to a
// limit, and a success clears its count. An address that stays quiet long enough starts afresh. Bounded:
// past the most addresses it keeps, the quiet ones are forgotten first. Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace orbsrv {

struct BrakeSettings {
    int freeFailures = 5;       // failures before the first wait
    int64_t firstWaitMs = 1000; // the first wait; each further failure doubles it
    int64_t longestWaitMs = 300000;
    size_t maxAddresses = 65536;
};

class FailureBrake {
public:
    explicit FailureBrake(BrakeSettings settings = {}) : m_settings(settings) {}

    // 0 when the address may try now, else how long it must still wait.
    int64_t WaitMs(const std::string& address, int64_t nowMs);
    void Failed(const std::string& address, int64_t nowMs);
    void Succeeded(const std::string& address);
    size_t AddressesKept();

private:
    struct Entry {
        int failures = 0;
        int64_t lastMs = 0;
        int64_t untilMs = 0;
    };
    // An address quiet for this long is forgotten.
    int64_t ForgetAfterMs_() const { return 2 * m_settings.longestWaitMs; }
    void MakeRoom_(int64_t nowMs);

    BrakeSettings m_settings;
    std::mutex m_mutex;
    std::map<std::string, Entry> m_entries;
};

} // namespace orbsrv
