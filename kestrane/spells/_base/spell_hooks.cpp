// The default bodies of the event hooks: each counts its call for the assay and, when it answers, answers
// neutral (continue, allow).
#include "kestrane/spells/_base/spell.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_events.h"

// An event row answers Yes or No; the word picks the body here and, through KS_RET, the return
// type. The braces belong to the body macro, so two definitions can follow each other in one
// KS_DEF line.
#define KS_BODY_Yes(num)                                                                                     \
    {                                                                                                        \
        CountSpellEvent_(num);                                                                               \
        return kWalkNeutral;                                                                                 \
    }
#define KS_BODY_No(num)                                                                                      \
    { CountSpellEvent_(num); }
#define KS_RET(A) KS_HOOK_RET_##A

// One KS_DEF macro for each shape of parameters: n is the event number, A the answer word, O the
// hook and W its own form. Shapes that define only O leave W unused, yet the row must still name a
// CSpell member there, since LearnHooks_ takes its address.
#define KS_DEF_None(n, A, O, W) KS_RET(A) CSpell::O() KS_BODY_##A(n)
#define KS_DEF_Spell(n, A, O, W) KS_RET(A) CSpell::O(CSpell*) KS_BODY_##A(n)
#define KS_DEF_SpellList(n, A, O, W) KS_RET(A) CSpell::O(CSpell*, CStringList*) KS_BODY_##A(n)
#define KS_DEF_Square(n, A, O, W) KS_RET(A) CSpell::O(CSquare*) KS_BODY_##A(n)
#define KS_DEF_GroupSquare(n, A, O, W) KS_RET(A) CSpell::O(CGroup*, CSquare*) KS_BODY_##A(n)
#define KS_DEF_Groups(n, A, O, W) KS_RET(A) CSpell::O(CGroup*, CGroup*) KS_BODY_##A(n)
#define KS_DEF_Structure(n, A, O, W) KS_RET(A) CSpell::O(CRecruitFactory*) KS_BODY_##A(n)
#define KS_DEF_Minion(n, A, O, W) KS_RET(A) CSpell::O(YDCreature*) KS_BODY_##A(n)
#define KS_DEF_Round(n, A, O, W) KS_RET(A) CSpell::O(int) KS_BODY_##A(n)
#define KS_DEF_MinionNumber(n, A, O, W) KS_RET(A) CSpell::O(YDCreature*, int) KS_BODY_##A(n)
#define KS_DEF_Minions(n, A, O, W) KS_RET(A) CSpell::O(YDCreature*, YDCreature*) KS_BODY_##A(n)
// Shapes with two hooks define both under one event number. Here W takes a minion and O takes
// nothing; in the other two-hook shapes it is W that has one YDCreature pointer less than O.
#define KS_DEF_JoinGroup(n, A, O, W)                                                                         \
    KS_RET(A) CSpell::O() KS_BODY_##A(n) KS_RET(A) CSpell::W(YDCreature*) KS_BODY_##A(n)
#define KS_DEF_Dying(n, A, O, W)                                                                             \
    KS_RET(A) CSpell::O(YDCreature*) KS_BODY_##A(n) KS_RET(A) CSpell::W() KS_BODY_##A(n)
#define KS_DEF_Dies(n, A, O, W)                                                                              \
    KS_RET(A)                                                                                                \
    CSpell::O(YDCreature*, YDCreature*) KS_BODY_##A(n) KS_RET(A) CSpell::W(YDCreature*) KS_BODY_##A(n)
#define KS_DEF_Value(n, A, O, W)                                                                             \
    KS_RET(A) CSpell::O(YDCreature*, int*) KS_BODY_##A(n) KS_RET(A) CSpell::W(int*) KS_BODY_##A(n)
#define KS_DEF_Owner(n, A, O, W) KS_RET(A) CSpell::O(YDCreature*, int*) KS_BODY_##A(n)
#define KS_DEF_Visibility(n, A, O, W)                                                                        \
    KS_RET(A)                                                                                                \
    CSpell::O(CPlayer*, YDCreature*, int*) KS_BODY_##A(n) KS_RET(A) CSpell::W(CPlayer*, int*) KS_BODY_##A(n)
#define KS_DEF_Damage(n, A, O, W)                                                                            \
    KS_RET(A)                                                                                                \
    CSpell::O(YDCreature*, YDCreature*, int*, int) KS_BODY_##A(n) KS_RET(A)                                  \
        CSpell::W(YDCreature*, int*, int) KS_BODY_##A(n)
#define KS_DEF_Bot(n, A, O, W) KS_RET(A) CSpell::O(YDCreature*, bool*) KS_BODY_##A(n)
#define KS_DEF_MoveDescript(n, A, O, W) KS_RET(A) CSpell::O(YDCreature*, MoveDescript*) KS_BODY_##A(n)
#define KS_DEF_TargetAlgorithm(n, A, O, W)                                                                   \
    KS_RET(A) CSpell::O(YDCreature*, BCustomTargetAlgorithm**) KS_BODY_##A(n)
#define KS_DEF_PriorityAlgorithm(n, A, O, W)                                                                 \
    KS_RET(A) CSpell::O(YDCreature*, BPriorityAlgorithm**) KS_BODY_##A(n)
#define KS_DEF_Text(n, A, O, W) KS_RET(A) CSpell::O(std::string*) KS_BODY_##A(n)
#define KS_DEF_Mana(n, A, O, W) KS_RET(A) CSpell::O(CPlayer*, int*, int) KS_BODY_##A(n)
#define KS_DEF_Cost(n, A, O, W) KS_RET(A) CSpell::O(CSpellCost*) KS_BODY_##A(n)
#define KS_DEF_PlayerCost(n, A, O, W) KS_RET(A) CSpell::O(CPlayer*, CSpellCost*) KS_BODY_##A(n)
#define KS_DEF_SpellCost(n, A, O, W) KS_RET(A) CSpell::O(CSpell*, CSpellCost*) KS_BODY_##A(n)
#define KS_DEF_IntValue(n, A, O, W) KS_RET(A) CSpell::O(int*) KS_BODY_##A(n)
#define KS_DEF_IntValueNumber(n, A, O, W) KS_RET(A) CSpell::O(int*, int) KS_BODY_##A(n)

// The shape word of each row selects the KS_DEF macro, so a row whose shape has none does not
// compile. A row of shape Value becomes two bodies, one for a minion and an int pointer, one for
// the int pointer alone.
#define KS_DEFINE_HOOK(num, NAME, record, shape, answers, hook, own) KS_DEF_##shape(num, answers, hook, own)
KS_SPELL_EVENTS(KS_DEFINE_HOOK)

static_assert(kSpellEventLast == 86, "CSpell::HearsEvent has room for 86 events");

namespace {

// A spell class with no hook of its own: its hooks are the default bodies.
class SDefaultHooks_ final : public CSpell {
public:
    int GetId() const override { return 0; }
};

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
// Whether the spell's class overrides the hook (GCC tells the function a bound member pointer calls).
template <class P> bool Overrides_(CSpell* spell, CSpell* plain, P hook) {
    using F = void (*)();
    // Binding resolves the virtual call for each object, so the addresses differ when the spell's
    // class, or a class between it and CSpell, has a body of its own.
    return (F)(spell->*hook) != (F)(plain->*hook);
}
#pragma GCC diagnostic pop
constexpr bool kTellsHooks = true;
#elif defined(__clang__) && defined(__x86_64__)
// Clang has no such conversion. On x86-64 a pointer to a virtual member holds one more than the function's
// offset in the vtable, and the this-adjustment beside it (the C++ ABI both compilers follow there); a
// pointer to a member that is not virtual holds the function's address.
template <class P> const void* HookCode_(CSpell* spell, P hook) {
    struct SMemberPointer {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    } rep;
    static_assert(sizeof(P) == sizeof(SMemberPointer));
    std::memcpy(&rep, &hook, sizeof rep);
    // A function's address is even, so the low bit tells the two kinds apart. A hook in the third
    // vtable slot has the offset 16 and is held as 17: the bit is set, and the code is read at
    // table + 16.
    if ((rep.ptr & 1) == 0)
        return reinterpret_cast<const void*>(rep.ptr);
    const char* table = nullptr;
    std::memcpy(&table, reinterpret_cast<const char*>(spell) + rep.adj, sizeof table);
    const void* code = nullptr;
    std::memcpy(&code, table + (rep.ptr - 1), sizeof code);
    return code;
}
template <class P> bool Overrides_(CSpell* spell, CSpell* plain, P hook) {
    return HookCode_(spell, hook) != HookCode_(plain, hook);
}
constexpr bool kTellsHooks = true;
#else
// Without a way to tell, each hook counts as overridden: a spell may then be offered events it
// ignores, but misses none.
template <class P> bool Overrides_(CSpell*, CSpell*, P) {
    return true;
}
constexpr bool kTellsHooks = false;
#endif

} // namespace

// Compares each hook of this spell with that of a plain one and keeps one bit for each event. It
// needs the finished object: while a base constructor runs, virtual calls still go to the base
// class, and the hooks of the derived class would be missed.
void CSpell::LearnHooks_() const {
    static SDefaultHooks_ plain;
    CSpell* self = const_cast<CSpell*>(this);
    std::array<uint64_t, 2> bits{};
    // Two words of 64 bits hold the events: event 5 is bit 5 of word 0, and event 86 is bit 22 of
    // word 1 (86 >> 6 = 1, 86 & 63 = 22).
    auto mark = [&bits](int event) { bits[static_cast<size_t>(event) >> 6] |= uint64_t{1} << (event & 63); };
    if (!kTellsHooks) {
        for (int event = 1; event <= kHookEvents; ++event)
            mark(event);
    }
#define KS_LEARN_HOOK(num, NAME, record, shape, answers, hook, own)                                          \
    if (Overrides_(self, &plain, &CSpell::hook) || Overrides_(self, &plain, &CSpell::own))                   \
        mark(num);
    KS_SPELL_EVENTS(KS_LEARN_HOOK)
#undef KS_LEARN_HOOK
    m_hooks.bits = bits;
    m_hooks.known = true;
}

// The static test comes first, so the game is not looked up while no assay is on. A spell without
// a game is not counted.
bool CSpell::AssayCounts_() const {
    if (!CSpellAssay::AnyOn())
        return false;
    CGameContext* game = Game();
    return game && game->Assay().IsOn();
}
