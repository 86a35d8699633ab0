/*
 * Makes both group-control helpers creatable by their ids through the helper registry.
 */
#include "kestrane/spells/_support/owner_layers.h"

void RegisterOwnerHelpers() {
    RegisterHelperCreator(HChangeOwner::kId, CreateSpellOf<HChangeOwner>);
    RegisterHelperCreator(HInstallBot::kId, CreateSpellOf<HInstallBot>);
}
