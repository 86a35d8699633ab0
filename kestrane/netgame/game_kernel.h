// The kernel of a real game between two clients: the world is the kernel's own (made by the game start),
// the board is generated from the agreed seed and the challenge's map, and each client's local deck is the
// deck its player chose. What the start does for the kernel (naming the players, the commencement, the way
// back to the lobby) goes through the start it is given.
#pragma once

#include <cstdint>
#include <string>

#include "kestrane/headless/headless_presenter.h"
#include "kestrane/world/magedlg.h"

class CGameStart;

class CKSGameKernel final : public CMageDlg {
public:
    // mapKind: the challenge's map (0 Veldt ... 6 Random). An empty world is there from the start, for the
    // window made before the game starts; the game start makes the game's own. Until a screen attaches, the
    // kernel presents to a headless presenter. The game's cards must be registered first.
    CKSGameKernel(int mapKind, bool localIsRed);
    ~CKSGameKernel() override;
    CKSGameKernel(const CKSGameKernel&) = delete;
    CKSGameKernel& operator=(const CKSGameKernel&) = delete;

    void SetStart(CGameStart* start) { m_start = start; }

    CSquare* GetSquareAtPixel(CPoint) override { return nullptr; }
    void SetPlayerInfo(int index, const std::string& name, int house) override;
    void Commence(uint32_t seed) override;
    void SetEdgePlayer(CPlayer* player) override;
    int GetMapKind() override { return m_mapKind; }
    void ReturnToLobby() override;
    bool IsReturnDeferred() override { return false; }

private:
    CHeadlessPresenter m_presenter;
    CGameStart* m_start = nullptr;
    int m_mapKind;
};
