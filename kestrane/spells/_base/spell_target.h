// CSpellTarget: everything a spell can be cast on or attached to (minions, groups, squares, the world
// target, the whirlpool, and spells themselves). It keeps two lists of spells, the potents (cast this
// turn, not yet carried out) and the enchantments (in effect, hearing every event raised on the target),
// decides whether a spell may be cast on it, and is the entry point of every game event.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "kestrane/spells/_interface/game_fwd.h"
#include "platform/core/archive.h"

class IEntityLinks;
class IKSKernel;
class IKSUI;

// The verdict of a legality check, by strength: of two refusals the higher one is kept. The numbers are
// those of the drag cursors' table.
enum class ECastVerdict : int32_t {
    WrongKind = 0,   // the target does not take this kind of spell
    Allowed = 1,     //
    Requirement = 2, // the spell's own requirement refused
    SameCard = 4,    // the same card is there already, or an enchantment answered 3
    Refused = 5,     // an enchantment refused otherwise
    Concealed = 6,   // the minion is concealed from the spell
    CannotPay = 8,   // the controller cannot pay for the spell (the drag's judge only)
};

// The answer of a legality check: the verdict and the first reason a spell gave for refusing.
struct SCastVerdict {
    ECastVerdict code = ECastVerdict::Requirement;
    std::string text;

    bool Allowed() const { return code == ECastVerdict::Allowed; }
    void Reset() {
        code = ECastVerdict::Requirement;
        text.clear();
    }
    // Takes the other verdict when it is stronger.
    void KeepHigher(const SCastVerdict& other) {
        if (other.code > code)
            *this = other;
    }
};

// The cast flags read by the targets.
inline constexpr unsigned kCastForced = 1;        // skips the enchantments' consent
inline constexpr unsigned kCastOnStructure = 2;   // a square spell may land on a structure or a keep
inline constexpr unsigned kCastOnGroupSquare = 4; // a square spell may land on a square that holds a group
inline constexpr unsigned kCastUnconcealed = 8;   // concealment does not hide minions from this cast
inline constexpr unsigned kCastGroupTest = 0x10;  // a group answers for itself, without asking its minions
inline constexpr unsigned kCastSpreadCopy = 0x20; // a copy of an infectious spell spreading over a group
inline constexpr unsigned kCastFirstCopy = 0x40;  // a copy cast before any other copy of it succeeded

inline bool IsForcedCast(unsigned castFlags) {
    return (castFlags & kCastForced) != 0;
}

class CSpellTarget : public plat::Serializable {
public:
    static constexpr const char* kClassName = "CSpellTarget";
    static constexpr int kClassSchema = 1;

    CSpellTarget() = default;
    // Clears the potents, then the enchantments (each controller forgets its spells first).
    ~CSpellTarget() override;
    CSpellTarget(const CSpellTarget&) = delete;
    CSpellTarget& operator=(const CSpellTarget&) = delete;

    const char* ClassName() const override { return kClassName; }
    void Serialize(plat::Archive& ar) override;

    // The game the target belongs to (null for a target that belongs to none yet).
    CGameContext* Game() const { return m_game; }
    void SetGame(CGameContext* game) { m_game = game; }
    IKSKernel* Kernel() const;
    IKSUI* UI() const;
    // How the spell framework reaches the board's entities (null without a game).
    const IEntityLinks* EntityLinks() const;

    // --- the virtual operations of every target ---
    // Appends the spell to the potents and tells the side pane; true.
    virtual bool AddSpell(CSpell* spell);
    // Takes the spell out of the potents and tells the side pane; false when it was not there.
    virtual bool RemoveSpell(CSpell* spell);
    // Empties the potents; true.
    virtual bool ClearSpells();
    // The legality check, then the potents are emptied, event 12 tells the enchantments already there,
    // and the spell is appended to the enchantments.
    virtual bool Enchant(CSpell* spell, unsigned castFlags);
    virtual void UpdateForSpell(CSpell* spell, int flag);
    // The spell's controller deactivates it, then its node goes; false for a null or absent spell.
    virtual bool Disenchant(CSpell* spell);
    // Drops every spell whose requirement no longer holds; the number dropped.
    virtual int DispelAll(CSpell* spell);
    virtual bool IsTargetable(CSpell* spell, unsigned castFlags);
    // The legality check: the same card already here, the enchantments' consent, the spell's own
    // requirement. Without a verdict the refusal is logged instead.
    virtual bool IC(CSpell* spell, unsigned castFlags, SCastVerdict* out);
    virtual bool IsWhirlpool() const { return false; }
    virtual void TryCast(CSpell* spell, SCastVerdict* out);
    virtual std::ostream& Print(std::ostream& os) const { return os; }
    // The enchantments first, then the parent target; a spell answering 2 stops this list only.
    virtual int HandleEvent(SEvent* event);
    // Whether HandleEvent could offer the event to any spell; false only where it would answer 5 without
    // running a hook, so that a raiser may skip it.
    bool MayHearEvent(const SEvent* event) const;
    // Whether a spell that HandleEvent reaches has a hook for the event number. A target whose HandleEvent
    // is its own answers true.
    virtual bool HookOnChain(int number) const;
    virtual CSpellTarget* GetParentTarget() const { return nullptr; }
    virtual bool IsCreature() const { return false; }

    // --- the lists ---
    // The first enchantment not marked removed (and, when asked, whose spell is not dispelled).
    CSpellNode* GetFirstSpellNode(bool skipDispelled) const;
    CSpellNode* GetFirstPotentNode() const { return m_potents; }
    // The first enchantment (or potent) whose persistent id is id.
    CSpell* FindSpell(int id) const;
    CSpell* FindPotent(int id) const;
    bool HasEnchantment(const CSpell* spell) const;
    void MarkSpellRemoved(CSpell* spell);
    // Unlinks and deletes the spell's enchantment node, then unbinds the spell.
    void DetachSpell(CSpell* spell);
    // Marks every enchantment removed and lets its controller deactivate it (a minion leaves play).
    void DeactivateAllSpells();
    void ClearPotents();
    // Appends without any check or event.
    void AppendEnchantment(CSpell* spell);
    int DeliverToSpells(SEvent* event);
    bool IsPauliExcluded(const CSpell* spell) const;
    // The terrain of the first enchantment that gives one; 0 (Plains) when none does.
    int GetTerrainOverride() const;

    // --- event raisers: each builds its record, times it for the assay and hands it to HandleEvent ---
    int RaiseEvent(int event);
    int RaiseEventWithRound(int event, int round);
    int RaiseEventWithSpell(int event, CSpell* spell);
    int RaiseEventWithSpellAndList(int event, CSpell* spell, CStringList* reasons);
    int RaiseEventWithSquare(int event, CSquare* square);
    int RaiseEventWithGroupSquare(int event, CGroup* group, CSquare* square);
    int RaiseEventWithGroups(int event, CGroup* first, CGroup* second);
    int RaiseEventWithStructure(int event, CRecruitFactory* structure);
    int RaiseEventWithMinion(int event, YDCreature* minion);
    int RaiseEventWithMinionNumber(int event, YDCreature* minion, int number);
    // The hooks receive (first, second).
    int RaiseEventWithMinions(int event, YDCreature* first, YDCreature* second);
    void RaiseEventWithValue(int event, int* value);
    void RaiseEventWithValueNumber(int event, int* value, int number);
    void RaiseEventWithText(int event, std::string* text);
    void RaiseEventWithCost(int event, CSpellCost* cost);
    void RaiseEventWithSpellCost(int event, CSpell* spell, CSpellCost* cost);
    void RaiseEventWithBot(int event, YDCreature* minion, bool* bot);
    void RaiseEventWithMinionValue(int event, YDCreature* minion, int* value);
    // The minion that takes the damage first, the attacker second.
    void RaiseEventWithDamage(int event, YDCreature* victim, YDCreature* attacker, int* value, int number);
    void RaiseEventWithPlayerValueNumber(int event, CPlayer* player, int* value, int number);
    void RaiseEventWithPlayerCost(int event, CPlayer* player, CSpellCost* cost);
    void RaiseEventWithPlayerValue(int event, CPlayer* player, int* value);
    void RaiseEventWithMoveDescript(int event, YDCreature* minion, MoveDescript* descript);
    void RaiseEventWithTargetAlgorithm(int event, YDCreature* minion, BCustomTargetAlgorithm** algorithm);
    void RaiseEventWithPriorityAlgorithm(int event, YDCreature* minion, BPriorityAlgorithm** algorithm);
    // Asks only this target's enchantments for a picture; the last one that answers wins.
    CDIB* AskSpellArt(int flags, int size);

protected:
    // The head of the enchantments, removed nodes included.
    const CSpellNode* EnchantmentHead_() const { return m_enchantments; }
    // Clears one list: every controller forgets its spell (in list order), then the nodes go.
    static void ClearList_(CSpellNode*& head);

private:
    template <class R> int Raise_(R& record);

    CGameContext* m_game = nullptr;
    CSpellNode* m_potents = nullptr;
    CSpellNode* m_enchantments = nullptr;
};

// Writes the target's printed form, or "Nothing" for none.
std::ostream& PrintTarget(std::ostream& os, const CSpellTarget* target);
std::string TargetText(const CSpellTarget* target);
// The printed form as a piece of a stream, printed only when the stream writes it: a log line below the
// threshold never prints it.
struct SPrintedTarget {
    const CSpellTarget* target;
};
inline SPrintedTarget Printed(const CSpellTarget* target) {
    return {target};
}
inline std::ostream& operator<<(std::ostream& os, SPrintedTarget printed) {
    return PrintTarget(os, printed.target);
}

// The screen object that shows a publisher (a spell's button, a minion's tile).
class BSubscriber {
public:
    virtual ~BSubscriber() = default;
    // Redraws (code 2: the minion tile's refresh).
    virtual void Refresh(int code) = 0;
    // The publisher lets go of it: the window goes.
    virtual void ReleaseWindow() {}
    // Told which subscriber takes its place.
    virtual void HandOver(BSubscriber*) {}
};

// A spell target that a screen object observes: spells and minions.
class BPublisher : public CSpellTarget {
public:
    BPublisher() = default;
    // Unpublishes first, then the target's lists are cleared.
    ~BPublisher() override;

    virtual void OnUnpublish() {}
    virtual BSubscriber* CreateSubscriber() = 0;

    // The subscriber, made on first use (may stay null: nothing shows this object).
    BSubscriber* GetSubscriber();
    BSubscriber* PeekSubscriber() const { return m_subscriber; }
    void SetSubscriber(BSubscriber* subscriber);
    void Unpublish();
    // The held subscriber goes into the empty keep slot and a fresh one takes its place (a dialog shows the
    // object for a while); answers the fresh one.
    BSubscriber* RenewSubscriber(BSubscriber*& keep);
    // The kept subscriber comes back and the one in its place goes; null and no change for an empty slot.
    BSubscriber* AdoptSubscriber(BSubscriber*& keep);

private:
    BSubscriber* m_subscriber = nullptr;
};

// Walks one of a target's spell lists: choice 0 the enchantments (from the first node not marked
// removed), 1 the potents.
class SSpellIter {
public:
    SSpellIter(const CSpellTarget* target, int choice);
    bool AtEnd() const { return m_node == nullptr; }
    void Advance(int skipRemoved, int skipDispelled);
    CSpell* operator*() const;
    CSpellNode* GetNode() const { return m_node; }

private:
    CSpellNode* m_node = nullptr;
};
