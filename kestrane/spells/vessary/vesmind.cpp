// The sphere Mind of the card set Vessary.
#include <cstdint>
#include <new>

#include "kestrane/entities/critter_stats.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/card_chat_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_hopping.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hop_square_pickers.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/structure_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/vessary/vessary.h"
#include "orbhold/selements/houses.h"

namespace {

// Each turn the hero's player reads three cards further down his own hand and deck (the 6th to the 8th),
// and his opponent's client sends up to five cards of that player's hand over. Each client does its half.
class HAlHakim final
    : public TCloneAs<
          HAlHakim,
          THelper<4163, 0,
                  TIsHero<TChatsLocalCards<
                      3, 5, kCardsFromHand | kCardsFromDeck,
                      TChatsRemoteCards<5, 0, kCardsFromHand,
                                        ESpell<YDCreatureSpell, kSpellTypeHero, kTargetRecruit>>>>>> {
public:
    using TCloneAs::TCloneAs;

    void OnCommencePhase() override {
        if (IsLocalPlayer(GetController()))
            ChatLocalCards(0);
        else
            ChatRemoteCards(0);
    }
};

// A Mind swordsman who joins a recruit group trained.
class XAlHakim final : public TAddHero<kHouseMindBit, kClassSwordsman, HAlHakim::kId,
                                       ESpell<CInfectiousCreatureSpell, kSpellTypeHero, kTargetRecruitGroup>,
                                       SCreaturePromote> {
public:
    using TAddHero::TAddHero;
    KS_CARD_IDENTITY(415, "Al Hakim")
    KS_CARD_CLONE(XAlHakim)
};

// For three turns the group flies and moves each step twice.
class SFlyingCarpet final
    : public TFinite2<
          3, TMoveTwice<TTerrainWalk<kWalkFlying, ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration,
                                                         kTargetRecruitGroup>>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(452, "Flying Carpet")
    KS_CARD_CLONE(SFlyingCarpet)
};

// The caster's town trains Mind archers, one armour point stronger, in place of its novices.
class SKumatruAcademy final
    : public TCheckState<kSpellInHand | kSpellPlayed, TCheckStructureWhose<kMatchSame>,
                         TCancelNovice<TAddsRecruit<kHouseMindBit, kClassArcher,
                                                    ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>>,
                         kWalkNeutral, kWalkRefuse> {
public:
    using TCheckState::TCheckState;
    KS_CARD_IDENTITY(423, "Kumatru Academy")

    // The recruit goes to the structure's owner, whoever cast the academy.
    int RecruitPlayerChoice() override { return kChooseTargetController; }
    void OnRecruitAdded(YDCreature* recruit) override {
        recruit->SetArmor(recruit->GetStats().m_armor + 1);
        recruit->CompleteTraining();
    }
    void OnNoviceCancelled() override {
        CSquare* square = GetSpellTargetSquare(this);
        CRecruitFactory* structure = square ? square->GetStructure() : nullptr;
        if (!KS_CHECK(structure != nullptr))
            return;
        if (!CanRecruitJoinGroup(square->GetGroup()) || IsNeutralPlayer(structure->GetOwner()))
            return;
        AddRecruit();
    }
};

// The water terrain's bit in the square filter.
constexpr uint32_t kWaterSquares = 0x40000;

// A Mind water monster that waits below the board and surfaces for combat on an empty water square or
// beside one of its player's towns, wherever the placement priority ranks best.
class SLochDweller final
    : public TCombatHopper<
          TPickByPriority<THopUnion<THopTerrain<kWaterSquares>,
                                    THopRegion<kSqStructure | kSqOwn,
                                               TExpandLeaf<kGatherAdjacent, kSqNoGroup | kSqNoStructure>>>,
                          0>,
          TAddOneSpell<
              TMakeSpell<HSwims::kId, kOwnTargetType>,
              TAddOneSpell<
                  TMakeSpell<HWithdrawRound3::kId, kOwnTargetType>,
                  TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetWorld>>>>>> {
public:
    using TCombatHopper::TCombatHopper;
    KS_CARD_IDENTITY(449, "Loch Dweller")
    static constexpr MonsterDefn kMonster = {
        kHouseMind,
        3, // a computer group, as kMonsterGroupRoams
        {.m_melee = 3, .m_maxHitPoints = 15, .m_attacks = 3, .m_level = 2},
        {.m_spare = 0,
         .m_moveRange = 0,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 5,
         .m_huntRange = 0,
         .m_huntStyle = 0}};
};

// The caster's opponent's client lists its player's first five cards of hand, then deck, to the caster.
class SRevelation final
    : public TChatRemoteCards<5, 0, kCardsFromHand | kCardsFromDeck, kCardLineCasterRemote,
                              ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TChatRemoteCards::TChatRemoteCards;
    KS_CARD_IDENTITY(405, "Revelation")
};

} // namespace

void RegisterVesMindSpells() {
    RegisterSpellCreator(XAlHakim::kId, CreateSpellOf<XAlHakim>);
    RegisterHelperCreator(HAlHakim::kId, CreateSpellOf<HAlHakim>);
    RegisterSpellCreator(SFlyingCarpet::kId, CreateSpellOf<SFlyingCarpet>);
    RegisterSpellCreator(SKumatruAcademy::kId, CreateSpellOf<SKumatruAcademy>);
    RegisterSummoningCard<SLochDweller>();
    RegisterSpellCreator(SRevelation::kId, CreateSpellOf<SRevelation>);
}
