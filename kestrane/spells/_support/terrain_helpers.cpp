/*
 * Ties the id of each terrain helper to a function that creates it, so that a helper can be made
 * from its number. The id is read from the helper type itself, which keeps the pair matched.
 */
#include "kestrane/spells/_support/terrain_helpers.h"

void RegisterTerrainHelpers() {
    RegisterHelperCreator(HPlains::kId, CreateSpellOf<HPlains>);
    RegisterHelperCreator(HForest::kId, CreateSpellOf<HForest>);
    RegisterHelperCreator(HWater::kId, CreateSpellOf<HWater>);
    RegisterHelperCreator(HMountain::kId, CreateSpellOf<HMountain>);
    RegisterHelperCreator(HDesert::kId, CreateSpellOf<HDesert>);
    RegisterHelperCreator(HVolcano::kId, CreateSpellOf<HVolcano>);
    RegisterHelperCreator(HVoid::kId, CreateSpellOf<HVoid>);
    RegisterHelperCreator(HSwamp::kId, CreateSpellOf<HSwamp>);
    RegisterHelperCreator(HIce::kId, CreateSpellOf<HIce>);
    RegisterHelperCreator(HLava::kId, CreateSpellOf<HLava>);
    RegisterHelperCreator(HBarren::kId, CreateSpellOf<HBarren>);
}
