// The sphere Body of the card set Cordane.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/cor_body_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/justice_layers.h"
#include "kestrane/spells/_support/life_layers.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/relations.h"
#include "kestrane/spells/_support/reveal_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/tile_chance_stats.h"
#include "kestrane/spells/cordane/cordane.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "pombrel/ptlog/logstream.h"

namespace {

constexpr int kWaterWalkingId = 43;
constexpr int kChaosFeatureId = 710;
constexpr int kMostChaosFeatures = 6;
constexpr float kRiftOtherNationChance = 0.09f;
constexpr float kRiftSwordsmanChance = 0.7f;
constexpr int kRiftDamageFlags = 12;
constexpr int kBearSplashFlags = 1;

// A town that trains a recruit moves, at the next movement phase, to a free square beside it, and a fresh
// Ancestral Home goes with it. Other structure spells are kept off its square.
class SAncestralHome final
    : public TWrack<kTargetStructure,
                    TWhileUntrained<ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>> {
public:
    using TWrack::TWrack;
    KS_CARD_IDENTITY(513, "Ancestral Home")

    // A keep cannot be taken off its square: the home then stays, as it does with nowhere to go.
    WalkAnswerName OnTrained(int) override {
        TCountedRef<CSpell> keep(this);
        CSquare* from = GetSquare();
        CGameContext* game = Game();
        if (!from || !from->GetStructure() || !game)
            return kWalkNoAnswer;
        CSquare* to = PickRandomSquareByType(*game, kGatherAdjacent, from,
                                             kSqNoGroup | kSqNoStructure | kSqNoFootprint, nullptr);
        if (!to)
            return kWalkNoAnswer;
        std::unique_ptr<CRecruitFactory> structure = from->RemoveStructure(false);
        if (!structure)
            return kWalkNoAnswer;
        to->PlaceStructure(std::move(structure));
        if (auto* home = new (std::nothrow) SAncestralHome(GetController())) {
            home->SetGame(game);
            CastSpellOnSquare(home, to, nullptr, 0);
        }
        if (!IsDispelled())
            Dispel();
        return kWalkNoAnswer;
    }
};

// Summoned only on or beside Water; the auk walks on water.
class SBlueAuk final
    : public TCheckReq<TCheckAdjIter<TCheckTerrain<kTerrainWater, 1>, kGatherBlock, 0, 1, 1>,
                       TAddOneSpell<TMakeSpell<kWaterWalkingId, kOwnTargetType>,
                                    TCreateMonsterGroup<
                                        1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(508, "Blue Auk")
    static constexpr MonsterDefn kMonster = {
        kHouseBody,
        kMonsterGroupRoams,
        {.m_melee = 3, .m_maxHitPoints = 16, .m_attacks = 1, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 5,
         .m_huntStyle = 3}};
};

// For seven turns the rift may erupt: a chance of one in three each turn, and once when its first
// countdown runs out. An eruption waits while a group stands on the rift.
class SCessaoRift final
    : public TFinite2<
          7, TVariadic<1, 3, TStochastic<1, 3, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(510, "Cessao Rift")

    bool OnCountdownExpired() override {
        OnChance();
        return false;
    }

    // A neutral band of one to six random recruits that roams on its own, each wounded short of death and
    // given random Chaos Features, one more each time with a chance of one in four.
    void OnChance() override {
        TCountedRef<CSpell> keep(this);
        CSquare* square = GetSquare();
        CGameContext* game = Game();
        IKSKernel* kernel = Kernel();
        if (!KS_CHECK(square != nullptr && game != nullptr && kernel != nullptr))
            return;
        if (square->GetGroup()) {
            SetCountdown(1);
            return;
        }
        SetCountdown(-1);
        Log(kLogDetail) << "Cessao Rift @" << TargetText(square) << ':' << std::endl;
        const int count = 1 + RandomIndex(*game, 3) + RandomIndex(*game, 4);
        Log(kLogDetail) << "  SCRG-ing " << count << " recruits:" << std::endl;
        CGroup* band = CreateGroupOfRandomRecruits(PlayerByIndex(*kernel, 2), square, kAllHousesMask, 0,
                                                   kRiftOtherNationChance, kRiftSwordsmanChance, count);
        if (!band)
            return;
        CastWithoutCard(CreateHelperById(HInstallBot::kId, GetController()), band, this);
        std::vector<YDCreature*> minions;
        for (YDCreature* m = band->GetFirstMinion(); m; m = m->GetNext())
            if (m->IsAlive())
                minions.push_back(m);
        int i = 0;
        for (YDCreature* m : minions) {
            if (m->IsAlive())
                Wound(*game, m, i);
            ++i;
        }
    }

private:
    void Wound(CGameContext& game, YDCreature* m, int i) {
        const int damage = RandomIndex(game, m->GetHitPoints());
        Log(kLogDetail) << "  [" << i << "]: " << damage << " damage" << std::endl;
        m->Ding(nullptr, this, damage, kRiftDamageFlags);
        for (int j = 0; j < kMostChaosFeatures; ++j) {
            if (RandomIndex(game, 4) != 0) {
                Log(kLogDetail) << "  [" << i << ", " << j << "]: no more Chaos Features." << std::endl;
                return;
            }
            Log(kLogDetail) << "  [" << i << ", " << j << "]: casting a Chaos Feature:" << std::endl;
            if (!m->IsAlive())
                continue;
            if (CSpell* feature = CreateSpellById(kChaosFeatureId, GetController()))
                CastOnMinionWithoutCard(feature, m, nullptr);
        }
    }
};

// On the bear: no Mind spell takes hold of it; it goes for Mind recruits first, and every strike also
// hurts the other Mind minions of the struck minion's group.
class HGreatBear final
    : public TCloneAs<HGreatBear,
                      THelper<4234, 0,
                              TSquander<TCmpHouse<kHouseMindBit>,
                                        ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>,
                                        kWalkNeutral, kWalkRefuse>>> {
public:
    using TCloneAs::TCloneAs;

    WalkAnswerName OnNewCombatRound(int round) override {
        TCloneAs::OnNewCombatRound(round);
        YDCreature* bear = GetCreature();
        CGroup* group = bear ? bear->GetGroup() : nullptr;
        CGroup* enemy = group ? group->GetEnemy() : nullptr;
        if (!enemy)
            return kWalkNeutral;
        for (YDCreature* m = enemy->GetFirstMinion(); m; m = m->GetNext())
            if (m->IsAlive() && MinionIsKind(m, kHouseMindBit, kClassAnyRecruit)) {
                bear->SetVictim(m);
                break;
            }
        return kWalkNeutral;
    }

    void OnStrikeEnemy(YDCreature* struck) override {
        TCloneAs::OnStrikeEnemy(struck);
        TCountedRef<CSpell> keep(this); // the blows may end the bear
        YDCreature* bear = GetCreature();
        CGroup* group = struck ? struck->GetGroup() : nullptr;
        if (!bear || !group)
            return;
        const int damage = bear->GetMeleeDamage();
        std::vector<YDCreature*> others;
        for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
            if (m != struck && m->IsAlive() && m->GetHouse() == kHouseMindBit)
                others.push_back(m);
        for (YDCreature* m : others)
            if (m->IsAlive())
                m->Ding(bear, nullptr, damage, kBearSplashFlags);
    }
};

class SGreatBear final
    : public TAddOneSpell<
          TMakeSpell<HGreatBear::kId, kOwnTargetType>,
          TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(509, "Great Bear")
    static constexpr MonsterDefn kMonster = {
        kHouseBody,
        kMonsterGroupRoams,
        {.m_melee = 3, .m_maxHitPoints = 18, .m_armor = 1, .m_attacks = 1, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 5,
         .m_huntStyle = 3}};
};

// Monsters do the recruit no harm.
class SImmersion final
    : public TAlterDamageZero<0, kAllHousesMask, kClassMonster,
                              ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TAlterDamageZero::TAlterDamageZero;
    KS_CARD_IDENTITY(511, "Immersion")
};

class SMaskOfWoad;

// On each minion of the wearer's group: +1 melee damage while a Body recruit fights a Mind recruit.
using HMaskOfWoad = THelper<
    4204, 0,
    TTellsMother<
        SMaskOfWoad,
        TAlterIf<1, 1, TPairClassHouse<kHouseBodyBit, kClassAnyRecruit, kHouseMindBit, kClassAnyRecruit>,
                 TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>>>>>;

// A swordsman's mask: +1 melee damage for the wearer, and the war paint on its whole group.
class SMaskOfWoad final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
          TGroupMother<
              HMaskOfWoad,
              TAlterFixed<1, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(514, "Mask of Woad")
};

// The square and the eight around it become Plains, structures and their footprints apart.
class SSavannah final
    : public TPaveArea<kGatherBlock, kTerrainPlains, ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>> {
public:
    using TPaveArea::TPaveArea;
    KS_CARD_IDENTITY(587, "Savannah")
};

class HScryingPool;

// Whoever holds the pool's square sees every minion, the concealed ones too.
class SScryingPool final
    : public TOneChild<HScryingPool, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>> {
public:
    using TOneChild::TOneChild;
    KS_CARD_IDENTITY(568, "Scrying Pool")

    bool IsHeldBy(const CPlayer* player) const {
        const CSquare* square = GetSquare();
        const CGroup* group = square ? square->GetGroup() : nullptr;
        return group && group->GetController() == player;
    }
};

// The pool's world rule: it hears every visibility question.
class HScryingPool final
    : public TCloneAs<
          HScryingPool,
          THelper<
              4229, 0,
              TReveal<8, TTellsMother<SScryingPool, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>>> {
public:
    using TCloneAs::TCloneAs;
    bool RevealsTo(CPlayer* player, YDCreature*) override {
        const SScryingPool* pool = GetTypedMother();
        return pool && pool->IsHeldBy(player);
    }
};

} // namespace

void RegisterCorBodySpells() {
    RegisterSpellCreator(SAncestralHome::kId, CreateSpellOf<SAncestralHome>);
    RegisterSummoningCard<SBlueAuk>();
    RegisterSpellCreator(SCessaoRift::kId, CreateSpellOf<SCessaoRift>);
    RegisterSummoningCard<SGreatBear>();
    RegisterSpellCreator(SImmersion::kId, CreateSpellOf<SImmersion>);
    RegisterSpellCreator(SMaskOfWoad::kId, CreateSpellOf<SMaskOfWoad>);
    RegisterSpellCreator(SSavannah::kId, CreateSpellOf<SSavannah>);
    RegisterSpellCreator(SScryingPool::kId, CreateSpellOf<SScryingPool>);
    RegisterHelperCreator(HGreatBear::kId, CreateSpellOf<HGreatBear>);
}
