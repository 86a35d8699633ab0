/*
 * Formats the per-event counts and times of an assay for the log and ties each measurement to a
 * scope. A sentry that finds the assay off may switch it on, the table fills while it is on, and
 * the end of a named sentry logs the table before the earlier state returns.
 */
#include "kestrane/spells/_base/spell_assay.h"

#include <cstdio>

#include "kestrane/spells/_base/game_context.h"
#include "orbhold/selements/spell_types.h"
#include "pombrel/ptlog/logstream.h"

std::string FormatAssayRecord(const SAssayRecord& record) {
    char buf[64];
    if (record.count != 0)
        std::snprintf(buf, sizeof buf, "[%5lld/%3lld = %6.2f]", static_cast<long long>(record.time),
                      static_cast<long long>(record.count),
                      static_cast<double>(record.time) / static_cast<double>(record.count));
    else
        std::snprintf(buf, sizeof buf, "[%5lld/%3lld]", static_cast<long long>(record.time),
                      static_cast<long long>(record.count));
    return buf;
}

void CSpellAssay::AddAssayTime(int event, int64_t time) {
    // Indexing creates a missing record, so a time can stand in the table with count 0; SumAssays
    // passes such a record over.
    if (m_on)
        m_table[event].time += time;
}

void CSpellAssay::ClearAssayTable() {
    for (auto& [event, record] : m_table)
        record = SAssayRecord{};
}

int64_t CSpellAssay::SumAssays(const std::string& (*nameOf)(int event)) const {
    int64_t sum = 0;
    for (const auto& [event, record] : m_table) {
        if (record.count == 0)
            continue;
        sum += record.time;
        Log(kLogInfo) << FormatAssayRecord(record) << ' ';
        if (nameOf)
            TheLogStream() << nameOf(event);
        else
            TheLogStream() << event;
        TheLogStream() << std::endl;
    }
    return sum;
}

void CSpellAssay::LogAssayReport(const std::string& name) const {
    if (!m_on)
        return;
    Log(kLogInfo) << name << ":" << std::endl;
    const int64_t sum = SumAssays(&GetSpellEventName);
    Log(kLogInfo) << name << " == " << sum << std::endl;
}

// A nested sentry remembers that the assay was already on, so its end leaves it on for the outer
// one.
SAssaySentry::SAssaySentry(CGameContext* game) : m_game(game), m_wasOn(game && game->Assay().IsOn()) {
    if (m_game && !m_wasOn && m_game->Traces().logAssay)
        m_game->Assay().SetOn(true);
}

SAssaySentry::~SAssaySentry() {
    if (m_game)
        m_game->Assay().SetOn(m_wasOn);
}

SAssayLogSentry::SAssayLogSentry(CGameContext* game, std::string name)
    : SAssaySentry(game), m_name(std::move(name)) {}

SAssayLogSentry::~SAssayLogSentry() {
    if (!m_game)
        return;
    // This must run before the base destructor restores the switch, because LogAssayReport writes
    // nothing once the assay is off. A nested measurement keeps the table, so the outer report
    // includes its calls too.
    m_game->Assay().LogAssayReport(m_name);
    if (!m_wasOn)
        m_game->Assay().ClearAssayTable();
}
