// The records that carry the game's events to the spells. The code that notices something builds a record
// with the event number and its arguments and hands it to a spell target (or a player's spell list); the
// list offers it to each spell, and the record calls the hook its number stands for. Records of the "ON_"
// events answer with the hooks' answers; records of the "ALTER_" events let the hooks change a value and
// always answer 5.
//
// A record with a minion chooses between an event's two hooks by the publisher (the target whose list
// delivers it): a minion's own spells get the own hook, the spells of the square and the world the other.
// A minion extends the records it receives (Extend) so that the spells around it learn which minion the
// event is about.
#pragma once

#include <cstddef>
#include <string>

#include "kestrane/spells/_base/spell_event_table.h"
#include "kestrane/spells/_interface/game_fwd.h"

class IEntityLinks;

// The event numbers.
enum EnumSpellEvent : int {
#define KS_EVENT_ENUM(num, NAME, record, shape, answers, hook, own) NAME = num,
    KS_SPELL_EVENTS(KS_EVENT_ENUM)
#undef KS_EVENT_ENUM
};
inline constexpr int kSpellEventLast = 86;

// What the table says about one event (names, record, hooks, whether it answers).
struct SSpellEventInfo {
    int number = 0;
    const char* name = "";
    const char* record = "";
    bool answers = false;
    const char* hook = "";
    const char* ownHook = ""; // empty when the event has a single hook
};
// Null for a number outside 1..86.
const SSpellEventInfo* FindSpellEventInfo(int event);

class SAlters {
public:
    virtual ~SAlters() = default;
    // Offers the record to one spell: calls Alter and answers 5 unless the record answers itself.
    virtual int Deliver(CSpell* spell, CSpellTarget* publisher);
    virtual void Alter(CSpell* spell, CSpellTarget* publisher);
};

class SEvent : public SAlters {
public:
    explicit SEvent(int event) : m_event(event) {}
    int GetEvent() const { return m_event; }
    // A minion replaces an extensible record by its extension for the whole delivery.
    virtual bool IsExtensible() const { return false; }
    // Room for any extension, kept by the minion that extends (on its stack: no allocation per event).
    struct SRoom {
        alignas(std::max_align_t) unsigned char bytes[64];
    };
    // A new record built in the room (the caller destroys it) that also carries the minion; null when
    // there is none.
    virtual SEvent* Extend(YDCreature* minion, SRoom& room) const;
    // Whether offering the record to a spell without a hook for it still writes to the log (a record that
    // may is offered to every spell).
    virtual bool LogsUnheard() const { return false; }

    int m_event;
    bool m_mayLogUnheard = false;
};

// Delivers a record of type R to one spell (the generated dispatch).
template <class R> int DispatchSpellEvent(R& record, CSpell* spell, CSpellTarget* publisher);

// The dispatch of a concrete record: "ON_" records answer in Deliver, "ALTER_" records change their value
// in Alter.
template <class Self, class Base, bool kAlters> class TSpellEventRecord : public Base {
public:
    using Base::Base;
    int Deliver(CSpell* spell, CSpellTarget* publisher) override {
        if constexpr (kAlters) {
            Alter(spell, publisher);
            return 5;
        } else {
            return DispatchSpellEvent(static_cast<Self&>(*this), spell, publisher);
        }
    }
    void Alter(CSpell* spell, CSpellTarget* publisher) override {
        if constexpr (kAlters)
            DispatchSpellEvent(static_cast<Self&>(*this), spell, publisher);
    }
};

// Event record names: Cr minion, Ca two minions, Gr group, Sq square, Sp spell, St structure, Pl player,
// i value pointer, n number, z round, S text, SC cost, SL string list, b bot, MD move description, TA
// target algorithm, PA priority algorithm.

class SNoEvent : public TSpellEventRecord<SNoEvent, SEvent, false> {
public:
    explicit SNoEvent(int event) : TSpellEventRecord(event) {}
    bool IsExtensible() const override { return m_event != ON_PLAN_RECRUIT_JOIN_GROUP; }
    SEvent* Extend(YDCreature* minion, SRoom& room) const override;
};

class SzEvent : public TSpellEventRecord<SzEvent, SEvent, false> {
public:
    SzEvent(int event, int round) : TSpellEventRecord(event), m_round(round) {}
    int m_round;
};

class SSpEvent : public TSpellEventRecord<SSpEvent, SEvent, false> {
public:
    SSpEvent(int event, CSpell* spell) : TSpellEventRecord(event), m_spell(spell) {}
    CSpell* m_spell;
};

class SSpSLEvent : public TSpellEventRecord<SSpSLEvent, SSpEvent, false> {
public:
    SSpSLEvent(int event, CSpell* spell, CStringList* reasons)
        : TSpellEventRecord(event, spell), m_reasons(reasons) {}
    CStringList* m_reasons;
};

class SSqEvent : public TSpellEventRecord<SSqEvent, SEvent, false> {
public:
    SSqEvent(int event, CSquare* square) : TSpellEventRecord(event), m_square(square) {}
    CSquare* m_square;
};

// A group event of a group that has no living minion left reaches no hook (the group is asked through the
// links of the raiser's game).
class SGrSqEvent : public TSpellEventRecord<SGrSqEvent, SSqEvent, false> {
public:
    SGrSqEvent(int event, CGroup* group, CSquare* square, const IEntityLinks* links)
        : TSpellEventRecord(event, square), m_group(group), m_links(links) {
        m_mayLogUnheard = true;
    }
    bool LogsUnheard() const override;
    bool GroupIsAlive() const;
    CGroup* m_group;
    const IEntityLinks* m_links;
};

class SGrGrEvent : public TSpellEventRecord<SGrGrEvent, SEvent, false> {
public:
    SGrGrEvent(int event, CGroup* first, CGroup* second)
        : TSpellEventRecord(event), m_group(first), m_group2(second) {}
    CGroup* m_group;
    CGroup* m_group2;
};

class SStEvent : public TSpellEventRecord<SStEvent, SEvent, false> {
public:
    SStEvent(int event, CRecruitFactory* structure) : TSpellEventRecord(event), m_structure(structure) {}
    CRecruitFactory* m_structure;
};

class SCrEvent : public TSpellEventRecord<SCrEvent, SEvent, false> {
public:
    SCrEvent(int event, YDCreature* minion) : TSpellEventRecord(event), m_minion(minion) {}
    bool IsExtensible() const override { return m_event == ON_DIES || m_event == ON_REMOVE_MINION_FROM_GAME; }
    // The minion that extends becomes the minion, this record's minion the second.
    SEvent* Extend(YDCreature* minion, SRoom& room) const override;
    YDCreature* m_minion;
};

class SCrnEvent : public TSpellEventRecord<SCrnEvent, SCrEvent, false> {
public:
    SCrnEvent(int event, YDCreature* minion, int number)
        : TSpellEventRecord(event, minion), m_number(number) {}
    int m_number;
};

class SCaEvent : public TSpellEventRecord<SCaEvent, SCrEvent, false> {
public:
    SCaEvent(int event, YDCreature* minion, YDCreature* second)
        : TSpellEventRecord(event, minion), m_second(second) {}
    YDCreature* m_second;
};

class SiPEvent : public TSpellEventRecord<SiPEvent, SEvent, true> {
public:
    SiPEvent(int event, int* value) : TSpellEventRecord(event), m_value(value) {}
    bool IsExtensible() const override { return true; }
    SEvent* Extend(YDCreature* minion, SRoom& room) const override;
    int* m_value;
};

class SiPnEvent : public TSpellEventRecord<SiPnEvent, SiPEvent, true> {
public:
    SiPnEvent(int event, int* value, int number) : TSpellEventRecord(event, value), m_number(number) {}
    int m_number;
};

class SPliPnEvent : public TSpellEventRecord<SPliPnEvent, SiPnEvent, true> {
public:
    SPliPnEvent(int event, CPlayer* player, int* value, int number)
        : TSpellEventRecord(event, value, number), m_player(player) {}
    CPlayer* m_player;
};

class SPliPEvent : public TSpellEventRecord<SPliPEvent, SiPEvent, true> {
public:
    SPliPEvent(int event, CPlayer* player, int* value) : TSpellEventRecord(event, value), m_player(player) {}
    SEvent* Extend(YDCreature* minion, SRoom& room) const override;
    CPlayer* m_player;
};

class SSEvent : public TSpellEventRecord<SSEvent, SEvent, true> {
public:
    SSEvent(int event, std::string* text) : TSpellEventRecord(event), m_text(text) {}
    std::string* m_text;
};

class SSCEvent : public TSpellEventRecord<SSCEvent, SEvent, true> {
public:
    SSCEvent(int event, CSpellCost* cost) : TSpellEventRecord(event), m_cost(cost) {}
    CSpellCost* m_cost;
};

class SPlSCEvent : public TSpellEventRecord<SPlSCEvent, SSCEvent, true> {
public:
    SPlSCEvent(int event, CPlayer* player, CSpellCost* cost)
        : TSpellEventRecord(event, cost), m_player(player) {}
    CPlayer* m_player;
};

class SSpSCEvent : public TSpellEventRecord<SSpSCEvent, SSpEvent, true> {
public:
    SSpSCEvent(int event, CSpell* spell, CSpellCost* cost) : TSpellEventRecord(event, spell), m_cost(cost) {}
    CSpellCost* m_cost;
};

class SCrbEvent : public TSpellEventRecord<SCrbEvent, SCrEvent, true> {
public:
    SCrbEvent(int event, YDCreature* minion, bool* bot) : TSpellEventRecord(event, minion), m_bot(bot) {}
    bool* m_bot;
};

class SCriPEvent : public TSpellEventRecord<SCriPEvent, SCrEvent, true> {
public:
    SCriPEvent(int event, YDCreature* minion, int* value)
        : TSpellEventRecord(event, minion), m_value(value) {}
    int* m_value;
};

class SPliPCrEvent : public TSpellEventRecord<SPliPCrEvent, SCriPEvent, true> {
public:
    SPliPCrEvent(int event, CPlayer* player, int* value, YDCreature* minion)
        : TSpellEventRecord(event, minion, value), m_player(player) {}
    CPlayer* m_player;
};

class SCaiPnEvent : public TSpellEventRecord<SCaiPnEvent, SCaEvent, true> {
public:
    // The minion that takes the damage first, the attacker second.
    SCaiPnEvent(int event, YDCreature* victim, YDCreature* attacker, int* value, int number)
        : TSpellEventRecord(event, victim, attacker), m_value(value), m_number(number) {}
    int* m_value;
    int m_number;
};

class SCrMDEvent : public TSpellEventRecord<SCrMDEvent, SCrEvent, true> {
public:
    SCrMDEvent(int event, YDCreature* minion, MoveDescript* descript)
        : TSpellEventRecord(event, minion), m_descript(descript) {}
    MoveDescript* m_descript;
};

class SCrTAEvent : public TSpellEventRecord<SCrTAEvent, SCrEvent, true> {
public:
    SCrTAEvent(int event, YDCreature* minion, BCustomTargetAlgorithm** algorithm)
        : TSpellEventRecord(event, minion), m_algorithm(algorithm) {}
    BCustomTargetAlgorithm** m_algorithm;
};

class SCrPAEvent : public TSpellEventRecord<SCrPAEvent, SCrEvent, true> {
public:
    SCrPAEvent(int event, YDCreature* minion, BPriorityAlgorithm** algorithm)
        : TSpellEventRecord(event, minion), m_algorithm(algorithm) {}
    BPriorityAlgorithm** m_algorithm;
};

// A request for a picture (no event number): each spell may answer one; the last answer wins.
class SDIBEvent : public SEvent {
public:
    SDIBEvent(int flags, int size) : SEvent(-1), m_flags(flags), m_size(size) {}
    void Alter(CSpell* spell, CSpellTarget* publisher) override;
    int m_flags;
    int m_size;
    CDIB* m_art = nullptr;
};
