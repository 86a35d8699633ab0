/*
 * Passes player naming, commencement and the return to the lobby on to the attached game start;
 * without one, naming goes straight to the players, leaving only sets a state flag, and commencing
 * does nothing.
 */
#include "kestrane/netgame/game_kernel.h"

#include <vector>

#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/world/magedlg_start.h"
#include "pombrel/ptlog/logstream.h"

CKSGameKernel::CKSGameKernel(int mapKind, bool localIsRed) : CMageDlg(nullptr), m_mapKind(mapKind) {
    SetUI(&m_presenter);
    CreateWorld();
    SetLocalIsRed(localIsRed);
}

CKSGameKernel::~CKSGameKernel() {
    // The spells leave the world before the presenter they may still talk to.
    Reset();
    // Only the kernel's own presenter is taken off; a screen attached since then stays. The
    // presenter is a member and is destroyed before the base class, which must not keep a pointer
    // to it.
    if (GetUI() == &m_presenter)
        SetUI(nullptr);
}

void CKSGameKernel::SetPlayerInfo(int index, const std::string& name, int house) {
    if (m_start) {
        m_start->SetPlayerInfo(index, name, house);
        return;
    }
    if (CPlayer* player = GetPlayer(index)) {
        player->SetName(name);
        player->SetHouse(house);
    }
}

void CKSGameKernel::Commence(uint32_t seed) {
    if (m_start)
        m_start->Commence(seed);
}

void CKSGameKernel::SetEdgePlayer(CPlayer* player) {
    // None: the red player, the local one when the local player is red.
    ApplyEdgePlayer(player);
    if (IKSUI* ui = GetUI())
        ui->UiInvalidate(false);
}

void CKSGameKernel::ReturnToLobby() {
    if (m_start) {
        m_start->ReturnToLobby();
        return;
    }
    // The flag is added to those already set, so the other state bits survive.
    SetStateFlags(GetStateFlags() | kKernelLeaving);
}
