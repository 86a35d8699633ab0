// The hope cards of the set: novices and settlements, leaders and heroes, wards against monsters and
// swords that end a battle before it starts.
#include <new>
#include <string>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/aura_layers.h"
#include "kestrane/spells/_support/cast_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/leadership_mother.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/square_mothers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/touch_layers.h"
#include "kestrane/spells/aldren/aldren.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

// Adds two novices but stops at the town's limit: five become seven, seven become eight, and a
// full eight stays at eight while the cast still succeeds.
class SArmyOfLight final
    : public TAddNovices<2, kHouseHopeBit, ESpell<CSpell, kSpellTypeManifestation, kTargetStructure>> {
public:
    using TAddNovices::TAddNovices;
    KS_CARD_IDENTITY(154, "Army of Light")
};

// Kills outright instead of dealing damage, so a rescue such as Reanimate's, which keeps a minion
// alive after a deadly blow, does not hold it back.
class SAscension final
    : public TDieMinion<-100, 4, ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetMinion>> {
public:
    using TDieMinion::TDieMinion;
    KS_CARD_IDENTITY(47, "Ascension")
};

// Declared ahead because the two classes name each other: the watcher names the sigil as its
// mother, and the sigil names the watcher as its child.
class SBellasSigil;

using HBellasBinding =
    THelper<4276, 118,
            TCheckState<3, TCheckHasSpell<4276, 0>,
                        TCantMove<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>,
                        kWalkNeutral, kWalkRefuse>>;

// One of the sigil's watchers beside it: the first monster group summoned or walking onto its square is
// bound, and the sigil is used up.
class HBellasChild final
    : public THelper<4275, 0,
                     TTellsMother<SBellasSigil, TCastIterOnSummoning<
                                                    kClassMonster, SIsTrue, SCastOnce,
                                                    TMakeSpell<HBellasBinding::kId, kOwnTargetType>,
                                                    ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>> {
public:
    using THelper::THelper;
    // Walking in is routed to the same OnSummoning path that a summoning takes, so both arrivals
    // share one binding and one ending. The first minion alone decides: a recruit leading monsters
    // is ignored. A null group is skipped before its first minion is read.
    void OnEnter(CGroup* group, CSquare* square) override {
        THelper::OnEnter(group, square);
        if (group && MinionIsKind(group->GetFirstMinion(), kAllHousesMask, kClassMonster))
            OnSummoning(GetSquare());
    }
    // Dispelling the mother also removes its watchers, this one among them. Both objects are
    // therefore held by counted references, or the rest of the call could run on a released spell.
    void OnSummoned() override {
        TCountedRef<CSpell> keep(this);
        TCountedRef<CSpell> mother(GetMother());
        if (!mother)
            return;
        ShowSpellCard(mother.Get(), nullptr);
        mother->DispelFromTarget();
    }
};

// Refuses summonings aimed at its own square, bars monster groups of either side from entering,
// and puts a watcher on each adjacent square that exists: four for {5, 5}, three for {5, 0}, two
// for {4, 0}. THasHelper carries the id of the binding the watchers cast, so GetHelperId returns
// 4276.
class SBellasSigil final
    : public THasHelper<
          HBellasBinding::kId,
          TSquander<TCmpST<kSpellTypeSummoning>,
                    TCantEnter<TTestGroup<kMatchAny, kClassMonster>,
                               TSquareMother<HBellasChild, kGatherAdjacent, 0,
                                             ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>,
                    kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(118, "Bella's Sigil")
};

// The neutral town changes hands; whoever stands in it leaves the game first.
class SChangeOfHeart final
    : public TCheckReq<TCheckStructureWhose<kMatchNeutral>,
                       ESpell<CSpell, kSpellTypeManifestation, kTargetStructure>, kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(18, "Change of Heart")
    void Activate() override {
        TCountedRef<CSpell> keep(this);
        CSquare* square = GetSquare();
        if (!KS_CHECK(square != nullptr))
            return;
        // Both checks come before the first change, so a failed one leaves the garrison and the
        // owner as they were.
        CRecruitFactory* structure = square->GetStructure();
        if (!KS_CHECK(structure != nullptr))
            return;
        if (CGroup* group = square->GetGroup())
            group->KickAll(nullptr, this, 4, nullptr);
        structure->SetOwner(GetController(), true);
    }
};

// The spell sits on the town and gives helper 4132 to recruits trained there later, who start one
// level lower; those already present stay as they are. The number must match the id in HFarmBoy.
class SFarmBoys final : public TEquipTrainee<4132, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>> {
public:
    using TEquipTrainee::TEquipTrainee;
    KS_CARD_IDENTITY(306, "Farm-Boys")
};

// A pitchfork in melee, a sling with a missile attack.
class HFarmBoy final
    : public TCloneAs<HFarmBoy,
                      THelper<4132, 306,
                              TAlterFixed<16, -1,
                                          TAlterRoot<TWeaponPairArt<ESpell<
                                              YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>>> {
public:
    using TCloneAs::TCloneAs;
    std::string GetFirstWeaponName() override {
        static const std::string name = "pitchfork";
        return name;
    }
    std::string GetSecondWeaponName() override {
        static const std::string name = "sling";
        return name;
    }
};

using HHerosLegacy =
    THelper<4133, 300,
            TAlterFixed<16, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>;

// When the hero dies, every other living minion of its group rises a level.
class SHerosLegacy final
    : public THasHelper<HHerosLegacy::kId, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(300, "Hero's Legacy")
    void OnOwnDies(YDCreature*) override {
        TCountedRef<CSpell> keep(this);
        YDCreature* hero = GetCreature();
        if (!KS_CHECK(hero != nullptr))
            return;
        // The hero must still belong to its group when this hook runs, because the survivors are
        // found through that group.
        CGroup* group = hero->GetGroup();
        if (!KS_CHECK(group != nullptr))
            return;
        CGameContext* game = Game();
        if (!KS_CHECK(game != nullptr))
            return;
        SBattleTimerPause pause(*game);
        IKSUI* ui = UI();
        // Counts the casts that succeeded, not the minions tried, so the card appears once for
        // several heirs and stays hidden for none.
        int raised = 0;
        for (CGroupIter it(group); !it.AtEnd(); ++it) {
            YDCreature* m = *it;
            // The hero is excluded by identity, so the result does not depend on whether it
            // already counts as dead.
            if (m == hero || !m->IsAlive())
                continue;
            // 4133 is the id of HHerosLegacy, which adds one level. A helper that is not created
            // or not accepted just leaves that minion uncounted.
            CSpell* helper = CreateHelperById(4133, GetController());
            if (helper && CastSpellOnMinion(helper, m, this, 0)) {
                ++raised;
                if (ui)
                    ui->RefreshMinionTile(hero, 1, 0);
            }
        }
        if (raised > 0)
            ShowSpellCard(this, nullptr);
    }
};

// The leader receives the group's rally too, and the fixed melee change of -1 cancels it: +1 - 1
// leaves its melee unchanged, while the others gain 1. The leader gains a level instead. The outer
// layer refuses minion spells of the other player, so the controller can still cast on the leader.
class SLeadership final
    : public TSquander<TCmpAnd<TCmpOwner<kMatchOther>, TCmpTT<kTargetMinion>>,
                       TAlterFixed<16, 1, TAlterFixed<1, -1, TAlterRoot<BLeadershipMother>>>, kWalkNeutral,
                       kWalkRefuse> {
public:
    using TSquander::TSquander;
    KS_CARD_IDENTITY(214, "Leadership")
};

// One monster per cast, described by kMonster. C++ requires its designated initialisers to follow
// the order in which the members are declared, so a new value cannot simply be appended.
class SManOfIron final
    : public TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>> {
public:
    using TCreateMonsterGroup::TCreateMonsterGroup;
    KS_CARD_IDENTITY(64, "Man of Iron")
    static constexpr MonsterDefn kMonster = {
        kHouseHope,
        kMonsterGroupRoams,
        {.m_melee = 3, .m_maxHitPoints = 12, .m_armor = 2, .m_attacks = 1, .m_level = 2},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 3,
         .m_huntStyle = 0}};
};

// Needs a mountain or a volcano, then opens it to groups of the caster's side in both directions.
// Their monsters can now cross, while the opponent's stay shut out.
class SMountainPass final
    : public TCheckReq<TCheckOr<TCheckTerrain<kTerrainMountain, 1>, TCheckTerrain<kTerrainVolcano, 1>>,
                       TAllowCross<TTestGroup<kMatchSame, kClassAnyMinion>,
                                   ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(90, "Mountain Pass")
};

// The mountain may be the target square or one in the block around it, diagonals included: with a
// mountain at {6, 6}, both {5, 5} and {7, 5} qualify and {3, 3} does not. The nested TAddOneSpell
// layers add one spell each, so the monster arrives with two.
class SPegasus final
    : public TCheckReq<
          TCheckAdjIter<TCheckTerrain<kTerrainMountain, 1>, kGatherBlock, 0, 1, 1>,
          TAddOneSpell<TMakeSpell<HGroundArmor::kId, kOwnTargetType>,
                       TAddOneSpell<TMakeSpell<371, kTargetGroup>,
                                    TCreateMonsterGroup<
                                        1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(318, "Pegasus")
    static constexpr MonsterDefn kMonster = {
        kHouseHope,
        kMonsterGroupRoams,
        {.m_melee = 4, .m_maxHitPoints = 12, .m_armor = 1, .m_attacks = 1, .m_level = 2},
        {.m_spare = -1,
         .m_moveRange = 2,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 6,
         .m_huntStyle = 3}};
};

// Refuses combat both when it begins and when a later round starts, and shows its card once for
// the two refusals together.
class SSanctuary final : public TWithdraw<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>> {
public:
    using TWithdraw::TWithdraw;
    KS_CARD_IDENTITY(194, "Sanctuary")
};

// The group leaves the game and a town of its controller stands where it stood.
class SSettlement final
    : public TCheckReq<TCheckInStructure<0, 1>,
                       TDieGroup<4, TCreateStructure<kDesignateQuantity,
                                                     ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation,
                                                            kTargetRecruitGroup>>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    // OnGroupWillDie below stores the index of the group's controller in the quantity while the
    // group can still be asked. The structure layer takes the owner from it, so player 0 casting
    // on player 1's group founds a town for player 1.
    KS_CARD_IDENTITY(301, "Settlement")
    KS_CARD_CLONE(SSettlement)
    void OnGroupWillDie(CGroup* group) override { SetQuantity(PlayerIndexOf(group->GetController())); }
};

// An archer is refused. A swordsman gains 1 melee, and its melee blows show flavour bits 1 and 8
// together, which makes 9; shots from a bow do not get bit 8.
class SSpiritSword final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
          TWeaponArt<TAlterFixed<
              1, 1,
              TAlterMask<64, 1, 8,
                         TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(110, "Spirit Sword")
    std::string GetArtName() override {
        static const std::string name = "spirit";
        return name;
    }
};

// Used up as its group's battle begins: every minion of the enemy group dies (a dying hook may still save
// one).
class SSwordOfZana final
    : public PSwordOfZana<TCheckState<
          3, TCheckInStructure<0, 2>,
          TGetEnemy<27, ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetRecruitGroup>>,
          kWalkNeutral, kWalkRefuse>> {
public:
    using PSwordOfZana::PSwordOfZana;
    // Cast on a group, the sword is carried by its minions: two copies in a group of two.
    KS_CARD_IDENTITY(22, "Sword of Zana")
    KS_CARD_CLONE(SSwordOfZana)
};

// Swordsmen gain 2 melee and archers nothing. The spell ends with the battle or when the structure
// changes hands, and either way the bonus is taken back.
class SValiantStand final
    : public TAlterTheirsIf<
          1, 2, TMinionHouse<kAllHousesMask, kClassSwordsman>,
          TAlterRoot<TWhileFighting<TWhileOwned<ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>>>> {
public:
    using TAlterTheirsIf::TAlterTheirsIf;
    KS_CARD_IDENTITY(28, "Valiant Stand")
};

} // namespace

// The card classes live in an unnamed namespace, so other code reaches them through the creators
// registered here. This has to run before one of them is created by id.
void RegisterAldHopeSpells() {
    RegisterSpellCreator(SArmyOfLight::kId, &CreateSpellOf<SArmyOfLight>);
    RegisterSpellCreator(SAscension::kId, &CreateSpellOf<SAscension>);
    RegisterSpellCreator(SBellasSigil::kId, &CreateSpellOf<SBellasSigil>);
    RegisterSpellCreator(SChangeOfHeart::kId, &CreateSpellOf<SChangeOfHeart>);
    RegisterSpellCreator(SFarmBoys::kId, &CreateSpellOf<SFarmBoys>);
    RegisterSpellCreator(SHerosLegacy::kId, &CreateSpellOf<SHerosLegacy>);
    RegisterSpellCreator(SLeadership::kId, &CreateSpellOf<SLeadership>);
    RegisterSummoningCard<SManOfIron>();
    RegisterSpellCreator(SMountainPass::kId, &CreateSpellOf<SMountainPass>);
    RegisterSummoningCard<SPegasus>();
    RegisterSpellCreator(SSanctuary::kId, &CreateSpellOf<SSanctuary>);
    RegisterSpellCreator(SSettlement::kId, &CreateSpellOf<SSettlement>);
    RegisterSpellCreator(SSpiritSword::kId, &CreateSpellOf<SSpiritSword>);
    RegisterSpellCreator(SSwordOfZana::kId, &CreateSpellOf<SSwordOfZana>);
    RegisterSpellCreator(SValiantStand::kId, &CreateSpellOf<SValiantStand>);
    // These helpers are created by number and so need an entry. HBellasChild is not among them:
    // the sigil hands it to TSquareMother as a type.
    RegisterHelperCreator(HBellasBinding::kId, &CreateSpellOf<HBellasBinding>);
    RegisterHelperCreator(HFarmBoy::kId, &CreateSpellOf<HFarmBoy>);
    RegisterHelperCreator(HHerosLegacy::kId, &CreateSpellOf<HHerosLegacy>);
}
