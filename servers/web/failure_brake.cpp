#include "servers/web/failure_brake.h"

#include <algorithm>

namespace orbsrv {

namespace {

// What an entry costs besides its texts: the map's node and the entry's own fields, about.
constexpr size_t kEntryBytes = 160;
constexpr size_t kPairBytes = 96;
constexpr size_t kKnownBytes = 48;

std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

void FailureBrake::Count_(Tally& tally, int64_t nowMs) const {
    tally.failures = std::min(tally.failures + 1, 1 << 20);
    tally.lastMs = nowMs;
    const int over = tally.failures - m_settings.freeFailures;
    if (over <= 0)
        return;
    int64_t wait = m_settings.firstWaitMs;
    for (int i = 1; i < over && wait < m_settings.longestWaitMs; ++i)
        wait *= 2;
    tally.untilMs = nowMs + std::min(wait, m_settings.longestWaitMs);
}

bool FailureBrake::Expire_(Tally& tally, int64_t nowMs) const {
    if (tally.failures > 0 && nowMs - tally.lastMs > ForgetAfterMs_())
        tally = Tally{};
    return tally.failures == 0;
}

size_t FailureBrake::BytesOf_(const std::string& key, const AddressEntry& entry) {
    size_t bytes = kEntryBytes + key.size();
    for (const auto& [player, tally] : entry.pairs)
        bytes += kPairBytes + player.size();
    return bytes;
}

size_t FailureBrake::BytesOf_(const std::string& key, const PlayerEntry& entry) {
    size_t bytes = kEntryBytes + key.size();
    for (const std::string& address : entry.known)
        bytes += kKnownBytes + address.size();
    return bytes;
}

FailureBrake::AddressEntry* FailureBrake::Address_(const std::string& address, int64_t nowMs, bool make) {
    auto it = m_addresses.find(address);
    if (it != m_addresses.end()) {
        AddressEntry& entry = it->second;
        const size_t before = BytesOf_(address, entry);
        bool empty = Expire_(entry.own, nowMs);
        for (auto pair = entry.pairs.begin(); pair != entry.pairs.end();)
            pair = Expire_(pair->second, nowMs) ? entry.pairs.erase(pair) : std::next(pair);
        empty = empty && entry.pairs.empty();
        m_bytes = m_bytes - before + BytesOf_(address, entry);
        if (!empty || make)
            return &entry;
        m_bytes -= BytesOf_(address, entry);
        m_addresses.erase(it);
        return nullptr;
    }
    if (!make)
        return nullptr;
    MakeRoom_(true, kEntryBytes + address.size(), nowMs);
    AddressEntry& made = m_addresses[address];
    m_bytes += BytesOf_(address, made);
    return &made;
}

void FailureBrake::Refill_(PlayerEntry& entry, int64_t nowMs) const {
    const int64_t full = m_settings.playerFreeFailures * m_settings.playerRefillMs;
    entry.creditMs = std::min(full, entry.creditMs + std::max<int64_t>(0, nowMs - entry.atMs));
    entry.atMs = nowMs;
}

FailureBrake::PlayerEntry* FailureBrake::Player_(const std::string& player, int64_t nowMs, bool make) {
    auto it = m_players.find(player);
    if (it != m_players.end()) {
        Refill_(it->second, nowMs);
        return &it->second;
    }
    if (!make)
        return nullptr;
    MakeRoom_(false, kEntryBytes + player.size(), nowMs);
    PlayerEntry& made = m_players[player];
    made.creditMs = m_settings.playerFreeFailures * m_settings.playerRefillMs;
    made.atMs = nowMs;
    made.lastMs = nowMs;
    m_bytes += BytesOf_(player, made);
    return &made;
}

int64_t FailureBrake::WaitMs(const std::string& address, const std::string& player, int64_t nowMs,
                             Reason* reason) {
    std::lock_guard<std::mutex> hold(m_mutex);
    const std::string key = Lower(player);
    int64_t waitMs = 0;
    Reason why = Reason::None;
    if (AddressEntry* entry = Address_(address, nowMs, false)) {
        waitMs = entry->own.untilMs - nowMs;
        if (const auto pair = entry->pairs.find(key); !key.empty() && pair != entry->pairs.end())
            waitMs = std::max(waitMs, pair->second.untilMs - nowMs);
        if (waitMs > 0)
            why = Reason::Address;
    }
    if (PlayerEntry* entry = key.empty() ? nullptr : Player_(key, nowMs, false)) {
        const bool known = std::find(entry->known.begin(), entry->known.end(), address) != entry->known.end();
        if (!known && entry->creditMs < m_settings.playerRefillMs &&
            m_settings.playerRefillMs - entry->creditMs > waitMs) {
            waitMs = m_settings.playerRefillMs - entry->creditMs;
            why = Reason::Player;
        }
    }
    if (reason)
        *reason = why;
    return std::max<int64_t>(0, waitMs);
}

void FailureBrake::Failed(const std::string& address, const std::string& player, int64_t nowMs) {
    std::lock_guard<std::mutex> hold(m_mutex);
    const std::string key = Lower(player);
    {
        // Made first and used up before the player's entry is made, which may forget addresses.
        AddressEntry& entry = *Address_(address, nowMs, true);
        const size_t before = BytesOf_(address, entry);
        Count_(entry.own, nowMs);
        if (!key.empty()) {
            auto pair = entry.pairs.find(key);
            if (pair == entry.pairs.end()) {
                if (entry.pairs.size() >= std::max<size_t>(1, m_settings.pairsPerAddress))
                    entry.pairs.erase(std::min_element(
                        entry.pairs.begin(), entry.pairs.end(),
                        [](const auto& a, const auto& b) { return a.second.lastMs < b.second.lastMs; }));
                pair = entry.pairs.emplace(key, Tally{}).first;
            }
            Count_(pair->second, nowMs);
        }
        m_bytes = m_bytes - before + BytesOf_(address, entry);
    }
    if (key.empty())
        return;
    PlayerEntry& entry = *Player_(key, nowMs, true);
    entry.lastMs = nowMs;
    if (std::find(entry.known.begin(), entry.known.end(), address) == entry.known.end())
        entry.creditMs = std::max<int64_t>(0, entry.creditMs - m_settings.playerRefillMs);
}

void FailureBrake::Succeeded(const std::string& address, const std::string& player, int64_t nowMs) {
    std::lock_guard<std::mutex> hold(m_mutex);
    const std::string key = Lower(player);
    if (auto it = m_addresses.find(address); it != m_addresses.end()) {
        AddressEntry& entry = it->second;
        const size_t before = BytesOf_(address, entry);
        entry.own = Tally{};
        entry.pairs.erase(key);
        m_bytes = m_bytes - before + BytesOf_(address, entry);
        if (entry.pairs.empty()) {
            m_bytes -= BytesOf_(address, entry);
            m_addresses.erase(it);
        }
    }
    if (key.empty())
        return;
    PlayerEntry& entry = *Player_(key, nowMs, true);
    const size_t before = BytesOf_(key, entry);
    entry.lastMs = nowMs;
    entry.known.erase(std::remove(entry.known.begin(), entry.known.end(), address), entry.known.end());
    entry.known.insert(entry.known.begin(), address);
    if (entry.known.size() > m_settings.knownAddresses)
        entry.known.resize(m_settings.knownAddresses);
    m_bytes = m_bytes - before + BytesOf_(key, entry);
}

bool FailureBrake::Doubtful(const std::string& address, int64_t nowMs) {
    std::lock_guard<std::mutex> hold(m_mutex);
    // An entry that is left holds failures.
    return Address_(address, nowMs, false) != nullptr;
}

size_t FailureBrake::AddressesKept() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_addresses.size();
}

size_t FailureBrake::PlayersKept() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_players.size();
}

size_t FailureBrake::BytesHeld() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_bytes;
}

void FailureBrake::MakeRoom_(bool address, size_t bytes, int64_t nowMs) {
    const auto full = [&] {
        return m_bytes + bytes > m_settings.maxBytes ||
               (address ? m_addresses.size() >= m_settings.maxAddresses
                        : m_players.size() >= m_settings.maxPlayers);
    };
    if (!full())
        return;
    // Quiet ones first: addresses not shut out (from anything), players with their whole share of failures.
    const auto shutOut = [nowMs](const AddressEntry& entry) {
        if (entry.own.untilMs > nowMs)
            return true;
        for (const auto& [player, tally] : entry.pairs)
            if (tally.untilMs > nowMs)
                return true;
        return false;
    };
    const auto lastOf = [](const AddressEntry& entry) {
        int64_t last = entry.own.lastMs;
        for (const auto& [player, tally] : entry.pairs)
            last = std::max(last, tally.lastMs);
        return last;
    };
    const int64_t fullCredit = m_settings.playerFreeFailures * m_settings.playerRefillMs;
    const auto sweep = [&](bool addresses) {
        if (addresses) {
            for (auto it = m_addresses.begin(); it != m_addresses.end();) {
                if (shutOut(it->second)) {
                    ++it;
                    continue;
                }
                m_bytes -= BytesOf_(it->first, it->second);
                it = m_addresses.erase(it);
            }
        } else {
            for (auto it = m_players.begin(); it != m_players.end();) {
                Refill_(it->second, nowMs);
                if (it->second.creditMs < fullCredit) {
                    ++it;
                    continue;
                }
                m_bytes -= BytesOf_(it->first, it->second);
                it = m_players.erase(it);
            }
        }
    };
    // The table that is full, or for bytes the one the entry goes to, then the other.
    sweep(address);
    if (full())
        sweep(!address);
    // Then, if it must be, the ones whose last failure is oldest: from the table that is over its count, or
    // for bytes from the one that holds more entries.
    while (full()) {
        if (m_addresses.empty() && m_players.empty())
            return;
        bool fromAddresses =
            m_addresses.size() >= m_settings.maxAddresses ||
            (m_players.size() < m_settings.maxPlayers && m_addresses.size() >= m_players.size());
        fromAddresses = m_players.empty() || (fromAddresses && !m_addresses.empty());
        if (fromAddresses) {
            const auto oldest =
                std::min_element(m_addresses.begin(), m_addresses.end(), [&](const auto& a, const auto& b) {
                    return lastOf(a.second) < lastOf(b.second);
                });
            m_bytes -= BytesOf_(oldest->first, oldest->second);
            m_addresses.erase(oldest);
        } else {
            const auto oldest =
                std::min_element(m_players.begin(), m_players.end(), [](const auto& a, const auto& b) {
                    return a.second.lastMs < b.second.lastMs;
                });
            m_bytes -= BytesOf_(oldest->first, oldest->second);
            m_players.erase(oldest);
        }
    }
}

} // namespace orbsrv
