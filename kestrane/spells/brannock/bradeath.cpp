// The death cards of the set Brannock.
#include <string>

#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/facades/name_texts.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/combat_beat_layers.h"
#include "kestrane/spells/_support/death_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/hel_death_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/keep_recruit_layers.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/note_insert_layers.h"
#include "kestrane/spells/_support/pave_random_layers.h"
#include "kestrane/spells/_support/recast_on_expire.h"
#include "kestrane/spells/_support/recurse_cost.h"
#include "kestrane/spells/_support/reveal_layers.h"
#include "kestrane/spells/_support/squander_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/touch_hp_layers.h"
#include "kestrane/spells/_support/victim_choice.h"
#include "kestrane/spells/brannock/brannock.h"
#include "kestrane/world/terrain_kinds.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"

namespace {

// The square filter bit of Desert: Famine passes over squares that are Desert already.
constexpr uint32_t kSqDesert = 0x8000;
constexpr int kFamineSquares = kSqNoStructure | kSqExcludeTerrain | kSqNoFootprint | kSqDesert;
// A death that spells may prevent, announced to nobody.
constexpr int kDehydratedCause = kKillPreventable;
// The stats and weapon flavour bits the garrote alters.
constexpr int kStatMelee = 1;
constexpr int kStatMissile = 2;
constexpr int kStatFlavor = 64;
constexpr int kFlavorMissileRound = 16;
constexpr int kFlavorMeleeInMissileRound = 32;
constexpr int kMissileRound = 1;
// Slave Labor holds back its controller's spells on minions and groups.
constexpr TargetTypeName kMinionOrGroupTargets =
    kTargetRecruit | kTargetMonster | kTargetRecruitGroup | kTargetMonsterGroup;
// Audience and display of the message to the player whose card went back.
constexpr int kAudienceOwn = 2;
constexpr int kShowAsMessage = 20;

// Kills a recruit standing on Desert the moment it takes effect.
class SDehydration final
    : public TCheckReq<
          TCheckTerrain<kTerrainDesert, 1>,
          TReveal<1, TDieMinion<-100, kDehydratedCause,
                                ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(1016, "Dehydration")
};

// One square of the board turns to Desert at each of its five turn starts.
class SFamine final
    : public THasHelper<TerrainHelperId(kTerrainDesert),
                        TFinite2<5, TPavesRandom<1, kFamineSquares, kGatherBoard, kTerrainDesert,
                                                 ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>> {
public:
    explicit SFamine(CPlayer* owner) : THasHelper(owner) { SetMirageProof(true); }
    KS_CARD_IDENTITY(1017, "Famine")
    void OnFiniteTick() override { PaveRandomSquares(); }
};

// A swordsman that strikes in the missile round too, 3 harder there, and picks the victims it can finish.
class SGarroteOfBesKandra final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
          TChooseVictim<
              TUnlessVictim<SWiselyVictim>,
              TAlterMask<
                  kStatFlavor, kFlavorMissileRound, kFlavorMeleeInMissileRound,
                  TAlterRound<kStatMelee, 3, kMissileRound,
                              TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(1018, "Garrote of Bes-Kandra")
};

// Every monster of the group drops to 1 hit point; none is healed.
class SHarmMonster final
    : public TTouchCurHpCalc<TNMinusCurHp<1, 0>,
                             ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetMonsterGroup>> {
public:
    using TTouchCurHpCalc::TTouchCurHpCalc;
    KS_CARD_IDENTITY(1019, "Harm Monster")
    KS_CARD_CLONE(SHarmMonster)
};

// Each recruit of another player that dies outside battle gives the controller a Death swordsman at the keep.
class SKeeperCode final
    : public TOnePerPlayer<
          1020, TAddsOrbholdRecruit<
                    kHouseDeathBit, kClassSwordsman,
                    TFuneral<kMatchOther, kAllHousesMask, kClassAnyRecruit, TIsAdapt_void<TVoidIsBattle<0>>,
                             ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>>> {
public:
    using TOnePerPlayer::TOnePerPlayer;
    KS_CARD_IDENTITY(1020, "Keeper Code")
    void OnFuneral(YDCreature*, YDCreature*) override { AddRecruit(); }
};

// For good, once Slave Labor has run out: each structure of its controller makes 1 more of both Death mana.
using HSlaveLabor = THelper<
    4348, 1021,
    TRealshift<TAddMana<THouseMana<1, kHouseDeathBit>, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>>>;

// Three turns without the controller's own spells on minions and groups, then the lasting mana.
class SSlaveLabor final
    : public TRecastOnExpire<
          HSlaveLabor::kId, SCopyGlobe, TZoomDup<1, 1>,
          TFinite2<
              3, TSquander<TCmpAnd<TCmpCaster<kMatchSame>, TCmpTT<kMinionOrGroupTargets>>,
                           ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>, kWalkNeutral, kWalkRefuse>>> {
public:
    using TRecastOnExpire::TRecastOnExpire;
    KS_CARD_IDENTITY(1021, "Slave Labor")
};

// -1 melee and -1 missile damage; each play from the hand leaves a dearer copy in it.
class STerrifyingMystery final
    : public TExpanseCost<TAlterFixed<
          kStatMelee, -1,
          TAlterFixed<kStatMissile, -1,
                      TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>> {
public:
    using TExpanseCost::TExpanseCost;
    KS_CARD_IDENTITY(1022, "Terrifying Mystery")
};

// Every squandered card played from a hand goes back into its owner's deck.
class SWasteNot final
    : public TInsertsCardRandom<TPostSquanderOnce<ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>> {
public:
    using TInsertsCardRandom::TInsertsCardRandom;
    KS_CARD_IDENTITY(1023, "Waste Not")
    void OnPostSquanderOnce(CSpell* spell) override {
        if (!InsertCard(spell))
            return;
        const std::string text = SpellNameString(spell) + " has been inserted into your deck.";
        SpellAnnounceString(this, text, kAudienceOwn, kShowAsMessage);
    }
};

} // namespace

void RegisterBraDeathSpells() {
    RegisterSpellCreator(SDehydration::kId, CreateSpellOf<SDehydration>);
    RegisterSpellCreator(SFamine::kId, CreateSpellOf<SFamine>);
    RegisterSpellCreator(SGarroteOfBesKandra::kId, CreateSpellOf<SGarroteOfBesKandra>);
    RegisterSpellCreator(SHarmMonster::kId, CreateSpellOf<SHarmMonster>);
    RegisterSpellCreator(SKeeperCode::kId, CreateSpellOf<SKeeperCode>);
    RegisterSpellCreator(SSlaveLabor::kId, CreateSpellOf<SSlaveLabor>);
    RegisterSpellCreator(STerrifyingMystery::kId, CreateSpellOf<STerrifyingMystery>);
    RegisterSpellCreator(SWasteNot::kId, CreateSpellOf<SWasteNot>);
    RegisterHelperCreator(HSlaveLabor::kId, CreateSpellOf<HSlaveLabor>);
}
