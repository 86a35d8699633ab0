// The sphere War of the card set Vessary.
#include <new>
#include <string>

#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/flood_layers.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/vessary/vessary.h"
#include "orbhold/selements/board.h"

namespace {

// A small group turns neutral, wanders on its own and never enters a keep or town.
class SRenegades final
    : public TCheckState<
          kSpellInHand | kSpellPlayed, TCheckAtMostN<3, 2>,
          TCheckReq<TCheckInStructure<0, 1>,
                    TChangeOwner<2, TInstallBot<2, TCantEnterStructure<
                                                       ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration,
                                                              kTargetRecruitGroup>>>>,
                    kWalkNeutral, kWalkRefuse>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckState::TCheckState;
    KS_CARD_IDENTITY(433, "Renegades")
    KS_CARD_CLONE(SRenegades)
};

// A fire monster that walks on flame, summoned onto the lava it leaves under itself.
class SSalamander final
    : public THasHelper<
          HLava::kId,
          TPave<kPaveOnActivate, kTerrainLava,
                TAddOneSpell<TMakeSpell<607, kOwnTargetType>,
                             TCreateMonsterGroup<
                                 1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(431, "Salamander")
};

// The whole forest connected to the square burns to barren land.
class SScorchedEarth final
    : public THasHelper<HBarren::kId,
                        TCheckReq<TCheckTerrain<kTerrainForest, 1>,
                                  TFlood<kSqSelectTerrain | 0x800 /* forest */, kGatherRegion, SSpreads,
                                         TPave<kPaveOnActivate, kTerrainBarren,
                                               ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>>,
                                  kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(420, "Scorched Earth")
};

} // namespace

void RegisterVesWarSpells() {
    RegisterSpellCreator(SRenegades::kId, CreateSpellOf<SRenegades>);
    RegisterSpellCreator(SSalamander::kId, CreateSpellOf<SSalamander>);
    RegisterSpellCreator(SScorchedEarth::kId, CreateSpellOf<SScorchedEarth>);
}
