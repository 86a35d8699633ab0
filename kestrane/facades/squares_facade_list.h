// The squares of some shape around an origin that pass a square filter: the whole board, the four or eight
// neighbours (with or without the origin), the five-by-five block and the connected region, each a gatherer
// with one signature, and their lists turned into vectors of squares or of the groups on them.
//
// A gathered list is new and belongs to the caller (YDNode<CSquare>::DeleteList); null when empty.
#pragma once

#include <cstdint>
#include <vector>

#include "kestrane/facades/squares_facade.h"

// Gather types (the low byte of a type word; a second byte runs the region search with the word as the
// context's extra flags).
inline constexpr GatherTypeName kGatherNone{0};
inline constexpr GatherTypeName kGatherBoard{1};
inline constexpr GatherTypeName kGatherAdjacent{4};
inline constexpr GatherTypeName kGatherCross{6};
inline constexpr GatherTypeName kGatherSurrounding{8};
inline constexpr GatherTypeName kGatherBlock{10};
inline constexpr GatherTypeName kGatherBlock5{18};
inline constexpr GatherTypeName kGatherRegion{32};

// A gatherer: (game, origin, filter word, context, count out) -> list. The count (when given) receives the
// number of squares found, except for type 0, which leaves it alone.
using SquareGatherer = YDNode<CSquare>* (*)(CGameContext& game, CSquare* origin, uint32_t flags,
                                            const SGatherContext* context, int* count);

// Any other low byte is reported and answers the empty gatherer.
SquareGatherer SquareGathererForType(int gatherType);
YDNode<CSquare>* GatherSquares(CGameContext& game, int gatherType, CSquare* origin, uint32_t flags,
                               const SGatherContext* context, int* count);
YDNode<CSquare>* GatherBoardSquares(CGameContext& game, CSquare* origin, uint32_t flags,
                                    const SGatherContext* context, int* count);
// The region as a vector in search order: the origin first (never tested), then ring by ring.
std::vector<CSquare*> GatherRegion(CGameContext& game, int gatherType, CSquare* origin, uint32_t flags,
                                   const SGatherContext* context);
std::vector<CSquare*> GatherRegionFiltered(CGameContext& game, int gatherType, CSquare* origin,
                                           uint32_t flags, const SGatherContext* context);
std::vector<CSquare*> GatherBoardSquareVector(CGameContext& game, uint32_t flags,
                                              const SGatherContext* context);
// The squares the type gathers around each square of the vector, each once, in board-view order.
std::vector<CSquare*> GatherAroundEach(CGameContext& game, int gatherType,
                                       const std::vector<CSquare*>& squares, uint32_t flags,
                                       const SGatherContext* context);
// The squares the inner type gathers around each square that the outer type gathers around the origin,
// each once, in the order first found: both gatherers walk in board view, so both clients find the same
// order. The count (when given) receives the number of squares.
std::vector<CSquare*> GatherSquaresAround(CGameContext& game, int outerType, uint32_t outerFlags,
                                          int innerType, uint32_t innerFlags, CSquare* origin,
                                          const SGatherContext* context, int* count);
// The groups standing on the squares the type gathers (the word gains the group bit).
std::vector<CGroup*> GatherGroupsOfType(CGameContext& game, int gatherType, CSquare* origin, uint32_t flags,
                                        const SGatherContext* context);

// A gathered list as a vector (the list is freed).
std::vector<CSquare*> SquareListToVector(YDNode<CSquare>*& list);

// Counting: the gatherer's count (its list freed).
int CountGathered(CGameContext& game, SquareGatherer gatherer, CSquare* origin, uint32_t flags,
                  const SGatherContext* context);
int CountSquaresOfType(CGameContext& game, int gatherType, CSquare* origin, uint32_t flags,
                       const SGatherContext* context);
int CountBoardSquares(CGameContext& game, uint32_t flags, const SGatherContext* context);
