// Walks over a group's minions: the head of the list whatever its state, then every later minion that is
// alive. The next living minion is looked up in advance, so that the current one may die or leave the
// group while the loop handles it.
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"

class CMinionIter {
public:
    explicit CMinionIter(const CGroup* group);
    bool AtEnd() const { return m_current == nullptr; }
    YDCreature* operator*() const { return m_current; }
    YDCreature* Get() const { return m_current; }
    CMinionIter& operator++();

protected:
    static YDCreature* NextLiving_(const YDCreature* from);
    YDCreature* m_current = nullptr;
    YDCreature* m_next = nullptr;
};

class CGroupIter : public CMinionIter {
public:
    using CMinionIter::CMinionIter;
    // The group of the current minion when it is alive, else that of the held next one, else null.
    CGroup* GetCurrentGroup() const;
    // A minion joined a group: a walk over that group that is on its last living minion looks again, so
    // that the newcomer is reached; true when it did.
    bool Rearm(YDCreature* minion);
};

// Re-arms the walks under way for a minion that was just created and placed in a group; how many.
int ExtendGroupIters(YDCreature* minion);
