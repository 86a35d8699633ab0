// The sphere Unmaking of the card set Cordane.
#include <algorithm>
#include <string>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/alter_quantity.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/cast_layers.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/gaze_layers.h"
#include "kestrane/spells/_support/group_walk_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/minion_dispel.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/occupant_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/cordane/cordane.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kChaosFeatureId = 710;
// The damage flags of a weapon's blow: melee, missile.
constexpr int kWeaponBlowFlags = 1 | 2;
// The card whose wearer turns a petrifying gaze back on the striker.
constexpr int kMirroredArmorShieldId = 123;

// Each count takes one point off both weapons and puts one on the armour.
using HPetrification =
    THelper<4198, 572,
            TAlterQuantity<
                1, SSubQuantity,
                TAlterQuantity<2, SSubQuantity,
                               TAlterQuantity<8, SAddQuantity,
                                              TAlterRoot<THasQuantity<ESpell<
                                                  YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>>>>;

// The cockatrice's strikes petrify: the third on one minion kills it.
using HCockatriceGaze =
    THelper<4197, 0,
            TGazeOnStrikeEnemy<HPetrification, 3, kMirroredArmorShieldId,
                               ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>;

// Every Making recruit that a Gnax damages gets a Chaos Feature.
using HGnaxTouch = THelper<4200, 0,
                           TCastOnDealDamage<TMinionHouse<kHouseMakingBit, kClassAnyRecruit>, SCastAlways,
                                             TVisible<TMakeSpell<kChaosFeatureId, kOwnTargetType>, 1>,
                                             ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>;

// Every living minion of the group on the square gets a Chaos Feature at every turn's start.
class SBedlam final
    : public TCastsOnMinion<
          SIsTrue, SCastAlways, TVisible<TMakeSpell<kChaosFeatureId, kOwnTargetType>, 1>,
          TIterGroupOnCommence<SDoNothing, 0, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>> {
public:
    using TCastsOnMinion::TCastsOnMinion;
    KS_CARD_IDENTITY(574, "Bedlam")
    void OnSweptMinion(YDCreature* minion) override { CastOn(this, minion); }
};

class SCockatrice final
    : public THasHelper<
          HPetrification::kId,
          TAddOneSpell<
              TMakeSpell<HCockatriceGaze::kId, kOwnTargetType>,
              TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(572, "Cockatrice")
    static constexpr MonsterDefn kMonster = {
        kHouseUnmaking,
        kMonsterGroupRoams,
        {.m_melee = 3, .m_maxHitPoints = 12, .m_attacks = 1, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 1,
         .m_huntRange = 4,
         .m_huntStyle = 3}};
};

// Strips the structure's enchantments and keeps new ones off while it stays.
class SEntropia final
    : public TWrack<kTargetStructure, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>> {
public:
    using TWrack::TWrack;
    KS_CARD_IDENTITY(576, "Entropia")
};

// A swordsman's blade that hits the harder the more houses its group holds.
class SErisianBlade final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
          TAlterCalc<1, SCountNations,
                     TAlterRoot<TWeaponArt<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(577, "Erisian Blade")
    std::string GetArtName() override {
        static const std::string name = "erisian";
        return name;
    }
};

class SGnax final
    : public TAddOneSpell<
          TMakeSpell<HGnaxTouch::kId, kOwnTargetType>,
          TCreateMonsterRange<1, 2, 8, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(573, "Gnax")
    static constexpr MonsterDefn kMonster = {kHouseUnmaking,
                                             kMonsterGroupGuards,
                                             {.m_melee = 2, .m_maxHitPoints = 4, .m_attacks = 1},
                                             {.m_spare = 2,
                                              .m_moveRange = 1,
                                              .m_preyKinds = 3,
                                              .m_hostility = 1,
                                              .m_largestPrey = 8,
                                              .m_priorityRule = 3,
                                              .m_huntRange = 5,
                                              .m_huntStyle = 0}};
};

// For four turns its recruit's blows strip enchantments: a Making recruit's whole group loses its card
// enchantments, any other victim its own minion enchantments.
class SIronShillelagh final
    : public TFinite2<4, ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(586, "Iron Shillelagh")

    void OnDealDamage(YDCreature* victim, int) override {
        if (!victim)
            return;
        TCountedRef<CSpell> keep(this);
        const int dispelled = MinionIsKind(victim, kHouseMakingBit, kClassAnyRecruit)
                                  ? DispelGroupSpells(victim->GetGroup(), nullptr, 1)
                                  : DispelMinionSpells(victim, nullptr, 1);
        if (dispelled > 0)
            ShowSpellCard(this, nullptr);
    }
};

// Weapon blows on the recruit grow by twice its armour.
class STreacherousArmor final : public ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit> {
public:
    using ESpell::ESpell;
    KS_CARD_IDENTITY(575, "Treacherous Armor")

    void AlterOwnDamageTaken(YDCreature*, int* damage, int flags) override {
        YDCreature* wearer = GetCreature();
        if (!damage || !wearer || (flags & kWeaponBlowFlags) == 0)
            return;
        *damage += 2 * std::max(0, wearer->GetArmor());
    }
};

} // namespace

void RegisterCorUnmakingSpells() {
    RegisterSpellCreator(SBedlam::kId, CreateSpellOf<SBedlam>);
    RegisterSummoningCard<SCockatrice>();
    RegisterSpellCreator(SEntropia::kId, CreateSpellOf<SEntropia>);
    RegisterSpellCreator(SErisianBlade::kId, CreateSpellOf<SErisianBlade>);
    RegisterSummoningCard<SGnax>();
    RegisterSpellCreator(SIronShillelagh::kId, CreateSpellOf<SIronShillelagh>);
    RegisterSpellCreator(STreacherousArmor::kId, CreateSpellOf<STreacherousArmor>);
    RegisterHelperCreator(HCockatriceGaze::kId, CreateSpellOf<HCockatriceGaze>);
    RegisterHelperCreator(HPetrification::kId, CreateSpellOf<HPetrification>);
    RegisterHelperCreator(HGnaxTouch::kId, CreateSpellOf<HGnaxTouch>);
}
