// COrders: what one player has ordered for the coming turn: the trainees of its keeps and towns, the
// potents (cards cast onto targets and paid), and the groups with a move order. Each player owns one.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "kestrane/spells/_interface/game_fwd.h"
#include "yd/ydnode/ydnode.h"

class BPublisher;
class YDCreature;

struct STrainingOrders {
    int count = 0;
    std::map<YDCreature*, int> index; // trainee -> its sequence number
    std::vector<YDCreature*> sequence;
    // The trainees in sending order: by their group's instance number, then by sequence number; the index
    // is emptied.
    void Prepare();
};

class COrders {
public:
    COrders();
    virtual ~COrders();
    COrders(const COrders&) = delete;
    COrders& operator=(const COrders&) = delete;

    STrainingOrders& GetTrainingOrders() { return *m_training; }
    void ClearTraining();
    bool AddTrainee(YDCreature* trainee);
    int RemoveTrainee(YDCreature* trainee);

    CSpellNode* GetPotents() const { return m_potents; }
    void SetPotents(CSpellNode* head);
    bool AddPotent(CSpell* spell);
    bool CancelPotent(CSpell* spell);
    void ClearSpellOrders();
    void CheckSpellOrders();
    int CountPotents() const;

    YDNode<CGroup>* GetMoves() const { return m_moves; }
    bool HasMove(const CGroup* group) const { return m_moves && m_moves->Contains(group); }
    // A group with a new order moves to the end of the list. stationary: the group's planned move starts and
    // ends on its own square, which is no order unless the group moves under an automatic controller.
    bool AddMove(CGroup* group, bool stationary);
    void RemoveMove(CGroup* group);
    void SetMoves(YDNode<CGroup>* head);
    int CountMoves() const;

private:
    std::unique_ptr<STrainingOrders> m_training;
    CSpellNode* m_potents = nullptr;
    YDNode<CGroup>* m_moves = nullptr;
};
