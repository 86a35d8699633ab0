// The justice cards of the set: cheaper spells for the just, seas that part, sentinels and retribution.
#include <new>
#include <string>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/services/terrain_spell.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/justice_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/aldren/aldren.h"

namespace {

// The square's water terrain.
constexpr int kWaterHelper = 4100;

class SCodexOfOrder final : public TAlterHouseCost<16, 16, -1, 0, ESpell<YDCreatureSpell, 3, 1>> {
public:
    using TAlterHouseCost::TAlterHouseCost;
    KS_CARD_IDENTITY(129, "Codex of Order")
};

class SDrachasSphere final
    : public TTerrainWalk<32, TAlterDamageTaken<2, -1, ESpell<CInfectiousCreatureSpell, 3, 4>>> {
public:
    using TTerrainWalk::TTerrainWalk;
    KS_CARD_IDENTITY(131, "Dracha's Sphere")
    KS_CARD_CLONE(SDrachasSphere)
};

using HGolem = THelper<4149, 0, TAlterDamageIf<-1, TMinionHouse<4095, 4096>, ESpell<YDCreatureSpell, 3, 2>>>;

class SGolem final
    : public TCheckReq<
          TCheckAdjIter<TCheckStructureWhose<1>, 8, 0, 1, 1>,
          TAddOneSpell<TMakeSpell<4149, 0>, TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, 1, 16>>>>, 1,
          4> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(177, "Golem")
};

class SIntercession final : public TFinite2<2, TSquander<TCmpBool<1>, ESpell<CSpell, 4, 128>, 5, 4>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(359, "Intercession")
};

class SMinionOfOrder final : public TAlterFixed<16, 1, TAlterRoot<ESpell<YDCreatureSpell, 3, 3>>> {
public:
    using TAlterFixed::TAlterFixed;
    KS_CARD_IDENTITY(78, "Minion of Order")
};

using HObsidianScale = THelper<4152, 67, TAlterFixed<8, 1, TAlterRoot<ESpell<YDCreatureSpell, 3, 1>>>>;
using HObsidianDragon =
    THelper<4150, 0,
            TTerrainWalk<20, TDiesCastIterEnemy<TMinionHouse<4095, 12288>, SCastOnce, TMakeSpell<4152, 0>,
                                                ESpell<YDCreatureSpell, 3, 2>>>>;

class SObsidianDragon final
    : public THasHelper<4152, TAddOneSpell<TMakeSpell<4150, 0>,
                                           TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, 1, 16>>>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(67, "Obsidian Dragon")
};

// The sea stays parted while only the caster's groups use it; the first other group found on it drowns the
// passage.
class SPartedSea final : public TCheckReq<TCheckTerrain<2, 1>, TAllowEnter<2, ESpell<CSpell, 4, 16>>, 1, 4> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(189, "Parted Sea")

    void OnCommencePhase() override { CheckOccupant(nullptr); }
    void OnPreMovePhase() override { CheckOccupant(nullptr); }
    void OnEnter(CGroup* group, CSquare*) override { CheckOccupant(group); }
    int OnPreCombatPhase() override {
        CheckOccupant(nullptr);
        return 5;
    }

    void CheckOccupant(CGroup* group) {
        CSquare* square = GetSquare();
        if (!group)
            group = square ? square->GetGroup() : nullptr;
        if (!group || group->GetController() == GetController())
            return;
        TCountedRef<CSpell> keep(this);
        ShowSpellCard(this, nullptr);
        if (ApplyTerrainSpellTo(square, kWaterHelper, group))
            Dispel();
    }
};

// When the group's last minion dies in a battle, the group it fought dies with it.
class SPyrrhicVictory final : public ESpell<CInfectiousCreatureSpell, 4, 12> {
public:
    using ESpell::ESpell;
    KS_CARD_IDENTITY(23, "Pyrrhic Victory")
    KS_CARD_CLONE(SPyrrhicVictory)
    void OnOwnDies(YDCreature*) override {
        YDCreature* minion = GetCreature();
        if (!KS_CHECK(minion != nullptr))
            return;
        CGroup* group = minion->GetGroup();
        if (!KS_CHECK(group != nullptr))
            return;
        if (GroupHasLivingMinion(group))
            return;
        CGroup* enemy = group->GetEnemy();
        if (!enemy)
            return;
        TCountedRef<CSpell> keep(this);
        DispelSpell(this, nullptr);
        enemy->KickAll(nullptr, this, 3, nullptr);
    }
};

class SRestoration final
    : public TCheckReq<TCheckIsFriendly<1>, TDispel<15, ESpell<CInfectiousCreatureSpell, 2, 12>>, 1, 4> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(147, "Restoration")
    KS_CARD_CLONE(SRestoration)
};

// The first attacker that hurts the minion is killed by it; the damage is taken all the same.
class SRetribution final : public ESpell<YDCreatureSpell, 4, 3> {
public:
    using ESpell::ESpell;
    KS_CARD_IDENTITY(115, "Retribution")
    int OnTakeDamage(YDCreature* attacker, int amount) override {
        if (!attacker || amount == 0)
            return 5;
        TCountedRef<CSpell> keep(this);
        const SAttachMode mode(1, 3);
        KillMinionBySpell(this, attacker, GetCreature(), &mode, nullptr);
        return 5;
    }
};

class SSecondChance final : public TFullyHeal<TDispel<3, ESpell<YDCreatureSpell, 2, 1>>> {
public:
    using TFullyHeal::TFullyHeal;
    KS_CARD_IDENTITY(702, "Second Chance")
};

class SSentinel final
    : public TFiniteCantMove<TCheckInStructure<0, 1>, 3,
                             TAlterDamageZero<1, 4095, 28672, ESpell<YDCreatureSpell, 4, 3>>> {
public:
    using TFiniteCantMove::TFiniteCantMove;
    KS_CARD_IDENTITY(34, "Sentinel")
};

class SSpawnOfToganni final : public TAddNovices<2, 16, ESpell<CSpell, 2, 64>> {
public:
    using TAddNovices::TAddNovices;
    KS_CARD_IDENTITY(122, "Spawn of Toganni")
};

// Several may stand on one archer and add up.
class STrueAim final : public TCheckReq<TCheckMinionHouse<4095, 8192>,
                                        TAlterFixed<2, 1, TAlterRoot<ESpell<YDCreatureSpell, 3, 1>>>, 1, 4> {
public:
    explicit STrueAim(CPlayer* owner) : TCheckReq(owner) { SetMirageProof(true); }
    KS_CARD_IDENTITY(296, "True Aim")
};

} // namespace

void RegisterAldJusticeSpells() {
    RegisterSpellCreator(129, &CreateSpellOf<SCodexOfOrder>);
    RegisterSpellCreator(131, &CreateSpellOf<SDrachasSphere>);
    RegisterSpellCreator(177, &CreateSpellOf<SGolem>);
    RegisterSpellCreator(359, &CreateSpellOf<SIntercession>);
    RegisterSpellCreator(78, &CreateSpellOf<SMinionOfOrder>);
    RegisterSpellCreator(67, &CreateSpellOf<SObsidianDragon>);
    RegisterSpellCreator(189, &CreateSpellOf<SPartedSea>);
    RegisterSpellCreator(23, &CreateSpellOf<SPyrrhicVictory>);
    RegisterSpellCreator(147, &CreateSpellOf<SRestoration>);
    RegisterSpellCreator(115, &CreateSpellOf<SRetribution>);
    RegisterSpellCreator(702, &CreateSpellOf<SSecondChance>);
    RegisterSpellCreator(34, &CreateSpellOf<SSentinel>);
    RegisterSpellCreator(122, &CreateSpellOf<SSpawnOfToganni>);
    RegisterSpellCreator(296, &CreateSpellOf<STrueAim>);
    RegisterHelperCreator(4149, &CreateSpellOf<HGolem>);
    RegisterHelperCreator(4150, &CreateSpellOf<HObsidianDragon>);
    RegisterHelperCreator(4152, &CreateSpellOf<HObsidianScale>);
}
