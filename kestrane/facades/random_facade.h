// Every random choice of the cards, helpers and the computer player. All of them draw from the game's one
// seeded generator with the tag "SRandom", each a fixed number of times for a given state, so that both
// clients make the same draws in the same order. Nothing is drawn when there is nothing to choose from.
#pragma once

#include <functional>
#include <vector>

#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/spells/_interface/game_fwd.h"

// 0..n-1; no draw (0) for n <= 1.
int RandomIndex(CGameContext& game, int n);
// A probability (a float fraction) as a whole percentage: truncated p * 100 (0.7f gives 69).
int ProbabilityPercent(float p);

int RandomHouse(CGameContext& game);
// A house bit other than the one given (doubling rule: a drawn bit at or above it is doubled).
int RandomOtherHouse(CGameContext& game, int houseBit);
// Another house for a single house, any house for 0 or 4095; logged with the tag.
int RandomNation(CGameContext& game, const char* tag, int houseBit);
bool RandomizeMinionHouse(YDCreature* minion, int houseBit);

YDCreature* CreateRandomRecruit(CGroup* group, int houseBit, int classCode, float otherNation,
                                float swordsman, int extra);
CGroup* CreateGroupOfRandomRecruits(CPlayer* player, CSquare* square, int houseBit, int classCode,
                                    float otherNation, float swordsman, int count);
YDCreature* CreateRecruitAtSquare(CSquare* square, int houseBit, int classCode, float otherNation,
                                  float swordsman);

template <class T> T* RandomElement(CGameContext& game, const std::vector<T*>& items) {
    if (items.empty())
        return nullptr;
    return items[static_cast<size_t>(RandomIndex(game, static_cast<int>(items.size())))];
}

// The k-th node, counted from 1; null when the list's first node holds no square or the list is shorter.
YDNode<CSquare>* NthSquareNode(YDNode<CSquare>* list, int k);
// count -1: the list's length. freeList: the list is deleted afterwards.
CSquare* RandomSquareFromList(CGameContext& game, YDNode<CSquare>* list, int count, bool freeList);
CSquare* RandomGatheredSquare(CGameContext& game, SquareGatherer gatherer, CSquare* origin, uint32_t flags,
                              const SGatherContext* context);
CSquare* PickRandomSquareByType(CGameContext& game, int gatherType, CSquare* origin, uint32_t flags,
                                const SGatherContext* context);
CSquare* PickRandomSquareAny(CGameContext& game, uint32_t flags, const SGatherContext* context);
// n distinct squares in the order drawn; the whole gathered list (no draw) when it holds n or fewer.
YDNode<CSquare>* PickRandomSquares(CGameContext& game, int n, int gatherType, CSquare* origin, uint32_t flags,
                                   const SGatherContext* context);
// A square of the type around the group's square to which the group may move.
CSquare* RandomMoveSquare(CGroup* group, int gatherType, uint32_t flags);
// A world spell's square is a random free board square (no group, no structure, no footprint); any other
// spell's is its target square.
CSquare* GetSpellTargetSquareOrAny(const CSpell* spell);
CRecruitFactory* RandomStructureOfPlayer(CPlayer* player, int kindMask);

YDCreature* RandomMinionOfGroup(CGroup* group, int houseMask, int classMask, const YDCreature* excluded);
YDCreature* RandomMinionOfEnemyGroup(YDCreature* minion, int houseMask, int classMask);
bool RandomVictimAmongAll(YDCreature* minion, int houseMask, int classMask);
bool RandomVictimAny(YDCreature* minion);

// Appends, in list order, the target's spells that the filter accepts; how many.
int GatherSpellsOnTarget(CSpellTarget* target, const std::function<bool(const CSpell*)>& filter,
                         std::vector<CSpell*>& out);
CSpell* RandomSpellOnTarget(CSpellTarget* target, int targetTypeMask, const CSpell* excluded);
CSpell* RandomSpellOfPlayers(CGameContext& game);
