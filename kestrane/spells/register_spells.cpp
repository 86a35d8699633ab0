/*
 * Fills the tables through which spells are created by id and archived classes are found by name.
 * RegisterGameSpells prepares the registries, then runs the registration functions of the helpers,
 * the card sets and the scenarios in turn. SGameSpellsScope calls it from its constructor, so the
 * entries are made while the scope's two members are already holding the earlier state.
 * RegisterGameArchiveClasses is a separate step that the scope does not take.
 */
#include "kestrane/spells/register_spells.h"

#include "kestrane/entities/keep.h"
#include "kestrane/entities/town.h"

#include "kestrane/entities/group.h"
#include "kestrane/entities/potent_check.h"
#include "kestrane/services/potents.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_support/board_hop.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/revhelper.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/aldren/aldren.h"
#include "kestrane/spells/brannock/brannock.h"
#include "kestrane/spells/cordane/cordane.h"
#include "kestrane/spells/heliad/heliad.h"
#include "kestrane/spells/sibbal/sibbal.h"
#include "kestrane/spells/vessary/vessary.h"
#include "kestrane/tutorial/scenarios.h"
#include "orbhold/scost/spell_cost.h"

void RegisterGameSpells() {
    // Stays ahead of every registration below, which all rely on the registries it sets up.
    InitSpellRegistries();
    // The framework's helper files and the card sets' files register here, one call per file.
    RegisterPreHelpers();
    RegisterMergeMarkerHelper();
    RegisterRevHelpers();
    RegisterTerrainHelpers();
    RegisterBoardHopHelpers();
    RegisterOwnerHelpers();
    // Hands over a function's address instead of entering a class: the group code gets its check
    // on potents through this pointer.
    SetGroupPotentCheck(&UncastInvalidPotentsOfGroup);
    // From here the calls go by card set and then by house. Only the Ald set has a Locus file. A
    // new card file needs its own call in this list, or its creators are not entered.
    RegisterAldAbominationSpells();
    RegisterAldBodySpells();
    RegisterAldDeathSpells();
    RegisterAldDespairSpells();
    RegisterAldHopeSpells();
    RegisterAldJusticeSpells();
    RegisterAldLifeSpells();
    RegisterAldLocusSpells();
    RegisterAldMakingSpells();
    RegisterAldMindSpells();
    RegisterAldNatureSpells();
    RegisterAldUnmakingSpells();
    RegisterAldWarSpells();
    RegisterVesAbominationSpells();
    RegisterVesBodySpells();
    RegisterVesDeathSpells();
    RegisterVesDespairSpells();
    RegisterVesHopeSpells();
    RegisterVesJusticeSpells();
    RegisterVesLifeSpells();
    RegisterVesMakingSpells();
    RegisterVesMindSpells();
    RegisterVesNatureSpells();
    RegisterVesUnmakingSpells();
    RegisterVesWarSpells();
    RegisterCorAbominationSpells();
    RegisterCorBodySpells();
    RegisterCorDeathSpells();
    RegisterCorDespairSpells();
    RegisterCorHopeSpells();
    RegisterCorJusticeSpells();
    RegisterCorLifeSpells();
    RegisterCorMakingSpells();
    RegisterCorMindSpells();
    RegisterCorNatureSpells();
    RegisterCorUnmakingSpells();
    RegisterCorWarSpells();
    RegisterHelAbominationSpells();
    RegisterHelBodySpells();
    RegisterHelDeathSpells();
    RegisterHelDespairSpells();
    RegisterHelHopeSpells();
    RegisterHelJusticeSpells();
    RegisterHelLifeSpells();
    RegisterHelMakingSpells();
    RegisterHelMindSpells();
    RegisterHelNatureSpells();
    RegisterHelUnmakingSpells();
    RegisterHelWarSpells();
    // These four go by file, not by house.
    RegisterFoopsSpells();
    RegisterNipsSpells();
    RegisterPromotionalsSpells();
    RegisterSibbalSpells();
    RegisterBraAbominationSpells();
    RegisterBraBodySpells();
    RegisterBraDeathSpells();
    RegisterBraDespairSpells();
    RegisterBraHopeSpells();
    RegisterBraJusticeSpells();
    RegisterBraLifeSpells();
    RegisterBraMakingSpells();
    RegisterScenarios();
}

void RegisterGameArchiveClasses() {
    RegisterSpellCostClass();
    // Archives refer to a class by this name, so changing kClassName cuts the link to archives
    // already written.
    plat::ClassRegistry::Register<CSpellTarget>(CSpellTarget::kClassName, CSpellTarget::kClassSchema);
    plat::ClassRegistry::Register<CSpellNode>(CSpellNode::kClassName, CSpellNode::kClassSchema);
    RegisterEntityArchiveClasses();
    // The schema number of these three is written out here, while the two classes above carry
    // theirs as a constant.
    plat::ClassRegistry::Register<CRecruitFactory>(CRecruitFactory::kClassName, 1);
    plat::ClassRegistry::Register<CKeep>(CKeep::kClassName, 1);
    plat::ClassRegistry::Register<CTown>(CTown::kClassName, 1);
}

// Both members are constructed before this body runs, so they precede all entries made here. They
// are destroyed in reverse order, the monster table's scope first.
SGameSpellsScope::SGameSpellsScope() {
    RegisterGameSpells();
}
