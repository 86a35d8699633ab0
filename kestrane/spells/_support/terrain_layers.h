// The layers the terrains are built from, each deriving from its last argument, on top of BTerrainSpell:
//   TTerrain       the kind, its animation, walk and immunity masks, the card it shows, its effect on one
//                  minion (SDoNil, TDies_, TDamages_);
//   TApplyOn       the effect on the minions of the square at chosen moments of the turn;
//   TApplyOnEnter  an entering group is handed to a functor (SSlides_: ice);
//   TPlaySound     the terrain's sound;
//   TMustBacktrack a group may leave only the way it came unless it has the walk ability (swamp);
//   TConceal       minions are hidden from chosen players (forest; cards use it on other chains too).
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/terrain_spell.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/sounds.h"
#include "orbhold/selements/walk.h"
#include "platform/core/geometry.h"

// -1, 0 or 1.
constexpr int Sign(int v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}
constexpr CPoint SignOf(CPoint p) {
    return CPoint(Sign(p.x), Sign(p.y));
}
// The unit step from a towards b (board cells of the squares).
CPoint UnitStepBetween(const CSquare* a, const CSquare* b);

// Moments of TApplyOn: laid, start of turn, a group entered, movement begins, combat begins.
inline constexpr int kApplyOnLaid = 1;
inline constexpr int kApplyOnTurnStart = 2;
inline constexpr int kApplyOnEnter = 4;
inline constexpr int kApplyOnMoveStart = 8;
inline constexpr int kApplyOnCombatStart = 16;

// Effects on one minion.
struct SDoNil {
    void operator()(BTerrainSpell*, YDCreature*) const {}
};

// Kicks the minion with the cause until it is dead, off the board or immune. A kick that a spell prevents
// is repeated while it changes something; one that changes nothing would be prevented for ever.
void KillByTerrain(BTerrainSpell* spell, YDCreature* minion, int cause);
template <int kCause> struct TDies_ {
    void operator()(BTerrainSpell* spell, YDCreature* minion) const { KillByTerrain(spell, minion, kCause); }
};

// Damage from outside a battle that passes the armour.
void DamageByTerrain(BTerrainSpell* spell, YDCreature* minion, int amount);
template <int kAmount> struct TDamages_ {
    void operator()(BTerrainSpell* spell, YDCreature* minion) const {
        DamageByTerrain(spell, minion, kAmount);
    }
};

template <TerrainName kTerrain, int kCardId, int kAnimKind, int kFrameInterval, WalkKindName kWalkMask,
          WalkKindName kImmunityMask, class Effect>
class TTerrain : public BTerrainSpell {
public:
    explicit TTerrain(CPlayer* owner) : BTerrainSpell(owner) {
        SetAnimation(kAnimKind, kFrameInterval);
        SetWalkMasks(kWalkMask, kImmunityMask);
        if (kCardId != 0)
            SetArtId(kCardId);
    }
    int GetTerrain() const override { return kTerrain; }
    void ApplyToMinion(YDCreature* minion) override { Effect()(this, minion); }
};

template <int kWhen, class Chain> class TApplyOn : public Chain {
public:
    using Chain::Chain;

    void Activate() override {
        Chain::Activate();
        if (kWhen & kApplyOnLaid)
            this->ApplyToGroup(nullptr);
    }
    void OnPostCommencePhase() override {
        Chain::OnPostCommencePhase();
        if (kWhen & kApplyOnTurnStart)
            this->ApplyToGroup(nullptr);
    }
    void OnEnter(CGroup* group, CSquare* from) override {
        Chain::OnEnter(group, from);
        if ((kWhen & kApplyOnEnter) && group)
            this->ApplyToGroup(group);
    }
    void OnPreMovePhase() override {
        Chain::OnPreMovePhase();
        if (kWhen & kApplyOnMoveStart)
            this->ApplyToGroup(nullptr);
    }
    WalkAnswerName OnPreCombatPhase() override {
        Chain::OnPreCombatPhase();
        if (kWhen & kApplyOnCombatStart)
            this->ApplyToGroup(nullptr);
        return kWalkNeutral;
    }
};

// Entry functor of ice: the group slides on in the direction it came.
struct SSlides_ {
    void operator()(CGroup* group, CSquare* from, CSquare* ice) const;
};
// Slides the group from the square one step by d for as long as it lands on ice; the square its picture
// is to stand on.
CSquare* Slide(CGroup* group, CSquare* square, CPoint d);

template <class Effect, class Chain> class TApplyOnEnter : public Chain {
public:
    using Chain::Chain;
    // The entry replaces the chain's own.
    void OnEnter(CGroup* group, CSquare* from) override { Effect()(group, from, this->GetSquare()); }
};

template <int kWhen, SoundName kSound, class Chain> class TPlaySound : public Chain {
public:
    using Chain::Chain;
    void PlaySound() override {
        if (IKSUI* ui = this->UI())
            ui->PlayGameSound(kSound);
    }
    void OnEnter(CGroup* group, CSquare* from) override {
        Chain::OnEnter(group, from);
        if (kWhen & kApplyOnEnter)
            PlaySound();
    }
};

template <class Chain> class TMustBacktrack : public Chain {
public:
    using Chain::Chain;

    void OnEnter(CGroup* group, CSquare* from) override {
        Chain::OnEnter(group, from);
        CSquare* here = group ? group->GetSquare() : nullptr;
        if (from && here)
            m_back = SignOf(CPoint(from->GetX() - here->GetX(), from->GetY() - here->GetY()));
    }
    WalkAnswerName OnPlanEnter(CGroup*, CSquare*) override { return kWalkNeutral; }
    WalkAnswerName OnPlanExit(CGroup* group, CSquare* destination) override {
        if (m_back != CPoint(0, 0) && group && UnitStepBetween(group->GetSquare(), destination) == m_back)
            return kWalkNeutral;
        return Chain::OnPlanExit(group, destination);
    }
    // The way back stays with the terrain after the group left; a copy starts without one.
    CPoint GetBackDirection() const { return m_back; }

private:
    CPoint m_back{0, 0};
};

template <PlayerMatchName kChoice, class Chain> class TConceal : public Chain {
public:
    using Chain::Chain;

    void Activate() override {
        Chain::Activate();
        if (this->GetCreature() == nullptr)
            if (IKSUI* ui = this->UI())
                ui->RefreshSideBar();
    }
    virtual bool IsConcealing() { return true; }
    virtual bool ConcealsFrom(CPlayer* viewer, CPlayer* controller) {
        return PlayerMatchesChoice(kChoice, viewer, controller);
    }
    bool Conceals(CPlayer* viewer, YDCreature* minion) {
        return minion && IsConcealing() && ConcealsFrom(viewer, minion->GetController());
    }
    void AlterVisibility(CPlayer* viewer, YDCreature* minion, int* visible) override {
        Chain::AlterVisibility(viewer, minion, visible);
        *visible = *visible && !Conceals(viewer, minion);
    }
    void AlterOwnVisibility(CPlayer* viewer, int* visible) override {
        Chain::AlterOwnVisibility(viewer, visible);
        *visible = *visible && !Conceals(viewer, this->GetCreature());
    }
};

// Hides from players chosen against the spell's controller, whoever controls the minion: with 6 only the
// caster still sees, the minion's own controller included.
template <PlayerMatchName kChoice, class Chain> class TConcealByCaster : public TConceal<kChoice, Chain> {
public:
    using TConceal<kChoice, Chain>::TConceal;
    bool ConcealsFrom(CPlayer* viewer, CPlayer*) override {
        return PlayerMatchesChoice(kChoice, viewer, this->GetController());
    }
};
