// The mana choices of new owners: a change of owner notes the choice on both clients, the owner's own client
// asks it as the next orders phase begins, and the answer goes with the owner's orders (order_batches.cpp
// applies it on both clients when the orders are carried out).
#include <algorithm>
#include <vector>

#include "kestrane/entities/player.h"
#include "kestrane/entities/set_mana.h"
#include "kestrane/entities/square.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/world/magedlg.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"

void CMageDlg::ChooseMana(int manaKind, CSquare* chooser) {
    CPlayer* local = GetLocalPlayer();
    if (!local)
        return;
    local->AddMana(manaKind, 1);
    if (m_ui)
        m_ui->UpdateManaDisplay();
    WriteKio(kLogInfo, SKioChooseMana(manaKind, chooser ? chooser->GetLocalViewPos() : CPoint{-1, -1}));
}

void CMageDlg::OweManaChoice(CSquare* square, CPlayer* player) {
    // A structure given its owner while the world is set up was made with its kind: only a change of owner
    // in play owes a choice.
    if (!square || !player || m_turn == 0)
        return;
    // One choice a square: a later change of owner replaces the one still owed.
    for (SOwedManaChoice_& owed : m_owedManaChoices)
        if (owed.square == square) {
            owed = {square, player, false};
            return;
        }
    m_owedManaChoices.push_back({square, player, false});
}

bool CMageDlg::IsManaChoiceOwed(const CSquare* square, const CPlayer* player) {
    return std::any_of(m_owedManaChoices.begin(), m_owedManaChoices.end(), [&](const SOwedManaChoice_& owed) {
        return owed.square == square && owed.player == player;
    });
}

void CMageDlg::SettleManaChoice(const CSquare* square) {
    std::erase_if(m_owedManaChoices,
                  [square](const SOwedManaChoice_& owed) { return owed.square == square; });
}

std::vector<CSquare*> CMageDlg::GetOwedManaChoices() {
    std::vector<CSquare*> squares;
    CPlayer* local = GetLocalPlayer();
    for (const SOwedManaChoice_& owed : m_owedManaChoices) {
        auto* square = const_cast<CSquare*>(owed.square);
        const bool ordered =
            std::any_of(m_manaChoiceOrders.begin(), m_manaChoiceOrders.end(),
                        [square](const auto& order) { return order.first == square->GetPos(); });
        if (local && owed.player == local && !ordered && GetManaChooserAt(square) == local)
            squares.push_back(square);
    }
    return squares;
}

bool CMageDlg::OrderManaChoice(CSquare* square, int manaKind) {
    CPlayer* local = GetLocalPlayer();
    if (!square || !local || !IsChosenManaKind(manaKind) || !IsManaChoiceOwed(square, local) ||
        GetManaChooserAt(square) != local) {
        Log(kLogMilestone) << "CMD: mana choice " << manaKind << " refused" << std::endl;
        return false;
    }
    const CPoint cell = square->GetPos();
    for (auto& order : m_manaChoiceOrders)
        if (order.first == cell) {
            order.second = manaKind;
            return true;
        }
    m_manaChoiceOrders.emplace_back(cell, manaKind);
    return true;
}

void CMageDlg::AskOwedManaChoices_() {
    if (!m_ordering || !m_ui)
        return;
    CPlayer* local = GetLocalPlayer();
    for (CSquare* square : GetOwedManaChoices()) {
        auto owed = std::find_if(m_owedManaChoices.begin(), m_owedManaChoices.end(),
                                 [square](const SOwedManaChoice_& o) { return o.square == square; });
        if (owed == m_owedManaChoices.end() || owed->asked || owed->player != local)
            continue;
        owed->asked = true;
        Log(kLogInfo) << "{ // CMD: mana kind asked at " << square->GetLocalViewPos().x << ","
                      << square->GetLocalViewPos().y << std::endl;
        const int manaKind = m_ui->AskManaKind(square, 1);
        Log(kLogInfo) << "} // CMD: mana kind asked: " << manaKind << std::endl;
        if (IsChosenManaKind(manaKind))
            OrderManaChoice(square, manaKind);
    }
}
