/*
 * Makes the game's random choices of houses, recruits, squares, structures, minions and spells.
 * Nearly all of them gather their candidates first and then draw once, with the rolls going
 * through the random source of the game context. Square lists are linked nodes that must be freed,
 * so the helpers either consume a list or hand it to the caller. Recruit creation chains downwards
 * from square to group to single recruit, and each level settles the choices left open to it.
 */
#include "kestrane/facades/random_facade.h"

#include <bit>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/create_facade.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/facades/spellnode_facade.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/minions.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// The class codes carry the unit kind above the low twelve bits, so shifting right by 12 gives 1
// and 2.
constexpr int kSwordsmanCode = 0x1000;
constexpr int kArcherCode = 0x2000;

// Counts from 0, so 0 is the head. A position past the end gives null.
CSpell* NthSpellNode(CSpellNode* node, int n) {
    for (; node && n > 0; node = node->GetNextRaw())
        --n;
    return node ? node->GetSpell() : nullptr;
}

} // namespace

int RandomIndex(CGameContext& game, int n) {
    // With at most one choice nothing is rolled, so the random sequence does not advance. The test
    // also keeps n - 1 from wrapping to a huge unsigned bound when n is 0.
    if (n <= 1)
        return 0;
    return game.Random().Roll(static_cast<uint32_t>(n - 1), "SRandom");
}

int ProbabilityPercent(float p) {
    // The cast cuts off the fraction and does not round: 0.29f is stored slightly below 0.29 and
    // becomes 28.
    return static_cast<int>(static_cast<double>(p) * 100.0);
}

int RandomHouse(CGameContext& game) {
    return 1 << RandomIndex(game, 12);
}

int RandomOtherHouse(CGameContext& game, int houseBit) {
    // One roll over the eleven remaining houses is enough, because results from the excluded bit
    // upwards move up by one. With house 4 excluded, rolls 0 and 1 give 1 and 2, roll 2 gives 8
    // and roll 10 gives 2048. houseBit must be a single bit.
    int bit = 1 << RandomIndex(game, 11);
    if (bit >= houseBit)
        bit *= 2;
    return bit;
}

int RandomNation(CGameContext& game, const char* tag, int houseBit) {
    // Neither 0 nor the full mask names one house to avoid, so both draw from all twelve.
    const int house =
        houseBit != 0 && houseBit != kAllHousesMask ? RandomOtherHouse(game, houseBit) : RandomHouse(game);
    Log(kLogDetail) << tag << ": random nation = " << house << " (" << GetHouseRaceName(house) << ")"
                    << std::endl;
    return house;
}

bool RandomizeMinionHouse(YDCreature* minion, int houseBit) {
    if (!KS_CHECK(minion != nullptr && minion->Game() != nullptr))
        return false;
    // Zero means moving away from the minion's present house.
    const int from = houseBit != 0 ? houseBit : minion->GetHouse();
    return SetMinionHouse(minion, RandomOtherHouse(*minion->Game(), from));
}

YDCreature* CreateRandomRecruit(CGroup* group, int houseBit, int classCode, float otherNation,
                                float swordsman, int extra) {
    if (!KS_CHECK(group != nullptr && group->Game() != nullptr))
        return nullptr;
    CGameContext& game = *group->Game();
    // An open house is rolled from all twelve and skips the otherNation chance, which applies only
    // to a house the caller named.
    if (houseBit == 0) {
        houseBit = RandomNation(game, "SCR", 0);
    } else if (otherNation > 0.0f) {
        const int roll = RandomIndex(game, 100);
        const int threshold = ProbabilityPercent(otherNation);
        Log(kLogDetail) << "SCR: other nation: fo " << threshold << ": rolled a " << roll << std::endl;
        // The roll lies between 0 and 99, so a threshold of 25 succeeds on 0 to 24. A threshold of
        // 0 never succeeds and one of 100 always does.
        if (roll < threshold)
            houseBit = RandomNation(game, "SCR", houseBit);
    }
    // A class given by the caller skips this roll, and swordsman is then ignored.
    if (classCode == 0) {
        const int roll = RandomIndex(game, 100);
        const int threshold = ProbabilityPercent(swordsman);
        classCode = roll < threshold ? kSwordsmanCode : kArcherCode;
        Log(kLogDetail) << "SCR: swordsman: fs " << threshold << ": rolled a " << roll << " ==> "
                        << GetUnitKindName(classCode >> 12) << std::endl;
    }
    return CreateRecruitInGroup(group, group->GetSquare(), houseBit, classCode, extra);
}

CGroup* CreateGroupOfRandomRecruits(CPlayer* player, CSquare* square, int houseBit, int classCode,
                                    float otherNation, float swordsman, int count) {
    CGroup* group = CreateGroup(player, square);
    if (!group)
        return nullptr;
    // The full mask is settled once here, so the recruits start from one shared house. A houseBit
    // of 0 passes through unchanged, and each recruit then rolls a house for itself.
    if (houseBit == kAllHousesMask)
        houseBit = RandomNation(player->Game(), "SCRG", houseBit);
    for (int i = 0; i < count; ++i)
        CreateRandomRecruit(group, houseBit, classCode, otherNation, swordsman, -1);
    return group;
}

YDCreature* CreateRecruitAtSquare(CSquare* square, int houseBit, int classCode, float otherNation,
                                  float swordsman) {
    if (!square)
        return nullptr;
    // A group already on the square takes the recruit whether or not there is a structure. Only an
    // empty square needs one, because its owner becomes the new group's player.
    if (CGroup* group = square->GetGroup())
        return CreateRandomRecruit(group, houseBit, classCode, otherNation, swordsman, -1);
    if (!square->HasStructure())
        return nullptr;
    CGroup* group = CreateGroupOfRandomRecruits(square->GetStructure()->GetOwner(), square, houseBit,
                                                classCode, otherNation, swordsman, 1);
    return group ? group->GetFirstMinion() : nullptr;
}

// k counts from 1, unlike RandomIndex, hence the + 1 in the callers. A k below 1 or past the end
// gives null, as does a list whose head holds no square.
YDNode<CSquare>* NthSquareNode(YDNode<CSquare>* list, int k) {
    if (!list || !list->GetValue())
        return nullptr;
    YDNode<CSquare>* node = list;
    for (int i = 1; node && i < k; ++i)
        node = node->GetNext();
    return k >= 1 ? node : nullptr;
}

// With freeList set the list is consumed on every path, so the caller must not touch it
// afterwards. A negative count asks for the list to be counted here; any other count is taken as
// the list's length.
CSquare* RandomSquareFromList(CGameContext& game, YDNode<CSquare>* list, int count, bool freeList) {
    if (!list || count == 0) {
        if (freeList)
            YDNode<CSquare>::DeleteList(list);
        return nullptr;
    }
    if (count < 0)
        count = list->Count();
    YDNode<CSquare>* node = NthSquareNode(list, RandomIndex(game, count) + 1);
    // The square is read out before the list is deleted, since the node goes with it.
    CSquare* square = node ? node->GetValue() : nullptr;
    if (freeList)
        YDNode<CSquare>::DeleteList(list);
    return square;
}

CSquare* RandomGatheredSquare(CGameContext& game, SquareGatherer gatherer, CSquare* origin, uint32_t flags,
                              const SGatherContext* context) {
    int count = 0;
    // The gatherer reports the length through count, which saves a second walk over the list.
    YDNode<CSquare>* list = gatherer(game, origin, flags, context, &count);
    return RandomSquareFromList(game, list, count, true);
}

CSquare* PickRandomSquareByType(CGameContext& game, int gatherType, CSquare* origin, uint32_t flags,
                                const SGatherContext* context) {
    return RandomGatheredSquare(game, SquareGathererForType(gatherType), origin, flags, context);
}

CSquare* PickRandomSquareAny(CGameContext& game, uint32_t flags, const SGatherContext* context) {
    return RandomGatheredSquare(game, GatherBoardSquares, nullptr, flags, context);
}

CSquare* GetSpellTargetSquareOrAny(const CSpell* spell) {
    if (!spell)
        return nullptr;
    // With target type bit 128 the spell's own target is not used; a square without group,
    // structure or footprint is drawn from the whole board.
    if ((spell->GetTargetType() & 128) != 0) {
        CGameContext* game = spell->Game();
        return game ? PickRandomSquareAny(*game, kSqNoGroup | kSqNoStructure | kSqNoFootprint, nullptr)
                    : nullptr;
    }
    return GetSpellTargetSquare(spell);
}

YDNode<CSquare>* PickRandomSquares(CGameContext& game, int n, int gatherType, CSquare* origin, uint32_t flags,
                                   const SGatherContext* context) {
    int remaining = 0;
    YDNode<CSquare>* list = SquareGathererForType(gatherType)(game, origin, flags, context, &remaining);
    // When no more than n squares were gathered, the whole list is returned in its gathered order
    // and nothing is rolled. Either way the caller owns the list it receives.
    if (n >= remaining)
        return list;
    YDNode<CSquare>* result = nullptr;
    YDNode<CSquare>* tail = nullptr;
    for (int i = 0; i < n && list; ++i) {
        YDNode<CSquare>* node = NthSquareNode(list, RandomIndex(game, remaining) + 1);
        if (!KS_CHECK(node != nullptr))
            break;
        CSquare* square = node->GetValue();
        tail = tail ? tail->Append(square) : YDNode<CSquare>::Append(result, square);
        // Erasing the drawn node and lowering remaining keeps a square from being drawn twice.
        // Picking 2 of 5 draws from 5, then from 4, and the 3 left over are deleted after the
        // loop.
        YDNode<CSquare>::Erase(list, node);
        --remaining;
    }
    YDNode<CSquare>::DeleteList(list);
    return result;
}

CSquare* RandomMoveSquare(CGroup* group, int gatherType, uint32_t flags) {
    if (!group || !group->Game())
        return nullptr;
    CGameContext& game = *group->Game();
    SGatherContext context(group->GetController());
    YDNode<CSquare>* list = GatherSquares(game, gatherType, group->GetSquare(), flags, &context, nullptr);
    std::vector<CSquare*> reachable;
    // Unreachable squares are dropped before the draw, so a roll is not wasted on a square the
    // group cannot enter.
    for (CSquare* square : SquareListToVector(list))
        if (CanGroupMove(group, group->GetSquare(), square))
            reachable.push_back(square);
    return RandomElement(game, reachable);
}

CRecruitFactory* RandomStructureOfPlayer(CPlayer* player, int kindMask) {
    if (!player)
        return nullptr;
    std::vector<CRecruitFactory*> structures;
    for (YDNode<CSquare>* n = player->GetStructureSquares(); n; n = n->GetNext()) {
        CSquare* square = n->GetValue();
        CRecruitFactory* structure = square ? square->GetStructure() : nullptr;
        // A structure listed under several squares counts only at the square it names as its own,
        // so its size does not raise its chance.
        if (structure && (structure->GetStructureKind() & kindMask) && structure->GetSquare() == square)
            structures.push_back(structure);
    }
    return RandomElement(player->Game(), structures);
}

YDCreature* RandomMinionOfGroup(CGroup* group, int houseMask, int classMask, const YDCreature* excluded) {
    if (!group || !group->Game())
        return nullptr;
    std::vector<YDCreature*> minions;
    AppendGroupMinionsOfKind(group, minions, houseMask, classMask, excluded);
    return RandomElement(*group->Game(), minions);
}

YDCreature* RandomMinionOfEnemyGroup(YDCreature* minion, int houseMask, int classMask) {
    CGroup* group = minion ? minion->GetGroup() : nullptr;
    CGroup* enemy = group ? group->GetEnemy() : nullptr;
    return enemy ? RandomMinionOfGroup(enemy, houseMask, classMask, nullptr) : nullptr;
}

bool RandomVictimAmongAll(YDCreature* minion, int houseMask, int classMask) {
    if (!minion || !minion->Game())
        return false;
    std::vector<YDCreature*> candidates;
    CGroup* group = minion->GetGroup();
    // The minion itself is left out, but others of its own group are candidates alongside the
    // enemy group's.
    AppendGroupMinionsOfKind(group, candidates, houseMask, classMask, minion);
    if (CGroup* enemy = group ? group->GetEnemy() : nullptr)
        AppendGroupMinionsOfKind(enemy, candidates, houseMask, classMask, nullptr);
    YDCreature* victim = RandomElement(*minion->Game(), candidates);
    // The victim is set even when the draw gives null, so a minion without candidates loses its
    // earlier victim.
    minion->SetVictim(victim);
    return victim != nullptr;
}

bool RandomVictimAny(YDCreature* minion) {
    return RandomVictimAmongAll(minion, kAllHousesMask, 0x7000);
}

// Adds to whatever out already holds and returns only the number added. An empty filter accepts
// each spell found.
int GatherSpellsOnTarget(CSpellTarget* target, const std::function<bool(const CSpell*)>& filter,
                         std::vector<CSpell*>& out) {
    int count = 0;
    for (CSpellNode* n = target ? target->GetFirstSpellNode(true) : nullptr; n; n = n->GetNext(true, true)) {
        CSpell* spell = n->GetSpell();
        if (spell && (!filter || filter(spell))) {
            out.push_back(spell);
            ++count;
        }
    }
    return count;
}

CSpell* RandomSpellOnTarget(CSpellTarget* target, int targetTypeMask, const CSpell* excluded) {
    if (!target || !target->Game())
        return nullptr;
    std::vector<CSpell*> spells;
    GatherSpellsOnTarget(target, SExceptSpell(excluded, targetTypeMask), spells);
    return RandomElement(*target->Game(), spells);
}

CSpell* RandomSpellOfPlayers(CGameContext& game) {
    IKSKernel* kernel = game.Kernel();
    if (!kernel)
        return nullptr;
    CPlayer* first = kernel->GetPlayerByEdge(true);
    CPlayer* second = kernel->GetPlayerByEdge(false);
    const int a = first ? CountSpellNodes(first->GetSpellNode()) : 0;
    const int b = second ? CountSpellNodes(second->GetSpellNode()) : 0;
    if (a + b == 0)
        return nullptr;
    // One roll covers both players' spells, so a player with more of them is hit more often. With
    // 2 and 3 spells, roll 1 is the first player's second spell and roll 3 is the second player's
    // second. The chosen side has a count above 0, so its player is not null.
    const int r = RandomIndex(game, a + b);
    return r < a ? NthSpellNode(first->GetSpellNode(), r) : NthSpellNode(second->GetSpellNode(), r - a);
}
