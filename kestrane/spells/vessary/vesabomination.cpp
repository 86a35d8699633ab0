// The sphere Abomination of the card set Vessary.
#include <cstdint>

#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/dying_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/vessary/vessary.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "yd/ydnode/ydnode.h"

namespace {

constexpr int kCannibalismId = 117;
constexpr int kRegenerateId = 79;
constexpr int kLavaHelperId = 4155;
constexpr int kDineSound = 20;

// The hero's powers below its pictures: it feeds on the most wounded mate at every turn start and grows, and
// Cannibalism never lands on it.
using HOstralekHp = TAlterVary<
    32, TAlterRoot<TDines<SOtherMostDamaged,
                          TOneId<kCannibalismId, ESpell<YDCreatureSpell, kSpellTypeHero, kTargetRecruit>>>>>;
using HOstralekMelee = TAlterVary<1, HOstralekHp>;

class HOstralek final : public TCloneAs<HOstralek, THelper<4171, 0, TIsHero<HOstralekMelee>>> {
public:
    using TCloneAs::TCloneAs;
    int DinesSound() override { return kDineSound; }
    // Without a mate to eat, nothing happens this turn.
    void OnCommencePhase() override {
        YDCreature* hero = GetCreature();
        if (!hero || !Dine(2))
            return;
        HOstralekMelee::Vary(1);
        HOstralekHp::Vary(2);
        HealMinion(hero, 2);
    }
};

class XOstralek final : public TAddHero<kHouseAbominationBit, kClassSwordsman, HOstralek::kId,
                                        ESpell<CInfectiousCreatureSpell, kSpellTypeHero, kTargetRecruitGroup>,
                                        SCreaturePromote> {
public:
    using TAddHero::TAddHero;
    KS_CARD_IDENTITY(400, "Ostralek")
    KS_CARD_CLONE(XOstralek)
};

class SEntrailEater final
    : public TAddOneSpell<
          TMakeSpell<kRegenerateId, kOwnTargetType>,
          TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(401, "Entrail Eater")
    static constexpr MonsterDefn kMonster = {
        kHouseAbomination,
        kMonsterGroupRoams,
        {.m_melee = 3, .m_maxHitPoints = 10, .m_armor = 1, .m_attacks = 1, .m_level = 2},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 5,
         .m_huntRange = 5,
         .m_huntStyle = 3}};
};

// Saved from death once as an Abomination, fully healed and stripped of its spells of kinds 1 and 2.
class SLarvalImp final
    : public TCancelDying<3, 0x40, ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>> {
public:
    using TCancelDying::TCancelDying;
    KS_CARD_IDENTITY(422, "Larval Imp")
};

// The first ring set, from the board's rim inwards, that still has a free square not yet lava turns to lava
// (ring 0 is the rim, ring 5 the centre).
class SRingOfFire final
    : public THasHelper<kLavaHelperId, ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(418, "Ring of Fire")

    void Activate() override {
        CGameContext* game = Game();
        if (!game)
            return;
        const uint32_t free =
            kSqNoStructure | kSqExcludeTerrain | kSqNoFootprint | TerrainFilterBit(kTerrainLava);
        // Rings 0 and 1 together, then each ring inwards.
        const uint32_t rings[] = {kSqRing0 | (kSqRing0 << 1), kSqRing0 << 2, kSqRing0 << 3, kSqRing0 << 4,
                                  kSqRing0 << 5};
        for (uint32_t ring : rings) {
            YDNode<CSquare>* squares = GatherBoardSquares(*game, nullptr, free | ring, nullptr, nullptr);
            if (!squares)
                continue;
            SetTerrainOfSquares(squares, kTerrainLava, GetController()); // frees the list
            return;
        }
    }
};

// The monster group answers to the neutral player while the spell lasts.
class SRogueMonster final
    : public TChangeOwner<2, ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetMonsterGroup>> {
public:
    using TChangeOwner::TChangeOwner;
    KS_CARD_IDENTITY(402, "Rogue Monster")
    KS_CARD_CLONE(SRogueMonster)
};

} // namespace

void RegisterVesAbominationSpells() {
    RegisterSpellCreator(XOstralek::kId, CreateSpellOf<XOstralek>);
    RegisterHelperCreator(HOstralek::kId, CreateSpellOf<HOstralek>);
    RegisterSummoningCard<SEntrailEater>();
    RegisterSpellCreator(SLarvalImp::kId, CreateSpellOf<SLarvalImp>);
    RegisterSpellCreator(SRingOfFire::kId, CreateSpellOf<SRingOfFire>);
    RegisterSpellCreator(SRogueMonster::kId, CreateSpellOf<SRogueMonster>);
}
