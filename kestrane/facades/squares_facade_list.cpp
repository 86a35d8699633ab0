/*
 * Turns a gather type, an origin and a filter word into the squares that pass.
 * SquareGathererForType maps the low byte of a type to a function of one signature. The neighbour
 * shapes fill a list and let FilterSquareList prune it, the board walk tests squares as it meets
 * them, and the region is a breadth-first flood over visit stamps kept by the game. Searches that
 * work in vectors go through ListOf where the common signature wants a list. The vector, group and
 * counting functions are built on these gatherers and free the lists they receive.
 */
#include "kestrane/facades/squares_facade_list.h"

#include <algorithm>
#include <sstream>
#include <unordered_set>

#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/board_neighbor.h"
#include "kestrane/world/squarearray.h"
#include "pombrel/ptlog/logstream.h"

namespace {

using Filler = void (*)(CSquare* origin, YDNode<CSquare>* head);

void FillAdjacent(CSquare* origin, YDNode<CSquare>* head) {
    AddAdjacentSquares(origin, head);
}

void FillSurrounding(CSquare* origin, YDNode<CSquare>* head) {
    AddSurroundingSquares(origin, head);
}

// The adjacent squares with the origin after the second of them (or after the last found before it).
void FillCross(CSquare* origin, YDNode<CSquare>* head) {
    // Around (5, 5) this gives (5, 6), (5, 4), (5, 5), (4, 5), (6, 5): the origin stands third,
    // between the two pairs. When no node comes back there is nothing to insert after and the
    // origin is left out.
    if (YDNode<CSquare>* after = AddNeighbourSquares(origin, head, AdjacentRange(), 2))
        after->InsertAfter(origin);
}

void FillBlock(CSquare* origin, YDNode<CSquare>* head) {
    AddSurroundingAndOrigin(origin, head);
}

YDNode<CSquare>* GatherAroundWith(CSquare* origin, Filler filler, uint32_t flags,
                                  const SGatherContext* context, int* count) {
    // The list starts with an empty node that the filter drops with the squares that fail.
    auto* list = new YDNode<CSquare>();
    // Without an origin the list keeps only its empty first node, so the filter leaves nothing and
    // the count becomes 0.
    if (origin)
        filler(origin, list);
    // The first node itself is dropped here, so the old pointer must not be used again; only the
    // returned one heads the list.
    list = FilterSquareList(list, flags, context);
    if (count)
        *count = list ? list->Count() : 0;
    return list;
}

// The count is left as the caller set it, so callers that read it afterwards must give it a value
// first.
YDNode<CSquare>* GatherNothing(CGameContext&, CSquare*, uint32_t, const SGatherContext*, int*) {
    return nullptr;
}

// The filler is a template argument, not a parameter, so that each shape becomes a plain function
// that fits the SquareGatherer pointer type.
template <Filler kFiller>
YDNode<CSquare>* GatherAround(CGameContext&, CSquare* origin, uint32_t flags, const SGatherContext* context,
                              int* count) {
    return GatherAroundWith(origin, kFiller, flags, context, count);
}

// Keeps the order of the vector. The first append goes through the null head and sets it, later
// ones hang on the tail without walking the list again; an empty vector gives null, the same
// answer as an empty gathered list.
YDNode<CSquare>* ListOf(const std::vector<CSquare*>& squares) {
    YDNode<CSquare>* head = nullptr;
    YDNode<CSquare>* tail = nullptr;
    for (CSquare* square : squares)
        tail = tail ? tail->Append(square) : YDNode<CSquare>::Append(head, square);
    return head;
}

// Walks the three-by-three block with an empty filter word, then takes the eight neighbours of
// each of its squares with the caller's word. Filtering the first stage as well would lose outer
// squares that are reached only through a rejected inner one. The order is that of first
// discovery, not row by row.
YDNode<CSquare>* GatherBlock5(CGameContext& game, CSquare* origin, uint32_t flags,
                              const SGatherContext* context, int* count) {
    return ListOf(
        GatherSquaresAround(game, kGatherBlock, 0, kGatherSurrounding, flags, origin, context, count));
}

YDNode<CSquare>* GatherRegionList(CGameContext& game, CSquare* origin, uint32_t flags,
                                  const SGatherContext* context, int* count) {
    const std::vector<CSquare*> region = GatherRegion(game, kGatherRegion, origin, flags, context);
    if (count)
        *count = static_cast<int>(region.size());
    return ListOf(region);
}

std::string SquareText(const CSquare* square) {
    std::ostringstream os;
    square->Print(os);
    return os.str();
}

} // namespace

// Only the low byte is looked at: 0x120 gives the region gatherer just as 0x20 does. The second
// byte takes effect in GatherSquares.
SquareGatherer SquareGathererForType(int gatherType) {
    switch (gatherType & 0xFF) {
    case kGatherNone:
        return GatherNothing;
    case kGatherBoard:
        return GatherBoardSquares;
    case kGatherAdjacent:
        return GatherAround<FillAdjacent>;
    case kGatherCross:
        return GatherAround<FillCross>;
    case kGatherSurrounding:
        return GatherAround<FillSurrounding>;
    case kGatherBlock:
        return GatherAround<FillBlock>;
    case kGatherBlock5:
        return GatherBlock5;
    case kGatherRegion:
        return GatherRegionList;
    default:
        // The answer is still a callable function, so callers need no null test before using it.
        KS_FAIL("gather type");
        return GatherNothing;
    }
}

YDNode<CSquare>* GatherSquares(CGameContext& game, int gatherType, CSquare* origin, uint32_t flags,
                               const SGatherContext* context, int* count) {
    // With 0x120 the second byte is set and the low byte is 32, the region. Another low byte, as
    // in 0x104, fails the check in GatherRegion and gives null with a count of 0.
    if (gatherType & 0xFF00) {
        const std::vector<CSquare*> region = GatherRegionFiltered(game, gatherType, origin, flags, context);
        if (count)
            *count = static_cast<int>(region.size());
        return ListOf(region);
    }
    return SquareGathererForType(gatherType)(game, origin, flags, context, count);
}

YDNode<CSquare>* GatherBoardSquares(CGameContext& game, CSquare*, uint32_t flags,
                                    const SGatherContext* context, int* count) {
    YDNode<CSquare>* head = nullptr;
    YDNode<CSquare>* tail = nullptr;
    int found = 0;
    // The cursor is advanced before each read, the first included, and its order is the order of
    // the list.
    for (SBoardCursor cursor(game.Kernel()); cursor.Next();) {
        CSquare* square = *cursor;
        if (!SquareMatchesFilter(square, flags, context))
            continue;
        tail = tail ? tail->Append(square) : YDNode<CSquare>::Append(head, square);
        ++found;
    }
    if (count)
        *count = found;
    return head;
}

// Floods outward one orthogonal step at a time. The frontier holds the squares found at the
// current depth, and every accepted square is stamped, so the search ends when a round adds none.
// A wrong type or a null origin gives an empty vector.
std::vector<CSquare*> GatherRegion(CGameContext& game, int gatherType, CSquare* origin, uint32_t flags,
                                   const SGatherContext* context) {
    std::vector<CSquare*> result;
    if (!KS_CHECK((gatherType & 0xFF) == kGatherRegion) || !KS_CHECK(origin != nullptr))
        return result;
    const bool trace = game.Traces().logFlood;
    SVisitStamps& stamps = game.VisitStamps();
    // The stamps outlive this call, so a new search must be opened before the first mark.
    stamps.NewSearch();
    // Unmarked, the origin could be found again through a neighbour and be listed twice.
    stamps.Mark(origin->GetX(), origin->GetY());
    std::vector<CSquare*> frontier{origin};
    for (int depth = 0; !frontier.empty(); ++depth) {
        if (trace)
            Log(kLogDetail) << "SGCS(" << depth << ") --------" << std::endl;
        std::vector<CSquare*> next;
        for (CSquare* square : frontier) {
            if (trace)
                Log(kLogDetail) << "  on = " << SquareText(square) << std::endl;
            auto* adjacent = new YDNode<CSquare>();
            AddAdjacentSquares(square, adjacent);
            for (YDNode<CSquare>* n = adjacent->GetNext(); n; n = n->GetNext()) {
                CSquare* neighbour = n->GetValue();
                const char* verdict = ": redundant";
                // Rejected squares stay unmarked and may be tested again from another side.
                // Accepted ones are marked at once, not when their own turn comes: (6, 6) can be
                // reached from both (5, 6) and (6, 5) in one round and must be queued once.
                if (!stamps.IsVisited(neighbour->GetX(), neighbour->GetY())) {
                    if (SquareMatchesFilter(neighbour, flags, context)) {
                        next.push_back(neighbour);
                        stamps.Mark(neighbour->GetX(), neighbour->GetY());
                        verdict = ": adding";
                    } else {
                        verdict = ": disallowed";
                    }
                }
                if (trace)
                    Log(kLogDetail) << "    adj = " << SquareText(neighbour) << verdict << std::endl;
            }
            delete adjacent;
        }
        // The finished ring has to be copied out before the next one replaces it.
        result.insert(result.end(), frontier.begin(), frontier.end());
        frontier = std::move(next);
    }
    if (trace)
        Log(kLogDetail) << "SGCS: done --------" << std::endl;
    return result;
}

std::vector<CSquare*> GatherRegionFiltered(CGameContext& game, int gatherType, CSquare* origin,
                                           uint32_t flags, const SGatherContext* context) {
    std::vector<CSquare*> region = GatherRegion(game, gatherType & 0xFF, origin, flags, context);
    // The type word serves as the extra flags. This test comes after the flood, so squares lying
    // beyond a removed one remain, and even the origin can be removed.
    std::erase_if(region, [&](CSquare* s) { return !SquareLacksContextSpell(s, gatherType, context); });
    return region;
}

// Only the nodes are freed; the squares stay valid for the caller. A null list gives an empty
// vector.
std::vector<CSquare*> SquareListToVector(YDNode<CSquare>*& list) {
    std::vector<CSquare*> squares;
    for (YDNode<CSquare>* n = list; n; n = n->GetNext())
        squares.push_back(n->GetValue());
    YDNode<CSquare>::DeleteList(list);
    return squares;
}

std::vector<CSquare*> GatherBoardSquareVector(CGameContext& game, uint32_t flags,
                                              const SGatherContext* context) {
    YDNode<CSquare>* list = GatherBoardSquares(game, nullptr, flags, context, nullptr);
    return SquareListToVector(list);
}

std::vector<CSquare*> GatherAroundEach(CGameContext& game, int gatherType,
                                       const std::vector<CSquare*>& squares, uint32_t flags,
                                       const SGatherContext* context) {
    std::vector<CSquare*> result;
    SquareGatherer gatherer = SquareGathererForType(gatherType);
    for (CSquare* square : squares) {
        YDNode<CSquare>* list = gatherer(game, square, flags, context, nullptr);
        for (CSquare* s : SquareListToVector(list))
            result.push_back(s);
    }
    // Board-view cells, not addresses: both clients keep the same order.
    auto key = [](const CSquare* s) {
        const CPoint cell = s->GetBoardViewPos();
        // Orders by row, then column: (5, 6) gives 101 and (4, 7) gives 116. Keys of different
        // cells differ as long as x stays below 16.
        return cell.y * 16 + cell.x;
    };
    std::sort(result.begin(), result.end(),
              [&](const CSquare* a, const CSquare* b) { return key(a) < key(b); });
    // Unique drops only equal neighbours, so it depends on the sort having brought repeats
    // together.
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

std::vector<CSquare*> GatherSquaresAround(CGameContext& game, int outerType, uint32_t outerFlags,
                                          int innerType, uint32_t innerFlags, CSquare* origin,
                                          const SGatherContext* context, int* count) {
    // The same context serves both stages: its origin does not move to the square the inner
    // gatherer is working on.
    YDNode<CSquare>* outer = SquareGathererForType(outerType)(game, origin, outerFlags, context, nullptr);
    const SquareGatherer inner = SquareGathererForType(innerType);
    // The set only answers whether a square was met; the order is that of the two walks.
    std::unordered_set<const CSquare*> seen;
    std::vector<CSquare*> found;
    for (YDNode<CSquare>* n = outer; n; n = n->GetNext()) {
        if (!n->GetValue())
            continue;
        YDNode<CSquare>* around = inner(game, n->GetValue(), innerFlags, context, nullptr);
        // The insertion succeeds only for a square not met before, which fixes its place at the
        // first find.
        for (YDNode<CSquare>* m = around; m; m = m->GetNext())
            if (m->GetValue() && seen.insert(m->GetValue()).second)
                found.push_back(m->GetValue());
        YDNode<CSquare>::DeleteList(around);
    }
    YDNode<CSquare>::DeleteList(outer);
    if (count)
        *count = static_cast<int>(found.size());
    return found;
}

std::vector<CGroup*> GatherGroupsOfType(CGameContext& game, int gatherType, CSquare* origin, uint32_t flags,
                                        const SGatherContext* context) {
    // Starts at 0 because type 0 never writes it, and the reservation below reads it.
    int count = 0;
    YDNode<CSquare>* list = GatherSquares(game, gatherType, origin, flags | kSqGroup, context, &count);
    std::vector<CGroup*> groups;
    groups.reserve(static_cast<size_t>(std::max(count, 0)));
    for (CSquare* square : SquareListToVector(list))
        groups.push_back(square->GetGroup());
    return groups;
}

int CountGathered(CGameContext& game, SquareGatherer gatherer, CSquare* origin, uint32_t flags,
                  const SGatherContext* context) {
    // Type 0 leaves this value alone, so the 0 is its answer.
    int count = 0;
    YDNode<CSquare>* list = gatherer(game, origin, flags, context, &count);
    YDNode<CSquare>::DeleteList(list);
    return count;
}

int CountSquaresOfType(CGameContext& game, int gatherType, CSquare* origin, uint32_t flags,
                       const SGatherContext* context) {
    return CountGathered(game, SquareGathererForType(gatherType), origin, flags, context);
}

int CountBoardSquares(CGameContext& game, uint32_t flags, const SGatherContext* context) {
    // The board walk ignores its origin, hence the null.
    return CountSquaresOfType(game, kGatherBoard, nullptr, flags, context);
}
