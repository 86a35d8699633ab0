// The sphere Life of the card set Heliad.
#include <cstdint>
#include <string>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/facades/group_relations.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_support/abomination_layers.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/cast_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/hel_life_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/hp_layers.h"
#include "kestrane/spells/_support/life_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/novice_summoning_layers.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/terrain_layers.h"
#include "kestrane/spells/_support/unmaking_layers.h"
#include "kestrane/spells/heliad/heliad.h"
#include "kestrane/world/board_neighbor.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"

namespace {

// How far the round heal of Vivant reaches into a wound.
constexpr int kVivantRoundHeal = 3;
// One diagonal step, up and to the left in the controller's view: x and y each -1, packed 16 bits apiece.
constexpr int32_t kSteedStep = static_cast<int32_t>(0xFFFFFFFFu);

// For two turns the minions of the group refuse every minion or group spell.
class SAdrielsMantle final
    : public TFinite2<2, TSquander<TCmpTT<kTargetMinion | kTargetGroup>,
                                   ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetGroup>,
                                   kWalkNeutral, kWalkRefuse>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(862, "Adriel's Mantle")
    KS_CARD_CLONE(SAdrielsMantle)
};

// A recruit trained under Auberol's Grace: four more hit points, healed at once.
using HAuberolsGrace =
    THelper<4317, 863,
            TAlterMaxCurHp<4, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>;

// Ends a colony on the structure; every recruit created there gets the grace.
class SAuberolsGrace final
    : public TModifyStructure<
          kStructureDispelColony, kStructureRelease, kStructureNoAction,
          TEquipTrainee<HAuberolsGrace::kId, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>> {
public:
    using TModifyStructure::TModifyStructure;
    KS_CARD_IDENTITY(863, "Auberol's Grace")
};

// The group's archers shoot one harder at swordsmen.
class SCadre final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassArcher>,
          TAlterIf<2, 1, TVictimMinionHouse<kAllHousesMask, kClassSwordsman>,
                   TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(864, "Cadre")
    KS_CARD_CLONE(SCadre)
};

// Only the recruit's own controller sees it.
using HClandestine =
    THelper<4318, 865, TConceal<kMatchOther, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>;

// For five turns every recruit created on the structure is hidden from the other players.
class SClandestine final
    : public TFinite2<
          5, TEquipTrainee<HClandestine::kId, ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(865, "Clandestine")
};

// Six more maximum hit points, none healed.
using HElixirVitae =
    THelper<4319, 866,
            TAlterFixed<32, 6, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>;

// Every recruit on the board outside monster groups that has no elixir yet gets one.
class SElixirVitae final
    : public THasHelper<
          HElixirVitae::kId,
          TApplyToSquares<kChooseNobody, kGatherBoard, kSqGroup | kSqNoMonsterGroup,
                          TCastEachMinion<TMinionHouse<kAllHousesMask, kClassAnyRecruit>, SCastOnce,
                                          TVisible<TMakeSpell<HElixirVitae::kId, kOwnTargetType>, 1>>,
                          ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(866, "Elixir Vitae")
};

class SFaeGift;

// The world rule of Fae Gift: a blow of the gifted recruit heals its victim instead of hurting it.
class HFaeGift final
    : public TCloneAs<
          HFaeGift,
          THelper<4316, 0, TTellsMother<SFaeGift, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>> {
public:
    using TCloneAs::TCloneAs;

    WalkAnswerName OnTakeDamage(YDCreature* attacker, int amount) override {
        CSpell* mother = GetMother();
        if (!attacker || !mother || attacker != mother->GetCreature())
            return TCloneAs::OnTakeDamage(attacker, amount);
        HealMinion(attacker->GetVictim(), amount);
        return kWalkRefuse;
    }
};

// A swordsman becomes a Life recruit for good; while the card lasts its blows heal.
class SFaeGift final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
          TChangeNation<kHouseLifeBit, 0,
                        TOneChild<HFaeGift, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(867, "Fae Gift")
};

// Heals the four squares around fully; for two turns no minion-led group may enter its square.
class SFaeQuadrille final
    : public TFinite2<2, TCantEnter<TTestGroup<kMatchAny, kClassAnyMinion>,
                                    ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(868, "Fae Quadrille")

    void Activate() override {
        YDNode<CSquare> around;
        AddAdjacentSquares(GetSquare(), &around);
        for (YDNode<CSquare>* n = &around; n; n = n->GetNext())
            if (CSquare* square = n->GetValue())
                HealSquareGroupsFully(square);
    }
};

// For three turns no group spell may be cast on anything.
class SIndividualism final
    : public TFinite2<3, TSquander<TCmpTT<kTargetGroup>, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>,
                                   kWalkNeutral, kWalkRefuse>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(869, "Individualism")
};

// An own or uncontrolled group steps one square diagonally, up and left as its controller sees the board.
class SLiennasSteed final
    : public TCheckReq<TCheckIsFriendly<1>,
                       ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetRecruitGroup>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(870, "Lienna's Steed")
    KS_CARD_CLONE(SLiennasSteed)

    // Only the first copy on the group moves it.
    void Activate() override {
        if ((GetCastFlags() & kCastFirstCopy) == 0)
            return;
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        CSquare* square = group ? group->GetSquare() : nullptr;
        if (!KS_CHECK(square != nullptr))
            return;
        if (CSquare* to = SquareAtPlayerOffset(square, kSteedStep, group->GetController()))
            MoveGroupTo(group, to);
        else
            ReturnGroupMove(group);
    }
};

// While it lasts, a group of another player's refuses group spells.
class SSeelieFavor final
    : public TCheckReq<TCheckIsFriendly<0>,
                       TSquander<TCmpTT<kTargetGroup>,
                                 ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>,
                                 kWalkNeutral, kWalkRefuse>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(871, "Seelie Favor")
    KS_CARD_CLONE(SSeelieFavor)
};

// The recruit deals no damage; it heals its whole group each turn, and its worst wounded mate each round.
class SVivant final
    : public TTrophyArt<TAlterFixed<
          1, -1000,
          TAlterFixed<
              2, -1000,
              TAlterFixed<4, -1000,
                          TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>>> {
public:
    using TTrophyArt::TTrophyArt;
    KS_CARD_IDENTITY(872, "Vivant")

    std::string GetArtName() override {
        static const std::string name = "Vivant";
        return name;
    }
    void OnCommencePhase() override {
        TTrophyArt::OnCommencePhase();
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        if (!KS_CHECK(group != nullptr))
            return;
        HealGroupFully(group);
    }
    WalkAnswerName OnNewCombatRound(int round) override {
        TTrophyArt::OnNewCombatRound(round);
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        if (!KS_CHECK(group != nullptr))
            return kWalkNeutral;
        if (YDCreature* mate = GroupMinionWithMost(
                group, [](YDCreature* m) { return m->GetWounds(); }, minion))
            HealMinion(mate, kVivantRoundHeal);
        return kWalkNeutral;
    }
};

// The first recruit-led group to enter heals every minion on the board, and the spring is gone.
class SWellspring final : public ESpell<CSpell, kSpellTypeConjuration, kTargetSquare> {
public:
    using ESpell::ESpell;
    KS_CARD_IDENTITY(873, "Wellspring")

    void OnEnter(CGroup* group, CSquare* square) override {
        ESpell::OnEnter(group, square);
        if (!group || !MinionIsKind(group->GetFirstMinion(), kAllHousesMask, kClassAnyRecruit))
            return;
        TCountedRef<CSpell> keep(this);
        ForEachBoardSquare(Kernel(), [](CSquare* s) { return HealSquareGroupsFully(s); });
        DispelSpell(this, nullptr);
    }
};

} // namespace

void RegisterHelLifeSpells() {
    RegisterSpellCreator(SAdrielsMantle::kId, CreateSpellOf<SAdrielsMantle>);
    RegisterSpellCreator(SAuberolsGrace::kId, CreateSpellOf<SAuberolsGrace>);
    RegisterSpellCreator(SCadre::kId, CreateSpellOf<SCadre>);
    RegisterSpellCreator(SClandestine::kId, CreateSpellOf<SClandestine>);
    RegisterSpellCreator(SElixirVitae::kId, CreateSpellOf<SElixirVitae>);
    RegisterSpellCreator(SFaeGift::kId, CreateSpellOf<SFaeGift>);
    RegisterSpellCreator(SFaeQuadrille::kId, CreateSpellOf<SFaeQuadrille>);
    RegisterSpellCreator(SIndividualism::kId, CreateSpellOf<SIndividualism>);
    RegisterSpellCreator(SLiennasSteed::kId, CreateSpellOf<SLiennasSteed>);
    RegisterSpellCreator(SSeelieFavor::kId, CreateSpellOf<SSeelieFavor>);
    RegisterSpellCreator(SVivant::kId, CreateSpellOf<SVivant>);
    RegisterSpellCreator(SWellspring::kId, CreateSpellOf<SWellspring>);
    RegisterHelperCreator(HAuberolsGrace::kId, CreateSpellOf<HAuberolsGrace>);
    RegisterHelperCreator(HClandestine::kId, CreateSpellOf<HClandestine>);
    RegisterHelperCreator(HElixirVitae::kId, CreateSpellOf<HElixirVitae>);
}
