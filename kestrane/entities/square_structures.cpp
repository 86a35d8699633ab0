// How a square holds its structure: installing, creating, moving and removing keeps and towns, and the
// keep's footprint.
#include <array>

#include "kestrane/entities/keep.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/town.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"

namespace {

// The novices waiting in a new keep.
constexpr int kKeepStartNovices = 6;

// The terrain helper of Plains.
constexpr int kPlainsHelper = 4101;

// The footprint's neighbours: direction 1 (0, -1), 3 (1, 0), 2 (-1, 0), 4 (0, 1), each with its part.
struct SFootprintPart {
    // Steps from the keep's square to the neighbour; GetFootprintKeepSquare negates it to walk
    // back.
    CPoint offset;
    int part;
};
constexpr std::array<SFootprintPart, 4> kFootprint = {{{{0, -1}, 1}, {{1, 0}, 3}, {{-1, 0}, 2}, {{0, 1}, 4}}};

constexpr std::array<CPoint, 8> kAround = {
    {{-1, -1}, {-1, 0}, {0, -1}, {-1, 1}, {1, -1}, {0, 1}, {1, 0}, {1, 1}}};

// Null when the square has no kernel or the kernel finds no square there, so callers test the
// result before using it.
CSquare* SquareAtOffset(const CSquare* square, CPoint offset) {
    IKSKernel* kernel = square->Kernel();
    return kernel ? kernel->GetSquareAt(CPoint(square->GetX() + offset.x, square->GetY() + offset.y), true)
                  : nullptr;
}

} // namespace

// Takes ownership. The square must be empty, so a structure that is replaced goes through
// RemoveStructure first. A null structure is reported and leaves the square as it was.
void CSquare::InstallStructure(std::unique_ptr<CRecruitFactory> structure) {
    KS_CHECK(m_structure == nullptr);
    KS_CHECK(m_structureKind == kStructureNone);
    if (!KS_CHECK(structure != nullptr))
        return;
    // Copied once, before the move empties the pointer. A structure that later reports another
    // kind, as a colony does, does not change the square's copy.
    m_structureKind = structure->GetStructureKind();
    m_structure = std::move(structure);
    DispelSpellsOnTarget(this, nullptr, 1);
    IKSKernel* kernel = Kernel();
    // Read after the dispel, so plains are laid only where a terrain override is still in force.
    if (GetTerrainOverride() != 0 && kernel)
        if (CSpell* plains = CreateHelperById(kPlainsHelper, kernel->GetNeutralPlayer()))
            // The structure is on the square already: the cast must be allowed to reach it.
            CastSpellOnSquare(plains, this, nullptr, kCastForced | kCastOnStructure | kCastOnGroupSquare);
    Repaint(0);
}

CTown* CSquare::CreateTown(int playerIndex) {
    IKSKernel* kernel = Kernel();
    if (!KS_CHECK(kernel != nullptr))
        return nullptr;
    auto town = std::make_unique<CTown>(this, kernel->GetPlayer(playerIndex), 0, 0);
    // Taken before the move, which leaves the unique_ptr null.
    CTown* created = town.get();
    InstallStructure(std::move(town));
    return created;
}

CKeep* CSquare::CreateKeep(int playerIndex) {
    IKSKernel* kernel = Kernel();
    if (!KS_CHECK(kernel != nullptr && Game() != nullptr))
        return nullptr;
    CPlayer* owner = kernel->GetPlayer(playerIndex);
    auto keep = std::make_unique<CKeep>(this, owner, 0, 0);
    CKeep* created = keep.get();
    InstallStructure(std::move(keep));
    // Needs the kind that InstallStructure has just set: for a square of any other kind the call
    // marks nothing and returns true.
    MarkKeepFootprint(owner);
    const int nation = owner ? owner->GetNation() : 0;
    for (int recruitClass : {1, 1, 2, 2})
        CreateRecruit(*Game(), owner, this, recruitClass, nation, nullptr, -1);
    created->AddNovices(kKeepStartNovices, 0, true);
    return created;
}

// Builds an ordinary town first and then casts the colony helper on its square. The town is
// returned even when the helper can't be created or cast; without a source the helper is still
// cast, but gets no art or cost.
CTown* CSquare::CreateColony(int playerIndex, CSpell* source) {
    CTown* town = CreateTown(playerIndex);
    IKSKernel* kernel = Kernel();
    if (!town || !kernel)
        return town;
    CPlayer* player = source ? source->GetController() : kernel->GetPlayer(playerIndex);
    CSpell* helper = CreateHelperById(kColonyHelper, player);
    CSpell* colony = helper ? CastSpellOnSquare(helper, this, nullptr, 0) : nullptr;
    if (!KS_CHECK(source != nullptr))
        return town;
    if (colony) {
        colony->SetArtId(source->GetArtId());
        colony->CopyCostFrom(source);
    }
    return town;
}

bool CSquare::MarkKeepFootprint(CPlayer*) {
    if (m_structureKind != kStructureKeep && m_structureKind != kStructureKeepUnmarked)
        return true;
    // All four neighbours are collected before anything is written, so a keep at the board's edge
    // returns false with its kind and every part unchanged.
    std::array<CSquare*, 4> neighbours{};
    for (size_t i = 0; i < kFootprint.size(); ++i)
        if (!(neighbours[i] = SquareAtOffset(this, kFootprint[i].offset)))
            return false;
    m_structureKind = kStructureKeep;
    m_structurePart = 0;
    for (size_t i = 0; i < kFootprint.size(); ++i)
        neighbours[i]->SetStructurePart(kFootprint[i].part);
    return true;
}

// Example: the square at (6, 5) with part 3 has the offset (1, 0), so its keep is at (5, 5). A
// part that is neither 0 nor in the table gives null.
CSquare* CSquare::GetFootprintKeepSquare() const {
    if (m_structurePart == 0)
        return const_cast<CSquare*>(this);
    for (const SFootprintPart& part : kFootprint)
        if (part.part == m_structurePart)
            return SquareAtOffset(this, CPoint(-part.offset.x, -part.offset.y));
    return nullptr;
}

// Hands the structure to the caller when destroy is false. Null means that it was destroyed, that
// there was none, or that the square holds a marked keep, which stays.
std::unique_ptr<CRecruitFactory> CSquare::RemoveStructure(bool destroy) {
    if (!m_structure || m_structureKind == kStructureKeep)
        return nullptr;
    // Must come before the move below, while m_structure still points to the structure whose pane
    // may be open.
    if (IKSUI* ui = UI())
        ui->CloseStructurePane(m_structure.get());
    std::unique_ptr<CRecruitFactory> structure = std::move(m_structure);
    if (destroy) {
        structure->SetOwner(nullptr, true);
        structure.reset();
    } else if (CPlayer* owner = structure->GetOwner()) {
        // The structure keeps its owner and only the square leaves the owner's list;
        // PlaceStructure adds the new square.
        owner->RemoveSquare(this);
    }
    m_structureKind = kStructureNone;
    DropInvalidSpells(this, nullptr);
    Repaint(0);
    return structure;
}

// The second half of a move that RemoveStructure(false) began: it installs the structure, tells it
// its new square and enters that square in the owner's list.
CRecruitFactory* CSquare::PlaceStructure(std::unique_ptr<CRecruitFactory> structure) {
    CRecruitFactory* placed = structure.get();
    InstallStructure(std::move(structure));
    if (!placed || m_structure.get() != placed)
        return nullptr;
    placed->SetSquare(this);
    if (CPlayer* owner = placed->GetOwner()) {
        owner->AddSquare(this);
    } else {
        // The failure is reported and the structure then goes to the neutral player, so it does
        // not stay ownerless when there is a kernel.
        KS_FAIL("a structure without owner");
        if (IKSKernel* kernel = Kernel())
            placed->SetOwner(kernel->GetNeutralPlayer(), true);
    }
    DropInvalidSpells(this, nullptr);
    return placed;
}

void CSquare::RedrawStructureArea() {
    Repaint(0);
    // A keep repaints all eight squares around it, diagonals too, though its footprint marks only
    // four. Neighbours off the board are skipped.
    if (m_structureKind == kStructureKeep)
        for (CPoint offset : kAround)
            if (CSquare* square = SquareAtOffset(this, offset))
                square->Repaint(0);
    if (IKSUI* ui = UI())
        ui->UiUpdateWindow();
}
