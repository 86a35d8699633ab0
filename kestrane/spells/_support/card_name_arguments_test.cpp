// The card vocabulary's template arguments take names only: each argument that names a spell type, target
// type, walk kind or answer, terrain, gather type, minion class, house mask, mana kind, player match or
// choice code or sound takes a name of its vocabulary, and refuses the bare number of that name and a name of
// another vocabulary with the same number. A card class that writes a number there does not compile.
#include <type_traits>

#include <gtest/gtest.h>

#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/create_relation.h"
#include "kestrane/spells/_support/damage_sweep_pave_layers.h"
#include "kestrane/spells/_support/despair_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/hel_body_layers.h"
#include "kestrane/spells/_support/hel_hope_layers.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/justice_layers.h"
#include "kestrane/spells/_support/life_layers.h"
#include "kestrane/spells/_support/locus_layers.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/nature_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/reveal_layers.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/spells/_support/square_mothers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/terrain_layers.h"
#include "kestrane/spells/_support/unmaking_layers.h"
#include "kestrane/spells/_support/zone_mother.h"
#include "orbhold/selements/card_name.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/sounds.h"

namespace {

// Stand-ins for the chains, predicates and children around the argument; naming a template's type needs
// no more than their names.
struct SChain;
struct SPred;
// A vocabulary of no layer: its names carry the same numbers as the real ones.
using ForeignName = TCardName<struct SForeignNames>;

// KS_NAMES_ONLY(Argument, name, template-id with kArg): the template takes the name at kArg, refuses its
// bare number and refuses the same number named in another vocabulary.
#define KS_NAMES_ONLY(Argument, Name, ...)                                                                   \
    template <auto kArg> constexpr bool Argument = requires {                                                \
        typename __VA_ARGS__;                                                                                \
    };                                                                                                       \
    static_assert(Argument<(Name)>, #Argument " takes its name");                                            \
    static_assert(!Argument<static_cast<int>(Name)>, #Argument " refuses a bare number");                    \
    static_assert(!Argument<ForeignName(static_cast<int>(Name))>, #Argument " refuses another vocabulary")

KS_NAMES_ONLY(kSpellRootType, kSpellTypeAlteration, ESpell<CSpell, kArg, kTargetSquare>);
KS_NAMES_ONLY(kSpellRootTarget, kTargetSquare, ESpell<CSpell, kSpellTypeAlteration, kArg>);
KS_NAMES_ONLY(kDispelMask, kTargetMinion | kTargetGroup, TDispel<kArg, SChain>);
KS_NAMES_ONLY(kDispelIfMask, kTargetMinion, TDispelIf<kArg, SPred, SChain>);
KS_NAMES_ONLY(kWrackMask, kTargetStructure, TWrack<kArg, SChain>);
KS_NAMES_ONLY(kWrackIfMask, kTargetStructure, TWrackIf<kArg, SPred, SChain>);
KS_NAMES_ONLY(kCompareTarget, kTargetGroup, TCmpTT<kArg>);
KS_NAMES_ONLY(kDispelAllMask, kTargetTerrain, TDispelAll<kArg, SChain>);
KS_NAMES_ONLY(kDestroyableMask, ~kTargetTerrain, TSpIsDestroyableIf<kArg, SPred>);
KS_NAMES_ONLY(kMadeTarget, kOwnTargetType, TMakeSpell<4111, kArg>);
KS_NAMES_ONLY(kMadeGroupTarget, kTargetGroup, TMakeGroupSpell<4111, kArg>);
KS_NAMES_ONLY(kCompareSpellType, kSpellTypeSummoning, TCmpST<kArg>);
KS_NAMES_ONLY(kVisibleSpellType, kSpellTypeAlteration, TCountVisible<kArg, SChain>);
KS_NAMES_ONLY(kWalkMask, kWalkSwimming | kWalkFlying, TTerrainWalk<kArg, SChain>);
KS_NAMES_ONLY(kWalkIfMask, kWalkFlame, TTerrainWalkIf<SPred, kArg, SChain>);
KS_NAMES_ONLY(kEnterMask, kWalkSwimming, TAllowEnter<kArg, SChain>);
KS_NAMES_ONLY(kHasWalk, kWalkFlying, THasWalk<kArg, 1>);
KS_NAMES_ONLY(kTerrainKind, kTerrainMountain, TTerrain<kArg, 85, 4, 100, kWalkClimbing, kWalkNone, SChain>);
KS_NAMES_ONLY(kTerrainWalks, kWalkClimbing, TTerrain<kTerrainMountain, 85, 4, 100, kArg, kWalkNone, SChain>);
KS_NAMES_ONLY(kTerrainImmunities, kWalkFlame,
              TTerrain<kTerrainMountain, 85, 4, 100, kWalkClimbing, kArg, SChain>);
KS_NAMES_ONLY(kSquanderPass, kWalkNeutral, TSquander<SPred, SChain, kArg, kWalkRefuse>);
KS_NAMES_ONLY(kSquanderFail, kWalkRefuse, TSquander<SPred, SChain, kWalkNeutral, kArg>);
KS_NAMES_ONLY(kCheckPass, kWalkNeutral, TCheckReq<SPred, SChain, kArg, kWalkRefuse>);
KS_NAMES_ONLY(kCheckFail, kWalkRefuse, TCheckReq<SPred, SChain, kWalkNeutral, kArg>);
KS_NAMES_ONLY(kStatePass, kWalkNeutral, TCheckState<1, SPred, SChain, kArg, kWalkRefuse>);
KS_NAMES_ONLY(kStateFail, kWalkRefuse, TCheckState<1, SPred, SChain, kWalkNeutral, kArg>);
KS_NAMES_ONLY(kPaved, kTerrainForest, TPave<0, kArg, SChain>);
KS_NAMES_ONLY(kCheckedTerrain, kTerrainWater, TCheckTerrain<kArg, 1>);
KS_NAMES_ONLY(kTemporaryTerrain, kTerrainLava, TTempTerrain<kArg, 0, SChain>);
KS_NAMES_ONLY(kPavesGather, kGatherBlock, TPavesArea<kArg, kTerrainDesert, SChain>);
KS_NAMES_ONLY(kPavesTerrain, kTerrainDesert, TPavesArea<kGatherBlock, kArg, SChain>);
KS_NAMES_ONLY(kPaveGather, kGatherAdjacent, TPaveArea<kArg, kTerrainWater, SChain>);
KS_NAMES_ONLY(kPaveTerrain, kTerrainWater, TPaveArea<kGatherAdjacent, kArg, SChain>);
KS_NAMES_ONLY(kAppliesGather, kGatherBoard, TAppliesToSquares<0, kArg, 0, SPred, SChain>);
KS_NAMES_ONLY(kApplyGather, kGatherBoard, TApplyToSquares<0, kArg, 0, SPred, SChain>);
KS_NAMES_ONLY(kCommenceGather, kGatherAdjacent, TApplyCommenceSquares<0, kArg, 0, SPred, SChain>);
KS_NAMES_ONLY(kRandomMoveGather, kGatherAdjacent, TRandomMove<kArg, 0, SChain>);
KS_NAMES_ONLY(kRelationGather, kGatherBoard, TCreateRelation<4111, 1, kArg, SPred, SPred, SChain>);
KS_NAMES_ONLY(kSquareMotherGather, kGatherSurrounding, TSquareMother<SPred, kArg, 0, SChain>);
KS_NAMES_ONLY(kHiddenMotherGather, kGatherRegion | kGatherSkipSpell,
              THiddenSquareMother<SPred, kArg, 0, SChain>);
KS_NAMES_ONLY(kZoneGather, kGatherAdjacent, TZoneMother<SPred, kArg, 0, SChain>);
KS_NAMES_ONLY(kAdjacentGather, kGatherBlock, TCheckAdjIter<SPred, kArg, 0, 0, 1>);
KS_NAMES_ONLY(kMinionClass, kClassAnyRecruit, TMinionHouse<kAllHousesMask, kArg>);
KS_NAMES_ONLY(kCheckedClass, kClassArcher, TCheckMinionHouse<kAllHousesMask, kArg>);
KS_NAMES_ONLY(kHostClass, kClassMonster, THostMinionHouse<kAllHousesMask, kArg>);
KS_NAMES_ONLY(kVictimClass, kClassSwordsman, TVictimMinionHouse<kAllHousesMask, kArg>);
KS_NAMES_ONLY(kDamageZeroClass, kClassAnyMinion, TAlterDamageZero<0, kAllHousesMask, kArg, SChain>);
KS_NAMES_ONLY(kDamagesZeroClass, kClassAnyMinion, TAltersDamageZero<0, kAllHousesMask, kArg, SChain>);
KS_NAMES_ONLY(kDamageZeroIfClass, kClassMonster, TAlterDamageZeroIf<0, kAllHousesMask, kArg, SPred, SChain>);
KS_NAMES_ONLY(kSummoningCastClass, kClassMonster, TCastIterOnSummoning<kArg, SPred, SPred, SPred, SChain>);
KS_NAMES_ONLY(kInSquareClass, kClassMonster, TOnGroupInSquare<kArg, SChain>);
KS_NAMES_ONLY(kSummoningClass, kClassMonster, TOnSummoning<kArg, SChain>);
KS_NAMES_ONLY(kTestedClass, kClassAnyRecruit, TTestGroup<7, kArg>);
KS_NAMES_ONLY(kFuneralClass, kClassAnyRecruit, TFuneral<0, kAllHousesMask, kArg, SPred, SChain>);
KS_NAMES_ONLY(kHeroClass, kClassSwordsman, TAddHero<kHouseWarBit, kArg, 4111, SChain, SPred>);
KS_NAMES_ONLY(kComparedHouse, kHouseDeathBit | kHouseDespairBit, TCmpHouse<kArg>);
KS_NAMES_ONLY(kHouseCostMask, kHouseJusticeBit, TAlterHouseCost<kArg, kChooseController, 0, 0, SChain>);
KS_NAMES_ONLY(kHouseCostChoice, kChooseController, TAlterHouseCost<kHouseJusticeBit, kArg, 0, 0, SChain>);
KS_NAMES_ONLY(kHouseManaHouse, kOwnHouse, THouseMana<1, kArg>);
KS_NAMES_ONLY(kPrimaryManaHouse, kHouseMindBit, TPrimaryMana<1, kArg>);
KS_NAMES_ONLY(kHouseManaIfHouse, kHouseAbominationBit, THouseManaIf<1, kArg, SPred>);
KS_NAMES_ONLY(kPrimaryManaIfHouse, kOwnHouse, TPrimaryManaIf<1, kArg, SPred>);
KS_NAMES_ONLY(kOneManaKind, kManaOrder | kManaWorld, TOneMana<1, kArg>);
KS_NAMES_ONLY(kGlobeBurstKind, kManaStrife, TGlobeBurst<kArg>);
KS_NAMES_ONLY(kGlobeManaKind, kManaClarity, TGlobe1Mana<kArg>);
KS_NAMES_ONLY(kTownManaKind, kManaWill, TTown2Mana<kArg>);
KS_NAMES_ONLY(kStructureOwner, kMatchSame, TCheckStructureWhose<kArg>);
KS_NAMES_ONLY(kComparedOwner, kMatchOther, TCmpOwner<kArg>);
KS_NAMES_ONLY(kConcealedFrom, kMatchAny, TConceal<kArg, SChain>);
KS_NAMES_ONLY(kStructureGiven, kMatchOpponent, TCreateStructure<kArg, SChain>);
KS_NAMES_ONLY(kSound, kSoundCreateWater, TPlaySound<0, kArg, SChain>);
KS_NAMES_ONLY(kPavedFrom, kTerrainNone, TPaveOnMove<kArg, kTerrainDesert, SChain>);
KS_NAMES_ONLY(kPavedTo, kTerrainDesert, TPaveOnMove<kTerrainNone, kArg, SChain>);

#undef KS_NAMES_ONLY

// A name is its number wherever a number is asked for, so nothing stored, logged or sent changes; only a
// bare number never turns into a name by itself.
static_assert(sizeof(WalkKindName) == sizeof(int) && std::is_trivially_copyable_v<WalkKindName>);
static_assert(!std::is_convertible_v<int, WalkKindName> && std::is_convertible_v<WalkKindName, int>);
static_assert(!std::is_convertible_v<WalkAnswerName, WalkKindName>);

TEST(CardNames, ReadAsTheirNumbersAndMasksStayNames) {
    const int climbing = kWalkClimbing;
    EXPECT_EQ(climbing, 4);
    EXPECT_EQ(kTargetMinion | kTargetGroup, 15);
    EXPECT_TRUE((std::is_same_v<decltype(kTargetMinion | kTargetGroup), TargetTypeName>));
    EXPECT_EQ(kHouseDeathBit & kAllHousesMask, 128);
    EXPECT_EQ(~kTargetTerrain & kTargetWorld, 128);
    // With a plain number the result is a plain number, which an argument of a vocabulary refuses.
    EXPECT_TRUE((std::is_same_v<decltype(kGatherRegion | 0x100), int>));
    EXPECT_FALSE(kHiddenMotherGather<kGatherRegion | 0x100>);
    EXPECT_TRUE(kHiddenMotherGather<kGatherRegion | kGatherSkipSpell>);
}

} // namespace
