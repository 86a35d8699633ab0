// The sphere War of the card set Cordane.
#include <new>
#include <string>

#include "kestrane/entities/critter_stats.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/alter_quantity.h"
#include "kestrane/spells/_support/board_hop.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/death_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/hand_hit_flavor_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/justice_layers.h"
#include "kestrane/spells/_support/life_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/structure_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/tile_chance_stats.h"
#include "kestrane/spells/_support/war_layers.h"
#include "kestrane/spells/cordane/cordane.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

// The flavour of damage that comes from a spell and passes armour.
constexpr int kSpellDamageThroughArmor = 12;
constexpr int kFirstRoundBit = 16;
constexpr int kSpellStrikeBit = 32;

// Nobody fights for three turns.
class SArmistice final : public TFinite2<3, TCantFight<ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(583, "Armistice")
};

// A swordsman strikes once more each turn.
class SBloodlust final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
          TAlterFixed<4, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(584, "Bloodlust")
};

// The camp: holds the encamped group off the board for four turns while the town stands, then brings it
// back healed (as soon as the square is free) and takes the town away with it.
class HEncampment final
    : public TCloneAs<
          HEncampment,
          THelper<4219, 582,
                  TRealshift<TFiniteBoardHop<
                      4, SGroupAlways,
                      TSquander<TCmpTT<kTargetStructure>,
                                TCancelNovice<ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>,
                                kWalkNeutral, kWalkRefuse>>>>> {
public:
    using TCloneAs::TCloneAs;

    // Counted down to the end: every later turn start tries again while a group stands on the square.
    void OnFiniteExpired() override {
        SetRemainingTurns(0);
        CSquare* square = GetReturnSquare();
        if (square && square->GetGroup())
            return;
        HopBackOn();
    }
    void OnHoppedOn(CGroup* group) override {
        TCountedRef<CSpell> keep(this);
        TCloneAs::OnHoppedOn(group);
        for (CGroupIter it(group); group && !it.AtEnd(); ++it)
            HealMinion(*it, -1);
    }
    // A group still away dies; the town goes with the camp.
    void Deactivate() override {
        TCountedRef<CSpell> keep(this);
        CSquare* square = GetReturnSquare();
        TCloneAs::Deactivate();
        if (!Game() || Game()->IsGameClosing())
            return;
        if (TCountedRef<CSpell> colony(FindColony(square)); colony)
            colony->Dispel();
    }
    // A captured camp loses its group at once.
    void OnStructureChangeOwner() override {
        TCloneAs::OnStructureChangeOwner();
        DiscardAwayGroup();
    }
};

// The group camps in a new town of its own for four turns.
class SEncampment final
    : public THasHelper<
          HEncampment::kId,
          TCheckReq<TCheckIsFriendly<1>,
                    TCheckReq<TCheckAtLeastN<2, 1>,
                              TCheckReq<TCheckInStructure<0, 1>,
                                        TCreateStructure<kDesignateController,
                                                         ESpell<CInfectiousCreatureSpell,
                                                                kSpellTypeConjuration, kTargetRecruitGroup>>,
                                        kWalkNeutral, kWalkRefuse>,
                              kWalkNeutral, kWalkRefuse>,
                    kWalkNeutral, kWalkRefuse>> {
public:
    // One copy acts for the whole group.
    explicit SEncampment(CPlayer* owner) : THasHelper(owner) { SetInfectiousFlag(true); }
    KS_CARD_IDENTITY(582, "Encampment")
    KS_CARD_CLONE(SEncampment)

    // The group leaves the board, the town is founded, and the camp takes the group. A camp that cannot be
    // cast would leave the group away with nothing to bring it back: then the group returns at once and the
    // town goes again.
    void Activate() override {
        TCountedRef<CSpell> keep(this);
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        CSquare* square = group ? group->GetSquare() : nullptr;
        if (!KS_CHECK(group != nullptr && square != nullptr))
            return;
        if (HopGroupOffBoard(group, kHopForget)) {
            ChangeStructure(square, this, kStructureDispelColony, kStructureGive, kDesignateController);
            CSpell* made = CreateHelperById(HEncampment::kId, GetController());
            auto* camp =
                dynamic_cast<HEncampment*>(made ? CastSpellOnSquare(made, square, this, 0) : nullptr);
            if (camp) {
                camp->SetAwayGroup(group);
            } else {
                if (TCountedRef<CSpell> colony(FindColony(square)); colony)
                    colony->Dispel();
                HopGroupOnBoard(group, square, nullptr, kHopForget);
            }
        }
        Dispel();
    }
};

// The Hellion changes sides after any turn's combat in which it met a group without a Justice minion.
class HHellion final
    : public TCloneAs<
          HHellion,
          THelper<
              4218, 0,
              TSwitchesSides<3, TGroupHasAny<TMinionHouse<kHouseJusticeBit, kClassAnyMinion>, 1, 0>,
                             TGetEnemy<27, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>>> {
public:
    using TCloneAs::TCloneAs;
    WalkAnswerName OnEnemyFound(CGroup*, CGroup* enemy, CSquare*) override {
        NoteEnemyGroup(enemy);
        return kWalkNeutral;
    }
    void OnAllCombatOver() override {
        TCloneAs::OnAllCombatOver();
        SwitchIfNoted();
    }
};

class SHellion final
    : public TAddOneSpell<TMakeSpell<HHellion::kId, kOwnTargetType>,
                          TCreateMonsterGroup<kChooseTargetController, 1,
                                              THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(579, "Hellion")
    static constexpr MonsterDefn kMonster = {kHouseWar,
                                             kMonsterGroupRoams,
                                             {.m_melee = 4, .m_maxHitPoints = 16, .m_armor = 1, .m_level = 3},
                                             {.m_spare = -1,
                                              .m_moveRange = 1,
                                              .m_preyKinds = 3,
                                              .m_hostility = 1,
                                              .m_largestPrey = 8,
                                              .m_priorityRule = 3,
                                              .m_huntRange = 5,
                                              .m_huntStyle = 3}};
};

// An armour token: the minion's armour less the token count.
using HThermitesToken = THelper<
    4220, 578,
    TAlterQuantity<8, SSubQuantity,
                   TAlterRoot<THasQuantity<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>>;

// The minion's blows eat armour: an armoured enemy gets one more token, an unarmoured one a point of damage;
// against Justice recruits its damage passes armour.
class SThermites final
    : public THasHelper<
          HThermitesToken::kId,
          TAlterFlavor<
              64, 8, TVictimMinionHouse<kHouseJusticeBit, kClassAnyRecruit>,
              TAlterRoot<TAddOnStrikeEnemy<HThermitesToken,
                                           ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(578, "Thermites")
    void OnStrikeEnemy(YDCreature* enemy) override {
        if (!enemy)
            return;
        if (enemy->GetArmor() != 0) {
            THasHelper::OnStrikeEnemy(enemy);
            return;
        }
        TCountedRef<CSpell> keep(this); // the damage may end the fight, and this spell with it
        enemy->Ding(GetCreature(), this, 1, kSpellDamageThroughArmor);
    }
};

// The minion is swordsman and archer at once, with the base numbers of the kind it is not and one more
// attack, and alternates its weapons blow by blow.
class SWeaponMaster final
    : public TAltersStats<TCountStrikeEnemy<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>> {
public:
    using TAltersStats::TAltersStats;
    KS_CARD_IDENTITY(581, "Weapon Master")

    bool IsActive() override { return m_applies && TAltersStats::IsActive(); }
    void SetApplies(bool on) { m_applies = on; }

    void Activate() override {
        TAltersStats::Activate();
        YDCreature* minion = GetCreature();
        if (!KS_CHECK(minion != nullptr))
            return;
        const int kind = ~minion->GetMinionType() & (kTypeSwordsman | kTypeArcher);
        CritterStats stats = GetRecruitStats(kind);
        stats.m_attacks = 1;
        stats.m_house = minion->GetHouse();
        SetStats(stats);
        SyncMinionBow(minion);
    }
    void Deactivate() override {
        SetStats(CritterStats{});
        if (YDCreature* minion = GetCreature(); minion && Game() && !Game()->IsGameClosing())
            SyncMinionBow(minion);
        TAltersStats::Deactivate();
    }
    void AlterOwnType(int* type) override {
        if (IsActive() && type)
            *type = kTypeSwordsman | kTypeArcher;
        else
            TAltersStats::AlterOwnType(type);
    }
    void AlterOwnWeaponFlavor(int* flavor) override {
        TAltersStats::AlterOwnWeaponFlavor(flavor);
        if (!flavor || !IsActive())
            return;
        const bool missile = GetStrikeCount() % 2 != 0 || PrefersMissileFirst(*flavor);
        if (missile)
            *flavor = (*flavor & ~kWeaponHand) | kWeaponMissile;
        else
            *flavor = (*flavor & ~kWeaponMissile) | kWeaponHand;
    }

private:
    static constexpr int kTypeSwordsman = 1;
    static constexpr int kTypeArcher = 2;

    // Bit 32 on the flavour asked, or on the minion's own flavour without this spell.
    bool HasFlavorBit32(int flavor) {
        if ((flavor & kSpellStrikeBit) != 0)
            return true;
        YDCreature* minion = GetCreature();
        if (!minion)
            return false;
        SetApplies(false);
        const int own = minion->GetWeaponFlavor(0);
        SetApplies(true);
        return (own & kSpellStrikeBit) != 0;
    }
    bool PrefersMissileFirst(int flavor) { return (flavor & kFirstRoundBit) != 0 && !HasFlavorBit32(flavor); }

    bool m_applies = true;
};

// The Wyrmling's enemies that saw it die: two more armour each.
using HWyrmlingScale =
    THelper<4217, 580,
            TAlterFixed<8, 2, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>;

// The Wyrmling flies; its death arms every recruit of the group it fought, once.
using HWyrmling =
    THelper<4216, 0,
            TTerrainWalk<kWalkFlying,
                         TDiesCastIterEnemy<TMinionHouse<kAllHousesMask, kClassAnyRecruit>, SCastOnce,
                                            TMakeSpell<HWyrmlingScale::kId, kOwnTargetType>,
                                            ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>>;

// A neutral Wyrmling, summoned on a volcano only.
class SWyrmling final
    : public THasHelper<
          HWyrmlingScale::kId,
          TCheckReq<
              TCheckTerrain<kTerrainVolcano, 1>,
              TAddOneSpell<TMakeSpell<HWyrmling::kId, kOwnTargetType>,
                           TCreateMonsterGroup<kChooseNeutral, 1,
                                               THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>,
              kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(580, "Wyrmling")
    static constexpr MonsterDefn kMonster = {kHouseWar,
                                             kMonsterGroupRoams,
                                             {.m_melee = 2, .m_maxHitPoints = 6, .m_armor = 2},
                                             {.m_spare = -1,
                                              .m_moveRange = 1,
                                              .m_preyKinds = 3,
                                              .m_hostility = 1,
                                              .m_largestPrey = 8,
                                              .m_priorityRule = 3,
                                              .m_huntRange = 5,
                                              .m_huntStyle = 0}};
};

} // namespace

void RegisterCorWarSpells() {
    RegisterSpellCreator(SArmistice::kId, CreateSpellOf<SArmistice>);
    RegisterSpellCreator(SBloodlust::kId, CreateSpellOf<SBloodlust>);
    RegisterSpellCreator(SEncampment::kId, CreateSpellOf<SEncampment>);
    RegisterSummoningCard<SHellion>();
    RegisterSpellCreator(SThermites::kId, CreateSpellOf<SThermites>);
    RegisterSpellCreator(SWeaponMaster::kId, CreateSpellOf<SWeaponMaster>);
    RegisterSummoningCard<SWyrmling>();
    RegisterHelperCreator(HEncampment::kId, CreateSpellOf<HEncampment>);
    RegisterHelperCreator(HHellion::kId, CreateSpellOf<HHellion>);
    RegisterHelperCreator(HThermitesToken::kId, CreateSpellOf<HThermitesToken>);
    RegisterHelperCreator(HWyrmling::kId, CreateSpellOf<HWyrmling>);
    RegisterHelperCreator(HWyrmlingScale::kId, CreateSpellOf<HWyrmlingScale>);
}
