// The guard area of a computer-controlled group and the exchanges of its move description that spells make.
#include <array>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_interface/kernel_faces.h"

namespace {

// The 3 by 3 block around a cell with the cell after the fourth square (board-view offsets).
constexpr std::array<CPoint, 9> kBlock = {
    {{-1, -1}, {-1, 0}, {0, -1}, {-1, 1}, {0, 0}, {1, -1}, {0, 1}, {1, 0}, {1, 1}}};

YDNode<CSquare>* MakeGuardArea(CSquare* target) {
    YDNode<CSquare>* area = nullptr;
    YDNode<CSquare>* tail = YDNode<CSquare>::Append(area, target);
    IKSKernel* kernel = target->Kernel();
    if (!kernel)
        return area;
    const int sign = kernel->IsLocalRed() ? 1 : -1;
    for (const CPoint& offset : kBlock) {
        const CPoint cell(target->GetX() + sign * offset.x, target->GetY() + sign * offset.y);
        if (cell.x < 0 || cell.y < 0 || cell.x > 11 || cell.y > 11)
            continue;
        CSquare* square = kernel->GetSquareAt(cell, true);
        if (square && square->IsOnBoard())
            tail = tail->Append(square);
    }
    return area;
}

} // namespace

MoveDescript CGroup::GetMoveDesc() const {
    MoveDescript descript = *m_descript;
    if (YDCreature* first = m_firstMinion)
        first->RaiseEventWithMoveDescript(ALTER_MOVE_DESCRIPT, first, &descript);
    return descript;
}

void CGroup::SetBotTarget(CSquare* target) {
    // The outline drawn around the old target must go while the group still names it.
    if (m_descript->m_target && m_square)
        if (IKSUI* ui = UI())
            ui->ShowBotTarget(m_square, false);
    YDNode<CSquare>::DeleteList(m_guardArea);
    m_descript->m_target = target;
    if (target)
        m_guardArea = MakeGuardArea(target);
}

int CGroup::SetBotMode(int mode) {
    const int current = m_guardArea && m_descript->m_target ? 1 : 2;
    if (mode != current)
        SetBotTarget(mode == 1 ? m_square : nullptr);
    return current;
}

int CGroup::GetBotMode(const MoveDescript& descript, CSquare* square) {
    if (!m_guardArea || !descript.m_target)
        return 2;
    RefreshGuardArea(square);
    return 1;
}

void CGroup::RefreshGuardArea(CSquare* square) {
    if (!m_guardArea)
        return;
    if (!square)
        square = m_square;
    if (square && !m_guardArea->Contains(square))
        SetBotTarget(square);
}

int CGroup::ExchangePriorityRule(int value) {
    return std::exchange(m_descript->m_priorityRule, value);
}

int CGroup::ExchangeHuntRange(int value) {
    return std::exchange(m_descript->m_huntRange, value);
}
