#include "kestrane/spells/_support/prehelper.h"

#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/prehelper_classes.h"

void RegisterPreHelpers() {
    RegisterHelperCreator(4135, CreateSpellOf<HNationAbility>);
    RegisterHelperCreator(4097, CreateSpellOf<HBow>);
    RegisterHelperCreator(4106, CreateSpellOf<HTrained>);
    RegisterHelperCreator(4235, CreateSpellOf<HColony>);
    RegisterHelperCreator(4111, CreateSpellOf<HLevelByQuantity>);
    RegisterHelperCreator(4256, CreateSpellOf<HMaxHpByQuantity>);
    RegisterHelperCreator(4121, CreateSpellOf<HSwims>);
    RegisterHelperCreator(4253, CreateSpellOf<HCantMove>);
    RegisterHelperCreator(4254, CreateSpellOf<HGroupCantMove>);
    RegisterHelperCreator(4160, CreateSpellOf<HOneInSet>);
    RegisterHelperCreator(4266, CreateSpellOf<HWithdrawRound3>);
    RegisterHelperCreator(4267, CreateSpellOf<HWithdrawBattle>);
    RegisterHelperCreator(4269, CreateSpellOf<HMissileArmor>);
    RegisterHelperCreator(4270, CreateSpellOf<HGroundArmor>);
    RegisterHelperCreator(4260, CreateSpellOf<HSuspendBot>);
    RegisterHelperCreator(4264, CreateSpellOf<HInspectionArt>);
}

void RegisterMergeMarkerHelper() {
    RegisterHelperCreator(4244, CreateSpellOf<HMergeMarker>);
}
