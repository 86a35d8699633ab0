// The making cards of the set Brannock.
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/damage_sweep_pave_layers.h"
#include "kestrane/spells/_support/deck_partition.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/empty_random_functors.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/hel_justice_layers.h"
#include "kestrane/spells/_support/hel_mind_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/making_functors.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/recruit_groups.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/recurse_cost.h"
#include "kestrane/spells/_support/spell_cost_by_house.h"
#include "kestrane/spells/_support/structure_entry_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/unmaking_layers.h"
#include "kestrane/spells/brannock/brannock.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scard/card_quantity.h"
#include "orbhold/scoll/card_predicates.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"

namespace {

// Helper ids of this file.
constexpr int kTheraldaHeroId = 4363;
constexpr int kAppellantOfHopeId = 4364;
constexpr int kFieldArmorerHelperId = 4365;
constexpr int kFieldArmorerCard = 1059;
// The terrain helper that raises a mountain.
constexpr int kMountainHelperId = 4105;
// Card texts travel to the player concerned only and show where they are spoken.
constexpr int kToNeutralAudience = 2;
constexpr int kShownHere = 20;
// The number of each kind of recruit a hopeful crowd brings.
constexpr int kAppealRecruits = 4;
// The turns an airship stays aloft between landings.
constexpr int kAirshipTurns = 10;
// The turns Boret'hu's Influence lasts.
constexpr int kInfluenceTurns = 2;
// The armor points among a minion's stats.
constexpr int kArmorStat = 8;
// Relation flags of the player a deck belongs to: the local player's or the opponent's.
constexpr int kLocalOrOpponent = 3;

// --- Theralda Glaivesforge ---

// While the hero lives, her player's spells of other houses that ask for Order or Will cost one less in each
// mana kind of their house (on that player's client, which prices them).
using HTheraldaGlaivesforge = THelper<
    kTheraldaHeroId, 0,
    TIsHero<TAlterSpellCostIf<kChooseController, -1, -1, SCostHouse, TSharesHouseCost<kHouseMakingBit>,
                              ESpell<YDCreatureSpell, kSpellTypeHero, kTargetRecruit>>>>;

// Once a game: a trained Making swordsman on a keep or town of the caster's (or nobody's) that has room.
class XTheraldaGlaivesforge final
    : public TCheckReq<TCheckIsFriendly<1>,
                       TAddHero<kHouseMakingBit, kClassSwordsman, HTheraldaGlaivesforge::kId,
                                ESpell<CSpell, kSpellTypeHero, kTargetStructure>, SCreaturePromote>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(1063, "Theralda Glaivesforge")
};

// --- Appeal to Hope ---

// Each minion of the crowd is an appellant and shows the card when inspected.
class HAppellantOfHope final
    : public TCloneAs<
          HAppellantOfHope,
          THelper<kAppellantOfHopeId, 0,
                  TCardArt<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>>>> {
public:
    using TCloneAs::TCloneAs;
    const char* GetHeroName() const override { return "Appellant of Hope"; }
};

using PAppealRecruits = TGriAnd<TCreateFixedRecruits<kAppealRecruits, kHouseHopeBit, kClassSwordsman>,
                                TCreateFixedRecruits<kAppealRecruits, kHouseHopeBit, kClassArcher>>;

// On an empty keep or town of the caster's: a neutral crowd of four swordsmen and four archers of Hope
// that stands where it is, run by the computer.
class SAppealToHope final
    : public TCheckReq<
          TCheckKeepOrTownWhose<kMatchSame>,
          TCheckReq<TCheckIsEmpty<1>,
                    TAddOneSpell<TMakeGroupSpell<HGroupCantMove::kId, kOwnTargetType>,
                                 TAddOneSpell<TMakeGroupSpell<kAppellantOfHopeId, kOwnTargetType>,
                                              TCreateRecruitGroup<kChooseNeutral, PAppealRecruits,
                                                                  ESpell<CSpell, kSpellTypeManifestation,
                                                                         kTargetStructure>>>>,
                    kWalkNeutral, kWalkRefuse>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(1056, "Appeal to Hope")
};

// --- Boret'hu's Influence ---

// For two turns every card either player plays goes back, a new copy, to the bottom of that player's deck.
class SBorethusInfluence final
    : public TFinite2<kInfluenceTurns,
                      TNoteEnchant<TCmpBool<1>, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(1057, "Boret'hu's Influence")

    // The copy goes to the deck of the card's player, which only that player's client holds.
    void OnNoted(CSpell* noted) override {
        if (!noted || !IsLocalPlayer(noted->GetController()))
            return;
        IKSKernel* kernel = Kernel();
        if (!kernel)
            return;
        const SCardRef card{noted->GetSpellId(), noted->GetHouse()};
        kernel->Cards().AppendCardToDeck(card);
        SpellAnnounceString(
            this, GetCardManager().GetCardName(card.cardId) + " has been added to the bottom of your deck.",
            kToNeutralAudience, kShownHere);
    }
};

// --- Dwarven Airship ---

// A friendly group flies, and so passes every terrain, for ten turns, each landing at a keep or town
// starting them again; when they run out the whole group is lost.
class SDwarvenAirship final
    : public TCheckState<
          kSpellInHand | kSpellPlayed, TCheckIsFriendly<1>,
          TFinite2<kAirshipTurns,
                   TTerrainWalk<kWalkFlying, TOnEnterStructure<TSGQSetDuration<kAirshipTurns>,
                                                               ESpell<CInfectiousCreatureSpell,
                                                                      kSpellTypeConjuration, kTargetGroup>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckState::TCheckState;
    KS_CARD_IDENTITY(1058, "Dwarven Airship")
    KS_CARD_CLONE(SDwarvenAirship)

    void OnFiniteExpired() override {
        TCheckState::OnFiniteExpired();
        TCountedRef<CSpell> keep(this);
        CGroup* group = GetSpellTargetGroup(this);
        if (!KS_CHECK(group != nullptr))
            return;
        group->KickAll(nullptr, this, kKillInCombat, nullptr);
    }
};

// --- Field Armorer ---

// One more armor, shown as the Field Armorer card.
using HFieldArmorer = THelper<
    kFieldArmorerHelperId, kFieldArmorerCard,
    TAlterFixed<kArmorStat, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>;

using PArmorerGatherer = TGatherMinions<SGroupAlways, TCrHasSpell<kFieldArmorerHelperId, 0>>;

// At every turn start one random minion of the caster's recruit groups beside the armorer's that lacks the
// armor gets it.
class SFieldArmorer final
    : public THasHelper<
          kFieldArmorerHelperId,
          TCheckState<
              kSpellInHand | kSpellPlayed, TCheckIsFriendly<1>,
              TApplyCommenceSquares<kChooseTargetController, kGatherAdjacent,
                                    kSqGroup | kSqOwn | kSqNoMonsterGroup, PArmorerGatherer,
                                    TZoomCastHelper_<TCastsOnMinion<
                                        SIsTrue, SCastOnce, TMakeSpell<kFieldArmorerHelperId, kOwnTargetType>,
                                        ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>,
              kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(kFieldArmorerCard, "Field Armorer")

    void OnApplied(PArmorerGatherer& gathered) override {
        TCountedRef<CSpell> keep(this);
        CGameContext* game = Game();
        if (!game)
            return;
        if (YDCreature* minion = gathered.GetCandidates().PickRandom(*game))
            CastOn(this, minion);
    }
};

// --- Natural Defenses ---

// A square beside a keep or town of the caster's becomes a mountain.
class SNaturalDefenses final
    : public THasHelper<kMountainHelperId,
                        TCheckReq<TCheckAdjIter<TCheckKeepOrTownWhose<kMatchSame>, kGatherAdjacent, 0, 1, 1>,
                                  TPave<kPaveOnActivate, kTerrainMountain,
                                        ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>,
                                  kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(1060, "Natural Defenses")
};

// --- Pinnacle of Order ---

// One more armor; played from the hand it comes back with one more token, costing one more.
class SPinnacleOfOrder final
    : public TAlterFixed<
          kArmorStat, 1,
          TAlterRoot<TExpanseCost<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(1061, "Pinnacle of Order")
};

// --- Quantum Mechanic ---

// Both players' decks: the cards paid in one kind of mana come first, each group in its order.
class SQuantumMechanic final : public TPartitionDeck<kLocalOrOpponent, SCardMonoCost,
                                                     ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TPartitionDeck::TPartitionDeck;
    KS_CARD_IDENTITY(1062, "Quantum Mechanic")
};

} // namespace

void RegisterBraMakingSpells() {
    RegisterSpellCreator(XTheraldaGlaivesforge::kId, CreateSpellOf<XTheraldaGlaivesforge>);
    RegisterHelperCreator(HTheraldaGlaivesforge::kId, CreateSpellOf<HTheraldaGlaivesforge>);
    RegisterSpellCreator(SAppealToHope::kId, CreateSpellOf<SAppealToHope>);
    RegisterSpellCreator(SBorethusInfluence::kId, CreateSpellOf<SBorethusInfluence>);
    RegisterSpellCreator(SDwarvenAirship::kId, CreateSpellOf<SDwarvenAirship>);
    RegisterSpellCreator(SFieldArmorer::kId, CreateSpellOf<SFieldArmorer>);
    RegisterSpellCreator(SNaturalDefenses::kId, CreateSpellOf<SNaturalDefenses>);
    RegisterSpellCreator(SPinnacleOfOrder::kId, CreateSpellOf<SPinnacleOfOrder>);
    RegisterSpellCreator(SQuantumMechanic::kId, CreateSpellOf<SQuantumMechanic>);
    RegisterHelperCreator(HAppellantOfHope::kId, CreateSpellOf<HAppellantOfHope>);
    RegisterHelperCreator(HFieldArmorer::kId, CreateSpellOf<HFieldArmorer>);
}
