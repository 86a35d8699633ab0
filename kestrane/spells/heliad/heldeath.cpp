// The sphere Death of the card set Heliad.
#include <map>
#include <new>
#include <string>
#include <utility>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/abomination_layers.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/board_hop.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/damage_sweep_pave_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/dying_layers.h"
#include "kestrane/spells/_support/expiry_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/hel_death_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/revolve_cost.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/spells/_support/square_mothers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_layers.h"
#include "kestrane/spells/_support/touch_layers.h"
#include "kestrane/spells/_support/unmaking_layers.h"
#include "kestrane/spells/heliad/heliad.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/walk.h"
#include "platform/core/geometry.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// The neutral skeletons that rise where a battle wiped out a group.
constexpr int kSkeletonCard = 41;

// The minions of the group walk the desert and the flames.
class SBoneChariot final
    : public TTerrainWalk<kWalkDesert | kWalkFlame,
                          ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>> {
public:
    using TTerrainWalk::TTerrainWalk;
    KS_CARD_IDENTITY(821, "Bone Chariot")
    KS_CARD_CLONE(SBoneChariot)
};

// Where a battle wiped out a group of recruits, as many skeletons rise as recruits died there, once the
// turn's combat is over, on a square that is empty and holds no structure. The squares are taken by their
// board-view cells, so that both clients raise the skeletons in the same order.
class SDayOfTheDead final
    : public THasSeed<
          TFuneral<kDeadOfAnyPlayer, kAllHousesMask, kClassAnyRecruit, TIsAdapt_void<TVoidIsBattle<1>>,
                   ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using THasSeed::THasSeed;
    KS_CARD_IDENTITY(822, "Day of the Dead")

    struct SFuneralTally {
        bool wiped = false;
        int deaths = 0;
    };
    // Row first, then column.
    struct SCellOrder {
        bool operator()(const CPoint& a, const CPoint& b) const { return a.y != b.y ? a.y < b.y : a.x < b.x; }
    };
    using Tally = std::map<CPoint, SFuneralTally, SCellOrder>;

    // A death without a group on the board has no square to count on.
    void OnFuneral(YDCreature*, YDCreature* dead) override {
        CGroup* group = dead ? dead->GetGroup() : nullptr;
        CSquare* square = group ? group->GetSquare() : nullptr;
        if (!square)
            return;
        SFuneralTally& entry = m_tally[square->GetBoardViewPos()];
        ++entry.deaths;
        if (!GroupHasLivingMinion(group))
            entry.wiped = true;
    }

    void OnAllCombatOver() override {
        TCountedRef<CSpell> keep(this);
        IKSKernel* kernel = Kernel();
        for (const auto& [cell, entry] : std::exchange(m_tally, {})) {
            if (!entry.wiped || !kernel)
                continue;
            CSquare* square = kernel->GetSquareAt(cell, kernel->IsLocalRed()); // the blue view is turned
            if (!square || square->HasGroup(nullptr) || square->HasStructure())
                continue;
            Log(kLogDetail) << "  Day[" << cell << "]: " << entry.deaths << " @ " << square->GetPos()
                            << std::endl;
            CSpell* skeletons = CreateSpellById(kSkeletonCard, kernel->GetNeutralPlayer());
            if (!skeletons)
                continue;
            skeletons->SetGame(Game());
            skeletons->SetQuantity(entry.deaths);
            skeletons->SetHasCard(false);
            skeletons->SetSeed(GetSeed());
            CastSpellOnSquare(skeletons, square, nullptr, 0);
        }
        DispelSpell(this, nullptr);
    }

private:
    Tally m_tally;
};

class SDrought;

// On one square of the drought: dries it out one stage per turn.
using HDrought = THelper<
    4300, 823,
    TSeqTerrain<SDroughtSeq, TTellsMother<SDrought, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>>;

// The square and those around it, structures and their grounds apart, dry out towards desert; the card
// stays while one of its squares still dries.
class SDrought final
    : public THasHelper<HDrought::kId,
                        THiddenSquareMother<HDrought, kGatherBlock, kSqNoStructure | kSqNoFootprint,
                                            ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>> {
public:
    explicit SDrought(CPlayer* owner) : THasHelper(owner) { SetMirageProof(true); }
    KS_CARD_IDENTITY(823, "Drought")
};

// The structure becomes a colony for good, and no other structure spell may lie on it meanwhile.
class SGhostTown final
    : public TModifyStructure<
          kStructureDispelColony | kStructureDestroy, kStructureColonise, kStructureNoAction,
          TSquander<TCmpTT<kTargetStructure>, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>,
                    kWalkNeutral, kWalkRefuse>> {
public:
    using TModifyStructure::TModifyStructure;
    KS_CARD_IDENTITY(824, "Ghost Town")
};

// A friendly group is hidden from the opponent while it stands in the desert.
class SHarmattan final
    : public TCheckState<kSpellInHand | kSpellPlayed, TCheckIsFriendly<1>,
                         TConcealIf<kMatchOther, TSpellTerrain<kTerrainDesert, 1>,
                                    ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>,
                         kWalkNeutral, kWalkRefuse> {
public:
    using TCheckState::TCheckState;
    KS_CARD_IDENTITY(825, "Harmattan")
    KS_CARD_CLONE(SHarmattan)
};

class SReaper;

// On each swordsman of the reaper's group: one more melee damage in the second round of every combat.
using HReaper =
    THelper<4301, 0,
            TTellsMother<SReaper,
                         TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
                                   TAlterRound<1, 1, 2,
                                               TAlterRoot<ESpell<CInfectiousCreatureSpell,
                                                                 kSpellTypeAlteration, kTargetRecruitGroup>>>,
                                   kWalkNeutral, kWalkRefuse>>>;

// A swordsman strikes one harder, and its group's swordsmen one harder in the second round.
class SReaper final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
          TGroupMother<
              HReaper,
              TAlterFixed<1, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(829, "Reaper")
};

// Two Mystery mana for every minion sacrificed, in every reckoning until the next turn's movement.
using HSacrifice = THelper<
    4302, 0,
    TNextTurnOnly<TAddMana<TOneMana<0, kManaMystery>, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>>;

// A friendly group dies at once for mana in the next turn; the card lands on one minion only.
class SSacrifice final
    : public TCheckReq<TCheckIsFriendly<1>,
                       ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetRecruitGroup>,
                       kWalkNeutral, kWalkRefuse> {
public:
    explicit SSacrifice(CPlayer* owner) : TCheckReq(owner) { SetInfectiousFlag(true); }
    KS_CARD_IDENTITY(826, "Sacrifice")
    KS_CARD_CLONE(SSacrifice)

    void Activate() override {
        TCountedRef<CSpell> keep(this); // its own minion dies with the group
        YDCreature* minion = GetCreature();
        if (!KS_CHECK(minion != nullptr))
            return;
        CGroup* group = minion->GetGroup();
        if (!KS_CHECK(group != nullptr))
            return;
        if (auto* mana = new (std::nothrow) HSacrifice(GetController())) {
            mana->SetGame(Game());
            mana->SetQuantity(2 * group->GetSize());
            CastSpell(mana, this, 0);
        }
        group->KickAll(nullptr, this, kKillRemove, nullptr);
        TCheckReq::Activate();
    }
};

// A friendly group in the desert: its move is cancelled, each minion takes 1 damage, and all are hidden
// from both players for two turns.
class SSandstorm final
    : public TCheckReq<
          TCheckTerrain<kTerrainDesert, 1>,
          TCancelMove<TTouchCurHpFixed<
              -1, TFinite2<2, TConceal<kMatchAny, ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration,
                                                         kTargetRecruitGroup>>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(827, "Sandstorm")
    KS_CARD_CLONE(SSandstorm)
};

// In combat, the first minion of the group that would die is healed, stripped of its creature spells and
// taken off the board for a turn; then the jar is spent.
class SSoulJar final
    : public TCancelDying<
          15, 0,
          TCheckReq<TCheckIsFriendly<1>,
                    ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetRecruitGroup>,
                    kWalkNeutral, kWalkRefuse>> {
public:
    using TCancelDying::TCancelDying;
    KS_CARD_IDENTITY(828, "Soul Jar")
    KS_CARD_CLONE(SSoulJar)

    WalkAnswerName OnOwnDying() override {
        YDCreature* minion = GetCreature();
        if (!KS_CHECK(minion != nullptr))
            return kWalkNeutral;
        if (!minion->IsDying() || IsActiveCopy())
            return kWalkNeutral;
        CGroup* group = minion->GetGroup();
        if (!KS_CHECK(group != nullptr && group->GetSquare() != nullptr))
            return kWalkNeutral;
        if (!group->GetEnemy() || !TryBecomeActiveCopy())
            return kWalkNeutral;
        TCountedRef<CSpell> keep(this); // the renewal dispels this copy too
        const WalkAnswerName saved = TCancelDying::OnOwnDying();
        if (saved == kWalkNeutral) {
            DeactivateOtherCopies();
            return kWalkNeutral;
        }
        Dispel();
        if (HopMinionOffBoard(minion, 1, this, nullptr))
            return saved;
        DeactivateOtherCopies();
        return kWalkNeutral;
    }
};

// Every minion on the board takes 1 damage at each turn start, for as many turns as the card cost.
class STheWithering final
    : public TFiniteRevolveCost<1, 10,
                                TApplyCommenceSquares<kChooseNobody, kGatherBoard, kSqGroup,
                                                      TApplyEachMinion<SIsTrue, TCreatureTouchCurHp<-1>>,
                                                      ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TFiniteRevolveCost::TFiniteRevolveCost;
    KS_CARD_IDENTITY(830, "The Withering")
};

} // namespace

void RegisterHelDeathSpells() {
    RegisterSpellCreator(SBoneChariot::kId, CreateSpellOf<SBoneChariot>);
    RegisterSpellCreator(SDayOfTheDead::kId, CreateSpellOf<SDayOfTheDead>);
    RegisterSpellCreator(SDrought::kId, CreateSpellOf<SDrought>);
    RegisterSpellCreator(SGhostTown::kId, CreateSpellOf<SGhostTown>);
    RegisterSpellCreator(SHarmattan::kId, CreateSpellOf<SHarmattan>);
    RegisterSpellCreator(SReaper::kId, CreateSpellOf<SReaper>);
    RegisterSpellCreator(SSacrifice::kId, CreateSpellOf<SSacrifice>);
    RegisterSpellCreator(SSandstorm::kId, CreateSpellOf<SSandstorm>);
    RegisterSpellCreator(SSoulJar::kId, CreateSpellOf<SSoulJar>);
    RegisterSpellCreator(STheWithering::kId, CreateSpellOf<STheWithering>);
    RegisterHelperCreator(HDrought::kId, CreateSpellOf<HDrought>);
}
