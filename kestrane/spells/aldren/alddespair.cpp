// The despair cards of the set: curses that wear minions down, fear that stops groups, monsters of terror
// and structures turned against their owners.
#include <new>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/cast_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/despair_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/expiry_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hp_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/structure_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/aldren/aldren.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/sounds.h"

namespace {

// Each turn hurts the host's group around the host.
class SAlbatross final
    : public TDamagesGroupsSkip<1, 0, SGrHost, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TDamagesGroupsSkip::TDamagesGroupsSkip;
    KS_CARD_IDENTITY(37, "Albatross")
    void OnCommencePhase() override {
        // The base handler runs first, then the damage goes out. The host itself is passed over:
        // in a group of four the wounds after one turn are 0, 1, 1, 1, and a lone host causes none
        // at all. The group it is fighting is not touched.
        TDamagesGroupsSkip::OnCommencePhase();
        DamageHostGroups();
    }
};

// The Banshee's scream kills one minion of the group it fights as the combat begins.
class HBanshee final
    : public THelper<4143, 0, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>> {
public:
    using THelper::THelper;
    KS_CARD_CLONE(HBanshee)
    WalkAnswerName OnBeginCombat() override {
        // The base runs for its effects only; its answer is dropped, and this handler gives its
        // own at the end.
        THelper::OnBeginCombat();
        // Holds a reference to this spell until the handler returns, so the object stays valid for
        // the sound and the kill even if the death leads to the spell being removed.
        TCountedRef<CSpell> keep(this);
        // With no minion to pick, the result is null and neither the sound nor the kill happens.
        // The kill does not depend on hit points: a victim with 30 dies as surely as one with 1.
        if (YDCreature* victim = RandomMinionOfEnemyGroup(GetCreature(), kAllHousesMask, kClassAnyMinion)) {
            PlayGameSound(this, kSoundBanshee);
            KillMinionBySpell(this, victim, GetCreature(), nullptr, nullptr);
        }
        // Neutral whether or not a victim was found, so the scream does not stop the combat from
        // beginning.
        return kWalkNeutral;
    }
};

// The inner layer puts the monster on the square and the outer one then gives it HBanshee, so the
// scream belongs to the monster and not to this card. The second TCreateMonsterGroup argument is
// the group size: 1 here, 3 for the Revenants and Trolls.
class SBanshee final
    : public TAddOneSpell<
          TMakeSpell<HBanshee::kId, kOwnTargetType>,
          TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(71, "Banshee")
    static constexpr MonsterDefn kMonster = {
        kHouseDespair,
        kMonsterGroupGuards,
        {.m_melee = 4, .m_maxHitPoints = 10, .m_attacks = 1, .m_level = 1},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 1,
         .m_huntRange = 4,
         .m_huntStyle = 5}};
};

using HBleakIsleTrainee = THelper<
    4273, 0,
    TTerrainWalk<
        kWalkSwimming,
        TAlterFixed<16, -1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>>;
using HBleakIsleGroup = THelper<
    4272, 210,
    TTerrainWalk<kWalkSwimming, ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>>>;

// On a player's keep or town: the group there learns to swim, the squares beside it become Water, and
// every recruit made there swims and loses a level.
class SBleakIsle final
    : public THasHelper<
          HBleakIsleGroup::kId,
          TCheckReq<
              TCheckKeepOrTownWhose<kMatchSide>,
              TPaveArea<kGatherAdjacent, kTerrainWater,
                        TCastOnGroup<SGroupAlways, SCastGroupOnce,
                                     TMakeGroupSpell<HBleakIsleGroup::kId, kOwnTargetType>,
                                     TEquipTrainee<HBleakIsleTrainee::kId,
                                                   ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>>>,
              kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    // The same 210 stands as a literal in HBleakIsleGroup, so changing the id here does not change
    // it there.
    KS_CARD_IDENTITY(210, "Bleak Isle")
};

using HChangeling = THelper<
    4126, 72,
    TAlterFixed<
        1, -1,
        TAlterFixed<
            2, -1,
            TAlterMaxCurHp<-3, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>>>;

// The structure carries the card and hands HChangeling to each recruit made there from then on.
// Recruits made earlier, or on another square, stay as they were. A marked recruit has 1 less
// melee damage and 3 fewer maximum hit points than an unmarked one.
class SChangelings final
    : public TEquipTrainee<HChangeling::kId, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>> {
public:
    using TEquipTrainee::TEquipTrainee;
    KS_CARD_IDENTITY(72, "Changelings")
};

using HDisorient = THelper<
    4271, 0,
    TRandomMove<kGatherAdjacent, 0, ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup>>>;

// A disoriented group never steps onto the square it meant to reach; it stays where it starts instead.
class SDisorient final : public HDisorient {
public:
    // The base is a helper with id 4271. Setting the card flag and declaring an identity here make
    // the object answer as card 55, "Disorient", while it keeps the helper's random move.
    explicit SDisorient(CPlayer* owner) : HDisorient(owner) { SetHasCard(true); }
    KS_CARD_IDENTITY(55, "Disorient")
    KS_CARD_CLONE(SDisorient)
    CSquare* AdjustMoveSquare(CSquare* square, CGroup* group) override {
        // Without a group there is no move to compare with, and the square comes back unchanged.
        CGroupMove* move = group ? group->GetGroupMove() : nullptr;
        // Relies on the move still holding the planned square at the time of the call. For a group
        // at (5,5) that meant to reach (6,5), a random pick of (6,5) is turned into (5,5), while a
        // pick of (5,4) passes through.
        if (move && square == move->GetToSquare())
            return move->GetFromSquare();
        return square;
    }
};

// Each minion of the group carries its own copy, and each copy counts down 2 of its own minion's
// turns. The cast also sets a move already planned back to the group's own square, and later plans
// are refused until the copies run out.
class SFear final
    : public TFiniteCantMove<TCheckInStructure<0, 1>, 2,
                             ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetGroup>> {
public:
    using TFiniteCantMove::TFiniteCantMove;
    KS_CARD_IDENTITY(686, "Fear")
    KS_CARD_CLONE(SFear)
};

// Only squares with a structure are refused; moves to open ground get a neutral answer. After the
// third turn of its minion the spell is gone and structures can be entered again.
class SForsaken final
    : public TFinite2<3,
                      TCantEnterStructure<ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(132, "Forsaken")
};

// The group spell works by giving each minion present at the cast its own level helper with a
// quantity of -1. A group at level 3 drops to 2, but a minion that joins later gets no helper and
// stays at 3.
class SHarrowingCry final
    : public TCastOnMinion<SIsTrue, TSetNData<TMakeSpell<HLevelByQuantity::kId, kOwnTargetType>, -1>,
                           ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup>> {
public:
    using TCastOnMinion::TCastOnMinion;
    KS_CARD_IDENTITY(185, "Harrowing Cry")
    KS_CARD_CLONE(SHarrowingCry)
};

// Works in three stages: the cast clears the novices already in training, the lasting spell
// cancels those added later, and a group entering the structure dispels it. With 2 novices in
// training the count goes to 0, stays 0 when one more is added, and rises again only after the
// entry.
class SInsurrection final
    : public TEliminateNovices<
          TCancelNovice<TUntilEntered<TExpires<ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>>>> {
public:
    using TEliminateNovices::TEliminateNovices;
    KS_CARD_IDENTITY(14, "Insurrection")
};

// The attack check comes before the alteration, so a bowman is refused as a target and the card
// never lands on him. On a minion with 3 melee damage the result is 2.
class SPantogarsCurse final
    : public TCheckReq<
          TCheckAttacks<1, -1>,
          TAlterFixed<1, -1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    // Written out instead of inheriting the base constructor because the mirage flag has to be set
    // on each new object.
    explicit SPantogarsCurse(CPlayer* owner) : TCheckReq(owner) { SetMirageProof(true); }
    KS_CARD_IDENTITY(297, "Pantogar's Curse")
};

// Three monsters of 5 hit points each, against 10 for each Troll. They are set to roam, where the
// Banshee and the Trolls guard.
class SRevenants final
    : public TCreateMonsterGroup<1, 3, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>> {
public:
    using TCreateMonsterGroup::TCreateMonsterGroup;
    KS_CARD_IDENTITY(40, "Revenants")
    static constexpr MonsterDefn kMonster = {
        kHouseDespair,
        kMonsterGroupRoams,
        {.m_melee = 2, .m_maxHitPoints = 5, .m_attacks = 1, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 5,
         .m_huntStyle = 3}};
};

// The loss repeats every turn, and no layer here counts turns: a minion with 10 hit points stands
// at 9, 8 and 7 after three of them.
class SSpectresCurse final
    : public TChangeHpFixed<-1, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TChangeHpFixed::TChangeHpFixed;
    KS_CARD_IDENTITY(712, "Spectre's Curse")
};

// Stat 16 is the level, the same one HBleakIsleTrainee lowers. There is no attack check, so bowmen
// can be targeted too.
class SStupefy final
    : public TAlterFixed<16, -1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(100, "Stupefy")
};

class STrolls final
    : public TCreateMonsterGroup<1, 3, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>> {
public:
    using TCreateMonsterGroup::TCreateMonsterGroup;
    KS_CARD_IDENTITY(60, "Trolls")
    static constexpr MonsterDefn kMonster = {
        kHouseDespair,
        kMonsterGroupGuards,
        {.m_melee = 3, .m_maxHitPoints = 10, .m_attacks = 1, .m_level = 1},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 4,
         .m_huntStyle = 5}};
};

class SViciousStrength final
    : public TCheckReq<
          TCheckAttacks<1, -1>,
          TAlterFixed<1, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    // Sets the mirage flag as SPantogarsCurse does; the two cards differ only in identity and in
    // the sign of the melee change.
    explicit SViciousStrength(CPlayer* owner) : TCheckReq(owner) { SetMirageProof(true); }
    KS_CARD_IDENTITY(82, "Vicious Strength")
};

// The helper names its mother's type and the mother's base names the helper, so one of them has to
// be declared before it is defined.
class SWhippingBoy;

// Melee and missile damage to a group-mate goes to the Whipping Boy instead.
class HWhippingBoy final
    : public THelper<
          4107, 0,
          TTellsMother<SWhippingBoy, TSavesEnumDamage<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration,
                                                             kTargetGroup>>>> {
public:
    using THelper::THelper;
    KS_CARD_CLONE(HWhippingBoy)
    WalkAnswerName OnTakeDamage(YDCreature* attacker, int amount) override {
        // The mother is the SWhippingBoy spell, and its creature is the boy. If she is gone, the
        // blow lands on this minion as usual.
        TCountedRef<CSpell> mother(GetMother());
        YDCreature* boy = mother ? mother->GetCreature() : nullptr;
        // The boy carries a copy as well. His own copy has to let the blow through, since he is
        // the one meant to take it.
        if (!boy || boy == GetCreature())
            return kWalkNeutral;
        // Only flags 1 and 2 are redirected. A blow with flags 12 gives 12 & 3 = 0 and stays with
        // the minion it hit.
        if ((GetSavedDamageFlags() & 3) == 0)
            return kWalkNeutral;
        TCountedRef<CSpell> keep(this); // the boy's death dispels every copy, this one too
        // The full amount is passed on under flags 12, which share no bit with the mask above, so
        // no copy redirects the blow a second time.
        boy->Ding(attacker, this, amount, 12);
        // Refusing keeps the damage off this minion. A neutral answer here would make a blow of 2
        // cost both the boy and his mate 2 hit points.
        return kWalkRefuse;
    }
};

// The cast adds 4 to both current and maximum hit points, so a boy at 6 of 10 goes to 10 of 14,
// and gives each minion of the group, himself included, one HWhippingBoy. His death takes those
// helpers away again.
class SWhippingBoy final
    : public TGroupMother<
          HWhippingBoy,
          TAlterMaxCurHp<4, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>> {
public:
    using TGroupMother::TGroupMother;
    KS_CARD_IDENTITY(121, "Whipping Boy")
};

} // namespace

// Ties each id to the function that builds its spell. A new card class needs a line here before it
// can be made by its id.
void RegisterAldDespairSpells() {
    RegisterSpellCreator(SAlbatross::kId, &CreateSpellOf<SAlbatross>);
    // The cards that define a kMonster table, this one, the Revenants and the Trolls, are
    // registered through this template instead of RegisterSpellCreator.
    RegisterSummoningCard<SBanshee>();
    RegisterSpellCreator(SBleakIsle::kId, &CreateSpellOf<SBleakIsle>);
    RegisterSpellCreator(SChangelings::kId, &CreateSpellOf<SChangelings>);
    RegisterSpellCreator(SDisorient::kId, &CreateSpellOf<SDisorient>);
    RegisterSpellCreator(SFear::kId, &CreateSpellOf<SFear>);
    RegisterSpellCreator(SForsaken::kId, &CreateSpellOf<SForsaken>);
    RegisterSpellCreator(SHarrowingCry::kId, &CreateSpellOf<SHarrowingCry>);
    RegisterSpellCreator(SInsurrection::kId, &CreateSpellOf<SInsurrection>);
    RegisterSpellCreator(SPantogarsCurse::kId, &CreateSpellOf<SPantogarsCurse>);
    RegisterSummoningCard<SRevenants>();
    RegisterSpellCreator(SSpectresCurse::kId, &CreateSpellOf<SSpectresCurse>);
    RegisterSpellCreator(SStupefy::kId, &CreateSpellOf<SStupefy>);
    RegisterSummoningCard<STrolls>();
    RegisterSpellCreator(SViciousStrength::kId, &CreateSpellOf<SViciousStrength>);
    RegisterSpellCreator(SWhippingBoy::kId, &CreateSpellOf<SWhippingBoy>);
    RegisterHelperCreator(HBanshee::kId, &CreateSpellOf<HBanshee>);
    RegisterHelperCreator(HBleakIsleTrainee::kId, &CreateSpellOf<HBleakIsleTrainee>);
    RegisterHelperCreator(HBleakIsleGroup::kId, &CreateSpellOf<HBleakIsleGroup>);
    RegisterHelperCreator(HChangeling::kId, &CreateSpellOf<HChangeling>);
    // HDisorient is registered under its own id beside the card built on it. Made this way it
    // lacks the AdjustMoveSquare override, so its random step may land on the planned square.
    RegisterHelperCreator(HDisorient::kId, &CreateSpellOf<HDisorient>);
}
