// The hope cards of the set Brannock.
#include <cstdint>
#include <string>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/minion_moves.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/abomination_layers.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/begin_combat_layers.h"
#include "kestrane/spells/_support/board_hop.h"
#include "kestrane/spells/_support/cast_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_beat_layers.h"
#include "kestrane/spells/_support/combat_hopping.h"
#include "kestrane/spells/_support/damage_zero_layers.h"
#include "kestrane/spells/_support/death_layers.h"
#include "kestrane/spells/_support/discard_sprite_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/ducking_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/hel_hope_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/note_insert_layers.h"
#include "kestrane/spells/_support/novice_summoning_layers.h"
#include "kestrane/spells/_support/owner_test_layers.h"
#include "kestrane/spells/_support/recast_layers.h"
#include "kestrane/spells/_support/recast_on_expire.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/rescue_layers.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/touch_layers.h"
#include "kestrane/spells/_support/two_corner_art.h"
#include "kestrane/spells/brannock/brannock.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

// The squares of the controller's groups led by a recruit.
constexpr int kOwnRecruitGroupSquares = static_cast<int>(kSqGroup | kSqOwn | kSqNoMonsterGroup);
// Recall's kick: no death throes, nothing to rescue.
constexpr int kRecallKickCause = 4;
constexpr int kArmorStat = 8;

// The card the hero's group takes on: one less melee and missile damage for each of its minions.
constexpr int kScarsOfKolekhId = 808;
constexpr int kHeartsongFirstTurn = 26;

// A lone enemy swordsman or archer joins the hero's group before the fight, room allowing.
struct SApplyHeartsong {
    WalkAnswerName operator()(CSpell* spell, CGroup* own, CGroup* enemy, CSquare* enemySquare) const {
        if (!own->HasRoom())
            return kWalkNeutral;
        TCountedRef<CSpell> keep(spell);
        ShowSpellCard(spell, enemySquare);
        YDCreature* convert = enemy->GetFirstMinion();
        if (!KS_CHECK(convert != nullptr))
            return kWalkNeutral;
        LeaveGroup(convert, spell, nullptr);
        RemoveGroupIfEmpty(enemy);
        JoinGroup(convert, own, -1);
        RemoveGroupIfEmpty(own);
        return kWalkNeutral;
    }
};

// On the hero: at each battle's start a lone enemy recruit is won over.
using HHeartsong = THelper<
    4353, 0,
    TIsHero<TGetOnBeginCombat<
        TSpGrAnd<TTestGroup<kMatchOther, kClassAnyRecruit>, TSpGrAnd<TGrSize_eq<1>, SGroupCanAddRecruit>>,
        SApplyHeartsong, ESpell<YDCreatureSpell, kSpellTypeHero, kTargetRecruit>>>>;

// A trained Abomination swordsman, late in the game and on a square beside no structure; its group
// fights weaker.
class XHeartsong final
    : public TCheckReq<TCheckAdjIter<TCheckStructure<1, 1>, kGatherAdjacent, 0, 1, 0>,
                       TCheckReq<TCheckTurnAtLeast<kHeartsongFirstTurn>,
                                 TAddHero<kHouseAbominationBit, kClassSwordsman, HHeartsong::kId,
                                          ESpell<CSpell, kSpellTypeHero, kTargetSquare>, SCreaturePromote>,
                                 kWalkNeutral, kWalkRefuse>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(1035, "Heartsong")

    void OnRecruitAdded(YDCreature* recruit) override {
        TCheckReq::OnRecruitAdded(recruit);
        if (CSpell* scars = CreateSpellById(kScarsOfKolekhId, GetController()))
            CastSpellOnGroup(scars, recruit->GetGroup(), nullptr, 0);
    }
};

constexpr int kAbstentionTurns = 3;
constexpr int kUpperRightCorner = 2;
constexpr int kLowerRightCorner = 3;
// Abstention's corner art is for its controller's eyes only.
constexpr int kControllerSide = 1;
// Abstention's discards are refused only on its controller's client.
constexpr int kOpponentOrNeutral = 6;
constexpr int kAbstentionManaBonus = 2;

// Each structure of the controller yields two more Clarity for good.
using HAbstention = THelper<4354, 1032,
                            TRealshift<TAddMana<TOneMana<kAbstentionManaBonus, kManaClarity>,
                                                ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>>>;

// For three turns its controller neither casts world spells nor discards; then the helper takes its place.
class SAbstention final
    : public TRecastOnExpire<
          HAbstention::kId, SCopyGlobe, TZoomDup<1, 1>,
          TFinite2<kAbstentionTurns,
                   TSquander<TCmpAnd<TCmpCaster<kMatchSame>, TCmpTT<kTargetWorld>>,
                             TAllowDiscard<kOpponentOrNeutral,
                                           TTwoBoardArt<kUpperRightCorner, kControllerSide, kLowerRightCorner,
                                                        kControllerSide,
                                                        ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>,
                             kWalkNeutral, kWalkRefuse>>> {
public:
    using TRecastOnExpire::TRecastOnExpire;
    KS_CARD_IDENTITY(1032, "Abstention")

    const std::string& GetCornerArt(int corner) override {
        static const std::string upper = "board_UR_abstention";
        static const std::string lower = "board_LR_stillwater";
        if (corner == kUpperRightCorner)
            return upper;
        if (corner == kLowerRightCorner)
            return lower;
        KS_CHECK(false);
        return TRecastOnExpire::GetCornerArt(corner);
    }
};

// On a group: one Hope archer joins it, for the group's controller.
using HSpiritualAdvisers =
    THelper<4356, 0,
            TOwnerSentry<
                kChooseTargetController,
                TAddRecruit<kHouseHopeBit, kClassArcher,
                            ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetRecruitGroup>>>>;

// Every recruit-led group on the board, of either player, gains an archer when it has room.
class SSpiritualAdvisers final
    : public TApplyToSquares<kChooseNobody, kGatherBoard, static_cast<int>(kSqGroup | kSqNoMonsterGroup),
                             TCastEachGroup<SGroupAlways, SCastGroupAlways,
                                            TMakeGroupSpell<HSpiritualAdvisers::kId, kOwnTargetType>>,
                             ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TApplyToSquares::TApplyToSquares;
    KS_CARD_IDENTITY(1038, "Spiritual Advisers")
};

// An empty square with a town of the player's, else the player's keep.
constexpr uint32_t kEscapeSquares = kSqNoGroup | kSqStructure | kSqOwn;
constexpr int kEscapeTurns = 1;

// Where an escaped minion comes back: one of its player's free towns, drawn, else its keep.
CSquare* PickEscapeReturnSquare(CPlayer* player) {
    if (!KS_CHECK(player != nullptr))
        return nullptr;
    SGatherContext context(player);
    if (CSquare* town = PickRandomSquareAny(player->Game(), kEscapeSquares, &context))
        return town;
    CRecruitFactory* keep = player->GetKeep();
    return keep ? keep->GetSquare() : nullptr;
}

// The first friendly recruit dying with hit points left leaves the board for a turn instead.
class SZanasEscape final
    : public TOnePerPlayer<
          1039, TCancelTheirDying<TIsAnd<TIsFriendly<1>, TMinionHouse<kAllHousesMask, kClassAnyRecruit>>, 0,
                                  0, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TOnePerPlayer::TOnePerPlayer;
    KS_CARD_IDENTITY(1039, "Zana's Escape")

    // Its card shows where it is spent, below.
    bool ShowsCardOnCancel() override { return false; }
    void OnDeathCancelled(YDCreature* minion) override {
        TCountedRef<CSpell> keep(this); // dispelled here
        CGroup* group = minion->GetGroup();
        CSquare* square = group ? group->GetSquare() : nullptr;
        if (!KS_CHECK(square != nullptr))
            return;
        if (auto* hop = dynamic_cast<HBoardHop*>(HopMinionOffBoard(minion, kEscapeTurns, this, nullptr)))
            hop->SetReturnChooser(PickEscapeReturnSquare);
        DispelSpell(this, square);
    }
};

// One more armour until an enemy first hits the minion; it goes without a card.
using HAurora = THelper<
    4355, 1033,
    TAlterFixed<
        kArmorStat, 1,
        TAlterRoot<TExpireNzWhenStruck<ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>>>>>;

// Every minion of the caster's recruit-led groups is armoured once.
class SAurora final
    : public THasHelper<
          HAurora::kId,
          TApplyToSquares<
              kChooseController, kGatherBoard, kOwnRecruitGroupSquares,
              TCastEachMinion<SIsTrue, SCastOnce, TVisible<TMakeSpell<HAurora::kId, kOwnTargetType>, 1>>,
              ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(1033, "Aurora")
};

// The first attack of every combat round that would hit the recruit misses.
class SCharmedExistence final
    : public TAlwaysDucksN<1, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TAlwaysDucksN::TAlwaysDucksN;
    KS_CARD_IDENTITY(1034, "Charmed Existence")
};

// One more armour for good.
using HMasterArmorer = THelper<
    4357, 1036,
    TAlterFixed<kArmorStat, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>>>>;

// Each swordsman or archer trained at a friendly structure from now on is armoured.
class SMasterArmorer final
    : public THasHelper<
          HMasterArmorer::kId,
          TCheckState<kSpellInHand | kSpellPlayed, TCheckIsFriendly<1>,
                      TEquipTraineeIf<HMasterArmorer::kId, TMinionHouse<kAllHousesMask, kClassAnyRecruit>,
                                      ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>,
                      kWalkNeutral, kWalkRefuse>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(1036, "Master Armorer")
};

// A friendly recruit group leaves the board; its caster's keep gets as many novices to train.
class SRecall final
    : public TCheckReq<TCheckIsFriendly<1>,
                       TDieGroup<kRecallKickCause, ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation,
                                                          kTargetRecruitGroup>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(1037, "Recall")
    KS_CARD_CLONE(SRecall)

    void OnGroupDied(CSquare*, int count) override {
        CPlayer* controller = GetController();
        // The keep owner's house: the keep square's spells may alter it.
        if (CRecruitFactory* keep = controller ? controller->GetKeep() : nullptr)
            keep->AddNovices(count, 0, true);
    }
};

} // namespace

void RegisterBraHopeSpells() {
    RegisterSpellCreator(XHeartsong::kId, CreateSpellOf<XHeartsong>);
    RegisterHelperCreator(HHeartsong::kId, CreateSpellOf<HHeartsong>);
    RegisterSpellCreator(SAbstention::kId, CreateSpellOf<SAbstention>);
    RegisterSpellCreator(SAurora::kId, CreateSpellOf<SAurora>);
    RegisterSpellCreator(SCharmedExistence::kId, CreateSpellOf<SCharmedExistence>);
    RegisterSpellCreator(SMasterArmorer::kId, CreateSpellOf<SMasterArmorer>);
    RegisterSpellCreator(SRecall::kId, CreateSpellOf<SRecall>);
    RegisterSpellCreator(SSpiritualAdvisers::kId, CreateSpellOf<SSpiritualAdvisers>);
    RegisterSpellCreator(SZanasEscape::kId, CreateSpellOf<SZanasEscape>);
    RegisterHelperCreator(HAbstention::kId, CreateSpellOf<HAbstention>);
    RegisterHelperCreator(HAurora::kId, CreateSpellOf<HAurora>);
    RegisterHelperCreator(HSpiritualAdvisers::kId, CreateSpellOf<HSpiritualAdvisers>);
    RegisterHelperCreator(HMasterArmorer::kId, CreateSpellOf<HMasterArmorer>);
}
