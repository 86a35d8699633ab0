/*
 * Gives recruits the bonuses of their house, the bow its sounds, refuses cards already used in a
 * game, and ties a structure to its colony spell. The house hooks run the chain's own version
 * first and then test the minion's house bit against a mask. The once-per-game functions all find
 * the one shared set through the kernel's world target.
 */
#include "kestrane/spells/_support/prehelper_classes.h"

#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/selements/sounds.h"

// Without a creature the house is 0, which matches no mask. A mask that matches therefore implies
// a creature, and the damage hooks rely on this when they use GetCreature() without a check of
// their own.
int HNationAbility::House_() const {
    const YDCreature* minion = GetCreature();
    return minion ? minion->GetHouse() : 0;
}

// The heal follows the chain's activation and matches the 2 points of AlterOwnMaxHp, so a hardy
// recruit starts at its raised maximum.
void HNationAbility::Activate() {
    TCloneAs::Activate();
    if ((House_() & kHardyHouses) != 0)
        HealSpellMinion(this, 2);
}

// Three conditions must hold together: the house, bit 1 of the minion type, and round 2. House 64,
// for example, is in 224 (32 + 64 + 128).
void HNationAbility::AlterOwnMeleeWeaponDamage(int* value) {
    TCloneAs::AlterOwnMeleeWeaponDamage(value);
    if ((House_() & kMeleeRound2Houses) != 0 && (GetCreature()->GetMinionType() & 1) != 0 && GetRound() == 2)
        *value += 1;
}

void HNationAbility::AlterOwnMissileWeaponDamage(int* value) {
    TCloneAs::AlterOwnMissileWeaponDamage(value);
    if ((House_() & kMissileRound1Houses) != 0 && (GetCreature()->GetMinionType() & 2) != 0 &&
        GetRound() == 1)
        *value += 1;
}

void HNationAbility::AlterOwnMaxHp(int* value) {
    TCloneAs::AlterOwnMaxHp(value);
    if ((House_() & kHardyHouses) != 0)
        *value += 2;
}

void HNationAbility::AlterOwnSwimming(int* value) {
    TCloneAs::AlterOwnSwimming(value);
    if ((House_() & kSwimmingHouses) != 0)
        *value = 1;
}

void HNationAbility::AlterOwnClimbing(int* value) {
    TCloneAs::AlterOwnClimbing(value);
    if ((House_() & kClimbingHouses) != 0)
        *value = 1;
}

HBow::HBow(CPlayer* owner) : TCloneAs(owner) {
    SetAttribute(kWeaponMissile, kBlowWounded, kSoundArrowHit);
    SetAttribute(kWeaponMissile, kBlowMissed, kSoundArrowMiss);
    SetAttribute(kWeaponMissile, kBlowBlocked, kSoundMoveBoink);
}

// Only a conflicting newcomer is refused here; any other gets the chain's answer. The reasons list
// may be null.
WalkAnswerName HOneInSet::OnAllowEnchant(CSpell* newcomer, CStringList* reasons) {
    if (!IsGuarding(newcomer) || !Conflicts(newcomer))
        return TCloneAs::OnAllowEnchant(newcomer, reasons);
    if (reasons)
        reasons->push_back(newcomer->GetName());
    return kWalkStrongRefuse;
}

bool HOneInSet::Conflicts(CSpell* newcomer) {
    return newcomer && Contains(newcomer->GetSpellId());
}

// Each step may yield null, and the cast also gives null when the spell under that id is of
// another class.
HOneInSet* GetOneInSetHelper(const CSpellTarget* context) {
    IKSKernel* kernel = context ? context->Kernel() : nullptr;
    CRuleTarget* world = kernel ? kernel->GetWorldTarget() : nullptr;
    return world ? dynamic_cast<HOneInSet*>(world->FindSpell(kOnceInGameSetHelper)) : nullptr;
}

void AddToOneInSet(const CSpellTarget* context, int id) {
    if (HOneInSet* set = GetOneInSetHelper(context))
        set->Add(id);
}

void RemoveFromOneInSet(const CSpellTarget* context, int id) {
    if (HOneInSet* set = GetOneInSetHelper(context))
        set->Remove(id);
}

void SColonySentry::operator()(CSpell* spell, bool entering) const {
    CSquare* square = spell->GetSquare();
    if (entering) {
        CRecruitFactory* structure = square ? square->GetStructure() : nullptr;
        if (KS_CHECK(structure != nullptr))
            structure->UpdateArt();
        return;
    }
    // A colony whose card flag was cleared leaves its structure standing.
    if (!square || !spell->HasCard())
        return;
    TCountedRef<CSpell> keep(spell); // the square drops the spells that the structure's going refuses
    square->RemoveStructure(true);
}
