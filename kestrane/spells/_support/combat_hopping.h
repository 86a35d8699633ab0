// A group that waits off the board and steps onto its spell's square only for combat (TCombatHopper), the
// test on the square's surroundings that calls it in (TAnyInVicinity), and an activation carried out for the
// player who controls the spell's target (TOwnerSentry).
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_support/board_hop.h"
#include "kestrane/spells/_support/expiry_layers.h"
#include "orbhold/selements/spell_types.h"

// The square itself when it is empty and a neighbour of the gather type holds a group that the owner of the
// square's structure does not control (any group when the square has no structure); else null.
template <int kUnused, GatherTypeName kGatherType> struct TAnyInVicinity {
    CSquare* operator()(CGroup*, CSquare* square) const {
        if (!square || square->GetGroup() || !square->Game())
            return nullptr;
        CRecruitFactory* structure = square->GetStructure();
        SGatherContext context(structure ? structure->GetOwner() : nullptr);
        return CountSquaresOfType(*square->Game(), kGatherType, square, kSqGroup | kSqNotOwn, &context) != 0
                   ? square
                   : nullptr;
    }
};

// The group that the chain's activation makes on the spell's square is taken off the board at once. At the
// start of every combat phase in which the vicinity test answers a square the group steps onto it (no card
// shows), and after all combat it leaves again. The spell ends with the group's last living minion; dispelled
// while the group waits, it takes the group with it.
template <class Vicinity, class Chain>
class TCombatHopper : public TTypeshifts<1, kSpellTypeConjuration, TBoardHop<SGroupAlways, Chain>> {
    using Base = TTypeshifts<1, kSpellTypeConjuration, TBoardHop<SGroupAlways, Chain>>;

public:
    template <class... Args> explicit TCombatHopper(Args&&... args) : Base(std::forward<Args>(args)...) {
        if (this->GetTargetType() == kTargetWorld)
            this->SetMirageProof(true);
    }

    // The group is made where no one sees it: the off-board corner, the spell bound there meanwhile.
    void Activate() override {
        this->ShiftType();
        CSquare* square = this->GetSquare();
        CSquare* offBoard = this->Game() ? BoardSquareAt(*this->Game(), CPoint(0, 0)) : nullptr;
        if (!KS_CHECK(offBoard != nullptr)) {
            Chain::Activate();
            return;
        }
        // Groups that died off the board lie on the corner too: the new group is the one that was not there.
        const std::vector<CGroup*> before = GroupsOn_(offBoard);
        this->SetSquare(offBoard);
        Chain::Activate();
        m_createdGroup = nullptr;
        for (CGroup* group : GroupsOn_(offBoard))
            if (std::find(before.begin(), before.end(), group) == before.end())
                m_createdGroup = group;
        this->HopOff();
        this->SetSquare(square);
    }

    WalkAnswerName OnPreCombatPhase() override {
        const WalkAnswerName answer = Base::OnPreCombatPhase();
        CGroup* held = this->GetAwayGroup();
        if (!KS_CHECK(held != nullptr))
            return answer;
        this->SetReturnSquare(Vicinity()(held, this->GetSquare()));
        if (this->GetReturnSquare())
            this->HopBackOn();
        return answer;
    }

    void OnAllCombatOver() override {
        if (!this->GetReturnSquare())
            return;
        // The group fell in the battle, its last death heard by no spell on the square (a group that lost
        // all its minions leaves the board before they leave the game): the spell ends now, before the dead
        // groups are cleared away and the group with them.
        if (m_createdGroup && !this->GetAwayGroup() && !GroupHasLivingMinion(m_createdGroup)) {
            TCountedRef<CSpell> keep(this);
            m_createdGroup = nullptr;
            this->SetReturnSquare(nullptr);
            this->Dispel();
            return;
        }
        // Kept out this phase (its square was taken): the group is still away and simply waits on.
        if (!this->GetAwayGroup())
            this->HopOff();
        this->SetReturnSquare(nullptr);
    }

    void OnRemoveMinionFromGame(YDCreature* killer, YDCreature* dead) override {
        Base::OnRemoveMinionFromGame(killer, dead);
        if (!dead || !m_createdGroup || dead->GetGroup() != m_createdGroup || this->IsDispelled() ||
            GroupHasLivingMinion(m_createdGroup))
            return;
        TCountedRef<CSpell> keep(this);
        this->SetAwayGroup(nullptr);
        this->Dispel();
    }

    CGroup* GetHopGroup() override { return m_createdGroup; }
    CSpell* GetReturnCardSpell() override { return nullptr; }

    CGroup* GetCreatedGroup() const { return m_createdGroup; }

private:
    static std::vector<CGroup*> GroupsOn_(const CSquare* square) {
        std::vector<CGroup*> out;
        for (YDNode<CGroup>* node = square->GetGroups(); node; node = node->GetNext())
            out.push_back(node->GetValue());
        return out;
    }

    CGroup* m_createdGroup = nullptr;
};

// The chain takes effect for the player who controls the spell's target (the structure's owner, the group's
// controller); without one, for the player of the choice code (1: the spell's own controller).
template <int kChoice, class Chain> class TOwnerSentry : public Chain {
public:
    using Chain::Chain;
    void Activate() override {
        SControllerSwap swap(this, GetTargetController(this), kChoice);
        Chain::Activate();
    }
};
