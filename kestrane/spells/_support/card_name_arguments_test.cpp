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
#include "kestrane/spells/_support/combat_hopping.h"
#include "kestrane/spells/_support/cor_body_layers.h"
#include "kestrane/spells/_support/create_relation.h"
#include "kestrane/spells/_support/damage_sweep_pave_layers.h"
#include "kestrane/spells/_support/damage_zero_layers.h"
#include "kestrane/spells/_support/despair_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/flood_layers.h"
#include "kestrane/spells/_support/hel_abomination_layers.h"
#include "kestrane/spells/_support/hel_body_layers.h"
#include "kestrane/spells/_support/hel_death_layers.h"
#include "kestrane/spells/_support/hel_despair_layers.h"
#include "kestrane/spells/_support/hel_hope_layers.h"
#include "kestrane/spells/_support/hel_justice_layers.h"
#include "kestrane/spells/_support/hel_unmaking_layers.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hop_square_pickers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/initiative_layers.h"
#include "kestrane/spells/_support/justice_layers.h"
#include "kestrane/spells/_support/keep_recruit_layers.h"
#include "kestrane/spells/_support/life_layers.h"
#include "kestrane/spells/_support/locus_layers.h"
#include "kestrane/spells/_support/making_functors.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/nature_layers.h"
#include "kestrane/spells/_support/no_cost_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/pave_random_layers.h"
#include "kestrane/spells/_support/recruit_groups.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/relation_checks.h"
#include "kestrane/spells/_support/rescue_layers.h"
#include "kestrane/spells/_support/reveal_layers.h"
#include "kestrane/spells/_support/spell_cost_by_house.h"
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
// SPred and SChain are declared without a body, so an entry may only name a layer's
// specialization. Anything that made the compiler look inside one of the two, such as a constraint
// on a child's members, would turn the first assertion of that entry false.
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

// Each entry declares a variable template called by its first word, so these names must differ
// from one another within the namespace. Because kArg is a template parameter, a type that cannot
// be formed makes the requires expression false instead of stopping the build. All three
// assertions use the same template-id, so once the first has passed, only the type of the value at
// kArg can explain the two refusals.
KS_NAMES_ONLY(kSpellRootType, kSpellTypeAlteration, ESpell<CSpell, kArg, kTargetSquare>);
KS_NAMES_ONLY(kSpellRootTarget, kTargetSquare, ESpell<CSpell, kSpellTypeAlteration, kArg>);
// A joined mask is tested on purpose: the first assertion holds only if | on two target names
// gives a target name again. The number offered bare and under the foreign vocabulary is then 15,
// the value the test at the end reads.
KS_NAMES_ONLY(kDispelMask, kTargetMinion | kTargetGroup, TDispel<kArg, SChain>);
KS_NAMES_ONLY(kDispelIfMask, kTargetMinion, TDispelIf<kArg, SPred, SChain>);
KS_NAMES_ONLY(kWrackMask, kTargetStructure, TWrack<kArg, SChain>);
KS_NAMES_ONLY(kWrackIfMask, kTargetStructure, TWrackIf<kArg, SPred, SChain>);
KS_NAMES_ONLY(kCompareTarget, kTargetGroup, TCmpTT<kArg>);
KS_NAMES_ONLY(kDispelAllMask, kTargetTerrain, TDispelAll<kArg, SChain>);
// The complement operator has to keep the vocabulary too, or a mask meaning all but one target
// type could not be written at this argument.
KS_NAMES_ONLY(kDestroyableMask, ~kTargetTerrain, TSpIsDestroyableIf<kArg, SPred>);
// The leading 4111 is a bare number in all three assertions and is accepted there, so the refusal
// concerns the position of kArg and not numbers in general.
KS_NAMES_ONLY(kMadeTarget, kOwnTargetType, TMakeSpell<4111, kArg>);
KS_NAMES_ONLY(kMadeGroupTarget, kTargetGroup, TMakeGroupSpell<4111, kArg>);
KS_NAMES_ONLY(kCompareSpellType, kSpellTypeSummoning, TCmpST<kArg>);
KS_NAMES_ONLY(kVisibleSpellType, kSpellTypeAlteration, TCountVisible<kArg, SChain>);
// Walk kinds join the same way as target types: the or of two names is still a name that the layer
// accepts.
KS_NAMES_ONLY(kWalkMask, kWalkSwimming | kWalkFlying, TTerrainWalk<kArg, SChain>);
// Here the predicate comes before the mask, unlike in TDispelIf and TWrackIf. The template-id has
// to follow the parameter order of its own layer, or the first assertion fails.
KS_NAMES_ONLY(kWalkIfMask, kWalkFlame, TTerrainWalkIf<SPred, kArg, SChain>);
KS_NAMES_ONLY(kEnterMask, kWalkSwimming, TAllowEnter<kArg, SChain>);
KS_NAMES_ONLY(kHasWalk, kWalkFlying, THasWalk<kArg, 1>);
// TTerrain has three named arguments among plain numbers, so it gets three entries. In each one
// the other two hold valid names, which ties a failure to a single position.
KS_NAMES_ONLY(kTerrainKind, kTerrainMountain, TTerrain<kArg, 85, 4, 100, kWalkClimbing, kWalkNone, SChain>);
// kWalkClimbing reads as 4, so this entry offers a bare 4 as the fifth argument and sees it
// refused, while the 4 written as the third argument of the same template-id is accepted as a
// plain number.
KS_NAMES_ONLY(kTerrainWalks, kWalkClimbing, TTerrain<kTerrainMountain, 85, 4, 100, kArg, kWalkNone, SChain>);
KS_NAMES_ONLY(kTerrainImmunities, kWalkFlame,
              TTerrain<kTerrainMountain, 85, 4, 100, kWalkClimbing, kArg, SChain>);
// The answers for a passed and a failed predicate are separate arguments, so each has its own
// entry. The same pairing follows for TCheckReq and TCheckState.
KS_NAMES_ONLY(kSquanderPass, kWalkNeutral, TSquander<SPred, SChain, kArg, kWalkRefuse>);
KS_NAMES_ONLY(kSquanderFail, kWalkRefuse, TSquander<SPred, SChain, kWalkNeutral, kArg>);
KS_NAMES_ONLY(kCheckPass, kWalkNeutral, TCheckReq<SPred, SChain, kArg, kWalkRefuse>);
KS_NAMES_ONLY(kCheckFail, kWalkRefuse, TCheckReq<SPred, SChain, kWalkNeutral, kArg>);
// The leading 1 stays a plain number, while both answers after the chain must be names.
KS_NAMES_ONLY(kStatePass, kWalkNeutral, TCheckState<1, SPred, SChain, kArg, kWalkRefuse>);
KS_NAMES_ONLY(kStateFail, kWalkRefuse, TCheckState<1, SPred, SChain, kWalkNeutral, kArg>);
KS_NAMES_ONLY(kPaved, kTerrainForest, TPave<0, kArg, SChain>);
KS_NAMES_ONLY(kCheckedTerrain, kTerrainWater, TCheckTerrain<kArg, 1>);
KS_NAMES_ONLY(kTemporaryTerrain, kTerrainLava, TTempTerrain<kArg, 0, SChain>);
// Gather type and terrain are neighbours here, both integers underneath. Separate vocabularies are
// what stop a card from compiling with the two exchanged, so both positions are tested.
KS_NAMES_ONLY(kPavesGather, kGatherBlock, TPavesArea<kArg, kTerrainDesert, SChain>);
KS_NAMES_ONLY(kPavesTerrain, kTerrainDesert, TPavesArea<kGatherBlock, kArg, SChain>);
KS_NAMES_ONLY(kPaveGather, kGatherAdjacent, TPaveArea<kArg, kTerrainWater, SChain>);
KS_NAMES_ONLY(kPaveTerrain, kTerrainWater, TPaveArea<kGatherAdjacent, kArg, SChain>);
// This entry and the two after it vary only the gather type; the choice code in front of it has
// its own entries further down, with the gather type held fixed.
KS_NAMES_ONLY(kAppliesGather, kGatherBoard, TAppliesToSquares<kChooseNobody, kArg, 0, SPred, SChain>);
KS_NAMES_ONLY(kApplyGather, kGatherBoard, TApplyToSquares<kChooseNobody, kArg, 0, SPred, SChain>);
KS_NAMES_ONLY(kCommenceGather, kGatherAdjacent, TApplyCommenceSquares<kChooseNobody, kArg, 0, SPred, SChain>);
KS_NAMES_ONLY(kRandomMoveGather, kGatherAdjacent, TRandomMove<kArg, 0, SChain>);
// Two plain numbers, two predicates and a chain surround the gather type, and only the third
// position is held to names here.
KS_NAMES_ONLY(kRelationGather, kGatherBoard, TCreateRelation<4111, 1, kArg, SPred, SPred, SChain>);
KS_NAMES_ONLY(kSquareMotherGather, kGatherSurrounding, TSquareMother<SPred, kArg, 0, SChain>);
// The test at the end of the file uses kHiddenMotherGather again with other arguments, so renaming
// this entry means changing that test as well.
KS_NAMES_ONLY(kHiddenMotherGather, kGatherRegion | kGatherSkipSpell,
              THiddenSquareMother<SPred, kArg, 0, SChain>);
KS_NAMES_ONLY(kZoneGather, kGatherAdjacent, TZoneMother<SPred, kArg, 0, SChain>);
KS_NAMES_ONLY(kAdjacentGather, kGatherBlock, TCheckAdjIter<SPred, kArg, 0, 0, 1>);
// The class argument is tested here with the house mask fixed at kAllHousesMask; the entries for
// the house mask of these templates come later and fix the class instead.
KS_NAMES_ONLY(kMinionClass, kClassAnyRecruit, TMinionHouse<kAllHousesMask, kArg>);
KS_NAMES_ONLY(kCheckedClass, kClassArcher, TCheckMinionHouse<kAllHousesMask, kArg>);
KS_NAMES_ONLY(kHostMinionClass, kClassMonster, THostMinionHouse<kAllHousesMask, kArg>);
KS_NAMES_ONLY(kVictimClass, kClassSwordsman, TVictimMinionHouse<kAllHousesMask, kArg>);
KS_NAMES_ONLY(kDamageZeroClass, kClassAnyMinion, TAlterDamageZero<0, kAllHousesMask, kArg, SChain>);
KS_NAMES_ONLY(kDamagesZeroClass, kClassAnyMinion, TAltersDamageZero<0, kAllHousesMask, kArg, SChain>);
KS_NAMES_ONLY(kDamageZeroIfClass, kClassMonster, TAlterDamageZeroIf<0, kAllHousesMask, kArg, SPred, SChain>);
KS_NAMES_ONLY(kSummoningCastClass, kClassMonster, TCastIterOnSummoning<kArg, SPred, SPred, SPred, SChain>);
KS_NAMES_ONLY(kInSquareClass, kClassMonster, TOnGroupInSquare<kArg, SChain>);
KS_NAMES_ONLY(kSummoningClass, kClassMonster, TOnSummoning<kArg, SChain>);
KS_NAMES_ONLY(kTestedClass, kClassAnyRecruit, TTestGroup<kMatchAny, kArg>);
KS_NAMES_ONLY(kFuneralClass, kClassAnyRecruit,
              TFuneral<kDeadOfAnyPlayer, kAllHousesMask, kArg, SPred, SChain>);
KS_NAMES_ONLY(kHeroClass, kClassSwordsman, TAddHero<kHouseWarBit, kArg, 4111, SChain, SPred>);
// House bits must also stay names when joined, since a card may compare against more than one
// house at once.
KS_NAMES_ONLY(kComparedHouse, kHouseDeathBit | kHouseDespairBit, TCmpHouse<kArg>);
KS_NAMES_ONLY(kHouseCostMask, kHouseJusticeBit, TAlterHouseCost<kArg, kChooseController, 0, 0, SChain>);
KS_NAMES_ONLY(kHouseCostChoice, kChooseController, TAlterHouseCost<kHouseJusticeBit, kArg, 0, 0, SChain>);
// Across these four mana entries the house argument is given both kOwnHouse and single house bits,
// so the special code and the bits are shown to fit the same kind of position.
KS_NAMES_ONLY(kHouseManaHouse, kOwnHouse, THouseMana<1, kArg>);
KS_NAMES_ONLY(kPrimaryManaHouse, kHouseMindBit, TPrimaryMana<1, kArg>);
KS_NAMES_ONLY(kHouseManaIfHouse, kHouseAbominationBit, THouseManaIf<1, kArg, SPred>);
KS_NAMES_ONLY(kPrimaryManaIfHouse, kOwnHouse, TPrimaryManaIf<1, kArg, SPred>);
// Mana kinds are the last vocabulary whose names are joined with | in these entries; the result
// must again be a name and not an int.
KS_NAMES_ONLY(kOneManaKind, kManaOrder | kManaWorld, TOneMana<1, kArg>);
KS_NAMES_ONLY(kGlobeBurstKind, kManaStrife, TGlobeBurst<kArg>);
KS_NAMES_ONLY(kGlobeManaKind, kManaClarity, TGlobe1Mana<kArg>);
KS_NAMES_ONLY(kTownManaKind, kManaWill, TTown2Mana<kArg>);
KS_NAMES_ONLY(kStructureOwner, kMatchSame, TCheckStructureWhose<kArg>);
KS_NAMES_ONLY(kComparedOwner, kMatchOther, TCmpOwner<kArg>);
KS_NAMES_ONLY(kConcealedFrom, kMatchAny, TConceal<kArg, SChain>);
KS_NAMES_ONLY(kStructureGiven, kDesignateNeutral, TCreateStructure<kArg, SChain>);
KS_NAMES_ONLY(kSound, kSoundCreateWater, TPlaySound<0, kArg, SChain>);
// kTerrainNone is a name like the other terrains, so a card that wants it has to write the name
// and cannot put its number here.
KS_NAMES_ONLY(kPavedFrom, kTerrainNone, TPaveOnMove<kArg, kTerrainDesert, SChain>);
KS_NAMES_ONLY(kPavedTo, kTerrainDesert, TPaveOnMove<kTerrainNone, kArg, SChain>);
// House masks and class codes of the recruit, novice and minion tests.
KS_NAMES_ONLY(kNovicesHouse, kHouseHopeBit, TAddNovices<2, kArg, SChain>);
// kHostHouse is accepted where the next entry puts a house bit, so a house argument can hold a
// special code as well as a mask, and both are held to the vocabulary.
KS_NAMES_ONLY(kAddsRecruitHouse, kHostHouse, TAddsRecruit<kArg, kClassSwordsman, SChain>);
KS_NAMES_ONLY(kAddsRecruitClass, kClassArcher, TAddsRecruit<kHouseWarBit, kArg, SChain>);
KS_NAMES_ONLY(kAddRecruitHouse, kHouseLifeBit, TAddRecruit<kArg, kClassSwordsman, SChain>);
// Host codes stand in both positions here, the house fixed and the class varied, which shows that
// the two can be used together.
KS_NAMES_ONLY(kAddRecruitClass, kHostClass, TAddRecruit<kHostHouse, kArg, SChain>);
KS_NAMES_ONLY(kVeteranHouse, kHouseMakingBit, TAddVeteran<kArg, kClassSwordsman, 4111, SChain, SPred>);
// The plain 4111 follows directly after the class, so the border between named and numeric
// arguments lies between the second and third position.
KS_NAMES_ONLY(kVeteranClass, kClassZiggy, TAddVeteran<kHouseMakingBit, kArg, 4111, SChain, SPred>);
KS_NAMES_ONLY(kHeroHouse, kHouseDeathBit, TAddHero<kArg, kClassSwordsman, 4111, SChain, SPred>);
KS_NAMES_ONLY(kKeepRecruitHouse, kHostHouse, TAddsOrbholdRecruit<kArg, kHostClass, SChain>);
KS_NAMES_ONLY(kKeepRecruitClass, kHostClass, TAddsOrbholdRecruit<kHostHouse, kArg, SChain>);
KS_NAMES_ONLY(kReplacedHouse, kHouseJusticeBit, TReplaceRecruit<kArg, kClassArcher, SChain>);
KS_NAMES_ONLY(kReplacedClass, kClassArcher, TReplaceRecruit<kHouseJusticeBit, kArg, SChain>);
// This entry and the next exchange random codes for fixed names at both positions, so the template
// is shown to accept either sort. The leading 0 and the closing 70 remain plain numbers.
KS_NAMES_ONLY(kRandomRecruitsHouse, kRandomHouse, TCreateRandomRecruits<0, kArg, kRandomClass, 70>);
KS_NAMES_ONLY(kRandomRecruitsClass, kClassSwordsman, TCreateRandomRecruits<0, kHouseUnmakingBit, kArg, 70>);
// This template takes no chain, so its template-id ends with the class; adding SChain would make
// the first assertion fail.
KS_NAMES_ONLY(kFixedRecruitsHouse, kHouseHopeBit, TCreateFixedRecruits<4, kArg, kClassSwordsman>);
KS_NAMES_ONLY(kFixedRecruitsClass, kClassArcher, TCreateFixedRecruits<4, kHouseHopeBit, kArg>);
KS_NAMES_ONLY(kPairFirstHouse, kHouseBodyBit,
              TPairClassHouse<kArg, kClassAnyRecruit, kAllHousesMask, kClassMonster>);
// House and class alternate through the four arguments of TPairClassHouse. Each of its entries
// moves kArg by one position and keeps the other three names unchanged, so the one that fails
// points at the argument that lost its type.
KS_NAMES_ONLY(kPairFirstClass, kClassAnyRecruit,
              TPairClassHouse<kHouseBodyBit, kArg, kAllHousesMask, kClassMonster>);
KS_NAMES_ONLY(kPairSecondHouse, kAllHousesMask,
              TPairClassHouse<kHouseBodyBit, kClassAnyRecruit, kArg, kClassMonster>);
KS_NAMES_ONLY(kPairSecondClass, kClassMonster,
              TPairClassHouse<kHouseBodyBit, kClassAnyRecruit, kAllHousesMask, kArg>);
KS_NAMES_ONLY(kMinionHouseMask, kHouseWarBit, TMinionHouse<kArg, kClassAnyRecruit>);
KS_NAMES_ONLY(kCheckedHouse, kHouseNatureBit, TCheckMinionHouse<kArg, kClassArcher>);
KS_NAMES_ONLY(kHostHouseMask, kHouseMindBit, THostMinionHouse<kArg, kClassMonster>);
KS_NAMES_ONLY(kVictimHouse, kHouseDespairBit, TVictimMinionHouse<kArg, kClassSwordsman>);
KS_NAMES_ONLY(kSharedCostHouse, kHouseMakingBit, TSharesHouseCost<kArg>);
// These entries complete the damage layers tested above for their class argument: now the class is
// fixed and the house varies.
KS_NAMES_ONLY(kDamagesZeroHouse, kHouseBodyBit, TAltersDamageZero<0, kArg, kClassAnyMinion, SChain>);
KS_NAMES_ONLY(kDamageZeroHouse, kAllHousesMask, TAlterDamageZero<0, kArg, kClassAnyMinion, SChain>);
KS_NAMES_ONLY(kDamageZeroIfHouse, kHouseLifeBit, TAlterDamageZeroIf<0, kArg, kClassMonster, SPred, SChain>);
KS_NAMES_ONLY(kTheirDamageZeroHouse, kHouseWarBit,
              TAlterTheirDamageZeroIf<0, kArg, kClassAnyRecruit, SPred, SChain>);
// The first argument is kMatchOther here and kDeadOfAnyPlayer in the entry for the class, so both
// names are accepted at that position.
KS_NAMES_ONLY(kFuneralHouse, kHouseDeathBit, TFuneral<kMatchOther, kArg, kClassAnyRecruit, SPred, SChain>);
KS_NAMES_ONLY(kNationHouse, kAnotherHouse, TChangeNation<kArg, 0, SChain>);
// Player match and choice codes.
KS_NAMES_ONLY(kFuneralRelation, kDeadOfAnyPlayer,
              TFuneral<kArg, kAllHousesMask, kClassAnyRecruit, SPred, SChain>);
// Together with the earlier entry for the class, this covers both arguments of TTestGroup.
KS_NAMES_ONLY(kTestedGroupOwner, kMatchSame, TTestGroup<kArg, kClassMonster>);
KS_NAMES_ONLY(kComparedCaster, kMatchSame, TCmpCaster<kArg>);
KS_NAMES_ONLY(kCountedDeaths, kMatchOpponent, TCountDies<kArg, SChain>);
KS_NAMES_ONLY(kCountedDeathsIf, kMatchAny, TCountDiesIf<kArg, SPred, SChain>);
// The choice code is an argument of its own beside the gather type, so this group repeats the
// three square layers with kArg moved to the front.
KS_NAMES_ONLY(kAppliesChoice, kChooseNobody, TAppliesToSquares<kArg, kGatherBoard, 0, SPred, SChain>);
KS_NAMES_ONLY(kApplyChoice, kChooseController, TApplyToSquares<kArg, kGatherBoard, 0, SPred, SChain>);
KS_NAMES_ONLY(kCommenceChoice, kChooseNobody, TApplyCommenceSquares<kArg, kGatherBoard, 0, SPred, SChain>);
KS_NAMES_ONLY(kInitiativeSwitched, kChooseNoEdge, TSwitchInitiative<kArg, SChain>);
KS_NAMES_ONLY(kInitiativeKept, kChooseController, TKeepInitiative<kArg, SChain>);
KS_NAMES_ONLY(kRecruitGroupsFor, kChooseNeutral, TCreatesRecruitGroup<kArg, SPred, SChain>);
KS_NAMES_ONLY(kRecruitGroupFor, kChooseController, TCreateRecruitGroup<kArg, SPred, SChain>);
// The cost layers take the choice code first. Different codes are used across these entries, so
// more than one name of the vocabulary is shown to be accepted.
KS_NAMES_ONLY(kWhoseCost, kChooseTargetOpponent, TAltersWhoseCost<kArg, SChain>);
KS_NAMES_ONLY(kWhoseFixedCost, kChooseController, TAltersFixedCost<kArg, SChain>);
KS_NAMES_ONLY(kNoCostFor, kChooseController, TNoCost<kArg, SChain>);
KS_NAMES_ONLY(kSpellCostFor, kChooseControllerOpponent, TAltersSpellCost<kArg, 1, 2, SPred, SChain>);
// The conditional form needs one predicate more than the layer in the entry before it; with only
// one, the type could not be named and the first assertion would fail.
KS_NAMES_ONLY(kSpellCostIfFor, kChooseController, TAlterSpellCostIf<kArg, 1, 2, SPred, SPred, SChain>);
KS_NAMES_ONLY(kBurstCostFor, kChooseTargetOpponent, TBurstCostN<kArg, 1, SChain>);
// Gather types and terrain of the square pickers and pavers.
KS_NAMES_ONLY(kExpandedGather, kGatherAdjacent, TExpandLeaf<kArg, 0>);
KS_NAMES_ONLY(kFloodGather, kGatherRegion, TFlood<0, kArg, SPred, SChain>);
// Plain numbers stand on both sides of the gather type, so a number slipped by one position would
// land on kArg's place and be refused.
KS_NAMES_ONLY(kExistsGather, kGatherSurrounding, TCheckExistsSquare<0, kArg, 1>);
KS_NAMES_ONLY(kRecastGather, kGatherBoard, TRecastSquareSummoning<4111, 0, kArg, SChain>);
KS_NAMES_ONLY(kVicinityGather, kGatherAdjacent, TAnyInVicinity<0, kArg>);
// Two plain numbers come first, then gather type and terrain. As with the other paving layers,
// each of the two names gets its own entry.
KS_NAMES_ONLY(kPavesRandomGather, kGatherBlock, TPavesRandom<1, 0, kArg, kTerrainForest, SChain>);
KS_NAMES_ONLY(kPavesRandomTerrain, kTerrainForest, TPavesRandom<1, 0, kGatherBlock, kArg, SChain>);
KS_NAMES_ONLY(kPaveRandomGather, kGatherBoard, TPaveRandom<1, 0, kArg, kTerrainLava, SChain>);
KS_NAMES_ONLY(kPaveRandomTerrain, kTerrainLava, TPaveRandom<1, 0, kGatherBoard, kArg, SChain>);
KS_NAMES_ONLY(kSpellTerrain, kTerrainWater, TSpellTerrain<kArg, 1>);

#undef KS_NAMES_ONLY

// A name is its number wherever a number is asked for, so nothing stored, logged or sent changes; only a
// bare number never turns into a name by itself.
static_assert(sizeof(WalkKindName) == sizeof(int) && std::is_trivially_copyable_v<WalkKindName>);
// The first half is what makes the bare-number assertions above hold; the second lets a name be
// used where an int is expected. The trait looks only at implicit conversion, so an explicit
// construction such as ForeignName(number) still compiles, and the macro depends on that.
static_assert(!std::is_convertible_v<int, WalkKindName> && std::is_convertible_v<WalkKindName, int>);
// Both types turn into int, but the language does not go on from that int to the other name, since
// an implicit conversion may use only one user-defined step.
static_assert(!std::is_convertible_v<WalkAnswerName, WalkKindName>);

// The entries above check which types are accepted; this test checks the numbers behind the names
// and the types that the operators return.
TEST(CardNames, ReadAsTheirNumbersAndMasksStayNames) {
    // Copy initialization compiles only through the implicit conversion to int, so this line would
    // break if that conversion became explicit.
    const int climbing = kWalkClimbing;
    EXPECT_EQ(climbing, 4);
    EXPECT_EQ(kTargetMinion | kTargetGroup, 15);
    // The extra parentheses keep the comma inside is_same_v from splitting the macro's argument in
    // two.
    EXPECT_TRUE((std::is_same_v<decltype(kTargetMinion | kTargetGroup), TargetTypeName>));
    EXPECT_EQ(kHouseDeathBit & kAllHousesMask, 128);
    // The 128 shows that kTargetTerrain lacks that bit, and that any other bit of kTargetWorld
    // also belongs to kTargetTerrain.
    EXPECT_EQ(~kTargetTerrain & kTargetWorld, 128);
    // With a plain number the result is a plain number, which an argument of a vocabulary refuses.
    EXPECT_TRUE((std::is_same_v<decltype(kGatherRegion | 0x100), int>));
    // The operand 0x100 is an int, so the whole argument is deduced as int and the layer cannot be
    // named with it. The value is false rather than a compile error because the check sits inside
    // the variable template.
    EXPECT_FALSE(kHiddenMotherGather<kGatherRegion | 0x100>);
    EXPECT_TRUE(kHiddenMotherGather<kGatherRegion | kGatherSkipSpell>);
}

} // namespace
