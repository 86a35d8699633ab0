// A world played without a window: a kernel with its headless presenter, the three players ("Red", "Blue",
// "!Neutral"), the 12 by 12 board with its 94 squares, and groups and minions placed with one line:
//
//   CHeadlessWorld world;
//   CGroup* g = world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer(), Monster(3, 10)});
//
// Cells are given in the board view, so that a set-up reads the same on a red and a blue client. A driven
// client's seeded world and the tutorial's game are such worlds; the tests' world places on its own kernel
// with the same builder.
#pragma once

#include <initializer_list>
#include <string>

#include "kestrane/entities/critter_stats.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/headless/headless_kernel.h"
#include "kestrane/headless/headless_presenter.h"
#include "platform/core/geometry.h"

class CGameContext;
class CSquareArray;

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
class CManaStructure : public CRecruitFactory {
public:
    static constexpr const char* kClassName = "CManaStructure";

    CManaStructure() = default;
    CManaStructure(CPlayer* owner, CSquare* square, int kind, int mana);
    const char* ClassName() const override { return kClassName; }
    void Serialize(plat::Archive& ar) override;
    int GetStructureKind() const override { return m_kind; }
    // The same amount of every kind.
    void SetMana(int mana);

private:
    int m_kind = kStructureTown;
    int m_mana = 0;
};

// Places groups, minions and structures on the board of a kernel's world.
class CWorldBuilder {
public:
    explicit CWorldBuilder(CMageDlg& kernel) : m_kernel(kernel) {}

    CMageDlg& Kernel() { return m_kernel; }
    CGameContext& Game();
    CSquareArray& Board();
    CPlayer* Player(int index);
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
    CManaStructure* BuildStructure(int player, CPoint cell, int kind = kStructureTown, int mana = 0);

protected:
    // The kernel's world made, seen from the local colour, with orders given and carried out each turn and
    // the three players named.
    void CreateWorld(bool localIsRed);

private:
    CMageDlg& m_kernel;
};

// The presenter and the kernel exist before the builder that places on them.
struct SHeadlessWorldParts {
    CHeadlessPresenter presenter;
    CHeadlessKernel kernel{&presenter};
};

class CHeadlessWorld : private SHeadlessWorldParts, public CWorldBuilder {
public:
    explicit CHeadlessWorld(bool localIsRed = true);
    CHeadlessWorld(const CHeadlessWorld&) = delete;
    CHeadlessWorld& operator=(const CHeadlessWorld&) = delete;

    CHeadlessKernel& Kernel() { return kernel; }
    CHeadlessPresenter& Presenter() { return presenter; }
};
