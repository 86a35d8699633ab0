// A hook that answers answers a walk answer, by name: every answering hook of the event table, the two
// requirement hooks and the layers' own answering hooks return the answer type, which a bare number never
// turns into by itself, so a hook written to answer a number does not compile.
#include <type_traits>

#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_support/cor_body_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "orbhold/selements/walk.h"

namespace {

template <class Hook> struct SHookReturn;
template <class R, class C, class... A> struct SHookReturn<R (C::*)(A...)> { using Type = R; };
template <auto kHook> using HookReturn = typename SHookReturn<decltype(kHook)>::Type;

using AnswerOf_Yes = WalkAnswerName;
using AnswerOf_No = void;

// Both hooks of every event: an answering event's hooks answer a name, the others answer nothing.
#define KS_HOOK_ANSWERS_NAME(num, NAME, record, shape, answers, hook, own)                                   \
    static_assert(std::is_same_v<HookReturn<&CSpell::hook>, AnswerOf_##answers>, #hook);                     \
    static_assert(std::is_same_v<HookReturn<&CSpell::own>, AnswerOf_##answers>, #own);
KS_SPELL_EVENTS(KS_HOOK_ANSWERS_NAME)
#undef KS_HOOK_ANSWERS_NAME

static_assert(std::is_same_v<HookReturn<&CSpell::CheckRequirement>, WalkAnswerName>);
static_assert(std::is_same_v<HookReturn<&CSpell::CheckRequirementOn>, WalkAnswerName>);

// The layers' own answering hooks.
static_assert(std::is_same_v<HookReturn<&TGetsEnemy<CSpell>::OnEnemyFound>, WalkAnswerName>);
static_assert(std::is_same_v<HookReturn<&TGetEnemy<27, CSpell>::FindEnemy>, WalkAnswerName>);
static_assert(std::is_same_v<HookReturn<&TWhileUntrained<CSpell>::OnTrained>, WalkAnswerName>);

// What a hook returns must be a name: a bare number (a `return 4;`) does not convert to one, while a name
// still reads as its number for the callers that combine and compare answers.
static_assert(!std::is_convertible_v<int, WalkAnswerName>);
static_assert(std::is_convertible_v<WalkAnswerName, int>);

// Names combine to a name (the winner, or neutral), the same answer that their numbers combine to; with a
// plain number the result stays a plain number.
static_assert(std::is_same_v<decltype(CombineWalk(kWalkRefuse, kWalkAllow)), WalkAnswerName>);
static_assert(std::is_same_v<decltype(CombineWalk(kWalkRefuse, 6)), int>);
static_assert(std::is_same_v<decltype(WalkFromRank(0)), WalkAnswerName>);

constexpr bool NamesCombineAsTheirNumbers() {
    for (int a = 0; a <= 6; ++a)
        for (int b = 0; b <= 6; ++b)
            if (CombineWalk(WalkAnswerName{a}, WalkAnswerName{b}).value != CombineWalk(a, b))
                return false;
    return true;
}
static_assert(NamesCombineAsTheirNumbers());

} // namespace
