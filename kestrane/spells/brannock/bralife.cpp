// The life cards of the set Brannock.
#include <new>
#include <string>

#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/aura_layers.h"
#include "kestrane/spells/_support/card_chat_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/combat_beat_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/death_layers.h"
#include "kestrane/spells/_support/deck_removal_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/group_appliers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/move_if_layers.h"
#include "kestrane/spells/_support/note_insert_layers.h"
#include "kestrane/spells/_support/once_per_battle.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/recast_layers.h"
#include "kestrane/spells/_support/recast_on_expire.h"
#include "kestrane/spells/_support/recurse_cost.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/spells/_support/square_mothers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/brannock/brannock.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kForestHelper = 4104;
// The deck, and the hand then the deck, of the card lines.
constexpr int kDeckPile = 256;
constexpr int kHandThenDeck = 257;
constexpr int kSkipOwnHand = 5;
constexpr int kOneCard = 1;
// Who hears the loss of a card: this client only.
constexpr int kToController = 2;
constexpr int kShownHere = 4;
// Squares whose terrain is forest (the terrain test with the forest bit).
constexpr int kForestSquares = 2112;

// --- Adriel's Promise ---

// For eight turns no spell of anyone reaches a structure.
class SAdrielsPromise final
    : public TFinite2<8,
                      TSquander<TCmpTT<kTargetStructure>, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>,
                                kWalkNeutral, kWalkRefuse>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(1048, "Adriel's Promise")
};

// --- Court Politics ---

// Then, for good, its player's Clarity mana is two higher.
using HCourtPolitics = THelper<
    4361, 1049,
    TRealshift<TAddMana<TOneMana<2, kManaClarity>, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>>>;

// For three turns its player casts nothing on its own minions or groups.
class SCourtPolitics final
    : public TRecastOnExpire<
          HCourtPolitics::kId, SCopyGlobe, TZoomDup<1, 1>,
          TFinite2<
              3, TSquander<TCmpAnd<TCmpCaster<kMatchSame>,
                                   TCmpAnd<TCmpOwner<kMatchSame>, TCmpTT<kTargetMinion | kTargetGroup>>>,
                           ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>, kWalkNeutral, kWalkRefuse>>> {
public:
    using TRecastOnExpire::TRecastOnExpire;
    KS_CARD_IDENTITY(1049, "Court Politics")
};

// --- Day of Mourning ---

// For five turns each recruit that dies costs its player the top card of the deck.
class SDayOfMourning final
    : public TFinite2<5, TRemovesCards<1, 1,
                                       TFuneral<kDeadOfAnyPlayer, kAllHousesMask, kClassAnyRecruit, SIsTrue,
                                                ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(1050, "Day of Mourning")

    void OnFuneral(YDCreature*, YDCreature* dead) override {
        if (dead)
            RemoveCards(dead->GetController());
    }
    void OnCardRemoved(int cardId, int) override {
        if (cardId != 0)
            SpellAnnounceString(this, GetCardManager().GetCardName(cardId) + " was removed.", kToController,
                                kShownHere);
    }
};

// --- Faerie Glade ---

class SFaerieGlade;

// Enemy recruits on the glade's forest squares lose a level.
using HFaerieGlade = THelper<
    4362, 1051,
    THasHelper<
        kForestHelper,
        TTellsMother<
            SFaerieGlade,
            TCheckReq<
                TCheckTerrain<kTerrainForest, 1>,
                TAlterTheirsIf<16, -1, TIsAnd<TIsFriendly<0>, TMinionHouse<kAllHousesMask, kClassAnyRecruit>>,
                               TAlterRoot<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>,
                kWalkNeutral, kWalkRefuse>>>>;

// The square becomes forest first, so the forest region gathered next always holds it.
class SFaerieGlade final
    : public THasHelper<kForestHelper,
                        THiddenSquareMother<HFaerieGlade, kGatherRegion | kGatherSkipSpell, kForestSquares,
                                            TPave<-100, kTerrainForest,
                                                  ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>> {
public:
    explicit SFaerieGlade(CPlayer* owner) : THasHelper(owner) { SetMirageProof(true); }
    KS_CARD_IDENTITY(1051, "Faerie Glade")
};

// --- Greater Clarity ---

// An archer shoots one harder; a dearer copy with one more token comes back to the hand.
class SGreaterClarity final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassArcher>,
          TAlterFixed<
              2, 1, TAlterRoot<TExpanseCost<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(1052, "Greater Clarity")
};

// --- Spy at Court ---

// Each turn shows its player one card: of the opponent's deck from the opponent's structure, of its own
// hand and deck past the first five from its own. The counts are this client's: they only choose the
// card a line names.
class SSpyAtCourt final
    : public TOnePerPlayer<
          1053, TChatsLocalCards<kOneCard, kSkipOwnHand, kHandThenDeck,
                                 TChatsRemoteCards<kOneCard, 0, kDeckPile,
                                                   ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>>> {
public:
    using TOnePerPlayer::TOnePerPlayer;
    KS_CARD_IDENTITY(1053, "Spy at Court")

    void OnCommencePhase() override {
        TOnePerPlayer::OnCommencePhase();
        if (SpellPlayerMatchesChoice(kMatchNeutral, this))
            return;
        const bool local = PlayerMatchesSide(1, GetController());
        const bool own = SpellPlayerMatchesChoice(kMatchSame, this);
        if (local && own)
            ChatLocalCards(++s_localCount);
        else if (!local && !own)
            ChatRemoteCards(++s_remoteCount);
    }
    void OnAllCombatOver() override {
        TOnePerPlayer::OnAllCombatOver();
        s_remoteCount = -1;
        s_localCount = -1;
    }

private:
    static inline int s_localCount = -1;
    static inline int s_remoteCount = -1;
};

// --- Standoff ---

// Pending moves of groups not led by a monster are called off; no group with a living recruit may plan one.
using CRecruitLedGroups = TApplyEachGroup<SGroupAlways, SCancelMove>;
using CHasLivingRecruit = TSGQGroupHasAny<TMinionHouse<kAllHousesMask, kClassAnyRecruit>, 1, 1>;

class SStandoff final
    : public TFinite2<2, TApplyToSquares<kChooseNobody, kGatherBoard,
                                         static_cast<int>(kSqGroup | kSqNoMonsterGroup), CRecruitLedGroups,
                                         TCantMoveIf<CHasLivingRecruit,
                                                     ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(1054, "Standoff")
};

// --- Strategic Withdrawals ---

// Every battle breaks off at its seventh round.
class SStrategicWithdrawals final
    : public TOncePerBattle<TWithdrawInRound<7, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>> {
public:
    using TOncePerBattle::TOncePerBattle;
    KS_CARD_IDENTITY(1055, "Strategic Withdrawals")
};

} // namespace

void RegisterBraLifeSpells() {
    RegisterSpellCreator(SAdrielsPromise::kId, CreateSpellOf<SAdrielsPromise>);
    RegisterSpellCreator(SCourtPolitics::kId, CreateSpellOf<SCourtPolitics>);
    RegisterSpellCreator(SDayOfMourning::kId, CreateSpellOf<SDayOfMourning>);
    RegisterSpellCreator(SFaerieGlade::kId, CreateSpellOf<SFaerieGlade>);
    RegisterSpellCreator(SGreaterClarity::kId, CreateSpellOf<SGreaterClarity>);
    RegisterSpellCreator(SSpyAtCourt::kId, CreateSpellOf<SSpyAtCourt>);
    RegisterSpellCreator(SStandoff::kId, CreateSpellOf<SStandoff>);
    RegisterSpellCreator(SStrategicWithdrawals::kId, CreateSpellOf<SStrategicWithdrawals>);
    RegisterHelperCreator(HCourtPolitics::kId, CreateSpellOf<HCourtPolitics>);
    RegisterHelperCreator(HFaerieGlade::kId, CreateSpellOf<HFaerieGlade>);
}
