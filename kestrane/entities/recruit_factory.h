// The structure on a square, a keep or a town: it belongs to one square and one owning player. The rules
// of keeps, towns and their novices build on this class; a square only holds its structure, deletes it
// with itself and reads it from the game's archive.
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"
#include "platform/core/archive.h"

// Structure kinds as a square holds them (bit values, so that spells can test masks).
inline constexpr int kStructureNone = 0;
inline constexpr int kStructureKeep = 1;
inline constexpr int kStructureKeepUnmarked = 2; // read from an archive, footprint not marked yet
inline constexpr int kStructureTown = 4;
inline constexpr int kStructureColony = 8;
inline constexpr int kStructureAnyTown = 12;

class CRecruitFactory : public plat::Serializable {
public:
    CRecruitFactory() = default;
    explicit CRecruitFactory(CSquare* square) : m_square(square) {}
    ~CRecruitFactory() override = default;

    // The kind the square takes when the structure is installed or read: a town unless the structure says
    // otherwise.
    virtual int GetStructureKind() const { return kStructureTown; }

    // The mana of one kind the structure makes this turn (0 when a spell cancels it).
    virtual int GetManaOf(int manaKind) = 0;

    CPlayer* GetOwner() const { return m_owner; }
    CSquare* GetSquare() const { return m_square; }
    void SetSquare(CSquare* square) { m_square = square; }

protected:
    CPlayer* m_owner = nullptr;
    CSquare* m_square = nullptr;
};
