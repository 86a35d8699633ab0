#include "kestrane/headless/lockstep_cards.h"

#include "kestrane/entities/creature_spell.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/espell.h"
#include "mirovane/mvutilities/randomizer.h"

namespace {

class SWound final : public ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetMinion> {
public:
    using ESpell::ESpell;
    int GetId() const override { return kCardWound; }
    std::string GetName() const override { return "Wound"; }
    void Activate() override {
        ESpell::Activate();
        YDCreature* minion = GetCreature();
        if (minion && minion->IsAlive() && Game())
            minion->Ding(nullptr, this, Game()->Random().Roll(3, "SWound") + 1, 0);
    }
};

class SBlessing final : public ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion> {
public:
    using ESpell::ESpell;
    int GetId() const override { return kCardBlessing; }
    std::string GetName() const override { return "Blessing"; }
    void AlterOwnMaxHp(int* value) override { *value += 2; }
    void OnCommencePhase() override {
        if (Game())
            Game()->Random().Roll(9, "SBlessing");
    }
};

class SSigil final : public ESpell<CSpell, kSpellTypeAlteration, kTargetSquare> {
public:
    using ESpell::ESpell;
    int GetId() const override { return kCardSigil; }
    std::string GetName() const override { return "Sigil"; }
};

class SOmen final : public ESpell<CSpell, kSpellTypeAlteration, kTargetWorld> {
public:
    using ESpell::ESpell;
    int GetId() const override { return kCardOmen; }
    std::string GetName() const override { return "Omen"; }
    void OnCommencePhase() override {
        CPlayer* owner = GetOwner();
        if (!Game() || !owner || Game()->Random().Roll(3, "SOmen") != 0)
            return;
        // The owner's first group in its list order takes a scratch.
        YDNode<CGroup>* groups = owner->GetGroups();
        CGroup* group = groups ? groups->GetValue() : nullptr;
        YDCreature* minion = group ? group->GetFirstMinion() : nullptr;
        if (minion && minion->IsAlive())
            minion->Ding(nullptr, this, 1, 0);
    }
};

class SBanner final : public ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup> {
public:
    using ESpell::ESpell;
    int GetId() const override { return kCardBanner; }
    std::string GetName() const override { return "Banner"; }
    void AlterOwnMaxHp(int* value) override { *value += 1; }
    CSpell* Clone() override { return ReturnClone(new SBanner(GetController())); }
};

template <class Card> CSpell* Make(CPlayer* owner) {
    return new Card(owner);
}

} // namespace

void RegisterLockstepCards() {
    static const bool once = [] {
        RegisterSpellCreator(kCardWound, &Make<SWound>);
        RegisterSpellCreator(kCardBlessing, &Make<SBlessing>);
        RegisterSpellCreator(kCardSigil, &Make<SSigil>);
        RegisterSpellCreator(kCardOmen, &Make<SOmen>);
        return true;
    }();
    (void)once;
}

const std::vector<int>& LockstepCardIds() {
    static const std::vector<int> ids = {kCardWound, kCardBlessing, kCardSigil, kCardOmen};
    return ids;
}

void RegisterLockstepGroupCard() {
    RegisterSpellCreator(kCardBanner, &Make<SBanner>);
}
