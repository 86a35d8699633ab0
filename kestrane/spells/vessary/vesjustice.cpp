// The sphere Justice of the card set Vessary.
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/closed_countdown_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/square_mothers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/vessary/vessary.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"

namespace {

// No minion spell reaches the hero. When he dies his card shows, his group leaves a battle in progress, and
// an open square without structure becomes a town of his player.
class HDracha final
    : public TCloneAs<HDracha,
                      THelper<4173, 0,
                              TIsHero<TSquander<TCmpTT<kTargetMinion>,
                                                ESpell<YDCreatureSpell, kSpellTypeHero, kTargetRecruit>,
                                                kWalkNeutral, kWalkRefuse>>>> {
public:
    using TCloneAs::TCloneAs;

    // The hero, his group and square are taken first: the withdrawal and the town may let go of this
    // helper.
    void OnOwnDies(YDCreature* killer) override {
        TCloneAs::OnOwnDies(killer);
        TCountedRef<CSpell> keep(this);
        YDCreature* hero = GetCreature();
        CPlayer* player = hero ? hero->GetController() : nullptr;
        CGroup* group = hero ? hero->GetGroup() : nullptr;
        CSquare* square = group ? group->GetSquare() : nullptr;
        CGameContext* game = Game();
        if (!KS_CHECK(square != nullptr && player != nullptr && game != nullptr))
            return;
        SBattleTimerPause pause(*game);
        ShowSpellCard(this, square);
        IKSKernel* kernel = Kernel();
        if (kernel && !IsNoBattle(*kernel))
            if (CSpell* withdraw = CreateHelperById(HWithdrawBattle::kId, player))
                CastSpellOnGroup(withdraw, group, this, 0);
        if (!square->HasStructure() && square->GetStructurePart() == -1)
            square->CreateColony(player->GetIndex(), this);
    }
};

// A Justice swordsman on a structure's square that nobody or the caster holds.
class XDracha final
    : public TCheckReq<TCheckIsFriendly<1>,
                       TAddHero<kHouseJusticeBit, kClassSwordsman, HDracha::kId,
                                ESpell<CSpell, kSpellTypeHero, kTargetStructure>, SCreaturePromote>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(434, "Dracha")
};

// For two turns nobody leaves or enters the structure's square.
class SCityState final
    : public TFinite2<2, TCantCross<ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(457, "City-State")
};

// A guardian that never moves from its square.
class SEbonGuardian final
    : public TAddOneSpell<
          TMakeSpell<HCantMove::kId, kOwnTargetType>,
          TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(435, "Ebon Guardian")
    static constexpr MonsterDefn kMonster = {
        kHouseJustice,
        0,
        {.m_melee = 2, .m_maxHitPoints = 18, .m_armor = 3, .m_attacks = 2, .m_level = 1},
        {.m_spare = 0,
         .m_moveRange = 0,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 0,
         .m_priorityRule = 9,
         .m_huntRange = 0,
         .m_huntStyle = 0}};
};

class SJusticarsReserve;

// On each square around the reserve: summoning is allowed here (6 outranks the world rule's 1). It ends
// with the card's count, without a card of its own popping up.
using HReserveSquare =
    THelper<4186, 436,
            TTellsMother<SJusticarsReserve,
                         TFiniteZoom<6, 0,
                                     TSquander<TCmpST<kSpellTypeSummoning>,
                                               ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>,
                                               kWalkNeutral, kWalkAllow>>>>;

// On the world while the reserve stands: summoning is refused everywhere else.
using HReserveWorld =
    THelper<4187, 0,
            TTellsMother<SJusticarsReserve, TSquander<TCmpST<kSpellTypeSummoning>,
                                                      ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>,
                                                      kWalkNeutral, kWalkWeakRefuse>>>;

// For six turns summoning is possible only on the squares around it; its card pops up at the end.
class SJusticarsReserve final
    : public TSquareMother<
          HReserveSquare, kGatherBlock, kSqNoStructure | kSqNoFootprint,
          TOneChild<HReserveWorld, TFiniteZoom<6, 1, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>> {
public:
    explicit SJusticarsReserve(CPlayer* owner) : TSquareMother(owner) { SetMirageProof(true); }
    KS_CARD_IDENTITY(436, "Justicars' Reserve")

    // Only the square rules are kept in the child list; the world rule is the one child.
    void AddChild(CSpell* child) {
        if (IsSquareRule(child))
            TSquareMother::AddChild(child);
    }
    void RemoveChild(CSpell* child) {
        if (IsSquareRule(child))
            TSquareMother::RemoveChild(child);
    }

private:
    static bool IsSquareRule(const CSpell* child) { return child && child->GetId() == HReserveSquare::kId; }
};

// No recruit may join the group.
class SOstracize final
    : public TCantJoin<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>> {
public:
    using TCantJoin::TCantJoin;
    KS_CARD_IDENTITY(412, "Ostracize")
    KS_CARD_CLONE(SOstracize)
};

} // namespace

void RegisterVesJusticeSpells() {
    RegisterSpellCreator(XDracha::kId, CreateSpellOf<XDracha>);
    RegisterHelperCreator(HDracha::kId, CreateSpellOf<HDracha>);
    RegisterSpellCreator(SCityState::kId, CreateSpellOf<SCityState>);
    RegisterSummoningCard<SEbonGuardian>();
    RegisterSpellCreator(SJusticarsReserve::kId, CreateSpellOf<SJusticarsReserve>);
    RegisterSpellCreator(SOstracize::kId, CreateSpellOf<SOstracize>);
    RegisterHelperCreator(HReserveSquare::kId, CreateSpellOf<HReserveSquare>);
}
