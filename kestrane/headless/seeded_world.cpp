#include "kestrane/headless/seeded_world.h"

#include <algorithm>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/headless/headless_world.h"
#include "kestrane/headless/orders_driver.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/world/board_generation.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/selements/board.h"

namespace {

// Where a group of the set-up may stand: no structure, no keep's footprint, and no terrain that a group
// cannot stand on (the board generator keeps towns free of the same kinds).
bool GroupMayStart(const CSquare* square) {
    if (square->HasStructure() || square->GetStructurePart() != -1)
        return false;
    switch (square->GetTerrainOverride()) {
    case kTerrainWater:
    case kTerrainMountain:
    case kTerrainVolcano:
    case kTerrainVoid:
    case kTerrainSwamp:
        return false;
    default:
        return true;
    }
}

} // namespace

void SetUpLockstepWorld(CWorldBuilder& world, uint32_t seed, int groups, SLockstepBoard board) {
    CMageDlg& kernel = world.Kernel();
    kernel.SetPlayMode(EPlayMode::Online);
    kernel.SetOrdersMode(EOrdersMode::Live);
    kernel.SetLocalHasEdge(kernel.IsLocalRed());
    kernel.Game().SeedRandom(seed);
    CSquare* keeps[2] = {};
    if (board.Generated()) {
        // Drawn from the game's generator, as the game's start draws it on both clients.
        KS_CHECK(GenerateBoard(kernel.Game(), board.mapKind, board.options));
        for (int player = 0; player < 2; ++player)
            if (CRecruitFactory* keep = kernel.GetPlayer(player)->GetKeep())
                keeps[player] = keep->GetSquare();
        if (!KS_CHECK(keeps[0] && keeps[1]))
            return;
    } else {
        keeps[0] = world.BuildStructure(0, {8, 9}, kStructureKeep, 3)->GetSquare();
        keeps[1] = world.BuildStructure(1, {3, 2}, kStructureKeep, 3)->GetSquare();
        world.BuildStructure(2, {5, 6}, kStructureTown, 1);
    }
    // The same set-up on both sides: a generator of its own, seeded alike.
    YDRandomizer layout(seed ^ 0x5eedu);
    std::vector<CPoint> cells;
    std::vector<CSquare*> squares;
    // No group starts on a structure: one on another player's keep would end the game at once.
    for (SBoardCursor cursor(kernel.GetBoard(), kernel.IsLocalRed()); cursor.Next();)
        if (GroupMayStart(*cursor) && !(*cursor)->GetGroup()) {
            cells.push_back(cursor.Cell());
            squares.push_back(*cursor);
        }
    // Nor a step from a keep that is not its owner's: it would walk in and end the game in the first turn.
    const auto threatens = [&keeps](CSquare* square, int owner) {
        for (int player = 0; player < 2; ++player)
            if (player != owner && square->GetStepDistance(keeps[player]) <= 1)
                return true;
        return false;
    };
    for (int i = 0; i < groups && !cells.empty(); ++i) {
        const int owner = i % 3;
        size_t at = static_cast<size_t>(layout.Roll(static_cast<uint32_t>(cells.size() - 1)));
        if (threatens(squares[at], owner)) {
            // Drawn again among the cells that threaten no keep; a layout whose draws were all safe stays.
            std::vector<size_t> safe;
            for (size_t k = 0; k < cells.size(); ++k)
                if (!threatens(squares[k], owner))
                    safe.push_back(k);
            if (safe.empty())
                break;
            at = safe[static_cast<size_t>(layout.Roll(static_cast<uint32_t>(safe.size() - 1)))];
        }
        const CPoint cell = cells[at];
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(at));
        squares.erase(squares.begin() + static_cast<std::ptrdiff_t>(at));
        const int size = layout.Roll(2) + 1;
        CGroup* group = world.PlaceGroup(owner, cell, {});
        if (owner == 2) {
            // The neutral monsters wander under the computer's control.
            group->SetBotFlag(true);
            group->GetMoveDescript()->m_moveRange = 1;
            group->GetMoveDescript()->m_huntStyle = 3;
        }
        for (int m = 0; m < size; ++m)
            world.AddMinion(group,
                            owner == 2 ? Monster(2, 6 + layout.Roll(6)) : (m % 2 ? Archer() : Swordsman()));
    }
}

void DealDriverDeck(CMageDlg& kernel, COrdersDriver& driver) {
    // Each side's deck is its own, dealt by its driver; long games keep drawing from a deck three times the
    // repertoire.
    const int cards = std::max(kMinDriverDeckCards, 3 * static_cast<int>(driver.Repertoire().size()));
    kernel.SetupDeck(kernel.GetLocalPlayer()->GetHouse(), driver.BuildDeck(cards), 0);
    kernel.SetHandMode(true);
}
