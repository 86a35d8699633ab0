// Slows down guessing on the web service. A failed secret (a password, a card-site token) counts against its
// client's address and against the pair of that address and the player it named; after a few, the address
// (or the pair) is shut out for a while that doubles with each further failure, up to a limit. A success
// clears the address's count and its pair's, never another pair's: a stranger who logs in to his own account
// now and then keeps what he spent on another player's. An address quiet long enough starts afresh.
// Each player also counts the failures from addresses he has not logged in from: past a few, those
// addresses wait for that player (one failure's worth comes back each while), and the last few addresses he
// logged in from go on as ever, so that many addresses together cannot guess fast nor shut the player out.
// Bounded in entries and in bytes: past either, the quiet ones are forgotten first. Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace orbsrv {

struct BrakeSettings {
    int freeFailures = 5;       // failures before the first wait
    int64_t firstWaitMs = 1000; // the first wait; each further failure doubles it
    int64_t longestWaitMs = 300000;
    size_t maxAddresses = 65536;
    // A player's failures from addresses he has not logged in from: this many, then one each refill.
    int playerFreeFailures = 20;
    int64_t playerRefillMs = 5000;
    size_t knownAddresses = 4;   // the addresses a player logged in from last, which his brake spares
    size_t pairsPerAddress = 16; // players an address's entry keeps counts for; the quietest go first
    size_t maxPlayers = 65536;
    size_t maxBytes = 32u << 20; // all entries together, keys included
};

class FailureBrake {
public:
    explicit FailureBrake(BrakeSettings settings = {}) : m_settings(settings) {}

    // Longer texts are no address or player: nothing is kept of them (the address's count, for a player).
    static constexpr size_t kMostTextBytes = 64;

    // Who must wait: the address (its own failures or its failures for the player) or the player (his
    // failures from addresses he has not logged in from).
    enum class Reason { None, Address, Player };

    // 0 when the address may try the player's secret now, else how long it must still wait, and why. The
    // player is compared without regard to ASCII case; an empty player is no one's (the address alone).
    int64_t WaitMs(const std::string& address, const std::string& player, int64_t nowMs,
                   Reason* reason = nullptr);
    void Failed(const std::string& address, const std::string& player, int64_t nowMs);
    void Succeeded(const std::string& address, const std::string& player, int64_t nowMs);
    // A check of a player the address has not logged in as, refused before it ran (the site busy, or over
    // its share): no failure, but the address is doubtful until that player's success from it.
    void Refused(const std::string& address, const std::string& player, int64_t nowMs);
    // The address alone, for a secret that names no player who could exist.
    int64_t WaitMs(const std::string& address, int64_t nowMs) { return WaitMs(address, {}, nowMs); }
    void Failed(const std::string& address, int64_t nowMs) { Failed(address, {}, nowMs); }
    void Succeeded(const std::string& address) { Succeeded(address, {}, 0); }
    // Whether the player logged in from the address lately (one of his last few).
    bool Known(const std::string& address, const std::string& player);
    // Whether the address has failures (or refused checks of players it has not logged in as) on record
    // that no success of the same player cleared: its checks are the first held back when the site is busy.
    bool Doubtful(const std::string& address, int64_t nowMs);

    size_t AddressesKept();
    size_t PlayersKept();
    size_t BytesHeld();

private:
    struct Tally {
        int failures = 0;
        int refusals = 0; // checks refused before they ran (Refused)
        int64_t lastMs = 0;
        int64_t untilMs = 0;
    };
    struct AddressEntry {
        Tally own;                          // every failure of the address; a success clears it
        std::map<std::string, Tally> pairs; // by player (lower case)
    };
    struct PlayerEntry {
        int64_t creditMs = 0; // failures from unknown addresses still free, in refills
        int64_t atMs = 0;
        int64_t lastMs = 0;
        std::vector<std::string> known; // the last addresses he logged in from, the newest first
    };

    // An address quiet for this long is forgotten.
    int64_t ForgetAfterMs_() const { return 2 * m_settings.longestWaitMs; }
    // The tally after a failure: its count, and its wait past the free failures.
    void Count_(Tally& tally, int64_t nowMs) const;
    // How long the tally still shuts its address out.
    int64_t WaitOf_(const Tally& tally, int64_t nowMs) const;
    // Forgets what is past its time in the tally; true when nothing is left of it.
    bool Expire_(Tally& tally, int64_t nowMs) const;
    // The player as kept: in lower case; no one (empty) when longer than any login could be.
    static std::string KeyOf_(const std::string& player);
    // The address's entry (its quiet tallies forgotten); made when `make` and there is room, else null when
    // nothing of it is left.
    AddressEntry* Address_(const std::string& address, int64_t nowMs, bool make);
    // The address's tally for the player, made when new and there is room; null when there is none.
    Tally* Pair_(const std::string& address, AddressEntry& entry, const std::string& player, int64_t nowMs);
    PlayerEntry* Player_(const std::string& player, int64_t nowMs, bool make);
    void Refill_(PlayerEntry& entry, int64_t nowMs) const;
    static size_t BytesOf_(const std::string& key, const AddressEntry& entry);
    static size_t BytesOf_(const std::string& key, const PlayerEntry& entry);
    // Room for `bytes` more (a new address's or player's entry, or a pair or known address of one): the quiet
    // ones go first, then the oldest, never the entries named to keep. False when there is none.
    bool MakeRoom_(size_t bytes, int64_t nowMs, bool newAddress, bool newPlayer,
                   const std::string* keepAddress, const std::string* keepPlayer);

    BrakeSettings m_settings;
    std::mutex m_mutex;
    std::map<std::string, AddressEntry> m_addresses;
    std::map<std::string, PlayerEntry> m_players;
    size_t m_bytes = 0;
};

} // namespace orbsrv
