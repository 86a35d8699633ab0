// The sphere Nature of the card set Aldren.
#include <new>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/create_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/aura_layers.h"
#include "kestrane/spells/_support/board_hop.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/hp_layers.h"
#include "kestrane/spells/_support/life_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/nature_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/square_mothers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/_support/touch_layers.h"
#include "kestrane/spells/aldren/aldren.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

// Builds the cards of one sphere by stacking layer templates, so most of a card's behaviour is its
// base-class list. Only three cards add hooks of their own: Deluge, Dryad's Favors and Will o' the
// Wisp. Several others act through helper spells with their own ids, and a helper that depends on
// its card's place or target reaches it through the mother link. Everything sits in an unnamed
// namespace, so the registration function at the end is the way in and must run before any card or
// helper is created by id.
class SAbatement final
    : public TDispel<kTargetSquare | kTargetTerrain, ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>> {
public:
    using TDispel::TDispel;
    // What goes is a square spell that stands for a card: a helper whose second template argument
    // is a card number, such as 69, is dispelled, while one with 0 there stays. Terrain laid on
    // the square goes too, so a forest turns back to plains.
    KS_CARD_IDENTITY(684, "Abatement")
};

// Several may stand on one minion.
class SBarkskin final
    : public TAlterFixed<8, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>> {
public:
    // Each cast adds one armour and casts add up, so two on one minion give +2. The constructor is
    // written out instead of inherited because it also sets a flag.
    explicit SBarkskin(CPlayer* owner) : TAlterFixed(owner) { SetMirageProof(true); }
    KS_CARD_IDENTITY(10, "Barkskin")
};

using HFlood = THelper<
    4278, 0,
    TTempTerrain<kTerrainWater, 0, TFinite2<2, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>>;

// Every dry square next to water, outside keeps, towns and footprints, is flooded for two turns.
class SDeluge final
    : public THasHelper<HWater::kId, TFinite2<2, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(9, "Deluge")
    void Activate() override {
        CGameContext* game = Game();
        if (!game)
            return;
        // Every water square, then its dry neighbours, each flooded once, in the order first found.
        for (CSquare* square : GatherSquaresAround(*game, kGatherBoard, 0x40040, kGatherAdjacent, 0x4000E,
                                                   nullptr, nullptr, nullptr)) {
            // Each flood counts its own two turns. Its expiry dries the square to plains, even
            // where a forest stood before, but a flood dispelled early leaves the water behind.
            auto* flood = new (std::nothrow) HFlood(GetController());
            if (!flood)
                return;
            // The flood is made directly with new, not through the factory, so it is given its
            // game before it is cast. The cast order must not change between clients: with water
            // at (5,5) and (5,7), the shared shore (5,6) is flooded once, first of all, as a
            // neighbour of (5,5).
            flood->SetGame(game);
            CastSpellOnSquare(flood, square, this, 0);
        }
    }
};

// The recruit leaves the game; a fresh one of its kind stands on its square in a group of its own and is
// kept off the board for four turns. The whole group goes: a recruit that joined it on its creation (the
// archer of Volunteers) would otherwise stay behind as a second group of one player on one square.
class SDryadsFavors final
    : public TDieMinion<-100, 4, ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit>> {
public:
    using TDieMinion::TDieMinion;
    KS_CARD_IDENTITY(25, "Dryad's Favors")
    void BeforeDie(YDCreature* minion) override {
        // Everything the replacement needs is copied now, because AfterDie runs when the recruit
        // has already left its group and the board. A minion without a group leaves the square
        // null, and AfterDie then creates nothing.
        CGroup* group = minion->GetGroup();
        m_rememberedSquare = group ? group->GetSquare() : nullptr;
        // This is the recruit's controller, not the caster's, so the fresh recruit returns to the
        // side that lost the old one.
        m_controller = minion->GetController();
        m_type = minion->GetMinionType();
        m_house = minion->GetHouse();
    }
    void AfterDie(YDCreature*) override {
        if (!m_rememberedSquare || !m_controller || !Game())
            return;
        // The new group is made on the square even if the old group-mates still stand there; the
        // hop below takes it off again in the same call. If mates still hold the square after four
        // turns, the fresh recruit goes on waiting.
        CGroup* group = CreateGroup(m_controller, m_rememberedSquare);
        YDCreature* fresh =
            CreateRecruit(*Game(), m_controller, m_rememberedSquare, m_type, m_house, group, -1);
        // The group is read back from the recruit, so whatever joined it on creation hops along.
        // If no recruit came into being, the group made for it is removed again so that no empty
        // one stays on the square.
        if (fresh && fresh->GetGroup())
            HopWholeGroupOffBoard(fresh->GetGroup(), 4, this, nullptr);
        else
            RemoveGroupIfEmpty(group);
    }

private:
    CSquare* m_rememberedSquare = nullptr;
    CPlayer* m_controller = nullptr;
    int m_type = 1;
    int m_house = 0;
};

// Only the target square changes. Casting on a square that is already forest succeeds but keeps
// the terrain spell lying there instead of laying a second one.
class SForestation final
    : public THasHelper<HForest::kId,
                        TPave<-100, kTerrainForest, ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(89, "Forestation")
};

// Every group entering the square, of either side, is healed to full.
class SHealingSpring final
    : public TIterGroupOnEnter<SCreatureHeal, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>> {
public:
    using TIterGroupOnEnter::TIterGroupOnEnter;
    // The healing hangs on the enter event: a wounded group merely standing on the square stays
    // wounded. A minion at 5 of 12 hit points is at 12 after entering.
    KS_CARD_IDENTITY(77, "Healing Spring")
};

// Two more melee damage while fighting a monster.
using HHuntersEdge =
    THelper<4151, 0,
            TAlterIf<1, 2, TVictimMinionHouse<kAllHousesMask, kClassMonster>,
                     TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>>;

// The summoned monster carries the edge as a spell of its own. The bonus follows its current
// victim: +2 melee against a monster, back to the plain value as soon as it turns to a recruit.
class SHuntsman final
    : public TAddOneSpell<
          TMakeSpell<HHuntersEdge::kId, kOwnTargetType>,
          TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(130, "Huntsman")
    static constexpr MonsterDefn kMonster = {
        kHouseNature,
        kMonsterGroupGuards,
        {.m_melee = 3, .m_maxHitPoints = 10, .m_armor = 2, .m_attacks = 1, .m_level = 2},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 3,
         .m_huntStyle = 4}};
};

// Declared ahead because the helper names its card and the card's base class names the helper.
class SIllWinds;

// It fights, and it or its victim stands on the square of the structure the winds blow around.
struct SInIll_ {
    bool operator()(const CSpell* spell, YDCreature* minion) const {
        YDCreature* victim = minion ? minion->GetVictim() : nullptr;
        const CSpell* mother = spell->GetMother();
        CSquare* square = mother ? mother->GetSquare() : nullptr;
        if (!victim || !square)
            return false;
        // One side on the structure's square is enough. With the structure at (5,5), an archer on
        // (5,6) fighting a defender on (5,5) counts, but the same archer fighting someone on (9,8)
        // does not, although it still stands in the winds.
        const CGroup* own = minion->GetGroup();
        const CGroup* theirs = victim->GetGroup();
        return (own && own->GetSquare() == square) || (theirs && theirs->GetSquare() == square);
    }
};

using HIllWind = THelper<
    4122, 0,
    TAlterTheirsIf<
        2, -1, TIsAnd<TIsFriendly<0>, SInIll_>,
        TAlterTheirsMaskIf<
            64, 2, 8, TIsAnd<TIsFriendly<1>, SInIll_>,
            TAlterRoot<TTellsMother<SIllWinds, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>>>>;

// Puts one helper on the structure's square and one on each of its four direct neighbours, five in
// all. Enemies there lose one missile damage and friendly shots gain flavour bit 8, both only
// while SInIll_ holds; melee flavour is untouched.
class SIllWinds final : public TSquareMother<HIllWind, kGatherCross, 0,
                                             ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>> {
public:
    using TSquareMother::TSquareMother;
    KS_CARD_IDENTITY(209, "Ill Winds")
};

class SInundate final
    : public THasHelper<HWater::kId,
                        TPave<-100, kTerrainWater, ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(87, "Inundate")
};

// Raises maximum and current hit points together: 20 of 20 becomes 24 of 24.
class SJaguarsBlood final
    : public TAlterMaxCurHp<4, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>> {
public:
    using TAlterMaxCurHp::TAlterMaxCurHp;
    KS_CARD_IDENTITY(294, "Jaguar's Blood")
};

// Lowers current hit points only: 20 of 20 becomes 15 of 20.
class SLightningBolt final
    : public TTouchCurHpFixed<-5, ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetMinion>> {
public:
    using TTouchCurHpFixed::TTouchCurHpFixed;
    KS_CARD_IDENTITY(75, "Lightning Bolt")
};

// Every member of the group carries the helper, the enchanted minion included; SIsntMother is what
// exempts it. In a group of three the other two lose 2 melee damage each, and a minion alone loses
// nothing. Dispelling the card removes the helpers and restores the damage.
class SPixieDust;
using HPixieDust = THelper<
    4116, 0,
    TTellsMother<SPixieDust,
                 TAlterIf<1, -2, SIsntMother,
                          TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>>>>;

// The group-mates of the enchanted minion deal two less melee damage; the minion itself does not.
class SPixieDust final
    : public TGroupMother<HPixieDust, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TGroupMother::TGroupMother;
    KS_CARD_IDENTITY(36, "Pixie Dust")
};

// Works in three steps: the card places groves, a grove waits for a summoning on its square, and
// the summoning gives each monster the strength. SCastOnce keeps a repeated summoning event from
// stacking it, so a monster stays at +1.
class SPrimevalForest;

// +1 melee damage for a monster.
using HPrimevalStrength = THelper<
    4136, 208,
    TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassMonster>,
              TAlterFixed<1, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>,
              kWalkNeutral, kWalkRefuse>>;
// On a forest square: every monster summoned there gets the strength once.
using HPrimevalGrove =
    THelper<4115, 208,
            THasHelper<HPrimevalStrength::kId,
                       TTellsMother<SPrimevalForest,
                                    TCheckReq<TCheckTerrain<kTerrainForest, 1>,
                                              TZoomPostSummoning<TCastIterOnSummoning<
                                                  kClassMonster, SIsTrue, SCastOnce,
                                                  TMakeSpell<HPrimevalStrength::kId, kOwnTargetType>,
                                                  ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>,
                                              kWalkNeutral, kWalkRefuse>>>>;

// Cast on forest; the forest squares it gathers keep a hidden grove each.
class SPrimevalForest final
    : public THasHelper<
          HPrimevalStrength::kId,
          TCheckState<3, TCheckTerrain<kTerrainForest, 1>,
                      THiddenSquareMother<HPrimevalGrove, kGatherRegion | kGatherSkipSpell, 2112,
                                          ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>,
                      kWalkNeutral, kWalkRefuse>> {
public:
    explicit SPrimevalForest(CPlayer* owner) : THasHelper(owner) { SetMirageProof(true); }
    KS_CARD_IDENTITY(208, "Primeval Forest")
};

// The terrain check wraps the summoning, so off the forest the cast is refused and no group
// appears.
class STreeMan final
    : public TCheckReq<
          TCheckTerrain<kTerrainForest, 1>,
          TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(69, "Tree Man")
    static constexpr MonsterDefn kMonster = {
        kHouseNature,
        kMonsterGroupGuards,
        {.m_melee = 3, .m_maxHitPoints = 12, .m_armor = 1, .m_attacks = 1, .m_level = 1},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 6,
         .m_huntStyle = 0}};
};

// Spreads through the group: one cast on three recruits leaves three carriers.
class SWaterBreathing final
    : public TTerrainWalk<kWalkSwimming,
                          ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>> {
public:
    using TTerrainWalk::TTerrainWalk;
    KS_CARD_IDENTITY(83, "Water Breathing")
    KS_CARD_CLONE(SWaterBreathing)
};

using HWisp =
    THelper<4128, 0, TFiniteBoardHop<3, SGroupAlways, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>;

// Lies on one minion of the group only; hands the group to its helper on the square and ends at once.
class SWillOTheWisp final
    : public TCheckReq<TCheckInStructure<0, 1>,
                       ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetRecruitGroup>,
                       kWalkNeutral, kWalkRefuse> {
public:
    // Setting the infectious flag up front keeps the card from spreading to the group-mates as
    // Water Breathing does, so the group is handed over once.
    explicit SWillOTheWisp(CPlayer* owner) : TCheckReq(owner) { SetInfectiousFlag(true); }
    KS_CARD_IDENTITY(342, "Will o' the Wisp")
    KS_CARD_CLONE(SWillOTheWisp)
    void Activate() override {
        // Dispel may drop the last other reference to this spell, so this one keeps it alive until
        // the method returns.
        TCountedRef<CSpell> keep(this);
        // The id must match HWisp. The helper lies on the square because the group leaves the
        // board; the square is looked up while the group still stands there, and the group returns
        // to it on the third turn.
        CastSpellOnSquare(CreateHelperById(4128, GetController()), GetSpellSquare(this), this, 0);
        Dispel();
    }
};

class SWolfPack final
    : public TCheckReq<
          TCheckTerrain<kTerrainForest, 1>,
          TCreateMonsterGroup<1, 3, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    // The second number of TCreateMonsterGroup gives three wolves. No armour is named here, so
    // that field takes its default; named fields must keep the order in which the struct declares
    // them.
    KS_CARD_IDENTITY(676, "Wolf Pack")
    static constexpr MonsterDefn kMonster = {
        kHouseNature,
        kMonsterGroupGuards,
        {.m_melee = 3, .m_maxHitPoints = 12, .m_attacks = 1, .m_level = 1},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 5,
         .m_huntRange = 5,
         .m_huntStyle = 3}};
};

} // namespace

void RegisterAldNatureSpells() {
    RegisterSpellCreator(SAbatement::kId, CreateSpellOf<SAbatement>);
    RegisterSpellCreator(SBarkskin::kId, CreateSpellOf<SBarkskin>);
    RegisterSpellCreator(SDeluge::kId, CreateSpellOf<SDeluge>);
    RegisterSpellCreator(SDryadsFavors::kId, CreateSpellOf<SDryadsFavors>);
    RegisterSpellCreator(SForestation::kId, CreateSpellOf<SForestation>);
    RegisterSpellCreator(SHealingSpring::kId, CreateSpellOf<SHealingSpring>);
    RegisterSummoningCard<SHuntsman>();
    RegisterSpellCreator(SIllWinds::kId, CreateSpellOf<SIllWinds>);
    RegisterSpellCreator(SInundate::kId, CreateSpellOf<SInundate>);
    RegisterSpellCreator(SJaguarsBlood::kId, CreateSpellOf<SJaguarsBlood>);
    RegisterSpellCreator(SLightningBolt::kId, CreateSpellOf<SLightningBolt>);
    RegisterSpellCreator(SPixieDust::kId, CreateSpellOf<SPixieDust>);
    RegisterSpellCreator(SPrimevalForest::kId, CreateSpellOf<SPrimevalForest>);
    RegisterSummoningCard<STreeMan>();
    RegisterSpellCreator(SWaterBreathing::kId, CreateSpellOf<SWaterBreathing>);
    RegisterSpellCreator(SWillOTheWisp::kId, CreateSpellOf<SWillOTheWisp>);
    RegisterSummoningCard<SWolfPack>();
    // Helpers are registered under their own ids because some are created by number alone, such as
    // 4128 in Will o' the Wisp.
    RegisterHelperCreator(HFlood::kId, CreateSpellOf<HFlood>);
    RegisterHelperCreator(HHuntersEdge::kId, CreateSpellOf<HHuntersEdge>);
    RegisterHelperCreator(HPrimevalGrove::kId, CreateSpellOf<HPrimevalGrove>);
    RegisterHelperCreator(HPrimevalStrength::kId, CreateSpellOf<HPrimevalStrength>);
    RegisterHelperCreator(HWisp::kId, CreateSpellOf<HWisp>);
}
