#include "kestrane/services/turn_rules.h"

#include <algorithm>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/group_relations.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/services/battle.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/group_animation.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/move_words.h"
#include "platform/loop/event_loop.h"

namespace {

constexpr plat::TimerId kBattleTimer = 104;

class CTickTarget final : public plat::MessageTarget {
public:
    plat::LRESULT HandleMessage(plat::MsgId, plat::WPARAM, plat::LPARAM) override { return 0; }
};

// The battle's host on the board: the presenter shows it and says whether attacks wait for ticks.
class CBattleHost final : public IBattle {
public:
    explicit CBattleHost(IKSUI* ui) : m_ui(ui) {}
    void RepaintBattle() override {
        if (m_ui)
            m_ui->RepaintBattle();
    }
    void EndBattleDisplay() override {
        if (m_ui)
            m_ui->EndBattleDisplay();
    }
    void FlashMinionTile(YDCreature* minion, int flashBits) override {
        if (m_ui)
            m_ui->FlashMinionTile(minion, flashBits);
    }
    bool StartBattleTimer() override {
        m_waiting = m_ui && m_ui->StartBattleTimer();
        return m_waiting;
    }
    void StopBattleTimer() override {
        m_waiting = false;
        if (m_ui)
            m_ui->StopBattleTimer();
    }
    bool Waiting() const { return m_waiting; }

private:
    IKSUI* m_ui;
    bool m_waiting = false;
};

bool IsStationary(CGroup* group) {
    const CGroupMove* move = group->PeekGroupMove();
    return !move || move->IsStationary();
}

// Makes the battle the kernel's battle in progress and clears it again when the battle is over.
class CBattleInProgress {
public:
    CBattleInProgress(CMageDlg* kernel, CBattle* battle) : m_kernel(kernel) {
        if (m_kernel)
            m_kernel->SetBattle(battle);
    }
    ~CBattleInProgress() {
        if (m_kernel)
            m_kernel->SetBattle(nullptr);
    }
    CBattleInProgress(const CBattleInProgress&) = delete;
    CBattleInProgress& operator=(const CBattleInProgress&) = delete;

private:
    CMageDlg* m_kernel;
};

} // namespace

CBoardTurnRules::CBoardTurnRules(uint32_t tickMs)
    : m_tickMs(tickMs), m_ticks(std::make_unique<CTickTarget>()) {}

CBoardTurnRules::~CBoardTurnRules() = default;

std::pair<CGroup*, CGroup*> CBoardTurnRules::LeadingGroupsOfSquare(CSquare* square) {
    std::vector<CGroup*> groups;
    for (YDNode<CGroup>* n = square ? square->GetGroups() : nullptr; n; n = n->GetNext())
        if (n->GetValue())
            groups.push_back(n->GetValue());
    std::stable_sort(groups.begin(), groups.end(), [](CGroup* a, CGroup* b) {
        const bool sa = IsStationary(a);
        const bool sb = IsStationary(b);
        if (sa != sb)
            return sa;
        return GroupOrderKey(a) < GroupOrderKey(b);
    });
    return {groups.size() > 0 ? groups[0] : nullptr, groups.size() > 1 ? groups[1] : nullptr};
}

bool CBoardTurnRules::IsMoveStationary(CGroup* group) {
    return IsStationary(group);
}

CSquare* CBoardTurnRules::GetMoveFromSquare(CGroup* group) {
    const CGroupMove* move = group->PeekGroupMove();
    return move ? move->GetFromSquare() : group->GetSquare();
}

void CBoardTurnRules::CompleteMove(CGroup* group) {
    group->CompleteMove();
}

void CBoardTurnRules::BounceBack(CGroup* group) {
    // The square it went to was taken by a group that came first and that it may not join.
    const CGroupMove* move = group->PeekGroupMove();
    if (CSquare* there = group->GetSquare(); move && move->IsOrdered())
        if (CGroup* first = OtherGroupOnSquare(there, group))
            TellMoveNotMade(group, there, GroupSubjectText(first, false) + " took the square first");
    group->BounceBack();
}

bool CBoardTurnRules::LeapAway(CGroup* group) {
    return LeapOrRemoveGroup(group);
}

bool CBoardTurnRules::PlanBotMove(CGroup* group) {
    return group->PlanBotMove();
}

bool CBoardTurnRules::HostileAndOrdered(CGroup* first, CGroup* second) {
    return ::HostileAndOrdered(first, second);
}

void CBoardTurnRules::FightBattle(CGroup* first, CGroup* second) {
    if (!KS_CHECK(first != nullptr && second != nullptr))
        return;
    ++m_battles;
    // The opening: each group takes the other as its enemy, faces it and raises its weapons, and the
    // battle is shown.
    first->SetEnemy(second);
    second->SetEnemy(first);
    // The battle exists before the opening plays: it steps the two groups' strips on the screen.
    CBattleHost host(first->UI());
    CBattle battle(&host, first, second);
    // The kernel's battle in progress while it lasts: minions made during it join its sides, and spells
    // made during it learn its round.
    CBattleInProgress inProgress(dynamic_cast<CMageDlg*>(first->Kernel()), &battle);
    StartBattle(first, second, 1, &battle);
    battle.Begin();
    plat::EventLoop& loop = plat::TheEventLoop();
    while (battle.GetState() != CBattle::kFinished && host.Waiting()) {
        bool ticked = false;
        loop.SetTimer(m_ticks.get(), kBattleTimer, m_tickMs,
                      [&ticked](plat::MessageTarget*, plat::TimerId) { ticked = true; });
        loop.RunUntil([&ticked] { return ticked; });
        loop.KillTimer(m_ticks.get(), kBattleTimer);
        battle.Run();
    }
    KS_CHECK(battle.GetState() == CBattle::kFinished);
}
