/*
 * Builds a new game's board from numbers drawn in a fixed order: the town count, the town cells,
 * the template of a random map, then one roll for each square still open to chance. The tables at
 * the top are in board view, so a blue client turns a cell by half before using it as a local one.
 * GenerateBoard places structures first because the terrain step reads them, and each square's
 * terrain is cast before the next square is decided, since later choices look at it. An added,
 * dropped or moved draw shifts the ones after it, and both clients must make the same ones.
 */
#include "kestrane/world/board_generation.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "kestrane/entities/square.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/squarearray.h"
#include "kestrane/world/terrain_kinds.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/selements/board.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// clang-format off
// The zone of every square, board view.
constexpr const char* kZones[kBoardSize] = {
    "    000     ",
    "   00011    ",
    "  0001441   ",
    " 000124441  ",
    "00001241441 ",
    "001203144410",
    "000013311100",
    " 00124444000",
    "  001440000 ",
    "   0240000  ",
    "    14010   ",
    "     111    ",
};
// Town sites: 'b' on every board, 'c' on half-turn boards, 's' on mirrored ones (none); the keeps stand on
// 'R' (red), 'C' and 'S' (blue), the centre town on '*' or '%'.
constexpr const char* kSites[kBoardSize] = {
    "    ---     ",
    "   -----    ",
    "  -C-----   ",
    " -S-----!-  ",
    "-------!-c- ",
    "------*-bcc-",
    "-----%-bbbc-",
    " ---!-bb-bc-",
    "  -!-bb---- ",
    "   -bb--R-  ",
    "    -bb--   ",
    "     ---    ",
};
// clang-format on

// A weight row from (kind, percent) pairs.
struct SWeight {
    int kind;
    int percent;
};
constexpr std::array<int, 13> Row(std::initializer_list<SWeight> weights) {
    std::array<int, 13> row{};
    // Kinds not listed keep weight 0, and a kind listed twice would keep just its last percentage.
    for (const SWeight& w : weights)
        row[static_cast<size_t>(w.kind)] = w.percent;
    return row;
}

constexpr int P = kTerrainPlains, F = kTerrainForest, W = kTerrainWater, M = kTerrainMountain,
              D = kTerrainDesert, V = kTerrainVolcano, O = kTerrainVoid, S = kTerrainSwamp, I = kTerrainIce,
              L = kTerrainLava, B = kTerrainBarren;

// Rows that several zones share: this one serves zones 2 and 4 of the first template.
constexpr std::array<int, 13> kVeldt2 = Row({{P, 52}, {F, 31}, {M, 10}, {W, 5}, {D, 1}, {S, 1}});
constexpr std::array<int, 13> kVolgaria2 = Row({{B, 52}, {F, 31}, {M, 10}, {W, 5}, {D, 1}, {S, 1}});
constexpr std::array<int, 13> kFrost1 = Row({{P, 35}, {F, 20}, {I, 35}, {V, 10}});
constexpr std::array<int, 13> kFrost2 = Row({{P, 45}, {F, 5}, {I, 45}, {V, 5}});
constexpr std::array<int, 13> kAllPlains = Row({{P, 100}});

// Indexed by map kind 0..5, each entry holding the default kind and then the rows of zones 0 to 4.
// The order is fixed by the map kind numbers, and entry 4 is the sea map that GenerateBoard steps
// around.
constexpr STerrainTemplate kTemplates[] = {
    {P,
     {Row({{P, 80}, {F, 15}, {W, 5}}), Row({{P, 68}, {F, 25}, {W, 5}, {D, 1}, {S, 1}}), kVeldt2,
      Row({{P, 59}, {F, 40}, {D, 1}}), kVeldt2}},
    {B,
     {Row({{B, 80}, {F, 15}, {W, 5}}), Row({{B, 68}, {F, 25}, {W, 5}, {D, 1}, {S, 1}}), kVolgaria2,
      Row({{B, 59}, {F, 40}, {D, 1}}), kVolgaria2}},
    {P, {Row({{P, 40}, {F, 19}, {I, 40}, {V, 1}}), kFrost1, kFrost2, kFrost2, kFrost1}},
    {B,
     {Row({{B, 65}, {L, 15}, {M, 8}, {V, 8}, {D, 2}, {O, 2}}),
      Row({{B, 65}, {L, 15}, {V, 10}, {M, 4}, {D, 4}, {O, 2}}),
      Row({{B, 65}, {L, 25}, {V, 6}, {M, 2}, {D, 1}, {O, 1}}), Row({{B, 50}, {L, 50}}),
      Row({{B, 69}, {L, 20}, {M, 4}, {V, 4}, {D, 1}, {O, 2}})}},
    {P,
     {Row({{W, 90}, {M, 2}, {D, 4}, {V, 4}}), Row({{W, 89}, {M, 2}, {D, 4}, {V, 4}, {I, 1}}), kAllPlains,
      kAllPlains, kAllPlains}},
    {P,
     {Row({{P, 14}, {F, 86}}), Row({{P, 35}, {F, 55}, {W, 2}, {S, 8}}),
      Row({{P, 30}, {F, 60}, {W, 2}, {S, 8}}), Row({{P, 40}, {F, 50}, {W, 2}, {S, 8}}),
      Row({{P, 35}, {F, 55}, {W, 2}, {S, 8}})}},
};

// PickTerrainKind counts a roll down through a row, so a sum below 100 would send the highest
// rolls to the default kind, and a sum above 100 would cut into the share of the highest-numbered
// kinds.
constexpr bool WeightsSumTo100() {
    for (const STerrainTemplate& t : kTemplates)
        for (const std::array<int, 13>& row : t.weights) {
            int sum = 0;
            for (int w : row)
                sum += w;
            if (sum != 100)
                return false;
        }
    return true;
}
static_assert(WeightsSumTo100(), "every weight row shares out 100 percent");

char SiteOf(CPoint cell) {
    return IsOnBoardGrid(cell.x, cell.y) ? kSites[cell.y][cell.x] : ' ';
}

// 0..n-1, as every random choice of the game draws it.
int RandomIndex(CGameContext& game, int n) {
    // Roll's bound is inclusive, hence n - 1. With a single choice nothing is drawn, so the
    // generator does not advance.
    return n <= 1 ? 0 : game.Random().Roll(static_cast<uint32_t>(n - 1), "SRandom");
}

bool OptionInForce(CGameContext& game, uint32_t bit) {
    const PT::INinjaManager* options = game.Options();
    return options && options->HasOptions(bit);
}

// Both tests are needed: a keep's footprint shows in the structure part, while a town's square has
// a structure but part -1.
bool IsFree(const CSquare* square) {
    return !square->HasStructure() && square->GetStructurePart() == -1;
}

// The kinds that count as hemming in a town. Neither default kind of the templates, plains or
// barren, is among them.
bool IsBlockingTerrain(int kind) {
    return kind == kTerrainWater || kind == kTerrainMountain || kind == kTerrainVolcano ||
           kind == kTerrainVoid || kind == kTerrainSwamp;
}

// The four orthogonal neighbours in board-view order (the same squares on both clients).
std::vector<CSquare*> Adjacent(IKSKernel& kernel, CSquare* square) {
    static constexpr CPoint kSteps[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    // Cells off the board yield no square, so a square at the edge returns fewer than four.
    std::vector<CSquare*> out;
    const CPoint cell = square->GetBoardViewPos();
    for (CPoint step : kSteps)
        // A board-view cell, looked up in this client's view.
        if (CSquare* s = kernel.GetSquareAtLocal(CPoint(cell.x + step.x, cell.y + step.y)))
            out.push_back(s);
    return out;
}

// Picks up to count cells, each draw striking the cell's cross from the candidates.
std::vector<CPoint> SpreadChoice(CGameContext& game, std::vector<CPoint> candidates, int count) {
    std::vector<CPoint> picked;
    while (count > 0 && !candidates.empty()) {
        const CPoint cell =
            candidates[static_cast<size_t>(RandomIndex(game, static_cast<int>(candidates.size())))];
        picked.push_back(cell);
        // Strikes the cell itself and its four orthogonal neighbours, so two picks are never side
        // by side, though they may touch diagonally. If the candidates run out first, fewer than
        // count are returned.
        std::erase_if(candidates, [cell](CPoint c) {
            const int dx = c.x - cell.x, dy = c.y - cell.y;
            return (dx == 0 && (dy >= -1 && dy <= 1)) || (dy == 0 && (dx == -1 || dx == 1));
        });
        --count;
    }
    return picked;
}

void PlaceStructures(CGameContext& game, IKSKernel& kernel, int townCount, uint32_t boardOptions) {
    // Leaves before any town draw, so the same seed then gives different terrain rolls as well.
    if (OptionInForce(game, kOptNoStructures))
        return;
    WriteKio(kLogInfo, SKioBoardTowns());
    const bool mirrored = (boardOptions & kBoardMirrored) != 0;
    const bool red = kernel.IsLocalRed();
    CSquareArray* board = kernel.GetBoard();
    // Collected row by row in board view on both clients: a draw is an index into this list, so
    // its order decides which town a roll means.
    std::vector<CPoint> candidates;
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x)
            if (const char c = SiteOf({x, y}); c == 'b' || c == (mirrored ? 's' : 'c'))
                candidates.emplace_back(x, y);
    auto townAt = [&](CPoint localCell) {
        CSquare* square = board->PlayableSquareAt(localCell);
        if (KS_CHECK(square != nullptr))
            square->CreateTown(2);
    };
    // Each pick makes a pair, so five towns take two picks here and the centre town below.
    for (CPoint cell : SpreadChoice(game, std::move(candidates), townCount / 2)) {
        const CPoint local = red ? cell : HalfTurn(cell);
        townAt(local);
        // The partner is worked out from the local cell, so PartnerCell must be told which side
        // this client views from.
        townAt(mirrored ? PartnerCell(local, red) : HalfTurn(local));
    }
    if (townCount % 2 != 0) {
        // On a mirrored board (5, 6) is its own partner, so it is the one centre and no draw is
        // made. Under the half turn it changes places with (6, 5), and a draw picks between them.
        CPoint centre(5, 6);
        if (!mirrored && RandomIndex(game, 2) == 0)
            centre = CPoint(6, 5);
        townAt(red ? centre : HalfTurn(centre));
    }
    WriteKio(kLogInfo, SKioBoardOrbholds());
    if (CSquare* square = board->PlayableSquareAtView(CPoint(8, 9), red); KS_CHECK(square != nullptr))
        square->CreateKeep(0);
    // The partner of red's keep at (8, 9): the half turn gives (11 - 8, 11 - 9) = (3, 2), the
    // mirror gives (10 - 8, 12 - 9) = (2, 3).
    const CPoint blue = mirrored ? CPoint(2, 3) : CPoint(3, 2);
    if (CSquare* square = board->PlayableSquareAtView(blue, red); KS_CHECK(square != nullptr))
        square->CreateKeep(1);
}

} // namespace

const STerrainTemplate* TerrainTemplate(int index) {
    return index >= 0 && index < static_cast<int>(std::size(kTemplates)) ? &kTemplates[index] : nullptr;
}

int ZoneOfCell(int x, int y) {
    // The check also keeps the blanks of the table out, which would otherwise give ' ' - '0' =
    // -16.
    if (!IsBoardSquareCell(x, y))
        return -1;
    return kZones[y][x] - '0';
}

int PickTerrainKind(const STerrainTemplate& terrainTemplate, int zone, int roll) {
    if (!KS_CHECK(zone >= 0 && zone < 5))
        return terrainTemplate.defaultKind;
    // Kinds are tried in number order, not in the order the table lists them. In zone 0 of
    // template 0 (plains 80, forest 15, water 5), roll 80 starts at 81, plains leave 1, forest
    // brings it to -14, so forest is picked. A kind of weight 0 cannot be picked, because what is
    // left is still above 0 when its turn comes.
    int left = roll + 1;
    const std::array<int, 13>& row = terrainTemplate.weights[static_cast<size_t>(zone)];
    for (int kind = 0; kind < 13; ++kind) {
        left -= row[static_cast<size_t>(kind)];
        if (left <= 0)
            return kind;
    }
    return terrainTemplate.defaultKind;
}

void CreateGameRandomizer(CGameContext& game, uint32_t seed) {
    KS_CHECK(!game.HasRandom());
    // The setting is read on this client, so both clients need the same value to build the same
    // board.
    if (OptionInForce(game, kOptTerrainSeed))
        seed = static_cast<uint32_t>(QueryRegistryValue("Debug", "TerrainSeedNum"));
    game.SeedRandom(seed);
}

CBoardTerrain::CBoardTerrain(CGameContext& game) : m_game(game) {
    m_kinds.fill(-1);
}

void CBoardTerrain::AssignTerrainZones(int templateIndex) {
    m_template = TerrainTemplate(templateIndex);
    KS_CHECK(m_template != nullptr);
}

int CBoardTerrain::ChosenKind(CPoint boardCell) const {
    if (!IsOnBoardGrid(boardCell.x, boardCell.y))
        return -1;
    return m_kinds[static_cast<size_t>(boardCell.y * kBoardSize + boardCell.x)];
}

// True beside any part of a keep, or beside a town that already has blocking terrain on one of its
// sides. Once one neighbour of a town has drawn water, say, its neighbours decided later take the
// default kind. When a board is drawn again, terrain still lying from before counts too, including
// the square's own.
bool CBoardTerrain::IsBlocked_(CSquare* square) {
    IKSKernel& kernel = *m_game.Kernel();
    std::vector<CSquare*> towns;
    for (CSquare* s : Adjacent(kernel, square)) {
        if (s->GetStructurePart() != -1)
            return true;
        if (s->HasStructure() && s->GetStructureKind() != kStructureKeep)
            towns.push_back(s);
    }
    for (CSquare* town : towns)
        for (CSquare* s : Adjacent(kernel, town))
            if (IsBlockingTerrain(s->GetTerrainOverride())) {
                // The squares print through a plain stream: the line is made whole first, then logged.
                std::ostringstream line;
                PrintTarget(line, square);
                line << ": already blocked at ";
                PrintTarget(line, town);
                Log(kLogDetail) << line.str() << std::endl;
                return true;
            }
    return false;
}

// Structure squares get plains and blocked ones the default kind, both without a roll, so the
// number of draws depends on the board so far. The kind is recorded before the cast and stays
// recorded if the cast fails.
bool CBoardTerrain::Generate_(CSquare* square, CPoint boardCell) {
    int kind = kTerrainPlains;
    if (IsFree(square)) {
        if (IsBlocked_(square)) {
            kind = m_template ? m_template->defaultKind : kTerrainPlains;
        } else if (m_template) {
            const int roll = m_game.Random().Roll(99, "CRandomTerrain");
            kind = PickTerrainKind(*m_template, ZoneOfCell(boardCell.x, boardCell.y), roll);
        }
    }
    m_kinds[static_cast<size_t>(boardCell.y * kBoardSize + boardCell.x)] = kind;
    return Apply_(square, kind);
}

bool CBoardTerrain::GenerateMirrored_(CSquare* square, CPoint boardCell, CSquare* partner) {
    if (!Generate_(square, boardCell))
        return false;
    // The partner copies the recorded kind with no roll and no blocked test of its own.
    return partner && Apply_(partner, ChosenKind(boardCell));
}

// Terrain is laid by casting a helper spell made for the neutral player; false when no helper is
// created or the cast yields nothing.
bool CBoardTerrain::Apply_(CSquare* square, int kind) {
    IKSKernel* kernel = m_game.Kernel();
    CSpell* terrain = CreateHelperById(TerrainHelperId(kind), kernel ? kernel->GetNeutralPlayer() : nullptr);
    return terrain && CastSpellOnSquare(terrain, square, nullptr, 0) != nullptr;
}

void CBoardTerrain::GenerateSymmetricTerrain() {
    IKSKernel* kernel = m_game.Kernel();
    if (!KS_CHECK(kernel != nullptr))
        return;
    const bool red = kernel->IsLocalRed();
    for (SBoardCursor cursor(kernel); cursor.Next();) {
        const CPoint cell = cursor.Cell();
        // Left squares are skipped because their right partner fills them; drawing here would use
        // up extra rolls.
        if (IsLeftHalfCell(cell.x, cell.y))
            continue;
        if (IsRightHalfCell(cell.x, cell.y))
            GenerateMirrored_(*cursor, cell,
                              kernel->GetBoard()->PlayableSquareAt(PartnerCell(cursor.LocalCell(), red)));
        else
            Generate_(*cursor, cell);
    }
}

void CBoardTerrain::GenerateFreeTerrain() {
    IKSKernel* kernel = m_game.Kernel();
    if (!KS_CHECK(kernel != nullptr))
        return;
    for (SBoardCursor cursor(kernel); cursor.Next();)
        Generate_(*cursor, cursor.Cell());
}

void RandomizeBoardTerrain(CGameContext& game) {
    IKSKernel* kernel = game.Kernel();
    if (!KS_CHECK(kernel != nullptr && kernel->GetBoard() != nullptr))
        return;
    int templateIndex = kernel->GetBoard()->GetTerrainTemplate();
    // A map kind of 6 has no template either, so it ends at 0.
    if (!TerrainTemplate(templateIndex)) {
        templateIndex = kernel->GetMapKind();
        if (!TerrainTemplate(templateIndex))
            templateIndex = 0;
    }
    CBoardTerrain terrain(game);
    terrain.AssignTerrainZones(templateIndex);
    // Draws freely even on a mirrored board, whose halves may then differ.
    terrain.GenerateFreeTerrain();
}

bool GenerateBoard(CGameContext& game, int mapKind, uint32_t boardOptions) {
    IKSKernel* kernel = game.Kernel();
    if (!KS_CHECK(kernel != nullptr && kernel->GetBoard() != nullptr))
        return false;
    // Refused before the first journal record and the first draw, so the generator is left
    // untouched.
    if (mapKind < 0 || mapKind > kMapRandom) {
        KS_FAIL("no board for this map kind");
        return false;
    }
    WriteKio(kLogInfo, SKioBoardBegin());
    int townCount = 5;
    if (MapHasVariableTowns(mapKind)) {
        const int draw = RandomIndex(game, 4);
        // Draws 0 to 3 give 4, 5, 5 and 6 towns, making five twice as likely as either other
        // count.
        townCount = draw == 0 ? 4 : (draw == 3 ? 6 : 5);
    }
    PlaceStructures(game, *kernel, townCount, boardOptions);
    int templateIndex = mapKind;
    if (mapKind == kMapRandom) {
        // Never the sea map by chance.
        templateIndex = RandomIndex(game, 5);
        if (templateIndex == 4)
            templateIndex = 5;
    }
    CBoardTerrain terrain(game);
    terrain.AssignTerrainZones(templateIndex);
    // Stored so that RandomizeBoardTerrain can reuse the template a random map drew, which the map
    // kind alone does not tell.
    kernel->GetBoard()->SetTerrainTemplate(templateIndex);
    WriteKio(kLogInfo, SKioBoardTerrain());
    if (!OptionInForce(game, kOptNoTerrain)) {
        if (boardOptions & kBoardMirrored)
            terrain.GenerateSymmetricTerrain();
        else
            terrain.GenerateFreeTerrain();
    }
    WriteKio(kLogInfo, SKioBoardEnd());
    return true;
}
