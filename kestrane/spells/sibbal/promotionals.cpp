// The promotional cards: a re-issue under a new name, and a Mirage of the desert only.
#include <new>
#include <string>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/mirage_lure.h"
#include "kestrane/spells/sibbal/sibbal.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

// Defines two cards built on existing spell layers, one granting a group the swimming walk and one
// limiting a mirage to desert squares, and registers each under its own id although it shows
// another card's picture.
constexpr int kWaterBreathingId = 83;
constexpr int kMirageId = 170;

class SWaterWalking final
    : public TTerrainWalk<kWalkSwimming,
                          ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>> {
public:
    // Only the picture is borrowed: the art id becomes 83, while kId stays 43, the key the card is
    // registered under.
    explicit SWaterWalking(CPlayer* owner) : TTerrainWalk(owner) { SetArtId(kWaterBreathingId); }
    KS_CARD_IDENTITY(43, "Water Walking")
    KS_CARD_CLONE(SWaterWalking)
};

// Its mirages stand on the desert alone.
class SNebsMirage final : public BMirageMother_ {
public:
    // Art 170 affects the picture alone; the AcceptsTerrain override below sets the terrain rule,
    // so plains or ice give false.
    explicit SNebsMirage(CPlayer* owner) : BMirageMother_(owner) { SetArtId(kMirageId); }
    KS_CARD_IDENTITY(618, "Neb's Mirage")
    bool AcceptsTerrain(int terrain) override { return terrain == kTerrainDesert; }
};

} // namespace

void RegisterPromotionalsSpells() {
    RegisterSpellCreator(SWaterWalking::kId, CreateSpellOf<SWaterWalking>);
    RegisterSpellCreator(SNebsMirage::kId, CreateSpellOf<SNebsMirage>);
}
