// The sphere Life of the card set Vessary.
#include <new>
#include <string>

#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/dies_if_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/initiative_layers.h"
#include "kestrane/spells/_support/keep_recruit_layers.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/move_if_layers.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/vessary/vessary.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

// Lienna keeps the edge for her player while she lives.
using HLienna = THelper<
    4174, 0,
    TIsHero<TKeepInitiative<kChooseController, ESpell<YDCreatureSpell, kSpellTypeHero, kTargetRecruit>>>>;

// A Life archer, only on a group standing in a forest.
class XLienna final
    : public TCheckReq<
          TCheckTerrain<kTerrainForest, 1>,
          TAddHero<kHouseLifeBit, kClassArcher, HLienna::kId,
                   ESpell<CInfectiousCreatureSpell, kSpellTypeHero, kTargetRecruitGroup>, SCreaturePromote>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(440, "Lienna")
    KS_CARD_CLONE(XLienna)
};

// The bard's wound level before a blow: 0 above five eighths of its hit points, 2 below two fifths.
int BardWoundLevel(YDCreature* bard) {
    const int max = bard->GetMaxHitPoints();
    const int v = max == 0 ? 0 : bard->GetHitPoints() * 64 / max;
    if (v >= 40)
        return 0;
    return v < 25 ? 2 : 1;
}

class HBard;
// +1 melee damage on every minion of the bard's group.
using HBardsSong =
    THelper<4159, 0,
            TTellsMother<HBard, TAlterFixed<1, 1,
                                            TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration,
                                                              kTargetRecruitGroup>>>>>;

// The bard fights with nothing but armour, and sings its group into better blows.
class HBard final
    : public TCloneAs<
          HBard,
          THelper<4158, 0,
                  TGroupMother<
                      HBardsSong,
                      TCardArt<TWeaponArt<TAlterFixed<
                          1, -1000,
                          TAlterFixed<2, -1000,
                                      TAlterFixed<8, 2,
                                                  TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration,
                                                                    kTargetRecruit>>>>>>>>>> {
public:
    using TCloneAs::TCloneAs;
    static constexpr int kFirstWoundSound = 23; // green, yellow, red

    std::string GetArtName() override { return "harp"; }
    // The event comes before the blow is taken off the hit points: the sound tells how the bard was.
    void OnPostTookDamage(YDCreature* attacker, int amount) override {
        TCloneAs::OnPostTookDamage(attacker, amount);
        YDCreature* bard = GetCreature();
        if (attacker && amount != 0 && bard)
            PlayGameSound(this, kFirstWoundSound + BardWoundLevel(bard));
    }
};

class SBard final
    : public TAddRecruit<kHouseLifeBit, kClassSwordsman,
                         ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetRecruitGroup>> {
public:
    using TAddRecruit::TAddRecruit;
    KS_CARD_IDENTITY(411, "Bard")
    KS_CARD_CLONE(SBard)
    void OnRecruitAdded(YDCreature* recruit) override {
        CastSpellOnMinion(new (std::nothrow) HBard(GetController()), recruit, this, 0);
    }
};

// When the minion dies, one like it is recruited in its controller's keep.
class SIncarnate final
    : public TAddsOrbholdRecruit<kHostHouse, kHostClass,
                                 ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TAddsOrbholdRecruit::TAddsOrbholdRecruit;
    KS_CARD_IDENTITY(442, "Incarnate")
    int RecruitPlayerChoice() override { return kChooseTargetController; }
    void OnOwnDies(YDCreature* killer) override {
        TAddsOrbholdRecruit::OnOwnDies(killer);
        TCountedRef<CSpell> keep(this);
        ShowSpellCard(this, GetSpellSquare(this));
        AddRecruit();
    }
};

// The group may not leave its square's terrain for three turns.
class STerrainBind final
    : public TFinite2<3, TCantMoveIf<SSGQNeqTerrain,
                                     ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetGroup>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(409, "Terrain Bind")
    KS_CARD_CLONE(STerrainBind)
};

// The undine swims, and dies at the next phase that finds its square no longer water.
class HUndine final
    : public TCloneAs<
          HUndine,
          THelper<4188, 0,
                  TTerrainWalk<kWalkSwimming, TDiesMinionIf<1, TCheckTerrain<kTerrainWater, 0>,
                                                            ESpell<YDCreatureSpell, kSpellTypeAlteration,
                                                                   kTargetMonster>>>>> {
public:
    using TCloneAs::TCloneAs;
    void OnCommencePhase() override {
        TCloneAs::OnCommencePhase();
        DieIfDue(GetCreature());
    }
    void OnPreMovePhase() override {
        TCloneAs::OnPreMovePhase();
        DieIfDue(GetCreature());
    }
    WalkAnswerName OnPreCombatPhase() override {
        DieIfDue(GetCreature());
        return kWalkNeutral;
    }
};

// A water monster that cannot move, with the siren's song.
class SUndine final
    : public TCheckReq<
          TCheckTerrain<kTerrainWater, 1>,
          TAddOneSpell<
              TMakeSpell<HUndine::kId, kOwnTargetType>,
              TAddOneSpell<
                  TMakeSpell<443, kOwnTargetType>,
                  TAddOneSpell<TMakeSpell<HCantMove::kId, kOwnTargetType>,
                               TCreateMonsterGroup<
                                   1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(437, "Undine")
    static constexpr MonsterDefn kMonster = {
        kHouseLife,
        0,
        {.m_melee = 2, .m_maxHitPoints = 15, .m_attacks = 1, .m_level = 3},
        {.m_spare = 0,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 0,
         .m_priorityRule = 3,
         .m_huntRange = 0,
         .m_huntStyle = 0}};
};

} // namespace

void RegisterVesLifeSpells() {
    RegisterSpellCreator(XLienna::kId, CreateSpellOf<XLienna>);
    RegisterHelperCreator(HLienna::kId, CreateSpellOf<HLienna>);
    RegisterSpellCreator(SBard::kId, CreateSpellOf<SBard>);
    RegisterSpellCreator(SIncarnate::kId, CreateSpellOf<SIncarnate>);
    RegisterSpellCreator(STerrainBind::kId, CreateSpellOf<STerrainBind>);
    RegisterSummoningCard<SUndine>();
    RegisterHelperCreator(HUndine::kId, CreateSpellOf<HUndine>);
}
