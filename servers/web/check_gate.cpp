#include "servers/web/check_gate.h"

#include <algorithm>
#include <chrono>

namespace orbsrv {

namespace {

std::string AccountKey(const std::string& account) {
    std::string key = "u:";
    for (char c : account)
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return key;
}

} // namespace

CheckGate::Pass::Pass(Pass&& other) noexcept
    : m_gate(other.m_gate), m_address(std::move(other.m_address)), m_account(std::move(other.m_account)),
      m_refusal(other.m_refusal), m_waitMs(other.m_waitMs) {
    other.m_gate = nullptr;
}

CheckGate::Pass::~Pass() {
    if (m_gate != nullptr)
        m_gate->Leave_(m_address, m_account);
}

CheckGate::Key& CheckGate::Key_(const std::string& key, int burst, int64_t refillMs, int64_t nowMs) {
    const int64_t full = burst * refillMs;
    auto it = m_keys.find(key);
    if (it != m_keys.end())
        return it->second;
    Key& made = m_keys[key];
    made.creditMs = full;
    made.atMs = nowMs;
    return made;
}

bool CheckGate::Ready_(Key& key, int burst, int64_t refillMs, int64_t nowMs, int64_t& waitMs) const {
    key.creditMs = std::min<int64_t>(burst * refillMs, key.creditMs + std::max<int64_t>(0, nowMs - key.atMs));
    key.atMs = nowMs;
    if (key.creditMs < refillMs) {
        waitMs = std::max<int64_t>(waitMs, refillMs - key.creditMs);
        return false;
    }
    return true;
}

CheckGate::Pass CheckGate::Enter(const std::string& address, const std::string& account, int64_t nowMs) {
    Pass pass;
    const std::string addressKey = "a:" + address, accountKey = AccountKey(account);
    std::unique_lock<std::mutex> hold(m_mutex);
    if (m_keys.size() + 2 > m_settings.maxKeys) {
        // Keys that have banked their whole burst again, with no check under way or waiting, hold nothing
        // worth keeping.
        for (auto k = m_keys.begin(); k != m_keys.end();) {
            const bool address = k->first[0] == 'a';
            const int64_t full = address ? m_settings.addressBurst * m_settings.addressRefillMs
                                         : m_settings.burst * m_settings.refillMs;
            const bool idle = k->second.running == 0 && k->second.waiting == 0;
            k = idle && k->second.creditMs + (nowMs - k->second.atMs) >= full ? m_keys.erase(k)
                                                                              : std::next(k);
        }
    }
    Key& byAddress = Key_(addressKey, m_settings.addressBurst, m_settings.addressRefillMs, nowMs);
    Key& byAccount = Key_(accountKey, m_settings.burst, m_settings.refillMs, nowMs);
    int64_t waitMs = 0;
    const bool addressReady =
        Ready_(byAddress, m_settings.addressBurst, m_settings.addressRefillMs, nowMs, waitMs);
    if (!Ready_(byAccount, m_settings.burst, m_settings.refillMs, nowMs, waitMs) || !addressReady) {
        pass.m_refusal = Refusal::TooMany;
        pass.m_waitMs = waitMs;
        return pass;
    }
    byAddress.creditMs -= m_settings.addressRefillMs;
    byAccount.creditMs -= m_settings.refillMs;
    // The references stay valid while the lock is released: only this class erases keys, and never one
    // with a check waiting.
    ++byAddress.waiting;
    ++byAccount.waiting;
    const bool turn = m_freed.wait_for(hold, std::chrono::milliseconds(m_settings.queueWaitMs), [&] {
        return m_running < m_settings.parallel && byAddress.running < m_settings.addressParallel &&
               byAccount.running < m_settings.accountParallel;
    });
    --byAddress.waiting;
    --byAccount.waiting;
    if (!turn) {
        // A check that never ran costs its share nothing.
        byAddress.creditMs += m_settings.addressRefillMs;
        byAccount.creditMs += m_settings.refillMs;
        pass.m_refusal = Refusal::Busy;
        return pass;
    }
    ++m_running;
    ++byAddress.running;
    ++byAccount.running;
    pass.m_gate = this;
    pass.m_address = addressKey;
    pass.m_account = accountKey;
    return pass;
}

void CheckGate::Leave_(const std::string& address, const std::string& account) {
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        --m_running;
        for (const std::string* key : {&address, &account})
            if (auto it = m_keys.find(*key); it != m_keys.end())
                --it->second.running;
    }
    m_freed.notify_all();
}

size_t CheckGate::KeysKept() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_keys.size();
}

} // namespace orbsrv
