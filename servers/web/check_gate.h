// Bounds what password checks cost the web service. A check (argon2id, 64 MiB and tenths of a second at
// the store's cost) is paid for every token or document request that carries a password, right or wrong,
// so failures alone are not the measure: each address and each account may make a few checks within a
// while, successes included, and a request over that share is refused, unchecked, with how long to wait.
// The checks of its share wait their turn: an account has one under way at a time, an address two, and all
// together at most `parallel`, which bounds the memory a burst can take; one that waits too long is told
// the site is busy, and its share is given back.
// Thread-safe.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace orbsrv {

struct CheckGateSettings {
    int parallel = 4; // checks under way at once, all addresses together
    // The checks an account may make at once after a quiet while, then one more each refill. An address
    // (players behind one router share it) has more.
    int burst = 6;
    int64_t refillMs = 2000;
    int addressBurst = 16;
    int64_t addressRefillMs = 500;
    int accountParallel = 1;    // checks under way at once for one account
    int addressParallel = 2;    // and from one address
    int64_t queueWaitMs = 8000; // how long a check waits for a slot before the site says it is busy
    size_t maxKeys = 65536;     // addresses and accounts kept; full ones (quiet long enough) go first
};

class CheckGate {
public:
    explicit CheckGate(CheckGateSettings settings = {}) : m_settings(settings) {}

    // Why a check may not run now.
    enum class Refusal { None, TooMany, Busy };
    // A slot for one check, held until it is destroyed.
    class Pass {
    public:
        Pass() = default;
        Pass(Pass&& other) noexcept;
        Pass& operator=(Pass&&) = delete;
        ~Pass();
        Refusal refusal() const { return m_refusal; }
        // With TooMany: how long the address or account must still wait.
        int64_t waitMs() const { return m_waitMs; }

    private:
        friend class CheckGate;
        CheckGate* m_gate = nullptr;
        std::string m_address, m_account;
        Refusal m_refusal = Refusal::None;
        int64_t m_waitMs = 0;
    };

    // A check for the account from the address; the account is compared without regard to ASCII case.
    Pass Enter(const std::string& address, const std::string& account, int64_t nowMs);
    size_t KeysKept();

private:
    struct Key {
        int64_t creditMs = 0; // refill banked, at most burst * refillMs
        int64_t atMs = 0;
        int running = 0; // checks under way
        int waiting = 0; // checks waiting for their turn
    };
    // The key's entry, made with a full burst when new; never erases another.
    Key& Key_(const std::string& key, int burst, int64_t refillMs, int64_t nowMs);
    // Refills the key's credit up to now; false, with the wait, when it has not a check's worth.
    bool Ready_(Key& key, int burst, int64_t refillMs, int64_t nowMs, int64_t& waitMs) const;
    void Leave_(const std::string& address, const std::string& account);

    CheckGateSettings m_settings;
    std::mutex m_mutex;
    std::condition_variable m_freed;
    int m_running = 0;
    std::map<std::string, Key> m_keys; // "a:" address, "u:" account (lower case)
};

} // namespace orbsrv
