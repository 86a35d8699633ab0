/*
 * Fills the spell factory's helper registry, pairing the kId of each pre-made helper with a
 * function that creates it, so that callers can ask for a helper by number alone. An id can be
 * created only after its registration has run.
 */
#include "kestrane/spells/_support/prehelper.h"

#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/prehelper_classes.h"

// HColony is no THelper chain, but it declares a kId of its own and so registers like the others.
// HMergeMarker is not included: a caller that needs it must also call RegisterMergeMarkerHelper().
void RegisterPreHelpers() {
    RegisterHelperCreator(HNationAbility::kId, CreateSpellOf<HNationAbility>);
    RegisterHelperCreator(HBow::kId, CreateSpellOf<HBow>);
    RegisterHelperCreator(HTrained::kId, CreateSpellOf<HTrained>);
    RegisterHelperCreator(HColony::kId, CreateSpellOf<HColony>);
    RegisterHelperCreator(HLevelByQuantity::kId, CreateSpellOf<HLevelByQuantity>);
    RegisterHelperCreator(HMaxHpByQuantity::kId, CreateSpellOf<HMaxHpByQuantity>);
    RegisterHelperCreator(HSwims::kId, CreateSpellOf<HSwims>);
    RegisterHelperCreator(HCantMove::kId, CreateSpellOf<HCantMove>);
    RegisterHelperCreator(HGroupCantMove::kId, CreateSpellOf<HGroupCantMove>);
    RegisterHelperCreator(HOneInSet::kId, CreateSpellOf<HOneInSet>);
    RegisterHelperCreator(HWithdrawRound3::kId, CreateSpellOf<HWithdrawRound3>);
    RegisterHelperCreator(HWithdrawBattle::kId, CreateSpellOf<HWithdrawBattle>);
    RegisterHelperCreator(HMissileArmor::kId, CreateSpellOf<HMissileArmor>);
    RegisterHelperCreator(HGroundArmor::kId, CreateSpellOf<HGroundArmor>);
    RegisterHelperCreator(HSuspendBot::kId, CreateSpellOf<HSuspendBot>);
    RegisterHelperCreator(HInspectionArt::kId, CreateSpellOf<HInspectionArt>);
}

void RegisterMergeMarkerHelper() {
    RegisterHelperCreator(HMergeMarker::kId, CreateSpellOf<HMergeMarker>);
}
