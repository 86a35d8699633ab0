// The unmaking cards of the set: curses that strip armour and strength, chaos that throws groups about and
// changes what minions are, and the spells that undo enchantments, hands and terrain.
#include <array>
#include <new>
#include <sstream>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/board_hop.h"
#include "kestrane/spells/_support/card_pools.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/_support/unmaking_layers.h"
#include "kestrane/spells/aldren/aldren.h"
#include "kestrane/world/board_logger.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/sounds.h"
#include "orbhold/selements/spell_types.h"
#include "pombrel/ptdata/registry.h"

namespace {

// A developer check of a card's random picks, read at each use; never in a forced cast, and only where
// the game lets developer rules change play (the samples draw from the game's generator).
int DeveloperSampleCount(const CSpell* spell, const char* name) {
    // Zero is the off answer: both callers return on a count of zero or less before drawing
    // anything, so the random sequence of a normal game is untouched.
    const CGameContext* game = spell->Game();
    if (spell->IsForced() || !game || !game->AllowsDeveloperRules())
        return 0;
    return SRegistry(std::string(), "Debug", SRegistry::kQuery).Query(name, 0);
}

// Works on the same first argument, 8, as SCarapace, with -3 where that card has 1. It takes
// recruits only, while SCarapace takes the wider kTargetMinion.
class SArmorToMeat final
    : public TAlterFixed<8, -3, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>> {
public:
    using TAlterFixed::TAlterFixed;
    // The id given here becomes the kId that the registration function enters, so it has to match
    // both the card's data row and the id list in the registration test.
    KS_CARD_IDENTITY(49, "Armor to Meat")
};

// Three hops of the group to random empty squares without structures; its planned move is dropped.
class SBoltOfSomersaults final
    : public ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup> {
public:
    // The constructor is written out instead of inherited because every instance has to set the
    // infectious flag.
    explicit SBoltOfSomersaults(CPlayer* owner) : ESpell(owner) { SetInfectiousFlag(true); }
    KS_CARD_IDENTITY(54, "Bolt of Somersaults")
    KS_CARD_CLONE(SBoltOfSomersaults)

    void Activate() override {
        // Holds a reference to this spell until the method returns, since each hop is handed the
        // spell while the board changes around it.
        TCountedRef<CSpell> keep(this);
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        CGameContext* game = Game();
        // A missing minion leaves the group null as well, so this one check covers both cases.
        if (!KS_CHECK(group != nullptr) || !game)
            return;
        int count = 0;
        // The squares are gathered once, before the first hop, and not again between hops. The
        // group's starting square is occupied at that moment, so it is not on the list and no
        // later hop can send the group back there.
        YDNode<CSquare>* list =
            GatherBoardSquares(*game, nullptr, kSqNoGroup | kSqNoStructure, nullptr, &count);
        if (!list || count <= 0) {
            // The list belongs to this method, so each way out after the gathering has to delete
            // it. Leaving here also skips ReturnGroupMove: with no empty square to go to, the
            // group keeps its planned move.
            YDNode<CSquare>::DeleteList(list);
            return;
        }
        BoltTest_(*game, list, count);
        // A draw that yields no square uses up its hop and is not repeated, so the group makes at
        // most three hops.
        for (int hop = 0; hop < 3; ++hop)
            if (CSquare* to = RandomSquareFromList(*game, list, count, false))
                HopSpellGroupAcross(group, to, this, kSoundNone);
        YDNode<CSquare>::DeleteList(list);
        ReturnGroupMove(group);
    }

private:
    // Draws from the same list, with the same count and flag, as the real hops, so the tally shows
    // the spread those hops would have. It moves nothing, but when it is switched on its draws
    // come before the hops and so change where they land.
    void BoltTest_(CGameContext& game, YDNode<CSquare>* list, int count) {
        const int samples = DeveloperSampleCount(this, "TestBoltCount");
        if (samples <= 0)
            return;
        SBoardHistogram histogram;
        for (int i = 0; i < samples; ++i)
            if (CSquare* square = RandomSquareFromList(game, list, count, false))
                histogram.Hit(square->GetPos());
        std::ostringstream text;
        text << histogram;
        // The temporary string lives until the end of this statement, so the pointer is valid only
        // during the call.
        SpellAnnounceBySide(this, text.str().c_str(), nullptr, 2, 20);
    }
};

// The one summoning card of this file whose group roams; SManticore and SWerewolf make guards. The
// initializers in kMonster must follow the order in which the members are declared, and a member
// left out takes its default.
class SBoggart final
    : public TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>> {
public:
    using TCreateMonsterGroup::TCreateMonsterGroup;
    KS_CARD_IDENTITY(313, "Boggart")
    static constexpr MonsterDefn kMonster = {
        kHouseUnmaking,
        kMonsterGroupRoams,
        {.m_melee = 3, .m_maxHitPoints = 12, .m_attacks = 1, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 5,
         .m_huntStyle = 1}};
};

class SCarapace final
    : public TAlterFixed<8, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(293, "Carapace")
};

// The count of chaos features a minion has received.
using HChaosCounter =
    THelper<4199, 0, THasQuantity<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>;

// A random lasting minion card takes hold of the minion; the third feature makes a recruit Unmaking's.
class SChaosFeature final
    : public TAddsOnMinion<HChaosCounter, ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetMinion>> {
public:
    using TAddsOnMinion::TAddsOnMinion;
    KS_CARD_IDENTITY(710, "Chaos Feature")

    void Activate() override {
        // Keeps this spell alive through the cast of another spell on the same minion, because
        // AddOnMinion still has to run on it afterwards.
        TCountedRef<CSpell> keep(this);
        CPlayer* controller = GetController();
        YDCreature* minion = GetCreature();
        CGameContext* game = Game();
        if (!KS_CHECK(minion != nullptr) || !game)
            return;
        const CardPool& pool =
            GetCardPoolByTypes(*game, kFilterAnyMinion, kFilterEnchantment, kAllHousesMask);
        CCardPoolWalker candidate(*game, pool);
        ChaosTest_(*game, pool);
        // Walks the pool until one card takes hold. An id that creates no spell, or a spell whose
        // cast returns null, only moves the walk on to the next candidate, so a minion that
        // refuses the first two cards can still receive the third.
        for (; !candidate.AtEnd(); ++candidate) {
            CSpell* spell = CreateSpellById(candidate.Current(), controller);
            if (!spell)
                continue;
            spell->SetSeed(0);
            // From here on the code uses the returned pointer and not the spell it passed in; null
            // means that the cast did not take.
            CSpell* cast = CastSpellOnMinion(spell, minion, nullptr, 0);
            if (!cast)
                continue;
            if (HasCard())
                ShowSpellCard(cast, nullptr);
            // One successful cast ends the walk, so a single Chaos Feature never brings more than
            // one enchantment.
            break;
        }
        // Stands outside the loop, so the feature is counted even when the pool ran out without a
        // successful cast. It also comes after the new enchantment, so any change of house happens
        // last.
        AddOnMinion(minion);
    }
    // Counts 1 and 2 change nothing. At 3 a recruit of another house becomes Unmaking's, while
    // monsters are left alone whatever the count. The test is not for exactly 3: at 4 a recruit
    // that is already Unmaking's is passed over, but one that has since gone to another house is
    // brought back.
    void OnAddedOnMinion(YDCreature* minion, int count) override {
        if (count < 3 || MinionIsKind(minion, kAllHousesMask, kClassMonster) ||
            MinionIsKind(minion, HouseToMask(kHouseUnmaking), kClassAnyRecruit))
            return;
        SetMinionHouse(minion, HouseToMask(kHouseUnmaking));
    }

private:
    // Samples the pool itself and casts nothing, so the tally shows how often each card is drawn,
    // not whether a given minion would accept it.
    void ChaosTest_(CGameContext& game, const CardPool& pool) {
        const int samples = DeveloperSampleCount(this, "TestChaosCount");
        if (samples <= 0)
            return;
        SCardHistogram histogram(pool);
        for (int i = 0; i < samples; ++i)
            histogram.Sample(game);
        std::ostringstream text;
        PrintCardHistogram(text, histogram);
        SpellAnnounceBySide(this, text.str().c_str(), nullptr, 2, 20);
    }
};

// The fog names this class as its mother, and the class names the fog as its helper. The forward
// declaration breaks that circle.
class SChaosFog;

// The fog on each minion of the group; the one on Chaos Fog's own minion conceals nothing.
using HChaosFog = THelper<
    4117, 0,
    TTellsMother<SChaosFog,
                 TConcealIf<kMatchOther, SIsntMother,
                            ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>>>>;

// Cast on one recruit, while its helper HChaosFog is laid on the recruit group. That helper, 4117,
// is made directly by this card and is not entered with the factory below.
class SChaosFog final
    : public TGroupMother<HChaosFog, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TGroupMother::TGroupMother;
    KS_CARD_IDENTITY(165, "Chaos Fog")
};

class SDisintegrate final
    : public TDieMinion<-100, 1, ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetMinion>> {
public:
    using TDieMinion::TDieMinion;
    KS_CARD_IDENTITY(73, "Disintegrate")
};

// The new house is chosen by the layer through kAnotherHouse, unlike SChaosFeature, which always
// sets Unmaking.
class SForbiddenIchor final
    : public TChangeNation<kAnotherHouse, 0,
                           ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit>> {
public:
    using TChangeNation::TChangeNation;
    KS_CARD_IDENTITY(706, "Forbidden Ichor")
};

// Two alterations of -2 share one root. The 7 in TMakeSpell is this card's own id, so what is cast
// on the killer is another Jinx, and the curse passes on. It is a literal because kId is declared
// inside the class and cannot be named yet in its base list; the two numbers must change together.
class SJinx final
    : public TAlterFixed<1, -2,
                         TAlterFixed<2, -2,
                                     TAlterRoot<TZoomCastHelper_<TCastOnKiller<
                                         SIsTrue, SCastOnce, TMakeSpell<7, kOwnTargetType>,
                                         ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(7, "Jinx")
};

// The added-spell layer wraps the summoning layer, so the card both makes its monster and brings
// the HWithdrawRound3 helper.
class SManticore final
    : public TAddOneSpell<
          TMakeSpell<HWithdrawRound3::kId, kOwnTargetType>,
          TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(68, "Manticore")
    static constexpr MonsterDefn kMonster = {
        kHouseUnmaking,
        kMonsterGroupGuards,
        {.m_melee = 8, .m_maxHitPoints = 10, .m_attacks = 1, .m_level = 2},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 5,
         .m_huntStyle = 5}};
};

class SPagesToDust final : public TDiscardsHand<3, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>> {
public:
    using TDiscardsHand::TDiscardsHand;
    KS_CARD_IDENTITY(227, "Pages to Dust")
    void OnCommencePhase() override {
        // The override hides the layer's own step, so it has to be called explicitly; the hands
        // are discarded only after it has run.
        TDiscardsHand::OnCommencePhase();
        DiscardHands();
    }
};

// The complement sets every target bit except the terrain one, so enchantments on terrain are left
// out of the dispel.
class STheUnmagicking final
    : public TDispelAll<~kTargetTerrain, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>> {
public:
    using TDispelAll::TDispelAll;
    KS_CARD_IDENTITY(225, "The Unmagicking")
};

// Paving and helper are separate layers: TPave names the terrain, and THasHelper ties the card to
// HVoid by id.
class SSpellVoid final
    : public THasHelper<HVoid::kId,
                        TPave<-100, kTerrainVoid, ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(91, "Void")
};

// The requirement layer is the outermost one, around the alteration of -1. SJinx lowers the same
// first argument, 1, by 2 without such a check.
class SWeakness final
    : public TCheckReq<
          TCheckAttacks<1, -1>,
          TAlterFixed<1, -1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(96, "Weakness")
};

// Hunts with the same range as SManticore but trades strength for endurance: melee 4 against 8,
// hit points 18 against 10, and level 1 against 2.
class SWerewolf final
    : public TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>> {
public:
    using TCreateMonsterGroup::TCreateMonsterGroup;
    KS_CARD_IDENTITY(32, "Werewolf")
    static constexpr MonsterDefn kMonster = {
        kHouseUnmaking,
        kMonsterGroupGuards,
        {.m_melee = 4, .m_maxHitPoints = 18, .m_attacks = 1, .m_level = 1},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 5,
         .m_huntStyle = 3}};
};

// The target type is given twice, to the effect layer and to the spell base, and the two have to
// agree.
class SWrack final
    : public TWrack<kTargetMinion, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TWrack::TWrack;
    KS_CARD_IDENTITY(4, "Wrack")
};

} // namespace

const std::array<std::string, 3>& AldSpokenLines() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::array<std::string, 3> lines = {
        "From all bonds ye shall be freed, of all gifts robbed!", "Shalaballa, shalaboo!",
        "As the Merciful is my shield, your enchantments shall not stand!"};
    return lines;
}

// The order is part of the contract: the registration test compares it entry by entry, from 49, 54
// and 313 down to 4, then helper 4199. A new card therefore goes in at the same place here and in
// that list.
void RegisterAldUnmakingSpells() {
    RegisterSpellCreator(SArmorToMeat::kId, &CreateSpellOf<SArmorToMeat>);
    RegisterSpellCreator(SBoltOfSomersaults::kId, &CreateSpellOf<SBoltOfSomersaults>);
    // Cards that carry a kMonster definition are entered through this call, which takes the class
    // alone.
    RegisterSummoningCard<SBoggart>();
    RegisterSpellCreator(SCarapace::kId, &CreateSpellOf<SCarapace>);
    RegisterSpellCreator(SChaosFeature::kId, &CreateSpellOf<SChaosFeature>);
    RegisterSpellCreator(SChaosFog::kId, &CreateSpellOf<SChaosFog>);
    RegisterSpellCreator(SDisintegrate::kId, &CreateSpellOf<SDisintegrate>);
    RegisterSpellCreator(SForbiddenIchor::kId, &CreateSpellOf<SForbiddenIchor>);
    RegisterSpellCreator(SJinx::kId, &CreateSpellOf<SJinx>);
    RegisterSummoningCard<SManticore>();
    RegisterSpellCreator(SPagesToDust::kId, &CreateSpellOf<SPagesToDust>);
    RegisterSpellCreator(STheUnmagicking::kId, &CreateSpellOf<STheUnmagicking>);
    RegisterSpellCreator(SSpellVoid::kId, &CreateSpellOf<SSpellVoid>);
    RegisterSpellCreator(SWeakness::kId, &CreateSpellOf<SWeakness>);
    RegisterSummoningCard<SWerewolf>();
    RegisterSpellCreator(SWrack::kId, &CreateSpellOf<SWrack>);
    // Helpers follow all the cards. The counter is the only one entered here.
    RegisterHelperCreator(HChaosCounter::kId, &CreateSpellOf<HChaosCounter>);
}
