// Spells for tests. Each overrides a set of hooks: a hook writes "<hook>:<spell id>" into the script's log,
// answers what the script gives for its event (neutral otherwise), adds the script's delta to a value it
// alters, and runs the script's action (a hook that dispels its own spell, kills its minion, ...).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/register_spells.h"

struct STestSpellScript {
    std::vector<std::string>* log = nullptr;
    std::map<int, int> answers; // event -> answer
    std::map<int, int> deltas;  // ALTER event -> added to the value
    std::function<void(CSpell* self, int event)> action;
    int requirement = 5; // what CheckRequirement answers
    int activations = 0; // Activate calls
    int deactivations = 0;
};

// The hooks the test spells override, with the event they stand for.
template <class Root> class TTestSpell : public Root {
public:
    TTestSpell(CPlayer* owner, int id, STestSpellScript* script) : Root(owner), m_id(id), m_script(script) {}
    int GetId() const override { return m_id; }
    // The script's numbers are the test's data, out of range on purpose too: named here, as they stand.
    WalkAnswerName CheckRequirement() override {
        return m_script ? WalkAnswerName{m_script->requirement} : kWalkNeutral;
    }
    void Activate() override {
        Root::Activate();
        if (m_script)
            ++m_script->activations;
    }
    void Deactivate() override {
        Root::Deactivate();
        if (m_script)
            ++m_script->deactivations;
    }

    void OnCommencePhase() override { Hook_(1, "OnCommencePhase"); }
    WalkAnswerName OnStructureAddNovice() override { return Hook_(4, "OnStructureAddNovice"); }
    WalkAnswerName OnStructureCreateMana(CRecruitFactory*) override {
        return Hook_(5, "OnStructureCreateMana");
    }
    WalkAnswerName OnAllowDiscard(CSpell*, CStringList* reasons) override {
        const WalkAnswerName answer = Hook_(9, "OnAllowDiscard");
        if (answer < 5 && reasons)
            reasons->push_back("kept by " + std::to_string(m_id));
        return answer;
    }
    void OnCreateRecruit(YDCreature*) override { Hook_(6, "OnCreateRecruit"); }
    void OnUncreateRecruit(YDCreature*) override { Hook_(7, "OnUncreateRecruit"); }
    WalkAnswerName OnPlanRecruitJoinGroup() override { return Hook_(8, "OnPlanRecruitJoinGroup"); }
    WalkAnswerName OnOwnPlanRecruitJoinGroup(YDCreature*) override {
        return Hook_(8, "OnOwnPlanRecruitJoinGroup");
    }
    WalkAnswerName OnAllowEnchant(CSpell*, CStringList* reasons) override {
        const WalkAnswerName answer = Hook_(10, "OnAllowEnchant");
        if (answer < 5 && reasons)
            reasons->push_back("refused by " + std::to_string(m_id));
        return answer;
    }
    void OnEnchant(CSpell*) override { Hook_(12, "OnEnchant"); }
    void OnSummoning(CSquare*) override { Hook_(13, "OnSummoning"); }
    void OnPostEnchant(CSpell*) override { Hook_(14, "OnPostEnchant"); }
    void OnPostSquander(CSpell*) override { Hook_(15, "OnPostSquander"); }
    WalkAnswerName OnPlanExit(CGroup*, CSquare*) override { return Hook_(17, "OnPlanExit"); }
    WalkAnswerName OnPostMove() override { return Hook_(23, "OnPostMove"); }
    void OnRemoveGroupFromGame(CGroup*, CGroup*) override { Hook_(24, "OnRemoveGroupFromGame"); }
    WalkAnswerName OnAttackWillHit(YDCreature*, YDCreature*) override { return Hook_(34, "OnAttackWillHit"); }
    WalkAnswerName OnTakeDamage(YDCreature*, int) override { return Hook_(41, "OnTakeDamage"); }
    WalkAnswerName OnDying(YDCreature*) override { return Hook_(43, "OnDying"); }
    WalkAnswerName OnOwnDying() override { return Hook_(43, "OnOwnDying"); }
    void OnDies(YDCreature*, YDCreature*) override { Hook_(44, "OnDies"); }
    void OnOwnDies(YDCreature*) override { Hook_(44, "OnOwnDies"); }
    void OnRemoveMinionFromGame(YDCreature*, YDCreature*) override { Hook_(45, "OnRemoveMinionFromGame"); }
    void OnOwnRemoveMinionFromGame(YDCreature*) override { Hook_(45, "OnOwnRemoveMinionFromGame"); }
    void AlterMeleeWeaponDamage(YDCreature*, int* v) override { Alter_(51, "AlterMeleeWeaponDamage", v); }
    void AlterOwnMeleeWeaponDamage(int* v) override { Alter_(51, "AlterOwnMeleeWeaponDamage", v); }
    void AlterMaxHp(YDCreature*, int* v) override { Alter_(53, "AlterMaxHp", v); }
    void AlterOwnMaxHp(int* v) override { Alter_(53, "AlterOwnMaxHp", v); }
    void AlterArmorPoints(YDCreature*, int* v) override { Alter_(54, "AlterArmorPoints", v); }
    void AlterOwnArmorPoints(int* v) override { Alter_(54, "AlterOwnArmorPoints", v); }
    void AlterLevel(YDCreature*, int* v) override { Alter_(56, "AlterLevel", v); }
    void AlterOwnLevel(int* v) override { Alter_(56, "AlterOwnLevel", v); }
    void AlterType(YDCreature*, int* v) override { Alter_(57, "AlterType", v); }
    void AlterOwnType(int* v) override { Alter_(57, "AlterOwnType", v); }
    void AlterVisibility(CPlayer*, YDCreature*, int* v) override { Alter_(59, "AlterVisibility", v); }
    void AlterOwnVisibility(CPlayer*, int* v) override { Alter_(59, "AlterOwnVisibility", v); }
    void AlterNaturalHealing(YDCreature*, int* v) override { Alter_(60, "AlterNaturalHealing", v); }
    void AlterOwnNaturalHealing(int* v) override { Alter_(60, "AlterOwnNaturalHealing", v); }
    void AlterDamageTaken(YDCreature*, YDCreature*, int* v, int) override {
        Alter_(61, "AlterDamageTaken", v);
    }
    void AlterOwnDamageTaken(YDCreature*, int* v, int) override { Alter_(61, "AlterOwnDamageTaken", v); }
    void AlterOwner(YDCreature*, int* v) override { Alter_(62, "AlterOwner", v); }
    void AlterBot(YDCreature*, bool* bot) override {
        int v = *bot ? 1 : 0;
        Alter_(63, "AlterBot", &v);
        *bot = v != 0;
    }
    void AlterMana(CPlayer*, int* v, int) override { Alter_(76, "AlterMana", v); }
    void OnStructureCapture() override { Hook_(46, "OnStructureCapture"); }
    void OnStructureChangeOwner() override { Hook_(47, "OnStructureChangeOwner"); }
    void AlterNovicePeriod(int* v) override { Alter_(80, "AlterNovicePeriod", v); }
    void AlterNoviceUntil(int* v, int) override { Alter_(81, "AlterNoviceUntil", v); }
    void AlterNoviceQuantity(int* v) override { Alter_(82, "AlterNoviceQuantity", v); }
    void AlterNoviceNation(int* v) override { Alter_(83, "AlterNoviceNation", v); }
    void AlterEdgePlayer(int* v) override { Alter_(84, "AlterEdgePlayer", v); }

protected:
    WalkAnswerName Hook_(int event, const char* name) {
        if (m_script && m_script->log)
            m_script->log->push_back(std::string(name) + ":" + std::to_string(m_id));
        if (m_script && m_script->action)
            m_script->action(this, event);
        if (m_script)
            if (const auto it = m_script->answers.find(event); it != m_script->answers.end())
                return WalkAnswerName{it->second};
        return kWalkNeutral;
    }
    void Alter_(int event, const char* name, int* value) {
        Hook_(event, name);
        if (m_script)
            if (const auto it = m_script->deltas.find(event); it != m_script->deltas.end())
                *value += it->second;
    }

    int m_id;
    STestSpellScript* m_script;
};

// A spell on one minion (an alteration of any minion).
using CTestMinionSpell = TTestSpell<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>;
// A square spell, a structure spell and a world spell.
using CTestSquareSpell = TTestSpell<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>;
using CTestStructureSpell = TTestSpell<ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>;
using CTestWorldSpell = TTestSpell<ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>;

// A helper (no card) of the minion's owner cast on the minion through the kernel, as the game casts its
// helpers; the script's log is cleared afterwards (the spell hears its own cast). Null when refused.
CTestMinionSpell* CastTestHelper(YDCreature* minion, int id, STestSpellScript* script);

// Made once, in the test support library, not in every test that uses them.
extern template class TTestSpell<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>;
extern template class TTestSpell<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>;
extern template class TTestSpell<ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>;
extern template class TTestSpell<ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>;
extern template class TTestSpell<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>;

// An infectious spell on every minion of a group.
class CTestGroupSpell
    : public TTestSpell<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>> {
public:
    using TTestSpell::TTestSpell;
    CSpell* Clone() override {
        auto* copy = new CTestGroupSpell(this->GetController(), m_id, m_script);
        copy->SetInfectiousFlag(GetInfectiousFlag()); // a card sets it in its constructor
        return copy;
    }
};

// A terrain spell: a square spell that gives its square a terrain.
class CTestTerrainSpell : public TTestSpell<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>> {
public:
    CTestTerrainSpell(CPlayer* owner, int id, int terrain)
        : TTestSpell(owner, id, nullptr), m_terrain(terrain) {
        SetTargetType(32);
        SetHasCard(false);
    }
    int GetTerrain() const override { return m_terrain; }

private:
    int m_terrain;
};
