#include "tools/scenarioboards/scenario_boards.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <utility>

#include "kestrane/entities/group.h"
#include "kestrane/entities/keep.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/structure_art.h"
#include "kestrane/entities/town.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/testing/archive_fixture.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"
#include "kestrane/world/terrain_kinds.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "platform/core/archive.h"

namespace {

constexpr int kRed = 0;
constexpr int kBlue = 1;
constexpr uint32_t kBoardSeed = 1234567;
constexpr int kScenarioHelperBase = 8192;

// A keep's or town's record as the game reads it: a keep's two mana kinds, then the factory's cell, pictures
// (a town's board picture in its owner's colour, a keep's none: its house's), novice period and countdown,
// owner, novices, chosen mana, basic mana and the pane's stored state. The game never writes structures, so
// the board tool does.
class CStructureRecord final : public plat::Serializable {
public:
    explicit CStructureRecord(CRecruitFactory& structure) : m_structure(structure) {}
    const char* ClassName() const override { return m_structure.ClassName(); }
    void Serialize(plat::Archive& ar) override {
        if (auto* keep = dynamic_cast<CKeep*>(&m_structure)) {
            ar.WriteInt32(keep->GetFirstManaKind());
            ar.WriteInt32(keep->GetSecondManaKind());
        }
        CSquare* square = m_structure.GetSquare();
        ar.WriteInt32(square->GetX());
        ar.WriteInt32(square->GetY());
        // A read structure keeps the picture it is given: without one a town would stand in no one's colour.
        ar.WriteString(GetStructureImageName(m_structure.GetTileArt()));
        for (int i = 0; i < 2; ++i)
            ar.WriteString("");
        ar.WriteInt32(m_structure.GetNovicePeriod());
        ar.WriteInt32(m_structure.GetNoviceUntil(-1));
        CPlayer* owner = m_structure.GetOwner();
        const int index = owner ? owner->GetIndex() : 2;
        ar.WriteInt32(index != 2 ? 1 : 0);
        ar.WriteInt32(index == kRed ? 1 : 0);
        ar.WriteInt32(m_structure.GetNoviceCount());
        ar.WriteInt32(m_structure.GetManaKind());
        CSpellCost basic;
        m_structure.GetBasicMana(basic);
        basic.Serialize(ar);
        ar.WriteString("");
        for (int i = 0; i < 7; ++i)
            ar.WriteInt32(0);
    }

private:
    CRecruitFactory& m_structure;
};

// A square's record with its structure written by the board tool. The records live until the archive is
// complete: the archive knows an object it wrote by its address.
bool WriteSquareRecord(std::list<CStructureRecord>& records, const CSquare* square, plat::Archive& ar) {
    ar.WriteInt32(square->GetX());
    ar.WriteInt32(square->GetY());
    CGroup* group = square->GetGroup();
    ar.WriteInt32(group ? 1 : 0);
    if (group)
        group->Serialize(ar);
    const int kind = square->GetStructureKind();
    ar.WriteInt32(kind == kStructureNone ? 0 : (kind & kStructureAnyTown) ? 1 : 2);
    if (CRecruitFactory* structure = square->GetStructure()) {
        ar.WriteObject(&records.emplace_back(*structure));
    } else {
        ar.WriteObject(nullptr);
    }
    ar.WriteInt32(square->GetStopAtEnd() ? 1 : 0);
    ar.WriteInt32(square->GetAnimationParameter() ? 1 : 0);
    ar.WriteInt32(square->GetAnimationState());
    return true;
}

// One board being authored: cells are the blue player's view, as the board stores them.
class CBoardAuthor {
public:
    CBoardAuthor() : m_world(false) {}
    CTestWorld& World() { return m_world; }
    CSquare* Square(int x, int y) { return m_world.Kernel().GetSquareAt(CPoint(x, y), true); }
    // The test world places by board view; its recruits are of the player's house.
    CGroup* Group(int player, int x, int y, int swordsmen, int archers) {
        const int nation = m_world.Player(player)->GetNation();
        CGroup* group = m_world.PlaceGroup(player, HalfTurn(CPoint(x, y)), {});
        for (int i = 0; i < swordsmen; ++i)
            m_world.AddMinion(group, Swordsman(nation));
        for (int i = 0; i < archers; ++i)
            m_world.AddMinion(group, Archer(nation));
        return group;
    }
    CRecruitFactory* Town(int player, int x, int y, int novices, int manaKind = -1) {
        CRecruitFactory* town = Square(x, y)->CreateTown(player);
        if (town) {
            town->ClearNovices();
            town->AddNovices(novices, m_world.Player(player)->GetNation(), false);
            if (manaKind != -1)
                town->ChooseManaKind(manaKind);
        }
        return town;
    }
    // The terrain of the cells, laid as a new board lays it: the neutral player's helper cast on the square,
    // which the archive keeps in that player's spell list.
    void Terrain(int kind, std::initializer_list<CPoint> cells) {
        for (CPoint cell : cells) {
            CSquare* square = Square(cell.x, cell.y);
            CSpell* terrain = CreateHelperById(TerrainHelperId(kind), m_world.Neutral());
            if (square && terrain)
                CastSpellOnSquare(terrain, square, nullptr, kCastForced | kCastOnGroupSquare);
        }
    }
    // What the blue keep makes each turn besides what its novices are trained to.
    void BlueKeepMakes(int manaKind, int amount) {
        if (CRecruitFactory* keep = Square(8, 9)->GetStructure())
            keep->AddBasicMana(manaKind, amount);
    }
    // A card of the group's owner on one of its minions, kept in that player's spell list.
    void MinionSpell(CGroup* group, int place, int cardId) {
        YDCreature* minion = group ? group->GetMinionAt(place) : nullptr;
        CSpell* spell = minion ? CreateSpellById(cardId, group->GetOwner()) : nullptr;
        if (spell)
            CastSpellOnMinion(spell, minion, nullptr, kCastForced);
    }
    void Deck(std::initializer_list<int> cards) {
        for (int id : cards)
            m_deck.push_back(id);
    }
    std::vector<uint8_t> Bytes(int scenarioId);

private:
    CTestWorld m_world;
    std::vector<int> m_deck;
};

std::vector<uint8_t> CBoardAuthor::Bytes(int scenarioId) {
    m_world.Board().SetScenarioId(scenarioId);
    CGameArchiveWriter writer;
    plat::Archive& ar = writer.Archive();
    ar.WriteInt32(1);
    {
        plat::ObjectSchemaScope schema(ar, 10);
        // The cards in the order they were first named, with their counts.
        std::vector<std::pair<int, uint32_t>> counts;
        for (int id : m_deck) {
            auto it =
                std::find_if(counts.begin(), counts.end(), [id](const auto& c) { return c.first == id; });
            if (it == counts.end())
                counts.emplace_back(id, 1);
            else
                ++it->second;
        }
        CCardCollection deck;
        for (const auto& [id, n] : counts)
            deck.SetQuantity(id, n);
        deck.Serialize(ar);
    }
    {
        plat::ObjectSchemaScope schema(ar, 1);
        std::list<CStructureRecord> records;
        writer.WriteBoard(m_world, kBoardSeed, [&records](const CSquare* square, plat::Archive& out) {
            return WriteSquareRecord(records, square, out);
        });
    }
    for (int index : {2, 0, 1})
        writer.WritePlayer(m_world.Player(index));
    return writer.TakeBytes();
}

// Both keeps at their fixed cells, as a new game makes them but without their first recruits; the blue
// keep's novices as given.
void Keeps(CBoardAuthor& b, int blueNovices) {
    b.World().Blue()->SetHouse(kHouseLife);
    b.World().Red()->SetHouse(kHouseDeath);
    b.World().Neutral()->SetHouse(kHouseDeath);
    for (auto [player, cell] : {std::pair{kBlue, CPoint(8, 9)}, std::pair{kRed, CPoint(3, 2)}}) {
        CSquare* square = b.Square(cell.x, cell.y);
        CPlayer* owner = b.World().Player(player);
        auto keep = std::make_unique<CKeep>(square, owner, 0, 0);
        CKeep* made = keep.get();
        square->InstallStructure(std::move(keep));
        square->MarkKeepFootprint(owner);
        made->AddNovices(player == kBlue ? blueNovices : 0, owner->GetNation(), false);
    }
}

void Movement(CBoardAuthor& b) {
    Keeps(b, 0);
    b.Town(kBlue, 8, 6, 0);
    b.Group(kBlue, 8, 6, 3, 0); // the group of three in the town
    b.Group(kBlue, 6, 8, 2, 0); // the group of two beside the forest
    b.Group(kBlue, 9, 6, 5, 0); // the group of five in the desert
    b.Group(kRed, 3, 4, 2, 0);
    b.Terrain(kTerrainForest, {{6, 9}, {5, 9}, {5, 10}});
    b.Terrain(kTerrainDesert, {{9, 6}, {9, 5}, {10, 5}});
    b.Deck({212, 212, 708, 708, 301});
}

void Training(CBoardAuthor& b) {
    Keeps(b, 2);
    b.Town(kBlue, 8, 6, 4);
    b.Town(kBlue, 9, 4, 0);
    b.Group(kRed, 3, 4, 2, 0);
    b.Deck({212, 212, 708, 708, 301});
}

// Settlement (301) costs 3 Clarity and 2 Order: the keep makes 2 Clarity and two towns an Order each, so the
// player has to train a novice to Clarity before the card can be paid for.
void SpellsAndMana(CBoardAuthor& b) {
    Keeps(b, 2);
    b.BlueKeepMakes(kManaClarity, 2);
    b.Town(kBlue, 8, 6, 0, kManaOrder);
    b.Town(kBlue, 9, 4, 0, kManaOrder);
    CGroup* injured = b.Group(kBlue, 6, 11, 1, 0);
    if (injured && injured->GetFirstMinion())
        injured->GetFirstMinion()->SetHitPoints(1);
    b.Terrain(kTerrainDesert, {{6, 11}, {5, 11}, {7, 11}, {6, 10}, {5, 10}, {7, 10}, {4, 10}});
    b.Deck({301, 212, 708, 212, 708});
}

// Two Faerie Knights (708), Fortitude (212) and Caravan (199) on the group cost 5 Clarity, 3 World and a
// Mystery; Settlement (301) cannot be paid for here and goes to the whirlpool. The keep makes 6 Clarity and 2
// World, a town a Mystery: the novice trained to World makes up the third World, and one Clarity is left.
void TheHand(CBoardAuthor& b) {
    Keeps(b, 1);
    b.BlueKeepMakes(kManaClarity, 6);
    b.BlueKeepMakes(kManaWorld, 2);
    b.Town(kBlue, 9, 4, 0, kManaMystery);
    b.Group(kBlue, 8, 7, 2, 0);
    b.Deck({212, 708, 199, 708, 301});
}

// The opponent's group carries Accursed Minion (114) and Vicious Strength (82). The keep makes its house's
// Clarity and World, one each: enough for Cleansing Light (148) on that group and for nothing else in the
// hand, where the cards the pages name for the mana of other houses, Dryad's Favors (25, Order) and
// Fleetness (687, Mystery), wait for a town.
void Initiative(CBoardAuthor& b) {
    Keeps(b, 0);
    b.BlueKeepMakes(kManaClarity, 1);
    b.BlueKeepMakes(kManaWorld, 1);
    b.Town(2, 6, 5, 0);
    b.Group(kBlue, 6, 6, 3, 0);
    CGroup* enemy = b.Group(kRed, 4, 5, 2, 1);
    b.MinionSpell(enemy, 0, 114);
    b.MinionSpell(enemy, 2, 82);
    b.Group(kRed, 6, 2, 1, 1);
    b.Deck({148, 25, 687, 708, 212});
}

// Fountain of Youth (175) costs 2 Clarity and a World: the keep makes them each turn.
void Levels(CBoardAuthor& b) {
    Keeps(b, 0);
    b.BlueKeepMakes(kManaClarity, 2);
    b.BlueKeepMakes(kManaWorld, 1);
    b.Group(kBlue, 2, 3, 3, 2);
    b.Group(kRed, 6, 2, 3, 2);
    b.Deck({175, 212, 708, 212, 708});
}

void Closing(CBoardAuthor& b) {
    Keeps(b, 0);
    b.Deck({212, 708, 212, 708, 301});
}

} // namespace

std::vector<uint8_t> ScenarioBoardBytes(int n) {
    static const std::function<void(CBoardAuthor&)> kBoards[kScenarioBoards] = {
        Movement, Training, SpellsAndMana, TheHand, Initiative, Levels, Closing};
    if (n < 1 || n > kScenarioBoards)
        return {};
    SGameSpellsScope spells;
    CBoardAuthor author;
    kBoards[n - 1](author);
    return author.Bytes(kScenarioHelperBase + n);
}

bool WriteScenarioBoards(const std::string& folder, std::string* error) {
    for (int n = 1; n <= kScenarioBoards; ++n) {
        const std::vector<uint8_t> bytes = ScenarioBoardBytes(n);
        const std::string path =
            (std::filesystem::path(folder) / ("scenario" + std::to_string(n) + ".map")).string();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            if (error)
                *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}
