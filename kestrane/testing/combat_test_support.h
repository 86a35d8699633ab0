// What the combat tests share: a minion spell that gives a bow or weapon-flavour bits and logs the battle's
// events, a battle host that ticks or runs at once, and the battle's trace lines out of the log.
#pragma once

#include <string>
#include <vector>

#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/testing/test_spells.h"
#include "pombrel/ptlog/log_testing.h"

class CCombatTestSpell : public CTestMinionSpell {
public:
    CCombatTestSpell(CPlayer* owner, int id, STestSpellScript* script, bool bow, int flavorBits)
        : CTestMinionSpell(owner, id, script), m_bow(bow), m_flavorBits(flavorBits) {}
    bool GivesMissileAttack() const override { return m_bow; }
    void AlterOwnWeaponFlavor(int* value) override { *value |= m_flavorBits; }
    WalkAnswerName OnBeginCombat() override { return Hook_(27, "OnBeginCombat"); }
    void OnEndCombat() override { Hook_(29, "OnEndCombat"); }
    void OnWinBattle() override { Hook_(30, "OnWinBattle"); }
    void OnPostCombat() override { Hook_(31, "OnPostCombat"); }
    void OnKill(YDCreature*, YDCreature*) override { Hook_(39, "OnKill"); }

private:
    bool m_bow;
    int m_flavorBits;
};

// A bow (and flavour bits) for the minion, cast as the game casts its helpers.
inline CCombatTestSpell* GiveCombatSpell(YDCreature* minion, int id, STestSpellScript* script, bool bow,
                                         int flavorBits = 0) {
    auto* spell = new CCombatTestSpell(minion->GetOwner(), id, script, bow, flavorBits);
    spell->SetHasCard(false);
    return CastSpellOnMinion(spell, minion, nullptr, 0) ? spell : nullptr;
}

class CTestBattleHost : public IBattle {
public:
    explicit CTestBattleHost(bool ticking) : m_ticking(ticking) {}
    void RepaintBattle() override { ++m_repaints; }
    void EndBattleDisplay() override { ++m_ends; }
    void FlashMinionTile(YDCreature*, int) override {}
    bool StartBattleTimer() override {
        ++m_ticks;
        return m_ticking;
    }
    void StopBattleTimer() override {}

    bool m_ticking;
    int m_repaints = 0;
    int m_ends = 0;
    int m_ticks = 0;
};

// The battle's trace lines: round, label, then the two sides in braces.
inline std::vector<std::string> BattleTrace(const orbtest::LogCapture& capture) {
    std::vector<std::string> out;
    for (const std::string& line : capture.Bodies())
        if (line.size() > 7 && line[3] == '.' && line[7] == '{')
            out.push_back(line);
    return out;
}
