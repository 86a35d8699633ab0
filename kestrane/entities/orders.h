// COrders: what one player has ordered for the coming turn: the trainees of its keeps and towns, the
// potents (cards cast onto targets and paid), and the groups with a move order. Each player owns one.
#pragma once

#include <memory>

#include "kestrane/entities/train_orders.h"
#include "kestrane/spells/_interface/game_fwd.h"
#include "yd/ydnode/ydnode.h"

class COrders {
public:
    COrders();
    virtual ~COrders();
    COrders(const COrders&) = delete;
    COrders& operator=(const COrders&) = delete;

    STrainOrders& GetTrainingOrders() { return *m_training; }
    // A new turn: no trainee pending or sent, and the numbering starts again.
    void ClearTraining() { m_training->Clear(); }
    bool AddTrainee(YDCreature* trainee) { return m_training->Add(trainee); }
    int RemoveTrainee(const YDCreature* trainee) { return m_training->Remove(trainee); }

    CSpellNode* GetPotents() const { return m_potents; }
    void SetPotents(CSpellNode* head);
    bool AddPotent(CSpell* spell);
    bool CancelPotent(CSpell* spell);
    void ClearSpellOrders();
    void CheckSpellOrders();
    int CountPotents() const;
    bool HasPotent(const CSpell* spell) const;

    YDNode<CGroup>* GetMoves() const { return m_moves; }
    bool HasMove(const CGroup* group) const { return m_moves && m_moves->Contains(group); }
    // A group with a new order moves to the end of the list. stationary: the group's planned move starts and
    // ends on its own square, which is no order unless the group moves under an automatic controller.
    bool AddMove(CGroup* group, bool stationary);
    void RemoveMove(CGroup* group);
    void SetMoves(YDNode<CGroup>* head);
    int CountMoves() const;

private:
    std::unique_ptr<STrainOrders> m_training;
    CSpellNode* m_potents = nullptr;
    YDNode<CGroup>* m_moves = nullptr;
};
