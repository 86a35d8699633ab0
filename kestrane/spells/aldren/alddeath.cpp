// The death cards of the set: killing, saving from death, the dead raised as monsters, and curses on the
// living.
#include <new>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/aura_layers.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_deaths.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/dying_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hp_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/spells/_support/square_mothers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/_support/touch_layers.h"
#include "kestrane/spells/aldren/aldren.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/sounds.h"

namespace {

// A world card, cast without a target square or minion. In the test a monster in a group led by a
// recruit survives, and so does a recruit in a group led by a monster, so the recruit filter here
// is not the only thing that decides who dies.
class SApocalypse final
    : public TApplyToSquares<
          kChooseNobody, kGatherBoard, 4194320,
          TApplyEachMinion<TMinionHouse<kAllHousesMask, kClassAnyRecruit>, TKicksTheBucket<1>>,
          ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>> {
public:
    using TApplyToSquares::TApplyToSquares;
    KS_CARD_IDENTITY(333, "Apocalypse")
};

// Two nested layers, one for each stat: selector 1 is melee damage and selector 2 is missile
// damage. Both layers sit on the same target, so a swordsman loses 1 melee and an archer loses 1
// missile damage from the same card. A new stat would need a further layer around these.
class SBodyRot final
    : public TAlterFixed<
          1, -1,
          TAlterFixed<2, -1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(97, "Body Rot")
};

// Selector 8 is armour. The minion filter picks who gains it, so a swordsman on the structure gets
// 1 more while a monster beside him gets nothing. The bonus lasts only as long as the card, which
// goes when the structure changes hands, even if it had no owner before.
class SBolsteringSpirit final
    : public TAlterTheirsIf<
          8, 1, TMinionHouse<kAllHousesMask, kClassAnyRecruit>,
          TAlterRoot<TWhileFighting<TWhileOwned<ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>>>> {
public:
    using TAlterTheirsIf::TAlterTheirsIf;
    KS_CARD_IDENTITY(691, "Bolstering Spirit")
};

// The base counts the deaths and calls the hook below when the combat ends. With no deaths the
// hook is not called, so neither the card nor any healing appears.
class SGiftsOfTheFallen final
    : public TCountDiesInCombat<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>> {
public:
    using TCountDiesInCombat::TCountDiesInCombat;
    KS_CARD_IDENTITY(136, "Gifts of the Fallen")
    KS_CARD_CLONE(SGiftsOfTheFallen)
    // The group that lost minions in the combat is healed fully, once.
    void OnCombatDeaths(unsigned int) override {
        // The count passed in is ignored: two deaths heal the group once, just like one. A missing
        // minion or group is tolerated here and simply leaves the loop below nothing to walk.
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        ShowSpellCard(this, nullptr);
        // Dead members are passed over. The amount -1 stands for a full heal, so a survivor at 3
        // of 10 goes back to 10.
        for (YDCreature* m = group ? group->GetFirstMinion() : nullptr; m; m = m->GetNext())
            if (m->IsAlive())
                HealMinion(m, -1);
    }
};

// Declared early because the two types need each other: the helper names this class as its mother,
// and the mother names the helper as a template argument. Dispelling the mother takes its helpers
// along. Dispelling helpers one at a time leaves the mother in place until the last of them is
// gone.
class SHauntedForest;

// One per square of the haunted forest: while the square is Forest, minions there lose a level.
using HHauntedForest = THelper<
    4113, 207,
    THasHelper<
        HForest::kId,
        TTellsMother<
            SHauntedForest,
            TCheckReq<TCheckTerrain<kTerrainForest, 1>,
                      TAlterTheirsIf<16, -1,
                                     TMinionHouse<kAllHousesMask & ~(kHouseDeathBit | kHouseAbominationBit),
                                                  kClassAnyMinion>,
                                     TAlterRoot<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>,
                      kWalkNeutral, kWalkRefuse>>>>;

// The square is made Forest first, so the connected Forest region gathered next always holds it.
class SHauntedForest final
    : public THasHelper<HForest::kId,
                        THiddenSquareMother<HHauntedForest, kGatherRegion | kGatherSkipSpell, 2112,
                                            TPave<-100, kTerrainForest,
                                                  ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>> {
public:
    // The constructor is written out instead of inherited so that the flag is set on every
    // instance before it can be cast.
    explicit SHauntedForest(CPlayer* owner) : THasHelper(owner) { SetMirageProof(true); }
    KS_CARD_IDENTITY(207, "Haunted Forest")
};

// The second argument is the group size, here 8 against 1 for the two skeleton cards. In kMonster
// the designated fields must stay in the order the structs declare them, and a field left out,
// such as m_level here, takes its default.
class SLegionOfTheDead final
    : public TCreateMonsterGroup<1, 8, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>> {
public:
    using TCreateMonsterGroup::TCreateMonsterGroup;
    KS_CARD_IDENTITY(15, "Legion of the Dead")
    static constexpr MonsterDefn kMonster = {kHouseDeath,
                                             kMonsterGroupRoams,
                                             {.m_melee = 2, .m_maxHitPoints = 4, .m_attacks = 1},
                                             {.m_spare = -1,
                                              .m_moveRange = 1,
                                              .m_preyKinds = 3,
                                              .m_hostility = 1,
                                              .m_largestPrey = 8,
                                              .m_priorityRule = 3,
                                              .m_huntRange = 5,
                                              .m_huntStyle = 3}};
    const char* GetGroupName() override { return "Undead Warrior"; }
};

// The helper tells this class about its own end, so the name must exist before the helper, while
// the full definition has to follow it.
class SNecromancer;

// Saves its minion from death once, at the price of 2 maximum hit points; never the Necromancer's own.
class HNecromancer final
    : public THelper<
          4127, 0,
          TTellsMother<SNecromancer, TCancelDying<3, 0,
                                                  ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration,
                                                         kTargetRecruitGroup>>>> {
public:
    using THelper::THelper;
    // In this file the cards built on CInfectiousCreatureSpell are the ones that carry a clone
    // macro, each naming its own class.
    KS_CARD_CLONE(HNecromancer)
    bool ShowsCardOnCancel() override { return true; }
    // Compares by pointer with the minion the mother card lies on. Without a mother the answer is
    // false, so the helper then treats its minion like any other and may save it.
    bool IsMothersMinion(const YDCreature* minion) const {
        const CSpell* mother = GetMother();
        return mother && mother->GetCreature() == minion;
    }
    // The checks run from cheapest to most specific, and each early exit answers kWalkNeutral,
    // which lets the death go on. Only a call that passes them all reaches the rescue in the base
    // class, pays the price and uses up the helper.
    WalkAnswerName OnOwnDying() override {
        // After one rescue the helper may still be on the minion, but a second deadly blow finds
        // it spent and kills.
        if (m_used)
            return kWalkNeutral;
        YDCreature* minion = GetCreature();
        if (!KS_CHECK(minion != nullptr))
            return kWalkNeutral;
        // The Necromancer's own minion carries a helper too, so it has to be turned away here. A
        // call for a minion that is not dying also stops here, before m_used is touched, and so
        // does not cost the one rescue.
        if (IsMothersMinion(minion) || !minion->IsDying())
            return kWalkNeutral;
        TCountedRef<CSpell> keep(this); // the rescue's dispel (mask 3) may take this helper off the minion
        const WalkAnswerName answer = THelper::OnOwnDying();
        // The price comes after the rescue, as a separate spell on the minion. The quantity is set
        // before the cast so that the spell arrives with it: a maximum of 10 becomes 8. If no
        // spell can be created for the id, the minion is saved without paying.
        if (CSpell* price = CreateHelperById(4256, GetController())) {
            price->SetQuantity(-2);
            CastOnMinion(price, minion, this, 0);
        }
        minion->GetHitPointRange();
        // Written after the base call, which is why the reference above must still hold this
        // object.
        m_used = true;
        return answer;
    }

private:
    // Kept per helper, and each minion of the group has its own helper, so one minion's rescue
    // does not use up another's.
    bool m_used = false;
};

// Puts one helper on each minion of the target's group, the target included. When the target dies,
// the card goes and the remaining helpers go with it, so the others lose their protection.
class SNecromancer final
    : public TGroupMother<HNecromancer, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TGroupMother::TGroupMother;
    KS_CARD_IDENTITY(137, "Necromancer")
};

// Two separate losses: selector 32 lowers the maximum by 2, and the outer layer wounds by 2. A
// minion at 10 of 10 ends at 6 of 8, since the lower maximum already brings it down to 8 before
// the wound is counted.
class SPlague final
    : public TTouchCurHpFixed<
          -2, TAlterFixed<32, -2,
                          TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>>> {
public:
    using TTouchCurHpFixed::TTouchCurHpFixed;
    KS_CARD_IDENTITY(176, "Plague")
    KS_CARD_CLONE(SPlague)
};

// Saves its minion once, then goes.
class SReanimate final
    : public TCancelDying<0, 0, ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetMinion>> {
public:
    using TCancelDying::TCancelDying;
    KS_CARD_IDENTITY(167, "Reanimate")
    WalkAnswerName OnOwnDying() override {
        TCountedRef<CSpell> keep(this); // it dispels itself from its own hook
        // An answer below kWalkNeutral means the death was stopped, and only then is the card
        // spent. Otherwise it stays on the minion. The answer is kept in a local because it must
        // still be returned after the dispel.
        const WalkAnswerName answer = TCancelDying::OnOwnDying();
        if (answer < kWalkNeutral)
            Dispel();
        return answer;
    }
};

// Each outer layer adds one spell to the single monster that the innermost layer summons: spell
// 356 and the missile armour helper.
class SSkeletalHorror final
    : public TAddOneSpell<
          TMakeSpell<356, kOwnTargetType>,
          TAddOneSpell<
              TMakeSpell<HMissileArmor::kId, kOwnTargetType>,
              TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(109, "Skeletal Horror")
    static constexpr MonsterDefn kMonster = {
        kHouseDeath,
        kMonsterGroupGuards,
        {.m_melee = 4, .m_maxHitPoints = 15, .m_attacks = 1, .m_level = 2},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 4,
         .m_huntRange = 5,
         .m_huntStyle = 5}};
};

// Built like the Skeletal Horror but with the missile armour layer alone, and with a weaker
// monster that roams instead of guarding.
class SSkeleton final
    : public TAddOneSpell<
          TMakeSpell<HMissileArmor::kId, kOwnTargetType>,
          TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(41, "Skeleton")
    static constexpr MonsterDefn kMonster = {
        kHouseDeath,
        kMonsterGroupRoams,
        {.m_melee = 3, .m_maxHitPoints = 10, .m_attacks = 1, .m_level = 1},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 5,
         .m_huntStyle = 3}};
};

// The requirement answers kWalkNeutral for monsters and kWalkRefuse for others. Aimed at a group
// of recruits, the cast therefore gives back null and nobody dies.
class SSlayMonster final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassMonster>,
          TDieGroup<1, ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetMonsterGroup>>,
          kWalkNeutral, kWalkRefuse> {
public:
    explicit SSlayMonster(CPlayer* owner) : TCheckReq(owner) { SetInfectiousFlag(true); }
    KS_CARD_IDENTITY(690, "Slay Monster")
    KS_CARD_CLONE(SSlayMonster)
};

// The kill does not depend on wearing the target down: one cast fells a monster with 30 hit
// points. The base plays the sound named below, once.
class SVenomdArrow final : public TThwip<1, ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetMinion>> {
public:
    using TThwip::TThwip;
    KS_CARD_IDENTITY(24, "Venom'd Arrow")
    int GetThwipSound() override { return kSoundArrowHit; }
};

// Selector 1 with +2 raises melee damage. The swordsman check lies under the alteration, so a
// refused archer gets no card at all and no change of stat.
class SVenomdBlade final
    : public TAlterFixed<
          1, 2,
          TAlterRoot<TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
                               TWeaponArt<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>,
                               kWalkNeutral, kWalkRefuse>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(701, "Venom'd Blade")
    std::string GetArtName() override { return "venom"; }
};

// The block is the target square and its eight neighbours. Squares with a structure are left out,
// and squares that are Desert already keep the Desert spell and the controller they had.
class SWasteland final
    : public THasHelper<HDesert::kId, TPaveArea<kGatherBlock, kTerrainDesert,
                                                ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(346, "Wasteland")
};

// Removes cards aimed at the minion, among them Body Rot, whose own target kind is kTargetRecruit.
// Helper spells on the same minion stay.
class SWinnowingSigil final
    : public TDispel<kTargetMinion, ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetMinion>> {
public:
    using TDispel::TDispel;
    KS_CARD_IDENTITY(692, "Winnowing Sigil")
};

} // namespace

// The classes above are local to this file, so the creators registered here are what lets other
// code make them by id. A new card needs its own line.
void RegisterAldDeathSpells() {
    RegisterSpellCreator(SApocalypse::kId, &CreateSpellOf<SApocalypse>);
    RegisterSpellCreator(SBodyRot::kId, &CreateSpellOf<SBodyRot>);
    RegisterSpellCreator(SBolsteringSpirit::kId, &CreateSpellOf<SBolsteringSpirit>);
    RegisterSpellCreator(SGiftsOfTheFallen::kId, &CreateSpellOf<SGiftsOfTheFallen>);
    RegisterSpellCreator(SHauntedForest::kId, &CreateSpellOf<SHauntedForest>);
    // Cards that define a kMonster are registered through this call instead of
    // RegisterSpellCreator. The same holds for the two skeleton cards below.
    RegisterSummoningCard<SLegionOfTheDead>();
    RegisterSpellCreator(SNecromancer::kId, &CreateSpellOf<SNecromancer>);
    RegisterSpellCreator(SPlague::kId, &CreateSpellOf<SPlague>);
    RegisterSpellCreator(SReanimate::kId, &CreateSpellOf<SReanimate>);
    RegisterSummoningCard<SSkeletalHorror>();
    RegisterSummoningCard<SSkeleton>();
    RegisterSpellCreator(SSlayMonster::kId, &CreateSpellOf<SSlayMonster>);
    RegisterSpellCreator(SVenomdArrow::kId, &CreateSpellOf<SVenomdArrow>);
    RegisterSpellCreator(SVenomdBlade::kId, &CreateSpellOf<SVenomdBlade>);
    RegisterSpellCreator(SWasteland::kId, &CreateSpellOf<SWasteland>);
    RegisterSpellCreator(SWinnowingSigil::kId, &CreateSpellOf<SWinnowingSigil>);
    // Helpers have a registration call of their own, apart from the cards.
    RegisterHelperCreator(HHauntedForest::kId, &CreateSpellOf<HHauntedForest>);
}
