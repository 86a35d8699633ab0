// The sphere Body of the card set Aldren.
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/facades/create_facade.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/bot_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/death_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/expiry_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hp_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_layers.h"
#include "kestrane/spells/aldren/aldren.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/sounds.h"

namespace {

// Only on a group that no one controls or that the caster controls.
class SCircleOfWisdom final
    : public TCheckReq<TCheckIsFriendly<1>,
                       TDispel<kTargetMinion | kTargetGroup,
                               ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    // The two target masks make this dispel reach both minion cards and group cards. On an own
    // group carrying Fortitude and one Xia's Walk both go, and maximum hit points drop back by 2,
    // while a helper, which is no card, stays. Cast on another player's group it is refused and no
    // copy is left behind.
    KS_CARD_IDENTITY(689, "Circle of Wisdom")
    KS_CARD_CLONE(SCircleOfWisdom)
};

// Pins a group that is outside a structure. An already planned move is dropped when the card
// lands, and each new plan is refused while the spell lasts. The count runs at turn starts: after
// two the spell is still there, at the third it goes and moves are allowed again.
class SComplacency final
    : public TFiniteCantMove<TCheckInStructure<0, 1>, 3,
                             ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetGroup>> {
public:
    using TFiniteCantMove::TFiniteCantMove;
    KS_CARD_IDENTITY(688, "Complacency")
    KS_CARD_CLONE(SComplacency)
};

// Gives the group one more step with the same delta after its move. A group at 5,5 that moved by
// 1,0 gets a new move to 6,5, and a group with delta 0,0 gets none. One copy answers for the whole
// group, since a step from each copy would repeat the move. The live spell reports itself as a
// conjuration, although the base below names manifestation, and it is gone once the combat phase
// begins.
class SFleetness final
    : public TFinite2<2, TMoveTwice<TThisTurnOnly<ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation,
                                                         kTargetRecruitGroup>>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(687, "Fleetness")
    KS_CARD_CLONE(SFleetness)
};

// Raises the maximum and the current hit points of each minion by the same 2, so existing wounds
// stay as they are: a recruit that is 5 short of its maximum is still 5 short afterwards.
class SFortitude final
    : public TAlterMaxCurHp<
          2, TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>> {
public:
    using TAlterMaxCurHp::TAlterMaxCurHp;
    KS_CARD_IDENTITY(212, "Fortitude")
    KS_CARD_CLONE(SFortitude)
};

// The giant climbs, and at each combat start a random enemy takes 5.
class HGiant final
    : public TCloneAs<HGiant,
                      THelper<4144, 0,
                              TTerrainWalk<kWalkClimbing,
                                           ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>> {
public:
    using TCloneAs::TCloneAs;
    WalkAnswerName OnBeginCombat() override {
        // Holds a reference to this spell for the whole call, because the damage below can set off
        // deaths and other spell events while members are still in use.
        TCountedRef<CSpell> keep(this);
        YDCreature* giant = GetCreature();
        // A null result means there is no one to hit; then the sound, the card display and the
        // damage are all skipped.
        if (YDCreature* victim = RandomMinionOfEnemyGroup(giant, kAllHousesMask, kClassAnyMinion)) {
            PlayGameSound(this, kSoundCreateMountain);
            ShowSpellCard(this, nullptr);
            victim->Ding(giant, this, 5, 12);
        }
        return kWalkNeutral;
    }
};

// Summoned only on or beside a Mountain. The card speaks instead of binding itself to the giant's group.
class SGiant final
    : public TCheckReq<TCheckAdjIter<TCheckTerrain<kTerrainMountain, 1>, kGatherBlock, 0, 1, 1>,
                       TAddOneSpell<TMakeSpell<HGiant::kId, kOwnTargetType>,
                                    TCreateMonsterGroup<
                                        1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    // The requirement looks at distances 0 to 1, diagonals included: for the square 5,5 a Mountain
    // at 5,5 or 6,6 will do, one at 7,5 will not.
    KS_CARD_IDENTITY(321, "Giant")
    static constexpr MonsterDefn kMonster = {
        kHouseBody,
        kMonsterGroupRoams,
        {.m_melee = 4, .m_maxHitPoints = 16, .m_armor = 1, .m_attacks = 1, .m_level = 2},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 5,
         .m_huntStyle = 3}};
    void SetCreatedGroup(CGroup*) override {
        // Both texts are handed over and the viewer's side picks one: the caster's side reads
        // "him", the other side reads "you".
        SpellAnnounceBySide(this, "I grind him to dust!", "I grind you to dust!", 2, 20);
    }
};

// Works through the natural healing query, not by healing at once: the enchanted recruit's value
// rises by 1, and its neighbours in the group keep theirs.
class SHealingBalm final
    : public TChangeHpFixed<1, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TChangeHpFixed::TChangeHpFixed;
    KS_CARD_IDENTITY(98, "Healing Balm")
};

// --- Lycanthropy: a recruit group becomes wolves, and the wolves become those recruits again ---

// What one minion was: house bit, class code and wounds.
struct SLycanthropyMember {
    int house = 0;
    int classCode = 0;
    // Stays 0 for captured recruits; filled from the wolf on the way back.
    int wounds = 0;
};

// Sits on one wolf and carries the house and class of the recruit it replaced. CaptureWolves finds
// it by the id 4191, so the id there and the one in this base must agree. A wolf that loses this
// helper can no longer be turned back.
class HLycanthropy final
    : public THelper<4191, 0, TCardArt<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>> {
public:
    HLycanthropy(CPlayer* owner, int house, int classCode)
        : THelper(owner), m_house(house), m_classCode(classCode) {}
    // Written out because the constructor needs the house and class as well as the owner; a copy
    // without them could not restore its recruit. Returns null when memory runs out.
    CSpell* Clone() override {
        auto* copy = new (std::nothrow) HLycanthropy(GetController(), m_house, m_classCode);
        return copy ? ReturnClone(copy) : nullptr;
    }
    int GetHouse() const { return m_house; }
    int GetClassCode() const { return m_classCode; }

private:
    int m_house;
    int m_classCode;
};

// Carries a group's identity across its death, in either direction. Capture has to run while the
// minions are still alive, since the dead are skipped, and apply or restore runs after the old
// group has been killed. Members are plain values, so they outlive the minions they came from. The
// capture methods append without clearing, which is why each transformation starts with a new
// record.
class SLycanthropyRecord {
public:
    void CaptureRecruits(CGroup* group) {
        // The owner is taken from the group, not from the caster: when Blue casts on Red's
        // recruits, the wolves are Red's.
        m_owner = group->GetOwner();
        // A group that stands still gives its own square here, so the wolves' later order is from
        // 5,5 to 5,5: it is journalled but adds nothing to the move list.
        m_destination = group->GetGroupMove()->GetToSquare();
        for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
            if (m->IsAlive())
                m_members.push_back({m->GetHouse(), GetMinionClassCode(m), 0});
    }
    // The wolves take over the recruits' ordered move, and each remembers the recruit it was.
    void ApplyToWolves(CGroup* wolves, CPlayer* player, CSpell* mother);
    // Only wolves that still carry their helper are turned back.
    void CaptureWolves(CGroup* group) {
        m_owner = group->GetOwner();
        // With three wolves, the first 3 wounds down, the second dead and the third whole, two
        // members are stored, with wounds 3 and 0. A living wolf without its helper is passed over
        // too, yet it still dies with the pack.
        for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
            if (m->IsAlive())
                if (auto* helper = dynamic_cast<HLycanthropy*>(m->FindSpell(4191)))
                    m_members.push_back({helper->GetHouse(), helper->GetClassCode(), m->GetWounds()});
        // Kept so that RestoreRecruits can clear the emptied wolf group off the square.
        m_group = group;
    }
    void RestoreRecruits(CSquare* square);
    CPlayer* GetOwner() const { return m_owner; }

private:
    CGroup* m_group = nullptr;
    CPlayer* m_owner = nullptr;
    CSquare* m_destination = nullptr;
    std::vector<SLycanthropyMember> m_members;
};

void SLycanthropyRecord::ApplyToWolves(CGroup* wolves, CPlayer* player, CSpell* mother) {
    // Ordered as a player orders a move: the controller's move list and the journal have it.
    if (m_destination)
        MoveGroupTo(wolves, m_destination);
    // Wolves and members are matched by position, so both lists must keep group order. Collecting
    // first also keeps the walk apart from the casting below.
    std::vector<YDCreature*> living;
    for (YDCreature* m = wolves->GetFirstMinion(); m; m = m->GetNext())
        if (m->IsAlive())
            living.push_back(m);
    // Stops at the shorter list: a wolf beyond the recorded members gets no helper.
    for (size_t i = 0; i < living.size() && i < m_members.size(); ++i) {
        auto* helper = new (std::nothrow) HLycanthropy(player, m_members[i].house, m_members[i].classCode);
        // Out of memory ends the loop; the wolves not yet reached stay wolves without a helper.
        if (!helper)
            return;
        helper->SetGame(mother->Game());
        // The helper belongs to the caster's player even where the wolves belong to someone else.
        CastSpellOnMinion(helper, living[i], mother, 0);
    }
}

void SLycanthropyRecord::RestoreRecruits(CSquare* square) {
    // The old group may already have left the square, so it is looked up among the square's groups
    // before it is handed on for removal.
    if (m_group && ListContainsObject(m_group, square->GetGroups())) {
        RemoveGroupIfEmpty(m_group);
        m_group = nullptr;
    }
    // The new group is placed on the square before it is filled, and it belongs to the wolves'
    // owner.
    auto* group = new CGroup(m_owner, square);
    square->AddGroup(group);
    m_group = group;
    // Created in record order, because the wounds below are matched to the recruits by index.
    for (const SLycanthropyMember& member : m_members)
        CreateRecruitInGroupIfRoom(group, member.house, member.classCode);
    KS_CHECK(group->GetFirstMinion() != nullptr);
    // Pointers are gathered before any damage is dealt: a recruit can die of its wounds, and that
    // must not disturb a walk along the group's list.
    std::vector<YDCreature*> living;
    for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        if (m->IsAlive())
            living.push_back(m);
    // A recruit keeps its wolf's wounds, and dies of them when they reach its hit points.
    for (size_t i = 0; i < living.size() && i < m_members.size(); ++i)
        if (m_members[i].wounds > 0)
            living[i]->Ding(nullptr, nullptr, m_members[i].wounds, 12);
}

// The wolf group's spell: while it lies on the wolves they are the player's own group; when its last copy
// goes, the living wolves turn back.
class HLycanthropyGroup final
    : public THelper<
          4190, 314,
          TRealshift<TSuspendBot<TDiesGroup<
              4, THasSeed<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetMonsterGroup>>>>>> {
public:
    // Clears the infectious flag that comes with the base; clones are built here as well, so they
    // have it cleared too.
    explicit HLycanthropyGroup(CPlayer* owner) : THelper(owner) { SetInfectiousFlag(false); }
    // The seed is carried over but the record is not: a copy has to start with an empty m_record,
    // which OnGroupLostEffect insists on.
    CSpell* Clone() override {
        auto* copy = new (std::nothrow) HLycanthropyGroup(GetController());
        if (copy)
            copy->SetSeed(GetSeed());
        return copy ? ReturnClone(copy) : nullptr;
    }

    void Deactivate() override {
        // The base lets go first; then the group effect is reverted if no other copy remains, so
        // that one copy, not each, turns the pack back.
        THelper::Deactivate();
        RevertGroupEffectIfLast(this);
    }
    void OnGroupLostEffect() override {
        // A filled record means the turning back has already begun; a second run would capture and
        // kill again.
        if (!KS_CHECK(!m_record))
            return;
        THelper::OnGroupLostEffect();
        // KillGroup kills the creature this spell lies on, while OnGroupDied still needs the
        // record owned by this spell. The reference keeps both until the method ends.
        TCountedRef<CSpell> keep(this);
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        if (!KS_CHECK(group != nullptr))
            return;
        // With every wolf dead there is no one to turn back, and no empty recruit group is made.
        if (!GroupHasLivingMinion(group))
            return;
        // The record must be complete before KillGroup: OnGroupDied reads it, and killed wolves
        // could no longer be captured.
        m_record = std::make_unique<SLycanthropyRecord>();
        m_record->CaptureWolves(group);
        KillGroup();
    }
    // Depends on the record filled in OnGroupLostEffect. The count is ignored because it may
    // exceed the number to restore: two wolves die, but if one had lost its helper, one recruit
    // returns.
    void OnGroupDied(CSquare* square, int) override { m_record->RestoreRecruits(square); }

private:
    std::unique_ptr<SLycanthropyRecord> m_record;
};

// Turns a recruit group outside a structure into wolves in stages. Activate records the recruits
// and kills them, OnGroupDied creates as many wolves on the same square, and SetCreatedGroup gives
// them the recruits' order and their helpers. CollectGroupSpells supplies the pack spell that
// later reverses it all. The record links these stages, so their order matters.
class SLycanthropy final
    : public TCheckReq<
          TCheckInStructure<0, 1>,
          TTypeshift<1, 1,
                     TDiesGroup<4, TCreatesMonsterGroup<
                                       0, THasSeed<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration,
                                                          kTargetRecruitGroup>>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(314, "Lycanthropy")
    CSpell* Clone() override {
        auto* copy = new (std::nothrow) SLycanthropy(GetController());
        if (copy)
            copy->SetSeed(GetSeed());
        return copy ? ReturnClone(copy) : nullptr;
    }

    void Activate() override {
        // The base activation comes first; the group is read only afterwards.
        TCheckReq::Activate();
        // Killing the recruits also kills the carrier of this spell, but the later stages still
        // use its record, controller and game.
        TCountedRef<CSpell> keep(this);
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        if (!KS_CHECK(minion != nullptr) || !KS_CHECK(group != nullptr))
            return;
        m_record = std::make_unique<SLycanthropyRecord>();
        // Has to precede KillGroup, which leaves no living recruit to record.
        m_record->CaptureRecruits(group);
        KillGroup();
    }
    const char* GetGroupName() override { return "Wolf"; }
    // The pack spell is made for the player passed in and given the game before it joins the list.
    // If it cannot be allocated the list stays as it was.
    void CollectGroupSpells(CPlayer* player, std::vector<CSpell*>& spells) override {
        if (auto* helper = new (std::nothrow) HLycanthropyGroup(player)) {
            helper->SetGame(Game());
            spells.push_back(helper);
        }
    }
    void SetCreatedGroup(CGroup* group) override {
        // No group was made, so there is nothing to hand the order or the helpers to.
        if (!group)
            return;
        // The controller is the caster, who thereby controls the helpers; the wolves themselves
        // stay with the recruits' owner.
        m_record->ApplyToWolves(group, GetController(), this);
        group->SetMoveCostTrace(true);
    }
    // The wolves stand where the recruits stood, for the recruits' owner, as many as lived.
    void OnGroupDied(CSquare* square, int count) override {
        // CreateGroup is given no square, so the square has to be set on the spell first.
        SetSquare(square);
        CreateGroup(count, 676, m_record->GetOwner());
    }

private:
    std::unique_ptr<SLycanthropyRecord> m_record;
};

// A recruit that kills the minotaur arms the first swordsman of its group without the axe.
using HMinotaur =
    THelper<4141, 0,
            TDiesCastOnEnemy<TMinionHouse<kAllHousesMask, kClassAnyRecruit>,
                             TCastFirst<TMinionHouse<kAllHousesMask, kClassSwordsman>, SCastOnce>,
                             TMakeSpell<4142, kOwnTargetType>,
                             ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>;

// Summons one minotaur that carries HMinotaur, while the card itself names the axe helper 4142.
// When the minotaur dies to an archer whose group has two swordsmen, the first without an axe gets
// one; if both have it, nothing happens. A killer that is no recruit earns nothing, and with no
// killer the enemy group's first minion counts as one.
class SMinotaur final
    : public THasHelper<
          4142, TAddOneSpell<TMakeSpell<HMinotaur::kId, kOwnTargetType>,
                             TCreateMonsterGroup<
                                 1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(312, "Minotaur")
    static constexpr MonsterDefn kMonster = {
        kHouseBody,
        kMonsterGroupGuards,
        {.m_melee = 4, .m_maxHitPoints = 12, .m_armor = 2, .m_attacks = 1, .m_level = 2},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 5,
         .m_huntStyle = 4}};
};

// Adds 1 to a swordsman's melee and refuses other classes, so casting it on an archer returns
// null. Its id 4142 is also written out in HMinotaur and SMinotaur; all three must change
// together.
class HMinotaursAxe final
    : public TCloneAs<
          HMinotaursAxe,
          THelper<4142, 312,
                  TAlterFixed<1, 1,
                              TAlterRoot<TCheckReq<
                                  TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
                                  TWeaponArt<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>,
                                  kWalkNeutral, kWalkRefuse>>>>> {
public:
    using TCloneAs::TCloneAs;
    std::string GetArtName() override { return "minotaur"; }
};

// Each minion of the group can climb, not just the first.
class SMountainClimb final
    : public TTerrainWalk<kWalkClimbing,
                          ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>> {
public:
    using TTerrainWalk::TTerrainWalk;
    KS_CARD_IDENTITY(356, "Mountain Climb")
    KS_CARD_CLONE(SMountainClimb)
};

// Swimmers that heal more on Water and are hurt away from it.
class SNereidsCurse final
    : public TTerrainWalk<
          kWalkSwimming,
          TChangeHpCheck<
              1, TCheckTerrain<kTerrainWater, 1>,
              TChangeHpCheck<-1, TCheckTerrain<kTerrainWater, 0>,
                             ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>>> {
public:
    using TTerrainWalk::TTerrainWalk;
    // The two terrain checks are opposites, so exactly one layer applies at a time. On Water the
    // natural healing query rises by 1. On Plains it does not, and the turn start costs a hit
    // point: two wounds become three.
    KS_CARD_IDENTITY(353, "Nereid's Curse")
    KS_CARD_CLONE(SNereidsCurse)
};

// Adds a recruit at the third turn start and then at every second one. A group of 3 measures 3, 3,
// 4, 4, 5 after five turn starts; a group of 8 is full and stays at 8.
class SNomadicTribe final
    : public TPeriodic<2, ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>> {
public:
    using TPeriodic::TPeriodic;
    KS_CARD_IDENTITY(141, "Nomadic Tribe")
    KS_CARD_CLONE(SNomadicTribe)

    // One copy per group recruits: a swordsman while the group is small, else an archer; every copy then
    // counts down from the same value.
    void OnPeriod() override {
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        if (!KS_CHECK(minion != nullptr) || !KS_CHECK(group != nullptr))
            return;
        // Each minion carries a copy and each copy reaches its period, but one may act per group;
        // otherwise a group of three would gain three recruits at once.
        if (!TryBecomeActiveCopy())
            return;
        // The size is read before the newcomer joins: 3 still gives a swordsman, 4 gives an
        // archer.
        CreateRecruitInGroupIfRoom(group, 1, group->GetSize() < 4 ? kClassSwordsman : kClassArcher);
        // Read once and captured by value, so that each copy is set to the same number whatever
        // the walk changes.
        const int remaining = GetRemainingTurns();
        LiftToGroup(
            this,
            [remaining](CSpell* copy) {
                copy->SetRemainingTurns(remaining);
                return 0;
            },
            -1);
    }
};

class SRegenerate final : public ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion> {
public:
    using ESpell::ESpell;
    // The amount -1 stands for a full heal: a recruit 4 wounds down is back at its maximum at the
    // turn start.
    KS_CARD_IDENTITY(79, "Regenerate")
    void OnCommencePhase() override { HealSpellMinion(this, -1); }
};

// Stacks two changes on one minion: melee rises by 1, and maximum and current hit points both rise
// by 4, so a minion 7 wounds down remains 7 down.
class SRiteOfGrowth final
    : public TAlterFixed<
          1, 1, TAlterMaxCurHp<4, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(6, "Rite of Growth")
};

// The mask names minion cards alone, unlike Circle of Wisdom: Strength of Body and Healing Balm
// go, while Mountain Climb, a group card, and helpers stay.
class SRitualCleansing final
    : public TDispel<kTargetMinion, ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit>> {
public:
    using TDispel::TDispel;
    KS_CARD_IDENTITY(146, "Ritual Cleansing")
};

// Declared ahead because the helper type below names this class, and the class in turn names the
// helper as its base's argument.
class SShamansWalk;
// Flight for the shaman's whole group while the shaman's spell lasts.
using HShamansFlight = THelper<
    4120, 0,
    TTellsMother<SShamansWalk, TTerrainWalk<kWalkFlying, ESpell<CInfectiousCreatureSpell,
                                                                kSpellTypeAlteration, kTargetRecruitGroup>>>>;

// The card lies on one recruit and the helper on its whole group, so dispelling that one card
// takes flight from each of them.
class SShamansWalk final
    : public TGroupMother<HShamansFlight, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TGroupMother::TGroupMother;
    KS_CARD_IDENTITY(187, "Shaman's Walk")
};

// The class check wraps the melee change, so on an archer the cast returns null and nothing is
// altered.
class SStrengthOfBody final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
          TAlterFixed<1, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(44, "Strength of Body")
};

// Unseen by everyone but its controller for five turns.
class SXiasWalk final
    : public TFinite2<5,
                      TConceal<kMatchOther, ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetMinion>>> {
public:
    using TFinite2::TFinite2;
    // Covers the one minion it is cast on; the next in its group stays visible. After four turn
    // starts the others still cannot see it, at the fifth they can.
    KS_CARD_IDENTITY(163, "Xia's Walk")
};

} // namespace

// Makes these spells creatable by id, so it has to run before any of them is asked for that way.
// The two cards that define a kMonster go through RegisterSummoningCard, the other cards through
// RegisterSpellCreator.
void RegisterAldBodySpells() {
    RegisterSpellCreator(SCircleOfWisdom::kId, CreateSpellOf<SCircleOfWisdom>);
    RegisterSpellCreator(SComplacency::kId, CreateSpellOf<SComplacency>);
    RegisterSpellCreator(SFleetness::kId, CreateSpellOf<SFleetness>);
    RegisterSpellCreator(SFortitude::kId, CreateSpellOf<SFortitude>);
    RegisterSummoningCard<SGiant>();
    RegisterSpellCreator(SHealingBalm::kId, CreateSpellOf<SHealingBalm>);
    RegisterSpellCreator(SLycanthropy::kId, CreateSpellOf<SLycanthropy>);
    RegisterSummoningCard<SMinotaur>();
    RegisterSpellCreator(SMountainClimb::kId, CreateSpellOf<SMountainClimb>);
    RegisterSpellCreator(SRegenerate::kId, CreateSpellOf<SRegenerate>);
    RegisterSpellCreator(SRiteOfGrowth::kId, CreateSpellOf<SRiteOfGrowth>);
    RegisterSpellCreator(SRitualCleansing::kId, CreateSpellOf<SRitualCleansing>);
    RegisterSpellCreator(SNereidsCurse::kId, CreateSpellOf<SNereidsCurse>);
    RegisterSpellCreator(SNomadicTribe::kId, CreateSpellOf<SNomadicTribe>);
    RegisterSpellCreator(SShamansWalk::kId, CreateSpellOf<SShamansWalk>);
    RegisterSpellCreator(SStrengthOfBody::kId, CreateSpellOf<SStrengthOfBody>);
    RegisterSpellCreator(SXiasWalk::kId, CreateSpellOf<SXiasWalk>);
    // Helpers have a registration call of their own. These three are referred to by id in the
    // cards above; the Lycanthropy helpers are built directly with new, and HLycanthropy could not
    // be made from an owner alone.
    RegisterHelperCreator(HGiant::kId, CreateSpellOf<HGiant>);
    RegisterHelperCreator(HMinotaur::kId, CreateSpellOf<HMinotaur>);
    RegisterHelperCreator(HMinotaursAxe::kId, CreateSpellOf<HMinotaursAxe>);
}
