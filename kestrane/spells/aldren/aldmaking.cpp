// The sphere Making of the card set Aldren.
#include <new>
#include <string>

#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/aura_layers.h"
#include "kestrane/spells/_support/cast_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/hp_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/prehelper_classes.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/_support/terrain_layers.h"
#include "kestrane/spells/_support/touch_layers.h"
#include "kestrane/spells/aldren/aldren.h"
#include "orbhold/selements/houses.h"

namespace {

using TAncientKingVeteran =
    TAddVeteran<kHouseMakingBit, kClassSwordsman, 4239,
                ESpell<CSpell, kSpellTypeManifestation, kTargetStructure>, SCreaturePromote>;

// The king's recruit: trained, with his blessing, then the hero's legacy as a spell of no card.
class SAncientKing final
    : public TCheckReq<TCheckIsFriendly<1>, TAncientKingVeteran, kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    // On a structure that is not the caster's, or on a square already holding eight minions, the
    // cast returns null, and neither a recruit nor the saying appears. With seven there, the king
    // joins as the eighth.
    KS_CARD_IDENTITY(42, "Ancient King")
    void OnRecruitAdded(YDCreature* recruit) override {
        // The qualified name calls the veteran layer beneath the check layer directly. Without
        // this call the override would replace that layer's own handling of the new recruit
        // instead of extending it.
        TAncientKingVeteran::OnRecruitAdded(recruit);
        // A null from the factory only skips the legacy; the king stays and still speaks. The
        // legacy belongs to this spell's controller and reports no card of its own.
        if (CSpell* legacy = CreateSpellById(300, GetController()))
            CastOnMinionWithoutCard(legacy, recruit, nullptr);
        SpellAnnounce(this, "I have returned!", 2, 20);
    }
};

// In TAlterFixed the first number picks the stat (1 melee, 2 missile, 4 attacks, 8 armor) and the
// second is the amount, so 4, 1 is one more attack. A swordsman as target makes the cast return
// null.
class SBowOfQuickening final
    : public TAlterFixed<
          4, 1,
          TAlterRoot<TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassArcher>,
                               TWeaponArt<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>,
                               kWalkNeutral, kWalkRefuse>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(50, "Bow of Quickening")
    std::string GetArtName() override { return "quickening"; }
};

// The loss stops at zero hit points: a monster with 12 is left with 7, while a minion with 4 would
// lose 4, not 5. Recruit groups and monster groups are both valid targets.
class SBelvariosTrap final
    : public TTouchCurHpFixed<-5, ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup>> {
public:
    using TTouchCurHpFixed::TTouchCurHpFixed;
    KS_CARD_IDENTITY(345, "Belvario's Trap")
    KS_CARD_CLONE(SBelvariosTrap)
};

// The viewer is compared with the caster, not with the minion's controller, so the opponent loses
// sight even of his own minions. Of the two turns, the first commence phase leaves the spell
// standing and the second dispels it, which makes the minions visible again.
class SBlindingOrb final
    : public TFinite2<2, TConcealByCaster<kMatchOther, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(348, "Blinding Orb")
};

// The spell sits on the structure but alters the minions on its square, and SIsTrue lets either
// side's through: a blue swordsman in a red keep gets +1 armor, a red recruit one square away gets
// nothing.
class SFortify final
    : public TAlterTheirsIf<8, 1, SIsTrue,
                            TAlterRoot<ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>> {
public:
    using TAlterTheirsIf::TAlterTheirsIf;
    KS_CARD_IDENTITY(17, "Fortify")
};

// The town belongs to the neutral player, not to the caster. A square that is merely covered by a
// neighbouring structure's footprint is refused too, although its own GetStructure() is null.
class SFoundCity final
    : public TCreateStructure<kDesignateNeutral, ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>> {
public:
    using TCreateStructure::TCreateStructure;
    KS_CARD_IDENTITY(153, "Found City")
};

// Each TAddOneSpell layer puts one helper on each of the three monsters: the volley and the bow.
// The volley's 4277 is a literal because HHomunculiVolley is declared further down; the two
// numbers must stay equal or the helper will not be found.
class SHomunculi final
    : public TAddOneSpell<
          TMakeSpell<4277, kOwnTargetType>,
          TAddOneSpell<
              TMakeSpell<HBow::kId, kOwnTargetType>,
              TCreateMonsterGroup<1, 3, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    // Designators must follow the declaration order of the struct's members, and those left out,
    // such as m_melee and m_armor here, take their defaults.
    KS_CARD_IDENTITY(704, "Homunculi")
    static constexpr MonsterDefn kMonster = {
        kHouseMaking,
        kMonsterGroupRoams,
        {.m_missile = 2, .m_maxHitPoints = 2, .m_attacks = 1, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 5,
         .m_huntRange = 5,
         .m_huntStyle = 1}};
};

// The class test also admits ziggies, and the house does not matter. Only recruits made at this
// structure get helper 4109; archers, and swordsmen made on another square, go without.
class SMasterSmith final : public TEquipTraineeIf<4109, TMinionHouse<kAllHousesMask, kClassSwordsman>,
                                                  ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>> {
public:
    using TEquipTraineeIf::TEquipTraineeIf;
    KS_CARD_IDENTITY(133, "Master Smith")
};

class SMechanicalMan final
    : public TAddOneSpell<
          TMakeSpell<HWithdrawRound3::kId, kOwnTargetType>,
          TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(39, "Mechanical Man")
    static constexpr MonsterDefn kMonster = {
        kHouseMaking,
        kMonsterGroupRoams,
        {.m_melee = 4, .m_maxHitPoints = 12, .m_armor = 2, .m_attacks = 2, .m_level = 2},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 4,
         .m_huntStyle = 0}};
};

// The square becomes mountain when the card takes effect, and only then.
class SMountain final
    : public THasHelper<HMountain::kId, TPave<-100, kTerrainMountain,
                                              ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(85, "Mountain")
};

class SOgisArmor final
    : public TAlterFixed<8, 3, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(93, "Ogi's Armor")
};

// Unlike the bow, this card accepts a group with swordsmen in it and passes them over: swordsman,
// archer, swordsman gain 0, 1, 0 missile damage.
class SOgisArrows final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassArcher>,
          TAlterFixed<
              2, 1, TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(350, "Ogi's Arrows")
    KS_CARD_CLONE(SOgisArrows)
};

// Here the viewer is compared with the minion's controller: cast by red on a blue minion, it hides
// that minion from red himself.
class SOgisGauntlet final
    : public TConceal<kMatchOther, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TConceal::TConceal;
    KS_CARD_IDENTITY(164, "Ogi's Gauntlet")
};

// Only card enchantments cast on the minion itself go. Shieldbearers stays because it was cast on
// the group, and the king's blessing, a helper, stays as well.
class SShellOfGold final
    : public TDispel<kTargetMinion, ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetMinion>> {
public:
    using TDispel::TDispel;
    KS_CARD_IDENTITY(295, "Shell of Gold")
};

class SShieldbearers final
    : public TAlterFixed<
          8, 1, TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(106, "Shieldbearers")
    KS_CARD_CLONE(SShieldbearers)
};

using HAncientKingsBlessing = THelper<
    4239, 0,
    TCardArt<TAlterFixed<
        1, 1,
        TAlterFixed<
            8, 1,
            TAlterMaxCurHp<2, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>>>>;
using HMasterSmithsEdge = THelper<
    4109, 133,
    TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
              TAlterFixed<1, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>,
              kWalkNeutral, kWalkRefuse>>;
using HHomunculiVolley =
    THelper<4277, 0,
            TAlterRound<2, 1, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>>;

} // namespace

// The order of these calls is checked by a test that reads the registration log from id 42
// onwards, cards first and helpers last. It is not the order of the classes above.
void RegisterAldMakingSpells() {
    RegisterSpellCreator(SAncientKing::kId, CreateSpellOf<SAncientKing>);
    RegisterSpellCreator(SBelvariosTrap::kId, CreateSpellOf<SBelvariosTrap>);
    RegisterSpellCreator(SBlindingOrb::kId, CreateSpellOf<SBlindingOrb>);
    RegisterSpellCreator(SBowOfQuickening::kId, CreateSpellOf<SBowOfQuickening>);
    RegisterSpellCreator(SFortify::kId, CreateSpellOf<SFortify>);
    RegisterSpellCreator(SFoundCity::kId, CreateSpellOf<SFoundCity>);
    // Cards that make monsters register through this template, yet the log lists them as ordinary
    // cards in their place.
    RegisterSummoningCard<SHomunculi>();
    RegisterSpellCreator(SMasterSmith::kId, CreateSpellOf<SMasterSmith>);
    RegisterSummoningCard<SMechanicalMan>();
    RegisterSpellCreator(SMountain::kId, CreateSpellOf<SMountain>);
    RegisterSpellCreator(SOgisArmor::kId, CreateSpellOf<SOgisArmor>);
    RegisterSpellCreator(SOgisArrows::kId, CreateSpellOf<SOgisArrows>);
    RegisterSpellCreator(SOgisGauntlet::kId, CreateSpellOf<SOgisGauntlet>);
    RegisterSpellCreator(SShellOfGold::kId, CreateSpellOf<SShellOfGold>);
    RegisterSpellCreator(SShieldbearers::kId, CreateSpellOf<SShieldbearers>);
    // Helpers are logged with the helper flag set. The blessing raises maximum and current hit
    // points together by 2, so the king arrives unhurt.
    RegisterHelperCreator(HAncientKingsBlessing::kId, CreateSpellOf<HAncientKingsBlessing>);
    RegisterHelperCreator(HMasterSmithsEdge::kId, CreateSpellOf<HMasterSmithsEdge>);
    // The volley adds 1 missile damage in combat round 1 and nothing in rounds 2 and 3.
    RegisterHelperCreator(HHomunculiVolley::kId, CreateSpellOf<HHomunculiVolley>);
}
