// CSpell: the base of every card, helper and scenario spell. A spell is made by the factory for a player,
// lives in a hand, is cast on a target, takes effect (Activate), hears the game's events through its hooks
// and is dispelled. It is reference-counted: the list nodes that hold it keep it alive. Card classes are
// composed on the root template ESpell, never on CSpell directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kestrane/spells/_base/spell_event_table.h"
#include "kestrane/spells/_base/spell_target.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/scost/checked.h"
#include "pombrel/ptlog/lognoun.h"

// The states of a spell (bits of one word, assigned whole).
inline constexpr int kSpellInHand = 1;
inline constexpr int kSpellPlayed = 2;
inline constexpr int kSpellBeingCast = 4;
inline constexpr int kSpellInPlay = 8;
inline constexpr int kSpellDispelled = 16;

// How orders name a spell: a per-game number stamped when the spell is made (never its address, which
// means nothing on the other client) and the wall-clock time it was made. The time only serves traces: it
// never orders anything. Text form: the id as eight upper-case hexadecimal digits, '!', the time.
struct SSpellRef {
    uint32_t id = 0;
    int64_t created = 0;
    bool operator==(const SSpellRef&) const = default;
};
std::string SpellRefText(const SSpellRef& ref);
// False (the reference left as it was) unless the text is exactly that form.
bool ReadSpellRef(const std::string& text, SSpellRef& ref);

class CSpell;
// How the log names a spell: its name; a nameless terrain by its terrain ("Lava"); any other nameless
// spell by its id in angle brackets, as the journal does ("<4156>"). Empty only for no spell.
std::string SpellLogName(const CSpell* spell);

class CSpell : public PT::CRefCount, public BPublisher, public MV::TInstanceIndex<CSpell> {
public:
    CSpell();
    // A spell of the owner's game (the framework cannot ask the player for it: the player stands above).
    CSpell(int spellType, CPlayer* owner, int targetType, CGameContext* game);
    ~CSpell() override;

    const char* ClassName() const override { return "CSpell"; }

    // --- the spell's own operations ---
    virtual void Dispel();
    virtual int GetId() const = 0;
    virtual CGroup* GetGroup() const { return m_group; }
    virtual void ClearTarget();
    virtual void SetCost(const CSpellCost& cost);
    virtual int GetQuantity() const { return m_quantity.Get(); }
    virtual void SetQuantity(int quantity) { m_quantity = quantity; }
    virtual std::string GetName() const;
    virtual void CopyCostFrom(CSpell* other);
    // Conjurations (spell type 4) show their remaining turns.
    virtual std::string GetQuantityLabel(int& value) const;
    virtual bool CountsAsInPlay() const { return IsInPlay(); }
    virtual std::string GetNameSuffix() const { return {}; }
    virtual void PlaySound() {}
    // The terrain the spell gives its square; -1 for none.
    virtual int GetTerrain() const { return -1; }
    virtual bool GetSquareArt(std::string& file) const;
    virtual bool GetSquareOverlayArt(std::string& file) const;
    virtual const char* GetHeroName() const { return nullptr; }
    virtual YDCreature* GetCreature() const { return nullptr; }
    // Binds the spell to a minion; only spells on minions keep it.
    virtual void SetCreature(YDCreature* minion);
    virtual bool IsInfectious() const { return false; }
    virtual void SetInfectiousFlag(bool) {}
    virtual void UpdateChildren() {}
    virtual bool IsGroupMother() const { return false; }
    virtual CSpell* GetMother() const { return nullptr; }
    virtual void SetMother(CSpell*) {}
    virtual void SetSeed(int) {}
    // The last step of a helper's Clone: layers with state of their own copy it into the copy first.
    virtual CSpell* ReturnClone(CSpell* copy) { return copy; }
    // Neutral or allow lets the cast go on; an answer below neutral refuses it.
    virtual WalkAnswerName CheckRequirementOn(CSpellTarget* candidate);
    virtual WalkAnswerName CheckRequirement();
    // A layer that overrides these calls the layer below first.
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void OnGroupLostEffect() {}
    virtual bool UpdateCostInHand() { return false; }
    virtual void AlterOwnCost(CSpellCost*) {}
    virtual CDIB* GetArt(int flags, int size);

    // Every hook of every event; the default bodies count the call for the assay and answer neutral.
    KS_DECLARE_SPELL_HOOKS

    // Whether offering the event to the spell can do anything: its class has a hook of its own for it, or
    // the assay counts the default bodies. A number outside the table is always heard. Where the compiler
    // cannot tell a class's hooks apart from the default bodies, every spell hears every event.
    bool HearsEvent(int event) const {
        if (event < 1 || event > kHookEvents)
            return true;
        return HasHook(HookBits(), event) || AssayCounts_();
    }
    // One bit per event number: the events the class has hooks of its own for.
    using HookSet = std::array<uint64_t, 2>;
    const HookSet& HookBits() const {
        if (!m_hooks.known)
            LearnHooks_();
        return m_hooks.bits;
    }
    static bool HasHook(const HookSet& hooks, int event) {
        return ((hooks[static_cast<size_t>(event) >> 6] >> (event & 63)) & 1) != 0;
    }
    static constexpr int kHookEvents = 86;

    // The screen's button for the spell (none while nothing shows spells).
    BSubscriber* CreateSubscriber() override;

    // --- the instance number (given at the first execution from the game's counter; copies share it) ---
    bool EnsureInstanceIndex();
    // Where the spell stands in the order in which the game carried spells out (0 before it was).
    int GetCastNumber() const { return m_castNumber; }
    void SetCastNumber(int number) { m_castNumber = number; }

    // --- fields ---
    int GetSpellId() const { return GetId(); }
    int GetPersistentId() const { return m_persistentId != 0 ? m_persistentId : GetId(); }
    void SetPersistentId(int id) { m_persistentId = id; }
    int GetSpellType() const { return m_spellType; }
    void SetSpellType(int type) { m_spellType = type; }
    int GetTargetType() const { return m_targetType; }
    void SetTargetType(int type) { m_targetType = type; }
    CPlayer* GetOwner() const { return m_owner; }
    CPlayer* GetController() const { return m_controller; }
    void SetController(CPlayer* player) { m_controller = player; }
    CSquare* GetSquare() const { return m_square; }
    void SetSquare(CSquare* square) { m_square = square; }
    void SetGroup(CGroup* group) { m_group = group; }
    // The group the spell was bound to (GetGroup answers the group of a minion spell's minion).
    CGroup* GetBoundGroup() const { return m_group; }
    const SSpellRef& GetSelfRef() const { return m_selfRef; }
    // The reference, stamped from the game's counter first when the spell was made without a game.
    const SSpellRef& StampedRef();
    // A spell rebuilt from another client's order is known by the issuer's reference.
    void SetSelfRef(const SSpellRef& ref) { m_selfRef = ref; }
    bool HasCard() const { return m_hasCard; }
    void SetHasCard(bool on) { m_hasCard = on; }
    bool IsMirageProof() const { return m_mirageProof; }
    void SetMirageProof(bool on) { m_mirageProof = on; }
    bool IsForced() const { return m_forced; }
    void SetForced(bool on) { m_forced = on; }
    int GetCastFlags() const { return m_castFlags; }
    void SetCastFlags(int flags) { m_castFlags = flags; }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    bool IsInHand() const { return (m_state & kSpellInHand) != 0; }
    bool IsPlayed() const { return (m_state & kSpellPlayed) != 0; }
    bool IsBeingCast() const { return (m_state & kSpellBeingCast) != 0; }
    bool IsInPlay() const { return (m_state & kSpellInPlay) != 0; }
    bool IsDispelled() const { return (m_state & kSpellDispelled) != 0; }
    int GetRemainingTurns() const { return m_remainingTurns.Get(); }
    void SetRemainingTurns(int turns) { m_remainingTurns = turns; }
    int GetArtId() const { return m_artId != 0 ? m_artId : GetId(); }
    bool HasArtId() const { return m_artId != 0; }
    void SetArtId(int id) { m_artId = id; }
    int GetNameId() const { return m_nameId != 0 ? m_nameId : GetId(); }
    bool HasNameId() const { return m_nameId != 0; }
    void SetNameId(int id) { m_nameId = id; }
    int GetHelperId() const { return m_helperId; }
    void SetHelperId(int id) { m_helperId = id; }
    bool IsPublished() const { return m_published; }
    const CCheckedSpellCost& GetCost() const { return m_cost; }
    CCheckedSpellCost& GetMutableCost() { return m_cost; }
    // The digits of the art id followed by ".bm_".
    std::string GetArtFileName() const;

    // --- costs ---
    // Empty with the free-spells option; the spell's own cost when it has a house; else the card's.
    const CSpellCost& GetBaseCost() const;
    // Only for a spell in hand: its own alteration, then event 79 on its controller's spells and on the
    // opponent's. False when nothing was asked.
    bool ApplyCostAlterations(CSpellCost* cost);
    // The base cost after the alterations, no amount below 0.
    CSpellCost GetCurrentCost();
    int GetHouse() const;
    int GetHouseMask() const;

    // --- leaving play ---
    // Marks the spell dispelled, lets its controller deactivate it and marks its node on the target
    // removed; the target, or null when the spell was dispelled already or has none.
    CSpellTarget* DetachFromTarget();
    // DetachFromTarget, then the former target drops the spells whose requirement no longer holds.
    void DispelFromTarget();
    // Cost, art and name of the other spell (not for terrain spells).
    void CopyIdentityFrom(CSpell* other);
    void SetPublished(bool published);
    // The card's sound, when the card has one and a card-sound player is installed.
    void PlayCardSound();

protected:
    // The default body of every hook.
    void CountSpellEvent_(int event) const;

private:
    void ResetState_();
    // Which events the spell's class has hooks of its own for (learnt once, on the first offer).
    void LearnHooks_() const;
    bool AssayCounts_() const;

    // A copy learns its own class's hooks again.
    struct SHooks {
        HookSet bits{};
        bool known = false;
        SHooks() = default;
        SHooks(const SHooks&) {}
        SHooks& operator=(const SHooks&) {
            known = false;
            return *this;
        }
    };
    mutable SHooks m_hooks;

    int m_persistentId = 0;
    int m_spellType = 0;
    int m_targetType = 0;
    CPlayer* m_owner = nullptr;
    CPlayer* m_controller = nullptr;
    CSquare* m_square = nullptr;
    CGroup* m_group = nullptr;
    SSpellRef m_selfRef;
    CCheckedSpellCost m_cost;
    CCheckedInt m_quantity;
    CCheckedInt m_remainingTurns{-1};
    int m_state = 0;
    int m_castFlags = 0;
    bool m_hasCard = true;
    bool m_mirageProof = false;
    bool m_forced = false;
    int m_artId = 0;
    int m_nameId = 0;
    int m_helperId = 0;
    bool m_published = false;
    int m_castNumber = 0;
};

// The card data's sounds, which live in a library above this one: the program installs their player at
// start-up; without one (tests, tools) cards are silent.
using CardSoundPlayer = int (*)(int cardId);
void SetCardSoundPlayer(CardSoundPlayer player);
CardSoundPlayer GetCardSoundPlayer();
