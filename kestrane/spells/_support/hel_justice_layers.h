// Layers of refusal and replacement: a squander refusal with a switch (TSquanders) and one by card id
// (TSquanderId); the noting of spells attached to (TNoteEnchant) or executed on (TNotePostEnchant) a target
// below the spell; a recruit card that puts its new recruit in the place of its target (TReplacesRecruit,
// TReplaceRecruit); a one-child mother whose child comes at a later turn (TCommenceOneChild); the stop of
// the local hand's drawing (SStopHandDrawing); and the spell comparator of the second house mana
// (SHasSecondary).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/facades/create_facade.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/note_insert_layers.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"

// A spell that a card copied onto a minion of its own carries this cast flag, so that the copy is never
// copied again.
inline constexpr unsigned kCastOwnCopy = 0x100;

// Tests the whole flag word, not only its low byte.
inline constexpr bool HasCastFlag100(int castFlags) {
    return (static_cast<unsigned>(castFlags) & kCastOwnCopy) != 0;
}

// Refuses what Cmp matches only while its switch is on; off when made.
template <class Cmp, class Chain> class TSquanders : public TSquander<Cmp, Chain, kWalkNeutral, kWalkRefuse> {
    using Base = TSquander<Cmp, Chain, kWalkNeutral, kWalkRefuse>;

public:
    using Base::Base;

    bool IsSquanderActive(CSpell*) override { return m_squandering; }
    void SetSquandering(bool on) { m_squandering = on; }
    bool IsSquandering() const { return m_squandering; }

private:
    bool m_squandering = false;
};

// Refuses every spell whose card id is on its list, naming itself; the list only grows.
template <class Chain> class TSquanderId : public Chain {
public:
    using Chain::Chain;

    WalkAnswerName OnAllowEnchant(CSpell* spell, CStringList* reasons) override {
        const WalkAnswerName result = Chain::OnAllowEnchant(spell, reasons);
        if (result < kWalkNeutral)
            return result;
        if (spell && HasSquanderedId(spell->GetId())) {
            if (reasons)
                reasons->push_back(this->GetName());
            return kWalkRefuse;
        }
        return kWalkNeutral;
    }

    // False when the id was on the list already.
    bool AddSquanderedId(int id) {
        if (HasSquanderedId(id))
            return false;
        m_ids.push_back(id);
        return true;
    }
    bool HasSquanderedId(int id) const { return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end(); }
    const std::vector<int>& GetSquanderedIds() const { return m_ids; }

private:
    std::vector<int> m_ids;
};

// Hands a notable spell to OnNoted as it is attached to a target at or below this spell's target. A
// spreading copy of a group spell is never noted.
template <class Cmp, class Chain> class TNoteEnchant : public TNotesSpell<Cmp, Chain> {
    using Base = TNotesSpell<Cmp, Chain>;

public:
    using Base::Base;

    bool AcceptsFlaggedCast(int) override { return false; }

    void OnEnchant(CSpell* spell) override {
        Base::OnEnchant(spell);
        if (!this->IsNotable(spell))
            return;
        // OnNoted may end this spell or the noted one.
        TCountedRef<CSpell> keep(this);
        TCountedRef<CSpell> noted(spell);
        this->OnNoted(spell);
    }
};

// Hands a notable spell to OnNoted once it has been executed on a target at or below this spell's target.
// Of a group spell's spreading copies only the first is noted.
template <class Cmp, class Chain> class TNotePostEnchant : public TNotesSpell<Cmp, Chain> {
    using Base = TNotesSpell<Cmp, Chain>;

public:
    using Base::Base;

    bool AcceptsFlaggedCast(int castFlags) override { return (castFlags & kCastFirstCopy) != 0; }

    void OnPostEnchant(CSpell* spell) override {
        Base::OnPostEnchant(spell);
        if (!this->IsNotable(spell))
            return;
        TCountedRef<CSpell> keep(this);
        TCountedRef<CSpell> noted(spell);
        this->OnNoted(spell);
    }
};

// A recruit card whose new recruit takes the place of the target minion: the target dies first, and the
// new recruit is created at the target's place in its group. A lone target's group is held together by a
// placeholder recruit while the two change places; the placeholder dies again however the creation ends.
template <class RecruitChain> class TReplacesRecruit : public RecruitChain {
public:
    using RecruitChain::RecruitChain;

    int RecruitPosition(YDCreature* minion) override { return minion ? minion->GetPositionInGroup() : -1; }
    void BeforeAddRecruit(YDCreature* minion) override {
        RecruitChain::BeforeAddRecruit(minion);
        if (!minion)
            return;
        CGroup* group = minion->GetGroup();
        if (group && group->GetSize() == 1 && !m_placeholder)
            m_placeholder = CreateRecruitInGroup(group, nullptr, kHouseJusticeBit, kPlaceholderClass, 1);
        minion->Kick(nullptr, nullptr, kKickedByReplacement);
    }
    void OnRecruitAdded(YDCreature* recruit) override {
        RecruitChain::OnRecruitAdded(recruit);
        KillPlaceholder();
    }
    // The replacement does not grow the group, so only the group's consent counts, not its room.
    bool CanRecruitJoin(CGroup* group) override { return GroupAllowsRecruitJoin(group); }

    // A creation that failed after the target died still takes the placeholder away.
    YDCreature* AddRecruit() override {
        YDCreature* recruit = RecruitChain::AddRecruit();
        KillPlaceholder();
        return recruit;
    }

    YDCreature* GetPlaceholder() const { return m_placeholder; }

private:
    static constexpr int kPlaceholderClass = 0x1000; // a swordsman
    static constexpr int kKickedByReplacement = 4;

    void KillPlaceholder() {
        YDCreature* placeholder = m_placeholder;
        m_placeholder = nullptr;
        if (placeholder && placeholder->IsAlive())
            placeholder->Kick(nullptr, nullptr, kKickedByReplacement);
    }

    YDCreature* m_placeholder = nullptr;
};

template <HouseMaskName kHouse, MinionClassName kClassCode, class Chain>
class TReplaceRecruit : public TReplacesRecruit<TAddRecruit<kHouse, kClassCode, Chain>> {
public:
    using TReplacesRecruit<TAddRecruit<kHouse, kClassCode, Chain>>::TReplacesRecruit;
};

// A one-child mother over a countdown (TFinite2 in the chain) whose child is not cast as the spell takes
// effect but at the first new turn at which a fresh Pred(this) holds; it leaves with the mother.
template <class Child, class Pred, class Chain> class TCommenceOneChild : public TOneChild<Child, Chain> {
    using Base = TOneChild<Child, Chain>;

public:
    using Base::Base;

    bool WantsChild() override { return false; }
    void OnFiniteTick() override {
        Base::OnFiniteTick();
        if (Pred()(this))
            this->AddChild();
    }
};

// The local hand stops drawing while the sentry's spell is in play (each client stops its own hand).
struct SStopHandDrawing {
    void operator()(CSpell* spell, bool on) const {
        CGameContext* game = spell ? spell->Game() : nullptr;
        if (IKSKernel* kernel = game ? game->Kernel() : nullptr)
            kernel->Cards().SetHandMode(!on);
    }
};

// Spell comparator: the other spell's current cost in the second mana kind of its controller's house is
// above 0.
struct SHasSecondary {
    bool operator()(const CSpell*, const CSpell* other) const {
        if (!other || !other->GetController())
            return false;
        const int house = other->GetController()->GetHouse();
        if (house < kHouseMaking || house > kHouseMind)
            return false;
        // Reading the current cost asks the spells of both players; it changes nothing.
        const int amount =
            const_cast<CSpell*>(other)->GetCurrentCost().GetCost(GetHouseManaPair(house).second);
        LogOnce_(other, house, amount);
        return amount > 0;
    }

private:
    // One line for each spell asked about in a row.
    static void LogOnce_(const CSpell* spell, int house, int amount) {
        static uint32_t lastLogged = 0;
        const uint32_t ref = spell->GetSelfRef().id;
        if (ref != 0 && ref == lastLogged)
            return;
        lastLogged = ref;
        Log(kLogDetail) << "SIfSecondary: " << GetHouseName(house) << ", " << spell->GetName() << ": "
                        << amount << std::endl;
    }
};
