// The order batches: one per kind of order (training, spells, moves). A batch turns a player's live orders
// into a chain of packets when the orders are sent, and, once both players' orders of a turn are in,
// rebuilds both chains in the world through the kernel's IOrderAgent and hands the results over. Both
// clients rebuild a turn from the same texts, the local player's orders as well as the opponent's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "kestrane/msgfactory/order_chains.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_interface/game_fwd.h"
#include "kestrane/spells/_interface/kernel_faces.h"

template <class T> class YDNode;

// The capture time of a spell order, in seconds (low 32 bits); tests give a fake one.
using OrderClock = std::function<uint32_t()>;
uint32_t WallClockSeconds();

class COrderBatch {
public:
    explicit COrderBatch(IOrderAgent& agent) : m_agent(agent) {}
    virtual ~COrderBatch() = default;
    COrderBatch(const COrderBatch&) = delete;
    COrderBatch& operator=(const COrderBatch&) = delete;

    // Rebuilds the local chain (side -1), then the remote chain (side 0), then hands both over; either
    // chain may be null (the player gave no order of the kind).
    void Execute(const BOrderChain* local, const BOrderChain* remote);

protected:
    virtual void Replay_(const BOrderChain& chain, int side) = 0;
    virtual void HandOver(const BOrderChain* local, const BOrderChain* remote) = 0;
    static size_t Slot_(int side) { return side == -1 ? 0 : 1; }

    IOrderAgent& m_agent;
};

class CMoveBatch final : public COrderBatch {
public:
    using COrderBatch::COrderBatch;
    // One packet per group in list order, its cells in the local view; null for no group.
    static std::unique_ptr<CMoveChain> MakeChain(YDNode<CGroup>* groups);

protected:
    void Replay_(const BOrderChain& chain, int side) override;
    void HandOver(const BOrderChain* local, const BOrderChain* remote) override;

private:
    std::vector<CGroup*> m_groups[2]; // per side, parallel to the chain's packets (null: refused)
};

class CSpellBatch final : public COrderBatch {
public:
    using COrderBatch::COrderBatch;
    // One packet per potent bound to a target, in list order; null for none.
    std::unique_ptr<CSpellChain> MakeChain(CSpellNode* potents) const;
    void SetClock(OrderClock clock) { m_clock = std::move(clock); }

protected:
    void Replay_(const BOrderChain& chain, int side) override;
    void HandOver(const BOrderChain* local, const BOrderChain* remote) override;

private:
    TCountedRef<CSpell> RebuildRemote_(const CSpellPacket& packet);

    OrderClock m_clock = WallClockSeconds;
    std::vector<TCountedRef<CSpell>> m_spells[2];
};

class CTrainBatch final : public COrderBatch {
public:
    using COrderBatch::COrderBatch;
    // One packet per trainee in sending order, then one per novice of the keep trained into mana this
    // turn (its minion type is the negated mana bit), then one per mana kind the orderer (a player index)
    // chose for a square (a local-view cell), in the order chosen; null for none.
    static std::unique_ptr<CTrainChain> MakeChain(const std::vector<YDCreature*>& trainees,
                                                  CRecruitFactory* keep = nullptr,
                                                  const std::vector<std::pair<CPoint, int>>& choices = {},
                                                  int orderer = -1);
    // The opponent's recruits trained by the last hand-over, in sending order.
    const std::vector<YDCreature*>& Trained() const { return m_trained; }

protected:
    void Replay_(const BOrderChain& chain, int side) override;
    void HandOver(const BOrderChain* local, const BOrderChain* remote) override;

private:
    void ReplayManaChoice_(const CTrainPacket& packet, int side);

    std::vector<CRecruitFactory*> m_structures[2];
    // Per side, the squares and kinds of the mana choices that passed their checks, in packet order.
    std::vector<std::pair<CSquare*, int>> m_choices[2];
    std::vector<YDCreature*> m_trained;
};
