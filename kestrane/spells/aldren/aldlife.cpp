// The life cards of the set: healing, novices, walking and flying, faerie places that take groups away
// and give them back stronger, and monsters and weapons that scorn death and despair.
#include <new>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/facades/group_relations.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/expiry_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/hp_layers.h"
#include "kestrane/spells/_support/justice_layers.h"
#include "kestrane/spells/_support/life_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/prehelper_classes.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/aldren/aldren.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

// Recruits without enchantments cannot hurt the bearer.
using PUnenchantedRecruit = TIsAnd<TMinionHouse<kAllHousesMask, kClassAnyRecruit>, TIsEnchanted<0>>;
// Enchantments of death and despair that target minions.
using PDeathOrDespairOnMinions = TCmpAnd<TCmpHouse<kHouseDeathBit | kHouseDespairBit>, TCmpTT<kTargetMinion>>;

// The life counterpart of Spawn of Toganni in aldjustice.cpp: the same layer, differing only in
// the house bit, which decides what kind of novices the structure gets.
class SAllies final
    : public TAddNovices<2, kHouseLifeBit, ESpell<CSpell, kSpellTypeManifestation, kTargetStructure>> {
public:
    using TAddNovices::TAddNovices;
    KS_CARD_IDENTITY(681, "Allies")
};

// Cast on a group but carried by each recruit as a copy of its own, which is why the class needs
// the clone macro. The same pairing of CInfectiousCreatureSpell and KS_CARD_CLONE holds for the
// other group cards here.
class SCaravan final
    : public TTerrainWalk<kWalkDesert,
                          ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>> {
public:
    using TTerrainWalk::TTerrainWalk;
    KS_CARD_IDENTITY(199, "Caravan")
    KS_CARD_CLONE(SCaravan)
};

// The same dispel as Restoration in aldjustice.cpp but without its friendly check, so this class
// does not refuse the other side's groups. Spells cast on single minions and on the whole group
// are both covered.
class SCleansingLight final
    : public TDispel<kTargetMinion | kTargetGroup,
                     ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup>> {
public:
    using TDispel::TDispel;
    KS_CARD_IDENTITY(148, "Cleansing Light")
    KS_CARD_CLONE(SCleansingLight)
};

using HFaerieCircle = THelper<
    4124, 220,
    TFullyHeal<TAlterFixed<16, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>>;

using PFaerieCircle =
    THasHelper<HFaerieCircle::kId,
               TCheckReq<TCheckTerrain<kTerrainForest, 1>,
                         TVariadBoardHop<2, 6, TGroupHasSpell<HFaerieCircle::kId, 0>,
                                         ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>,
                         kWalkNeutral, kWalkRefuse>>;

// A group the circle gives back is healed and raised a level, each of its living minions by a helper.
class SFaerieCircle final : public PFaerieCircle {
public:
    using PFaerieCircle::PFaerieCircle;
    // The circle may only be laid on forest. The condition inside its hop layer asks about the
    // same helper that OnHoppedOn hands out, so the mark left on a returned group is also what the
    // circle looks at when it judges a group.
    KS_CARD_IDENTITY(220, "Faerie Circle")
    void OnHoppedOn(CGroup* group) override {
        // The hop can end without a group to give back, and then there is nothing to strengthen.
        if (!group)
            return;
        // Casting on the minions runs other spells' hooks, which could remove the circle in the
        // middle of the loop. The reference keeps this object valid until the loop is done.
        TCountedRef<CSpell> keep(this);
        for (CMinionIter it(group); !it.AtEnd(); ++it) {
            YDCreature* minion = *it;
            // Dead minions may still be listed in the group and are passed over. The literal 4124
            // must stay equal to the id in HFaerieCircle, or the helper cast here would no longer
            // be the one the hop condition looks for. It is cast under the circle's controller,
            // whoever owns the group.
            if (minion->IsAlive())
                CastSpellOnMinion(CreateHelperById(4124, GetController()), minion, this, 0);
        }
    }
};

// The alteration sits on top of TWhileFighting, so the two extra points of missile damage count
// only during a battle. The archer check is outermost and refuses the cast before any of this
// matters.
class SFaerieFire final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassArcher>,
          TAlterFixed<2, 2,
                      TAlterRoot<TWhileFighting<
                          ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetRecruitGroup>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(30, "Faerie Fire")
    KS_CARD_CLONE(SFaerieFire)
};

// Four hit points are added to both the maximum and the current value, so a recruit at 6 of 10
// stands at 10 of 14 and is no less wounded than before. The immunity needs both parts of
// PUnenchantedRecruit to hold: a monster, or a recruit with any enchantment on it, still does its
// damage.
class SFaerieKnight final
    : public TAlterMaxCurHp<
          4, TAlterRoot<TTakeNoDamageIf<PUnenchantedRecruit,
                                        ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>> {
public:
    using TAlterMaxCurHp::TAlterMaxCurHp;
    KS_CARD_IDENTITY(708, "Faerie Knight")
};

// The flying layer is the one Dracha's Sphere uses in aldjustice.cpp, here without the softening
// of missiles.
class SFlight final
    : public TTerrainWalk<kWalkFlying,
                          ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>> {
public:
    using TTerrainWalk::TTerrainWalk;
    KS_CARD_IDENTITY(371, "Flight")
    KS_CARD_CLONE(SFlight)
};

using HFountainOfYouth =
    THelper<4137, 175,
            TAlterFixed<16, -1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>;

using PFountainOfYouth = THasHelper<
    HFountainOfYouth::kId,
    TCastsOnMinion<SIsTrue, SCastOnce, TMakeSpell<HFountainOfYouth::kId, kOwnTargetType>,
                   TIterGroupOnEnter<SCreatureHeal, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>>;

// After each healed minion the fountain's helper, once per minion.
class SFountainOfYouth final : public PFountainOfYouth {
public:
    using PFountainOfYouth::PFountainOfYouth;
    // The sweep heals each minion of an entering group and then calls OnSweptMinion, where the
    // price is taken: HFountainOfYouth lowers the level by one. SCastOnce keeps a minion that
    // comes back from losing another level, though the healing itself is not bound to that
    // condition.
    KS_CARD_IDENTITY(175, "Fountain of Youth")
    void OnSweptMinion(YDCreature* minion) override { this->CastOnMinion(minion); }
};

// The enchantment is on a single recruit, but every period the healing goes to the whole group
// that recruit is in at that moment. If the bearer changes groups, the benefit moves along.
class SHealingHands final
    : public TPeriodic<1, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TPeriodic::TPeriodic;
    KS_CARD_IDENTITY(13, "Healing Hands")
    void OnPeriod() override {
        // The bearer can be missing, so the group is only asked for when there is one.
        YDCreature* minion = GetCreature();
        HealGroup(minion ? minion->GetGroup() : nullptr, 1);
    }
};

// The class mask names monsters of every house, so groups of recruits are not what this card
// withdraws from.
class SLiennasSigil final
    : public TWithdrawAgainst<TMinionHouse<kAllHousesMask, kClassMonster>,
                              ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>> {
public:
    using TWithdrawAgainst::TWithdrawAgainst;
    KS_CARD_IDENTITY(159, "Lienna's Sigil")
    KS_CARD_CLONE(SLiennasSigil)
};

// Two effects in one card: the structure it is cast on gains one hit point step, and the squares
// next to it are paved with desert. HDesert is the helper behind the paving; it is not registered
// in this file, so its own registration has to be in place too.
class SOasis final
    : public THasHelper<
          HDesert::kId,
          TPaveArea<kGatherAdjacent, kTerrainDesert,
                    TChangeHpFixed<1, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(26, "Oasis")
};

// Three separate alterations of -1000 are stacked, one for each selector. The number is meant to
// outweigh any bonus: a missile value of 3 with two more from Faerie Fire comes to -995. Because
// it is an addition and not a fixed zero, the order in which other alterations apply does not
// matter.
class SPacifism final
    : public TTrophyArt<TAlterFixed<
          1, -1000,
          TAlterFixed<
              2, -1000,
              TAlterFixed<4, -1000,
                          TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>>> {
public:
    using TTrophyArt::TTrophyArt;
    KS_CARD_IDENTITY(713, "Pacifism")
    std::string GetArtName() override { return "flower"; }
};

using HPrismaticSerpent =
    THelper<4268, 0,
            TSquander<PDeathOrDespairOnMinions,
                      TAlterIf<1, 4, TVictimMinionHouse<kHouseDeathBit | kHouseDespairBit, kClassMonster>,
                               TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>,
                      kWalkNeutral, kWalkRefuse>>;

// What makes the serpent special is in HPrismaticSerpent, which the summoning layer puts on it.
// The helper refuses death and despair enchantments that target minions and adds 4 against
// monsters of those two houses. Both house bits are joined with an or, so belonging to either
// house is enough.
class SPrismaticSerpent final
    : public TAddOneSpell<
          TMakeSpell<HPrismaticSerpent::kId, kOwnTargetType>,
          TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    // The missile value is left out and takes its default; the bonus from the helper comes on top
    // of these numbers and is not part of them.
    KS_CARD_IDENTITY(223, "Prismatic Serpent")
    static constexpr MonsterDefn kMonster = {
        kHouseLife,
        kMonsterGroupRoams,
        {.m_melee = 4, .m_maxHitPoints = 12, .m_armor = 2, .m_attacks = 1, .m_level = 2},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 3,
         .m_huntStyle = 0}};
};

// Uses the same healing step as the fountain, but on the spot for a group instead of on entering a
// square, and without any loss of level. There is no friendly check in its layers.
class SPyx final
    : public TIterGroup<SCreatureHeal,
                        ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup>> {
public:
    using TIterGroup::TIterGroup;
    KS_CARD_IDENTITY(330, "Pyx")
    KS_CARD_CLONE(SPyx)
};

using PRedeemersSword = TSquander<
    PDeathOrDespairOnMinions,
    TAlterFixed<1, 2,
                TAlterIf<1, 2, TVictimMinionHouse<kHouseDeathBit | kHouseDespairBit, kClassMonster>,
                         TAlterRoot<TCheckReq<
                             TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
                             TWeaponArt<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>,
                             kWalkNeutral, kWalkRefuse>>>>,
    kWalkNeutral, kWalkRefuse>;

// The two bonuses add up: 2 against anyone, and 2 more against monsters of death or despair, 4 in
// all. The sword can be given to swordsmen only. The refusing layer is outermost, so the bearer
// also turns away death and despair enchantments aimed at minions.
class SRedeemersSword final : public PRedeemersSword {
public:
    using PRedeemersSword::PRedeemersSword;
    // TWeaponArt gets the picture's name through this override, so the string has to match an
    // existing piece of art.
    KS_CARD_IDENTITY(213, "Redeemer's Sword")
    std::string GetArtName() override { return "redeemer"; }
};

using HSylph = THelper<
    4148, 0,
    TTakeNoDamageIf<PUnenchantedRecruit, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>;

// Two nested TAddOneSpell layers give the monster two helpers, since each layer adds just one.
// HBow is shared and not registered below, while HSylph carries the same immunity to recruits
// without enchantments that Faerie Knight has.
class SSylph final
    : public TAddOneSpell<
          TMakeSpell<HSylph::kId, kOwnTargetType>,
          TAddOneSpell<
              TMakeSpell<HBow::kId, kOwnTargetType>,
              TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    // The only monster of the two in this file that guards instead of roaming. Melee and armour
    // are left at their defaults, so it relies on its missiles.
    KS_CARD_IDENTITY(276, "Sylph")
    static constexpr MonsterDefn kMonster = {
        kHouseLife,
        kMonsterGroupGuards,
        {.m_missile = 3, .m_maxHitPoints = 15, .m_attacks = 2, .m_level = 1},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 5,
         .m_huntStyle = 5}};
};

} // namespace

// Has to run before any life card is created by id. A class added above stays out of reach until
// it has a line here, as nothing else can see into the unnamed namespace.
void RegisterAldLifeSpells() {
    RegisterSpellCreator(SAllies::kId, &CreateSpellOf<SAllies>);
    RegisterSpellCreator(SCaravan::kId, &CreateSpellOf<SCaravan>);
    RegisterSpellCreator(SCleansingLight::kId, &CreateSpellOf<SCleansingLight>);
    RegisterSpellCreator(SFaerieCircle::kId, &CreateSpellOf<SFaerieCircle>);
    RegisterSpellCreator(SFaerieFire::kId, &CreateSpellOf<SFaerieFire>);
    RegisterSpellCreator(SFaerieKnight::kId, &CreateSpellOf<SFaerieKnight>);
    RegisterSpellCreator(SFlight::kId, &CreateSpellOf<SFlight>);
    RegisterSpellCreator(SFountainOfYouth::kId, &CreateSpellOf<SFountainOfYouth>);
    RegisterSpellCreator(SHealingHands::kId, &CreateSpellOf<SHealingHands>);
    RegisterSpellCreator(SLiennasSigil::kId, &CreateSpellOf<SLiennasSigil>);
    RegisterSpellCreator(SOasis::kId, &CreateSpellOf<SOasis>);
    RegisterSpellCreator(SPacifism::kId, &CreateSpellOf<SPacifism>);
    // The serpent and the sylph carry a kMonster, so they are registered by class like the golem
    // in aldjustice.cpp.
    RegisterSummoningCard<SPrismaticSerpent>();
    RegisterSpellCreator(SPyx::kId, &CreateSpellOf<SPyx>);
    RegisterSpellCreator(SRedeemersSword::kId, &CreateSpellOf<SRedeemersSword>);
    RegisterSummoningCard<SSylph>();
    // The helpers defined above, each of which some card creates by its id alone. Removing a line
    // still compiles, and the loss shows only when that card is played.
    RegisterHelperCreator(HFaerieCircle::kId, &CreateSpellOf<HFaerieCircle>);
    RegisterHelperCreator(HFountainOfYouth::kId, &CreateSpellOf<HFountainOfYouth>);
    RegisterHelperCreator(HPrismaticSerpent::kId, &CreateSpellOf<HPrismaticSerpent>);
    RegisterHelperCreator(HSylph::kId, &CreateSpellOf<HSylph>);
}
