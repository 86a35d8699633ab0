// The locus cards of the set: mana for one turn, mana sources on the world and on structures, and a few
// cards that pay by a rule of their own.
#include <new>
#include <string>

#include "kestrane/entities/minion_classes.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/aura_layers.h"
#include "kestrane/spells/_support/expiry_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/locus_layers.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/aldren/aldren.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"

namespace {

// One class per card over a shared chain: the pairs on the world differ only in id and name.
#define KS_LOCUS_CARD(Class, Base, id, name)                                                                 \
    class Class final : public Base {                                                                        \
    public:                                                                                                  \
        explicit Class(CPlayer* owner) : Base(owner) {}                                                      \
        KS_CARD_IDENTITY(id, name)                                                                           \
    };

// Each line stamps out a final class that adds only a constructor and an identity to its base, so
// all behaviour sits in the template. A change to TGlobeBurst therefore reaches all six bursts at
// once, and they differ from one another only in mana kind, id and name.
KS_LOCUS_CARD(SBurstOfOrder, TGlobeBurst<kManaOrder>, 338, "Burst of Order")
KS_LOCUS_CARD(SBurstOfStrife, TGlobeBurst<kManaStrife>, 339, "Burst of Strife")
KS_LOCUS_CARD(SBurstOfClarity, TGlobeBurst<kManaClarity>, 340, "Burst of Clarity")
KS_LOCUS_CARD(SBurstOfMystery, TGlobeBurst<kManaMystery>, 341, "Burst of Mystery")
KS_LOCUS_CARD(SBurstOfWill, TGlobeBurst<kManaWill>, 337, "Burst of Will")
KS_LOCUS_CARD(SBurstOfWorld, TGlobeBurst<kManaWorld>, 336, "Burst of World")

using PPactOfMystery = TNextTurnOnly<TMirrorOwner<TCountDies<
    kMatchSame, TAddMana<TOneMana<0, kManaMystery>, ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>>>>>;
// The chain needs an alias because the preprocessor splits macro arguments at each comma outside
// parentheses, and angle brackets do not protect one. TGlobeBurst<kManaOrder> has no comma and can
// be passed directly; this chain written in place would reach the four-parameter macro as many
// more arguments and fail to compile.
KS_LOCUS_CARD(SPactOfMystery, PPactOfMystery, 224, "Pact of Mystery")

KS_LOCUS_CARD(SThresholdOfOrder, TGlobe1Mana<kManaOrder>, 287, "Threshold of Order")
KS_LOCUS_CARD(SSignOfOrder, TGlobe1Mana<kManaOrder>, 677, "Sign of Order")
KS_LOCUS_CARD(SAugurOfStrife, TGlobe1Mana<kManaStrife>, 288, "Augur of Strife")
KS_LOCUS_CARD(SCauldronOfStrife, TGlobe1Mana<kManaStrife>, 673, "Cauldron of Strife")
KS_LOCUS_CARD(SFocusOfClarity, TGlobe1Mana<kManaClarity>, 290, "Focus of Clarity")
KS_LOCUS_CARD(SPointOfClarity, TGlobe1Mana<kManaClarity>, 679, "Point of Clarity")
KS_LOCUS_CARD(SBalanceOfMystery, TGlobe1Mana<kManaMystery>, 289, "Balance of Mystery")
KS_LOCUS_CARD(SRiteOfMystery, TGlobe1Mana<kManaMystery>, 674, "Rite of Mystery")
KS_LOCUS_CARD(SCenotaphOfWill, TGlobe1Mana<kManaWill>, 285, "Cenotaph of Will")
KS_LOCUS_CARD(SOculusOfWill, TGlobe1Mana<kManaWill>, 675, "Oculus of Will")
KS_LOCUS_CARD(SAuraOfWorld, TGlobe1Mana<kManaWorld>, 286, "Aura of World")
KS_LOCUS_CARD(SSourceOfWorld, TGlobe1Mana<kManaWorld>, 678, "Source of World")

KS_LOCUS_CARD(SCitadel, TTown2Mana<kManaOrder>, 280, "Citadel")
KS_LOCUS_CARD(SCallToArms, TTown2Mana<kManaStrife>, 279, "Call to Arms")
KS_LOCUS_CARD(SRingOfLight, TTown2Mana<kManaClarity>, 281, "Ring of Light")
KS_LOCUS_CARD(SNecropolis, TTown2Mana<kManaMystery>, 282, "Necropolis")
KS_LOCUS_CARD(SWillToPower, TTown2Mana<kManaWill>, 283, "Will to Power")
KS_LOCUS_CARD(SWorldDance, TTown2Mana<kManaWorld>, 284, "World Dance")

using PAstronomicClock =
    TAddMana<TOneMana<1, kManaWill>, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>;
// Spell type and target match those of The Star Chamber; the two cards part only at the mana
// source, a fixed mana kind here and a house there.
KS_LOCUS_CARD(SAstronomicClock, PAstronomicClock, 139, "Astronomic Clock")
using PTheStarChamber =
    TAddMana<THouseMana<1, kHouseJusticeBit>, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>;
// THouseMana takes its house as a bit here and in Kumatru Library, while Prophet passes kOwnHouse
// in the same place.
KS_LOCUS_CARD(STheStarChamber, PTheStarChamber, 145, "The Star Chamber")

// The bonus comes with the production of the turn after the cast; from the turn after that a town under
// the trade yields no basic mana. The spell stays, silently, when its count runs out.
using PDrachasTrade = TFinite2<
    2, TCancelStructureManaIf<12, TCheckSpell<TSpDur_leq<0>>,
                              TAddMana<THouseManaIf<3, kOwnHouse, TCheckSpell<TSpDur_eq<1>>>,
                                       TAddMana<TPrimaryManaIf<3, kOwnHouse, TCheckSpell<TSpDur_eq<1>>>,
                                                ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>>>>;
// Written out by hand because the macro leaves no room for the two overrides below. The count
// starts at 2, where neither condition in the chain holds. At 1 both TSpDur_eq<1> layers add their
// mana, and at 0 or below they stop and TSpDur_leq<0> turns the cancelling on. The conditions
// never overlap, so the bonus turn still has its basic mana; a changed starting count or threshold
// shifts these phases against each other.
class SDrachasTrade final : public PDrachasTrade {
public:
    using PDrachasTrade::PDrachasTrade;
    KS_CARD_IDENTITY(711, "Dracha's Trade")
    bool ShowsCardWhenDone() override { return false; }
    // The lasting cost depends on this: cancelling starts only when the count is down to 0, so a
    // spell that dispelled itself at that point would give the bonus and take nothing afterwards.
    bool DispelsWhenDone() override { return false; }
};

using PProphet = TAddManaWho<THouseMana<1, kOwnHouse>, SPayBothPlayers,
                             ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>;
// Built on YDCreatureSpell, unlike the other chains spelled out here, which end in CSpell; its
// target is a recruit. TAddManaWho takes the payee as a policy separate from the mana source, so
// either can be changed alone.
KS_LOCUS_CARD(SProphet, PProphet, 190, "Prophet")
using PKumatruLibrary = TAddManaWho<THouseMana<1, kHouseMindBit>, SPayOwnerOfOccupant,
                                    ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>;
// Same layer as Prophet with another payee policy: the occupant of the square decides who is paid,
// not who cast the card.
KS_LOCUS_CARD(SKumatruLibrary, PKumatruLibrary, 195, "Kumatru Library")
using PLimbo =
    TPave<-100, kTerrainBarren,
          TAddManaWho<TOneMana<1, kManaStrife>, TPayCasterIf<TMinionHouse<kAllHousesMask, kClassAnyRecruit>>,
                      TAlterTheirsIf<1, -1, SIsTrue,
                                     TAlterRoot<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>>>;
// With kAllHousesMask the payment condition narrows by class alone, so a recruit of any house
// counts. SIsTrue likewise leaves the 1, -1 alteration with no condition beyond the side it
// applies to.
KS_LOCUS_CARD(SLimbo, PLimbo, 142, "Limbo")

#undef KS_LOCUS_CARD

} // namespace

// The card classes live in an unnamed namespace, so other source files cannot name them and reach
// them through the creators handed over here. A new card needs its class above and a line here,
// and this must run before one of these ids is asked for.
void RegisterAldLocusSpells() {
    RegisterSpellCreator(SBurstOfOrder::kId, &CreateSpellOf<SBurstOfOrder>);
    RegisterSpellCreator(SBurstOfStrife::kId, &CreateSpellOf<SBurstOfStrife>);
    RegisterSpellCreator(SBurstOfClarity::kId, &CreateSpellOf<SBurstOfClarity>);
    RegisterSpellCreator(SBurstOfMystery::kId, &CreateSpellOf<SBurstOfMystery>);
    RegisterSpellCreator(SBurstOfWill::kId, &CreateSpellOf<SBurstOfWill>);
    RegisterSpellCreator(SBurstOfWorld::kId, &CreateSpellOf<SBurstOfWorld>);
    RegisterSpellCreator(SPactOfMystery::kId, &CreateSpellOf<SPactOfMystery>);
    RegisterSpellCreator(SThresholdOfOrder::kId, &CreateSpellOf<SThresholdOfOrder>);
    RegisterSpellCreator(SSignOfOrder::kId, &CreateSpellOf<SSignOfOrder>);
    RegisterSpellCreator(SAugurOfStrife::kId, &CreateSpellOf<SAugurOfStrife>);
    RegisterSpellCreator(SCauldronOfStrife::kId, &CreateSpellOf<SCauldronOfStrife>);
    // Each call names its class twice and the two must agree. Pairing SPointOfClarity::kId with
    // CreateSpellOf<SFocusOfClarity> would still compile, and id 679 would then produce the card
    // whose identity is 290.
    RegisterSpellCreator(SPointOfClarity::kId, &CreateSpellOf<SPointOfClarity>);
    RegisterSpellCreator(SFocusOfClarity::kId, &CreateSpellOf<SFocusOfClarity>);
    RegisterSpellCreator(SBalanceOfMystery::kId, &CreateSpellOf<SBalanceOfMystery>);
    RegisterSpellCreator(SRiteOfMystery::kId, &CreateSpellOf<SRiteOfMystery>);
    RegisterSpellCreator(SCenotaphOfWill::kId, &CreateSpellOf<SCenotaphOfWill>);
    RegisterSpellCreator(SOculusOfWill::kId, &CreateSpellOf<SOculusOfWill>);
    RegisterSpellCreator(SAuraOfWorld::kId, &CreateSpellOf<SAuraOfWorld>);
    RegisterSpellCreator(SSourceOfWorld::kId, &CreateSpellOf<SSourceOfWorld>);
    RegisterSpellCreator(SCitadel::kId, &CreateSpellOf<SCitadel>);
    RegisterSpellCreator(SCallToArms::kId, &CreateSpellOf<SCallToArms>);
    RegisterSpellCreator(SRingOfLight::kId, &CreateSpellOf<SRingOfLight>);
    RegisterSpellCreator(SNecropolis::kId, &CreateSpellOf<SNecropolis>);
    RegisterSpellCreator(SWillToPower::kId, &CreateSpellOf<SWillToPower>);
    RegisterSpellCreator(SWorldDance::kId, &CreateSpellOf<SWorldDance>);
    RegisterSpellCreator(SAstronomicClock::kId, &CreateSpellOf<SAstronomicClock>);
    RegisterSpellCreator(STheStarChamber::kId, &CreateSpellOf<STheStarChamber>);
    RegisterSpellCreator(SDrachasTrade::kId, &CreateSpellOf<SDrachasTrade>);
    RegisterSpellCreator(SProphet::kId, &CreateSpellOf<SProphet>);
    RegisterSpellCreator(SKumatruLibrary::kId, &CreateSpellOf<SKumatruLibrary>);
    // The ids registered here are the same 31 that kLocus lists in the lockstep test. That list is
    // kept by hand, so a card added here is not played in those games until its id is added there
    // too.
    RegisterSpellCreator(SLimbo::kId, &CreateSpellOf<SLimbo>);
}
