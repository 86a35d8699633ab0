// The spell-event assay: per event number, how often a default hook body ran and how long raising the
// event took, reported when a named measurement ends. Switched on by the Debug setting "_LogAssay" for the
// lifetime of the outermost assay sentry; it only writes to the log and never changes the game.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>

class CGameContext;

struct SAssayRecord {
    int64_t count = 0;
    int64_t time = 0; // microseconds
};

// "[ttttt/ccc = aaa.aa]": time in five characters, count in three, then the mean with two decimals in six
// characters (only when the count is not 0).
std::string FormatAssayRecord(const SAssayRecord& record);

class CSpellAssay {
public:
    CSpellAssay() = default;
    CSpellAssay(const CSpellAssay& other) : m_table(other.m_table) { SetOn(other.m_on); }
    CSpellAssay& operator=(const CSpellAssay& other) {
        m_table = other.m_table;
        SetOn(other.m_on);
        return *this;
    }
    ~CSpellAssay() { SetOn(false); }

    bool IsOn() const { return m_on; }
    void SetOn(bool on) {
        if (on != m_on)
            OnCount_().fetch_add(on ? 1 : -1, std::memory_order_relaxed);
        m_on = on;
    }
    // Whether any assay of the process is on: while none is, no spell needs asking whether its game's is.
    static bool AnyOn() { return OnCount_().load(std::memory_order_relaxed) != 0; }

    // The default body of every event hook: one more call of the event, while the assay is on.
    void CountSpellEvent(int event) {
        if (m_on)
            ++m_table[event].count;
    }
    void AddAssayTime(int event, int64_t time);
    // Every record back to 0 (the records stay).
    void ClearAssayTable();
    // One level-5 line per record with a non-zero count, in event order; answers the sum of their times.
    // Without a name function the event number stands for the name.
    int64_t SumAssays(const std::string& (*nameOf)(int event)) const;
    // When the assay is on: "<name>:", the records, "<name> == <sum>".
    void LogAssayReport(const std::string& name) const;

    const std::map<int, SAssayRecord>& Table() const { return m_table; }

private:
    static std::atomic<int>& OnCount_() {
        static std::atomic<int> count{0};
        return count;
    }

    bool m_on = false;
    std::map<int, SAssayRecord> m_table;
};

// Turns the assay on for its lifetime when the trace switch "_LogAssay" is on; puts the previous state
// back when it ends.
class SAssaySentry {
public:
    explicit SAssaySentry(CGameContext* game);
    virtual ~SAssaySentry();
    SAssaySentry(const SAssaySentry&) = delete;
    SAssaySentry& operator=(const SAssaySentry&) = delete;

protected:
    CGameContext* m_game;
    bool m_wasOn;
};

// A named measurement: when it ends, the report under its name, then (when it started the assay) the
// table is cleared.
class SAssayLogSentry : public SAssaySentry {
public:
    SAssayLogSentry(CGameContext* game, std::string name);
    ~SAssayLogSentry() override;

private:
    std::string m_name;
};

// Times one raising of an event. The clock is read only while the assay is on, so that a raise costs
// nothing more when it is off.
class SAssayTimeSentry {
public:
    SAssayTimeSentry(CSpellAssay* assay, int event)
        : m_assay(assay && assay->IsOn() ? assay : nullptr), m_event(event) {
        if (m_assay)
            m_start = std::chrono::steady_clock::now();
    }
    ~SAssayTimeSentry() {
        if (m_assay && m_assay->IsOn())
            m_assay->AddAssayTime(m_event, std::chrono::duration_cast<std::chrono::microseconds>(
                                               std::chrono::steady_clock::now() - m_start)
                                               .count());
    }
    SAssayTimeSentry(const SAssayTimeSentry&) = delete;
    SAssayTimeSentry& operator=(const SAssayTimeSentry&) = delete;

private:
    CSpellAssay* m_assay;
    int m_event;
    std::chrono::steady_clock::time_point m_start;
};
