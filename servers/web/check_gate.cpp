/*
 * Decides whether a check may run now, must wait for a place or is refused, and counts the places
 * in use. Enter works under one mutex in a fixed order: room for the two keys, credit, place or
 * queue, charge, wait, admission. The Pass it returns carries a refusal or a place; destroying it
 * calls Leave_, which frees the place and wakes the threads waiting in Enter. Credit is time in
 * milliseconds, one check costing one refill. The private helpers expect the mutex to be held,
 * apart from Leave_, which takes it.
 */
#include "servers/web/check_gate.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace orbsrv {

namespace {

// What a key costs besides its text: the map's node and the key's fields, about.
constexpr size_t kKeyBytes = 96;

// The "p:" prefix keeps pair keys apart from the "a:" address keys in the same map, and MakeRoom_
// tells them by that first letter. Only ASCII capitals are folded, so "RED" and "red" from one
// address share a key.
std::string PairKey(const std::string& account, const std::string& address) {
    std::string key = "p:";
    for (char c : account)
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return key + "|" + address;
}

} // namespace

CheckGate::Pass::Pass(Pass&& other) noexcept
    : m_gate(other.m_gate), m_address(std::move(other.m_address)), m_pair(std::move(other.m_pair)),
      m_refusal(other.m_refusal), m_waitMs(other.m_waitMs), m_waited(other.m_waited), m_lane(other.m_lane) {
    other.m_gate = nullptr;
}

// A refused or moved-from Pass has no gate and gives nothing back. The gate must outlive each
// admitted Pass.
CheckGate::Pass::~Pass() {
    if (m_gate != nullptr)
        m_gate->Leave_(m_address, m_pair, m_lane);
}

CheckGate::Key& CheckGate::Key_(const std::string& key, int burst, int64_t refillMs, int64_t nowMs) {
    auto it = m_keys.find(key);
    if (it != m_keys.end())
        return it->second;
    Key& made = m_keys[key];
    made.creditMs = burst * refillMs;
    made.atMs = nowMs;
    m_bytes += kKeyBytes + key.size();
    return made;
}

bool CheckGate::Ready_(Key& key, int burst, int64_t refillMs, int64_t nowMs, int64_t& waitMs) const {
    // A clock that went back adds no credit, and atMs stays at the latest time seen so that no
    // span is banked twice. With burst 2 and refill 1000, a credit of 10 left at time 10 is 20 at
    // time 20: below 1000, so the wait is 980.
    key.creditMs = std::min<int64_t>(burst * refillMs, key.creditMs + std::max<int64_t>(0, nowMs - key.atMs));
    key.atMs = std::max(key.atMs, nowMs);
    if (key.creditMs < refillMs) {
        waitMs = std::max<int64_t>(waitMs, refillMs - key.creditMs);
        return false;
    }
    return true;
}

bool CheckGate::Full_(size_t keys, size_t bytes) const {
    return m_keys.size() + keys > m_settings.maxKeys || m_bytes + bytes > m_settings.maxBytes;
}

void CheckGate::Erase_(std::map<std::string, Key>::iterator it) {
    m_bytes -= kKeyBytes + it->first.size();
    m_keys.erase(it);
}

bool CheckGate::MakeRoom_(const std::string& a, const std::string& b, int64_t nowMs) {
    size_t keys = 0, bytes = 0;
    for (const std::string* key : {&a, &b})
        if (m_keys.find(*key) == m_keys.end()) {
            ++keys;
            bytes += kKeyBytes + key->size();
        }
    if (!Full_(keys, bytes))
        return true;
    // Keys that have banked their whole burst again, with no check under way or waiting, hold nothing
    // worth keeping.
    const auto idle = [](const Key& key) { return key.running == 0 && key.waiting == 0; };
    for (auto k = m_keys.begin(); k != m_keys.end();) {
        const bool address = k->first[0] == 'a';
        const int64_t full = address ? m_settings.addressBurst * m_settings.addressRefillMs
                                     : m_settings.burst * m_settings.refillMs;
        // With burst 6 and refill 2000, a key left at 10000 is rested 2000 ms later. Key_ would
        // make it anew with the same 12000, so erasing it changes no answer.
        const bool rested = idle(k->second) && k->second.creditMs + (nowMs - k->second.atMs) >= full;
        if (rested && k->first != a && k->first != b)
            Erase_(k++);
        else
            ++k;
    }
    if (!Full_(keys, bytes))
        return true;
    // Then the idle ones that were used longest ago, an eighth of the bounds at a time, so that a flood of
    // new keys does not sort the table at each.
    std::vector<std::pair<int64_t, std::string>> byAge;
    for (const auto& [name, key] : m_keys)
        if (idle(key) && name != a && name != b)
            byAge.emplace_back(key.atMs, name);
    std::sort(byAge.begin(), byAge.end());
    // Room for the new keys comes on top of the eighth: with 65536 keys at most and two to add,
    // erasing goes on down to 57342. The min keeps the unsigned subtraction from wrapping.
    const size_t keysGoal = m_settings.maxKeys - std::min(m_settings.maxKeys, m_settings.maxKeys / 8 + keys);
    const size_t bytesGoal =
        m_settings.maxBytes - std::min(m_settings.maxBytes, m_settings.maxBytes / 8 + bytes);
    for (const auto& [at, name] : byAge) {
        if (m_keys.size() <= keysGoal && m_bytes <= bytesGoal)
            break;
        Erase_(m_keys.find(name));
    }
    return !Full_(keys, bytes);
}

CheckGate::Pass CheckGate::Enter(const std::string& address, const std::string& account, int64_t nowMs,
                                 Lane lane) {
    Pass pass;
    const std::string addressKey = "a:" + address, pairKey = PairKey(account, address);
    std::unique_lock<std::mutex> hold(m_mutex);
    if (!MakeRoom_(addressKey, pairKey, nowMs)) {
        ++m_counts.busy;
        pass.m_refusal = Refusal::Busy;
        return pass;
    }
    // MakeRoom_ has to come before these references, since it may erase; adding to a std::map
    // leaves references to other entries valid.
    Key& byAddress = Key_(addressKey, m_settings.addressBurst, m_settings.addressRefillMs, nowMs);
    Key& byPair = Key_(pairKey, m_settings.burst, m_settings.refillMs, nowMs);
    int64_t waitMs = 0;
    const bool addressReady =
        Ready_(byAddress, m_settings.addressBurst, m_settings.addressRefillMs, nowMs, waitMs);
    // The pair's test stands first so that it runs even when the address lacks credit: both keys
    // are refilled, and waitMs ends as the longer wait. Nothing is charged on this path.
    if (!Ready_(byPair, m_settings.burst, m_settings.refillMs, nowMs, waitMs) || !addressReady) {
        ++m_counts.tooMany;
        pass.m_refusal = Refusal::TooMany;
        pass.m_waitMs = waitMs;
        return pass;
    }
    // A doubtful check is also an other one and must fit both limits. With parallel 4,
    // knownReserve 2 and doubtfulParallel 1, others hold at most 2 places, and doubtful ones at
    // most 1 of those.
    const bool other = lane != Lane::Known, doubtful = lane == Lane::Doubtful;
    const auto turn = [&] {
        return m_counts.running < m_settings.parallel && byAddress.running < m_settings.addressParallel &&
               byPair.running < m_settings.pairParallel &&
               (!other || m_counts.otherRunning < m_settings.parallel - m_settings.knownReserve) &&
               (!doubtful || m_counts.doubtfulRunning < m_settings.doubtfulParallel);
    };
    pass.m_waited = !turn();
    // A check that would only swell its lane's queue is not kept waiting, nor charged.
    if (pass.m_waited && ((doubtful && m_counts.doubtfulWaiting >= m_settings.doubtfulWaiting) ||
                          (other && m_counts.otherWaiting >= m_settings.otherWaiting))) {
        ++m_counts.busy;
        pass.m_refusal = Refusal::Busy;
        return pass;
    }
    // Charged before the wait, because the mutex is free during it and further requests for these
    // keys must already see the smaller credit.
    byAddress.creditMs -= m_settings.addressRefillMs;
    byPair.creditMs -= m_settings.refillMs;
    // The references stay valid while the lock is released: only this class erases keys, and never one
    // with a check waiting.
    ++byAddress.waiting;
    ++byPair.waiting;
    const auto count = [&](int step, int Counts::*all, int Counts::*others, int Counts::*doubtfuls) {
        m_counts.*all += step;
        m_counts.*others += other ? step : 0;
        m_counts.*doubtfuls += doubtful ? step : 0;
    };
    count(1, &Counts::waiting, &Counts::otherWaiting, &Counts::doubtfulWaiting);
    // wait_for tests turn before it sleeps, so a check with a free place goes straight on. It
    // returns with the mutex held, so the counts below rise before another thread can take the
    // same place.
    const bool ready = m_freed.wait_for(hold, std::chrono::milliseconds(m_settings.queueWaitMs), turn);
    --byAddress.waiting;
    --byPair.waiting;
    count(-1, &Counts::waiting, &Counts::otherWaiting, &Counts::doubtfulWaiting);
    if (!ready) {
        // A check that never ran costs its share nothing.
        byAddress.creditMs += m_settings.addressRefillMs;
        byPair.creditMs += m_settings.refillMs;
        ++m_counts.busy;
        pass.m_refusal = Refusal::Busy;
        return pass;
    }
    count(1, &Counts::running, &Counts::otherRunning, &Counts::doubtfulRunning);
    ++byAddress.running;
    ++byPair.running;
    ++m_counts.admitted;
    m_counts.waited += pass.m_waited ? 1 : 0;
    pass.m_gate = this;
    pass.m_address = addressKey;
    pass.m_pair = pairKey;
    pass.m_lane = lane;
    return pass;
}

void CheckGate::Leave_(const std::string& address, const std::string& pair, Lane lane) {
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        --m_counts.running;
        m_counts.otherRunning -= lane != Lane::Known ? 1 : 0;
        m_counts.doubtfulRunning -= lane == Lane::Doubtful ? 1 : 0;
        // MakeRoom_ spares keys with a check running, so both are still there to be counted down.
        for (const std::string* key : {&address, &pair})
            if (auto it = m_keys.find(*key); it != m_keys.end())
                --it->second.running;
    }
    // Waiters differ in address, player and lane, so waking a single one could reach a check that
    // still has no turn while another could run.
    m_freed.notify_all();
}

CheckGate::Counts CheckGate::Now() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_counts;
}

size_t CheckGate::KeysKept() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_keys.size();
}

size_t CheckGate::BytesHeld() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_bytes;
}

} // namespace orbsrv
