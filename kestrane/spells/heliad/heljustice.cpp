// The sphere Justice of the card set Heliad.
#include <new>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/name_texts.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/services/target_algorithms.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/board_corner_art.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/closed_countdown_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/hel_hope_layers.h"
#include "kestrane/spells/_support/hel_justice_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/note_insert_layers.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/prehelper_classes.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/spells/_support/square_mothers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/tile_chance_stats.h"
#include "kestrane/spells/heliad/heliad.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kJadeGargoyleCard = 856;
constexpr int kChtaiExchangeCard = 887;
constexpr int kOrreryCard = 859;
constexpr int kTheWellCard = 861;
// The corners of the board's pictures, and the side code of the local player.
constexpr int kCornerUpperRight = 2;
constexpr int kCornerLowerRight = 3;
constexpr int kSideLocal = 1;
// Who hears a card's words: its controller, or the audience given as a player index.
constexpr int kToController = 3;
constexpr int kToNeutralIndex = 2;
constexpr int kSpokenHere = 20;
// Minion and group spells; square and terrain spells.
constexpr TargetTypeName kMinionOrGroupSpells = kTargetMinion | kTargetGroup;
constexpr TargetTypeName kGroundSpells = kTargetSquare | kTargetTerrain;
// Every square that holds a monster group.
constexpr int kMonsterGroupSquares = static_cast<int>(kSqGroup | kSqNoRecruitGroup);
constexpr int kKilledAtTheEdge = 4;
// The eight squares around, off structures and their footprints.
constexpr int kFreeOfStructures = static_cast<int>(kSqNoStructure | kSqNoFootprint);
// 0x80 rides along with the mark of the gargoyle's own copy.
constexpr unsigned kGargoyleRecast = kCastOwnCopy | 0x80;

// --- Census ---

// When it runs out, every structure of every player loses its waiting novices.
class SCensus final : public TFinite2<2, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(851, "Census")
    void OnFiniteExpired() override {
        TFinite2::OnFiniteExpired();
        if (IKSKernel* kernel = Kernel())
            SumOverPlayers(*kernel);
    }
};

// --- Dracha's Decree ---

// No minion or group spell may be cast on what stands on the friendly structure's square.
class SDrachasDecree final
    : public TCheckReq<
          TCheckIsFriendly<1>,
          TSquander<TCmpTT<kMinionOrGroupSpells>, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>,
                    kWalkNeutral, kWalkRefuse>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(857, "Dracha's Decree")
};

// --- Exile ---

// The group walks to the board's edge on its own and dies there at the start of a turn.
class HExile final
    : public THelper<
          4310, 852,
          TInstallBot<2, ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetMonsterGroup>>> {
public:
    using THelper::THelper;
    KS_CARD_CLONE(HExile)

    void AlterTargetAlgorithm(YDCreature* minion, BCustomTargetAlgorithm** algorithm) override {
        THelper::AlterTargetAlgorithm(minion, algorithm);
        if (algorithm)
            *algorithm = GetEdgeTargeting();
    }
    void OnCommencePhase() override {
        THelper::OnCommencePhase();
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        CSquare* square = group ? group->GetSquare() : nullptr;
        if (!KS_CHECK(minion != nullptr) || !KS_CHECK(group != nullptr) || !KS_CHECK(square != nullptr))
            return;
        if (!GetEdgeTargeting()->IsTargetSquare(group, square) || !TryBecomeActiveCopy())
            return;
        TCountedRef<CSpell> keep(this); // the group's death takes this copy with it
        ShowSpellCard(this, nullptr);
        group->KickAll(nullptr, this, kKilledAtTheEdge, nullptr);
    }
};

// Every monster group on the board, once, is marched off to the edge.
class SExile final
    : public THasHelper<
          HExile::kId,
          TApplyToSquares<kChooseNobody, kGatherBoard, kMonsterGroupSquares,
                          TCastEachGroup<SGroupAlways, SCastGroupOnce,
                                         TVisible<TMakeGroupSpell<HExile::kId, kOwnTargetType>, 1>>,
                          ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(852, "Exile")
};

// --- Gilt ---

// Refuses the first minion or group spell carried out against the group, and is used up by it.
class SGilt final : public TSquander<TCmpAnd<TCmpState<kSpellPlayed>, TCmpTT<kMinionOrGroupSpells>>,
                                     ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetGroup>,
                                     kWalkNeutral, kWalkRefuse> {
public:
    using TSquander::TSquander;
    KS_CARD_IDENTITY(853, "Gilt")
    KS_CARD_CLONE(SGilt)

    // A group spell asks the copy on every minion in turn, and each leaves in its turn; a minion spell asks
    // only one copy, which takes the others with it.
    void OnSquandered(CSpell* spell) override {
        TSquander::OnSquandered(spell);
        TCountedRef<CSpell> keep(this);
        if (spell && (spell->GetTargetType() & kTargetGroup) != 0)
            DispelFromTarget();
        else
            Dispel();
    }
};

// --- Hapax Legomenon ---

// The first card attached anywhere after it is banned for the rest of the game.
class SHapaxLegomenon final
    : public TSquanderId<TNoteEnchant<TCmpBool<1>, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>> {
public:
    using TSquanderId::TSquanderId;
    KS_CARD_IDENTITY(854, "Hapax Legomenon")

    void OnNoted(CSpell* spell) override {
        if (!GetSquanderedIds().empty())
            return;
        AddSquanderedId(spell->GetId());
        SpellAnnounceString(this, SpellNameString(spell) + " may not be cast again this game.", kToController,
                            kSpokenHere);
    }
};

// --- Injunction ---

// No hand draws cards while it lasts.
class SInjunction final
    : public TFinite2<3,
                      TScopeSentry<SStopHandDrawing, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(855, "Injunction")
};

// --- Jade Gargoyle ---

class HJadeGargoyle;

// On every minion of the gargoyle's group: a minion spell that lands on a group mate is copied onto the
// gargoyle.
class HJadeGargoyleGroup final
    : public THelper<
          4312, 0,
          TTellsMother<HJadeGargoyle, TNotePostEnchant<TCmpTT<kTargetMinion>,
                                                       ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration,
                                                              kTargetRecruitGroup>>>> {
public:
    using THelper::THelper;
    KS_CARD_CLONE(HJadeGargoyleGroup)
    void OnNoted(CSpell* spell) override;
};

// Minion spells cannot be cast on the gargoyle; those of its group mates come to it as copies.
class HJadeGargoyle final
    : public THelper<
          4311, 0,
          TGroupMother<
              HJadeGargoyleGroup,
              TCardArt<TTileArt<TSquanders<
                  TCmpTT<kTargetMinion>, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>>> {
public:
    using THelper::THelper;
    std::string GetTileFolder() override { return "jadegargoyle"; }

    // The copy goes through the ordinary cast check, with only the gargoyle's own refusal held back.
    void RecastOnGargoyle(CSpell* spell) {
        YDCreature* gargoyle = GetCreature();
        if (!spell || !gargoyle)
            return;
        CSpell* copy = CreateSpellById(spell->GetSpellId(), gargoyle->GetController());
        if (!copy)
            return;
        TCountedRef<CSpell> keep(this);
        copy->SetGame(Game());
        copy->CopyCostFrom(spell);
        copy->SetHasCard(spell->HasCard());
        SetSquandering(false);
        copy->SetCreature(gargoyle);
        ExecuteThroughKernel(copy, kGargoyleRecast, nullptr);
        SetSquandering(true);
    }
};

void HJadeGargoyleGroup::OnNoted(CSpell* spell) {
    HJadeGargoyle* mother = GetTypedMother();
    if (!mother || GetCreature() == mother->GetCreature())
        return;
    if (HasCastFlag100(spell->GetCastFlags()))
        return;
    if (spell->GetId() == kJadeGargoyleCard || spell->GetId() == kChtaiExchangeCard)
        return;
    mother->RecastOnGargoyle(spell);
}

// A friendly recruit gives its place in its group to a Justice swordsman that is the gargoyle.
class SJadeGargoyle final
    : public TCheckReq<TCheckIsFriendly<1>,
                       TReplaceRecruit<kHouseJusticeBit, kClassSwordsman,
                                       ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(kJadeGargoyleCard, "Jade Gargoyle")

    void OnRecruitAdded(YDCreature* recruit) override {
        TCheckReq::OnRecruitAdded(recruit);
        auto* gargoyle = new (std::nothrow) HJadeGargoyle(GetController());
        if (!gargoyle)
            return;
        gargoyle->SetGame(Game());
        gargoyle->SetSquandering(true);
        CastSpellOnMinion(gargoyle, recruit, this, 0);
    }
};

// --- Law of the Land ---

class SLawOfTheLand;

// For six turns no square or terrain spell may be cast on the square; it ends without its card popping up.
using HLawOfTheLand = THelper<
    4313, 858,
    TSquander<
        TCmpTT<kGroundSpells>,
        TFiniteZoom<6, 0, TTellsMother<SLawOfTheLand, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>,
        kWalkNeutral, kWalkRefuse>>;

// Protects the squares around it, off structures, for six turns; its card pops up at the end.
class SLawOfTheLand final
    : public THasHelper<
          HLawOfTheLand::kId,
          TSquareMother<HLawOfTheLand, kGatherSurrounding, kFreeOfStructures,
                        TFiniteZoom<6, 1, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(858, "Law of the Land")
};

// --- Orrery ---

class SOrrery;

// On the world while the Orrery's recruit carries it: no world spell and no second Orrery.
class HOrrery final
    : public THelper<
          4314, 0,
          TBoardArt<
              kCornerUpperRight, kArtSidesAll,
              TTellsMother<SOrrery,
                           TSquander<TCmpTT<kTargetWorld>,
                                     TOneId<kOrreryCard, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>,
                                     kWalkNeutral, kWalkRefuse>>>> {
public:
    using THelper::THelper;
    const std::string& GetBoardArt() override {
        static const std::string art = "board_UR_orrery";
        return art;
    }
};

class SOrrery final
    : public TOneChild<HOrrery, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TOneChild::TOneChild;
    KS_CARD_IDENTITY(kOrreryCard, "Orrery")
};

// --- Prohibition ---

class SProhibition;

// Refuses every card still in a hand whose cost takes the second mana of its caster's house.
using HProhibition =
    THelper<4315, 0,
            TTellsMother<SProhibition, TSquander<TCmpAnd<TCmpState<kSpellInHand>, SHasSecondary>,
                                                 ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>,
                                                 kWalkNeutral, kWalkRefuse>>>;

// Its rule holds from the first new turn after it until it ends at the second.
class SProhibition final
    : public TCommenceOneChild<HProhibition, TSpDur_eq<1>,
                               TFinite2<2, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TCommenceOneChild::TCommenceOneChild;
    KS_CARD_IDENTITY(860, "Prohibition")
};

// --- The Well ---

// At the start of each movement phase the card its controller last discarded goes back to the bottom of
// the controller's deck (on the controller's own client, which alone holds that deck).
class STheWell final
    : public TFinite2<
          6, TOnePerPlayer<kTheWellCard, TBoardArt<kCornerLowerRight, kSideLocal,
                                                   ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(kTheWellCard, "The Well")

    const std::string& GetBoardArt() override {
        static const std::string art = "board_LR_thewell";
        return art;
    }
    void OnPreMovePhase() override {
        if (!PlayerMatchesSide(kSideLocal, GetController()))
            return;
        IKSKernel* kernel = Kernel();
        if (!kernel)
            return;
        const SCardRef card = kernel->Cards().GetHandPending().first;
        if (card.cardId == 0)
            return;
        kernel->Cards().AppendCardToDeck(card);
        SpellAnnounceString(this,
                            GetCardManager().GetCardName(card.cardId) +
                                " has been returned to the bottom of your deck.",
                            kToNeutralIndex, kSpokenHere);
    }
};

} // namespace

void RegisterHelJusticeSpells() {
    RegisterSpellCreator(SCensus::kId, CreateSpellOf<SCensus>);
    RegisterSpellCreator(SDrachasDecree::kId, CreateSpellOf<SDrachasDecree>);
    RegisterSpellCreator(SExile::kId, CreateSpellOf<SExile>);
    RegisterSpellCreator(SGilt::kId, CreateSpellOf<SGilt>);
    RegisterSpellCreator(SHapaxLegomenon::kId, CreateSpellOf<SHapaxLegomenon>);
    RegisterSpellCreator(SInjunction::kId, CreateSpellOf<SInjunction>);
    RegisterSpellCreator(SJadeGargoyle::kId, CreateSpellOf<SJadeGargoyle>);
    RegisterSpellCreator(SLawOfTheLand::kId, CreateSpellOf<SLawOfTheLand>);
    RegisterSpellCreator(SOrrery::kId, CreateSpellOf<SOrrery>);
    RegisterSpellCreator(SProhibition::kId, CreateSpellOf<SProhibition>);
    RegisterSpellCreator(STheWell::kId, CreateSpellOf<STheWell>);
    RegisterHelperCreator(HExile::kId, CreateSpellOf<HExile>);
    RegisterHelperCreator(HJadeGargoyle::kId, CreateSpellOf<HJadeGargoyle>);
    RegisterHelperCreator(HLawOfTheLand::kId, CreateSpellOf<HLawOfTheLand>);
    RegisterHelperCreator(HProhibition::kId, CreateSpellOf<HProhibition>);
}
