// A whole new group of recruits made by a spell: an empty group for a chosen player, filled by a recruit
// maker (TCreatesRecruitGroup, TCreateFixedRecruits), the spells that the group and each of its minions get
// (TAddsSpellsToGroup_), and the card whose activation makes the group on its own square
// (TCreateRecruitGroup).
#pragma once

#include <utility>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/create_facade.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/relations.h"
#include "orbhold/selements/houses.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"

// The spells a new group receives, and those each of its living minions receives: the listed spells go to
// the first minion, fresh copies of the same ids to the others (a spell the first minion refused is not
// copied).
template <class Chain> class TAddsSpellsToGroup_ : public Chain {
public:
    using Chain::Chain;

    virtual void CollectMinionSpells(CPlayer*, std::vector<CSpell*>&) {}
    virtual void CollectGroupSpells(CPlayer*, std::vector<CSpell*>&) {}

    virtual void AddSpellsToGroup(CGroup* group) {
        if (!group)
            return;
        std::vector<CSpell*> groupSpells;
        CollectGroupSpells(this->GetController(), groupSpells);
        for (CSpell* spell : groupSpells)
            CastSpellOnGroup(spell, group, this, 0);

        std::vector<CSpell*> minionSpells;
        CollectMinionSpells(this->GetController(), minionSpells);
        bool first = true;
        for (YDCreature* minion = group->GetFirstMinion(); minion; minion = minion->GetNext()) {
            if (!minion->IsAlive())
                continue;
            for (CSpell*& spell : minionSpells) {
                if (first) {
                    spell = CastSpellOnMinion(spell, minion, this, 0);
                } else if (spell) {
                    CastSpellOnMinion(CreateSpellOrHelper(spell->GetId(), this->GetController()), minion,
                                      this, 0);
                } else {
                    Log(kLogWarning) << "AddSpellsToGroup: a spell the first minion refused is not copied."
                                     << std::endl;
                }
            }
            first = false;
        }
    }
};

// Makes the group for the player of the choice code on a square and fills it with the maker's recruits;
// OnGroupCreated has the last word on the finished group.
template <PlayerChoiceName kChoice, class Maker, class Chain>
class TCreatesRecruitGroup : public TAddsSpellsToGroup_<Chain> {
public:
    template <class... Args>
    explicit TCreatesRecruitGroup(Args&&... args) : TAddsSpellsToGroup_<Chain>(std::forward<Args>(args)...) {
        this->SetInfectiousFlag(true);
    }

    virtual void OnGroupCreated(CGroup*) {}

    void CreateGroup(CSquare* square, int count) {
        CPlayer* player = ChoosePlayer(kChoice, this);
        CGroup* group = player && square ? ::CreateGroup(player, square) : nullptr;
        if (!group)
            return;
        Maker()(group, count);
        this->AddSpellsToGroup(group);
        // A neutral group moves under the computer.
        if (kChoice == kChooseNeutral)
            CastWithoutCard(CreateHelperById(HInstallBot::kId, this->GetController()), group, this);
        OnGroupCreated(group);
    }
};

template <PlayerChoiceName kChoice, class Maker, class Chain>
class TCreateRecruitGroup : public TCreatesRecruitGroup<kChoice, Maker, Chain> {
public:
    using TCreatesRecruitGroup<kChoice, Maker, Chain>::TCreatesRecruitGroup;
    void Activate() override {
        Chain::Activate();
        this->CreateGroup(this->GetSquare(), 0);
    }
};

// kCount recruits of the house and class join the group (kCount 0: as many as the caller asks); false at
// the first one that cannot be made.
template <int kCount, HouseMaskName kHouse, MinionClassName kClassCode> struct TCreateFixedRecruits {
    bool operator()(CGroup* group, int count) const {
        if (!group)
            return false;
        if (kCount != 0)
            count = kCount;
        for (int i = 0; i < count; ++i)
            if (!CreateRecruitInGroup(group, group->GetSquare(), kHouse, kClassCode, -1))
                return false;
        return true;
    }
};
