// Square pickers for a group that surfaces from off the board: functors that gather candidate squares for a
// group and a centre square (THopTerrain, THopRegion, THopUnion), widen seed squares for a player
// (TExpandLeaf), and choose one candidate the way the computer player places its groups (TPickByPriority).
// All are stateless; every list is in board-view order, never by address or local view, so that both
// clients rank, and draw among, the same candidates in the same order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/bot_movement.h"

namespace hop_detail {
inline bool BoardViewLess(const CSquare* a, const CSquare* b) {
    const CPoint pa = a->GetBoardViewPos();
    const CPoint pb = b->GetBoardViewPos();
    return std::tie(pa.y, pa.x) < std::tie(pb.y, pb.x);
}
inline SGatherContext ContextOf(CPlayer* player, CSquare* centre) {
    SGatherContext context(player);
    context.m_origin = centre;
    return context;
}
} // namespace hop_detail

// The placement score's extra flags that every pick carries.
inline constexpr uint32_t kHopPickFlags = kSqNotOwn;

// The candidates' best square by the group's placement priority, a draw deciding among equal best; null
// without candidates.
template <class Candidates, uint32_t kExtraFlags> struct TPickByPriority {
    CSquare* operator()(CGroup* group, CSquare* centre) const {
        if (!group)
            return nullptr;
        std::vector<CSquare*> squares;
        Candidates()(group, centre, squares);
        if (squares.empty())
            return nullptr;
        return ChoosePrioritySquare(group, squares, static_cast<int>(kHopPickFlags | kExtraFlags));
    }
};

// Both functors' squares, each once, in board-view order.
template <class First, class Second> struct THopUnion {
    void operator()(CGroup* group, CSquare* centre, std::vector<CSquare*>& out) const {
        out.clear();
        First()(group, centre, out);
        std::vector<CSquare*> second;
        Second()(group, centre, second);
        out.insert(out.end(), second.begin(), second.end());
        out.erase(std::remove(out.begin(), out.end(), nullptr), out.end());
        std::stable_sort(out.begin(), out.end(), hop_detail::BoardViewLess);
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
};

// The empty board squares, free of keeps and towns, whose terrain is one of the flag word's terrains.
template <uint32_t kTerrainFlags> struct THopTerrain {
    void operator()(CGroup* group, CSquare* centre, std::vector<CSquare*>& out) const {
        out.clear();
        if (!group || !group->Game())
            return;
        const SGatherContext context = hop_detail::ContextOf(group->GetController(), centre);
        out = GatherBoardSquareVector(
            *group->Game(), kTerrainFlags | kSqNoGroup | kSqNoStructure | kSqSelectTerrain, &context);
    }
};

// The board squares that match the flag word for the group's controller, widened by Expand.
template <uint32_t kSeedFlags, class Expand> struct THopRegion {
    void operator()(CGroup* group, CSquare* centre, std::vector<CSquare*>& out) const {
        out.clear();
        if (!group || !group->Game())
            return;
        CPlayer* player = group->GetController();
        const SGatherContext context = hop_detail::ContextOf(player, centre);
        const std::vector<CSquare*> seeds = GatherBoardSquareVector(*group->Game(), kSeedFlags, &context);
        Expand()(seeds, player, out);
    }
};

// The squares of the gather type around each seed that match the flag word for the player, each once.
template <GatherTypeName kGatherType, uint32_t kFlags> struct TExpandLeaf {
    void operator()(const std::vector<CSquare*>& seeds, CPlayer* player, std::vector<CSquare*>& out) const {
        out.clear();
        if (!player || seeds.empty())
            return;
        const SGatherContext context(player);
        out = GatherAroundEach(player->Game(), kGatherType, seeds, kFlags, &context);
    }
};
