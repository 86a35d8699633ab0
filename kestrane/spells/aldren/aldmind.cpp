// The sphere Mind of the card set Aldren.
#include <array>
#include <new>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/bot_layers.h"
#include "kestrane/spells/_support/cast_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/justice_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mirage_lure.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/reveal_layers.h"
#include "kestrane/spells/_support/square_mothers.h"
#include "kestrane/spells/_support/structure_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_layers.h"
#include "kestrane/spells/_support/touch_layers.h"
#include "kestrane/spells/aldren/aldren.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/sounds.h"

namespace {

// The caster controls the group and its minions while the spell lasts. Dispelling it on one minion
// takes it off the whole group and hands control back; a group that already belonged to the caster
// simply keeps its controller.
class SBetrayal final
    : public TChangeOwner<3, ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetMonsterGroup>> {
public:
    using TChangeOwner::TChangeOwner;
    KS_CARD_IDENTITY(126, "Betrayal")
    KS_CARD_CLONE(SBetrayal)
};

// TCheckInStructure refuses a group standing in a keep or town. Otherwise the spell answers
// ON_PLAN_MOVE with kWalkRefuse until three turns have run through their commence phases, then
// leaves every carrier, and planning is answered with kWalkNeutral again.
class SBindingCube final
    : public TFiniteCantMove<TCheckInStructure<0, 1>, 3,
                             ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetGroup>> {
public:
    using TFiniteCantMove::TFiniteCantMove;
    KS_CARD_IDENTITY(33, "Binding Cube")
    KS_CARD_CLONE(SBindingCube)
};

// The inner TCreateMonsterGroup makes a group of exactly one monster from kMonster, and the outer
// TAddOneSpell brings in spell 371.
class SCelestialSphere final
    : public TAddOneSpell<
          TMakeSpell<371, kTargetGroup>,
          TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(324, "Celestial Sphere")
    static constexpr MonsterDefn kMonster = {
        kHouseMind,
        kMonsterGroupGuards,
        {.m_melee = 4, .m_maxHitPoints = 15, .m_armor = 1, .m_attacks = 1, .m_level = 2},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 5,
         .m_huntRange = 5,
         .m_huntStyle = 0}};
};

// The monster group leaves the game; a neutral town that never adds a novice stands on its square.
class SCivilize final
    : public THasHelper<
          4108, TCheckReq<TCheckInStructure<0, 1>,
                          TDieGroup<4, TCreateStructure<kDesignateNeutral, ESpell<CInfectiousCreatureSpell,
                                                                                  kSpellTypeManifestation,
                                                                                  kTargetMonsterGroup>>>,
                          kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(20, "Civilize")
    KS_CARD_CLONE(SCivilize)
    void Activate() override {
        // The base Activate takes the minions carrying this spell out of the game, which can drop
        // the last other reference to it. The counted reference keeps the object alive for the
        // GetController() call and the helper cast below.
        TCountedRef<CSpell> keep(this);
        // Read before the base Activate, because the spell finds its square through a group that
        // is gone afterwards.
        CSquare* square = GetSpellSquare(this);
        // This builds the neutral town, so it must run before the helper is cast: helper 4108
        // targets a structure.
        THasHelper::Activate();
        // With no square there is nowhere to put the helper and the cast is skipped. On the
        // square, 4108 answers ON_STRUCTURE_ADD_NOVICE with kWalkRefuse, where an ordinary town
        // gives kWalkNeutral.
        if (square)
            CastSpellOnSquare(CreateHelperById(4108, GetController()), square, this, 0);
    }
};

// The group no longer moves by itself while it is the caster's.
class SDomesticate final
    : public TChangeOwner<
          3, TSuspendBot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetMonsterGroup>>> {
public:
    using TChangeOwner::TChangeOwner;
    // TSuspendBot sits inside TChangeOwner, so one spell carries both effects and both end
    // together: a group with its bot flag set loses it during the spell and has it again, along
    // with its old controller, after the dispel.
    KS_CARD_IDENTITY(19, "Domesticate")
    KS_CARD_CLONE(SDomesticate)
};

// On monsters it lowers their level; on recruits it passes itself, once, onto the monsters they fight and
// leaves the recruits.
class SHypnoticTrance final
    : public TAlterIf<16, -1000, THostMinionHouse<kAllHousesMask, kClassMonster>,
                      TAlterRoot<TCastOnBeginCombat<
                          TMinionAndHost<TMinionHouse<kAllHousesMask, kClassMonster>,
                                         THostMinionHouse<kAllHousesMask, kClassAnyRecruit>>,
                          SCastOnce, TVisible<TMakeGroupSpell<697, kOwnTargetType>, 1>,
                          ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetGroup>>>> {
public:
    using TAlterIf::TAlterIf;
    // Two exclusive halves share id 697. On a monster the -1000 applies and the level stops at
    // zero, so level 3 reads 0, not -997. On a recruit the level is untouched, and the start of
    // combat casts a fresh 697 on the opposing group if it is monsters. That copy has monster
    // hosts, so it fails the recruit condition and never travels further.
    KS_CARD_IDENTITY(697, "Hypnotic Trance")
    KS_CARD_CLONE(SHypnoticTrance)
    void OnCastDone(YDCreature* minion, CSpell* cast) override {
        // Reached only when the copy was really cast. Against recruits, or monsters already
        // entranced, nothing is cast and the recruits keep their trance. Dispel comes last because
        // it ends this spell, clearing it from the whole recruit group.
        TAlterIf::OnCastDone(minion, cast);
        Dispel();
    }
};

class SInscrutability final
    : public TConceal<kMatchOther, ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>> {
public:
    using TConceal::TConceal;
    // Every minion of the group carries the spell. The owner still sees them while the opponent
    // does not, unless that opponent has an Insight in play.
    KS_CARD_IDENTITY(166, "Inscrutability")
    KS_CARD_CLONE(SInscrutability)
};

// Its caster sees through every concealment; any number may stand on the world.
class SInsight final : public TReveal<8, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>> {
public:
    // Written out instead of inheriting the constructor as the other cards do, because the flag
    // has to be set on each instance.
    explicit SInsight(CPlayer* owner) : TReveal(owner) { SetMirageProof(true); }
    // RevealsTo ignores the minion and compares only the viewer with the current controller.
    // Blue's Insight shows blue a red minion hidden by forest or by Inscrutability; red's own
    // Insight does nothing for blue.
    KS_CARD_IDENTITY(310, "Insight")
    bool RevealsTo(CPlayer* viewer, YDCreature*) override { return viewer == GetController(); }
};

// The class check wraps the alteration, so a swordsman is refused before anything changes. In
// TAlterFixed the first number selects the stat and the second is the amount: 2, 2 adds two
// missile damage, while Power's 1, 1 adds one melee damage.
class SKumatruArcher final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassArcher>,
          TAlterFixed<2, 2, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(135, "Kumatru Archer")
};

// Refusal goes by the target type of the incoming spell, not by its caster: a minion spell is
// turned away even when it comes from the player who cast the trance, and the verdict text names
// this card. Group spells still reach the host, and its group-mates are not covered.
class SKumatruTrance final
    : public TSquander<TCmpTT<kTargetMinion>, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TSquander::TSquander;
    KS_CARD_IDENTITY(120, "Kumatru Trance")
};

// The spell stands on a structure and gives helper 4130 to matching recruits as they are created
// there. Recruit types 2 and 3 receive it, type 1 does not.
class SMasterBowyer final : public TEquipTraineeIf<4130, TMinionHouse<kAllHousesMask, kClassArcher>,
                                                   ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>> {
public:
    using TEquipTraineeIf::TEquipTraineeIf;
    KS_CARD_IDENTITY(134, "Master Bowyer")
};

// The base class puts a lure on each of the four orthogonal neighbours, not the diagonals. Mirage
// and lures end together: a group entering the mirage removes them all, and losing the last lure
// ends the mirage.
class SMirage final : public BMirageMother_ {
public:
    using BMirageMother_::BMirageMother_;
    KS_CARD_IDENTITY(170, "Mirage")
    bool AcceptsTerrain(int terrain) override {
        // Widens the base rule by one terrain. The base already takes 0 and 1 and refuses 2 and 3,
        // so those answers stay as they are and only 10 is added.
        return BMirageMother_::AcceptsTerrain(terrain) || terrain == 10;
    }
};

// Every blow and shot is absorbed; after each, it breaks with one chance in ten.
class SMirroredArmor final
    : public TAlterDamageZero<0, kAllHousesMask, kClassAnyMinion,
                              ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>> {
public:
    using TAlterDamageZero::TAlterDamageZero;
    // The hook below runs only for damage that was absorbed. Damage without an attacker, or with
    // flag 4 set (4 or 5), passes through at full value and cannot break the armor.
    KS_CARD_IDENTITY(123, "Mirrored Armor")
    void OnDamageZeroed(YDCreature* attacker) override {
        TAlterDamageZero::OnDamageZeroed(attacker);
        CGameContext* game = Game();
        // The null test must stay first, since the draw dereferences the game. Without a game
        // nothing is drawn and the armor holds. One index in ten, 0, goes on to break it.
        if (!game || RandomIndex(*game, 10) != 0)
            return;
        // Played while the spell still stands, because the sound takes this spell as its source.
        // The blow is already zeroed here, so the breaking one does no damage either.
        PlayGameSound(this, kSoundGlassBreak);
        DispelSpell(this, nullptr);
    }
};

// Only spells that stand for a card are stripped. A helper whose second number is a card, such as
// 134, goes; a helper with 0 there stays on the square.
class SNullify final
    : public TDispel<kTargetSquare | kTargetTerrain, ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>> {
public:
    using TDispel::TDispel;
    KS_CARD_IDENTITY(149, "Nullify")
};

// Unlike Kumatru Archer this accepts any minion as target, not just recruits, provided it passes
// the attack check.
class SPower final
    : public TCheckReq<
          TCheckAttacks<1, -1>,
          TAlterFixed<1, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(694, "Power")
};

// Built like Celestial Sphere but without TAddOneSpell, so the monster arrives with no extra
// spell. Its group roams instead of guarding, and m_armor is left to its default.
class SStalkingBlyk final
    : public TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>> {
public:
    using TCreateMonsterGroup::TCreateMonsterGroup;
    KS_CARD_IDENTITY(59, "Stalking Blyk")
    static constexpr MonsterDefn kMonster = {
        kHouseMind,
        kMonsterGroupRoams,
        {.m_melee = 2, .m_maxHitPoints = 15, .m_attacks = 2, .m_level = 2},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 5,
         .m_huntRange = 8,
         .m_huntStyle = 0}};
};

// Returns a reference into a function-local static array, which is filled on the first call and
// outlives it, so callers may keep the reference.
const std::string& PickYfreetSaying(CGameContext& game) {
    static const std::array<std::string, 3> kSayings = {
        "From all bonds ye shall be freed, of all gifts robbed!", "Shalaballa, shalaboo!",
        "As the Merciful is my shield, your enchantments shall not stand!"};
    // The bound 3 must match the array size: a larger one could index past the end, a smaller one
    // would silence the last saying.
    return kSayings[static_cast<size_t>(RandomIndex(game, 3))];
}

// Speaks on arrival and stays unbound to its group.
class SYfreet final
    : public TAddOneSpell<
          TMakeSpell<4145, kOwnTargetType>,
          TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(317, "Yfreet")
    static constexpr MonsterDefn kMonster = {
        kHouseMind,
        kMonsterGroupGuards,
        {.m_melee = 4, .m_maxHitPoints = 12, .m_armor = 1, .m_attacks = 1, .m_level = 2},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 6,
         .m_huntRange = 5,
         .m_huntStyle = 4}};
    // Used purely as the moment to speak. The base version is deliberately not called, which is
    // what leaves the group unrecorded by this spell; without a game the arrival is silent.
    void SetCreatedGroup(CGroup*) override {
        if (CGameContext* game = Game())
            SpellAnnounceString(this, PickYfreetSaying(*game), 2, 20);
    }
};

using HCivilizedTown =
    THelper<4108, 20, TCancelNovice<ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>>;
using HMasterBowyersString = THelper<
    4130, 134,
    TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassArcher>,
              TAlterFixed<2, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>,
              kWalkNeutral, kWalkRefuse>>;
using HYfreetsLight =
    THelper<4145, 0,
            TCastOnBeginCombat<SIsTrue, SCastAlways, TMakeGroupSpell<148, kOwnTargetType>,
                               ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>;

} // namespace

// Registration order is part of the contract: the seventeen cards in the order of their classes,
// then the three helpers, whose ids lie above kLastCardId. A new card needs its line here in the
// matching place.
void RegisterAldMindSpells() {
    RegisterSpellCreator(SBetrayal::kId, CreateSpellOf<SBetrayal>);
    RegisterSpellCreator(SBindingCube::kId, CreateSpellOf<SBindingCube>);
    RegisterSummoningCard<SCelestialSphere>();
    RegisterSpellCreator(SCivilize::kId, CreateSpellOf<SCivilize>);
    RegisterSpellCreator(SDomesticate::kId, CreateSpellOf<SDomesticate>);
    RegisterSpellCreator(SHypnoticTrance::kId, CreateSpellOf<SHypnoticTrance>);
    RegisterSpellCreator(SInscrutability::kId, CreateSpellOf<SInscrutability>);
    RegisterSpellCreator(SInsight::kId, CreateSpellOf<SInsight>);
    RegisterSpellCreator(SKumatruArcher::kId, CreateSpellOf<SKumatruArcher>);
    RegisterSpellCreator(SKumatruTrance::kId, CreateSpellOf<SKumatruTrance>);
    RegisterSpellCreator(SMasterBowyer::kId, CreateSpellOf<SMasterBowyer>);
    RegisterSpellCreator(SMirage::kId, CreateSpellOf<SMirage>);
    RegisterSpellCreator(SMirroredArmor::kId, CreateSpellOf<SMirroredArmor>);
    RegisterSpellCreator(SNullify::kId, CreateSpellOf<SNullify>);
    RegisterSpellCreator(SPower::kId, CreateSpellOf<SPower>);
    RegisterSummoningCard<SStalkingBlyk>();
    RegisterSummoningCard<SYfreet>();
    // SCivilize creates this helper by its number, 4108, so the id there and in the helper's type
    // must agree. The same holds for 4130 in SMasterBowyer and 4145 in SYfreet.
    RegisterHelperCreator(HCivilizedTown::kId, CreateSpellOf<HCivilizedTown>);
    RegisterHelperCreator(HMasterBowyersString::kId, CreateSpellOf<HMasterBowyersString>);
    RegisterHelperCreator(HYfreetsLight::kId, CreateSpellOf<HYfreetsLight>);
}
