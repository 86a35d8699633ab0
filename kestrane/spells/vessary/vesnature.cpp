// The sphere Nature of the card set Vessary.
#include <new>
#include <string>

#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/aura_layers.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/deal_damage_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mixed_summon_layers.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/tile_suffix_layers.h"
#include "kestrane/spells/vessary/vessary.h"
#include "kestrane/world/board_generation.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

// Builds five cards by stacking layer templates, so much of the behaviour sits in the template
// arguments and the class bodies override only a few hooks. Three cards work through helpers:
// Diomesia brings a hero helper that hands tankards to her own group and, in each fight, to the
// enemy; Karillian Arrows leaves a counting venom on what the archer wounds; the Simian Warriors
// get one picture helper each. Geomancy and Stone Circle act without any. The registration
// function at the end ties ids to creators and has to run before these cards can be made by id.
class HDiomesiaChild;

// The mother of the tankards Diomesia hands round: one infectious child over a whole group.
class BDiomesiaMother_
    : public TGroupMother<HDiomesiaChild, ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>> {
public:
    using TGroupMother::TGroupMother;
};

// A tankard in the hand of every swordsman: no melee blow to speak of.
class HDiomesiaChild final
    : public TCloneAs<
          HDiomesiaChild,
          THelper<
              4176, 0,
              TWeaponArt<TCheckReq<
                  TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
                  TTellsMother<BDiomesiaMother_,
                               TAlterFixed<1, -1000,
                                           TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration,
                                                             kTargetRecruitGroup>>>>,
                  kWalkNeutral, kWalkRefuse>>>> {
public:
    using TCloneAs::TCloneAs;
    std::string GetArtName() override { return "Tankard"; }
};

// The tankards of one combat on the group Diomesia's group fights; they go when the combat ends.
class HDiomesiaMother final
    : public TCloneAs<HDiomesiaMother, THelper<4279, 0, TWhileFighting<BDiomesiaMother_>>> {
public:
    using TCloneAs::TCloneAs;
    // Sends the tankards across the fight: this mother is cast on the hero, but her children
    // belong on the group that the hero's group is fighting. The group is looked up on each call
    // and not stored, so the answer follows the hero's present group and its present enemy. The
    // result is null when the helper sits on no creature, the creature has no group, or the group
    // has no enemy.
    CGroup* GetChildGroup() override {
        YDCreature* hero = GetCreature();
        CGroup* group = hero ? hero->GetGroup() : nullptr;
        return group ? group->GetEnemy() : nullptr;
    }
};

// Diomesia's own group drinks with her from the start, and every enemy she meets for one combat.
class HDiomesia final
    : public TCloneAs<HDiomesia, THelper<4175, 0, TIsHero<TGetEnemy<27, BDiomesiaMother_>>>> {
public:
    // The base chain names the conjuration type, so the type is set to hero once the base is
    // built.
    explicit HDiomesia(CPlayer* owner) : TCloneAs(owner) { SetSpellType(kSpellTypeHero); }
    // Casts a fresh HDiomesiaMother on the hero herself, not on the enemy; GetChildGroup then
    // leads from her to the enemy group. That mother lasts one combat, so each new fight needs its
    // own cast, while the tankards of her own group come from this helper and stay. Two enemy
    // swordsmen thus hold one tankard each during the fight and have their former melee damage
    // back after it.
    WalkAnswerName OnEnemyFound(CGroup*, CGroup*, CSquare*) override {
        CastSpellOnMinion(new (std::nothrow) HDiomesiaMother(GetController()), GetCreature(), nullptr, 0);
        // The answer is the same whether or not the cast succeeded, so a failed handout does not
        // change the outcome of this event.
        return kWalkNeutral;
    }
};

// A Nature swordsman without armour of her own.
class XDiomesia final : public TAddHero<kHouseNatureBit, kClassSwordsman, HDiomesia::kId,
                                        ESpell<CInfectiousCreatureSpell, kSpellTypeHero, kTargetRecruitGroup>,
                                        SCreaturePromote> {
public:
    using TAddHero::TAddHero;
    // The hero's tiles are looked up in a heroes folder named by this number, so a new id needs
    // the art to follow.
    KS_CARD_IDENTITY(450, "Diomesia")
    KS_CARD_CLONE(XDiomesia)
    void OnRecruitAdded(YDCreature* recruit) override {
        TAddHero::OnRecruitAdded(recruit);
        // Comes after the base call, so that zero stands whatever armour the recruit had by then.
        recruit->SetArmor(0);
    }
};

// The terrain of the whole board is drawn anew.
class SGeomancy final : public ESpell<CSpell, kSpellTypeManifestation, kTargetWorld> {
public:
    using ESpell::ESpell;
    KS_CARD_IDENTITY(460, "Geomancy")
    void Activate() override {
        // Without a game there is no board to redraw, and the card does nothing.
        if (CGameContext* game = Game())
            RandomizeBoardTerrain(*game);
    }
};

// Within one combat, each wounding hit of the archer poisons its victim one more point per round.
class HKarillianVenom final
    : public TCloneAs<
          HKarillianVenom,
          THelper<
              4157, 0,
              TWhileFighting<THasQuantity<ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetMinion>>>>> {
public:
    using TCloneAs::TCloneAs;
    // Deals the whole count as one portion of poison. The round number is ignored: the damage
    // grows with the archer's hits, not with the length of the fight. Three wounding hits leave a
    // single venom with count 3, and the next round then costs the victim 3 hit points.
    WalkAnswerName OnNewCombatRound(int) override {
        TCountedRef<CSpell> keep(this); // the poison may kill its minion, and the venom with it
        if (YDCreature* minion = GetCreature())
            minion->Ding(nullptr, this, GetCount(), kPoisonDamage);
        return kWalkNeutral;
    }

private:
    static constexpr int kPoisonDamage = 12;
};

// The class check accepts an archer of any house and refuses other minions, so a swordsman cannot
// take the card. Later hits add to the venom already on the victim instead of laying a second one
// beside it.
class SKarillianArrows final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassArcher>,
          TAddOnDealDamage<HKarillianVenom, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(410, "Karillian Arrows")
};

// The three warriors share the card's tile number; each one's letter picks its picture.
using HSimianB =
    THelper<4192, 0, TTileArtSuffix<'b', ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>;
using HSimianA =
    THelper<4193, 0, TTileArtSuffix<'a', ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>;
using HSimianC =
    THelper<4194, 0, TTileArtSuffix<'c', ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>;

// The nesting order matters: read from the outside in, the helpers give the letters b, a, c, and
// the creatures appear in the order of ids 451, 461, 471. Swapping two layers would put the wrong
// picture on a warrior.
class SSimianWarriors final
    : public TAddOneSpell<
          TMakeSpell<HSimianB::kId, kOwnTargetType>,
          TAddOneSpell<
              TMakeSpell<HSimianA::kId, kOwnTargetType>,
              TAddOneSpell<TMakeSpell<HSimianC::kId, kOwnTargetType>,
                           TCreateMonsterMixed<
                               1, 3, 10, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(451, "Simian Warriors")
    static constexpr MonsterDefn kMonster = {kHouseNature,
                                             kMonsterGroupGuards,
                                             {.m_melee = 3, .m_maxHitPoints = 7, .m_armor = 1, .m_level = 1},
                                             {.m_spare = 2,
                                              .m_moveRange = 1,
                                              .m_preyKinds = 3,
                                              .m_hostility = 1,
                                              .m_largestPrey = 8,
                                              .m_priorityRule = 3,
                                              .m_huntRange = 5,
                                              .m_huntStyle = 3}};
    // The ids must stay 10 apart, in step with the 10 given to TCreateMonsterMixed: 451 + 10 = 461
    // and 451 + 20 = 471. Only the fighting values differ from kMonster; the behaviour values are
    // repeated unchanged.
    static constexpr SMonsterRow kMoreMonsters[] = {
        {kId + 10,
         {kHouseNature,
          kMonsterGroupGuards,
          {.m_melee = 1, .m_maxHitPoints = 3, .m_level = 2},
          {.m_spare = 2,
           .m_moveRange = 1,
           .m_preyKinds = 3,
           .m_hostility = 1,
           .m_largestPrey = 8,
           .m_priorityRule = 3,
           .m_huntRange = 5,
           .m_huntStyle = 3}}},
        {kId + 20,
         {kHouseNature,
          kMonsterGroupGuards,
          {.m_melee = 2, .m_maxHitPoints = 5, .m_level = 1},
          {.m_spare = 2,
           .m_moveRange = 1,
           .m_preyKinds = 3,
           .m_hostility = 1,
           .m_largestPrey = 8,
           .m_priorityRule = 3,
           .m_huntRange = 5,
           .m_huntStyle = 3}}},
    };
};

// Whoever stands in the circle counts a level higher, and no spell aimed at a minion, group, square or
// terrain reaches it, whoever casts it.
class SStoneCircle final
    : public TSquander<
          TCmpTT<kTargetRecruit | kTargetMonster | kTargetRecruitGroup | kTargetMonsterGroup | kTargetSquare |
                 kTargetTerrain>,
          TAlterTheirsIf<16, 1, SIsTrue, TAlterRoot<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TSquander::TSquander;
    // The raised level stops at 5: a level 2 monster counts as 3, a level 5 one stays at 5. The
    // mask does not list kTargetWorld, the target type of Geomancy.
    KS_CARD_IDENTITY(459, "Stone Circle")
};

} // namespace

void RegisterVesNatureSpells() {
    RegisterSpellCreator(XDiomesia::kId, CreateSpellOf<XDiomesia>);
    RegisterHelperCreator(HDiomesia::kId, CreateSpellOf<HDiomesia>);
    RegisterSpellCreator(SGeomancy::kId, CreateSpellOf<SGeomancy>);
    RegisterSpellCreator(SKarillianArrows::kId, CreateSpellOf<SKarillianArrows>);
    // Summoning cards have their own call because their monster kinds must be known too;
    // afterwards 451, 461 and 471 can all be found as monster definitions.
    RegisterSummoningCard<SSimianWarriors>();
    RegisterSpellCreator(SStoneCircle::kId, CreateSpellOf<SStoneCircle>);
    RegisterHelperCreator(HKarillianVenom::kId, CreateSpellOf<HKarillianVenom>);
    RegisterHelperCreator(HSimianB::kId, CreateSpellOf<HSimianB>);
    RegisterHelperCreator(HSimianA::kId, CreateSpellOf<HSimianA>);
    RegisterHelperCreator(HSimianC::kId, CreateSpellOf<HSimianC>);
}
