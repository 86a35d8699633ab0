// The sphere Despair of the card set Cordane.
#include <string>

#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/alter_quantity.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/cor_despair_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/life_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/reveal_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/unmaking_layers.h"
#include "kestrane/spells/cordane/cordane.h"
#include "orbhold/selements/houses.h"

namespace {

// Builds the Despair cards by nesting effect templates around a spell base, so most classes hold
// nothing but their identity and, for summoned monsters, their statistics. The template arguments
// carry the behaviour: amounts, conditions, durations and targets. Where an effect must sit on a
// minion other than the card's own target, a separate helper spell carries it, and the card
// creates that helper by its number. Only the Shadowmasque adds code of its own, a hook that runs
// when its recruit takes damage. The registration function at the end ties the ids to their
// creators.
constexpr int kFlightId = 371;
constexpr int kBowId = 4097;

// A swordsman becomes an archer, an archer a swordsman.
class SCruelWhim final
    : public TCallOnMinion<SExchangeClass, ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit>> {
public:
    using TCallOnMinion::TCallOnMinion;
    // The exchange goes both ways, so a second casting on the same recruit gives it back its first
    // class.
    KS_CARD_IDENTITY(524, "Cruel Whim")
};

// Despair recruits strike the group's minions 1 harder, and its Hope recruits 2 harder.
class SDespond final
    : public TAlterDamageIf<
          1, TMinionHouse<kHouseDespairBit, kClassAnyRecruit>,
          TAlterDamageIf<1,
                         TMinionAndHost<TMinionHouse<kHouseDespairBit, kClassAnyRecruit>,
                                        THostMinionHouse<kHouseHopeBit, kClassAnyRecruit>>,
                         ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>> {
public:
    using TAlterDamageIf::TAlterDamageIf;
    // The two damage layers add up: a Despair recruit striking a Hope recruit meets both
    // conditions and gains 1 + 1 = 2, while against any other minion of the group only the outer
    // layer applies and gives 1. Raising the outer amount therefore raises the bonus against Hope
    // too.
    KS_CARD_IDENTITY(528, "Despond")
    KS_CARD_CLONE(SDespond)
};

// A monster whose whole group flies.
class SMakva final
    : public TAddOneSpell<
          TMakeSpell<kFlightId, kTargetGroup>,
          TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    // Flight is made with kTargetGroup, not with the kOwnTargetType that SPhantom uses; that is
    // what spreads it over the group.
    KS_CARD_IDENTITY(523, "Makva")
    static constexpr MonsterDefn kMonster = {
        kHouseDespair,
        kMonsterGroupRoams,
        {.m_melee = 3, .m_maxHitPoints = 10, .m_armor = 1, .m_attacks = 1, .m_level = 3},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 4,
         .m_huntStyle = 3}};
};

// For two turns the recruit is Despair's and can neither strike nor ward off blows; then it is its own
// house's again.
class SNihilsMinion final
    : public TFinite2<
          2,
          TAlterFixed<
              1, -1000,
              TAlterFixed<2, -1000,
                          TAlterFixed<8, -1000,
                                      TAlterRoot<TChangeNation<kHouseDespairBit, 1,
                                                               ESpell<YDCreatureSpell, kSpellTypeConjuration,
                                                                      kTargetRecruit>>>>>>> {
public:
    using TFinite2::TFinite2;
    // The three -1000 layers and the house change all lie inside TFinite2, so they end together
    // after the two turns.
    KS_CARD_IDENTITY(525, "Nihil's Minion")
};

// The group's recruits become Despair's for good.
class SPenumbra final
    : public TChangeNation<kHouseDespairBit, 0,
                           ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetRecruitGroup>> {
public:
    using TChangeNation::TChangeNation;
    // Without a TFinite2 layer nothing ends the change. The two cards here built on
    // CInfectiousCreatureSpell, this one and SDespond, both declare KS_CARD_CLONE as well.
    KS_CARD_IDENTITY(527, "Penumbra")
    KS_CARD_CLONE(SPenumbra)
};

// The phantom's gifts: it climbs, its shots carry the flavours of a bow's, and they hit Hope recruits 3
// harder.
using HPhantom = THelper<
    4222, 0,
    TTerrainWalk<
        kWalkClimbing,
        TAlterMask<64, 2, 12,
                   TAlterIf<2, 3, TVictimMinionHouse<kHouseHopeBit, kClassAnyRecruit>,
                            TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>>>>;

// Each TAddOneSpell layer gives the summoned monster one spell, first HPhantom and then the bow.
// The card itself targets a square, so the gifts that need a creature to sit on live in the
// helper.
class SPhantom final
    : public TAddOneSpell<
          TMakeSpell<HPhantom::kId, kOwnTargetType>,
          TAddOneSpell<
              TMakeSpell<kBowId, kOwnTargetType>,
              TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    // With m_missile at 2, a shot at a Hope recruit counts 2 + 3 = 5 through HPhantom, before
    // other modifiers.
    KS_CARD_IDENTITY(522, "Phantom")
    static constexpr MonsterDefn kMonster = {
        kHouseDespair,
        kMonsterGroupRoams,
        {.m_missile = 2, .m_maxHitPoints = 14, .m_armor = 2, .m_attacks = 1, .m_level = 2},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 5,
         .m_huntRange = 8,
         .m_huntStyle = 0}};
};

// The mark of a swordsman that struck a Shadowmasque's recruit: its blows lose as much as the mark has turns
// left, one turn for each such blow.
using HShadowmasque = THelper<
    4221, 526,
    TCheckReq<
        TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
        TFinite2<1, TAlterCalc<1, SSubtractDuration,
                               TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>>>>,
        kWalkNeutral, kWalkRefuse>>;

// Every swordsman that wounds the recruit is marked; the blow itself is not changed.
class SShadowmasque final
    : public THasHelper<HShadowmasque::kId, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(526, "Shadowmasque")

    void AlterOwnDamageTaken(YDCreature* attacker, int* damage, int flags) override {
        // The inherited layers go first because they may change the damage; the test below must
        // see what is left.
        THasHelper::AlterOwnDamageTaken(attacker, damage, flags);
        // A blow brought down to 0 wounds nobody and leaves no mark. The swordsman test matches
        // the requirement in HShadowmasque, so the two should change together.
        if (!attacker || !damage || *damage <= 0 || !MinionIsKind(attacker, kAllHousesMask, kClassSwordsman))
            return;
        // The search is by helper id alone, so a mark left by another Shadowmasque is lengthened
        // too, and no second mark is laid beside it.
        if (CSpell* mark = attacker->FindSpell(HShadowmasque::kId)) {
            // The penalty is read from the turns left: a second wounding blow in the same turn
            // takes the mark from 1 to 2, and the striker's blows then lose 2 until a turn runs
            // off.
            mark->SetRemainingTurns(mark->GetRemainingTurns() + 1);
            return;
        }
        // The mark belongs to the controller of this card, not to the swordsman's player.
        CSpell* made = CreateHelperById(HShadowmasque::kId, GetController());
        if (!made)
            return;
        // Casting can set off other effects, so this reference keeps the card alive until the
        // block ends, even if one of them removes it from the recruit.
        TCountedRef<CSpell> keep(this);
        // The cast may yield nothing; sound and display then stay out, and only the returned spell
        // is used from here on.
        if (CSpell* mark = CastOnMinion(made, attacker, this, 0)) {
            mark->PlayCardSound();
            ShowSpellCard(mark, nullptr);
        }
    }
};

} // namespace

// The classes above have internal linkage, so other code reaches them through these registrations;
// a new card or helper needs its line here.
void RegisterCorDespairSpells() {
    RegisterSpellCreator(SCruelWhim::kId, CreateSpellOf<SCruelWhim>);
    RegisterSpellCreator(SDespond::kId, CreateSpellOf<SDespond>);
    // Summoned monsters, the classes with a kMonster, take this call in place of
    // RegisterSpellCreator.
    RegisterSummoningCard<SMakva>();
    RegisterSpellCreator(SNihilsMinion::kId, CreateSpellOf<SNihilsMinion>);
    RegisterSpellCreator(SPenumbra::kId, CreateSpellOf<SPenumbra>);
    RegisterSummoningCard<SPhantom>();
    RegisterSpellCreator(SShadowmasque::kId, CreateSpellOf<SShadowmasque>);
    // Helpers are registered apart from cards, under the ids that TMakeSpell and CreateHelperById
    // are given above.
    RegisterHelperCreator(HPhantom::kId, CreateSpellOf<HPhantom>);
    RegisterHelperCreator(HShadowmasque::kId, CreateSpellOf<HShadowmasque>);
}
