// TAddsOrbholdRecruit: a recruit made in the receiving player's keep (the player's home base) instead of on
// the spell's square; the card is shown there at most once a turn.
#pragma once

#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "orbhold/selements/houses.h"

template <HouseMaskName kHouse, MinionClassName kClassCode, class Chain>
class TAddsOrbholdRecruit : public TAddsRecruit<kHouse, kClassCode, Chain> {
public:
    using TAddsRecruit<kHouse, kClassCode, Chain>::TAddsRecruit;

    // No keep, no recruit.
    CSquare* RecruitSquare(CPlayer* player) override {
        CRecruitFactory* keep = player ? player->GetKeep() : nullptr;
        return keep ? keep->GetSquare() : nullptr;
    }
    // A group standing in the keep must be the receiving player's.
    int GroupOwnerChoice() override { return 1; }
    CSquare* ShowCardAt(CSquare* square) override {
        const int turn = CurrentTurn(this);
        if (turn == m_shownOnTurn)
            return nullptr;
        m_shownOnTurn = turn;
        return square;
    }

private:
    int m_shownOnTurn = 0;
};
