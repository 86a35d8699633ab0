// A mana kind chosen at once for the local pool. The choices a change of owner owes go with the orders
// (turn.cpp).
#include "kestrane/entities/player.h"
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
