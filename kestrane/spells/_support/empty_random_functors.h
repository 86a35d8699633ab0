// Two small functors: a casting check that the candidate square holds no group (TCheckIsEmpty, for
// TCheckReq), and a chooser that picks one living minion of a group at random among those a filter accepts
// and that may still receive the spell (TCastRandom, for the cast-on-minion layers).
#pragma once

#include <algorithm>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"

// No candidate passes (a check without a target is not refused here); a candidate that is not a square
// holds no group either.
template <int kEmpty> struct TCheckIsEmpty {
    static_assert(kEmpty == 1, "only the empty-square form is defined");
    bool operator()(const CSpell*, CSpellTarget* candidate) const {
        const auto* square = dynamic_cast<const CSquare*>(candidate);
        return !square || !square->HasGroup(nullptr);
    }
};

// Draws only when two or more minions qualify: a single candidate is taken without a draw, so both clients
// draw alike whatever the group holds.
template <class Filter, class Once> struct TCastRandom {
    YDCreature* operator()(const CSpell* spell, YDCreature* minion, int id) const {
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        if (!group)
            return nullptr;
        std::vector<YDCreature*> candidates;
        candidates.reserve(static_cast<size_t>(std::max(0, group->GetSize())));
        for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
            if (m->IsAlive() && Filter()(spell, m) && Once()(spell, m, id))
                candidates.push_back(m);
        if (candidates.empty())
            return nullptr;
        CGameContext* game = spell->Game();
        if (!KS_CHECK(game != nullptr))
            return nullptr;
        return candidates[static_cast<size_t>(RandomIndex(*game, static_cast<int>(candidates.size())))];
    }
};
