// The function objects that several card files share: predicates on spells, minions and squares, choosers
// of victims and candidates, and adapters that apply an operation to the minions on a square. Each is made
// afresh where it is used and keeps no state between calls unless it says so.
#pragma once

#include <vector>

#include "kestrane/spells/_interface/game_fwd.h"

class IKSKernel;

bool IsAlterationOrConjuration(int spellType);

// Spell type 3 or 4.
struct SAlterationOrConjuration {
    bool operator()(const CSpell* spell) const;
};
// A card (not a helper without a card) of spell type 3 or 4.
struct SCardAlterationOrConjuration {
    bool operator()(const CSpell* spell) const;
};
// A spell of type 3 or 4 that was not cast by force.
struct SUnforcedAlterationOrConjuration {
    bool operator()(const CSpell* spell) const;
};
// Walked over spells, it ends holding the one with the highest instance number: 1 each time it takes a new
// one, else 0.
struct SNewestSpell {
    CSpell* held = nullptr;
    int operator()(CSpell* spell);
};
// The spells the same-card test of a target considers: cards that are not mirage-proof.
struct SPauliCandidate {
    bool operator()(const CSpell* spell) const;
};
// A candidate of the same card (persistent id) as the incoming spell.
struct SSamePauliSpell {
    explicit SSamePauliSpell(const CSpell* incoming) : m_incoming(incoming) {}
    bool operator()(const CSpell* spell) const;

private:
    const CSpell* m_incoming;
};
// The spell sits on the same object (minion, square or world) as the one given.
struct SSameTarget {
    explicit SSameTarget(const CSpellTarget* object) : m_object(object) {}
    bool operator()(const CSpell* spell) const;

private:
    const CSpellTarget* m_object;
};
// The child's mother exists and sits on another minion than the child.
bool IsMotherOnOtherMinion(const CSpell* child);
// A child whose mother sits on another minion than the child.
struct SIsntMother {
    bool operator()(const CSpell* child) const;
};
// Column plus row distance from the minion's square to the square of the spell's mother (0 without one).
struct SDistanceToMother {
    int operator()(const CSpell* spell, const YDCreature* minion) const;
};
// A swordsman becomes an archer and an archer a swordsman.
struct SExchangeClass {
    bool operator()(const CSpell* spell, YDCreature* minion) const;
};

// Accepts every group.
struct SGroupAlways {
    bool operator()(const CSpell*, CGroup*) const { return true; }
};

// The minion's victim is drawn among the other living minions of its group and those of the enemy group.
struct SRandomBothVictim {
    bool operator()(const CSpell* spell, YDCreature* minion) const;
};
// The victim is drawn among the leading equals of the enemy's living minions in the victim order.
struct SWiselyVictim {
    bool operator()(const CSpell* spell, YDCreature* minion) const;
};
// The spell costs some of its controller's house's second mana. Logs the cost when asked about another
// spell than the last one.
struct SIfSecondary {
    bool operator()(CSpell* spell) const;
};
// Whether a battle is being fought is as asked.
bool IsBattleAsked(IKSKernel& kernel, bool battle);
// No battle is being fought (0), or one is (1).
template <int kBattle> struct TVoidIsBattle {
    bool operator()(IKSKernel& kernel) const { return IsBattleAsked(kernel, kBattle != 0); }
};

// A square of one terrain takes another for the controller: 1 when it changed kind, else 0.
struct STerrainSwap {
    STerrainSwap(int from, int to, CPlayer* controller) : m_from(from), m_to(to), m_controller(controller) {}
    int operator()(CSquare* square) const;

private:
    int m_from;
    int m_to;
    CPlayer* m_controller;
};

// Minions gathered square by square, one drawn at random.
struct SCandidateList {
    std::vector<YDCreature*> minions;
    // Every minion of the group standing on the square, in group order.
    void AddMinionsOfSquare(const CSquare* square);
    // Null, without a draw, when the list is empty.
    YDCreature* PickRandom(CGameContext& game) const;
};

// A question about a structure, counted over the board.
class BOnFactory {
public:
    virtual ~BOnFactory() = default;
    virtual bool OnFactory(CRecruitFactory* structure) = 0;
    // The answer for the square's structure; false for a square without one.
    bool ApplyToFactoryOf(const CSquare* square);
};

// An operation on the minions of the group standing on a square, in group order.
class BGroupMinionApplier {
public:
    virtual ~BGroupMinionApplier() = default;
    virtual void OnMinion(YDCreature* minion) = 0;
    void operator()(const CSquare* square);
};
