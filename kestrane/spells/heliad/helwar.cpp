// The sphere War of the card set Heliad.
#include <cstdint>
#include <new>
#include <string>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/aura_layers.h"
#include "kestrane/spells/_support/cast_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_hopping.h"
#include "kestrane/spells/_support/despair_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/hel_abomination_layers.h"
#include "kestrane/spells/_support/hel_war_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hop_square_pickers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/hp_layers.h"
#include "kestrane/spells/_support/justice_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/_support/terrain_layers.h"
#include "kestrane/spells/heliad/heliad.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/sounds.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kFirewalkingId = 607;
// The squares the firewyrm lands on: Lava or Barren.
constexpr uint32_t kLavaOrBarrenSquares = 0x10000 | 0x400;
// Taking effect is the occasion of the kill.
constexpr int kDieOnActivate = -100;

// The forest struck by a flaming arrow burns to barren land once all combat of the turn is over.
using HBurningForest = THelper<4337, 0,
                               TFinite2<1, TPave<kPaveOnAllCombatOver, kTerrainBarren,
                                                 ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>>;

// A minion that lost hit points keeps a point less of them for good; every minion is healed to full.
class SFieldSurgery final
    : public TCheckReq<TCheckIsFriendly<1>,
                       TFullyHeal<TCastOnMinion<
                           SIsDamaged, TSetNData<TMakeSpell<HMaxHpByQuantity::kId, kOwnTargetType>, -1>,
                           ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetRecruitGroup>>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(918, "Field Surgery")
    KS_CARD_CLONE(SFieldSurgery)
};

// A fire monster that waits off the board and lands for each combat on Lava or Barren ground, which it
// leaves as Lava.
class SFirewyrm final
    : public THasHelper<
          HLava::kId,
          TCombatHopper<TPickByPriority<THopTerrain<kLavaOrBarrenSquares>, 0>,
                        TAddOneSpell<TMakeSpell<kFirewalkingId, kOwnTargetType>,
                                     TCreateMonsterGroup<
                                         kChooseTargetController, 1,
                                         THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetWorld>>>>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(919, "Firewyrm")
    static constexpr MonsterDefn kMonster = {
        kHouseWar,
        3, // stays put, as kMonsterGroupRoams
        {.m_melee = 2, .m_maxHitPoints = 12, .m_attacks = 2, .m_level = 1},
        {.m_spare = 0,
         .m_moveRange = 0,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 5,
         .m_huntRange = 0,
         .m_huntStyle = 0}};

    void OnHoppedOn(CGroup* group) override {
        THasHelper::OnHoppedOn(group);
        PlayGameSound(this, kSoundHopFirewyrm);
        if (CSquare* square = group ? group->GetSquare() : nullptr)
            SetSquareTerrain(square, kTerrainLava, GetController(), 1, true);
    }
};

// Archers' arrows burn: harder against a victim in Forest or on a town, and a struck forest catches fire.
class SFlamingArrows final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassArcher>,
          TAlterFixed<2, 1,
                      TAlterIf<2, 3, SVictimIsFlammable,
                               TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(920, "Flaming Arrows")

    void OnStrikeEnemy(YDCreature* victim) override {
        CGroup* group = victim ? victim->GetGroup() : nullptr;
        CSquare* square = group ? group->GetSquare() : nullptr;
        if (!square || !square->IsOnBoard() || square->GetTerrainOverride() != kTerrainForest ||
            square->FindSpell(HBurningForest::kId))
            return;
        TCountedRef<CSpell> keep(this);
        CastSpellOnSquare(new (std::nothrow) HBurningForest(GetController()), square, this, 0);
    }
};

// Every minion hidden from every player for three turns.
class SFogOfWar final
    : public TFinite2<3, TConceal<kMatchAny, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(921, "Fog of War")
};

// The swordsman's armour gone for good, its level raised by the armour it had.
using HBuckled = THelper<
    4338, 0,
    TAlterFixed<8, -1000,
                TAlterVary<16, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>>;

// A friendly minion dies at once.
class SGoodOfTheMany final
    : public TCheckReq<TCheckIsFriendly<1>,
                       TDieMinion<kDieOnActivate, kKillPreventable,
                                  ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(922, "Good of the Many")
};

// A swordsman alone grows stronger, joins no one, and takes no enchantment from its own side.
class SLoneWolf final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
          TCheckReq<
              TCheckAtMostN<1, 1>,
              TAlterFixed<
                  1, 3,
                  TAlterFixed<
                      8, 1,
                      TAlterMaxCurHp<
                          6, TAlterRoot<TSquander<
                                 TCmpAnd<TCmpOwner<kMatchSame>, TCmpTT<kTargetMinion | kTargetGroup>>,
                                 TCantJoin<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>,
                                 kWalkNeutral, kWalkRefuse>>>>>,
              kWalkNeutral, kWalkRefuse>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(923, "Lone Wolf")
};

// An archer shoots harder and once more, and is hardier.
class SMarksman final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassArcher>,
          TAlterFixed<2, 1,
                      TAlterFixed<4, 1,
                                  TAlterMaxCurHp<4, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration,
                                                                      kTargetRecruit>>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(924, "Marksman")
};

// Archers on the square have an armour point more.
class SPalisade final
    : public TAlterTheirsIf<8, 1, TMinionHouse<kAllHousesMask, kClassArcher>,
                            TAlterRoot<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>> {
public:
    using TAlterTheirsIf::TAlterTheirsIf;
    KS_CARD_IDENTITY(925, "Palisade")
};

// The swordsman's first strike kills outright and shatters its sword.
class SShatteringBlow final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
          TAlterVary<1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    static constexpr int kId = 926;
    int GetId() const override { return kId; }
    std::string GetName() const override {
        return GetVaryAmount() == 0 ? "Shattering Blow" : "Shattered Sword";
    }

    void OnStrikeEnemy(YDCreature* victim) override {
        if (GetVaryAmount() != 0)
            return;
        TCountedRef<CSpell> keep(this);
        PlayGameSound(this, kSoundWarShatter);
        KillMinionBySpell(this, victim, GetCreature(), nullptr, nullptr);
        Vary(-1);
    }
};

// A swordsman trades its armour for as many levels.
class SSwashbuckler final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
          TRecastSetN<HBuckled, SBuckle, ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(927, "Swashbuckler")
};

} // namespace

void RegisterHelWarSpells() {
    RegisterSpellCreator(SFieldSurgery::kId, CreateSpellOf<SFieldSurgery>);
    RegisterSummoningCard<SFirewyrm>();
    RegisterSpellCreator(SFlamingArrows::kId, CreateSpellOf<SFlamingArrows>);
    RegisterSpellCreator(SFogOfWar::kId, CreateSpellOf<SFogOfWar>);
    RegisterSpellCreator(SGoodOfTheMany::kId, CreateSpellOf<SGoodOfTheMany>);
    RegisterSpellCreator(SLoneWolf::kId, CreateSpellOf<SLoneWolf>);
    RegisterSpellCreator(SMarksman::kId, CreateSpellOf<SMarksman>);
    RegisterSpellCreator(SPalisade::kId, CreateSpellOf<SPalisade>);
    RegisterSpellCreator(SShatteringBlow::kId, CreateSpellOf<SShatteringBlow>);
    RegisterSpellCreator(SSwashbuckler::kId, CreateSpellOf<SSwashbuckler>);
}
