#include "kestrane/ksui/game/graphics/square_painter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/graphics/draw_queues.h"
#include "kestrane/ksui/game/graphics/square_animation.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/services/terrain_spell.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/common/art_paths.h"

namespace {

struct SArrowImage {
    uint32_t bit;
    int image;
};
// This square's own arrows, in drawing order.
constexpr SArrowImage kOwnArrows[] = {{0x10, 122},   {0x20, 124},   {0x100, 130},  {0x200, 132},
                                      {0x1000, 138}, {0x8000, 140}, {0x2000, 142}, {0x4000, 144}};

struct SNeighbourArrow {
    CPoint offset; // of the neighbour that holds the bit
    uint32_t bit;
    int image;
};
constexpr SNeighbourArrow kIncomingArrows[] = {
    {{-1, 0}, 0x40, 126}, {{0, -1}, 0x80, 128}, {{-1, 0}, 0x400, 134}, {{0, -1}, 0x800, 136}};

struct SBorderImage {
    uint32_t bit;
    int image;
};
// Drawing order of the border segments with their pictures.
constexpr SBorderImage kBorders[] = {{4, 110},     {0x10, 111},   {2, 112},     {8, 113},
                                     {0x40, 114},  {0x100, 115},  {0x20, 116},  {0x80, 117},
                                     {0x400, 118}, {0x1000, 119}, {0x200, 120}, {0x800, 121}};

struct SDirection {
    CPoint delta;
    uint32_t bit;
    CPoint shownOffset; // from the start cell
};
// Tested in this order.
constexpr SDirection kDirections[] = {
    {{-1, 0}, 0x20, {0, 0}},  {{0, -1}, 0x10, {0, 0}},   {{-2, 0}, 0x200, {0, 0}},
    {{0, -2}, 0x100, {0, 0}}, {{0, 1}, 0x80, {0, 1}},    {{1, 0}, 0x40, {1, 0}},
    {{0, 2}, 0x800, {0, 1}},  {{2, 0}, 0x400, {1, 0}},   {{-1, -1}, 0x1000, {0, 0}},
    {{1, 1}, 0x8000, {0, 0}}, {{1, -1}, 0x2000, {0, 0}}, {{-1, 1}, 0x4000, {0, 0}}};

struct SNeighbourBit {
    uint32_t bit;
    CPoint cell;
    CPoint pixel;
};
constexpr SNeighbourBit kNeighbours[] = {
    {0x200000, {1, 0}, {40, 20}},      {0x400000, {0, 1}, {-40, 20}},      {0x800000, {1, 1}, {0, 40}},
    {0x2000000, {0, -1}, {40, -20}},   {0x4000000, {-1, 0}, {-40, -20}},   {0x8000000, {-1, -1}, {0, -40}},
    {0x20000000, {-1, -2}, {40, -60}}, {0x40000000, {-2, -1}, {-40, -60}}, {0x80000000, {-2, -2}, {0, -80}}};

// The cells a group may reach: the first four with a move range of 1, all twelve with 2.
constexpr CPoint kMoveRangeCells[12] = {{0, 1},  {0, -1}, {-1, 0}, {1, 0},  {-1, -1}, {-1, 1},
                                        {1, -1}, {1, 1},  {0, 2},  {0, -2}, {-2, 0},  {2, 0}};

constexpr SOutlineCell kOutline[8] = {{{-1, -1}, 6}, {{-1, 0}, 4}, {{0, -1}, 2}, {{-1, 1}, 20},
                                      {{1, -1}, 10}, {{0, 1}, 16}, {{1, 0}, 8},  {{1, 1}, 24}};

// Footprint parts: where the keep's own square lies from each (part 0 is the keep's square), and the
// top-left of each part's piece in the keep's picture, a negative y counting from the picture's bottom.
constexpr CPoint kKeepPartDirection[5] = {{0, 0}, {0, -1}, {-1, 0}, {1, 0}, {0, 1}};
constexpr CPoint kKeepPieceOrigin[5] = {{40, -60}, {80, 0}, {0, 0}, {80, -40}, {0, -40}};
constexpr int kTileHeight = 40;
constexpr int kTileWidth = 80;

const CSquare* At_(const CSquareArray* board, CPoint cell) {
    return board ? board->PlayableSquareAt(cell) : nullptr;
}

// The neighbour at a step of the board as drawn: squares keep the local player's view, on either colour.
const CSquare* ViewNeighbour_(const CSquareArray* board, const CSquare* square, CPoint step) {
    return At_(board, square->GetPos() + step);
}

int CountPotents_(const CSquare* square) {
    int n = 0;
    for (const CSpellNode* node = square->GetFirstPotentNode(); node; node = node->GetNext(true, true))
        ++n;
    return n;
}

bool SpellArt_(const CSquare* square, std::string& file, bool overlay) {
    const CSpellNode* first = square->GetFirstSpellNode(true);
    if (!first)
        return false;
    return overlay ? first->GetSquareOverlayArt(file) : first->GetSquareArt(file);
}

// A terrain laid while no board was on screen (a game read from its archive, a board dealt before the
// screen opened) has played no strip: it shows at rest, as the last frame of its strip. False when the
// square carries no terrain spell or its strip is missing.
bool DrawTerrainAtRest_(const CSquare* square, CDIB* target) {
    for (const CSpellNode* n = square->GetFirstSpellNode(false); n; n = n->GetNext(true, false)) {
        const auto* terrain = dynamic_cast<const BTerrainSpell*>(n->GetSpell());
        if (!terrain)
            continue;
        const int image = SquareAnimationImage(terrain->GetAnimationKind());
        const CDIB* strip = image != 0 ? GetUIImage(image) : nullptr;
        if (!strip || strip->Width() < kTileWidth)
            return false;
        const int last = strip->Width() / kTileWidth - 1;
        return strip->Blit(target, CPoint(0, target->Height() - strip->Height()),
                           CPoint(kTileWidth * last, 0), CSize(kTileWidth, strip->Height()), 0x04000000);
    }
    return false;
}

void Layer_(CDIB* target, int image, int dx = 0, int dy = 0) {
    BlitUIImage(target, image, 0, 0, dx, dy, 0, 0);
}

// The town's board picture; answers whether it reaches above the tile.
bool DrawTown_(const CSquare* square, CDIB* target) {
    if (!(square->GetStructureKind() & kStructureAnyTown) || !square->HasStructure())
        return false;
    const int art = square->GetStructure()->GetTileArtIndex();
    const CDIB* town = art > 0 && art < kUIImageCount ? GetUIImage(art) : nullptr;
    if (!town)
        return false;
    Layer_(target, art);
    return std::min(town->Height(), target->Height()) > kTileHeight;
}

} // namespace

const CDIB* FortressImage(const CPlayer* owner, bool lit) {
    const int house = owner ? owner->GetHouse() : kHouseNone;
    if (house < kHouseMaking || house > kHouseMind)
        return nullptr;
    return GetInterfaceImage(MakeKeepArtPath(house, lit));
}

const CDIB* KeepOwnerImage(const CPlayer* owner) {
    const int index = owner ? owner->GetIndex() : -1;
    if (index != 0 && index != 1)
        return nullptr;
    return GetInterfaceImage(index == 0 ? "structrs\\keep-owner-red.bmp" : "structrs\\keep-owner-blue.bmp");
}

bool DrawKeepPart(const CSquare* square, const CSquareArray* board, CDIB* target, int part) {
    if (!square || !target || part < 0 || part > 4)
        return false;
    const CSquare* keepSquare = part == 0 ? square : At_(board, square->GetPos() - kKeepPartDirection[part]);
    if (!keepSquare || !keepSquare->HasStructure())
        return false;
    // Without the part's mask the whole picture would show: nothing is drawn.
    const CDIB* mask = GetFortressMaskImage(part);
    const CRecruitFactory* keep = keepSquare->GetStructure();
    const CDIB* fortress = mask ? FortressImage(keep->GetOwner(), false) : nullptr;
    if (!fortress)
        return false;
    CDIB copy;
    if (!copy.Create(fortress->GetSize(), 16))
        return false;
    BlitDIBOpaque(fortress, &copy, CPoint(0, 0), CPoint(0, 0), CSize(0, 0));
    // The house's picture in its owner's colours: either player may play any house.
    if (const CDIB* colours = KeepOwnerImage(keep->GetOwner()))
        BlitDIBTransparent(colours, &copy, CPoint(0, 0), CPoint(0, 0), CSize(0, 0));
    IKSKernel* kernel = keepSquare->Kernel();
    if (kernel && kernel->IsLocalPlayer(keep->GetOwner()) && keep->CountFreeNovices() > 0)
        if (const CDIB* lit = FortressImage(keep->GetOwner(), true))
            BlitDIBTransparent(lit, &copy, CPoint(0, 0), CPoint(0, 0), CSize(0, 0));
    BlitDIBTransparent(mask, &copy, CPoint(0, 0), CPoint(0, 0), CSize(0, 0));
    // The back parts carry the keep's height above their tiles; the others their tile only.
    CPoint source = kKeepPieceOrigin[part];
    if (source.y < 0)
        source.y += copy.Height();
    CPoint dest(0, target->Height() - kTileHeight);
    if (source.y == 0)
        dest.y -= copy.Height() - 2 * kTileHeight;
    if (dest.y < 0) {
        source.y -= dest.y;
        dest.y = 0;
    }
    const int height = std::min(target->Height() - dest.y, copy.Height() - source.y);
    if (height <= 0)
        return false;
    BlitDIBTransparent(&copy, target, dest, source, CSize(kTileWidth, height));
    return true;
}

uint32_t BorderColourShift(int playerIndex) {
    return playerIndex == 1 ? 4 : playerIndex == 2 ? 8 : 0;
}

SMoveArrow MoveArrowFor(CPoint from, CPoint to) {
    const CPoint d = to - from;
    for (const SDirection& dir : kDirections)
        if (dir.delta == d)
            return {dir.bit, from + dir.shownOffset};
    return {};
}

std::vector<CSquare*> SetMoveArrow(CSquare* from, CSquare* to, const CSquareArray* board) {
    std::vector<CSquare*> changed;
    if (!from || !board)
        return changed;
    const CPoint start = from->GetPos();
    const uint32_t before = from->GetMoveArrowBits();
    for (const SDirection& dir : kDirections)
        if (before & dir.bit)
            if (CSquare* shown = board->PlayableSquareAt(start + dir.shownOffset))
                changed.push_back(shown);
    from->SetMoveArrowBits(0);
    changed.push_back(from);
    if (to && to != from) {
        const SMoveArrow arrow = MoveArrowFor(start, to->GetPos());
        from->SetMoveArrowBits(arrow.bit);
        if (arrow.bit != 0)
            if (CSquare* shown = board->PlayableSquareAt(arrow.shownOn))
                changed.push_back(shown);
    }
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

bool SquareIsTall(const CSquare* square, const CSquareArray* board, bool countPotents) {
    if (!square)
        return false;
    // A colony shows the town's picture, so it stands as tall as a town.
    if (square->GetStructurePart() != -1 || (square->GetStructureKind() & kStructureAnyTown))
        return true;
    if (square->GetMoveArrowBits() != 0)
        return true;
    if (countPotents && square->GetFirstPotentNode())
        return true;
    if (const CSquare* nw = ViewNeighbour_(board, square, CPoint(-1, 0));
        nw && (nw->GetMoveArrowBits() & 0x440))
        return true;
    if (const CSquare* ne = ViewNeighbour_(board, square, CPoint(0, -1));
        ne && (ne->GetMoveArrowBits() & 0x880))
        return true;
    switch (square->GetTerrainOverride()) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 11:
        return true;
    default:
        break;
    }
    std::string file;
    return SpellArt_(square, file, true);
}

void DrawSquare(const CSquare* square, const CSquareArray* board, CDIB* target, int flags) {
    if (!square || !target)
        return;
    std::string file;
    // Ground: the next frame of the square's strip on its tick, else a spell's picture, else the strip's
    // current frame on a terrain or while its timer runs (a terrain whose strip never played: its last
    // frame), else the plains (a keep's footprint brings its own ground).
    CSquareAnimation* strip = FindSquareAnimation(square);
    bool ground = true;
    if (strip && (flags & kSquareAnimationLayer))
        strip->ShowFrame(target, kSquareAnimationLayer, true);
    else if (SpellArt_(square, file, false))
        BlitNamedImage(target, file, 0, 0, 0, 0, 0, 0);
    else if (strip && (square->GetTerrainOverride() != 0 || strip->Record().timerId != kNoSquareTimer))
        ground = strip->ShowFrame(target, kSquareAnimationLayer, false);
    else if (square->GetTerrainOverride() != 0)
        ground = DrawTerrainAtRest_(square, target);
    else
        ground = false;
    if (!ground && square->GetTerrainOverride() == 0 && square->GetStructurePart() == -1)
        Layer_(target, 88);
    if (square->GetStructurePart() != -1)
        DrawKeepPart(square, board, target, square->GetStructurePart());
    const bool tallTown = DrawTown_(square, target);
    if (SpellArt_(square, file, true))
        BlitNamedImage(target, file, 0, 0, 0, 0, 0, 0);
    const CSpellNode* first = square->GetFirstSpellNode(true);
    const bool tall = SquareIsTall(square, board, false);
    if (first && first->ShowsEnchantMarker())
        Layer_(target, tall || tallTown ? 109 : 108);
    const uint32_t highlights = square->GetHighlightBits();
    if ((highlights & kHighlightSelected) || (flags & kSquareDrawSelection))
        Layer_(target, tall ? 90 : 89);
    for (const SBorderImage& border : kBorders)
        if (highlights & border.bit)
            Layer_(target, border.image);
    if (square->GetCanMoveMark())
        Layer_(target, 91);
    // Arrows: red (the yellow form belongs to moves the movement rules flag).
    const uint32_t arrows = square->GetMoveArrowBits();
    for (const SArrowImage& arrow : kOwnArrows)
        if (arrows & arrow.bit)
            Layer_(target, arrow.image, 0, -2);
    for (const SNeighbourArrow& in : kIncomingArrows)
        if (const CSquare* from = ViewNeighbour_(board, square, in.offset);
            from && (from->GetMoveArrowBits() & in.bit))
            Layer_(target, in.image, 0, -4);
    const int potents = CountPotents_(square);
    if (potents >= 1 && potents <= 5)
        if (CDIB* badge = GetUIImage(217 + potents))
            Layer_(target, 217 + potents, (80 - badge->Width()) / 2, (6 - badge->Height()) / 2);
}

const CSquare* DrawNeighbourInto(const CSquare* square, const CSquareArray* board, CDIB* target,
                                 uint32_t bit) {
    if (!square)
        return nullptr;
    for (const SNeighbourBit& n : kNeighbours) {
        if (n.bit != bit)
            continue;
        const CSquare* neighbour = At_(board, square->GetPos() + n.cell);
        if (!neighbour || !SquareIsTall(neighbour, board, true))
            return neighbour;
        CDIB picture;
        picture.Create(kSpriteCellSize, 16);
        DrawSquare(neighbour, board, &picture, 0);
        BlitDIBClippedTransparent(&picture, target, CRect(CPoint(n.pixel.x, n.pixel.y), picture.GetSize()),
                                  CRect(CPoint(0, 0), target->GetSize()));
        return neighbour;
    }
    return nullptr;
}

void ComposeSquare(const CSquare* square, const CSquareArray* board, CDIB* target, int flags) {
    DrawSquare(square, board, target, flags);
    const uint32_t f = static_cast<uint32_t>(flags);
    if ((f & 0xF00000) == 0x100000)
        return;
    for (uint32_t bit : {0x200000u, 0x400000u, 0x800000u})
        if (!(f & 0x100000) || (f & bit))
            DrawNeighbourInto(square, board, target, bit);
}

const SOutlineCell (&BotTargetOutline())[8] {
    return kOutline;
}

int ShowBotTarget(CSquareArray* board, CPoint target, bool show, int controllerIndex) {
    int changed = 0;
    for (const SOutlineCell& cell : kOutline) {
        CSquare* square = board ? board->PlayableSquareAt(target + cell.offset) : nullptr;
        if (!square)
            continue;
        square->SetHighlightBits(show ? cell.segments << BorderColourShift(controllerIndex) : 0);
        square->Repaint(0);
        ++changed;
    }
    return changed;
}

int ShowSquareBotTarget(CSquare* square, CSquareArray* board, bool show) {
    CGroup* group = square ? square->GetGroup() : nullptr;
    const CSquare* target = group ? group->GetTargetSquare() : nullptr;
    if (!target)
        return 0;
    const CPlayer* controller = group->GetController();
    SDrawLock lock;
    return ShowBotTarget(board, target->GetPos(), show && group->IsBot(),
                         controller ? controller->GetIndex() : 0);
}

int ClearMoveRange(CSquareArray* board) {
    if (!board)
        return 0;
    SDrawLock lock;
    int changed = 0;
    for (SBoardCursor cursor(board, true); cursor.Next();)
        if (CSquare* cell = *cursor; cell && cell->GetCanMoveMark()) {
            cell->SetCanMoveMark(false);
            cell->Repaint(0);
            ++changed;
        }
    return changed;
}

int ShowMoveRange(CSquare* square, CSquareArray* board, bool show) {
    // One group's range shows at a time, and a hidden one goes whole: the group it was drawn for may have
    // moved on, died or changed its range since, so its cells are not worked out again from the square.
    if (!board)
        return 0;
    int changed = ClearMoveRange(board);
    CGroup* group = square ? square->GetGroup() : nullptr;
    if (!show || !group)
        return changed;
    const int range = group->GetMoveRange();
    const int cells = range == 2 ? 12 : 4;
    SDrawLock lock;
    for (int i = 0; i < cells; ++i) {
        CSquare* cell = board->PlayableSquareAt(square->GetPos() + kMoveRangeCells[i]);
        if (!cell || !CanGroupMove(group, square, cell))
            continue;
        cell->SetCanMoveMark(true);
        cell->Repaint(0);
        ++changed;
    }
    return changed;
}

void SetSquareSelected(CSquare* square, CSquareArray* board, int value) {
    if (!square)
        return;
    {
        SDrawLock lock;
        ShowSquareBotTarget(square, board, value == 1);
        if (value != 1)
            ShowMoveRange(square, board, false);
    }
    square->SetHighlightBits(static_cast<uint32_t>(value));
}
