// The justice cards of the set Brannock.
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/all_spells_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_beat_layers.h"
#include "kestrane/spells/_support/combat_hopping.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/death_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/hel_hope_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/hop_square_pickers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/recast_layers.h"
#include "kestrane/spells/_support/recast_on_expire.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/square_mothers.h"
#include "kestrane/spells/_support/structure_entry_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/brannock/brannock.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kRetributionCard = 115;
constexpr int kJusticarsCard = 538;

// Comparators on the comparing card's own countdown; the candidate is not looked at. Read unsigned, a spell
// without a countdown (-1) is never at most N.
template <int kTurns> struct TCmpDur_eq {
    bool operator()(const CSpell* self, const CSpell*) const { return self->GetRemainingTurns() == kTurns; }
};
template <int kTurns> struct TCmpDur_leq {
    bool operator()(const CSpell* self, const CSpell*) const {
        return static_cast<uint32_t>(self->GetRemainingTurns()) <= static_cast<uint32_t>(kTurns);
    }
};

// Widens the seeds to the squares of the gather type that match the flag word, then widens those by Next.
template <GatherTypeName kGatherType, uint32_t kFlags, class Next> struct TExpandList {
    void operator()(const std::vector<CSquare*>& seeds, CPlayer* player, std::vector<CSquare*>& out) const {
        std::vector<CSquare*> middle;
        TExpandLeaf<kGatherType, kFlags>()(seeds, player, middle);
        Next()(middle, player, out);
    }
};

// --- Breaking the Chains ---

// The other players' card enchantments on the friendly minion go.
class SBreakingTheChains final
    : public TCheckReq<TCheckIsFriendly<1>,
                       TDispelIf<kTargetMinion, TCmpCaster<kMatchOther>,
                                 ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetMinion>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(1040, "Breaking the Chains")
};

// --- Granite Guardian ---

// Where the guardian surfaces: next to an enemy recruit group beside one of its player's structures.
constexpr uint32_t kOwnStructures = kSqStructure | kSqOwn;
constexpr uint32_t kEnemyRecruitGroups = kSqGroup | kSqNotOwn | kSqNoMonsterGroup;
constexpr uint32_t kOpenGround = kSqNoGroup | kSqNoStructure;
using CGuardianSquares =
    THopRegion<kOwnStructures,
               TExpandList<kGatherAdjacent, kEnemyRecruitGroups, TExpandLeaf<kGatherAdjacent, kOpenGround>>>;

// A guardian kept off the board that steps in only to fight.
class SGraniteGuardian final
    : public TCombatHopper<TPickByPriority<CGuardianSquares, kSqNoMonsterGroup>,
                           TCreateMonsterGroup<kChooseTargetController, 1,
                                               THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetWorld>>>> {
public:
    using TCombatHopper::TCombatHopper;
    KS_CARD_IDENTITY(1041, "Granite Guardian")
    static constexpr MonsterDefn kMonster = {
        kHouseJustice,
        3, // stays off the board between combats
        {.m_melee = 4, .m_maxHitPoints = 15, .m_armor = 3, .m_attacks = 1, .m_level = 2},
        {.m_spare = -1,
         .m_moveRange = 0,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 5,
         .m_huntRange = 8,
         .m_huntStyle = 0}};
};

// --- Ozande ---

using HOzande = THelper<4358, 0, TIsHero<ESpell<YDCreatureSpell, kSpellTypeHero, kTargetRecruit>>>;

// A War swordsman, trained and bearing Retribution, joins the friendly group, which the Justicars lead.
class XOzande final
    : public TCheckReq<
          TCheckIsFriendly<1>,
          TAddHero<kHouseWarBit, kClassSwordsman, HOzande::kId,
                   TCastOnGroup<SGroupAlways, SCastGroupOnce,
                                TVisible<TMakeGroupSpell<kJusticarsCard, kOwnTargetType>, 1>,
                                ESpell<CInfectiousCreatureSpell, kSpellTypeHero, kTargetRecruitGroup>>,
                   SCreaturePromote>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(1042, "Ozande")
    KS_CARD_CLONE(XOzande)

    void OnRecruitAdded(YDCreature* recruit) override {
        TCheckReq::OnRecruitAdded(recruit);
        if (CSpell* retribution = CreateSpellById(kRetributionCard, GetController()))
            CastSpellOnMinion(retribution, recruit, nullptr, 0);
    }
};

// --- Preservation ---

// Then, for good, each structure of its player gives one more of each Justice mana.
using HPreservation = THelper<4359, 1043,
                              TRealshift<TAddMana<THouseMana<1, kHouseJusticeBit>,
                                                  ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>>>;

// For three turns its player casts nothing on squares or structures.
class SPreservation final
    : public TRecastOnExpire<
          HPreservation::kId, SCopyGlobe, TZoomDup<1, 1>,
          TFinite2<
              3, TSquander<TCmpAnd<TCmpCaster<kMatchSame>, TCmpTT<kTargetSquare | kTargetStructure>>,
                           ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>, kWalkNeutral, kWalkRefuse>>> {
public:
    using TRecastOnExpire::TRecastOnExpire;
    KS_CARD_IDENTITY(1043, "Preservation")
};

// --- Road Building ---

class SRoadBuilding;

// No square spell of anyone lands on a paved square.
using HRoadBuilding =
    THelper<4360, 1044,
            TTellsMother<SRoadBuilding,
                         TSquander<TCmpTT<kTargetSquare>, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>,
                                   kWalkNeutral, kWalkRefuse>>>;

// Paves the squares of its square's row and column within its region, off structures.
constexpr uint32_t kRoadSquares = kSqSameRow | kSqSameColumn | kSqNoFootprint | kSqNoStructure;

class SRoadBuilding final : public THiddenSquareMother<HRoadBuilding, kGatherRegion | kGatherSkipSpell,
                                                       static_cast<int>(kRoadSquares),
                                                       ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>> {
public:
    using THiddenSquareMother::THiddenSquareMother;
    KS_CARD_IDENTITY(1044, "Road Building")
};

// --- Rule by Example ---

// Its second turn binds its own player, its third and fourth the others.
class SRuleByExample final
    : public TFinite2<
          4, TSquander<TCmpOr<TCmpAnd<TCmpDur_eq<3>, TCmpCaster<kMatchSame>>,
                              TCmpAnd<TCmpDur_leq<2>, TCmpCaster<kMatchOpponent>>>,
                       ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>, kWalkNeutral, kWalkRefuse>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(1045, "Rule by Example")
};

// --- Summoning Licensure ---

// Stops the next summoning anyone plays, and goes with it.
class SSummoningLicensure final
    : public TSquander<TCmpAnd<TCmpState<kSpellPlayed>, TCmpST<kSpellTypeSummoning>>,
                       TExpires<ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>, kWalkNeutral,
                       kWalkRefuse> {
public:
    using TSquander::TSquander;
    KS_CARD_IDENTITY(1046, "Summoning Licensure")

    void OnSquandered(CSpell*) override { Expire(); }
};

// --- Trump ---

// The enchantment played last, by whoever, goes.
class STrump final : public TApplyAllSpells<SSpIsTrumpable, SSpThunkMaxIndex,
                                            ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TApplyAllSpells::TApplyAllSpells;
    KS_CARD_IDENTITY(1047, "Trump")

    void OnAppliedAll(int, SSpThunkMaxIndex& newest) override {
        if (CSpell* held = newest.GetHeld())
            DispelSpell(held, nullptr);
    }
};

} // namespace

void RegisterBraJusticeSpells() {
    RegisterSpellCreator(XOzande::kId, CreateSpellOf<XOzande>);
    RegisterHelperCreator(HOzande::kId, CreateSpellOf<HOzande>);
    RegisterSpellCreator(SBreakingTheChains::kId, CreateSpellOf<SBreakingTheChains>);
    RegisterSummoningCard<SGraniteGuardian>();
    RegisterSpellCreator(SPreservation::kId, CreateSpellOf<SPreservation>);
    RegisterSpellCreator(SRoadBuilding::kId, CreateSpellOf<SRoadBuilding>);
    RegisterSpellCreator(SRuleByExample::kId, CreateSpellOf<SRuleByExample>);
    RegisterSpellCreator(SSummoningLicensure::kId, CreateSpellOf<SSummoningLicensure>);
    RegisterSpellCreator(STrump::kId, CreateSpellOf<STrump>);
    RegisterHelperCreator(HPreservation::kId, CreateSpellOf<HPreservation>);
    RegisterHelperCreator(HRoadBuilding::kId, CreateSpellOf<HRoadBuilding>);
}
