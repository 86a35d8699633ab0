// The sphere Unmaking of the card set Heliad.
#include <new>
#include <string>
#include <vector>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/aura_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/dying_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/hel_abomination_layers.h"
#include "kestrane/spells/_support/hel_unmaking_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hp_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/recruit_groups.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/revolve_cost.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/spells/_support/structure_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/_support/tile_chance_stats.h"
#include "kestrane/spells/_support/touch_layers.h"
#include "kestrane/spells/heliad/heliad.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kChaosFeatureId = 710;
// Squares holding a group whose first minion is no recruit: a monster group.
constexpr uint32_t kMonsterGroupSquares = kSqGroup | kSqNoRecruitGroup;
// Speech to the speaker's controller, shown as a spell's message.
constexpr int kToSpeakersController = 3;
constexpr int kSpellMessageFlags = 20;

// A new Chaos Feature for the player on the minion (no source: the card stands for itself).
void CastChaosFeature(CPlayer* player, YDCreature* minion) {
    if (minion)
        CastOnMinion(CreateSpellById(kChaosFeatureId, player), minion, nullptr, 0);
}

// The devolved group's level falls by one.
using HDevolved = THelper<
    4332, 0,
    TAlterFixed<16, -1,
                TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>>>>;

// A runt strikes one weaker and has two hit points less.
using HRunt = THelper<
    4336, 916,
    TAlterFixed<
        1, -1,
        TAlterFixed<32, -2, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>>;

class HHollowJester;

// While the jester lives no recruit joins its group.
using HJesterWard = THelper<
    4334, 0,
    TTellsMother<HHollowJester,
                 TCantJoin<ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetRecruitGroup>>>>;

// The jester itself: it hands a Chaos Feature to another member every turn and dies when its turns are
// over.
class HHollowJester final
    : public THelper<
          4333, 0,
          TGroupMother<HJesterWard, TCardArt<TTileArt<TAlterFixed<
                                        1, -2,
                                        TAlterRoot<TFinite2<1, ESpell<YDCreatureSpell, kSpellTypeConjuration,
                                                                      kTargetRecruit>>>>>>>> {
public:
    using THelper::THelper;

    CSpell* Clone() override {
        auto* copy = new (std::nothrow) HHollowJester(GetController());
        return copy ? ReturnClone(copy) : nullptr;
    }
    std::string GetTileFolder() override { return "jester"; }

    void OnFiniteTick() override {
        YDCreature* jester = GetCreature();
        CGroup* group = jester ? jester->GetGroup() : nullptr;
        if (!KS_CHECK(group != nullptr))
            return;
        CastChaosFeature(GetController(), RandomOtherMinion(group, jester));
    }
    void OnFiniteExpired() override {
        YDCreature* jester = GetCreature();
        if (!KS_CHECK(jester != nullptr))
            return;
        TCountedRef<CSpell> keep(this);
        ShowSpellCard(this, nullptr);
        jester->Kick(nullptr, this, kKillRemove);
    }
    // The card is shown once, as the jester dies.
    bool ShowsCardWhenDone() override { return false; }
};

// Damage equal to the recruit's own armour.
class SCruelGreaves final : public ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit> {
public:
    using ESpell::ESpell;
    KS_CARD_IDENTITY(907, "Cruel Greaves")

    void Activate() override {
        YDCreature* minion = GetCreature();
        if (!KS_CHECK(minion != nullptr))
            return;
        TCountedRef<CSpell> keep(this);
        minion->Ding(nullptr, this, minion->GetArmor(), kSpellDamageKind);
    }
};

// The monster group dies; as many weaker Unmaking recruits stand there, neutral and under the computer.
class SDevolution final
    : public TDieGroup<
          kKillRemove,
          TAddOneSpell<TMakeGroupSpell<HDevolved::kId, kOwnTargetType>,
                       TCreatesRecruitGroup<
                           kChooseNeutral, TCreateRandomRecruits<0, kHouseUnmakingBit, kRandomClass, 70>,
                           ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetMonsterGroup>>>> {
public:
    using TDieGroup::TDieGroup;
    KS_CARD_IDENTITY(908, "Devolution")
    KS_CARD_CLONE(SDevolution)

    void OnGroupDied(CSquare* square, int count) override { CreateGroup(square, count); }
};

// A point of damage every turn; the death it would die turns the recruit to Unmaking instead, once.
class SErgotism final
    : public TChangeHpFixed<-1,
                            TCancelDying<3, kHouseUnmakingBit,
                                         ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>>> {
public:
    using TChangeHpFixed::TChangeHpFixed;
    KS_CARD_IDENTITY(909, "Ergotism")
};

// As many Chaos Features as the card costs, each on a random minion of the group.
class SGyre final
    : public TRevolveCost<1, 10, ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup>> {
public:
    explicit SGyre(CPlayer* owner) : TRevolveCost(owner) { SetInfectiousFlag(true); }
    KS_CARD_IDENTITY(910, "Gyre")
    KS_CARD_CLONE(SGyre)

    void Activate() override {
        YDCreature* creature = GetCreature();
        CGroup* group = creature ? creature->GetGroup() : nullptr;
        if (!KS_CHECK(group != nullptr))
            return;
        TCountedRef<CSpell> keep(this);
        // The cost the cast order carries, so that the other client counts the same.
        const int count = GetBaseCost().GetTotal();
        for (int i = 0; i < count; ++i) {
            YDCreature* minion = RandomMinionOfGroup(group, kAllHousesMask, kClassAnyMinion, nullptr);
            if (!minion)
                break;
            CastChaosFeature(GetController(), minion);
        }
        TRevolveCost::Activate();
    }
};

// An Unmaking swordsman joins the group: the jester.
class SHollowJester final
    : public TAddRecruit<kHouseUnmakingBit, kClassSwordsman,
                         ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetRecruitGroup>> {
public:
    using TAddRecruit::TAddRecruit;
    KS_CARD_IDENTITY(911, "Hollow Jester")
    KS_CARD_CLONE(SHollowJester)

    // The jester lasts a turn for each member it found in the group.
    void OnRecruitAdded(YDCreature* recruit) override {
        auto* jester = new (std::nothrow) HHollowJester(GetController());
        if (!jester)
            return;
        const CGroup* group = recruit->GetGroup();
        jester->SetRemainingTurns(group ? group->GetSize() - 1 : 0);
        CastSpellOnMinion(jester, recruit, this, 0);
    }
};

// Every monster group on the board gives way to a random square summoning of its controller.
class SInstability final
    : public THasSeed<TApplyToSquares<kChooseNobody, kGatherBoard, kMonsterGroupSquares, SDestabilize,
                                      ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>>>,
      public ISeedKeeper {
public:
    using THasSeed::THasSeed;
    KS_CARD_IDENTITY(912, "Instability")
    int KeptSeed() const override { return GetSeed(); }
};

// Three turns on, the structure is gone and its square is Void.
class SMaelstrom final
    : public THasHelper<
          HVoid::kId,
          TCheckReq<TCheckIsFriendly<1>, TFinite2<3, ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>,
                    kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(913, "Maelstrom")

    void OnFiniteExpired() override {
        CSquare* square = GetSquare();
        if (!KS_CHECK(square != nullptr))
            return;
        TCountedRef<CSpell> keep(this);
        ChangeStructure(square, nullptr, kStructureDestroy | kStructureDispelColony, kStructureAffect, -1);
        SetSquareTerrain(square, kTerrainVoid, GetController(), 0, true);
    }
};

// The armour of the target's group mates, taken from them and added to the target's.
class SMagneticAccrual final
    : public TRecastSetN<HAccruedArmor, TOthersIter<SAccrue>,
                         ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit>> {
public:
    using TRecastSetN::TRecastSetN;
    KS_CARD_IDENTITY(914, "Magnetic Accrual")
};

// One or two members eaten, or one or two random swordsmen given, and the Ort says which.
class SOrt final : public ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetRecruitGroup> {
public:
    explicit SOrt(CPlayer* owner) : ESpell(owner) { SetInfectiousFlag(true); }
    KS_CARD_IDENTITY(915, "Ort")
    KS_CARD_CLONE(SOrt)

    void Activate() override {
        CGroup* group = GetGroup();
        CGameContext* game = Game();
        if (!KS_CHECK(group != nullptr) || !KS_CHECK(game != nullptr))
            return;
        TCountedRef<CSpell> keep(this);
        static const std::string phrases[] = {"A ravenous Ort consumes", "A hungry Ort ingests",
                                              "A generous Ort bestows", "A beneficient Ort adds"};
        const int roll = RandomIndex(*game, 4);
        const bool eats = roll < 2;
        const int times = roll % 2 == 0 ? 2 : 1;
        int n = 0;
        for (int i = 0; i < times; ++i)
            n += (eats ? Eat_(group) : Give_(group)) ? 1 : 0;
        const std::string text = phrases[roll] + " " + std::to_string(n) + " recruit" + (n == 1 ? "." : "s!");
        SpellAnnounceString(this, text, kToSpeakersController, kSpellMessageFlags);
    }

private:
    bool Eat_(CGroup* group) {
        YDCreature* meal = RandomMinionOfGroup(group, kAllHousesMask, kClassAnyMinion, nullptr);
        if (!meal)
            return false;
        meal->Kick(nullptr, this, kKillInCombat);
        return true;
    }
    static bool Give_(CGroup* group) {
        return CreateRandomRecruit(group, 0, kClassSwordsman, 0.0f, 0.5f, -1) != nullptr;
    }
};

// Four turns of two weakened swordsmen a turn, no novices, and no group spell on the square.
class SRunts final
    : public THasHelper<
          HRunt::kId,
          TCheckReq<
              TCheckStructureWhose<kMatchSide>,
              TFinite2<4, TSquander<TCmpTT<kTargetGroup>,
                                    TCancelNovice<ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>,
                                    kWalkNeutral, kWalkRefuse>>,
              kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(916, "Runts")

    void OnFiniteTick() override {
        TCountedRef<CSpell> keep(this);
        for (int i = 0; i < 2; ++i) {
            YDCreature* recruit = CreateRecruitAtSquare(GetSquare(), 0, kClassSwordsman, 0.0f, 0.5f);
            if (!recruit)
                return;
            CastSpellOnMinion(new (std::nothrow) HRunt(GetController()), recruit, this, 0);
        }
    }
};

// Recruits on the structure's square have an armour point less until a battle there ends or the structure
// changes hands.
class SRust final
    : public TAlterTheirsIf<
          8, -1, TMinionHouse<kAllHousesMask, kClassAnyRecruit>,
          TAlterRoot<TWhileFighting<TWhileOwned<ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>>>> {
public:
    using TAlterTheirsIf::TAlterTheirsIf;
    KS_CARD_IDENTITY(917, "Rust")
};

} // namespace

void RegisterHelUnmakingSpells() {
    RegisterSpellCreator(SCruelGreaves::kId, CreateSpellOf<SCruelGreaves>);
    RegisterSpellCreator(SDevolution::kId, CreateSpellOf<SDevolution>);
    RegisterSpellCreator(SErgotism::kId, CreateSpellOf<SErgotism>);
    RegisterSpellCreator(SGyre::kId, CreateSpellOf<SGyre>);
    RegisterSpellCreator(SHollowJester::kId, CreateSpellOf<SHollowJester>);
    RegisterSpellCreator(SInstability::kId, CreateSpellOf<SInstability>);
    RegisterSpellCreator(SMaelstrom::kId, CreateSpellOf<SMaelstrom>);
    RegisterSpellCreator(SMagneticAccrual::kId, CreateSpellOf<SMagneticAccrual>);
    RegisterSpellCreator(SOrt::kId, CreateSpellOf<SOrt>);
    RegisterSpellCreator(SRunts::kId, CreateSpellOf<SRunts>);
    RegisterSpellCreator(SRust::kId, CreateSpellOf<SRust>);
    RegisterHelperCreator(HDevolved::kId, CreateSpellOf<HDevolved>);
    RegisterHelperCreator(HHollowJester::kId, CreateSpellOf<HHollowJester>);
    RegisterHelperCreator(HRunt::kId, CreateSpellOf<HRunt>);
}
