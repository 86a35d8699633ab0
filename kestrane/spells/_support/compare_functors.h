// Spell comparator (this spell, other spell) -> bool: both hold, the second asked only when the first does.
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"

template <class Cmp1, class Cmp2> struct TCmpAnd {
    bool operator()(const CSpell* self, const CSpell* other) const {
        return Cmp1()(self, other) && Cmp2()(self, other);
    }
};
