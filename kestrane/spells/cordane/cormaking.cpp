// The sphere Making of the card set Cordane.
#include <memory>
#include <new>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/damage_sweep_pave_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/life_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/prehelper_classes.h"
#include "kestrane/spells/_support/relations.h"
#include "kestrane/spells/_support/structure_entry_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/cordane/cordane.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"

namespace {

// Damage that no weapon deals: armour does not take it.
constexpr int kBlastDamageFlags = 12;
// The card whose sound a bursting Combustioneer makes.
constexpr int kFireballId = 76;

// The gnome climbs, turns the square it leaves to barren and the one it enters to mountain, and leaves a
// fight against Unmaking recruits at the third round, raising a mountain under the enemy first.
class HGnome final
    : public TCloneAs<
          HGnome,
          THelper<4224, 0,
                  TTerrainWalk<
                      kWalkClimbing,
                      TPaveOnMove<kTerrainBarren, kTerrainMountain,
                                  TWithdrawInRoundIf<
                                      TMinionHouse<kHouseUnmakingBit, kClassAnyRecruit>, 3,
                                      ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>>>> {
public:
    using TCloneAs::TCloneAs;

    void OnWillWithdraw() override {
        YDCreature* gnome = GetCreature();
        CGroup* group = gnome ? gnome->GetGroup() : nullptr;
        CGroup* enemy = group ? group->GetEnemy() : nullptr;
        CSquare* square = enemy ? enemy->GetSquare() : nullptr;
        if (square)
            SetSquareTerrain(square, kTerrainMountain, GetController(), 1, true);
    }
};

// A Combustioneer that is killed bursts over its killer.
class HCombustioneers final
    : public TCloneAs<HCombustioneers,
                      THelper<4196, 0, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>> {
public:
    using TCloneAs::TCloneAs;

    void OnOwnDies(YDCreature* killer) override {
        if (!killer)
            return;
        TCountedRef<CSpell> keep(this);
        if (CardSoundPlayer play = GetCardSoundPlayer())
            play(kFireballId);
        killer->Ding(GetCreature(), this, 2, kBlastDamageFlags);
    }
};

class SGnome final
    : public TCheckReq<TCheckTerrain<kTerrainMountain, 1>,
                       TAddOneSpell<TMakeSpell<HGnome::kId, kOwnTargetType>,
                                    TCreateMonsterGroup<
                                        1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(550, "Gnome")
    static constexpr MonsterDefn kMonster = {
        kHouseMaking,
        kMonsterGroupRoams,
        {.m_melee = 5, .m_maxHitPoints = 20, .m_attacks = 1, .m_level = 2},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 5,
         .m_huntRange = 8,
         .m_huntStyle = 3}};
};

// Three archers that fight with their bows and burst when killed.
class SCombustioneers final
    : public TAddOneSpell<
          TMakeSpell<HCombustioneers::kId, kOwnTargetType>,
          TAddOneSpell<
              TMakeSpell<HBow::kId, kOwnTargetType>,
              TCreateMonsterGroup<1, 3, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(551, "Combustioneers")
    static constexpr MonsterDefn kMonster = {
        kHouseMaking,
        kMonsterGroupRoams,
        {.m_missile = 2, .m_maxHitPoints = 2, .m_attacks = 1, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 5,
         .m_huntRange = 5,
         .m_huntStyle = 1}};
};

// An own recruit group on the mine leaves the board for two to four turns and comes back on a square drawn
// at the casting.
class SLostMine final : public TVariadBoardHop<2, 4, TTestGroup<kMatchSame, kClassAnyRecruit>,
                                               ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>> {
public:
    using TVariadBoardHop::TVariadBoardHop;
    KS_CARD_IDENTITY(552, "Lost Mine")

    void Activate() override {
        TCountedRef<CSpell> keep(this);
        TVariadBoardHop::Activate();
        CGameContext* game = Game();
        CSquare* back = game ? PickRandomSquareAny(*game, kSqNoStructure | kSqNoFootprint, nullptr) : nullptr;
        SetReturnSquare(back);
        if (!back)
            Dispel();
    }
};

// For seven turns the structure makes one mana a turn, of a kind that changes every turn.
class SPanopticon final
    : public TFinite2<7, TReplaceStructureMana<TManaSeqByDur<1>,
                                               ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(553, "Panopticon")
};

// Whoever strikes the recruit takes the same damage.
class SDeflection final : public ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit> {
public:
    using ESpell::ESpell;
    KS_CARD_IDENTITY(554, "Deflection")

    WalkAnswerName OnTakeDamage(YDCreature* source, int amount) override {
        if (!source || amount <= 0)
            return kWalkNeutral;
        TCountedRef<CSpell> keep(this);
        source->Ding(GetCreature(), this, amount, kBlastDamageFlags);
        return kWalkNeutral;
    }
};

class SBelvariosHorn;

// The world rule of the Horn: every monster on the board heads for the Horn-bearer's group.
class HBelvariosHorn final
    : public TCloneAs<
          HBelvariosHorn,
          THelper<4227, 0,
                  TTellsMother<SBelvariosHorn,
                               TOneId<555, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>>> {
public:
    using TCloneAs::TCloneAs;

    void Activate() override {
        TCloneAs::Activate();
        m_goalTargeting = std::make_unique<CGoalSpellTargeting>(GetMother());
    }
    void AlterMoveDescript(YDCreature* minion, MoveDescript* descript) override {
        TCloneAs::AlterMoveDescript(minion, descript);
        if (!descript || !MinionIsKind(minion, kAllHousesMask, kClassMonster))
            return;
        descript->m_target = nullptr;
        descript->m_spare = -1;
        descript->m_priorityRule = 3;
        descript->m_huntRange = 12;
    }
    void AlterTargetAlgorithm(YDCreature* minion, BCustomTargetAlgorithm** algorithm) override {
        TCloneAs::AlterTargetAlgorithm(minion, algorithm);
        if (algorithm && m_goalTargeting && MinionIsKind(minion, kAllHousesMask, kClassMonster))
            *algorithm = m_goalTargeting.get();
    }

private:
    std::unique_ptr<CGoalSpellTargeting> m_goalTargeting;
};

// On a friendly recruit outside a keep or town, until its group enters one.
class SBelvariosHorn final
    : public TCheckReq<
          TCheckIsFriendly<1>,
          TCheckReq<TCheckInStructure<0, 1>,
                    TOneChild<HBelvariosHorn,
                              TOnEnterStructure<SSGQZoomDispel, ESpell<YDCreatureSpell, kSpellTypeConjuration,
                                                                       kTargetRecruit>>>,
                    kWalkNeutral, kWalkRefuse>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(555, "Belvario's Horn")
};

class SBeoboghsHelm;

// On every minion of the Helm's group: refuses the opponent's spells on the group, and Unmaking spells on
// any one minion of it.
using HBeoboghsHelm = THelper<
    4226, 0,
    TTellsMother<SBeoboghsHelm,
                 TSquander<TCmpOr<TCmpAnd<TCmpOwner<kMatchOther>, TCmpTT<kTargetGroup>>,
                                  TCmpAnd<TCmpHouse<kHouseUnmakingBit>, TCmpTT<kTargetMinion>>>,
                           ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>,
                           kWalkNeutral, kWalkRefuse>>>;

class SBeoboghsHelm final
    : public TCheckReq<
          TCheckIsFriendly<1>,
          TGroupMother<HBeoboghsHelm, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(556, "Beobogh's Helm")
};

} // namespace

void RegisterCorMakingSpells() {
    RegisterSpellCreator(SBelvariosHorn::kId, CreateSpellOf<SBelvariosHorn>);
    RegisterSpellCreator(SBeoboghsHelm::kId, CreateSpellOf<SBeoboghsHelm>);
    RegisterSummoningCard<SCombustioneers>();
    RegisterSpellCreator(SDeflection::kId, CreateSpellOf<SDeflection>);
    RegisterSummoningCard<SGnome>();
    RegisterSpellCreator(SLostMine::kId, CreateSpellOf<SLostMine>);
    RegisterSpellCreator(SPanopticon::kId, CreateSpellOf<SPanopticon>);
    RegisterHelperCreator(HGnome::kId, CreateSpellOf<HGnome>);
    RegisterHelperCreator(HCombustioneers::kId, CreateSpellOf<HCombustioneers>);
}
