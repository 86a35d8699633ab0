// Bounds what password checks cost the web service. A check (argon2id, 64 MiB and tenths of a second at
// the store's cost) is paid for every token or document request that carries a password, right or wrong,
// so failures alone are not the measure: each address and each account may have one check under way and a
// few more within a while, successes included, and all of them together at most `parallel` at once, which
// bounds the memory a burst can take. A request over its share is refused at once, unchecked, with how long
// to wait; one that finds every slot taken waits its turn a little, then is told the site is busy.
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
        bool busy = false;
    };
    // The key's entry, made with a full burst when new; never erases another.
    Key& Key_(const std::string& key, int burst, int64_t refillMs, int64_t nowMs);
    bool Ready_(Key& key, int burst, int64_t refillMs, int64_t nowMs, int64_t& waitMs) const;
    void Leave_(const std::string& address, const std::string& account);

    CheckGateSettings m_settings;
    std::mutex m_mutex;
    std::condition_variable m_freed;
    int m_running = 0;
    std::map<std::string, Key> m_keys; // "a:" address, "u:" account (lower case)
};

} // namespace orbsrv
