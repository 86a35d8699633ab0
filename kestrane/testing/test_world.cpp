#include "kestrane/testing/test_world.h"

#include <fstream>
#include <memory>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_kinds.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/world/player.h"
#include "kestrane/world/squarearray.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/minions.h"
#include "platform/core/file_testing.h"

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

CTestStructure::CTestStructure(CPlayer* owner, CSquare* square, int kind, int mana)
    : CRecruitFactory(square, 4, 0, 0), m_kind(kind) {
    m_owner = owner;
    SetMana(mana);
}

void CTestStructure::SetMana(int mana) {
    for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1)
        AddBasicMana(kind, mana - m_mana);
    m_mana = mana;
}

void CTestStructure::Serialize(plat::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteInt32(m_kind);
        ar.WriteInt32(m_mana);
    } else {
        m_kind = ar.ReadInt32();
        SetMana(ar.ReadInt32());
    }
}

namespace {

// Tests never read the user's settings: every test program gets a private settings folder.
bool UsePrivateSettings() {
    orbtest::SuiteDirWithPrivateSettings();
    return true;
}

} // namespace

CTestWorld::CTestWorld(bool localIsRed) : m_settings(UsePrivateSettings()), m_kernel(&m_presenter) {
    RegisterGameArchiveClasses();
    plat::ClassRegistry::Register<CTestStructure>(CTestStructure::kClassName, 1);
    m_kernel.CreateWorld();
    m_kernel.SetLocalIsRed(localIsRed);
    m_kernel.SetOrdersMode(1);
    m_kernel.SetOrdering(true);
    m_kernel.SetPlayMode(1);
    m_kernel.SetPlayerInfo(0, "Red", 1);
    m_kernel.SetPlayerInfo(1, "Blue", 6);
    m_kernel.SetPlayerInfo(2, "!Neutral", 6);
}

CTestWorld::~CTestWorld() {
    if (m_definedCards)
        GetCardManager().Reset();
}

void CTestWorld::DefineCard(int id, const std::string& name, int equivalentId) {
    CCardData& data = GetCardManager().GetOrAddCardData(id);
    data.defn.id = id;
    data.defn.name = name;
    data.defn.equivalentId = equivalentId;
    m_definedCards = true;
}

bool CTestWorld::LoadCardSetData(std::string* error) {
    const std::string folder = ORB_HOME_CACHE_DIR;
    CCardManager& cards = GetCardManager();
    m_definedCards = true;
    std::ifstream in(folder + "/Orbhold.ncd", std::ios::binary);
    if (!in || !cards.ReadCardData(in, error))
        return false;
    cards.SetCostsRequestFactory(
        [folder] { return std::make_unique<CCachedCostsRequest>(folder + "/Orbhold.nsc"); });
    const bool costs = cards.LoadSpellCosts(std::string(), std::string(), 0);
    cards.SetCostsRequestFactory({});
    if (!costs && error)
        *error = "the spell costs of " + folder + " cannot be read";
    return costs;
}

CSquareArray& CTestWorld::Board() {
    return *m_kernel.GetBoard();
}

CSquare* CTestWorld::Square(int x, int y) {
    return m_kernel.GetSquareAt(CPoint(x, y), m_kernel.IsLocalRed());
}

CGroup* CTestWorld::PlaceGroup(int player, CPoint cell, std::initializer_list<SMinionSpec> minions) {
    CSquare* square = Square(cell);
    if (!KS_CHECK(square != nullptr))
        return nullptr;
    auto* group = new CGroup(Player(player), square);
    square->AddGroup(group);
    for (const SMinionSpec& spec : minions)
        AddMinion(group, spec);
    return group;
}

CGroup* CTestWorld::PlaceRecruits(int player, CPoint cell, int count) {
    CGroup* group = PlaceGroup(player, cell, {});
    for (int i = 0; i < count && group; ++i)
        AddMinion(group, Swordsman());
    return group;
}

CTestStructure* CTestWorld::BuildStructure(int player, CPoint cell, int kind, int mana) {
    CSquare* square = Square(cell);
    if (!KS_CHECK(square != nullptr))
        return nullptr;
    auto structure =
        std::make_unique<CTestStructure>(player >= 0 ? Player(player) : nullptr, square, kind, mana);
    CTestStructure* built = structure.get();
    square->SetStructure(std::move(structure));
    square->SetStructureKind(kind);
    if (player >= 0)
        Player(player)->AddSquare(square);
    return built;
}

YDCreature* CTestWorld::AddMinion(CGroup* group, const SMinionSpec& spec) {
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
