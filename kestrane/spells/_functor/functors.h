// The function objects that several card files share: predicates on spells, minions and squares, choosers
// of victims and candidates, and adapters that apply an operation to the minions on a square. Each is made
// afresh where it is used and keeps no state between calls unless it says so.
#pragma once

#include <vector>

#include "kestrane/spells/_interface/game_fwd.h"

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
