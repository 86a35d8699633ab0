// A casting check that passes when either of two checks passes.
#pragma once

#include "kestrane/spells/_base/spell.h"

template <class Check1, class Check2> struct TCheckOr {
    bool operator()(const CSpell* spell, CSpellTarget* candidate) const {
        return Check1()(spell, candidate) || Check2()(spell, candidate);
    }
};
