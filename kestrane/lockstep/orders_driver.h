// A seeded player for tests: each turn it trains recruits from the free novices of its structures, casts
// cards from its repertoire on legal targets of the board, paying what they cost, orders some of its groups
// to legal squares in their range, and hands the orders in. It draws from its own generator, never the
// game's, so it changes nothing both clients share except through its orders. It is a test tool, not an
// opponent.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CMageDlg;
class YDRandomizer;

class COrdersDriver {
public:
    // repertoire: card ids it may cast (empty: the lockstep cards and every registered card).
    COrdersDriver(uint32_t seed, std::vector<int> repertoire = {});
    ~COrdersDriver();
    COrdersDriver(const COrdersDriver&) = delete;
    COrdersDriver& operator=(const COrdersDriver&) = delete;

    // Gives the local player's orders of the turn (up to maxCards casts) and submits them; how many casts.
    int PlayTurn(CMageDlg& kernel, int maxCards = 3);
    int CastsSoFar() const { return m_casts; }
    int MovesSoFar() const { return m_moves; }
    int TrainingsSoFar() const { return m_trainings; }

private:
    bool CastOne_(CMageDlg& kernel);
    int Train_(CMageDlg& kernel);
    int Move_(CMageDlg& kernel);

    std::unique_ptr<YDRandomizer> m_random;
    std::vector<int> m_repertoire;
    int m_casts = 0;
    int m_moves = 0;
    int m_trainings = 0;
};
