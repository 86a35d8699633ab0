// The sphere Body of the card set Aldren.
#include <new>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/facades/create_facade.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/expiry_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hp_layers.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/aldren/aldren.h"

namespace {

class SComplacency final
    : public TFiniteCantMove<TCheckInStructure<0, 1>, 3, ESpell<CInfectiousCreatureSpell, 4, 12>> {
public:
    using TFiniteCantMove::TFiniteCantMove;
    KS_CARD_IDENTITY(688, "Complacency")
    KS_CARD_CLONE(SComplacency)
};

class SFleetness final
    : public TFinite2<2, TMoveTwice<TThisTurnOnly<ESpell<CInfectiousCreatureSpell, 2, 4>>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(687, "Fleetness")
    KS_CARD_CLONE(SFleetness)
};

class SFortitude final : public TAlterMaxCurHp<2, TAlterRoot<ESpell<CInfectiousCreatureSpell, 3, 12>>> {
public:
    using TAlterMaxCurHp::TAlterMaxCurHp;
    KS_CARD_IDENTITY(212, "Fortitude")
    KS_CARD_CLONE(SFortitude)
};

// The giant climbs, and at each combat start a random enemy takes 5.
class HGiant final
    : public TCloneAs<HGiant, THelper<4144, 0, TTerrainWalk<4, ESpell<YDCreatureSpell, 3, 2>>>> {
public:
    using TCloneAs::TCloneAs;
    int OnBeginCombat() override {
        TCountedRef<CSpell> keep(this);
        YDCreature* giant = GetCreature();
        if (YDCreature* victim = RandomMinionOfEnemyGroup(giant, 4095, 0x7000)) {
            PlayGameSound(this, 26);
            ShowSpellCard(this, nullptr);
            victim->Ding(giant, this, 5, 12);
        }
        return 5;
    }
};

class SHealingBalm final : public TChangeHpFixed<1, ESpell<YDCreatureSpell, 3, 1>> {
public:
    using TChangeHpFixed::TChangeHpFixed;
    KS_CARD_IDENTITY(98, "Healing Balm")
};

class SMinotaur final
    : public THasHelper<4142, TAddOneSpell<TMakeSpell<4141, 0>,
                                           TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, 1, 16>>>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(312, "Minotaur")
};

class HMinotaursAxe final
    : public TCloneAs<
          HMinotaursAxe,
          THelper<4142, 312,
                  TAlterFixed<1, 1,
                              TAlterRoot<TCheckReq<TCheckMinionHouse<4095, 4096>,
                                                   TWeaponArt<ESpell<YDCreatureSpell, 3, 1>>, 1, 4>>>>> {
public:
    using TCloneAs::TCloneAs;
    std::string GetArtName() override { return "minotaur"; }
};

class SMountainClimb final : public TTerrainWalk<4, ESpell<CInfectiousCreatureSpell, 3, 12>> {
public:
    using TTerrainWalk::TTerrainWalk;
    KS_CARD_IDENTITY(356, "Mountain Climb")
    KS_CARD_CLONE(SMountainClimb)
};

class SNomadicTribe final : public TPeriodic<2, ESpell<CInfectiousCreatureSpell, 3, 4>> {
public:
    using TPeriodic::TPeriodic;
    KS_CARD_IDENTITY(141, "Nomadic Tribe")
    KS_CARD_CLONE(SNomadicTribe)

    // One copy per group recruits: a swordsman while the group is small, else an archer; every copy then
    // counts down from the same value.
    void OnPeriod() override {
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        if (!KS_CHECK(minion != nullptr) || !KS_CHECK(group != nullptr))
            return;
        if (!TryBecomeActiveCopy())
            return;
        CreateRecruitInGroupIfRoom(group, 1, group->GetSize() < 4 ? 0x1000 : 0x2000);
        const int remaining = GetRemainingTurns();
        LiftToGroup(
            this,
            [remaining](CSpell* copy) {
                copy->SetRemainingTurns(remaining);
                return 0;
            },
            -1);
    }
};

class SRegenerate final : public ESpell<YDCreatureSpell, 3, 3> {
public:
    using ESpell::ESpell;
    KS_CARD_IDENTITY(79, "Regenerate")
    void OnCommencePhase() override { HealMinion(GetCreature(), -1); }
};

class SRiteOfGrowth final
    : public TAlterFixed<1, 1, TAlterMaxCurHp<4, TAlterRoot<ESpell<YDCreatureSpell, 3, 3>>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(6, "Rite of Growth")
};

class SRitualCleansing final : public TDispel<3, ESpell<YDCreatureSpell, 2, 1>> {
public:
    using TDispel::TDispel;
    KS_CARD_IDENTITY(146, "Ritual Cleansing")
};

class SShamansWalk;
// Flight for the shaman's whole group while the shaman's spell lasts.
using HShamansFlight =
    THelper<4120, 0, TTellsMother<SShamansWalk, TTerrainWalk<32, ESpell<CInfectiousCreatureSpell, 3, 4>>>>;

class SShamansWalk final : public TGroupMother<HShamansFlight, ESpell<YDCreatureSpell, 3, 1>> {
public:
    using TGroupMother::TGroupMother;
    KS_CARD_IDENTITY(187, "Shaman's Walk")
};

class SStrengthOfBody final
    : public TCheckReq<TCheckMinionHouse<4095, 4096>,
                       TAlterFixed<1, 1, TAlterRoot<ESpell<YDCreatureSpell, 3, 1>>>, 1, 4> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(44, "Strength of Body")
};

} // namespace

void RegisterAldBodySpells() {
    RegisterSpellCreator(688, CreateSpellOf<SComplacency>);
    RegisterSpellCreator(687, CreateSpellOf<SFleetness>);
    RegisterSpellCreator(212, CreateSpellOf<SFortitude>);
    RegisterSpellCreator(98, CreateSpellOf<SHealingBalm>);
    RegisterSpellCreator(312, CreateSpellOf<SMinotaur>);
    RegisterSpellCreator(356, CreateSpellOf<SMountainClimb>);
    RegisterSpellCreator(79, CreateSpellOf<SRegenerate>);
    RegisterSpellCreator(6, CreateSpellOf<SRiteOfGrowth>);
    RegisterSpellCreator(146, CreateSpellOf<SRitualCleansing>);
    RegisterSpellCreator(141, CreateSpellOf<SNomadicTribe>);
    RegisterSpellCreator(187, CreateSpellOf<SShamansWalk>);
    RegisterSpellCreator(44, CreateSpellOf<SStrengthOfBody>);
    RegisterHelperCreator(4144, CreateSpellOf<HGiant>);
    RegisterHelperCreator(4142, CreateSpellOf<HMinotaursAxe>);
}
