#include "servers/web/failure_brake.h"

#include <algorithm>

namespace orbsrv {

int64_t FailureBrake::WaitMs(const std::string& address, int64_t nowMs) {
    std::lock_guard<std::mutex> hold(m_mutex);
    const auto it = m_entries.find(address);
    if (it == m_entries.end())
        return 0;
    if (nowMs - it->second.lastMs > ForgetAfterMs_()) {
        m_entries.erase(it);
        return 0;
    }
    return std::max<int64_t>(0, it->second.untilMs - nowMs);
}

void FailureBrake::Failed(const std::string& address, int64_t nowMs) {
    std::lock_guard<std::mutex> hold(m_mutex);
    auto it = m_entries.find(address);
    if (it == m_entries.end()) {
        MakeRoom_(nowMs);
        it = m_entries.emplace(address, Entry{}).first;
    } else if (nowMs - it->second.lastMs > ForgetAfterMs_()) {
        it->second = Entry{};
    }
    Entry& e = it->second;
    e.failures = std::min(e.failures + 1, 1 << 20);
    e.lastMs = nowMs;
    const int over = e.failures - m_settings.freeFailures;
    if (over <= 0)
        return;
    int64_t wait = m_settings.firstWaitMs;
    for (int i = 1; i < over && wait < m_settings.longestWaitMs; ++i)
        wait *= 2;
    e.untilMs = nowMs + std::min(wait, m_settings.longestWaitMs);
}

void FailureBrake::Succeeded(const std::string& address) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_entries.erase(address);
}

size_t FailureBrake::AddressesKept() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_entries.size();
}

void FailureBrake::MakeRoom_(int64_t nowMs) {
    if (m_entries.size() < m_settings.maxAddresses)
        return;
    // Those not shut out go first; then, if it must be, the ones whose last failure is oldest.
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = it->second.untilMs <= nowMs ? m_entries.erase(it) : std::next(it);
    while (!m_entries.empty() && m_entries.size() >= m_settings.maxAddresses) {
        auto oldest = std::min_element(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
            return a.second.lastMs < b.second.lastMs;
        });
        m_entries.erase(oldest);
    }
}

} // namespace orbsrv
