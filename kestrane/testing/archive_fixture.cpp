/*
 * Writes a test world's board and players as a plain sequence of values and reads such bytes back
 * into a world. The order of the writes is the format, so a field moved here no longer matches
 * what Serialize reads. WriteBoard puts the header before the squares; a caller who wants players
 * adds them afterwards with WritePlayer, in the order ReadBoardInto takes them.
 */
#include "kestrane/testing/archive_fixture.h"

#include "kestrane/entities/group.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"

void CGameArchiveWriter::WriteMapHeader(uint32_t seed, bool localIsRed, int neutralHouse, int redHouse,
                                        int blueHouse, int scenarioId) {
    m_ar.WriteUInt32(seed);
    m_ar.WriteInt32(localIsRed ? 1 : 0);
    m_ar.WriteInt32(neutralHouse);
    m_ar.WriteInt32(redHouse);
    m_ar.WriteInt32(blueHouse);
    m_ar.WriteInt32(scenarioId);
}

void CGameArchiveWriter::WriteSquare(const CSquare* square) {
    m_ar.WriteInt32(square->GetX());
    m_ar.WriteInt32(square->GetY());
    CGroup* group = square->GetGroup();
    // The flag tells whether a group's data follows, so it has to come before the group.
    m_ar.WriteInt32(group ? 1 : 0);
    if (group)
        group->Serialize(m_ar);
    const int kind = square->GetStructureKind();
    m_ar.WriteInt32(kind == kStructureNone ? 0 : (kind & kStructureAnyTown) ? 1 : 2);
    m_ar.WriteObject(square->GetStructure());
    m_ar.WriteInt32(square->GetStopAtEnd() ? 1 : 0);
    m_ar.WriteInt32(square->GetAnimationParameter() ? 1 : 0);
    m_ar.WriteInt32(square->GetAnimationState());
}

// A custom writer that answers false must have written nothing, since the normal record is then
// added after its output.
void CGameArchiveWriter::WriteBoard(CTestWorld& world, uint32_t seed, const SquareWriter& custom) {
    WriteMapHeader(seed, world.Kernel().IsLocalRed(), world.Neutral()->GetHouse(), world.Red()->GetHouse(),
                   world.Blue()->GetHouse(), world.Board().GetScenarioId());
    for (SBoardCursor c(&world.Board(), true); c.Next();)
        if (!custom || !custom(*c, m_ar))
            WriteSquare(*c);
}

void CGameArchiveWriter::WritePlayer(CPlayer* player) {
    player->Serialize(m_ar);
}

void ReadBoardInto(CTestWorld& world, const std::vector<uint8_t>& bytes, bool withPlayers) {
    plat::Archive ar{std::span<const uint8_t>(bytes)};
    SGameArchiveContext context(world.Game());
    ar.SetContext(&context);
    world.Board().Serialize(ar);
    if (!withPlayers)
        return;
    // Neutral, red, blue: the players carry no index of their own in this loop, so the order alone
    // decides who gets which part.
    for (int index : {2, 0, 1}) {
        CPlayer* player = world.Player(index);
        player->Serialize(ar);
        player->SetIndex(index);
    }
}
