// The root of every card, helper and hero class: ESpell<Base, spellType, targetType>. Base is CSpell
// (square, structure and world spells), YDCreatureSpell (one minion) or CInfectiousCreatureSpell (every
// minion of a group, one copy each).
//
// How card classes are composed: a card class (S...), helper (H...), hero (X...) or shared base (B...)
// derives from exactly one class, an ESpell instantiation or a policy template instantiation. A policy
// template derives publicly from the one template argument that is itself a spell class (usually its
// last), the other arguments are integers and small predicate or functor classes. Every constructor of a
// chain takes the owning player and passes it down; only ESpell hands on the spell and target types. The
// final class answers GetId with its card id (or inherits it from its helper layer); a layer that
// overrides Activate or Deactivate calls the layer below first.
//
// The roots that exist are made once, in espell.cpp; card files only use them.
#pragma once

#include <type_traits>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/spells/_base/spell.h"

// The combinations of base, spell type and target type that cards use.
template <class Base, int kSpellType, int kTargetType> constexpr bool IsSpellRoot() {
    if constexpr (std::is_same_v<Base, CSpell>)
        return (kTargetType == 16 && kSpellType >= 1 && kSpellType <= 5) ||
               (kTargetType == 64 && kSpellType >= 2 && kSpellType <= 5) ||
               (kTargetType == 128 && kSpellType >= 1 && kSpellType <= 4);
    else if constexpr (std::is_same_v<Base, YDCreatureSpell>)
        return (kTargetType == 1 && kSpellType >= 2 && kSpellType <= 5) ||
               (kTargetType == 2 && (kSpellType == 3 || kSpellType == 4)) ||
               (kTargetType == 3 && kSpellType >= 2 && kSpellType <= 4);
    else if constexpr (std::is_same_v<Base, CInfectiousCreatureSpell>)
        return (kTargetType == 4 && kSpellType >= 1 && kSpellType <= 5) ||
               (kTargetType == 8 && kSpellType >= 1 && kSpellType <= 4) ||
               (kTargetType == 12 && kSpellType >= 2 && kSpellType <= 4);
    else
        return false;
}

template <class Base, int kSpellType, int kTargetType> class ESpell : public Base {
    static_assert(IsSpellRoot<Base, kSpellType, kTargetType>(), "no card is built on this root");

public:
    explicit ESpell(CPlayer* owner) : Base(kSpellType, owner, kTargetType) {}
};

// clang-format off
#define KS_SPELL_ROOTS(X) \
    X(CSpell, 1, 16) X(CSpell, 2, 16) X(CSpell, 3, 16) X(CSpell, 4, 16) X(CSpell, 5, 16) \
    X(CSpell, 2, 64) X(CSpell, 3, 64) X(CSpell, 4, 64) X(CSpell, 5, 64) \
    X(CSpell, 1, 128) X(CSpell, 2, 128) X(CSpell, 3, 128) X(CSpell, 4, 128) \
    X(YDCreatureSpell, 2, 1) X(YDCreatureSpell, 3, 1) X(YDCreatureSpell, 4, 1) X(YDCreatureSpell, 5, 1) \
    X(YDCreatureSpell, 3, 2) X(YDCreatureSpell, 4, 2) \
    X(YDCreatureSpell, 2, 3) X(YDCreatureSpell, 3, 3) X(YDCreatureSpell, 4, 3) \
    X(CInfectiousCreatureSpell, 1, 4) X(CInfectiousCreatureSpell, 2, 4) X(CInfectiousCreatureSpell, 3, 4) \
    X(CInfectiousCreatureSpell, 4, 4) X(CInfectiousCreatureSpell, 5, 4) \
    X(CInfectiousCreatureSpell, 1, 8) X(CInfectiousCreatureSpell, 2, 8) X(CInfectiousCreatureSpell, 3, 8) \
    X(CInfectiousCreatureSpell, 4, 8) \
    X(CInfectiousCreatureSpell, 2, 12) X(CInfectiousCreatureSpell, 3, 12) X(CInfectiousCreatureSpell, 4, 12)
// clang-format on

#define KS_DECLARE_SPELL_ROOT(Base, s, t) extern template class ESpell<Base, s, t>;
KS_SPELL_ROOTS(KS_DECLARE_SPELL_ROOT)
#undef KS_DECLARE_SPELL_ROOT
