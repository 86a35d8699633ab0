// The cards of the set Sibbal.
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/abomination_layers.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/board_corner_art.h"
#include "kestrane/spells/_support/board_hop.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/discard_sprite_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/gaze_layers.h"
#include "kestrane/spells/_support/hel_body_layers.h"
#include "kestrane/spells/_support/hel_despair_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/nature_layers.h"
#include "kestrane/spells/_support/occupant_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/sibbal/sibbal.h"
#include "kestrane/world/squarearray.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/sounds.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kIceTerrainHelperId = 4103;
constexpr int kLavaTerrainHelperId = 4155;
constexpr int kDoppelgangerCard = 606;
// Where the lava flows: a square beside it with no structure, outside a keep, not Mountain or Volcano.
constexpr uint32_t kLavaFlowsTo =
    kSqNoStructure | kSqExcludeTerrain | kSqNoFootprint | 0x4000 /* mountain */ | 0x20000 /* volcano */;
// The group's picture moves, shows and is made anew.
constexpr int kSpriteRenewed = 2 | 4 | 8;
constexpr int kDisorientHelperId = 4271;
constexpr int kGorgonsGazeId = 4183;
// A minion kicked by a card's effect.
constexpr int kKickedBySpell = 4;
// Weight -1: the dispel walk stops after the first spell it takes.
constexpr int kDispelFirstOnly = -1;
// Where Gatemouth throws a neighbour: a bare square, out of its reach.
constexpr uint32_t kGatemouthDrop = kSqNoGroup | kSqNoStructure | kSqNotAdjacent;
// The Seelie Court's structure comes and goes after one to three turns.
constexpr int kCourtLongestTurns = 3;

// --- Gatemouth: a neutral maw that throws the groups beside it across the board ---

// The maw shrinks a little every turn; as each combat phase starts it hurls every group beside it to a free
// square out of its reach.
class HGatemouth final
    : public TCloneAs<
          HGatemouth,
          THelper<
              4236, 0,
              TAlterVary<32, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>>> {
public:
    using TCloneAs::TCloneAs;
    void OnCommencePhase() override { Vary(-1); }
    WalkAnswerName OnPreCombatPhase() override {
        TCountedRef<CSpell> keep(this);
        YDCreature* minion = GetCreature();
        CGroup* own = minion ? minion->GetGroup() : nullptr;
        CSquare* square = own ? own->GetSquare() : nullptr;
        CGameContext* game = Game();
        if (!square || !game)
            return kWalkNeutral;
        const std::vector<CGroup*> neighbours =
            GatherGroupsOfType(*game, kGatherAdjacent, square, kSqGroup, nullptr);
        SGatherContext context;
        context.m_origin = square;
        for (CGroup* group : neighbours)
            if (CSquare* drop = PickRandomSquareByType(*game, kGatherBoard, square, kGatemouthDrop, &context))
                HopSpellGroupAcross(group, drop, this, kSoundMoveGatemouth);
        return kWalkNeutral;
    }
};

class SGatemouth final
    : public TAddOneSpell<TMakeSpell<HGatemouth::kId, kOwnTargetType>,
                          TCreateMonsterGroup<kChooseNeutral, 1,
                                              THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(602, "Gatemouth")
    static constexpr MonsterDefn kMonster = {kHouseUnmaking,
                                             kMonsterGroupRoams,
                                             {.m_melee = 1, .m_maxHitPoints = 3, .m_attacks = 1},
                                             {.m_spare = -1,
                                              .m_moveRange = 1,
                                              .m_preyKinds = 3,
                                              .m_hostility = 1,
                                              .m_largestPrey = 8,
                                              .m_priorityRule = 3,
                                              .m_huntRange = 5,
                                              .m_huntStyle = 3}};
};

// --- Seelie Court: the fair folk hide a structure away and bring it back ---

// Alternately takes its structure off the board and puts it back, each after one to three turns; other
// square and structure spells are kept off meanwhile. A hidden structure goes on making novices and mana
// for its owner, and comes back only to a square without a group.
class SSeelieCourt final
    : public TCheckState<
          kSpellInHand | kSpellPlayed, TCheckStructure<1, 0>,
          TWrack<kTargetSquare | kTargetStructure, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckState::TCheckState;
    KS_CARD_IDENTITY(603, "Seelie Court")

    void Activate() override {
        TCheckState::Activate();
        HideStructure();
    }
    void OnCommencePhase() override {
        TCountedRef<CSpell> keep(this);
        if (m_held)
            m_held->NoviceTick();
        SetRemainingTurns(GetRemainingTurns() - 1);
        if (GetRemainingTurns() > 0)
            return;
        CSquare* square = GetSquare();
        if (!square)
            return;
        if (square->GetStructure()) {
            if (!m_held)
                HideStructure();
        } else if (!square->GetGroup() && m_held) {
            RestoreStructure();
        }
    }
    void AlterMana(CPlayer* player, int* amount, int kind) override {
        TCheckState::AlterMana(player, amount, kind);
        if (m_held && amount && player && player == m_held->GetOwner())
            *amount += m_held->GetManaProduction(kind);
    }
    CRecruitFactory* GetHeldStructure() const { return m_held.get(); }

private:
    void HideStructure() {
        CSquare* square = GetSquare();
        // A bare square from now on, so that the square's clearing does not take the court with it.
        SetTargetType(kTargetSquare);
        if (square)
            m_held = square->RemoveStructure(false);
        RestartCountdown();
    }
    void RestoreStructure() {
        CSquare* square = GetSquare();
        // The structure's arrival clears the square of the card enchantments: for that moment the court
        // stands for no card, so that it stays.
        SetHasCard(false);
        square->PlaceStructure(std::move(m_held));
        SetHasCard(true);
        square->RedrawStructureArea();
        SetTargetType(kTargetStructure);
        RestartCountdown();
    }
    void RestartCountdown() {
        CGameContext* game = Game();
        SetRemainingTurns(1 + (game ? RandomIndex(*game, kCourtLongestTurns) : 0));
    }

    std::unique_ptr<CRecruitFactory> m_held;
};

// --- Ice Age: the water freezes ---

// Every water square turns to ice as each movement phase starts.
class SIceAge final
    : public THasHelper<kIceTerrainHelperId, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(604, "Ice Age")
    void OnPreMovePhase() override {
        const STerrainSwap freeze(kTerrainWater, kTerrainIce, GetController());
        for (SBoardCursor cursor(Kernel()); cursor.Next();)
            if (CSquare* square = *cursor)
                freeze(square);
    }
};

// --- Zurzavar: the structure that sends its visitors astray ---

// For four turns, a group standing on the structure at the start of a movement phase is disoriented.
class SZurzavar final : public TFinite2<4, ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(605, "Zurzavar")
    void OnPreMovePhase() override {
        CSquare* square = GetSquare();
        CGroup* group = square ? square->GetGroup() : nullptr;
        if (!group)
            return;
        if (CSpell* disorient = CreateHelperById(kDisorientHelperId, GetController()))
            CastOnGroup(disorient, group, nullptr, 0);
    }
};

// --- Fuligin: the soot that takes an enchantment off whoever strikes ---

class SFuligin final : public ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit> {
public:
    using ESpell::ESpell;
    KS_CARD_IDENTITY(609, "Fuligin")
    void OnHitByEnemy(YDCreature* enemy) override {
        if (!KS_CHECK(enemy != nullptr))
            return;
        TCountedRef<CSpell> keep(this);
        if (DispelSpellsOn(enemy, nullptr, kDispelFirstOnly, kTargetMinion) == 0)
            return;
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        ShowSpellCard(this, group ? group->GetSquare() : nullptr);
    }
};

// --- Syzygy: for the next turn, the player's house costs one less in each of its two mana kinds ---

class SSyzygy final
    : public TBurstCostN<kChooseTargetController, -1, ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TBurstCostN::TBurstCostN;
    KS_CARD_IDENTITY(610, "Syzygy")
};

// --- Cessao Spiral: no monster group survives on the square ---

class SCessaoSpiral final : public TGetOccupant<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>> {
public:
    using TGetOccupant::TGetOccupant;
    KS_CARD_IDENTITY(611, "Cessao Spiral")
    void Activate() override {
        TGetOccupant::Activate();
        HandleOccupant();
    }
    void OnPreMovePhase() override { HandleOccupant(); }
    WalkAnswerName OnPreCombatPhase() override {
        HandleOccupant();
        return kWalkNeutral;
    }
    void OnOccupant(CGroup* group) override {
        if (!group || !MinionIsKind(group->GetFirstMinion(), kAllHousesMask, kClassMonster))
            return;
        TCountedRef<CSpell> keep(this);
        if (group->KickAll(nullptr, this, kKickedBySpell, nullptr) > 0)
            ShowSpellCard(this, nullptr);
    }
};

// --- Oblivion: the group forgets to fight until it is hurt ---

// Each minion makes no attack until an attacker damages it; the spell ends with the combat.
class SOblivion final
    : public TAlterVary<4, TAlterRoot<TWhileFighting<ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration,
                                                            kTargetRecruitGroup>>>> {
public:
    explicit SOblivion(CPlayer* owner) : TAlterVary(owner) { Vary(kNoAttacks); }
    KS_CARD_IDENTITY(612, "Oblivion")
    KS_CARD_CLONE(SOblivion)
    WalkAnswerName OnTakeDamage(YDCreature* attacker, int) override {
        if (attacker)
            Vary(-GetVaryAmount());
        return kWalkNeutral;
    }

private:
    static constexpr int kNoAttacks = -1000;
};

// --- Pyre: a swordsman burns its enchantments for strength ---

// Takes every other card enchantment off the swordsman; each adds one to its melee damage.
class SPyre final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
          TAlterVary<1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(613, "Pyre")
    void Activate() override {
        TCountedRef<CSpell> keep(this);
        const int burnt = DispelSpellsOn(GetSpellTarget(this), this, 1, kTargetMinion);
        Vary(burnt - GetVaryAmount());
        TCheckReq::Activate();
    }
};

// --- Shield of Vela: the gorgon's gaze on whatever the minion strikes ---

// Three strikes on one enemy kill it. One shield in play at a time in the whole game.
class SShieldOfVela final
    : public TOneInPlay<614,
                        TGazeOnStrikeEnemy<HGorgonsGaze, 3, 0,
                                           ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>> {
public:
    explicit SShieldOfVela(CPlayer* owner) : TOneInPlay(owner) { SetHelperId(kGorgonsGazeId); }
    KS_CARD_IDENTITY(614, "Shield of Vela")
};

// --- Destiny Manifest: for four turns nobody discards ---

class SDestinyManifest final
    : public TFinite2<
          4,
          TAllowDiscard<0, TBoardArt<3, kArtSidesAll, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(601, "Destiny Manifest")
    const std::string& GetBoardArt() override {
        static const std::string art = "board_LR_stillwater";
        return art;
    }
};

// --- Doppelganger: becomes the monster it fights, and kills it ---

// As each battle begins the doppelganger takes the stats, kind, bow and picture of a random enemy monster,
// heals fully and kills that monster. The copy lasts until the next battle's.
class HDoppelganger final
    : public TCloneAs<
          HDoppelganger,
          THelper<4237, 0, TCopiesSprite<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>> {
public:
    explicit HDoppelganger(CPlayer* owner) : TCloneAs(owner) { SetCopiedId(kDoppelgangerCard); }
    WalkAnswerName OnBeginCombat() override {
        YDCreature* minion = GetCreature();
        if (!KS_CHECK(minion != nullptr))
            return kWalkNeutral;
        YDCreature* victim = RandomMinionOfEnemyGroup(minion, kAllHousesMask, kClassMonster);
        if (!victim)
            return kWalkNeutral;
        TCountedRef<CSpell> keep(this);
        HealMinion(minion, -1);
        // The wounds it keeps (none after the heal) count against its new hit points.
        const int wounds = minion->GetWounds();
        minion->BaseStats() = victim->GetStats();
        minion->SetHitPoints(minion->GetMaxHitPoints() - wounds);
        minion->SetMinionType(victim->GetMinionType());
        SetMinionBow(minion, MinionHasMissileAttack(victim));
        SetCopiedId(victim->GetArt());
        if (CGroup* group = minion->GetGroup())
            group->UpdateSprite(kSpriteRenewed);
        KillMinionBySpell(this, victim, minion, nullptr, nullptr);
        return kWalkNeutral;
    }
};

class SDoppelganger final
    : public TAddOneSpell<TMakeSpell<HDoppelganger::kId, kOwnTargetType>,
                          TCreateMonsterGroup<kChooseTargetController, 1,
                                              THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(606, "Doppelganger")
    static constexpr MonsterDefn kMonster = {
        kHouseAbomination,
        kMonsterGroupRoams,
        {.m_melee = 2, .m_maxHitPoints = 15, .m_attacks = 2, .m_level = 2},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 2,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 11,
         .m_huntStyle = 3}};
};

// --- Lava Flow: a volcano whose lava runs over the squares beside it ---

// Three turns of lava, then barren rock.
using HLavaFlow = THelper<4238, 0,
                          TTempTerrain<kTerrainLava, kTerrainBarren,
                                       TFinite2<3, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>>;

// Cast on a volcano, or on a mountain that becomes one. One turn in three on average the lava runs onto one
// or two squares beside it.
class SLavaFlow final
    : public THasHelper<
          kLavaTerrainHelperId,
          TCheckReq<
              TCheckOr<TCheckTerrain<kTerrainVolcano, 1>,
                       TCheckAnd<TCheckIsState<kSpellInHand | kSpellPlayed | kSpellBeingCast>,
                                 TCheckTerrain<kTerrainMountain, 1>>>,
              TPave<kPaveOnActivate, kTerrainVolcano, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>,
              kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(608, "Lava Flow")
    void OnCommencePhase() override {
        THasHelper::OnCommencePhase();
        CGameContext* game = Game();
        CSquare* square = GetSquare();
        if (!game || !square || RandomIndex(*game, 3) != 0)
            return;
        YDNode<CSquare>* gathered =
            GatherSquares(*game, kGatherAdjacent, square, kLavaFlowsTo, nullptr, nullptr);
        std::vector<CSquare*> squares = SquareListToVector(gathered);
        if (squares.empty())
            return;
        TCountedRef<CSpell> keep(this);
        for (int n = 1 + RandomIndex(*game, 2); n > 0 && !squares.empty(); --n) {
            const auto picked = squares.begin() + RandomIndex(*game, static_cast<int>(squares.size()));
            CSquare* target = *picked;
            squares.erase(picked);
            if (auto* lava = new (std::nothrow) HLavaFlow(GetController())) {
                lava->SetGame(game);
                CastSpellOnSquare(lava, target, this, 0);
            }
        }
    }
};

// --- Firewalking ---

// Every minion of the group walks through fire. Salamander and Firewyrm give it to the monsters they summon.
class SFireWalking final
    : public TTerrainWalk<kWalkFlame, ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>> {
public:
    using TTerrainWalk::TTerrainWalk;
    KS_CARD_IDENTITY(607, "Firewalking")
    KS_CARD_CLONE(SFireWalking)
};

} // namespace

// The set's order: 606, 611, 613, 604, 612, 614, 601, 603, 609, 607, 610, 602, 605, 608, then the helpers
// 4236 and 4237.
void RegisterSibbalSpells() {
    RegisterSummoningCard<SDoppelganger>();
    RegisterSpellCreator(SCessaoSpiral::kId, CreateSpellOf<SCessaoSpiral>);
    RegisterSpellCreator(SPyre::kId, CreateSpellOf<SPyre>);
    RegisterSpellCreator(SIceAge::kId, CreateSpellOf<SIceAge>);
    RegisterSpellCreator(SOblivion::kId, CreateSpellOf<SOblivion>);
    RegisterSpellCreator(SShieldOfVela::kId, CreateSpellOf<SShieldOfVela>);
    RegisterSpellCreator(SDestinyManifest::kId, CreateSpellOf<SDestinyManifest>);
    RegisterSpellCreator(SSeelieCourt::kId, CreateSpellOf<SSeelieCourt>);
    RegisterSpellCreator(SFuligin::kId, CreateSpellOf<SFuligin>);
    RegisterSpellCreator(SFireWalking::kId, CreateSpellOf<SFireWalking>);
    RegisterSpellCreator(SSyzygy::kId, CreateSpellOf<SSyzygy>);
    RegisterSummoningCard<SGatemouth>();
    RegisterSpellCreator(SZurzavar::kId, CreateSpellOf<SZurzavar>);
    RegisterSpellCreator(SLavaFlow::kId, CreateSpellOf<SLavaFlow>);
    RegisterHelperCreator(HGatemouth::kId, CreateSpellOf<HGatemouth>);
    RegisterHelperCreator(HDoppelganger::kId, CreateSpellOf<HDoppelganger>);
}
