// A small game for tests: a kernel with its headless presenter, the three players ("Red", "Blue",
// "!Neutral"), the 12 by 12 board with its 94 squares, and groups and minions placed with one line:
//
//   CTestWorld world;
//   CGroup* g = world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer(), Monster(3, 10)});
//
// Cells are given in the board view, so that a test reads the same on a red and a blue client.
#pragma once

#include <initializer_list>
#include <string>

#include "kestrane/entities/critter_stats.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/testing/headless_presenter.h"
#include "kestrane/testing/test_kernel.h"
#include "platform/core/geometry.h"

// A minion to make: its unit kind (1 swordsman, 2 archer, 3 ziggy, 4 monster) and stats.
struct SMinionSpec {
    int type = 1;
    CritterStats stats;
    int monsterHouse = 0;
    std::string name;
};

// The stat block of a new recruit of a type (bits 1 swordsman, 2 archer) and house bit.
CritterStats RecruitStats(int type, int houseBit);
SMinionSpec Swordsman(int houseBit = 4);
SMinionSpec Archer(int houseBit = 4);
SMinionSpec Ziggy(int houseBit = 4);
SMinionSpec Monster(int level, int hitPoints, int monsterHouse = 8, int melee = 2, int armor = 0);

// A structure of a given kind that makes the same amount of every kind of mana. Its archive record is the
// kind and the amount.
class CTestStructure : public CRecruitFactory {
public:
    static constexpr const char* kClassName = "CTestStructure";

    CTestStructure() = default;
    CTestStructure(CPlayer* owner, CSquare* square, int kind, int mana);
    const char* ClassName() const override { return kClassName; }
    void Serialize(plat::Archive& ar) override;
    int GetStructureKind() const override { return m_kind; }
    // The same amount of every kind.
    void SetMana(int mana);

private:
    int m_kind = kStructureTown;
    int m_mana = 0;
};

class CTestWorld {
public:
    explicit CTestWorld(bool localIsRed = true);
    ~CTestWorld();
    CTestWorld(const CTestWorld&) = delete;
    CTestWorld& operator=(const CTestWorld&) = delete;

    CTestKernel& Kernel() { return m_kernel; }
    CHeadlessPresenter& Presenter() { return m_presenter; }
    CGameContext& Game() { return m_kernel.Game(); }
    CSquareArray& Board();
    CPlayer* Player(int index) { return m_kernel.GetPlayer(index); }
    CPlayer* Red() { return Player(0); }
    CPlayer* Blue() { return Player(1); }
    CPlayer* Neutral() { return Player(2); }

    // The square of a board-view cell (null off the board).
    CSquare* Square(int x, int y);
    CSquare* Square(CPoint cell) { return Square(cell.x, cell.y); }
    // A group of the player on the square of the board-view cell, with its minions in order.
    CGroup* PlaceGroup(int player, CPoint cell, std::initializer_list<SMinionSpec> minions);
    // A group of that many swordsmen.
    CGroup* PlaceRecruits(int player, CPoint cell, int count);
    // A minion appended to the group; its innate spells given.
    YDCreature* AddMinion(CGroup* group, const SMinionSpec& spec);
    // A structure of the player (-1: nobody's) on the square of the board-view cell, in the player's list.
    CTestStructure* BuildStructure(int player, CPoint cell, int kind = kStructureTown, int mana = 0);
    // Card data for the card id while the world lives (the card manager is the program's, so the world
    // clears it again when it goes).
    void DefineCard(int id, const std::string& name, int equivalentId = 0);
    // The card sets' data as the build's home folder holds it (card-data cache and spell costs), loaded as
    // the program loads it, while the world lives; false (with the reason) when it cannot be read.
    bool LoadCardSetData(std::string* error = nullptr);

private:
    bool m_settings;
    bool m_definedCards = false;
    CHeadlessPresenter m_presenter;
    CTestKernel m_kernel;
};
