#include "kestrane/spells/_support/terrain_helpers.h"

void RegisterTerrainHelpers() {
    RegisterHelperCreator(4101, CreateSpellOf<HPlains>);
    RegisterHelperCreator(4104, CreateSpellOf<HForest>);
    RegisterHelperCreator(4100, CreateSpellOf<HWater>);
    RegisterHelperCreator(4105, CreateSpellOf<HMountain>);
    RegisterHelperCreator(4118, CreateSpellOf<HDesert>);
    RegisterHelperCreator(4255, CreateSpellOf<HVolcano>);
    RegisterHelperCreator(4102, CreateSpellOf<HVoid>);
    RegisterHelperCreator(4119, CreateSpellOf<HSwamp>);
    RegisterHelperCreator(4103, CreateSpellOf<HIce>);
    RegisterHelperCreator(4155, CreateSpellOf<HLava>);
    RegisterHelperCreator(4156, CreateSpellOf<HBarren>);
}
