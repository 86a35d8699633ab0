// The root of every card, helper and hero class: ESpell<Base, spellType, targetType>, both types written
// by their names (orbhold/selements/spell_types.h). Base is CSpell (square, structure and world spells),
// YDCreatureSpell (one minion) or CInfectiousCreatureSpell (every minion of a group, one copy each).
//
// How card classes are composed: a card class (S...), helper (H...), hero (X...) or shared base (B...)
// derives from exactly one class, an ESpell instantiation or a policy template instantiation. A policy
// template derives publicly from the one template argument that is itself a spell class (usually its
// last), the other arguments are integers and small predicate or functor classes. Every constructor of a
// chain takes the owning player and passes it down; only ESpell hands on the spell and target types and the
// owner's game. The final class answers GetId with its card id (or inherits it from its helper layer); a
// layer that overrides Activate or Deactivate calls the layer below first.
//
// The roots that exist are made once, in espell.cpp beside this header; card files only use them.
#pragma once

#include <type_traits>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/entities/player.h"
#include "kestrane/spells/_base/spell.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

// A layer's own hook that a layer below may have too: stacked on such a layer it overrides that hook, on any
// other chain it declares it, so it cannot say override. Clang warns of the stacked case; these mark it.
#if defined(__clang__)
#define KS_LAYER_HOOK_BEGIN                                                                                  \
    _Pragma("clang diagnostic push") _Pragma("clang diagnostic ignored \"-Winconsistent-missing-override\"")
#define KS_LAYER_HOOK_END _Pragma("clang diagnostic pop")
#else
#define KS_LAYER_HOOK_BEGIN
#define KS_LAYER_HOOK_END
#endif

// A target-type mask that accepts every target type.
inline constexpr TargetTypeName kAnyTargetType{0};
// The target type a made spell is given when it keeps its class's own.
inline constexpr TargetTypeName kOwnTargetType{kTargetNone};

// The combinations of base, spell type and target type that cards use.
template <class Base, EnumSpellType kSpellType, EnumTargetType kTargetType> constexpr bool IsSpellRoot() {
    constexpr auto typeIn = [](EnumSpellType first, EnumSpellType last) {
        return kSpellType >= first && kSpellType <= last;
    };
    if constexpr (std::is_same_v<Base, CSpell>)
        return (kTargetType == kTargetSquare && typeIn(kSpellTypeSummoning, kSpellTypeHero)) ||
               (kTargetType == kTargetStructure && typeIn(kSpellTypeManifestation, kSpellTypeHero)) ||
               (kTargetType == kTargetWorld && typeIn(kSpellTypeSummoning, kSpellTypeConjuration));
    else if constexpr (std::is_same_v<Base, YDCreatureSpell>)
        return (kTargetType == kTargetRecruit && typeIn(kSpellTypeManifestation, kSpellTypeHero)) ||
               (kTargetType == kTargetMonster && typeIn(kSpellTypeAlteration, kSpellTypeConjuration)) ||
               (kTargetType == kTargetMinion && typeIn(kSpellTypeManifestation, kSpellTypeConjuration));
    else if constexpr (std::is_same_v<Base, CInfectiousCreatureSpell>)
        return (kTargetType == kTargetRecruitGroup && typeIn(kSpellTypeSummoning, kSpellTypeHero)) ||
               (kTargetType == kTargetMonsterGroup && typeIn(kSpellTypeSummoning, kSpellTypeConjuration)) ||
               (kTargetType == kTargetGroup && typeIn(kSpellTypeManifestation, kSpellTypeConjuration));
    else
        return false;
}

template <class Base, SpellTypeName kSpellType, TargetTypeName kTargetType> class ESpell : public Base {
    static_assert(IsSpellRoot<Base, kSpellType, kTargetType>(), "no card is built on this root");

public:
    explicit ESpell(CPlayer* owner) : Base(kSpellType, owner, kTargetType, GameOf(owner)) {}
};

// clang-format off
#define KS_SPELL_ROOTS(X) \
    X(CSpell, kSpellTypeSummoning, kTargetSquare) X(CSpell, kSpellTypeManifestation, kTargetSquare) \
    X(CSpell, kSpellTypeAlteration, kTargetSquare) X(CSpell, kSpellTypeConjuration, kTargetSquare) \
    X(CSpell, kSpellTypeHero, kTargetSquare) \
    X(CSpell, kSpellTypeManifestation, kTargetStructure) X(CSpell, kSpellTypeAlteration, kTargetStructure) \
    X(CSpell, kSpellTypeConjuration, kTargetStructure) X(CSpell, kSpellTypeHero, kTargetStructure) \
    X(CSpell, kSpellTypeSummoning, kTargetWorld) X(CSpell, kSpellTypeManifestation, kTargetWorld) \
    X(CSpell, kSpellTypeAlteration, kTargetWorld) X(CSpell, kSpellTypeConjuration, kTargetWorld) \
    X(YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit) X(YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit) \
    X(YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit) X(YDCreatureSpell, kSpellTypeHero, kTargetRecruit) \
    X(YDCreatureSpell, kSpellTypeAlteration, kTargetMonster) X(YDCreatureSpell, kSpellTypeConjuration, kTargetMonster) \
    X(YDCreatureSpell, kSpellTypeManifestation, kTargetMinion) X(YDCreatureSpell, kSpellTypeAlteration, kTargetMinion) \
    X(YDCreatureSpell, kSpellTypeConjuration, kTargetMinion) \
    X(CInfectiousCreatureSpell, kSpellTypeSummoning, kTargetRecruitGroup) \
    X(CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetRecruitGroup) \
    X(CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup) \
    X(CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetRecruitGroup) \
    X(CInfectiousCreatureSpell, kSpellTypeHero, kTargetRecruitGroup) \
    X(CInfectiousCreatureSpell, kSpellTypeSummoning, kTargetMonsterGroup) \
    X(CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetMonsterGroup) \
    X(CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetMonsterGroup) \
    X(CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetMonsterGroup) \
    X(CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup) \
    X(CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup) \
    X(CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetGroup)
// clang-format on

#define KS_DECLARE_SPELL_ROOT(Base, s, t) extern template class ESpell<Base, s, t>;
KS_SPELL_ROOTS(KS_DECLARE_SPELL_ROOT)
#undef KS_DECLARE_SPELL_ROOT
