// The sphere Body of the card set Heliad.
#include <array>
#include <new>
#include <string>
#include <utility>

#include "kestrane/entities/critter_stats.h"
#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/facades/create_facade.h"
#include "kestrane/facades/name_texts.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/alter_quantity.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/board_hop.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/combat_hopping.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/damage_sweep_pave_layers.h"
#include "kestrane/spells/_support/deal_damage_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/hel_body_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hop_square_pickers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/minion_dispel.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/no_cost_layers.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/rejuvenate.h"
#include "kestrane/spells/_support/relation_layers.h"
#include "kestrane/spells/_support/revhelper.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/tile_chance_stats.h"
#include "kestrane/spells/_support/were_layers.h"
#include "kestrane/spells/heliad/heliad.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/sounds.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kRiteOfGrowthId = 6;
constexpr int kWhippingBoyId = 121;
constexpr int kBearSpiritId = 448;
constexpr int kWithdrawRound3Id = 4266;
constexpr int kWithdrawBattleId = 4267;

// Free forest squares: where the striders step in for a fight.
constexpr uint32_t kForestSquares = 0x800;

// --- Big Rock ---

// A Body archer's heavy throw: missile damage +3, level -1.
class SBigRock final
    : public TCheckReq<
          TCheckMinionHouse<kHouseBodyBit, kClassArcher>,
          TAlterFixed<
              2, 3,
              TAlterFixed<16, -1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(811, "Big Rock")
};

// --- Brother Wolf ---

class HBrotherWolf;

// On every minion of the wolf's group: no second wolf, and no recruit that carries one joins.
using HBrotherWolfPack = THelper<
    4294, 0,
    TTellsMother<HBrotherWolf,
                 TOneInGroup<TVCons<812, TVPushOne<4294>>,
                             ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>>>>;

// The wolf itself: its tile and picture, the pack rule on its group, alone in its group's fights, and its
// group runs when it falls in battle.
class HBrotherWolf final
    : public TTileArt<TCardArt<TWeaponArt<
          TGroupMother<HBrotherWolfPack, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>> {
public:
    explicit HBrotherWolf(CPlayer* owner) : TTileArt(owner) { SetHasCard(false); }
    int GetId() const override { return 4293; }

    std::string GetTileFolder() override { return "wolf"; }
    std::string GetArtName() override { return "wolf"; }

    WalkAnswerName OnBeginCombat() override {
        TTileArt::OnBeginCombat();
        if (YDCreature* wolf = GetCreature())
            AttachCancelOtherAttacks(wolf, this);
        return kWalkNeutral;
    }
    void OnOwnDies(YDCreature* killer) override {
        TCountedRef<CSpell> keep(this);
        TTileArt::OnOwnDies(killer);
        IKSKernel* kernel = Kernel();
        if (!kernel || IsNoBattle(*kernel))
            return;
        YDCreature* wolf = GetCreature();
        CGroup* group = wolf ? wolf->GetGroup() : nullptr;
        CSquare* square = group ? group->GetSquare() : nullptr;
        if (!KS_CHECK(square != nullptr))
            return;
        if (GroupHasLivingMinion(group))
            ShowSpellCard(this, square);
        CastSpellOnGroup(CreateHelperById(kWithdrawBattleId, wolf->GetController()), group, this, 0);
    }
};

// A Body swordsman of the caster's joins a friendly group as a wolf.
class SBrotherWolf final
    : public TCheckReq<
          TCheckIsFriendly<1>,
          TAddRecruit<kHouseBodyBit, kClassSwordsman,
                      ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetRecruitGroup>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(812, "Brother Wolf")
    KS_CARD_CLONE(SBrotherWolf)

    void OnRecruitAdded(YDCreature* recruit) override {
        RemoveNationAbility(recruit);
        recruit->BaseStats().m_melee = kWolfMelee;
        recruit->SetLevel(1);
        recruit->SetArmor(0);
        SetMinionBaseHp(recruit, kWolfHitPoints);
        CastSpellOnMinion(new (std::nothrow) HBrotherWolf(GetController()), recruit, this, 0);
        CastOnMinionWithoutCard(CreateSpellById(kWhippingBoyId, GetController()), recruit, nullptr);
    }

private:
    static constexpr int kWolfMelee = 3;
    static constexpr int kWolfHitPoints = 6;
};

// --- Brown Striders ---

// On a minion the striders hit: one melee damage less for each hit.
using HStridersTrampled = THelper<
    4297, 813,
    TAlterQuantity<1, SSubQuantity,
                   TAlterRoot<THasQuantity<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>>;

// On each strider: every living minion it hits is trampled once more.
using HStriderHooves = THelper<
    4295, 0,
    TAddOnDealDamage<HStridersTrampled, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>;

// Three striders that wait off the board and step onto a free forest for each combat, leaving in round 3.
class SBrownStriders final
    : public THasHelper<
          HStridersTrampled::kId,
          TCombatHopper<
              TPickByPriority<THopTerrain<kForestSquares>, kSqNoMonsterGroup>,
              TAddOneSpell<TMakeSpell<HStriderHooves::kId, kOwnTargetType>,
                           TAddOneSpell<TMakeSpell<kWithdrawRound3Id, kOwnTargetType>,
                                        TCreateMonsterGroup<
                                            kChooseTargetController, 3,
                                            THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetWorld>>>>>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(813, "Brown Striders")
    static constexpr MonsterDefn kMonster = {
        kHouseBody,
        3, // stays put, as kMonsterGroupRoams
        {.m_melee = 2, .m_maxHitPoints = 3, .m_armor = 0, .m_attacks = 1, .m_level = 2},
        {.m_spare = 0,
         .m_moveRange = 0,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 5,
         .m_huntRange = 0,
         .m_huntStyle = 0}};

    void OnHoppedOn(CGroup* group) override {
        THasHelper::OnHoppedOn(group);
        PlayGameSound(group, kSoundHopStriders);
    }
};

// --- the spirit cards ---

// The were-form under every spirit card: a creature spell on a recruit, one chance in four to turn.
using CSpiritWere = TWereForm<4, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>;

const CSpiritWere* AsSpirit(const CSpell* spell) {
    return dynamic_cast<const CSpiritWere*>(spell);
}

// The spell wears its spirit form now.
struct SIsSwordWereform {
    bool operator()(const CSpell* spell) const {
        const CSpiritWere* were = AsSpirit(spell);
        return were && were->IsWere();
    }
};
struct SCmpSwordWere {
    bool operator()(const CSpell* self, const CSpell*) const { return SIsSwordWereform()(self); }
};

// In form, an archer whose every hit kills a monster outright.
class SEagleSpirit final : public TCallOnDealDamage<TMinionHouse<kAllHousesMask, kClassMonster>, SModalKill,
                                                    TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassArcher>,
                                                              CSpiritWere, kWalkNeutral, kWalkRefuse>> {
public:
    using TCallOnDealDamage::TCallOnDealDamage;
    KS_CARD_IDENTITY(814, "Eagle Spirit")
    std::string GetTileFolder() override { return "eaglespirit"; }
    void OnDealDamage(YDCreature* victim, int amount) override {
        if (IsWere())
            TCallOnDealDamage::OnDealDamage(victim, amount);
    }
};

// In form, monsters do the swordsman no harm; taking the form drives every other enchantment off it.
class SLionSpirit final
    : public TAlterDamageZeroIf<0, kAllHousesMask, kClassMonster, SIsSwordWereform,
                                TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassSwordsman>, CSpiritWere,
                                          kWalkNeutral, kWalkRefuse>> {
public:
    using TAlterDamageZeroIf::TAlterDamageZeroIf;
    KS_CARD_IDENTITY(815, "Lion Spirit")
    std::string GetTileFolder() override { return "lionspirit"; }
    void OnFormChanged(int old) override {
        TAlterDamageZeroIf::OnFormChanged(old);
        if (!IsWere())
            return;
        TCountedRef<CSpell> keep(this);
        DispelMinionSpells(GetCreature(), this, 1);
    }
};

// In form, no player but the minion's own may lay a spell on it.
class SLizardSpirit final
    : public TSquander<TCmpAnd<SCmpSwordWere, TCmpAnd<TCmpOwner<kMatchOther>, TCmpTT<kTargetMinion>>>,
                       TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassSwordsman>, CSpiritWere,
                                 kWalkNeutral, kWalkRefuse>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TSquander::TSquander;
    KS_CARD_IDENTITY(816, "Lizard Spirit")
    std::string GetTileFolder() override { return "lizardspirit"; }
};

// The shapes a Shapeshifter may take, drawn evenly every turn: its own, the bear, the lion, the lizard.
constexpr std::array<int, 4> kShapeshifterForms = {0, kBearSpiritId, SLionSpirit::kId, SLizardSpirit::kId};

// Takes a new shape every turn and borrows the stats and powers of that spirit card through a private copy
// of it (bound to the minion, never cast, hearing only what the Shapeshifter hands on). The spirit cards
// cost its controller nothing; one Shapeshifter in play in the whole game.
class SShapeshifter final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
          TWereForm<1,
                    TOneInPlay<817, TNoCost<kChooseController,
                                            ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(817, "Shapeshifter")

    // A draw on every kernel; none while a new form is taking effect, so that leaving then keeps the shape.
    int GetTargetForm() override {
        CGameContext* game = Game();
        if (m_changing || !game)
            return GetCurrentForm();
        return kShapeshifterForms[static_cast<size_t>(
            RandomIndex(*game, static_cast<int>(kShapeshifterForms.size())))];
    }

    // The old form's spell goes, the new one's is made and takes effect. The Shapeshifter does not stand
    // for its card meanwhile, so that the lion's entry passes it over; it is kept alive for the whole step,
    // and a new form that drives it off anyway only ends its own effect once it is fully in place.
    void OnFormChanged(int old) override {
        TCountedRef<CSpell> keep(this);
        SSuspendHasCard suspend(this);
        if (old != 0 && KS_CHECK(m_formSpell)) {
            TCountedRef<CSpell> leaving = std::exchange(m_formSpell, {});
            if (auto* were = dynamic_cast<CSpiritWere*>(leaving.Get())) {
                were->SetCurrentForm(0);
                were->OnFormChanged(old);
            }
        }
        const int form = GetCurrentForm();
        if (form == 0)
            return;
        TCountedRef<CSpell> made(CreateSpellById(form, GetController()));
        if (!KS_CHECK(dynamic_cast<CSpiritWere*>(made.Get()) != nullptr)) {
            SetCurrentForm(0);
            return;
        }
        made->SetGame(Game());
        made->SetCreature(GetCreature());
        m_formSpell = made;
        m_leftWhileChanging = false;
        m_changing = true;
        made->Activate();
        m_changing = false;
        if (m_leftWhileChanging && m_formSpell.Get() == made.Get())
            made->Deactivate();
    }

    void Deactivate() override {
        TCountedRef<CSpell> keep(this);
        TCheckReq::Deactivate();
        if (m_changing) {
            m_leftWhileChanging = true;
            return;
        }
        if (IsWere() && m_formSpell) {
            TCountedRef<CSpell> form(m_formSpell);
            form->Deactivate();
        }
    }

    int GetFreeHouse(CSpell* spell) override {
        const int id = spell ? spell->GetSpellId() : 0;
        for (int form : kShapeshifterForms)
            if (form == id)
                return kHouseBodyBit;
        return 0;
    }

    std::string GetTileFolder() override {
        auto* were = dynamic_cast<CSpiritWere*>(m_formSpell.Get());
        return were ? were->GetTileFolder() : std::string();
    }

    WalkAnswerName OnAllowEnchant(CSpell* spell, CStringList* reasons) override {
        if (!IsWere() || !m_formSpell)
            return TCheckReq::OnAllowEnchant(spell, reasons);
        TCountedRef<CSpell> form(m_formSpell);
        return form->OnAllowEnchant(spell, reasons);
    }
    void AlterOwnDamageTaken(YDCreature* attacker, int* damage, int flags) override {
        if (!IsWere() || !m_formSpell) {
            TCheckReq::AlterOwnDamageTaken(attacker, damage, flags);
            return;
        }
        TCountedRef<CSpell> form(m_formSpell);
        form->AlterOwnDamageTaken(attacker, damage, flags);
    }
    void AlterOwnMeleeWeaponDamage(int* value) override {
        TCheckReq::AlterOwnMeleeWeaponDamage(value);
        if (m_formSpell)
            m_formSpell->AlterOwnMeleeWeaponDamage(value);
    }
    void AlterOwnArmorPoints(int* value) override {
        TCheckReq::AlterOwnArmorPoints(value);
        if (m_formSpell)
            m_formSpell->AlterOwnArmorPoints(value);
    }
    void AlterOwnAttacksPerTurn(int* value) override {
        TCheckReq::AlterOwnAttacksPerTurn(value);
        if (m_formSpell)
            m_formSpell->AlterOwnAttacksPerTurn(value);
    }
    void AlterOwnLevel(int* value) override {
        TCheckReq::AlterOwnLevel(value);
        if (m_formSpell)
            m_formSpell->AlterOwnLevel(value);
    }

private:
    TCountedRef<CSpell> m_formSpell;
    bool m_changing = false;
    bool m_leftWhileChanging = false;
};

// --- Spirit Binding ---

class SSpiritBinding;

// Hears every summoning on the board for the binding.
using HSpiritBindingEar =
    THelper<4296, 0,
            TTellsMotherOnSummoning<SSpiritBinding, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>;

// Waits for the next summoning anywhere, then the recruit takes the summoned monster's stats (its attacks
// and house its own) for good.
class SSpiritBinding final
    : public TOneChild<HSpiritBindingEar,
                       TAltersStats<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>> {
public:
    using TOneChild::TOneChild;
    static constexpr int kId = 818;
    int GetId() const override { return kId; }
    std::string GetName() const override { return IsBound() ? "Spirit Bound" : "Spirit Binding"; }
    bool IsBound() const { return GetAlteredStats().m_house != 0; }

    void OnSummoning(CSquare* square) override {
        TCountedRef<CSpell> keep(this);
        TOneChild::OnSummoning(square);
        CGroup* group = square ? square->GetGroup() : nullptr;
        YDCreature* monster = group ? group->GetFirstMinion() : nullptr;
        YDCreature* recruit = GetCreature();
        if (!monster || !recruit || IsBound())
            return;
        ShowSpellCard(this, nullptr);
        SetArtId(monster->GetArt());
        CritterStats change = monster->GetStats();
        change.Subtract(recruit->GetStats());
        change.m_attacks = 0;
        change.m_house = recruit->GetHouse();
        SetStats(change);
        if (change.m_maxHitPoints > 0)
            HealMinion(recruit, change.m_maxHitPoints);
        RemoveChild();
    }
};

// --- Vision Quest ---

using HVisionQuest =
    THelper<4298, 819,
            TAlterFixed<16, 2, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>;

// A friendly recruit is renewed, comes back two levels higher with a Rite of Growth, after three turns away.
class SVisionQuest final
    : public THasHelper<
          HVisionQuest::kId,
          TCheckReq<TCheckIsFriendly<1>,
                    TRejuvenates<15, 0, ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit>>,
                    kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(819, "Vision Quest")

    void Activate() override {
        TCountedRef<CSpell> keep(this);
        YDCreature* recruit = GetCreature();
        CGroup* group = recruit ? recruit->GetGroup() : nullptr;
        if (!KS_CHECK(group != nullptr && group->GetSquare() != nullptr))
            return;
        if (!Rejuvenate(recruit))
            return;
        CastSpellOnMinion(CreateHelperById(HVisionQuest::kId, GetController()), recruit, this, 0);
        CastSpellOnMinion(CreateSpellById(kRiteOfGrowthId, GetController()), recruit, nullptr, 0);
        HopMinionOffBoard(recruit, kTurnsAway, this, nullptr);
    }

private:
    static constexpr int kTurnsAway = 3;
};

// --- Visionary ---

class SVisionary;

// Missile damage +1 on every minion of the visionary's group.
using HVisionary = THelper<
    4299, 0,
    TTellsMother<
        SVisionary,
        TAlterFixed<
            2, 1, TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>>>>>;

// The visionary's own changes: a level more, and it neither strikes nor shoots.
using CVisionaryStats = TAlterFixed<
    16, 1,
    TAlterFixed<
        1, -1000,
        TAlterFixed<2, -1000,
                    TAlterFixed<4, -1000,
                                TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>>>;

// A friendly recruit that no longer fights, a level higher, guiding its group's shots.
class SVisionary final : public TCheckState<kSpellInHand | kSpellPlayed, TCheckIsFriendly<1>,
                                            TGroupMother<HVisionary, TTileArt<TWeaponArt<CVisionaryStats>>>,
                                            kWalkNeutral, kWalkRefuse> {
public:
    using TCheckState::TCheckState;
    KS_CARD_IDENTITY(820, "Visionary")
    std::string GetTileFolder() override { return "visionary"; }
    std::string GetArtName() override { return "visionary"; }
};

} // namespace

void RegisterHelBodySpells() {
    RegisterSpellCreator(SBigRock::kId, CreateSpellOf<SBigRock>);
    RegisterSpellCreator(SBrotherWolf::kId, CreateSpellOf<SBrotherWolf>);
    RegisterSummoningCard<SBrownStriders>();
    RegisterSpellCreator(SEagleSpirit::kId, CreateSpellOf<SEagleSpirit>);
    RegisterSpellCreator(SLionSpirit::kId, CreateSpellOf<SLionSpirit>);
    RegisterSpellCreator(SLizardSpirit::kId, CreateSpellOf<SLizardSpirit>);
    RegisterSpellCreator(SShapeshifter::kId, CreateSpellOf<SShapeshifter>);
    RegisterSpellCreator(SSpiritBinding::kId, CreateSpellOf<SSpiritBinding>);
    RegisterSpellCreator(SVisionary::kId, CreateSpellOf<SVisionary>);
    RegisterSpellCreator(SVisionQuest::kId, CreateSpellOf<SVisionQuest>);
    RegisterHelperCreator(HVisionQuest::kId, CreateSpellOf<HVisionQuest>);
    RegisterHelperCreator(HStridersTrampled::kId, CreateSpellOf<HStridersTrampled>);
    RegisterHelperCreator(HStriderHooves::kId, CreateSpellOf<HStriderHooves>);
}
