#include "kestrane/headless/headless_world.h"

#include <memory>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_kinds.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/world/squarearray.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/minions.h"

CritterStats RecruitStats(int type, int houseBit) {
    CritterStats stats = GetRecruitStats(8);
    for (int bit : {1, 2, 4})
        if (type & bit)
            stats.Add(GetRecruitStats(bit));
    stats.m_house = houseBit;
    return stats;
}

SMinionSpec Swordsman(int houseBit) {
    return {kMinionSwordsman, RecruitStats(1, houseBit), 0, {}};
}

SMinionSpec Archer(int houseBit) {
    return {kMinionArcher, RecruitStats(2, houseBit), 0, {}};
}

SMinionSpec Ziggy(int houseBit) {
    return {kMinionZiggy, RecruitStats(3, houseBit), 0, {}};
}

SMinionSpec Monster(int level, int hitPoints, int monsterHouse, int melee, int armor) {
    return {kMinionMonster, CritterStats{melee, 0, hitPoints, armor, 1, level, 0}, monsterHouse, "Monster"};
}

CManaStructure::CManaStructure(CPlayer* owner, CSquare* square, int kind, int mana)
    : CRecruitFactory(square, 4, 0, 0), m_kind(kind) {
    m_owner = owner;
    SetMana(mana);
}

void CManaStructure::SetMana(int mana) {
    for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1)
        AddBasicMana(kind, mana - m_mana);
    m_mana = mana;
}

void CManaStructure::Serialize(plat::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteInt32(m_kind);
        ar.WriteInt32(m_mana);
    } else {
        m_kind = ar.ReadInt32();
        SetMana(ar.ReadInt32());
    }
}

void CWorldBuilder::CreateWorld(bool localIsRed) {
    RegisterGameArchiveClasses();
    m_kernel.CreateWorld();
    m_kernel.SetLocalIsRed(localIsRed);
    m_kernel.SetOrdersMode(EOrdersMode::Live);
    m_kernel.SetOrdering(true);
    m_kernel.SetPlayMode(EPlayMode::Local);
    m_kernel.SetPlayerInfo(0, "Red", 1);
    m_kernel.SetPlayerInfo(1, "Blue", 6);
    m_kernel.SetPlayerInfo(2, "!Neutral", 6);
}

CGameContext& CWorldBuilder::Game() {
    return m_kernel.Game();
}

CSquareArray& CWorldBuilder::Board() {
    return *m_kernel.GetBoard();
}

CPlayer* CWorldBuilder::Player(int index) {
    return m_kernel.GetPlayer(index);
}

CSquare* CWorldBuilder::Square(int x, int y) {
    return m_kernel.GetSquareAt(CPoint(x, y), m_kernel.IsLocalRed());
}

CGroup* CWorldBuilder::PlaceGroup(int player, CPoint cell, std::initializer_list<SMinionSpec> minions) {
    CSquare* square = Square(cell);
    if (!KS_CHECK(square != nullptr))
        return nullptr;
    auto* group = new CGroup(Player(player), square);
    square->AddGroup(group);
    for (const SMinionSpec& spec : minions)
        AddMinion(group, spec);
    return group;
}

CGroup* CWorldBuilder::PlaceRecruits(int player, CPoint cell, int count) {
    CGroup* group = PlaceGroup(player, cell, {});
    for (int i = 0; i < count && group; ++i)
        AddMinion(group, Swordsman());
    return group;
}

CManaStructure* CWorldBuilder::BuildStructure(int player, CPoint cell, int kind, int mana) {
    CSquare* square = Square(cell);
    if (!KS_CHECK(square != nullptr))
        return nullptr;
    auto structure =
        std::make_unique<CManaStructure>(player >= 0 ? Player(player) : nullptr, square, kind, mana);
    CManaStructure* built = structure.get();
    square->SetStructure(std::move(structure));
    square->SetStructureKind(kind);
    if (player >= 0)
        Player(player)->AddSquare(square);
    return built;
}

YDCreature* CWorldBuilder::AddMinion(CGroup* group, const SMinionSpec& spec) {
    if (!KS_CHECK(group != nullptr))
        return nullptr;
    CPlayer* owner = group->GetController();
    YDCreature* minion = nullptr;
    switch (spec.type) {
    case kMinionSwordsman:
        minion = new CWarrior(owner, group, spec.stats);
        break;
    case kMinionArcher:
    case kMinionZiggy:
        minion = new CArcher(owner, group, spec.stats);
        minion->SetMinionType(spec.type);
        break;
    default:
        minion = new COtherCreature(owner, group, spec.stats, spec.monsterHouse, spec.name, 0, 0);
        break;
    }
    group->InsertMinion(minion, -1);
    minion->AddInnateSpells();
    return minion;
}

CHeadlessWorld::CHeadlessWorld(bool localIsRed) : CWorldBuilder(kernel) {
    CreateWorld(localIsRed);
}
