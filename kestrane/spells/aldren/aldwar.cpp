// The war cards of the set: weapons and drills for swordsmen and archers, fire and dragons, marches and
// skirmishes, and the war band's recruits and their leader.
#include <new>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_counts.h"
#include "kestrane/spells/_support/combat_deaths.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/expiry_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/hp_layers.h"
#include "kestrane/spells/_support/leadership_mother.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/recast_layers.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/_support/touch_layers.h"
#include "kestrane/spells/aldren/aldren.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/sounds.h"

namespace {

// The group wanders off at random and marches twice.
class SAmok final
    : public TRecast<
          4271, SCopyGroup, TZoomDup<0, 1>,
          TRecast<5, SCopyGroup, TZoomDup<0, 1>,
                  ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetRecruitGroup>>> {
public:
    // The inner layer's 5 is the id of Forced March below, which brings the double march, so a
    // change to that card reaches this one too. The constructor is written out, not inherited as
    // in most cards here, because it also sets the infectious flag.
    explicit SAmok(CPlayer* owner) : TRecast(owner) { SetInfectiousFlag(true); }
    KS_CARD_IDENTITY(56, "Amok")
    KS_CARD_CLONE(SAmok)
};

// The swordsman hits harder for every blow it has taken in the combat.
class SBerserkerBlade final
    : public TCountStruckBy<TAlterVary<
          1, TAlterRoot<TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
                                  TWeaponArt<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>,
                                  kWalkNeutral, kWalkRefuse>>>> {
public:
    using TCountStruckBy::TCountStruckBy;
    // Vary takes a change and not a total, so the amount already in force is subtracted first.
    // With 2 in force and a third blow counted it gets 3 - 2 = 1; if the count falls back to 0
    // with 2 in force it gets -2, and the bonus is gone.
    KS_CARD_IDENTITY(222, "Berserker Blade")
    void OnStruckCountChanged(int count) override { Vary(count - GetVaryAmount()); }
    std::string GetArtName() override { return "berserker"; }
};

// Each of the group's dead in the combat, up to three, adds melee damage to the living.
class SBerserkers final
    : public TAlterCalc<1, SAddBerserk_,
                        TAlterRoot<TCountDiesInCombat<
                            ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>>>> {
public:
    using TAlterCalc::TAlterCalc;
    KS_CARD_IDENTITY(52, "Berserkers")
    KS_CARD_CLONE(SBerserkers)
    void OnValueSet(unsigned int) override {
        // A new value changes the damage the minion deals, so its tile is redrawn. The guard
        // covers a value set while the spell has no minion.
        if (YDCreature* minion = GetCreature())
            minion->RefreshTile();
    }
};

// The dragon breathes a fireball on the enemy group as each combat begins.
using HBrimstoneDragon =
    THelper<4139, 0,
            TTerrainWalk<kWalkFlying,
                         TCastOnBeginCombat<SIsTrue, SCastAlways, TMakeGroupSpell<76, kOwnTargetType>,
                                            ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>>;

// One monster is made, and only on a mountain or a volcano square; elsewhere the check refuses the
// card. The fire comes through helper 4139, which makes spell 76 by id, so the dragon's breath is
// the Fireball card below, -5 included.
class SBrimstoneDragon final
    : public TCheckReq<TCheckOr<TCheckTerrain<kTerrainMountain, 1>, TCheckTerrain<kTerrainVolcano, 1>>,
                       TAddOneSpell<TMakeSpell<HBrimstoneDragon::kId, kOwnTargetType>,
                                    TCreateMonsterGroup<
                                        1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    // Designated initializers have to follow the order in which the structs declare their fields,
    // so a new value goes in at its declared place.
    KS_CARD_IDENTITY(327, "Brimstone Dragon")
    static constexpr MonsterDefn kMonster = {
        kHouseWar,
        kMonsterGroupGuards,
        {.m_melee = 4, .m_maxHitPoints = 16, .m_armor = 1, .m_attacks = 1, .m_level = 2},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 5,
         .m_huntStyle = 0}};
};

// Two swordsmen of random houses spring up at the structure; the second only when the first did.
class SDragonsTeeth final
    : public TCheckReq<
          TCheckIsFriendly<1>,
          TAddRecruit<kHostHouse, kClassSwordsman, ESpell<CSpell, kSpellTypeManifestation, kTargetStructure>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(116, "Dragon's Teeth")
    void Activate() override {
        // Holds a reference for the length of the method, so the object stays alive while recruits
        // are added; the loop still needs this for the second one. The base Activate is not
        // called, so both recruits come from this loop.
        TCountedRef<CSpell> keep(this);
        for (int i = 0; i < 2; ++i)
            if (!CreateRecruitAtSquare(GetSpellSquare(this), 0, kClassSwordsman, 0.0f, 0.5f))
                break;
    }
};

class SFireball final
    : public TTouchCurHpFixed<-5, ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup>> {
public:
    using TTouchCurHpFixed::TTouchCurHpFixed;
    // The cards here built on CInfectiousCreatureSpell each provide Clone, through this macro or,
    // as in Forced March, by hand; a new card on that base should follow them.
    KS_CARD_IDENTITY(76, "Fireball")
    KS_CARD_CLONE(SFireball)
};

// The first number of TAlterFixed picks what changes and the second by how much: 1, 2 is melee
// damage by 2, with the same 1 that Berserkers uses for its melee bonus. All houses pass, so the
// class alone decides, and a recruit that is not a swordsman is refused.
class SFlamingSword final
    : public TAlterFixed<
          1, 2,
          TAlterRoot<TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
                               TWeaponArt<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>,
                               kWalkNeutral, kWalkRefuse>>> {
public:
    // Wounding melee blows sound of the flaming blade.
    explicit SFlamingSword(CPlayer* owner) : TAlterFixed(owner) {
        SetAttribute(kWeaponHand, kBlowWounded, kSoundFlamingHit);
    }
    KS_CARD_IDENTITY(94, "Flaming Sword")
    std::string GetArtName() override { return "flaming"; }
};

class SForcedMarch final
    : public TFinite2<2, TMoveTwice<TThisTurnOnly<ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation,
                                                         kTargetRecruitGroup>>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(5, "Forced March")
    CSpell* Clone() override {
        auto* copy = new (std::nothrow) SForcedMarch(GetController());
        if (!copy)
            return nullptr;
        // This line is why Clone is written out: a new object starts its own count of 2, so a copy
        // taken with one turn left would outlast its source by a turn.
        copy->SetRemainingTurns(GetRemainingTurns());
        return ReturnClone(copy);
    }
};

class SLegionnaires final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
          TAlterFixed<
              1, 1, TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(105, "Legionnaires")
    KS_CARD_CLONE(SLegionnaires)
};

class SNgozisWay final
    : public TAlterFixed<
          16, 1, TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(99, "Ngozi's Way")
    KS_CARD_CLONE(SNgozisWay)
};

class SPlains final
    : public TPave<-100, kTerrainPlains, ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>> {
public:
    using TPave::TPave;
    KS_CARD_IDENTITY(86, "Plains")
};

// The bonus sits under TWhileFighting, so it belongs to a fight and does not stay with the
// recruits. The check is the counterpart of Legionnaires: archers, of any house.
class SRainOfArrows final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassArcher>,
          TAlterFixed<4, 1,
                      TAlterRoot<TWhileFighting<
                          ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetRecruitGroup>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(51, "Rain of Arrows")
    KS_CARD_CLONE(SRainOfArrows)
};

// Two rounds and no more; the card shows when the fight is broken off, not when the spell ends with it.
class SSkirmish final
    : public TWithdrawInRound<
          3, TWhileFighting<ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetGroup>>> {
public:
    using TWithdrawInRound::TWithdrawInRound;
    // The 3 is the round in which the group withdraws, so rounds 1 and 2 are fought and a third is
    // not.
    KS_CARD_IDENTITY(344, "Skirmish")
    KS_CARD_CLONE(SSkirmish)
    bool ShowsCardOnExpiry() override { return false; }
};

// Three alterations are nested over one TAlterRoot, so a single spell carries them all and they
// come and go together.
class SVeteran final
    : public TAlterFixed<
          1, 1,
          TAlterFixed<
              8, 1,
              TAlterMaxCurHp<4, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(8, "Veteran")
};

// The paving is that of Plains with another terrain. The helper is named by HVolcano::kId and not
// by a number, so the card follows if that id changes.
class SVolcano final
    : public THasHelper<HVolcano::kId, TPave<-100, kTerrainVolcano,
                                             ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(92, "Volcano")
};

// The warlord's own blade and the lead he gives his group.
using HWarlord = THelper<4240, 0, TCardArt<TAlterFixed<1, 2, TAlterRoot<BLeadershipMother>>>>;

// The bonuses are not in this card but in helper 4240, declared above, which goes to the new
// recruit: melee damage by 2 and the leadership. A change to what the warlord gives belongs in
// HWarlord.
class SWarlord final
    : public TCheckReq<
          TCheckIsFriendly<1>,
          TAddVeteran<kHouseWarBit, kClassSwordsman, HWarlord::kId,
                      ESpell<CSpell, kSpellTypeManifestation, kTargetStructure>, SCreaturePromote>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(705, "Warlord")
    void OnRecruitAdded(YDCreature* recruit) override {
        // The base call comes first so that the layers below finish with the recruit before the
        // warlord speaks; leaving it out would cut them off from the event.
        TCheckReq::OnRecruitAdded(recruit);
        SpellAnnounce(this, "Follow me!", 2, 20);
    }
};

} // namespace

// The order of these calls is fixed: the RegistrationOrder test looks for the ids in this
// sequence, cards first and helpers last.
void RegisterAldWarSpells() {
    RegisterSpellCreator(SAmok::kId, &CreateSpellOf<SAmok>);
    RegisterSpellCreator(SBerserkerBlade::kId, &CreateSpellOf<SBerserkerBlade>);
    RegisterSpellCreator(SBerserkers::kId, &CreateSpellOf<SBerserkers>);
    RegisterSummoningCard<SBrimstoneDragon>();
    RegisterSpellCreator(SDragonsTeeth::kId, &CreateSpellOf<SDragonsTeeth>);
    RegisterSpellCreator(SFireball::kId, &CreateSpellOf<SFireball>);
    RegisterSpellCreator(SFlamingSword::kId, &CreateSpellOf<SFlamingSword>);
    RegisterSpellCreator(SForcedMarch::kId, &CreateSpellOf<SForcedMarch>);
    RegisterSpellCreator(SLegionnaires::kId, &CreateSpellOf<SLegionnaires>);
    RegisterSpellCreator(SNgozisWay::kId, &CreateSpellOf<SNgozisWay>);
    RegisterSpellCreator(SPlains::kId, &CreateSpellOf<SPlains>);
    RegisterSpellCreator(SRainOfArrows::kId, &CreateSpellOf<SRainOfArrows>);
    RegisterSpellCreator(SSkirmish::kId, &CreateSpellOf<SSkirmish>);
    RegisterSpellCreator(SVeteran::kId, &CreateSpellOf<SVeteran>);
    RegisterSpellCreator(SVolcano::kId, &CreateSpellOf<SVolcano>);
    RegisterSpellCreator(SWarlord::kId, &CreateSpellOf<SWarlord>);
    // Brimstone Dragon and Warlord name their helpers by id only, so each of those ids needs a
    // creator registered here.
    RegisterHelperCreator(HBrimstoneDragon::kId, &CreateSpellOf<HBrimstoneDragon>);
    RegisterHelperCreator(HWarlord::kId, &CreateSpellOf<HWarlord>);
}
