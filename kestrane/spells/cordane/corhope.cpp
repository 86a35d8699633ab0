// The sphere Hope of the card set Cordane.
#include <algorithm>
#include <new>
#include <vector>

#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/card_pools.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/cor_body_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/hand_hit_flavor_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/life_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/prehelper_classes.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/unmaking_layers.h"
#include "kestrane/spells/cordane/cordane.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "pombrel/ptlog/logstream.h"

namespace {

constexpr int kFlightCardId = 371;

// On the griffin: its blows pass the armour of Despair recruits, and no Despair minion spell reaches it.
using HGriffin =
    THelper<4223, 0,
            TSquander<TCmpAnd<TCmpHouse<kHouseDespairBit>, TCmpTT<kTargetMinion>>,
                      TAlterFlavor<64, 12, TVictimMinionHouse<kHouseDespairBit, kClassAnyRecruit>,
                                   TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>,
                      kWalkNeutral, kWalkRefuse>>;

// A flying Hope monster, summoned beside a mountain.
class SGriffin final
    : public TCheckReq<
          TCheckAdjIter<TCheckTerrain<kTerrainMountain, 1>, kGatherBlock, 0, 1, 1>,
          TAddOneSpell<
              TMakeSpell<HGroundArmor::kId, kOwnTargetType>,
              TAddOneSpell<
                  TMakeSpell<HGriffin::kId, kOwnTargetType>,
                  TAddOneSpell<TMakeSpell<kFlightCardId, kTargetGroup>,
                               TCreateMonsterGroup<
                                   1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(529, "Griffin")
    static constexpr MonsterDefn kMonster = {
        kHouseHope,
        kMonsterGroupRoams,
        {.m_melee = 3, .m_maxHitPoints = 12, .m_armor = 1, .m_attacks = 1, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 8,
         .m_huntStyle = 3}};
    const char* GetGroupName() override { return "Griffin"; }
};

// Two Hope archer monsters, summoned in a forest.
class SCentaurs final
    : public TCheckReq<TCheckTerrain<kTerrainForest, 1>,
                       TAddOneSpell<TMakeSpell<HBow::kId, kOwnTargetType>,
                                    TCreateMonsterGroup<
                                        1, 2, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(530, "Centaurs")
    static constexpr MonsterDefn kMonster = {
        kHouseHope,
        kMonsterGroupRoams,
        {.m_missile = 2, .m_maxHitPoints = 12, .m_attacks = 2, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 5,
         .m_huntStyle = 3}};
    const char* GetGroupName() override { return "Centaurs"; }
};

// A random original card, or its other printing, on top of the caster's deck (on the caster's client; the
// draws happen on both).
class SInspiration final : public ESpell<CSpell, kSpellTypeManifestation, kTargetWorld> {
public:
    using ESpell::ESpell;
    KS_CARD_IDENTITY(531, "Inspiration")

    void Activate() override {
        CGameContext* game = Game();
        if (!game)
            return;
        const int id = CardPoolsOf(*game).PickRandomOriginalCard(*game);
        if (id == kNoSpellId)
            return;
        // The card data may know cards whose class is not in this build: such a card would be dealt and
        // never made, so none goes on the deck.
        const std::vector<int> made = GetRegisteredSpellIds();
        if (std::find(made.begin(), made.end(), id) == made.end()) {
            Log(kLogDetail) << "Inspiration: card " << id << " cannot be made";
            return;
        }
        PutCardOnDeckTop(GetController(), id, kDeckOwnHouse);
    }
};

// The caster's hand is emptied.
class SLeapOfFaith final
    : public TDiscardHand<kChooseTargetController, ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TDiscardHand::TDiscardHand;
    KS_CARD_IDENTITY(532, "Leap of Faith")
};

// +1 missile damage, and the recruit's attacks pass the level test.
class SUnerringFocus final
    : public TAlwaysHits<
          TAlterFixed<2, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>> {
public:
    using TAlwaysHits::TAlwaysHits;
    KS_CARD_IDENTITY(533, "Unerring Focus")
};

// The recruit's killer loses his hand and, a recruit, carries the Atonement on.
class SAtonement final : public TCastOnKiller<TMinionHouse<kAllHousesMask, kClassAnyRecruit>, SCastOnce,
                                              TVisible<TMakeSpell<534, kOwnTargetType>, 1>,
                                              ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TCastOnKiller::TCastOnKiller;
    KS_CARD_IDENTITY(534, "Atonement")

    void OnOwnDies(YDCreature* killer) override {
        if (!killer)
            return;
        TCountedRef<CSpell> keep(this);
        ShowSpellCard(this, nullptr);
        // A null player would stand for the local hand, whoever killed.
        if (CPlayer* controller = killer->GetController())
            ClearHand(controller);
        TCastOnKiller::OnOwnDies(killer);
    }
};

// +1 missile damage on an archer, +2 more while a Hope archer shoots at a Despair recruit.
class SPiercingRays final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassArcher>,
          TAlterFixed<
              2, 1,
              TAlterIf<2, 2, TPairClassHouse<kHouseHopeBit, kClassArcher, kHouseDespairBit, kClassAnyRecruit>,
                       TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(535, "Piercing Rays")
};

} // namespace

void RegisterCorHopeSpells() {
    RegisterSpellCreator(SAtonement::kId, CreateSpellOf<SAtonement>);
    RegisterSummoningCard<SCentaurs>();
    RegisterSummoningCard<SGriffin>();
    RegisterSpellCreator(SInspiration::kId, CreateSpellOf<SInspiration>);
    RegisterSpellCreator(SLeapOfFaith::kId, CreateSpellOf<SLeapOfFaith>);
    RegisterSpellCreator(SPiercingRays::kId, CreateSpellOf<SPiercingRays>);
    RegisterSpellCreator(SUnerringFocus::kId, CreateSpellOf<SUnerringFocus>);
    RegisterHelperCreator(HGriffin::kId, CreateSpellOf<HGriffin>);
}
