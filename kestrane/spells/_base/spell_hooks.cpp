// The default bodies of the event hooks: each counts its call for the assay and, when it answers, answers
// 5 (continue, allow).
#include "kestrane/spells/_base/spell.h"

#define KS_BODY_Yes(num)                                                                                     \
    {                                                                                                        \
        CountSpellEvent_(num);                                                                               \
        return 5;                                                                                            \
    }
#define KS_BODY_No(num)                                                                                      \
    { CountSpellEvent_(num); }
#define KS_RET(A) KS_HOOK_RET_##A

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

#define KS_DEFINE_HOOK(num, NAME, record, shape, answers, hook, own) KS_DEF_##shape(num, answers, hook, own)
KS_SPELL_EVENTS(KS_DEFINE_HOOK)
