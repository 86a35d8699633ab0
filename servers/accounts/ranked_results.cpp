// The results of ranked games in the persons table: the two players' statistics, then every rated
// player's place among the others.
#include <cctype>
#include <map>

#include "servers/accounts/account_store.h"
#include "servers/accounts/ranking.h"
#include "servers/accounts/store_backend.h"

namespace orbsrv {

namespace {

void Tell(std::string* why, const std::string& text) {
    if (why)
        *why = text;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

bool AccountStore::RecordRankedResult(const std::string& first, const std::string& second,
                                      RankedOutcome outcome, std::string texts[2], std::string* why) {
    if (first.empty() || second.empty()) {
        Tell(why, "a ranked game has two players");
        return false;
    }
    std::lock_guard<std::mutex> hold(m_mutex);
    if (!Known_(first, why) || !Known_(second, why))
        return false;
    if (!m_db->Begin(false, why))
        return false;
    const auto fail = [&](const std::string& what, const std::string& reason) {
        Tell(why, what + ": " + reason);
        m_db->Rollback();
        return false;
    };
    std::string reason;
    SqlResult rows;
    if (!Run_("SELECT login, stats FROM persons;", {}, &rows, &reason))
        return fail("cannot read the persons", reason);
    // Every person's statistics by login as stored; a row the client could not read takes no place.
    std::map<std::string, RankStats> players;
    std::map<std::string, std::string> stored;
    std::string keys[2] = {first, second};
    for (const auto& row : rows.rows) {
        RankStats stats;
        if (row.size() < 2 || !ReadRankStats(row[1], stats))
            continue;
        players[row[0]] = stats;
        stored[row[0]] = row[1];
        // The stored spelling of the two logins (they compare without regard to case).
        for (std::string& key : keys)
            if (Lower(row[0]) == Lower(key))
                key = row[0];
    }
    if (Lower(keys[0]) == Lower(keys[1]))
        return fail("cannot rank a game", "the two players are one");
    for (const std::string& key : keys)
        if (!players.count(key)) {
            // A player without a row (or with one the client cannot read) starts from the defaults.
            if (!ReadRankStats(PersonInfo().stats, players[key]))
                return fail("cannot rank a game", "no default statistics");
            if (!Run_("INSERT INTO persons (login, stats) VALUES (?1, ?2) ON CONFLICT (login) DO NOTHING;",
                      {key, PersonInfo().stats}, nullptr, &reason))
                return fail("cannot add a person", reason);
            stored[key] = PersonInfo().stats;
        }
    ApplyRankedResult(players[keys[0]], players[keys[1]], outcome);
    std::vector<RankStats*> all;
    for (auto& [login, stats] : players)
        all.push_back(&stats);
    RankPlayers(all);
    for (const auto& [login, stats] : players) {
        const std::string text = WriteRankStats(stats);
        if (text == stored[login])
            continue;
        if (!IsValidStats(text))
            return fail("cannot rank a game", "statistics out of range for " + login);
        if (!Run_("UPDATE persons SET stats = ?2 WHERE login = ?1;", {login, text}, nullptr, &reason))
            return fail("cannot update a person", reason);
    }
    if (!m_db->Commit(why))
        return false;
    if (texts) {
        texts[0] = WriteRankStats(players[keys[0]]);
        texts[1] = WriteRankStats(players[keys[1]]);
    }
    return true;
}

} // namespace orbsrv
