// The sphere Body of the card set Vessary.
#include <string>

#include "kestrane/entities/minion_classes.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/hp_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/novice_summoning_layers.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/spells/_support/structure_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/were_layers.h"
#include "kestrane/spells/vessary/vessary.h"
#include "orbhold/selements/houses.h"

namespace {

// This id and the next are bare numbers handed to TMakeSpell, so they must match the cards'
// registered ids; no type here would catch a mismatch.
constexpr int kRiteOfGrowthId = 6;
constexpr int kCaravanId = 199;

using HOlotus = THelper<4170, 0, TIsHero<ESpell<YDCreatureSpell, kSpellTypeHero, kTargetRecruit>>>;

// Once the hero stands, every Body recruit in a recruit group of either player, the hero too, gets a Rite of
// Growth of the caster's unless it carries one.
class XOlotus final
    : public TAddHero<
          kHouseBodyBit, kClassSwordsman, HOlotus::kId,
          TApplyToSquares<kChooseNobody, kGatherBoard, kSqGroup | kSqNoMonsterGroup,
                          TCastEachMinion<TMinionHouse<kHouseBodyBit, kClassAnyRecruit>, SCastOnce,
                                          TVisible<TMakeSpell<kRiteOfGrowthId, kOwnTargetType>, 1>>,
                          ESpell<CInfectiousCreatureSpell, kSpellTypeHero, kTargetRecruitGroup>>,
          SCreaturePromote> {
public:
    using TAddHero::TAddHero;
    // The id is also the name of the hero's tile folder, nations\heroes\446\, so the two change
    // together.
    KS_CARD_IDENTITY(446, "Olotus")
    KS_CARD_CLONE(XOlotus)
};

// The check admits swordsmen of every house and refuses archers and monsters. The minion enters
// play as a bear, with melee and attacks one higher and armor and level one lower, then switches
// form on about one turn start in four. The draws come from the game's seeded random numbers, so
// the same seed gives the same turns. A dispel in either form restores the natural stats and tile.
class SBearSpirit final
    : public TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
                       TWereForm<4, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(448, "Bear Spirit")
    std::string GetTileFolder() override { return "werebear"; }
};

// The structure trains a novice every turn for seven turns.
class SFertility final
    : public TFinite2<7,
                      TAlterNovicePeriod<TSetN<1>, ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>> {
public:
    using TFinite2::TFinite2;
    // The period is set to 1, not lowered by a step: a period of 5 reads as 1 while the spell
    // lasts and as 5 again afterwards. Six turn starts leave the spell in place and the seventh
    // ends it.
    KS_CARD_IDENTITY(458, "Fertility")
};

// Caravan is made with the group as its target, not with its own target type, although it is found
// on the monster itself.
class SPriodont final
    : public TAddOneSpell<
          TMakeSpell<kCaravanId, kTargetGroup>,
          TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(447, "Priodont")
    static constexpr MonsterDefn kMonster = {
        kHouseBody,
        kMonsterGroupGuards,
        {.m_melee = 2, .m_maxHitPoints = 14, .m_armor = 4, .m_attacks = 1, .m_level = 1},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 5,
         .m_huntStyle = 0}};
};

// Attacks +1 and five more hit points, at most and at present.
using HRampage = THelper<
    4281, 403,
    TAlterFixed<
        4, 1, TAlterMaxCurHp<5, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>>>;

// Waits on its square for the first monster group summoned there.
class SRampage final
    : public THasHelper<HRampage::kId,
                        TExpirePostSummoning<TCastIterOnSummoning<
                            kClassMonster, SIsTrue, SCastOnce, TMakeSpell<HRampage::kId, kOwnTargetType>,
                            ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>> {
public:
    using THasHelper::THasHelper;
    // The number 403 also stands in HRampage, which is declared earlier and cannot take it from
    // here, so change both together. Recruits summoned on the square leave the card waiting.
    // Monsters use it up: one of 10 hit points goes to 15, and one that already carries the helper
    // gets no second.
    KS_CARD_IDENTITY(403, "Rampage")
};

} // namespace

// The classes above are local to this file, so this function is their only way out. A helper needs
// its own entry beside its card's, because the card refers to it by id alone.
void RegisterVesBodySpells() {
    RegisterSpellCreator(XOlotus::kId, CreateSpellOf<XOlotus>);
    RegisterHelperCreator(HOlotus::kId, CreateSpellOf<HOlotus>);
    RegisterSpellCreator(SBearSpirit::kId, CreateSpellOf<SBearSpirit>);
    RegisterSpellCreator(SFertility::kId, CreateSpellOf<SFertility>);
    RegisterSummoningCard<SPriodont>();
    RegisterSpellCreator(SRampage::kId, CreateSpellOf<SRampage>);
    RegisterHelperCreator(HRampage::kId, CreateSpellOf<HRampage>);
}
