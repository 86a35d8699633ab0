// The sphere Despair of the card set Vessary.
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/alter_quantity.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/empty_random_functors.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/gaze_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mirage_lure.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/reveal_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/unmaking_layers.h"
#include "kestrane/spells/_support/zone_mother.h"
#include "kestrane/spells/vessary/vessary.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

constexpr int kMirroredArmorId = 123;
constexpr int kIceHelperId = 4103; // the terrain spell of ice squares

// For three turns the minion strikes with as much less as the curse has turns left.
using HNihilsCurse = THelper<
    4177, 438,
    TFinite2<3, TAlterCalc<
                    1, SSubtractDuration,
                    TAlterCalc<2, SSubtractDuration,
                               TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetMinion>>>>>>;

// Whoever wounds the hero is cursed; the hero never takes recruits into its group.
class HNihil final
    : public TCloneAs<
          HNihil,
          THelper<4172, 0, TIsHero<TCantJoin<ESpell<YDCreatureSpell, kSpellTypeHero, kTargetRecruit>>>>> {
public:
    using TCloneAs::TCloneAs;

    void AlterOwnDamageTaken(YDCreature* attacker, int* damage, int flags) override {
        TCloneAs::AlterOwnDamageTaken(attacker, damage, flags);
        if (!attacker || !damage || *damage <= 0)
            return;
        if (CSpell* curse = CreateHelperById(HNihilsCurse::kId, GetController()))
            CastSpellOnMinion(curse, attacker, this, 0);
    }
};

// A Despair swordsman on an empty square of a structure that is the caster's or nobody's.
class XNihil final
    : public THasHelper<
          HNihilsCurse::kId,
          TCheckReq<TCheckIsFriendly<1>,
                    TCheckReq<TCheckIsEmpty<1>,
                              TAddHero<kHouseDespairBit, kClassSwordsman, HNihil::kId,
                                       ESpell<CSpell, kSpellTypeHero, kTargetStructure>, SCreaturePromote>,
                              kWalkNeutral, kWalkRefuse>,
                    kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(438, "Nihil")
};

// Its minion strikes at nothing. A blinded recruit that meets monsters passes the blindness to one of them
// at random that is not blind yet, and is cured.
class SBlindness final
    : public TCheckState<
          kSpellInHand | kSpellPlayed,
          TCheckOr<TCheckMinionHouse<kAllHousesMask, kClassMonster>, TCheckIsFriendly<1>>,
          TAlterFixed<1, -1000,
                      TAlterFixed<2, -1000,
                                  TAlterRoot<TCastOnBeginCombat<
                                      TMinionAndHost<TMinionHouse<kAllHousesMask, kClassMonster>,
                                                     THostMinionHouse<kAllHousesMask, kClassAnyRecruit>>,
                                      TCastRandom<TMinionHouse<kAllHousesMask, kClassMonster>, SCastOnce>,
                                      TVisible<TMakeSpell<407, kOwnTargetType>, 1>,
                                      ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetMinion>>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckState::TCheckState;
    KS_CARD_IDENTITY(407, "Blindness")

    void OnCastDone(YDCreature* minion, CSpell* cast) override {
        TCheckState::OnCastDone(minion, cast);
        Dispel();
    }
};

// Water turns to ice.
class SFreeze final
    : public THasHelper<kIceHelperId, TCheckReq<TCheckTerrain<kTerrainWater, 1>,
                                                TPave<kPaveOnActivate, kTerrainIce,
                                                      ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>,
                                                kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(454, "Freeze")
};

// The swordsman that kills the gaze's carrier takes the head, unless it has one already.
template <TargetTypeName kTargetType>
using TGorgonsHeadToKiller =
    TCastOnKiller<TMinionHouse<kAllHousesMask, kClassSwordsman>, SCastOnce, TMakeSpell<4182, kOwnTargetType>,
                  ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetType>>;

// On the gorgon: three strikes petrify, and Mirrored Armor turns the gaze back on it.
class HGorgon final
    : public TCloneAs<HGorgon, THelper<4280, 0,
                                       TGazeOnStrikeEnemy<HGorgonsGaze, 3, kMirroredArmorId,
                                                          TGorgonsHeadToKiller<kTargetMonster>>>> {
public:
    using TCloneAs::TCloneAs;
    std::string GetName() const override { return "Gorgon"; }
};

// The trophy of the swordsman that killed a gorgon: its strikes petrify as the gorgon's did, with no
// mirror to fear.
class HGorgonsHead final
    : public TCloneAs<HGorgonsHead,
                      THelper<4182, 439,
                              TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
                                        TTrophyArt<TGazeOnStrikeEnemy<HGorgonsGaze, 3, 0,
                                                                      TGorgonsHeadToKiller<kTargetRecruit>>>,
                                        kWalkNeutral, kWalkRefuse>>> {
public:
    using TCloneAs::TCloneAs;
    std::string GetName() const override { return "Gorgon's Head"; }
    std::string GetArtName() override { return "gorgon"; }
};

class SGorgon final
    : public THasHelper<
          HGorgonsHead::kId,
          TAddOneSpell<
              TMakeSpell<HGorgon::kId, kOwnTargetType>,
              TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(439, "Gorgon")
    static constexpr MonsterDefn kMonster = {
        kHouseDespair,
        kMonsterGroupGuards,
        {.m_melee = 2, .m_maxHitPoints = 7, .m_attacks = 1, .m_level = 2},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 1,
         .m_huntRange = 4,
         .m_huntStyle = 5}};
};

class HSiren;

// A siren on every square around the singer, moving with it.
class SSirenSong final : public TZoneMother<HSiren, kGatherAdjacent, 0,
                                            ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>> {
public:
    using TZoneMother::TZoneMother;
    KS_CARD_IDENTITY(443, "Siren Song")

    // The singer's side is never lured.
    bool IsForeignGroup(const CGroup* group) const {
        return group && group->GetController() != GetTargetController(this);
    }
};

// Made only by the song: it lures the groups beside it onto its square.
class HSiren final : public TCloneAs<HSiren, THelper<4153, 0, TTellsMother<SSirenSong, BMirageMother_>>> {
public:
    using TCloneAs::TCloneAs;
    bool LuresGroup(CGroup* group) override {
        const SSirenSong* song = GetTypedMother();
        return song && song->IsForeignGroup(group);
    }
};

} // namespace

void RegisterVesDespairSpells() {
    RegisterSpellCreator(XNihil::kId, CreateSpellOf<XNihil>);
    RegisterHelperCreator(HNihil::kId, CreateSpellOf<HNihil>);
    RegisterHelperCreator(HNihilsCurse::kId, CreateSpellOf<HNihilsCurse>);
    RegisterSpellCreator(SBlindness::kId, CreateSpellOf<SBlindness>);
    RegisterSpellCreator(SFreeze::kId, CreateSpellOf<SFreeze>);
    RegisterSummoningCard<SGorgon>();
    RegisterSpellCreator(SSirenSong::kId, CreateSpellOf<SSirenSong>);
    RegisterHelperCreator(HGorgon::kId, CreateSpellOf<HGorgon>);
    RegisterHelperCreator(HGorgonsHead::kId, CreateSpellOf<HGorgonsHead>);
    RegisterHelperCreator(HGorgonsGaze::kId, CreateSpellOf<HGorgonsGaze>);
}
