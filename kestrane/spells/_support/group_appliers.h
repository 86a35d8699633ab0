// Appliers and queries over groups: TApplyEachGroup collects the groups of a square walk and acts on them
// only once the walk is over, SCancelMove is such an action, and TSGQGroupHasAny asks whether a group holds
// a living minion of a kind (the question a move refusal asks).
#pragma once

#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/square_appliers.h"

// Remembers the groups a fresh GroupPred(spell, group) accepts, in walking order (a group met twice is
// remembered twice); Finish hands each to a fresh GroupAction. Acting only afterwards keeps the walk
// undisturbed by what the action does.
template <class GroupPred, class GroupAction> class TApplyEachGroup : public CAppliesToSquare {
public:
    using CAppliesToSquare::CAppliesToSquare;

    void ApplyToGroup(CGroup* group) override {
        if (group && GroupPred()(GetSpell(), group))
            m_groups.push_back(group);
    }
    void Finish() override {
        for (CGroup* group : m_groups)
            GroupAction()(group);
    }

    const std::vector<CGroup*>& GetCollected() const { return m_groups; }

private:
    std::vector<CGroup*> m_groups;
};

// Drops the group's pending move, if it has one.
struct SCancelMove {
    void operator()(CGroup* group) const {
        if (group)
            group->CancelMove();
    }
};

// Whether at least kCount living minions of the group get the answer kAnswer (1 yes, 0 no) from a fresh
// MinionPred(spell, minion); dead and dying minions are passed over. The square is not looked at.
template <class MinionPred, int kAnswer, int kCount> struct TSGQGroupHasAny {
    static_assert(kCount > 0, "at least one minion must answer");

    bool operator()(const CSpell* spell, CGroup* group, CSquare* = nullptr) const {
        if (!group)
            return false;
        int found = 0;
        for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext()) {
            if (!m->IsAlive())
                continue;
            if (MinionPred()(spell, m) == (kAnswer != 0) && ++found >= kCount)
                return true;
        }
        return false;
    }
};
