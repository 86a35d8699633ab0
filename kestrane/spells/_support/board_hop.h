// Taking a group off the board for a while and putting it back, or moving it across the board in one jump.
// TBoardHop holds the group that is away and the square it returns to; TFiniteBoardHop takes the group when
// it is cast and brings it back when its turns run out (retrying every turn while the square is taken).
// A group that is away stands on the off-board square and is listed by no player; if its spell is dispelled
// before it returns, the group dies.
#pragma once

#include <functional>

#include "kestrane/entities/group.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"

// Off the board: null when the group has no living minion or no square. keepListed 0: every player forgets
// the group.
inline constexpr unsigned kHopForget = 1;
CGroup* HopGroupOffBoard(CGroup* group, unsigned flags);
// A group that is away and listed by no player goes back on its controller's list (no game event), so that
// the world's teardown clears it with the others.
void ListAwayGroupAgain(CGroup* group);
// Back onto the square (the card shown there when given); with kHopForget the controller lists it again.
CGroup* HopGroupOnBoard(CGroup* group, CSquare* square, CSpell* cardSpell, unsigned flags);
// The end of a group that cannot come back: listed again, put on the corner cell and taken from the game.
void MoveGroupToOffBoardSquare(CGroup* group);
CGroup* HopGroupAcross(CGroup* group, CSquare* to, int cardId, int soundId);
CGroup* HopSpellGroupAcross(CGroup* group, CSquare* to, CSpell* spell, int soundId);
CGroup* HopGroupInto(CGroup* group, CGroup* target, int cardId);
CGroup* HopSpellGroupInto(CGroup* group, CGroup* target, CSpell* spell);
// The kernel board's square at a board cell; null outside the board.
CSquare* BoardSquareAt(CGameContext& game, CPoint cell);
// Spells of type 3 or 4 that cover a whole group leave the minion; the summed weights.
int DispelGroupSpellsOf(YDCreature* minion, CSpell* exceptSpell, int weight);

template <class Pred, class Chain> class TBoardHop : public Chain {
public:
    using Chain::Chain;
    // A destroyed spell raises no game events on a world that may be half gone (deactivation returns the
    // group while the game runs). A group still away is listed by no player, so it goes back on its
    // controller's list, which the world's teardown clears.
    ~TBoardHop() override { ListAwayGroupAgain(std::exchange(m_awayGroup, nullptr)); }

    void Activate() override {
        Chain::Activate();
        m_returnSquare = this->GetSquare();
    }
    void Deactivate() override {
        DiscardAwayGroup();
        Chain::Deactivate();
    }

    virtual CGroup* GetHopGroup() {
        if (this->IsBeingCast() && m_awayGroup)
            return std::exchange(m_awayGroup, nullptr);
        CSquare* square = this->GetSquare();
        return square ? square->GetGroup() : nullptr;
    }
    virtual void OnBeforeHopOff(CGroup*) {}
    virtual void ChooseReturnSquare(CPlayer*) {}
    virtual void OnNoGroup() {}
    virtual void OnHoppedOff() {}
    virtual void OnHoppedOn(CGroup*) {}
    virtual CSpell* GetReturnCardSpell() { return this; }

    CGroup* HopOff() {
        CGroup* group = GetHopGroup();
        if (!KS_CHECK(m_awayGroup == nullptr))
            return nullptr;
        if (!group) {
            OnNoGroup();
            return nullptr;
        }
        if (!Pred()(this, group))
            return nullptr;
        OnBeforeHopOff(group);
        if (!HopGroupOffBoard(group, kHopForget))
            return nullptr;
        m_awayGroup = group;
        OnHoppedOff();
        return group;
    }
    CGroup* HopBackOn() {
        ChooseReturnSquare(this->GetController());
        if (!CanReturn())
            return nullptr;
        CGroup* result = HopGroupOnBoard(m_awayGroup, m_returnSquare, GetReturnCardSpell(), kHopForget);
        m_awayGroup = nullptr;
        OnHoppedOn(result);
        return result;
    }
    // A group led by a monster or a computer never returns onto a structure; a recruit group may.
    bool CanReturn() const {
        if (!m_awayGroup)
            return true;
        if (!m_returnSquare || m_returnSquare->GetGroup())
            return false;
        if (m_awayGroup->IsRecruitGroup())
            return true;
        return !m_returnSquare->HasStructure();
    }
    void DiscardAwayGroup() {
        CGroup* group = std::exchange(m_awayGroup, nullptr);
        // While the game is taken down the board may be gone already.
        if (group && this->Game() && !this->Game()->IsGameClosing())
            MoveGroupToOffBoardSquare(group);
    }

    void SetAwayGroup(CGroup* group) { m_awayGroup = group; }
    CGroup* GetAwayGroup() const { return m_awayGroup; }
    void SetReturnSquare(CSquare* square) { m_returnSquare = square; }
    CSquare* GetReturnSquare() const { return m_returnSquare; }

private:
    CGroup* m_awayGroup = nullptr;
    CSquare* m_returnSquare = nullptr;
};

template <int kTurns, class Pred, class Chain>
class TFiniteBoardHop : public TBoardHop<Pred, TFinite2<kTurns, Chain>> {
    using Base = TBoardHop<Pred, TFinite2<kTurns, Chain>>;

public:
    using ReturnChooser = std::function<CSquare*(CPlayer*)>;
    using Base::Base;

    void Activate() override {
        Base::Activate();
        this->HopOff();
    }
    bool ShowsCardWhenDone() override { return false; }
    bool DispelsWhenDone() override { return false; }
    void OnFiniteExpired() override {
        if (!this->GetAwayGroup() && this->GetRemainingTurns() != 0)
            this->HopOff();
        else
            this->HopBackOn();
    }
    void ChooseReturnSquare(CPlayer* player) override {
        if (m_chooser)
            if (CSquare* square = m_chooser(player))
                this->SetReturnSquare(square);
    }
    void OnHoppedOn(CGroup*) override { this->Dispel(); }
    void SetReturnChooser(ReturnChooser chooser) { m_chooser = std::move(chooser); }

private:
    ReturnChooser m_chooser;
};

using HBoardHop =
    THelper<4257, 0, TFiniteBoardHop<1, SGroupAlways, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>;

// The minion alone, away for that many turns on the helper; the helper, or null.
CSpell* HopMinionOffBoard(YDCreature* minion, int turns, CSpell* spell, CSquare* returnSquare);
// The whole group, away for that many turns on the helper; the helper, or null.
CSpell* HopWholeGroupOffBoard(CGroup* group, int turns, CSpell* spell, CSquare* returnSquare);

void RegisterBoardHopHelpers();
