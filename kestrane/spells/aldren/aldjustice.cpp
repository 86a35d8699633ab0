// The justice cards of the set: cheaper spells for the just, seas that part, sentinels and retribution.
#include <new>
#include <string>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/services/terrain_spell.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/justice_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/aldren/aldren.h"
#include "orbhold/selements/houses.h"

namespace {

// Takes one mana of the justice house's first kind off what the caster's own spells cost; the
// other player's prices stay as they are. The cut is a plain subtraction with no floor at this
// stage: a raw cost of 2 becomes 1, and a spell of another house that asks for none of that mana
// goes to -1. Everything is set by template arguments, so the class body only gives the card its
// identity.
class SCodexOfOrder final
    : public TAlterHouseCost<kHouseJusticeBit, kChooseController, -1, 0,
                             ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TAlterHouseCost::TAlterHouseCost;
    // The number is the card's kId, the key under which RegisterAldJusticeSpells files its
    // creator, and the name is what lookups by card name use. Neither may collide with another
    // card's.
    KS_CARD_IDENTITY(129, "Codex of Order")
};

// Two layers work together: the outer one lets the group fly, the inner one lowers by one a
// missile blow struck by a minion, so 3 becomes 2. Melee blows and damage without an attacker pass
// unchanged. The spell is cast on a group but each minion carries its own copy, hence the clone
// macro in the body.
class SDrachasSphere final
    : public TTerrainWalk<
          kWalkFlying,
          TAlterDamageTaken<2, -1,
                            ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>>> {
public:
    using TTerrainWalk::TTerrainWalk;
    KS_CARD_IDENTITY(131, "Dracha's Sphere")
    KS_CARD_CLONE(SDrachasSphere)
};

using HGolem = THelper<4149, 0,
                       TAlterDamageIf<-1, TMinionHouse<kAllHousesMask, kClassSwordsman>,
                                      ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>;

// The adjacency check wraps the summoning layers, so a bad square is refused before any monster
// exists. All eight squares around a keep or town of the caster qualify, but not the structure's
// own square: with a town at 5,5 the golem may stand at 6,6 but not at 5,5 or 7,7. The damage
// reduction can't live on this card, which targets a square; it sits in HGolem, which TAddOneSpell
// puts on the monster and which turns a swordsman's 4 into 3.
class SGolem final
    : public TCheckReq<TCheckAdjIter<TCheckKeepOrTownWhose<kMatchSame>, kGatherSurrounding, 0, 1, 1>,
                       TAddOneSpell<TMakeSpell<HGolem::kId, kOwnTargetType>,
                                    TCreateMonsterGroup<
                                        1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    // Stats that kMonster leaves out, such as the missile value here, take their defaults.
    // Designated initialisers must follow the declaration order of the struct's fields.
    KS_CARD_IDENTITY(177, "Golem")
    static constexpr MonsterDefn kMonster = {
        kHouseJustice,
        kMonsterGroupRoams,
        {.m_melee = 5, .m_maxHitPoints = 18, .m_armor = 1, .m_attacks = 1, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 3,
         .m_huntStyle = 0}};
};

// Sits on the world, not on a minion or square, so it can refuse spells cast anywhere. TCmpBool<1>
// matches every spell, including those of the caster. It lasts two commence phases of the world
// target: after the first it still refuses, after the second it is gone.
class SIntercession final
    : public TFinite2<2, TSquander<TCmpBool<1>, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>,
                                   kWalkNeutral, kWalkRefuse>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(359, "Intercession")
};

// Selector 16 of TAlterFixed is the minion's level, raised here by one. A second copy on the same
// minion is refused, so the gain never adds up to two.
class SMinionOfOrder final
    : public TAlterFixed<16, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(78, "Minion of Order")
};

using HObsidianScale =
    THelper<4152, 67,
            TAlterFixed<8, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>;
using HObsidianDragon =
    THelper<4150, 0,
            TTerrainWalk<kWalkClimbing | kWalkFlame,
                         TDiesCastIterEnemy<TMinionHouse<kAllHousesMask, kClassAnyRecruit>, SCastOnce,
                                            TMakeSpell<HObsidianScale::kId, kOwnTargetType>,
                                            ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>>;

// Two helpers are chained. The dragon carries HObsidianDragon, which gives it its climbing and
// flame walking and, when it dies, casts HObsidianScale on the recruits of the group it is
// fighting. SCastOnce skips a recruit that already has a scale, monsters get none, and a dragon
// killed outside a battle leaves none. The scale adds one armour and belongs to the dragon's
// controller, not to the recruit's.
class SObsidianDragon final
    : public THasHelper<
          HObsidianScale::kId,
          TAddOneSpell<
              TMakeSpell<HObsidianDragon::kId, kOwnTargetType>,
              TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>> {
public:
    using THasHelper::THasHelper;
    // There is no placement check as on the golem, so the card needs no keep or town next to the
    // square.
    KS_CARD_IDENTITY(67, "Obsidian Dragon")
    static constexpr MonsterDefn kMonster = {
        kHouseJustice,
        kMonsterGroupRoams,
        {.m_melee = 4, .m_maxHitPoints = 20, .m_armor = 2, .m_attacks = 1, .m_level = 2},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 12,
         .m_huntStyle = 3}};
};

// The sea stays parted while only the caster's groups use it; the first other group found on it drowns the
// passage.
class SPartedSea final
    : public TCheckReq<TCheckTerrain<kTerrainWater, 1>,
                       TAllowEnter<kWalkSwimming, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    // The card goes on water squares only. While it lies there, groups that can't swim may enter,
    // and a group standing on the square counts as swimming. That ends at the square's edge: from
    // it the group may go ashore but not on into other deep water.
    KS_CARD_IDENTITY(189, "Parted Sea")

    void OnCommencePhase() override { CheckOccupant(nullptr); }
    // No group is arriving in the phase hooks, so they pass null and CheckOccupant looks up
    // whoever stands on the square.
    void OnPreMovePhase() override { CheckOccupant(nullptr); }
    // The arriving group is handed over directly, so the check does not depend on the square
    // already listing it as its occupant.
    void OnEnter(CGroup* group, CSquare*) override { CheckOccupant(group); }
    // This hook has to give an answer to the combat phase; it is neutral whether or not the sea
    // closes, so the check neither forbids nor forces a fight.
    WalkAnswerName OnPreCombatPhase() override {
        CheckOccupant(nullptr);
        return kWalkNeutral;
    }

    // Shared by all four hooks. A null group means the square's present occupant; an empty square,
    // or a card that is on no square, ends the check without effect.
    void CheckOccupant(CGroup* group) {
        CSquare* square = GetSquare();
        if (!group)
            group = square ? square->GetGroup() : nullptr;
        // Compares controllers, not sides, so a group of any player other than the caster closes
        // the sea.
        if (!group || group->GetController() == GetController())
            return;
        // Changing the terrain or dispelling can drop the last reference to this spell while the
        // method is still running. The counted reference keeps the object alive until the return.
        TCountedRef<CSpell> keep(this);
        ShowSpellCard(this, nullptr);
        // The card is dispelled only if the water took hold. Otherwise it is left alone here, and
        // the next phase or entry runs the check again.
        if (ApplyTerrainSpellTo(square, HWater::kId, group))
            Dispel();
    }
};

// When the group's last minion dies in a battle, the group it fought dies with it.
class SPyrrhicVictory final : public ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetGroup> {
public:
    using ESpell::ESpell;
    // Each minion of the group carries its own copy, and each copy hears only the death of its own
    // bearer. Which copy does the work is therefore settled by who dies last.
    KS_CARD_IDENTITY(23, "Pyrrhic Victory")
    KS_CARD_CLONE(SPyrrhicVictory)
    void OnOwnDies(YDCreature*) override {
        YDCreature* minion = GetCreature();
        if (!KS_CHECK(minion != nullptr))
            return;
        CGroup* group = minion->GetGroup();
        if (!KS_CHECK(group != nullptr))
            return;
        // With two minions, the first death stops here because the other still lives. The second
        // finds nobody living and goes on, which relies on the dying minion no longer counting as
        // alive at this point.
        if (GroupHasLivingMinion(group))
            return;
        // The enemy is set only while the group is in a battle, so a last minion that dies in any
        // other way costs nobody else anything. It is read into a local before the dispel, so
        // nothing has to be looked up through a dispelled spell.
        CGroup* enemy = group->GetEnemy();
        if (!enemy)
            return;
        // The spell is dispelled on the next line yet still passed to KickAll as the source, so it
        // must outlive its own removal.
        TCountedRef<CSpell> keep(this);
        // Dispelling first takes the card out of play before the enemy's deaths raise events of
        // their own.
        DispelSpell(this, nullptr);
        enemy->KickAll(nullptr, this, 3, nullptr);
    }
};

// The friendly check is the outermost layer, so a group of the other side is refused before
// anything is dispelled. Both target kinds are named because a group's enchantments are of two
// sorts, those cast on one minion and those cast on the whole group; with one bit left out, that
// sort would stay.
class SRestoration final
    : public TCheckReq<TCheckIsFriendly<1>,
                       TDispel<kTargetMinion | kTargetGroup,
                               ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(147, "Restoration")
    KS_CARD_CLONE(SRestoration)
};

// The first attacker that hurts the minion is killed by it; the damage is taken all the same.
class SRetribution final : public ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetMinion> {
public:
    using ESpell::ESpell;
    KS_CARD_IDENTITY(115, "Retribution")
    WalkAnswerName OnTakeDamage(YDCreature* attacker, int amount) override {
        // Damage without an attacker leaves nobody to strike back at, and a blow of zero has not
        // hurt. Both leave the card waiting on the minion.
        if (!attacker || amount == 0)
            return kWalkNeutral;
        // Killing the attacker can set off events that remove this card, so the reference holds it
        // until the method returns.
        TCountedRef<CSpell> keep(this);
        const SAttachMode mode(1, 3);
        KillMinionBySpell(this, attacker, GetCreature(), &mode, nullptr);
        // Neutral lets the damage run its course. A bearer with 1 hit point struck for 5 still
        // dies, and the attacker dies with it.
        return kWalkNeutral;
    }
};

// Only the minion bit is given to the dispel layer, so spells that were cast on the whole group
// are not covered, unlike with Restoration.
class SSecondChance final
    : public TFullyHeal<
          TDispel<kTargetMinion, ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit>>> {
public:
    using TFullyHeal::TFullyHeal;
    KS_CARD_IDENTITY(702, "Second Chance")
};

// One bearer is enough to hold its whole group: a planned move is put back to the square the group
// stands on, and new ones are refused for three commence phases. Meanwhile melee blows struck by
// any minion do nothing, while missiles, spell damage and damage without an attacker count in
// full. A minion inside a structure can't be given the card.
class SSentinel final : public TFiniteCantMove<
                            TCheckInStructure<0, 1>, 3,
                            TAlterDamageZero<1, kAllHousesMask, kClassAnyMinion,
                                             ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetMinion>>> {
public:
    using TFiniteCantMove::TFiniteCantMove;
    KS_CARD_IDENTITY(34, "Sentinel")
};

// The structure's limit on novices still holds: a keep with seven ends with eight, not nine.
class SSpawnOfToganni final
    : public TAddNovices<2, kHouseJusticeBit, ESpell<CSpell, kSpellTypeManifestation, kTargetStructure>> {
public:
    using TAddNovices::TAddNovices;
    KS_CARD_IDENTITY(122, "Spawn of Toganni")
};

// Several may stand on one archer and add up.
class STrueAim final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassArcher>,
          TAlterFixed<2, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    // The constructor is written out, not inherited, because this flag must be set on each copy as
    // it is made. It sets the card apart from Minion of Order, which uses the same alteration
    // layer without it and refuses a second copy.
    explicit STrueAim(CPlayer* owner) : TCheckReq(owner) { SetMirageProof(true); }
    KS_CARD_IDENTITY(296, "True Aim")
};

} // namespace

// The card classes are in an unnamed namespace, so this function is the only way to them from
// outside. It must run before any of these cards is created by id or name.
void RegisterAldJusticeSpells() {
    RegisterSpellCreator(SCodexOfOrder::kId, &CreateSpellOf<SCodexOfOrder>);
    RegisterSpellCreator(SDrachasSphere::kId, &CreateSpellOf<SDrachasSphere>);
    // Cards that carry a kMonster are registered by class alone through this call, not with an id
    // and a creator. Here these are the golem and the dragon.
    RegisterSummoningCard<SGolem>();
    RegisterSpellCreator(SIntercession::kId, &CreateSpellOf<SIntercession>);
    RegisterSpellCreator(SMinionOfOrder::kId, &CreateSpellOf<SMinionOfOrder>);
    RegisterSummoningCard<SObsidianDragon>();
    RegisterSpellCreator(SPartedSea::kId, &CreateSpellOf<SPartedSea>);
    RegisterSpellCreator(SPyrrhicVictory::kId, &CreateSpellOf<SPyrrhicVictory>);
    RegisterSpellCreator(SRestoration::kId, &CreateSpellOf<SRestoration>);
    RegisterSpellCreator(SRetribution::kId, &CreateSpellOf<SRetribution>);
    RegisterSpellCreator(SSecondChance::kId, &CreateSpellOf<SSecondChance>);
    RegisterSpellCreator(SSentinel::kId, &CreateSpellOf<SSentinel>);
    RegisterSpellCreator(SSpawnOfToganni::kId, &CreateSpellOf<SSpawnOfToganni>);
    RegisterSpellCreator(STrueAim::kId, &CreateSpellOf<STrueAim>);
    // Helpers go through their own call and are created by CreateHelperById. They must be
    // registered along with the cards that use them, since those cards know them by id only;
    // without this line the golem would have no creator to get its helper from.
    RegisterHelperCreator(HGolem::kId, &CreateSpellOf<HGolem>);
    RegisterHelperCreator(HObsidianDragon::kId, &CreateSpellOf<HObsidianDragon>);
    RegisterHelperCreator(HObsidianScale::kId, &CreateSpellOf<HObsidianScale>);
}
