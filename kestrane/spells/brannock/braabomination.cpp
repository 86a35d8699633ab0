// The abomination cards of the set Brannock.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/services/minion_moves.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/board_hop.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_beat_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/death_layers.h"
#include "kestrane/spells/_support/expiry_layers.h"
#include "kestrane/spells/_support/hand_hit_flavor_layers.h"
#include "kestrane/spells/_support/hel_making_layers.h"
#include "kestrane/spells/_support/hel_nature_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/life_layers.h"
#include "kestrane/spells/_support/locus_layers.h"
#include "kestrane/spells/_support/mana_agglom_layers.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/recast_layers.h"
#include "kestrane/spells/_support/rescue_layers.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/touch_layers.h"
#include "kestrane/spells/brannock/brannock.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

// Card spells of a minion or a group (recruit, monster and group targets) that a rescue strips.
constexpr int kMinionAndGroupSpells = 15;
// Whoever stands to the spell's own side and to the other (the player choices of a hand discard).
constexpr int kBothPlayers = kChooseTargetController | kChooseTargetOpponent;
// The novices a structure gets from a group that dies on it: no new nation, shown at once.
constexpr int kNoviceNation = 0;
// A minion's stats that an alteration names by bit.
constexpr int kStatMelee = 1;
constexpr int kStatMissile = 2;
constexpr int kStatAttacks = 4;
constexpr int kStatArmor = 8;
constexpr int kStatLevel = 16;
constexpr int kStatMaxHitPoints = 32;
// A stat brought down to nothing.
constexpr int kToNothing = -1000;
// The map kind on which the crucible's recruits walk through flame.
constexpr int kCrucibleMap = 1;
// The squares the crucible heals on: a recruit group on lava or a volcano.
constexpr uint32_t kSqLava = 0x10000;
constexpr uint32_t kSqVolcano = 0x20000;
constexpr int kCrucibleSquares =
    static_cast<int>(kSqGroup | kSqNoMonsterGroup | kSqSelectTerrain | kSqLava | kSqVolcano);
// The crucible goes after the second combat it sees.
constexpr uint32_t kCrucibleBeats = 2;

// A town whose garrison is smaller than the number of copies the town owner's opponent and the neutral
// player hold makes no mana.
class SCivilUnrest final
    : public TAgglomOnMana<unsigned int, kChooseTargetOpponent | kChooseNeutral,
                           TCancelStructureManaIf<kStructureAnyTown, TCheckOccupiedN<std::less<int>>,
                                                  ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>> {
public:
    explicit SCivilUnrest(CPlayer* owner) : TAgglomOnMana(owner) { SetMirageProof(true); }
    KS_CARD_IDENTITY(1000, "Civil Unrest")

    // The copies of the card in this game, by player; a new game starts without any.
    unsigned int& Counter(int playerIndex) override {
        static unsigned int s_noGame = 0;
        CGameContext* game = Game();
        if (!KS_CHECK(game != nullptr))
            return s_noGame = 0;
        return game->CardPlayerCounters(kId)[static_cast<size_t>(playerIndex)];
    }
};

using SAbominationRecruit = TMinionHouse<kHouseAbominationBit, kClassAnyRecruit>;

// Heals each gathered minion fully.
class SCrucibleHeal {
public:
    explicit SCrucibleHeal(CSpell*) {}
    void operator()(YDCreature* minion) const { SCreatureHeal()(minion); }
};

// Until the second combat after its cast, abomination recruits walk through flame on maps of the first
// kind; at the start of the turn after its cast it heals those standing on lava or a volcano.
class SCrucible final
    : public TSyncopatic<TTypeshifts<
          0, 0,
          TTerrainWalkIf<TIsAnd<SAbominationRecruit, TIsPhase<kCrucibleMap>>, kWalkFlame,
                         TAppliesToSquares<kChooseNobody, kGatherBoard, kCrucibleSquares,
                                           TApplyEachMinion<SAbominationRecruit, SCrucibleHeal>,
                                           ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>>> {
public:
    using TSyncopatic::TSyncopatic;
    KS_CARD_IDENTITY(1001, "Crucible")

    void OnPostCommencePhase() override {
        TSyncopatic::OnPostCommencePhase();
        TCountedRef<CSpell> keep(this);
        ShowSpellCard(this, nullptr);
        ApplyToSquares();
        // From now on it stands for no card; its kind stays.
        SetForced(true);
        SetHasCard(false);
    }
    void OnBeat(uint32_t beats) override {
        if (beats >= kCrucibleBeats)
            DispelFromTarget();
    }
};

// The pact itself: the caster's structures make 2 less of each abomination mana kind.
using HMalochsPact = THelper<
    4339, 1002,
    TAddMana<THouseMana<-2, kHouseAbominationBit>, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>>;

// Every minion of the group is kicked; the caster makes a pact for good.
class SMalochsPact final
    : public THasHelper<
          HMalochsPact::kId,
          TDieGroup<kKillPreventable,
                    TRecast<HMalochsPact::kId, SCopyGlobe, TZoomDup<1, 1>,
                            ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup>>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(1002, "Maloch's Pact")
    KS_CARD_CLONE(SMalochsPact)

    // Its own minion dies with the group before the pact is made.
    void Activate() override {
        TCountedRef<CSpell> keep(this);
        THasHelper::Activate();
    }
};

// One more attack a turn, 3 fewer hit points at most.
class SPerverseSpeed final
    : public TCheckState<
          kSpellInHand | kSpellPlayed, TCheckIsFriendly<1>,
          TAlterFixed<kStatAttacks, 1,
                      TAlterFixed<kStatMaxHitPoints, -3,
                                  TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration,
                                                    kTargetRecruitGroup>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckState::TCheckState;
    KS_CARD_IDENTITY(1003, "Perverse Speed")
    KS_CARD_CLONE(SPerverseSpeed)
};

// The captured group, back on the board: the enslaver's, unable to fight or to take in recruits. On one of
// the enslaver's structures it dies into that many novices; on anyone else's it goes free.
using HEnslavedBase = THelper<
    4342, 1004,
    TChangeOwner<
        3,
        TCantJoin<TTrophyArt<TAlterFixed<
            kStatMelee, kToNothing,
            TAlterFixed<
                kStatMissile, kToNothing,
                TAlterFixed<kStatArmor, kToNothing,
                            TAlterFixed<kStatAttacks, kToNothing,
                                        TAlterFixed<kStatLevel, kToNothing,
                                                    TAlterRoot<TDiesGroup<
                                                        kKillRemove,
                                                        TWithdraw<TExpireAfterCombat<TExpires<ESpell<
                                                            CInfectiousCreatureSpell, kSpellTypeConjuration,
                                                            kTargetRecruitGroup>>>>>>>>>>>>>>>;

class HEnslaved final : public HEnslavedBase {
public:
    using HEnslavedBase::HEnslavedBase;
    KS_CARD_CLONE(HEnslaved)

    // Named as the card that enslaved it.
    std::string GetName() const override { return CSpell::GetName(); }

    void OnPostCommencePhase() override {
        HEnslavedBase::OnPostCommencePhase();
        // One copy acts for the group; after it the others are gone with their minions or freed.
        if (IsDispelled())
            return;
        TCountedRef<CSpell> keep(this);
        CSquare* square = GetSpellTargetSquare(this);
        if (!KS_CHECK(square != nullptr))
            return;
        CRecruitFactory* structure = square->GetStructure();
        if (!structure)
            return;
        ShowSpellCard(this, nullptr);
        if (structure->GetOwner() == GetController())
            KillGroup();
        else
            Dispel();
    }
    void OnGroupDied(CSquare* square, int count) override {
        if (CRecruitFactory* structure = square ? square->GetStructure() : nullptr)
            structure->AddNovices(count, kNoviceNation, true);
    }
};

// Holds the captured group off the board and brings it back onto the enslaver's square as soon as that is
// free, enslaved.
using HSlaverHopBase =
    THelper<4341, 0,
            TVariadBoardHop<1, 1, SGroupAlways, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>;

class HSlaverHop final : public HSlaverHopBase {
public:
    using HSlaverHopBase::HSlaverHopBase;

    void OnHoppedOn(CGroup* group) override {
        TCountedRef<CSpell> keep(this);
        if (group)
            CastSpellOnGroup(new HEnslaved(GetController()), group, this, 0);
        Dispel();
    }
};

// On the enemy's square during a battle: the enemy recruits that die there are saved with 1 hit point and
// carried off to the hop, all in one group.
using HSlaverGateBase = THelper<
    4340, 0,
    TCancelTheirDying<TIsAnd<TIsFriendly<0>, TMinionHouse<kAllHousesMask, kClassAnyRecruit>>,
                      kMinionAndGroupSpells, 0, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>;

class HSlaverGate final : public HSlaverGateBase {
public:
    using HSlaverGateBase::HSlaverGateBase;

    void SetHomeSquare(CSquare* square) { m_home = square; }
    CSquare* GetHomeSquare() const { return m_home; }

    // The hop of this battle, made at the first capture; null when it cannot be had.
    HSlaverHop* GetHop() {
        if (!m_hop) {
            TCountedRef<HSlaverHop> hop(new HSlaverHop(GetController()));
            if (!CastSpellOnSquare(hop.Get(), GetSquare(), this, 0))
                return nullptr;
            hop->SetReturnSquare(m_home);
            m_hop = hop;
        }
        return m_hop->IsDispelled() ? nullptr : m_hop.Get();
    }

    WalkAnswerName OnDying(YDCreature* minion) override {
        TCountedRef<CSpell> keep(this);
        const WalkAnswerName rescued = HSlaverGateBase::OnDying(minion);
        if (rescued >= kWalkNeutral)
            return kWalkNeutral;
        // Without a hop the minion stays in its group with its one hit point: split off there, it would be a
        // second group of one player on one square.
        // So does a minion that may not join the group already carried off (a spell forbids joining).
        HSlaverHop* hop = GetHop();
        CGroup* carried = hop ? hop->GetAwayGroup() : nullptr;
        if (!hop || (carried && !carried->CanAcceptMinion(minion))) {
            minion->SetHitPoints(1);
            return rescued;
        }
        CGroup* alone = SplitMinionFromGroup(minion, nullptr);
        if (minion->IsDead())
            return kWalkNeutral;
        minion->SetHitPoints(1);
        if (!alone)
            return rescued;
        if (carried)
            HopGroupInto(alone, carried, GetArtId());
        else if (HopGroupOffBoard(alone, kHopForget))
            hop->SetAwayGroup(alone);
        return rescued;
    }

    void OnEndCombat() override {
        TCountedRef<CSpell> keep(this);
        if (m_hop && !m_hop->IsDispelled()) {
            if (KS_CHECK(m_hop->GetAwayGroup() != nullptr))
                ShowSpellCard(this, nullptr);
            else
                m_hop->Dispel();
        }
        Dispel();
    }

private:
    CSquare* m_home = nullptr;
    // Held, not owned: the hop plays on by itself, and may be gone from play before this gate.
    TCountedRef<HSlaverHop> m_hop;
};

// An extra attack in the first striking round and every tenth after it; a battle with a recruit group puts a
// gate on the enemy's square.
class SSlavers final
    : public THasHelper<
          HEnslaved::kId,
          TCheckReq<TCheckIsFriendly<1>,
                    TAlterEveryKthRound<kStatAttacks, 1, -1, 10,
                                        TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration,
                                                          kTargetRecruitGroup>>>,
                    kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(1004, "Slavers")
    KS_CARD_CLONE(SSlavers)

    void OnCreateBattle(CGroup* first, CGroup* second) override {
        THasHelper::OnCreateBattle(first, second);
        if (!TryBecomeActiveCopy())
            return;
        TCountedRef<CSpell> keep(this);
        CGroup* own = GetSpellTargetGroup(this);
        CGroup* enemy = first == own ? second : first;
        if (!enemy || !MinionIsKind(enemy->GetFirstMinion(), kAllHousesMask, kClassAnyRecruit))
            return;
        TCountedRef<HSlaverGate> gate(new HSlaverGate(GetController()));
        // A refused gate takes no one.
        if (!CastSpellOnSquare(gate.Get(), enemy->GetSquare(), this, 0))
            return;
        gate->SetHomeSquare(own ? own->GetSquare() : nullptr);
    }
};

// While no minion has died since it came, it waits; at the first mana it either ends or, having seen a death,
// adds 1 to each Will amount of its controller's structures from then on. A town's pane or a text may ask
// for the income on one client only, so the mana hook only answers; the choice is made where both clients
// produce the turn's mana, after the amounts it altered.
class SSongOfTheDoomed final
    : public TTypeshift<0, kSpellTypeConjuration,
                        TCountDiesIf<kMatchAny, TSpDur_eq<0>,
                                     TAddMana<TOneManaIf<1, kManaWill, TCheckSpell<TSpDur_eq<1>>>,
                                              ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>>>> {
public:
    explicit SSongOfTheDoomed(CPlayer* owner) : TTypeshift(owner) { SetRemainingTurns(0); }
    KS_CARD_IDENTITY(1005, "Song of the Doomed")

    void AlterMana(CPlayer* player, int* amount, int kind) override {
        if (GetRemainingTurns() != 0) {
            TTypeshift::AlterMana(player, amount, kind);
            return;
        }
        if (GetQuantity() == 0)
            return;
        // As it will be once the turn's mana is produced.
        SetRemainingTurns(1);
        TTypeshift::AlterMana(player, amount, kind);
        SetRemainingTurns(0);
    }
    void AlterMana2(CPlayer* player, CSpellCost* income) override {
        TTypeshift::AlterMana2(player, income);
        if (GetRemainingTurns() != 0)
            return;
        if (GetQuantity() == 0) {
            TCountedRef<CSpell> keep(this);
            Dispel();
            return;
        }
        SetRemainingTurns(1);
    }
};

// Both players' hands are emptied.
class SWildAbandon final
    : public TDiscardHand<kBothPlayers, ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TDiscardHand::TDiscardHand;
    KS_CARD_IDENTITY(1006, "Wild Abandon")
};

// With at least two living minions standing on it, the structure makes one more of each abomination kind.
class SWillingSupplicants final : public TAddMana<THouseManaIf<1, kHouseAbominationBit, TCheckAtLeastN<2, 2>>,
                                                  ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>> {
public:
    using TAddMana::TAddMana;
    KS_CARD_IDENTITY(1007, "Willing Supplicants")
};

} // namespace

void RegisterBraAbominationSpells() {
    RegisterSpellCreator(SCivilUnrest::kId, CreateSpellOf<SCivilUnrest>);
    RegisterSpellCreator(SCrucible::kId, CreateSpellOf<SCrucible>);
    RegisterSpellCreator(SMalochsPact::kId, CreateSpellOf<SMalochsPact>);
    RegisterSpellCreator(SPerverseSpeed::kId, CreateSpellOf<SPerverseSpeed>);
    RegisterSpellCreator(SSlavers::kId, CreateSpellOf<SSlavers>);
    RegisterSpellCreator(SSongOfTheDoomed::kId, CreateSpellOf<SSongOfTheDoomed>);
    RegisterSpellCreator(SWildAbandon::kId, CreateSpellOf<SWildAbandon>);
    RegisterSpellCreator(SWillingSupplicants::kId, CreateSpellOf<SWillingSupplicants>);
    RegisterHelperCreator(HMalochsPact::kId, CreateSpellOf<HMalochsPact>);
    RegisterHelperCreator(HSlaverHop::kId, CreateSpellOf<HSlaverHop>);
    RegisterHelperCreator(HEnslaved::kId, CreateSpellOf<HEnslaved>);
}
