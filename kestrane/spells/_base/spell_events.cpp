/*
 * Carries an event from the object that raises it to a hook of a spell. A raiser of CSpellTarget
 * builds a record on its stack, and Raise_ passes it to HandleEvent if anything may hear it.
 * Extend makes a richer record that also names a minion, which some hooks need. DispatchSpellEvent
 * picks the hook from the event table by the record's type and number, and returns the answer as
 * an int. Records that change a value hold a pointer to the raiser's variable, so the result comes
 * back there. AskSpellArt takes a shorter way of its own.
 */
#include "kestrane/spells/_base/spell_events.h"

#include <memory>
#include <new>
#include <type_traits>

#include "kestrane/spells/_base/entity_links.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_node.h"
#include "orbhold/selements/walk.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// The table's shapes: which record carries each shape, and how the record calls its hook.
#define KS_ACCEPTS_None(R) std::is_same_v<R, SNoEvent>
// These conditions are tested with if constexpr, so a call that reads r.m_spell is compiled only
// for a record that has it. A condition must therefore admit only types with the members its
// KS_CALL_ reads.
#define KS_ACCEPTS_Spell(R) std::is_same_v<R, SSpEvent>
#define KS_ACCEPTS_SpellList(R) std::is_same_v<R, SSpSLEvent>
#define KS_ACCEPTS_Square(R) std::is_same_v<R, SSqEvent>
#define KS_ACCEPTS_GroupSquare(R) std::is_same_v<R, SGrSqEvent>
#define KS_ACCEPTS_Groups(R) std::is_same_v<R, SGrGrEvent>
#define KS_ACCEPTS_Structure(R) std::is_same_v<R, SStEvent>
#define KS_ACCEPTS_Minion(R) std::is_same_v<R, SCrEvent>
#define KS_ACCEPTS_Round(R) std::is_same_v<R, SzEvent>
#define KS_ACCEPTS_MinionNumber(R) std::is_same_v<R, SCrnEvent>
#define KS_ACCEPTS_Minions(R) std::is_same_v<R, SCaEvent>
#define KS_ACCEPTS_JoinGroup(R) (std::is_same_v<R, SNoEvent> || std::is_same_v<R, SCrEvent>)
// ON_DYING is raised with an SNoEvent, which is not accepted here: the record has to gain its
// minion through Extend before either hook can be called.
#define KS_ACCEPTS_Dying(R) std::is_same_v<R, SCrEvent>
#define KS_ACCEPTS_Dies(R) (std::is_same_v<R, SCrEvent> || std::is_same_v<R, SCaEvent>)
// The table's record column names what is raised, not what is delivered. ALTER_MAX_HP is raised as
// an SiPEvent and reaches its hooks as the SCriPEvent that SiPEvent::Extend builds.
#define KS_ACCEPTS_Value(R) std::is_same_v<R, SCriPEvent>
#define KS_ACCEPTS_Owner(R) std::is_same_v<R, SCriPEvent>
#define KS_ACCEPTS_Visibility(R) std::is_same_v<R, SPliPCrEvent>
#define KS_ACCEPTS_Damage(R) std::is_same_v<R, SCaiPnEvent>
#define KS_ACCEPTS_Bot(R) std::is_same_v<R, SCrbEvent>
#define KS_ACCEPTS_MoveDescript(R) std::is_same_v<R, SCrMDEvent>
#define KS_ACCEPTS_TargetAlgorithm(R) std::is_same_v<R, SCrTAEvent>
#define KS_ACCEPTS_PriorityAlgorithm(R) std::is_same_v<R, SCrPAEvent>
#define KS_ACCEPTS_Text(R) std::is_same_v<R, SSEvent>
#define KS_ACCEPTS_Mana(R) std::is_same_v<R, SPliPnEvent>
#define KS_ACCEPTS_Cost(R) std::is_same_v<R, SSCEvent>
#define KS_ACCEPTS_PlayerCost(R) std::is_same_v<R, SPlSCEvent>
#define KS_ACCEPTS_SpellCost(R) std::is_same_v<R, SSpSCEvent>
#define KS_ACCEPTS_IntValue(R) std::is_same_v<R, SiPEvent>
#define KS_ACCEPTS_IntValueNumber(R) std::is_same_v<R, SiPnEvent>

// A hook that answers gives its answer; one that does not is answered 5.
#define KS_RESULT_Yes(call) call
// The comma runs the void call and then yields 5, so that DispatchSpellEvent has an int to return.
// The outer parentheses keep the pair together inside a ?: such as that of KS_CALL_Value.
#define KS_RESULT_No(call) ((call), 5)

// In DispatchSpellEvent: r the record (of type R), s the spell, own whether the spell sits on the minion.
#define KS_CALL_None(A, O, W) return KS_RESULT_##A(s->O());
#define KS_CALL_Spell(A, O, W) return KS_RESULT_##A(s->O(r.m_spell));
#define KS_CALL_SpellList(A, O, W) return KS_RESULT_##A(s->O(r.m_spell, r.m_reasons));
#define KS_CALL_Square(A, O, W) return KS_RESULT_##A(s->O(r.m_square));
// The group is asked about at each delivery, since a hook that ran earlier may have cost it its
// last living minion. From then on the hook is skipped and 5 returned, even for an event that
// answers.
#define KS_CALL_GroupSquare(A, O, W)                                                                         \
    if (!r.GroupIsAlive()) {                                                                                 \
        Log(kLogInfo) << "SGSE(" << s->GetId() << "): Group died!" << std::endl;                             \
        return 5;                                                                                            \
    }                                                                                                        \
    return KS_RESULT_##A(s->O(r.m_group, r.m_square));
#define KS_CALL_Groups(A, O, W) return KS_RESULT_##A(s->O(r.m_group, r.m_group2));
#define KS_CALL_Structure(A, O, W) return KS_RESULT_##A(s->O(r.m_structure));
#define KS_CALL_Minion(A, O, W) return KS_RESULT_##A(s->O(r.m_minion));
#define KS_CALL_Round(A, O, W) return KS_RESULT_##A(s->O(r.m_round));
#define KS_CALL_MinionNumber(A, O, W) return KS_RESULT_##A(s->O(r.m_minion, r.m_number));
#define KS_CALL_Minions(A, O, W) return KS_RESULT_##A(s->O(r.m_second, r.m_minion));
// The own hook needs m_minion, so its call is compiled for an SCrEvent alone. An SNoEvent, or a
// spell that is not on the minion, goes to the plain hook.
#define KS_CALL_JoinGroup(A, O, W)                                                                           \
    if constexpr (std::is_same_v<R, SCrEvent>) {                                                             \
        if (own)                                                                                             \
            return KS_RESULT_##A(s->W(r.m_minion));                                                          \
    }                                                                                                        \
    return KS_RESULT_##A(s->O());
#define KS_CALL_Dying(A, O, W) return own ? KS_RESULT_##A(s->W()) : KS_RESULT_##A(s->O(r.m_minion));
// m_minion changes its meaning between the branches: in an SCaEvent it is the dead minion and
// m_second the killer, while in an SCrEvent it is the killer, as no dead minion has been added.
// The SCrEvent branch calls the own hook without looking at own.
#define KS_CALL_Dies(A, O, W)                                                                                \
    if constexpr (std::is_same_v<R, SCaEvent>) {                                                             \
        return own ? KS_RESULT_##A(s->W(r.m_second)) : KS_RESULT_##A(s->O(r.m_second, r.m_minion));          \
    } else {                                                                                                 \
        return KS_RESULT_##A(s->W(r.m_minion));                                                              \
    }
#define KS_CALL_Value(A, O, W)                                                                               \
    return own ? KS_RESULT_##A(s->W(r.m_value)) : KS_RESULT_##A(s->O(r.m_minion, r.m_value));
#define KS_CALL_Owner(A, O, W) return KS_RESULT_##A(s->O(r.m_minion, r.m_value));
#define KS_CALL_Visibility(A, O, W)                                                                          \
    return own ? KS_RESULT_##A(s->W(r.m_player, r.m_value))                                                  \
               : KS_RESULT_##A(s->O(r.m_player, r.m_minion, r.m_value));
#define KS_CALL_Damage(A, O, W)                                                                              \
    return own ? KS_RESULT_##A(s->W(r.m_second, r.m_value, r.m_number))                                      \
               : KS_RESULT_##A(s->O(r.m_second, r.m_minion, r.m_value, r.m_number));
#define KS_CALL_Bot(A, O, W) return KS_RESULT_##A(s->O(r.m_minion, r.m_bot));
#define KS_CALL_MoveDescript(A, O, W) return KS_RESULT_##A(s->O(r.m_minion, r.m_descript));
#define KS_CALL_TargetAlgorithm(A, O, W) return KS_RESULT_##A(s->O(r.m_minion, r.m_algorithm));
#define KS_CALL_PriorityAlgorithm(A, O, W) return KS_RESULT_##A(s->O(r.m_minion, r.m_algorithm));
#define KS_CALL_Text(A, O, W) return KS_RESULT_##A(s->O(r.m_text));
#define KS_CALL_Mana(A, O, W) return KS_RESULT_##A(s->O(r.m_player, r.m_value, r.m_number));
#define KS_CALL_Cost(A, O, W) return KS_RESULT_##A(s->O(r.m_cost));
#define KS_CALL_PlayerCost(A, O, W) return KS_RESULT_##A(s->O(r.m_player, r.m_cost));
#define KS_CALL_SpellCost(A, O, W) return KS_RESULT_##A(s->O(r.m_spell, r.m_cost));
#define KS_CALL_IntValue(A, O, W) return KS_RESULT_##A(s->O(r.m_value));
#define KS_CALL_IntValueNumber(A, O, W) return KS_RESULT_##A(s->O(r.m_value, r.m_number));

int UnknownEvent_(int event) {
    // Reached when no hook for the number accepts the record's type, as with ON_STRIKE_ENEMY in an
    // SNoEvent. If KS_FAIL returns, the event is logged and answered without a hook having run.
    KS_FAIL("a record was given an event number it does not carry");
    Log(kLogInfo) << "Event " << event << " has no hook in this record." << std::endl;
    return 5;
}

#define KS_ANSWERS_Yes true
#define KS_ANSWERS_No false
#define KS_EVENT_INFO(num, NAME, record, shape, answers, hook, own)                                          \
    {num, #NAME, #record, KS_ANSWERS_##answers, #hook, KS_HOOK_HASOWN_##shape ? #own : ""},
const SSpellEventInfo kEventInfos[] = {KS_SPELL_EVENTS(KS_EVENT_INFO)};
// This counts the rows but does not check their order. FindSpellEventInfo also needs the numbers
// to run from 1 without a gap; two swapped rows would pass here and be looked up wrongly.
static_assert(std::size(kEventInfos) == kSpellEventLast, "one row per event");

} // namespace

const SSpellEventInfo* FindSpellEventInfo(int event) {
    // Event 1 is at index 0 and event 86 at index 85; 0, a negative number or 87 gives nullptr.
    // The result points into a constant table, so the caller must not free it.
    if (event < 1 || event > kSpellEventLast)
        return nullptr;
    return &kEventInfos[event - 1];
}

// An accepted record returns from inside its case; any other breaks out and is settled below the
// switch. ALTER_MAX_HP in an SCriPEvent calls AlterOwnMaxHp(m_value) if the publisher is a
// creature, and AlterMaxHp(m_minion, m_value) if it is not or is null.
template <class R>
int DispatchSpellEvent(R& r, [[maybe_unused]] CSpell* s, [[maybe_unused]] CSpellTarget* publisher) {
    [[maybe_unused]] const bool own = publisher != nullptr && publisher->IsCreature();
    switch (r.m_event) {
#define KS_DISPATCH_CASE(num, NAME, record, shape, answers, hook, ownHook)                                   \
    case num:                                                                                                \
        if constexpr (KS_ACCEPTS_##shape(R)) {                                                               \
            KS_CALL_##shape(answers, hook, ownHook)                                                          \
        }                                                                                                    \
        break;
        KS_SPELL_EVENTS(KS_DISPATCH_CASE)
#undef KS_DISPATCH_CASE
    default:
        break;
    }
    if constexpr (std::is_same_v<R, SCrEvent>) {
        // The events a minion record has no hook of its own for are the argument-less ones.
        SNoEvent plain(r.m_event);
        // ON_COMMENCE_PHASE in an SCrEvent comes through here and calls OnCommencePhase(). The
        // second pass cannot return to this branch, because R is then SNoEvent, so it ends in a
        // hook or in UnknownEvent_.
        return DispatchSpellEvent(plain, s, publisher);
    } else {
        return UnknownEvent_(r.m_event);
    }
}

#define KS_INSTANTIATE(R) template int DispatchSpellEvent<R>(R&, CSpell*, CSpellTarget*);
// The template's body is in this source file, so a record type left out of this list would fail to
// link when dispatched from another one. SPliPEvent is accepted by no shape: dispatched as it is,
// it ends in UnknownEvent_, and only the extended SPliPCrEvent reaches the visibility hooks.
KS_INSTANTIATE(SNoEvent)
KS_INSTANTIATE(SzEvent)
KS_INSTANTIATE(SSpEvent)
KS_INSTANTIATE(SSpSLEvent)
KS_INSTANTIATE(SSqEvent)
KS_INSTANTIATE(SGrSqEvent)
KS_INSTANTIATE(SGrGrEvent)
KS_INSTANTIATE(SStEvent)
KS_INSTANTIATE(SCrEvent)
KS_INSTANTIATE(SCrnEvent)
KS_INSTANTIATE(SCaEvent)
KS_INSTANTIATE(SiPEvent)
KS_INSTANTIATE(SiPnEvent)
KS_INSTANTIATE(SPliPnEvent)
KS_INSTANTIATE(SPliPEvent)
KS_INSTANTIATE(SSEvent)
KS_INSTANTIATE(SSCEvent)
KS_INSTANTIATE(SPlSCEvent)
KS_INSTANTIATE(SSpSCEvent)
KS_INSTANTIATE(SCrbEvent)
KS_INSTANTIATE(SCriPEvent)
KS_INSTANTIATE(SPliPCrEvent)
KS_INSTANTIATE(SCaiPnEvent)
KS_INSTANTIATE(SCrMDEvent)
KS_INSTANTIATE(SCrTAEvent)
KS_INSTANTIATE(SCrPAEvent)
#undef KS_INSTANTIATE

int SAlters::Deliver(CSpell* spell, CSpellTarget* publisher) {
    // The result is 5 whatever Alter did, so such a record can change something but cannot pass on
    // an answer.
    Alter(spell, publisher);
    return 5;
}

void SAlters::Alter(CSpell*, CSpellTarget*) {}

namespace {
// Builds the record inside the caller's room, without the heap. The result must not be deleted or
// used after the room is gone, and a second build in the same room overwrites the first.
template <class R, class... Args> SEvent* BuildIn(SEvent::SRoom& room, Args... args) {
    static_assert(sizeof(R) <= sizeof(room.bytes) && alignof(R) <= alignof(SEvent::SRoom));
    return ::new (static_cast<void*>(room.bytes)) R(args...);
}
} // namespace

bool SGrSqEvent::GroupIsAlive() const {
    // Missing links count as a group that is not alive, and the && keeps the null pointer from
    // being followed.
    return KS_CHECK(m_links != nullptr) && m_links->GroupHasLivingMinion(m_group);
}

bool SGrSqEvent::LogsUnheard() const {
    // The same condition makes KS_CALL_GroupSquare write its log line in place of calling the
    // hook.
    return !GroupIsAlive();
}

SEvent* SEvent::Extend(YDCreature*, SRoom&) const {
    // nullptr means that this kind of record has no form with a minion added, so a caller has to
    // test the result.
    return nullptr;
}

SEvent* SNoEvent::Extend(YDCreature* minion, SRoom& room) const {
    // Keeps the event number and changes only the type. This is how ON_DYING, raised without
    // arguments, comes to fit OnDying and OnOwnDying.
    return BuildIn<SCrEvent>(room, m_event, minion);
}

SEvent* SCrEvent::Extend(YDCreature* minion, SRoom& room) const {
    // The new minion goes in front and the one already held moves to second place. For ON_DIES
    // that makes the new one the dead minion and the old one the killer, as KS_CALL_Dies reads
    // them.
    return BuildIn<SCaEvent>(room, m_event, minion, m_minion);
}

SEvent* SiPEvent::Extend(YDCreature* minion, SRoom& room) const {
    // The pointer is copied, not the int, so a hook given the extended record still changes the
    // raiser's variable.
    return BuildIn<SCriPEvent>(room, m_event, minion, m_value);
}

SEvent* SPliPEvent::Extend(YDCreature* minion, SRoom& room) const {
    return BuildIn<SPliPCrEvent>(room, m_event, m_player, m_value, minion);
}

void SDIBEvent::Alter(CSpell* spell, CSpellTarget*) {
    // A spell without art leaves m_art alone, so the last one delivered that has art wins: art A,
    // none, art B ends with B.
    if (CDIB* art = spell->GetArt(m_flags, m_size))
        m_art = art;
}

// --- the raisers of CSpellTarget ---

template <class R> int CSpellTarget::Raise_(R& record) {
    // Nothing on the way hears it: no record to extend, no lists to walk (an assay makes everyone hear).
    if (!MayHearEvent(&record))
        return kWalkNeutral;
    // Lives until HandleEvent has returned, so it spans the whole delivery. A target without a
    // game passes nullptr.
    SAssayTimeSentry timing(m_game ? &m_game->Assay() : nullptr, record.m_event);
    return HandleEvent(&record);
}

int CSpellTarget::RaiseEvent(int event) {
    // The record ends with this call, so whatever handles it must not keep its address. The same
    // goes for the other raisers.
    SNoEvent r(event);
    return Raise_(r);
}
int CSpellTarget::RaiseEventWithRound(int event, int round) {
    SzEvent r(event, round);
    return Raise_(r);
}
int CSpellTarget::RaiseEventWithSpell(int event, CSpell* spell) {
    SSpEvent r(event, spell);
    return Raise_(r);
}
int CSpellTarget::RaiseEventWithSpellAndList(int event, CSpell* spell, CStringList* reasons) {
    SSpSLEvent r(event, spell, reasons);
    return Raise_(r);
}
int CSpellTarget::RaiseEventWithSquare(int event, CSquare* square) {
    SSqEvent r(event, square);
    return Raise_(r);
}
int CSpellTarget::RaiseEventWithGroupSquare(int event, CGroup* group, CSquare* square) {
    // The links travel with the record because GroupIsAlive needs them during the delivery, not
    // just at the start.
    SGrSqEvent r(event, group, square, EntityLinks());
    return Raise_(r);
}
int CSpellTarget::RaiseEventWithGroups(int event, CGroup* first, CGroup* second) {
    SGrGrEvent r(event, first, second);
    return Raise_(r);
}
int CSpellTarget::RaiseEventWithStructure(int event, CRecruitFactory* structure) {
    SStEvent r(event, structure);
    return Raise_(r);
}
int CSpellTarget::RaiseEventWithMinion(int event, YDCreature* minion) {
    SCrEvent r(event, minion);
    return Raise_(r);
}
int CSpellTarget::RaiseEventWithMinionNumber(int event, YDCreature* minion, int number) {
    SCrnEvent r(event, minion, number);
    return Raise_(r);
}
int CSpellTarget::RaiseEventWithMinions(int event, YDCreature* first, YDCreature* second) {
    // The pair is turned round for the record; KS_CALL_Minions passes m_second before m_minion, so
    // that the hook sees first and second in the caller's order.
    SCaEvent r(event, second, first);
    return Raise_(r);
}
void CSpellTarget::RaiseEventWithValue(int event, int* value) {
    // The answer is dropped and the outcome is *value after the call. The caller must set it
    // beforehand, since it stays as it was if nothing hears the event.
    SiPEvent r(event, value);
    Raise_(r);
}
void CSpellTarget::RaiseEventWithValueNumber(int event, int* value, int number) {
    SiPnEvent r(event, value, number);
    Raise_(r);
}
void CSpellTarget::RaiseEventWithText(int event, std::string* text) {
    SSEvent r(event, text);
    Raise_(r);
}
void CSpellTarget::RaiseEventWithCost(int event, CSpellCost* cost) {
    SSCEvent r(event, cost);
    Raise_(r);
}
void CSpellTarget::RaiseEventWithSpellCost(int event, CSpell* spell, CSpellCost* cost) {
    SSpSCEvent r(event, spell, cost);
    Raise_(r);
}
void CSpellTarget::RaiseEventWithBot(int event, YDCreature* minion, bool* bot) {
    SCrbEvent r(event, minion, bot);
    Raise_(r);
}
void CSpellTarget::RaiseEventWithMinionValue(int event, YDCreature* minion, int* value) {
    // The minion is in the record from the start, so the hooks of Value and Owner accept it
    // without Extend.
    SCriPEvent r(event, minion, value);
    Raise_(r);
}
void CSpellTarget::RaiseEventWithDamage(int event, YDCreature* victim, YDCreature* attacker, int* value,
                                        int number) {
    // Here the caller names the victim first, while the AlterDamageTaken hook takes the attacker
    // first; KS_CALL_Damage does the swap.
    SCaiPnEvent r(event, victim, attacker, value, number);
    Raise_(r);
}
void CSpellTarget::RaiseEventWithPlayerValueNumber(int event, CPlayer* player, int* value, int number) {
    SPliPnEvent r(event, player, value, number);
    Raise_(r);
}
void CSpellTarget::RaiseEventWithPlayerCost(int event, CPlayer* player, CSpellCost* cost) {
    SPlSCEvent r(event, player, cost);
    Raise_(r);
}
void CSpellTarget::RaiseEventWithPlayerValue(int event, CPlayer* player, int* value) {
    SPliPEvent r(event, player, value);
    Raise_(r);
}
void CSpellTarget::RaiseEventWithMoveDescript(int event, YDCreature* minion, MoveDescript* descript) {
    SCrMDEvent r(event, minion, descript);
    Raise_(r);
}
void CSpellTarget::RaiseEventWithTargetAlgorithm(int event, YDCreature* minion,
                                                 BCustomTargetAlgorithm** algorithm) {
    SCrTAEvent r(event, minion, algorithm);
    Raise_(r);
}
void CSpellTarget::RaiseEventWithPriorityAlgorithm(int event, YDCreature* minion,
                                                   BPriorityAlgorithm** algorithm) {
    SCrPAEvent r(event, minion, algorithm);
    Raise_(r);
}

CDIB* CSpellTarget::AskSpellArt(int flags, int size) {
    SDIBEvent r(flags, size);
    // Goes straight to the enchantments, without MayHearEvent, the timing or HandleEvent. With no
    // enchantments, or none that gives art, the result is the m_art the new record began with.
    if (m_enchantments)
        m_enchantments->Deliver(&r, this);
    return r.m_art;
}
