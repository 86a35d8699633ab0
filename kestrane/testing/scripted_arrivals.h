// Arrival rules for tests, played from a table instead of the board's movement rules.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/entities/arrival_rules.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/square.h"

// Movement rules played from a table: which groups are stationary, where each move started, and where a
// completed move, a bounce or a leap puts a group.
class CScriptedArrivals : public IArrivalRules {
public:
    std::map<CGroup*, CSquare*> from;       // start of each moving group's move
    std::map<CGroup*, CSquare*> completeTo; // a completed move ends here (absent: stays)
    std::map<CGroup*, CSquare*> leapTo;     // absent: no legal square, the group leaves the game
    std::vector<std::string> calls;

    std::pair<CGroup*, CGroup*> LeadingGroupsOfSquare(CSquare* square) override {
        const YDNode<CGroup>* head = square->GetGroups();
        return {head ? head->GetValue() : nullptr,
                head && head->GetNext() ? head->GetNext()->GetValue() : nullptr};
    }
    bool IsMoveStationary(CGroup* group) override { return from.count(group) == 0; }
    CSquare* GetMoveFromSquare(CGroup* group) override { return from.count(group) ? from[group] : nullptr; }
    void CompleteMove(CGroup* group) override {
        calls.push_back("complete");
        if (completeTo.count(group))
            Relocate(group, completeTo[group]);
    }
    void BounceBack(CGroup* group) override {
        calls.push_back("bounce");
        Relocate(group, from[group]);
    }
    bool LeapAway(CGroup* group) override {
        calls.push_back("leap");
        if (!leapTo.count(group)) {
            group->GetSquare()->RemoveGroup(group);
            m_removed.push_back(group);
            return false;
        }
        Relocate(group, leapTo[group]);
        return true;
    }
    ~CScriptedArrivals() override {
        for (CGroup* g : m_removed)
            g->GetSquare()->AddGroup(g); // back on a square, so that the world clears it
    }

private:
    static void Relocate(CGroup* group, CSquare* to) {
        group->GetSquare()->RemoveGroup(group);
        to->AddGroup(group);
    }
    std::vector<CGroup*> m_removed;
};
