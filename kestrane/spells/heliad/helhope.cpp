// The sphere Hope of the card set Heliad.
#include <map>
#include <new>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/create_facade.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/abomination_layers.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/cast_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/empty_random_functors.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/hel_body_layers.h"
#include "kestrane/spells/_support/hel_despair_layers.h"
#include "kestrane/spells/_support/hel_hope_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/hp_layers.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/revolve_cost.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/spells/_support/square_mothers.h"
#include "kestrane/spells/_support/structure_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/heliad/heliad.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kNeutralPlayer = 2;
constexpr int kMonsterGroupSquares = static_cast<int>(kSqGroup | kSqNoRecruitGroup);
constexpr int kOpenSquares = static_cast<int>(kSqNoStructure | kSqNoFootprint);
// The helper of another card that a structure keeps through Perfection.
constexpr int kKeptStructureHelper = 4219;
// The damage kind of the hostile group spells an Empathy recruit takes on.
constexpr int kAbsorbedSpellDamage = 12;
constexpr int kVolunteersTurns = 3;

class SEmpathy;
class SValeOfPeace;

// On each minion of the Empathy recruit's group: a group spell of another player is refused while it is
// being played; the copy on the group's last minion hands it to its mother, so it is absorbed once.
class HEmpathy final
    : public TCloneAs<
          HEmpathy,
          THelper<4304, 0,
                  TTellsMother<
                      SEmpathy,
                      TSquander<TCmpAnd<TCmpState<kSpellPlayed>,
                                        TCmpAnd<TCmpOwner<kMatchOther>, TCmpTT<kTargetGroup>>>,
                                ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetRecruitGroup>,
                                kWalkNeutral, kWalkRefuse>>>> {
public:
    using TCloneAs::TCloneAs;
    void OnSquandered(CSpell* spell) override;
};

// The recruit takes the damage of the hostile group spells its group turns away.
class SEmpathy final
    : public TCheckReq<TCheckIsFriendly<1>,
                       TGroupMother<HEmpathy, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(842, "Empathy")

    void AbsorbSpell(CSpell* spell) {
        YDCreature* recruit = GetCreature();
        if (!recruit || !spell)
            return;
        TCountedRef<CSpell> keep(this); // the damage may end the recruit and with it this spell
        recruit->Ding(nullptr, this, spell->GetCurrentCost().GetTotal(), kAbsorbedSpellDamage);
    }
};

void HEmpathy::OnSquandered(CSpell* spell) {
    YDCreature* minion = spell ? spell->GetCreature() : nullptr;
    if (!minion || minion->GetNext() != nullptr)
        return;
    TCountedRef<CSpell> keep(this);
    if (SEmpathy* mother = GetTypedMother())
        mother->AbsorbSpell(spell);
}

// On every minion of a monster group: it serves the neutral player while the spell lasts.
using HEmancipation =
    THelper<4307, 841,
            TChangeOwner<kNeutralPlayer,
                         ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetMonsterGroup>>>;

// Every monster group on the board, whoever owns it, is freed once.
class SEmancipation final
    : public THasHelper<
          HEmancipation::kId,
          TApplyToSquares<kChooseNobody, kGatherBoard, kMonsterGroupSquares,
                          TCastEachGroup<SGroupAlways, SCastGroupOnce,
                                         TVisible<TMakeGroupSpell<HEmancipation::kId, kOwnTargetType>, 1>>,
                          ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(841, "Emancipation")
};

// Flight for every minion of the caster's for as many turns as the card costs.
class SHandOfZana final
    : public TFiniteRevolveCost<
          1, 10,
          TTerrainWalkIf<TIsFriendly<1>, kWalkFlying, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TFiniteRevolveCost::TFiniteRevolveCost;
    KS_CARD_IDENTITY(843, "Hand of Zana")
};

// One step back towards the land it was: the ruined terrains of the table are restored, any other stays.
class SIllender final : public TMapTerrain<ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>> {
public:
    using TMapTerrain::TMapTerrain;
    KS_CARD_IDENTITY(844, "Illender")

    const TerrainMap* GetTerrainMap() override {
        static const TerrainMap restored = {
            {kTerrainVoid, kTerrainBarren},      {kTerrainLava, kTerrainBarren},
            {kTerrainDesert, kTerrainBarren},    {kTerrainBarren, kTerrainPlains},
            {kTerrainVolcano, kTerrainMountain}, {kTerrainSwamp, kTerrainForest},
        };
        return &restored;
    }
};

// The structure's other card enchantments go, but a colony and the keep of a fellow card stay; no other
// structure spell comes after.
class SPerfection final
    : public TWrackIf<kTargetStructure,
                      TSpSp1st<TSpAnd<TSpId_neq<kColonyHelper>, TSpId_neq<kKeptStructureHelper>>>,
                      ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>> {
public:
    using TWrackIf::TWrackIf;
    KS_CARD_IDENTITY(845, "Perfection")
};

// Two maximum hit points less, the toll of a turn on a sublime structure.
class HSublimityToll final
    : public TCloneAs<
          HSublimityToll,
          THelper<4308, 0,
                  TAlterMaxCurHp<
                      -2, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>> {
public:
    using TCloneAs::TCloneAs;
    // Only the maximum falls; the current hit points are not touched when it lands.
    int GetCurHpTouch() override { return 0; }
};

// Makes a toll for the player and lays it on a minion.
struct SSublimityLevy {
    CPlayer* player;
    void operator()(YDCreature* minion) const {
        auto* toll = new (std::nothrow) HSublimityToll(player);
        if (!toll)
            return;
        toll->SetGame(minion->Game());
        CastSpellOnMinion(toll, minion, nullptr, 0);
    }
};

// The structure yields one more of its controller's first mana per minion standing on it after combat;
// each of them pays with its hit points, turn after turn.
class SSublimity final
    : public TCheckReq<
          TCheckIsFriendly<1>,
          TAddMana<TPrimaryMana<0, kOwnHouse>, ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(846, "Sublimity")

    void OnAllCombatOver() override {
        TCheckReq::OnAllCombatOver();
        CSquare* square = GetSquare();
        CGroup* group = square ? square->GetGroup() : nullptr;
        if (!group) {
            TCountedRef<CSpell> keep(this);
            Dispel();
            return;
        }
        SetQuantity(group->GetSize());
        std::vector<YDCreature*> minions;
        for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
            if (m->IsAlive())
                minions.push_back(m);
        const SSublimityLevy levy{GetController()};
        for (YDCreature* m : minions)
            if (m->IsAlive())
                levy(m);
    }
};

// A better archer: two more missile damage, a level, and its missile flavour pierces.
class SDevasQuiver final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassArcher>,
          TAlterFixed<
              2, 2,
              TAlterFixed<
                  16, 1,
                  TAlterMask<64, 2, 8,
                             TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(847, "Deva's Quiver")
};

// On each open square around the structure: no monster-led group enters, no summoning is cast there.
using HValeOfPeace = THelper<
    4305, 848,
    TSquander<TCmpST<kSpellTypeSummoning>,
              TCantEnter<TTestGroup<kMatchAny, kClassMonster>,
                         TTellsMother<SValeOfPeace, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>,
              kWalkNeutral, kWalkRefuse>>;

class SValeOfPeace final
    : public THasHelper<HValeOfPeace::kId,
                        TSquareMother<HValeOfPeace, kGatherSurrounding, kOpenSquares,
                                      ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(848, "Vale of Peace")
};

// For three turns every swordsman or archer trained brings a Hope archer into its group, room allowing.
class SVolunteers final
    : public TFinite2<kVolunteersTurns,
                      TApplyToTrainees<ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(849, "Volunteers")

    void ApplyToTrainee(YDCreature* recruit) override { Volunteer(recruit ? recruit->GetGroup() : nullptr); }
    bool ApplyToGroup(CGroup* group, const std::vector<YDCreature*>& trainees) override {
        for (size_t i = 0; i < trainees.size(); ++i)
            if (!Volunteer(group))
                break;
        return true;
    }

private:
    // One archer for the group while it stands on the board and has room; the archer, or null.
    static YDCreature* Volunteer(CGroup* group) {
        if (!group || !GroupHasLivingMinion(group))
            return nullptr;
        CSquare* square = group->GetSquare();
        if (!square || !square->IsOnBoard())
            return nullptr;
        return CreateRecruitInGroupIfRoom(group, kHouseHopeBit, kClassArcher);
    }
};

class HZanasChampion;

// On every minion of the champion's group: no spell on a minion or a group reaches them, whoever casts it.
class HChampionsGuard final
    : public TCloneAs<
          HChampionsGuard,
          THelper<4309, 0,
                  TTellsMother<HZanasChampion, TSquander<TCmpTT<kTargetMinion | kTargetGroup>,
                                                         ESpell<CInfectiousCreatureSpell,
                                                                kSpellTypeAlteration, kTargetRecruitGroup>,
                                                         kWalkNeutral, kWalkRefuse>>>> {
public:
    using TCloneAs::TCloneAs;
};

// The champion: two more melee damage and three more armour; while it lives its controller counts one
// structure more, no other champion can be raised, and its group is guarded.
class HZanasChampion final
    : public TCloneAs<
          HZanasChampion,
          THelper<4306, 0,
                  TGroupMother<
                      HChampionsGuard,
                      TOneInPlay<850, TCardArt<TAlterFixed<
                                          1, 2,
                                          TAlterFixed<8, 3,
                                                      TAlterRoot<TAddInitDelta<
                                                          1, ESpell<YDCreatureSpell, kSpellTypeAlteration,
                                                                    kTargetRecruit>>>>>>>>>> {
public:
    using TCloneAs::TCloneAs;
};

// A friendly structure gives up its place to a trained Hope swordsman, the champion; a keep stays.
class SZanasChampion final
    : public TModifyStructure<
          kStructureDispelColony | kStructureDestroy, kStructureAffect, kStructureNoAction,
          TAddVeteran<
              kHouseHopeBit, kClassSwordsman, HZanasChampion::kId,
              TCheckReq<TCheckIsFriendly<1>,
                        TCheckReq<TCheckIsEmpty<1>, ESpell<CSpell, kSpellTypeManifestation, kTargetStructure>,
                                  kWalkNeutral, kWalkRefuse>,
                        kWalkNeutral, kWalkRefuse>,
              SCreaturePromote>> {
public:
    using TModifyStructure::TModifyStructure;
    KS_CARD_IDENTITY(850, "Zana's Champion")
};

} // namespace

void RegisterHelHopeSpells() {
    RegisterSpellCreator(SDevasQuiver::kId, CreateSpellOf<SDevasQuiver>);
    RegisterSpellCreator(SEmancipation::kId, CreateSpellOf<SEmancipation>);
    RegisterSpellCreator(SEmpathy::kId, CreateSpellOf<SEmpathy>);
    RegisterSpellCreator(SHandOfZana::kId, CreateSpellOf<SHandOfZana>);
    RegisterSpellCreator(SIllender::kId, CreateSpellOf<SIllender>);
    RegisterSpellCreator(SPerfection::kId, CreateSpellOf<SPerfection>);
    RegisterSpellCreator(SSublimity::kId, CreateSpellOf<SSublimity>);
    RegisterSpellCreator(SValeOfPeace::kId, CreateSpellOf<SValeOfPeace>);
    RegisterSpellCreator(SVolunteers::kId, CreateSpellOf<SVolunteers>);
    RegisterSpellCreator(SZanasChampion::kId, CreateSpellOf<SZanasChampion>);
    RegisterHelperCreator(HEmancipation::kId, CreateSpellOf<HEmancipation>);
    RegisterHelperCreator(HValeOfPeace::kId, CreateSpellOf<HValeOfPeace>);
    RegisterHelperCreator(HZanasChampion::kId, CreateSpellOf<HZanasChampion>);
}
