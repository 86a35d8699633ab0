// An ordered set of board cells on a 12 x 12 grid with O(1) membership: a stamp per cell compared with a
// generation counter, so clearing and snapshots cost one increment. Cells come out in the set's order (the
// sorted part), then in arrival order (the appended part, drawn on top).
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <set>

#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "platform/core/geometry.h"

namespace MV {

class IVisitor {
public:
    virtual ~IVisitor() = default;
    virtual void Visit(CPoint position) = 0;
};

class IFastTotem {
public:
    virtual ~IFastTotem() = default;
    virtual bool IsEmpty() const = 0; // the sorted part only
    virtual void Clear() = 0;
    virtual bool InsertSorted(CPoint position) = 0;
    virtual bool Remove(CPoint position) = 0;
    // Disables the totem for good, then visits everything without removing it.
    virtual int VisitAll(IVisitor& visitor) = 0;
    // Takes both parts out and starts a new generation before visiting: cells queued meanwhile wait.
    virtual int VisitSnapshot(IVisitor& visitor) = 0;
    // Visits and removes front cells until both parts are empty, cells queued meanwhile included.
    virtual int Drain(IVisitor& visitor) = 0;
    virtual bool Append(CPoint position) = 0;
    virtual bool Contains(CPoint position) const = 0;
};

template <int N, class Less> class TFastTotem : public IFastTotem {
public:
    TFastTotem() { ResetStamps_(); }

    bool IsEmpty() const override { return m_sorted.empty(); }
    bool HasAppended() const { return !m_appended.empty(); }
    void Clear() override {
        NewGeneration();
        m_sorted.clear();
    }
    bool InsertSorted(CPoint position) override {
        if (!CheckEnabled_() || Contains(position) || !Markable_(position))
            return false;
        Mark_(position);
        return m_sorted.insert(position).second;
    }
    bool Remove(CPoint position) override {
        if (!CheckEnabled_() || !Contains(position))
            return false;
        Stamp_(position) = m_generation - 1;
        if (m_sorted.erase(position))
            return true;
        for (auto it = m_appended.begin(); it != m_appended.end(); ++it)
            if (*it == position) {
                m_appended.erase(it);
                return true;
            }
        return false;
    }
    int VisitAll(IVisitor& visitor) override {
        m_enabled = false;
        return VisitParts_(visitor, m_sorted, m_appended);
    }
    int VisitSnapshot(IVisitor& visitor) override {
        Sorted sorted;
        std::list<CPoint> appended;
        sorted.swap(m_sorted);
        appended.swap(m_appended);
        NewGeneration();
        return VisitParts_(visitor, sorted, appended);
    }
    int Drain(IVisitor& visitor) override {
        int count = 0;
        while (!m_sorted.empty() || !m_appended.empty()) {
            const bool fromSorted = !m_sorted.empty();
            const CPoint p = fromSorted ? *m_sorted.begin() : m_appended.front();
            visitor.Visit(p);
            ++count;
            // The visit may have queued or removed cells: take this one out by value.
            Take_(p);
        }
        return count;
    }
    bool Append(CPoint position) override {
        if (!CheckEnabled_() || Contains(position) || !Markable_(position))
            return false;
        Mark_(position);
        m_appended.push_back(position);
        return true;
    }
    bool Contains(CPoint position) const override {
        return Markable_(position) && m_stamps[Index_(position)] == m_generation;
    }

    void NewGeneration() {
        if (m_generation == -1) {
            ResetStamps_();
            return;
        }
        ++m_generation;
    }
    int32_t GetGeneration() const { return m_generation; }
    bool IsEnabled() const { return m_enabled; }
    // Tests: the counter just before it wraps.
    void SetGenerationForTest(int32_t generation) { m_generation = generation; }

private:
    using Sorted = std::set<CPoint, Less>;

    static int VisitParts_(IVisitor& visitor, const Sorted& sorted, const std::list<CPoint>& appended) {
        int count = 0;
        for (const CPoint& p : sorted) {
            visitor.Visit(p);
            ++count;
        }
        for (const CPoint& p : appended) {
            visitor.Visit(p);
            ++count;
        }
        return count;
    }
    static bool Markable_(CPoint p) { return p.x >= 0 && p.x < N && p.y >= 0 && p.y < N; }
    static size_t Index_(CPoint p) { return static_cast<size_t>(p.x * N + p.y); }
    int32_t& Stamp_(CPoint p) { return m_stamps[Index_(p)]; }
    void Mark_(CPoint p) { Stamp_(p) = m_generation; }
    // A totem that was walked by VisitAll refuses every change.
    bool CheckEnabled_() const { return m_enabled; }
    void Take_(CPoint p) {
        if (Contains(p))
            Stamp_(p) = m_generation - 1;
        if (m_sorted.erase(p))
            return;
        for (auto it = m_appended.begin(); it != m_appended.end(); ++it)
            if (*it == p) {
                m_appended.erase(it);
                return;
            }
    }
    void ResetStamps_() {
        m_generation = 1;
        m_stamps.fill(0);
    }

    int32_t m_generation = 1;
    std::array<int32_t, N * N> m_stamps{};
    Sorted m_sorted;
    std::list<CPoint> m_appended;
    bool m_enabled = true;
};

} // namespace MV

namespace OUI {
struct ShIsoLess {
    bool operator()(const CPoint& a, const CPoint& b) const { return IsoLess(a, b); }
};
} // namespace OUI

using CBoardTotem = MV::TFastTotem<12, OUI::ShIsoLess>;
