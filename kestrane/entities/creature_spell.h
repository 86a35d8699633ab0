// The two bases of spells that sit on minions: YDCreatureSpell on one minion, CInfectiousCreatureSpell on
// every minion of a group, one copy each (the copies share the spell's instance number, and at most one of
// them acts for the whole group at a time).
#pragma once

#include <functional>

#include "kestrane/spells/_base/spell.h"

class YDCreatureSpell : public CSpell {
public:
    // A target type without a minion or group bit is a slip (reported; the spell is still made). The game
    // is the owner's (GameOf).
    YDCreatureSpell(int spellType, CPlayer* owner, int targetType, CGameContext* game);

    CGroup* GetGroup() const override;
    void ClearTarget() override;
    YDCreature* GetCreature() const override { return m_creature; }
    void SetCreature(YDCreature* minion) override { m_creature = minion; }
    // A spell that answers true makes its minion fight with its missile weapon.
    virtual bool GivesMissileAttack() const { return false; }

    // Values kept for the minion's use (the sound of an attack's outcome): index -1, 0 or 1.
    void SetAttribute(int mask, int index, int value);
    int GetAttribute(int mask, int index) const;

private:
    YDCreature* m_creature = nullptr;
    int m_attributeMask = 0;
    int m_attributes[3] = {0, 0, 0};
};

class CInfectiousCreatureSpell : public YDCreatureSpell {
public:
    // A target type without a group bit is a slip (reported; the spell is still made).
    CInfectiousCreatureSpell(int spellType, CPlayer* owner, int targetType, CGameContext* game,
                             bool infectious = false);

    // Dispels the copies on the other minions of the group (and those of the card's linked id) first.
    void Dispel() override;
    bool IsInfectious() const override { return true; }
    void SetInfectiousFlag(bool on) override { m_infectiousFlag = on; }
    bool GetInfectiousFlag() const { return m_infectiousFlag; }
    // The card's own class makes the copy.
    virtual CSpell* Clone() = 0;

    // Set on every copy the group casts, and while the group tests the spell on its minions.
    bool IsCopy() const { return m_copy; }
    void SetCopy(bool on) { m_copy = on; }
    bool IsActiveCopy() const { return m_activeCopy; }
    void SetActiveCopy(bool on) { m_activeCopy = on; }

    // Becomes the active copy unless a copy on another minion of the group is.
    bool TryBecomeActiveCopy();
    void DeactivateOtherCopies();
    // A copy with this spell's instance number, remaining turns, target type, square, card flag, quantity
    // and identity.
    CSpell* Duplicate();

private:
    bool m_copy = false;
    bool m_activeCopy = false;
    bool m_infectiousFlag;
};

// For each other minion of the spell's group, in group order, the functor is applied to the minion's spell
// with the persistent id (-1: the spell's own id); the first non-zero answer ends the walk and is answered.
int LiftToGroup(CSpell* spell, const std::function<int(CSpell*)>& functor, int id);
