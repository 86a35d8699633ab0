// Layers and appliers that the mind cards of the fourth set bring: a one-turn conjuration that reworks its
// caster's mana income of the next turn (TBurstMana2); the target group can (or cannot) take a recruit
// (TCheckCanAdd); a square walk that gathers minions a group and its members would accept
// (TGatherMinions with SGroupCanReplaceRecruit and SCanJoinMember); a pool's card that can be made
// (PickCreatableCard); and three small casts.
#pragma once

#include <algorithm>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/card_pools.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/expiry_layers.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scost/spell_cost.h"

// From the turn after the cast: the caster's mana income of that one turn passes through BurstMana before
// it becomes his mana; another player's income is left alone.
template <class Chain> class TBurstMana2 : public TNextTurnOnly<Chain> {
    using Base = TNextTurnOnly<Chain>;

public:
    using Base::Base;

    virtual void BurstMana(CSpellCost& income) = 0;

    void AlterMana2(CPlayer* player, CSpellCost* income) override {
        Base::AlterMana2(player, income);
        if (player && income && player == this->GetController())
            BurstMana(*income);
    }
};

// The group of the spell's target can take one more recruit (kExpected 1) or cannot (0); a spell without a
// target group counts as one that can.
template <int kExpected> struct TCheckCanAdd {
    bool operator()(const CSpell* spell, CSpellTarget*) const {
        return CanRecruitJoinGroup(GetSpellTargetGroup(spell)) == (kExpected != 0);
    }
};

// The group on a square would let a recruit join it (its spells consent).
struct SGroupCanReplaceRecruit {
    bool operator()(const CSpell*, CGroup* group) const { return GroupAllowsRecruitJoin(group); }
};

// The minion may join the spell's group: the group and each of its members consent; a spell without a group
// accepts anyone.
struct SCanJoinMember {
    bool operator()(const CSpell* spell, YDCreature* minion) const {
        CGroup* group = GetSpellGroup(spell);
        return !group || (minion && group->AllowsRecruitJoin(minion));
    }
};

// A square applier that collects every living minion of each square's group, in the order found.
class SGatherMinions : public SApplyConst {
public:
    explicit SGatherMinions(CSpell* spell) : m_spell(spell) {}
    SGatherMinions(const SGatherMinions&) = default;
    SGatherMinions& operator=(const SGatherMinions&) = default;

    CSpell* GetSpell() const { return m_spell; }
    SCandidateList& GetCandidates() { return m_candidates; }
    const SCandidateList& GetCandidates() const { return m_candidates; }

    virtual void ApplyToSquare(CSquare* square) {
        CGroup* group = square ? square->GetGroup() : nullptr;
        for (YDCreature* minion = group ? group->GetFirstMinion() : nullptr; minion;
             minion = minion->GetNext())
            if (minion->IsAlive())
                m_candidates.minions.push_back(minion);
    }

protected:
    ~SGatherMinions() = default;

private:
    CSpell* m_spell;
    SCandidateList m_candidates;
};

// Searches only the groups a fresh GroupCheck(spell, group) accepts, and takes the living minions a fresh
// MinionCheck(spell, minion) accepts.
template <class GroupCheck, class MinionCheck> class TGatherMinions final : public SGatherMinions {
public:
    using SGatherMinions::SGatherMinions;

    void ApplyToSquare(CSquare* square) override {
        CGroup* group = square ? square->GetGroup() : nullptr;
        if (!group || !GroupCheck()(GetSpell(), group))
            return;
        for (YDCreature* minion = group->GetFirstMinion(); minion; minion = minion->GetNext())
            if (minion->IsAlive() && MinionCheck()(GetSpell(), minion))
                GetCandidates().minions.push_back(minion);
    }
};

// The spell stands for no card and is cast on the square; the cast spell or null.
inline CSpell* CastOnSquareWithoutCard(CSpell* spell, CSquare* square, CSpell* source) {
    ClearHasCard(spell);
    return CastSpellOnSquare(spell, square, source, 0);
}

// The spell shows the card's picture and takes the card's cost, then is cast on the minion without a
// source; the cast spell or null.
inline CSpell* CastOnMinionAsCard(CSpell* spell, YDCreature* minion, int cardId) {
    if (spell) {
        spell->SetArtId(cardId);
        spell->SetCost(GetCardManager().GetSpellCost(cardId));
    }
    return CastOnMinion(spell, minion, nullptr, 0);
}

// A card of the pool drawn at random among those the factory can make (a card whose set is not written has
// no creator and would reach a deck as a card nobody can cast); 0, without a draw, when none is left.
inline int PickCreatableCard(CGameContext& game, const CardPool& pool) {
    const std::vector<int> registered = GetRegisteredSpellIds();
    std::vector<int> creatable;
    for (int id : pool)
        if (std::find(registered.begin(), registered.end(), id) != registered.end())
            creatable.push_back(id);
    if (creatable.empty())
        return 0;
    return creatable[static_cast<size_t>(RandomIndex(game, static_cast<int>(creatable.size())))];
}

// A mother casts her child; the cast child or null.
inline CSpell* CastChildSpell(CSpell* child, CSpell* mother, unsigned castFlags) {
    return CastSpell(child, mother, castFlags);
}
