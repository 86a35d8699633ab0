// The three kinds of minion: swordsmen, archers (and ziggies, which are archers given type 3) and
// monsters.
#pragma once

#include <string>

#include "kestrane/entities/minion.h"

// Recruits carry their nation's ability (helper 4135); archers also carry the bow (helper 4097).
inline constexpr int kNationAbilityHelper = 4135;
inline constexpr int kBowHelper = 4097;

class CWarrior : public YDCreature {
public:
    static constexpr const char* kClassName = "CWarrior";
    CWarrior();
    CWarrior(CPlayer* owner, CGroup* group, const CritterStats& stats);
    const char* ClassName() const override { return kClassName; }
    void AddInnateSpells() override;
};

class CArcher : public YDCreature {
public:
    static constexpr const char* kClassName = "CArcher";
    CArcher();
    CArcher(CPlayer* owner, CGroup* group, const CritterStats& stats);
    const char* ClassName() const override { return kClassName; }
    void AddInnateSpells() override;
};

class COtherCreature : public YDCreature {
public:
    static constexpr const char* kClassName = "COtherCreature";
    // Archives only: house 0, no name, ids 0.
    COtherCreature();
    COtherCreature(CPlayer* owner, CGroup* group, const CritterStats& stats, int monsterHouse,
                   std::string name, int artId, int spriteId);
    const char* ClassName() const override { return kClassName; }
    // The sprite id, the art id and the house, then the minion (the name is not stored).
    void Serialize(plat::Archive& ar) override;

    int GetBaseArt() const override { return m_artId; }
    bool IsMonster() const override { return true; }
    std::string GetName() const override { return m_name; }
    int GetMonsterHouse() const override { return m_monsterHouse; }
    int GetMonsterExtra() const override { return m_spriteId; }

private:
    int m_monsterHouse = 0;
    std::string m_name;
    int m_artId = 0;
    int m_spriteId = 0;
};
