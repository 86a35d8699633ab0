// IEntityLinks: what the spell framework asks of the board's entities (players, groups, minions, squares).
// They stand in the library above the framework, so it reaches them only through this face: the entities
// implement it and the kernel installs it in its game (CGameContext::SetEntityLinks).
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"
#include "platform/core/geometry.h"

class IKSKernel;

class IEntityLinks {
public:
    virtual ~IEntityLinks() = default;

    // --- the player's list of the spells it controls ---
    // Marks the spell's node removed and deactivates the spell; false when absent or marked already.
    virtual bool RemoveSpell(CPlayer& player, CSpell* spell) const = 0;
    // Unlinks and deletes the spell's node; false when there is none.
    virtual bool DetachSpell(CPlayer& player, CSpell* spell) const = 0;
    // The cost-alteration event on the player's spells.
    virtual void RaiseCostEvent(CPlayer& player, CSpell* spell, CSpellCost* cost) const = 0;

    // --- where a spell is ---
    // The object the spell is attached to, by its target type (null when none).
    virtual CSpellTarget* AttachedTarget(const CSpell& spell) const = 0;
    // The spell's requirement on its square and its own requirement still hold.
    virtual bool RequirementsHold(CSpell& spell) const = 0;
    virtual bool HasStructure(const CSquare& square) const = 0;
    // A minion of the group is alive; false for a null group.
    virtual bool GroupHasLivingMinion(const CGroup* group) const = 0;
    // The minion's group is still listed by one of the kernel's players (true for a minion without a group).
    virtual bool MinionGroupIsListed(const YDCreature& minion, IKSKernel& kernel) const = 0;

    // --- the stored form of a spell list ---
    // The cell of the square the spell stands on ((-1, -1) for none): its own square, or its group's for a
    // minion or group spell; and for a minion spell its minion's place in the group (-1 otherwise).
    virtual void StoredPlace(const CSpell& spell, CPoint& cell, int& position) const = 0;
    // Binds a spell read from a stored list to the minion at the position of the square's group (minion
    // spells), to that group (group spells) or to the square; false when the square has no such minion or
    // group.
    virtual bool BindStored(CSpell& spell, CSquare* square, int targetType, int position) const = 0;
};
