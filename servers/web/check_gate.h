// Bounds what password checks cost the web service. A check (argon2id, 64 MiB and tenths of a second at
// the store's cost) is paid for every token or document request that carries a password, right or wrong,
// so failures alone are not the measure: each address may make a few checks for a player within a while,
// and a few more for all players together, successes included; a request over that share is refused,
// unchecked, with how long to wait. One address's checks never spend another's share of the same player.
// The checks of its share wait their turn: a player has one under way at a time from an address, an address
// two, and all together at most `parallel`, which bounds the memory a burst can take; one that waits too
// long is told the site is busy, and its share is given back. Some of those places are kept for players
// checking from an address they logged in from lately (Lane::Known); the others' checks have the rest, with a
// short queue, and those of doubtful addresses (they failed, FailureBrake::Doubtful) one place and a shorter
// queue; one more is told at once that the site is busy. Many addresses guessing together, new ones or ones
// that failed, hold back no check of a player from his own address.
// Its memory is bounded in keys and in bytes. Thread-safe.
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
    // The checks an address may make for one player after a quiet while, then one more each refill; and
    // for all players together (players behind one router share an address), more.
    int burst = 6;
    int64_t refillMs = 2000;
    int addressBurst = 16;
    int64_t addressRefillMs = 500;
    int pairParallel = 1;    // checks under way at once for one player from one address
    int addressParallel = 2; // and from one address
    // The places only players checking from their own addresses may take; the others' checks waiting at
    // once.
    int knownReserve = 2;
    int otherWaiting = 8;
    // The checks of doubtful addresses, all together: under way at once, and waiting.
    int doubtfulParallel = 1;
    int doubtfulWaiting = 4;
    int64_t queueWaitMs = 8000; // how long a check waits for a slot before the site says it is busy
    // What the gate keeps of addresses and players; past either bound the idle keys go, the quietest first.
    size_t maxKeys = 65536;
    size_t maxBytes = 16u << 20;
};

class CheckGate {
public:
    explicit CheckGate(CheckGateSettings settings = {}) : m_settings(settings) {}

    // Why a check may not run now.
    enum class Refusal { None, TooMany, Busy };
    // Whose check it is: a player's from an address he logged in from lately, another's, or one from an
    // address that failed (which it is whoever it is for).
    enum class Lane { Known, Other, Doubtful };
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
        // Whether the check waited for its turn (others held the places it could run in).
        bool waited() const { return m_waited; }

    private:
        friend class CheckGate;
        CheckGate* m_gate = nullptr;
        std::string m_address, m_pair;
        Refusal m_refusal = Refusal::None;
        int64_t m_waitMs = 0;
        bool m_waited = false;
        Lane m_lane = Lane::Known;
    };

    // A check for the account from the address; the account is compared without regard to ASCII case.
    Pass Enter(const std::string& address, const std::string& account, int64_t nowMs,
               Lane lane = Lane::Known);

    // What the gate holds and has done, for the tests and the log. The others' counts include the
    // doubtful ones.
    struct Counts {
        int running = 0, waiting = 0, otherRunning = 0, otherWaiting = 0, doubtfulRunning = 0,
            doubtfulWaiting = 0;
        uint64_t admitted = 0, waited = 0, tooMany = 0, busy = 0;
    };
    Counts Now();
    size_t KeysKept();
    size_t BytesHeld();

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
    bool Full_(size_t keys, size_t bytes) const;
    // Room for the keys not kept yet; false when every key kept has a check under way or waiting.
    bool MakeRoom_(const std::string& a, const std::string& b, int64_t nowMs);
    void Erase_(std::map<std::string, Key>::iterator it);
    void Leave_(const std::string& address, const std::string& pair, Lane lane);

    CheckGateSettings m_settings;
    std::mutex m_mutex;
    std::condition_variable m_freed;
    Counts m_counts;
    std::map<std::string, Key> m_keys; // "a:" address, "p:" account (lower case) "|" address
    size_t m_bytes = 0;
};

} // namespace orbsrv
