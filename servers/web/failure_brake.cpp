/*
 * Works out how long an address must wait before its next attempt for a player. Failures are
 * tallied per address and per player tried from it, and each player has a credit that failures
 * from addresses not known to him use up. Failed, Refused and Succeeded record what happened;
 * WaitMs, Known and Doubtful answer from it. The public methods take the one mutex and the helpers
 * rely on it. MakeRoom_ is asked before the tables grow and may erase entries, so a pointer used
 * after that call must be to an entry it was told to keep.
 */
#include "servers/web/failure_brake.h"

#include <algorithm>

namespace orbsrv {

namespace {

// What an entry costs besides its texts: the map's node and the entry's own fields, about.
constexpr size_t kEntryBytes = 160;
constexpr size_t kPairBytes = 96;
constexpr size_t kKnownBytes = 48;

} // namespace

// The wait doubles with each failure past the free ones. With 3 free, a first wait of 1000 and a
// longest of 5000, the fourth failure waits 1000, the next ones 2000, 4000 and 5000. The cap on
// failures keeps the count from overflowing, and the loop stops once the longest wait is reached.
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

int64_t FailureBrake::WaitOf_(const Tally& tally, int64_t nowMs) const {
    if (tally.failures <= m_settings.freeFailures)
        return 0;
    // Never longer than the longest wait, should the clock have gone back.
    return std::clamp<int64_t>(tally.untilMs - nowMs, 0, m_settings.longestWaitMs);
}

// True when the tally holds nothing and may be dropped. Age runs from lastMs, so a new failure or
// refusal keeps the older ones alive too.
bool FailureBrake::Expire_(Tally& tally, int64_t nowMs) const {
    if ((tally.failures > 0 || tally.refusals > 0) && nowMs - tally.lastMs > ForgetAfterMs_())
        tally = Tally{};
    return tally.failures == 0 && tally.refusals == 0;
}

// Must agree with what Pair_ charges for a pair, as callers correct m_bytes by the difference
// between two of these sums.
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

// An empty key stands for no player: a text over the limit is not stored, and callers skip the
// player's part. Failed still counts such a failure against the address.
std::string FailureBrake::KeyOf_(const std::string& player) {
    if (player.size() > kMostTextBytes)
        return {};
    std::string key = player;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// Drops stale tallies on the way, so even a lookup can change the table. An entry left empty is
// erased unless make is set, when the caller is about to fill it. With make, null means the
// address is too long or no room could be made.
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
    if (!make || address.size() > kMostTextBytes ||
        !MakeRoom_(kEntryBytes + address.size(), nowMs, true, false, nullptr, nullptr))
        return nullptr;
    AddressEntry& made = m_addresses[address];
    m_bytes += BytesOf_(address, made);
    return &made;
}

// The entry must be the one stored under address: that name is passed on so that MakeRoom_ spares
// it while it is in use. On null the pair goes uncounted.
FailureBrake::Tally* FailureBrake::Pair_(const std::string& address, AddressEntry& entry,
                                         const std::string& player, int64_t nowMs) {
    auto pair = entry.pairs.find(player);
    if (pair != entry.pairs.end())
        return &pair->second;
    // The quietest player goes, should the address have tried too many.
    if (entry.pairs.size() >= std::max<size_t>(1, m_settings.pairsPerAddress)) {
        // The limit is at least 1, so there is a pair to find here even with a setting of 0.
        const auto quietest =
            std::min_element(entry.pairs.begin(), entry.pairs.end(),
                             [](const auto& a, const auto& b) { return a.second.lastMs < b.second.lastMs; });
        m_bytes -= kPairBytes + quietest->first.size();
        entry.pairs.erase(quietest);
    }
    if (!MakeRoom_(kPairBytes + player.size(), nowMs, false, false, &address, nullptr))
        return nullptr;
    m_bytes += kPairBytes + player.size();
    return &entry.pairs[player];
}

void FailureBrake::Refill_(PlayerEntry& entry, int64_t nowMs) const {
    const int64_t full = m_settings.playerFreeFailures * m_settings.playerRefillMs;
    entry.creditMs = std::min(full, entry.creditMs + std::max<int64_t>(0, nowMs - entry.atMs));
    entry.atMs = std::max(entry.atMs, nowMs);
}

// Players do not expire with time; only MakeRoom_ erases them, and their known addresses go with
// them. A new entry starts with full credit.
FailureBrake::PlayerEntry* FailureBrake::Player_(const std::string& player, int64_t nowMs, bool make) {
    auto it = m_players.find(player);
    if (it != m_players.end()) {
        Refill_(it->second, nowMs);
        return &it->second;
    }
    if (!make || !MakeRoom_(kEntryBytes + player.size(), nowMs, false, true, nullptr, nullptr))
        return nullptr;
    PlayerEntry& made = m_players[player];
    made.creditMs = m_settings.playerFreeFailures * m_settings.playerRefillMs;
    made.atMs = nowMs;
    made.lastMs = nowMs;
    m_bytes += BytesOf_(player, made);
    return &made;
}

// Answers the longer of two waits: the address's (its own or the pair's) and that of the player's
// credit, which a known address is spared. With a refill of 1000 and a credit of 300 the player's
// part is 700; against an address wait of 700 the reason stays Address, since Player needs a
// strictly longer one.
int64_t FailureBrake::WaitMs(const std::string& address, const std::string& player, int64_t nowMs,
                             Reason* reason) {
    std::lock_guard<std::mutex> hold(m_mutex);
    const std::string key = KeyOf_(player);
    int64_t waitMs = 0;
    Reason why = Reason::None;
    if (AddressEntry* entry = Address_(address, nowMs, false)) {
        waitMs = WaitOf_(entry->own, nowMs);
        if (const auto pair = entry->pairs.find(key); !key.empty() && pair != entry->pairs.end())
            waitMs = std::max(waitMs, WaitOf_(pair->second, nowMs));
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
    const std::string key = KeyOf_(player);
    // The address's entry is used up before the player's is made, which may forget addresses.
    if (AddressEntry* entry = Address_(address, nowMs, true)) {
        Count_(entry->own, nowMs);
        if (Tally* pair = key.empty() ? nullptr : Pair_(address, *entry, key, nowMs))
            Count_(*pair, nowMs);
    }
    PlayerEntry* entry = key.empty() ? nullptr : Player_(key, nowMs, true);
    if (entry == nullptr)
        return;
    entry->lastMs = nowMs;
    // A failure from a known address leaves the credit alone. With 3 free failures and a refill of
    // 1000, three at one moment from other addresses take 3000 to 0, and WaitMs then asks 1000 of
    // such addresses.
    if (std::find(entry->known.begin(), entry->known.end(), address) == entry->known.end())
        entry->creditMs = std::max<int64_t>(0, entry->creditMs - m_settings.playerRefillMs);
}

// Adds no failure and sets no wait. The refusal renews the pair's age, and the entry it leaves
// makes Doubtful answer true for the address.
void FailureBrake::Refused(const std::string& address, const std::string& player, int64_t nowMs) {
    std::lock_guard<std::mutex> hold(m_mutex);
    const std::string key = KeyOf_(player);
    AddressEntry* entry = key.empty() ? nullptr : Address_(address, nowMs, true);
    if (Tally* pair = entry ? Pair_(address, *entry, key, nowMs) : nullptr) {
        pair->refusals = std::min(pair->refusals + 1, 1 << 20);
        pair->lastMs = nowMs;
    } else if (entry && entry->own.failures == 0 && entry->pairs.empty()) {
        // Made for nothing (no room for the pair): not kept.
        m_bytes -= BytesOf_(address, *entry);
        m_addresses.erase(address);
    }
}

// Clears the address's own tally and the one for this player, but not those for other players,
// whose waits stand. The player's credit is not given back either; his address becomes known and
// no longer depends on it.
void FailureBrake::Succeeded(const std::string& address, const std::string& player, int64_t nowMs) {
    std::lock_guard<std::mutex> hold(m_mutex);
    const std::string key = KeyOf_(player);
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
    if (key.empty() || address.size() > kMostTextBytes)
        return;
    PlayerEntry* entry = Player_(key, nowMs, true);
    if (entry == nullptr)
        return;
    entry->lastMs = nowMs;
    const bool known = std::find(entry->known.begin(), entry->known.end(), address) != entry->known.end();
    // The player is named as the one to keep, because entry is used again after room is made.
    if (!known && !MakeRoom_(kKnownBytes + address.size(), nowMs, false, false, nullptr, &key))
        return;
    const size_t before = BytesOf_(key, *entry);
    // Known addresses stand latest first, each once. With a limit of 2 and "home, work" kept, a
    // success from "cafe" leaves "cafe, home".
    entry->known.erase(std::remove(entry->known.begin(), entry->known.end(), address), entry->known.end());
    entry->known.insert(entry->known.begin(), address);
    if (entry->known.size() > m_settings.knownAddresses)
        entry->known.resize(m_settings.knownAddresses);
    m_bytes = m_bytes - before + BytesOf_(key, *entry);
}

bool FailureBrake::Known(const std::string& address, const std::string& player) {
    std::lock_guard<std::mutex> hold(m_mutex);
    const std::string key = KeyOf_(player);
    const auto it = key.empty() ? m_players.end() : m_players.find(key);
    return it != m_players.end() &&
           std::find(it->second.known.begin(), it->second.known.end(), address) != it->second.known.end();
}

// A live tally for another player counts as well, so an address can stay doubtful after a success.
bool FailureBrake::Doubtful(const std::string& address, int64_t nowMs) {
    std::lock_guard<std::mutex> hold(m_mutex);
    // An entry that is left holds failures or refusals.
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

// The flags say which table is to gain an entry; with both false only bytes matter. False means
// that nothing but the entries to keep is left and it still does not fit. Pointers to other
// entries may dangle afterwards.
bool FailureBrake::MakeRoom_(size_t bytes, int64_t nowMs, bool newAddress, bool newPlayer,
                             const std::string* keepAddress, const std::string* keepPlayer) {
    // Asked again as entries go. The counts compare with >= because the new entry is not in yet,
    // while the bytes already include it.
    const auto full = [&] {
        return m_bytes + bytes > m_settings.maxBytes ||
               (newAddress && m_addresses.size() >= m_settings.maxAddresses) ||
               (newPlayer && m_players.size() >= m_settings.maxPlayers);
    };
    if (!full())
        return true;
    const auto kept = [&](const std::string& key, const std::string* keep) {
        return keep != nullptr && key == *keep;
    };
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
    const auto sweepAddresses = [&] {
        for (auto it = m_addresses.begin(); it != m_addresses.end();) {
            if (shutOut(it->second) || kept(it->first, keepAddress)) {
                ++it;
                continue;
            }
            m_bytes -= BytesOf_(it->first, it->second);
            it = m_addresses.erase(it);
        }
    };
    const auto sweepPlayers = [&] {
        for (auto it = m_players.begin(); it != m_players.end();) {
            // Credit must be brought up to date before the test, or a player who has rested since
            // his last request would look spent.
            Refill_(it->second, nowMs);
            if (it->second.creditMs < fullCredit || kept(it->first, keepPlayer)) {
                ++it;
                continue;
            }
            m_bytes -= BytesOf_(it->first, it->second);
            it = m_players.erase(it);
        }
    };
    // The table that is full, or for bytes both.
    if (newAddress || !newPlayer)
        sweepAddresses();
    // For a new address the players are not swept, nor the addresses for a new player, though the
    // loop below may still take from either when bytes are short.
    if (full() && (newPlayer || !newAddress))
        sweepPlayers();
    // Then, if it must be, the ones whose last failure is oldest: from the table over its count, or for
    // bytes from the one that holds more entries.
    while (full()) {
        auto address = m_addresses.end();
        for (auto it = m_addresses.begin(); it != m_addresses.end(); ++it)
            if (!kept(it->first, keepAddress) &&
                (address == m_addresses.end() || lastOf(it->second) < lastOf(address->second)))
                address = it;
        auto player = m_players.end();
        for (auto it = m_players.begin(); it != m_players.end(); ++it)
            if (!kept(it->first, keepPlayer) &&
                (player == m_players.end() || it->second.lastMs < player->second.lastMs))
                player = it;
        // A table at its count must itself shrink, as erasing from the other would not help. If
        // the chosen table has nothing that may go, the other is tried. Each turn erases one entry
        // or gives up, so the loop ends.
        bool fromAddresses = newAddress && m_addresses.size() >= m_settings.maxAddresses;
        if (!fromAddresses && !(newPlayer && m_players.size() >= m_settings.maxPlayers))
            fromAddresses = m_addresses.size() >= m_players.size();
        if (fromAddresses ? address == m_addresses.end() : player == m_players.end())
            fromAddresses = !fromAddresses;
        if (fromAddresses && address != m_addresses.end()) {
            m_bytes -= BytesOf_(address->first, address->second);
            m_addresses.erase(address);
        } else if (!fromAddresses && player != m_players.end()) {
            m_bytes -= BytesOf_(player->first, player->second);
            m_players.erase(player);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace orbsrv
