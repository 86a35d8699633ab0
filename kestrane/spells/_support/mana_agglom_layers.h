// Mana by agglomeration: a world spell counts the copies of its own card in play for each player and, when
// a structure makes mana, takes as its quantity the copies held by the players that a who-mask picks
// relative to the structure's owner. Below a structure-mana cancel layer with TCheckOccupiedN, a town whose
// garrison is smaller than that quantity makes no mana.
#pragma once

#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_support/espell.h"

inline constexpr int kAgglomPlayers = 3;

// The copy counters of a card class, one per player index (0 red, 1 blue, 2 neutral), and their sum over
// the players that the who-mask (1 the player, 2 its opponent, 4 the neutral player) picks. The final card
// class gives the counters; all its copies share them. They are cleared after each turn's combat and
// counted again at the next mana making.
template <class T, int kWho, class Chain> class TAgglomeratesWho : public Chain {
public:
    using Chain::Chain;

    void OnAllCombatOver() override { ResetCounters(); }
    virtual T& Counter(int playerIndex) = 0;

    void ResetCounters() {
        for (int i = 0; i < kAgglomPlayers; ++i)
            Counter(i) = 0;
    }
    void RecountIfCleared() {
        for (int i = 0; i < kAgglomPlayers; ++i)
            if (Counter(i) != 0)
                return;
        Recount();
    }
    // Every copy in play on the spell's target, by its controller; the counters are 0 beforehand.
    void Recount() {
        const CSpellTarget* target = GetSpellTargetObject(this);
        if (!target)
            return;
        const int id = this->GetSpellId();
        for (const CSpellNode* n = target->GetFirstSpellNode(false); n; n = n->GetNext(true, false))
            if (const CSpell* spell = n->GetSpell(); spell && spell->GetSpellId() == id)
                ++Counter(PlayerIndexOf(spell->GetController()));
    }
    void Agglomerate(CPlayer* player) {
        RecountIfCleared();
        T sum = 0;
        for (int flag = 1; flag <= 4; flag <<= 1)
            if ((flag & kWho) != 0)
                sum += Counter(PlayerIndexOf(PlayerByFlagRelative(flag, player)));
        this->SetQuantity(static_cast<int>(sum));
    }
};

// Agglomerates for the owner of each structure that makes mana, before the layers below decide.
template <class T, int kWho, class Chain> class TAgglomOnMana : public TAgglomeratesWho<T, kWho, Chain> {
public:
    using TAgglomeratesWho<T, kWho, Chain>::TAgglomeratesWho;

    WalkAnswerName OnStructureCreateMana(CRecruitFactory* structure) override {
        if (structure)
            this->Agglomerate(structure->GetOwner());
        return TAgglomeratesWho<T, kWho, Chain>::OnStructureCreateMana(structure);
    }
};

// Cancels when the living minions on the square compare (Cmp) with the spell's quantity; always for no
// square.
template <class Cmp> struct TCheckOccupiedN {
    bool operator()(const CSpell* spell, const CSquare* square) const {
        if (!square)
            return true;
        return Cmp()(CountGroupMinions(square->GetGroup()), spell->GetQuantity());
    }
};
