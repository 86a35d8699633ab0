#include "kestrane/spells/_support/owner_layers.h"

void RegisterOwnerHelpers() {
    RegisterHelperCreator(4258, CreateSpellOf<HChangeOwner>);
    RegisterHelperCreator(4259, CreateSpellOf<HInstallBot>);
}
