// The game checksum of a turn: six numbers that condense the board (terrain, square spells, structures,
// groups, minions' hit points, minions' spells). Both clients build it after every turn and compare; when
// they differ, they exchange the values behind each differing number, one component at a time.
//
// Every value is added in board-view order, and positions are recorded as distances from the previous
// entry of the same component in the same row, so the red and the blue client push the same values
// although the blue client stores the board turned by half a turn.
#pragma once

#include <string>
#include <vector>

#include "kestrane/spells/_interface/game_fwd.h"
#include "pombrel/ptlog/log_levels.h"

// Components of the checksum: -1 the summary, 0 only row separators, 1..6 the sums.
enum EnumGameSum {
    kSumTerse = -1,
    kSumRindex = 0,
    kSumTerrain = 1,
    kSumSquareSpells = 2,
    kSumStructures = 3,
    kSumGroups = 4,
    kSumMinionHp = 5,
    kSumMinionSpells = 6,
};
inline constexpr int kSumComponents = 7;
// "Terse", "Rindex", "Terrain", ... for -1..6; "" otherwise.
const char* GameSumName(int component);

template <class T> struct dequesum {
    std::vector<T> values;
    T total{};
    void Add(T value) {
        values.push_back(value);
        total += value;
    }
};

template <class T> class manysum {
public:
    explicit manysum(int components) : m_sums(static_cast<size_t>(components)) {}
    virtual ~manysum() = default;
    virtual T Total(int component) const { return m_sums[static_cast<size_t>(component)].total; }
    virtual void WriteValue(std::string& /*out*/, int /*component*/, T /*value*/) const {}
    // Room for that many values in every component, so that adding them does not grow each one step by step.
    void Reserve(size_t values) {
        for (dequesum<T>& sum : m_sums)
            sum.values.reserve(values);
    }

protected:
    std::vector<dequesum<T>> m_sums;
};

class SGameSum_ : public manysum<int> {
public:
    explicit SGameSum_(bool localIsRed);
    int Total(int component) const override;
    void WriteValue(std::string& out, int component, int value) const override;

    void AddSquare(CSquare* square);
    // "|" and the total of each component 1..6.
    std::string SummaryText() const;
    std::string ComponentText(int component) const;
    void LogComponents(int level) const;
    // The opponent's summary; false when it is not six separator-and-number pairs (the numbers read are
    // kept, the missing ones never compare equal).
    bool ReadRemote(const std::string& text);
    // The next component above the report position whose total differs from the opponent's; 7 when none.
    int NextDifferent();
    int Difference() const;
    // "[Turn <turn>]: <component> differs by <d>!" for every component whose total differs from the
    // opponent's (or was not read: "differs!"), separated by blanks; empty when none differs.
    std::string DifferencesText(int turn) const;
    int ReportPosition() const { return m_rowKey; }
    int RemoteNumber(int component) const { return m_columns[static_cast<size_t>(component)]; }
    bool HasRemote(int component) const { return m_remoteRead[static_cast<size_t>(component)]; }
    const std::vector<int>& Values(int component) const {
        return m_sums[static_cast<size_t>(component)].values;
    }

private:
    void AddAt_(int component, int x, int value);
    void AddSpells_(int component, CSpellTarget* target, int x);

    int m_rowKey;
    std::vector<int> m_columns;
    std::vector<bool> m_remoteRead;
    int m_base;
};

// Adds every square in board-view order; how many were added.
int SumBoard(SGameSum_& sum, const CSquareArray* board, bool localIsRed);
